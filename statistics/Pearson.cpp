#include "statistics/Pearson.h"

#include <cmath>
#include <numbers>

#include "platform/Decimal.h"

namespace stats {

namespace {

constexpr double kHalfPi = std::numbers::pi / 2;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::optional<PercentPointTable> ReadPercentPoints(std::string_view text) {
  PercentPointTable table(PercentRowCount);
  std::size_t at = 0;
  for (PercentPointRow& row : table) {
    for (double& cell : row) {
      while (at < text.size() && IsBlank(text[at])) ++at;
      std::size_t end = at;
      while (end < text.size() && !IsBlank(text[end])) ++end;
      const std::string_view word = text.substr(at, end - at);
      if (word.empty()) return std::nullopt;
      std::size_t consumed = 0;
      cell = vx::ReadDecimalNearest(word, &consumed);
      if (consumed != word.size() || !std::isfinite(cell)) return std::nullopt;
      at = end;
    }
  }
  return table;
}

PercentPointLookup LookUpPercentPoint(const PercentPointTable& table, std::int64_t r, double v) {
  const PercentPointRow& levels = table[0];
  int column = 0;
  for (; column < PercentLevelCount; ++column) {
    const double point = r < PercentRowCount
                             ? table[static_cast<std::size_t>(r)][column]
                             : ChiSquarePercentPoint(static_cast<double>(r), levels[column]);
    if (v <= point) break;
  }
  PercentPointLookup lookup;
  lookup.Column = column;
  lookup.Current = column < PercentLevelCount ? levels[column] : 0;
  lookup.Previous = column > 0 ? levels[column - 1] : 1;
  return lookup;
}

Verdict PearsonVerdict(const PercentPointLookup& lookup, double p) {
  if (lookup.Current >= p) return Verdict::Stands;
  if (lookup.Previous <= p) return Verdict::Rejected;
  return Verdict::Undecided;
}

PearsonResult PearsonStatistic(std::span<const double> sample, const Bins& bins, Hypothesis h) {
  std::vector<std::size_t> counts = CountBins(bins, sample);
  const double n = static_cast<double>(sample.size());
  const std::int32_t k = bins.Count;
  double sum = 0;
  if (h.Distribution == Uniform) {
    // The equal probability of a bin, 1 / k; a range beyond the largest
    // double has no finite length to divide by.
    const double range = bins.Max - bins.Min;
    const double q = std::isfinite(range) ? bins.Width / range : 1.0 / k;
    for (const std::size_t c : counts) sum += static_cast<double>(c) * static_cast<double>(c);
    return {sum / (n * q) - n, k};
  }
  h.Min = bins.Min;
  h.Max = bins.Max;
  // The probability of each bin, the first taking everything below it and
  // the last everything above it, so that they add up to 1.
  std::vector<double> probabilities(static_cast<std::size_t>(k));
  // F at the left end of the current bin, carried to the next.
  double left = 0;
  for (std::int32_t i = 0; i < k; ++i) {
    const bool first = i == 0, last = i == k - 1;
    const double x = bins.Edge(i), next = bins.Edge(i + 1);
    double p;
    switch (h.Distribution) {
      case Exponential:
        if (first) p = last ? 1 : -std::expm1(-next / h.Mean);
        else p = std::exp(-x / h.Mean) * (last ? 1 : -std::expm1(-bins.Width / h.Mean));
        break;
      case Cauchy:
        p = ((last ? kHalfPi : std::atan(next)) - (first ? -kHalfPi : std::atan(x))) /
            std::numbers::pi;
        break;
      default: {
        const double right = last ? 1 : HypothesisCdf(h, next);
        p = right - left;
        left = right;
      }
    }
    probabilities[static_cast<std::size_t>(i)] = p;
  }
  // An end bin expecting fewer than LeastExpectedCount values joins its
  // neighbour, until the ends expect enough.
  std::size_t lo = 0, hi = static_cast<std::size_t>(k) - 1;
  for (; lo < hi && n * probabilities[lo] < LeastExpectedCount; ++lo) {
    probabilities[lo + 1] += probabilities[lo];
    counts[lo + 1] += counts[lo];
  }
  for (; hi > lo && n * probabilities[hi] < LeastExpectedCount; --hi) {
    probabilities[hi - 1] += probabilities[hi];
    counts[hi - 1] += counts[hi];
  }
  for (std::size_t i = lo; i <= hi; ++i) {
    const double c = static_cast<double>(counts[i]);
    // The term of an empty bin tends to 0 with its count, whatever p(i).
    if (c > 0) sum += c * c / probabilities[i];
  }
  return {sum / n - n, static_cast<std::int32_t>(hi - lo + 1)};
}

}  // namespace stats
