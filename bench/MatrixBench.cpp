// Determinant, inverse and product of numeric matrices, the real ones beside
// Eigen's partial-pivoting LU and product on the same data (each checked
// against Eigen's result before anything is timed); regular matrices of
// whole numbers, which the determinant and the inverse also prove regular;
// and the cost of that exact decision: complex determinants of whole
// numbers beside those of other cells, singular ones beside real ones.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <random>
#include <type_traits>
#include <utility>

#include "RandomMatrix.h"
#include "values/Matrix.h"

namespace {

using Complex = std::complex<double>;

IMat RandomInteger(int n, unsigned seed) {
  return RandomMatrix<int>(n, seed, std::uniform_int_distribution<std::int32_t>(-1000, 1000));
}

// Whole numbers in -9 ... 9.
DMat RandomWhole(int n, unsigned seed) {
  return RandomMatrix<double>(n, seed, std::uniform_int_distribution<int>(-9, 9));
}

Eigen::MatrixXd ToEigen(const DMat& m) {
  Eigen::MatrixXd e(m.rows, m.cols);
  for (int i = 0; i < m.rows; ++i)
    for (int j = 0; j < m.cols; ++j) e(i, j) = m.table[i][j];
  return e;
}

[[noreturn]] void Disagree(const char* what, int n, double got, double want) {
  std::fprintf(stderr, "%s at n = %d: %.17g, Eigen %.17g\n", what, n, got, want);
  std::abort();
}

// Cells agree to a relative tolerance of the matrix's size.
void CheckCells(const char* what, const DMat& got, const Eigen::MatrixXd& want, double tolerance) {
  const double scale = want.cwiseAbs().maxCoeff();
  for (int i = 0; i < got.rows; ++i)
    for (int j = 0; j < got.cols; ++j)
      if (!(std::fabs(got.table[i][j] - want(i, j)) <= tolerance * scale))
        Disagree(what, got.rows, got.table[i][j], want(i, j));
}

void BM_RealDeterminant(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const DMat m = RandomReal(n, 1);
  const double det = m.Determinant(), want = ToEigen(m).partialPivLu().determinant();
  if (!(std::fabs(det - want) <= 1e-9 * std::fabs(want))) Disagree("determinant", n, det, want);
  for (auto _ : state) benchmark::DoNotOptimize(m.Determinant());
}
BENCHMARK(BM_RealDeterminant)->Arg(10)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

// The same cells times 8: a determinant of about 8^n times the one above,
// beyond the range of double from order 350 or so, whose product of
// pivots leaves it on the way (Eigen's LU tells that its size is beyond).
void BM_OverflowingDeterminant(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const DMat m = RandomReal(n, 1) * 8.0;
  const Eigen::MatrixXd lu = ToEigen(m).partialPivLu().matrixLU();
  double bits = 0;
  for (int i = 0; i < n; ++i) bits += std::log2(std::fabs(lu(i, i)));
  if (!(bits > 1100) || !std::isinf(m.Determinant())) Disagree("overflowing determinant", n, m.Determinant(), bits);
  for (auto _ : state) benchmark::DoNotOptimize(m.Determinant());
}
BENCHMARK(BM_OverflowingDeterminant)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_EigenDeterminant(benchmark::State& state) {
  const Eigen::MatrixXd m = ToEigen(RandomReal(static_cast<int>(state.range(0)), 1));
  for (auto _ : state) benchmark::DoNotOptimize(m.partialPivLu().determinant());
}
BENCHMARK(BM_EigenDeterminant)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_RealInverse(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const DMat m = RandomReal(n, 2);
  CheckCells("inverse", m.Inverse(1e-255), ToEigen(m).partialPivLu().inverse(), 1e-9);
  for (auto _ : state) {
    DMat inverse = m.Inverse(1e-255);
    benchmark::DoNotOptimize(inverse.table);
  }
}
BENCHMARK(BM_RealInverse)->Arg(10)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_EigenInverse(benchmark::State& state) {
  const Eigen::MatrixXd m = ToEigen(RandomReal(static_cast<int>(state.range(0)), 2));
  for (auto _ : state) {
    Eigen::MatrixXd inverse = m.partialPivLu().inverse();
    benchmark::DoNotOptimize(inverse.data());
  }
}
BENCHMARK(BM_EigenInverse)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_RealProduct(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const DMat a = RandomReal(n, 3), b = RandomReal(n, 4);
  CheckCells("product", a * b, ToEigen(a) * ToEigen(b), 1e-13);
  for (auto _ : state) {
    DMat c = a * b;
    benchmark::DoNotOptimize(c.table);
  }
}
BENCHMARK(BM_RealProduct)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_EigenProduct(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Eigen::MatrixXd a = ToEigen(RandomReal(n, 3)), b = ToEigen(RandomReal(n, 4));
  for (auto _ : state) {
    Eigen::MatrixXd c = a * b;
    benchmark::DoNotOptimize(c.data());
  }
}
BENCHMARK(BM_EigenProduct)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_WholeDeterminant(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const DMat m = RandomWhole(n, 6);
  // From order 150 or so the determinant overflows to infinity.
  const double det = m.Determinant(), want = ToEigen(m).partialPivLu().determinant();
  if (!(det == want || std::fabs(det - want) <= 1e-9 * std::fabs(want))) Disagree("determinant", n, det, want);
  for (auto _ : state) benchmark::DoNotOptimize(m.Determinant());
}
BENCHMARK(BM_WholeDeterminant)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_WholeInverse(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const DMat m = RandomWhole(n, 7);
  CheckCells("inverse", m.Inverse(1e-255), ToEigen(m).partialPivLu().inverse(), 1e-9);
  for (auto _ : state) {
    DMat inverse = m.Inverse(1e-255);
    benchmark::DoNotOptimize(inverse.table);
  }
}
BENCHMARK(BM_WholeInverse)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// The diagonal form (Eliminate: the program's elimination, no partial
// pivoting) of whole-number matrices: regular ones (range 1 = 0), and ones
// of rank n - 2 (range 1 = 1), two rows sums of others, whose rounding
// residues are decided exactly.
// Times the diagonal form of m, counting the diagonal's cells other than
// 0 (a rejected candidate of decimal cells keeps its value, so they are
// the pivots only where the cells are exact).
void DiagonalForm(benchmark::State& state, const DMat& m) {
  const DMat diagonal = m.Eliminate(1e-255, false);
  int pivots = 0;
  for (int i = 0; i < m.rows; ++i) pivots += diagonal.table[i][i] != 0.0;
  state.counters["nonzero_diagonal"] = pivots;
  for (auto _ : state) {
    DMat form = m.Eliminate(1e-255, false);
    benchmark::DoNotOptimize(form.table);
  }
}

void BM_WholeDiagonalForm(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  DMat m = RandomWhole(n, 8);
  if (state.range(1) != 0)
    for (int j = 0; j < n; ++j) {
      m.table[n - 1][j] = m.table[0][j] + m.table[1][j];
      m.table[n - 2][j] = m.table[2][j] - m.table[3][j];
    }
  DiagonalForm(state, m);
}
BENCHMARK(BM_WholeDiagonalForm)
    ->Args({200, 0})
    ->Args({200, 1})
    ->Args({500, 0})
    ->Args({500, 1})
    ->Unit(benchmark::kMillisecond);

// The diagonal form of regular matrices of fractions: cells uniform in
// (-1, 1) (range 1 = 0: decimal fractions as stored) or k + 0.5 with k in
// -9 ... 9 (range 1 = 1: binary fractions, whose pivots are decided
// exactly).
void BM_FractionDiagonalForm(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  DiagonalForm(state, state.range(1) == 0
                          ? RandomMatrix<double>(n, 12, std::uniform_real_distribution<double>(-1, 1))
                          : RandomMatrix<double>(n, 12, std::uniform_int_distribution<int>(-9, 9)) + 0.5);
}
BENCHMARK(BM_FractionDiagonalForm)
    ->Args({200, 0})
    ->Args({200, 1})
    ->Args({500, 0})
    ->Args({500, 1})
    ->Unit(benchmark::kMillisecond);

// Regular whole-number matrices whose floating-point determinant cannot
// rule 0 out, computed exactly: unimodular ones (determinant 1), the
// identity under random row operations row i += k row j, k in -3 ... 3,
// until a cell reaches 2^40.
DMat Unimodular(int n, unsigned seed) {
  std::mt19937 gen(seed);
  DMat m(n, n);
  for (int i = 0; i < n; ++i) m.table[i][i] = 1;
  for (double largest = 1; largest < 0x1p40;) {
    const int i = static_cast<int>(gen() % n), j = (i + 1 + static_cast<int>(gen() % (n - 1))) % n;
    const double k = static_cast<double>(static_cast<int>(gen() % 7) - 3);
    for (int c = 0; c < n; ++c) {
      m.table[i][c] += k * m.table[j][c];
      largest = std::max(largest, std::fabs(m.table[i][c]));
    }
  }
  return m;
}

void BM_ExactDeterminant(benchmark::State& state) {
  const DMat m = Unimodular(static_cast<int>(state.range(0)), 9);
  if (m.Determinant() != 1) std::abort();
  for (auto _ : state) benchmark::DoNotOptimize(m.Determinant());
}
BENCHMARK(BM_ExactDeterminant)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_ExactInverse(benchmark::State& state) {
  const DMat m = Unimodular(static_cast<int>(state.range(0)), 10);
  for (auto _ : state) {
    DMat inverse = m.Inverse(1e-255);
    benchmark::DoNotOptimize(inverse.table);
  }
}
BENCHMARK(BM_ExactInverse)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond);

