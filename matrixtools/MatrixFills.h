#pragma once
// The fills of the matrix editor's group "Функция определения": a matrix
// of any size filled in one step, in place, with a standard matrix or with
// a formula of the row number i and the column number j. One instance per
// element type (real, integer, complex, formula).
//
// `base` is the number of the first row and column as the user sees them:
// 0 when rows and columns are numbered from 0, 1 when from 1. It shifts the
// Hilbert segment and the binomial matrix, and is added to the row and
// column given to a formula.
//
// A failure stops a fill: the cells written before it stay (the editor
// shows them only after a fill that succeeds). The refusals below come
// before any cell changes.
#include <cstdint>
#include <string>

#include "values/Matrix.h"

// The items of the list "Стандартная", in their order.
enum StandardFill {
  BinomialFill = 0,     // "Биномиальная"
  HilbertFill = 1,      // "Cегмент Гильберта"
  IdentityFill = 2,     // "Единичная"
  MagicSquareFill = 3,  // "Магический квадрат"
  RandomFill = 4,       // "Случайных элементов"
};

inline constexpr const char* MagicSquareShapeMessage =
    "Для построения магического квадрата число строк должно быть равно числу столбцов";
inline constexpr const char* MagicSquareOrderMessage =
    "Для построения магического квадрата число строк должно быть нечётным";
inline constexpr const char* RandomFormulaMatrixMessage =
    "Матрица случайных элементов не может быть функциональной";
inline constexpr const char* NoDefinitionMessage = "Выражение не задано";

// The standard fill of the item; another item changes nothing.
// - Binomial: row 0 is 1 0 0 ... (numbering from 0) or 1 1 0 ... (from 1),
//   column 0 is 1, and every later cell the sum of the cell above and the
//   cell above-left: C(r, c), or C(r + 1, c) numbering from 1. Formula
//   cells are sum trees of copies of the two cells, not evaluated; a
//   formula matrix that would hold more than MaxFormulaMatrixNodes nodes is
//   refused (FormulaMatrixTooLargeMessage) before any cell changes. A
//   matrix without rows or without columns is left as it is.
// - Hilbert segment: 1 / (r + c + 2 base + 1); integer cells the quotient
//   truncated toward zero.
// - Identity: 1 on the diagonal, 0 elsewhere, any shape.
// - Magic square (odd order): the method of the broken diagonals, starting
//   below the centre; another shape or order is refused with the messages
//   above.
// - Random elements: the runtime's generator seeded from the clock's whole
//   seconds, then per cell, row by row: an integer cell a 31-bit draw
//   modulo 1000; a real (complex: its real part) cell the quotient of two
//   such draws, the denominator drawn again while it is 0; a formula
//   matrix with a cell is refused.
// Real sums and quotients run under the floating-point control settings.
template <class T>
void FillStandardMatrix(Matrix<T>& m, int item, int base);

// How a formula fill simplifies the cells of a formula matrix.
struct DefinitionSimplification {
  bool on = false;          // simplify every cell
  std::uint8_t mode = 0;    // 0 algebraic, 1 function identities
  std::uint8_t repeat = 0;  // repeat the pass until the tree stays
};

// The formula fill with the element-definition text. A text without
// anything but blanks is refused with NoDefinitionMessage.
// - Real, integer and complex matrices: the text is translated once and
//   evaluated for every cell with i = r + base and j = c + base; other
//   letters must be constants. Integer cells take the value truncated
//   toward zero and saturated to 32 bits (NaN gives 0); complex cells take
//   it as their real part.
// - Formula matrices: for every cell the text is translated with i and j
//   replaced by those numbers, other letters staying, and then simplified
//   as `simplification` says. The cell that would take the matrix beyond
//   MaxFormulaMatrixNodes nodes stops the fill with
//   FormulaMatrixTooLargeMessage.
// The translator's and the evaluator's failures pass on unchanged, the
// simplifier's too (its int 0 among them), as do the floating-point and
// integer faults of the evaluation.
template <class T>
void FillByFormula(Matrix<T>& m, const std::string& text, int base,
                   const DefinitionSimplification& simplification);
