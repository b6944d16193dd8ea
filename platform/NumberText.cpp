/*
 * Both readers trim spaces and tabs, then parse the rest: integers digit by digit, floating values
 * through ReadDecimalLong. Failures go to Refuse with the untrimmed text, so the message quotes
 * the input exactly. Blanks inside a number are refused.
 */
#include "NumberText.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "Decimal.h"
#include "FloatFormat.h"

namespace vx {
namespace {

[[noreturn]] void Refuse(std::string_view text) {
  throw std::invalid_argument("Недопустимое число: '" + std::string(text) + "'");
}

std::string_view Trimmed(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::int32_t StrToInt(std::string_view text) {
  std::string_view t = Trimmed(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  // Catches empty or blank text and a lone sign.
  if (i == t.size()) Refuse(text);
  std::int64_t magnitude = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') Refuse(text);
    magnitude = magnitude * 10 + (t[i] - '0');
    // Checked after each digit, so the 64-bit product cannot overflow however long the text.
    // 2147483648 itself passes here because -2147483648 is valid; the check on value refuses it
    // unsigned.
    if (magnitude > std::int64_t{1} << 31) Refuse(text);
  }
  std::int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) Refuse(text);
  return static_cast<std::int32_t>(value);
}

long double StrToFloat(std::string_view text) {
  std::string t(Trimmed(text));
  if (t.empty()) Refuse(text);
  for (char& c : t) {
    // Tested before the refusal, since DecimalSeparator may itself be '.'. With ',' set, "1,5"
    // becomes "1.5" and "1.5" is refused.
    if (c == DecimalSeparator) {
      c = '.';
    } else if (c == '.' || c == ',') {
      Refuse(text);
    }
  }
  // The reader takes leading blanks and a bare exponent sign; the whole
  // text must be the number it reads, starting with its first character.
  if (t[0] != '+' && t[0] != '-' && t[0] != '.' && (t[0] < '0' || t[0] > '9')) Refuse(text);
  std::size_t consumed = 0;
  long double value = ReadDecimalLong(t, &consumed);
  if (consumed != t.size() || !std::isfinite(value)) Refuse(text);
  return value;
}

}  // namespace vx
