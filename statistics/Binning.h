#pragma once
// Equal-width bins over the range [min, max] of a sample, shared by the
// sample statistics (mode, median, confidence interval, histogram, EDF)
// and the chi-square test. Plain C++, no widgets.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace stats {

struct Bins {
  double Min = 0;    // lower edge of bin 0
  double Max = 0;    // upper edge of the last bin
  double Width = 0;  // (Max - Min) / Count; 0 when Max == Min
  std::int32_t Count = 1;

  // The bin of x: trunc((x - Min) / Width) through the saturating
  // conversion, clamped to 0 .. Count - 1, so the maximum lands in the
  // last bin, a value outside the range (or infinite) in the nearest end
  // bin, and every value in bin 0 when all values are equal.
  std::int32_t Index(double x) const;
  // Lower edge of bin i: Min + i * Width.
  double Edge(std::int32_t i) const;
};

// count bins over [min, max]; count below 1 is taken as 1.
Bins MakeBins(double min, double max, std::int32_t count);

// The bin count of the settings: the integer part of 1.72 * n^(1/3) when
// automatic, else intervalCount; at least 1.
std::int32_t SettingsBinCount(std::size_t n, bool automatic, std::int32_t intervalCount);

// Bins over the sample's own range (count bins; an empty sample gives one
// bin over [0, 0]).
Bins SampleBins(std::span<const double> sample, std::int32_t count);

// How many values fall into each bin.
std::vector<std::size_t> CountBins(const Bins& bins, std::span<const double> sample);

}  // namespace stats
