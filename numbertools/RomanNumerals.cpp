/*
 * Converts between unsigned 32-bit numbers and Roman numerals by decimal position. Writing splits
 * off the thousands and looks up the three remaining digits in tables. Reading goes left to right
 * with one shared index: the thousands set it, then each decade first checks the rest of the text
 * and then consumes its own digit. The order hundreds, tens, units is therefore fixed, and the
 * range is checked once the parts are known.
 */
#include "numbertools/RomanNumerals.h"

#include <limits>

#include "engine/Text.h"
#include "platform/CConv.h"

namespace roman {

namespace {

constexpr std::uint64_t kLargest = std::numeric_limits<std::uint32_t>::max();
constexpr std::string_view kDottedOpening = "MM...";
constexpr std::string_view kDottedClosing = "...M";

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The thousands of s and the index after them; nullopt for a malformed
// dotted form.
struct ThousandsPart {
  std::uint64_t count;
  std::size_t next;
};

std::optional<ThousandsPart> ReadThousands(const std::string& s) {
  // A dot as the third character selects the dotted form; any other text is read as a plain run of
  // M, possibly empty.
  if (s.size() > 2 && s[0] == 'M' && s[2] == '.') {
    if (s.size() < 6 || s.compare(0, kDottedOpening.size(), kDottedOpening) != 0)
      return std::nullopt;
    const std::size_t first = kDottedOpening.size();
    const std::size_t dot = s.find('.', first);
    // Needs at least one digit between the dots, so "MM......M" is refused.
    if (dot == std::string::npos || dot == first) return std::nullopt;
    std::uint64_t count = 0;
    for (std::size_t i = first; i < dot; ++i) {
      if (s[i] < '0' || s[i] > '9') return std::nullopt;
      // Beyond this every count is too large; stop growing before it wraps.
      if (count <= kLargest) count = count * 10 + static_cast<std::uint64_t>(s[i] - '0');
    }
    if (s.compare(dot, kDottedClosing.size(), kDottedClosing) != 0) return std::nullopt;
    // In "MM...12...MCCCXLV" the digits start at 5 and dot is 7, so reading goes on at 11, the
    // first C.
    return ThousandsPart{count, dot + kDottedClosing.size()};
  }
  std::size_t p = 0;
  while (p < s.size() && s[p] == 'M') ++p;
  return ThousandsPart{p, p};
}

}  // namespace

std::string ToRoman(std::uint32_t n) {
  const std::uint32_t t = n / 1000;
  std::string text;
  // 10000 gives t = 10 and still fits the run of letters; 11000 is the first to be written with a
  // count.
  if (t <= Thousands.size())
    text = Thousands.substr(0, t);
  else
    text = std::string(kDottedOpening) + std::to_string(t) + std::string(kDottedClosing);
  text += HundredDigits[(n % 1000) / 100];
  text += TenDigits[(n % 100) / 10];
  text += UnitDigits[n % 10];
  return text;
}

std::optional<std::string> NumberTextToRoman(std::string_view text) {
  bool beyond = false;
  const std::uint32_t n = vx::Strtoul32(text, nullptr, 10, &beyond);
  if (beyond) return std::nullopt;
  // strtoul gives a negative number's two's complement, which is no numeral
  // of it; a minus zero is 0.
  std::size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  // "-5" arrives here as 4294967291 and is refused by its sign, while "-0" goes on and gives an
  // empty numeral.
  if (n != 0 && first < text.size() && text[first] == '-') return std::nullopt;
  return ToRoman(n);
}

std::optional<std::uint32_t> RomanToNumber(const std::string& text) {
  const std::string s = StripBlanks(text);
  if (s.empty()) return 0;
  const std::optional<ThousandsPart> thousands = ReadThousands(s);
  if (!thousands) return std::nullopt;
  std::size_t p = thousands->next;

  // Each check must use the index left by the previous digit. MCMXCIV has p = 1 here, then 3 after
  // CM and 5 after XC, giving 1, 9, 9, 4.
  if (!RomanDecadeValid(s, p, "DCLXVI", 'C', 'M')) return std::nullopt;
  const int hundreds = RomanDecadeDigit(s, p, 'C', 'D', 'M');
  if (!RomanDecadeValid(s, p, "LXVI", 'X', 'C')) return std::nullopt;
  const int tens = RomanDecadeDigit(s, p, 'X', 'L', 'C');
  if (!RomanDecadeValid(s, p, "VI", 'I', 'X')) return std::nullopt;
  const int units = RomanDecadeDigit(s, p, 'I', 'V', 'X');

  // A count of thousands beyond 32 bits stops here, before the product wraps.
  if (thousands->count > kLargest / 1000 + 1) return std::nullopt;
  const std::uint64_t value = thousands->count * 1000 + static_cast<std::uint64_t>(hundreds) * 100 +
                              static_cast<std::uint64_t>(tens) * 10 +
                              static_cast<std::uint64_t>(units);
  // With 4294967 thousands the rest may be at most 295; 296 passes the count check above and is
  // stopped here.
  if (value > kLargest) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

}  // namespace roman

bool RomanDecadeValid(std::string_view s, std::size_t p, std::string_view allowed, char one,
                      char ten) {
  for (std::size_t i = p; i < s.size(); ++i) {
    if (allowed.find(s[i]) != std::string_view::npos) continue;
    // The larger letter is accepted only directly after the one at p: CM passes, but the second M
    // of CMM is refused.
    if (i == p + 1 && s[p] == one && s[i] == ten) continue;
    return false;
  }
  return true;
}

int RomanDecadeDigit(std::string_view s, std::size_t& p, char one, char five, char ten) {
  // Reading past the end yields a character that matches no numeral letter, so the lookahead below
  // needs no length checks.
  const auto at = [&](std::size_t i) { return i < s.size() ? s[i] : '\0'; };
  if (at(p) == one) {
    if (at(p + 1) == one) {
      const int digit = at(p + 2) == one ? 3 : 2;
      p += static_cast<std::size_t>(digit);
      return digit;
    }
    if (at(p + 1) == five || at(p + 1) == ten) {
      const int digit = at(p + 1) == five ? 4 : 9;
      p += 2;
      return digit;
    }
    p += 1;
    return 1;
  }
  if (at(p) == five) {
    // Stops at three ones, so VIIII gives 8 and leaves p on the last I.
    std::size_t ones = 0;
    while (ones < 3 && at(p + 1 + ones) == one) ++ones;
    p += 1 + ones;
    return 5 + static_cast<int>(ones);
  }
  return 0;
}
