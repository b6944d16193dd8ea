// The Pearson test without widgets: the percent-point table the build
// generates, its reader, the lookup with the exact points for many degrees
// of freedom, the statistic V with its merged end intervals, and the rate
// at which the whole test rejects true hypotheses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/tests/TestFiles.h"
#include "statistics/Pearson.h"

namespace {

using stats::PercentLevelCount;
using stats::PercentPointTable;

constexpr double kLevels[PercentLevelCount] = {0.999, 0.995, 0.99, 0.98, 0.975, 0.95, 0.9,
                                               0.8,   0.75,  0.7,  0.5,  0.3,   0.25, 0.2,
                                               0.1,   0.05,  0.025, 0.02, 0.01, 0.005, 0.001};

// The chi-square values exceeded with the probabilities kLevels, computed
// once at 40 digits with mpmath 1.3.0 (the inverse of the regularised upper
// incomplete gamma function; scipy.stats.chi2.isf gives the same):
//   f = lambda x: gammainc(r/2, x/2, inf, regularized=True) - a
//   bisection on f, then findroot(f, x); printed with nstr(x, 12)
const struct {
  int r;
  double points[PercentLevelCount];
} kReference[] = {
    {1, {1.57079714926e-6, 3.92704222205e-5, 0.00015708785791, 0.000628450161284,
         0.000982069117175, 0.00393214000002, 0.0157907740934, 0.0641847546673, 0.101531044268,
         0.148471861833, 0.45493642312, 1.07419417086, 1.32330369693, 1.64237441515,
         2.7055434541, 3.84145882069, 5.02388618731, 5.41189443105, 6.63489660102, 7.87943857662,
         10.8275661707}},
    {2, {0.00200100066717, 0.0100250836471, 0.020100671707, 0.040405414635, 0.0506356159686,
         0.102586588775, 0.210721031316, 0.446287102628, 0.575364144904, 0.713349887877,
         1.38629436112, 2.40794560865, 2.77258872224, 3.21887582487, 4.60517018599,
         5.99146454711, 7.37775890823, 7.82404601086, 9.21034037198, 10.5966347331,
         13.815510558}},
    {5, {0.210212602629, 0.411741903832, 0.554298076728, 0.751888934779, 0.831211613487,
         1.14547622606, 1.61030798696, 2.34253430584, 2.67460280943, 2.99990813276, 4.3514601911,
         6.06442998415, 6.62567976383, 7.28927612665, 9.23635689978, 11.0704976935,
         12.832501994, 13.388222599, 15.0862724694, 16.7496023436, 20.5150056524}},
    {10, {1.47874346384, 2.1558564813, 2.55821216019, 3.05905141087, 3.24697278024,
          3.94029913612, 4.86518205193, 6.17907925604, 6.73720077195, 7.26721816593,
          9.34181776559, 11.7807226274, 12.5488613969, 13.441957575, 15.9871791721,
          18.3070380533, 20.4831773508, 21.1607675413, 23.209251159, 25.188179572,
          29.5882984451}},
    {30, {11.5879510456, 13.7867198595, 14.9534565285, 16.3061747167, 16.7907722656,
          18.492660982, 20.5992346146, 23.3641145738, 24.4776076649, 25.5077585539,
          29.3360315167, 33.5302329266, 34.7997425191, 36.2501867755, 40.2560237387,
          43.7729718257, 46.9792422437, 47.961802818, 50.8921813115, 53.6719619302,
          59.7030643044}},
    {99, {61.1365062104, 66.5101053017, 69.2298903639, 72.2879584066, 73.3610801913,
          77.0463318638, 81.449252751, 87.0052119109, 89.1812145665, 91.1662652273,
          98.3341373345, 105.868453772, 108.093258575, 110.606846795, 117.406883187,
          123.225221453, 128.421988644, 129.995833724, 134.641616856, 138.986783451,
          148.230359165}},
};

// The generated file as the build wrote it.
std::string GeneratedText() {
  const auto bytes = vxtest::ReadBytes(VEXORA_PERCENT_POINTS_FILE);
  EXPECT_TRUE(bytes) << VEXORA_PERCENT_POINTS_FILE;
  return bytes.value_or("");
}

// The words of a line.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
    const std::size_t end = line.find(' ', at);
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// How many significant digits a number's text writes.
int SignificantDigits(const std::string& word) {
  std::string mantissa = word.substr(0, word.find_first_of("eE"));
  std::string digits;
  for (char c : mantissa)
    if (c >= '0' && c <= '9') digits += c;
  digits.erase(0, digits.find_first_not_of('0'));
  return static_cast<int>(digits.size());
}

TEST(PercentPointFile, GeneratedWithTheLevelsAndTheExactPointsToTheDigitsWritten) {
  const std::string text = GeneratedText();
  std::vector<std::vector<std::string>> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "every line ends";
    lines.push_back(Words(text.substr(at, end - at)));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 100u);
  for (const auto& line : lines) {
    ASSERT_EQ(line.size(), 21u);
    for (const std::string& word : line) EXPECT_LE(SignificantDigits(word), 6) << word;
  }

