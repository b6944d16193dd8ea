/*
 * Converts between the lines of a number set and the text of its file, and does the disk access
 * around that conversion. Writing joins the lines and refuses text that cannot be stored before
 * the file is touched. Reading checks the size, loads the text, rejects damage and splits what is
 * left into words. Failures leave as AException with a message for the user.
 */
#include "numbertools/NumberSetFile.h"

#include <optional>

#include <sys/stat.h>

#include "engine/Text.h"
#include "platform/AException.h"
#include "platform/TextFile.h"
#include "settings/UserDefinitions.h"

namespace {

// The separators of words: blanks, tabs and line breaks (C's white space).
bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

// The break goes before a line, not after it, so the last one has none. An empty line still gets
// its break: "1", "", "2" gives "1\n\n2", which NumberSetWords reads back as two words.
std::string NumberSetText(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += StripBlanks(lines[i]);
  }
  return text;
}

std::vector<std::string> NumberSetWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  for (;;) {
    while (i < text.size() && IsSeparator(text[i])) ++i;
    if (i == text.size()) break;
    const std::size_t start = i;
    while (i < text.size() && !IsSeparator(text[i])) ++i;
    // Tested before the word is added: the 1000000th word is accepted and the next one throws.
    if (words.size() == NumberSetMaxWords) throw AException(NumberSetTooLargeText);
    words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

void WriteNumberSetFile(const std::string& path, const std::vector<std::string>& lines) {
  const std::string text = NumberSetText(lines);
  // Refused rather than written with '?' in place of the character.
  for (std::size_t i = 0; i < lines.size(); ++i)
    userdefs::CheckStorable("Строка № " + std::to_string(i), lines[i]);
  if (!vx::WriteTextFile(path, text)) throw AException("Не удаётся открыть файл для записи");
}

std::vector<std::string> ReadNumberSetFile(const std::string& path) {
  struct stat st {};
  // The size is checked first so that a huge file is not loaded at all. When stat fails, the read
  // below reports the error.
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<std::uintmax_t>(st.st_size) > NumberSetMaxBytes)
    throw AException(NumberSetTooLargeText);
  vx::TextDamage damage = vx::TextDamage::None;
  const std::optional<std::string> text = vx::ReadTextFile(path, &damage);
  // Damage is tested before the missing text, so a damaged file gets its own message, not the one
  // about opening.
  if (damage != vx::TextDamage::None)
    throw AException(vx::DamagedFileText("Файл числового набора", path, damage));
  if (!text) throw AException("Не удаётся открыть файл для чтения");
  return NumberSetWords(*text);
}
