#pragma once
// What each instruction set's kernels offer the driver in Kernels.cpp. The
// kernels of one instruction set live in one source file compiled for it
// (KernelsSse2.cpp, KernelsAvx2.cpp, KernelsAvx512.cpp, each including
// KernelBody.h); they use no library templates, so no code built for a
// wider instruction set can stand in for the baseline's.
#include <complex>

namespace vx::kernels::detail {

// One pass of MultiplyAccumulate (depth at most the driver's depth block)
// over cells of type E. b's columns are packed in strips of `cols` (the
// set's width) columns, k by k, the last strip padded with zeros:
//   real:    strip s, row k: packed[(s * depth + k) * cols + t]
//   complex: the same with 2 * cols doubles a row, the real parts first.
template <class E>
struct Pass {
  bool subtract, fromZero;
  int m, n, depth;
  E* const* c;
  int cj;
  const E* const* a;
  int ak;
  const double* packed;
};

struct KernelSet {
  // Rows and columns of one tile of real and of complex cells.
  int realRows, realCols, complexRows, complexCols;
  // The cells of rows [i0, i1) and columns [j0, j1) of one pass; j0 is a
  // multiple of the width. scratch holds rows * depth doubles (twice that
  // for complex cells), the calling thread's own.
  void (*real)(const Pass<double>& pass, int i0, int i1, int j0, int j1, double* scratch);
  void (*complex)(const Pass<std::complex<double>>& pass, int i0, int i1, int j0, int j1,
                  double* scratch);
  // SubtractMultiple and Divide over reals (complex rows run the plain
  // loop).
  void (*subtractMultiple)(double* target, const double* source, double f, int from, int to);
  void (*divide)(double* target, double d, int from, int to);
  // SubtractMultipleBounded, whole vectors only: returns where it stopped.
  int (*subtractMultipleBounded)(double* target, const double* source, double f, double* bound,
                                 const double* sourceBound, double size, double factor, double unit,
                                 int from, int to);
  // SubtractMultipleFinite, whole vectors only: returns where it stopped.
  int (*subtractMultipleFinite)(double* target, const double* source, double f, int from, int to);
};

extern const KernelSet kSse2Kernels;
extern const KernelSet kAvx2Kernels;
extern const KernelSet kAvx512Kernels;

}  // namespace vx::kernels::detail
