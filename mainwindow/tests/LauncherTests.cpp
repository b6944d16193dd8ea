// The launcher seeds a per-user base folder from the delivered files and
// from the data files the build generates, never replacing a file that is
// there (but an empty or cut generated table), puts the help beside them,
// and starts the program in it; a file it cannot copy is skipped, never
// left cut. Run over a copy of the repository's layout whose program only
// records where it was started.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    Write("repo/build/mainwindow/vexora", "#!/bin/sh\npwd > '" + base.File("started") + "'\n");
    ::chmod(base.File("repo/build/mainwindow/vexora").c_str(), 0755);
  }

  void Write(const std::string& relative, const std::string& bytes) {
    ASSERT_TRUE(forms::testing::WriteBytes(base.File(relative), bytes)) << relative;
  }
  std::string User(const std::string& relative) const {
    return forms::testing::ReadBytes(base.File("data/vexora/" + relative)).value_or("<none>");
  }
  // Where the program was started, or "<none>"; then forgotten.
  std::string Started() const {
    const std::string where = forms::testing::ReadBytes(base.File("started")).value_or("<none>");
    fs::remove(base.File("started"));
    return where;
  }
  // The lines the launcher wrote on standard error.
  std::vector<std::string> Errors() const {
    const std::string text = forms::testing::ReadBytes(base.File("errors")).value_or("");
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = text.find('\n', start);
      lines.push_back(text.substr(start, end - start));
      start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
  }
  // The line of a file the launcher cannot copy.
  std::string Skipped(const std::string& from, const std::string& to) const {
    return "Vexora: не удаётся скопировать «" + base.File(from) + "» в «" + base.File(to) +
           "»; файл пропущен.";
  }
  // The launcher's exit status; `environment` is put before it (by
  // default a platform that needs no screen).
  int Launch(const std::string& environment = "env QT_QPA_PLATFORM=offscreen") const {
    const std::string command = environment + " XDG_DATA_HOME='" + base.File("data") + "' bash '" +
                                base.File("repo/tools/vexora-launch") + "' 2> '" +
                                base.File("errors") + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  forms::testing::TempBaseFolder base;
};

