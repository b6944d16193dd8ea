// Equal-width bins of a sample: the bin count of the settings, the bin of
// a value, and the counts, with the all-equal and out-of-range samples.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "statistics/Binning.h"

namespace {

TEST(BinningTest, BinCountComesFromTheSettings) {
  EXPECT_EQ(stats::SettingsBinCount(10, false, 16), 16);
  EXPECT_EQ(stats::SettingsBinCount(1000, true, 16), 17);  // 1.72 * 10 = 17.2
  EXPECT_EQ(stats::SettingsBinCount(1, true, 16), 1);      // 1.72
  EXPECT_EQ(stats::SettingsBinCount(0, true, 16), 1);
  EXPECT_EQ(stats::SettingsBinCount(5, false, 0), 1);
}

TEST(BinningTest, ValuesFallIntoTheirBinAndTheMaximumIntoTheLast) {
  const std::vector<double> sample{0, 0.5, 1, 2.49, 2.5, 9.99, 10};
  const stats::Bins bins = stats::SampleBins(sample, 4);
  EXPECT_EQ(bins.Min, 0);
  EXPECT_EQ(bins.Max, 10);
  EXPECT_DOUBLE_EQ(bins.Width, 2.5);
  EXPECT_DOUBLE_EQ(bins.Edge(3), 7.5);
  EXPECT_EQ(stats::CountBins(bins, sample), (std::vector<std::size_t>{4, 1, 0, 2}));
}

TEST(BinningTest, AllEqualValuesFallIntoBinZero) {
  for (const std::vector<double>& sample : {std::vector<double>{3}, std::vector<double>{3, 3, 3}}) {
    const stats::Bins bins = stats::SampleBins(sample, 16);
    EXPECT_EQ(bins.Width, 0);
    const auto counts = stats::CountBins(bins, sample);
    ASSERT_EQ(counts.size(), 16u);
    EXPECT_EQ(counts[0], sample.size());
  }
}

TEST(BinningTest, IndicesAreClampedToTheBins) {
  const double inf = std::numeric_limits<double>::infinity();
  const stats::Bins bins = stats::MakeBins(0, 1, 10);
  EXPECT_EQ(bins.Index(-5), 0);
  EXPECT_EQ(bins.Index(1e300), 9);
  EXPECT_EQ(bins.Index(inf), 9);
  EXPECT_EQ(bins.Index(-inf), 0);
  EXPECT_EQ(bins.Index(std::nan("")), 0);
  // An infinite value in the sample: finite bins cannot be made, all in bin 0.
  const std::vector<double> sample{1, 2, inf};
  EXPECT_EQ(stats::CountBins(stats::SampleBins(sample, 3), sample)[0], 3u);
  // A range wider than the largest double still has finite bins.
  const stats::Bins wide = stats::MakeBins(-1e308, 1e308, 2);
  EXPECT_DOUBLE_EQ(wide.Width, 1e308);
  EXPECT_EQ(wide.Index(-1e307), 0);
  EXPECT_EQ(wide.Index(1e308), 1);
}

}  // namespace
