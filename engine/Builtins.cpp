#include "engine/Builtins.h"

#include <cerf.h>

#include <algorithm>
#include <cmath>

#include "engine/Globals.h"
#include "engine/Tables.h"
#include "platform/AException.h"
#include "platform/CConv.h"
#include "platform/CheckedComplex.h"
#include "platform/FloatControl.h"
#include "platform/IntOps.h"
#include "platform/Random.h"
#include "platform/TwoDouble.h"

using vx::Complex;

namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
constexpr double kErfScale = 0.39894228;
// The normal integral is kErfLimit * erf(x / sqrt 2), erf the usual error
// function: kErfScale * sqrt(pi/2) (a hair under 0.5 with the eight-digit
// scale). Below kErfTiny it is kErfScale * x to rounding.
constexpr double kErfLimit = kErfScale * 1.2533141373155002512;
constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kErfTiny = 1e-8;
// Below this magnitude 1/x^2 may overflow; ln(2/|x|) is exact to rounding
// for arsech and arcsch there.
constexpr double kTinyArgument = 1e-8;
constexpr double kLn2 = 0.69314718055994530942;

const char* const kLnMessage = "Недопустимый аргумент логарифма";
const char* const kCtgMessage = "Недопустимый аргумент котангенса";
const char* const kArcsinMessage = "Недопустимый аргумент арксинуса";
const char* const kArccosMessage = "Недопустимый аргумент арккосинуса";
const char* const kSecMessage = "Недопустимый аргумент арсеканса";
const char* const kCscMessage = "Недопустимый аргумент арккосеканса";
const char* const kCthMessage = "Недопустимый аргумент гиперболического котангенса";
const char* const kSechMessage = "Недопустимый аргумент гиперболического секанса";
const char* const kCschMessage = "Недопустимый аргумент гиперболического косеканса";
const char* const kArshMessage = "Недопустимый аргумент гиперболического арксинуса";
const char* const kArchMessage = "Недопустимый аргумент гиперболического арккосинуса";
const char* const kArthMessage = "Недопустимый аргумент гиперболического арктангенса";
const char* const kArcthMessage = "Недопустимый аргумент гиперболического арккотангенса";
const char* const kArsechMessage = "Недопустимый аргумент гиперболического арсеканса";
const char* const kArcschMessage = "Недопустимый аргумент гиперболического аркосеканса";

[[noreturn]] void Fail(const char* message) { throw AException(message); }

std::int32_t Trunc32(double x) { return vx::SaturateToInt32(x); }

double Recip(double x) { return vx::FDiv(1.0, x); }

// 1/z for the complex reciprocals.
Complex CRecip(Complex z) { return vx::CDiv(Complex(1.0, 0.0), z); }

// Zero parts read as +0: on a branch cut the inverse functions take the
// value from the side of +0, whichever zero the argument carries.
Complex PositiveZeros(Complex z) {
  return {z.real() == 0 ? 0.0 : z.real(), z.imag() == 0 ? 0.0 : z.imag()};
}

// a / b with both scaled by a power of two that brings b near 1, so that no
// intermediate step overflows or underflows where the quotient itself is an
// ordinary number. b is finite and not zero.
Complex Quotient(Complex a, Complex b) {
  const int k = std::ilogb(std::max(std::fabs(b.real()), std::fabs(b.imag())));
  const auto scaled = [k](Complex v) {
    return Complex(std::scalbn(v.real(), -k), std::scalbn(v.imag(), -k));
  };
  return vx::CDivUnchecked(scaled(a), scaled(b));
}

// 1/z for a finite z other than 0. A part that underflows keeps the sign of
// its true value, which the branch cuts of the callers look at.
Complex Reciprocal(Complex z) {
  const Complex u = Quotient(1.0, z);
  return {std::copysign(u.real(), z.real()), std::copysign(u.imag(), -z.imag())};
}

// The value at a pole of a formula that divides a non-zero by zero there:
// the zero-divide fault when the control word unmasks it, otherwise the
// given (infinite) value.
Complex Pole(Complex value) {
  vx::FDiv(1.0, 0.0);
  return value;
}

// v with the imaginary part signed as s: for differences whose imaginary
// part has a known sign that an underflow may have lost.
Complex WithImagSign(Complex v, double s) { return {v.real(), std::copysign(v.imag(), s)}; }

// acosh(1/t) for 0 < t <= 1: log1p(d + sqrt(d (d + 2))) with d = 1/t - 1
// formed as (1 - t)/t, which keeps its digits near t = 1.
double ArcoshOfReciprocal(double t) {
  if (t < kTinyArgument) return kLn2 - std::log(t);
  const double d = (1 - t) / t;
  return std::log1p(d + std::sqrt(d * (d + 2)));
}

