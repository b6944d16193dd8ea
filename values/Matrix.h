#pragma once
// The dense matrix value of the typed layer, one template for the four
// element types: DMat (real), IMat (integer, 32-bit wrapping arithmetic),
// CMat (complex) and FMat (formula cells, built with the formula builders
// and never simplified).
//
// Storage is a row table: table[i] is row i, an array of cols cells. A
// matrix is made with all its rows in one block; SwapRows moves row
// pointers within it, and the first row or column edit gives every row its
// own array (row edits then move row pointers, column edits rebuild rows).
// The empty matrix has 0 rows, 0 columns and a null table.
//
// Failures: AException with the program's sentences for shape and
// singularity errors; integer division by zero gives IntegerDivisionFault;
// real and complex arithmetic runs through the checked floating-point
// operations and gives FloatingPointFault where the control word unmasks it.
// Tolerance tests compare the size of a cell (ToDouble: absolute value,
// complex modulus, formula number or 1) with the tolerance's absolute value.
#include <complex>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Formula.h"

// The most cells a matrix may hold, and the most rows or columns.
inline constexpr std::int64_t MaxMatrixCells = 1000000;
// Raises AException "Матрица не может содержать более 1000000 элементов"
// for a shape of more than MaxMatrixCells cells or with a row or column
// count above it. Every construction and growth of a matrix checks the
// shape it ends with before it allocates or changes anything.
void CheckMatrixSize(std::int64_t rows, std::int64_t cols);

// The most tree nodes a formula matrix made by a matrix operation may hold
// over all its cells (the engine's bound on substituted trees). An
// operation on formula matrices whose result would hold more is refused
// with AException FormulaMatrixTooLargeMessage and changes nothing: the
// in-place ones (the row and column operations, *=) check the size they
// end with first; the others (the arithmetic, Eliminate, Inverse) count
// the nodes as they build them and stop at the one beyond the limit,
// freeing what they built.
inline constexpr std::size_t MaxFormulaMatrixNodes = 4000000;
inline constexpr const char* FormulaMatrixTooLargeMessage =
    "Размер матрицы слишком велик для символьных вычислений";

// Told of each row operation of an elimination as it is made (rows
// 0-based): an exchange of rows i and k, and row `target` less `factor`
// times row `source`.
template <class T>
class EliminationSteps {
 public:
  virtual ~EliminationSteps() = default;
  virtual void Exchanged(int i, int k) = 0;
  virtual void Subtracted(int target, int source, const T& factor) = 0;
};

template <class T>
class Matrix {
 public:
  // The empty matrix.
  Matrix() = default;
  // Shapes beyond the cell limit are refused (CheckMatrixSize).
  // rows x cols: real and integer cells 0, complex (0, 0), formula cells
  // empty formulas (no tree).
  Matrix(int rows, int cols);
  // rows x cols, every cell a copy of fill (formula: its own deep copy).
  Matrix(int rows, int cols, const T& fill);
  Matrix(const Matrix& other);
  Matrix(Matrix&& other) noexcept;
  Matrix& operator=(const Matrix& other);
  Matrix& operator=(Matrix&& other) noexcept;
  ~Matrix();

  // Row i (0-based); cell (i, j) is m[i][j].
  T* operator[](int i) { return table[i]; }
  const T* operator[](int i) const { return table[i]; }

  // Shape edits, in place. New cells hold the zero element (formula: the
  // number 0). Arguments are preconditions the callers keep:
  // AddRows/AddCols n >= 0; RemoveRows n <= rows; RemoveCols n <= cols;
  // InsertRow 0 <= i <= rows; InsertCol 0 <= j <= cols; DeleteRow and
  // DeleteCol an existing index. A failed allocation, or a growth beyond
  // the cell limit (CheckMatrixSize), leaves the matrix as it was.
  Matrix& AddRows(int n);
  Matrix& RemoveRows(int n);
  Matrix& AddCols(int n);
  Matrix& RemoveCols(int n);
  Matrix& InsertRow(int i);
  Matrix& InsertCol(int j);
  Matrix& DeleteRow(int i);
  Matrix& DeleteCol(int j);