  const std::optional<PercentPointTable> table = stats::ReadPercentPoints(text);
  ASSERT_TRUE(table);
  for (int j = 0; j < PercentLevelCount; ++j) EXPECT_EQ((*table)[0][j], kLevels[j]);
  for (const auto& row : kReference) {
    for (int j = 0; j < PercentLevelCount; ++j) {
      const double exact = row.points[j];
      // Half a unit of the sixth significant digit.
      const double unit = std::pow(10.0, std::floor(std::log10(exact)) - 5);
      EXPECT_LE(std::fabs((*table)[row.r][j] - exact), 0.5 * unit * (1 + 1e-9))
          << "r = " << row.r << ", alpha = " << kLevels[j] << ": " << lines[row.r][j];
    }
  }
  // The levels decrease and every row increases along the columns.
  for (std::size_t r = 0; r < table->size(); ++r)
    for (int j = 1; j < PercentLevelCount; ++j) {
      if (r == 0) EXPECT_LT((*table)[r][j], (*table)[r][j - 1]) << j;
      else EXPECT_GT((*table)[r][j], (*table)[r][j - 1]) << "row " << r << ", column " << j;
    }
}

// A table text of `count` numbers: n's value is n + 1.
std::string Numbers(int count, const std::string& separator = " ") {
  std::string text;
  for (int n = 0; n < count; ++n) text += std::to_string(n + 1) + ".5" + separator;
  return text;
}

TEST(PercentPointFile, ReadInAnyLayoutUpToTheLastNeededNumber) {
  // Blanks, tabs and line breaks in any arrangement; exponents; anything
  // after the 2100th number is ignored.
  std::string text = "\r\n\t " + Numbers(2099, " \t\r\n  ") + "2.1e3   garbage , 7 x";
  std::optional<PercentPointTable> table = stats::ReadPercentPoints(text);
  ASSERT_TRUE(table);
  ASSERT_EQ(table->size(), 100u);
  EXPECT_EQ((*table)[0][0], 1.5);
  EXPECT_EQ((*table)[1][0], 22.5);
  EXPECT_EQ((*table)[99][19], 2099.5);
  EXPECT_EQ((*table)[99][20], 2100);

  const struct {
    std::string text;
    const char* why;
  } damaged[] = {
      {"", "empty"},
      {Numbers(2099), "one number short"},
      {Numbers(1000) + "abc " + Numbers(1100), "a word that is no number"},
      {Numbers(1000) + "1,5 " + Numbers(1100), "a decimal comma"},
      {Numbers(1000) + "12abc " + Numbers(1100), "a number followed by text"},
      {Numbers(1000) + "inf " + Numbers(1100), "inf"},
      {Numbers(1000) + "nan " + Numbers(1100), "nan"},
      {Numbers(1000) + "0x10 " + Numbers(1100), "hexadecimal"},
      {Numbers(1000) + "1e999 " + Numbers(1100), "beyond the doubles"},
  };
  for (const auto& d : damaged) EXPECT_FALSE(stats::ReadPercentPoints(d.text)) << d.why;
}

// A table whose row r holds r + j / 100 in column j.
PercentPointTable SmallTable() {
  PercentPointTable table(stats::PercentRowCount);
  for (int j = 0; j < PercentLevelCount; ++j) table[0][j] = kLevels[j];
  for (int r = 1; r < stats::PercentRowCount; ++r)
    for (int j = 0; j < PercentLevelCount; ++j) table[r][j] = r + j / 100.0;
  return table;
}

