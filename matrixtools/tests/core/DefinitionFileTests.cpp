// The element-definition library's file and order, and the library
// delivered with the program: every formula of it reads and gives a
// finite value in every cell of a 5 × 5 matrix under either numbering.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/Evaluate.h"
#include "engine/Parser.h"
#include "engine/tests/EngineFixture.h"
#include "matrixtools/DefinitionFile.h"
#include "platform/TextFile.h"
#include "platform/tests/TestFiles.h"

namespace {

using Lines = std::vector<std::string>;

TEST(DefinitionFile, EveryLineEndEndsAnEntryAndTheFileEndsEveryLineWithCrLf) {
  struct Case {
    const char* text;
    Lines entries;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"a\n\r\nb\r\r", {"a", "", "b", ""}},  // "\n\r" is two line ends
      {"\r\n\r\n", {"", ""}},
      {"\r", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(deflib::SplitLines(c.text), c.entries);
  }
  EXPECT_EQ(deflib::FileText({"b", "", "а"}), "b\r\n\r\nа\r\n");
  EXPECT_EQ(deflib::FileText({}), "");
  EXPECT_EQ(deflib::SplitLines(deflib::FileText({"", "x", ""})), (Lines{"", "x", ""}));
}

TEST(DefinitionFile, TheOrderFoldsLatinAndCyrillicCaseAndFollowsWindows1251) {
  // Latin before Cyrillic, 'ґ' (0xB4), 'ё' (0xB8) and 'є' (0xBA) before
  // 'а' (0xE0), digits and signs before letters; case counts for nothing,
  // and texts equal but for case keep the order they came in.
  EXPECT_EQ(deflib::Sorted({"я", "Б", "b", "A", "ё", "а", "Ё", "2", "(i)", "Ґ", "є"}),
            (Lines{"(i)", "2", "A", "b", "Ґ", "ё", "Ё", "є", "а", "Б", "я"}));
  EXPECT_EQ(deflib::CompareFolded("SIN(I)", "sin(i)"), 0);
  EXPECT_LT(deflib::CompareFolded("sin", "sin(i)"), 0);
  EXPECT_LT(deflib::CompareFolded("Яблоко", "ящик"), 0);
  EXPECT_GT(deflib::CompareFolded("ЯЩИК", "яблоко"), 0);
  // A new text goes after the entries equal to it in the order.
  const Lines list{"a", "B", "b", "c"};
  EXPECT_EQ(deflib::SortedPlace(list, "b"), 3);
  EXPECT_EQ(deflib::SortedPlace(list, "A"), 1);
  EXPECT_EQ(deflib::SortedPlace(list, ""), 0);
  EXPECT_EQ(deflib::SortedPlace(list, "z"), 4);
  EXPECT_EQ(deflib::SortedPlace({}, "z"), 0);
}

class DeliveredDefinitions : public EngineListsTest {};

TEST_F(DeliveredDefinitions, EveryFormulaReadsAndFillsA5By5MatrixUnderEitherNumbering) {
  const std::string bytes =
      vxtest::ReadBytes(std::string(VEXORA_SYSTEM_DIR) + "/MatrDef.pro").value_or("");
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(vx::FindTextDamage(bytes), vx::TextDamage::None);
  // CR LF after every line, the last too, and no other line end.
  EXPECT_TRUE(bytes.ends_with("\r\n"));
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    if (bytes[k] == '\r') {
      EXPECT_TRUE(k + 1 < bytes.size() && bytes[k + 1] == '\n') << k;
    } else if (bytes[k] == '\n') {
      EXPECT_TRUE(k > 0 && bytes[k - 1] == '\r') << k;
    }
  }
  const Lines entries = deflib::SplitLines(vx::Cp1251ToUtf8(bytes));
  // Delivered in the library's order, each once, none empty: the first
  // exit writes the file back as it was.
  EXPECT_EQ(deflib::Sorted(entries), entries);
  EXPECT_EQ(std::set<std::string>(entries.begin(), entries.end()).size(), entries.size());
  EXPECT_GE(entries.size(), 15u);

  for (const std::string& entry : entries) {
    SCOPED_TRACE(entry);
    EXPECT_FALSE(entry.empty());
    EXPECT_TRUE(vx::IsCp1251Text(entry));
    Formula formula;
    std::string text = entry;
    ASSERT_NO_THROW(ParseFormula(formula, text));
    ASSERT_NE(formula.root, nullptr);
    for (int base : {0, 1}) {
      for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
          double value = NAN;
          ASSERT_NO_THROW(value = EvaluateCell(formula.root, r + base, c + base))
              << "cell " << r << ", " << c << " from " << base;
          EXPECT_TRUE(std::isfinite(value)) << "cell " << r << ", " << c << " from " << base;
          // A formula matrix reads the text with the numbers put in.
          Formula cell;
          std::string cellText = entry;
          EXPECT_NO_THROW(ParseFormula(cell, cellText, U'i', r + base, U'j', c + base));
        }
      }
    }
  }
}

}  // namespace
