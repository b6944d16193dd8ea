#pragma once
// Shared pieces of the generator tests: a fixed clock, a congruential
// configuration with a proven full period, and chi-square bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/Random.h"
#include "settings/RandContainer.h"

namespace settings_test {

inline constexpr std::int64_t kFixedClock = 1000000;

// The default parameters wrap the product at 32 bits before the remainder,
// which sends the state into a short cycle (a few thousand values), too
// short for distribution checks on large samples. Modulus 2^20 with
// multiplier 1597 (= 1 mod 4) and an odd increment has full period 2^20
// (Hull and Dobell), and 1597 * 2^20 + 12345 < 2^31, so nothing wraps.
// With the resolution equal to the modulus the quantised uniform is exactly
// L / 2^20, so the deviates follow their target laws up to a step of 1e-6.
inline void UseFullPeriodGenerator(RandContainer& rc) {
  rc.modulus = 1 << 20;
  rc.multiplier = 1597;
  rc.increment = 12345;
  rc.resolution = 1 << 20;
  rc.Seed();
}

// Upper 1e-6 point of the chi-square law with df degrees of freedom
// (Wilson-Hilferty; z is the upper 1e-6 point of the standard normal).
inline double ChiSquareBound(int df) {
  const double z = 4.7534;
  const double c = 2.0 / (9.0 * df);
  const double t = 1.0 - c + z * std::sqrt(c);
  return df * t * t * t;
}

// Pearson's statistic of observed counts against expected counts.
inline double ChiSquare(const std::vector<double>& observed, const std::vector<double>& expected) {
  double chi = 0.0;
  for (std::size_t i = 0; i < observed.size(); ++i) {
    const double d = observed[i] - expected[i];
    chi += d * d / expected[i];
  }
  return chi;
}

// Installs the fixed clock for the test and restores the system clock.
class FixedClockTest : public ::testing::Test {
 protected:
  void SetUp() override { vx::SetClockSeconds([] { return kFixedClock; }); }
  void TearDown() override { vx::SetClockSeconds(nullptr); }
};

}  // namespace settings_test
