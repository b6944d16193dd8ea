/*
 * Pins down text-to-integer, integer-to-text and floating-to-integer conversions whose results are
 * 32 bits wide whatever the width of the platform's long. Most tests walk a table of inputs and
 * expected results, naming the failing input in the message. The parsers are also checked for
 * where they stop and whether they report overflow, and a round trip ties the unsigned writer to
 * the unsigned parser. The tests share only the two limit constants and can run in any order.
 */
#include "platform/CConv.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(CConv, Strtol32ParsesAndSaturatesLikeC) {
  // `end` counts the characters consumed, leading blanks and sign included: "  -42xyz" gives 2 + 1
  // + 2 = 5. It is 0 when no digit was read, even after a sign, and an overflowing number is still
  // consumed to its last digit.
  struct Case {
    const char* text;
    int base;
    std::int32_t value;
    std::size_t end;
    bool range;
  };
  const Case cases[] = {
      {"123", 10, 123, 3, false},
      {"  -42xyz", 10, -42, 5, false},
      {"+7", 10, 7, 2, false},
      {"2147483647", 10, kMax, 10, false},
      {"2147483648", 10, kMax, 10, true},
      {"-2147483648", 10, kMin, 11, false},
      {"-2147483649", 10, kMin, 11, true},
      {"99999999999999999999999", 10, kMax, 23, true},
      {"-99999999999999999999999", 10, kMin, 24, true},
      {"", 10, 0, 0, false},
      {"-", 10, 0, 0, false},
      {"x1", 10, 0, 0, false},
      {"0x1F", 0, 31, 4, false},   // base 0 detects hexadecimal
      {"0X1f", 16, 31, 4, false},  // base 16 accepts the prefix
      {"0x", 0, 0, 1, false},      // no hex digit: the number is the "0"
      {"0xg", 16, 0, 1, false},
      {"017", 0, 15, 3, false},    // base 0: leading 0 is octal
      {"019", 0, 1, 2, false},     // stops at the first non-octal digit
      {"0", 0, 0, 1, false},
      {"-0x80000000", 0, kMin, 11, false},
      {"0x80000000", 0, kMax, 10, true},
      {"zz", 36, 1295, 2, false},
      {"101", 2, 5, 3, false},
      {"12", 1, 0, 0, false},      // invalid bases read nothing
      {"12", 37, 0, 0, false},
  };
  // Both outputs start out wrong (`end` at 99, `range` inverted), so a call that leaves either one
  // unwritten fails.
  for (const Case& c : cases) {
    std::size_t end = 99;
    bool range = !c.range;
    EXPECT_EQ(vx::Strtol32(c.text, &end, c.base, &range), c.value) << c.text << " base " << c.base;
    EXPECT_EQ(end, c.end) << c.text << " base " << c.base;
    EXPECT_EQ(range, c.range) << c.text << " base " << c.base;
  }
}

// The magnitude is checked against 32 bits before the sign is applied modulo 2^32: "-4294967295"
// wraps to 1 without a range error, while "-4294967296" saturates to the maximum rather than
// wrapping to 0.
TEST(CConv, Strtoul32NegatesAndSaturatesLikeC) {
  struct Case {
    const char* text;
    int base;
    std::uint32_t value;
    bool range;
  };
  const Case cases[] = {
      {"4294967295", 10, 4294967295u, false},
      {"4294967296", 10, 4294967295u, true},
      {"-1", 10, 4294967295u, false},
      {"-4294967295", 10, 1u, false},
      {"-4294967296", 10, 4294967295u, true},
      {"0xFFFFFFFF", 0, 0xFFFFFFFFu, false},
      {"0x100000000", 0, 0xFFFFFFFFu, true},
      {"  +10", 10, 10u, false},
      {"-0", 10, 0u, false},
  };
  for (const Case& c : cases) {
    bool range = !c.range;
    EXPECT_EQ(vx::Strtoul32(c.text, nullptr, c.base, &range), c.value) << c.text;
    EXPECT_EQ(range, c.range) << c.text;
  }
}

