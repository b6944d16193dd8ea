// The library of element-definition formulas MatrDef.pro: the input is the
// file. Checked: the entries written read back as themselves (where the
// encoding holds them); the list's order
// sorts the entries, each kept, equal ones in their order, and a sorted
// place keeps a sorted list sorted.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "matrixtools/DefinitionFile.h"
#include "platform/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::FileText({reinterpret_cast<const char*>(data), size});
  if (!text) return 0;
  const std::vector<std::string> entries = deflib::SplitLines(*text);
  for (const std::string& entry : entries)
    fuzz::Check(entry.find_first_of("\r\n") == std::string::npos, "an entry is one line", entry);
  // A text that CP1251 cannot hold (the byte 0x98 read as U+FFFD) is
  // written only when the session changed it, with '?' in its place.
  const std::string written = deflib::FileText(entries);
  if (vx::IsCp1251Text(written))
    fuzz::Check(deflib::SplitLines(fuzz::Reread(written)) == entries, "the entries read back",
                written);

  const std::vector<std::string> sorted = deflib::Sorted(entries);
  fuzz::Check(std::is_permutation(sorted.begin(), sorted.end(), entries.begin(), entries.end()),
              "the sort keeps every entry");
  for (std::size_t i = 0; i + 1 < sorted.size(); ++i)
    fuzz::Check(deflib::CompareFolded(sorted[i], sorted[i + 1]) <= 0, "the entries are sorted",
                sorted[i] + " / " + sorted[i + 1]);
  if (!entries.empty()) {
    const std::string& last = entries.back();
    std::vector<std::string> grown = deflib::Sorted({entries.begin(), entries.end() - 1});
    grown.insert(grown.begin() + deflib::SortedPlace(grown, last), last);
    fuzz::Check(grown == sorted, "an entry put in its place keeps the list sorted", last);
  }
  return 0;
}
