#include "platform/Decimal.h"

#include <cfenv>
#include <charconv>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>

#include <gtest/gtest.h>

namespace {

struct DecimalCase {
  const char* text;
  double value;
  std::size_t consumed;
};

// The longest leading decimal number; anything else reads as 0 with
// nothing consumed.
TEST(Decimal, ReadsLongestLeadingDecimalNumber) {
  const DecimalCase cases[] = {
      {"12abc", 12.0, 2},
      {"  -1.5e3x", -1500.0, 8},
      {"\t\n+7", 7.0, 4},
      {"1e", 1.0, 1},        // exponent without digits: the number ends before 'e'
      {"1e+", 1.0, 1},
      {"2E-2", 0.02, 4},
      {"3e+x", 3.0, 1},
      {".5", 0.5, 2},
      {"5.", 5.0, 2},
      {"-.25e1", -2.5, 6},
      {"1,5", 1.0, 1},       // the decimal point is '.', whatever the locale
      {".", 0.0, 0},
      {"-", 0.0, 0},
      {"+.e5", 0.0, 0},
      {"", 0.0, 0},
      {"   ", 0.0, 0},
      {"abc", 0.0, 0},
      {"inf", 0.0, 0},
      {"-infinity", 0.0, 0},
      {"nan", 0.0, 0},
      {"NAN(1)", 0.0, 0},
      {"0x10", 0.0, 1},      // no hexadecimal: "0" then 'x'
      {"0X1p3", 0.0, 1},
      {"007", 7.0, 3},
      {"1e999", HUGE_VAL, 5},
      {"-1e999", -HUGE_VAL, 6},
      {"1e-999", 0.0, 6},
      {"\xD0\xAF" "1", 0.0, 0},  // a Cyrillic letter is not a blank
  };
  for (const DecimalCase& c : cases) {
    std::size_t consumed = 99;
    const double v = vx::ReadDecimal(c.text, &consumed);
    EXPECT_EQ(v, c.value) << '"' << c.text << '"';
    EXPECT_EQ(consumed, c.consumed) << '"' << c.text << '"';
    EXPECT_EQ(vx::ReadDecimal(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(Decimal, NegativeZeroAndDenormalAsStrtod) {
  EXPECT_TRUE(std::signbit(vx::ReadDecimal("-0")));
  EXPECT_EQ(vx::ReadDecimal("4.9406564584124654e-324"), std::nextafter(0.0, 1.0));
  EXPECT_EQ(vx::ReadDecimal("2.2250738585072014e-308"), DBL_MIN);
}

// Correct rounding of inputs that need all their digits, including one
// longer than any stack buffer.
TEST(Decimal, RoundsCorrectlyIncludingLongInputs) {
  EXPECT_EQ(vx::ReadDecimal("0.1"), 0.1);
  EXPECT_EQ(vx::ReadDecimal("1.7976931348623157e308"), DBL_MAX);
  // Halfway between 1 and the next double, plus a tiny excess far out: rounds up.
  std::string halfway = "1.00000000000000011102230246251565404236316680908203125";
  EXPECT_EQ(vx::ReadDecimal(halfway), 1.0);  // exact tie goes to even
  halfway += std::string(300, '0') + "1";
  std::size_t consumed = 0;
  EXPECT_EQ(vx::ReadDecimal(halfway + "z", &consumed), std::nextafter(1.0, 2.0));
  EXPECT_EQ(consumed, halfway.size());
}

TEST(Decimal, LongDoubleKeepsExtendedPrecision) {
  std::size_t consumed = 0;
  EXPECT_EQ(vx::ReadDecimalLong(" 0.1;", &consumed), 0.1L);
  EXPECT_EQ(consumed, 4u);
  EXPECT_EQ(vx::ReadDecimalLong("1e4000"), 1e4000L);
  EXPECT_EQ(vx::ReadDecimalLong("1e99999"), HUGE_VALL);
  EXPECT_EQ(vx::ReadDecimalLong("nan", &consumed), 0.0L);
  EXPECT_EQ(consumed, 0u);
}

// A process locale with a decimal comma must not change what is read.
TEST(Decimal, IgnoresProcessLocale) {
  const char* chosen = nullptr;
  for (const char* name : {"ru_RU.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
    if (std::setlocale(LC_NUMERIC, name)) {
      chosen = name;
      break;
    }
  }
  if (!chosen) GTEST_SKIP() << "no locale with a decimal comma installed";
  std::size_t consumed = 0;
  const double v = vx::ReadDecimal("2.5", &consumed);
  const double comma = vx::ReadDecimal("2,5");
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(v, 2.5);
  EXPECT_EQ(consumed, 3u);
  EXPECT_EQ(comma, 2.0);
}

}  // namespace

// Short numbers take a fast path of their own; it must agree with strtod
// bit for bit, in every rounding mode.
TEST(Decimal, ShortNumbersAgreeWithStrtod) {
  std::mt19937 gen(12345);
  const char* const formats[] = {"%d", "%d.%d", ".%d", "%de%d", "%d.%de-%d", "-%d.%d", "%d.%dE+%d"};
  const int modes[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
  const int saved = std::fegetround();
  for (int mode : modes) {
    std::fesetround(mode);
    for (int i = 0; i < 20000; ++i) {
      char text[80];
      const char* f = formats[i % 7];
      std::snprintf(text, sizeof text, f, static_cast<int>(gen() % 100000000),
                    static_cast<int>(gen() % 10000000), static_cast<int>(gen() % 30));
      const double expected = std::strtod(text, nullptr);
      const double got = vx::ReadDecimal(text);
      ASSERT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << text << " mode " << mode;
    }
  }
  std::fesetround(saved);
}

// The nearest read agrees with strtod under round-to-nearest whatever the
// mode, fast path included, and leaves the mode as it found it.
TEST(Decimal, NearestReadIgnoresTheRoundingMode) {
  const char* const texts[] = {"0.1",  "0.09999999999999999", "-0.1x", "1e23", "5e-324",
                               "1e99999", "-1e99999", "2.2250738585072011e-308", "7", "abc"};
  const int saved = std::fegetround();
  for (int mode : {FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO, FE_TONEAREST}) {
    for (const char* text : texts) {
      std::fesetround(FE_TONEAREST);
      std::size_t expectedLength = 0;
      const double expected = vx::ReadDecimal(text, &expectedLength);
      std::fesetround(mode);
      std::size_t length = 0;
      const double got = vx::ReadDecimalNearest(text, &length);
      EXPECT_EQ(std::fegetround(), mode);
      EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << text << " mode " << mode;
      EXPECT_EQ(length, expectedLength) << text;
    }
  }
  std::fesetround(saved);
}

// The extended reader likewise: 0.1 and 1/3 in their shortest extended
// texts read back as themselves in every mode.
TEST(Decimal, ExtendedNearestReadIgnoresTheRoundingMode) {
  const long double third = 1.0L / 3;
  char shortest[64];
  *std::to_chars(shortest, shortest + sizeof shortest - 1, third).ptr = '\0';
  const char* const texts[] = {"0.1", shortest, "-1609.344x", "abc"};
  const long double values[] = {0.1L, third, -1609.344L, 0};
  const std::size_t lengths[] = {3, std::strlen(shortest), 9, 0};
  const int saved = std::fegetround();
  for (int mode : {FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO, FE_TONEAREST}) {
    std::fesetround(mode);
    for (std::size_t k = 0; k < std::size(texts); ++k) {
      std::size_t length = 0;
      EXPECT_EQ(vx::ReadDecimalLongNearest(texts[k], &length), values[k]) << texts[k] << " mode " << mode;
      EXPECT_EQ(length, lengths[k]) << texts[k];
      EXPECT_EQ(std::fegetround(), mode);
    }
  }
  std::fesetround(saved);
}
