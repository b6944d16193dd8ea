// Every value of a whole-number matrix up to order 60, its determinant,
// minors, cofactors, inverse, linear-system solution and every cell of its
// triangular and diagonal forms, is the exact value rounded once in the
// rounding mode in force, however few digits a floating-point computation
// would have kept of it.
#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <complex>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/FloatControl.h"
#include "values/Matrix.h"
#include "values/tests/ExactReference.h"
#include "values/tests/MatrixTestSupport.h"

namespace {

using ExactValuesTest = MatrixTest;

// Rounding to nearest, then upward.
class Modes {
 public:
  Modes() : saved_(std::fegetround()) {}
  ~Modes() { std::fesetround(saved_); }
  template <class F>
  void Each(F check) {
    for (const int mode : {FE_TONEAREST, FE_UPWARD}) {
      std::fesetround(mode);
      SCOPED_TRACE(mode == FE_UPWARD ? "upward" : "to nearest");
      check();
    }
  }

 private:
  int saved_;
};

template <class E>
std::string Text(const E& x) {
  return CellText(x);
}

// Every value of m against the exact ones.
template <class E>
void ExpectExact(const Matrix<E>& m, const std::string& what, bool everyCofactor = true) {
  SCOPED_TRACE(what);
  const int n = m.rows;
  ExactCell det;
  std::vector<std::vector<ExactCell>> inverse;
  const bool regular = ExactInverse(ToExact(m), det, inverse);
  const std::vector<std::vector<ExactCell>> triangular = ExactForm(m, true), diagonal = ExactForm(m, false);
  // A whole right-hand side: the first column of m plus 1.
  std::vector<E> b(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) b[static_cast<std::size_t>(i)] = m.table[i][0] + E(1.0);
  Modes().Each([&] {
    EXPECT_EQ(Text(m.Determinant()), Text(Rounded<E>(regular ? det : ExactCell{})));
    if (regular) {
      const Matrix<E> x = m.Inverse(ComparisonTolerance);
      const std::optional<std::vector<E>> solution = ExactSolution(m, b);
      ASSERT_TRUE(solution.has_value());
      for (int i = 0; i < n; ++i) {
        ExactCell xi;
        for (int j = 0; j < n; ++j) {
          ASSERT_EQ(Text(x.table[i][j]), Text(Rounded<E>(inverse[i][j]))) << "inverse " << i << " " << j;
          xi = xi + inverse[i][j] * ToExact(b[static_cast<std::size_t>(j)]);
        }
        EXPECT_EQ(Text((*solution)[static_cast<std::size_t>(i)]), Text(Rounded<E>(xi))) << "solution " << i;
      }
      // The cofactor (i, j) is det times the inverse's cell (j, i).
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          if (!everyCofactor && i != j && i + 1 != n - j) continue;
          const ExactCell cofactor = det * inverse[j][i];
          ASSERT_EQ(Text(m.Cofactor(i, j)), Text(Rounded<E>(cofactor))) << "cofactor " << i << " " << j;
          const ExactCell minor = (i + j) % 2 ? ExactCell{} - cofactor : cofactor;
          ASSERT_EQ(Text(m.Minor(i, j)), Text(Rounded<E>(minor))) << "minor " << i << " " << j;
        }
    }
    const Matrix<E> t = m.Eliminate(ComparisonTolerance, true), d = m.Eliminate(ComparisonTolerance, false);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < m.cols; ++j) {
        ASSERT_EQ(Text(t.table[i][j]), Text(Rounded<E>(triangular[i][j]))) << "triangular " << i << " " << j;
        ASSERT_EQ(Text(d.table[i][j]), Text(Rounded<E>(diagonal[i][j]))) << "diagonal " << i << " " << j;
      }
  });
}

// The minor (1, 2) of this matrix of determinant 1 is -378713219912959;
// the floating-point expansion gave -378231999954944.
TEST_F(ExactValuesTest, AMinorOfTwoProductsNearTwoToThe101) {
  const Matrix<double> m = Mat<double>({{-378713219912959, -11144897649672, 1},
                                        {-378713219912958, 333638315307754, 1},
                                        {1136139659738877, 33434692949017, -3}});
  EXPECT_EQ(m.Minor(1, 2), -378713219912959.0);
  ExpectExact(m, "3 x 3");
}

