#include "mainwindow/NumberBases.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/OutputFormat.h"
#include "engine/Text.h"
#include "platform/AException.h"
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

// The digits of a run (integer part or exponent) from left to right.
std::int32_t ReadWhole(std::u32string_view digits, std::int32_t base, bool& wrapped) {
  std::int32_t value = 0;
  for (const char32_t c : digits) {
    const int d = DigitValue(c);
    if (d >= base) throw AException(kBaseTooSmallForDigit + vx::CodePointToUtf8(c));
    value = Accumulate(value, base, d, wrapped);
  }
  return value;
}

// The remaining fraction's digits, last one first.
long double ReadFraction(std::u32string_view digits, std::int32_t base) {
  const long double inverse = 1.0L / base;
  long double fraction = 0;
  for (std::size_t k = digits.size(); k-- > 0;) {
    const int d = DigitValue(digits[k]);
    if (d >= base) throw AException(kBaseTooSmallForFraction + vx::CodePointToUtf8(digits[k]));
    fraction = (fraction + d) * inverse;
  }
  return fraction;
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

// Scales x (finite, positive) to its mantissa in `base` and sets n to the
// exponent: 1 <= x < base for a value of 1 or more, 1/base <= x < 1 below
// that. The truncated logarithm is off by one at exact powers (either
// way, as the logarithm rounds), so n is corrected by the mantissa it
// gives. When the power cannot be formed, x stays as it is and n is 0.
void Normalise(long double& x, std::int32_t base, std::int32_t& n) {
  n = vx::TruncLow32(std::log(x) / std::log(static_cast<long double>(base)));
  const bool atLeastOne = x >= 1;
  for (int tries = 0;; ++tries) {
    const long double power = std::pow(static_cast<long double>(base), static_cast<long double>(n));
    if (!UsablePower(power, base, n)) {
      n = 0;
      return;
    }
    const long double mantissa = x / power;
    // A few steps at most; a power that is only a denormal (values near
    // the bottom of the range) may not settle, and is taken as it is.
    if (tries < 4) {
      if (atLeastOne ? mantissa >= base : mantissa >= 1) {
        ++n;
        continue;
      }
      if (atLeastOne ? mantissa < 1 : mantissa * base < 1) {
        --n;
        continue;
      }
    }
    x = mantissa;
    return;
  }
}

// The digits of a whole number t >= 1 (an extended integer) in `base`,
// most significant first, exactly.
std::string IntegerDigits(long double t, std::int32_t base, bool upperCase) {
  std::string digits;
  constexpr long double kTwo64 = 18446744073709551616.0L;
  if (t < kTwo64) {
    for (auto u = static_cast<std::uint64_t>(t); u != 0; u /= static_cast<std::uint64_t>(base))
      digits += DigitChar(static_cast<std::int32_t>(u % static_cast<std::uint64_t>(base)), upperCase);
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
      digits += DigitChar(static_cast<std::int32_t>(rest), upperCase);
      while (!words.empty() && words.back() == 0) words.pop_back();
    }
  }
  std::reverse(digits.begin(), digits.end());
  return digits;
}

}  // namespace

std::string AmbiguityQuestion(std::size_t position) {
  return "Обнаружен символ 'e' (символ № " + std::to_string(position) +
         "). Основание системы счисления позволяет интерпретировать его как разряд числа. Стоит "
         "ли интерпретировать его как разделитель между мантиссой и порядком?";
}

int DigitValue(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'A' && c <= U'Z') return static_cast<int>(c - U'A') + 10;
  if (c >= U'a' && c <= U'z') return static_cast<int>(c - U'a') + 10;
  throw AException(kBadCharacter + vx::CodePointToUtf8(c));
}

char DigitChar(std::int32_t n, bool upperCase) {
  if (n >= 0 && n <= 9) return static_cast<char>('0' + n);
  if (n >= 10 && n <= 35) return static_cast<char>((upperCase ? 'A' : 'a') + n - 10);
  throw AException("Цифра " + std::to_string(n) +
                   " превышает вместительность одного разряда числа");
}

long double ParseInBase(const std::string& text, std::int32_t base, const Indicator& indicator,
                        const BaseSettings& settings, const Question& ask) {
  std::u32string s = vx::Utf8ToU32(text);
  if (s.empty()) s.push_back(U'0');
  if (IsSeparator(s.front())) s.insert(s.begin(), U'0');
  if (IsSeparator(s.back())) s.push_back(U'0');
  if (base == 10) return ParseDecimal(vx::U32ToUtf8(s), indicator);

  // One scan (positions from 1): the last separator, and the exponent
  // marker that the last 'e' taken as one makes.
  std::size_t separator = s.size() + 1;
  std::size_t marker = 0;
  for (std::size_t i = 1; i <= s.size(); ++i) {
    const char32_t c = s[i - 1];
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
    if (s[i] == U'+') s[i] = U'0';
    marker = i;
  }

  const std::u32string_view all(s);
  const std::u32string_view mantissa = marker ? all.substr(0, marker - 1) : all;
  bool wrapped = false;
  std::int32_t exponent = 0;
  bool negativeExponent = false;
  if (marker) {
    std::u32string_view digits = all.substr(marker);
    negativeExponent = !digits.empty() && digits.front() == U'-';
    if (negativeExponent) digits.remove_prefix(1);
    exponent = ReadWhole(digits, base, wrapped);
  }
  const bool negative = !mantissa.empty() && mantissa.front() == U'-';
  const std::size_t point = std::min(separator, mantissa.size() + 1);
  const std::size_t first = negative ? 1 : 0;
  const std::int32_t integer =
      point - 1 > first ? ReadWhole(mantissa.substr(first, point - 1 - first), base, wrapped) : 0;
  const long double fraction =
      point < mantissa.size() ? ReadFraction(mantissa.substr(point), base) : 0.0L;
  Show(indicator, wrapped);

  long double value = static_cast<long double>(integer) + fraction;
  // A zero mantissa stays zero whatever the exponent (no 0 times infinity).
  if (exponent != 0 && value != 0) {
    const long double scale = std::log10(static_cast<long double>(base)) *
                              static_cast<long double>(exponent) * (negativeExponent ? -1 : 1);
    value *= std::pow(10.0L, scale);
  }
  return negative ? -value : value;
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
  std::string text = negative ? "-" : "";
  text += zeroInteger ? std::string("0") : IntegerDigits(whole, base, settings.UpperCaseDigits);

  // Fraction digits, cut: zeros wait in `pending` until a non-zero digit
  // follows, so the text never ends in a fraction zero.
  std::string pending = ".";
  bool nonZeroSeen = false;
  for (std::int32_t written = 0; written < fractionDigits && fraction != 0;) {
    fraction *= base;
    // A directed rounding mode may round the product up to the base.
    const auto h = std::min(static_cast<std::int32_t>(fraction), base - 1);
    fraction -= h;
    if (zeroInteger && !nonZeroSeen && h == 0 && !settings.ExponentDecimalOnly) {
      --n;  // a leading zero moves into the exponent
      continue;
    }
    pending += DigitChar(h, settings.UpperCaseDigits);
    ++written;
    if (h != 0) {
      nonZeroSeen = true;
      text += pending;
      pending.clear();
    }
  }

  if (n != 0) {
    text += 'e';
    text += n < 0 ? '-' : '+';
    text += IntegerDigits(std::fabs(static_cast<long double>(n)), base, settings.UpperCaseDigits);
  }
  if (text == "0" || text == "-0") Show(indicator, true);
  return text;
}

}  // namespace calc
