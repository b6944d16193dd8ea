// The distribution functions of the hypothesis tests against reference
// values, their counting conventions, the paths past the term-by-term sums,
// and the Kolmogorov statistics. No window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Evaluate.h"
#include "engine/Formula.h"
#include "engine/Parser.h"
#include "engine/Tables.h"
#include "engine/tests/EngineFixture.h"
#include "platform/AException.h"
#include "statistics/Distributions.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// |actual - expected| <= tolerance * |expected|, or <= tolerance when the
// expected value is 0.
::testing::AssertionResult Near(double actual, double expected, double tolerance) {
  const double allowed = expected == 0 ? tolerance : tolerance * std::fabs(expected);
  if (std::fabs(actual - expected) <= allowed) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " differs from " << expected << " by "
                                       << actual - expected << " (allowed " << allowed << ")";
}

// Reference values computed once with scipy 1.10 (Debian python3-scipy):
//
// from scipy import stats
// def row(fn, *a): print(f"{{{', '.join(repr(float(v)) for v in a)}, {fn:.17g}}},")
// for x,a in [(0.5,1),(2,2),(3.5,0.5),(10,7.5),(2,30),(1000,1000),(1050,1000)]: row(stats.gamma.cdf(x,a),x,a)
// for x,p,n,m in [(3.5,0.3,10,3),(510.5,0.5,1000,510),(1000.5,0.5,2000,1000),(1005,0.5,2000,1004),(480.2,0.1,5000,480),(1500.5,0.5,3000,1500)]: row(stats.binom.cdf(m,n,p),x,p,n)
// for x,mu,m in [(2.5,3,2),(7,4.5,6),(650.5,700,650),(1000.5,1000,1000),(5200.3,5000,5200),(1500.5,30,1500)]: row(stats.poisson.cdf(m,mu),x,mu)
// for x,p,m in [(2.5,0.3,2),(10,0.1,9),(2000.5,0.001,2000)]: row(stats.geom.cdf(m,p),x,p)
//
// The discrete rows give scipy the count m that x gives (CountBelow for the
// binomial and Poisson; the geometric counts from 1).

// The normal F at the double argument z = (x - M) / sigma, to 1e-14 of
// F, far into the lower tail. References computed once with mpmath 1.2.1
// (Python 3.11), at 40 digits:
//   from mpmath import mp, mpf, ncdf; mp.dps = 40
//   z = (x - m) / s   # in doubles, as the program divides
//   print(mp.nstr(ncdf(mpf(z)), 17))
TEST(DistributionFunctions, NormalToARoundingOverTheWholeRange) {
  const struct {
    double x, mean, deviation, expected;
  } rows[] = {
      {0.0, 0.0, 1.0, 5.0e-1},
      {1.0, 0.0, 1.0, 8.4134474606854295e-1},
      {-1.96, 0.0, 1.0, 2.4997895148220436e-2},
      {2.5, 1.0, 2.0, 7.733726476231318e-1},
      {-3.0, 0.0, 1.0, 1.3498980316300945e-3},
      {7.0, 0.0, 1.0, 9.9999999999872019e-1},
      {1003.0, 1000.0, 10.0, 6.1791142218895263e-1},
      {-40.0, -50.0, 4.0, 9.9379033467422386e-1},
      {-6.25, 0.0, 1.0, 2.0522634252189389e-10},
      {-6.5, 0.0, 1.0, 4.0160005838591178e-11},
      {-8.0, 0.0, 1.0, 6.2209605742717841e-16},
      {-10.0, 0.0, 1.0, 7.6198530241605261e-24},
      {-15.0, 0.0, 1.0, 3.6709661993127509e-51},
      {-20.0, 0.0, 1.0, 2.7536241186062337e-89},
      {-26.0, 0.0, 1.0, 2.4760633155033893e-149},
      {-30.0, 0.0, 1.0, 4.9067139271481871e-198},
      {-37.0, 0.0, 1.0, 5.7255712225245768e-300},
      {-37.5, 0.0, 1.0, 4.6053530095819548e-308},
      {-40.3, 1.7, 1.13, 1.1165128136310403e-302},
      {0.1, 0.3, 0.7, 3.8754848109799235e-1},
      {-1e-10, 0.0, 1.0, 4.9999999996010577e-1},
      {-0.5, 0.0, 1.0, 3.085375387259869e-1},
      {-2.2, 0.1, 0.9, 5.3009217842432816e-3},
      {-13.7, 2.5, 3.3, 4.5749778888448208e-7},
      {5.0, 0.0, 1.0, 9.9999971334842812e-1},
      {8.25, 0.0, 1.0, 9.9999999999999992e-1},
  };
  for (const auto& r : rows)
    EXPECT_TRUE(Near(NormalCdf(r.x, r.mean, r.deviation), r.expected, 1e-14)) << r.x;
  EXPECT_EQ(NormalCdf(-kInf, 0, 1), 0);
  EXPECT_EQ(NormalCdf(kInf, 0, 1), 1);
  EXPECT_EQ(NormalCdf(-1e300, 0, 1), 0);
}