TEST(PercentPointLookup, FindsTheFirstPointNotBelowV) {
  const PercentPointTable table = SmallTable();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    std::int64_t r;
    double v;
    int column;
    double current, previous;
  } cases[] = {
      {3, 0, 0, 0.999, 1},          // a perfect fit: at or below the first point
      {3, 3, 0, 0.999, 1},          // exactly the first point
      {3, 3.005, 1, 0.995, 0.999},  // between the first two
      {3, 3.15, 15, 0.05, 0.1},     // exactly a point
      {3, 3.2, 20, 0.001, 0.005},   // the last point
      {3, 3.21, 21, 0, 0.001},      // beyond every point
      {3, inf, 21, 0, 0.001},       // an interval of probability 0 holding values
      {3, nan, 21, 0, 0.001},       // no point is passed by NaN
      {99, 99.1, 10, 0.5, 0.7},     // the last row of the table
  };
  for (const auto& c : cases) {
    const stats::PercentPointLookup at = stats::LookUpPercentPoint(table, c.r, c.v);
    EXPECT_EQ(at.Column, c.column) << c.r << " " << c.v;
    EXPECT_EQ(at.Current, c.current) << c.r << " " << c.v;
    EXPECT_EQ(at.Previous, c.previous) << c.r << " " << c.v;
  }
}

TEST(PercentPointLookup, VerdictsAtEveryKindOfLevel) {
  using stats::Verdict;
  const struct {
    double current, previous, p;
    Verdict verdict;
  } cases[] = {
      {0.05, 0.1, 0.05, Verdict::Stands},      // p equal to the level reached
      {0.025, 0.05, 0.05, Verdict::Rejected},  // p equal to the level passed
      {0.025, 0.05, 0.03, Verdict::Undecided},
      {0.05, 0.1, 0.03, Verdict::Stands},
      {0.999, 1, 0.05, Verdict::Stands},       // a good fit stands
      {0, 0.001, 0.05, Verdict::Rejected},     // beyond every point
      {0, 0.001, 0, Verdict::Stands},          // p = 0 never rejects
      {0.999, 1, 1, Verdict::Rejected},        // p = 1 always rejects
  };
  for (const auto& c : cases)
    EXPECT_EQ(stats::PearsonVerdict({0, c.current, c.previous}, c.p), c.verdict)
        << c.current << " " << c.previous << " " << c.p;
}

// For r of 100 and more the points are the exact quantiles at the levels
// of row 0, as the table's are for smaller r. References computed once at
// 40 digits with mpmath 1.2.1: bisection on
//   f = lambda x: gammainc(r/2, x/2, inf, regularized=True) - alpha
// then findroot(f, x); printed with nstr(x, 15).
TEST(PercentPointLookup, ExactPointsForManyDegreesOfFreedom) {
  const struct {
    std::int64_t r;
    double points[PercentLevelCount];
  } rows[] = {
      {100, {61.9179392069366, 67.3275633054792, 70.0648949253998, 73.1421829351888,
             74.2219274749237, 77.9294651650173, 82.3581358123571, 87.945335922751,
             90.1332197463393, 92.1289443388967, 99.3341292359885, 106.905760653845,
             109.141241070081, 111.66671315829, 118.498003811062, 124.342113404004,
             129.561197185837, 131.141676866491, 135.806723171027, 140.169489442314,
             149.449252779039}},
      {119, {76.9546691822038, 83.0181546100033, 86.0738276848961, 89.4997341979653,
             90.6995866743376, 94.8112369393081, 99.7067333606213, 105.860209108412,
             108.263430639279, 110.452605485142, 118.334001382597, 126.581878367105,
             129.010835571679, 131.751687985067, 139.149464377303, 145.460740224765,
             151.084419340813, 152.785194009926, 157.799541160162, 162.481487884538,
             172.417681602179}},
      {1000, {867.479082607277, 888.563523181468, 898.912446929613, 910.312670687036,
              914.257153799259, 927.594363020979, 943.132562342892, 962.180309198693,
              969.483554993842, 976.073591257774, 999.333412403381, 1022.95987347189,
              1029.78981408886, 1037.43088677862, 1057.72390138161, 1074.67944880344,
              1089.53091277491, 1093.97718092915, 1106.96899435222, 1118.94806632319,
              1143.91709261968}},
      {100000, {98623.7038163696, 98851.81093911, 98962.5677782902, 99083.6822380997,
                99125.3733006474, 99265.5378781606, 99427.3026718767, 99623.4224090284,
                99697.996735383, 99764.9985020361, 99999.3333341235, 100234.034827195,
                100301.276514386, 100376.188693648, 100573.553826989, 100736.736177319,
                100878.415305666, 100920.608268077, 101043.314736778, 101155.702240308,
                101387.695532529}},
  };
  const PercentPointTable table = SmallTable();
  for (const auto& row : rows)
    for (int j = 0; j < PercentLevelCount; ++j) {
      // Just below a point V falls at it, just above past it.
      const double point = row.points[j];
      EXPECT_EQ(stats::LookUpPercentPoint(table, row.r, point * (1 - 1e-12)).Column, j)
          << "r = " << row.r << ", alpha = " << kLevels[j];
      EXPECT_EQ(stats::LookUpPercentPoint(table, row.r, point * (1 + 1e-12)).Column, j + 1)
          << "r = " << row.r << ", alpha = " << kLevels[j];
    }
  // r = 99 is the table's own row.
  EXPECT_EQ(stats::LookUpPercentPoint(table, 99, 99.15).Column, 15);
}

