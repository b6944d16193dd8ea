#pragma once
// The number set file (*.unf): Windows-1251 text, one value per line. The
// integer sets window and the random-variables page read and write their
// sets through these functions. No Qt.
//
// Writing: every line with its blanks removed, a line break after each but
// the last (an empty set gives an empty file), no header. The values are
// not checked: any text is written. The file is replaced through a
// temporary file, so a failed write leaves the old file as it was.
//
// Reading: blank-separated words (blanks, tabs and line breaks all
// separate), each word one line of the set, in file order. Only the words
// actually read count: an empty file gives an empty set, and blanks or a
// line break after the last value add nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The largest file the reader takes: more words, or more bytes, are refused
// with NumberSetTooLargeText before anything is read into the set.
inline constexpr std::size_t NumberSetMaxWords = 1000000;
inline constexpr std::uintmax_t NumberSetMaxBytes = 64u * 1024u * 1024u;
inline constexpr const char* NumberSetTooLargeText =
    "Файл слишком велик: допускается не более 1000000 строк";

// The dialogs' filter: number set files and text files.
inline constexpr const char* NumberSetFilter =
    "Файлы пользовательских числовых наборов (*.unf)|*.unf|Текстовые файлы|*.txt";

// The file's text (UTF-8) for the lines.
std::string NumberSetText(const std::vector<std::string>& lines);
// The words of a file's text (UTF-8).
std::vector<std::string> NumberSetWords(std::string_view text);

// Writes the lines to the file. AException: a line holding a character
// Windows-1251 cannot hold (refused before anything is written, naming the
// line "Строка № i", counted from 0), or "Не удаётся открыть файл для
// записи" when the file cannot be written.
void WriteNumberSetFile(const std::string& path, const std::vector<std::string>& lines);
// The set the file holds. AException: "Не удаётся открыть файл для
// чтения", a damaged file (a NUL byte or a byte-order mark, see
// vx::DamagedFileText), or NumberSetTooLargeText.
std::vector<std::string> ReadNumberSetFile(const std::string& path);
