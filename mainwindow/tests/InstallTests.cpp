// `cmake --install` of this build into a temporary prefix makes a desktop
// program: the launcher as bin/vexora, the program beside its data off the
// PATH, the delivered and generated files and the help, a desktop entry
// that desktop-file-validate accepts and an icon. The installed launcher
// starts the installed program in a base folder seeded from the installed
// files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "forms/Testing.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using forms::testing::ReadBytes;

// What the shell command printed; its exit status in `status`.
std::string Output(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return out;
  }
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  status = ::pclose(pipe);
  return out;
}

// Starts the program with these variables added to the environment.
pid_t Start(const std::string& program, const std::vector<std::string>& variables) {
  std::vector<char*> env;
  for (const std::string& v : variables) env.push_back(const_cast<char*>(v.c_str()));
  for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
  env.push_back(nullptr);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = -1;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, env.data()) != 0) return -1;
  return pid;
}

std::string Link(const std::string& path) {
  std::error_code error;
  return fs::read_symlink(path, error).string();
}

TEST(Install, TheInstalledLauncherStartsTheInstalledProgramWithItsFiles) {
  const forms::testing::TempBaseFolder temp;
  const std::string prefix = temp.File("prefix");
  int status = 0;
  const std::string log = Output(std::string("'") + VEXORA_CMAKE + "' --install '" +
                                     VEXORA_BUILD_DIR + "' --prefix '" + prefix + "' 2>&1",
                                 status);
  ASSERT_EQ(status, 0) << log;

  const std::string share = prefix + "/share/vexora/";
  for (const char* file :
       {"bin/vexora", "libexec/vexora/vexora", "share/vexora/Vexora.chm",
        "share/vexora/System/Primes.pro", "share/vexora/System/Pirson.pro",
        "share/applications/vexora.desktop", "share/icons/hicolor/scalable/apps/vexora.svg",
        "share/icons/hicolor/48x48/apps/vexora.png"})
    EXPECT_TRUE(fs::is_regular_file(prefix + "/" + file)) << file;
  EXPECT_EQ(ReadBytes(share + "Vexora.chm"), ReadBytes(VEXORA_HELP_FILE));
  for (const std::string folder : {"System", "Properties"})
    for (const auto& delivered : fs::directory_iterator(VEXORA_SYSTEM_DIR "/../" + folder))
      EXPECT_EQ(ReadBytes(share + folder + "/" + delivered.path().filename().string()),
                ReadBytes(delivered.path().string()))
          << delivered.path();

  // The desktop entry is valid and calls the installed launcher.
  const std::string entry = prefix + "/share/applications/vexora.desktop";
  EXPECT_EQ(Output("desktop-file-validate '" + entry + "' 2>&1", status), "");
  EXPECT_EQ(status, 0);
  EXPECT_NE(ReadBytes(entry).value_or("").find("\nExec=\"" + prefix + "/bin/vexora\"\n"),
            std::string::npos);

  // Started offscreen, the program holds its lock in the seeded base folder.
  const std::string base = temp.File("data/vexora");
  const pid_t pid = Start(prefix + "/bin/vexora",
                          {"XDG_DATA_HOME=" + temp.File("data"), "QT_QPA_PLATFORM=offscreen"});
  ASSERT_GT(pid, 0);
  bool running = true;
  for (int wait = 0; wait < 1200 && !fs::exists(base + "/System/Vexora.lock"); ++wait) {
    int ended = 0;
    if (::waitpid(pid, &ended, WNOHANG) == pid) {
      running = false;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(running) << "the program ended at start";
  EXPECT_TRUE(fs::exists(base + "/System/Vexora.lock"));
  const std::string proc = "/proc/" + std::to_string(pid);
  EXPECT_EQ(Link(proc + "/exe"), fs::canonical(prefix + "/libexec/vexora/vexora").string());
  EXPECT_EQ(Link(proc + "/cwd"), fs::canonical(base).string());
  ::kill(pid, SIGTERM);
  int ended = 0;
  ::waitpid(pid, &ended, 0);

  EXPECT_EQ(ReadBytes(base + "/Vexora.chm"), ReadBytes(share + "Vexora.chm"));
  for (const char* table : {"Primes.pro", "Pirson.pro", "Converter.pro", "MatrDef.pro"}) {
    EXPECT_FALSE(ReadBytes(share + "System/" + table).value_or("").empty()) << table;
  }
  for (const char* file : {"Primes.pro", "Pirson.pro", "Nonamedf.pro"})
    EXPECT_EQ(ReadBytes(base + "/System/" + file), ReadBytes(share + "System/" + file)) << file;
  EXPECT_EQ(ReadBytes(base + "/Properties/defaultface.upf"),
            ReadBytes(share + "Properties/defaultface.upf"));
}

}  // namespace
