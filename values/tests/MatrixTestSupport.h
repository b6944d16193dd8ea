#pragma once
// Helpers of the matrix tests: cells from numbers for every element type,
// matrices from row lists, cell comparison and a small evaluator of the
// formula trees the matrix operations build.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Formula.h"
#include "engine/tests/EngineFixture.h"
#include "engine/tests/TreeShape.h"
#include "values/Matrix.h"

using Complex = std::complex<double>;

// The element v of type T: a double, an int, the complex (v, 0), a formula
// that is the number v.
template <class T>
T Num(double v) {
  if constexpr (std::is_same_v<T, Formula>) {
    Formula f;
    f = v;
    return f;
  } else if constexpr (std::is_same_v<T, Complex>) {
    return Complex(v, 0.0);
  } else {
    return static_cast<T>(v);
  }
}

// Matrix of the given rows; every row has the same length.
template <class T>
Matrix<T> Mat(std::initializer_list<std::initializer_list<double>> rows) {
  const int r = static_cast<int>(rows.size());
  const int c = r ? static_cast<int>(rows.begin()->size()) : 0;
  Matrix<T> m(r, c);
  int i = 0;
  for (const auto& row : rows) {
    int j = 0;
    for (double v : row) m.table[i][j++] = Num<T>(v);
    ++i;
  }
  return m;
}

inline Matrix<Formula> FormulaMat(std::initializer_list<std::initializer_list<const char*>> rows) {
  const int r = static_cast<int>(rows.size());
  const int c = r ? static_cast<int>(rows.begin()->size()) : 0;
  Matrix<Formula> m(r, c);
  int i = 0;
  for (const auto& row : rows) {
    int j = 0;
    for (const char* text : row) m.table[i][j++] = Formula(text);
    ++i;
  }
  return m;
}

// Text of a cell for failure messages and exact comparisons.
inline std::string CellText(double v) {
  if (v == 0) return "0";  // -0 and 0 alike
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}
inline std::string CellText(int v) { return std::to_string(v); }
inline std::string CellText(Complex v) { return CellText(v.real()) + "," + CellText(v.imag()) + "i"; }
inline std::string CellText(const Formula& f) { return Shape(f); }

template <class T>
std::string MatrixText(const Matrix<T>& m) {
  std::string s = std::to_string(m.rows) + "x" + std::to_string(m.cols) + ":";
  for (int i = 0; i < m.rows; ++i) {
    s += i ? "; " : " ";
    for (int j = 0; j < m.cols; ++j) s += (j ? " " : "") + CellText(m.table[i][j]);
  }
  return s;
}

// Cells equal exactly (formulas: the same shape).
template <class T>
void ExpectCells(const Matrix<T>& actual, const Matrix<T>& expected) {
  EXPECT_EQ(MatrixText(actual), MatrixText(expected));
}

// Numeric closeness of two numeric matrices, relative to the larger cell.
template <class T>
void ExpectNear(const Matrix<T>& actual, const Matrix<T>& expected, double relative) {
  ASSERT_EQ(actual.rows, expected.rows);
  ASSERT_EQ(actual.cols, expected.cols);
  double scale = 1;
  for (int i = 0; i < expected.rows; ++i)
    for (int j = 0; j < expected.cols; ++j) scale = std::max(scale, std::abs(expected.table[i][j]));
  for (int i = 0; i < expected.rows; ++i)
    for (int j = 0; j < expected.cols; ++j)
      EXPECT_LE(std::abs(actual.table[i][j] - expected.table[i][j]), relative * scale)
          << "cell (" << i << "," << j << ") " << CellText(actual.table[i][j]) << " vs "
          << CellText(expected.table[i][j]);
}

// Value of a tree of numbers, letters (from the map), + - * / and unary -.
inline double Value(const Operand* n, const std::map<char32_t, double>& letters = {}) {
  if (!n) throw std::invalid_argument("null tree");
  if (IsNumberLeaf(n)) return n->number;
  if (IsLetterLeaf(n)) return letters.at(n->letter);
  if (IsUnary(n) && n->name == "-") return -Value(n->right, letters);
  if (IsBinary(n)) {
    const double a = Value(n->left, letters), b = Value(n->right, letters);
    switch (n->letter) {
      case U'+': return a + b;
      case U'-': return a - b;
      case U'*': return a * b;
      case U'/': return a / b;
      default: break;
    }
  }
  throw std::invalid_argument("unexpected node");
}

// Random real or complex matrix with parts uniform in [-1, 1].
template <class T>
Matrix<T> RandomMatrix(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Matrix<T> m(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      if constexpr (std::is_same_v<T, Complex>) {
        const double re = u(gen);
        m.table[i][j] = Complex(re, u(gen));
      } else {
        m.table[i][j] = u(gen);
      }
    }
  return m;
}

template <class T>
Matrix<T> Identity(int n) {
  Matrix<T> m(n, n, Num<T>(0));
  for (int i = 0; i < n; ++i) m.table[i][i] = Num<T>(1);
  return m;
}

// The matrix tests run with the program's initial floating-point masks
// (invalid, zero divide and overflow unmasked) and tolerances.
class MatrixTest : public EngineListsTest {};

template <class T>
class MatrixTyped : public MatrixTest {};
