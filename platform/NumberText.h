#pragma once
// Whole-text number readers of the form library: the text must be one
// number, blanks around it allowed. A refusal is std::invalid_argument with
// the text "Недопустимое число: '<text>'".
#include <cstdint>
#include <string_view>

namespace vx {

// A decimal integer with an optional sign, within 32 bits.
std::int32_t StrToInt(std::string_view text);

// A decimal number written with DecimalSeparator as its point (the other
// point character is refused), optionally with an exponent; read as an
// extended value (rounded in the current rounding mode). A value beyond the
// extended range is refused.
long double StrToFloat(std::string_view text);

}  // namespace vx