// Every value of a whole-number matrix up to order 60 exact: random cells
// of up to 52 bits (range 1: 0 determinant, 1 inverse, 2 triangular form,
// 3 diagonal form).
void BM_ExactValues(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const DMat m = RandomMatrix<double>(n, 11, std::uniform_int_distribution<std::int64_t>(-(std::int64_t{1} << 52),
                                                                                      std::int64_t{1} << 52));
  for (auto _ : state) {
    switch (state.range(1)) {
      case 0: benchmark::DoNotOptimize(m.Determinant()); break;
      case 1: {
        DMat inverse = m.Inverse(1e-255);
        benchmark::DoNotOptimize(inverse.table);
        break;
      }
      default: {
        DMat form = m.Eliminate(1e-255, state.range(1) == 2);
        benchmark::DoNotOptimize(form.table);
      }
    }
  }
}
BENCHMARK(BM_ExactValues)
    ->ArgsProduct({{20, 60}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

void BM_IntegerDeterminant(benchmark::State& state) {
  const IMat m = RandomInteger(static_cast<int>(state.range(0)), 5);
  for (auto _ : state) benchmark::DoNotOptimize(m.Determinant());
}
BENCHMARK(BM_IntegerDeterminant)->Arg(50)->Unit(benchmark::kMicrosecond);

// Complex cells with both parts drawn from u.
template <class Distribution>
CMat RandomComplex(int n, unsigned seed, Distribution u) {
  std::mt19937 gen(seed);
  CMat m(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double re = u(gen);
      m.table[i][j] = {re, static_cast<double>(u(gen))};
    }
  return m;
}

// Row 1 := row 0 + row 2: exactly singular.
template <class E>
Matrix<E> WithSumRow(Matrix<E> m) {
  for (int j = 0; j < m.cols; ++j) m.table[1][j] = m.table[0][j] + m.table[2][j];
  return m;
}

// The exact path beside the floating one: cells -9 ... 9, whole or not (the
// same sizes, so that both determinants overflow alike), regular or with a
// row the sum of two others.
enum class Cells { Whole, NonWhole, Singular };

template <class E>
Matrix<E> DecidedMatrix(int n, Cells cells) {
  const std::uniform_int_distribution<int> whole(-9, 9);
  const std::uniform_real_distribution<double> nonWhole(-9, 9);
  Matrix<E> m = [&] {
    if constexpr (std::is_same_v<E, double>)
      return cells == Cells::NonWhole ? RandomMatrix<double>(n, 8, nonWhole) : RandomMatrix<double>(n, 8, whole);
    else
      return cells == Cells::NonWhole ? RandomComplex(n, 8, nonWhole) : RandomComplex(n, 8, whole);
  }();
  return cells == Cells::Singular ? WithSumRow(std::move(m)) : m;
}

template <class E, Cells cells>
void BM_DecidedDeterminant(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Matrix<E> m = DecidedMatrix<E>(n, cells);
  const E det = m.Determinant();
  if ((det == E(0.0)) != (cells == Cells::Singular)) {
    std::fprintf(stderr, "determinant of order %d decided wrongly\n", n);
    std::abort();
  }
  for (auto _ : state) benchmark::DoNotOptimize(m.Determinant());
}
BENCHMARK(BM_DecidedDeterminant<double, Cells::Singular>)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecidedDeterminant<Complex, Cells::Whole>)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecidedDeterminant<Complex, Cells::NonWhole>)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecidedDeterminant<Complex, Cells::Singular>)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
