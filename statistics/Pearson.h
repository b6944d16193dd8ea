#pragma once
// The Pearson chi-square test without widgets: the interval counts, the
// statistic V, the percent-point table "Pirson.pro" and its lookup, with
// the exact chi-square quantile for many degrees of freedom. Plain C++ on
// the distribution functions and the shared binning.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "statistics/Binning.h"
#include "statistics/Distributions.h"

namespace stats {

// The table: row 0 holds the 21 significance levels alpha(0) > ... >
// alpha(20); row r (1 .. 99) the chi-square values with r degrees of
// freedom exceeded with those probabilities, increasing along the row.
inline constexpr int PercentLevelCount = 21;
inline constexpr int PercentRowCount = 100;
using PercentPointRow = std::array<double, PercentLevelCount>;
using PercentPointTable = std::vector<PercentPointRow>;

// The table file under the window's folder; the build generates it.
inline constexpr const char* PercentPointFile = "\\System\\Pirson.pro";
inline constexpr const char* TableMissingMessage =
    "Не удаётся открыть файл процентных точек распределения.";
inline constexpr const char* TableDamagedMessage =
    "Файл таблицы квантилей повреждён. Вычисления производиться не могут";

// The table read from the file's text: the first 2100 words separated by
// white space (blanks, tabs, line breaks in any arrangement), each a whole
// decimal number with a point (sign, digits, point, exponent; no "inf",
// "nan" or hexadecimal). Anything after them is ignored. nullopt when the
// text ends before the 2100th number or a word before it is not a number.
std::optional<PercentPointTable> ReadPercentPoints(std::string_view text);

// Where V falls in the row of r degrees of freedom (r >= 1): the first
// column whose percent point V does not exceed (21 when there is none, a
// NaN V included), and the levels around it: Current = alpha(column) (0
// past the last column), Previous = alpha(column - 1) (1 before the
// first). The achieved significance level lies in [Current, Previous).
// Rows 1 .. 99 are the table's; for larger r the points are
// ChiSquarePercentPoint at the levels of row 0, the quantile the table was
// computed from.
struct PercentPointLookup {
  int Column = 0;
  double Current = 0;
  double Previous = 1;
};
PercentPointLookup LookUpPercentPoint(const PercentPointTable& table, std::int64_t r, double v);

// What the achieved level says at significance level p.
enum class Verdict {
  Stands,     // Current >= p: V does not pass the point of a level not below p
  Rejected,   // Previous <= p
  Undecided,  // Current < p < Previous
};
Verdict PearsonVerdict(const PercentPointLookup& lookup, double p);

// The least number of values an end interval of the statistic is to
// expect.
inline constexpr double LeastExpectedCount = 5;

// The statistic V and the number of intervals it is taken over, from which
// the degrees of freedom are counted.
struct PearsonResult {
  double V = 0;
  std::int32_t Intervals = 0;
};

// The statistic V of the sample under the hypothesis over the bins (at
// least two distinct values, so the bins have a width).
// The uniform: (sum of c(i)^2) / (N q) - N with q = Width / (Max - Min),
// over every bin.
// The others: (sum of c(i)^2 / p(i)) / N - N with p(i) the hypothesis'
// probability of bin i (the exponential's and Cauchy's in closed form),
// the first bin taking F(x(1)), everything below its right end, and the
// last 1 - F(x(k - 1)), everything above its left end. An end bin whose
// expected count N p(i) is below LeastExpectedCount is merged into its
// neighbour, again while the new end expects too few (never past the
// last bin left), and V is taken over the bins that remain. A bin without
// values adds 0 whatever its probability; a bin holding values with the
// probability 0 makes V infinite. The hypothesis' Min and Max are set to
// the bins'.
PearsonResult PearsonStatistic(std::span<const double> sample, const Bins& bins,
                               Hypothesis hypothesis);

}  // namespace stats