// asin(1/a) and acos(1/a) for |a| >= 1 as angles of the triangle with legs
// 1 and sqrt(a^2 - 1), whose digits survive near |a| = 1.
double ArcsinOfReciprocal(double a) {
  const double m = std::fabs(a);
  return std::copysign(std::atan2(1.0, std::sqrt(m - 1) * std::sqrt(m + 1)), a);
}
double ArccosOfReciprocal(double a) {
  const double m = std::fabs(a);
  return std::atan2(std::sqrt(m - 1) * std::sqrt(m + 1), a > 0 ? 1.0 : -1.0);
}

// The principal acosh(u) from u - 1 and u + 1, and the principal asin(w)
// from w, 1 - w and 1 + w (Kahan's forms: no sum in them cancels), so that a
// caller that forms those differences exactly keeps every digit near the
// branch points.
Complex ArcoshFromDifferences(Complex uMinus1, Complex uPlus1) {
  const Complex s1 = std::sqrt(uMinus1), s2 = std::sqrt(uPlus1);
  return {std::asinh(s1.real() * s2.real() + s1.imag() * s2.imag()),
          2 * std::atan2(s1.imag(), s2.real())};
}
Complex ArcsinFromDifferences(Complex w, Complex oneMinusW, Complex onePlusW) {
  const Complex s1 = std::sqrt(oneMinusW), s2 = std::sqrt(onePlusW);
  return {std::atan2(w.real(), s1.real() * s2.real() - s1.imag() * s2.imag()),
          std::asinh(s1.real() * s2.imag() - s1.imag() * s2.real())};
}

// 2·e^(−t)·(a + ib) for t above 700, a value that may lie below the normal
// doubles: e^(−t) = 2^(−n)·e^(−r) with t = n·ln 2 + r, ln 2 taken in two
// parts so that r keeps its digits, and the power of two applied last, in
// one rounding (so a part below the doubles is 0 with its sign). From t =
// 800 on every part lies below half the least subnormal: t is held there.
Complex TwiceExpMinus(double t, double a, double b) {
  constexpr double kLn2Hi = 6.93147180369123816490e-01;  // 32 bits: n·kLn2Hi is exact
  constexpr double kLn2Lo = 1.90821492927058770002e-10;
  t = std::min(t, 800.0);
  const double n = std::round(t / kLn2);
  const double r = (t - n * kLn2Hi) - n * kLn2Lo;
  const double e = std::exp(-r);
  const int p = 1 - static_cast<int>(n);
  return {std::ldexp(e * a, p), std::ldexp(e * b, p)};
}

// Whether 1/c, c the library's cos, sin, cosh or sinh of a finite z, is
// taken far out by TwiceExpMinus: where c overflowed, or where the scaled
// division 1/c would overflow on the way (in |c_big| + |c_small|·(|c_small| /
// |c_big|), the size of its divisor); elsewhere the division keeps its value.
// |z|'s part along the function's growing direction is then above 709, where
// the other exponential of c is below 2^-2040 of it.
bool FarOut(Complex z, Complex c) {
  if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) return false;
  const double big = std::max(std::fabs(c.real()), std::fabs(c.imag()));
  if (big < 0x1p1022) return false;
  const double small = std::min(std::fabs(c.real()), std::fabs(c.imag()));
  return !std::isfinite(big + small * (small / big));
}

// m * e^t. Beyond the range of exp the factor goes in in finite steps, each
// product checked, so that an overflow of the result is the overflow fault
// (an infinity under its mask); three steps overflow any non-zero m.
double TimesExp(double m, double t) {
  if (m == 0) return m;
  constexpr double kStep = 700, kStepFactor = 1.0142320547350045e304;  // e^700
  for (int i = 0; i < 3 && t > kStep; ++i, t -= kStep) m = vx::FMul(m, kStepFactor);
  return vx::FMul(m, std::exp(t));
}

// The library's complex error function and Faddeeva function w(z) =
// e^(-z^2) erfc(-iz) over std::complex.
Complex CallCerf(double _Complex (*f)(double _Complex), Complex z) {
  double _Complex v;
  __real__ v = z.real();
  __imag__ v = z.imag();
  const double _Complex r = f(v);
  return {__real__ r, __imag__ r};
}

// w(z) by Laplace's continued fraction (i/sqrt pi) / (z - (1/2) / (z - 1 /
// (z - (3/2) / ...))) for Im z >= 1, |z| >= 2, where the terms below reach the
// rounding; the library's w is off by up to 1e-14 there, which near the
// zeros of erf (where e^(-z^2/2) w is near 1) would cost the digits of the
// difference.
Complex FaddeevaContinuedFraction(Complex z) {
  const double r = std::abs(z);
  Complex t = z;
  for (int k = r < 4 ? 160 : r < 6 ? 60 : 30; k > 0; --k) t = z - 0.5 * k / t;
  return Complex(0.0, 0.56418958354775628695) / t;
}

