#pragma once
// Complex arithmetic over the checked real operations of FloatControl.h:
// every raw operation inside is checked against the emulated control word
// and throws FloatingPointFault where the word unmasks the fault. The
// evaluators and the complex matrices share these.
#include <cmath>
#include <complex>

#include "platform/FloatControl.h"

namespace vx {

using Complex = std::complex<double>;

namespace detail {

struct CheckedReal {
  static double Add(double a, double b) { return FAdd(a, b); }
  static double Sub(double a, double b) { return FSub(a, b); }
  static double Mul(double a, double b) { return FMul(a, b); }
  static double Div(double a, double b) { return FDiv(a, b); }
};

struct RawReal {
  static double Add(double a, double b) { return a + b; }
  static double Sub(double a, double b) { return a - b; }
  static double Mul(double a, double b) { return a * b; }
  static double Div(double a, double b) { return a / b; }
};

// The textbook product (ac - bd, ad + bc) over the real operations of R.
template <class R>
Complex Product(Complex a, Complex b) {
  return {R::Sub(R::Mul(a.real(), b.real()), R::Mul(a.imag(), b.imag())),
          R::Add(R::Mul(a.real(), b.imag()), R::Mul(a.imag(), b.real()))};
}

// a / b scaled by the larger part of the divisor, over the real operations
// of R.
template <class R>
Complex ScaledDivision(Complex a, Complex b) {
  const double ar = a.real(), ai = a.imag(), br = b.real(), bi = b.imag();
  if (br == 0 && bi == 0) {
    // 0/0 in the scaling step: a fault when the control word says so,
    // otherwise the parts the library gives for a zero divisor.
    R::Div(bi, br);
    return a / b;
  }
  if (std::fabs(br) >= std::fabs(bi)) {
    const double r = R::Div(bi, br);
    const double d = R::Add(br, R::Mul(bi, r));
    return {R::Div(R::Add(ar, R::Mul(ai, r)), d), R::Div(R::Sub(ai, R::Mul(ar, r)), d)};
  }
  const double r = R::Div(br, bi);
  const double d = R::Add(R::Mul(br, r), bi);
  return {R::Div(R::Add(R::Mul(ar, r), ai), d), R::Div(R::Sub(R::Mul(ai, r), ar), d)};
}

}  // namespace detail

// Part by part.
inline Complex CAdd(Complex a, Complex b) {
  return {FAdd(a.real(), b.real()), FAdd(a.imag(), b.imag())};
}
inline Complex CSub(Complex a, Complex b) {
  return {FSub(a.real(), b.real()), FSub(a.imag(), b.imag())};
}

inline Complex CMul(Complex a, Complex b) { return detail::Product<detail::CheckedReal>(a, b); }

// The division scaled by the larger part of the divisor.
inline Complex CDiv(Complex a, Complex b) { return detail::ScaledDivision<detail::CheckedReal>(a, b); }

// The same operations without the checks: the masked results, which the
// checked ones give too whenever they do not throw. For raw kernels that
// rerun checked only when something went wrong.
inline Complex CSubUnchecked(Complex a, Complex b) { return a - b; }
inline Complex CMulUnchecked(Complex a, Complex b) { return detail::Product<detail::RawReal>(a, b); }
inline Complex CDivUnchecked(Complex a, Complex b) {
  return detail::ScaledDivision<detail::RawReal>(a, b);
}

}  // namespace vx