TEST(PearsonStatistic, UniformCounts) {
  stats::Hypothesis uniform;
  // 0, 1, 2, 3 in two intervals: two values in each, V = 0.
  const std::vector<double> four = {0, 1, 2, 3};
  EXPECT_EQ(stats::PearsonStatistic(four, stats::MakeBins(0, 3, 2), uniform).V, 0);
  // 3 and 1 of 4: (3 - 2)^2 / 2 + (1 - 2)^2 / 2 = 1. Every interval counts,
  // however few values it expects.
  const std::vector<double> skewed = {0, 0.5, 1, 3};
  const stats::PearsonResult result =
      stats::PearsonStatistic(skewed, stats::MakeBins(0, 3, 2), uniform);
  EXPECT_DOUBLE_EQ(result.V, 1);
  EXPECT_EQ(result.Intervals, 2);
  // A range beyond the largest double still has equal probabilities.
  const double big = std::numeric_limits<double>::max();
  const std::vector<double> wide = {-big, big};
  EXPECT_DOUBLE_EQ(stats::PearsonStatistic(wide, stats::MakeBins(-big, big, 2), uniform).V, 0);
}

// Values at the middles of count.size() equal intervals of [min, max],
// counts[i] of them in interval i; the first is min and the last max, so
// the sample's range is [min, max].
std::vector<double> InIntervals(double min, double max, const std::vector<int>& counts) {
  const double width = (max - min) / static_cast<double>(counts.size());
  std::vector<double> values;
  for (std::size_t i = 0; i < counts.size(); ++i)
    for (int n = 0; n < counts[i]; ++n) values.push_back(min + (i + 0.5) * width);
  values.front() = min;
  values.back() = max;
  return values;
}

// V with the first interval taking F(x(1)) and the last 1 - F(x(k - 1)),
// and end intervals expecting fewer than 5 values merged into their
// neighbours. References computed once at 40 digits with mpmath 1.2.1
// over the double interval ends min + i * width:
//   V = sum(mpf(c)**2 / p for c, p in zip(counts, ps)) / N - N
//   ps for [0.2, 3] in 4: [F(x1), F(x2) - F(x1), F(x3) - F(x2), 1 - F(x3)]
//   with F = ncdf(x, 1.5, 0.8), -expm1(-x / 1.5), gammainc(2, 0, x,
//   regularized=True), atan(x) / pi + 1/2; under ncdf(x) the merged ends
//   add their p and counts while N p < 5.
TEST(PearsonStatistic, TailsInTheEndIntervalsAndTooFewExpectedMerged) {
  stats::Hypothesis h;
  h.Mean = 1.5;
  h.Deviation = 0.8;
  h.Order = 2;
  const struct {
    int distribution;
    double mean, deviation, min, max;
    std::vector<int> counts;
    double v;
    int intervals;
  } cases[] = {
      // N = 400: every end expects enough.
      {stats::Normal, 1.5, 0.8, 0.2, 3, {100, 150, 50, 100}, 63.409450893690115, 4},
      {stats::Exponential, 1.5, 1, 0.2, 3, {100, 150, 50, 100}, 94.797376581846575, 4},
      {stats::Gamma, 0, 1, 0.2, 3, {100, 150, 50, 100}, 44.872859005469314, 4},
      {stats::Cauchy, 0, 1, 0.2, 3, {100, 150, 50, 100}, 590.36192261868633, 4},
      // N(0, 1) over [-3, 3]: each end interval of 6 expects 2.3 and joins
      // its neighbour; of 12, the ends expect 0.5 and 1.8 and two join.
      {stats::Normal, 0, 1, -3, 3, {2, 14, 34, 34, 14, 2}, 0.0033391266010192318, 4},
      {stats::Normal, 0, 1, -3, 3, {1, 1, 2, 4, 9, 15, 19, 15, 9, 4, 1, 1}, 4.6383412361596059, 8},
      // Four values: every interval joins the last, V = 0.
      {stats::Normal, 0, 1, -3, 3, {1, 1, 1, 1}, 0, 1},
      // Cauchy over [-1, 1] in 2: each end expects 10 * 0.5 = 5 exactly
      // (the halves of pi compute exactly) and stays alone; only fewer
      // than 5 joins.
      {stats::Cauchy, 0, 1, -1, 1, {4, 6}, 0.4, 2},
  };
  for (const auto& c : cases) {
    h.Distribution = c.distribution;
    h.Mean = c.mean;
    h.Deviation = c.deviation;
    const std::vector<double> sample = InIntervals(c.min, c.max, c.counts);
    const stats::Bins bins = stats::SampleBins(sample, static_cast<std::int32_t>(c.counts.size()));
    const stats::PearsonResult result = stats::PearsonStatistic(sample, bins, h);
    EXPECT_NEAR(result.V, c.v, 1e-12 * c.v + 1e-13) << c.distribution << " " << c.counts.size();
    EXPECT_EQ(result.Intervals, c.intervals) << c.distribution << " " << c.counts.size();
  }
}

