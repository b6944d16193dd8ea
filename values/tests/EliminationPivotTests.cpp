// Pivots of the triangular and diagonal forms of real and complex
// matrices: a rounding residue is no pivot, and a true pivot of a badly
// scaled matrix is kept. The forms stay row-equivalent to their source (the
// rank kept, the diagonal's product the determinant), checked against
// exact arithmetic over random whole-number matrices, and a whole-number
// matrix's forms follow its exact elimination pivot for pivot.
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
#include "values/tests/ExactReference.h"
#include "values/tests/MatrixTestSupport.h"
#include "values/tests/PivotFamilies.h"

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
  return RandomCells<E>(rows, cols, gen, [&] { return static_cast<double>(static_cast<int>(gen() % 19) - 9); });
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

// A cell the elimination has not touched is exact: however small, it is a
// pivot once its size reaches the tolerance. A larger tolerance decides as
// before: a diagonal cell equal to it is used, a cell below must exceed it.
// Formula cells keep the tolerance alone.
TEST_F(EliminationPivotTest, AnExactCellIsAPivotHoweverSmall) {
  const std::vector<std::vector<double>> tiny = {{1e-20, 1}, {1, 1}}, tinyForm = {{1e-20, 1}, {0, 1 - 1e20}};
  ExpectForm(FromRows<double>(tiny).Eliminate(1e-255, true), tinyForm);
  ExpectForm(FromRows<Complex>(tiny).Eliminate(1e-255, true), tinyForm);
  ExpectForm(FromRows<double>({{0x1p-60, 1}, {1, 1}}).Eliminate(1e-255, true), {{0x1p-60, 1}, {0, 1 - 0x1p60}});
  ExpectForm(FromRows<double>({{0.5, 1}, {1, 1}}).Eliminate(0.5, true), {{0.5, 1}, {0, -1}});
  ExpectForm(FromRows<double>({{0.25, 1}, {0.5, 1}}).Eliminate(0.5, true), {{0.25, 1}, {0.5, 1}});
  Matrix<Formula> formula = FormulaMat({{"1", "1"}, {"1", "1"}});
  formula.table[0][0] = 1e-20;
  const Matrix<Formula> kept = formula.Eliminate(1e-255, true);
  EXPECT_EQ(Value(kept.table[0][0].root), 1e-20);  // no exchange
}

// Row 2 of [[9, -8, -9], [2, -1, 5], [11, -9, -4]] is the sum of rows 0 and
// 1, and the elimination leaves -1.28e-14 in cell (2, 2): no pivot, and
// exactly 0 in both forms (python3, fractions.Fraction through the same
// steps: [[9, -8, -9], [0, 7/9, 7], [0, 0, 0]] and [[9, 0, 63], [0, 7/9, 7],
// [0, 0, 0]]).
template <class E>
void ExpectRankTwoForms() {
  const Matrix<E> m = FromRows<E>({{9, -8, -9}, {2, -1, 5}, {11, -9, -4}});
  const Matrix<E> triangular = m.Eliminate(ComparisonTolerance, true),
                  diagonal = m.Eliminate(ComparisonTolerance, false);
  ExpectForm(triangular, {{9, -8, -9}, {0, 7.0 / 9, 7}, {0, 0, 0}});
  ExpectForm(diagonal, {{9, 0, 63}, {0, 7.0 / 9, 7}, {0, 0, 0}});
  EXPECT_TRUE(triangular.table[2][2] == E(0.0)) << MatrixText(triangular);
  EXPECT_TRUE(diagonal.table[2][2] == E(0.0)) << MatrixText(diagonal);
}

TEST_F(EliminationPivotTest, TheResidueOfARankTwoMatrixIsExactlyZero) {
  ExpectRankTwoForms<double>();
  ExpectRankTwoForms<Complex>();
}