  // Element-wise arithmetic (a scalar on the right).
  Matrix operator+(const T& s) const;
  Matrix operator-(const T& s) const;
  Matrix operator*(const T& s) const;
  // Real and complex: every cell times the reciprocal of s, computed once;
  // integer: the truncating quotient of every cell; formula: cell * (1 / s).
  Matrix operator/(const T& s) const;
  Matrix operator-() const;
  // Every cell := cell * s; returns this matrix.
  Matrix& operator*=(const T& s);

  // Shapes must agree: "Матрицы не совпадают. Операция сложения
  // неприменима" / "... вычитания неприменима".
  Matrix operator+(const Matrix& b) const;
  Matrix operator-(const Matrix& b) const;
  // cols must equal b.rows: "Число столбцов левой матрицы не равно числу
  // строк правой. Операция умножения неприменима".
  Matrix operator*(const Matrix& b) const;
  // this * b.Inverse(ComparisonTolerance).
  Matrix operator/(const Matrix& b) const;

  // True when no cell differs by more than ComparisonTolerance (formula
  // cells: structurally equal trees). Shapes must agree: "Матрицы не
  // совпадают. Операция сравнения неприменима".
  bool operator==(const Matrix& b) const;

  // Square matrices only: "Число столбцов матрицы не совпадает с числом
  // строк. Вычисление определителя невозможно". The 0 x 0 determinant is 1.
  // A real or complex matrix of whole numbers below 2^53 in size up to
  // order vx::exact::kExactOrder has it computed exactly and rounded once
  // (values/ExactWhole.h), and so have its minors and cofactors; above that
  // order a singular one has the determinant exactly 0
  // (values/ExactSingularity.h). Real and complex determinants carry their
  // exponent apart on the way: infinite only beyond the range of double.
  // Formula matrices above 8 x 8 are refused (the result would not fit in
  // memory), with the determinant, minors, cofactors and the inverse.
  T Determinant() const;
  // Determinant without row i and column j (0 <= i < rows, 0 <= j < cols).
  T Minor(int i, int j) const;
  // (-1)^(i+j) * Minor(i, j).
  T Cofactor(int i, int j) const;
  // Exchanges rows i and j in place: "Недопустимый номер строки" for an
  // index outside the rows.
  void SwapRows(int i, int j);
  // Gaussian elimination on a copy: triangular form, or with
  // triangularOnly false also the backward pass to diagonal form. Pivots
  // are not scaled; a column without a usable pivot is skipped. A diagonal
  // cell is a pivot when its size is at least the tolerance's magnitude, a
  // cell below it replaces it when its size is above; a real or complex
  // cell must also not be 0, or numerically 0, by the rule of the source's
  // cells (Pivots in Matrix.cpp): exactly for whole numbers and binary
  // fractions (up to vx::exact::kExactOrder rows and columns a matrix of
  // whole numbers has every cell of its form exact, rounded once), by the
  // sizes of the terms that formed a candidate for other cells. The last
  // row's diagonal cell, which no forward step takes, is tested in the same
  // way. `steps`, when given, is told of every row operation.
  Matrix Eliminate(double tolerance, bool triangularOnly, EliminationSteps<T>* steps = nullptr) const;
  // Square matrices only: "Невозможно транспонировать матрицу, у которой
  // число строк не равно числу столбцов".
  Matrix Transpose() const;
  // The determinant's message; "Обратная матрица не существует, т.к.
  // определитель исходной равен нулю" when the determinant's size is below
  // the tolerance, and for a singular real or complex matrix of whole
  // numbers; integer matrices whose determinant is not +-1: "Обратная
  // матрица не является целочисленной, т.к. определитель исходной не равен
  // ±1". The inverse of a regular whole-number matrix up to order
  // vx::exact::kExactOrder is computed exactly, each cell rounded once.
  Matrix Inverse(double tolerance) const;

  int rows = 0;
  int cols = 0;
  T** table = nullptr;

 private:
  struct NoFill {};
  // rows x cols whose real, integer and complex cells are not set: for
  // results that set every cell.
  Matrix(int rows, int cols, NoFill);
  void Allocate(bool fill);
  bool InBlock(const T* row) const;
  void FreeRow(T* row) noexcept;
  void DropBlock() noexcept;
  void FreeStorage() noexcept;

  // The cells allocated with the matrix; rows added later have their own.
  T* block_ = nullptr;
  std::size_t blockSize_ = 0;

  friend struct MatrixStorage;
};

