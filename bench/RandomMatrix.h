#pragma once
// Random real matrices for the matrix benchmarks.
#include <cmath>
#include <random>

#include "values/Matrix.h"

// Non-whole cells of size about 2/sqrt(n), so that determinants of every
// order stay in range.
inline DMat RandomReal(int n, unsigned seed) {
  std::mt19937 gen(seed);
  const double size = 2.0 / std::sqrt(static_cast<double>(n));
  std::uniform_real_distribution<double> u(-size, size);
  DMat m(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) m.table[i][j] = u(gen);
  return m;
}
