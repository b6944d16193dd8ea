#include "platform/Extended.h"

namespace vx {

std::int32_t TruncLow32(long double x) {
  if (!std::isfinite(x)) return 0;
  const long double t = std::trunc(x);
  // Within the 64-bit range the integer conversion is exact; the narrowing
  // to 32 bits is modular.
  constexpr long double kTwo63 = 9223372036854775808.0L;
  if (std::fabs(t) < kTwo63)
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(t)));
  // Beyond it the remainder by 2^32 is exact too (fmod never rounds).
  constexpr long double kTwo32 = 4294967296.0L;
  long double low = std::fmod(t, kTwo32);
  if (low < 0) low += kTwo32;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(low));
}

}  // namespace vx