// The normal integral kErfLimit * erf(z / sqrt 2) for Re z >= 0 off the real
// axis. Near 0 (|z|^2 < 8) the library's erf. Further out erf = 1 - e^(-z^2/2) w(iz/sqrt 2)
// with the exponent formed exactly from z (the phase x y can be large, and
// rounding z / sqrt 2 first would cost digits where e^(-z^2/2) dominates);
// w is well conditioned in the upper half-plane, where iz/sqrt 2 lies.
Complex ErfRightHalfPlane(Complex z) {
  const double x = z.real(), y = z.imag();
  Complex value;
  if (x * x + y * y < 8) {
    value = kErfLimit * CallCerf(cerf, z / kSqrt2);
  } else {
    // -z^2/2 = (y^2 - x^2)/2 - i x y; the factors halved, so that on a
    // diagonal near the largest doubles y + x or y - x does not overflow
    // beside a 0 (0 times infinity).
    vx::TwoDouble re{2 * ((0.5 * y - 0.5 * x) * (0.5 * y + 0.5 * x)), 0}, im{0, 0};
    if (std::max(std::fabs(x), std::fabs(y)) < 1e150) {
      const vx::TwoDouble xx = vx::TwoProduct(x, x), yy = vx::TwoProduct(y, y);
      const vx::TwoDouble d = vx::TwoSum(yy.hi, -xx.hi);
      re = vx::TwoSum(d.hi, d.lo + (yy.lo - xx.lo));
      re = {0.5 * re.hi, 0.5 * re.lo};
    }
    // Where x y overflows, the value is 0 or infinite whatever its phase.
    if (std::isfinite(x * y)) {
      const vx::TwoDouble xy = vx::TwoProduct(x, y);
      im = {-xy.hi, -xy.lo};
    }
    const Complex zeta = Complex(-y, x) / kSqrt2;
    const Complex phase =
        vx::CMulUnchecked({std::cos(im.hi), std::sin(im.hi)}, {std::cos(im.lo), std::sin(im.lo)});
    // |re.lo| is at most half an ulp of re.hi: below 1 wherever e^re.hi is
    // neither 0 nor beyond every double.
    const Complex v = kErfLimit * std::exp(std::clamp(re.lo, -1.0, 1.0)) *
                      vx::CMulUnchecked(phase, zeta.imag() >= 1 ? FaddeevaContinuedFraction(zeta)
                                                                : CallCerf(w_of_z, zeta));
    value = {vx::FSub(kErfLimit, TimesExp(v.real(), re.hi)), -TimesExp(v.imag(), re.hi)};
  }
  // On the imaginary axis the value is imaginary.
  if (x == 0) value.real(0.0);
  return value;
}

// One part of the complex rnd: a fraction of resolution m plus an integer
// draw below |trunc(v)|; parts below the zero tolerance give 0.
double RandomPart(double v, std::int32_t m) {
  if (v < ZeroTolerance) return 0.0;
  const double f = static_cast<double>(vx::CheckedMod(vx::CRand31(), m)) / m;
  const std::int32_t n = Trunc32(v);
  const std::int32_t k = n == 0 ? 0 : vx::CheckedMod(vx::CRand31(), n);
  return k + f;
}

}  // namespace

// ---------------------------------------------------------------- integer

