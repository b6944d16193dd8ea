#include "settings/RandContainer.h"

#include <gtest/gtest.h>

#include <cmath>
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
