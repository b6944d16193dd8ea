#pragma once
// The library of element-definition formulas without its windows: the file
// "\System\MatrDef.pro" and the list's order.
//
// The file is Windows-1251 text, one formula per line, every line (the
// last too) ended by CR LF. Read back, CR LF, a lone CR and a lone LF each
// end a line; a final line end adds no empty entry, an empty line is an
// empty entry. The texts are not checked: the library neither parses nor
// evaluates them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace deflib {

inline constexpr const char* FileName = "\\System\\MatrDef.pro";
// How a message names the file (vx::DamagedFileText).
inline constexpr const char* FileLabel = "Файл функций определения";
// A larger file is no list of formulas: it is not read, and never
// written over.
inline constexpr std::uintmax_t MaxFileBytes = 16u << 20;

// The entries of a file's text (UTF-8).
std::vector<std::string> SplitLines(std::string_view text);
// The file's text of the entries, in their order.
std::string FileText(const std::vector<std::string>& entries);

// The list's order: Latin and Cyrillic letters folded to lower case, then
// the CP1251 order of the texts (negative, 0, positive). Texts that differ
// only in the case of their letters are equal here.
int CompareFolded(std::string_view a, std::string_view b);
// Where a text goes in a list kept in that order: after every entry that
// is not greater, so that entries equal in the order keep the order they
// came in.
int SortedPlace(const std::vector<std::string>& entries, std::string_view text);
// The entries in that order, equal ones in the order given.
std::vector<std::string> Sorted(std::vector<std::string> entries);

// Messages of the file read at start-up, naming its path.
std::string MissingText(const std::string& path);
std::string UnreadableText(const std::string& path);
std::string TooLargeText(const std::string& path);

}  // namespace deflib