TEST(PearsonStatistic, EmptyIntervalsAddNothingEvenWithProbabilityZero) {
  // Poisson with the mean 1 over [1, 3.5] in 5 intervals of 0.5: only
  // [1, 1.5), [2, 2.5) and [3, 3.5] hold a whole number, so [1.5, 2) and
  // [2.5, 3) have the probability 0. With the tails the others have
  // P(X <= 1) = 2 / e, P(X = 2) = 1 / (2 e) and P(X >= 3) = 1 - 2.5 / e.
  stats::Hypothesis poisson;
  poisson.Distribution = stats::Poisson;
  poisson.Mean = 1;
  const stats::Bins bins = stats::MakeBins(1, 3.5, 5);
  // 32 values in each interval of positive probability, none elsewhere;
  // the last expects 7.7, enough to stand alone.
  std::vector<double> fitting;
  for (int i = 0; i < 16; ++i) fitting.insert(fitting.end(), {1, 1.2, 2, 2.3, 3.5, 3.1});
  const double e = std::exp(1.0);
  const stats::PearsonResult result = stats::PearsonStatistic(fitting, bins, poisson);
  EXPECT_NEAR(result.V, 1024 * (e / 2 + 2 * e + 1 / (1 - 2.5 / e)) / 96 - 96, 1e-11);
  EXPECT_EQ(result.Intervals, 5);
  // A value in an interval of probability 0 makes V infinite.
  fitting.push_back(1.7);
  EXPECT_EQ(stats::PearsonStatistic(fitting, bins, poisson).V,
            std::numeric_limits<double>::infinity());
}

// The whole test on samples of the hypothesis itself rejects it at the
// level p about as often as p says: 500 samples of 1000 values, k = 16,
// m = 1, p = 0.05, at most 7 % rejected ("Ничего нельзя сказать" is not a
// rejection). Counting the range's probabilities only, and the end
// intervals that expect 2 or 3 values, rejected the normal one 20 % of the
// time.
TEST(PearsonStatistic, RejectsATrueHypothesisAboutAsOftenAsTheLevelSays) {
  const std::optional<PercentPointTable> table = stats::ReadPercentPoints(GeneratedText());
  ASSERT_TRUE(table);
  for (const int distribution : {stats::Normal, stats::Uniform}) {
    std::mt19937 engine(43);
    std::normal_distribution<double> normal;
    std::uniform_real_distribution<double> uniform;
    stats::Hypothesis h;
    h.Distribution = distribution;
    h.Mean = 0;
    h.Deviation = 1;
    int rejected = 0;
    constexpr int kSamples = 500;
    std::vector<double> sample(1000);
    for (int s = 0; s < kSamples; ++s) {
      for (double& x : sample) x = distribution == stats::Normal ? normal(engine) : uniform(engine);
      const stats::PearsonResult result =
          stats::PearsonStatistic(sample, stats::SampleBins(sample, 16), h);
      const stats::PercentPointLookup at =
          stats::LookUpPercentPoint(*table, result.Intervals - 1, result.V);
      if (stats::PearsonVerdict(at, 0.05) == stats::Verdict::Rejected) ++rejected;
    }
    EXPECT_LE(rejected, 0.07 * kSamples) << "distribution " << distribution;
  }
}

}  // namespace
