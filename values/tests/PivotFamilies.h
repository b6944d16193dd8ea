#pragma once
// The families of matrices whose pivot decisions the tests and
// bench/PivotRatesBench check, and the pivots an elimination takes.
#include <cmath>
#include <complex>
#include <random>
#include <set>
#include <type_traits>

#include "values/Matrix.h"

namespace pivots {

// Cells k + 0.5 (k in -9 ... 9), uniform in (-1, 1), and three-digit
// decimals (complex: both parts).
enum Kind { kHalves, kUniform, kDecimals };
// Rows or columns each scaled by a power of two up to 2^+-500, or of ten
// up to 10^+-150.
enum Scaling { kNone, kRowsTwo, kColumnsTwo, kRowsTen, kColumnsTen };

template <class E>
E Draw(Kind kind, std::mt19937_64& gen) {
  auto part = [&]() -> double {
    switch (kind) {
      case kHalves: return static_cast<double>(static_cast<int>(gen() % 19) - 9) + 0.5;
      case kUniform: return std::uniform_real_distribution<double>(-1, 1)(gen);
      default: return static_cast<double>(static_cast<int>(gen() % 1999) - 999) / 1000;
    }
  };
  if constexpr (std::is_same_v<E, std::complex<double>>) {
    const double re = part();
    return {re, part()};
  } else {
    return part();
  }
}

template <class E>
Matrix<E> Square(int n, Kind kind, std::mt19937_64& gen) {
  Matrix<E> m(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) m.table[i][j] = Draw<E>(kind, gen);
  return m;
}

template <class E>
void Scale(Matrix<E>& m, Scaling scaling, std::mt19937_64& gen) {
  if (scaling == kNone) return;
  const bool rows = scaling == kRowsTwo || scaling == kRowsTen, two = scaling == kRowsTwo || scaling == kColumnsTwo;
  for (int k = 0; k < (rows ? m.rows : m.cols); ++k) {
    const double factor = two ? std::ldexp(1.0, static_cast<int>(gen() % 1001) - 500)
                              : std::pow(10.0, static_cast<int>(gen() % 301) - 150);
    for (int l = 0; l < (rows ? m.cols : m.rows); ++l) (rows ? m.table[k][l] : m.table[l][k]) *= E(factor);
  }
}

// The pivots of the diagonal form: the rows it subtracts multiples of (a
// rejected candidate of decimal cells keeps its value, so the form's
// diagonal does not tell). The step log takes the plain loop, whose
// decisions those of the panels are.
template <class E>
class PivotColumns : public EliminationSteps<E> {
 public:
  void Exchanged(int, int) override {}
  void Subtracted(int, int source, const E&) override { pivots.insert(source); }
  std::set<int> pivots;
};

template <class E>
int Count(const Matrix<E>& m, double tolerance) {
  PivotColumns<E> columns;
  (void)m.Eliminate(tolerance, false, &columns);
  return static_cast<int>(columns.pivots.size());
}

}  // namespace pivots
