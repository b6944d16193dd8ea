// The launcher seeds a per-user base folder from the delivered files and
// from the data files the build generates, never replacing a file that is
// there (but an empty or cut generated table), puts the help beside them,
// and starts the program in it; a file it cannot copy is skipped, never
// left cut. Run over a copy of the repository's layout whose program only
// records where it was started.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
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
  // The temporary copies in the base folder and its System/.
  std::vector<std::string> Temporaries() const {
    std::vector<std::string> names;
    for (const char* folder : {"data/vexora", "data/vexora/System"})
      for (const auto& e : fs::directory_iterator(base.File(folder)))
        if (e.path().filename().string().rfind(".vexora-launch-", 0) == 0)
          names.push_back(e.path().string());
    return names;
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
  // The failed copy's temporary file is gone at once, not at the next start.
  EXPECT_EQ(Temporaries(), std::vector<std::string>{});
  EXPECT_EQ(Errors(), std::vector<std::string>{Skipped("repo/build/System/Primes.pro",
                                                       "data/vexora/System/Primes.pro")});
  ASSERT_EQ(Launch(), 0);
  EXPECT_EQ(User("System/Primes.pro"), primes);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// An end request while the launcher copies (a logout) ends the start as it
// ends the program, with status 0, at once: the copy in flight is ended,
// its temporary file removed, the program not started; the next start
// copies the file whole. A signal ignored when the launcher starts (nohup)
// stays ignored: the copy ends, and the program starts and finds the
// signal still ignored. The copy is slowed by a cp of the test's own on
// the PATH, which copies and then waits a second.
TEST_F(Launcher, AnEndRequestDuringTheCopyEndsTheStartWithStatus0) {
  std::string primes;
  for (int n = 2; primes.size() < 4000; ++n) primes += std::to_string(n) + "\n";
  Write("repo/build/System/Primes.pro", primes);
  base.MakeFolder("slow");
  Write("slow/cp", "#!/bin/sh\nfor last; do :; done\n/bin/cp \"$@\" || exit\n"
                   "case $last in */.vexora-launch-*-Primes.pro) : > '" +
                       base.File("copying") + "'; exec sleep 1;; esac\n");
  ::chmod(base.File("slow/cp").c_str(), 0755);
  // The program tells which signals it found ignored.
  Write("repo/build/mainwindow/vexora",
        "#!/bin/sh\npwd > '" + base.File("started") + "'\ngrep SigIgn /proc/$$/status > '" +
            base.File("ignored") + "'\n");
  for (const forms::testing::EndSignal& row : forms::testing::kEndSignals) {
    SCOPED_TRACE(row.Name());
    fs::remove_all(base.File("data/vexora"));
    fs::remove(base.File("copying"));
    // Every signal at its default action, but the one ignored from the start.
    const std::string command =
        (row.ignoredAtStart ? "trap '' " + std::to_string(row.signal) + "; " : std::string()) +
        "exec env PATH='" + base.File("slow") + "':\"$PATH\" QT_QPA_PLATFORM=offscreen XDG_DATA_HOME='" +
        base.File("data") + "' bash '" + base.File("repo/tools/vexora-launch") + "' 2> '" +
        base.File("errors") + "'";
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t launcher = 0;
    ASSERT_EQ(::posix_spawn(&launcher, "/bin/sh", nullptr, &attributes,
                            const_cast<char* const*>(argv), environ),
              0);
    posix_spawnattr_destroy(&attributes);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(base.File("copying")) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::kill(launcher, row.signal);
    int status = 0;
    ASSERT_EQ(::waitpid(launcher, &status, 0), launcher);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
    if (row.ignoredAtStart) {
      EXPECT_EQ(Started(), base.File("data/vexora") + "\n");
      EXPECT_EQ(User("System/Primes.pro"), primes);
      const std::string ignored = forms::testing::ReadBytes(base.File("ignored")).value_or("");
      const std::size_t tab = ignored.find('\t');
      ASSERT_NE(tab, std::string::npos) << ignored;
      EXPECT_TRUE(std::stoull(ignored.substr(tab + 1), nullptr, 16) >> (row.signal - 1) & 1)
          << ignored;
      continue;
    }
    EXPECT_EQ(Started(), "<none>");
    EXPECT_EQ(User("System/Primes.pro"), "<none>");
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    fs::remove(base.File("copying"));
    ASSERT_EQ(Launch(), 0);
    EXPECT_EQ(Started(), base.File("data/vexora") + "\n");
    EXPECT_EQ(User("System/Primes.pro"), primes);
  }
}

// A symbolic link in the base folder is the user's: one that points nowhere
// is not replaced by a copy, nor one to a generated table cut short, whose
// target stays as it is.
TEST_F(Launcher, LeavesTheUsersLinksAlone) {
  std::string primes;
  for (int n = 2; primes.size() < 4000; ++n) primes += std::to_string(n) + "\n";
  Write("repo/build/System/Primes.pro", primes);
  base.MakeFolder("data/vexora/System");
  base.MakeFolder("elsewhere");
  const std::string cut = primes.substr(0, 2000);
  Write("elsewhere/Primes.pro", cut);
  fs::create_symlink("../../../elsewhere/UserFun.pro", base.File("data/vexora/System/UserFun.pro"));
  fs::create_symlink(base.File("elsewhere/Primes.pro"), base.File("data/vexora/System/Primes.pro"));
  ASSERT_EQ(Launch(), 0);
  EXPECT_EQ(Started(), base.File("data/vexora") + "\n");
  ASSERT_TRUE(fs::is_symlink(base.File("data/vexora/System/UserFun.pro")));
  ASSERT_TRUE(fs::is_symlink(base.File("data/vexora/System/Primes.pro")));
  EXPECT_EQ(fs::read_symlink(base.File("data/vexora/System/UserFun.pro")),
            "../../../elsewhere/UserFun.pro");
  EXPECT_FALSE(fs::exists(base.File("elsewhere/UserFun.pro")));
  EXPECT_EQ(fs::read_symlink(base.File("data/vexora/System/Primes.pro")),
            base.File("elsewhere/Primes.pro"));
  EXPECT_EQ(forms::testing::ReadBytes(base.File("elsewhere/Primes.pro")), cut);
  EXPECT_EQ(Temporaries(), std::vector<std::string>{});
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
