/*
 * Checks how text becomes integers and floating-point numbers, and the exact message when it is
 * refused. The decimal separator is global state, so a scope object sets it for a block and puts
 * the old one back.
 */
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/FloatFormat.h"

namespace {

struct SeparatorScope {
  // Initialised before the constructor body runs, so it holds the separator from before the
  // change.
  char saved = vx::DecimalSeparator;
  explicit SeparatorScope(char c) { vx::SetNumberSeparators(c); }
  ~SeparatorScope() { vx::SetNumberSeparators(saved); }
};

std::string RefusalOf(auto read, const std::string& text) {
  try {
    read(text);
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  // Cannot equal an expected message, so a wrongly accepted text fails the comparison.
  return "accepted";
}

TEST(NumberText, StrToIntReadsWholeDecimalIntegersWithin32Bits) {
  EXPECT_EQ(vx::StrToInt("0"), 0);
  EXPECT_EQ(vx::StrToInt("  -17 "), -17);
  EXPECT_EQ(vx::StrToInt("+2147483647"), 2147483647);
  EXPECT_EQ(vx::StrToInt("-2147483648"), INT32_MIN);
  auto read = [](const std::string& t) { return vx::StrToInt(t); };
  // Includes the first value past each limit and a 20-digit number that overflows 64 bits as well.
  for (std::string bad : {"", "  ", "-", "2147483648", "-2147483649", "12a", "1 2", "1.0", "99999999999999999999"})
    EXPECT_EQ(RefusalOf(read, bad), "Недопустимое число: '" + bad + "'") << bad;
}

TEST(NumberText, StrToFloatTakesOnlyTheRegionalSeparator) {
  auto read = [](const std::string& t) { return vx::StrToFloat(t); };
  {
    SeparatorScope comma(',');
    EXPECT_EQ(vx::StrToFloat(" 1,5 "), 1.5L);
    EXPECT_EQ(vx::StrToFloat("-2,5E3"), -2500.0L);
    EXPECT_EQ(RefusalOf(read, "1.5"), "Недопустимое число: '1.5'");
  }
  {
    SeparatorScope point('.');
    // Compared as long double: where that type is wider than double, a result rounded through
    // double would differ.
    EXPECT_EQ(vx::StrToFloat("0.1"), 0.1L);
    EXPECT_EQ(RefusalOf(read, "1,5"), "Недопустимое число: '1,5'");
  }
  for (std::string bad : {"", "e5", "1e", "1e99999", "INF", "nan", "0x10", "1 2", " x"})
    EXPECT_EQ(RefusalOf(read, bad), "Недопустимое число: '" + bad + "'") << bad;
}

}  // namespace
