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

}  // namespace vx
