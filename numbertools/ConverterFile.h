#pragma once
// The quantity converter's tables without their windows: the file
// "\System\Converter.pro", the names and coefficients the editor stores,
// and the editor's sort.
//
// The file is Windows-1251 text read as white-space-separated tokens: the
// number of sections, then per section its name, its number of units and
// per unit the unit's name and coefficient. Written: the count and a line
// break, then one line per section (no line break after the last), every
// token of a section followed by one blank. Coefficients are written in
// the shortest text that reads back as the same extended value, with a
// point, and read rounded to nearest, so a stored table never changes by
// being read and written.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace converter {

inline constexpr const char* FileName = "\\System\\Converter.pro";
// How a damaged-file message names the file (vx::DamagedFileText).
inline constexpr const char* FileLabel = "Файл конвертера";
inline constexpr const char* NoFileText = "Не удаётся открыть файл коэффициентов.";
inline constexpr const char* DamagedText =
    "Файл конвертера повреждён. Конвертер не будет работать должным образом.";

// Larger files, and files declaring more sections or more units in a
// section, count as damaged: no user's table comes near, and a count read
// from a damaged file must not reserve gigabytes.
inline constexpr std::uintmax_t MaxFileBytes = 16u << 20;
inline constexpr std::int32_t MaxSections = 10000;
inline constexpr std::int32_t MaxUnits = 10000;

struct Tables {
  std::vector<std::string> sections;
  std::vector<std::vector<std::string>> units;
  std::vector<std::vector<long double>> coefficients;
};

// Reads a file's text (UTF-8). True when the whole text was read; false
// when it is damaged: a count or a coefficient that is not a number (a
// count a whole decimal integer, a coefficient a whole decimal number
// within the extended range), a negative count, a count above the limits,
// a section ended by the end of the text, or tokens after the last
// section. `tables` holds the sections read completely either way. A text
// of white space alone holds no sections and is read whole.
bool ParseTables(std::string_view text, Tables& tables);

// The file's text for the sections named `sections`, each with its unit
// names and coefficients.
std::string TablesText(const std::vector<std::string>& sections,
                       const std::vector<std::vector<std::string>>& units,
                       const std::vector<std::vector<long double>>& coefficients);

// A name as the tables store it: every white-space character removed
// (blanks, tabs, line breaks, no-break and other Unicode spaces), since a
// name is one token of the file.
std::string StoredName(std::string_view typed);

// A typed coefficient: decimal commas read as points, the leading decimal
// number as an extended value. nullopt unless it is a finite number other
// than 0 (no number at all, 0, or beyond the extended range), since the
// converter divides by it.
std::optional<long double> TypedCoefficient(const std::string& typed);

// The editor's quicksort of key[lo..hi], `less` ordering the keys and
// `swapOthers(i, j)` swapping entries i and j of every array carried along.
// Not stable.
template <class Key, class Less, class SwapOthers>
void QuickSort(std::vector<Key>& key, int lo, int hi, Less less, SwapOthers swapOthers) {
  // Partition: the two scans meet at the pivot's copy; the part before the
  // returned index holds no key above it, the part after none below.
  const Key pivot = key[static_cast<std::size_t>((lo + hi) / 2)];
  int i = lo, j = hi;
  do {
    while (less(key[i], pivot)) ++i;
    while (less(pivot, key[j])) --j;
    if (i <= j) {
      std::swap(key[i], key[j]);
      swapOthers(i, j);
      ++i;
      --j;
    }
  } while (i <= j);
  // One key left between the crossed scans goes with the lower part.
  const int p = i - 1 == j + 1 ? i - 1 : j;
  if (lo < p) QuickSort(key, lo, p, less, swapOthers);
  if (p + 1 < hi) QuickSort(key, p + 1, hi, less, swapOthers);
}

}  // namespace converter