// Determinant 1: the exact second pivot of the 2 x 2 is -1/222853821
// (-4.487e-9, the floating-point elimination left -7.45e-9 in the cell
// left of it and 0 on the diagonal), the Fibonacci matrix's 1/F51 (4.9e-11,
// not -9.5e-7); the 3 x 3 of 2^52 + 1 ... 2^52 + 9 has rank 2.
TEST_F(ExactValuesTest, PivotsWithoutACorrectDigitInFloatingPoint) {
  const Matrix<double> m = Mat<double>({{-222853821, 697109659}, {61566224, -192585477}});
  EXPECT_EQ(m.Eliminate(ComparisonTolerance, true).table[1][0], 0.0);
  ExpectExact(m, "2 x 2");
  ExpectExact(Mat<Complex>({{-222853821, 697109659}, {61566224, -192585477}}), "complex 2 x 2");
  const double f49 = 7778742049, f50 = 12586269025, f51 = 20365011074;
  const Matrix<double> fibonacci = Mat<double>({{f51, f50}, {f50, f49}});
  EXPECT_GT(fibonacci.Eliminate(ComparisonTolerance, true).table[1][1], 0.0);
  ExpectExact(fibonacci, "Fibonacci");
  Matrix<double> near(3, 3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) near.table[i][j] = 0x1p52 + (3 * i + j + 1);
  const Matrix<double> d = near.Eliminate(ComparisonTolerance, false);
  EXPECT_NE(d.table[1][1], 0.0);
  EXPECT_EQ(d.table[2][2], 0.0);
  ExpectExact(near, "2^52 + k");
}

// Seeded matrices of 30 to 52 bits' cells, orders 2 to 20.
std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

template <class E>
Matrix<E> Drawn(int n, std::uint64_t seed, int bits) {
  std::uint64_t state = seed;
  return SquareOfCells<E>(n, [&] {
    return static_cast<double>(static_cast<std::int64_t>(SplitMix(state) >> (64 - bits)) -
                               (std::int64_t{1} << (bits - 1)));
  });
}

TEST_F(ExactValuesTest, SeededMatricesOfOrdersTwoToTwenty) {
  const struct {
    int n, bits;
  } cases[] = {{2, 52}, {3, 30}, {5, 52}, {7, 40}, {8, 52}, {12, 45}, {20, 44}};
  for (const auto& c : cases) {
    const std::string what = "order " + std::to_string(c.n) + ", " + std::to_string(c.bits) + " bits";
    ExpectExact(Drawn<double>(c.n, 100 + static_cast<unsigned>(c.n), c.bits), what, c.n <= 12);
    if (c.n % 2 == 1 || c.n == 12)
      ExpectExact(Drawn<Complex>(c.n, 200 + static_cast<unsigned>(c.n), c.bits), "complex " + what, c.n <= 8);
  }
}

// Orders 40 and 60: the determinant's bits and hashes of the inverse's and
// of the forms' (FNV-1a over the bits of the cells in row order, complex
// cells' real part first) against values/tests/data/MakeExactValueReferences.py.
struct Hashed {
  double re, im;
  std::uint64_t inverse, triangular, diagonal;
};
struct Reference {
  int n;
  std::uint64_t seed;
  int bits;
  bool complex;
  Hashed nearest, upward;
};

const Reference kReferences[] = {
#include "values/tests/data/ExactValueReferences.inc"
};

std::uint64_t Hash(std::uint64_t h, double x) { return (h ^ std::bit_cast<std::uint64_t>(x)) * 1099511628211ull; }

template <class E>
std::uint64_t Hash(const Matrix<E>& m) {
  std::uint64_t h = 14695981039346656037ull;
  for (int i = 0; i < m.rows; ++i)
    for (int j = 0; j < m.cols; ++j) {
      const Complex z(m.table[i][j]);
      h = Hash(h, z.real());
      if constexpr (std::is_same_v<E, Complex>) h = Hash(h, z.imag());
    }
  return h;
}

// Their determinants lie beyond the doubles: with the faults masked, an
// infinity (upward, a negative one the largest negative double).
template <class E>
void ExpectReference(const Reference& r) {
  const Matrix<E> m = Drawn<E>(r.n, r.seed, r.bits);
  const std::uint8_t mask = vx::GetExceptionMask();
  vx::SetExceptionMask(0x3F);
  Modes().Each([&] {
    const Hashed& want = std::fegetround() == FE_UPWARD ? r.upward : r.nearest;
    if constexpr (std::is_same_v<E, Complex>)
      EXPECT_EQ(Text(m.Determinant()), Text(Complex(want.re, want.im)));
    else
      EXPECT_EQ(Text(m.Determinant()), Text(want.re));
    EXPECT_EQ(Hash(m.Inverse(ComparisonTolerance)), want.inverse);
    EXPECT_EQ(Hash(m.Eliminate(ComparisonTolerance, true)), want.triangular);
    EXPECT_EQ(Hash(m.Eliminate(ComparisonTolerance, false)), want.diagonal);
  });
  vx::SetExceptionMask(mask);
}

TEST_F(ExactValuesTest, OrdersFortyAndSixty) {
  for (const Reference& r : kReferences) {
    SCOPED_TRACE("order " + std::to_string(r.n));
    if (r.complex)
      ExpectReference<Complex>(r);
    else
      ExpectReference<double>(r);
  }
}

}  // namespace
