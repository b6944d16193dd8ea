#include "platform/Decimal.h"

#include <cfenv>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <locale.h>
#include <stdlib.h>

namespace vx {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the longest leading decimal number, 0 when there is none.
std::size_t ScanDecimal(std::string_view s) {
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n && IsBlank(s[i])) ++i;
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < n && IsDigit(s[i])) { ++i; ++digits; }
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && IsDigit(s[i])) { ++i; ++digits; }
  }
  if (digits == 0) return 0;
  // The exponent counts only with at least one digit; otherwise the number
  // ends before the 'e'.
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < n && IsDigit(s[j])) {
      while (j < n && IsDigit(s[j])) ++j;
      i = j;
    }
  }
  return i;
}

// The "C" locale, created once: the conversion is the C library's own, so
// rounding (including the current rounding mode), overflow to +-HUGE_VAL and
// underflow behave exactly as strtod does, whatever LC_NUMERIC says.
locale_t CLocale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

// Converts the scanned prefix, which strtod reads completely since it is a
// plain decimal number. Short numbers use a stack buffer.
template <typename T, typename Convert>
T ConvertPrefix(std::string_view text, std::size_t* consumed, Convert convert) {
  const std::size_t len = ScanDecimal(text);
  if (consumed) *consumed = len;
  if (len == 0) return 0;
  char small[128];
  std::string large;
  const char* z;
  if (len < sizeof small) {
    text.copy(small, len);
    small[len] = '\0';
    z = small;
  } else {
    large.assign(text.substr(0, len));
    z = large.c_str();
  }
  return convert(z, CLocale());
}

// The common short numbers without the library: when the digits form an
// integer m below 2^53 and the decimal exponent k has |k| <= 22, both m and
// 10^|k| are exact doubles, so the one multiplication or division is
// correctly rounded (in the current rounding mode) and equals strtod's result.
bool FastDecimal(std::string_view s, std::size_t len, double& out) {
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::size_t i = 0;
  while (IsBlank(s[i])) ++i;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  std::uint64_t m = 0;
  int digits = 0, scale = 0;
  bool point = false;
  for (; i < len && (IsDigit(s[i]) || s[i] == '.'); ++i) {
    if (s[i] == '.') {
      point = true;
      continue;
    }
    if (m == 0 && s[i] == '0') {
      if (point) --scale;
      continue;
    }
    if (++digits > 15) return false;
    m = m * 10 + static_cast<std::uint64_t>(s[i] - '0');
    if (point) --scale;
  }
  if (i < len) {  // exponent
    ++i;
    bool negExp = false;
    if (s[i] == '+' || s[i] == '-') negExp = s[i++] == '-';
    int e = 0;
    for (; i < len; ++i) {
      if (e > 1000) return false;
      e = e * 10 + (s[i] - '0');
    }
    scale += negExp ? -e : e;
  }
  // The sign goes in before the one rounded operation, so that directed
  // rounding modes round the negative value as strtod does.
  double v = negative ? -static_cast<double>(m) : static_cast<double>(m);
  if (m != 0) {
    if (scale < -22 || scale > 22) return false;
    v = scale < 0 ? v / kPow10[-scale] : v * kPow10[scale];
  }
  out = v;
  return true;
}

}  // namespace

double ReadDecimal(std::string_view text, std::size_t* consumed) {
  const std::size_t len = ScanDecimal(text);
  double fast;
  if (len != 0 && FastDecimal(text, len, fast)) {
    if (consumed) *consumed = len;
    return fast;
  }
  return ConvertPrefix<double>(text, consumed,
                               [](const char* z, locale_t loc) { return strtod_l(z, nullptr, loc); });
}

long double ReadDecimalLong(std::string_view text, std::size_t* consumed) {
  return ConvertPrefix<long double>(
      text, consumed, [](const char* z, locale_t loc) { return strtold_l(z, nullptr, loc); });
}

double ReadDecimalNearest(std::string_view text, std::size_t* consumed) {
  const int mode = std::fegetround();
  if (mode == FE_TONEAREST) return ReadDecimal(text, consumed);
  // The library's conversion reads the rounding mode itself; being a call,
  // it stays between the two switches (the inline fast path might not).
  struct Restore {
    int mode;
    ~Restore() { std::fesetround(mode); }
  } restore{mode};
  std::fesetround(FE_TONEAREST);
  return ConvertPrefix<double>(text, consumed,
                               [](const char* z, locale_t loc) { return strtod_l(z, nullptr, loc); });
}

long double ReadDecimalLongNearest(std::string_view text, std::size_t* consumed) {
  const int mode = std::fegetround();
  if (mode == FE_TONEAREST) return ReadDecimalLong(text, consumed);
  struct Restore {
    int mode;
    ~Restore() { std::fesetround(mode); }
  } restore{mode};
  std::fesetround(FE_TONEAREST);
  return ReadDecimalLong(text, consumed);
}

}  // namespace vx
