#pragma once
// ExactCell reference values for the matrix tests: cells as rationals or
// Gaussian rationals (Boost.Multiprecision), and the inverse and the
// determinant by Gauss-Jordan elimination over them.
#include <boost/multiprecision/cpp_int.hpp>
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

#include "values/Matrix.h"
#include "values/WholeQuotient.h"

using boost::multiprecision::cpp_int;
using boost::multiprecision::cpp_rational;

// A rational (im = 0) or Gaussian rational cell.
struct ExactCell {
  cpp_rational re, im;
  bool Zero() const { return re == 0 && im == 0; }
  bool operator==(const ExactCell&) const = default;
};
inline ExactCell operator+(const ExactCell& a, const ExactCell& b) { return {a.re + b.re, a.im + b.im}; }
inline ExactCell operator-(const ExactCell& a, const ExactCell& b) { return {a.re - b.re, a.im - b.im}; }
inline ExactCell operator*(const ExactCell& a, const ExactCell& b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
inline ExactCell operator/(const ExactCell& a, const ExactCell& b) {
  const cpp_rational norm = b.re * b.re + b.im * b.im;
  return {(a.re * b.re + a.im * b.im) / norm, (a.im * b.re - a.re * b.im) / norm};
}

// A finite double, exactly.
inline cpp_rational ExactOf(double x) {
  if (x == 0) return 0;
  int e = 0;
  const double s = std::frexp(x, &e);
  const cpp_rational m(static_cast<long long>(std::ldexp(s, 53)));
  e -= 53;
  return e >= 0 ? m * cpp_rational(pow(cpp_int(2), static_cast<unsigned>(e)))
                : m / cpp_rational(pow(cpp_int(2), static_cast<unsigned>(-e)));
}

// A cell, exactly.
template <class E>
ExactCell ToExact(const E& x) {
  const std::complex<double> z(x);
  return {ExactOf(z.real()), ExactOf(z.imag())};
}

template <class E>
std::vector<std::vector<ExactCell>> ToExact(const Matrix<E>& m) {
  std::vector<std::vector<ExactCell>> cells(static_cast<std::size_t>(m.rows));
  for (int i = 0; i < m.rows; ++i)
    for (int j = 0; j < m.cols; ++j) cells[static_cast<std::size_t>(i)].push_back(ToExact(m.table[i][j]));
  return cells;
}

// A rows x cols matrix of cells draw() (complex: every other cell, as a
// coin falls, with an imaginary part draw() too).
template <class E, class Draw>
Matrix<E> RandomCells(int rows, int cols, std::mt19937_64& gen, Draw draw) {
  Matrix<E> m(rows, cols);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      const double re = draw();
      if constexpr (std::is_same_v<E, std::complex<double>>)
        m.table[i][j] = std::complex<double>(re, gen() % 2 ? draw() : 0.0);
      else
        m.table[i][j] = re;
    }
  return m;
}

// An n x n matrix of cells draw() (complex: both parts, the real one
// drawn first).
template <class E, class Draw>
Matrix<E> SquareOfCells(int n, Draw draw) {
  Matrix<E> m(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double re = draw();
      if constexpr (std::is_same_v<E, std::complex<double>>)
        m.table[i][j] = std::complex<double>(re, draw());
      else
        m.table[i][j] = re;
    }
  return m;
}

// The nearest double of a rational that is an integer below 2^53 in size,
// where it is exact (other values: the library's conversion, near enough
// for tolerance tests).
inline double Approximately(const cpp_rational& x) { return static_cast<double>(x); }

// The element type's value of an exact cell whose parts are doubles
// exactly: whole numbers below 2^53.
template <class E>
bool Representable(const ExactCell& x) {
  auto whole = [](const cpp_rational& v) {
    return denominator(v) == 1 && abs(numerator(v)) < (cpp_int(1) << 53);
  };
  return whole(x.re) && whole(x.im) && (std::is_same_v<E, std::complex<double>> || x.im == 0);
}
template <class E>
E ValueOf(const ExactCell& x) {
  if constexpr (std::is_same_v<E, std::complex<double>>)
    return {Approximately(x.re), Approximately(x.im)};
  else
    return Approximately(x.re);
}

// An exact cell rounded once in the rounding mode in force.
template <class E>
E Rounded(const ExactCell& x) {
  auto part = [](const cpp_rational& v) { return vx::exact::RoundedQuotient(numerator(v), denominator(v)); };
  if constexpr (std::is_same_v<E, std::complex<double>>)
    return {part(x.re), part(x.im)};
  else
    return part(x.re);
}

// det A and A^-1 by Gauss-Jordan elimination with the first pivot other
// than 0 in each column; false when A is singular.
inline bool ExactInverse(std::vector<std::vector<ExactCell>> a, ExactCell& det,
                         std::vector<std::vector<ExactCell>>& inverse) {
  const int n = static_cast<int>(a.size());
  inverse.assign(static_cast<std::size_t>(n), std::vector<ExactCell>(static_cast<std::size_t>(n)));
  for (int i = 0; i < n; ++i) inverse[static_cast<std::size_t>(i)][static_cast<std::size_t>(i)] = {1, 0};
  det = {1, 0};
  for (int k = 0; k < n; ++k) {
    int p = k;
    while (p < n && a[p][k].Zero()) ++p;
    if (p == n) return false;
    if (p != k) {
      std::swap(a[p], a[k]);
      std::swap(inverse[p], inverse[k]);
      det = ExactCell{} - det;
    }
    const ExactCell pivot = a[k][k];
    det = det * pivot;
    for (int j = 0; j < n; ++j) {
      a[k][j] = a[k][j] / pivot;
      inverse[k][j] = inverse[k][j] / pivot;
    }
    for (int i = 0; i < n; ++i) {
      if (i == k || a[i][k].Zero()) continue;
      const ExactCell f = a[i][k];
      for (int j = 0; j < n; ++j) {
        a[i][j] = a[i][j] - f * a[k][j];
        inverse[i][j] = inverse[i][j] - f * inverse[k][j];
      }
    }
  }
  return true;
}

// Eliminate's steps over exact cells, where a pivot is any cell other than
// 0: the forms the floating-point elimination must follow.
template <class E>
std::vector<std::vector<ExactCell>> ExactForm(const Matrix<E>& m, bool triangular) {
  const int r = m.rows, c = m.cols;
  std::vector<std::vector<ExactCell>> w = ToExact(m);
  auto subtract = [&](int target, int pivot) {
    const ExactCell f = w[target][pivot] / w[pivot][pivot];
    for (int k = pivot; k < c; ++k) w[target][k] = w[target][k] - f * w[pivot][k];
  };
  for (int i = 0; i < r - 1 && i < c; ++i) {
    if (w[i][i].Zero()) {
      int j = i + 1;
      while (j < r && w[j][i].Zero()) ++j;
      if (j == r) continue;
      std::swap(w[i], w[j]);
    }
    for (int j = i + 1; j < r; ++j) subtract(j, i);
  }
  if (!triangular)
    for (int d = std::min(r, c) - 1; d >= 0; --d)
      if (!w[d][d].Zero())
        for (int i = d - 1; i >= 0; --i) subtract(i, d);
  return w;
}
