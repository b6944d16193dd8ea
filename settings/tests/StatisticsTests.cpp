#include "settings/RandContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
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

// Where the plain sums are finite, the mean and the raw moments are those
// sums' own results, bit for bit.
TEST(Statistics, MeanAndRawMomentsArePlainSumsWhereThoseAreFinite) {
  const std::vector<double> v = OffsetBy1e12();
  const int n = static_cast<int>(v.size());
  double sum = 0;
  for (double x : v) sum += x;
  EXPECT_EQ(RandContainer::Mean(v.data(), n), sum / n);
  for (int k : {1, 2, 3, -2}) {
    double raw = 0;
    for (double x : v) raw += std::pow(x, k);
    EXPECT_EQ(RandContainer::Moment(v.data(), n, k, false), raw / n) << k;
  }
}

const std::vector<double>& MomentSet(const std::string& name) {
  static const std::map<std::string, std::vector<double>> sets = [] {
    const double ulp = std::ldexp(1.0, 971);
    std::vector<double> stepAbove(999, 0.1);
    stepAbove.push_back(std::nextafter(0.1, 1.0));
    return std::map<std::string, std::vector<double>>{
        {"past 2^53", {1e16, 1e16 + 2}},
        {"10^12 + U(0, 1)", OffsetBy1e12()},
        {"NumAcc4", NumAcc(10000000.2, 10000000.1, 10000000.3)},
        {"1e150 to 4e150", {1e150, 2e150, 3e150, 4e150}},
        {"integers past 2^53",
         {9007199254740994.0, 9007199254740998.0, 9007199254741000.0, 9007199254741010.0,
          18014398509481988.0}},
        {"squares past the doubles", {-1.2e154, 0.0, 1.2e154, 3e153}},
        {"near the largest double", {1.7e308, 1.7e308 - 4 * ulp, 1.7e308 - 6 * ulp}},
        {"one a step above", stepAbove},
        {"seven equal", std::vector<double>(7, 0.1)},
        {"a wide spread", {1e-5, 1.0, 1e5, -3.25}},
        {"1, 2, 3", {1.0, 2.0, 3.0}},
        {"0 and 2.783", {0.0, 2.783}},
        {"tiny", {1e-160, 2e-160, 4e-160}},
        {"below the normal doubles", {1e-310, 2e-310, 4e-310}},
        {"10^16 + even integers", [] {
           std::vector<double> v;
           for (int i = 0; i < 300; ++i) v.push_back(1e16 + 2 * (i * 7919 % 101));
           return v;
         }()},
        // The plain mean of these is 55864 below the exact one.
        {"a mean rounded far off", [] {
           std::vector<double> v(399990, 1e16);
           v.insert(v.end(), 10, 1e16 + 2);
           return v;
         }()},
    };
  }();
  return sets.at(name);
}