std::int32_t BuiltinLn(std::int32_t n) {
  if (n <= 0) Fail(kLnMessage);
  return Trunc32(std::log(static_cast<double>(n)));
}
std::int32_t BuiltinSin(std::int32_t n) { return Trunc32(std::sin(static_cast<double>(n))); }
std::int32_t BuiltinCos(std::int32_t n) { return Trunc32(std::cos(static_cast<double>(n))); }
std::int32_t BuiltinTg(std::int32_t n) { return Trunc32(std::tan(static_cast<double>(n))); }
std::int32_t BuiltinArcsin(std::int32_t n) {
  if (n < -1 || n > 1) Fail(kArcsinMessage);
  return Trunc32(std::asin(static_cast<double>(n)));
}
std::int32_t BuiltinArccos(std::int32_t n) {
  if (n < -1 || n > 1) Fail(kArccosMessage);
  return Trunc32(std::acos(static_cast<double>(n)));
}
std::int32_t BuiltinArctg(std::int32_t n) { return Trunc32(std::atan(static_cast<double>(n))); }
std::int32_t BuiltinCh(std::int32_t n) { return Trunc32(std::cosh(static_cast<double>(n))); }
std::int32_t BuiltinSh(std::int32_t n) { return Trunc32(std::sinh(static_cast<double>(n))); }
std::int32_t BuiltinTh(std::int32_t n) { return Trunc32(std::tanh(static_cast<double>(n))); }
std::int32_t BuiltinArsh(std::int32_t n) { return Trunc32(BuiltinArsh(static_cast<double>(n))); }
std::int32_t BuiltinArch(std::int32_t n) { return Trunc32(BuiltinArch(static_cast<double>(n))); }
std::int32_t BuiltinArth(std::int32_t n) { return Trunc32(BuiltinArth(static_cast<double>(n))); }
std::int32_t BuiltinArcth(std::int32_t n) { return Trunc32(BuiltinArcth(static_cast<double>(n))); }
std::int32_t BuiltinArsech(std::int32_t n) {
  return Trunc32(BuiltinArsech(static_cast<double>(n)));
}
std::int32_t BuiltinArcsch(std::int32_t n) {
  return Trunc32(BuiltinArcsch(static_cast<double>(n)));
}
std::int32_t BuiltinNot(std::int32_t n) { return n == 0 ? 1 : 0; }
std::int32_t BuiltinAbs(std::int32_t n) { return n < 0 ? vx::WrapNeg(n) : n; }
std::int32_t BuiltinSign(std::int32_t n) { return n < 0 ? -1 : 1; }
std::int32_t BuiltinFract(std::int32_t) { return 0; }
std::int32_t BuiltinRound(std::int32_t n) { return n; }
std::int32_t BuiltinInt(std::int32_t n) { return n; }
std::int32_t BuiltinErf(std::int32_t n) { return Trunc32(BuiltinErf(static_cast<double>(n))); }
std::int32_t BuiltinRe(std::int32_t n) { return n; }
std::int32_t BuiltinIm(std::int32_t) { return 0; }
std::int32_t BuiltinArg(std::int32_t) { return 0; }
std::int32_t BuiltinCtg(std::int32_t n) { return vx::CheckedDiv(1, BuiltinTg(n)); }
std::int32_t BuiltinSec(std::int32_t n) { return vx::CheckedDiv(1, BuiltinCos(n)); }
std::int32_t BuiltinCsc(std::int32_t n) { return vx::CheckedDiv(1, BuiltinSin(n)); }
std::int32_t BuiltinCth(std::int32_t n) { return vx::CheckedDiv(1, BuiltinTh(n)); }
std::int32_t BuiltinSech(std::int32_t n) { return vx::CheckedDiv(1, BuiltinCh(n)); }
std::int32_t BuiltinCsch(std::int32_t n) { return vx::CheckedDiv(1, BuiltinSh(n)); }
std::int32_t BuiltinArcctg(std::int32_t n) { return vx::WrapSub(1, BuiltinArctg(n)); }
std::int32_t IntPower(std::int32_t a, std::int32_t b) {
  return Trunc32(std::pow(static_cast<double>(a), static_cast<double>(b)));
}

// ------------------------------------------------------------------- real

double BuiltinArsh(double x) {
  // asinh instead of ln(sqrt(x^2+1)+x), which cancels for negative x and
  // overflows in x^2 for large |x|.
  if (std::isnan(x)) Fail(kArshMessage);
  return std::asinh(x);
}

double BuiltinArch(double x) {
  // Defined for x >= 1 only; acosh avoids the overflow of x^2.
  if (!(x >= 1.0)) Fail(kArchMessage);
  return std::acosh(x);
}

// arth x = ½·ln((x + 1)/(1 − x)) and arcth x = ½·ln((x + 1)/(x − 1)) on
// the domains of those formulas: −1 < x ≤ 1 and x ≥ 1; at x = 1 the
// formulas' division by zero. Inside: below |x| = 1/2 atanh, which keeps
// the digits of small x; from 1/2 on the formula itself on |x| with the
// sign of x, whose 1 − |x| is exact (so arth(1/2) = ½·ln 3 rounds right,
// where atanh and log1p are an ulp low). arcth x is arth(1/x) where 1/x is
// exact (x a power of two), otherwise ½·log1p(2/(x − 1)), which keeps every
// digit where the quotient nears 1.
double BuiltinArth(double x) {
  if (x > 1) Fail(kArthMessage);
  const double m = std::fabs(x);
  if (m < 0.5) return std::atanh(x);
  if (m < 1) return std::copysign(0.5 * std::log((1 + m) / (1 - m)), x);
  const double q = vx::FDiv(x + 1, 1 - x);
  if (q > 0) return 0.5 * std::log(q);
  Fail(kArthMessage);
}

double BuiltinArcth(double x) {
  if (x < 1) Fail(kArcthMessage);
  int e = 0;
  if (x > 1 && std::isfinite(x) && std::frexp(x, &e) == 0.5) return BuiltinArth(1 / x);
  if (x > 1) return 0.5 * std::log1p(2 / (x - 1));
  const double q = vx::FDiv(x + 1, x - 1);
  if (q > 0) return 0.5 * std::log(q);
  Fail(kArcthMessage);
}

