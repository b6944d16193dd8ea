#pragma once
// Random matrices for the matrix benchmarks.
#include <cmath>
#include <random>

#include "values/Matrix.h"

// An n x n matrix of cells drawn from u.
template <class T, class Distribution>
Matrix<T> RandomMatrix(int n, unsigned seed, Distribution u) {
  std::mt19937 gen(seed);
  Matrix<T> m(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) m.table[i][j] = u(gen);
  return m;
}

// Non-whole cells of size about 2/sqrt(n), so that determinants of every
// order stay in range.
inline DMat RandomReal(int n, unsigned seed) {
  const double size = 2.0 / std::sqrt(static_cast<double>(n));
  return RandomMatrix<double>(n, seed, std::uniform_real_distribution<double>(-size, size));
}
