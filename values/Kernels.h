#pragma once
// The inner loops of the numeric matrix algebra, blocked for the caches.
// Each computes every cell with exactly the operations of the plain loop
// it replaces, in the same order, so the values are the plain loop's bit
// for bit; only the order in which different cells are worked on changes.
#include <complex>

#include "platform/CheckedComplex.h"

namespace vx::kernels {

// The raw operations of real and complex cells: the masked results of the
// checked ones (platform/CheckedComplex.h), which raise no fault.
struct RawOps {
  using C = std::complex<double>;
  static double Sub(double a, double b) { return a - b; }
  static double Mul(double a, double b) { return a * b; }
  static double Div(double a, double b) { return a / b; }
  static C Sub(C a, C b) { return CSubUnchecked(a, b); }
  static C Mul(C a, C b) { return CMulUnchecked(a, b); }
  static C Div(C a, C b) { return CDivUnchecked(a, b); }
};

// For every i < m and j < n, and for k = 0, 1, ..., depth - 1 in this
// order: c(i, j) := c(i, j) + a(i, k) * b(k, j), or - with subtract, the
// product and the sum each rounded (raw arithmetic: no fault is raised).
// With fromZero every c(i, j) starts as +0 instead of its value.
// Rows are handed over as row pointers and a first column:
// c(i, j) = c[i][cj + j], a(i, k) = a[i][ak + k], b(k, j) = b[k][bj + j].
// Instantiated for double and std::complex<double>.
template <class E>
void MultiplyAccumulate(bool subtract, bool fromZero, int m, int n, int depth, E* const* c,
                        int cj, const E* const* a, int ak, const E* const* b, int bj);

}  // namespace vx::kernels
