// The memory-cell file Memory.pro: the input is the file, read for the
// default 5 cells and for the most the options allow (1000).
// Checked: the cells read are at most the count, each with the token that
// gave it; written as the savers write them, they read back with the same
// values bit for bit.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "settings/SettingsValues.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::FileText({reinterpret_cast<const char*>(data), size});
  if (!text) return 0;
  for (const int count : {5, 1000}) {
    std::vector<std::pair<long double, std::string>> cells;
    if (!fuzz::Reported([&] { cells = ReadMemoryFileText(*text, count); })) continue;
    fuzz::Check(cells.size() <= static_cast<std::size_t>(count), "no more cells than asked for");
    std::vector<long double> values;
    for (const auto& cell : cells) {
      fuzz::Check(text->find(cell.second) != std::string::npos, "a cell keeps its token",
                  cell.second);
      values.push_back(cell.first);
    }
    const std::string written = MemoryFileText(values, count);
    std::vector<std::pair<long double, std::string>> back;
    fuzz::Check(fuzz::Reported([&] { back = ReadMemoryFileText(written, count); }),
                "a written memory file reads back", written);
    fuzz::Check(back.size() == values.size(), "every written cell reads back", written);
    for (std::size_t i = 0; i < values.size(); ++i)
      fuzz::Check(fuzz::Same(back[i].first, values[i]), "a written cell reads back as itself",
                  back[i].second);
  }
  return 0;
}
