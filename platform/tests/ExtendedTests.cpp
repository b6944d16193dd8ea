/*
 * Checks two long double helpers: one reduces a value to the signed 32-bit integer formed by the
 * low bits of its truncated form, the other tells a range error from an infinity that was already
 * in the arguments. The tests share no state and call the helpers directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/Extended.h"

namespace {

TEST(ExtendedTest, TruncLow32KeepsTheLowBitsOfEveryFiniteValue) {
  constexpr long double kTwo32 = 4294967296.0L;
  constexpr long double kTwo64 = kTwo32 * kTwo32;
  const long double inf = std::numeric_limits<long double>::infinity();
  struct Case {
    long double x;
    std::int32_t low;
  };
  // Wrapping is modulo 2^32: 3e9 exceeds 2147483647, so the expected value is 3000000000 -
  // 4294967296 = -1294967296.
  const Case cases[] = {
      {0.0L, 0},
      {-0.75L, 0},
      {1.9L, 1},
      {-1.9L, -1},
      {2147483647.0L, 2147483647},
      {2147483648.0L, std::numeric_limits<std::int32_t>::min()},
      {3e9L, -1294967296},
      {kTwo32 + 5, 5},
      {-(kTwo32 + 5), -5},
      {kTwo32 * 1000 + 12.5L, 12},
      // Beyond the 64-bit integers: 2^64 + 2048 is exact in 64 mantissa bits.
      {kTwo64 + 2048, 2048},
      {-(kTwo64 + 2048), -2048},
      {kTwo64 * 4, 0},
      {1e300L, 0},
      {std::numeric_limits<long double>::max(), 0},
      {inf, 0},
      {-inf, 0},
      {std::numeric_limits<long double>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(vx::TruncLow32(c.x), c.low) << static_cast<double>(c.x);
}

TEST(ExtendedTest, ARangeErrorIsAnInfiniteResultFromFiniteArguments) {
  const long double inf = std::numeric_limits<long double>::infinity();
  EXPECT_TRUE(vx::RangeError(std::pow(2.0L, 100000.0L), 2.0L, 100000.0L));
  EXPECT_TRUE(vx::RangeError(std::exp(100000.0L), 100000.0L));
  EXPECT_TRUE(vx::RangeError(std::sinh(-100000.0L), -100000.0L));
  EXPECT_FALSE(vx::RangeError(std::exp(1.0L), 1.0L));
  EXPECT_FALSE(vx::RangeError(std::exp(-100000.0L), -100000.0L));  // underflow
  // The arguments follow the result because infinity squared is exactly infinite, while the same
  // result from 2 and 100000 is an overflow.
  EXPECT_FALSE(vx::RangeError(std::pow(inf, 2.0L), inf, 2.0L));
  EXPECT_FALSE(vx::RangeError(std::exp(inf), inf));
}

}  // namespace