TEST(DistributionFunctions, ExponentialAndGamma) {
  // 1 - exp(-x / M) at small x / M, exact (mpmath as above):
  //   print(mp.nstr(-expm1(-mpf(x) / mpf(m)), 17))
  const struct {
    double x, parameter, expected;
  } exponential[] = {
      {1.0, 1.0, 6.3212055882855768e-1},
      {0.5, 2.0, 2.2119921692859513e-1},
      {10.0, 3.0, 9.643260066527476e-1},
      {2500.0, 1000.0, 9.179150013761012e-1},
      {1e-12, 1.0, 9.9999999999949998e-13},
      {3e-09, 3.0, 9.9999999949999999e-10},
      {1e-05, 1.0, 9.9999500001666671e-6},
      {0.001, 0.7, 1.4275515061433233e-3},
      {40.0, 1.0, 1.0},
  };
  for (const auto& r : exponential)
    EXPECT_TRUE(Near(ExponentialCdf(r.x, r.parameter), r.expected, 1e-14)) << r.x;
  // x, order a.
  const struct {
    double x, parameter, expected;
  } gamma[] = {
      {0.5, 1.0, 0.39346934028736652},
      {2.0, 2.0, 0.59399415029016156},
      {3.5, 0.5, 0.99184902840649725},
      {10.0, 7.5, 0.82806731062339911},
      {2.0, 30.0, 5.8553186093786208e-25},
      {1000.0, 1000.0, 0.50420524418021551},
      {1050.0, 1000.0, 0.94132888862268194},
  };
  for (const auto& r : gamma) EXPECT_TRUE(Near(GammaCdf(r.x, r.parameter), r.expected, 1e-12)) << r.x;
  EXPECT_EQ(GammaCdf(0, 2), 0);
  EXPECT_EQ(GammaCdf(-3, 2), 0);
  EXPECT_EQ(GammaCdf(kInf, 2), 1);
}

