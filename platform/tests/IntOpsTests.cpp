/*
 * Checks 32-bit integer arithmetic at the edges of its range. Tables of operands with expected
 * results go through wrapping add, subtract and multiply, then through truncating division and
 * remainder. Operands with no 32-bit quotient must raise IntegerDivisionFault instead.
 */
#include "platform/IntOps.h"

#include <limits>

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(IntOps, ArithmeticWrapsModulo2To32) {
  struct Case {
    std::int32_t a, b, add, sub, mul;
  };
  const Case cases[] = {
      {2, 3, 5, -1, 6},
      {kMax, 1, kMin, kMax - 1, kMax},
      {kMin, -1, kMax, kMin + 1, kMin},  // INT_MIN * -1 wraps to INT_MIN
      {kMin, kMin, 0, 0, 0},
      {kMax, kMax, -2, 0, 1},
      {65536, 65536, 131072, 0, 0},
      {-7, kMin, kMax - 6, kMax - 6, kMin},
      {46341, 46341, 92682, 0, -2147479015},  // 46341^2 = 2^31 + 4633
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vx::WrapAdd(c.a, c.b), c.add) << c.a << " + " << c.b;
    EXPECT_EQ(vx::WrapSub(c.a, c.b), c.sub) << c.a << " - " << c.b;
    EXPECT_EQ(vx::WrapMul(c.a, c.b), c.mul) << c.a << " * " << c.b;
  }
  // There is no +2^31 in 32 bits: negating the minimum gives 2^32 - 2^31 = 2^31, the same bit
  // pattern again.
  EXPECT_EQ(vx::WrapNeg(kMin), kMin);
  EXPECT_EQ(vx::WrapNeg(kMax), kMin + 1);
  EXPECT_EQ(vx::WrapNeg(-5), 5);
}

TEST(IntOps, DivisionTruncatesTowardZeroLikeC) {
  struct Case {
    std::int32_t a, b, quot, rem;
  };
  const Case cases[] = {
      {7, 2, 3, 1},   {-7, 2, -3, -1}, {7, -2, -3, 1},  {-7, -2, 3, -1},
      {kMin, 1, kMin, 0}, {kMin, 2, -1073741824, 0}, {kMax, -1, -kMax, 0}, {0, -3, 0, 0},
  };
  // The remainder takes the dividend's sign, so a = quot * b + rem holds: -7 = -3 * 2 - 1, and 7 =
  // -3 * -2 + 1.
  for (const Case& c : cases) {
    EXPECT_EQ(vx::CheckedDiv(c.a, c.b), c.quot) << c.a << " / " << c.b;
    EXPECT_EQ(vx::CheckedMod(c.a, c.b), c.rem) << c.a << " % " << c.b;
  }
}

TEST(IntOps, DivisionFaultsOnZeroAndMinOverMinusOne) {
  // kMin / -1 would be 2^31, one above kMax; the remainder must fault there too, although
  // mathematically it is 0.
  const std::int32_t faults[][2] = {{1, 0}, {0, 0}, {kMin, 0}, {kMin, -1}};
  for (const auto& f : faults) {
    EXPECT_THROW(vx::CheckedDiv(f[0], f[1]), IntegerDivisionFault) << f[0] << " / " << f[1];
    EXPECT_THROW(vx::CheckedMod(f[0], f[1]), IntegerDivisionFault) << f[0] << " % " << f[1];
  }
}

}  // namespace
