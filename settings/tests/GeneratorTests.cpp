#include "settings/RandContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/AException.h"
#include "settings/tests/GeneratorSupport.h"

namespace {

using settings_test::ChiSquare;
using settings_test::ChiSquareBound;
using settings_test::kFixedClock;
using settings_test::UseFullPeriodGenerator;

using Generator = settings_test::FixedClockTest;

constexpr std::int64_t kTwo32 = std::int64_t{1} << 32;

// The congruential step written out with 64-bit integers: the exact value,
// reduced to 32 bits, read as signed, then C's remainder made non-negative.
std::int32_t ReferenceStep(std::int64_t state, std::int64_t multiplier, std::int64_t increment,
                           std::int64_t modulus) {
  std::int64_t wrapped = (state * multiplier + increment) % kTwo32;
  if (wrapped < 0) wrapped += kTwo32;
  if (wrapped >= kTwo32 / 2) wrapped -= kTwo32;
  std::int64_t r = wrapped % modulus;
  if (r < 0) r += modulus;
  return static_cast<std::int32_t>(r);
}

TEST_F(Generator, CongruentialStepWrapsTheProductAt32Bits) {
  RandContainer rc;
  rc.state = 1;
  EXPECT_EQ(rc.NextCongruential(), 62089911 + 59346533);
  EXPECT_EQ(rc.state, 121436444);

  // Large states: the exact product is far beyond 32 bits, and reducing it
  // without the wrap would give another value.
  for (const std::int32_t start : {2147483646, 123456789, 987654321, 40000}) {
    SCOPED_TRACE(start);
    rc.state = start;
    const std::int32_t expected = ReferenceStep(start, 62089911, 59346533, 2147483647);
    const std::int64_t unwrapped = (std::int64_t{start} * 62089911 + 59346533) % 2147483647;
    EXPECT_NE(expected, unwrapped);
    EXPECT_EQ(rc.NextCongruential(), expected);
    EXPECT_EQ(rc.state, expected);
  }
}

TEST_F(Generator, CongruentialValuesStayBelowTheModulus) {
  RandContainer rc;
  rc.Seed();
  for (const std::int32_t modulus : {2147483647, 1000, 7, 1}) {
    rc.modulus = modulus;
    for (int i = 0; i < 10000; ++i) {
      const std::int32_t v = rc.NextCongruential();
      ASSERT_GE(v, 0);
      ASSERT_LT(v, modulus);
    }
  }
}

TEST_F(Generator, SeedFillsTheTableFromTheClockAndKeepsTheLags) {
  RandContainer rc;
  rc.j = 10;
  rc.k = 40;
  rc.Seed();
  RandContainer reference;
  reference.state = static_cast<std::int32_t>(kFixedClock);
  for (int i = 0; i < RandContainer::kTableSize; ++i) {
    ASSERT_EQ(rc.table[i], reference.NextCongruential()) << "entry " << i;
  }
  EXPECT_EQ(rc.state, rc.table[55]);
  EXPECT_EQ(rc.j, 10);
  EXPECT_EQ(rc.k, 40);

  // A later seed refills the same table from the clock of that moment.
  vx::SetClockSeconds([] { return std::int64_t{77}; });
  rc.Seed();
  reference.state = 77;
  EXPECT_EQ(rc.table[0], reference.NextCongruential());
}

TEST_F(Generator, AdditiveStepCombinesTheLaggedEntries) {
  struct Case {
    std::int32_t atJ, atK, modulus, expected;
  };
  const Case cases[] = {
      {5, 7, 10, 2},
      // The sum is taken beyond 32 bits: 4e9 - (2^31 - 1).
      {2000000000, 2000000000, 2147483647, 1852516353},
      // A negative remainder gets the modulus added.
      {-5, 3, 7, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    RandContainer rc;
    rc.modulus = c.modulus;
    rc.table[24] = c.atJ;
    rc.table[55] = c.atK;
    EXPECT_EQ(rc.NextAdditive(), c.expected);
    EXPECT_EQ(rc.state, c.expected);
    EXPECT_EQ(rc.table[24], c.expected);
    EXPECT_EQ(rc.table[55], c.atK);
    EXPECT_EQ(rc.j, 23);
    EXPECT_EQ(rc.k, 54);
  }
}

TEST_F(Generator, AdditiveLagsRestartAt24And55) {
  RandContainer rc;
  rc.Seed();
  for (int step = 1; step <= 24 * 55; ++step) {
    rc.NextAdditive();
    ASSERT_GE(rc.j, 1);
    ASSERT_LE(rc.j, 24);
    ASSERT_GE(rc.k, 1);
    ASSERT_LE(rc.k, 55);
    if (step == 24) {
      EXPECT_EQ(rc.j, 24);
      EXPECT_EQ(rc.k, 31);
    }
    if (step == 55) {
      EXPECT_EQ(rc.k, 55);
    }
  }
  EXPECT_EQ(rc.j, 24);
  EXPECT_EQ(rc.k, 55);
}

// Entries 25..55 are only read; entry 0 is never touched.
TEST_F(Generator, AdditiveStepRewritesOnlyEntries1To24) {
  RandContainer rc;
  rc.Seed();
  const auto seeded = rc.table;
  for (int i = 0; i < 1000; ++i) rc.NextAdditive();
  EXPECT_EQ(rc.table[0], seeded[0]);
  for (int i = 25; i < RandContainer::kTableSize; ++i) EXPECT_EQ(rc.table[i], seeded[i]) << i;
}

TEST_F(Generator, AdditiveValuesAreUniform) {
  RandContainer rc;
  rc.Seed();
  constexpr int kBins = 100;
  constexpr int kDraws = 1000000;
  std::vector<double> observed(kBins, 0.0);
  for (int i = 0; i < kDraws; ++i) {
    const std::int32_t v = rc.NextAdditive();
    ASSERT_GE(v, 0);
    ASSERT_LT(v, rc.modulus);
    observed[static_cast<std::int64_t>(v) * kBins / rc.modulus] += 1.0;
  }
  const std::vector<double> expected(kBins, double(kDraws) / kBins);
  EXPECT_LT(ChiSquare(observed, expected), ChiSquareBound(kBins - 1));
}

TEST_F(Generator, QuantisedUniformIsOnTheResolutionGrid) {
  RandContainer rc;
  rc.Seed();
  for (int i = 0; i < 20000; ++i) {
    const double u = rc.QuantisedUniform();
    const double steps = u * 1000.0;
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    ASSERT_NEAR(steps, std::round(steps), 1e-9) << u;
  }
}

// With a resolution of 2^30, (2^31 - 3) / (2^31 - 1) * 2^30 lies just below
// 2^30 - 1; a double quotient rounds it up to 2^30 - 1 before the
// truncation, the extended one keeps it below.
TEST_F(Generator, QuantisedUniformScalesInExtendedPrecision) {
  RandContainer rc;
  rc.multiplier = 1;
  rc.increment = 0;
  rc.resolution = 1 << 30;
  rc.state = 2147483645;
  EXPECT_EQ(rc.QuantisedUniform(), 1.0 - std::ldexp(1.0, -29));
  // The largest step stays below 1.
  rc.state = 2147483646;
  EXPECT_EQ(rc.QuantisedUniform(), 1.0 - std::ldexp(1.0, -30));
}

TEST_F(Generator, QuantisedUniformIsUniformOverItsSteps) {
  RandContainer rc;
  UseFullPeriodGenerator(rc);
  rc.resolution = 100;
  constexpr int kDraws = 100000;
  std::vector<double> observed(100, 0.0);
  for (int i = 0; i < kDraws; ++i) {
    observed[static_cast<int>(std::lround(rc.QuantisedUniform() * 100.0))] += 1.0;
  }
  const std::vector<double> expected(100, kDraws / 100.0);
  EXPECT_LT(ChiSquare(observed, expected), ChiSquareBound(99));
}

TEST_F(Generator, UniformCountsAreBinomial) {
  RandContainer rc;
  UseFullPeriodGenerator(rc);
  constexpr int kN = 400;
  constexpr double kP = 0.3;
  const std::vector<std::int32_t> counts = rc.UniformCounts(kP, kN);
  ASSERT_EQ(counts.size(), static_cast<std::size_t>(kN));
  double sum = 0.0;
  double squares = 0.0;
  for (const std::int32_t c : counts) {
    ASSERT_GE(c, 0);
    ASSERT_LE(c, kN);
    sum += c;
    squares += double(c) * c;
  }
  // Each count is Binomial(400, 0.3): mean 120, variance 84. The mean of
  // 400 counts has a deviation of sqrt(84 / 400); the sample variance one
  // of about 84 * sqrt(2 / 399).
  const double mean = sum / kN;
  const double variance = squares / kN - mean * mean;
  EXPECT_NEAR(mean, kN * kP, 5.0 * std::sqrt(84.0 / kN));
  EXPECT_NEAR(variance, 84.0, 5.0 * 84.0 * std::sqrt(2.0 / (kN - 1)));
}

TEST_F(Generator, UniformCountsAtTheEdgesOfTheProbability) {
  RandContainer rc;
  rc.Seed();
  EXPECT_EQ(rc.UniformCounts(1.0, 50), std::vector<std::int32_t>(50, 50));
  EXPECT_EQ(rc.UniformCounts(-0.1, 50), std::vector<std::int32_t>(50, 0));
  EXPECT_TRUE(rc.UniformCounts(0.5, 0).empty());
}

// Draws n values and sorts them into bins by the target CDF: every bin has
// the expected count n / bins.
void ExpectFollowsCdf(const std::function<double()>& draw, const std::function<double(double)>& cdf,
                      int n, int bins) {
  std::vector<double> observed(bins, 0.0);
  for (int i = 0; i < n; ++i) {
    const double x = draw();
    ASSERT_TRUE(std::isfinite(x)) << x;
    int bin = static_cast<int>(cdf(x) * bins);
    if (bin >= bins) bin = bins - 1;
    observed[bin] += 1.0;
  }
  const std::vector<double> expected(bins, double(n) / bins);
  EXPECT_LT(ChiSquare(observed, expected), ChiSquareBound(bins - 1));
}

TEST_F(Generator, NormalDeviatesFollowTheStandardNormalLaw) {
  RandContainer rc;
  UseFullPeriodGenerator(rc);
  ExpectFollowsCdf([&] { return rc.NormalDeviate(); },
                   [](double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }, 100000, 20);

  constexpr int kN = 100000;
  double sum = 0.0;
  double squares = 0.0;
  for (int i = 0; i < kN; ++i) {
    const double x = rc.NormalDeviate();
    sum += x;
    squares += x * x;
  }
  const double mean = sum / kN;
  EXPECT_NEAR(mean, 0.0, 5.0 / std::sqrt(kN));
  EXPECT_NEAR(squares / kN - mean * mean, 1.0, 5.0 * std::sqrt(2.0 / kN));
}

TEST_F(Generator, GammaDeviatesFollowTheGammaLaw) {
  RandContainer rc;
  UseFullPeriodGenerator(rc);
  // Order 1 is the exponential law (and takes the branch without the
  // logarithm); order 3 has the CDF 1 - e^-x (1 + x + x^2 / 2).
  ExpectFollowsCdf([&] { return rc.GammaDeviate(1.0); },
                   [](double x) { return 1.0 - std::exp(-x); }, 100000, 20);
  ExpectFollowsCdf([&] { return rc.GammaDeviate(3.0); },
                   [](double x) { return 1.0 - std::exp(-x) * (1.0 + x + x * x / 2.0); }, 100000,
                   20);

  // Other orders by mean a and variance a; the sample variance of a gamma
  // law deviates by sqrt((2a^2 + 6a) / n).
  for (const double a : {2.5, 10.0}) {
    SCOPED_TRACE(a);
    constexpr int kN = 100000;
    double sum = 0.0;
    double squares = 0.0;
    for (int i = 0; i < kN; ++i) {
      const double x = rc.GammaDeviate(a);
      ASSERT_GT(x, 0.0);
      sum += x;
      squares += x * x;
    }
    const double mean = sum / kN;
    EXPECT_NEAR(mean, a, 5.0 * std::sqrt(a / kN));
    EXPECT_NEAR(squares / kN - mean * mean, a, 5.0 * std::sqrt((2 * a * a + 6 * a) / kN));
  }
}

TEST_F(Generator, GeometricDeviatesFollowTheGeometricLaw) {
  struct Case {
    double p;
    int tail;  // values from here on share the last bin
  };
  for (const Case c : {Case{0.3, 15}, Case{0.9, 4}}) {
    SCOPED_TRACE(c.p);
    RandContainer rc;
    UseFullPeriodGenerator(rc);
    constexpr int kN = 100000;
    std::vector<double> observed(c.tail + 1, 0.0);
    for (int i = 0; i < kN; ++i) {
      const int x = rc.GeometricDeviate(c.p);
      ASSERT_GE(x, 0);
      observed[x < c.tail ? x : c.tail] += 1.0;
    }
    // P(X = k) = p (1 - p)^k; P(X >= tail) = (1 - p)^tail.
    std::vector<double> expected(c.tail + 1);
    for (int k = 0; k < c.tail; ++k) expected[k] = kN * c.p * std::pow(1.0 - c.p, k);
    expected[c.tail] = kN * std::pow(1.0 - c.p, c.tail);
    EXPECT_LT(ChiSquare(observed, expected), ChiSquareBound(c.tail));
  }
}

// The deviates at the program's default resolution take the logarithm of
// no zero and give finite values.
TEST_F(Generator, DeviatesAtTheDefaultParametersAreFinite) {
  RandContainer rc;
  rc.Seed();
  for (int i = 0; i < 20000; ++i) {
    ASSERT_TRUE(std::isfinite(rc.NormalDeviate()));
    const double g = rc.GammaDeviate(1.0);
    ASSERT_TRUE(std::isfinite(g) && g > 0.0);
    ASSERT_GE(rc.GeometricDeviate(0.5), 0);
  }
}

std::string Outcome(const std::function<double()>& draw) {
  try {
    return std::to_string(draw());
  } catch (const AException& e) {
    return e.message;
  }
}

// Parameters under which the draws cannot be accepted end with an error
// instead of looping for ever.
TEST_F(Generator, DeviatesThatCanNeverBeAcceptedRaiseAnError) {
  const std::string stuck = kGeneratorStuckMessage;
  struct Case {
    const char* name;
    std::int32_t resolution, modulus, increment, state;
    bool geometricWorks;  // a draw of 0.5 gives ln 0.5 / ln 0.5 = 1
  };
  const Case cases[] = {
      {"resolution 1: every draw is 0", 1, 2147483647, 59346533, 5, false},
      {"resolution 2: draws of 0 and 0.5 only", 2, 2147483647, 59346533, 5, true},
      {"modulus 1: every step is 0", 1000, 1, 59346533, 5, false},
      {"increment 0 from state 0: the step stays at 0", 1000, 2147483647, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RandContainer rc;
    rc.resolution = c.resolution;
    rc.modulus = c.modulus;
    rc.increment = c.increment;
    rc.state = c.state;
    EXPECT_EQ(Outcome([&] { return rc.NormalDeviate(); }), stuck);
    EXPECT_EQ(Outcome([&] { return rc.GammaDeviate(1.0); }), stuck);
    EXPECT_EQ(Outcome([&] { return double(rc.GeometricDeviate(0.5)); }),
              c.geometricWorks ? std::to_string(1.0) : stuck);
  }
}

// At resolution 2 the draws are 0 and 0.5. For order 2, u = 0 gives
// x = a - 1 = 1 with weight e = 1, accepted by either w; u = 0.5 is the
// pole of tan(pi u), about 1.6e16, whose weight is 0 and which must never be
// returned.
TEST_F(Generator, GammaDeviateNeverReturnsThePole) {
  RandContainer rc;
  rc.Seed();
  rc.resolution = 2;
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(rc.GammaDeviate(2.0), 1.0);
}

// A step of 5001 modulo 10000 from state 9998 draws u = 0.4999, then w = 0.
// tan(pi * 0.4999) is about 3183, whose weight e^-3183 (3183^2 + 1)
// underflows to 0: a draw of w = 0 must not accept it. The next draws are
// 0.5001 (x < 0, drawn again) and 0.0002 with w = 0.5003, which accepts
// x = tan(0.0002 pi), up to the rounding of computing it as y + a - 1.
TEST_F(Generator, GammaDeviateRejectsAWeightOfZero) {
  RandContainer rc;
  rc.modulus = 10000;
  rc.resolution = 10000;
  rc.multiplier = 1;
  rc.increment = 5001;
  rc.state = 9998;
  EXPECT_NEAR(rc.GammaDeviate(1.0), std::tan(3.141592653589793 * 0.0002), 1e-15);
}

}  // namespace