// π/2 − atan x; for x > 1 as atan(1/x), which keeps the digits of the small
// value that the difference cancels.
double BuiltinArcctg(double x) { return x > 1 ? std::atan(1 / x) : kHalfPi - std::atan(x); }

double BuiltinArsech(double x) {
  // Only 0 < x <= 1 lies in the domain (NaN fails too).
  if (!(x > 0 && x <= 1)) Fail(kArsechMessage);
  return ArcoshOfReciprocal(x);
}

double BuiltinArcsch(double x) {
  // arsh(1/x), computed stably for both signs.
  if (x == 0 || std::isnan(x)) Fail(kArcschMessage);
  if (std::fabs(x) < kTinyArgument) return std::copysign(kLn2 - std::log(std::fabs(x)), x);
  return std::asinh(Recip(x));
}

double BuiltinNot(double x) { return x < ZeroTolerance ? 1.0 : 0.0; }
double BuiltinAbs(double x) { return std::fabs(x); }
double BuiltinSign(double x) { return x >= 0 ? 1.0 : -1.0; }
// Truncation toward zero; it equals the 32-bit truncation inside that range
// and stays exact beyond it.
double BuiltinFract(double x) { return x - std::trunc(x); }
double BuiltinRound(double x) {
  const double t = std::trunc(x);
  if (std::fabs(x - t) >= 0.5) return x >= 0 ? t + 1 : t - 1;
  return t;
}
double BuiltinInt(double x) { return std::trunc(x); }
double BuiltinErf(double x) {
  if (std::fabs(x) < kErfTiny) return kErfScale * x;
  return kErfLimit * std::erf(x / kSqrt2);
}
double BuiltinRe(double x) { return x; }
double BuiltinIm(double) { return 0.0; }
double BuiltinArg(double) { return 0.0; }

// ---------------------------------------------------------------- complex

// The library's principal values, zero parts read as +0.
Complex BuiltinArcsin(Complex z) { return std::asin(PositiveZeros(z)); }
Complex BuiltinArccos(Complex z) { return std::acos(PositiveZeros(z)); }

// The inverse tangents are the library's principal atan and atanh, which
// keep their digits for tiny, huge and nearby-branch-point arguments, where
// the logarithmic formulas lose them. On a cut the library takes the side
// from the sign of the zero part; here the values are odd in z whatever
// that sign: arctg(±0 + iy) = σ(y)·π/2 + i·arth(1/y) for |y| > 1, arth(x) =
// ½·ln((x + 1)/(x − 1)) − σ(x)·iπ/2 for |x| > 1. At a pole the formulas
// divide by zero: the zero-divide fault, or masked, the library's infinity.
Complex BuiltinArctg(Complex z) {
  const double x = z.real(), y = z.imag();
  if (x == 0 && std::fabs(y) >= 1) {
    if (std::fabs(y) == 1) return Pole(std::atan(z));
    return std::atan(Complex(std::copysign(0.0, y), y));
  }
  return std::atan(z);
}

// π/2 − arctg z; in the right half-plane away from ±i as arctg(1/z), which
// keeps the digits of the small value far out, where the difference cancels.
Complex BuiltinArcctg(Complex z) {
  if (z.real() > 0 && std::isfinite(z.real()) && std::isfinite(z.imag()) && std::abs(z) > 2)
    return std::atan(Reciprocal(z));
  const Complex a = BuiltinArctg(z);
  return {kHalfPi - a.real(), -a.imag()};
}

