#pragma once
// The 80-bit extended type the calculator and the number tools compute in,
// its conversion to a wrapping 32-bit integer, and the one rule by which a
// runtime extended function (powl, expl, sinhl, ...) is taken to have
// reported a range error.
#include <cmath>
#include <cstdint>
#include <limits>

// Every extended value of the program is the x87 80-bit type: a 64-bit
// mantissa and a 15-bit exponent.
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "long double must be the 80-bit extended type");

namespace vx {

// The low 32 bits of x truncated toward zero, as a two's complement value:
// exact for every finite x (2^32 + 5 gives 5, 2^31 gives INT32_MIN, -1.9
// gives -1, 1e300 gives 0). NaN and infinities give 0.
std::int32_t TruncLow32(long double x);

// Whether a runtime function computing `result` from finite arguments
// overflowed: the result is infinite while every argument is finite.
// Underflow to zero is no range error here (callers that need it, such as a
// normalising power, test for a zero result themselves). glibc's errno is
// not set reliably by the extended functions, so the result decides.
inline bool RangeError(long double result, long double a, long double b = 0) {
  return std::isinf(result) && std::isfinite(a) && std::isfinite(b);
}

}  // namespace vx
