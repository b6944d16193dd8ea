// Pivots of the triangular and diagonal forms of real and complex
// matrices: a rounding residue is no pivot. The forms stay row-equivalent
// to their source (the rank kept, the diagonal's product the determinant),
// checked against exact arithmetic over random whole-number matrices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "values/Matrix.h"
#include "values/tests/MatrixTestSupport.h"

namespace {

// ---------------------------------------------------------------- exact rank and determinant

// A Gaussian integer (real matrices leave the imaginary part 0).
struct Whole {
  __int128 re = 0, im = 0;
  bool Zero() const { return re == 0 && im == 0; }
};
Whole operator*(Whole a, Whole b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
Whole operator-(Whole a, Whole b) { return {a.re - b.re, a.im - b.im}; }
// a / b where b divides a.
Whole Exact(Whole a, Whole b) {
  const __int128 norm = b.re * b.re + b.im * b.im;
  const Whole q = a * Whole{b.re, -b.im};
  return {q.re / norm, q.im / norm};
}

template <class E>
Whole ToWhole(E x) {
  if constexpr (std::is_same_v<E, Complex>)
    return {static_cast<__int128>(x.real()), static_cast<__int128>(x.imag())};
  else
    return {static_cast<__int128>(x), 0};
}

// Fraction-free elimination (Bareiss): the rank, and the determinant of a
// square matrix of full rank (0 otherwise).
template <class E>
std::pair<int, Whole> ExactRankAndDeterminant(const Matrix<E>& m) {
  const int r = m.rows, c = m.cols;
  std::vector<std::vector<Whole>> a(static_cast<std::size_t>(r), std::vector<Whole>(static_cast<std::size_t>(c)));
  for (int i = 0; i < r; ++i)
    for (int j = 0; j < c; ++j) a[i][j] = ToWhole(m.table[i][j]);
  Whole previous{1, 0};
  int rank = 0;
  bool negate = false;
  for (int k = 0; k < c && rank < r; ++k) {
    int p = rank;
    while (p < r && a[p][k].Zero()) ++p;
    if (p == r) continue;
    if (p != rank) std::swap(a[p], a[rank]), negate = !negate;
    for (int i = rank + 1; i < r; ++i) {
      for (int j = k + 1; j < c; ++j) a[i][j] = Exact(a[i][j] * a[rank][k] - a[i][k] * a[rank][j], previous);
      a[i][k] = {};
    }
    previous = a[rank][k];
    ++rank;
  }
  Whole det{};
  if (r == c && rank == r) det = negate ? Whole{} - previous : previous;
  return {rank, det};
}

// ---------------------------------------------------------------- the forms

double Magnitude(double x) { return std::fabs(x); }
double Magnitude(Complex z) { return std::abs(z); }

// Rank by complete pivoting, a pivot counting when it is above 1e-9 of the
// largest cell.
template <class E>
int NumericRank(const Matrix<E>& m) {
  std::vector<std::vector<E>> a(static_cast<std::size_t>(m.rows));
  double largest = 0;
  for (int i = 0; i < m.rows; ++i) {
    a[i].assign(m.table[i], m.table[i] + m.cols);
    for (const E& x : a[i]) largest = std::max(largest, Magnitude(x));
  }
  int rank = 0;
  for (; rank < std::min(m.rows, m.cols); ++rank) {
    int pi = rank, pj = rank;
    for (int i = rank; i < m.rows; ++i)
      for (int j = rank; j < m.cols; ++j)
        if (Magnitude(a[i][j]) > Magnitude(a[pi][pj])) pi = i, pj = j;
    if (!(Magnitude(a[pi][pj]) > 1e-9 * largest)) break;
    std::swap(a[pi], a[rank]);
    for (auto& row : a) std::swap(row[pj], row[rank]);
    for (int i = rank + 1; i < m.rows; ++i) {
      const E f = a[i][rank] / a[rank][rank];
      for (int j = rank; j < m.cols; ++j) a[i][j] -= f * a[rank][j];
    }
  }
  return rank;
}

template <class E>
E DiagonalProduct(const Matrix<E>& m) {
  E p = E(1.0);
  for (int i = 0; i < std::min(m.rows, m.cols); ++i) p *= m.table[i][i];
  return p;
}

template <class E>
E ValueOf(Whole w) {
  if constexpr (std::is_same_v<E, Complex>)
    return Complex(static_cast<double>(w.re), static_cast<double>(w.im));
  else
    return static_cast<double>(w.re);
}

// Whole-number cells in [-9, 9] (complex: the imaginary part of every
// other cell too); one matrix in four not square.
template <class E>
Matrix<E> RandomForm(std::mt19937_64& gen) {
  const int rows = 2 + static_cast<int>(gen() % 7);
  const int cols = gen() % 4 == 0 ? 2 + static_cast<int>(gen() % 7) : rows;
  auto draw = [&] { return static_cast<double>(static_cast<int>(gen() % 19) - 9); };
  Matrix<E> m(rows, cols);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      const double re = draw();
      if constexpr (std::is_same_v<E, Complex>)
        m.table[i][j] = Complex(re, gen() % 2 ? draw() : 0.0);
      else
        m.table[i][j] = re;
    }
  return m;
}

using EliminationPivotTest = MatrixTest;

// The regular matrix whose rounding residue -8.9e-16 once became a pivot,
// and its forms by the same steps over fractions (python3: the forward pass
// exchanges rows 1 and 2, then 3 and 4; fractions.Fraction throughout).
const std::vector<std::vector<double>> kResidueSource = {
    {0, 3, -8, 6, -8}, {-6, 6, -4, -4, 7}, {5, -3, -2, 0, -8}, {4, -6, -3, 0, -9}, {-1, 6, -2, 2, -1}};
const std::vector<std::vector<double>> kResidueTriangular = {{-6, 6, -4, -4, 7},
                                                             {0, 3, -8, 6, -8},
                                                             {0, 0, -11, 4.0 / 3, -29.0 / 3},
                                                             {0, 0, 0, -22.0 / 3, 19.0 / 6},
                                                             {0, 0, 0, 0, -232.0 / 121}};
const std::vector<double> kResidueDiagonal = {-6, 3, -11, -22.0 / 3, -232.0 / 121};

template <class E>
Matrix<E> FromRows(const std::vector<std::vector<double>>& rows) {
  Matrix<E> m(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
  for (int i = 0; i < m.rows; ++i)
    for (int j = 0; j < m.cols; ++j) m.table[i][j] = E(rows[i][j]);
  return m;
}

template <class E>
void ExpectForm(const Matrix<E>& form, const std::vector<std::vector<double>>& want) {
  ASSERT_EQ(form.rows, static_cast<int>(want.size()));
  double largest = 0;
  for (const auto& row : want)
    for (double x : row) largest = std::max(largest, std::fabs(x));
  for (int i = 0; i < form.rows; ++i)
    for (int j = 0; j < form.cols; ++j)
      EXPECT_LE(Magnitude(form.table[i][j] - E(want[i][j])), 1e-13 * largest)
          << "cell (" << i << "," << j << ") of " << MatrixText(form);
}

TEST_F(EliminationPivotTest, AResidueIsNoPivot) {
  std::vector<std::vector<double>> diagonal(5, std::vector<double>(5, 0.0));
  for (int i = 0; i < 5; ++i) diagonal[i][i] = kResidueDiagonal[i];
  ExpectForm(FromRows<double>(kResidueSource).Eliminate(ComparisonTolerance, true), kResidueTriangular);
  ExpectForm(FromRows<double>(kResidueSource).Eliminate(ComparisonTolerance, false), diagonal);
  ExpectForm(FromRows<Complex>(kResidueSource).Eliminate(ComparisonTolerance, true), kResidueTriangular);
  ExpectForm(FromRows<Complex>(kResidueSource).Eliminate(ComparisonTolerance, false), diagonal);
}

// Real and complex cells count as zero up to max(rows, cols) * 2^-52 times
// the largest cell, or up to the tolerance when that is larger; formula
// cells keep the tolerance alone.
TEST_F(EliminationPivotTest, TheThresholdFollowsTheLargestCell) {
  const std::vector<std::vector<double>> tiny = {{1e-20, 1}, {1, 1}};
  ExpectForm(FromRows<double>(tiny).Eliminate(1e-255, true), {{1, 1}, {0, 1}});
  ExpectForm(FromRows<Complex>(tiny).Eliminate(1e-255, true), {{1, 1}, {0, 1}});
  // The threshold of a 2 x 2 matrix whose largest cell is 1 is 2^-51: a
  // diagonal cell below it is replaced, one equal to it is used, as a cell
  // equal to the tolerance is.
  ExpectForm(FromRows<double>({{0x1.fffffffffffffp-52, 1}, {1, 1}}).Eliminate(1e-255, true), {{1, 1}, {0, 1}});
  ExpectForm(FromRows<double>({{0x1p-51, 1}, {1, 1}}).Eliminate(1e-255, true), {{0x1p-51, 1}, {0, 1 - 0x1p51}});
  // A larger tolerance: a diagonal cell equal to it is used, a cell below
  // only when it is above it.
  ExpectForm(FromRows<double>({{0.5, 1}, {1, 1}}).Eliminate(0.5, true), {{0.5, 1}, {0, -1}});
  ExpectForm(FromRows<double>({{0.25, 1}, {0.5, 1}}).Eliminate(0.5, true), {{0.25, 1}, {0.5, 1}});
  Matrix<Formula> formula = FormulaMat({{"1", "1"}, {"1", "1"}});
  formula.table[0][0] = 1e-20;
  const Matrix<Formula> kept = formula.Eliminate(1e-255, true);
  EXPECT_EQ(Value(kept.table[0][0].root), 1e-20);  // no exchange
}

template <class E>
void CheckRandomForms(int count) {
  std::mt19937_64 gen(20240601);
  int failures = 0;
  for (int t = 0; t < count; ++t) {
    const Matrix<E> m = RandomForm<E>(gen);
    const auto [rank, det] = ExactRankAndDeterminant(m);
    for (const bool triangular : {true, false}) {
      const Matrix<E> form = m.Eliminate(ComparisonTolerance, triangular);
      bool ok = NumericRank(form) == rank;
      if (ok && m.rows == m.cols && rank == m.rows) {
        // Row exchanges change the sign.
        const E want = ValueOf<E>(det), product = DiagonalProduct(form);
        ok = std::min(Magnitude(product - want), Magnitude(product + want)) <= 1e-9 * Magnitude(want);
      }
      if (!ok) {
        ++failures;
        ADD_FAILURE() << (triangular ? "triangular" : "diagonal") << " form of " << MatrixText(m) << " is "
                      << MatrixText(form) << ", rank " << rank;
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST_F(EliminationPivotTest, RealFormsAreRowEquivalent) { CheckRandomForms<double>(20000); }
TEST_F(EliminationPivotTest, ComplexFormsAreRowEquivalent) { CheckRandomForms<Complex>(60000); }

}  // namespace
