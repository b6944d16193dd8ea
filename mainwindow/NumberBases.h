#pragma once
// Number text in the bases 2 to 36 and 80-bit extended values: one digit
// each way, a whole number text to a value and a value to its text. No Qt:
// the caller passes the settings these read, its indicator (shown to warn
// that a value did not fit) and the question it asks the user.
//
// Text other than base 10: an optional '-', integer digits, an optional
// separator ('.' or ',') with fraction digits, and an optional exponent:
// 'e' or 'E', an optional sign and digits in the same base, counting
// powers of the base ("1.8e+2" in base 16 is 1.5 times 16 squared). Base 10
// is the decimal syntax with a point or a comma, written with the regional
// separator.
#include <cstdint>
#include <functional>
#include <string>

namespace calc {

// What the conversions read of the settings.
struct BaseSettings {
  bool UpperCaseDigits = true;      // digit letters above 9 written upper case
  bool ExponentDecimalOnly = false;  // no exponent outside base 10; 'e' a digit
};

// The caller's indicator label: true shows it, false hides it.
using Indicator = std::function<void(bool visible)>;
// A yes/no question with the question icon; true for Yes.
using Question = std::function<bool(const std::string& text, const std::string& caption)>;

// The question asked for an 'e' that may be a digit or the exponent marker.
inline constexpr const char* AmbiguityCaption = "Разрешение неоднозначности";
std::string AmbiguityQuestion(std::size_t position);

// Infinities and NaN outside base 10: the texts of the decimal writer, and
// in the bases whose digits include I, N, F and A (24 and up) texts that
// read back as an error rather than as a number.
inline constexpr const char* InfinityText = "INF";
inline constexpr const char* NanText = "NAN";
inline constexpr const char* DigitInfinityText = "#INF";
inline constexpr const char* DigitNanText = "#NAN";

// The failures of the two below.
[[noreturn]] void BadDigitCharacter(char32_t c);
[[noreturn]] void BadDigitValue(std::int32_t n);

// '0'..'9' are 0..9, 'A'..'Z' and 'a'..'z' 10..35; AException
// "Недопустимый символ : " + c for any other character (a code point).
inline int DigitValue(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'A' && c <= U'Z') return static_cast<int>(c - U'A') + 10;
  if (c >= U'a' && c <= U'z') return static_cast<int>(c - U'a') + 10;
  BadDigitCharacter(c);
}
// The character of a digit 0..35; AException "Цифра n превышает
// вместительность одного разряда числа" for anything else.
inline char DigitChar(std::int32_t n, bool upperCase) {
  if (n >= 0 && n <= 9) return static_cast<char>('0' + n);
  if (n >= 10 && n <= 35) return static_cast<char>((upperCase ? 'A' : 'a') + n - 10);
  BadDigitValue(n);
}

// The value of a number text in `base`. Base 10 never fails: it reads the
// leading decimal number (0 when there is none, which shows the indicator
// unless the text begins with '0'). Other bases read the integer part and
// the exponent in 32 bits that wrap, showing the indicator after any wrap
// and hiding it after a clean read; an 'e' in a base above 14 is asked
// about (Yes: the exponent marker), each time. AException for a character
// that is no digit, or a digit the base does not have.
long double ParseInBase(const std::string& text, std::int32_t base, const Indicator& indicator,
                        const BaseSettings& settings, const Question& ask);

// The text of x in `base` (2..36). Base 10 by the output-format settings
// in force. Other bases: one integer digit (0 for a value below 1) with an
// exponent written in the base, or with ExponentDecimalOnly every integer
// digit and no exponent; at most fractionDigits fraction digits, cut, with
// no trailing zeros. Shows the indicator for an infinity, a NaN and a value
// that comes out as zero; never hides it.
std::string FormatInBase(long double x, std::int32_t base, const Indicator& indicator,
                         std::int32_t fractionDigits, const BaseSettings& settings);

}  // namespace calc
