/*
 * Turns numbers into their shortest decimal text and back without loss, and applies the folder and
 * forbidden-character rules. Shortest writes for both RoundTripText forms. LeadingReal takes
 * whatever number a text starts with, while ReadMemoryFileText demands that each token be a number
 * as a whole and throws at the first that is not. No state is kept between calls.
 */
#include "settings/SettingsValues.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <charconv>
#include <cmath>

#include "engine/Text.h"
#include "platform/AException.h"
#include "platform/CConv.h"
#include "platform/Decimal.h"
#include "platform/Paths.h"
#include "platform/Utf8.h"

std::int32_t LeadingInteger(const std::string& text) { return vx::Atol32(text); }

double LeadingReal(const std::string& text) {
  std::string copy = text;
  CommaToPoint(copy);
  return vx::ReadDecimalNearest(copy);
}

namespace {

template <typename Float>
std::string Shortest(Float value) {
  // to_chars would write "inf", which does not start with a decimal number. The exponent is beyond
  // the extended range too, so the long double form also overflows back to an infinity.
  if (std::isinf(value)) return value > 0 ? "1e99999" : "-1e99999";
  char buffer[64];
  // Without a precision argument to_chars gives the fewest digits that restore the value in its
  // own type. It adds no terminating zero, hence the end taken from result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string RoundTripText(double value, char decimalSeparator) {
  std::string text = Shortest(value);
  std::replace(text.begin(), text.end(), '.', decimalSeparator);
  return text;
}

std::string RoundTripText(long double value) { return Shortest(value); }

std::string ExpandCurrentDir(const std::string& text, const std::string& currentDir) {
  static const std::string kMarker = "$CURRENTDIR\\";
  // A text shorter than the marker compares unequal and is returned as it is.
  if (text.compare(0, kMarker.size(), kMarker) != 0) return text;
  // One less than the marker's length keeps its backslash: "$CURRENTDIR\Formula" hands on
  // "\Formula".
  return vx::ProgramPath(currentDir, std::string_view(text).substr(kMarker.size() - 1));
}

void CheckForbiddenChars(const std::string& text, const std::string& set) {
  // Both texts are compared as code points; in raw UTF-8 two different Cyrillic letters can share
  // a byte and match falsely.
  const std::u32string forbidden = vx::Utf8ToU32(set);
  for (char32_t c : vx::Utf8ToU32(text)) {
    if (c == U' ') continue;
    if (forbidden.find(c) != std::u32string::npos)
      throw AException("Недопустимый символ: '" + vx::CodePointToUtf8(c) + "'");
  }
}

std::string MemoryFileText(const std::vector<long double>& cells, int count) {
  // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
  // size.
  const std::size_t n = std::min(cells.size(), static_cast<std::size_t>(std::max(count, 0)));
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += RoundTripText(cells[i]) + "\n";
  return text;
}

namespace {

bool IsBlankByte(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The C library's texts of an infinity and a NaN, with an optional sign.
bool IsNonFiniteText(std::string_view token, long double& value) {
  const bool negative = !token.empty() && token[0] == '-';
  if (!token.empty() && (token[0] == '-' || token[0] == '+')) token.remove_prefix(1);
  std::string lower(token);
  // The parameter is unsigned because tolower is undefined for negative values other than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "inf" || lower == "infinity") {
    value = negative ? -HUGE_VALL : HUGE_VALL;
    return true;
  }
  if (lower == "nan") {
    value = negative ? -NAN : NAN;
    return true;
  }
  return false;
}

// The whole token as a decimal number, rounded to nearest whatever the
// rounding mode.
bool ReadDecimalToken(std::string_view token, long double& value) {
  if (IsNonFiniteText(token, value)) return true;
  std::size_t consumed = 0;
  value = vx::ReadDecimalLongNearest(token, &consumed);
  return consumed == token.size();
}

}  // namespace

std::vector<std::pair<long double, std::string>> ReadMemoryFileText(const std::string& text,
                                                                    int count) {
  constexpr std::size_t kLongestToken = 64;
  std::vector<std::pair<long double, std::string>> cells;
  std::size_t i = 0;
  while (static_cast<int>(cells.size()) < count) {
    while (i < text.size() && IsBlankByte(text[i])) ++i;
    // Running out of text early is no error: the caller gets fewer than count cells.
    if (i == text.size()) break;
    const std::size_t start = i;
    while (i < text.size() && !IsBlankByte(text[i])) ++i;
    const std::string_view token(text.data() + start, i - start);
    long double value = 0;
    // The length test comes first, so an overlong token is never parsed. The throw also discards
    // the cells read before it.
    if (token.size() > kLongestToken || !ReadDecimalToken(token, value))
      throw AException(BadMemoryFileText);
    cells.emplace_back(value, std::string(token));
  }
  return cells;
}
