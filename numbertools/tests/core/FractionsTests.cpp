// The common fractions library: signs as Euclid's truncating loop leaves
// them, decimals and periodic decimals as fractions, the four operations,
// reduction, the mixed-number text, and results beyond 32 bits refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "numbertools/Fractions.h"
#include "platform/AException.h"

// Found by argument lookup, so it stands beside Fraction.
static std::ostream& operator<<(std::ostream& os, const Fraction& f) {
  return os << f.Numerator << "/" << f.Denominator;
}

namespace {

// The two ends are not symmetric: -kMin would be 2^31, one more than kMax, which is why kMin meets
// -1 in so many cases below.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
const std::string kDivisionByZero = "Деление на 0";
const std::string kOverflow = "Результат выходит за разрядную сетку";

// The text of the AException a call throws, or "" when it throws none.
std::string AExceptionText(const std::function<void()>& call) {
  // An exception of any other type is not caught here and fails the calling test instead of
  // passing for an empty text.
  try {
    call();
  } catch (const AException& e) {
    return e.message;
  }
  return "";
}

// Tells the failure without a message apart from AException. In these tests it stands for an empty
// array and for a decimal that cannot become a fraction.
bool ThrowsUntextedFailure(const std::function<void()>& call) {
  try {
    call();
  } catch (const FractionFailure&) {
    return true;
  }
  return false;
}

TEST(Fractions, GcdTakesItsSignFromTheTruncatingRemainder) {
  // The sign is that of the last nonzero remainder, and a remainder takes the sign of its
  // dividend. For 4 and -6: 4 % -6 = 4, -6 % 4 = -2, 4 % -2 = 0, so the result is -2. The pair
  // kMin and -1 matters because their 32-bit quotient overflows, and the remainder with it.
  struct Case {
    std::int32_t a, b, gcd;
  } cases[] = {
      {-2, 4, -2}, {2, -4, 2}, {-4, 2, 2}, {4, -6, -2}, {12, 18, 6}, {-7, 3, -1},
      {kMin, kMin, kMin}, {kMin, -1, -1}, {-1, kMin, -1}, {kMax, kMin, -1}, {kMin, 6, -2},
  };
  for (const Case& c : cases) EXPECT_EQ(Gcd(c.a, c.b), c.gcd) << c.a << " " << c.b;
  EXPECT_EQ(AExceptionText([] { Gcd(0, 5); }), kDivisionByZero);
  EXPECT_EQ(AExceptionText([] { Gcd(5, 0); }), kDivisionByZero);
  EXPECT_EQ(AExceptionText([] { Lcm(0, 5); }), kDivisionByZero);
}

TEST(Fractions, LcmAndTheArrayForms) {
  EXPECT_EQ(Lcm(4, 6), 12);
  EXPECT_EQ(Lcm(4, -6), 12);  // (4 / -2) * -6
  // Gcd(-4, 6) is 2, so (-4 / 2) * 6 = -12: the sign is not normalized.
  EXPECT_EQ(Lcm(-4, 6), -12);
  // The two numbers have no common factor, so the result would be 65536 * 65537 = 4295032832,
  // beyond 2^31 - 1.
  EXPECT_EQ(AExceptionText([] { Lcm(65536, 65537); }), kOverflow);

  const std::vector<std::int32_t> one{0}, negative{-5}, three{12, 18, 30}, signs{4, -6, 8};
  // A single entry is returned as it stands, even 0, because no pair is formed that could be
  // refused.
  EXPECT_EQ(Gcd(one.data(), 1), 0);
  EXPECT_EQ(Lcm(negative.data(), 1), -5);
  EXPECT_EQ(Gcd(three.data(), 3), 6);
  // Folded from pair to pair: 12 and 18 give 36, then 36 and 30 give 180.
  EXPECT_EQ(Lcm(three.data(), 3), 180);
  // Gcd(4, -6) = -2, then Gcd(-6, -2) = -2, then Gcd(8, -2) = -2.
  EXPECT_EQ(Gcd(signs.data(), 3), -2);
  EXPECT_TRUE(ThrowsUntextedFailure([&] { Gcd(three.data(), 0); }));
  EXPECT_TRUE(ThrowsUntextedFailure([&] { Lcm(three.data(), 0); }));
  const std::vector<std::int32_t> zero{3, 0};
  EXPECT_EQ(AExceptionText([&] { Gcd(zero.data(), 2); }), kDivisionByZero);
}

TEST(Fractions, ReductionMovesTheSignWhereTheGcdLeavesIt) {
  // Both parts are divided by their signed gcd, so the minus can end up below the line: -1/3 has
  // gcd -1 and becomes 1/-3, while -4/2 has gcd 2 and becomes -2/1. A zero numerator gives 0/1
  // even over a zero denominator.
  struct Case {
    Fraction in, out;
  } cases[] = {
      {{0, 0}, {0, 1}},   {{0, 5}, {0, 1}},   {{-1, 3}, {1, -3}}, {{10, 4}, {5, 2}},
      {{-6, 4}, {3, -2}}, {{6, -4}, {3, -2}}, {{-4, 2}, {-2, 1}}, {{-7, 3}, {7, -3}},
      {{kMin, kMin}, {1, 1}},
  };
  for (Case c : cases) EXPECT_EQ(ReduceFraction(c.in), c.out) << c.in;
  Fraction zeroDenominator{3, 0};
  EXPECT_EQ(AExceptionText([&] { ReduceFraction(zeroDenominator); }), kDivisionByZero);
  // The quotient of INT_MIN by the gcd -1 is 2^31: refused, not a trap.
  Fraction most{kMin, -1};
  EXPECT_EQ(AExceptionText([&] { ReduceFraction(most); }), kOverflow);
  // A refused reduction leaves both parts as they were, with neither already divided.
  EXPECT_EQ(most, (Fraction{kMin, -1}));
}

TEST(Fractions, FourOperations) {
  using Op = Fraction (*)(const Fraction&, const Fraction&);
  // Results come out reduced under the same sign rule: -2/3 * 3/4 is -6/12 with gcd -6, hence
  // 1/-2. Zero divided by zero gives 0/1, since a zero dividend is answered before the zero
  // divisor is refused; 1/2 divided by zero is refused in the next test.
  struct Case {
    Op op;
    Fraction x, y, r;
  } cases[] = {
      {AddFractions, {1, 2}, {1, 3}, {5, 6}},
      {SubtractFractions, {1, 2}, {1, 3}, {1, 6}},
      {MultiplyFractions, {1, 2}, {1, 3}, {1, 6}},
      {DivideFractions, {1, 2}, {1, 3}, {3, 2}},
      {AddFractions, {1, 6}, {1, 10}, {4, 15}},
      {SubtractFractions, {1, 3}, {1, 2}, {1, -6}},  // -1/6, gcd -1
      {MultiplyFractions, {-2, 3}, {3, 4}, {1, -2}},
      {DivideFractions, {0, 1}, {0, 1}, {0, 1}},
      {DivideFractions, {0, 5}, {3, 7}, {0, 1}},
      {AddFractions, {kMax, 1}, {-1, 1}, {kMax - 1, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.op(c.x, c.y), c.r) << c.x << " " << c.y;
}

TEST(Fractions, ZeroDenominatorsAreRefusedWhateverTheOtherNumerator) {
  using Op = Fraction (*)(const Fraction&, const Fraction&);
  // A zero numerator is no shortcut past the check: 0/1 * 1/0 is refused, and so is 0/0 as a
  // dividend.
  struct Case {
    Op op;
    Fraction x, y;
  } cases[] = {
      {AddFractions, {1, 0}, {1, 2}},      {SubtractFractions, {1, 2}, {0, 0}},
      {MultiplyFractions, {1, 0}, {0, 1}}, {MultiplyFractions, {0, 1}, {1, 0}},
      {DivideFractions, {0, 0}, {1, 2}},   {DivideFractions, {1, 2}, {0, 0}},
      {DivideFractions, {1, 2}, {0, 1}},  // a zero divisor
  };
  for (const Case& c : cases)
    EXPECT_EQ(AExceptionText([&] { c.op(c.x, c.y); }), kDivisionByZero) << c.x << " " << c.y;
}

TEST(Fractions, ResultsBeyond32BitsAreRefusedNotWrapped) {
  using Op = Fraction (*)(const Fraction&, const Fraction&);
  // Either part can overflow: the denominator in 1/65536 * 1/65537, the numerator in kMax * 2.
  // kMin divided by -1 would be 2^31, one too many.
  struct Case {
    Op op;
    Fraction x, y;
  } cases[] = {
      {MultiplyFractions, {1, 65536}, {1, 65537}},
      {MultiplyFractions, {kMax, 1}, {2, 1}},
      {AddFractions, {kMax, 1}, {1, 1}},
      {SubtractFractions, {kMin, 1}, {1, 1}},
      {AddFractions, {1, 65536}, {1, 65537}},
      {DivideFractions, {kMin, 1}, {-1, 1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AExceptionText([&] { c.op(c.x, c.y); }), kOverflow) << c.x << " " << c.y;
  // A wide intermediate that reduces into 32 bits is a result.
  EXPECT_EQ(MultiplyFractions({65536, 65537}, {65537, 65536}), (Fraction{1, 1}));
}

TEST(Fractions, DecimalToFraction) {
  // The fraction is not reduced. Its denominator is the largest power of ten up to 10^9 that keeps
  // the numerator below 2*10^9: 1.5 becomes 1500000000 / 10^9, but 2.5 would need 2500000000 and
  // so takes 10^8.
  struct Case {
    long double x;
    Fraction f;
  } cases[] = {
      {2.5L, {250000000, 100000000}},
      {1.5L, {1500000000, 1000000000}},
      {25, {250000000, 10000000}},
      {-25, {-250000000, 10000000}},
      {1999999999, {1999999999, 1}},
      {0, {0, 1}},
      {-0.0L, {0, 1}},
      // Below 1: nine decimals.
      {0.5L, {500000000, 1000000000}},
      {-0.25L, {-250000000, 1000000000}},
      {0.000000001L, {1, 1000000000}},
      // From 2*10^9 on the denominator is 1.
      {2000000000, {2000000000, 1}},
      {2147483647, {2147483647, 1}},
      {-2147483647, {-2147483647, 1}},
      // A product just below the whole number it stands for is that number.
      {1.00000103L, {1000001030, 1000000000}},
      {0.000003833L, {3833, 1000000000}},
      {0.1L, {100000000, 1000000000}},
      // Digits beyond those kept are cut.
      {0.6666666667L, {666666666, 1000000000}},
      {2.123456789L, {212345678, 100000000}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecimalToFraction(c.x), c.f) << static_cast<double>(c.x);

  // Refused are magnitudes above 2147483647, including -2^31 although it fits 32 bits, nonzero
  // values that nine decimals would turn into 0, and values that are not finite.
  for (long double x : {2147483648.0L, -2147483648.0L, 1e300L, 0.0000000001L, -0.0000000009L,
                        std::numeric_limits<long double>::quiet_NaN(),
                        std::numeric_limits<long double>::infinity()})
    EXPECT_TRUE(ThrowsUntextedFailure([x] { DecimalToFraction(x); })) << static_cast<double>(x);
}

TEST(Fractions, NineDecimalInputsKeepEveryDigit) {
  // Every x = n / 10^9 comes back as n / 10^9, whichever way its product
  // with 10^9 rounds.
  for (std::int32_t n = 1; n < 1000000000; n += 7919 * 13) {
    const long double x = static_cast<long double>(n) / 1e9L;
    EXPECT_EQ(DecimalToFraction(x), (Fraction{n, 1000000000})) << n;
  }
}

TEST(Fractions, PeriodicToFraction) {
  // A period of k digits adds period / (10^k - 1), away from zero: 2 with 27 is 2 + 27/99 = 25/11,
  // and -1 with 3 is -(1 + 1/3) = -4/3. A period of 9 makes a whole one, so 0 with 9 gives 1/1.
  struct Case {
    std::int32_t whole, period;
    Fraction f;
  } cases[] = {
      {0, 3, {1, 3}},          {1, 142857, {8, 7}},           {-1, 3, {-4, 3}},
      {0, 9, {1, 1}},          {2, 27, {25, 11}},             {-3, 142857, {-22, 7}},
      // A ten-digit period: 10^10 - 1 is worked in 64 bits.
      {0, 1111111111, {1, 9}}, {5, 1111111111, {46, 9}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PeriodicToFraction(c.whole, c.period), c.f) << c.whole << " " << c.period;

  EXPECT_EQ(AExceptionText([] { PeriodicToFraction(0, 0); }), "Недопустимый период");
  EXPECT_EQ(AExceptionText([] { PeriodicToFraction(1, -3); }), "Недопустимый период");
  // 1000000000 / 9999999999 has no common factor: beyond 32 bits.
  EXPECT_EQ(AExceptionText([] { PeriodicToFraction(0, 1000000000); }), kOverflow);
  // kMax + 1/3 needs the numerator 3 * kMax + 1, and kMin with the period 9 would be -2147483649.
  EXPECT_EQ(AExceptionText([] { PeriodicToFraction(kMax, 3); }), kOverflow);
  EXPECT_EQ(AExceptionText([] { PeriodicToFraction(kMin, 9); }), kOverflow);
}

TEST(Fractions, MixedText) {
  // The whole part is the truncated quotient and the rest is reduced: -7/3 gives -2 with -1/3
  // left, which the gcd -1 turns into 1/-3. A whole number still shows its rest, as 0/1.
  struct Case {
    Fraction f;
    const char* text;
  } cases[] = {
      {{7, 3}, "2 + 1/3"}, {{6, 3}, "2 + 0/1"}, {{1, 3}, "0 + 1/3"},
      {{-7, 3}, "-2 + 1/-3"}, {{7, -3}, "-2 + 1/-3"}, {{kMin, 1}, "-2147483648 + 0/1"},
  };
  for (const Case& c : cases) EXPECT_EQ(FractionToMixedText(c.f), c.text) << c.f;
  EXPECT_EQ(AExceptionText([] { FractionToMixedText({7, 0}); }), kDivisionByZero);
  EXPECT_EQ(AExceptionText([] { FractionToMixedText({kMin, -1}); }), kOverflow);
}

}  // namespace