// A real or complex value held as mantissa * 2^exponent, so that it
// neither overflows nor underflows where its value does: the determinant
// of DeterminantParts. The mantissa is 0, a value that is not finite (with
// the exponent 0), or any finite value; a value that never needed an
// exponent has it 0 and is its own mantissa. Instantiated for double and
// std::complex<double>.
template <class E>
struct ScaledValue {
  ScaledValue(E value = E(0.0)) : mantissa(value) {}
  ScaledValue(E m, long e) : mantissa(m), exponent(e) {}
  // mantissa * 2^exponent, each part rounded once in the rounding mode in
  // force: +-infinity only beyond the range of double (a part that
  // overflows takes the infinity of its own sign), 0 only below it; the
  // overflow fault is raised (FloatingPointFault) where the control word
  // unmasks it, and only then.
  E Value() const;
  // The size mantissa * 2^exponent as a long double (the modulus of a
  // complex value), which holds every such value: what a tolerance is
  // compared with.
  long double Size() const;

  E mantissa;
  long exponent = 0;
};

// The determinant of a square real or complex matrix as Determinant gives
// it (Determinant() == DeterminantParts(m).Value()), with its exponent held
// apart: its mantissa and exponent stay finite however far the value lies
// beyond the range of double, as long as the cells are finite. The
// determinant's message for a matrix that is not square.
template <class E>
ScaledValue<E> DeterminantParts(const Matrix<E>& m);

// a / b, rounded once as the division of the two values would be when both
// lie in the range of double: finite whenever the quotient is, however far
// a and b lie beyond that range; checked against the control word as that
// division is (a zero b divides by zero).
template <class E>
E Quotient(const ScaledValue<E>& a, const ScaledValue<E>& b);

// Cramer's rule over a square real or complex matrix a: where its
// determinant is computed exactly (see Matrix::Determinant) and b holds
// whole numbers below 2^53 too, the solution of a x = b, exact and rounded
// once; nothing otherwise (the caller divides the determinants).
template <class E>
std::optional<std::vector<E>> ExactSolution(const Matrix<E>& a, const std::vector<E>& b);

// The cofactors and the inverse of a square real or complex matrix of whole
// numbers below 2^53 up to order vx::exact::kExactOrder, exactly, each cell
// rounded once; nothing for any other matrix, or a singular one.
template <class E>
struct ExactAdjugate {
  Matrix<E> cofactors, inverse;
};
template <class E>
std::optional<ExactAdjugate<E>> ExactCofactors(const Matrix<E>& a);

// The nodes of all the cells' trees.
std::size_t FormulaNodes(const Matrix<Formula>& m);

// The memory a matrix holds, about: its row table and cells and, for
// formula cells, their trees' nodes.
template <class T>
std::size_t MatrixBytes(const Matrix<T>& m);

// Row and column operations, in place, with the cell arithmetic of the
// element type (real and complex checked against the control word,
// integer wrapping, formula cells built as trees: a '+' node over the old
// target and a '*' node over a copy of the source cell and a copy of the
// factor; a '*' node over the old cell and a copy of the factor). Each
// refuses its indexes with AException before it changes anything:
// - AddRowMultiple: row target += row source * factor; "Целевой строки с
//   указанным номером не существует", then "Исходной строки с указанным
//   номером не существует";
// - AddColumnMultiple: the same on columns ("Целевого столбца ...",
//   "Исходного столбца ...");
// - MultiplyRow, MultiplyColumn: every cell of the row (column) times the
//   factor; the target messages above;
// - SwapColumns: "Недопустимый номер столбца" (SwapRows is the member).
// A target equal to the source is allowed.
template <class T>
void AddRowMultiple(Matrix<T>& m, int target, int source, const T& factor);
template <class T>
void AddColumnMultiple(Matrix<T>& m, int target, int source, const T& factor);
template <class T>
void MultiplyRow(Matrix<T>& m, int target, const T& factor);
template <class T>
void MultiplyColumn(Matrix<T>& m, int target, const T& factor);
template <class T>
void SwapColumns(Matrix<T>& m, int i, int j);

using DMat = Matrix<double>;
using IMat = Matrix<int>;
using CMat = Matrix<std::complex<double>>;
using FMat = Matrix<Formula>;

// Defined and instantiated in Matrix.cpp for the four element types only.
extern template class Matrix<double>;
extern template class Matrix<int>;
extern template class Matrix<std::complex<double>>;
extern template class Matrix<Formula>;
