/*
 * Converts the formula library between file text and a list of entries, and defines the case-blind
 * order in which the entries are kept. SortedPlace and Sorted share CompareFolded, so inserting
 * one entry gives the same order as sorting the whole list.
 */
#include "matrixtools/DefinitionFile.h"

#include <algorithm>
#include <cstddef>

#include "platform/TextFile.h"
#include "platform/Utf8.h"

namespace deflib {

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      entries.emplace_back(text.substr(start));
      break;
    }
    entries.emplace_back(text.substr(start, end - start));
    // Steps over CR LF as one line end and over a lone CR or LF as one too: "a", CR LF, CR LF, "b"
    // gives "a", an empty entry and "b".
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return entries;
}

std::string FileText(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& entry : entries) {
    text += entry;
    text += "\r\n";
  }
  return text;
}

namespace {

// Latin and Cyrillic capitals to their small letters; the rest unchanged.
char32_t Folded(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c >= 0x0410 && c <= 0x042F) return c + 0x20;  // А .. Я
  if (c >= 0x0400 && c <= 0x040F) return c + 0x50;  // Ѐ .. Џ, Ё among them
  if (c == 0x0490) return 0x0491;                   // Ґ
  return c;
}

}  // namespace

// Decodes one character from each text per step and compares the folded CP1251 bytes, not code
// points: ё (0xB8) therefore sorts before а (0xE0).
int CompareFolded(std::string_view a, std::string_view b) {
  std::size_t pa = 0;
  std::size_t pb = 0;
  while (pa < a.size() && pb < b.size()) {
    const unsigned char ca = vx::Cp1251Byte(Folded(vx::DecodeUtf8(a, pa)));
    const unsigned char cb = vx::Cp1251Byte(Folded(vx::DecodeUtf8(b, pb)));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  const bool aLeft = pa < a.size();
  const bool bLeft = pb < b.size();
  // One text is the start of the other, and the shorter goes first: "ab" against "abc" gives -1.
  return aLeft == bLeft ? 0 : (aLeft ? 1 : -1);
}

int SortedPlace(const std::vector<std::string>& entries, std::string_view text) {
  // The binary search needs entries already in this order. Placing "b" in "a", "B", "c" gives 2,
  // after its equal "B".
  const auto place =
      std::upper_bound(entries.begin(), entries.end(), text,
                       [](std::string_view t, const std::string& e) { return CompareFolded(t, e) < 0; });
  return static_cast<int>(place - entries.begin());
}

std::vector<std::string> Sorted(std::vector<std::string> entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
    return CompareFolded(a, b) < 0;
  });
  return entries;
}

std::string MissingText(const std::string& path) {
  return std::string(FileLabel) + " «" + path +
         "» не найден. Список функций определения пуст; файл будет записан при выходе из "
         "программы.";
}

std::string UnreadableText(const std::string& path) {
  return std::string(FileLabel) + " «" + path +
         "» не удаётся прочитать. Файл оставлен как есть.";
}

std::string TooLargeText(const std::string& path) {
  return std::string(FileLabel) + " «" + path +
         "» больше 16 МБ: это не список функций. Файл не прочитан и оставлен как есть.";
}

}  // namespace deflib
