/*
 * Checks that settings values turn into file text and back. One known set of values is compared
 * byte for byte with the delivered file, then changed in single places to see what a reader makes
 * of damaged, empty or missing words. Reading goes by word position, so most checks look at the
 * neighbours of a changed word too: a word gained or lost would shift all that follow. Values read
 * are optional, which keeps an absent value apart from an unchecked box, a zero or an empty text.
 */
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
  // The array takes its size from its list, so the list must hold at least SettingsCheckBoxCount
  // entries or this loop reads past its end.
  for (int i = 0; i < SettingsCheckBoxCount; ++i) v.checkBoxes[i] = boxes[i] != 0;
  v.radioGroups = {0, 1, 0, 0, 0, 0, 0, 3, 3, 0, 0, 0, 2, 0};
  v.edits = {"$CURRENTDIR\\Formula", "{}[]\"'\\:;?><~`@#$=", "1e-255", "1", "353", "353", "1",
             "4000", "$CURRENTDIR\\Matrix", "20", "5", "$CURRENTDIR\\Numbers", "2147483647",
             "62089911", "59346533", "16", "1000", "10", "1", "15", "7", "0.#######", "16", "16",
             "10000", "1e-255", "20", "36", "18", "$CURRENTDIR\\Graph"};
  // The negative colour is the 32-bit pattern 0x8000000F read as signed, so a colour has to keep
  // its sign in the file.
  v.colors = {0, 16711680, -2147483633};
  return v;
}

// The delivered settings file holds the controls in their initial states.
std::string InitialFile() {
  // Binary mode keeps line ends untranslated, which the byte comparison depends on.
  std::ifstream in(std::string(VEXORA_PROPERTIES_DIR) + "/default.upf", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // ASSERT_TRUE cannot be used in a function that returns a value. After a failed open the test
  // goes on with an empty string.
  EXPECT_TRUE(in.is_open()) << "cannot read the delivered default.upf";
  return bytes.str();
}

// An optional without a value equals no plain value, so an absent entry fails here even where
// false, 0 or "" is expected.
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
  // The text was formatted while this edit held two blanks. Only the expectation changes here:
  // blanks alone come back as an empty text.
  v.edits[29] = "";
  ExpectAllRead(ParseSettingsFile(text), v);
}

TEST(SettingsFile, WhiteSpaceIsRemovedFromEditTexts) {
  SettingsFileValues v = Initial();
  v.edits[0] = "C:\\My Data\\Formula";
  // Blanks go even from inside a quoted part of a format string. Left in, they would split the
  // word and push edit 23 out of its place, which the last check would show.
  v.edits[21] = "0.0' \t'";
  const SettingsFileContents c = ParseSettingsFile(FormatSettingsFile(v));
  EXPECT_EQ(c.edits[0], "C:\\MyData\\Formula");
  EXPECT_EQ(c.edits[21], "0.0''");
  EXPECT_EQ(c.edits[22], "16");
}

TEST(SettingsFile, HeadersAreNotCheckedOnlyPositionsCount) {
  std::string text = InitialFile();
  // The 11 characters are the whole header word. Its replacement must also be one word, because a
  // header still takes up a position.
  text.replace(0, 11, "Flags:");
  ExpectAllRead(ParseSettingsFile(text), Initial());
  // Any run of blanks and line ends separates the values.
  std::string spread = InitialFile();
  // The inserted text is three characters long and starts with a blank itself, so the search steps
  // over it. A smaller step could find the same blank again without end.
  for (std::size_t i = 0; (i = spread.find(' ', i)) != std::string::npos; i += 3) spread.replace(i, 1, " \n\t");
  ExpectAllRead(ParseSettingsFile(spread), Initial());
}