// A base outside 2 to 36 yields an empty text, while zero still yields one digit.
TEST(CConv, Ultoa32WritesLowerCaseDigits) {
  struct Case {
    std::uint32_t value;
    int base;
    const char* text;
  };
  const Case cases[] = {
      {0u, 10, "0"},
      {0u, 2, "0"},
      {255u, 16, "ff"},
      {255u, 8, "377"},
      {255u, 2, "11111111"},
      {4294967295u, 10, "4294967295"},
      {4294967295u, 16, "ffffffff"},
      {4294967295u, 8, "37777777777"},
      {2147483648u, 2, "10000000000000000000000000000000"},
      {1295u, 36, "zz"},
      {5u, 1, ""},
      {5u, 37, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(vx::Ultoa32(c.value, c.base), c.text) << c.value;
  // What strtoul reads, ultoa writes back, in every base.
  for (int base = 2; base <= 36; ++base)
    for (std::uint32_t v : {1u, 35u, 36u, 65535u, 123456789u, 4294967295u})
      EXPECT_EQ(vx::Strtoul32(vx::Ultoa32(v, base), nullptr, base), v) << v << " base " << base;
}

// The base is fixed at 10, so "0x10" stops at the 'x' and "010" is ten, not octal eight.
TEST(CConv, Atol32IsDecimalStrtol) {
  EXPECT_EQ(vx::Atol32(" 12ab"), 12);
  EXPECT_EQ(vx::Atol32("0x10"), 0);
  EXPECT_EQ(vx::Atol32("010"), 10);
  EXPECT_EQ(vx::Atol32("3000000000"), kMax);
  EXPECT_EQ(vx::Atol32("abc"), 0);
}

// The fraction is dropped toward zero before clamping, so -2147483648.9 is still exactly the
// minimum; NaN gives 0.
TEST(CConv, SaturateToInt32TruncatesAndClamps) {
  struct Case {
    long double value;
    std::int32_t expected;
  };
  const Case cases[] = {
      {2.9L, 2},
      {-2.9L, -2},
      {-0.5L, 0},
      {2147483647.0L, kMax},
      {2147483647.9L, kMax},
      {2147483648.0L, kMax},
      {-2147483648.0L, kMin},
      {-2147483648.9L, kMin},
      {-2147483649.0L, kMin},
      {1e300L, kMax},
      {-1e300L, kMin},
      {1e4000L, kMax},
      {HUGE_VALL, kMax},
      {-HUGE_VALL, kMin},
      {std::numeric_limits<long double>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vx::SaturateToInt32(c.value), c.expected) << c.value;
    // The double overload on every value a double holds with the same
    // integer part.
    if (std::isnan(c.value) || std::isinf(c.value) ||
        (std::fabs(c.value) <= DBL_MAX &&
         std::trunc(static_cast<long double>(static_cast<double>(c.value))) == std::trunc(c.value))) {
      // The DBL_MAX test comes before the cast because a finite value beyond double's range must
      // not be converted. Values that rounding moves to another integer are skipped.
      EXPECT_EQ(vx::SaturateToInt32(static_cast<double>(c.value)), c.expected) << c.value;
    }
  }
  EXPECT_EQ(vx::SaturateToInt32(DBL_MAX), kMax);
  EXPECT_EQ(vx::SaturateToInt32(-DBL_MAX), kMin);
  // The closest doubles inside each limit: 2^31 - 2^-22 truncates to 2147483647, and the one just
  // above -2147483649 truncates to -2147483648.
  EXPECT_EQ(vx::SaturateToInt32(std::nextafter(2147483648.0, 0.0)), kMax);
  EXPECT_EQ(vx::SaturateToInt32(std::nextafter(-2147483649.0, 0.0)), kMin);
}

}  // namespace
