#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// The controls in their initial states.
SettingsFileValues Initial() {
  SettingsFileValues v;
  const int boxes[] = {1, 1, 0, 1, 1, 1, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 1, 0,
                       0, 0, 0, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0};
  for (int i = 0; i < SettingsCheckBoxCount; ++i) v.checkBoxes[i] = boxes[i] != 0;
  v.radioGroups = {0, 1, 0, 0, 0, 0, 0, 3, 3, 0, 0, 0, 2, 0};
  v.edits = {"$CURRENTDIR\\Formula", "{}[]\"'\\:;?><~`@#$=", "1e-255", "1", "353", "353", "1",
             "4000", "$CURRENTDIR\\Matrix", "20", "5", "$CURRENTDIR\\Numbers", "2147483647",
             "62089911", "59346533", "16", "1000", "10", "1", "15", "7", "0.#######", "16", "16",
             "10000", "1e-255", "20", "36", "18", "$CURRENTDIR\\Graph"};
  v.colors = {0, 16711680, -2147483633};
  return v;
}

// The delivered settings file holds the controls in their initial states.
std::string InitialFile() {
  std::ifstream in(std::string(VEXORA_PROPERTIES_DIR) + "/default.upf", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  EXPECT_TRUE(in.is_open()) << "cannot read the delivered default.upf";
  return bytes.str();
}

void ExpectAllRead(const SettingsFileContents& c, const SettingsFileValues& v) {
  for (int i = 0; i < SettingsCheckBoxCount; ++i) EXPECT_EQ(c.checkBoxes[i], v.checkBoxes[i]) << "box " << i + 1;
  for (int i = 0; i < SettingsRadioGroupCount; ++i) EXPECT_EQ(c.radioGroups[i], v.radioGroups[i]) << "group " << i + 1;
  for (int i = 0; i < SettingsEditCount; ++i) EXPECT_EQ(c.edits[i], v.edits[i]) << "edit " << i + 1;
  for (int i = 0; i < SettingsColorCount; ++i) EXPECT_EQ(c.colors[i], v.colors[i]) << "colour " << i + 1;
}

TEST(SettingsFile, InitialStatesGiveTheExactLayout) {
  EXPECT_EQ(FormatSettingsFile(Initial()), InitialFile());
  ExpectAllRead(ParseSettingsFile(InitialFile()), Initial());
}

TEST(SettingsFile, EmptyEditsReadBackEmptyAndMoveNothing) {
  SettingsFileValues v = Initial();
  v.edits[1] = "";     // the forbidden set
  v.edits[29] = "  ";  // only blanks
  const std::string text = FormatSettingsFile(v);
  EXPECT_NE(text.find("$CURRENTDIR\\Formula $EMPTY$ 1e-255 "), std::string::npos);
  v.edits[29] = "";
  ExpectAllRead(ParseSettingsFile(text), v);
}

TEST(SettingsFile, WhiteSpaceIsRemovedFromEditTexts) {
  SettingsFileValues v = Initial();
  v.edits[0] = "C:\\My Data\\Formula";
  v.edits[21] = "0.0' \t'";
  const SettingsFileContents c = ParseSettingsFile(FormatSettingsFile(v));
  EXPECT_EQ(c.edits[0], "C:\\MyData\\Formula");
  EXPECT_EQ(c.edits[21], "0.0''");
  EXPECT_EQ(c.edits[22], "16");
}

TEST(SettingsFile, HeadersAreNotCheckedOnlyPositionsCount) {
  std::string text = InitialFile();
  text.replace(0, 11, "Flags:");
  ExpectAllRead(ParseSettingsFile(text), Initial());
  // Any run of blanks and line ends separates the values.
  std::string spread = InitialFile();
  for (std::size_t i = 0; (i = spread.find(' ', i)) != std::string::npos; i += 3) spread.replace(i, 1, " \n\t");
  ExpectAllRead(ParseSettingsFile(spread), Initial());
}

TEST(SettingsFile, AnyCheckBoxValueButZeroChecks) {
  const auto c = ParseSettingsFile("h 2 -1 0 +1 x 1.0");
  EXPECT_EQ(c.checkBoxes[0], true);
  EXPECT_EQ(c.checkBoxes[1], true);
  EXPECT_EQ(c.checkBoxes[2], false);
  EXPECT_EQ(c.checkBoxes[3], true);
  EXPECT_EQ(c.checkBoxes[4], std::nullopt);
  EXPECT_EQ(c.checkBoxes[5], std::nullopt);
}

TEST(SettingsFile, AnUnreadableValueIsAbsentAndMovesNothing) {
  SettingsFileValues v = Initial();
  std::string text = FormatSettingsFile(v);
  // The second radio-group value and the first colour become unreadable.
  text.replace(text.find("0 1 0 0 0 0 0 3 3"), 3, "0 z");
  text.replace(text.find("0 16711680"), 1, "red");
  text += "\n";
  const SettingsFileContents c = ParseSettingsFile(text);
  EXPECT_EQ(c.radioGroups[1], std::nullopt);
  EXPECT_EQ(c.radioGroups[2], 0);
  EXPECT_EQ(c.radioGroups[7], 3);
  EXPECT_EQ(c.colors[0], std::nullopt);
  EXPECT_EQ(c.colors[1], 16711680);
  EXPECT_EQ(c.edits[0], "$CURRENTDIR\\Formula");
}

TEST(SettingsFile, NumbersBeyond32BitsAreUnreadable) {
  const auto c = ParseSettingsFile(
      "h 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 "
      "h 99999999999 -1 ");
  EXPECT_EQ(c.radioGroups[0], std::nullopt);
  EXPECT_EQ(c.radioGroups[1], -1);
}

TEST(SettingsFile, AFileThatEndsEarlyLeavesTheRestAbsent) {
  const std::string full = InitialFile();
  const std::string cut = full.substr(0, full.find("353 353"));  // ends after edit 4
  const SettingsFileContents c = ParseSettingsFile(cut);
  EXPECT_EQ(c.checkBoxes[48], false);
  EXPECT_EQ(c.radioGroups[13], 0);
  EXPECT_EQ(c.edits[3], "1");
  EXPECT_EQ(c.edits[4], std::nullopt);
  EXPECT_EQ(c.colors[2], std::nullopt);
  const SettingsFileContents none = ParseSettingsFile("");
  EXPECT_EQ(none.checkBoxes[0], std::nullopt);
  EXPECT_EQ(none.edits[0], std::nullopt);
}

}  // namespace
