#include "statistics/SampleStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/Text.h"
#include "settings/RandContainer.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// RandContainer's statistics take an int count; a sample is never longer.
int CountOf(std::span<const double> sample) {
  return static_cast<int>(std::min<std::size_t>(sample.size(), std::numeric_limits<int>::max()));
}

}  // namespace

double SampleMode(std::span<const double> sample, std::int32_t binCount) {
  if (sample.empty()) return kNaN;
  const stats::Bins bins = stats::SampleBins(sample, binCount);
  std::vector<std::size_t> counts(static_cast<std::size_t>(bins.Count), 0);
  std::size_t best = 0;
  std::int32_t bestBin = 0;
  for (const double x : sample) {
    const std::int32_t j = bins.Index(x);
    const std::size_t c = ++counts[static_cast<std::size_t>(j)];
    if (c > best) {
      best = c;
      bestBin = j;
    }
  }
  return bins.Min + bins.Width * (bestBin + 0.5);
}

std::string SampleMedian(std::span<const double> sample, std::int32_t binCount) {
  const std::optional<double> median = stats::MedianEstimate(sample, binCount);
  return median ? "Примерно " + DoubleToText(*median) : stats::MedianOutsideText;
}

namespace stats {

std::optional<double> MedianEstimate(std::span<const double> sample, std::int32_t binCount) {
  if (sample.empty()) return std::nullopt;
  const Bins bins = SampleBins(sample, binCount);
  const std::vector<std::size_t> counts = CountBins(bins, sample);
  // Shares compared in counts: F(i) >= 0.5 is 2 * C(i) >= n, exactly.
  const std::size_t n = sample.size();
  if (2 * counts[0] >= n) return std::nullopt;
  std::size_t below = counts[0];
  for (std::int32_t i = 1; i < bins.Count; ++i) {
    const std::size_t c = counts[static_cast<std::size_t>(i)];
    if (2 * (below + c) >= n) {
      const double share = (0.5 * static_cast<double>(n) - static_cast<double>(below)) /
                           static_cast<double>(c);
      return bins.Edge(i) + share * bins.Width;
    }
    below += c;
  }
  return std::nullopt;
}

Interval ConfidenceInterval(std::span<const double> sample, double p) {
  if (sample.empty()) return {kNaN, kNaN};
  const int n = CountOf(sample);
  const double* values = sample.data();
  const double mean = RandContainer::Mean(values, n);
  const Bins bins = MakeBins(RandContainer::Min(values, n), RandContainer::Max(values, n), n);
  const std::vector<std::size_t> counts =
      CountBins(bins, sample.first(static_cast<std::size_t>(n)));
  const std::int32_t g = bins.Index(mean);
  std::size_t taken = counts[static_cast<std::size_t>(g)];
  double lo = mean, hi = mean;
  const auto share = [&] { return static_cast<double>(taken) / n; };
  for (std::int32_t s = 1; share() < p && (g + s < bins.Count || g - s >= 0); ++s) {
    if (g + s < bins.Count) {
      taken += counts[static_cast<std::size_t>(g + s)];
      hi += bins.Width;
    }
    if (g - s >= 0) {
      taken += counts[static_cast<std::size_t>(g - s)];
      lo -= bins.Width;
    }
  }
  double d = std::max(hi - mean, mean - lo);
  // An infinite mean: no finite widening; the interval is the mean.
  if (std::isnan(d)) d = 0;
  return {mean - d, mean + d};
}

std::string IntervalText(const Interval& interval) {
  return "(" + DoubleToText(interval.Low) + " , " + DoubleToText(interval.High) + ")";
}

namespace {

// The table's bins and counts, every interval of the bins' width.
IntervalTable BinnedTable(std::span<const double> sample, std::int32_t binCount,
                          std::vector<std::size_t>& counts) {
  IntervalTable table;
  table.bins = SampleBins(sample, binCount);
  counts = CountBins(table.bins, sample);
  table.Widths.assign(counts.size(), table.bins.Width);
  table.Values.resize(counts.size());
  return table;
}

}  // namespace

IntervalTable HistogramTable(std::span<const double> sample, std::int32_t binCount) {
  std::vector<std::size_t> counts;
  IntervalTable table = BinnedTable(sample, binCount, counts);
  const double area = static_cast<double>(sample.size()) * table.bins.Width;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    table.Values[i] = static_cast<double>(counts[i]) / area;
    table.Largest = i == 0 ? table.Values[i] : std::max(table.Largest, table.Values[i]);
  }
  return table;
}

IntervalTable EdfTable(std::span<const double> sample, std::int32_t binCount) {
  std::vector<std::size_t> counts;
  IntervalTable table = BinnedTable(sample, binCount, counts);
  const double n = static_cast<double>(sample.size());
  std::size_t below = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    below += counts[i];
    table.Values[i] = static_cast<double>(below) / n;
    table.Largest = i == 0 ? table.Values[i] : std::max(table.Largest, table.Values[i]);
  }
  return table;
}

}  // namespace stats
