#include "engine/Builtins.h"

#include <cmath>

#include "engine/Globals.h"
#include "engine/Tables.h"
#include "platform/AException.h"
#include "platform/CConv.h"
#include "platform/CheckedComplex.h"
#include "platform/FloatControl.h"
#include "platform/IntOps.h"
#include "platform/Random.h"

using vx::Complex;

namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kErfScale = 0.39894228;
// The normal integral approaches scale * sqrt(pi/2) (a hair under 0.5 with
// the eight-digit scale). Beyond kErfSeriesBound the alternating series
// loses more to cancellation than the limit is away from the true value
// (both errors are about 2e-10 there).
constexpr double kErfLimit = kErfScale * 1.2533141373155002512;
constexpr double kErfSeriesBound = 6.25;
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

double Sigma(double v) { return v >= 0 ? 1.0 : -1.0; }

// 1/z for the complex reciprocals.
Complex CRecip(Complex z) { return vx::CDiv(Complex(1.0, 0.0), z); }

double ErfSeries(double x) {
  double s = x, t = x, p = 0;
  int k = 0;
  while (std::fabs(p - s) > 1e-15) {
    t = -x * x * (2 * k + 1) / (2.0 * (k + 1) * (2 * k + 3)) * t;
    p = s;
    s = s + t;
    ++k;
  }
  return s * kErfScale;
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

double BuiltinArth(double x) {
  if (x > 1) Fail(kArthMessage);
  const double q = vx::FDiv(x + 1, 1 - x);
  if (q > 0) return 0.5 * std::log(q);
  Fail(kArthMessage);
}

double BuiltinArcth(double x) {
  if (x < 1) Fail(kArcthMessage);
  const double q = vx::FDiv(x + 1, x - 1);
  if (q > 0) return 0.5 * std::log(q);
  Fail(kArcthMessage);
}

double BuiltinArsech(double x) {
  // Only 0 < x <= 1 lies in the domain; negative x always failed the final
  // test, so it is refused before 1/x^2 can overflow.
  if (x <= 0) Fail(kArsechMessage);
  if (x < kTinyArgument) return kLn2 - std::log(x);
  const double t = Recip(x * x) - 1;
  if (t < 0) Fail(kArsechMessage);
  const double s = std::sqrt(t) + Recip(x);
  if (s > 0) return std::log(s);
  Fail(kArsechMessage);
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
  if (std::fabs(x) > kErfSeriesBound) return x > 0 ? kErfLimit : -kErfLimit;
  return ErfSeries(x);
}
double BuiltinRe(double x) { return x; }
double BuiltinIm(double) { return 0.0; }
double BuiltinArg(double) { return 0.0; }

// ---------------------------------------------------------------- complex

double FocalDistanceSum(Complex z) {
  const double x = z.real(), y = z.imag();
  if (std::fabs(y) < ZeroTolerance) return std::fabs(1 + x) + std::fabs(1 - x);
  if (std::fabs(x) < ZeroTolerance) return 2 * std::hypot(y, 1.0);
  return std::hypot(1 + x, y) + std::hypot(1 - x, y);
}

double FocalDistanceSumImag(Complex z) {
  const double x = z.real(), y = z.imag();
  if (std::fabs(x) < ZeroTolerance) return std::fabs(1 + y) + std::fabs(1 - y);
  if (std::fabs(y) < ZeroTolerance) return 2 * std::hypot(x, 1.0);
  return std::hypot(1 + y, x) + std::hypot(1 - y, x);
}

Complex BuiltinArcsin(Complex z) {
  const double s = FocalDistanceSum(z);
  return {std::asin(vx::FDiv(2 * z.real(), s)), Sigma(z.imag()) * BuiltinArch(s / 2)};
}

Complex BuiltinArccos(Complex z) {
  const double s = FocalDistanceSum(z);
  return {std::acos(vx::FDiv(2 * z.real(), s)), -(Sigma(z.imag()) * BuiltinArch(s / 2))};
}

Complex BuiltinArctg(Complex z) {
  const Complex iz = vx::CMul(ImaginaryUnit, z);
  const Complex one(1.0, 0.0);
  const Complex l = std::log(vx::CDiv(one - iz, one + iz));
  return vx::CMul(Complex(0.0, 0.5), l);
}

Complex BuiltinArcctg(Complex z) {
  const Complex a = BuiltinArctg(z);
  return {kHalfPi - a.real(), -a.imag()};
}

Complex BuiltinSec(Complex z) { return CRecip(std::cos(z)); }
Complex BuiltinCsc(Complex z) { return CRecip(std::sin(z)); }
Complex BuiltinSech(Complex z) { return CRecip(std::cosh(z)); }
Complex BuiltinCsch(Complex z) { return CRecip(std::sinh(z)); }

Complex BuiltinArsh(Complex z) {
  const double t = FocalDistanceSumImag(z);
  return {Sigma(z.real()) * BuiltinArch(t / 2), std::asin(vx::FDiv(2 * z.imag(), t))};
}

Complex BuiltinArch(Complex z) {
  const double s = FocalDistanceSum(z);
  return {BuiltinArch(s / 2), Sigma(z.imag()) * std::acos(vx::FDiv(2 * z.real(), s))};
}

Complex BuiltinArth(Complex z) {
  const Complex one(1.0, 0.0);
  const Complex l = std::log(vx::CDiv(one + z, one - z));
  return {0.5 * l.real(), 0.5 * l.imag()};
}

Complex BuiltinArcth(Complex z) { return BuiltinArth(CRecip(z)); }

Complex BuiltinArsech(Complex z) {
  const Complex inverseSquare = CRecip(vx::CMul(z, z));
  return std::log(CRecip(z) + std::sqrt(inverseSquare - Complex(1.0, 0.0)));
}

Complex BuiltinArcsch(Complex z) {
  const Complex inverseSquare = CRecip(vx::CMul(z, z));
  return std::log(CRecip(z) + std::sqrt(inverseSquare + Complex(1.0, 0.0)));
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

// The normal integral far out in the sector |Im z| < |Re z|: its limit less
// the asymptotic tail e^(-w^2/2)/w * (1 - 1/w^2 + 3/w^4 - ...), w = +-z in the
// right half-plane. The tail terms are summed while they decrease. There the
// series would lose every digit to cancellation, and on the real axis this
// meets the real routine's limit.
static Complex ErfAsymptotic(Complex z) {
  const double sign = z.real() > 0 ? 1.0 : -1.0;
  const Complex w = sign * z;
  const Complex inverseSquare = 1.0 / (w * w);
  Complex term(1.0, 0.0), sum(1.0, 0.0);
  for (int k = 1; k < 60; ++k) {
    const Complex next = term * inverseSquare * -(2.0 * k - 1.0);
    if (std::abs(next) >= std::abs(term)) break;
    term = next;
    sum += term;
  }
  const Complex tail = std::exp(-0.5 * w * w) / w * sum;
  return sign * (kErfLimit - kErfScale * tail);
}

Complex BuiltinErf(Complex z) {
  // On the real axis the real routine, which bounds the range.
  if (z.imag() == 0) return {BuiltinErf(z.real()), 0.0};
  if (std::fabs(z.real()) > kErfSeriesBound && std::fabs(z.imag()) < std::fabs(z.real()))
    return ErfAsymptotic(z);
  // The series in checked arithmetic: an overflow of its terms raises the
  // floating-point fault where the control word unmasks it.
  const Complex z2 = vx::CMul(z, z);
  Complex s = z, t = z, p(0.0, 0.0);
  int k = 0;
  // Terminates also when the terms overflow: the difference becomes NaN.
  while (std::abs(p - s) > 1e-15) {
    const double c = (2 * k + 1) / (2.0 * (k + 1) * (2 * k + 3));
    t = vx::CMul(vx::CMul(-z2, Complex(c, 0.0)), t);
    p = s;
    s = vx::CAdd(s, t);
    ++k;
  }
  return vx::CMul(s, Complex(kErfScale, 0.0));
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
    case Arcctg: return kHalfPi - std::atan(x);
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
