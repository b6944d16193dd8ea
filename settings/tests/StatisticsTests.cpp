#include "settings/RandContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

double VarianceOf(const std::vector<double>& v) {
  return RandContainer::Variance(v.data(), static_cast<int>(v.size()));
}

TEST(Statistics, ExtremesAndMean) {
  const std::vector<double> v = {3.5, -7.25, 12.0, 0.0, -7.0};
  const int n = static_cast<int>(v.size());
  EXPECT_EQ(RandContainer::Max(v.data(), n), 12.0);
  EXPECT_EQ(RandContainer::Min(v.data(), n), -7.25);
  EXPECT_DOUBLE_EQ(RandContainer::Mean(v.data(), n), 1.25 / 5.0);

  const double one[] = {-4.5};
  EXPECT_EQ(RandContainer::Max(one, 1), -4.5);
  EXPECT_EQ(RandContainer::Min(one, 1), -4.5);
  EXPECT_EQ(RandContainer::Mean(one, 1), -4.5);
  EXPECT_EQ(RandContainer::Variance(one, 1), 0.0);
}

TEST(Statistics, VarianceUsesTheDivisorCount) {
  EXPECT_DOUBLE_EQ(VarianceOf({1, 2, 3}), 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(VarianceOf({-2, 0, 2}), 8.0 / 3.0);
  EXPECT_DOUBLE_EQ(VarianceOf({1, 2, 3, 4}), 1.25);
}

// Subtracting the squared sum from the sum of squares loses every digit
// here (it gave -256). The variance does not depend on the offset, so it
// equals the variance of the offsets from 1e9, which are exact differences
// of the stored values.
TEST(Statistics, VarianceKeepsItsDigitsUnderALargeOffset) {
  const std::vector<double> v = {1e9 + 0.1, 1e9 + 0.2, 1e9 + 0.3, 1e9 + 0.4};
  long double mean = 0;
  for (const double x : v) mean += x - 1e9;
  mean /= v.size();
  long double expected = 0;
  for (const double x : v) expected += ((x - 1e9) - mean) * ((x - 1e9) - mean);
  expected /= v.size();
  EXPECT_NEAR(VarianceOf(v), static_cast<double>(expected), 1e-12);
  EXPECT_NEAR(VarianceOf(v), 0.0125, 1e-6);
}

// The NIST StRD sets NumAcc1-4: a first value, then 500 pairs.
std::vector<double> NumAcc(double first, double low, double high) {
  std::vector<double> v = {first};
  for (int i = 0; i < 500; ++i) v.insert(v.end(), {low, high});
  return v;
}

// 10^12 plus 200 fractions of a unit spread over [0, 1).
std::vector<double> OffsetBy1e12() {
  std::vector<double> v;
  for (std::uint64_t i = 0; i < 200; ++i)
    v.push_back(1e12 + static_cast<double>(i * 2654435761u % 4294967296u) / 4294967296.0);
  return v;
}

// The variance of the sample's binary values, exact, against the computed
// one. References computed once from the stored doubles with exact
// fractions (Python 3.11):
//   import math; from fractions import Fraction as F
//   def var(v):
//     f = [F(x) for x in v]; m = sum(f) / len(f)
//     return sum((x - m)**2 for x in f) / len(f)
//   numacc = lambda a, lo, hi: [a] + [lo, hi] * 500
//   offset = [1e12 + (i * 2654435761 % 2**32) / 2**32 for i in range(200)]
//   above = [0.1] * 999 + [math.nextafter(0.1, 1)]
//   print(repr(float(var(...))))
TEST(Statistics, VarianceWithinARoundingOfTheExactVarianceOfTheBinaryValues) {
  const struct {
    const char* name;
    std::vector<double> values;
    double exact;
  } cases[] = {
      {"NumAcc1", {10000001, 10000003, 10000002}, 0.6666666666666666},
      {"NumAcc2", NumAcc(1.2, 1.1, 1.3), 0.009990009990009985},
      {"NumAcc3", NumAcc(1000000.2, 1000000.1, 1000000.3), 0.00999000999698793},
      {"NumAcc4", NumAcc(10000000.2, 10000000.1, 10000000.3), 0.009990010101657051},
      {"10^12 + U(0, 1)", OffsetBy1e12(), 0.08414105267487466},
      {"999 equal and one a step above", [] {
         std::vector<double> v(999, 0.1);
         v.push_back(std::nextafter(0.1, 1.0));
         return v;
       }(), 1.924004014442849e-37},
      {"a wide spread", {1e-5, 1, 1e5, -3.25}, 1875028127.4492216},
      // The squares overflow, the variance does not.
      {"squares beyond the doubles", {-1.2e154, 0, 1.2e154}, 9.6e+307},
  };
  for (const auto& c : cases) {
    const double v = VarianceOf(c.values);
    EXPECT_LE(std::fabs(v - c.exact), 1e-13 * c.exact) << c.name << ": " << v;
  }
}

TEST(Statistics, TheVarianceOfEqualValuesIsExactlyZero) {
  for (const std::vector<double>& v :
       {std::vector<double>(3, 0.1), std::vector<double>(1000, 0.1), std::vector<double>(7, -7.3),
        std::vector<double>(5, 1e300), std::vector<double>(4, 1.5e308),
        std::vector<double>(9, 5e-324), std::vector<double>(200, 1e12 + 0.3)})
    EXPECT_EQ(VarianceOf(v), 0.0) << v.size() << " x " << v[0];
  // Never negative.
  for (double x : {0.1, 1e12 + 0.3, 7.7, 1e-100}) {
    std::vector<double> v(500, x);
    v.push_back(std::nextafter(x, 0.0));
    EXPECT_GT(VarianceOf(v), 0.0) << x;
  }
}

// Where a plain sum or power overflows though the result is finite. The
// references with exact fractions as above:
//   mean = sum(F(x) for x in v) / len(v)
//   moment = sum((F(x) - m)**k for x in v) / len(v), m the exact mean or 0
TEST(Statistics, MeanAndMomentsPastAnOverflowingSum) {
  EXPECT_EQ(RandContainer::Mean(std::vector<double>{1.5e308, 1.5e308}.data(), 2), 1.5e308);
  EXPECT_DOUBLE_EQ(RandContainer::Mean(std::vector<double>{1.5e308, 1.5e308, -1e308}.data(), 3),
                   6.666666666666666e+307);
  const double e340 = std::ldexp(1.0, 340), e498 = std::ldexp(1.0, 498);
  const double tiny = std::ldexp(1.0, -342);
  const struct {
    const char* name;
    std::vector<double> values;
    int k;
    bool central;
    double exact;
  } cases[] = {
      // Cubes of both signs beyond the doubles: inf - inf gave NaN.
      {"symmetric, near 1e150", {e498, 2 * e498, 3 * e498}, 3, true, 0.0},
      {"cubes cancelling", {92 * e340, 97 * e340, 98 * e340, 106 * e340, 107 * e340}, 3, true,
       2.696539702293474e+307},
      {"raw cubes cancelling", {-3 * e340, -4 * e340, -5 * e340, 6 * e340, e340}, 3, false,
       2.247116418577895e+306},
      {"negative order", {-tiny, tiny, 0.5}, -3, false, 2.6666666666666665},
  };
  for (const auto& c : cases) {
    const double m =
        RandContainer::Moment(c.values.data(), static_cast<int>(c.values.size()), c.k, c.central);
    EXPECT_LE(std::fabs(m - c.exact), 1e-15 * std::fabs(c.exact)) << c.name << ": " << m;
  }
  // Deviations themselves beyond the doubles: the first central moment is
  // the rounding of the mean, nothing like an infinity.
  const std::vector<double> wide = {1.7e308, -1.7e308, 1.7e308};
  const double first = RandContainer::Moment(wide.data(), 3, 1, true);
  EXPECT_LE(std::fabs(first), 1e-15 * 1.7e308) << first;
  // A moment that is infinite stays so.
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(RandContainer::Moment(wide.data(), 3, 2, true), inf);
  EXPECT_EQ(RandContainer::Moment(std::vector<double>{0, 1}.data(), 2, -1, false), inf);
}

// Where the plain sums are finite, the mean and the moments are those
// sums' own results, bit for bit.
TEST(Statistics, MeanAndMomentsArePlainSumsWhereThoseAreFinite) {
  const std::vector<double> v = OffsetBy1e12();
  const int n = static_cast<int>(v.size());
  double sum = 0;
  for (double x : v) sum += x;
  const double mean = sum / n;
  EXPECT_EQ(RandContainer::Mean(v.data(), n), mean);
  for (int k : {1, 2, 3, -2}) {
    double raw = 0, central = 0;
    for (double x : v) raw += std::pow(x, k), central += std::pow(x - mean, k);
    EXPECT_EQ(RandContainer::Moment(v.data(), n, k, false), raw / n) << k;
    EXPECT_EQ(RandContainer::Moment(v.data(), n, k, true), central / n) << k;
  }
}

TEST(Statistics, Moments) {
  const std::vector<double> v = {1, 2, 3};
  struct Case {
    int k;
    bool central;
    double expected;
  };
  const Case cases[] = {
      {1, false, 2.0},            // the mean
      {2, false, 14.0 / 3.0},     // (1 + 4 + 9) / 3
      {3, false, 12.0},           // (1 + 8 + 27) / 3
      {1, true, 0.0},
      {2, true, 2.0 / 3.0},       // the variance
      {3, true, 0.0},             // symmetric sample
      {4, true, 2.0 / 3.0},       // (1 + 0 + 1) / 3
      {0, false, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "k=" << c.k << " central=" << c.central);
    EXPECT_NEAR(RandContainer::Moment(v.data(), 3, c.k, c.central), c.expected, 1e-15);
  }
  const double skewed[] = {0, 0, 3};
  EXPECT_DOUBLE_EQ(RandContainer::Moment(skewed, 3, 3, true), (-1.0 - 1.0 + 8.0) / 3.0);
}

TEST(Statistics, AnEmptySampleGivesNaNInsteadOfReadingPastIt) {
  const double* none = nullptr;
  EXPECT_TRUE(std::isnan(RandContainer::Max(none, 0)));
  EXPECT_TRUE(std::isnan(RandContainer::Min(none, 0)));
  EXPECT_TRUE(std::isnan(RandContainer::Mean(none, 0)));
  EXPECT_TRUE(std::isnan(RandContainer::Variance(none, 0)));
  EXPECT_TRUE(std::isnan(RandContainer::Moment(none, 0, 2, true)));
}

}  // namespace
