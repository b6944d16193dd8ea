// The matrix editor's fills without a window: the standard matrices and
// the formula fill for the four element types under both numberings, their
// refusals and what a failure leaves.
#include "matrixtools/MatrixFills.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/Evaluate.h"
#include "engine/Text.h"
#include "engine/tests/EngineFixture.h"
#include "platform/FloatControl.h"
#include "platform/Random.h"

namespace {

using Rows = std::vector<std::vector<double>>;
using Texts = std::vector<std::vector<std::string>>;

class MatrixFillsTest : public EngineTextTest {};

// The cells as numbers: complex cells by their real part (the imaginary
// part must be 0), formula cells evaluated.
double Number(double v) { return v; }
double Number(std::int32_t v) { return v; }
double Number(const std::complex<double>& v) {
  EXPECT_EQ(v.imag(), 0);
  return v.real();
}
double Number(const Formula& f) { return EvaluateCell(f.root, 0, 0); }

template <class T>
Rows Values(const Matrix<T>& m) {
  Rows rows(static_cast<std::size_t>(m.rows));
  for (int r = 0; r < m.rows; ++r)
    for (int c = 0; c < m.cols; ++c) rows[static_cast<std::size_t>(r)].push_back(Number(m[r][c]));
  return rows;
}

Texts TextsOf(const Matrix<Formula>& m) {
  Texts rows(static_cast<std::size_t>(m.rows));
  for (int r = 0; r < m.rows; ++r)
    for (int c = 0; c < m.cols; ++c) rows[static_cast<std::size_t>(r)].push_back(FormulaToAnsiString(m[r][c]));
  return rows;
}

// A matrix of the shape whose cells all hold 7.
template <class T>
Matrix<T> Sevens(int rows, int cols) {
  T seven{};
  if constexpr (std::is_same_v<T, Formula>)
    seven = 7.0;
  else
    seven = T(7);
  return Matrix<T>(rows, cols, seven);
}

template <class T>
Rows Standard(int item, int base, int rows, int cols) {
  Matrix<T> m = Sevens<T>(rows, cols);
  FillStandardMatrix(m, item, base);
  return Values(m);
}

const DefinitionSimplification kNoSimplification{};

template <class T>
Rows ByFormula(const std::string& text, int base, int rows, int cols) {
  Matrix<T> m = Sevens<T>(rows, cols);
  FillByFormula(m, text, base, kNoSimplification);
  return Values(m);
}

// Every fill of the same item and numbering gives the same numbers for the
// four element types (integer cells truncated).
template <class F>
void ForEachType(F&& check) {
  check(double{}, "real");
  check(std::int32_t{}, "integer");
  check(std::complex<double>{}, "complex");
  check(Formula{}, "formula");
}

TEST_F(MatrixFillsTest, StandardMatricesOfEveryElementType) {
  ForEachType([](auto zero, const char* type) {
    using T = decltype(zero);
    SCOPED_TRACE(type);
    constexpr bool integer = std::is_same_v<T, std::int32_t>;
    EXPECT_EQ(Standard<T>(BinomialFill, 0, 3, 3), (Rows{{1, 0, 0}, {1, 1, 0}, {1, 2, 1}}));
    EXPECT_EQ(Standard<T>(BinomialFill, 1, 3, 3), (Rows{{1, 1, 0}, {1, 2, 1}, {1, 3, 3}}));
    EXPECT_EQ(Standard<T>(BinomialFill, 1, 2, 1), (Rows{{1}, {1}}));
    EXPECT_EQ(Standard<T>(BinomialFill, 0, 1, 4), (Rows{{1, 0, 0, 0}}));
    EXPECT_EQ(Standard<T>(HilbertFill, 0, 2, 2),
              integer ? (Rows{{1, 0}, {0, 0}}) : (Rows{{1, 1.0 / 2}, {1.0 / 2, 1.0 / 3}}));
    EXPECT_EQ(Standard<T>(HilbertFill, 1, 2, 2),
              integer ? (Rows{{0, 0}, {0, 0}}) : (Rows{{1.0 / 3, 1.0 / 4}, {1.0 / 4, 1.0 / 5}}));
    EXPECT_EQ(Standard<T>(IdentityFill, 1, 2, 3), (Rows{{1, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(Standard<T>(MagicSquareFill, 0, 3, 3), (Rows{{4, 9, 2}, {3, 5, 7}, {8, 1, 6}}));
    EXPECT_EQ(Standard<T>(MagicSquareFill, 1, 5, 5), (Rows{{11, 24, 7, 20, 3},
                                                           {4, 12, 25, 8, 16},
                                                           {17, 5, 13, 21, 9},
                                                           {10, 18, 1, 14, 22},
                                                           {23, 6, 19, 2, 15}}));
    // An item outside the list changes nothing.
    EXPECT_EQ(Standard<T>(5, 0, 1, 2), (Rows{{7, 7}}));
  });
}

// A matrix without rows or columns is left as it is; the binomial fill
// wrote column 0 of a matrix of rows without columns, beyond its cells.
TEST_F(MatrixFillsTest, EmptyShapesAreLeftAsTheyAre) {
  ForEachType([](auto zero, const char* type) {
    using T = decltype(zero);
    SCOPED_TRACE(type);
    for (int item : {BinomialFill, HilbertFill, IdentityFill, RandomFill}) {
      Matrix<T> rowsOnly(3, 0), colsOnly(0, 3);
      FillStandardMatrix(rowsOnly, item, 1);
      FillStandardMatrix(colsOnly, item, 0);
      EXPECT_EQ(rowsOnly.rows, 3);
      EXPECT_EQ(colsOnly.cols, 3);
    }
  });
}

TEST_F(MatrixFillsTest, MagicSquaresOfOddOrderOnly) {
  ForEachType([](auto zero, const char* type) {
    using T = decltype(zero);
    SCOPED_TRACE(type);
    struct Case {
      int rows, cols;
      const char* message;
    };
    for (const Case& c : {Case{3, 4, MagicSquareShapeMessage}, Case{4, 4, MagicSquareOrderMessage},
                          Case{1, 1, MagicSquareOrderMessage}, Case{0, 0, MagicSquareOrderMessage},
                          Case{2, 0, MagicSquareShapeMessage}}) {
      Matrix<T> m = Sevens<T>(c.rows, c.cols);
      EXPECT_EQ(ThrownMessage([&] { FillStandardMatrix(m, MagicSquareFill, 0); }), c.message);
      if (c.rows > 0 && c.cols > 0) {
        EXPECT_EQ(Values(m)[0][0], 7);
      }
    }
  });
  // Every row, column and diagonal of order 7 sums to n(n² + 1)/2.
  Matrix<std::int32_t> m(7, 7);
  FillStandardMatrix(m, MagicSquareFill, 0);
  const int n = 7, sum = n * (n * n + 1) / 2;
  int diagonal = 0, antidiagonal = 0;
  std::vector<bool> seen(n * n + 1);
  for (int i = 0; i < n; ++i) {
    int row = 0, col = 0;
    for (int j = 0; j < n; ++j) {
      row += m[i][j];
      col += m[j][i];
      seen[static_cast<std::size_t>(m[i][j])] = true;
    }
    EXPECT_EQ(row, sum);
    EXPECT_EQ(col, sum);
    diagonal += m[i][i];
    antidiagonal += m[i][n - 1 - i];
  }
  EXPECT_EQ(diagonal, sum);
  EXPECT_EQ(antidiagonal, sum);
  EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), true), n * n);
}

// The binomial formula matrix: sums of copies, never evaluated.
TEST_F(MatrixFillsTest, BinomialFormulaCellsAreSums) {
  Matrix<Formula> m = Sevens<Formula>(3, 3);
  FillStandardMatrix(m, BinomialFill, 1);
  EXPECT_EQ(TextsOf(m), (Texts{{"1", "1", "0"}, {"1", "1+1", "0+1"}, {"1", "1+1+1", "0+1+1+1"}}));
}

// The binomial formula matrix doubles its trees with every row: one beyond
// the formula size limit is refused before any cell changes (before, a
// 25-row fill exhausted the memory).
TEST_F(MatrixFillsTest, BinomialFormulaMatrixBeyondTheSizeLimitIsRefused) {
  Matrix<Formula> m = Sevens<Formula>(25, 25);
  EXPECT_EQ(ThrownMessage([&] { FillStandardMatrix(m, BinomialFill, 0); }),
            FormulaMatrixTooLargeMessage);
  EXPECT_EQ(Values(m)[24][24], 7);
  EXPECT_EQ(Values(m)[0][0], 7);
  // Numeric matrices of that size fill. A formula matrix of 17 x 17 holds
  // 2490043 nodes, of 18 x 18 5242518.
  EXPECT_EQ(Standard<double>(BinomialFill, 0, 25, 25)[24][12], 2704156);
  Matrix<Formula> eighteen = Sevens<Formula>(18, 18);
  EXPECT_EQ(ThrownMessage([&] { FillStandardMatrix(eighteen, BinomialFill, 0); }),
            FormulaMatrixTooLargeMessage);
  Matrix<Formula> seventeen = Sevens<Formula>(17, 17);
  FillStandardMatrix(seventeen, BinomialFill, 0);
  EXPECT_EQ(FormulaNodes(seventeen), 2490043u);
  EXPECT_EQ(EvaluateCell(seventeen[16][8].root, 0, 0), 12870);
  // A long single column stays small.
  Matrix<Formula> column(1000, 1);
  FillStandardMatrix(column, BinomialFill, 1);
  EXPECT_EQ(FormulaToAnsiString(column[999][0]), "1");
}

// Real binomial sums run under the floating-point settings: beyond the
// range of a double they overflow, a fault while it is unmasked.
TEST_F(MatrixFillsTest, RealBinomialSumsOverflowUnderTheSettings) {
  Matrix<double> m(1100, 600);
  bool faulted = false;
  try {
    FillStandardMatrix(m, BinomialFill, 0);
  } catch (const FloatingPointFault&) {
    faulted = true;
  }
  EXPECT_TRUE(faulted);
  vx::SetExceptionMask(0x3F);
  FillStandardMatrix(m, BinomialFill, 0);
  EXPECT_TRUE(std::isinf(m[1099][550]));
}

// The random fill, replayed: an integer cell is one draw modulo 1000, a
// real cell the quotient of two, the denominator drawn again while it is 0
// (before, a zero draw divided by zero: a computing fault under the initial
// settings, in about one real cell in a thousand).
TEST_F(MatrixFillsTest, RandomCellsAndTheirZeroDenominatorDrawnAgain) {
  // A second whose draws give a zero denominator within 4 x 4 cells.
  std::int64_t second = 1;
  for (;; ++second) {
    vx::CRandSeed(static_cast<std::uint32_t>(second));
    bool zero = false;
    for (int k = 0; k < 16 && !zero; ++k) {
      vx::CRand31();
      zero = vx::CRand31() % 1000 == 0;
    }
    if (zero) break;
  }
  vx::SetClockSeconds([second] { return second; });
  vx::CRandSeed(static_cast<std::uint32_t>(second));
  Rows expected(4);
  for (auto& row : expected)
    for (int c = 0; c < 4; ++c) {
      const double numerator = vx::CRand31() % 1000;
      int denominator = 0;
      while (denominator == 0) denominator = vx::CRand31() % 1000;
      row.push_back(numerator / denominator);
    }
  EXPECT_EQ(Standard<double>(RandomFill, 0, 4, 4), expected);
  EXPECT_EQ(Standard<std::complex<double>>(RandomFill, 1, 4, 4), expected);
  // A whole large fill stays finite under the initial settings.
  for (const auto& row : Standard<double>(RandomFill, 0, 100, 100))
    for (double v : row) EXPECT_TRUE(std::isfinite(v));

  vx::CRandSeed(static_cast<std::uint32_t>(second));
  Rows draws(2);
  for (auto& row : draws)
    for (int c = 0; c < 3; ++c) row.push_back(vx::CRand31() % 1000);
  EXPECT_EQ(Standard<std::int32_t>(RandomFill, 0, 2, 3), draws);
  // Within the same second the same matrix again.
  EXPECT_EQ(Standard<std::int32_t>(RandomFill, 1, 2, 3), draws);

  Matrix<Formula> formulas = Sevens<Formula>(2, 2);
  EXPECT_EQ(ThrownMessage([&] { FillStandardMatrix(formulas, RandomFill, 0); }),
            RandomFormulaMatrixMessage);
  Matrix<Formula> none;
  FillStandardMatrix(none, RandomFill, 0);
}

TEST_F(MatrixFillsTest, FormulaFillOfNumericMatrices) {
  ForEachType([](auto zero, const char* type) {
    using T = decltype(zero);
    if constexpr (!std::is_same_v<T, Formula>) {
      SCOPED_TRACE(type);
      constexpr bool integer = std::is_same_v<T, std::int32_t>;
      EXPECT_EQ(ByFormula<T>("i*10+j", 0, 2, 3), (Rows{{0, 1, 2}, {10, 11, 12}}));
      EXPECT_EQ(ByFormula<T>("i*10+j", 1, 2, 3), (Rows{{11, 12, 13}, {21, 22, 23}}));
      EXPECT_EQ(ByFormula<T>("1/(i+j-1)", 1, 2, 2),
                integer ? (Rows{{1, 0}, {0, 0}}) : (Rows{{1, 1.0 / 2}, {1.0 / 2, 1.0 / 3}}));
      // Constants are known; the decimal comma is read.
      EXPECT_EQ(ByFormula<T>("p*0+2,5", 0, 1, 1), (Rows{{integer ? 2.0 : 2.5}}));
      Matrix<T> m = Sevens<T>(1, 2);
      EXPECT_EQ(ThrownMessage([&] { FillByFormula(m, "i+j+x", 1, kNoSimplification); }),
                "Использование неизвестной константы или параметраx");
    }
  });
}

// Integer cells take the value truncated toward zero through the
// saturating conversion: beyond the range the nearest end, NaN 0.
TEST_F(MatrixFillsTest, IntegerCellsAreTruncatedAndSaturated) {
  EXPECT_EQ(ByFormula<std::int32_t>("0-j/2", 1, 1, 3), (Rows{{0, -1, -1}}));
  EXPECT_EQ(ByFormula<std::int32_t>("(0-1)^j*10^10", 1, 1, 2), (Rows{{INT32_MIN, INT32_MAX}}));
  vx::SetExceptionMask(0x3F);
  EXPECT_EQ(ByFormula<std::int32_t>("0/(i-j)+5", 0, 1, 2), (Rows{{0, 5}}));
  EXPECT_TRUE(std::isnan(ByFormula<double>("0/(i-j)", 0, 1, 1)[0][0]));
}

TEST_F(MatrixFillsTest, FormulaFillOfFormulaMatrices) {
  Matrix<Formula> m = Sevens<Formula>(2, 2);
  FillByFormula(m, "i+j+x", 1, kNoSimplification);
  EXPECT_EQ(TextsOf(m), (Texts{{"1+1+x", "1+2+x"}, {"2+1+x", "2+2+x"}}));
  FillByFormula(m, "sin(i*x)-j", 0, kNoSimplification);
  EXPECT_EQ(TextsOf(m)[1], (std::vector<std::string>{"sin(1*x)-0", "sin(1*x)-1"}));

  // Simplified by the settings' mode and passes.
  FillByFormula(m, "i+j+x", 1, {true, 0, 1});
  EXPECT_EQ(TextsOf(m)[0][0], "2+x");
  FillByFormula(m, "x*(i-j)+y^j", 0, {true, 0, 1});
  EXPECT_EQ(TextsOf(m), (Texts{{"1", "(-(x))+y"}, {"x+1", "y"}}));
}

// The cell that would take a formula matrix beyond the size limit stops
// the fill with the limit's message.
TEST_F(MatrixFillsTest, FormulaFillOfFormulaMatricesStaysInTheSizeLimit) {
  std::string text = "x";
  for (int k = 0; k < 50; ++k) text += "+x";  // 101 nodes a cell
  Matrix<Formula> m(200, 200);
  EXPECT_EQ(ThrownMessage([&] { FillByFormula(m, text, 0, kNoSimplification); }),
            FormulaMatrixTooLargeMessage);
  EXPECT_LE(FormulaNodes(m), MaxFormulaMatrixNodes);
  // Simplified to one leaf a cell, the same text fits.
  FillByFormula(m, "0*x+i", 0, {true, 0, 1});
  EXPECT_EQ(FormulaToAnsiString(m[199][3]), "199");
}

// An empty or blank definition is refused before any cell changes, for
// every element type and also on an empty matrix; a syntax error too.
TEST_F(MatrixFillsTest, EmptyDefinitionsAndSyntaxErrorsChangeNothing) {
  ForEachType([](auto zero, const char* type) {
    using T = decltype(zero);
    SCOPED_TRACE(type);
    for (const char* text : {"", "   "}) {
      Matrix<T> m = Sevens<T>(2, 2), empty;
      EXPECT_EQ(ThrownMessage([&] { FillByFormula(m, text, 1, kNoSimplification); }),
                NoDefinitionMessage);
      EXPECT_EQ(ThrownMessage([&] { FillByFormula(empty, text, 1, kNoSimplification); }),
                NoDefinitionMessage);
      EXPECT_EQ(Values(m), (Rows{{7, 7}, {7, 7}}));
    }
    Matrix<T> m = Sevens<T>(1, 1);
    EXPECT_NE(ThrownMessage([&] { FillByFormula(m, "i+", 1, kNoSimplification); }), "");
    EXPECT_EQ(Values(m), (Rows{{7}}));
  });
}

// Computing faults of a fill pass on: the evaluator's floating-point fault
// and, for formula cells, the simplifier's int 0.
TEST_F(MatrixFillsTest, ComputingFaultsPassOn) {
  Matrix<double> real(2, 2);
  EXPECT_THROW(FillByFormula(real, "1/(i-1)", 1, kNoSimplification), FloatingPointFault);
  Matrix<Formula> formulas(2, 2);
  EXPECT_THROW(FillByFormula(formulas, "1/(i-1)", 1, {true, 0, 1}), int);
}

}  // namespace
