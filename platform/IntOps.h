#pragma once
// 32-bit integer arithmetic that wraps as the machine does, without signed
// overflow in C++, and division that checks its divisor.
#include <cstdint>
#include <limits>

// Integer division by zero, or INT_MIN / -1. Deliberately neither an
// AException nor a std::exception: command handlers report it as a
// computation error.
struct IntegerDivisionFault {};

namespace vx {

// Defined here so that they inline on the evaluators' hot path. The
// arithmetic runs on uint32_t, where wrapping is defined; converting the
// result back to int32_t is modular in C++20.
inline std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline std::int32_t WrapMul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
inline std::int32_t WrapNeg(std::int32_t a) {
  return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a));
}

// Throw IntegerDivisionFault for b == 0 and for INT32_MIN / -1 (the remainder
// of INT32_MIN by -1 faults too, as the machine's division does). Otherwise
// C's truncating division; the remainder takes the sign of the dividend.
inline std::int32_t CheckedDiv(std::int32_t a, std::int32_t b) {
  if (b == 0 || (b == -1 && a == std::numeric_limits<std::int32_t>::min())) throw IntegerDivisionFault{};
  return a / b;
}
inline std::int32_t CheckedMod(std::int32_t a, std::int32_t b) {
  if (b == 0 || (b == -1 && a == std::numeric_limits<std::int32_t>::min())) throw IntegerDivisionFault{};
  return a % b;
}

}  // namespace vx