// 1/cos z, 1/sin z, 1/cosh z, 1/sinh z. Far from the real axis (from the
// imaginary one for sech and csch) cos z and the others grow as e^|y|/2 (as
// e^|x|/2): there sec z = 2·e^(iz)/(1 + e^(2iz)) for y > 0 and its mirror
// image below, whose e^(2iz) is below 2^-2040, so sec z = 2·e^(−|y|)·(cos x
// + i·σ(y)·sin x); likewise csc z = 2·e^(−|y|)·(sin x − i·σ(y)·cos x), sech z
// = 2·e^(−|x|)·(cos y − i·σ(x)·sin y), csch z = 2·e^(−|x|)·(σ(x)·cos y −
// i·sin y). Those decay gracefully below the normal doubles to 0 with the
// sign of the value, where the reciprocal of the overflowing function faults.
// A part that is exactly 0 (on an axis) has the sign the reciprocal gives
// nearer the real axis: +0 for sec and sech, that of y for csc, of x for csch.
Complex BuiltinSec(Complex z) {
  const Complex c = std::cos(z);
  if (!FarOut(z, c)) return CRecip(c);
  const double x = z.real(), y = z.imag();
  return TwiceExpMinus(std::fabs(y), std::cos(x),
                       x == 0 ? 0.0 : std::copysign(1.0, y) * std::sin(x));
}
Complex BuiltinCsc(Complex z) {
  const Complex s = std::sin(z);
  if (!FarOut(z, s)) return CRecip(s);
  const double x = z.real(), y = z.imag();
  return TwiceExpMinus(std::fabs(y), x == 0 ? std::copysign(0.0, y) : std::sin(x),
                       -std::copysign(1.0, y) * std::cos(x));
}
Complex BuiltinSech(Complex z) {
  const Complex c = std::cosh(z);
  if (!FarOut(z, c)) return CRecip(c);
  const double x = z.real(), y = z.imag();
  return TwiceExpMinus(std::fabs(x), std::cos(y),
                       y == 0 ? 0.0 : -std::copysign(1.0, x) * std::sin(y));
}
Complex BuiltinCsch(Complex z) {
  const Complex s = std::sinh(z);
  if (!FarOut(z, s)) return CRecip(s);
  const double x = z.real(), y = z.imag();
  return TwiceExpMinus(std::fabs(x), std::copysign(1.0, x) * std::cos(y),
                       y == 0 ? std::copysign(0.0, x) : -std::sin(y));
}

Complex BuiltinArsh(Complex z) { return std::asinh(PositiveZeros(z)); }
Complex BuiltinArch(Complex z) { return std::acosh(PositiveZeros(z)); }

Complex BuiltinArth(Complex z) {
  const double x = z.real(), y = z.imag();
  if (y == 0 && std::fabs(x) >= 1) {
    if (std::fabs(x) == 1) return Pole(std::atanh(z));
    return std::atanh(Complex(x, std::copysign(0.0, -x)));
  }
  return std::atanh(z);
}

// arth(1/z). On the cut 0 < |x| < 1 that is arth(x) − σ(x)·iπ/2. Far out
// the library's atanh of 1/z; within |z| <= 2, where a rounded 1/z would
// cost digits next to ±1, arth z shifted by ∓iπ/2 to the principal branch
// of arth(1/z) (the sign of Im z picks the shift). 0 divides by zero as
// 1/z does.
Complex BuiltinArcth(Complex z) {
  const double x = z.real(), y = z.imag();
  if (x == 0 && y == 0) return BuiltinArth(CRecip(z));
  if (!std::isfinite(x) || !std::isfinite(y)) return std::atanh(vx::CDivUnchecked(1.0, z));
  if (y == 0 && std::fabs(x) <= 1) {
    if (std::fabs(x) == 1) return Pole(std::atanh(z));
    return {std::atanh(x), -std::copysign(kHalfPi, x)};
  }
  if (std::abs(z) > 2) return std::atanh(Reciprocal(z));
  const Complex a = std::atanh(z);
  return {a.real(), a.imag() - std::copysign(kHalfPi, y)};
}

// arsech z = ln(1/z + sqrt(1/z^2 - 1)) and arcsch z = ln(1/z + sqrt(1/z^2 + 1))
// with principal roots and logarithms, zero parts read as +0. Off the axes
// they are +-acosh(1/z) (the sign of Re z) and asinh(1/z), formed from the
// differences 1/z -+ 1 and 1 -+ i/z: as quotients (1 -+ z)/z and (z -+ i)/z
// near the branch points, from 1/z far out, and by the leading term ln(2/z)
// of the expansion for tiny z. On the axes the formulas reduce to real ones.
// z = 0 divides by zero as the formulas do.
Complex BuiltinArsech(Complex z) {
  z = PositiveZeros(z);
  const double x = z.real(), y = z.imag();
  if (!std::isfinite(x) || !std::isfinite(y) || (x == 0 && y == 0)) {
    const Complex u = CRecip(z);
    return std::log(u + std::sqrt(vx::CMulUnchecked(u, u) - 1.0));
  }
  if (y == 0) {
    if (x > 0) return x <= 1 ? Complex(BuiltinArsech(x), 0) : Complex(0, ArccosOfReciprocal(x));
    return x >= -1 ? Complex(0.0 - ArcoshOfReciprocal(-x), kPi) : Complex(0, ArccosOfReciprocal(x));
  }
  if (x == 0) return {-BuiltinArcsch(y), kHalfPi};
  const double sign = x > 0 ? 1.0 : -1.0;
  if (std::max(std::fabs(x), std::fabs(y)) < kTinyArgument) return sign * (kLn2 - std::log(z));
  // Im(1/z -+ 1) has the sign of -y.
  Complex uMinus1, uPlus1;
  if (std::abs(z) <= 2) {
    uMinus1 = WithImagSign(Quotient(1.0 - z, z), -y);
    uPlus1 = WithImagSign(Quotient(1.0 + z, z), -y);
  } else {
    const Complex u = Reciprocal(z);
    uMinus1 = {u.real() - 1, u.imag()};
    uPlus1 = {u.real() + 1, u.imag()};
  }
  return sign * ArcoshFromDifferences(uMinus1, uPlus1);
}