TEST(DistributionFunctions, DiscreteAtTheCountOfTheirSums) {
  // x, P, N. The first two sum term by term; the others start from
  // (1 - P)^N below the smallest normal double.
  const struct {
    double x, p, n, expected;
  } binomial[] = {
      {3.5, 0.3, 10.0, 0.64961071840000018},
      {510.5, 0.5, 1000.0, 0.74666997868777352},
      {1000.5, 0.5, 2000.0, 0.50891950557292676},
      {1005.0, 0.5, 2000.0, 0.5797437861672281},
      {480.2, 0.1, 5000.0, 0.17923038420381865},
      {1500.5, 0.5, 3000.0, 0.5072830492578977},
  };
  for (const auto& r : binomial)
    EXPECT_TRUE(Near(BinomialCdf(r.x, r.p, static_cast<std::int32_t>(r.n)), r.expected, 1e-12)) << r.x;
  // x, M. Term by term: the first three; e^(-M) underflows for the next
  // two; the last adds more than 1,000 terms.
  const struct {
    double x, mean, expected;
  } poisson[] = {
      {2.5, 3.0, 0.42319008112684364},
      {7.0, 4.5, 0.83105057872541155},
      {650.5, 700.0, 0.02956178002881504},
      {1000.5, 1000.0, 0.50840936716850604},
      {5200.3, 5000.0, 0.99759281688680534},
      {1500.5, 30.0, 1},
  };
  for (const auto& r : poisson) EXPECT_TRUE(Near(PoissonCdf(r.x, r.mean), r.expected, 1e-12)) << r.x;
  // x, P; the last past 1,000 terms (the closed form).
  const struct {
    double x, p, expected;
  } geometric[] = {
      {2.5, 0.3, 0.51000000000000001},
      {10.0, 0.1, 0.61257951099999997},
      {2000.5, 0.001, 0.8648000746025003},
  };
  for (const auto& r : geometric) EXPECT_TRUE(Near(GeometricCdf(r.x, r.p), r.expected, 1e-13)) << r.x;
}

TEST(DistributionFunctions, CountsAndOpenEnds) {
  EXPECT_EQ(CountBelow(-2), 0);
  EXPECT_EQ(CountBelow(1), 0);
  EXPECT_EQ(CountBelow(1.01), 1);
  EXPECT_EQ(CountBelow(2), 1);
  EXPECT_EQ(CountBelow(2.5), 2);
  EXPECT_EQ(CountBelow(kInf), kInf);
  EXPECT_EQ(CountBelow(std::nan("")), 0);

  const double m = 1.7;
  for (double x : {0.0, 0.4, 1.0}) EXPECT_DOUBLE_EQ(PoissonCdf(x, m), std::exp(-m)) << x;
  for (double x : {1.2, 2.0}) EXPECT_DOUBLE_EQ(PoissonCdf(x, m), std::exp(-m) * (1 + m)) << x;
  EXPECT_EQ(PoissonCdf(-0.1, m), 0);
  EXPECT_DOUBLE_EQ(BinomialCdf(0.5, 0.5, 10), std::pow(0.5, 10));
  EXPECT_DOUBLE_EQ(BinomialCdf(0, 0.5, 10), std::pow(0.5, 10));
  EXPECT_EQ(BinomialCdf(-0.5, 0.5, 10), 0);
  EXPECT_DOUBLE_EQ(BinomialCdf(1.5, 0.5, 10), 11 * std::pow(0.5, 10));
  const double p = 0.3;
  EXPECT_EQ(GeometricCdf(0.99, p), 0);
  EXPECT_DOUBLE_EQ(GeometricCdf(1, p), p);
  EXPECT_DOUBLE_EQ(GeometricCdf(2, p), p);
  EXPECT_DOUBLE_EQ(GeometricCdf(2.5, p), p + p * (1 - p));
  EXPECT_EQ(NormalCdf(3.25, 3.25, 2), 0.5);
  EXPECT_DOUBLE_EQ(CauchyCdf(1), 0.75);
  EXPECT_EQ(CauchyCdf(0), 0.5);
  EXPECT_DOUBLE_EQ(UniformCdf(2, 1, 5), 0.25);
}