TEST_F(Launcher, SeedsTheBaseFolderWithoutReplacingAnything) {
  ASSERT_EQ(Launch(), 0);
  EXPECT_EQ(Started(), base.File("data/vexora") + "\n");
  EXPECT_EQ(User("System/UserFun.pro"), "delivered");
  EXPECT_EQ(User("Properties/default.upf"), "settings");
  EXPECT_EQ(User("System/Primes.pro"), "2\n3\n5\n");

  // The user's files stay as they are at the next start.
  Write("data/vexora/System/UserFun.pro", "mine");
  Write("data/vexora/System/Primes.pro", "2\n3\n5\n7\n11\n");
  Write("repo/build/System/Primes.pro", "2\n3\n5\n7\n");
  ASSERT_EQ(Launch(), 0);
  EXPECT_EQ(User("System/UserFun.pro"), "mine");
  EXPECT_EQ(User("System/Primes.pro"), "2\n3\n5\n7\n11\n");
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// A generated table the program created empty while it was missing, or
// that an interrupted copy left cut (shorter than the generated one and
// equal to its beginning), is filled at the next start; a user's own
// table, longer or different, stays, and so do the delivered files, even
// when empty.
TEST_F(Launcher, FillsAnEmptyOrCutGeneratedTable) {
  base.MakeFolder("data/vexora/System");
  Write("repo/build/System/Pirson.pro", "0.999 0.995\n");
  Write("repo/build/System/Primes.pro", "2\n3\n5\n7\n");
  Write("data/vexora/System/UserFun.pro", "");
  struct Case {
    std::string primes, afterwards;
  };
  const Case cases[] = {
      {"", "2\n3\n5\n7\n"},
      {"2\n3\n5", "2\n3\n5\n7\n"},
      {"2\n3\n5\n7\n11\n", "2\n3\n5\n7\n11\n"},
      {"2\n4\n", "2\n4\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.primes);
    Write("data/vexora/System/Pirson.pro", "");
    Write("data/vexora/System/Primes.pro", c.primes);
    ASSERT_EQ(Launch(), 0);
    EXPECT_EQ(User("System/Pirson.pro"), "0.999 0.995\n");
    EXPECT_EQ(User("System/Primes.pro"), c.afterwards);
    EXPECT_EQ(User("System/UserFun.pro"), "");
  }
}

// A start interrupted while it copies (a logout; here the file size limit
// stops the copy) never leaves a cut file under the file's name: the
// program still starts, and the next start copies the file whole.
TEST_F(Launcher, AnInterruptedCopyLeavesNoCutFile) {
  std::string primes;
  for (int n = 2; primes.size() < 4000; ++n) primes += std::to_string(n) + "\n";
  Write("repo/build/System/Primes.pro", primes);
  EXPECT_EQ(Launch("ulimit -f 1; env QT_QPA_PLATFORM=offscreen"), 0);
  EXPECT_EQ(Started(), base.File("data/vexora") + "\n");
  EXPECT_EQ(User("System/Primes.pro"), "<none>");
  EXPECT_EQ(Errors(), std::vector<std::string>{Skipped("repo/build/System/Primes.pro",
                                                       "data/vexora/System/Primes.pro")});
  ASSERT_EQ(Launch(), 0);
  EXPECT_EQ(User("System/Primes.pro"), primes);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// The temporary names an interrupted start left are removed at the next
// start (also the name an earlier launcher gave the help's copy); those of
// a launcher still running are not.
TEST_F(Launcher, RemovesTheTemporaryNamesOfAnInterruptedStart) {
  base.MakeFolder("data/vexora/System");
  base.MakeFolder("data/vexora/Properties");
  const std::string running =
      "data/vexora/.vexora-launch-" + std::to_string(::getpid()) + "-Vexora.chm";
  const std::string left[] = {"data/vexora/System/.vexora-launch-999999999-Primes.pro",
                              "data/vexora/Properties/.vexora-launch-999999999-default.upf",
                              "data/vexora/.Vexora.chm.new"};
  for (const std::string& file : left) Write(file, "cut");
  Write(running, "being copied");
  ASSERT_EQ(Launch(), 0);
  for (const std::string& file : left) EXPECT_FALSE(fs::exists(base.File(file))) << file;
  EXPECT_TRUE(fs::exists(base.File(running)));
  EXPECT_EQ(User("System/Primes.pro"), "2\n3\n5\n");
}

// A file the launcher cannot copy (here the help, whose temporary name is
// taken by a folder) is skipped with one line on standard error; the rest
// is copied and the program started.
TEST_F(Launcher, AFileItCannotCopyIsSkippedWithOneLine) {
  Write("repo/build/help/Vexora.chm", "ITSF");
  base.MakeFolder("data/vexora");
  // The launcher's process is this shell's, which it replaces.
  ASSERT_EQ(Launch("sh -c 'mkdir \"$0/.vexora-launch-$$-Vexora.chm\" && exec env \"$@\"' '" +
                   base.File("data/vexora") + "' QT_QPA_PLATFORM=offscreen"),
            0);
  EXPECT_EQ(Started(), base.File("data/vexora") + "\n");
  EXPECT_EQ(Errors(), std::vector<std::string>{
                          Skipped("repo/build/help/Vexora.chm", "data/vexora/Vexora.chm")});
  EXPECT_EQ(User("Vexora.chm"), "<none>");
  EXPECT_EQ(User("System/UserFun.pro"), "delivered");
}

// On a read-only base folder (a read-only mount in a private mount
// namespace: as root a folder's permission bits do not stop a write) each
// file the launcher would copy is skipped with one line on standard error,
// and the program is started.
TEST_F(Launcher, StartsTheProgramOnAReadOnlyBaseFolder) {
  ASSERT_EQ(Launch(), 0);
  ASSERT_EQ(Started(), base.File("data/vexora") + "\n");
  Write("repo/System/New.pro", "new");
  Write("repo/build/help/Vexora.chm", "ITSF");
  const std::string folder = base.File("data/vexora");
  const int status = Launch("unshare -m sh -c 'mount --bind \"$0\" \"$0\" && "
                            "mount -o remount,bind,ro \"$0\" || exit 97; exec env \"$@\"' '" +
                            folder + "' QT_QPA_PLATFORM=offscreen");
  const std::vector<std::string> errors = Errors();
  if (status == 97 || (!errors.empty() && errors[0].rfind("unshare:", 0) == 0))
    GTEST_SKIP() << "no read-only mount here (a private mount namespace is refused): "
                 << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Started(), folder + "\n");
  EXPECT_EQ(errors, (std::vector<std::string>{
                          Skipped("repo/System/New.pro", "data/vexora/System/New.pro"),
                          Skipped("repo/build/help/Vexora.chm", "data/vexora/Vexora.chm")}));
  EXPECT_EQ(User("System/New.pro"), "<none>");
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
  EXPECT_EQ(Started(), "<none>");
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
