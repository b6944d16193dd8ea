#pragma once
// A double-double value hi + lo and the error-free sums and product that
// make one: the rounded result and its rounding error, exactly, while
// nothing overflows (the product also while nothing underflows).
#include <cmath>

namespace vx {

struct TwoDouble {
  double hi, lo;
};

// a + b = hi + lo exactly, for any a and b.
inline TwoDouble TwoSum(double a, double b) {
  const double s = a + b, v = s - a;
  return {s, (a - (s - v)) + (b - v)};
}

// a + b = hi + lo exactly, where |a| >= |b| or a = 0.
inline TwoDouble FastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a * b = hi + lo exactly.
inline TwoDouble TwoProduct(double a, double b) {
  const double p = a * b;
  return {p, std::fma(a, b, -p)};
}

// Whether the processor has a fused multiply-add.
inline bool HasFusedMultiplyAdd() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma") != 0;
  }();
  return has;
#else
  return false;
#endif
}

// a * b = hi + lo exactly, without a call: by a fused multiply-add where
// Fused, which only a processor that has one (HasFusedMultiplyAdd) may ask
// for, otherwise by Dekker's product. Exact while no part overflows (the
// parts of |a|, |b| below 2^995) or underflows. On x86 the fused
// instruction is written out, so that code built for every processor runs
// it inline where this one has it. A file that uses Dekker's product is
// built without contracting products and sums into fused operations.
template <bool Fused>
inline TwoDouble TwoProduct(double a, double b) {
  const double p = a * b;
  if constexpr (Fused) {
#if defined(__x86_64__)
    double error = p;
    __asm__("vfmsub231sd %2, %1, %0" : "+x"(error) : "x"(a), "x"(b));  // a * b - p, rounded once
    return {p, error};
#else
    return {p, std::fma(a, b, -p)};
#endif
  } else {
    const auto split = [](double v, double& high, double& low) {
      const double c = 134217729.0 * v;  // 2^27 + 1
      high = c - (c - v);
      low = v - high;
    };
    double ah, al, bh, bl;
    split(a, ah, al);
    split(b, bh, bl);
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
  }
}

}  // namespace vx
