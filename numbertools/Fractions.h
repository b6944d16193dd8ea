#pragma once
// Common fractions over 32-bit integers: greatest common divisor and least
// common multiple (of two integers and of an array), a decimal and a
// periodic decimal as a fraction, the four operations, reduction and the
// mixed-number text. Free functions without state; no Qt.
//
// Signs are not normalised. The gcd follows Euclid's loop with C's
// truncating remainder, so it can be negative, and a reduction divides by
// it: -1/3 reduces to 1/-3, -6/4 and 6/-4 to 3/-2, -4/2 to -2/1.
//
// Intermediate values are computed in 64 bits. A result that does not fit
// 32 bits is refused with AException "Результат выходит за разрядную
// сетку" rather than wrapped.
#include <cstdint>
#include <string>

// A failure that carries no text (an empty array, a decimal out of range or
// too small to show). Neither an AException nor a standard exception: a
// command reports it as a computation error.
struct FractionFailure {};

// Numerator / Denominator, with no sign convention.
struct Fraction {
  std::int32_t Numerator = 0;
  std::int32_t Denominator = 1;
};

inline bool operator==(const Fraction& a, const Fraction& b) {
  return a.Numerator == b.Numerator && a.Denominator == b.Denominator;
}

// AException "Деление на 0" when a or b is 0. The gcd of 4 and -6 is -2,
// of -4 and 2 is 2.
std::int32_t Gcd(std::int32_t a, std::int32_t b);
// (a / Gcd(a, b)) * b.
std::int32_t Lcm(std::int32_t a, std::int32_t b);
// Over count values: FractionFailure for a count below 1; one value is
// returned as it is (0 included); otherwise r := Gcd(v[0], v[1]) and then
// r := Gcd(v[i], r) for i from 1 on (likewise Lcm).
std::int32_t Gcd(const std::int32_t* values, std::int32_t count);
std::int32_t Lcm(const std::int32_t* values, std::int32_t count);

// x as an unreduced fraction whose denominator is a power of ten: ten
// significant digits when the leading digit is 1 and nine otherwise
// (2.5 gives 250000000/100000000, 1999999999 gives 1999999999/1); for
// 0 < |x| < 1 nine decimals (0.5 gives 500000000/1000000000); 0 gives 0/1.
// FractionFailure when |x| exceeds 2147483647 (or x is NaN), and when a
// non-zero x below 1 has no non-zero digit among its nine decimals.
Fraction DecimalToFraction(long double x);

// whole.(period) with the digits of period repeating for ever, reduced;
// the sign stands in the numerator (-1 and 3 give -4/3). AException
// "Недопустимый период" when period is below 1.
Fraction PeriodicToFraction(std::int32_t whole, std::int32_t period);

// Reduced results. AException "Деление на 0" when a denominator is 0;
// a zero divisor with a zero dividend gives 0/1.
Fraction AddFractions(const Fraction& x, const Fraction& y);
Fraction SubtractFractions(const Fraction& x, const Fraction& y);
Fraction MultiplyFractions(const Fraction& x, const Fraction& y);
Fraction DivideFractions(const Fraction& x, const Fraction& y);

// In place: a zero numerator gives 0/1 whatever the denominator; otherwise
// both fields are divided by their gcd (AException "Деление на 0" for a
// zero denominator).
Fraction& ReduceFraction(Fraction& f);

// "w + n/d": the whole part w (truncated) and the reduced rest; 7/3 gives
// "2 + 1/3", -7/3 gives "-2 + 1/-3". AException "Деление на 0" for a zero
// denominator.
std::string FractionToMixedText(const Fraction& f);