// The central moments against the exact moments of the stored values about
// their exact mean: within 1e-12 of the value, or of the largest term
// max |x - mean|^k where the value is near 0 (below 1e-6 of it); an
// infinity where the exact value is beyond the doubles or a deviation of 0
// meets a negative order. A value near 0 beside terms beyond the doubles is
// written 0 with an unbounded error: any finite result lies within 1e-12 of
// the largest term. References with exact fractions (Python 3.11):
//   import math; from fractions import Fraction as F
//   def row(name, v, k):
//     f = [F(x) for x in v]; m = sum(f) / len(f); d = [x - m for x in f]
//     if k < 0 and 0 in d: return name, k, 'kInf', '0.0'
//     exact = sum(t ** k for t in d) / len(f)
//     top = max((abs(t) ** k for t in d if t), default=0)
//     near0 = abs(exact) < top / 10**6
//     bound = (top if near0 else abs(exact)) / 10**12
//     try: e = repr(float(exact))
//     except OverflowError: e = '0.0' if near0 else ('kInf' if exact > 0 else '-kInf')
//     try: b = repr(float(bound))
//     except OverflowError: b = 'kInf'
//     print('{"%s", %d, %s, %s},' % (name, k, e, b))
// over the sets of MomentSet as above (ulp = 2.0 ** 971, NumAcc4 =
// [10000000.2] + [10000000.1, 10000000.3] * 500). Past the order 256 the
// powers are normalized step by step: rows of the order ±2100.
TEST(Statistics, CentralMomentsOfTheStoredValuesForEveryOrder) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const struct {
    const char* set;
    int k;
    double exact, bound;
  } cases[] = {
      {"past 2^53", 1, 0.0, 1e-12},
      {"past 2^53", 2, 1.0, 1e-12},
      {"past 2^53", 3, 0.0, 1e-12},
      {"past 2^53", 4, 1.0, 1e-12},
      {"past 2^53", 5, 0.0, 1e-12},
      {"past 2^53", 6, 1.0, 1e-12},
      {"past 2^53", -1, 0.0, 1e-12},
      {"past 2^53", -2, 1.0, 1e-12},
      {"past 2^53", -3, 0.0, 1e-12},
      {"10^12 + U(0, 1)", 1, 0.0, 4.993817138671875e-13},
      {"10^12 + U(0, 1)", 2, 0.08414105267487466, 8.414105267487466e-14},
      {"10^12 + U(0, 1)", 3, -1.227691912367709e-05, 1.227691912367709e-17},
      {"10^12 + U(0, 1)", 4, 0.012735847262087154, 1.2735847262087153e-14},
      {"10^12 + U(0, 1)", 5, -5.962872194472921e-06, 5.9628721944729215e-18},
      {"10^12 + U(0, 1)", -1, -3.7216186406461045, 3.721618640646104e-12},
      {"10^12 + U(0, 1)", -2, 5985.504569204443, 5.985504569204444e-09},
      {"NumAcc4", 2, 0.009990010101657051, 9.990010101657053e-15},
      {"NumAcc4", 3, 2.7883881903026624e-14, 1.0000000167917182e-15},
      {"NumAcc4", 4, 9.990010213304116e-05, 9.990010213304116e-17},
      {"1e150 to 4e150", 2, 1.25e+300, 1.25e+288},
      {"1e150 to 4e150", 3, 0.0, kInf},
      {"1e150 to 4e150", 4, kInf, kInf},
      {"1e150 to 4e150", 5, 0.0, kInf},
      {"1e150 to 4e150", -1, -8.07598582550674e-167, 2e-162},
      {"1e150 to 4e150", -2, 2.2222222222222216e-300, 2.22222222222e-312},
      {"1e150 to 4e150", -3, -0.0, 0.0},
      {"integers past 2^53", 2, 1.2980742146337056e+31, 1.2980742146337057e+19},
      {"integers past 2^53", 3, 7.015207859188323e+46, 7.0152078591883235e+34},
      {"integers past 2^53", 4, 5.4762391667649625e+62, 5.476239166764963e+50},
      {"integers past 2^53", -2, 2.5037089277034092e-31, 2.503708927703409e-43},
      {"squares past the doubles", 1, 0.0, 1.2750000000000002e+142},
      {"squares past the doubles", 2, 7.368750000000001e+307, 7.368750000000001e+295},
      {"squares past the doubles", 3, -kInf, kInf},
      {"squares past the doubles", 4, kInf, kInf},
      {"squares past the doubles", -1, -2.1960784313725488e-154, 2.196078431372549e-166},
      {"near the largest double", 1, 0.0, 6.652801031782399e+280},
      {"near the largest double", 2, kInf, kInf},
      {"near the largest double", -1, -2.630470972511777e-293, 2.6304709725117767e-305},
      {"near the largest double", -2, 0.0, 0.0},
      {"one a step above", 2, 1.924004014442849e-37, 1.9240040144428487e-49},
      {"one a step above", 3, 2.6647517614913395e-54, 2.6647517614913394e-66},
      {"one a step above", 4, 3.6943915701939575e-71, 3.694391570193957e-83},
      {"one a step above", -2, 5.1871045668789897e+39, 5.18710456687899e+27},
      {"seven equal", 2, 0.0, 0.0},
      {"seven equal", 3, 0.0, 0.0},
      {"seven equal", 5, 0.0, 0.0},
      {"seven equal", -2, kInf, 0.0},
      {"a wide spread", 2, 1875028127.4492216, 0.0018750281274492215},
      {"a wide spread", 3, 93752109196284.83, 93.75210919628483},
      {"a wide spread", 4, 8.203371104683006e+18, 8203371.104683005},
      {"a wide spread", 5, 5.859594725024163e+23, 585959472502.4163},
      {"a wide spread", -1, -2.6666466827045917e-05, 2.6666466827045918e-17},
      {"a wide spread", -2, 1.244425797029189e-09, 1.244425797029189e-21},
      {"a wide spread", -3, -4.74063422781258e-14, 4.74063422781258e-26},
      {"1, 2, 3", 2, 0.6666666666666666, 6.666666666666667e-13},
      {"1, 2, 3", 3, 0.0, 1e-12},
      {"1, 2, 3", 4, 0.6666666666666666, 6.666666666666667e-13},
      {"1, 2, 3", -1, kInf, 0.0},
      {"0 and 2.783", 2100, 2.0641554811359142e+301, 2.064155481135914e+289},
      {"0 and 2.783", -2100, 4.844596296833683e-302, 4.8445962966e-314},
      {"tiny", 2, 1.5553e-320, 0.0},
      {"tiny", 3, 0.0, 0.0},
      {"below the normal doubles", 2, 0.0, 0.0},
      {"below the normal doubles", 3, 0.0, 0.0},
      {"below the normal doubles", 8, 0.0, 0.0},
      {"below the normal doubles", -1, -kInf, 1.0500000000000031e+298},
  };
  for (const auto& c : cases) {
    const std::vector<double>& v = MomentSet(c.set);
    const double m = RandContainer::Moment(v.data(), static_cast<int>(v.size()), c.k, true);
    if (std::isinf(c.exact)) {
      EXPECT_EQ(m, c.exact) << c.set << ", order " << c.k;
    } else {
      EXPECT_TRUE(std::isfinite(m)) << c.set << ", order " << c.k << ": " << m;
      EXPECT_LE(std::fabs(m - c.exact), c.bound) << c.set << ", order " << c.k << ": " << m;
    }
  }
}

