// Regular whole-number matrices whose floating-point determinant lies
// within its rounding bound of 0: never called singular, their
// determinants, minors, cofactors, inverses and linear-system solutions
// computed exactly and rounded once.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <complex>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/AException.h"
#include "platform/FloatControl.h"
#include "values/ExactSingularity.h"
#include "values/ExactWhole.h"
#include "values/Matrix.h"
#include "values/WholeQuotient.h"
#include "values/tests/ExactReference.h"
#include "values/tests/MatrixTestSupport.h"

namespace {

constexpr const char* kSingular = "Обратная матрица не существует, т.к. определитель исходной равен нулю";
constexpr double kInf = INFINITY;

using ExactWholeTest = MatrixTest;

cpp_int Power(int base, unsigned exponent) { return pow(cpp_int(base), exponent); }

// The quotient rounded to nearest, upward, downward and toward zero
// (python3: fractions.Fraction to float, the directed ones from it with
// math.nextafter; the script /tmp-free: see the comment of each row).
struct Quotient {
  cpp_int numerator, denominator;
  double nearest, up, down, zero;
};

TEST_F(ExactWholeTest, TheQuotientIsRoundedOnceInTheRoundingModeInForce) {
  const cpp_int p53 = Power(2, 53), p1075 = Power(2, 1075), p1024 = Power(2, 1024), p970 = Power(2, 970);
  const Quotient quotients[] = {
      {1, 3, 0x1.5555555555555p-2, 0x1.5555555555556p-2, 0x1.5555555555555p-2, 0x1.5555555555555p-2},
      {-1, 3, -0x1.5555555555555p-2, -0x1.5555555555555p-2, -0x1.5555555555556p-2, -0x1.5555555555555p-2},
      // Halfway between two doubles: to the even one.
      {p53 + 1, 1, 0x1p53, 0x1.0000000000001p+53, 0x1p53, 0x1p53},
      {p53 + 3, 1, 0x1.0000000000002p+53, 0x1.0000000000002p+53, 0x1.0000000000001p+53,
       0x1.0000000000001p+53},
      {-(p53 + 3), 1, -0x1.0000000000002p+53, -0x1.0000000000001p+53, -0x1.0000000000002p+53,
       -0x1.0000000000001p+53},
      {Power(10, 30) + 1, 7, 0x1.cd98a8b00a10bp+96, 0x1.cd98a8b00a10cp+96, 0x1.cd98a8b00a10bp+96,
       0x1.cd98a8b00a10bp+96},
      // Subnormal: 1.5, 0.5 and just above 0.5 times the smallest double,
      // and far below it.
      {3, p1075, 0x0.0000000000002p-1022, 0x0.0000000000002p-1022, 0x0.0000000000001p-1022,
       0x0.0000000000001p-1022},
      {1, p1075, 0, 0x0.0000000000001p-1022, 0, 0},
      {1, p1075 - 1, 0x0.0000000000001p-1022, 0x0.0000000000001p-1022, 0, 0},
      {-1, Power(3, 700), -0.0, -0.0, -0x0.0000000000001p-1022, -0.0},
      // The largest double, and halfway between it and 2^1024.
      {p1024 - p970 - 1, 1, DBL_MAX, kInf, DBL_MAX, DBL_MAX},
      {p1024 - p970, 1, kInf, kInf, DBL_MAX, DBL_MAX},
      {-Power(2, 1100), 3, -kInf, -DBL_MAX, -kInf, -DBL_MAX},
  };
  const std::uint8_t masks = vx::GetExceptionMask();
  vx::SetExceptionMask(masks | vx::FpOverflow);
  for (std::uint8_t rounding = 0; rounding < 4; ++rounding) {
    vx::SetRoundingControl(rounding);  // nearest, down, up, toward zero
    for (const Quotient& q : quotients) {
      const double want = rounding == 0 ? q.nearest : rounding == 1 ? q.down : rounding == 2 ? q.up : q.zero;
      const double got = vx::exact::RoundedQuotient(q.numerator, q.denominator);
      EXPECT_EQ(got, want) << q.numerator << " / " << q.denominator << " rounding " << int(rounding);
      EXPECT_EQ(std::signbit(got), std::signbit(want));
    }
  }
  vx::SetRoundingControl(0);
  // An overflow raises the fault the control word unmasks, as a product.
  vx::SetExceptionMask(masks & ~vx::FpOverflow);
  EXPECT_THROW((void)vx::exact::RoundedQuotient(p1024, 1), FloatingPointFault);
  vx::SetExceptionMask(masks);
}

// ---------------------------------------------------------------- examples

template <class E>
Matrix<E> FromRows(std::initializer_list<std::initializer_list<double>> rows) {
  return Mat<E>(rows);
}

template <class E>
void ExpectCellsEqual(const Matrix<E>& got, const std::vector<std::vector<double>>& want,
                      const std::string& what) {
  ASSERT_EQ(got.rows, static_cast<int>(want.size())) << what;
  for (int i = 0; i < got.rows; ++i)
    for (int j = 0; j < got.cols; ++j)
      EXPECT_EQ(got.table[i][j], E(want[i][j])) << what << " cell (" << i << "," << j << ")";
}

// Determinant 1, which a d - b c rounds to 0: the inverse is exact in
// doubles.
template <class E>
void ExpectDeterminantOne() {
  const Matrix<E> m = FromRows<E>({{-222853821, 697109659}, {61566224, -192585477}});
  EXPECT_EQ(m.Determinant(), E(1.0));
  ExpectCellsEqual(m.Inverse(ComparisonTolerance), {{-192585477, -697109659}, {-61566224, -222853821}},
                   "inverse");
  EXPECT_EQ(m.Cofactor(0, 1), E(-61566224.0));
  EXPECT_EQ(m.Minor(1, 1), E(-222853821.0));
  // A tolerance above the exact determinant still refuses it.
  try {
    (void)m.Inverse(2);
    ADD_FAILURE() << "accepted";
  } catch (const AException& e) {
    EXPECT_EQ(e.message, kSingular);
  }
}

TEST_F(ExactWholeTest, ADeterminantOfOneThatTheProductsLose) {
  ExpectDeterminantOne<double>();
  ExpectDeterminantOne<Complex>();
}

// The Fibonacci matrix [[F51, F50], [F50, F49]] (determinant 1) and the
// system with b = (1, 0), solved by x = (F49, -F50); with b not whole the
// solution is left to Cramer's quotients.
template <class E>
void ExpectFibonacci() {
  const double f49 = 7778742049, f50 = 12586269025, f51 = 20365011074;
  const Matrix<E> m = FromRows<E>({{f51, f50}, {f50, f49}});
  EXPECT_EQ(m.Determinant(), E(1.0));
  const std::optional<std::vector<E>> x = ExactSolution(m, std::vector<E>{E(1.0), E(0.0)});
  ASSERT_TRUE(x);
  EXPECT_EQ(*x, (std::vector<E>{E(f49), E(-f50)}));
  EXPECT_FALSE(ExactSolution(m, std::vector<E>{E(0.5), E(0.0)}));
  // Every whole-number system has its exact solution.
  EXPECT_EQ(ExactSolution(FromRows<E>({{2, 1}, {1, 3}}), std::vector<E>{E(5.0), E(10.0)}),
            (std::vector<E>{E(1.0), E(3.0)}));
}

TEST_F(ExactWholeTest, TheFibonacciSystem) {
  ExpectFibonacci<double>();
  ExpectFibonacci<Complex>();
}

// The 3 x 3 of 2^52 + 1 ... 2^52 + 9 is singular; its cofactors are
// [[-3, 6, -3], [6, -12, 6], [-3, 6, -3]], every one of them a difference
// of two products near 2^104.
template <class E>
void ExpectCofactorsNearTwoToThe52() {
  Matrix<E> m(3, 3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m.table[i][j] = E(0x1p52 + (3 * i + j + 1));
  EXPECT_EQ(m.Determinant(), E(0.0));
  const double cofactors[3][3] = {{-3, 6, -3}, {6, -12, 6}, {-3, 6, -3}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(m.Cofactor(i, j), E(cofactors[i][j])) << i << " " << j;
      EXPECT_EQ(m.Minor(i, j), E((i + j) % 2 ? -cofactors[i][j] : cofactors[i][j])) << i << " " << j;
    }
}

TEST_F(ExactWholeTest, CofactorsNearTwoToThe52) {
  ExpectCofactorsNearTwoToThe52<double>();
  ExpectCofactorsNearTwoToThe52<Complex>();
}

// A block of determinant 3 and cells near 2^51, alone and beside an
// identity of order 5: its inverse's cells are thirds, rounded once
// (python3, fractions.Fraction(d, 3) and so on to float.hex), and so is the
// solution of the system with b = (1, 2) (block rows).
TEST_F(ExactWholeTest, ARationalInverseIsRoundedOnce) {
  const double a = 2251799813697593, b = 1125899906843401, c = 1007894829038956, d = 503947414517063;
  const std::vector<std::vector<double>> inverse = {{0x1.318eef15ce2f5p+47, -0x1.5555555556585p+48},
                                                    {-0x1.318eef15d4795p+48, 0x1.555555555d5edp+49}};
  const std::vector<double> solution = {-0x1.08f1998fe2cc8p+49, 0x1.08f1998fe8408p+50};
  for (const int order : {2, 7}) {
    Matrix<double> m = Identity<double>(order);
    m.table[0][0] = a;
    m.table[0][1] = b;
    m.table[1][0] = c;
    m.table[1][1] = d;
    const std::string what = "order " + std::to_string(order);
    EXPECT_EQ(m.Determinant(), 3.0) << what;
    const Matrix<double> x = m.Inverse(ComparisonTolerance);
    for (int i = 0; i < order; ++i)
      for (int j = 0; j < order; ++j)
        EXPECT_EQ(x.table[i][j], i < 2 && j < 2 ? inverse[i][j]
                                 : i == j       ? 1.0
                                                : 0.0)
            << what << " " << i << " " << j;
    std::vector<double> rhs(static_cast<std::size_t>(order), 0.0);
    rhs[0] = 1;
    rhs[1] = 2;
    const std::optional<std::vector<double>> y = ExactSolution(m, rhs);
    ASSERT_TRUE(y) << what;
    EXPECT_EQ((*y)[0], solution[0]) << what;
    EXPECT_EQ((*y)[1], solution[1]) << what;
  }
}

// ---------------------------------------------------------------- unimodular matrices

// A seeded random unimodular matrix: the identity under row operations
// row i += k row j (k whole, complex k Gaussian), until its largest cell
// has `bits` bits; every cell, and every cell of its inverse, below 2^52
// (drawn again otherwise). Its exact inverse comes with it.
template <class E>
Matrix<E> Unimodular(int n, int bits, std::mt19937_64& gen, std::vector<std::vector<ExactCell>>& inverse) {
  for (;;) {
    Matrix<E> m = Identity<E>(n);
    const double goal = std::ldexp(1.0, bits - 1);
    double largest = 1;
    while (largest < goal) {
      const int i = static_cast<int>(gen() % n), j = (i + 1 + static_cast<int>(gen() % (n - 1))) % n;
      const double reach = std::floor(std::max(2.0, std::min(1024.0, goal / largest)));
      auto draw = [&] { return std::floor(static_cast<double>(gen() % 1000000) / 1e6 * 2 * reach) - reach; };
      E k = E(draw());
      if constexpr (std::is_same_v<E, Complex>) k = Complex(draw(), draw());
      for (int c = 0; c < n; ++c) {
        m.table[i][c] += k * m.table[j][c];
        largest =
            std::max({largest, std::fabs(std::real(m.table[i][c])), std::fabs(std::imag(m.table[i][c]))});
      }
    }
    ExactCell det;
    if (largest >= 0x1p52 || !ExactInverse(ToExact(m), det, inverse)) continue;
    bool small = true;
    for (const auto& row : inverse)
      for (const ExactCell& x : row)
        small = small && Representable<E>(x) && abs(numerator(x.re)) < (cpp_int(1) << 52) &&
                abs(numerator(x.im)) < (cpp_int(1) << 52);
    if (small) return m;
  }
}

// The determinant, the inverse, every cofactor and minor and the solution
// of a system with whole b exactly.
template <class E>
void ExpectExact(const Matrix<E>& m, const std::vector<std::vector<ExactCell>>& inverse, std::mt19937_64& gen,
                 const std::string& what) {
  const int n = m.rows;
  ExactCell det;
  std::vector<std::vector<ExactCell>> check;
  ASSERT_TRUE(ExactInverse(ToExact(m), det, check));
  ASSERT_TRUE(Representable<E>(det));
  EXPECT_EQ(m.Determinant(), ValueOf<E>(det)) << what;
  const Matrix<E> x = m.Inverse(ComparisonTolerance);
  int wrong = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      wrong += x.table[i][j] != ValueOf<E>(inverse[i][j]);
      // The cofactor (i, j) is det times the inverse's cell (j, i).
      const ExactCell cofactor = det * inverse[j][i];
      wrong += m.Cofactor(i, j) != Rounded<E>(cofactor);
      wrong += m.Minor(i, j) != Rounded<E>((i + j) % 2 ? ExactCell{} - cofactor : cofactor);
    }
  EXPECT_EQ(wrong, 0) << what;
  // b = A s for s of cells -1, 0, 1 whose b stays below 2^53.
  std::vector<ExactCell> s(static_cast<std::size_t>(n)), b(static_cast<std::size_t>(n));
  for (;;) {
    bool fits = true;
    for (ExactCell& v : s) v = {static_cast<int>(gen() % 3) - 1, 0};
    for (int i = 0; i < n; ++i) {
      b[i] = {};
      for (int j = 0; j < n; ++j) b[i] = b[i] + ToExact(m.table[i][j]) * s[j];
      fits = fits && Representable<E>(b[i]);
    }
    if (fits) break;
  }
  std::vector<E> rhs, want;
  for (int i = 0; i < n; ++i) {
    rhs.push_back(ValueOf<E>(b[i]));
    want.push_back(ValueOf<E>(s[i]));
  }
  const std::optional<std::vector<E>> solution = ExactSolution(m, rhs);
  ASSERT_TRUE(solution) << what;
  EXPECT_EQ(*solution, want) << what;
}

template <class E>
void CheckUnimodular() {
  std::mt19937_64 gen(54);
  for (int n = 2; n <= 8; ++n)
    for (const int bits : {30, 41, 52}) {
      std::vector<std::vector<ExactCell>> inverse;
      const Matrix<E> m = Unimodular<E>(n, bits, gen, inverse);
      ExpectExact(m, inverse, gen, "order " + std::to_string(n) + ", " + std::to_string(bits) + " bits");
    }
  // Beside an identity, so that the elimination of the larger orders
  // computes the floating-point values.
  for (const auto& [block, order] : {std::pair{2, 7}, std::pair{3, 9}}) {
    std::vector<std::vector<ExactCell>> blockInverse;
    const Matrix<E> u = Unimodular<E>(block, 52, gen, blockInverse);
    Matrix<E> m = Identity<E>(order);
    std::vector<std::vector<ExactCell>> inverse(static_cast<std::size_t>(order),
                                                std::vector<ExactCell>(static_cast<std::size_t>(order)));
    for (int i = 0; i < order; ++i) inverse[i][i] = {1, 0};
    for (int i = 0; i < block; ++i)
      for (int j = 0; j < block; ++j) {
        m.table[i][j] = u.table[i][j];
        inverse[i][j] = blockInverse[i][j];
      }
    ExpectExact(m, inverse, gen,
                "block " + std::to_string(block) + " beside an identity, order " + std::to_string(order));
  }
}

TEST_F(ExactWholeTest, RealUnimodularMatrices) { CheckUnimodular<double>(); }
TEST_F(ExactWholeTest, ComplexUnimodularMatrices) { CheckUnimodular<Complex>(); }

// Up to order 60 even a tiny determinant beside a large identity is exact.
TEST_F(ExactWholeTest, OrderSixty) {
  Matrix<double> m = Identity<double>(vx::exact::kExactOrder);
  m.table[0][0] = -222853821;
  m.table[0][1] = 697109659;
  m.table[1][0] = 61566224;
  m.table[1][1] = -192585477;
  EXPECT_EQ(m.Determinant(), 1.0);
  const Matrix<double> x = m.Inverse(ComparisonTolerance);
  EXPECT_EQ(x.table[0][0], -192585477.0);
  EXPECT_EQ(x.table[1][0], -61566224.0);
  EXPECT_EQ(x.table[59][59], 1.0);
}

}  // namespace
