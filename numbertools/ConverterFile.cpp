/*
 * Reads tables of named sections, each with unit names and their coefficients, from
 * white-space-separated text, writes them back in the same order, and prepares names and numbers
 * typed by a user. ParseTables pulls tokens one by one and passes counts and coefficients through
 * checking helpers, where a missing token fails like a bad one. Sections, units and coefficients
 * are parallel vectors linked by index. The format has no quoting, so a name must be a single
 * token; StoredName removes the white space that would split it.
 */
#include "numbertools/ConverterFile.h"

#include <cmath>
#include <stdexcept>

#include "engine/Text.h"
#include "platform/Decimal.h"
#include "platform/NumberText.h"
#include "platform/Utf8.h"
#include "settings/SettingsValues.h"

namespace converter {

namespace {

// Compares single bytes with six ASCII characters, independent of the locale. Bytes from 0x80 up
// never separate tokens.
bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The tokens of a text one after another.
class Tokens {
 public:
  // Keeps only a view, as do the tokens handed out, so the text must outlive both.
  explicit Tokens(std::string_view text) : text_(text) {}
  // The next token, or nullopt at the end of the text.
  std::optional<std::string_view> Next() {
    while (at_ < text_.size() && IsSeparator(text_[at_])) ++at_;
    if (at_ == text_.size()) return std::nullopt;
    const std::size_t start = at_;
    while (at_ < text_.size() && !IsSeparator(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// A count token: a whole decimal integer from 0 to `limit`.
std::optional<std::int32_t> ReadCount(std::optional<std::string_view> token, std::int32_t limit) {
  if (!token) return std::nullopt;
  std::int32_t count = 0;
  try {
    count = vx::StrToInt(*token);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
  // The limit also bounds the memory that ParseTables reserves from this count before it has seen
  // any unit.
  if (count < 0 || count > limit) return std::nullopt;
  return count;
}

// A coefficient token: a whole decimal number within the extended range.
std::optional<long double> ReadCoefficient(std::optional<std::string_view> token) {
  if (!token) return std::nullopt;
  std::size_t consumed = 0;
  const long double value = vx::ReadDecimalLongNearest(*token, &consumed);
  // The whole token must be a number: "1.5x" is refused because only three of its four characters
  // are consumed. Zero and negative values pass.
  if (consumed != token->size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Unicode white space (the White_Space property).
bool IsWhiteSpace(char32_t c) {
  // Includes all six characters of IsSeparator, so a name stripped by this test cannot fall apart
  // into several tokens when read back.
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace

// "1 Length 2 m 1 km 1000" gives one section, Length, with units m and km and coefficients 1 and
// 1000. On false, the sections completed before the error remain in the tables, so their contents
// count only on true.
bool ParseTables(std::string_view text, Tables& tables) {
  tables = Tables{};
  Tokens tokens(text);
  const std::optional<std::string_view> first = tokens.Next();
  if (!first) return true;  // white space alone: no sections
  const std::optional<std::int32_t> sections = ReadCount(first, MaxSections);
  if (!sections) return false;
  for (std::int32_t s = 0; s < *sections; ++s) {
    const std::optional<std::string_view> name = tokens.Next();
    if (!name) return false;
    const std::optional<std::int32_t> count = ReadCount(tokens.Next(), MaxUnits);
    if (!count) return false;
    std::vector<std::string> names;
    std::vector<long double> coefficients;
    names.reserve(static_cast<std::size_t>(*count));
    coefficients.reserve(static_cast<std::size_t>(*count));
    for (std::int32_t u = 0; u < *count; ++u) {
      const std::optional<std::string_view> unit = tokens.Next();
      if (!unit) return false;
      const std::optional<long double> coefficient = ReadCoefficient(tokens.Next());
      if (!coefficient) return false;
      names.emplace_back(*unit);
      coefficients.push_back(*coefficient);
    }
    // The three vectors grow together and only once a section is complete, which keeps their
    // indices aligned even after a failure.
    tables.sections.emplace_back(*name);
    tables.units.push_back(std::move(names));
    tables.coefficients.push_back(std::move(coefficients));
  }
  // Tokens after the declared sections: the count is wrong, and writing
  // the tables back would drop them.
  return !tokens.Next();
}

// Sizes are not checked: units and coefficients need an entry for each section, and each unit a
// coefficient.
std::string TablesText(const std::vector<std::string>& sections,
                       const std::vector<std::vector<std::string>>& units,
                       const std::vector<std::vector<long double>>& coefficients) {
  std::string text = std::to_string(sections.size()) + "\n";
  for (std::size_t s = 0; s < sections.size(); ++s) {
    // The count line already ends with a line break, so only later sections need one. The reader
    // treats it like any other separator.
    if (s > 0) text += '\n';
    text += sections[s] + ' ' + std::to_string(units[s].size()) + ' ';
    for (std::size_t u = 0; u < units[s].size(); ++u)
      text += units[s][u] + ' ' + RoundTripText(coefficients[s][u]) + ' ';
  }
  return text;
}

std::string StoredName(std::string_view typed) {
  std::string name;
  name.reserve(typed.size());
  // Works on code points, since white space such as U+00A0 takes several bytes in UTF-8. A name of
  // white space alone becomes empty.
  for (char32_t c : vx::Utf8ToU32(typed))
    if (!IsWhiteSpace(c)) vx::AppendUtf8(name, c);
  return name;
}

std::optional<long double> TypedCoefficient(const std::string& typed) {
  std::string text = typed;
  CommaToPoint(text);
  std::size_t consumed = 0;
  const long double value = vx::ReadDecimalLong(text, &consumed);
  // More lenient than ReadCoefficient about text after the number, which is ignored, but stricter
  // about zero, which is refused.
  if (consumed == 0 || !std::isfinite(value) || value == 0) return std::nullopt;
  return value;
}

}  // namespace converter