TEST(SettingsFile, AnyCheckBoxValueButZeroChecks) {
  // "h" stands in the header's place. "1.0" is unreadable as a check box although it begins with a
  // digit: the whole word must be an integer.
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
  // The second colour is part of the search text because "0 " alone occurs much earlier in the
  // file. One word replaces one word, so the later colours keep their places.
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

// An edit text is read only when its whole word is a value of its edit's
// kind; a damaged one is absent and moves nothing.
TEST(SettingsFile, EditTextsAreReadOnlyAsValuesOfTheirKind) {
  struct Case {
    int edit;  // 1-based
    const char* word;
    bool read;
  };
  // Only the form of a word decides, not its size: "99999999999" and "1e99999" are read, while
  // "1e" lacks its exponent digits. Reals take a point or a comma, but just one. "C:Graph" fails
  // for want of a slash after the drive, and "$currentdir" because case counts.
  const Case cases[] = {
      // counts: the series limit, the derivative order
      {25, "1OtT80Um253L", false}, {25, "12abc", false}, {25, "1.5", false}, {25, "-", false},
      {25, "+", false}, {25, "10000", true}, {25, "-3", true}, {4, "+7", true},
      {4, "99999999999", true},  // applying saturates it
      // reals: the largest Y and the two tolerances
      {8, "12,7", true}, {8, "-5", true}, {8, ".5", true}, {8, "5.", true}, {3, "1e-255", true},
      {26, "2,5E+10", true}, {26, "1e99999", true}, {8, "1e", false}, {8, "abc", false},
      {8, "12,7x", false}, {8, "1,2,3", false}, {3, "inf", false}, {3, "nan", false},
      {26, "0x10", false},
      // folders
      {1, "$CURRENTDIR\\Formula", true}, {1, "/home/u/Формулы", true},
      {9, "C:\\MyData\\Matrix", true}, {12, "d:/numbers", true}, {30, "\\\\server\\graph", true},
      {1, "1OtT80Um253L", false}, {9, "Matrix", false}, {12, "$currentdir\\Numbers", false},
      {30, "C:Graph", false}, {1, "/home/\x01u", false},
      // the format string
      {22, "0.#######", true}, {22, "#.##E+00", true}, {22, "0;0", true}, {22, "'a.b'0", true},
      {22, "0.0.0", false}, {22, "#,##0", false}, {22, "1OtT80Um253L", false},
      {22, "'\x02'", false},
      // the forbidden set: any text without control characters
      {2, "1OtT80Um253L", true}, {2, "{}[]ёЁ", true}, {2, "a\x7F", false},
      {2, "\xEF\xBF\xBD", false},  // a byte that has no character
      {2, "a\xC2\x85", false},      // a C1 control
  };
  for (const Case& c : cases) {
    SettingsFileValues v = Initial();
    v.edits[c.edit - 1] = c.word;
    const SettingsFileContents read = ParseSettingsFile(FormatSettingsFile(v));
    // A refused word is expected as no value at all, which differs from an empty text.
    const auto expected = c.read ? std::optional<std::string>(c.word) : std::nullopt;
    EXPECT_EQ(read.edits[c.edit - 1], expected) << "Edit" << c.edit << " " << c.word;
    for (int i = 0; i < SettingsEditCount; ++i) {
      if (i == c.edit - 1) continue;
      EXPECT_EQ(read.edits[i], v.edits[i]) << "Edit" << i + 1;
    }
    // The third colour is the last value in the file, so it shows a shift caused by any word
    // before it.
    EXPECT_EQ(read.colors[2], v.colors[2]);
  }
  // An empty text is a value of every kind.
  SettingsFileValues empty = Initial();
  // With every edit empty, each still needs a word of its own in the file, or the colours would be
  // read from the wrong places.
  for (std::string& text : empty.edits) text.clear();
  ExpectAllRead(ParseSettingsFile(FormatSettingsFile(empty)), empty);
}

TEST(SettingsFile, NumbersBeyond32BitsAreUnreadable) {
  // The ones fill the check boxes, so the second "h" falls on the next header and the large number
  // on radio group 1. It is absent rather than cut to fit, and -1 after it still reads as group 2.
  const auto c = ParseSettingsFile(
      "h 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 "
      "h 99999999999 -1 ");
  EXPECT_EQ(c.radioGroups[0], std::nullopt);
  EXPECT_EQ(c.radioGroups[1], -1);
}

TEST(SettingsFile, AFileThatEndsEarlyLeavesTheRestAbsent) {
  const std::string full = InitialFile();
  // The cut falls just before edit 5, leaving "1 " as the last whole word.
  const std::string cut = full.substr(0, full.find("353 353"));  // ends after edit 4
  const SettingsFileContents c = ParseSettingsFile(cut);
  // This holds only if the value is present and false, so it proves that the last check box was
  // read.
  EXPECT_EQ(c.checkBoxes[48], false);
  EXPECT_EQ(c.radioGroups[13], 0);
  EXPECT_EQ(c.edits[3], "1");
  EXPECT_EQ(c.edits[4], std::nullopt);
  EXPECT_EQ(c.colors[2], std::nullopt);
  // Empty input lacks even the first header and simply leaves the values absent.
  const SettingsFileContents none = ParseSettingsFile("");
  EXPECT_EQ(none.checkBoxes[0], std::nullopt);
  EXPECT_EQ(none.edits[0], std::nullopt);
}

}  // namespace
