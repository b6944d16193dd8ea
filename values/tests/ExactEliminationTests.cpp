// The exact elimination followed modulo primes (values/ExactElimination.h):
// its zero tests, and its values, factors and forms rounded once, against
// the same elimination over rationals.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <complex>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "values/ExactElimination.h"
#include "values/ExactWhole.h"
#include "values/Matrix.h"
#include "values/WholeQuotient.h"
#include "values/tests/ExactReference.h"
#include "values/tests/MatrixTestSupport.h"

namespace {

using vx::exact::Cells;

using ExactEliminationTest = MatrixTest;

template <class E>
std::string Text(const E& x) {
  return CellText(x);
}

TEST_F(ExactEliminationTest, CellsAreToldApart) {
  EXPECT_EQ(vx::exact::CellsOf(Mat<double>({{1, -2}, {0x1p52, 3}}).table, 2, 2), Cells::Whole);
  EXPECT_EQ(vx::exact::CellsOf(Mat<double>({{0.5, -2}, {0x1p60, 0x1p-1070}}).table, 2, 2), Cells::Dyadic);
  EXPECT_EQ(vx::exact::CellsOf(Mat<double>({{4294967295.0 * 0x1p-900, 1}}).table, 1, 2), Cells::Dyadic);
  EXPECT_EQ(vx::exact::CellsOf(Mat<double>({{4294967297.0 * 0x1p-900, 1}}).table, 1, 2), Cells::Inexact);
  EXPECT_EQ(vx::exact::CellsOf(Mat<double>({{0.1, 1}}).table, 1, 2), Cells::Inexact);
  EXPECT_EQ(vx::exact::CellsOf(Mat<double>({{0.5, INFINITY}}).table, 1, 2), Cells::NotFinite);
  Matrix<Complex> z(1, 2);
  z.table[0][0] = Complex(3, 0.25);
  z.table[0][1] = Complex(0, -7);
  EXPECT_EQ(vx::exact::CellsOf(z.table, 1, 2), Cells::Dyadic);
  z.table[0][0] = Complex(3, NAN);
  EXPECT_EQ(vx::exact::CellsOf(z.table, 1, 2), Cells::NotFinite);
}

// The exact elimination follows an elimination as its counterpart over
// rationals does: random matrices (rank deficient, small and large cells,
// whole numbers or binary fractions with rows and columns scaled by powers
// of two, not all square), pivots drawn among the candidates that are not
// 0 (exchanges), columns skipped where none is or, now and then, as a
// tolerance would skip a small one, cells asked about in any order between
// the steps, then the backward pass at the forward pivots (and the last
// row's diagonal cell) and every cell of the form.
template <class E>
void FollowRandomEliminations(bool dyadic, bool values, unsigned seed, int trials) {
  std::mt19937_64 gen(seed);
  for (int trial = 0; trial < trials; ++trial) {
    const int rows = 2 + static_cast<int>(gen() % 11), cols = 2 + static_cast<int>(gen() % 13);
    auto draw = [&]() -> double {
      const int bits = dyadic ? 31 : 51;
      if (gen() % 8 == 0)
        return static_cast<double>(static_cast<std::int64_t>(gen() >> (63 - bits)) - (std::int64_t{1} << (bits - 1)));
      return static_cast<double>(static_cast<int>(gen() % 7) - 3);
    };
    Matrix<E> m = RandomCells<E>(rows, cols, gen, draw);
    // A row the difference of two others, a column twice another.
    if (rows > 3) {
      const int a = static_cast<int>(gen() % rows), b = (a + 1) % rows, t = (a + 2) % rows;
      for (int j = 0; j < cols; ++j) m.table[t][j] = m.table[a][j] - m.table[b][j];
    }
    if (cols > 3 && gen() % 2)
      for (int i = 0; i < rows; ++i) m.table[i][cols - 1] = m.table[i][0] + m.table[i][0];
    if (dyadic) {
      for (int i = 0; i < rows; ++i) {
        const int e = static_cast<int>(gen() % 161) - 80;
        for (int j = 0; j < cols; ++j) m.table[i][j] *= std::ldexp(1.0, e);
      }
      for (int j = 0; j < cols; ++j) {
        const int e = static_cast<int>(gen() % 9) - 6;
        for (int i = 0; i < rows; ++i) m.table[i][j] *= std::ldexp(1.0, e);
      }
    }
    SCOPED_TRACE(MatrixText(m));
    const Cells kind = vx::exact::CellsOf(m.table, rows, cols);
    ASSERT_EQ(kind, dyadic ? Cells::Dyadic : Cells::Whole);
    std::vector<std::vector<ExactCell>> exact = ToExact(m);
    vx::exact::ExactElimination<E> elimination(m.table, rows, cols, kind, values);
    ASSERT_TRUE(elimination.HasValues());
    auto ask = [&](int count) {
      for (int k = 0; k < count; ++k) {
        const int i = static_cast<int>(gen() % rows), j = static_cast<int>(gen() % cols);
        const std::optional<bool> zero = elimination.IsZero(i, j);
        ASSERT_TRUE(zero.has_value());
        ASSERT_EQ(*zero, exact[i][j].Zero()) << "cell (" << i << "," << j << ")";
        if (!*zero && gen() % 2) {
          ASSERT_EQ(Text(elimination.Value(i, j)), Text(Rounded<E>(exact[i][j]))) << "cell (" << i << "," << j << ")";
        }
      }
    };
    std::vector<bool> pivot(static_cast<std::size_t>(std::min(rows, cols)), false);
    for (int i = 0; i < rows - 1 && i < cols; ++i) {
      ask(3);
      std::vector<int> candidates;
      for (int j = i; j < rows; ++j)
        if (!exact[j][i].Zero()) candidates.push_back(j);
      if (candidates.empty() || gen() % 10 == 0) continue;
      const int p = candidates[gen() % candidates.size()];
      if (p != i) {
        std::swap(exact[p], exact[i]);
        elimination.Exchange(i, p);
        ask(2);
      }
      for (int j = i + 1; j < rows; ++j) {
        const ExactCell f = exact[j][i] / exact[i][i];
        if (gen() % 3 == 0) {
          ASSERT_EQ(Text(elimination.Factor(j, i)), Text(Rounded<E>(f))) << "row " << j;
        }
        for (int k = i; k < cols; ++k) exact[j][k] = exact[j][k] - f * exact[i][k];
      }
      elimination.Step(i);
      pivot[static_cast<std::size_t>(i)] = true;
    }
    ask(rows * cols);
    if (rows - 1 < cols) pivot[static_cast<std::size_t>(rows - 1)] = !exact[rows - 1][rows - 1].Zero();
    if (gen() % 2) {
      for (int d = std::min(rows, cols) - 1; d >= 0; --d) {
        if (!pivot[static_cast<std::size_t>(d)]) continue;
        for (int i = d - 1; i >= 0; --i) {
          const ExactCell f = exact[i][d] / exact[d][d];
          if (gen() % 3 == 0) {
            ASSERT_EQ(Text(elimination.Factor(i, d)), Text(Rounded<E>(f))) << "row " << i;
          }
          for (int k = d; k < cols; ++k) exact[i][k] = exact[i][k] - f * exact[d][k];
        }
        elimination.BackStep(d);
      }
    }
    Matrix<E> form(rows, cols);
    elimination.Fill(form.table);
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < cols; ++j)
        ASSERT_EQ(Text(form.table[i][j]), Text(Rounded<E>(exact[i][j]))) << "cell (" << i << "," << j << ")";
  }
}

TEST_F(ExactEliminationTest, RealWholeNumbersFollowTheExactElimination) {
  FollowRandomEliminations<double>(false, false, 77, 40);
  FollowRandomEliminations<double>(false, true, 78, 40);
}
TEST_F(ExactEliminationTest, ComplexWholeNumbersFollowTheExactElimination) {
  FollowRandomEliminations<Complex>(false, false, 79, 30);
  FollowRandomEliminations<Complex>(false, true, 80, 30);
}
TEST_F(ExactEliminationTest, BinaryFractionsFollowTheExactElimination) {
  FollowRandomEliminations<double>(true, false, 81, 30);
  FollowRandomEliminations<Complex>(true, true, 82, 20);
}

// Every value rounded once in each rounding mode.
TEST_F(ExactEliminationTest, ValuesAreRoundedInTheModeInForce) {
  const int saved = std::fegetround();
  for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    std::fesetround(mode);
    FollowRandomEliminations<double>(false, true, 90 + static_cast<unsigned>(mode), 8);
    FollowRandomEliminations<Complex>(true, true, 95 + static_cast<unsigned>(mode), 6);
  }
  std::fesetround(saved);
}

}  // namespace