TEST(DistributionFunctions, UnderflowingFirstTermsAndLongSums) {
  // The Part's sums would start from 0 here and stay 0 everywhere.
  ASSERT_EQ(std::pow(0.5, 1100), 0);
  ASSERT_EQ(std::exp(-800.0), 0);
  // scipy: binom.cdf(550, 1100, 0.5), poisson.cdf(800, 800).
  EXPECT_TRUE(Near(BinomialCdf(550.5, 0.5, 1100), 0.5120258288841162, 1e-12));
  EXPECT_TRUE(Near(PoissonCdf(800.5, 800), 0.5094016579999424, 1e-12));
  // At or above every count, and at an infinite x: 1 (Boost.Math gives NaN
  // there).
  EXPECT_EQ(BinomialCdf(1200, 0.5, 1100), 1);
  EXPECT_EQ(BinomialCdf(kInf, 0.5, 1100), 1);
  EXPECT_EQ(BinomialCdf(kInf, 0.5, 10), 1);
  EXPECT_EQ(BinomialCdf(1e12, 0.25, 40), 1);
  EXPECT_EQ(PoissonCdf(kInf, 800), 1);
  EXPECT_EQ(PoissonCdf(kInf, 3), 1);
  EXPECT_EQ(PoissonCdf(1e12, 3), 1);
  EXPECT_EQ(PoissonCdf(5000, 0), 1);
  EXPECT_EQ(GeometricCdf(kInf, 0.2), 1);
  EXPECT_EQ(GeometricCdf(1e12, 0.2), 1);
  // The same count gives the same value on either side of the 1,000 terms.
  EXPECT_TRUE(Near(BinomialCdf(1000.5, 0.3, 1000), 1, 1e-13));
  EXPECT_TRUE(Near(GeometricCdf(1001.5, 0.001), 1 - std::pow(0.999, 1001), 1e-12));
  EXPECT_TRUE(Near(GeometricCdf(1000.5, 0.001), 1 - std::pow(0.999, 1000), 1e-12));
}

TEST(DistributionFunctions, ParametersOutsideTheirDomainGiveNumbersNotExceptions) {
  EXPECT_TRUE(std::isnan(GammaCdf(1, -1)));
  EXPECT_TRUE(std::isnan(GammaCdf(1, 0)));
  EXPECT_TRUE(std::isnan(BinomialCdf(2000, 1.5, 3000)));
  EXPECT_TRUE(std::isnan(PoissonCdf(2000, -1)));
  EXPECT_TRUE(std::isnan(ExponentialCdf(0, 0)));
  EXPECT_EQ(NormalCdf(1, 0, 0), 1);
  EXPECT_TRUE(std::isnan(NormalCdf(0, 0, 0)));
  // P = 1: every trial succeeds.
  EXPECT_EQ(BinomialCdf(5.5, 1, 10), 0);
  EXPECT_EQ(BinomialCdf(10.5, 1, 10), 1);
}

class UserDistribution : public ::testing::Test {
 protected:
  void SetUp() override { InitEngineLists(); }
  void TearDown() override { FreeEngineLists(); }

  static Formula Parsed(std::string text) {
    Formula formula;
    ParseFormula(formula, text);
    return formula;
  }
};

TEST_F(UserDistribution, EvaluatedInItsFirstFreeVariableWithoutClipping) {
  const Formula f = Parsed("1-e^(-t*t)");
  EXPECT_DOUBLE_EQ(UserCdfFunction(f, FirstFreeVariable(f.root), 2), 1 - std::exp(-4.0));
  const Formula big = Parsed("1000*x");
  EXPECT_EQ(UserCdfFunction(big, U'x', 1e300), 1000 * 1e300);
  // Every letter a constant: no variable, F is the constant.
  const Formula constant = Parsed("p/4");
  ASSERT_EQ(FirstFreeVariable(constant.root), 0);
  EXPECT_DOUBLE_EQ(UserCdfFunction(constant, 0, 17), std::atan(1.0));
}

