// The quantity converter's file Converter.pro: the input is the file.
// Checked: the sections read are parallel lists; written again (where the
// encoding holds their names), they read back whole as the same names and
// the same coefficients bit for bit, and are written again as the same
// text; the editor's sort orders a
// section's units and carries their coefficients along.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "numbertools/ConverterFile.h"
#include "platform/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::FileText({reinterpret_cast<const char*>(data), size});
  if (!text) return 0;
  converter::Tables tables;
  converter::ParseTables(*text, tables);
  fuzz::Check(tables.units.size() == tables.sections.size() &&
                  tables.coefficients.size() == tables.sections.size(),
              "the section lists stay parallel");
  for (std::size_t s = 0; s < tables.sections.size(); ++s)
    fuzz::Check(tables.units[s].size() == tables.coefficients[s].size(),
                "a section's lists stay parallel");

  // A name is one token of the file.
  for (std::string& name : tables.sections) name = converter::StoredName(name);
  for (auto& units : tables.units)
    for (std::string& name : units) name = converter::StoredName(name);
  bool named = true;
  for (const std::string& name : tables.sections) named &= !name.empty();
  for (const auto& units : tables.units)
    for (const std::string& name : units) named &= !name.empty();
  if (!named) return 0;
  // A text that CP1251 cannot hold (the byte 0x98 read as U+FFFD) is
  // written only when the session changed it, with '?' in its place.
  bool storable = true;
  for (const std::string& name : tables.sections) storable &= vx::IsCp1251Text(name);
  for (const auto& units : tables.units)
    for (const std::string& name : units) storable &= vx::IsCp1251Text(name);
  if (!storable) return 0;

  const std::string written = converter::TablesText(tables.sections, tables.units, tables.coefficients);
  converter::Tables back;
  fuzz::Check(converter::ParseTables(fuzz::Reread(written), back), "a written file reads whole",
              written);
  fuzz::Check(back.sections == tables.sections && back.units == tables.units,
              "the names read back", written);
  for (std::size_t s = 0; s < tables.sections.size(); ++s)
    for (std::size_t u = 0; u < tables.coefficients[s].size(); ++u)
      fuzz::Check(fuzz::Same(back.coefficients[s][u], tables.coefficients[s][u]),
                  "a coefficient reads back as itself", written);
  fuzz::Check(converter::TablesText(back.sections, back.units, back.coefficients) == written,
              "a file is written alike", written);

  if (!tables.units.empty() && !tables.units[0].empty()) {
    std::vector<std::string> units = tables.units[0];
    std::vector<long double> coefficients = tables.coefficients[0];
    std::vector<std::pair<std::string, long double>> pairs;
    for (std::size_t u = 0; u < units.size(); ++u) pairs.emplace_back(units[u], coefficients[u]);
    converter::QuickSort(
        units, 0, static_cast<int>(units.size()) - 1,
        [](const std::string& a, const std::string& b) { return a < b; },
        [&](int i, int j) { std::swap(coefficients[i], coefficients[j]); });
    for (std::size_t u = 0; u + 1 < units.size(); ++u)
      fuzz::Check(!(units[u + 1] < units[u]), "the sort orders the units");
    std::vector<std::pair<std::string, long double>> sorted;
    for (std::size_t u = 0; u < units.size(); ++u) sorted.emplace_back(units[u], coefficients[u]);
    std::sort(pairs.begin(), pairs.end());
    std::sort(sorted.begin(), sorted.end());
    fuzz::Check(sorted == pairs, "the sort carries each coefficient with its unit");
  }
  return 0;
}
