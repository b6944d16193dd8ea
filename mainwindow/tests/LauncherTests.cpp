// The launcher seeds a per-user base folder from the delivered files and
// from the data files the build generates, never replacing a file that is
// there, puts the help beside them, and starts the program in it. Run over
// a copy of the repository's layout whose program only records where it
// was started.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "forms/Testing.h"

namespace {

namespace fs = std::filesystem;

class Launcher : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"repo/tools", "repo/System", "repo/Properties", "repo/build/System",
                               "repo/build/mainwindow", "repo/build/help", "data"})
      base.MakeFolder(folder);
    fs::copy_file(std::string(VEXORA_SYSTEM_DIR) + "/../tools/vexora-launch",
                  base.File("repo/tools/vexora-launch"));
    Write("repo/System/UserFun.pro", "delivered");
    Write("repo/Properties/default.upf", "settings");
    Write("repo/build/System/Primes.pro", "2\n3\n5\n");
    Write("repo/build/mainwindow/vexora", "#!/bin/sh\npwd > started\n");
    ::chmod(base.File("repo/build/mainwindow/vexora").c_str(), 0755);
  }

  void Write(const std::string& relative, const std::string& bytes) {
    ASSERT_TRUE(forms::testing::WriteBytes(base.File(relative), bytes)) << relative;
  }
  std::string User(const std::string& relative) const {
    return forms::testing::ReadBytes(base.File("data/vexora/" + relative)).value_or("<none>");
  }
  // The launcher's exit status; `environment` is put before it (by
  // default a platform that needs no screen).
  int Launch(const std::string& environment = "env QT_QPA_PLATFORM=offscreen") const {
    const std::string command = environment + " XDG_DATA_HOME='" + base.File("data") + "' bash '" +
                                base.File("repo/tools/vexora-launch") + "' 2> '" +
                                base.File("errors") + "'";
    return std::system(command.c_str());
  }

  forms::testing::TempBaseFolder base;
};

TEST_F(Launcher, SeedsTheBaseFolderWithoutReplacingAnything) {
  ASSERT_EQ(Launch(), 0);
  EXPECT_EQ(User("started"), base.File("data/vexora") + "\n");
  EXPECT_EQ(User("System/UserFun.pro"), "delivered");
  EXPECT_EQ(User("Properties/default.upf"), "settings");
  EXPECT_EQ(User("System/Primes.pro"), "2\n3\n5\n");

  // The user's files stay as they are at the next start.
  Write("data/vexora/System/UserFun.pro", "mine");
  Write("data/vexora/System/Primes.pro", "2\n");
  Write("repo/build/System/Primes.pro", "2\n3\n5\n7\n");
  ASSERT_EQ(Launch(), 0);
  EXPECT_EQ(User("System/UserFun.pro"), "mine");
  EXPECT_EQ(User("System/Primes.pro"), "2\n");
}

// A generated table the program created empty while it was missing is
// filled at the next start; the delivered files are not, even when empty.
TEST_F(Launcher, FillsAnEmptyGeneratedTable) {
  base.MakeFolder("data/vexora/System");
  Write("repo/build/System/Pirson.pro", "0.999 0.995\n");
  Write("data/vexora/System/Pirson.pro", "");
  Write("data/vexora/System/Primes.pro", "2\n");
  Write("data/vexora/System/UserFun.pro", "");
  ASSERT_EQ(Launch(), 0);
  EXPECT_EQ(User("System/Pirson.pro"), "0.999 0.995\n");
  EXPECT_EQ(User("System/Primes.pro"), "2\n");
  EXPECT_EQ(User("System/UserFun.pro"), "");
}

// The built help is put into the base folder, and a newer build's help
// replaces it there.
TEST_F(Launcher, PutsTheHelpIntoTheBaseFolder) {
  Write("repo/build/help/Vexora.chm", "ITSF first");
  ASSERT_EQ(Launch(), 0);
  EXPECT_EQ(User("Vexora.chm"), "ITSF first");
  Write("repo/build/help/Vexora.chm", "ITSF second");
  ASSERT_EQ(Launch(), 0);
  EXPECT_EQ(User("Vexora.chm"), "ITSF second");
  EXPECT_EQ(User("System/UserFun.pro"), "delivered");
}

// Without a screen the launcher says so and the program is not started.
TEST_F(Launcher, WithoutAScreenSaysSoAndStartsNothing) {
  EXPECT_NE(Launch("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM"), 0);
  EXPECT_EQ(User("started"), "<none>");
  EXPECT_NE(forms::testing::ReadBytes(base.File("errors")).value_or("").find(
                "нет графического экрана"),
            std::string::npos);
}

// A build tree without generated files still starts.
TEST_F(Launcher, StartsWithoutGeneratedFiles) {
  fs::remove_all(base.File("repo/build/System"));
  ASSERT_EQ(Launch(), 0);
  EXPECT_EQ(User("System/UserFun.pro"), "delivered");
  EXPECT_EQ(User("System/Primes.pro"), "<none>");
}

}  // namespace
