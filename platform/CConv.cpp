/*
 * Converts between text, floating-point values and 32-bit integers with the same results whatever
 * the width of the host's long. Both text readers share one parser, which yields a sign, a capped
 * 64-bit magnitude and the bytes consumed; each reader then applies its own range rule.
 * Floating-point values go through one saturating template, and nothing is kept between calls.
 */
#include "platform/CConv.h"

#include <cmath>
#include <limits>

namespace vx {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  // Larger than any permitted base, so the digit loop stops here.
  return 99;
}

struct Parsed {
  std::uint64_t magnitude = 0;  // capped just above 2^32, enough to tell overflow
  bool negative = false;
  std::size_t end = 0;          // 0 when no digits were read
};

// Values up to 2^32 stay exact, and the cap times 36 plus 35 still fits in 64 bits, so a digit
// string of any length cannot wrap.
constexpr std::uint64_t kCap = std::uint64_t{1} << 33;

// The common part of strtol and strtoul: blanks, sign, base prefix, digits.
// For base 0 or 16 a "0x" is a prefix only when a hexadecimal digit follows;
// otherwise the number is the "0" alone, as in C.
Parsed ParseInteger(std::string_view s, int base) {
  Parsed p;
  if (base < 0 || base == 1 || base > 36) return p;
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n && IsBlank(s[i])) ++i;
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    p.negative = s[i] == '-';
    ++i;
  }
  if ((base == 0 || base == 16) && i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    // "0x1f" skips the prefix, while "0xg" leaves i on the "0", giving value 0 and one byte
    // consumed.
    if (i + 2 < n && DigitValue(s[i + 2]) < 16) {
      i += 2;
      base = 16;
    }
  }
  // The leading 0 is not skipped, so a lone "0" still counts as a digit; "010" gives 8.
  if (base == 0) base = (i < n && s[i] == '0') ? 8 : 10;
  const std::size_t first = i;
  while (i < n) {
    const int d = DigitValue(s[i]);
    if (d >= base) break;
    p.magnitude = p.magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    if (p.magnitude > kCap) p.magnitude = kCap;
    ++i;
  }
  // Blanks and a sign count as consumed only when a digit follows: "  -" gives 0, "  -5" gives 4.
  p.end = i > first ? i : 0;
  if (p.end == 0) p.magnitude = 0;
  return p;
}

template <typename Float>
std::int32_t Saturate(Float v) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(v)) return 0;
  if (v >= Float(2147483648.0)) return std::numeric_limits<std::int32_t>::max();
  // Values between -2147483649 and -2147483648 are let through, as truncation brings them back to
  // the minimum.
  if (v <= Float(-2147483649.0)) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);  // in range after truncation toward zero
}

}  // namespace

std::int32_t Strtol32(std::string_view text, std::size_t* end, int base, bool* rangeError) {
  const Parsed p = ParseInteger(text, base);
  if (end) *end = p.end;
  bool range = false;
  std::int32_t value;
  if (p.negative) {
    // The negative side reaches one further: -2147483648 is a valid value, not a range error.
    if (p.magnitude > 0x80000000u) {
      range = true;
      value = std::numeric_limits<std::int32_t>::min();
    } else {
      // Negated as unsigned, because the magnitude 0x80000000 has no positive int32 counterpart.
      value = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(p.magnitude));
    }
  } else if (p.magnitude > 0x7FFFFFFFu) {
    range = true;
    value = std::numeric_limits<std::int32_t>::max();
  } else {
    value = static_cast<std::int32_t>(p.magnitude);
  }
  if (rangeError) *rangeError = range;
  return value;
}

std::uint32_t Strtoul32(std::string_view text, std::size_t* end, int base, bool* rangeError) {
  const Parsed p = ParseInteger(text, base);
  if (end) *end = p.end;
  const bool range = p.magnitude > 0xFFFFFFFFu;
  if (rangeError) *rangeError = range;
  // Tested before the sign, so "-4294967296" saturates too, whereas "-5" wraps to 4294967291.
  if (range) return 0xFFFFFFFFu;
  const auto m = static_cast<std::uint32_t>(p.magnitude);
  return p.negative ? 0u - m : m;
}

std::string Ultoa32(std::uint32_t value, int base) {
  if (base < 2 || base > 36) return {};
  const auto b = static_cast<std::uint32_t>(base);
  std::string digits;
  // The body runs at least once, so 0 gives "0". Digits come out lowest first and are put in
  // front.
  do {
    const auto d = static_cast<char>(value % b);
    digits.insert(digits.begin(), static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10));
    value /= b;
  } while (value != 0);
  return digits;
}

// Text without digits gives 0, which the caller cannot tell from a real "0".
std::int32_t Atol32(std::string_view text) { return Strtol32(text, nullptr, 10, nullptr); }

std::int32_t SaturateToInt32(double value) { return Saturate(value); }
std::int32_t SaturateToInt32(long double value) { return Saturate(value); }

}  // namespace vx
