// The sample statistics without a window: the mode and the median of the
// binned sample, the confidence interval, the interval tables of the
// histogram and the empirical distribution function, and the rewriting of
// the sample text's lines.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/OutputFormat.h"
#include "platform/FloatFormat.h"
#include "statistics/SampleStatistics.h"
#include "statistics/SampleText.h"

namespace {

using Sample = std::vector<double>;

class SampleStatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vx::SetNumberSeparators(',');
    OutputFormat = OutputFormatSettings{};
  }
  void TearDown() override { vx::SetNumberSeparators('.'); }
};

TEST_F(SampleStatisticsTest, TheModeIsTheCentreOfTheBinThatFirstGotTheMostValues) {
  struct Case {
    Sample sample;
    int bins;
    double mode;
  };
  for (const Case& c : {
           Case{{1, 1, 2, 9, 9}, 2, 3},  // [1, 5) holds three
           Case{{1, 9, 9, 1}, 2, 7},     // both end with two; [5, 9] got there first
           Case{{9, 1, 1, 9}, 2, 3},
           Case{{0, 10, 10}, 4, 8.75},   // the maximum counts in the last bin
           Case{{4, 4, 4}, 16, 4},       // all equal: that value
           Case{{-2.5}, 16, -2.5},       // one value
       })
    EXPECT_DOUBLE_EQ(SampleMode(c.sample, c.bins), c.mode) << c.sample.size() << " values";
}

TEST_F(SampleStatisticsTest, TheMedianIsInterpolatedInTheBinWhereHalfTheValuesAreReached) {
  // 0 .. 9 in five bins of 1.8: F = 0.2, 0.4, 0.6 ...; half is reached in
  // bin 2 at 3.6 + (0.5 - 0.4) / 0.2 * 1.8.
  const Sample tens{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  ASSERT_TRUE(stats::MedianEstimate(tens, 5));
  EXPECT_DOUBLE_EQ(*stats::MedianEstimate(tens, 5), 4.5);
  EXPECT_EQ(SampleMedian(tens, 5), "Примерно 4,5");
  // Exactly half in bins 0 .. 1: the median closes bin 1.
  EXPECT_DOUBLE_EQ(*stats::MedianEstimate(Sample{0, 1, 3, 4}, 4), 2.0);

  // At least half of the values in the first bin, all equal and one value.
  for (const Sample& s : {Sample{1, 1, 1, 9}, Sample{1, 2}, Sample{5, 5, 5}, Sample{5}}) {
    EXPECT_FALSE(stats::MedianEstimate(s, 16));
    EXPECT_EQ(SampleMedian(s, 16), "Медиана в интервал не входит");
  }
  EXPECT_FALSE(stats::MedianEstimate(Sample{}, 16));
}

TEST_F(SampleStatisticsTest, TheConfidenceIntervalWidensByBinsUntilItHoldsTheShare) {
  // 1, 2, 3, 4: four bins of 0.75; the mean 2.5 in bin 2.
  const Sample s{1, 2, 3, 4};
  struct Case {
    double p, low, high;
  };
  for (const Case c : {Case{0, 2.5, 2.5}, Case{0.25, 2.5, 2.5}, Case{0.5, 1.75, 3.25},
                       Case{1, 1, 4}, Case{-1, 2.5, 2.5}}) {
    const stats::Interval i = stats::ConfidenceInterval(s, c.p);
    EXPECT_DOUBLE_EQ(i.Low, c.low) << c.p;
    EXPECT_DOUBLE_EQ(i.High, c.high) << c.p;
  }
  EXPECT_EQ(stats::IntervalText(stats::ConfidenceInterval(s, 0.5)), "(1,75 , 3,25)");
  // All equal and one value: the mean, whatever the probability.
  for (const Sample& equal : {Sample{2, 2, 2}, Sample{7}}) {
    const stats::Interval i = stats::ConfidenceInterval(equal, 1);
    EXPECT_EQ(i.Low, equal[0]);
    EXPECT_EQ(i.High, equal[0]);
  }
  // An infinite value: the interval is the infinite mean, not NaN.
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(stats::ConfidenceInterval(Sample{1, inf}, 1).Low, inf);
}

TEST_F(SampleStatisticsTest, TheTablesHoldDensitiesAndCumulativeShares) {
  const Sample s{1, 1, 2, 9, 9};  // two bins of 4: three values, then two
  const stats::IntervalTable histogram = stats::HistogramTable(s, 2);
  EXPECT_EQ(histogram.Widths, (std::vector<double>{4, 4}));
  EXPECT_EQ(histogram.Values, (std::vector<double>{3.0 / 20, 2.0 / 20}));
  EXPECT_EQ(histogram.Largest, 3.0 / 20);
  const stats::IntervalTable edf = stats::EdfTable(s, 2);
  EXPECT_EQ(edf.Values, (std::vector<double>{0.6, 1}));
  EXPECT_EQ(edf.Largest, 1);
  // Sixteen bins for ten values; the last share is 1.
  const stats::IntervalTable many = stats::EdfTable(Sample{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 16);
  ASSERT_EQ(many.Values.size(), 16u);
  EXPECT_EQ(many.Values.back(), 1);
  // All equal: every value in the first bin, the width 0.
  const stats::IntervalTable equal = stats::EdfTable(Sample{3, 3}, 4);
  EXPECT_EQ(equal.bins.Width, 0);
  EXPECT_EQ(equal.Values, (std::vector<double>{1, 1, 1, 1}));
}

TEST_F(SampleStatisticsTest, LinesAreRewrittenInPlaceAndEmptyLinesStay) {
  const auto square = [](double x) {
    return vx::FloatToStrF(x * x, vx::FloatFormatKind::General, 15, 0);
  };
  struct Case {
    const char* before;
    const char* after;
  };
  for (const Case c : {Case{"1,5\n\n", "2,25\n\n"}, Case{"1,5\n\n2", "2,25\n\n4"},
                       Case{"\n3x\n", "\n9\n"}, Case{"", ""}, Case{"abc", "0"}}) {
    std::string text = c.before;
    stats::RewriteSampleLines(text, square);
    EXPECT_EQ(text, c.after) << c.before;
  }
}

TEST_F(SampleStatisticsTest, AFailedRewriteKeepsTheLinesRewrittenBeforeIt) {
  std::string text = "1\n\n2\n-3\n4\n";
  const auto positiveOnly = [](double x) {
    if (x < 0) throw std::domain_error("negative");
    return std::to_string(static_cast<int>(x * 10));
  };
  EXPECT_THROW(stats::RewriteSampleLines(text, positiveOnly), std::domain_error);
  EXPECT_EQ(text, "10\n\n20\n-3\n4\n");
}

}  // namespace
