/*
 * Checks how a program path with backslashes is joined to a real folder, and how the current
 * directory is reported. The join is a table of text cases, while the directory tests ask the
 * running process and change its state for a moment.
 */
#include "platform/Paths.h"

#include <filesystem>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

TEST(Paths, ProgramPathMapsBackslashPathsUnderFolder) {
  struct Case {
    const char* folder;
    const char* programPath;
    const char* expected;
  };
  const Case cases[] = {
      {"/home/u/base", "\\System\\Name.pro", "/home/u/base/System/Name.pro"},
      {"/home/u/base/", "\\System\\Name.pro", "/home/u/base/System/Name.pro"},
      {"/home/u/base", "System\\Name.pro", "/home/u/base/System/Name.pro"},
      {"/home/u/base", "\\Properties\\Main.upf", "/home/u/base/Properties/Main.upf"},
      {"/home/u/base", "\\\\System\\\\Name.pro", "/home/u/base/System/Name.pro"},
      {"/home/u/base", "/System/Name.pro", "/home/u/base/System/Name.pro"},
      {"/home/u/Мои файлы", "\\System\\Функции.pro", "/home/u/Мои файлы/System/Функции.pro"},
      {"/", "\\System\\Name.pro", "/System/Name.pro"},
      {"", "\\System\\Name.pro", "System/Name.pro"},
      {"/home/u/base", "", "/home/u/base"},
      {"/home/u/base", "\\", "/home/u/base"},
      {"/home/u/a\\b", "\\x.pro", "/home/u/a\\b/x.pro"},  // the folder is a real path
  };
  // Separators are converted and collapsed in the program path only. Exactly one slash joins the
  // parts, so folder "/" gives "/System/Name.pro"; an empty folder gives a relative path, and an
  // empty program path gives the bare folder.
  for (const Case& c : cases) {
    EXPECT_EQ(vx::ProgramPath(c.folder, c.programPath), c.expected)
        << '"' << c.folder << "\" + \"" << c.programPath << '"';
  }
}

TEST(Paths, CurrentDirectoryIsCwdWithoutTrailingSeparator) {
  const std::string dir = vx::CurrentDirectory();
  EXPECT_EQ(dir, std::filesystem::current_path().string());
  // Must stop the test here, because back() on an empty string is undefined.
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(dir == "/" || dir.back() != '/');
}

TEST(Paths, CurrentDirectoryFollowsChdir) {
  const std::string before = vx::CurrentDirectory();
  ASSERT_EQ(::chdir("/"), 0);
  const std::string root = vx::CurrentDirectory();
  // The working directory belongs to the whole process, so it is put back before the results are
  // compared.
  ASSERT_EQ(::chdir(before.c_str()), 0);
  EXPECT_EQ(root, "/");
  EXPECT_EQ(vx::CurrentDirectory(), before);
}

}  // namespace
