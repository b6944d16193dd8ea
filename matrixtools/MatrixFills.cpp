#include "matrixtools/MatrixFills.h"

#include <algorithm>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/Evaluate.h"
#include "engine/Parser.h"
#include "engine/SizeGuard.h"
#include "engine/Simplify.h"
#include "platform/AException.h"
#include "platform/CConv.h"
#include "platform/FloatControl.h"
#include "platform/IntOps.h"
#include "platform/Random.h"

namespace {

template <class T>
constexpr bool kIsFormula = std::is_same_v<T, Formula>;

// A number as a cell of the element type: integer cells truncated toward
// zero (saturated, NaN 0), complex cells with imaginary part 0, formula
// cells a number leaf.
template <class T>
void SetNumber(T& cell, double value) {
  if constexpr (std::is_same_v<T, std::int32_t>)
    cell = vx::SaturateToInt32(value);
  else if constexpr (std::is_same_v<T, std::complex<double>>)
    cell = std::complex<double>(value, 0);
  else
    cell = value;
}

// The sum of two cells: wrapping for integers, checked for reals and
// complex values, a '+' tree over copies for formulas.
template <class T>
T Sum(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, std::int32_t>)
    return vx::WrapAdd(a, b);
  else if constexpr (std::is_same_v<T, double>)
    return vx::FAdd(a, b);
  else if constexpr (std::is_same_v<T, std::complex<double>>)
    return {vx::FAdd(a.real(), b.real()), vx::FAdd(a.imag(), b.imag())};
  else
    return a + b;
}

// The nodes of a formula matrix's binomial fill, from the shape alone: a
// leaf in row 0 and column 0, and in every later cell the nodes of the
// two cells it sums and one more. Refused beyond the limit.
void CheckBinomialNodes(int rows, int cols) {
  constexpr std::uint64_t kLimit = MaxFormulaMatrixNodes;
  std::vector<std::uint64_t> above(static_cast<std::size_t>(cols), 1), row(above.size());
  std::uint64_t total = static_cast<std::uint64_t>(cols);
  for (int r = 1; r < rows && total <= kLimit; ++r) {
    row[0] = 1;
    for (std::size_t c = 1; c < row.size(); ++c)
      row[c] = std::min(above[c] + above[c - 1] + 1, kLimit + 1);  // no overflow
    for (std::uint64_t nodes : row) total += nodes;
    above.swap(row);
  }
  if (total > kLimit) throw AException(FormulaMatrixTooLargeMessage);
}

template <class T>
void FillBinomial(Matrix<T>& m, int base) {
  if (m.rows == 0 || m.cols == 0) return;
  if constexpr (kIsFormula<T>) CheckBinomialNodes(m.rows, m.cols);
  T** a = m.table;
  if (m.cols > 1 && base == 1) SetNumber(a[0][1], 1);
  for (int r = 0; r < m.rows; ++r) {
    SetNumber(a[r][0], 1);
    if (r == 0) {
      for (int c = base + 1; c < m.cols; ++c) SetNumber(a[0][c], 0);
    } else {
      for (int c = 1; c < m.cols; ++c) a[r][c] = Sum(a[r - 1][c], a[r - 1][c - 1]);
    }
  }
}

template <class T>
void FillHilbert(Matrix<T>& m, int base) {
  for (int r = 0; r < m.rows; ++r)
    for (int c = 0; c < m.cols; ++c)
      SetNumber(m.table[r][c], vx::FDiv(1.0, static_cast<double>(r + c + 2 * base + 1)));
}

template <class T>
void FillIdentity(Matrix<T>& m) {
  for (int r = 0; r < m.rows; ++r)
    for (int c = 0; c < m.cols; ++c) SetNumber(m.table[r][c], r == c ? 1 : 0);
}

