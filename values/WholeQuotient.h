#pragma once
// The quotient of two integers rounded once to double, in the rounding mode
// in force (the hardware's, which the control word sets): what the exact
// whole-number paths of values/ExactWhole.h return. A quotient beyond the
// range of double overflows as a checked product would (infinity or the
// largest double by the rounding mode; FloatingPointFault where the control
// word unmasks overflow); one below it gives a subnormal value or 0,
// rounded once.
#include <boost/multiprecision/cpp_int.hpp>

namespace vx::exact {

// numerator / denominator times 2^scale; the denominator is not 0.
double RoundedQuotient(const boost::multiprecision::cpp_int& numerator,
                       const boost::multiprecision::cpp_int& denominator, long scale = 0);

}  // namespace vx::exact
