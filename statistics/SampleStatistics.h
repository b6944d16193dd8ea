#pragma once
// The statistics of the random-variables page that need no window: the
// mode and the median of the binned sample, the confidence interval, and
// the interval tables the graph window draws as the histogram and the
// empirical distribution function. Plain C++, no widgets; the bins are
// those of statistics/Binning.h.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "statistics/Binning.h"

// The mode: the values are scanned in their order, each adding one to the
// count of its bin (binCount bins over the sample's range); the answer is
// the centre of the bin whose count, just increased, last exceeded every
// count before it, so of equally full bins the one that got there first
// wins. All values equal: that value. NaN for an empty sample.
double SampleMode(std::span<const double> sample, std::int32_t binCount);

// "Примерно " and the median estimated within its bin (written by the
// output-format settings), or "Медиана в интервал не входит" (see
// stats::MedianEstimate).
std::string SampleMedian(std::span<const double> sample, std::int32_t binCount);

namespace stats {

inline constexpr const char* MedianOutsideText = "Медиана в интервал не входит";

// The median within its bin: F(i) is the share of the values in bins
// 0 .. i; the first bin i with F(i) >= 0.5 gives
// edge(i) + (0.5 - F(i - 1)) / (F(i) - F(i - 1)) * width. None when the
// first bin alone holds at least half of the values (all equal values
// included) or the sample is empty.
std::optional<double> MedianEstimate(std::span<const double> sample, std::int32_t binCount);

struct Interval {
  double Low = 0;
  double High = 0;
};

// The confidence interval of probability p about the mean: [min, max]
// split into as many bins as there are values; starting from the bin of
// the mean, one more bin is taken on each side that has one left, each
// widening that side by a bin, until the share of the values taken
// reaches p or no bin is left; the interval is the mean plus and minus the
// wider side. An all-equal sample gives (mean, mean). Empty: NaN ends.
Interval ConfidenceInterval(std::span<const double> sample, double p);

// The text of an interval: "(" low " , " high ")", both by the
// output-format settings.
std::string IntervalText(const Interval& interval);

// The interval table the graph window draws: every interval of the bins'
// width, with its value; Largest is the greatest value.
struct IntervalTable {
  Bins bins;
  std::vector<double> Widths;
  std::vector<double> Values;
  double Largest = 0;
};

// Histogram: the value of bin i is its count / (n * width), so that the
// bars' area is 1. An all-equal sample has width 0 (the page refuses it
// before).
IntervalTable HistogramTable(std::span<const double> sample, std::int32_t binCount);
// Empirical distribution function: the value of bin i is the share of the
// values in bins 0 .. i; the last one is 1.
IntervalTable EdfTable(std::span<const double> sample, std::int32_t binCount);

}  // namespace stats
