// The sample generators without widgets: the validation, each source's
// ranges and steps under a fixed clock, the portions of the partition
// generator, the rejection stops and the bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/OutputFormat.h"
#include "engine/Tables.h"
#include "platform/AException.h"
#include "platform/FloatFormat.h"
#include "platform/Random.h"
#include "settings/Notice.h"
#include "statistics/Generators.h"
#include "statistics/SampleText.h"

namespace {

using stats::GeneratorFields;
using stats::SampleGenerator;

// Expected messages are compared with AException::message as whole strings, so a reworded message
// in the generators has to be reworded here too.
constexpr const char* kMissing = "Заполнены не все необходимые поля";
constexpr const char* kBadCount = "Недопустимое количество элементов";
constexpr const char* kBadInterval = "Недопустимый интервал распределения случайной величины";

// The sample text as the page keeps it, and every write.
class TextSink : public stats::SampleSink {
 public:
  // Leaves portions alone: sizes recorded by earlier runs stay until a test empties the vector
  // itself.
  void Clear() override {
    text.clear();
    ++clears;
  }
  // The values become text at once, in whatever output format and separators are in force during
  // the call. Each call adds one entry to portions, which is how the tests see how a sample was
  // split.
  void Write(const std::vector<double>& values, bool integers) override {
    text += stats::SampleLines(values, integers);
    portions.push_back(static_cast<int>(values.size()));
  }
  // Relies on every line ending in '\n', since the next line is taken to start at end + 1.
  // "1\n2\n" gives "1" and "2"; an empty text gives no lines.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }
  // Parses the written text back, so the tests see the numbers with the precision the lines keep,
  // not the doubles the generator drew. Comparisons on fractions therefore need a tolerance.
  std::vector<double> Values() const { return stats::ReadSampleValues(text); }

  std::string text;
  int clears = 0;
  std::vector<int> portions;
};

class GeneratorsTest : public ::testing::Test {
 protected:
  // The clocks are replaced before random.Seed(), so a seed taken from the time is the same in
  // each test run. The separators and OutputFormat are global and are set to known values here
  // because some tests change them.
  void SetUp() override {
    InitEngineLists();
    vx::SetClockSeconds([] { return std::int64_t{1700000000}; });
    vx::SetClockMilliseconds([] { return std::int64_t{43210000}; });
    vx::SetNumberSeparators('.');
    OutputFormat = OutputFormatSettings{};
    // The handler captures this fixture, so it must not outlive it; TearDown removes it.
    SetNoticeHandler([this](const std::string& text) { notices.push_back(text); });
    random.Seed();
  }
  // Undoes the global changes of SetUp and of the test body, so that the next test does not
  // inherit a ',' separator, a fixed format or the frozen clocks.
  void TearDown() override {
    SetNoticeHandler(nullptr);
    OutputFormat = OutputFormatSettings{};
    vx::SetNumberSeparators('.');
    vx::SetClockSeconds(nullptr);
    vx::SetClockMilliseconds(nullptr);
    FreeEngineLists();
  }

  // Runs the command of the distribution with the fields; the failure's
  // text, or "" when it succeeded.
  std::string Run(int index, const GeneratorFields& fields) {
    try {
      // The generator object lives for this call only. Whatever one run leaves for the next is in
      // settings, random and sink, so a test can change settings between runs and let the random
      // sequence go on.
      SampleGenerator(settings, random, sink).GenerateSample(index, fields);
    } catch (const AException& e) {
      // Only AException is turned into a text; another exception type leaves Run and fails the
      // test.
      return e.message;
    }
    return "";
  }
  static GeneratorFields Fields(const std::string& n, const std::string& a, const std::string& b,
                                const std::string& parameter = "") {
    GeneratorFields f;
    f.Count = n;
    f.From = a;
    f.To = b;
    f.Parameter = parameter;
    return f;
  }
  static GeneratorFields NormalFields(const std::string& n, const std::string& a,
                                      const std::string& b, const std::string& mean,
                                      const std::string& deviation) {
    GeneratorFields f = Fields(n, a, b);
    f.Mean = mean;
    f.Deviation = deviation;
    return f;
  }

