#pragma once
// The C decimal conversion, locale-independent: the longest leading decimal
// number (optional leading blanks, sign, digits, point, exponent) and 0 when
// there is none. Never reads "inf", "nan" or hexadecimal. Out-of-range values
// give what strtod gives (+-HUGE_VAL, or 0 / a denormal on underflow) and
// set errno to ERANGE as strtod does. The result is rounded as strtod rounds
// in the current rounding mode (ReadDecimalNearest: always to nearest).
#include <cstddef>
#include <string_view>

namespace vx {

// consumed (optional) receives the number of bytes the number took (0 when none).
double ReadDecimal(std::string_view text, std::size_t* consumed = nullptr);
long double ReadDecimalLong(std::string_view text, std::size_t* consumed = nullptr);

// ReadDecimal rounded to nearest whatever the current rounding mode, which
// is left as it was: the reader of texts written to read back exactly (the
// shortest text of a double names it only under round-to-nearest; a directed
// mode would read some of them one unit in the last place off).
double ReadDecimalNearest(std::string_view text, std::size_t* consumed = nullptr);
// The same for an extended value (the texts RoundTripText writes of one).
long double ReadDecimalLongNearest(std::string_view text, std::size_t* consumed = nullptr);

}  // namespace vx
