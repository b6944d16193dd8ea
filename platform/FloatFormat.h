#pragma once
// Number formatting of the form library: FloatToStrF (general, exponent and
// fixed formats) and FormatFloat (patterns), for double and for the 80-bit
// long double. Pure C++; independent of the process locale and of the
// floating-point rounding mode.
//
// Rounding is half away from zero on the exact binary value: 0.125 to two
// significant digits is 0.13 (0.125 is exact), 2.675 to three is 2.67
// (2.675 is stored slightly below). Significant digits are limited to 15 for
// double and 18 for long double. Negative zero and any value that rounds to
// zero are written without a sign. Infinities and NaN are written "INF",
// "-INF" and "NAN" by every format and pattern.
#include <string>

namespace vx {

// Decimal point of every number text written here. '.' until start-up sets
// it from the system locale (',' for Russian).
extern char DecimalSeparator;
// Thousands separator of FormatFloat's ',' grouping: ' ' when the decimal
// separator is ',', otherwise ','. Initially ','. Keep the two in step with
// SetNumberSeparators.
extern char ThousandSeparator;
// Sets DecimalSeparator to decimal and ThousandSeparator to match it.
void SetNumberSeparators(char decimal);

enum class FloatFormatKind { General, Exponent, Fixed };

// precision: significant digits, clamped to 1..15 (double) or 1..18 (long
// double).
// General: the value rounded to `precision` significant digits, in fixed
//   notation when its integer part has at most `precision` digits and its
//   magnitude is at least 0.00001, otherwise in scientific notation
//   (1.5E-10, 1E20: '-' only for a negative exponent, no leading zeros in
//   the exponent); trailing zeros and a bare point removed. `digits` is
//   not used.
// Exponent: one digit, the point and the rest of `precision` significant
//   digits (trailing zeros kept), 'E', the exponent's sign always, and at
//   least `digits` exponent digits (digits clamped to 0..4): 1.235E+03.
// Fixed: `digits` digits after the point (clamped to 0..18), of the value
//   rounded to at most `precision` significant digits (the rest are zeros);
//   a value with more than `precision` integer digits is written as by
//   General.
std::string FloatToStrF(double value, FloatFormatKind format, int precision, int digits);
std::string FloatToStrF(long double value, FloatFormatKind format, int precision, int digits);

// Pattern formatting. Outside quotes: '0' a forced digit, '#' an optional
// digit; the first '.' the decimal point (written as DecimalSeparator, and
// only when fraction digits follow it); ',' before the point turns on
// thousands grouping of the integer digits (written as ThousandSeparator;
// not in scientific form); the first "E+", "E-", "e+" or "e-" makes the
// form scientific, with at least as many exponent digits as there are '0's
// right after the sign ("E+" always writes the sign, "E-" only a minus).
// Text in "..." or '...' and every other character are copied as they are;
// so are a second '.', a ',' after the point and everything after the
// exponent's digits.
// Integer digits beyond the placeholders are written at the first integer
// placeholder; fraction digits beyond the '0's are dropped when they are
// trailing zeros. In scientific form the exponent is chosen so that the
// mantissa has as many integer digits as there are integer placeholders.
// Sections: "positive;negative;zero" (a fourth and later are ignored; a ';'
// inside quotes is text). A negative value in the negative section is
// written as the section gives it, without a minus; otherwise its minus goes
// just before the first character of the number. An empty negative or zero
// section means the first one. A non-zero value that rounds to zero in its
// section is written as zero: by the zero section when there is one,
// otherwise by the first section, without a sign.
// An empty pattern (or empty first section where it applies), and values of
// magnitude 1e18 or more, infinities and NaN are written as
// FloatToStrF(value, General, 15, 0).
std::string FormatFloat(const std::string& pattern, double value);
std::string FormatFloat(const std::string& pattern, long double value);

}  // namespace vx
