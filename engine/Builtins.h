#pragma once
// The scalar built-in functions for integer, real and complex values. The
// formula-valued members of the same families live in Formula.h.
//
// Integer results that come from a real computation are truncated toward
// zero with saturation at the 32-bit range. Real and complex divisions run
// through the checked floating-point operations (they raise
// FloatingPointFault where the emulated control word says so); library
// mathematical functions never raise it. Domain errors throw AException with
// the exact Russian messages of the program.
#include <complex>
#include <cstdint>

#include "platform/CheckedComplex.h"

// ---- Integer members ----
std::int32_t BuiltinLn(std::int32_t n);
std::int32_t BuiltinSin(std::int32_t n);
std::int32_t BuiltinCos(std::int32_t n);
std::int32_t BuiltinTg(std::int32_t n);
std::int32_t BuiltinArcsin(std::int32_t n);
std::int32_t BuiltinArccos(std::int32_t n);
std::int32_t BuiltinArctg(std::int32_t n);
std::int32_t BuiltinCh(std::int32_t n);
std::int32_t BuiltinSh(std::int32_t n);
std::int32_t BuiltinTh(std::int32_t n);
std::int32_t BuiltinArsh(std::int32_t n);
std::int32_t BuiltinArch(std::int32_t n);
std::int32_t BuiltinArth(std::int32_t n);
std::int32_t BuiltinArcth(std::int32_t n);
std::int32_t BuiltinArsech(std::int32_t n);
std::int32_t BuiltinArcsch(std::int32_t n);
std::int32_t BuiltinNot(std::int32_t n);
std::int32_t BuiltinAbs(std::int32_t n);
std::int32_t BuiltinSign(std::int32_t n);
std::int32_t BuiltinFract(std::int32_t n);
std::int32_t BuiltinRound(std::int32_t n);
std::int32_t BuiltinInt(std::int32_t n);
std::int32_t BuiltinErf(std::int32_t n);
std::int32_t BuiltinRe(std::int32_t n);
std::int32_t BuiltinIm(std::int32_t n);
std::int32_t BuiltinArg(std::int32_t n);
// 1 divided by tg, cos, sin, th, ch, sh in integer division; a zero divisor
// throws IntegerDivisionFault.
std::int32_t BuiltinCtg(std::int32_t n);
std::int32_t BuiltinSec(std::int32_t n);
std::int32_t BuiltinCsc(std::int32_t n);
std::int32_t BuiltinCth(std::int32_t n);
std::int32_t BuiltinSech(std::int32_t n);
std::int32_t BuiltinCsch(std::int32_t n);
// 1 - arctg(n).
std::int32_t BuiltinArcctg(std::int32_t n);
// pow(a, b) in double arithmetic, truncated; no error check.
std::int32_t IntPower(std::int32_t a, std::int32_t b);

// ---- Real members ----
double BuiltinArsh(double x);
double BuiltinArch(double x);
double BuiltinArth(double x);
double BuiltinArcth(double x);
// π/2 − atan x (the real arcctg of the evaluators).
double BuiltinArcctg(double x);
double BuiltinArsech(double x);
double BuiltinArcsch(double x);
double BuiltinNot(double x);
double BuiltinAbs(double x);
double BuiltinSign(double x);
double BuiltinFract(double x);
double BuiltinRound(double x);
double BuiltinInt(double x);
// Integral of the standard normal density from 0 to x (scaled by 0.39894228).
double BuiltinErf(double x);
double BuiltinRe(double x);
double BuiltinIm(double x);
double BuiltinArg(double x);

// ---- Complex members ----
// The inverse functions raise no message. arcsin, arccos, arsh and arch give
// principal values, on a cut the one from the side of +0 for either zero;
// arsech and arcsch the values of their logarithmic formulas, a zero part
// read as +0.
vx::Complex BuiltinArcsin(vx::Complex z);
vx::Complex BuiltinArccos(vx::Complex z);
vx::Complex BuiltinArctg(vx::Complex z);
vx::Complex BuiltinArcctg(vx::Complex z);
vx::Complex BuiltinSec(vx::Complex z);
vx::Complex BuiltinCsc(vx::Complex z);
vx::Complex BuiltinSech(vx::Complex z);
vx::Complex BuiltinCsch(vx::Complex z);
vx::Complex BuiltinArsh(vx::Complex z);
vx::Complex BuiltinArch(vx::Complex z);
vx::Complex BuiltinArth(vx::Complex z);
vx::Complex BuiltinArcth(vx::Complex z);
vx::Complex BuiltinArsech(vx::Complex z);
vx::Complex BuiltinArcsch(vx::Complex z);
// Reseeds the runtime generator from the clock, then draws the imaginary
// part and then the real part: a part below ZeroTolerance gives 0, any
// other (draw mod m)/m plus a draw below |trunc(part)|.
vx::Complex BuiltinRnd(vx::Complex z, std::int32_t m);
vx::Complex BuiltinNot(vx::Complex z);
vx::Complex BuiltinAbs(vx::Complex z);
vx::Complex BuiltinSign(vx::Complex z);
vx::Complex BuiltinFract(vx::Complex z);
vx::Complex BuiltinRound(vx::Complex z);
vx::Complex BuiltinInt(vx::Complex z);
// A part of the value beyond the range of doubles raises the overflow fault
// (an infinite part under its mask).
vx::Complex BuiltinErf(vx::Complex z);
vx::Complex BuiltinRe(vx::Complex z);
vx::Complex BuiltinIm(vx::Complex z);
vx::Complex BuiltinArg(vx::Complex z);
// Logical and / or of the real parts (>= ZeroTolerance counts as true).
vx::Complex BuiltinAnd(vx::Complex a, vx::Complex b);
vx::Complex BuiltinOr(vx::Complex a, vx::Complex b);

namespace vx {

// The complex power of the evaluators, exp(w * ln z), its product checked
// against the floating-point control word (the checked +, -, * and / are
// those of platform/CheckedComplex.h).
Complex CPow(Complex z, Complex w);

// The real rnd: k + 1/r with a 15-bit draw r in 1..32767 and k a draw below
// |trunc(x)|; reseeds the runtime generator from the clock first.
double RealRnd(double x);

// Applies the built-in of the given code (Code(BuiltinFunction), 0..34) to a
// value: the real column (with its domain messages) and the complex column
// of the evaluators.
double ApplyRealBuiltin(int code, double x);
Complex ApplyComplexBuiltin(int code, Complex z);

}  // namespace vx
