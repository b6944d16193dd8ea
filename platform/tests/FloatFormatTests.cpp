/*
 * Pins down the text that FloatToStrF and FormatFloat produce for double and long double,
 * including rounding, limits, pattern sections and separators. Most tests hold a table of inputs
 * and expected strings and pass it to a shared checker that calls the overload matching the row's
 * value type. The separators are state shared by all calls, so the fixture resets them around each
 * test. The last two tests draw pseudo-random values and compare the exponent format with a
 * separate rounding of the decimal expansion that snprintf prints.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/FloatFormat.h"

using vx::FloatFormatKind;
using vx::FloatToStrF;
using vx::FormatFloat;

namespace {

constexpr FloatFormatKind kGeneral = FloatFormatKind::General;
constexpr FloatFormatKind kExponent = FloatFormatKind::Exponent;
constexpr FloatFormatKind kFixed = FloatFormatKind::Fixed;

// Serves failure messages only. Whatever is neither General nor Exponent reads as Fixed, so a
// further kind would need its own branch.
const char* KindName(FloatFormatKind k) {
  return k == kGeneral ? "General" : k == kExponent ? "Exponent" : "Fixed";
}

// Every test starts and ends with the '.' separators, whatever a failing
// test left behind.
class FloatFormatTest : public ::testing::Test {
 protected:
  void SetUp() override { vx::SetNumberSeparators('.'); }
  void TearDown() override { vx::SetNumberSeparators('.'); }
};

// precision counts significant digits. digits depends on the kind: General ignores it, Exponent
// takes it as the minimum number of exponent digits, and Fixed takes it as the number of decimals.
struct DoubleRow {
  FloatFormatKind kind;
  double value;
  int precision;
  int digits;
  const char* expected;
};

// Separate from DoubleRow because the type of value selects the overload. Storing 1 / 3.0L in a
// double would round it before the formatter saw it.
struct LongRow {
  FloatFormatKind kind;
  long double value;
  int precision;
  int digits;
  const char* expected;
};

struct PatternRow {
  const char* pattern;
  double value;
  const char* expected;
};

struct LongPatternRow {
  const char* pattern;
  long double value;
  const char* expected;
};

// Row must offer value, kind, precision, digits and expected. EXPECT_EQ lets the loop go on after
// a mismatch, so one run reports each wrong row, with its index counted from 0.
template <class Row>
void CheckFloatToStrF(const Row* rows, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const Row& r = rows[i];
    EXPECT_EQ(FloatToStrF(r.value, r.kind, r.precision, r.digits), r.expected)
        << "row " << i << ": " << KindName(r.kind) << " precision " << r.precision << " digits "
        << r.digits;
  }
}

// The brackets in the message make an empty pattern or one with outer spaces visible.
template <class Row>
void CheckFormatFloat(const Row* rows, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const Row& r = rows[i];
    EXPECT_EQ(FormatFloat(r.pattern, r.value), r.expected)
        << "row " << i << ": pattern [" << r.pattern << "]";
  }
}

const double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();

// ---- FloatToStrF, double ----

TEST_F(FloatFormatTest, DefaultSettingsGeneral) {
  // Notation 0 with precision 15 and digits 7, as the program starts.
  const DoubleRow rows[] = {
      {kGeneral, 0.0, 15, 7, "0"},
      {kGeneral, -0.0, 15, 7, "0"},
      {kGeneral, 1.0, 15, 7, "1"},
      {kGeneral, -1.5, 15, 7, "-1.5"},
      {kGeneral, 100.0, 15, 7, "100"},
      {kGeneral, 123.456, 15, 7, "123.456"},
      {kGeneral, 0.1, 15, 7, "0.1"},
      {kGeneral, 0.1 + 0.2, 15, 7, "0.3"},
      {kGeneral, 1.0 / 3, 15, 7, "0.333333333333333"},
      {kGeneral, 2.0 / 3, 15, 7, "0.666666666666667"},
      {kGeneral, -2.0 / 3, 15, 7, "-0.666666666666667"},
      {kGeneral, 1e20, 15, 7, "1E20"},
      {kGeneral, 1.5e-10, 15, 7, "1.5E-10"},
  };
  // Fifteen digits hide the binary error of 0.1 + 0.2: the stored sum is about
  // 0.30000000000000004, which rounds to 0.300000000000000, and General then drops the trailing
  // zeros.
  CheckFloatToStrF(rows, std::size(rows));
}

// The choice depends on the number of integer digits, not of significant ones: 1e15 has sixteen
// integer digits, so precision 15 makes it scientific although a single digit would describe it.
// The lower limit is also tested on the rounded value: 9.9999999e-6 at precision 3 becomes 1.00e-5
// and is written as 0.00001, while 9.99999e-6 at precision 15 stays below the limit.
TEST_F(FloatFormatTest, GeneralChoosesFixedOrScientific) {
  const DoubleRow rows[] = {
      // Integer part of at most `precision` digits stays fixed.
      {kGeneral, 123456789012345.0, 15, 0, "123456789012345"},
      {kGeneral, 1234567890123456.0, 15, 0, "1.23456789012346E15"},
      // Stored as 123456789012345680.
      {kGeneral, 123456789012345678.0, 15, 0, "1.23456789012346E17"},
      {kGeneral, 1e15, 15, 0, "1E15"},
      {kGeneral, 999.0, 3, 0, "999"},
      {kGeneral, 123456.0, 3, 0, "1.23E5"},
      {kGeneral, 12.0, 1, 0, "1E1"},
      {kGeneral, 15.0, 1, 0, "2E1"},
      // Rounding carries into a new integer digit: decided after rounding.
      {kGeneral, 999.5, 3, 0, "1E3"},
      {kGeneral, 9.5, 1, 0, "1E1"},
      {kGeneral, 1e15 - 0.5, 15, 0, "1E15"},
      {kGeneral, 999999999999999.4, 15, 0, "999999999999999"},
      // The small end: 0.00001 is still fixed, below it scientific.
      {kGeneral, 0.00001, 15, 0, "0.00001"},
      {kGeneral, 9.99999e-6, 15, 0, "9.99999E-6"},
      {kGeneral, -9.99999e-6, 15, 0, "-9.99999E-6"},
      {kGeneral, 9.9999999e-6, 3, 0, "0.00001"},
      {kGeneral, 0.0001234, 15, 0, "0.0001234"},
      {kGeneral, -1.5e-10, 15, 0, "-1.5E-10"},
      // digits has no effect on the general format.
      {kGeneral, 1e20, 15, 4, "1E20"},
      {kGeneral, 1.5e-10, 15, 0, "1.5E-10"},
  };
  CheckFloatToStrF(rows, std::size(rows));
}

// Trailing zeros go in scientific form too. DBL_MIN is about 2.2250738585072014e-308, so its
// fifteenth digit is 0 and only fourteen digits appear. The smallest denormal, about 4.9407e-324,
// must keep its full exponent and becomes 5E-324 at precision 1.
TEST_F(FloatFormatTest, GeneralAcrossTheRange) {
  const DoubleRow rows[] = {
      {kGeneral, 1e-300, 15, 0, "1E-300"},
      {kGeneral, 1e308, 15, 0, "1E308"},
      {kGeneral, DBL_MAX, 15, 0, "1.79769313486232E308"},
      {kGeneral, -DBL_MAX, 15, 0, "-1.79769313486232E308"},
      {kGeneral, DBL_MIN, 15, 0, "2.2250738585072E-308"},
      // Denormals: 1e-310 is stored as 9.99999999999996945e-311.
      {kGeneral, 1e-310, 15, 0, "9.99999999999997E-311"},
      {kGeneral, DBL_TRUE_MIN, 15, 0, "4.94065645841247E-324"},
      {kGeneral, DBL_TRUE_MIN, 1, 0, "5E-324"},
      {kGeneral, -DBL_TRUE_MIN, 3, 0, "-4.94E-324"},
  };
  CheckFloatToStrF(rows, std::size(rows));
}

// Rounding looks at the value as stored, not at the literal. 0.125 is exact in binary, so two
// digits are a true tie and give 0.13, where rounding to even would give 0.12. 2.675 is stored as
// about 2.67499999999999982, which is below the tie, so three digits give 2.67. Rounding first to
// seventeen digits and then to fifteen would get the last two rows wrong.
TEST_F(FloatFormatTest, RoundsHalfAwayFromZeroOnTheExactValue) {
  const DoubleRow rows[] = {
      // Exact ties go away from zero.
      {kGeneral, 0.5, 1, 0, "0.5"},
      {kGeneral, 1.5, 1, 0, "2"},
      {kGeneral, 2.5, 1, 0, "3"},
      {kGeneral, -2.5, 1, 0, "-3"},
      {kGeneral, 0.125, 2, 0, "0.13"},
      {kGeneral, -0.125, 2, 0, "-0.13"},
      {kGeneral, 0.0625, 2, 0, "0.063"},
      {kGeneral, 0.0625, 3, 0, "0.0625"},
      // Decimal ties stored below the tie go down.
      {kGeneral, 2.675, 3, 0, "2.67"},
      {kGeneral, 1.005, 3, 0, "1"},
      {kGeneral, 1.0005, 4, 0, "1"},
      // Seventeen digits read ...50 past the 15th digit for both; the exact
      // values are 1.2243288919995349850... and 1.3791968870025650417...
      {kGeneral, 1.224328891999535, 15, 0, "1.22432889199953"},
      {kGeneral, 1.379196887002565, 15, 0, "1.37919688700257"},
  };
  CheckFloatToStrF(rows, std::size(rows));
}

// Precision and digits are limited separately. In the last row precision 20 becomes 15 while
// digits 18 stands, so fifteen threes are followed by three zeros. Zero and negative precisions
// act as 1.
TEST_F(FloatFormatTest, PrecisionIsClampedToOneThroughFifteen) {
  const DoubleRow rows[] = {
      {kGeneral, 0.1, 20, 0, "0.1"},
      {kGeneral, 1.0 / 3, 16, 0, "0.333333333333333"},
      {kGeneral, 1.0 / 3, 0, 0, "0.3"},
      {kGeneral, 1.0 / 3, -5, 0, "0.3"},
      {kExponent, 1.0 / 3, 20, 2, "3.33333333333333E-01"},
      {kExponent, 1.0 / 3, 0, 2, "3E-01"},
      {kFixed, 1.0 / 3, 20, 18, "0.333333333333333000"},
  };
  CheckFloatToStrF(rows, std::size(rows));
}

// precision includes the digit before the point, so 15 yields fourteen decimals, and trailing
// zeros stay, unlike in General. A carry moves the exponent: 9.99 at precision 2 rounds to 10 and
// is written 1.0E+01. A longer exponent is never cut, so 1e308 with digits 0 still shows all three
// exponent digits.
TEST_F(FloatFormatTest, ExponentFormat) {
  const DoubleRow rows[] = {
      {kExponent, 0.0, 15, 2, "0.00000000000000E+00"},
      {kExponent, -0.0, 3, 2, "0.00E+00"},
      {kExponent, 1.0, 1, 0, "1E+0"},
      {kExponent, 1.0, 3, 0, "1.00E+0"},
      {kExponent, 0.5, 1, 3, "5E-001"},
      {kExponent, 1234.5, 4, 2, "1.235E+03"},
      {kExponent, -1234.5, 4, 2, "-1.235E+03"},
      {kExponent, 0.000123, 3, 4, "1.23E-0004"},
      {kExponent, 9.99, 2, 2, "1.0E+01"},
      {kExponent, 2.5, 1, 1, "3E+0"},
      {kExponent, 2.675, 3, 1, "2.67E+0"},
      // Exponent digits: at least `digits`, which is clamped to 0..4.
      {kExponent, 12345.0, 3, 7, "1.23E+0004"},
      {kExponent, 12345.0, 3, -1, "1.23E+4"},
      {kExponent, 1e-300, 3, 2, "1.00E-300"},
      {kExponent, 1e308, 15, 0, "1.00000000000000E+308"},
      {kExponent, DBL_MAX, 15, 3, "1.79769313486232E+308"},
      {kExponent, DBL_TRUE_MIN, 2, 3, "4.9E-324"},
  };
  CheckFloatToStrF(rows, std::size(rows));
}

// Two limits apply, and the one that keeps fewer digits decides the rounding. 123.456 with
// precision 3 and four decimals rounds to 123 and is padded to 123.0000. The test for too many
// integer digits uses the rounded value: 99.5 at precision 2 becomes 100, which has three integer
// digits, so the result is 1E2.
TEST_F(FloatFormatTest, FixedFormat) {
  const DoubleRow rows[] = {
      {kFixed, 0.0, 15, 2, "0.00"},
      {kFixed, -0.0, 15, 2, "0.00"},
      {kFixed, 0.0, 15, 0, "0"},
      {kFixed, 1234.5678, 15, 2, "1234.57"},
      {kFixed, 123456789012345.0, 15, 2, "123456789012345.00"},
      {kFixed, 0.125, 15, 2, "0.13"},
      {kFixed, -0.125, 15, 2, "-0.13"},
      {kFixed, 2.675, 15, 2, "2.67"},
      {kFixed, 1.005, 15, 2, "1.00"},
      {kFixed, -0.005, 15, 2, "-0.01"},
      {kFixed, 999.999, 15, 2, "1000.00"},
      {kFixed, 9.9999999e-6, 15, 5, "0.00001"},
      {kFixed, 0.5, 15, 0, "1"},
      {kFixed, 1.5, 15, 0, "2"},
      {kFixed, 2.5, 15, 0, "3"},
      {kFixed, -2.5, 15, 0, "-3"},
      {kFixed, 0.4, 15, 0, "0"},
      // Rounds to zero: no sign.
      {kFixed, 0.001, 15, 2, "0.00"},
      {kFixed, -0.001, 15, 2, "0.00"},
      {kFixed, 1e-300, 15, 7, "0.0000000"},
      {kFixed, -DBL_TRUE_MIN, 15, 3, "0.000"},
      // At most `precision` significant digits, then zeros.
      {kFixed, 123.456, 3, 4, "123.0000"},
      {kFixed, 99.4, 2, 1, "99.0"},
      {kFixed, 0.1, 15, 18, "0.100000000000000000"},
      // digits clamped to 0..18.
      {kFixed, 1.0 / 3, 15, 20, "0.333333333333333000"},
      {kFixed, 2.4, 15, -3, "2"},
      // More integer digits than the precision: general scientific form.
      {kFixed, 1234.5678, 3, 2, "1.23E3"},
      {kFixed, -1234.5678, 3, 2, "-1.23E3"},
      {kFixed, 99.5, 2, 0, "1E2"},
      {kFixed, 1e15, 15, 2, "1E15"},
      {kFixed, 1e15 - 0.5, 15, 0, "1E15"},
      {kFixed, 1e308, 15, 2, "1E308"},
  };
  CheckFloatToStrF(rows, std::size(rows));
}

// The format and the pattern have no influence on these values. Negative infinity keeps its minus
// sign even where the pattern has a parenthesised negative section, and the sign of a NaN is
// dropped. The index i pairs each value with its text, and the casts run the same values through
// the long double overloads.
TEST_F(FloatFormatTest, InfinityAndNanInEveryFormat) {
  const double values[] = {kInf, -kInf, kNan, -kNan};
  const char* expected[] = {"INF", "-INF", "NAN", "NAN"};
  const FloatFormatKind kinds[] = {kGeneral, kExponent, kFixed};
  for (int i = 0; i < 4; ++i) {
    for (FloatFormatKind k : kinds) {
      EXPECT_EQ(FloatToStrF(values[i], k, 15, 2), expected[i]) << KindName(k);
      EXPECT_EQ(FloatToStrF(static_cast<long double>(values[i]), k, 18, 2), expected[i])
          << KindName(k);
    }
    for (const char* pattern : {"0.00", "#.##;(#.##);zero", "0.00E+00", ""}) {
      EXPECT_EQ(FormatFloat(pattern, values[i]), expected[i]) << pattern;
      EXPECT_EQ(FormatFloat(pattern, static_cast<long double>(values[i])), expected[i]) << pattern;
    }
  }
}

// ---- FloatToStrF, long double ----

TEST_F(FloatFormatTest, LongDoubleFormats) {
  // The limits at the bottom and top of the range belong to the extended format with a 64-bit
  // significand; another long double format would need other rows. Precision stops at 18 here, so
  // 25 gives the same text as 18. 1e18L - 0.5L is held exactly, and rounding the tie to eighteen
  // digits carries it to 1e18, which has nineteen integer digits and therefore turns scientific.
  const LongRow rows[] = {
      {kGeneral, 0.0L, 18, 0, "0"},
      {kGeneral, -0.0L, 18, 0, "0"},
      {kGeneral, 1 / 3.0L, 18, 0, "0.333333333333333333"},
      {kGeneral, 2 / 3.0L, 18, 0, "0.666666666666666667"},
      {kGeneral, 1 / 3.0L, 15, 0, "0.333333333333333"},
      {kGeneral, 1 / 3.0L, 25, 0, "0.333333333333333333"},
      {kGeneral, 0.1L, 18, 0, "0.1"},
      {kGeneral, 123456789012345678.0L, 18, 0, "123456789012345678"},
      {kGeneral, 1e18L, 18, 0, "1E18"},
      {kGeneral, 1e18L - 0.5L, 18, 0, "1E18"},
      {kGeneral, 1e4000L, 18, 0, "1E4000"},
      {kGeneral, -1e4000L, 18, 0, "-1E4000"},
      {kGeneral, 1e-4000L, 18, 0, "1E-4000"},
      {kGeneral, LDBL_MAX, 18, 0, "1.18973149535723177E4932"},
      {kGeneral, LDBL_MIN, 18, 0, "3.36210314311209351E-4932"},
      {kGeneral, LDBL_TRUE_MIN, 18, 0, "3.6451995318824746E-4951"},
      {kGeneral, 0.125L, 2, 0, "0.13"},
      {kGeneral, 2.675L, 3, 0, "2.67"},
      // Twenty-one digits read ...500 past the 18th digit for both; the
      // exact values lie below and above the tie.
      {kGeneral, 4.416932668919465085L, 18, 0, "4.41693266891946508"},
      {kGeneral, 2.434304229596473375L, 18, 0, "2.43430422959647338"},
      {kExponent, 1e4000L, 18, 2, "1.00000000000000000E+4000"},
      {kExponent, 1e-4000L, 3, 4, "1.00E-4000"},
      {kExponent, 1e-20L, 3, 6, "1.00E-0020"},
      {kExponent, LDBL_TRUE_MIN, 3, 0, "3.65E-4951"},
      {kExponent, 1 / 3.0L, 18, 4, "3.33333333333333333E-0001"},
      {kFixed, 1 / 3.0L, 18, 18, "0.333333333333333333"},
      {kFixed, 1e-4000L, 18, 18, "0.000000000000000000"},
      {kFixed, 2.5L, 18, 0, "3"},
      {kFixed, 123456789012345678.0L, 18, 2, "123456789012345678.00"},
      {kFixed, 1234567890123456789.0L, 18, 0, "1.23456789012345679E18"},
      {kFixed, 1e4000L, 18, 2, "1E4000"},
  };
  CheckFloatToStrF(rows, std::size(rows));
}

// ---- FormatFloat ----

TEST_F(FloatFormatTest, PatternsOnTheClassicValues) {
  // 1234, -1234, 0.5 and 0 through the common patterns.
  const PatternRow rows[] = {
      {"", 1234, "1234"},
      {"", -1234, "-1234"},
      {"", 0.5, "0.5"},
      {"", 0, "0"},
      {"0", 1234, "1234"},
      {"0", -1234, "-1234"},
      {"0", 0.5, "1"},
      {"0", 0, "0"},
      {"0.00", 1234, "1234.00"},
      {"0.00", -1234, "-1234.00"},
      {"0.00", 0.5, "0.50"},
      {"0.00", 0, "0.00"},
      {"#.##", 1234, "1234"},
      {"#.##", -1234, "-1234"},
      {"#.##", 0.5, ".5"},
      {"#.##", 0, ""},
      {"#,##0.00", 1234, "1,234.00"},
      {"#,##0.00", -1234, "-1,234.00"},
      {"#,##0.00", 0.5, "0.50"},
      {"#,##0.00", 0, "0.00"},
      {"#,##0.00;(#,##0.00)", 1234, "1,234.00"},
      {"#,##0.00;(#,##0.00)", -1234, "(1,234.00)"},
      {"#,##0.00;(#,##0.00)", 0.5, "0.50"},
      {"#,##0.00;(#,##0.00)", 0, "0.00"},
      {"#,##0.00;;Zero", 1234, "1,234.00"},
      {"#,##0.00;;Zero", -1234, "-1,234.00"},
      {"#,##0.00;;Zero", 0.5, "0.50"},
      {"#,##0.00;;Zero", 0, "Zero"},
      {"0.000E+00", 1234, "1.234E+03"},
      {"0.000E+00", -1234, "-1.234E+03"},
      {"0.000E+00", 0.5, "5.000E-01"},
      {"0.000E+00", 0, "0.000E+00"},
      {"#.###E-0", 1234, "1.234E3"},
      {"#.###E-0", -1234, "-1.234E3"},
      {"#.###E-0", 0.5, "5E-1"},
      {"#.###E-0", 0, "0E0"},
  };
  // '0' forces a digit and '#' shows one only where it is needed, so "#.##" turns 0.5 into ".5"
  // and 0 into an empty string. "E-0" writes a sign for negative exponents only, while "E+00"
  // writes a plus as well.
  CheckFormatFloat(rows, std::size(rows));
}

// The pattern allows seven decimals, but the limit of fifteen significant digits can bite first:
// 123456789.123456789 has nine integer digits, which leaves six decimals, .123457. For
// 123456789012345678 the rounding falls inside the integer part, and zeros fill the lost places up
// to the units.
TEST_F(FloatFormatTest, DefaultPattern) {
  const PatternRow rows[] = {
      {"0.#######", 1234, "1234"},
      {"0.#######", -1234, "-1234"},
      {"0.#######", 0.5, "0.5"},
      {"0.#######", 0, "0"},
      {"0.#######", -0.0, "0"},
      {"0.#######", 0.1 + 0.2, "0.3"},
      {"0.#######", -2.675, "-2.675"},
      {"0.#######", 1.0 / 3, "0.3333333"},
      {"0.#######", 2.0 / 3, "0.6666667"},
      {"0.#######", 1e-8, "0"},
      {"0.#######", -1e-8, "0"},
      // 5e-8 is stored just below the tie, 5.0000001e-8 above it.
      {"0.#######", 5e-8, "0"},
      {"0.#######", 5.0000001e-8, "0.0000001"},
      {"0.#######", 1e-300, "0"},
      // 15 significant digits at most.
      {"0.#######", 123456789.123456789, "123456789.123457"},
      {"0.#######", 1e17, "100000000000000000"},
      {"0.#######", 123456789012345678.0, "123456789012346000"},
      // 1e18 and beyond: general format with precision 15.
      {"0.#######", 1e18, "1E18"},
      {"0.#######", -1e18, "-1E18"},
      {"0.#######", DBL_MAX, "1.79769313486232E308"},
  };
  CheckFormatFloat(rows, std::size(rows));
}

// The outermost '0' on each side sets the minimum width, and a '#' between it and the point acts
// like a '0': "#0#" writes 5 as 05, and "0.#0" writes 1.5 as 1.50. Placeholders limit the decimals
// but never the integer digits, so "00000" prints 1234567 in full. 1.2345 is stored just below the
// tie, which is why three decimals give 1.234.
TEST_F(FloatFormatTest, PatternDigitPlaceholders) {
  const PatternRow rows[] = {
      {"0", 1.5, "2"},
      {"0", 2.5, "3"},
      {"0", -2.5, "-3"},
      {"0", -0.4, "0"},
      {"#", 0.4, ""},
      {"#", 5, "5"},
      {"#", -5, "-5"},
      {"00000", 42, "00042"},
      {"00000", -42, "-00042"},
      {"00000", 1234567, "1234567"},
      {"00000", 0, "00000"},
      {"#0#", 5, "05"},
      {"0.00", 0.125, "0.13"},
      {"0.00", -0.125, "-0.13"},
      {"0.00", 2.675, "2.67"},
      {"0.00", 1.005, "1.00"},
      {"0.00", 0.005, "0.01"},
      {"0.00", 0.004, "0.00"},
      {"0.00", -0.004, "0.00"},
      {"0.00", 999.995, "1000.00"},
      {"0.00", 1e-300, "0.00"},
      {"0.0##", 1, "1.0"},
      {"0.0##", 1.5, "1.5"},
      {"0.0##", 1.25, "1.25"},
      {"0.0##", 1.2345, "1.234"},
      {"0.0##", 1.2346, "1.235"},
      {"0.0##", 0.1, "0.1"},
      {"0.0##", 1234.5, "1234.5"},
      {"0.#0", 1.5, "1.50"},
      {"0.##", 1, "1"},
      {"0.", 1.5, "2"},
      // No integer placeholder: the integer digits go before the point.
      {".00", 12.5, "12.50"},
      {".00", 0.5, ".50"},
      {".00", -0.5, "-.50"},
      {"#.##", -0.5, "-.5"},
      // Just below 1e18: rounding to 15 digits reaches it.
      {"0.00", 999999999999999872.0, "1000000000000000000.00"},
  };
  CheckFormatFloat(rows, std::size(rows));
}

// Separators count from the units digit and include forced zeros, so "0,000" writes 5 as 0,005.
// With an exponent the commas are not printed, but the placeholders around them still count:
// "#,##0.00E+00" has four integer places, so 1234567 becomes 1234.57 with exponent 3.
TEST_F(FloatFormatTest, PatternGrouping) {
  const PatternRow rows[] = {
      {"#,##0", 1234567, "1,234,567"},
      {"#,##0", 123, "123"},
      {"#,##0", -1234, "-1,234"},
      {"#,##0", 0, "0"},
      {"0,000", 5, "0,005"},
      {"#,##0.00", 1234567.891, "1,234,567.89"},
      {"#,##0.00", -1234567.891, "-1,234,567.89"},
      {"#,##0.00", 999.999, "1,000.00"},
      {"#,##0.00", 123456789012345678.0, "123,456,789,012,346,000.00"},
      // No grouping in scientific form.
      {"#,##0.00E+00", 1234567, "1234.57E+03"},
  };
  CheckFormatFloat(rows, std::size(rows));
}

// The exponent shifts to fill the integer placeholders: "00.0E+0" writes 1234 as 12.3E+2, and
// ".00E+00", with none, writes .12E+04. Rounding may raise it again, as 9.999 becomes 1.00E+01.
// 12345 is an exact integer, so cutting it to four digits is a true tie and gives 1.235E4.
TEST_F(FloatFormatTest, PatternScientific) {
  const PatternRow rows[] = {
      {"0.00E+00", 1234, "1.23E+03"},
      {"0.00E+00", 0.5, "5.00E-01"},
      {"0.00E+00", 9.999, "1.00E+01"},
      {"0.00E+00", 1e17, "1.00E+17"},
      {"0.00E+00", 1e-300, "1.00E-300"},
      {"0.00E+00", DBL_TRUE_MIN, "4.94E-324"},
      {"0.00E+00", 0.0, "0.00E+00"},
      {"0.00E+00", -0.0, "0.00E+00"},
      {"0.00E+00", -1234, "-1.23E+03"},
      {"0.00E+0000", 5, "5.00E+0000"},
      {"0.###E-0", 1234, "1.234E3"},
      {"0.###E-0", 12345, "1.235E4"},
      {"0.###E-0", 0.5, "5E-1"},
      {"0.###E-0", 0.000123, "1.23E-4"},
      {"0.###E-0", 0, "0E0"},
      {"0.###E-0", -1234, "-1.234E3"},
      {"0.00e-00", 1234, "1.23e03"},
      {"0.00e-00", 0.000123, "1.23e-04"},
      // The mantissa has as many integer digits as there are placeholders.
      {"00.0E+0", 1234, "12.3E+2"},
      {"00.0E+0", 0.0123, "12.3E-3"},
      {".00E+00", 1234, ".12E+04"},
      {"0E+0", 1234, "1E+3"},
      // An 'E' without a sign is text, and so is what follows an exponent.
      {"0.0E", 5, "5.0E"},
      {"0E+0 m", 5, "5E+0 m"},
      {"0E+00#", 5, "5E+00#"},
  };
  CheckFormatFloat(rows, std::size(rows));
}

// Sections serve positive, negative and zero values, in that order. The sign picks a section, the
// value is rounded by that section's decimals, and a result of zero moves to the zero section or,
// without one, to the first. So "0.0000;(0.00)" rounds -0.001 to 0.00 in the second section and
// then writes 0.0000 with the first. A negative section supplies its own marks, so no minus is
// added; falling back to the first section brings the minus back.
TEST_F(FloatFormatTest, PatternSections) {
  const PatternRow rows[] = {
      {"#.##;(#.##);zero", 1234.567, "1234.57"},
      {"#.##;(#.##);zero", -1234.567, "(1234.57)"},
      {"#.##;(#.##);zero", 0.5, ".5"},
      {"#.##;(#.##);zero", -0.5, "(.5)"},
      {"#.##;(#.##);zero", 0, "zero"},
      {"#.##;(#.##);zero", -0.0, "zero"},
      // Rounding to zero in its section makes the value zero.
      {"#.##;(#.##);zero", 0.001, "zero"},
      {"#.##;(#.##);zero", -0.001, "zero"},
      {"0.00;(0.00)", -0.004, "0.00"},
      {"0.00;(0.00)", -0.005, "(0.01)"},
      {"0.0000;(0.00)", -0.001, "0.0000"},
      {"0.00;;zero", 0.001, "zero"},
      // Empty sections fall back to the first.
      {"0.00;", -1.5, "-1.50"},
      {"0.00;;", 0, "0.00"},
      {"0.00;(0.00);", 0, "0.00"},
      // An empty first section is the general format.
      {";(0)", 1.5, "1.5"},
      {";(0)", -1.5, "(2)"},
      // A fourth section is ignored.
      {"0;(0);z;extra", 0, "z"},
      {"0;(0);z;extra", 5, "5"},
      {"0;(0);z;extra", -5, "(5)"},
  };
  CheckFormatFloat(rows, std::size(rows));
}

// Either quote character encloses literal text and protects the other one, as well as '#', '.' and
// ';' inside it. A quote left open runs to the end of the pattern. Digits are dealt out to
// placeholders from the right around literals, and surplus leading digits go before the first
// placeholder: "00-00" writes 123456 as 1234-56.
TEST_F(FloatFormatTest, PatternLiteralText) {
  const PatternRow rows[] = {
      {"\"USD\" 0.00", 5, "USD 5.00"},
      {"\"USD\" 0.00", -5, "USD -5.00"},
      {"\"USD\" 0.00", 0, "USD 0.00"},
      {"'#'0", 5, "#5"},
      {"'0.00'0", 5, "0.005"},
      {"\"it's\" 0", 5, "it's 5"},
      {"\"a;b\"0;(0)", 5, "a;b5"},
      {"\"a;b\"0;(0)", -5, "(5)"},
      {"0 'kg", 5, "5 kg"},
      {"0 kg", 5, "5 kg"},
      {"00-00", 1234, "12-34"},
      {"00-00", 123456, "1234-56"},
      {"00-00", 5, "00-05"},
      {"zero", 0, "zero"},
      // Only the first point is the decimal point.
      {"0.0.0", 1.25, "1.2.5"},
  };
  CheckFormatFloat(rows, std::size(rows));
}

// The switch to General looks at the value before rounding: 999999999999999999.5 is below 1e18, so
// "0" prints the rounded nineteen-digit integer in full. Placeholders can use eighteen significant
// digits for this type, but the fallback and the empty pattern stop at fifteen.
TEST_F(FloatFormatTest, PatternsWithLongDouble) {
  const LongPatternRow rows[] = {
      {"0.000000000000000000", 1 / 3.0L, "0.333333333333333333"},
      {"#,##0", 123456789012345678.0L, "123,456,789,012,345,678"},
      {"0", 999999999999999999.5L, "1000000000000000000"},
      {"0", 2.5L, "3"},
      {"0.00", 2.675L, "2.67"},
      {"0.00", 1e-4000L, "0.00"},
      {"0.00E+00", 1e-4000L, "1.00E-4000"},
      {"0.00E+0000", LDBL_TRUE_MIN, "3.65E-4951"},
      {"#.##;(#.##);zero", -1e-4000L, "zero"},
      // General with precision 15 from 1e18 on and for the empty pattern.
      {"0.00", 1e4000L, "1E4000"},
      {"0.##", 1234567890123456789.0L, "1.23456789012346E18"},
      {"", 1 / 3.0L, "0.333333333333333"},
  };
  CheckFormatFloat(rows, std::size(rows));
  // The same pattern on a double keeps 15 significant digits.
  EXPECT_EQ(FormatFloat("0.000000000000000000", 1.0 / 3), "0.333333333333333000");
}

// ---- Separators ----

TEST_F(FloatFormatTest, SeparatorsFollowTheDecimalSeparator) {
  // One call changes both separators, and the thousands separator becomes a space so that it
  // cannot be confused with the decimal comma.
  vx::SetNumberSeparators(',');
  EXPECT_EQ(vx::DecimalSeparator, ',');
  EXPECT_EQ(vx::ThousandSeparator, ' ');
  vx::SetNumberSeparators('.');
  EXPECT_EQ(vx::DecimalSeparator, '.');
  EXPECT_EQ(vx::ThousandSeparator, ',');
}

TEST_F(FloatFormatTest, CommaDecimalSeparator) {
  vx::SetNumberSeparators(',');
  const DoubleRow rows[] = {
      {kGeneral, 1.5, 15, 7, "1,5"},
      {kGeneral, 1.5e-10, 15, 7, "1,5E-10"},
      {kGeneral, 0.00001, 15, 7, "0,00001"},
      {kGeneral, 1e20, 15, 7, "1E20"},
      {kExponent, 1234.5, 4, 2, "1,235E+03"},
      {kExponent, 1.0, 1, 2, "1E+00"},
      {kFixed, 1234.5678, 15, 2, "1234,57"},
      {kFixed, 1234.5678, 3, 2, "1,23E3"},
      {kFixed, 2.0, 15, 0, "2"},
  };
  CheckFloatToStrF(rows, std::size(rows));
  // Patterns keep '.' as the decimal point and ',' as the grouping mark whatever the separators
  // are; only the output changes. Quoted text is copied as it stands, so the point in 'a.b'
  // survives next to the comma in 1,5.
  const PatternRow patterns[] = {
      {"#,##0.00", 1234567.891, "1 234 567,89"},
      {"0.00E+00", 1234, "1,23E+03"},
      {"0.#######", 1.0 / 3, "0,3333333"},
      {"0.#######", 2, "2"},
      {"'a.b'0.0", 1.5, "a.b1,5"},
      {"", 0.5, "0,5"},
      {"", 1e18, "1E18"},
  };
  CheckFormatFloat(patterns, std::size(patterns));
  EXPECT_EQ(FloatToStrF(1 / 3.0L, kFixed, 18, 3), "0,333");
  EXPECT_EQ(FormatFloat("0.00", 2.5L), "2,50");
}

// ---- Independence of the floating-point environment ----

TEST_F(FloatFormatTest, RoundingModeDoesNotChangeTheText) {
  const int saved = std::fegetround();
  // These are the modes other than round to nearest. The digits must come from the stored value
  // alone: under a directed mode, inexact arithmetic in the conversion could move the last digit
  // of 0.666666666666667 or push a near-tie to the wrong side.
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    EXPECT_EQ(FloatToStrF(0.1, kGeneral, 15, 0), "0.1") << mode;
    EXPECT_EQ(FloatToStrF(2.0 / 3, kGeneral, 15, 0), "0.666666666666667") << mode;
    EXPECT_EQ(FloatToStrF(-2.0 / 3, kGeneral, 15, 0), "-0.666666666666667") << mode;
    EXPECT_EQ(FloatToStrF(1.224328891999535, kGeneral, 15, 0), "1.22432889199953") << mode;
    EXPECT_EQ(FloatToStrF(0.125, kFixed, 15, 2), "0.13") << mode;
    EXPECT_EQ(FloatToStrF(2.675, kExponent, 3, 2), "2.67E+00") << mode;
    EXPECT_EQ(FloatToStrF(2 / 3.0L, kGeneral, 18, 0), "0.666666666666666667") << mode;
    EXPECT_EQ(FloatToStrF(4.416932668919465085L, kGeneral, 18, 0), "4.41693266891946508") << mode;
    EXPECT_EQ(FormatFloat("0.#######", 2.0 / 3), "0.6666667") << mode;
  }
  // The rounding mode belongs to the thread, not to the fixture, so it is put back here for the
  // tests that follow.
  std::fesetround(saved);
}

// ---- Rounding against the complete decimal expansion ----

// The first `precision` digits of the exact expansion in text (d.ddd...e±x,
// long enough to be complete), rounded half away from zero and written as
// the exponent format writes them with digits 0.
std::string ExpectedExponentText(const char* exact, int precision, bool negative) {
  // Collects the mantissa without its point, so digits[precision] is the first digit dropped. The
  // text must therefore hold at least precision + 1 mantissa digits.
  std::string digits;
  const char* p = exact;
  for (; *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits.push_back(*p);
  int exponent = std::atoi(p + 1);
  std::string kept = digits.substr(0, precision);
  // One digit is enough to decide: since the expansion is complete, 5 or more means at or above
  // half, whatever follows. Text that had already been rounded could turn a 4 into a 5 here.
  if (digits[precision] >= '5') {
    int i = precision - 1;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i < 0) {
      // Reached when each kept digit was 9. For 9.99 at precision 2, "99" has become "00"; the
      // leading 1 makes "100", dropping the last zero restores two digits, and the exponent goes
      // from 0 to 1, giving 1.0E+1.
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++exponent;
    } else {
      ++kept[i];
    }
  }
  std::string text = negative ? "-" : "";
  text += kept[0];
  if (precision > 1) text += "." + kept.substr(1);
  text += exponent < 0 ? "E-" : "E+";
  text += std::to_string(exponent < 0 ? -exponent : exponent);
  return text;
}

TEST_F(FloatFormatTest, DoubleRoundingMatchesExactExpansion) {
  // The fixed seed repeats the same sequence in each run, so a failure can be reproduced.
  std::mt19937_64 random(20240611);
  // Holds a leading digit, the point, 800 decimals and the exponent. A double has at most 767
  // significant decimal digits, so "%.800e" prints each value completely.
  static char exact[1000];
  for (int i = 0; i < 20000; ++i) {
    double value;
    if (i % 2 == 0) {
      // Any finite non-zero double, denormals included.
      std::uint64_t bits = random() & 0x7FFFFFFFFFFFFFFFull;
      std::memcpy(&value, &bits, sizeof value);
      // Random bits can form an infinity, a NaN or zero, which have no expansion to compare. Such
      // rounds are skipped, so slightly fewer than 20000 values are tested.
      if (!std::isfinite(value) || value == 0) continue;
    } else {
      // Short dyadic values: exact ties are common among them.
      value =
          std::ldexp(static_cast<double>(random() % 2000000 + 1), -static_cast<int>(random() % 24));
    }
    const bool negative = random() % 2 == 1;
    if (negative) value = -value;
    // Stays within 1 to 15, because the formatter clamps other precisions and ExpectedExponentText
    // does not.
    const int precision = static_cast<int>(random() % 15) + 1;
    // The magnitude is printed without its sign, which goes to ExpectedExponentText as a separate
    // flag.
    std::snprintf(exact, sizeof exact, "%.800e", std::fabs(value));
    ASSERT_EQ(FloatToStrF(value, kExponent, precision, 0),
              ExpectedExponentText(exact, precision, negative))
        << exact << " precision " << precision;
  }
}

TEST_F(FloatFormatTest, LongDoubleRoundingMatchesExactExpansion) {
  std::mt19937_64 random(97531);
  char exact[200];
  for (int i = 0; i < 5000; ++i) {
    long double value;
    if (i % 2 == 0) {
      // Full 64-bit significands between 2^-17 and 2^66: their expansions
      // have at most about 100 significant digits.
      const std::uint64_t significand = random() | 0x8000000000000000ull;
      // The scale runs from -80 to 3, so a value has at most 80 binary places and hence at most 80
      // decimals, well within the 150 printed below.
      value =
          std::ldexp(static_cast<long double>(significand), static_cast<int>(random() % 84) - 80);
    } else {
      value = std::ldexp(static_cast<long double>(random() % 2000000 + 1),
                         -static_cast<int>(random() % 24));
    }
    const bool negative = random() % 2 == 1;
    if (negative) value = -value;
    // The upper bound is 18 here, the largest precision the long double overload honours.
    const int precision = static_cast<int>(random() % 18) + 1;
    std::snprintf(exact, sizeof exact, "%.150Le", std::fabs(value));
    ASSERT_EQ(FloatToStrF(value, kExponent, precision, 0),
              ExpectedExponentText(exact, precision, negative))
        << exact << " precision " << precision;
  }
}

}  // namespace