// Sets with a large offset and a small spread, whose deviations from the
// double mean are exact: orders 3 and 5 within 4 units in the last place of
// the exact moment of the stored values (exact fractions, as above):
//   f = [F(x) for x in v]; m = sum(f) / len(f)
//   print(repr(float(sum((x - m) ** k for x in f) / len(f))))
// with v = [1e16 + 2 * (i * 7919 % 101) for i in range(300)] and
// [1e16] * 399990 + [1e16 + 2] * 10 beside the sets above.
TEST(Statistics, CentralMomentsOfOffsetSetsWithinFourUnitsInTheLastPlace) {
  const struct {
    const char* set;
    int k;
    double exact;
  } cases[] = {
      {"10^12 + U(0, 1)", 3, -1.227691912367709e-05},
      {"10^12 + U(0, 1)", 5, -5.962872194472921e-06},
      {"NumAcc4", 3, 2.7883881903026624e-14},
      {"NumAcc4", 5, 4.647313702442215e-16},
      {"10^16 + even integers", 3, 662.7687632592592},
      {"10^16 + even integers", 5, 6435481.619363252},
      {"a mean rounded far off", 3, 0.00019998500025},
      {"a mean rounded far off", 5, 0.000799900004999875},
  };
  for (const auto& c : cases) {
    const std::vector<double>& v = MomentSet(c.set);
    const double m = RandContainer::Moment(v.data(), static_cast<int>(v.size()), c.k, true);
    const double ulp = std::ldexp(1.0, std::ilogb(c.exact) - 52);
    EXPECT_LE(std::fabs(m - c.exact), 4 * ulp)
        << c.set << ", order " << c.k << ": " << m << ", " << (m - c.exact) / ulp << " ulp";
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