Complex BuiltinArcsch(Complex z) {
  z = PositiveZeros(z);
  const double x = z.real(), y = z.imag();
  if (!std::isfinite(x) || !std::isfinite(y) || (x == 0 && y == 0)) {
    const Complex u = CRecip(z);
    return std::log(u + std::sqrt(vx::CMulUnchecked(u, u) + 1.0));
  }
  if (y == 0) return {BuiltinArcsch(x), 0};
  if (x == 0) {
    if (std::fabs(y) >= 1) return {0, -ArcsinOfReciprocal(y)};
    const double sign = y > 0 ? -1.0 : 1.0;
    return {sign * ArcoshOfReciprocal(std::fabs(y)), sign * kHalfPi};
  }
  if (std::max(std::fabs(x), std::fabs(y)) < kTinyArgument)
    return x > 0 ? kLn2 - std::log(z) : std::log(-z) - kLn2;
  // asinh u = -i asin(i u) with w = i u = i/z; Im(1 -+ w) has the sign of -+x.
  const Complex u = Reciprocal(z), w(-u.imag(), u.real());
  Complex oneMinusW, onePlusW;
  if (std::abs(z) <= 2) {
    oneMinusW = WithImagSign(Quotient({x, y - 1}, z), -x);
    onePlusW = WithImagSign(Quotient({x, y + 1}, z), x);
  } else {
    oneMinusW = {1 - w.real(), -w.imag()};
    onePlusW = {1 + w.real(), w.imag()};
  }
  const Complex a = ArcsinFromDifferences(w, oneMinusW, onePlusW);
  return {a.imag(), -a.real()};
}

Complex BuiltinRnd(Complex z, std::int32_t m) {
  vx::CRandSeedFromClock();
  const double im = RandomPart(z.imag(), m);
  const double re = RandomPart(z.real(), m);
  return {re, im};
}

Complex BuiltinNot(Complex z) { return {z.real() < ZeroTolerance ? 1.0 : 0.0, 0.0}; }
Complex BuiltinAbs(Complex z) { return {std::hypot(z.real(), z.imag()), 0.0}; }
Complex BuiltinSign(Complex z) { return vx::CDiv(z, BuiltinAbs(z)); }
Complex BuiltinFract(Complex z) { return {BuiltinFract(z.real()), BuiltinFract(z.imag())}; }
Complex BuiltinRound(Complex z) { return {BuiltinRound(z.real()), BuiltinRound(z.imag())}; }
Complex BuiltinInt(Complex z) { return {BuiltinInt(z.real()), BuiltinInt(z.imag())}; }

Complex BuiltinErf(Complex z) {
  // On the real axis the real routine; elsewhere erf(-z) = -erf(z) brings z
  // into the right half-plane.
  if (z.imag() == 0) return {BuiltinErf(z.real()), 0.0};
  if (std::isnan(z.real()) || std::isnan(z.imag())) return z * kErfScale;
  if (z.real() < 0) return -ErfRightHalfPlane(-z);
  return ErfRightHalfPlane(z);
}

Complex BuiltinRe(Complex z) { return {z.real(), 0.0}; }
Complex BuiltinIm(Complex z) { return {z.imag(), 0.0}; }

Complex BuiltinArg(Complex z) {
  // The full-quadrant angle; signed zeros are read as zeros, so that -1
  // (made by negating 1 + 0i) has the angle pi, and arg 0 is 0.
  const double x = z.real() == 0 ? 0.0 : z.real();
  const double y = z.imag() == 0 ? 0.0 : z.imag();
  return {std::atan2(y, x), 0.0};
}

Complex BuiltinAnd(Complex a, Complex b) {
  return {a.real() >= ZeroTolerance && b.real() >= ZeroTolerance ? 1.0 : 0.0, 0.0};
}

Complex BuiltinOr(Complex a, Complex b) {
  return {a.real() >= ZeroTolerance || b.real() >= ZeroTolerance ? 1.0 : 0.0, 0.0};
}

// ------------------------------------------------------------ arithmetic

