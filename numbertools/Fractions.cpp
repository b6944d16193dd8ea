#include "numbertools/Fractions.h"

#include <cmath>

#include "platform/AException.h"

namespace {

constexpr const char* kDivisionByZero = "Деление на 0";
constexpr const char* kOverflow = "Результат выходит за разрядную сетку";

using Wide = std::int64_t;

// A fraction whose fields are worked in 64 bits before they are narrowed.
struct WideFraction {
  Wide n;
  Wide d;
};

[[noreturn]] void Overflow() { throw AException(kOverflow); }

// Checked 64-bit arithmetic: the operands come from 32-bit fields and powers
// of ten below 10^10, so these never fail in practice, but a sum or product
// that would leave 64 bits is refused, never wrapped.
Wide Mul(Wide a, Wide b) {
  Wide r;
  if (__builtin_mul_overflow(a, b, &r)) Overflow();
  return r;
}
Wide Add(Wide a, Wide b) {
  Wide r;
  if (__builtin_add_overflow(a, b, &r)) Overflow();
  return r;
}
Wide Sub(Wide a, Wide b) {
  Wide r;
  if (__builtin_sub_overflow(a, b, &r)) Overflow();
  return r;
}

std::int32_t Narrow(Wide v) {
  if (v < INT32_MIN || v > INT32_MAX) Overflow();
  return static_cast<std::int32_t>(v);
}

// Euclid's loop with the truncating remainder; the sign of the result
// follows from it. In 64 bits the remainder of INT32_MIN by -1 is plain 0.
Wide WideGcd(Wide a, Wide b) {
  if (a == 0 || b == 0) throw AException(kDivisionByZero);
  for (;;) {
    a %= b;
    if (a == 0) return b;
    b %= a;
    if (b == 0) return a;
  }
}

WideFraction ReduceWide(Wide n, Wide d) {
  if (n == 0) return {0, 1};
  const Wide g = WideGcd(n, d);
  return {n / g, d / g};
}

Fraction NarrowFraction(const WideFraction& f) { return {Narrow(f.n), Narrow(f.d)}; }

// x + y (or x - y): over the denominators' gcd, then reduced.
WideFraction AddWide(const WideFraction& x, const WideFraction& y, bool subtract) {
  const Wide g = WideGcd(x.d, y.d);
  const Wide xs = x.d / g;
  const Wide ys = y.d / g;
  const Wide n = subtract ? Sub(Mul(ys, x.n), Mul(xs, y.n)) : Add(Mul(xs, y.n), Mul(ys, x.n));
  return ReduceWide(n, Mul(xs, y.d));
}

WideFraction Widen(const Fraction& f) { return {f.Numerator, f.Denominator}; }

Wide Pow10(int n) {
  Wide p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// Decimal digits of a positive value.
int DigitCount(Wide v) {
  int n = 1;
  while (v >= 10) {
    v /= 10;
    ++n;
  }
  return n;
}

// trunc(x * denominator), or the nearest whole number when the product lies
// within 10^-6 of it: there the product only misses that number by its own
// rounding error (1.00000103 * 10^9 comes out just below 1000001030).
std::int32_t ScaledNumerator(long double x, Wide denominator) {
  const long double product = x * static_cast<long double>(denominator);
  const long double nearest = std::round(product);
  const long double kept = std::fabs(product - nearest) <= 1e-6L ? nearest : std::trunc(product);
  if (!(std::fabs(kept) <= static_cast<long double>(INT32_MAX))) Overflow();
  return static_cast<std::int32_t>(kept);
}

std::int32_t OverArray(const std::int32_t* values, std::int32_t count,
                       std::int32_t (*pair)(std::int32_t, std::int32_t)) {
  if (count < 1) throw FractionFailure{};
  if (count == 1) return values[0];
  std::int32_t r = pair(values[0], values[1]);
  for (std::int32_t i = 1; i < count; ++i) r = pair(values[i], r);
  return r;
}

void RequireDenominators(const Fraction& x, const Fraction& y) {
  if (x.Denominator == 0 || y.Denominator == 0) throw AException(kDivisionByZero);
}

}  // namespace

std::int32_t Gcd(std::int32_t a, std::int32_t b) { return Narrow(WideGcd(a, b)); }

std::int32_t Lcm(std::int32_t a, std::int32_t b) {
  const Wide g = WideGcd(a, b);
  return Narrow(Mul(a / g, b));
}

std::int32_t Gcd(const std::int32_t* values, std::int32_t count) {
  return OverArray(values, count, Gcd);
}

std::int32_t Lcm(const std::int32_t* values, std::int32_t count) {
  return OverArray(values, count, Lcm);
}

Fraction DecimalToFraction(long double x) {
  if (!(std::fabs(x) <= 2147483647.0L)) throw FractionFailure{};
  const long double whole = std::trunc(x);
  if (whole != 0) {
    // k: the digits of the integer part less one; the leading digit decides
    // whether ten significant digits fit 32 bits or nine.
    const Wide integerPart = static_cast<Wide>(std::fabs(whole));
    const int k = DigitCount(integerPart) - 1;
    const Wide leading = integerPart / Pow10(k);
    const int exponent = (leading == 1 ? 9 : 8) - k;
    const Wide denominator = exponent > 0 ? Pow10(exponent) : 1;
    return {ScaledNumerator(x, denominator), static_cast<std::int32_t>(denominator)};
  }
  if (x == 0) return {0, 1};
  // Nine decimals: 10^9 is the largest power of ten in 32 bits.
  constexpr Wide denominator = 1000000000;
  const std::int32_t numerator = ScaledNumerator(x, denominator);
  if (numerator == 0) throw FractionFailure{};
  return {numerator, static_cast<std::int32_t>(denominator)};
}

Fraction PeriodicToFraction(std::int32_t whole, std::int32_t period) {
  if (period < 1) throw AException("Недопустимый период");
  const WideFraction p = ReduceWide(period, Pow10(DigitCount(period)) - 1);
  WideFraction r = AddWide({whole < 0 ? -Wide{whole} : Wide{whole}, 1}, p, false);
  if (whole < 0) r.n = -r.n;
  return NarrowFraction(r);
}

Fraction AddFractions(const Fraction& x, const Fraction& y) {
  return NarrowFraction(AddWide(Widen(x), Widen(y), false));
}

Fraction SubtractFractions(const Fraction& x, const Fraction& y) {
  return NarrowFraction(AddWide(Widen(x), Widen(y), true));
}

Fraction MultiplyFractions(const Fraction& x, const Fraction& y) {
  // Both denominators are looked at first: a zero numerator on the other
  // side would otherwise hide a zero denominator (1/0 * 0/1).
  RequireDenominators(x, y);
  return NarrowFraction(ReduceWide(Mul(x.Numerator, y.Numerator), Mul(x.Denominator, y.Denominator)));
}

Fraction DivideFractions(const Fraction& x, const Fraction& y) {
  RequireDenominators(x, y);
  return NarrowFraction(ReduceWide(Mul(x.Numerator, y.Denominator), Mul(x.Denominator, y.Numerator)));
}

Fraction& ReduceFraction(Fraction& f) {
  f = NarrowFraction(ReduceWide(f.Numerator, f.Denominator));
  return f;
}

std::string FractionToMixedText(const Fraction& f) {
  if (f.Denominator == 0) throw AException(kDivisionByZero);
  const std::int32_t whole = Narrow(Wide{f.Numerator} / f.Denominator);
  const Fraction rest = SubtractFractions(f, {whole, 1});
  return std::to_string(whole) + " + " + std::to_string(rest.Numerator) + "/" +
         std::to_string(rest.Denominator);
}