TEST(Kolmogorov, ThePartsExamplesInAnyOrder) {
  for (std::vector<double> sample : {std::vector<double>{0, 1, 2, 3}, {3, 1, 0, 2}, {2, 3, 1, 0}}) {
    stats::Hypothesis uniform;
    uniform.Distribution = stats::Uniform;
    const stats::KolmogorovStatistics k = stats::KolmogorovTest(sample, uniform);
    EXPECT_DOUBLE_EQ(k.KMinus, 0.5);
    EXPECT_DOUBLE_EQ(k.KPlus, 0.5);
    EXPECT_EQ(sample, (std::vector<double>{0, 1, 2, 3}));
  }
  std::vector<double> one{0};
  stats::Hypothesis normal;
  normal.Distribution = stats::Normal;
  const stats::KolmogorovStatistics k = stats::KolmogorovTest(one, normal);
  EXPECT_EQ(k.KMinus, 0.5);
  EXPECT_EQ(k.KPlus, 0.5);
}

TEST(Kolmogorov, StatisticsOfADiscreteHypothesisWithRepeatedValues) {
  // Poisson with M = 1: F(0) = F(1) = e^-1, F(2) = 2 e^-1 (counts below x).
  std::vector<double> sample{2, 0, 1, 1, 0};
  stats::Hypothesis h;
  h.Distribution = stats::Poisson;
  h.Mean = 1;
  const stats::KolmogorovStatistics k = stats::KolmogorovTest(sample, h);
  const double e = std::exp(-1.0);
  // D- from F(x(i)) - i/5 at i = 0 (e); D+ from (i+1)/5 - F at i = 3.
  EXPECT_DOUBLE_EQ(k.KMinus, std::sqrt(5.0) * e);
  EXPECT_DOUBLE_EQ(k.KPlus, std::sqrt(5.0) * (0.8 - e));
}

TEST(Kolmogorov, EveryValueTakenByTheDefinition) {
  // Repeated, fractional and negative values, and values sharing a count.
  const std::vector<double> values{3.5, -1, 0.2, 2, 0.7, 3.5, 1, 4.01, 1.5, -0.5, 7, 2.2, 0, 3.9};
  stats::Hypothesis h;
  h.Probability = 0.3;
  h.Mean = 2.5;
  h.Deviation = 1.5;
  h.SampleSize = 14;
  for (int index : {stats::Normal, stats::Geometric, stats::Binomial, stats::Poisson}) {
    h.Distribution = index;
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const double n = static_cast<double>(sorted.size());
    double dMinus = -kInf, dPlus = -kInf;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      const double f = stats::HypothesisCdf(h, sorted[i]);
      dMinus = std::max(dMinus, f - i / n);
      dPlus = std::max(dPlus, (i + 1) / n - f);
    }
    std::vector<double> sample = values;
    const stats::KolmogorovStatistics k = stats::KolmogorovTest(sample, h);
    EXPECT_DOUBLE_EQ(k.KMinus, std::sqrt(n) * dMinus) << index;
    EXPECT_DOUBLE_EQ(k.KPlus, std::sqrt(n) * dPlus) << index;
  }
}

TEST(Kolmogorov, RefusalsAndUndefinedStatistics) {
  std::vector<double> equal{4, 4, 4};
  stats::Hypothesis h;
  h.Distribution = stats::Uniform;
  EXPECT_EQ(ThrownMessage([&] { stats::KolmogorovTest(equal, h); }), stats::AllEqualMessage);
  std::vector<double> single{4};
  EXPECT_EQ(ThrownMessage([&] { stats::KolmogorovTest(single, h); }), stats::AllEqualMessage);
  // Another hypothesis takes such a sample.
  h.Distribution = stats::Cauchy;
  EXPECT_EQ(ThrownMessage([&] { stats::KolmogorovTest(equal, h); }), "");

  std::vector<double> sample{1, 2};
  for (int index : {-1, 9}) {
    h.Distribution = index;
    EXPECT_EQ(ThrownMessage([&] { stats::KolmogorovTest(sample, h); }), stats::NoDistributionMessage);
  }
  h.Distribution = stats::Gamma;
  h.Order = -1;
  const stats::KolmogorovStatistics k = stats::KolmogorovTest(sample, h);
  EXPECT_TRUE(std::isnan(k.KMinus));
  EXPECT_TRUE(std::isnan(k.KPlus));
}

}  // namespace
