/*
 * Checks the conversions between settings text and values: numbers read from the start of a
 * string, doubles written and read back, a directory marker expanded, forbidden characters refused
 * and memory cells listed one per line. Most tests walk a table of inputs and expected results,
 * naming the input on failure. The two writers are also tested through a reader, so a change to
 * either side of such a pair can break the exact equality.
 */
#include "settings/SettingsValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/AException.h"
#include "platform/Decimal.h"

namespace {

TEST(SettingsValues, LeadingInteger) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  // Reading stops at the first character that can't continue an integer, so "1e3" gives 1; no
  // digits give 0, and values out of range clamp to the nearest limit.
  const Case cases[] = {
      {"12abc", 12}, {"abc", 0}, {"", 0}, {"  -7", -7}, {"+5", 5}, {"1e3", 1},
      {"99999999999", std::numeric_limits<std::int32_t>::max()},
      {"-99999999999", std::numeric_limits<std::int32_t>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(LeadingInteger(c.text), c.value) << c.text;
}

TEST(SettingsValues, LeadingReal) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"1,5e-10", 1.5e-10}, {"12,7", 12.7}, {"-1", -1.0}, {"0", 0.0},
      {"abc", 0.0},         {"", 0.0},      {"4000.7x", 4000.7}, {"1e-255", 1e-255},
  };
  for (const Case& c : cases) EXPECT_EQ(LeadingReal(c.text), c.value) << c.text;
  EXPECT_TRUE(std::isinf(LeadingReal("1e999")));
}

TEST(SettingsValues, RoundTripTextReadsBackExactly) {
  struct Case {
    double value;
    const char* comma;
  };
  const Case cases[] = {
      {1e-255, "1e-255"}, {1.5e-10, "1,5e-10"}, {12.7, "12,7"}, {4000, "4000"}, {0.1, "0,1"},
      {-2.5, "-2,5"},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundTripText(c.value, ','), c.comma);
  EXPECT_EQ(RoundTripText(12.7, '.'), "12.7");
  // Values whose digits are easily lost: thirds need up to 17 significant digits, and 5e-324 is
  // the smallest subnormal. Infinity must also survive as text.
  const double values[] = {1.0 / 3, 2.0 / 3 * 1e-300, 123456789.123456789, 5e-324,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::infinity(), -0.1};
  for (double v : values) {
    EXPECT_EQ(LeadingReal(RoundTripText(v, ',')), v) << v;
    EXPECT_EQ(LeadingReal(RoundTripText(v, '.')), v) << v;
  }
}

TEST(SettingsValues, ExpandCurrentDir) {
  struct Case {
    const char* text;
    const char* result;
  };
  // The marker counts only in this case and with a backslash after it; later backslashes become
  // slashes, and a bare trailing one is dropped.
  const Case cases[] = {
      {"$CURRENTDIR\\Formula", "/base/dir/Formula"},
      {"$CURRENTDIR\\a\\b", "/base/dir/a/b"},
      {"$CURRENTDIR\\", "/base/dir"},
      {"$currentdir\\Formula", "$currentdir\\Formula"},
      {"$CURRENTDIRFormula", "$CURRENTDIRFormula"},
      {"$CURRENTDIR", "$CURRENTDIR"},
      {"/home/u/Formula", "/home/u/Formula"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandCurrentDir(c.text, "/base/dir"), c.result) << c.text;
}

TEST(SettingsValues, CheckForbiddenChars) {
  const std::string initial = "{}[]\"'\\:;?><~`@#$=";
  struct Case {
    const char* text;
    std::string set;
    const char* refused;  // nullptr: passes
  };
  // A blank in the set refuses nothing. The Cyrillic letters here share their first UTF-8 byte, so
  // matching must go by whole characters: bytewise, "а" would already be refused.
  const Case cases[] = {
      {"x+{a}", initial, "{"},
      {"a = b", initial, "="},
      {"sin( x )", initial, nullptr},
      {"a b", "b a", "a"},  // the first character of the text decides
      {"a b", " ", nullptr},
      {"", initial, nullptr},
      {"x{", "", nullptr},
      {"ажб", "жз", "ж"},
  };
  for (const Case& c : cases) {
    if (!c.refused) {
      EXPECT_NO_THROW(CheckForbiddenChars(c.text, c.set)) << c.text;
      continue;
    }
    try {
      CheckForbiddenChars(c.text, c.set);
      ADD_FAILURE() << c.text << " passed";
    } catch (const AException& e) {
      EXPECT_EQ(e.message, std::string("Недопустимый символ: '") + c.refused + "'") << c.text;
    }
  }
}

TEST(SettingsValues, MemoryFileWritesOnlyTheCellsThatExist) {
  const std::vector<long double> cells = {0.5L, 1e10L, 1.0L / 3, -2.25L};
  EXPECT_EQ(MemoryFileText(cells, 2), "0.5\n1e+10\n");
  EXPECT_EQ(MemoryFileText(cells, 0), "");
  EXPECT_EQ(MemoryFileText({}, 5), "");
  const std::string all = MemoryFileText(cells, 100);
  std::size_t start = 0;
  for (long double cell : cells) {
    const std::size_t end = all.find('\n', start);
    // Stops the test here, since npos + 1 would wrap start back to 0.
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(vx::ReadDecimalLong(all.substr(start, end - start)), cell);
    start = end + 1;
  }
  // Nothing may follow the fourth line, though 100 cells were asked for.
  EXPECT_EQ(start, all.size());
}

}  // namespace
