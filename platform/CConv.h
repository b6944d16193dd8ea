#pragma once
// C conversions with the widths of a platform whose long is 32 bits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

// strtol/strtoul with a 32-bit long: leading blanks, sign, base 0 or 2..36
// as in C; out-of-range values saturate as C does (strtoul negates the
// magnitude modulo 2^32 for a leading '-', and saturates to 0xFFFFFFFF when
// the magnitude does not fit). end (optional) receives the bytes consumed
// (0 when there are no digits, or the base is invalid); rangeError (optional)
// is set to whether the value saturated.
std::int32_t Strtol32(std::string_view text, std::size_t* end = nullptr, int base = 10,
                      bool* rangeError = nullptr);
std::uint32_t Strtoul32(std::string_view text, std::size_t* end = nullptr, int base = 10,
                        bool* rangeError = nullptr);
// ultoa with a 32-bit unsigned long: the digits of value in base 2..36,
// most significant first, letters in lower case ("ffffffff"); no sign and
// no prefix. An empty text for any other base.
std::string Ultoa32(std::uint32_t value, int base);
// atol/atoi: Strtol32 in base 10.
std::int32_t Atol32(std::string_view text);

// Double (or extended) to 32-bit integer, truncating toward zero and
// saturating: NaN gives 0, values beyond the range give INT32_MIN/INT32_MAX.
std::int32_t SaturateToInt32(double value);
std::int32_t SaturateToInt32(long double value);

}  // namespace vx
