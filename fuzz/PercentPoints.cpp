// The percent-point table Pirson.pro: the input is the file. A table read
// is looked up for degrees of freedom in and beyond its rows (where its
// levels feed the chi-square quantile) and for statistics below, inside
// and above its rows.
// Checked: a table read has 100 rows of finite numbers; written with
// seventeen digits it reads back bit for bit; a lookup names a column
// 0 to 21 and levels of the table (0 past the last, 1 before the first).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <limits>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "statistics/Pearson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::FileText({reinterpret_cast<const char*>(data), size});
  if (!text) return 0;
  const auto table = stats::ReadPercentPoints(*text);
  if (!table) return 0;
  fuzz::Check(table->size() == stats::PercentRowCount, "a table has its rows");

  std::string written;
  for (const stats::PercentPointRow& row : *table) {
    for (double cell : row) {
      fuzz::Check(std::isfinite(cell), "a table holds finite numbers");
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%.17g ", cell);
      written += buffer;
    }
    written += '\n';
  }
  const auto back = stats::ReadPercentPoints(written);
  fuzz::Check(back.has_value(), "a written table reads back", written);
  for (int r = 0; r < stats::PercentRowCount; ++r)
    for (int j = 0; j < stats::PercentLevelCount; ++j)
      fuzz::Check(fuzz::Same((*back)[r][j], (*table)[r][j]), "a written table reads back as itself");

  const stats::PercentPointRow& levels = (*table)[0];
  for (const std::int64_t r : {1, 99, 100, 12345}) {
    const double middle = (*table)[static_cast<std::size_t>(std::min<std::int64_t>(r, 99))][10];
    for (const double v : {-1.0, middle, std::nextafter(middle, 0.0), 1e300,
                           std::numeric_limits<double>::quiet_NaN()}) {
      const stats::PercentPointLookup lookup = stats::LookUpPercentPoint(*table, r, v);
      fuzz::Check(lookup.Column >= 0 && lookup.Column <= stats::PercentLevelCount,
                  "a lookup names a column");
      fuzz::Check(lookup.Current == (lookup.Column < stats::PercentLevelCount ? levels[lookup.Column] : 0),
                  "the current level is the column's");
      fuzz::Check(lookup.Previous == (lookup.Column > 0 ? levels[lookup.Column - 1] : 1),
                  "the previous level is the column before's");
      stats::PearsonVerdict(lookup, 0.05);
    }
  }
  return 0;
}
