// Determinant, minors, cofactors, row exchange, elimination, transposition,
// inverse and division by a matrix.
#include "values/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/FloatControl.h"
#include "platform/IntOps.h"
#include "values/tests/MatrixTestSupport.h"

namespace {

template <class T>
class AlgebraAll : public MatrixTest {};
using AllTypes = ::testing::Types<double, int, Complex, Formula>;
TYPED_TEST_SUITE(AlgebraAll, AllTypes);

template <class T>
class AlgebraNumeric : public MatrixTest {};
using NumericTypes = ::testing::Types<double, int, Complex>;
TYPED_TEST_SUITE(AlgebraNumeric, NumericTypes);

template <class T>
class AlgebraFloating : public MatrixTest {};
using FloatingTypes = ::testing::Types<double, Complex>;
TYPED_TEST_SUITE(AlgebraFloating, FloatingTypes);

using Rows = std::vector<std::vector<double>>;

template <class T>
Matrix<T> FromRows(const Rows& rows) {
  const int r = static_cast<int>(rows.size());
  Matrix<T> m(r, r ? static_cast<int>(rows[0].size()) : 0);
  for (int i = 0; i < r; ++i)
    for (int j = 0; j < m.cols; ++j) m.table[i][j] = Num<T>(rows[i][j]);
  return m;
}

const char kNotSquare[] = "Число столбцов матрицы не совпадает с числом строк. Вычисление определителя невозможно";
const char kSingular[] = "Обратная матрица не существует, т.к. определитель исходной равен нулю";
const char kNotUnimodular[] = "Обратная матрица не является целочисленной, т.к. определитель исходной не равен ±1";
const char kTooLarge[] = "Размер матрицы слишком велик для символьных вычислений";

// ---------------------------------------------------------------- messages shared by all types

TYPED_TEST(AlgebraAll, ShapeAndIndexMessages) {
  using T = TypeParam;
  const Matrix<T> wide = Mat<T>({{1, 2, 3}, {4, 5, 6}});
  EXPECT_EQ(ThrownMessage([&] { (void)wide.Determinant(); }), kNotSquare);
  EXPECT_EQ(ThrownMessage([&] { (void)Mat<T>({{1, 2, 3}}).Determinant(); }), kNotSquare);
  EXPECT_EQ(ThrownMessage([&] { (void)wide.Minor(0, 0); }), kNotSquare);
  EXPECT_EQ(ThrownMessage([&] { (void)wide.Cofactor(1, 2); }), kNotSquare);
  EXPECT_EQ(ThrownMessage([&] { (void)wide.Inverse(1e-9); }), kNotSquare);
  EXPECT_EQ(ThrownMessage([&] { (void)wide.Transpose(); }),
            "Невозможно транспонировать матрицу, у которой число строк не равно числу столбцов");

  Matrix<T> m = Mat<T>({{1, 2}, {3, 4}});
  const std::pair<int, int> outside[] = {{0, 2}, {2, 0}, {-1, 0}, {1, -1}};
  for (const auto& [i, j] : outside) {
    const int a = i, b = j;
    EXPECT_EQ(ThrownMessage([&] { m.SwapRows(a, b); }), "Недопустимый номер строки") << a << "," << b;
  }
  ExpectCells(m, Mat<T>({{1, 2}, {3, 4}}));
}

TYPED_TEST(AlgebraAll, SwapRowsExchangesRowStorage) {
  using T = TypeParam;
  Matrix<T> m = Mat<T>({{1, 2}, {3, 4}, {5, 6}});
  T* row0 = m.table[0];
  m.SwapRows(0, 2);
  EXPECT_EQ(m.table[2], row0);
  m.SwapRows(1, 1);
  ExpectCells(m, Mat<T>({{5, 6}, {3, 4}, {1, 2}}));
}

TYPED_TEST(AlgebraAll, TransposeOfASquareMatrix) {
  using T = TypeParam;
  const Matrix<T> m = Mat<T>({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  ExpectCells(m.Transpose(), Mat<T>({{1, 4, 7}, {2, 5, 8}, {3, 6, 9}}));
  ExpectCells(Matrix<T>().Transpose(), Matrix<T>());
}

// ---------------------------------------------------------------- numeric determinants

TYPED_TEST(AlgebraNumeric, DeterminantMinorAndCofactor) {
  using T = TypeParam;
  struct Case {
    Rows rows;
    double det;
  };
  const Case cases[] = {
      {{}, 1},
      {{{5}}, 5},
      {{{1, 2}, {3, 4}}, -2},
      {{{2, 0, 1}, {1, 3, 2}, {1, 1, 4}}, 18},
      {{{1, 2, 0, 0}, {3, 4, 0, 0}, {0, 0, 5, 6}, {0, 0, 7, 8}}, 4},
      {{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(FromRows<T>(c.rows).Determinant(), Num<T>(c.det));

  const Matrix<T> m = Mat<T>({{2, 0, 1}, {1, 3, 2}, {1, 1, 4}});
  EXPECT_EQ(m.Minor(0, 0), Num<T>(10));
  EXPECT_EQ(m.Minor(0, 1), Num<T>(2));
  EXPECT_EQ(m.Cofactor(0, 1), Num<T>(-2));
  EXPECT_EQ(m.Cofactor(1, 2), Num<T>(-2));
  EXPECT_EQ(m.Cofactor(2, 2), Num<T>(6));
  EXPECT_EQ(Mat<T>({{7}}).Minor(0, 0), Num<T>(1));
}

TEST_F(MatrixTest, ComplexDeterminantUsesComplexProducts) {
  CMat m(2, 2);
  m.table[0][0] = Complex(1, 1);
  m.table[0][1] = Complex(2, 0);
  m.table[1][0] = Complex(3, 0);
  m.table[1][1] = Complex(4, -1);
  EXPECT_EQ(m.Determinant(), Complex(-1, 3));  // (1+i)(4-i) - 6
}

TEST_F(MatrixTest, IntegerDeterminantWraps) {
  IMat m(2, 2);
  m.table[0][0] = 65536;
  m.table[0][1] = 3;
  m.table[1][0] = 1;
  m.table[1][1] = 65536;
  EXPECT_EQ(m.Determinant(), -3);  // 2^32 - 3
}

// ---------------------------------------------------------------- formula determinants

TEST_F(MatrixTest, FormulaDeterminantIsTheExpansionTree) {
  const FMat m = FormulaMat({{"a", "b"}, {"c", "d"}});
  EXPECT_EQ(Shape(m.Determinant()), "+(+(0,*(*(1,a),d)),*(*(-1,c),b))");

  const FMat one = FormulaMat({{"x+1"}});
  const Formula det = one.Determinant();
  EXPECT_EQ(Shape(det), "+(x,1)");
  EXPECT_NE(det.root, one.table[0][0].root);  // a copy
  EXPECT_EQ(Shape(FMat().Determinant()), "1");

  EXPECT_EQ(Shape(m.Minor(0, 0)), "d");
  EXPECT_EQ(Shape(m.Cofactor(0, 1)), "*(-1,c)");
  EXPECT_EQ(Shape(m.Cofactor(1, 1)), "*(1,a)");
  EXPECT_EQ(Shape(one.Minor(0, 0)), "1");
}

TEST_F(MatrixTest, FormulaDeterminantOfOrderEightHasTheValue) {
  std::mt19937 gen(8);
  std::uniform_int_distribution<int> d(-5, 5);
  FMat f(8, 8);
  DMat r(8, 8);
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) {
      const int v = d(gen);
      f.table[i][j] = static_cast<double>(v);
      r.table[i][j] = v;
    }
  const double expected = r.Determinant();
  ASSERT_GT(std::abs(expected), 1.0);
  EXPECT_NEAR(Value(f.Determinant().root), expected, 1e-9 * std::abs(expected));
}

TEST_F(MatrixTest, FormulaMatricesAboveOrderEightAreRefused) {
  const FMat big(9, 9, Formula("x"));
  EXPECT_EQ(ThrownMessage([&] { (void)big.Determinant(); }), kTooLarge);
  EXPECT_EQ(ThrownMessage([&] { (void)big.Minor(0, 0); }), kTooLarge);
  EXPECT_EQ(ThrownMessage([&] { (void)big.Cofactor(3, 4); }), kTooLarge);
  EXPECT_EQ(ThrownMessage([&] { (void)big.Inverse(1e-9); }), kTooLarge);
  EXPECT_EQ(ThrownMessage([&] { (void)(FMat(2, 9, Formula("x")) / big); }), kTooLarge);
}

// ---------------------------------------------------------------- elimination

struct EliminationCase {
  const char* name;
  Rows source;
  bool triangularOnly;
  Rows expected;
};

// Cases whose every division is exact, for all numeric types.
const EliminationCase kExactCases[] = {
    {"pivot found below", {{0, 1}, {1, 0}}, true, {{1, 0}, {0, 1}}},
    {"two exchanges", {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, true, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {"column without pivot", {{0, 1}, {0, 2}}, true, {{0, 1}, {0, 2}}},
    {"zero diagonal skipped backward", {{1, 1, 1}, {0, 1, 1}, {0, 0, 0}}, false, {{1, 0, 0}, {0, 1, 1}, {0, 0, 0}}},
    {"pivot off the diagonal stays", {{1, 2, 3}, {2, 4, 7}, {0, 0, 0}}, false, {{1, 2, 3}, {0, 0, 1}, {0, 0, 0}}},
    {"wide", {{1, 2, 3}, {2, 5, 7}}, false, {{1, 0, 1}, {0, 1, 1}}},
};

TYPED_TEST(AlgebraNumeric, EliminateExactCases) {
  using T = TypeParam;
  for (const EliminationCase& c : kExactCases) {
    const Matrix<T> source = FromRows<T>(c.source);
    SCOPED_TRACE(c.name);
    ExpectCells(source.Eliminate(1e-9, c.triangularOnly), FromRows<T>(c.expected));
    ExpectCells(source, FromRows<T>(c.source));  // the source is left alone
  }
}

TYPED_TEST(AlgebraFloating, EliminateWithFractionalFactors) {
  using T = TypeParam;
  const Matrix<T> m = Mat<T>({{2, 4}, {1, 3}});
  ExpectCells(m.Eliminate(1e-9, true), Mat<T>({{2, 4}, {0, 1}}));
  ExpectCells(m.Eliminate(1e-9, false), Mat<T>({{2, 0}, {0, 1}}));

  // Four rows, two columns: pivots (0, 0) and (1, 1) only.
  const Matrix<T> tall = Mat<T>({{1, 2}, {3, 4}, {5, 6}, {7, 9}});
  ExpectCells(tall.Eliminate(1e-9, true), Mat<T>({{1, 2}, {0, -2}, {0, 0}, {0, 0}}));
  ExpectCells(tall.Eliminate(1e-9, false), Mat<T>({{1, 0}, {0, -2}, {0, 0}, {0, 0}}));
}

TEST_F(MatrixTest, IntegerEliminationKeepsTheRemainder) {
  ExpectCells(Mat<int>({{2, 1}, {3, 1}}).Eliminate(1e-9, true), Mat<int>({{2, 1}, {1, 0}}));
  ExpectCells(Mat<int>({{2, 4}, {1, 3}}).Eliminate(1e-9, true), Mat<int>({{2, 4}, {1, 3}}));
}

TEST_F(MatrixTest, EliminationPivotTests) {
  // A diagonal cell of exactly the tolerance is a pivot; a replacement row
  // must exceed it.
  ExpectCells(Mat<double>({{0.5, 1}, {1, 0}}).Eliminate(0.5, true), Mat<double>({{0.5, 1}, {0, -2}}));
  ExpectCells(Mat<double>({{0.25, 1}, {0.5, 3}}).Eliminate(0.5, true), Mat<double>({{0.25, 1}, {0.5, 3}}));
}

TEST_F(MatrixTest, FormulaEliminationBuildsTheSteps) {
  const FMat m = Mat<Formula>({{2, 4}, {1, 3}});
  const FMat t = m.Eliminate(1e-9, true);
  EXPECT_EQ(Shape(t.table[0][1]), "4");
  EXPECT_EQ(Shape(t.table[1][0]), "-(1,*(/(1,2),2))");  // not the number 0
  EXPECT_EQ(Shape(t.table[1][1]), "-(3,*(/(1,2),4))");
  const FMat d = m.Eliminate(1e-9, false);
  EXPECT_EQ(Shape(d.table[0][1]), "-(4,*(/(4,-(3,*(/(1,2),4))),-(3,*(/(1,2),4))))");

  // Number cells below the tolerance are not pivots.
  const FMat swapped = Mat<Formula>({{0, 1}, {1, 0}}).Eliminate(1e-9, true);
  EXPECT_EQ(Shape(swapped.table[0][0]), "1");
  EXPECT_EQ(Shape(swapped.table[1][1]), "-(1,*(/(0,1),0))");
}

// ---------------------------------------------------------------- inverse and division

TYPED_TEST(AlgebraFloating, InverseBySmallCofactors) {
  using T = TypeParam;
  ExpectCells(Mat<T>({{4}}).Inverse(1e-9), Mat<T>({{0.25}}));
  ExpectCells(Mat<T>({{1, 2}, {3, 4}}).Inverse(1e-9), Mat<T>({{-2, 1}, {1.5, -0.5}}));
  ExpectCells(Mat<T>({{1, 2}, {3, 4}}) / Mat<T>({{1, 2}, {3, 4}}), Mat<T>({{1, 0}, {0, 1}}));
  ExpectCells(Matrix<T>().Inverse(1e-9), Matrix<T>());
}

TYPED_TEST(AlgebraNumeric, InverseRefusesASmallDeterminant) {
  using T = TypeParam;
  EXPECT_EQ(ThrownMessage([] { (void)Mat<T>({{0}}).Inverse(1e-300); }), kSingular);
  EXPECT_EQ(ThrownMessage([] { (void)Mat<T>({{1, 2}, {2, 4}}).Inverse(1e-9); }), kSingular);
  // A determinant of exactly the tolerance passes.
  EXPECT_EQ(ThrownMessage([] { (void)Mat<T>({{-1}}).Inverse(1.0); }), "");
  EXPECT_EQ(ThrownMessage([] { (void)Mat<T>({{-1}}).Inverse(1.0000001); }), kSingular);
}

TEST_F(MatrixTest, ComplexInverseOfTheImaginaryUnit) {
  CMat m(1, 1);
  m.table[0][0] = Complex(0, 1);
  EXPECT_EQ(m.Inverse(0.999).table[0][0], Complex(0, -1));
}

// Every pivot and determinant below has the real part 0 and the modulus 1:
// measured by its real part it would count as zero.
TEST_F(MatrixTest, ComplexCellsCountByTheirModulusInEveryToleranceTest) {
  const Complex i(0, 1);
  auto m = [](std::initializer_list<std::initializer_list<Complex>> rows) {
    CMat out(static_cast<int>(rows.size()), static_cast<int>(rows.begin()->size()));
    int r = 0;
    for (const auto& row : rows) {
      int c = 0;
      for (const Complex& z : row) out.table[r][c++] = z;
      ++r;
    }
    return out;
  };
  // Elimination: a diagonal pivot kept, a replacement row found, the
  // backward pass's pivot used.
  ExpectCells(m({{i, 1}, {1, 0}}).Eliminate(0.5, true), m({{i, 1}, {0, i}}));
  ExpectCells(m({{0, 1}, {i, 0}}).Eliminate(0.5, true), m({{i, 0}, {0, 1}}));
  ExpectCells(m({{1, 1}, {0, i}}).Eliminate(0.5, false), m({{1, 0}, {0, i}}));
  // The inverse's determinant, by expansion and by elimination (order 7,
  // determinant -i), and division by a matrix.
  ExpectCells(m({{1, 1}, {0, i}}).Inverse(0.5), m({{1, i}, {0, -i}}));
  ExpectCells((Identity<Complex>(7) * i).Inverse(0.5), Identity<Complex>(7) * -i);
  ComparisonTolerance = 0.5;
  ExpectCells(m({{1}}) / m({{i}}), m({{-i}}));
}

TEST_F(MatrixTest, IntegerInverseNeedsADeterminantOfPlusOrMinusOne) {
  ExpectCells(Mat<int>({{2, 1}, {1, 1}}).Inverse(1e-9), Mat<int>({{1, -1}, {-1, 2}}));
  ExpectCells(Mat<int>({{0, 1}, {1, 0}}).Inverse(1e-9), Mat<int>({{0, 1}, {1, 0}}));
  ExpectCells(Mat<int>({{-1}}).Inverse(1e-9), Mat<int>({{-1}}));
  for (const Rows& rows : {Rows{{2, 0}, {0, 2}}, Rows{{3}}, Rows{{2, 1}, {1, 2}}})
    EXPECT_EQ(ThrownMessage([&] { (void)FromRows<int>(rows).Inverse(1e-9); }), kNotUnimodular);
  EXPECT_EQ(ThrownMessage([] { (void)(Mat<int>({{1, 0}}) / Mat<int>({{2, 1}, {1, 2}})); }), kNotUnimodular);
}

TEST_F(MatrixTest, DivisionByAMatrixReportsTheInverseFirst) {
  const DMat wide = Mat<double>({{1, 2, 3}, {4, 5, 6}});
  EXPECT_EQ(ThrownMessage([&] { (void)(wide / Mat<double>({{1, 2}, {2, 4}})); }), kSingular);
  EXPECT_EQ(ThrownMessage([&] { (void)(wide / wide); }), kNotSquare);
  EXPECT_EQ(ThrownMessage([&] { (void)(wide / Mat<double>({{1, 2}, {3, 4}})); }),
            "Число столбцов левой матрицы не равно числу строк правой. Операция умножения неприменима");
  ExpectCells(Mat<double>({{1, 0}}) / Mat<double>({{1, 2}, {3, 4}}), Mat<double>({{-2, 1}}));
  // Division uses ComparisonTolerance.
  ComparisonTolerance = 3;
  EXPECT_EQ(ThrownMessage([&] { (void)(Mat<double>({{1, 0}}) / Mat<double>({{1, 2}, {3, 4}})); }), kSingular);
}

TEST_F(MatrixTest, FormulaInverseBuildsCofactorsTimesTheReciprocal) {
  EXPECT_EQ(Shape(FormulaMat({{"x"}}).Inverse(1e-9).table[0][0]), "*(*(1,1),/(1,x))");
  EXPECT_EQ(ThrownMessage([] { (void)Mat<Formula>({{0}}).Inverse(1e-9); }), kSingular);

  const FMat inv = FormulaMat({{"a", "b"}, {"c", "d"}}).Inverse(1e-9);
  const std::string det = "+(+(0,*(*(1,a),d)),*(*(-1,c),b))";
  EXPECT_EQ(Shape(inv.table[0][0]), "*(*(1,d),/(1," + det + "))");
  EXPECT_EQ(Shape(inv.table[0][1]), "*(*(-1,b),/(1," + det + "))");
  const std::map<char32_t, double> values{{U'a', 1}, {U'b', 2}, {U'c', 3}, {U'd', 4}};
  const double expected[2][2] = {{-2, 1}, {1.5, -0.5}};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) EXPECT_DOUBLE_EQ(Value(inv.table[i][j].root, values), expected[i][j]);
}

// ---------------------------------------------------------------- negative tolerance

TYPED_TEST(AlgebraNumeric, NegativeToleranceCountsByItsSize) {
  using T = TypeParam;
  // Without the absolute value the zero pivot would pass and be divided by.
  ExpectCells(Mat<T>({{0, 1}, {1, 0}}).Eliminate(-0.5, true), Mat<T>({{1, 0}, {0, 1}}));
  ExpectCells(Mat<T>({{1, 1}, {0, 0}}).Eliminate(-0.5, false), Mat<T>({{1, 1}, {0, 0}}));
  EXPECT_EQ(ThrownMessage([] { (void)Mat<T>({{1, 2}, {2, 4}}).Inverse(-1e-9); }), kSingular);
  EXPECT_EQ(ThrownMessage([] { (void)Mat<T>({{0}}).Inverse(-1e-9); }), kSingular);
  Matrix<T> singular(8, 8, Num<T>(1));
  EXPECT_EQ(ThrownMessage([&] { (void)singular.Inverse(-1e-9); }), kSingular);
  ComparisonTolerance = -1e-9;
  EXPECT_EQ(ThrownMessage([] { (void)(Mat<T>({{1, 0}}) / Mat<T>({{1, 2}, {2, 4}})); }), kSingular);
}

// ---------------------------------------------------------------- large numeric matrices

// L * U with L unit lower triangular and U upper triangular with the given
// diagonal, entries of both in {-1, 0, 1}: its determinant is the product
// of the diagonal. Exact in integers, badly conditioned in floating point.
template <class T>
Matrix<T> TriangularProduct(int n, const std::vector<T>& diagonal, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> d(-1, 1);
  Matrix<T> l(n, n, Num<T>(0)), u(n, n, Num<T>(0));
  for (int i = 0; i < n; ++i) {
    l.table[i][i] = Num<T>(1);
    u.table[i][i] = diagonal[static_cast<std::size_t>(i)];
    for (int j = 0; j < i; ++j) l.table[i][j] = Num<T>(d(gen));
    for (int j = i + 1; j < n; ++j) u.table[i][j] = Num<T>(d(gen));
  }
  return l * u;
}

// H * D * H with the reflection H = I - 2 v v' / (v' v) and a diagonal D:
// dense, as well conditioned as D, with the determinant of D.
template <class T>
Matrix<T> Reflected(const std::vector<T>& diagonal, unsigned seed) {
  const int n = static_cast<int>(diagonal.size());
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> v(static_cast<std::size_t>(n));
  double norm = 0;
  for (double& x : v) {
    x = u(gen);
    norm += x * x;
  }
  Matrix<T> h = Identity<T>(n), d(n, n, Num<T>(0));
  for (int i = 0; i < n; ++i) {
    d.table[i][i] = diagonal[static_cast<std::size_t>(i)];
    for (int j = 0; j < n; ++j)
      h.table[i][j] -= Num<T>(2 * v[static_cast<std::size_t>(i)] * v[static_cast<std::size_t>(j)] / norm);
  }
  return h * d * h;
}

TYPED_TEST(AlgebraFloating, LargeDeterminantsByElimination) {
  using T = TypeParam;
  // 130: several panels, each past the first eliminated down its columns
  // beside the rest of the update.
  for (int n : {7, 12, 60, 130}) {
    std::vector<T> diagonal;
    T expected = Num<T>(1);
    for (int i = 0; i < n; ++i) {
      T v = Num<T>(i % 3 == 0 ? 2 : (i % 3 == 1 ? -1 : 0.75));
      if constexpr (std::is_same_v<T, Complex>) v = v * Complex(0.6, 0.8);  // modulus kept
      diagonal.push_back(v);
      expected *= v;
    }
    Matrix<T> m = Reflected<T>(diagonal, static_cast<unsigned>(n));
    EXPECT_LE(std::abs(m.Determinant() - expected), 1e-10 * std::abs(expected)) << n;
    m.SwapRows(0, n - 1);
    EXPECT_LE(std::abs(m.Determinant() + expected), 1e-10 * std::abs(expected)) << n;
  }
}

TYPED_TEST(AlgebraFloating, ExpansionAndEliminationAgree) {
  using T = TypeParam;
  for (unsigned seed : {1u, 2u, 3u}) {
    // Order 7 by elimination against its expansion along the first column
    // with minors of order 6 (expanded), and its inverse against the
    // cofactors over the determinant.
    const Matrix<T> m = RandomMatrix<T>(7, seed);
    const T det = m.Determinant();
    T laplace = Num<T>(0);
    for (int i = 0; i < 7; ++i) laplace += m.table[i][0] * m.Cofactor(i, 0);
    EXPECT_LE(std::abs(det - laplace), 1e-10 * std::abs(det)) << seed;

    Matrix<T> adjugate(7, 7);
    for (int i = 0; i < 7; ++i)
      for (int j = 0; j < 7; ++j) adjugate.table[j][i] = m.Cofactor(i, j) / det;
    ExpectNear(m.Inverse(1e-9), adjugate, 1e-9);
  }
}

TYPED_TEST(AlgebraFloating, LargeInverseByElimination) {
  using T = TypeParam;
  for (int n : {9, 40, 130}) {
    const Matrix<T> m = RandomMatrix<T>(n, static_cast<unsigned>(n));
    const Matrix<T> inverse = m.Inverse(1e-9);
    ExpectNear(m * inverse, Identity<T>(n), 1e-9);
    ExpectNear(inverse * m, Identity<T>(n), 1e-9);
  }
  // Two equal rows: a zero determinant, refused.
  Matrix<T> singular = RandomMatrix<T>(10, 5);
  for (int j = 0; j < 10; ++j) singular.table[7][j] = singular.table[2][j];
  EXPECT_EQ(singular.Determinant(), Num<T>(0));
  EXPECT_EQ(ThrownMessage([&] { (void)singular.Inverse(1e-255); }), kSingular);
  // A determinant below the tolerance is refused too.
  const Matrix<T> scaled = Identity<T>(10) * Num<T>(0.1);  // determinant 1e-10
  EXPECT_EQ(ThrownMessage([&] { (void)scaled.Inverse(1e-9); }), kSingular);
  ExpectNear(scaled.Inverse(1e-11), Identity<T>(10) * Num<T>(10), 1e-12);
}

// A determinant beyond the range of double overflows; the inverse, whose
// cells lie within it, does not.
TEST_F(MatrixTest, EliminationFaultsFollowTheControlWord) {
  for (int n : {2, 8}) {
    const DMat big = Identity<double>(n) * 1e200;  // determinant 1e200^n overflows
    EXPECT_THROW((void)big.Determinant(), FloatingPointFault) << n;
    ExpectNear(big.Inverse(1e-9), Identity<double>(n) * 1e-200, 1e-215);
  }
  vx::SetExceptionMask(vx::FpAllMasks);
  EXPECT_EQ((Identity<double>(8) * 1e200).Determinant(), std::numeric_limits<double>::infinity());
}

// ---------------------------------------------------------------- determinants beyond the range on the way

// The first n rows and columns of the well-conditioned cells
// 1 / (i + 2j + 1) + [i = j], row i scaled by 2^scales[i]: two rows near
// 1e200, then rows near 1e-96 ... 1e-3, so that the product of the pivots
// (and the expansion's terms) passes 2^1328 before it comes back.
DMat RowsScaledApart(int n) {
  constexpr int kScales[] = {664, 664, -320, -320, -320, -300, -17, -9};
  DMat m(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) m.table[i][j] = std::ldexp(1.0 / (i + 2 * j + 1) + (i == j ? 1.0 : 0.0), kScales[i]);
  return m;
}

// The exact values of the stored cells, rounded once: Python's fractions
// (Fraction of each cell, the determinant by exact elimination, float()).
// The floating ones agree to the matrices' rounding, with the overflow fault
// unmasked: none is raised.
TEST_F(MatrixTest, DeterminantsThatLeaveTheRangeOnTheWayComeBack) {
  struct Case {
    int n;
    double det, minor, cofactor;  // Minor(n - 1, n - 1), Cofactor(n - 6, n - 5)
    double tolerance;
  };
  for (const Case& c : {Case{8, 0x1.96f8c08a02d76p+43, 0x1.8b1a0d5158c8ep+52, -0x1.ab2a689227e89p+359, 1e-11},
                        Case{6, 0x1.7dcdbb8c2c49cp+69, 0x1.6e9e4de955b0ap+369, -0x1.242a12295e742p-597, 1e-13}}) {
    SCOPED_TRACE(c.n);
    const DMat m = RowsScaledApart(c.n);
    EXPECT_NEAR(m.Determinant() / c.det, 1, c.tolerance);
    EXPECT_NEAR(m.Minor(c.n - 1, c.n - 1) / c.minor, 1, c.tolerance);
    EXPECT_NEAR(m.Cofactor(c.n - 6, c.n - 5) / c.cofactor, 1, c.tolerance);
    ExpectNear(m.Inverse(1e-255) * m, Identity<double>(c.n), 1e-9);
  }
}

// Each part of a complex determinant beyond the range of double is the
// infinity of its own sign (exact directions: Python's fractions, the cells
// divided by 2^600), and the overflow fault is raised where unmasked.
TEST_F(MatrixTest, AComplexDeterminantBeyondTheRangeKeepsTheSignsOfItsParts) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // det / 2^(600 n): 2.1153 - 2.2588i (order 3), -6.4072 - 1.2776i (order 8).
  for (const auto& [n, re, im] : {std::tuple{3, kInf, -kInf}, std::tuple{8, -kInf, -kInf}}) {
    CMat m(n, n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        m.table[i][j] = Complex(std::ldexp(1.0 / (i + 2 * j + 1) + (i == j ? 1.0 : 0.0), 600),
                                std::ldexp(1.0 / (2 * i + j + 3) - (i == j ? 0.5 : 0.0), 600));
    vx::SetExceptionMask(vx::FpAllMasks & ~vx::FpOverflow);
    EXPECT_THROW((void)m.Determinant(), FloatingPointFault) << n;
    vx::SetExceptionMask(vx::FpAllMasks);
    EXPECT_EQ(m.Determinant(), Complex(re, im)) << n;
  }
}

// [[I, 0], [c I, I]] of order 70, c = 2^40 + 1: determinant 1, and the
// first 35 pivots are c. Above the order of the exact values it keeps its
// floating-point value, which is finite.
TEST_F(MatrixTest, AUnimodularMatrixAboveTheExactOrderKeepsAFiniteDeterminant) {
  constexpr int n = 70, half = n / 2;
  DMat m = Identity<double>(n);
  for (int i = 0; i < half; ++i) m.table[half + i][i] = 0x1p40 + 1;
  const double det = m.Determinant();
  EXPECT_TRUE(std::isfinite(det)) << det;
  EXPECT_NEAR(det, 1, 1e-12);
}

// Expansion along the first column with wrapping arithmetic.
int WrappedLaplace(const IMat& m) {
  int sum = 0;
  for (int i = 0; i < m.rows; ++i) sum = vx::WrapAdd(sum, vx::WrapMul(m.table[i][0], m.Cofactor(i, 0)));
  return sum;
}

TEST_F(MatrixTest, LargeIntegerDeterminantIsTheWrappedExpansion) {
  std::mt19937 gen(32);
  std::uniform_int_distribution<std::uint32_t> any;
  std::uniform_int_distribution<int> shift(0, 4);
  for (int round = 0; round < 12; ++round) {
    // Columns scaled by powers of two exercise columns with even entries
    // only.
    IMat m(7, 7);
    for (int j = 0; j < 7; ++j) {
      const int s = round < 4 ? 0 : shift(gen);
      for (int i = 0; i < 7; ++i) m.table[i][j] = static_cast<int>(any(gen) << s);
    }
    EXPECT_EQ(m.Determinant(), WrappedLaplace(m)) << round;
  }

  // Even entries everywhere: 2^7 times the determinant of the halves.
  IMat half(7, 7), twice(7, 7);
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 7; ++j) {
      half.table[i][j] = static_cast<int>(any(gen) % 1000) - 500;
      twice.table[i][j] = 2 * half.table[i][j];
    }
  EXPECT_EQ(twice.Determinant(), vx::WrapMul(128, half.Determinant()));
  // 2(J + I) of order n has the determinant 2^n (n + 1), and 2^(n - 1) (n + 1)
  // with one column J + I's own: the factors 2^31 and 2^32 side by side, and
  // 2^32 or more is 0 modulo 2^32.
  struct EvenColumns {
    int order;
    bool oneColumnOdd;
    int det;
  };
  const EvenColumns evenColumns[] = {
      {32, true, std::numeric_limits<int>::min()},  // 2^31 33
      {32, false, 0},                               // 2^32 33
      {40, false, 0},                               // 2^40 41
  };
  for (const EvenColumns& c : evenColumns) {
    IMat m = IMat(c.order, c.order, 2) + Identity<int>(c.order) * 2;
    if (c.oneColumnOdd)
      for (int i = 0; i < c.order; ++i) m.table[i][c.order - 1] /= 2;
    EXPECT_EQ(m.Determinant(), c.det) << c.order << (c.oneColumnOdd ? ", one column odd" : "");
  }
  EXPECT_EQ(IMat(9, 9, 0).Determinant(), 0);
}

TEST_F(MatrixTest, LargeIntegerInverseIsExact) {
  // Determinant 1 (unit triangular factors), then -1 after an exchange.
  IMat m = TriangularProduct<int>(50, std::vector<int>(50, 1), 50);
  EXPECT_EQ(m.Determinant(), 1);
  ExpectCells(m * m.Inverse(1e-9), Identity<int>(50));
  m.SwapRows(3, 30);
  EXPECT_EQ(m.Determinant(), -1);
  ExpectCells(m.Inverse(1e-9) * m, Identity<int>(50));

  // Order 7 against the cofactors (order 6, expanded) times the determinant.
  IMat seven = TriangularProduct<int>(7, std::vector<int>{1, -1, 1, 1, -1, 1, 1}, 7);
  const int det = seven.Determinant();
  ASSERT_EQ(det, 1);
  seven.SwapRows(0, 6);
  IMat adjugate(7, 7);
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 7; ++j) adjugate.table[j][i] = vx::WrapMul(seven.Cofactor(i, j), -det);
  ExpectCells(seven.Inverse(1e-9), adjugate);

  IMat doubled = TriangularProduct<int>(20, std::vector<int>(20, 1), 20);
  for (int j = 0; j < 20; ++j) doubled.table[4][j] *= 2;  // determinant 2
  EXPECT_EQ(doubled.Determinant(), 2);
  EXPECT_EQ(ThrownMessage([&] { (void)doubled.Inverse(1e-9); }), kNotUnimodular);
  EXPECT_EQ(ThrownMessage([] { (void)IMat(20, 20, 3).Inverse(1e-9); }), kSingular);
}

}  // namespace
