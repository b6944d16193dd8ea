#include "mainwindow/NumberBases.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/OutputFormat.h"
#include "engine/Text.h"
#include "platform/AException.h"
#include "platform/CConv.h"
#include "platform/Decimal.h"
#include "platform/Extended.h"
#include "platform/Utf8.h"

namespace calc {

namespace {

constexpr const char* kBadCharacter = "Недопустимый символ : ";
constexpr const char* kBaseTooSmallForDigit =
    "Основание системы счисения мало для представления символа ";
constexpr const char* kBaseTooSmallForFraction =
    "Основание системы счисения мало для обработки символа ";

void Show(const Indicator& indicator, bool visible) {
  if (indicator) indicator(visible);
}

bool IsSeparator(char32_t c) { return c == U'.' || c == U','; }

// value * base + digit in 32 bits that wrap; `wrapped` is set when either
// step left the 32-bit range.
std::int32_t Accumulate(std::int32_t value, std::int32_t base, int digit, bool& wrapped) {
  std::int32_t product = 0;
  std::int32_t sum = 0;
  if (__builtin_mul_overflow(value, base, &product)) wrapped = true;
  if (__builtin_add_overflow(product, digit, &sum)) wrapped = true;
  return sum;
}

// A character of a text as a code point: a text of ASCII characters is
// read byte by byte, any other as code points.
inline char32_t CodePoint(char c) { return static_cast<unsigned char>(c); }
inline char32_t CodePoint(char32_t c) { return c; }

// The digits of a run (integer part or exponent) from left to right.
template <class Char>
std::int32_t ReadWhole(std::basic_string_view<Char> digits, std::int32_t base, bool& wrapped) {
  std::int32_t value = 0;
  for (const Char c : digits) {
    const int d = DigitValue(CodePoint(c));
    if (d >= base) throw AException(kBaseTooSmallForDigit + vx::CodePointToUtf8(CodePoint(c)));
    value = Accumulate(value, base, d, wrapped);
  }
  return value;
}

// (fraction + d) / base for each digit d in turn. A loop of its own, so
// that the fraction stays in the x87 unit's registers throughout.
[[gnu::noinline]] long double FoldFraction(long double fraction, const std::int32_t* digits,
                                           std::size_t count, long double inverse) {
  for (std::size_t k = 0; k < count; ++k) fraction = (fraction + digits[k]) * inverse;
  return fraction;
}

// The fraction's digits, read from the last one backwards.
template <class Char>
long double ReadFraction(std::basic_string_view<Char> digits, std::int32_t base) {
  const long double inverse = 1.0L / base;
  long double fraction = 0;
  constexpr std::size_t kBlock = 64;
  std::int32_t block[kBlock];
  std::size_t count = 0;
  for (std::size_t k = digits.size(); k-- > 0;) {
    const int d = DigitValue(CodePoint(digits[k]));
    if (d >= base)
      throw AException(kBaseTooSmallForFraction + vx::CodePointToUtf8(CodePoint(digits[k])));
    block[count++] = d;
    if (count == kBlock) {
      fraction = FoldFraction(fraction, block, count, inverse);
      count = 0;
    }
  }
  return FoldFraction(fraction, block, count, inverse);
}

// An empty text reads "0"; a separator first or last gets a '0' beside it.
template <class String>
void Complete(String& s) {
  using Char = typename String::value_type;
  if (s.empty()) s.push_back(Char('0'));
  if (IsSeparator(CodePoint(s.front()))) s.insert(s.begin(), Char('0'));
  if (IsSeparator(CodePoint(s.back()))) s.push_back(Char('0'));
}

// A completed text in a base other than 10.
template <class String>
long double ReadInBase(String s, std::int32_t base, const Indicator& indicator,
                       const BaseSettings& settings, const Question& ask) {
  using Char = typename String::value_type;
  // One scan (positions from 1): the last separator, and the exponent
  // marker that the last 'e' taken as one makes.
  std::size_t separator = s.size() + 1;
  std::size_t marker = 0;
  for (std::size_t i = 1; i <= s.size(); ++i) {
    const char32_t c = CodePoint(s[i - 1]);
    if (IsSeparator(c)) {
      separator = i;
      continue;
    }
    if ((c != U'e' && c != U'E') || settings.ExponentDecimalOnly) continue;
    const bool isMarker = base <= 14 || (ask && ask(AmbiguityQuestion(i), AmbiguityCaption));
    if (!isMarker) continue;
    if (i == s.size()) {
      s.pop_back();  // a marker with nothing after it
      break;
    }
    if (s[i] == Char('+')) s[i] = Char('0');
    marker = i;
  }

  const std::basic_string_view<Char> all(s);
  const std::basic_string_view<Char> mantissa = marker ? all.substr(0, marker - 1) : all;
  bool wrapped = false;
  std::int32_t exponent = 0;
  bool negativeExponent = false;
  if (marker) {
    std::basic_string_view<Char> digits = all.substr(marker);
    negativeExponent = !digits.empty() && digits.front() == Char('-');
    if (negativeExponent) digits.remove_prefix(1);
    exponent = ReadWhole(digits, base, wrapped);
  }
  const bool negative = !mantissa.empty() && mantissa.front() == Char('-');
  const std::size_t point = std::min(separator, mantissa.size() + 1);
  const std::size_t first = negative ? 1 : 0;
  const std::int32_t integer =
      point - 1 > first ? ReadWhole(mantissa.substr(first, point - 1 - first), base, wrapped) : 0;
  const long double fraction =
      point < mantissa.size() ? ReadFraction(mantissa.substr(point), base) : 0.0L;
  if (indicator) indicator(wrapped);

  long double value = static_cast<long double>(integer) + fraction;
  // The exponent scales by a power of ten: 10^(E * log10(base)), by the
  // runtime's extended power of ten. A zero mantissa stays zero whatever
  // the exponent (no 0 times infinity).
  if (exponent != 0 && value != 0) {
    const long double scale = std::log10(static_cast<long double>(base)) *
                              static_cast<long double>(exponent) * (negativeExponent ? -1 : 1);
    value *= exp10l(scale);
  }
  return negative ? -value : value;
}

long double ParseDecimal(std::string text, const Indicator& indicator) {
  CommaToPoint(text);
  const long double value = vx::ReadDecimalLong(text);
  if (value == 0 && text[0] != '0') Show(indicator, true);
  return value;
}

// A power of the base that a value can be divided by: none when the
// runtime's power overflowed or came out as zero.
bool UsablePower(long double power, std::int32_t base, std::int32_t n) {
  return !vx::RangeError(power, base, n) && power != 0;
}

// base^n as the runtime's extended power function gives it, without its
// cost where the result is exact: a power of two is a scaling, and a
// power whose magnitude fits 64 bits is an integer (its reciprocal is
// rounded once, as the power function rounds).
long double Power(std::int32_t base, std::int32_t n) {
  if ((base & (base - 1)) == 0) return std::ldexp(1.0L, n * std::countr_zero(static_cast<unsigned>(base)));
  const std::uint32_t count = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
  std::uint64_t magnitude = 1;
  for (std::uint32_t k = 0; k < count; ++k) {
    if (__builtin_mul_overflow(magnitude, static_cast<std::uint64_t>(base), &magnitude))
      return std::pow(static_cast<long double>(base), static_cast<long double>(n));
  }
  return n < 0 ? 1.0L / static_cast<long double>(magnitude) : static_cast<long double>(magnitude);
}

// The next `steps` digits of a fraction (0 <= fraction < 1) in `base`
// into `digits`; returns the fraction left. A loop of its own, so that
// the fraction stays in the x87 unit's registers throughout; where the
// processor has SSE3 (every current one) the digit is cut off by the
// truncating store, without switching the unit's rounding mode twice a
// digit.
[[gnu::target_clones("sse3", "default")]] long double FractionDigits(
    long double fraction, std::int32_t base, std::int32_t* digits, std::int32_t steps) {
  const long double factor = base;
  for (std::int32_t k = 0; k < steps; ++k) {
    fraction *= factor;
    // A directed rounding mode may round the product up to the base.
    const std::int32_t h = std::min(static_cast<std::int32_t>(fraction), base - 1);
    fraction -= h;
    digits[k] = h;
  }
  return fraction;
}

// Scales x (finite, positive) to its mantissa in `base` and sets n to the
// exponent: 1 <= x < base for a value of 1 or more, 1/base <= x < 1 below
// that. x is divided by one power of the base, near the right one; the
// mantissa that gives is then moved into place by multiplying or dividing
// it by the base. (A second power would not do: base^n * base and
// base^(n+1) round differently, so that neither of two neighbouring powers
// may give a mantissa in place.) When the power cannot be formed (a
// denormal x whose power is 0), x stays as it is and n is 0.
void Normalise(long double& x, std::int32_t base, std::int32_t& n) {
  // The logarithm in the base, truncated: ln x / ln base, here from x's
  // binary exponent and its mantissa's logarithm in double precision,
  // which is as near (the steps below settle the last one).
  static const auto logarithms = [] {
    std::array<double, 37> table{};
    for (std::size_t b = 2; b < table.size(); ++b) table[b] = std::log2(static_cast<double>(b));
    return table;
  }();
  int binaryExponent = 0;
  const double significand = static_cast<double>(std::frexp(x, &binaryExponent));
  n = vx::SaturateToInt32((binaryExponent + std::log2(significand)) /
                          logarithms[static_cast<std::size_t>(base)]);
  long double power = Power(base, n);
  // At the top of the range the estimate may be one over, its power beyond
  // the range.
  if (std::isinf(power)) power = Power(base, --n);
  if (!UsablePower(power, base, n)) {
    n = 0;
    return;
  }
  long double mantissa = x / power;
  // Into [1, base). A quotient of a mantissa of at least the base is at
  // least 1 however it rounds; a product of one below 1 may round up to the
  // base itself, and then stands for the largest value below it.
  const long double b = base;
  const long double belowBase = std::nextafter(b, 0.0L);
  while (mantissa >= b) {
    mantissa /= b;
    ++n;
  }
  while (mantissa < 1) {
    mantissa = std::min(mantissa * b, belowBase);
    --n;
  }
  if (x < 1) {
    // Into [1/base, 1) for the integer digit 0.
    mantissa = std::min(mantissa / b, std::nextafter(1.0L, 0.0L));
    ++n;
  }
  x = mantissa;
}

// Appends the digits of a whole number t >= 1 (an extended integer) in
// `base`, most significant first, exactly.
void AppendIntegerDigits(std::string& text, long double t, std::int32_t base, bool upperCase) {
  if (t < base) {
    text += DigitChar(static_cast<std::int32_t>(t), upperCase);
    return;
  }
  const std::size_t first = text.size();
  constexpr long double kTwo64 = 18446744073709551616.0L;
  if (t < kTwo64) {
    for (auto u = static_cast<std::uint64_t>(t); u != 0; u /= static_cast<std::uint64_t>(base))
      text += DigitChar(static_cast<std::int32_t>(u % static_cast<std::uint64_t>(base)), upperCase);
  } else {
    // t = mantissa * 2^shift with a 64-bit mantissa: a number of 32-bit
    // words, little end first, divided by the base digit by digit.
    int exponent = 0;
    const long double fraction = std::frexp(t, &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    const int shift = exponent - 64;
    std::vector<std::uint32_t> words(static_cast<std::size_t>(shift / 32 + 3), 0);
    const unsigned __int128 placed = static_cast<unsigned __int128>(mantissa) << (shift % 32);
    for (int k = 0; k < 3; ++k)
      words[static_cast<std::size_t>(shift / 32 + k)] = static_cast<std::uint32_t>(placed >> (32 * k));
    while (!words.empty()) {
      std::uint64_t rest = 0;
      for (std::size_t k = words.size(); k-- > 0;) {
        const std::uint64_t current = (rest << 32) | words[k];
        words[k] = static_cast<std::uint32_t>(current / static_cast<std::uint64_t>(base));
        rest = current % static_cast<std::uint64_t>(base);
      }
      text += DigitChar(static_cast<std::int32_t>(rest), upperCase);
      while (!words.empty() && words.back() == 0) words.pop_back();
    }
  }
  std::reverse(text.begin() + static_cast<std::ptrdiff_t>(first), text.end());
}

}  // namespace

std::string AmbiguityQuestion(std::size_t position) {
  return "Обнаружен символ 'e' (символ № " + std::to_string(position) +
         "). Основание системы счисления позволяет интерпретировать его как разряд числа. Стоит "
         "ли интерпретировать его как разделитель между мантиссой и порядком?";
}

void BadDigitCharacter(char32_t c) { throw AException(kBadCharacter + vx::CodePointToUtf8(c)); }

void BadDigitValue(std::int32_t n) {
  throw AException("Цифра " + std::to_string(n) +
                   " превышает вместительность одного разряда числа");
}

long double ParseInBase(const std::string& text, std::int32_t base, const Indicator& indicator,
                        const BaseSettings& settings, const Question& ask) {
  if (base == 10) {
    std::string s = text;
    Complete(s);
    return ParseDecimal(std::move(s), indicator);
  }
  // Positions count characters: a text of ASCII characters only is read
  // as it is, any other as code points.
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) {
    std::string s = text;
    Complete(s);
    return ReadInBase(std::move(s), base, indicator, settings, ask);
  }
  std::u32string s = vx::Utf8ToU32(text);
  Complete(s);
  return ReadInBase(std::move(s), base, indicator, settings, ask);
}

std::string FormatInBase(long double x, std::int32_t base, const Indicator& indicator,
                         std::int32_t fractionDigits, const BaseSettings& settings) {
  if (x == 0) return "0";
  if (base == 10)
    return FloatToText(OutputFormat.Notation, OutputFormat.ExtendedPrecision,
                       OutputFormat.ExtendedDigits, OutputFormat.FormatString, x);
  if (base < 2 || base > 36) throw std::invalid_argument("FormatInBase: base outside 2..36");
  const bool negative = std::signbit(x);
  if (!std::isfinite(x)) {
    Show(indicator, true);
    const bool lettersAreDigits = base >= 24;
    if (std::isnan(x)) return lettersAreDigits ? DigitNanText : NanText;
    return std::string(negative ? "-" : "") + (lettersAreDigits ? DigitInfinityText : InfinityText);
  }
  x = std::fabs(x);
  std::int32_t n = 0;
  if (!settings.ExponentDecimalOnly) Normalise(x, base, n);

  const long double whole = std::trunc(x);
  long double fraction = x - whole;
  const bool zeroInteger = whole == 0;
  std::string text;
  text.reserve(static_cast<std::size_t>(std::min(fractionDigits, 64)) + 32);
  if (negative) text += '-';
  if (zeroInteger)
    text += '0';
  else
    AppendIntegerDigits(text, whole, base, settings.UpperCaseDigits);

  // Fraction digits, cut. They are made in blocks by a loop that keeps
  // the fraction in the x87 unit's registers (a call, such as a string's
  // growth, would move it to memory at every step). Leading zeros of a
  // value below 1 move into the exponent and do not count. The text is
  // cut after its last non-zero digit, so it never ends in a fraction zero
  // or a bare separator; once the fraction is 0 every further digit would
  // be a zero.
  const bool dropLeadingZeros = zeroInteger && !settings.ExponentDecimalOnly;
  std::size_t end = text.size();
  text += '.';
  bool nonZeroSeen = false;
  std::int32_t written = 0;
  while (written < fractionDigits && fraction != 0) {
    constexpr std::int32_t kBlock = 32;
    std::int32_t block[kBlock];
    const std::int32_t steps = std::min(kBlock, fractionDigits - written);
    fraction = FractionDigits(fraction, base, block, steps);
    for (std::int32_t k = 0; k < steps; ++k) {
      const std::int32_t h = block[k];
      if (dropLeadingZeros && !nonZeroSeen && h == 0) {
        --n;
        continue;
      }
      ++written;
      text += DigitChar(h, settings.UpperCaseDigits);
      if (h != 0) {
        nonZeroSeen = true;
        end = text.size();
      }
    }
  }
  text.resize(end);

  if (n != 0) {
    text += 'e';
    text += n < 0 ? '-' : '+';
    AppendIntegerDigits(text, std::fabs(static_cast<long double>(n)), base,
                        settings.UpperCaseDigits);
  }
  if (text == "0" || text == "-0") Show(indicator, true);
  return text;
}

}  // namespace calc
