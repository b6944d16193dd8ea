// The number set file: the bytes the writer leaves, the words the reader
// takes, and the refusals of both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "numbertools/NumberSetFile.h"
#include "platform/AException.h"
#include "platform/tests/TestFiles.h"

namespace {

using Lines = std::vector<std::string>;

class NumberSetFile : public ::testing::Test {
 protected:
  std::string File(const std::string& name) const { return base.File(name); }
  std::string Bytes(const std::string& name) const {
    return vxtest::ReadBytes(File(name)).value_or("<unreadable>");
  }
  void Write(const std::string& name, const std::string& bytes) const {
    ASSERT_TRUE(vxtest::WriteBytes(File(name), bytes));
  }
  // The AException text of the call, or "" when it succeeds.
  template <class F>
  static std::string Refusal(F&& f) {
    try {
      f();
    } catch (const AException& e) {
      return e.message;
    }
    return "";
  }

  vxtest::TempFolder base;
};

// Blanks removed, a line break between lines and none at the end,
// Windows-1251; an empty set gives an empty file.
TEST_F(NumberSetFile, TheWrittenBytes) {
  const struct {
    Lines lines;
    std::string bytes;
  } cases[] = {
      {{"1", "2", "3"}, "1\n2\n3"},
      {{"1 2", " -3,5 ", "x\tя"}, "12\n-3,5\nx\t\xFF"},
      {{"", "7"}, "\n7"},
      {{}, ""},
  };
  for (const auto& c : cases) {
    WriteNumberSetFile(File("set.unf"), c.lines);
    EXPECT_EQ(Bytes("set.unf"), c.bytes);
  }
}

TEST_F(NumberSetFile, WhatIsWrittenReadsBackLineForLine) {
  const Lines lines = {"1", "-2", "3,5", "1e300", "абв"};
  WriteNumberSetFile(File("set.unf"), lines);
  EXPECT_EQ(ReadNumberSetFile(File("set.unf")), lines);
}

// Every word once, whatever separates them and whatever follows the last
// one; an empty or blank file gives no line at all.
TEST_F(NumberSetFile, TheWordsRead) {
  const struct {
    std::string bytes;
    Lines words;
  } cases[] = {
      {"1\n2\n3", {"1", "2", "3"}},
      {"1\n2\n3\n", {"1", "2", "3"}},
      {"1\r\n2\r\n3\r\n", {"1", "2", "3"}},
      {"  1 \t 2\n\n\n3   ", {"1", "2", "3"}},
      {"", {}},
      {" \n\t\n", {}},
      {"\xE0\xE1 x", {"аб", "x"}},
  };
  for (const auto& c : cases) {
    Write("set.unf", c.bytes);
    EXPECT_EQ(ReadNumberSetFile(File("set.unf")), c.words) << c.bytes;
  }
}

TEST_F(NumberSetFile, RefusalsOfTheReader) {
  EXPECT_EQ(Refusal([&] { ReadNumberSetFile(File("missing.unf")); }),
            "Не удаётся открыть файл для чтения");
  EXPECT_EQ(Refusal([&] { ReadNumberSetFile(base.Path()); }),
            "Не удаётся открыть файл для чтения");

  Write("nul.unf", std::string("1\n2\0\n3", 6));
  EXPECT_EQ(Refusal([&] { ReadNumberSetFile(File("nul.unf")); }).rfind("Файл числового набора «", 0),
            0u);
  Write("bom.unf", "\xEF\xBB\xBF" "1\n2");
  EXPECT_NE(Refusal([&] { ReadNumberSetFile(File("bom.unf")); }).find("UTF-8"), std::string::npos);
}

// A million words are taken; one more, or a file beyond 64 MB, is refused.
TEST_F(NumberSetFile, TheLargestFile) {
  std::string million;
  million.reserve(NumberSetMaxWords * 2);
  for (std::size_t i = 0; i < NumberSetMaxWords; ++i) million += "7\n";
  Write("million.unf", million);
  EXPECT_EQ(ReadNumberSetFile(File("million.unf")).size(), NumberSetMaxWords);
  Write("more.unf", million + "8");
  EXPECT_EQ(Refusal([&] { ReadNumberSetFile(File("more.unf")); }), NumberSetTooLargeText);

  // A sparse file: its size is refused before a byte is read.
  Write("huge.unf", "1");
  ASSERT_EQ(::truncate(File("huge.unf").c_str(), static_cast<off_t>(NumberSetMaxBytes) + 1), 0);
  EXPECT_EQ(Refusal([&] { ReadNumberSetFile(File("huge.unf")); }), NumberSetTooLargeText);
}

// Nothing is written for a line Windows-1251 cannot hold, nor where no
// file can be made; an older file stays as it was.
TEST_F(NumberSetFile, RefusalsOfTheWriter) {
  Write("set.unf", "old");
  EXPECT_EQ(Refusal([&] { WriteNumberSetFile(File("set.unf"), {"1", "2€3", "4"}); }), "");
  EXPECT_EQ(Refusal([&] { WriteNumberSetFile(File("set.unf"), {"1", "4", "2∑3"}); }),
            "Строка № 2 содержит символ «∑», которого нет в кодировке Windows-1251: сохранить "
            "его в файле нельзя");
  EXPECT_EQ(Bytes("set.unf"), "1\n2\x88" "3\n4");
  EXPECT_EQ(Refusal([&] { WriteNumberSetFile(File("missing/set.unf"), {"1"}); }),
            "Не удаётся открыть файл для записи");
}

}  // namespace
