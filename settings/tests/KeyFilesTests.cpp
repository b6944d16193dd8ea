// The text of the function-keys window's files, and the delivered default
// list of unnamed constants.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Decimal.h"
#include "platform/TextFile.h"
#include "settings/KeyFiles.h"

namespace {

using Lines = std::vector<std::string>;

TEST(UnnamedConstantsFile, LinesPairUpAndAnOddLastLineGetsAnEmptyValue) {
  struct Case {
    Lines lines;
    Lines descriptions;
    Lines values;
  };
  const Case cases[] = {
      {{}, {}, {}},
      {{"Пи", "3.14"}, {"Пи"}, {"3.14"}},
      {{"", "2,5", "b", "7"}, {"", "b"}, {"2,5", "7"}},
      {{"a", "1", "odd"}, {"a", "odd"}, {"1", ""}},
  };
  for (const Case& c : cases) {
    const keys::UnnamedConstants list = keys::ParseUnnamedConstants(c.lines);
    EXPECT_EQ(list.descriptions, c.descriptions);
    EXPECT_EQ(list.values, c.values);
  }
}

TEST(UnnamedConstantsFile, LongLinesAreCutToTheLimitInCharacters) {
  // Cyrillic letters take two bytes in memory but count as one character.
  const std::string longDescription(2000, 'x');
  std::string cyrillic;
  for (int i = 0; i < 1500; ++i) cyrillic += "ж";
  const keys::UnnamedConstants list = keys::ParseUnnamedConstants({longDescription, cyrillic});
  EXPECT_EQ(list.descriptions[0], std::string(keys::MaxLineLength, 'x'));
  EXPECT_EQ(list.values[0].size(), keys::MaxLineLength * 2);
  const std::string exact(keys::MaxLineLength, 'y');
  EXPECT_EQ(keys::ParseUnnamedConstants({exact, "1"}).descriptions[0], exact);
}

TEST(UnnamedConstantsFile, TextHasTwoLinesPerConstantAndNoFinalLineEnd) {
  EXPECT_EQ(keys::UnnamedConstantsText({}, {}), "");
  EXPECT_EQ(keys::UnnamedConstantsText({"a", "", "c"}, {"1", "2,5", "3"}), "a\n1\n\n2,5\nc\n3");
  // A constant whose value is empty still keeps its description line.
  EXPECT_EQ(keys::UnnamedConstantsText({"a", "odd"}, {"1", ""}), "a\n1\nodd\n");
}

TEST(UnnamedConstantsFile, WrittenTextReadsBackAsTheSameLists) {
  const Lines descriptions = {"", "Описание", "last without value"};
  const Lines values = {"1", "2.5", ""};
  const std::string text = keys::UnnamedConstantsText(descriptions, values);
  // The reader's line rules: "\n" ends a line, a final line end adds none.
  Lines lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  const keys::UnnamedConstants back = keys::ParseUnnamedConstants(lines);
  EXPECT_EQ(back.descriptions, descriptions);
  EXPECT_EQ(back.values, values);
}

TEST(BindingsFile, EveryKeyHasOneEndedLine) {
  EXPECT_EQ(keys::BindingsText({"f", "", "g"}, 5), "f\n\ng\n\n\n");
  EXPECT_EQ(keys::BindingsText({}, 3), "\n\n\n");
  EXPECT_EQ(keys::BindingsText({"a", "b", "c"}, 2), "a\nb\n");
}

TEST(DeliveredDefaults, HoldDescribedNumbersInCp1251) {
  std::ifstream file(std::string(VEXORA_SYSTEM_DIR) + "/Nonamedf.pro", std::ios::binary);
  ASSERT_TRUE(file.good());
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  EXPECT_NE(bytes.back(), '\n');
  EXPECT_EQ(bytes.find('\r'), std::string::npos);
  // Cyrillic in CP1251 is one byte a letter: no UTF-8 pair (0xD0 or 0xD1
  // followed by a continuation byte) may appear.
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const auto next = static_cast<unsigned char>(bytes[i + 1]);
    EXPECT_FALSE((lead == 0xD0 || lead == 0xD1) && next >= 0x80 && next <= 0xBF) << i;
  }
  const auto lines = vx::ReadTextLines(std::string(VEXORA_SYSTEM_DIR) + "/Nonamedf.pro");
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size() % 2, 0u);
  const keys::UnnamedConstants list = keys::ParseUnnamedConstants(*lines);
  for (std::size_t i = 0; i < list.values.size(); ++i) {
    EXPECT_FALSE(list.descriptions[i].empty());
    std::size_t consumed = 0;
    vx::ReadDecimal(list.values[i], &consumed);
    EXPECT_EQ(consumed, list.values[i].size()) << list.values[i];
  }
  EXPECT_GE(list.values.size(), 5u);
}

}  // namespace
