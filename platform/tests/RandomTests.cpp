/*
 * Checks two independent random generators and the replaceable clocks that can seed them. The
 * fixture installs clocks that read its own fields, so a test moves time by changing a field.
 * Generator state lives outside the fixture and carries over between calls, so each generator test
 * seeds before it draws. Expected values come from the recurrences, from replaying a seed, or from
 * statistics over many draws.
 */
#include "platform/Random.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Installs fixed clocks and restores the system clocks afterwards.
class Random : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda captures the fixture and reads the field at each call, so a later change to
    // seconds_ is seen at once.
    vx::SetClockSeconds([this] { return seconds_; });
    vx::SetClockMilliseconds([this] { return milliseconds_; });
  }
  void TearDown() override {
    // The installed lambdas point into this fixture object and must not outlive it.
    vx::SetClockSeconds(nullptr);
    vx::SetClockMilliseconds(nullptr);
  }
  std::int64_t seconds_ = 1700000000;
  std::int64_t milliseconds_ = 45296789;  // 12:34:56.789
};

std::vector<int> Draw15(int n) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(vx::CRand15());
  return v;
}

// Values worked out by hand from state = state * 22695477 + 1.
TEST_F(Random, CGeneratorFollowsItsRecurrence) {
  vx::CRandSeed(1);
  // The first step gives 1 * 22695477 + 1 = 22695478, and 22695478 >> 16 = 346.
  EXPECT_EQ(Draw15(3), (std::vector<int>{346, 130, 10982}));
  vx::CRandSeed(12345);
  // Two steps make one value: 15301 from the top of the first state and 57764 from the top of the
  // second, 15301 * 65536 + 57764 = 1002824100.
  EXPECT_EQ(vx::CRand31(), 1002824100);
}

TEST_F(Random, CGeneratorSeededFromFixedClockRepeats) {
  vx::CRandSeedFromClock();
  const std::vector<int> first = Draw15(50);
  vx::CRandSeed(static_cast<std::uint32_t>(seconds_));
  EXPECT_EQ(Draw15(50), first);
  vx::CRandSeedFromClock();
  EXPECT_EQ(Draw15(50), first);
  // One second is the smallest change of this clock, and it must already give another sequence.
  seconds_ += 1;
  vx::CRandSeedFromClock();
  EXPECT_NE(Draw15(50), first);
}

TEST_F(Random, CGeneratorRangesHoldAndAreCovered) {
  vx::CRandSeed(7);
  int max15 = 0;
  std::int32_t max31 = 0;
  bool top15 = false;
  for (int i = 0; i < 200000; ++i) {
    const int a = vx::CRand15();
    ASSERT_GE(a, 0);
    ASSERT_LE(a, 32767);
    max15 = std::max(max15, a);
    top15 = top15 || a >= 16384;
    const std::int32_t b = vx::CRand31();
    ASSERT_GE(b, 0);
    max31 = std::max(max31, b);
  }
  EXPECT_EQ(max15, 32767);
  // Passing this needs a draw whose top 11 of 31 bits are all ones, about 1 in 2048, so some 98
  // are expected here.
  EXPECT_GT(max31, 0x7FF00000);  // the high bits are used
}

// Values worked out by hand from state = state * 134775813 + 1 from 0.
TEST_F(Random, FormGeneratorFollowsItsRecurrence) {
  vx::FormRandSeed(0);
  EXPECT_EQ(vx::FormRandom(), 0x1p-32);
  EXPECT_EQ(vx::FormRandSeedValue(), 1u);
  EXPECT_EQ(vx::FormRandom(100), 3);  // state 134775814: 134775814 * 100 >> 32
  // Both overloads step the same state, so this is the third state since the seed, divided by
  // 2^32.
  EXPECT_EQ(vx::FormRandom(), 3698175007.0 / 4294967296.0);
}

TEST_F(Random, FormRandomizeUsesMillisecondClock) {
  vx::FormRandomize();
  EXPECT_EQ(vx::FormRandSeedValue(), static_cast<std::uint32_t>(milliseconds_));
  std::vector<double> first;
  for (int i = 0; i < 20; ++i) first.push_back(vx::FormRandG(10.0, 2.0));
  vx::FormRandomize();
  for (int i = 0; i < 20; ++i) EXPECT_EQ(vx::FormRandG(10.0, 2.0), first[i]) << i;
}

TEST_F(Random, FormGeneratorRangesHold) {
  vx::FormRandSeed(123);
  std::set<std::int32_t> seen;
  for (int i = 0; i < 100000; ++i) {
    const double u = vx::FormRandom();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    const std::int32_t k = vx::FormRandom(6);
    ASSERT_GE(k, 0);
    ASSERT_LT(k, 6);
    seen.insert(k);
  }
  EXPECT_EQ(seen.size(), 6u);
  // 0x4D60AE66 steps to the largest state, 2^32 - 1: the top of each range.
  vx::FormRandSeed(0x4D60AE66u);
  // With state 2^32 - 1 and range n, the product is n * 2^32 - n, whose upper 32 bits are n - 1.
  // The limit itself is never reached.
  EXPECT_EQ(vx::FormRandom(0x7FFFFFFF), 0x7FFFFFFF - 1);
  vx::FormRandSeed(0x4D60AE66u);
  EXPECT_EQ(vx::FormRandom(), 1.0 - 0x1p-32);
  // An empty or negative range yields 0.
  EXPECT_EQ(vx::FormRandom(0), 0);
  EXPECT_EQ(vx::FormRandom(-5), 0);
}

// The Gaussian draw has the requested mean and spread.
TEST_F(Random, FormGaussianHasRequestedMoments) {
  vx::FormRandSeed(2024);
  const int n = 200000;
  double sum = 0;
  double sumSq = 0;
  for (int i = 0; i < n; ++i) {
    const double x = vx::FormRandG(5.0, 3.0);
    sum += x;
    sumSq += x * x;
  }
  const double mean = sum / n;
  // Variance as the mean of the squares minus the square of the mean.
  const double sd = std::sqrt(sumSq / n - mean * mean);
  // The standard error of the mean is 3 / sqrt(200000), about 0.007, so the tolerance is roughly
  // seven times that.
  EXPECT_NEAR(mean, 5.0, 0.05);
  EXPECT_NEAR(sd, 3.0, 0.05);
  EXPECT_EQ(vx::FormRandG(1.5, 0.0), 1.5);
}

TEST(RandomClock, NullClockRestoresSystemClock) {
  vx::SetClockSeconds([] { return std::int64_t{42}; });
  vx::SetClockMilliseconds([] { return std::int64_t{7}; });
  EXPECT_EQ(vx::ClockSeconds(), 42);
  EXPECT_EQ(vx::ClockMilliseconds(), 7);
  // A null function brings back the system clock, so later tests do not see the constants.
  vx::SetClockSeconds(nullptr);
  vx::SetClockMilliseconds(nullptr);
  const std::int64_t now = vx::ClockSeconds();
  EXPECT_GT(now, 1600000000);  // after 2020
  const std::int64_t ms = vx::ClockMilliseconds();
  EXPECT_GE(ms, 0);
  // Milliseconds count from midnight, and a day has 86400000 of them.
  EXPECT_LT(ms, 86400000);
}

}  // namespace
