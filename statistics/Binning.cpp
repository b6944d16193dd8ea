/*
 * Splits a range into equal bins and counts a sample over them. SampleBins takes the range from
 * the data, MakeBins fixes the width, and CountBins relies on Index staying inside 0 .. Count - 1.
 */
#include "Binning.h"

#include <algorithm>
#include <cmath>

#include "platform/CConv.h"

namespace stats {

std::int32_t Bins::Index(double x) const {
  // The negated test also catches a NaN width, and no division by 0 follows.
  if (!(Width > 0)) return 0;
  const std::int32_t i = vx::SaturateToInt32((x - Min) / Width);
  return std::clamp<std::int32_t>(i, 0, Count - 1);
}

double Bins::Edge(std::int32_t i) const { return Min + i * Width; }

Bins MakeBins(double min, double max, std::int32_t count) {
  Bins bins;
  bins.Min = min;
  bins.Max = max;
  bins.Count = std::max<std::int32_t>(count, 1);
  if (max > min) {
    bins.Width = (max - min) / bins.Count;
    // A range wider than the largest double still splits into finite bins.
    if (!std::isfinite(bins.Width)) bins.Width = max / bins.Count - min / bins.Count;
    // One bin over such a range still overflows; width 0 then puts every value in bin 0, the only
    // one.
    if (!std::isfinite(bins.Width)) bins.Width = 0;
  }
  return bins;
}

std::int32_t SettingsBinCount(std::size_t n, bool automatic, std::int32_t intervalCount) {
  // For n = 1000 this is 1.72 * 10 = 17.2, so 17 bins.
  const double k = automatic ? 1.72 * std::cbrt(static_cast<double>(n)) : intervalCount;
  return std::max<std::int32_t>(vx::SaturateToInt32(k), 1);
}

Bins SampleBins(std::span<const double> sample, std::int32_t count) {
  if (sample.empty()) return MakeBins(0, 0, count);
  const auto [lo, hi] = std::minmax_element(sample.begin(), sample.end());
  return MakeBins(*lo, *hi, count);
}

std::vector<std::size_t> CountBins(const Bins& bins, std::span<const double> sample) {
  std::vector<std::size_t> counts(static_cast<std::size_t>(bins.Count), 0);
  for (const double x : sample) ++counts[static_cast<std::size_t>(bins.Index(x))];
  return counts;
}

}  // namespace stats