namespace vx {

Complex CPow(Complex z, Complex w) {
  // The logarithm of 0 is infinite: the library decides that case.
  if (z.real() == 0 && z.imag() == 0) return std::pow(z, w);
  return std::exp(CMul(w, std::log(z)));
}

double RealRnd(double x) {
  CRandSeedFromClock();
  int r;
  do r = CRand15(); while (r == 0);  // the fraction is 1/r
  const double fraction = 1.0 / r;
  const std::int32_t n = SaturateToInt32(x);
  const std::int32_t k = n == 0 ? 0 : CheckedMod(CRand31(), n);
  return k + fraction;
}

double ApplyRealBuiltin(int code, double x) {
  using enum BuiltinFunction;
  switch (static_cast<BuiltinFunction>(code)) {
    case Minus: return -x;
    case Ln:
      if (x > 0) return std::log(x);
      Fail(kLnMessage);
    case Sin: return std::sin(x);
    case Cos: return std::cos(x);
    case Tg: return std::tan(x);
    case Ctg: {
      const double t = std::tan(x);
      if (t == 0) Fail(kCtgMessage);
      return Recip(t);
    }
    case Arcsin:
      if (x >= -1 && x <= 1) return std::asin(x);
      Fail(kArcsinMessage);
    case Arccos:
      if (x >= -1 && x <= 1) return std::acos(x);
      Fail(kArccosMessage);
    case Arctg: return std::atan(x);
    case Arcctg: return BuiltinArcctg(x);
    case Sec: {
      const double c = std::cos(x);
      if (c == 0) Fail(kSecMessage);
      return Recip(c);
    }
    case Csc: {
      const double s = std::sin(x);
      if (s == 0) Fail(kCscMessage);
      return Recip(s);
    }
    case Ch: return std::cosh(x);
    case Sh: return std::sinh(x);
    case Th: return std::tanh(x);
    case Cth: {
      const double t = std::tanh(x);
      if (t == 0) Fail(kCthMessage);
      return Recip(t);
    }
    case Sech: {
      const double c = std::cosh(x);
      if (c == 0) Fail(kSechMessage);
      return Recip(c);
    }
    case Csch: {
      const double s = std::sinh(x);
      if (s == 0) Fail(kCschMessage);
      return Recip(s);
    }
    case Arsh: return BuiltinArsh(x);
    case Arch: return BuiltinArch(x);
    case Arth: return BuiltinArth(x);
    case Arcth: return BuiltinArcth(x);
    case Arsech: return BuiltinArsech(x);
    case Arcsch: return BuiltinArcsch(x);
    case Rnd: return RealRnd(x);
    case Not: return BuiltinNot(x);
    case Abs: return BuiltinAbs(x);
    case Sign: return BuiltinSign(x);
    case Fract: return BuiltinFract(x);
    case Round: return BuiltinRound(x);
    case Int: return BuiltinInt(x);
    case Erf: return BuiltinErf(x);
    case Re: return BuiltinRe(x);
    case Im: return BuiltinIm(x);
    case Arg: return BuiltinArg(x);
    default: return x;
  }
}

Complex ApplyComplexBuiltin(int code, Complex z) {
  using enum BuiltinFunction;
  switch (static_cast<BuiltinFunction>(code)) {
    // Negation as 0 - z: a zero part stays +0, so that ln(-1) is (0, pi)
    // on the principal branch rather than (0, -pi).
    case Minus: return {0.0 - z.real(), 0.0 - z.imag()};
    case Ln: return std::log(z);
    case Sin: return std::sin(z);
    case Cos: return std::cos(z);
    case Tg: return std::tan(z);
    case Ctg: return CRecip(std::tan(z));
    case Arcsin: return BuiltinArcsin(z);
    case Arccos: return BuiltinArccos(z);
    case Arctg: return BuiltinArctg(z);
    case Arcctg: return BuiltinArcctg(z);
    case Sec: return BuiltinSec(z);
    case Csc: return BuiltinCsc(z);
    case Ch: return std::cosh(z);
    case Sh: return std::sinh(z);
    case Th: return std::tanh(z);
    case Cth: return CRecip(std::tanh(z));
    case Sech: return BuiltinSech(z);
    case Csch: return BuiltinCsch(z);
    case Arsh: return BuiltinArsh(z);
    case Arch: return BuiltinArch(z);
    case Arth: return BuiltinArth(z);
    case Arcth: return BuiltinArcth(z);
    case Arsech: return BuiltinArsech(z);
    case Arcsch: return BuiltinArcsch(z);
    case Rnd: return BuiltinRnd(z, 1000);
    case Not: return BuiltinNot(z);
    case Abs: return BuiltinAbs(z);
    case Sign: return BuiltinSign(z);
    case Fract: return BuiltinFract(z);
    case Round: return BuiltinRound(z);
    case Int: return BuiltinInt(z);
    case Erf: return BuiltinErf(z);
    case Re: return BuiltinRe(z);
    case Im: return BuiltinIm(z);
    case Arg: return BuiltinArg(z);
    default: return z;
  }
}

}  // namespace vx