// Badly scaled regular matrices keep every pivot: the third row of the
// first replaces the second at column 1 (det -4e15), and column 1 of the
// second is cleared.
TEST_F(EliminationPivotTest, BadlyScaledPivotsAreKept) {
  const std::vector<std::vector<double>> wide = {{4e15, 4e15, 0}, {1, 1, 1}, {1, 2, 3}};
  ExpectForm(FromRows<double>(wide).Eliminate(ComparisonTolerance, true), {{4e15, 4e15, 0}, {0, 1, 3}, {0, 0, 1}});
  ExpectForm(FromRows<double>(wide).Eliminate(ComparisonTolerance, false), {{4e15, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  ExpectForm(FromRows<Complex>(wide).Eliminate(ComparisonTolerance, false), {{4e15, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  const std::vector<std::vector<double>> huge = {{1e150, 1e150}, {1, 2}};
  ExpectForm(FromRows<double>(huge).Eliminate(ComparisonTolerance, false), {{1e150, 0}, {0, 1}});
  ExpectForm(FromRows<Complex>(huge).Eliminate(ComparisonTolerance, false), {{1e150, 0}, {0, 1}});
}

// ---------------------------------------------------------------- against the exact elimination

// The form of a whole-number matrix is the exact form, every cell rounded
// once.
template <class E>
bool FollowsExactForm(const Matrix<E>& m, bool triangular, std::string& why) {
  const Matrix<E> form = m.Eliminate(ComparisonTolerance, triangular);
  const std::vector<std::vector<ExactCell>> exact = ExactForm(m, triangular);
  for (int i = 0; i < m.rows; ++i)
    for (int j = 0; j < m.cols; ++j) {
      if (CellText(form.table[i][j]) != CellText(Rounded<E>(exact[i][j]))) {
        why = (triangular ? "triangular" : "diagonal") + std::string(" form of ") + MatrixText(m) + " is " +
              MatrixText(form) + ": cell (" + std::to_string(i) + "," + std::to_string(j) + ")";
        return false;
      }
    }
  return true;
}

// Seeded random square matrices of cells -9 ... 9 (complex: both parts).
template <class E>
Matrix<E> RandomWhole(int n, std::mt19937_64& gen) {
  return SquareOfCells<E>(n, [&] { return static_cast<double>(static_cast<int>(gen() % 19) - 9); });
}

// Such a matrix whose rank is short by one or two: rows that are sums or
// differences of two others.
template <class E>
Matrix<E> RankDeficient(int n, std::mt19937_64& gen) {
  Matrix<E> m = RandomWhole<E>(n, gen);
  const int deficit = n > 4 && gen() % 3 == 0 ? 2 : 1;
  for (int d = 0; d < deficit; ++d) {
    const int target = static_cast<int>(gen() % n);
    const int a = (target + 1 + static_cast<int>(gen() % (n - 1))) % n;
    int b = (a + 1) % n;
    if (b == target) b = (b + 1) % n;
    const double sign = gen() % 2 ? 1.0 : -1.0;
    for (int j = 0; j < n; ++j) m.table[target][j] = m.table[a][j] + E(sign) * m.table[b][j];
  }
  return m;
}

// At order 6 about one such matrix in thirteen once took a residue as a
// pivot.
template <class E>
void CheckRankDeficientForms() {
  std::mt19937_64 gen(54);
  int failures = 0;
  for (int n = 3; n <= 10; ++n)
    for (int t = 0; t < 40; ++t) {
      const Matrix<E> m = RankDeficient<E>(n, gen);
      for (const bool triangular : {true, false}) {
        std::string why;
        if (!FollowsExactForm(m, triangular, why)) {
          ++failures;
          ADD_FAILURE() << why;
        }
      }
    }
  EXPECT_EQ(failures, 0);
}

TEST_F(EliminationPivotTest, RealRankDeficientFormsFollowTheExactElimination) {
  CheckRankDeficientForms<double>();
}
TEST_F(EliminationPivotTest, ComplexRankDeficientFormsFollowTheExactElimination) {
  CheckRankDeficientForms<Complex>();
}

// Regular matrices of cells -9 ... 9, orders 3 to 8, with their rows or
// their columns scaled by powers of two from 2^-400 to 2^400: every pivot
// is kept, so that the triangular form's diagonal is the determinant's,
// scaled (compared by the logarithms, as the scaled determinant may lie
// beyond the range of double).
template <class E>
void CheckScaledForms(int count) {
  std::mt19937_64 gen(400);
  int failures = 0;
  for (int t = 0; t < count; ++t) {
    const int n = 3 + t % 6;
    Matrix<E> m = RandomWhole<E>(n, gen);
    while (ExactRankAndDeterminant(m).first < n) m = RandomWhole<E>(n, gen);
    double logDet = std::log2(Magnitude(ValueOf<E>(ExactRankAndDeterminant(m).second)));
    const bool rows = t % 2 == 0;
    for (int k = 0; k < n; ++k) {
      const int e = static_cast<int>(gen() % 801) - 400;
      logDet += e;
      for (int l = 0; l < n; ++l) (rows ? m.table[k][l] : m.table[l][k]) *= std::ldexp(1.0, e);
    }
    for (const bool triangular : {true, false}) {
      const Matrix<E> form = m.Eliminate(ComparisonTolerance, triangular);
      double logProduct = 0;
      bool ok = true;
      for (int i = 0; i < n; ++i) {
        ok = ok && form.table[i][i] != E(0.0);
        logProduct += std::log2(Magnitude(form.table[i][i]));
      }
      if (!ok || !(std::fabs(logProduct - logDet) <= 1e-6)) {
        ++failures;
        ADD_FAILURE() << (triangular ? "triangular" : "diagonal") << " form of " << MatrixText(m) << " is "
                      << MatrixText(form);
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST_F(EliminationPivotTest, ScaledRegularFormsKeepEveryPivot) {
  CheckScaledForms<double>(200);
  CheckScaledForms<Complex>(100);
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

// ---------------------------------------------------------------- cells that are not whole numbers

// Cells k + 0.5 of order 14 (smallest / largest singular value 0.059): the
// worst-case bound of the rounding error exceeds its true pivots, which the
// exact elimination of these binary fractions keeps: the last pivot is
// -93.84070043717134 (python3, fractions.Fraction through the same steps),
// and so are the others, as near the forms over fractions as the growth of
// this elimination (no exchanges for size) lets them be.
const char* const kHalves14 =
    "8.5 1.5 3.5 5.5 -1.5 3.5 -6.5 0.5 2.5 6.5 -2.5 -0.5 0.5 9.5 / 8.5 7.5 7.5 -3.5 4.5 -7.5 -0.5 1.5 0.5 -1.5 8.5 "
    "9.5 0.5 -4.5 / -8.5 5.5 5.5 -2.5 -1.5 -2.5 -1.5 7.5 7.5 8.5 -3.5 -6.5 -7.5 -4.5 / 0.5 -5.5 3.5 -4.5 -4.5 -2.5 "
    "-6.5 -8.5 -0.5 9.5 -4.5 -0.5 0.5 -0.5 / 4.5 -1.5 5.5 5.5 -3.5 -7.5 -5.5 2.5 8.5 2.5 -7.5 -6.5 -8.5 6.5 / -6.5 "
    "0.5 -0.5 -7.5 -2.5 -8.5 -0.5 -8.5 -1.5 -1.5 8.5 7.5 4.5 2.5 / -4.5 -4.5 -3.5 -4.5 -1.5 5.5 -5.5 6.5 -5.5 7.5 "
    "7.5 4.5 -2.5 4.5 / -1.5 5.5 -1.5 9.5 -2.5 -0.5 2.5 2.5 -7.5 -1.5 7.5 5.5 5.5 8.5 / 4.5 -2.5 1.5 0.5 -5.5 -0.5 "
    "6.5 -1.5 6.5 5.5 -4.5 -1.5 1.5 6.5 / -5.5 5.5 0.5 -0.5 -3.5 1.5 4.5 3.5 1.5 6.5 9.5 -3.5 -0.5 -7.5 / -4.5 1.5 "
    "3.5 -1.5 0.5 7.5 2.5 -3.5 2.5 5.5 -7.5 0.5 -0.5 -6.5 / -0.5 2.5 -0.5 -1.5 -6.5 9.5 3.5 9.5 7.5 9.5 -1.5 0.5 "
    "-0.5 -1.5 / 2.5 -5.5 -4.5 5.5 8.5 9.5 -7.5 8.5 -0.5 1.5 0.5 6.5 8.5 9.5 / 2.5 8.5 -5.5 -8.5 7.5 0.5 -0.5 -0.5 "
    "5.5 -5.5 -4.5 -0.5 -2.5 -6.5";

template <class E>
Matrix<E> Parsed(const char* text) {
  std::vector<std::vector<double>> rows(1);
  std::string token;
  for (const char* p = text;; ++p) {
    if (*p == ' ' || *p == '\0') {
      if (token == "/")
        rows.emplace_back();
      else if (!token.empty())
        rows.back().push_back(std::stod(token));
      token.clear();
      if (*p == '\0') break;
    } else {
      token += *p;
    }
  }
  return FromRows<E>(rows);
}

template <class E>
void ExpectHalves14() {
  const Matrix<E> m = Parsed<E>(kHalves14);
  ASSERT_EQ(m.rows, 14);
  for (const bool triangular : {true, false}) {
    const Matrix<E> form = m.Eliminate(ComparisonTolerance, triangular);
    const std::vector<std::vector<ExactCell>> exact = ExactForm(m, triangular);
    double largest = 0;
    for (const auto& row : exact)
      for (const ExactCell& x : row) largest = std::max(largest, Magnitude(Rounded<E>(x)));
    for (int i = 0; i < 14; ++i) {
      ASSERT_NE(form.table[i][i], E(0.0)) << MatrixText(form);
      for (int j = 0; j < 14; ++j)
        EXPECT_LE(Magnitude(form.table[i][j] - Rounded<E>(exact[i][j])), 1e-11 * largest) << i << " " << j;
    }
    EXPECT_NEAR(Magnitude(form.table[13][13]), 93.84070043717134, 1e-9);
  }
}

TEST_F(EliminationPivotTest, TruePivotsOfHalvesBeyondTheBound) {
  ExpectHalves14<double>();
  ExpectHalves14<Complex>();
}

// The rank-2 4 x 4 whose triangular form once ended with -2.51e-14 when
// the bound left out the error carried from the pivot row: halved, its
// cells are binary fractions whose zero tests the bound proves where it
// can; rows scaled by powers of two alike.
template <class E>
void ExpectHalvedRankTwo() {
  Matrix<E> m = FromRows<E>({{-30, 4, 10, 18}, {-38, 6, 17, 23}, {-18, 8, 32, 12}, {3, 8, 38, 0}});
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m.table[i][j] *= E(std::ldexp(0.5, 3 * i - 5));
  for (const bool triangular : {true, false}) {
    const Matrix<E> form = m.Eliminate(ComparisonTolerance, triangular);
    EXPECT_NE(form.table[1][1], E(0.0)) << MatrixText(form);
    EXPECT_EQ(form.table[2][2], E(0.0)) << MatrixText(form);
    EXPECT_EQ(form.table[3][3], E(0.0)) << MatrixText(form);
  }
}

TEST_F(EliminationPivotTest, TheBoundCarriesThePivotRowsError) {
  ExpectHalvedRankTwo<double>();
  ExpectHalvedRankTwo<Complex>();
}

// Seeded regular matrices of orders 2 to 40 keep every pivot in both forms:
// cells k + 0.5, uniform in (-1, 1) and three-digit decimals, unscaled or
// with their rows or columns scaled by powers of two up to 2^+-500 or of
// ten up to 10^+-150 (the unscaled ones are well conditioned: smallest
// singular value above 1e-6 of the largest, by bench/PivotRatesBench's check of the
// same draws).
template <class E>
int PivotCount(const Matrix<E>& m) {
  return pivots::Count(m, ComparisonTolerance);
}

template <class E>
void CheckRegularFamilies() {
  std::mt19937_64 gen(62);
  int failures = 0;
  for (const int n : {2, 3, 5, 9, 14, 16, 22, 31, 40})
    for (int kind = 0; kind < 3; ++kind)
      for (int scaling = 0; scaling < 5; ++scaling) {
        Matrix<E> m = pivots::Square<E>(n, static_cast<pivots::Kind>(kind), gen);
        pivots::Scale(m, static_cast<pivots::Scaling>(scaling), gen);
        const int pivots = PivotCount(m);
        if (pivots != n) {
          ++failures;
          ADD_FAILURE() << "order " << n << ", kind " << kind << ", scaling " << scaling << ": " << pivots
                        << " pivots";
        }
      }
  EXPECT_EQ(failures, 0);
}

TEST_F(EliminationPivotTest, RegularMatricesOfFractionsKeepEveryPivot) {
  CheckRegularFamilies<double>();
  CheckRegularFamilies<Complex>();
}

// Decimal fractions as typed: the stored [[1.1, 1.2, 1.3], [1.4, 1.5,
// 1.6], [1.7, 1.8, 1.9]] is regular, but its third pivot is a rounding
// residue of the typed matrix's 0 and counts as 0; scaled by powers of ten
// alike. A regular one of the same look keeps its three pivots.
TEST_F(EliminationPivotTest, DecimalsAsTyped) {
  for (const double scale : {1.0, 1e-150, 1e150}) {
    Matrix<double> singular = Mat<double>({{1.1, 1.2, 1.3}, {1.4, 1.5, 1.6}, {1.7, 1.8, 1.9}});
    Matrix<double> regular = Mat<double>({{1.1, 1.2, 1.3}, {1.4, 1.5, 1.6}, {1.7, 1.8, 2.9}});
    for (int j = 0; j < 3; ++j) singular.table[1][j] *= scale, regular.table[1][j] *= scale;
    EXPECT_EQ(PivotCount(singular), 2) << scale;
    EXPECT_EQ(PivotCount(regular), 3) << scale;
    Matrix<Complex> complexSingular(3, 3);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) complexSingular.table[i][j] = Complex(singular.table[i][j], singular.table[i][j] / 10);
    EXPECT_EQ(PivotCount(complexSingular), 2) << scale;
  }
}

// Rank-deficient products of factors with whole or quarter cells, rows or
// columns scaled by powers of two up to 2^+-500, orders 2 to 40: exactly
// the exact elimination's pivots.
template <class E>
void CheckExactRankDeficient() {
  std::mt19937_64 gen(6262);
  int failures = 0;
  for (const int n : {2, 3, 5, 9, 14, 22, 31, 40})
    for (int t = 0; t < 4; ++t) {
      const int rank = std::max(1, n / 2 - t % 2);
      const double divisor = t >= 2 ? 4 : 1;
      Matrix<E> x(n, rank), y(rank, n);
      for (int i = 0; i < n; ++i)
        for (int k = 0; k < rank; ++k) {
          x.table[i][k] = E(static_cast<double>(static_cast<int>(gen() % 19) - 9) / divisor);
          y.table[k][i] = E(static_cast<double>(static_cast<int>(gen() % 19) - 9) / divisor);
        }
      Matrix<E> m = x * y;
      pivots::Scale(m, static_cast<pivots::Scaling>(1 + gen() % 2), gen);
      for (const bool triangular : {true, false}) {
        const Matrix<E> form = m.Eliminate(ComparisonTolerance, triangular);
        // Over fractions up to order 14; beyond, the factors' first rank
        // columns, which are independent (but for a chance that these
        // seeds do not meet), take the pivots.
        std::vector<bool> pivot(static_cast<std::size_t>(n));
        if (n <= 14) {
          const std::vector<std::vector<ExactCell>> exact = ExactForm(m, triangular);
          for (int i = 0; i < n; ++i) pivot[static_cast<std::size_t>(i)] = !exact[i][i].Zero();
        } else {
          for (int i = 0; i < n; ++i) pivot[static_cast<std::size_t>(i)] = i < rank;
        }
        for (int i = 0; i < n; ++i)
          if ((form.table[i][i] != E(0.0)) != pivot[static_cast<std::size_t>(i)]) {
            ++failures;
            ADD_FAILURE() << (triangular ? "triangular" : "diagonal") << " form of order " << n << ", rank " << rank
                          << ": diagonal cell " << i;
            break;
          }
      }
    }
  EXPECT_EQ(failures, 0);
}

TEST_F(EliminationPivotTest, RankDeficientBinaryFractionsFollowTheExactElimination) {
  CheckExactRankDeficient<double>();
  CheckExactRankDeficient<Complex>();
}

}  // namespace
