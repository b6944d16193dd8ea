#pragma once
// The virtual floating-point control word. The settings write an x87-style
// word (exception masks in bits 0-5, precision control in bits 8-9, rounding
// in bits 10-11); rounding is applied to the hardware and precision control
// to the x87 unit, while the hardware exceptions always stay masked (an
// unmasked trap would end the process). The masks for invalid operation,
// division by zero and overflow are emulated by the checked operations
// below, which throw FloatingPointFault where the real unit would trap.
#include <cmath>
#include <cstdint>

struct FloatingPointFault {
  enum Kind { Invalid, ZeroDivide, Overflow } kind;
};

namespace vx {

enum FpMask : std::uint16_t {
  FpInvalid = 0x01, FpDenormal = 0x02, FpZeroDivide = 0x04,
  FpOverflow = 0x08, FpUnderflow = 0x10, FpPrecision = 0x20,
  FpAllMasks = 0x3F,
};

// The whole word. At process start it is 0x037F: every exception masked,
// extended precision, round to nearest (what a C runtime starts with).
std::uint16_t GetControlWord();
// Sets the word: rounding and precision reach the hardware at once (the
// hardware state is per thread: this sets the calling thread's). The word is
// kept as given; the reserved precision value 1 runs the x87 unit at
// extended precision. The denormal, underflow and precision masks are kept
// but never raise.
void SetControlWord(std::uint16_t word);
// Field access (masks: 6 bits; precision: 0 single, 2 double, 3 extended;
// rounding: 0 nearest, 1 down, 2 up, 3 toward zero). Each keeps the other bits.
std::uint8_t GetExceptionMask();
void SetExceptionMask(std::uint8_t mask);
std::uint8_t GetPrecisionControl();
void SetPrecisionControl(std::uint8_t pc);
std::uint8_t GetRoundingControl();
void SetRoundingControl(std::uint8_t rc);

// The hardware state found at start-up (rounding mode and x87 control word):
// saved once by SaveStartupFpState, put back by RestoreStartupFpState. The
// virtual word current at the save is saved and put back with it. If
// SaveStartupFpState was never called, the state is saved automatically
// before the first change of the word.
void SaveStartupFpState();
void RestoreStartupFpState();

// True when the unit that computes long double values rounds to nearest at
// its full 64-bit precision, as at start-up: what integer shortcuts that
// stand for extended-precision arithmetic require. Reads the hardware.
inline bool ExtendedRoundsToNearest() {
#if defined(__i386__) || defined(__x86_64__)
  std::uint16_t cw;
  __asm__ __volatile__("fnstcw %0" : "=m"(cw));
  return (cw & 0x0F00u) == 0x0300u;
#else
  return false;
#endif
}

// Checked raw arithmetic. Each computes the masked result and throws
// FloatingPointFault when the operation divided a finite non-zero by zero
// (zero divide), divided zero by zero (invalid), overflowed from finite
// operands (overflow), or produced NaN from non-NaN operands (invalid), and
// the matching mask is off. NaN operands propagate without a fault, and an
// infinite dividend over zero gives infinity without one, as on the x87.
// Faults are told from the operands and the result, never from hardware flags.
inline double FAdd(double a, double b);
inline double FSub(double a, double b);
inline double FMul(double a, double b);
inline double FDiv(double a, double b);
inline long double FAdd(long double a, long double b);
inline long double FSub(long double a, long double b);
inline long double FMul(long double a, long double b);
inline long double FDiv(long double a, long double b);
// Checks an already computed result r of an operation on a and b (division
// is told by isDivision) and throws as above; returns r.
inline double CheckFp(double r, double a, double b, bool isDivision = false);
inline long double CheckFp(long double r, long double a, long double b, bool isDivision = false);

// ---- inline definitions (the evaluators' hot path) ----

namespace detail {
// Classifies a non-finite result and throws when its mask is off.
double CheckFpSlow(double r, double a, double b, bool isDivision);
long double CheckFpSlow(long double r, long double a, long double b, bool isDivision);
}  // namespace detail

// Every fault produces a non-finite result, so a finite one needs no check.
inline double CheckFp(double r, double a, double b, bool isDivision) {
  if (std::isfinite(r)) [[likely]] return r;
  return detail::CheckFpSlow(r, a, b, isDivision);
}
inline long double CheckFp(long double r, long double a, long double b, bool isDivision) {
  if (std::isfinite(r)) [[likely]] return r;
  return detail::CheckFpSlow(r, a, b, isDivision);
}

inline double FAdd(double a, double b) { return CheckFp(a + b, a, b); }
inline double FSub(double a, double b) { return CheckFp(a - b, a, b); }
inline double FMul(double a, double b) { return CheckFp(a * b, a, b); }
inline double FDiv(double a, double b) { return CheckFp(a / b, a, b, true); }
inline long double FAdd(long double a, long double b) { return CheckFp(a + b, a, b); }
inline long double FSub(long double a, long double b) { return CheckFp(a - b, a, b); }
inline long double FMul(long double a, long double b) { return CheckFp(a * b, a, b); }
inline long double FDiv(long double a, long double b) { return CheckFp(a / b, a, b, true); }

}  // namespace vx