  // gtest builds a new fixture for each test, so every test begins with default settings and an
  // empty sink. Within a test a changed setting stays in force for the later runs.
  stats::GeneratorSettings settings;
  RandContainer random;
  TextSink sink;
  std::vector<std::string> notices;
};

TEST_F(GeneratorsTest, TheFieldsAreCheckedInOrderBeforeAnythingIsCleared) {
  struct Case {
    int index;
    GeneratorFields fields;
    const char* message;
  };
  // Where a row has two faults, the expected message shows which check comes first: the normal row
  // with the interval 1 to 0 and the deviation -1 reports the interval. Binomial and Poisson rows
  // leave the interval blank and still get as far as the parameter checks, and 10001 is already
  // too many for the binomial generator.
  const Case cases[] = {
      {stats::Uniform, Fields("", "0", "1"), kMissing},
      {stats::Uniform, Fields("5", "", "1"), kMissing},
      {stats::Uniform, Fields("5", "0", ""), kMissing},
      // The count is looked at before the parameter.
      {stats::Exponential, Fields("0", "0", "1", ""), kBadCount},
      {stats::Uniform, Fields("-3", "0", "1"), kBadCount},
      {stats::Uniform, Fields("abc", "0", "1"), kBadCount},
      {stats::Uniform, Fields("1000001", "0", "1"), kBadCount},
      {stats::Binomial, Fields("10001", "", "", "0.5"), kBadCount},
      {stats::Exponential, Fields("5", "0", "1", ""), kMissing},
      {stats::Gamma, Fields("5", "0", "1", ""), kMissing},
      {stats::Geometric, Fields("5", "0", "1", ""), kMissing},
      {stats::Binomial, Fields("5", "", "", ""), kMissing},
      {stats::Poisson, Fields("5", "", "", ""), kMissing},
      {stats::UserDefined, Fields("5", "0", "1", ""), kMissing},
      {stats::Normal, NormalFields("5", "0", "1", "", "1"), kMissing},
      {stats::Normal, NormalFields("5", "0", "1", "0", ""), kMissing},
      // The generators' own checks.
      {stats::Uniform, Fields("5", "3", "3"), kBadInterval},
      {stats::Uniform, Fields("5", "0.5", "0.9"), kBadInterval},  // both read as 0
      {stats::Normal, NormalFields("5", "0", "1", "0", "0"), "Недопустимое среднеквадратическое отклонение"},
      {stats::Normal, NormalFields("5", "1", "0", "0", "-1"), kBadInterval},
      {stats::Exponential, Fields("5", "0", "1", "-1"), "Недопустимое математическое ожидание"},
      {stats::Gamma, Fields("5", "0", "1", "0,5"), "Недопустимый порядок распределения"},
      {stats::Geometric, Fields("5", "0", "1", "1"), "Недопустимая вероятность"},
      {stats::Binomial, Fields("5", "", "", "0"), "Недопустимая вероятность"},
      {stats::Poisson, Fields("5", "", "", "0"), "Недопустимое математическое ожидание"},
      {stats::Poisson, Fields("1000", "", "", "100001"), "Недопустимое математическое ожидание"},
      {stats::Cauchy, Fields("5", "2", "-2"), kBadInterval},
      {stats::UserDefined, Fields("5", "0", "1", "x+"), "Отсутствует правый операнд у оператора или аргумент функции"},
  };
  for (const Case& c : cases) {
    // A marker that any write or clear would change. It is set again for each case so that one
    // failure does not spill into the next.
    sink.text = "kept\n";
    EXPECT_EQ(Run(c.index, c.fields), c.message) << c.index << " '" << c.fields.Count << "'";
    EXPECT_EQ(sink.text, "kept\n") << c.index;
  }
  EXPECT_EQ(sink.clears, 0);
}

TEST_F(GeneratorsTest, TheIntervalIsReadAsIntegers) {
  settings.IntegerSamples = true;
  // 0.5 and 3.7 are read as 0 and 3, and the upper end is excluded, which leaves 0, 1 and 2. With
  // 300 draws each of the three is expected to turn up.
  ASSERT_EQ(Run(stats::Uniform, Fields("300", "0.5", "3.7")), "");
  const std::vector<double> values = sink.Values();
  EXPECT_EQ(std::set<double>(values.begin(), values.end()), (std::set<double>{0, 1, 2}));
}

TEST_F(GeneratorsTest, UniformIntegersOfEverySourceRunFromAToBMinusOne) {
  settings.IntegerSamples = true;
  for (int source = 0; source < 3; ++source) {
    settings.UniformGenerator = source;
    ASSERT_EQ(Run(stats::Uniform, Fields("1000", "1", "6")), "");
    const std::vector<std::string> lines = sink.Lines();
    // Exactly 1000 lines on every pass also shows that a run replaces the sample of the pass
    // before it, as AppendSample is left at its default.
    EXPECT_EQ(lines.size(), 1000u);
    std::set<std::string> seen(lines.begin(), lines.end());
    EXPECT_EQ(seen, (std::set<std::string>{"1", "2", "3", "4", "5"})) << source;
  }
  // The whole 32-bit range: b - a does not overflow.
  settings.UniformGenerator = 1;
  // Here b - a is 4294967295, more than a signed 32-bit integer holds. The two bounds below would
  // fail if the range collapsed or covered only one sign.
  ASSERT_EQ(Run(stats::Uniform, Fields("1000", "-2147483648", "2147483647")), "");
  const std::vector<double> values = sink.Values();
  EXPECT_LT(*std::min_element(values.begin(), values.end()), -1e9);
  EXPECT_GT(*std::max_element(values.begin(), values.end()), 1e9);
}

TEST_F(GeneratorsTest, UniformRealsStepByTheResolution) {
  struct Case {
    int source;
    std::int32_t resolution;
  };
  for (const Case c : {Case{0, 1000}, Case{1, 1000}, Case{2, 1000}, Case{1, 10}, Case{2, 4}}) {
    settings.UniformGenerator = c.source;
    // The resolution is the number of steps in a unit interval: with 4 the possible values are 0,
    // 0.25, 0.5 and 0.75. Multiplying a value by it must therefore give a whole number.
    random.resolution = c.resolution;
    ASSERT_EQ(Run(stats::Uniform, Fields("2000", "0", "1")), "");
    std::set<long long> steps;
    for (double x : sink.Values()) {
      const double scaled = x * c.resolution;
      EXPECT_NEAR(scaled, std::round(scaled), 1e-6) << x;
      steps.insert(std::llround(scaled));
    }
    // The set is ordered, so its first and last elements are the extreme steps. The last may be
    // resolution - 1 at most: the upper end 1 itself is not drawn.
    EXPECT_GE(*steps.begin(), 0);
    EXPECT_LE(*steps.rbegin(), c.resolution - 1);
    // Every step is reached where there are few.
    if (c.resolution <= 10) {
      EXPECT_EQ(steps.size(), static_cast<std::size_t>(c.resolution));
    }
  }
  // A wider interval: the whole part from the second draw.
  settings.UniformGenerator = 1;
  random.resolution = 1000;
  ASSERT_EQ(Run(stats::Uniform, Fields("2000", "-3", "4")), "");
  const std::vector<double> values = sink.Values();
  // The first two checks hold the values inside [-3, 4); the next two require values from the
  // outermost unit parts, so a whole part that never reaches its extremes would be noticed.
  EXPECT_GE(*std::min_element(values.begin(), values.end()), -3.0);
  EXPECT_LT(*std::max_element(values.begin(), values.end()), 4.0);
  EXPECT_LT(*std::min_element(values.begin(), values.end()), -2.0);
  EXPECT_GT(*std::max_element(values.begin(), values.end()), 3.0);
}

TEST_F(GeneratorsTest, ReseedingMakesTwoRunsInOneSecondAlikeForEveryMethod) {
  // (The additive source restarts its table but not its lags, so that its
  // samples differ; it is left out.)
  struct Case {
    int index;
    GeneratorFields fields;
    // The values for UniformGenerator, NormalGenerator and OtherGenerator, which choose the method
    // under test.
    int uniform, normal, other;
  };
  const Case cases[] = {
      {stats::Uniform, Fields("50", "0", "100"), 0, 0, 0},
      {stats::Uniform, Fields("50", "0", "100"), 1, 0, 0},
      {stats::Normal, NormalFields("50", "-10", "10", "0", "2"), 0, 0, 0},
      {stats::Normal, NormalFields("50", "-10", "10", "0", "2"), 0, 1, 0},
      {stats::Normal, NormalFields("50", "-10", "10", "0", "2"), 0, 2, 0},
      {stats::Exponential, Fields("50", "0", "10", "2"), 0, 0, 0},
      {stats::Exponential, Fields("50", "0", "10", "2"), 0, 0, 1},
      {stats::Gamma, Fields("50", "0", "20", "3"), 0, 0, 0},
      {stats::Cauchy, Fields("50", "-5", "5"), 0, 0, 0},
      {stats::Cauchy, Fields("50", "-5", "5"), 0, 0, 1},
      {stats::Geometric, Fields("50", "0", "20", "0.3"), 0, 0, 0},
      {stats::Binomial, Fields("50", "", "", "0.3"), 0, 0, 0},
      {stats::Poisson, Fields("50", "", "", "2"), 0, 0, 0},
      {stats::UserDefined, Fields("50", "0", "4", "t/8"), 0, 0, 0},
  };
  for (const Case& c : cases) {
    settings.UniformGenerator = c.uniform;
    settings.NormalGenerator = c.normal;
    settings.OtherGenerator = c.other;
    settings.ReseedEachRun = true;
    ASSERT_EQ(Run(c.index, c.fields), "") << c.index;
    const std::string first = sink.text;
    // Without this, two empty samples would pass as alike.
    EXPECT_FALSE(first.empty()) << c.index;
    ASSERT_EQ(Run(c.index, c.fields), "");
    EXPECT_EQ(sink.text, first) << c.index << " " << c.uniform << c.normal << c.other;
    // Without reseeding the sequence goes on.
    settings.ReseedEachRun = false;
    ASSERT_EQ(Run(c.index, c.fields), "");
    EXPECT_NE(sink.text, first) << c.index << " " << c.uniform << c.normal << c.other;
  }
}

TEST_F(GeneratorsTest, ValuesAreWrittenByTheOutputFormatOrAsIntegers) {
  settings.NormalGenerator = 1;
  OutputFormat.Notation = 2;  // fixed, 3 digits
  OutputFormat.DoubleDigits = 3;
  vx::SetNumberSeparators(',');
  ASSERT_EQ(Run(stats::Normal, NormalFields("20", "-10", "10", "0,5", "2")), "");
  for (const std::string& line : sink.Lines()) {
    // Must come before the next check: with a shorter line, size() - 4 could wrap round or point
    // at the wrong character. The shortest valid line has five characters, such as "0,500", whose
    // separator is the fourth from the end.
    ASSERT_GE(line.size(), 5u) << line;
    EXPECT_EQ(line[line.size() - 4], ',') << line;
  }
  settings.IntegerSamples = true;
  ASSERT_EQ(Run(stats::Normal, NormalFields("200", "-10", "10", "0", "3")), "");
  std::set<std::string> seen;
  for (const std::string& line : sink.Lines()) {
    EXPECT_EQ(line.find_first_not_of("-0123456789"), std::string::npos) << line;
    seen.insert(line);
  }
  // Truncated toward zero: -0.5 and 0.5 both give 0, so no "-0".
  EXPECT_EQ(seen.count("-0"), 0u);
  EXPECT_EQ(seen.count("0"), 1u);
}

TEST_F(GeneratorsTest, CountsAreIntegersWhateverTheSetting) {
  // The geometric generator counts from 0.
  ASSERT_EQ(Run(stats::Geometric, Fields("300", "0", "100", "0.5")), "");
  std::vector<double> values = sink.Values();
  EXPECT_EQ(*std::min_element(values.begin(), values.end()), 0.0);

  ASSERT_EQ(Run(stats::Binomial, Fields("40", "", "", "0.25")), "");
  for (const std::string& line : sink.Lines())
    EXPECT_EQ(line.find_first_not_of("0123456789"), std::string::npos) << line;
  values = sink.Values();
  // Stops the test here on a wrong size, since the maximum and the mean below assume 40 values.
  ASSERT_EQ(values.size(), 40u);
  // Each count is of 40 trials, the sample size.
  EXPECT_LE(*std::max_element(values.begin(), values.end()), 40.0);
  double sum = 0;
  for (double v : values) sum += v;
  // The expected count is 40 * 0.25 = 10. One count deviates by about 2.7, the mean of 40 by about
  // 0.43, so the tolerance of 2 is more than four deviations wide.
  EXPECT_NEAR(sum / 40, 10.0, 2.0);

  ASSERT_EQ(Run(stats::Poisson, Fields("2000", "", "", "3")), "");
  values = sink.Values();
  ASSERT_EQ(values.size(), 2000u);
  sum = 0;
  for (double v : values) {
    EXPECT_GE(v, 0.0);
    EXPECT_EQ(v, std::floor(v));
    sum += v;
  }
  // The variance of a Poisson value equals its mean, 3, so the mean of 2000 deviates by about
  // 0.04; 0.2 is some five times that.
  EXPECT_NEAR(sum / 2000, 3.0, 0.2);
}

TEST_F(GeneratorsTest, ThePartitionGeneratorWritesItsPortions) {
  settings.IntervalCount = 1;
  settings.PartitionCount = 3;
  struct Case {
    const char* n;
    std::vector<int> portions;
  };
  // With three portions, 8 gives 8 / 3 = 2 for each and the remainder goes to the last: 2, 2, 4.
  // Nine divides evenly, while 5 is expected in a single portion.
  for (const Case& c : {Case{"5", {5}}, Case{"8", {2, 2, 4}}, Case{"9", {3, 3, 3}}}) {
    sink.portions.clear();
    // The density 0.1 over [0, 10] has the area 1, so the cell can take the whole sample and no
    // notice is due.
    ASSERT_EQ(Run(stats::UserDefined, Fields(c.n, "0", "10", "0.1")), "");
    EXPECT_EQ(sink.portions, c.portions) << c.n;
    for (double x : sink.Values()) {
      EXPECT_GE(x, 0.0);
      EXPECT_LT(x, 10.0);
    }
  }
  EXPECT_TRUE(notices.empty());
}

TEST_F(GeneratorsTest, ARejectionLimitStopsQuietlyWithTheValuesAccepted) {
  settings.IterationFactor = 2;
  for (int source = 0; source < 2; ++source) {
    settings.NormalGenerator = source;
    // Far from the mean: nothing is accepted.
    ASSERT_EQ(Run(stats::Normal, NormalFields("100", "100", "101", "0", "1")), "");
    EXPECT_EQ(sink.text, "");
    // Partly reachable: fewer than n values, all inside.
    ASSERT_EQ(Run(stats::Normal, NormalFields("1000", "1", "2", "0", "1")), "");
    const std::vector<double> values = sink.Values();
    EXPECT_GT(values.size(), 100u) << source;
    EXPECT_LT(values.size(), 1000u) << source;
    for (double x : values) {
      EXPECT_GE(x, 1.0);
      EXPECT_LE(x, 2.0);
    }
  }
  EXPECT_TRUE(notices.empty());
}

TEST_F(GeneratorsTest, APartitionAtItsLimitWritesOnlyTheValuesDrawn) {
  settings.IntervalCount = 1;
  // The one cell takes 10 * 100 * 0.05 = 50 values, then everything is
  // rejected.
  ASSERT_EQ(Run(stats::UserDefined, Fields("100", "0", "10", "0.05")), "");
  EXPECT_EQ(sink.Lines().size(), 50u);
  // The density has the area 0.5 only, so half the sample is reached, and the notice must name
  // that share.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find(" 50 %"), std::string::npos) << notices[0];
  // With portions, each portion stops at its own limit.
  notices.clear();
  settings.PartitionCount = 2;
  ASSERT_EQ(Run(stats::UserDefined, Fields("100", "0", "10", "0.05")), "");
  // Each portion asks for 50 values and its cell takes 10 * 50 * 0.05 = 25, giving 50 in all and
  // one notice per portion. Only the last entry is checked because portions still holds the first
  // run's size.
  EXPECT_EQ(sink.portions.back(), 25);
  EXPECT_EQ(sink.Lines().size(), 50u);
  EXPECT_EQ(notices.size(), 2u);
}

TEST_F(GeneratorsTest, DensityTextsKeepTheirNumbersWhateverTheDisplayFormat) {
  // Negative and exponent numbers stand in parentheses, so that -5 gives x-(-5) and 1e-08 is
  // squared as a whole.
  EXPECT_EQ(stats::NormalDensityText(-5, 1e-8),
            "0.3989422804014326779/(1e-08)*e^(-((x-(-5))^2)/(2*(1e-08)^2))");
  EXPECT_EQ(stats::ExponentialDensityText(0.1), "1.0/(0.1)*e^(-x/(0.1))");
  // Display formats that turned M and D into texts the parser refused or
  // rounded: a ',' separator, a pattern with literals, a fixed format.
  settings.NormalGenerator = 2;
  settings.IntervalCount = 8;
  vx::SetNumberSeparators(',');
  struct Format {
    std::uint8_t notation;
    const char* pattern;
  };
  for (const Format f : {Format{0, ""}, Format{3, "0.## 'шт'"}, Format{2, ""}, Format{3, "0.#######"}}) {
    OutputFormat.Notation = f.notation;
    OutputFormat.FormatString = f.pattern;
    // One digit would round 4.25 and 1.25 if the density text followed the display format. The
    // fields below use ',' because that is the separator now set.
    OutputFormat.DoubleDigits = 1;
    ASSERT_EQ(Run(stats::Normal, NormalFields("200", "0", "8", "4,25", "1,5")), "") << f.pattern;
    ASSERT_EQ(Run(stats::Exponential, Fields("200", "0", "8", "1,25")), "") << f.pattern;
  }
}

TEST_F(GeneratorsTest, AnExponentialPartitionBelowZeroIsRefused) {
  sink.text = "kept\n";
  // The partition method cuts the interval at 0, and [-5, 0] then has no length left. The refusal
  // comes before the sink is touched.
  EXPECT_EQ(Run(stats::Exponential, Fields("10", "-5", "0", "1")), kBadInterval);
  EXPECT_EQ(sink.text, "kept\n");
  EXPECT_TRUE(notices.empty());
  // Cut at 0, the rest of the interval is used.
  ASSERT_EQ(Run(stats::Exponential, Fields("50", "-5", "5", "1")), "");
  for (double x : sink.Values()) {
    EXPECT_GE(x, 0.0);
    EXPECT_LT(x, 5.0);
  }
  // The functional method keeps the whole interval.
  settings.OtherGenerator = 1;
  EXPECT_EQ(Run(stats::Exponential, Fields("10", "-5", "0", "1")), "");
}

TEST_F(GeneratorsTest, APoissonSampleWhoseDrawsAddNothingStops) {
  // Both pairs make every draw 0: with the resolution 1 the only step is 0, and any state modulo 1
  // is 0. A loop waiting for its draws to add up would not end without the stop tested here.
  for (const auto& [modulus, resolution] : {std::pair{2147483647, 1}, std::pair{1, 1000}}) {
    random.modulus = modulus;
    random.resolution = resolution;
    // Keeps the runs on the random container as set up here.
    settings.ReseedEachRun = false;
    EXPECT_EQ(Run(stats::Poisson, Fields("5", "", "", "2")), kGeneratorStuckMessage);
    // The gamma and normal deviates stop the same way.
    EXPECT_EQ(Run(stats::Gamma, Fields("5", "0", "10", "1")), kGeneratorStuckMessage);
    settings.NormalGenerator = 1;
    EXPECT_EQ(Run(stats::Normal, NormalFields("5", "-1", "1", "0", "1")), kGeneratorStuckMessage);
  }
}

TEST_F(GeneratorsTest, AppendingKeepsTheTextAndAFailureKeepsWhatWasDrawn) {
  settings.AppendSample = true;
  sink.text = "1\n";
  ASSERT_EQ(Run(stats::Binomial, Fields("3", "", "", "0.5")), "");
  EXPECT_EQ(sink.clears, 0);
  // The line already there and the three new ones.
  EXPECT_EQ(sink.Lines().size(), 4u);
  EXPECT_EQ(sink.Lines()[0], "1");
  // A density that cannot be evaluated: the text appended to stays.
  EXPECT_NE(Run(stats::UserDefined, Fields("5", "0", "4", "x*y")), "");
  EXPECT_EQ(sink.Lines().size(), 4u);

  // A generator that gives up half way keeps the values drawn before:
  // states 70, 700, then 0 for ever (u = 0.07, 0.7, 0, 0, ...).
  settings.AppendSample = false;
  settings.ReseedEachRun = false;
  random.multiplier = 10;
  random.increment = 0;
  random.modulus = 1000;
  random.state = 7;
  // From state 7 the steps are 7 * 10 = 70, then 700, then 7000 mod 1000 = 0. The first two draws
  // each complete a value of 0; the third value never completes, so the run fails with two of the
  // five values written.
  EXPECT_EQ(Run(stats::Poisson, Fields("5", "", "", "0.01")), kGeneratorStuckMessage);
  EXPECT_EQ(sink.Lines(), (std::vector<std::string>{"0", "0"}));
}

}  // namespace