// The broken diagonals: k + 1 one column right and one row down of k,
// wrapping; after every n numbers the next goes one more row down and back
// one column, two rows below the last in its column.
template <class T>
void FillMagicSquare(Matrix<T>& m) {
  if (m.rows != m.cols) throw AException(MagicSquareShapeMessage);
  const int n = m.rows, h = n / 2;
  if (n < 2 || n % 2 == 0) throw AException(MagicSquareOrderMessage);
  int row = h + 1, col = h, cycleRow = row;
  const int count = n * n;
  for (int k = 1; k <= count; ++k) {
    SetNumber(m.table[row][col], k);
    col = (col + 1) % n;
    row = (row + 1) % n;
    if (row == cycleRow) {
      row = (row + 1) % n;
      col = (col + n - 1) % n;
      cycleRow = row;
    }
  }
}

template <class T>
void FillRandom(Matrix<T>& m) {
  vx::CRandSeedFromClock();
  for (int r = 0; r < m.rows; ++r)
    for (int c = 0; c < m.cols; ++c) {
      if constexpr (kIsFormula<T>) {
        throw AException(RandomFormulaMatrixMessage);
      } else if constexpr (std::is_same_v<T, std::int32_t>) {
        m.table[r][c] = vx::CRand31() % 1000;
      } else {
        const double numerator = vx::CRand31() % 1000;
        // A zero draw would divide by zero: the denominator is drawn again.
        int denominator = 0;
        while (denominator == 0) denominator = vx::CRand31() % 1000;
        SetNumber(m.table[r][c], vx::FDiv(numerator, static_cast<double>(denominator)));
      }
    }
}

// The definition translated without substitutions; an empty or blank one
// refused.
Formula Translate(const std::string& text) {
  if (text.find_first_not_of(' ') == std::string::npos) throw AException(NoDefinitionMessage);
  Formula f;
  std::string copy = text;
  ParseFormula(f, copy);
  if (f.root == nullptr) throw AException(NoDefinitionMessage);
  return f;
}

void FillFormulaCells(Matrix<Formula>& m, const std::string& text, int base,
                      const DefinitionSimplification& simplification) {
  NodeBudget held(MaxFormulaMatrixNodes, FormulaMatrixTooLargeMessage);
  for (int r = 0; r < m.rows; ++r)
    for (int c = 0; c < m.cols; ++c) {
      Formula f;
      std::string copy = text;
      ParseFormula(f, copy, U'i', r + base, U'j', c + base);
      if (simplification.on) {
        const std::unique_ptr<Formula> simplified(
            Simplify(f, simplification.mode, simplification.repeat));
        f = std::move(*simplified);
      }
      held.Charge(TreeNodeCount(f.root));
      m.table[r][c] = std::move(f);
    }
}

}  // namespace

template <class T>
void FillStandardMatrix(Matrix<T>& m, int item, int base) {
  switch (item) {
    case BinomialFill:
      FillBinomial(m, base);
      break;
    case HilbertFill:
      FillHilbert(m, base);
      break;
    case IdentityFill:
      FillIdentity(m);
      break;
    case MagicSquareFill:
      FillMagicSquare(m);
      break;
    case RandomFill:
      FillRandom(m);
      break;
    default:
      break;
  }
}

template <class T>
void FillByFormula(Matrix<T>& m, const std::string& text, int base,
                   const DefinitionSimplification& simplification) {
  // Translated whole before any cell changes: an empty text or a syntax
  // error leaves the matrix as it was.
  const Formula definition = Translate(text);
  if constexpr (kIsFormula<T>) {
    FillFormulaCells(m, text, base, simplification);
  } else {
    for (int r = 0; r < m.rows; ++r)
      for (int c = 0; c < m.cols; ++c)
        SetNumber(m.table[r][c], EvaluateCell(definition.root, r + base, c + base));
  }
}

#define VX_FILLS(T)                                                \
  template void FillStandardMatrix<T>(Matrix<T>&, int, int); \
  template void FillByFormula<T>(Matrix<T>&, const std::string&, int, const DefinitionSimplification&);
VX_FILLS(double)
VX_FILLS(std::int32_t)
VX_FILLS(std::complex<double>)
VX_FILLS(Formula)
#undef VX_FILLS
