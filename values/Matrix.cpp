#include "values/Matrix.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Globals.h"
#include "engine/SizeGuard.h"
#include "engine/Text.h"
#include "platform/AException.h"
#include "platform/CheckedComplex.h"
#include "platform/FloatControl.h"
#include "platform/IntOps.h"
#include "values/ExactElimination.h"
#include "values/ExactSingularity.h"
#include "values/ExactWhole.h"
#include "values/Kernels.h"

// Results whose every cell the algebra sets: made without setting them.
struct MatrixStorage {
  template <class T>
  static Matrix<T> Unfilled(int rows, int cols) {
    return Matrix<T>(rows, cols, typename Matrix<T>::NoFill{});
  }
  // A square matrix over cells allocated with new T[n * n], which it takes
  // over; rows[i] (a cell of that block) is its row i.
  template <class T>
  static Matrix<T> Adopt(int n, std::unique_ptr<T[]>& cells, T* const* rows) {
    Matrix<T> m;
    m.table = new T*[static_cast<std::size_t>(n)];
    for (int i = 0; i < n; ++i) m.table[i] = rows[i];
    m.rows = m.cols = n;
    m.blockSize_ = static_cast<std::size_t>(n) * n;
    m.block_ = cells.release();
    return m;
  }
};

namespace {

using Complex = std::complex<double>;

const char kSumShape[] = "Матрицы не совпадают. Операция сложения неприменима";
const char kDifferenceShape[] = "Матрицы не совпадают. Операция вычитания неприменима";
const char kProductShape[] =
    "Число столбцов левой матрицы не равно числу строк правой. Операция умножения неприменима";
const char kComparisonShape[] = "Матрицы не совпадают. Операция сравнения неприменима";
const char kNotSquare[] =
    "Число столбцов матрицы не совпадает с числом строк. Вычисление определителя невозможно";
const char kBadRow[] = "Недопустимый номер строки";
const char kTransposeShape[] =
    "Невозможно транспонировать матрицу, у которой число строк не равно числу столбцов";
const char kSingular[] = "Обратная матрица не существует, т.к. определитель исходной равен нулю";
const char kNotUnimodular[] =
    "Обратная матрица не является целочисленной, т.к. определитель исходной не равен ±1";
constexpr const char* kTooLargeForFormulas = FormulaMatrixTooLargeMessage;
const char kTooManyCells[] = "Матрица не может содержать более 1000000 элементов";

// Up to this order numeric determinants, minors, cofactors and inverses use
// the cofactor expansion; larger ones use elimination (O(n^3), not O(n!)).
constexpr int kExpansionOrder = 6;
// Largest formula matrix whose determinant, minors, cofactors or inverse
// are built: the expanded tree of order n has about e * n! * 5 nodes, and
// the inverse holds n^2 copies of the determinant.
constexpr int kFormulaOrder = 8;

template <class T>
constexpr bool kIsFormula = std::is_same_v<T, Formula>;
template <class T>
constexpr bool kIsInteger = std::is_same_v<T, int>;
template <class T>
constexpr bool kIsFloating = std::is_same_v<T, double> || std::is_same_v<T, Complex>;

// ---------------------------------------------------------------- cells
//
// The arithmetic of one cell, per element type. Real and complex operations
// are checked against the floating-point control word (the complex ones are
// the evaluators' own, from platform/CheckedComplex.h); integer ones wrap;
// formula ones build nodes over copies of their operands (or over the
// operands themselves when they are handed over as rvalues).

void SetZero(double& x) { x = 0.0; }
void SetZero(int& x) { x = 0; }
void SetZero(Complex& x) { x = Complex(0.0, 0.0); }
void SetZero(Formula& x) { x = 0.0; }

// The number +1 or -1 as an element.
template <class T>
T Unit(int sign) {
  if constexpr (kIsFormula<T>) {
    Formula f;
    f = static_cast<double>(sign);
    return f;
  } else if constexpr (std::is_same_v<T, Complex>) {
    return Complex(sign, 0.0);
  } else {
    return static_cast<T>(sign);
  }
}

double Add(double a, double b) { return vx::FAdd(a, b); }
int Add(int a, int b) { return vx::WrapAdd(a, b); }
Complex Add(Complex a, Complex b) { return vx::CAdd(a, b); }

double Sub(double a, double b) { return vx::FSub(a, b); }
int Sub(int a, int b) { return vx::WrapSub(a, b); }
Complex Sub(Complex a, Complex b) { return vx::CSub(a, b); }

double Mul(double a, double b) { return vx::FMul(a, b); }
int Mul(int a, int b) { return vx::WrapMul(a, b); }
Complex Mul(Complex a, Complex b) { return vx::CMul(a, b); }

double Div(double a, double b) { return vx::FDiv(a, b); }
int Div(int a, int b) { return vx::CheckedDiv(a, b); }
Complex Div(Complex a, Complex b) { return vx::CDiv(a, b); }

double Neg(double a) { return -a; }
int Neg(int a) { return vx::WrapNeg(a); }
Complex Neg(Complex a) { return {-a.real(), -a.imag()}; }

// A binary node over two trees that the result takes over.
Formula Join(Formula&& a, Formula&& b, char32_t op) {
  Formula out;
  out.root = new BinOperator(a.root, b.root, op);
  a.root = nullptr;
  b.root = nullptr;
  return out;
}

// Formula cells: copies of lvalue operands, the operands themselves when
// both are handed over.
Formula Add(const Formula& a, const Formula& b) { return a + b; }
Formula Add(Formula&& a, Formula&& b) { return Join(std::move(a), std::move(b), U'+'); }
Formula Sub(const Formula& a, const Formula& b) { return a - b; }
Formula Sub(Formula&& a, Formula&& b) { return Join(std::move(a), std::move(b), U'-'); }
Formula Mul(const Formula& a, const Formula& b) { return a * b; }
Formula Mul(Formula&& a, Formula&& b) { return Join(std::move(a), std::move(b), U'*'); }
Formula Div(const Formula& a, const Formula& b) { return a / b; }
Formula Neg(const Formula& a) { return -a; }

// The size of a cell in tolerance tests: |real|, |integer|, the modulus of
// a complex value, |number| of a formula that is one number and 1 for any
// other formula.
template <class T>
long double Size(const T& x) {
  return std::fabs(ToDouble(x));
}

// Equality of two cells within the tolerance; formula cells are equal when
// their trees are.
template <class T>
bool CellsEqual(const T& a, const T& b, long double tolerance) {
  if constexpr (kIsFormula<T>) {
    return TreesEqual(a.root, b.root);
  } else {
    return !(Size(Sub(a, b)) > tolerance);
  }
}

// True when a checked rerun could raise a fault: one of the emulated
// invalid, zero-divide and overflow masks is off.
bool FaultsUnmasked() {
  constexpr std::uint8_t kFaults = vx::FpInvalid | vx::FpZeroDivide | vx::FpOverflow;
  return (vx::GetExceptionMask() & kFaults) != kFaults;
}

// ---------------------------------------------------------------- formula sizes

std::size_t TreeNodes(const Formula& f) { return TreeNodeCount(f.root); }
// Numeric cells hold no nodes.
template <class T>
std::size_t TreeNodes(const T&) {
  return 0;
}

// While it lives, the formula nodes made (and not yet freed again) on this
// thread are counted: the node beyond MaxFormulaMatrixNodes stops the
// operation, and what it built is freed as the exception passes. For the
// results whose size is not known before they are built. Nothing is
// counted for the numeric types.
template <class T>
class ResultBudget {
 public:
  ResultBudget() {
    if constexpr (kIsFormula<T>) build_.emplace(MaxFormulaMatrixNodes, kTooLargeForFormulas);
  }

 private:
  std::optional<TreeBuild> build_;
};

// Refuses a formula matrix of `held` and `added` nodes beyond the limit.
void CheckFormulaGrowth(std::size_t held, std::size_t added) {
  if (held > MaxFormulaMatrixNodes || added > MaxFormulaMatrixNodes - held)
    throw AException(kTooLargeForFormulas);
}

template <class T>
std::size_t Cells(const Matrix<T>& m) {
  return static_cast<std::size_t>(m.rows) * static_cast<std::size_t>(m.cols);
}

// A formula matrix made of every cell op s: per cell its copy, a copy of
// s and `extra` nodes more.
template <class T>
void CheckScalarResult(const Matrix<T>& m, const T& s, std::size_t extra) {
  if constexpr (kIsFormula<T>) CheckFormulaGrowth(FormulaNodes(m), Cells(m) * (TreeNodes(s) + extra));
}

// A formula matrix made of a op b cell by cell: copies of both and a node.
template <class T>
void CheckCellwiseResult(const Matrix<T>& a, const Matrix<T>& b) {
  if constexpr (kIsFormula<T>) CheckFormulaGrowth(FormulaNodes(a), FormulaNodes(b) + Cells(a));
}

// ---------------------------------------------------------------- storage

template <class T>
T* NewRow(int n) {
  return new T[static_cast<std::size_t>(n)]();
}

// Rows under construction: freed with their table unless released.
template <class T>
class RowSet {
 public:
  explicit RowSet(int n) : n_(n), rows_(n > 0 ? new T*[static_cast<std::size_t>(n)]() : nullptr) {}
  RowSet(const RowSet&) = delete;
  RowSet& operator=(const RowSet&) = delete;
  ~RowSet() {
    if (!rows_) return;
    for (int i = 0; i < n_; ++i) delete[] rows_[i];
    delete[] rows_;
  }
  T*& operator[](int i) { return rows_[i]; }
  // Hands over the table with its rows.
  T** Release() noexcept {
    T** r = rows_;
    rows_ = nullptr;
    return r;
  }

 private:
  int n_;
  T** rows_;
};

// A new row of n zero cells.
template <class T>
T* NewZeroRow(int n) {
  T* row = NewRow<T>(n);
  try {
    for (int k = 0; k < n; ++k) SetZero(row[k]);
  } catch (...) {
    delete[] row;
    throw;
  }
  return row;
}

// ---------------------------------------------------------------- expansion

// Cofactor expansion along the first column over row views: views[r] points
// at the first cell of row r still in play. Each level keeps one list of
// views; no cell is copied.
template <class T>
T ExpandDeterminant(const T* const* views, int m) {
  if (m == 1) return views[0][0];
  std::vector<const T*> rest(static_cast<std::size_t>(m - 1));
  T sum;
  SetZero(sum);
  for (int i = 0; i < m; ++i) {
    for (int r = 0, s = 0; r < m; ++r)
      if (r != i) rest[static_cast<std::size_t>(s++)] = views[r] + 1;
    T minor = ExpandDeterminant(rest.data(), m - 1);
    T term = Mul(Mul(Unit<T>(i % 2 == 0 ? 1 : -1), views[i][0]), std::move(minor));
    sum = Add(std::move(sum), std::move(term));
  }
  return sum;
}

// ---------------------------------------------------------------- elimination kernels
//
// Real and complex matrices above kExpansionOrder are eliminated on a
// contiguous copy with partial pivoting. The kernels first run with raw
// arithmetic (which vectorises); only when the copy or the result holds a
// value that is not finite, and the control word unmasks a fault, they run
// again with the checked operations, which raise the fault the raw run
// would have raised, or give the same values.

using vx::kernels::RawOps;

struct CheckedOps {
  static double Sub(double a, double b) { return vx::FSub(a, b); }
  static double Mul(double a, double b) { return vx::FMul(a, b); }
  static double Div(double a, double b) { return vx::FDiv(a, b); }
  static Complex Sub(Complex a, Complex b) { return vx::CSub(a, b); }
  static Complex Mul(Complex a, Complex b) { return vx::CMul(a, b); }
  static Complex Div(Complex a, Complex b) { return vx::CDiv(a, b); }
};

bool IsFinite(double x) { return std::isfinite(x); }
bool IsFinite(Complex z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }
double Magnitude(double x) { return std::fabs(x); }
double Magnitude(Complex z) { return std::abs(z); }
// The sum of the parts' sizes (at least the modulus), and the larger
// part's size (at most the modulus).
double PartsSize(double x) { return std::fabs(x); }
double PartsSize(Complex z) { return std::fabs(z.real()) + std::fabs(z.imag()); }
double LargerPart(double x) { return std::fabs(x); }
double LargerPart(Complex z) { return std::max(std::fabs(z.real()), std::fabs(z.imag())); }

// ---------------------------------------------------------------- values with an exponent of their own
//
// A determinant is a product of many factors (pivots, or cells in the
// expansion), which may leave the range of double on the way though the
// value does not. It is carried as a mantissa and an exponent: scaling by
// a power of two is exact, and commutes with every rounding, as long as
// the values stay in the normal range; so a value that never leaves it
// keeps its bits, and one that would have left it is now right.

template <class E>
bool IsFinite(const ScaledValue<E>& x) {
  return IsFinite(x.mantissa);
}
template <class E>
long double Size(const ScaledValue<E>& x) {
  return x.Size();
}

// x 2^k, part by part: exact where the result is normal.
double ScaleBy(double x, int k) { return std::scalbn(x, k); }
Complex ScaleBy(Complex z, int k) { return {std::scalbn(z.real(), k), std::scalbn(z.imag(), k)}; }

// The binary exponent of the larger part of a finite value other than 0.
int ExponentOf(double x) { return std::ilogb(x); }
int ExponentOf(Complex z) { return std::ilogb(std::max(std::fabs(z.real()), std::fabs(z.imag()))); }
bool IsZero(double x) { return x == 0; }
bool IsZero(Complex z) { return z.real() == 0 && z.imag() == 0; }

// x 2^e rounded once in the rounding mode in force; a result beyond the
// range of double overflows as a checked product does.
double ScaleBack(double x, long e) {
  if (e == 0 || x == 0 || !std::isfinite(x)) return x;
  const int k = std::ilogb(x);
  const long t = k + e;
  if (t >= DBL_MIN_EXP - 1 && t < DBL_MAX_EXP) return std::scalbn(x, static_cast<int>(e));
  // Outside the normal range: one checked product of two normal factors
  // (the exponents beyond +-2000 give the same overflow or underflow).
  const int target = static_cast<int>(std::clamp(t, -2000L, 2000L)), half = target / 2;
  return vx::FMul(std::scalbn(std::scalbn(x, -k), target - half), std::scalbn(1.0, half));
}
Complex ScaleBack(Complex z, long e) { return {ScaleBack(z.real(), e), ScaleBack(z.imag(), e)}; }

// Products whose factors' exponents add up to at most this in size stay in
// the normal range.
constexpr int kProductReach = 1000;

// The running product of an elimination's pivots, with an exponent of its
// own. While the product and the next pivot multiply within the normal
// range they are multiplied as they are, so that a product that never
// leaves the range is the plain one; otherwise both are first brought to
// the exponent 0. Pivots that are 0 or not finite are multiplied in
// directly (with Ops: the checked rerun raises the fault they raise).
template <class E>
class PivotProduct {
 public:
  template <class Ops>
  void Times(E pivot) {
    if (IsFinite(mantissa_) && IsFinite(pivot) && !IsZero(mantissa_) && !IsZero(pivot)) {
      const int a = ExponentOf(mantissa_), b = ExponentOf(pivot);
      if (a + b > kProductReach || a + b < -kProductReach) {
        mantissa_ = ScaleBy(mantissa_, -a);
        pivot = ScaleBy(pivot, -b);
        exponent_ += a + b;
      }
    }
    mantissa_ = Ops::Mul(mantissa_, pivot);
  }
  // The determinant: the product, negated for an odd number of exchanges.
  ScaledValue<E> Result(bool negate) const { return {negate ? -mantissa_ : mantissa_, exponent_}; }

 private:
  E mantissa_ = E(1.0);
  long exponent_ = 0;
};

// The expansion of a real or complex matrix of order 2 ... kExpansionOrder
// with each row first scaled by a power of two, the result carrying their
// product as its exponent: each row's largest part becomes about
// 2^(1000 / n), so that no term or sum can overflow, unless that would take
// the row's smallest part below the normal range (only a row whose parts'
// sizes differ by more than about 2^(1022 - 1000 / n) is scaled less).
// Cells that are not finite keep the plain expansion.
template <class E>
ScaledValue<E> ScaledExpansion(const E* const* views, int n) {
  if (n <= 1) return ExpandDeterminant(views, n);
  const int top = (kProductReach - 10) / n - 1;
  std::array<int, kExpansionOrder> shift{};
  for (int i = 0; i < n; ++i) {
    int lo = DBL_MAX_EXP, hi = DBL_MIN_EXP - 60;
    for (int j = 0; j < n; ++j) {
      const E x = views[i][j];
      if (!IsFinite(x)) return ExpandDeterminant(views, n);
      for (const double part : {std::real(x), std::imag(x)})
        if (part != 0) {
          lo = std::min(lo, std::ilogb(part));
          hi = std::max(hi, std::ilogb(part));
        }
    }
    if (lo <= hi) shift[static_cast<std::size_t>(i)] = std::min(hi - top, lo - (DBL_MIN_EXP - 1));
  }
  std::array<E, kExpansionOrder * kExpansionOrder> cells;
  std::array<const E*, kExpansionOrder> rows;
  long exponent = 0;
  for (int i = 0; i < n; ++i) {
    const int k = shift[static_cast<std::size_t>(i)];
    E* row = cells.data() + static_cast<std::size_t>(i) * n;
    for (int j = 0; j < n; ++j) row[j] = ScaleBy(views[i][j], -k);
    rows[static_cast<std::size_t>(i)] = row;
    exponent += k;
  }
  return {ExpandDeterminant(rows.data(), n), exponent};
}

// The threads an elimination of order n, its copy and its scans are
// spread over: from about n = 250 (below, the inverse's panels are too
// small to share).
int EliminationThreads(int n) { return vx::kernels::ThreadsFor(static_cast<double>(n) * n * n / 2); }

// f(i0, i1) over blocks of the rows [0, n) of a square matrix, spread as
// its elimination is (copies and scans of a large matrix would otherwise
// be left to one thread).
template <class F>
void ForRowBlocks(int n, F f) {
  const int threads = EliminationThreads(n);
  if (threads <= 1) return f(0, n);
  const int blocks = std::min(n, 4 * threads);
  vx::kernels::RunTasks(blocks, threads, [&](int t) {
    f(static_cast<int>(static_cast<long>(n) * t / blocks), static_cast<int>(static_cast<long>(n) * (t + 1) / blocks));
  });
}

// A square matrix copied into one contiguous block, addressed through row
// pointers so that row exchanges move pointers only. The block is not
// cleared before the copy, which would cost as much again.
template <class E>
struct Work {
  explicit Work(const Matrix<E>& m)
      : n(m.rows), cells(new E[static_cast<std::size_t>(n) * n]), row(static_cast<std::size_t>(n)) {
    ForRowBlocks(n, [&](int i0, int i1) {
      for (int i = i0; i < i1; ++i) {
        row[static_cast<std::size_t>(i)] = cells.get() + static_cast<std::size_t>(i) * n;
        std::copy(m.table[i], m.table[i] + n, row[static_cast<std::size_t>(i)]);
      }
    });
  }
  bool AllFinite() const {
    std::atomic<bool> finite{true};
    ForRowBlocks(n, [&](int i0, int i1) {
      const E* c = cells.get();
      for (std::size_t k = static_cast<std::size_t>(i0) * n; k < static_cast<std::size_t>(i1) * n; ++k)
        if (!IsFinite(c[k])) {
          finite.store(false, std::memory_order_relaxed);
          return;
        }
    });
    return finite.load(std::memory_order_relaxed);
  }
  E** Rows() { return row.data(); }

  int n;
  std::unique_ptr<E[]> cells;
  std::vector<E*> row;
};

// The row exchanges of a Gauss-Jordan inversion become column exchanges of
// the inverse, undone in reverse order; one row at a time, for the cache.
template <class T>
void UndoColumnExchanges(T* const* a, int rows, int n, const std::vector<int>& exchanged) {
  for (int i = 0; i < rows; ++i)
    for (int k = n - 1; k >= 0; --k) std::swap(a[i][k], a[i][exchanged[static_cast<std::size_t>(k)]]);
}

// target[k] -= f * source[k] for k in [from, to): raw real cells at the
// vectors' width; complex and checked cells one after another, here, so
// that their operands keep the order (and a NaN its sign) they always had.
template <class Ops, class E>
inline void SubtractMultiple(E* __restrict target, const E* __restrict source, E f, int from, int to) {
  if constexpr (std::is_same_v<Ops, RawOps> && std::is_same_v<E, double>) {
    vx::kernels::SubtractMultiple(target, source, f, from, to);
  } else {
    for (int k = from; k < to; ++k) target[k] = Ops::Sub(target[k], Ops::Mul(f, source[k]));
  }
}

// The index in [from, to) of the largest magnitude of cell(i), the first
// of equal ones.
template <class Cell>
int FirstLargest(int from, int to, Cell cell) {
  int p = from;
  double best = Magnitude(cell(from));
  for (int i = from + 1; i < to; ++i) {
    const double v = Magnitude(cell(i));
    if (v > best) {
      best = v;
      p = i;
    }
  }
  return p;
}

// Row with the largest pivot magnitude in column k from row k down.
template <class E>
int PivotRow(E** a, int n, int k) {
  return FirstLargest(k, n, [&](int i) { return a[i][k]; });
}

// LU elimination with partial pivoting, in place; returns the determinant
// (the product of the pivots, negated for an odd number of exchanges).
template <class Ops, class E>
ScaledValue<E> LuDeterminant(E** a, int n) {
  PivotProduct<E> det;
  bool negate = false;
  for (int k = 0; k < n; ++k) {
    const int p = PivotRow(a, n, k);
    if (Magnitude(a[p][k]) == 0.0) return E(0.0);  // a zero column: singular
    if (p != k) {
      std::swap(a[p], a[k]);
      negate = !negate;
    }
    const E pivot = a[k][k];
    det.template Times<Ops>(pivot);
    for (int i = k + 1; i < n; ++i) {
      const E f = Ops::Div(a[i][k], pivot);
      a[i][k] = f;
      SubtractMultiple<Ops>(a[i], a[k], f, k + 1, n);
    }
  }
  return det.Result(negate);
}

// Gauss-Jordan inversion with partial pivoting, in place; returns the
// determinant, exactly 0 once a column has no nonzero pivot (the caller then
// refuses the matrix; only a zero tolerance lets it divide by that pivot as
// the cofactor formula would divide by the zero determinant). The row
// exchanges of the source become column exchanges of its inverse, undone
// at the end in reverse order.
template <class Ops, class E>
ScaledValue<E> GaussJordan(E** a, int n) {
  std::vector<int> exchanged(static_cast<std::size_t>(n));
  PivotProduct<E> det;
  bool negate = false, singular = false;
  const E one = E(1.0);
  for (int k = 0; k < n; ++k) {
    const int p = PivotRow(a, n, k);
    singular = singular || Magnitude(a[p][k]) == 0.0;
    exchanged[static_cast<std::size_t>(k)] = p;
    if (p != k) {
      std::swap(a[p], a[k]);
      negate = !negate;
    }
    const E pivot = a[k][k];
    det.template Times<Ops>(pivot);
    // Other rows first, with the pivot row as it is: a row equal to it
    // (factor 1) becomes exactly zero. Column k then takes -factor, the
    // column of the inverse.
    E* rk = a[k];
    for (int i = 0; i < n; ++i) {
      if (i == k) continue;
      const E f = Ops::Div(a[i][k], pivot);
      SubtractMultiple<Ops>(a[i], rk, f, 0, n);
      a[i][k] = -f;
    }
    for (int j = 0; j < n; ++j) rk[j] = Ops::Div(rk[j], pivot);
    rk[k] = Ops::Div(one, pivot);
  }
  UndoColumnExchanges(a, n, n, exchanged);
  if (singular) return E(0.0);
  return det.Result(negate);
}

// Panels of this many columns in the blocked eliminations.
constexpr int kPanel = 32;

// One panel's update in the blocked eliminations is spread over threads
// as tasks: the pivot rows' steps by slices of columns, then the other
// rows' products by blocks of rows and chunks of columns (multiples of
// every kernel's tile, so no task has an edge tile but the last).
constexpr int kChunkColumns = 240;
constexpr int kBlockRows = 120;
constexpr int kSliceColumns = 48;
// A panel's update is spread from an eighth of the products a lone product
// needs: its tasks are many, and the workers are still awake from the
// panel before.
constexpr double kPanelSpread = 8;

// Runs one panel's update as tasks on up to `threads` threads: over the
// columns `next` (the next panel's, possibly none) and then `columns`,
// pivotRows(c0, c1) by slices of columns, then product(r0, r1, c0, c1) by
// blocks of the row ranges `rows` and chunks of those columns; and
// factor() (the next panel's elimination) as soon as the next panel's
// columns are done. Tasks start in this order; a product waits for the
// slices of its chunk and factor() for the next panel's products, all of
// which have started before it.
void RunPanelUpdate(int threads, std::array<int, 2> next, std::initializer_list<std::array<int, 2>> columns,
                    std::initializer_list<std::array<int, 2>> rows,
                    const std::function<void(int c0, int c1)>& pivotRows,
                    const std::function<void(int r0, int r1, int c0, int c1)>& product,
                    const std::function<void()>& factor) {
  enum class Kind { Slice, Block, Factor };
  struct Task {
    Kind kind;
    int r0, r1, c0, c1;
    std::size_t chunk;
  };
  const bool spread = threads > 1;
  const bool hasNext = next[1] > next[0];
  std::vector<std::array<int, 2>> chunks;
  if (hasNext) chunks.push_back(next);
  for (const auto& range : columns)
    for (int c = range[0]; c < range[1]; c += kChunkColumns) chunks.push_back({c, std::min(range[1], c + kChunkColumns)});
  // The tasks, and the slices of each chunk not yet done and the next
  // panel's blocks.
  std::vector<Task> tasks;
  std::vector<std::atomic<int>> slicesLeft(chunks.size());
  std::atomic<int> nextBlocksLeft{0};
  for (std::size_t k = 0; k < chunks.size(); ++k) {
    const auto [c0, c1] = chunks[k];
    const int slice = spread ? kSliceColumns : c1 - c0;
    for (int c = c0; c < c1; c += slice) {
      tasks.push_back({Kind::Slice, 0, 0, c, std::min(c1, c + slice), k});
      slicesLeft[k].fetch_add(1, std::memory_order_relaxed);
    }
    for (const auto& range : rows)
      for (int r = range[0]; r < range[1]; r = spread ? r + kBlockRows : range[1]) {
        tasks.push_back({Kind::Block, r, spread ? std::min(range[1], r + kBlockRows) : range[1], c0, c1, k});
        if (hasNext && k == 0) nextBlocksLeft.fetch_add(1, std::memory_order_relaxed);
      }
    if (hasNext && k == 0) tasks.push_back({Kind::Factor, 0, 0, 0, 0, k});
  }
  auto awaitZero = [](const std::atomic<int>& left) {
    while (left.load(std::memory_order_acquire) > 0) std::this_thread::yield();
  };
  auto run = [&](int index) {
    const Task& t = tasks[static_cast<std::size_t>(index)];
    switch (t.kind) {
      case Kind::Slice:
        pivotRows(t.c0, t.c1);
        slicesLeft[t.chunk].fetch_sub(1, std::memory_order_release);
        break;
      case Kind::Block:
        awaitZero(slicesLeft[t.chunk]);
        product(t.r0, t.r1, t.c0, t.c1);
        if (hasNext && t.chunk == 0) nextBlocksLeft.fetch_sub(1, std::memory_order_release);
        break;
      case Kind::Factor:
        awaitZero(nextBlocksLeft);
        factor();
        break;
    }
  };
  const int count = static_cast<int>(tasks.size());
  if (threads <= 1) {
    for (int index = 0; index < count; ++index) run(index);
  } else {
    vx::kernels::RunTasks(count, threads, run);
  }
}

// Each thread's space for the panels it works on (kept, as fresh pages
// would cost more than the copy); two at a time.
template <class E>
E* PanelStore(int count, int which = 0) {
  thread_local std::vector<E> store[2];
  std::vector<E>& s = store[which];
  if (s.size() < static_cast<std::size_t>(count)) s.resize(static_cast<std::size_t>(count));
  return s.data();
}

// The columns [k0, k0 + w) of rows [r0, n), copied column by column: a
// panel's steps then run down its columns with the vector kernels, where
// along the rows each step would be a short run for every row.
template <class E>
struct PanelColumns {
  // Rows are copied eight at a time, so that each column takes whole
  // cache lines.
  PanelColumns(E* const* a, int n, int r0, int k0, int w) : m(n - r0), cells(PanelStore<E>(m * w)) {
    constexpr int kLine = 64 / sizeof(double);
    for (int i0 = 0; i0 < m; i0 += 8) {
      const int rows = std::min(8, m - i0);
      // The rows were mostly last written on other processors: ask for
      // the rows two groups ahead, so that their lines arrive meanwhile.
      for (int t = i0 + 16; t < std::min(m, i0 + 24); ++t)
        for (int j = 0; j < w * static_cast<int>(sizeof(E) / sizeof(double)); j += kLine)
          __builtin_prefetch(reinterpret_cast<const double*>(a[r0 + t] + k0) + j);
      for (int j = 0; j < w; ++j) {
        E* column = Column(j) + i0;
        for (int t = 0; t < rows; ++t) column[t] = a[r0 + i0 + t][k0 + j];
      }
    }
  }
  E* Column(int j) const { return cells + static_cast<std::size_t>(j) * m; }
  void CopyBack(E* const* a, int r0, int k0, int w) const {
    for (int i0 = 0; i0 < m; i0 += 8) {
      const int rows = std::min(8, m - i0);
      for (int j = 0; j < w; ++j) {
        const E* column = Column(j) + i0;
        for (int t = 0; t < rows; ++t) a[r0 + i0 + t][k0 + j] = column[t];
      }
    }
  }
  // Row index of the largest magnitude in column j from index i down,
  // the first of equal ones (PivotRow's choice).
  int Largest(int j, int i) const {
    const E* c = Column(j);
    return FirstLargest(i, m, [c](int t) { return c[t]; });
  }
  void SwapRows(int i, int t, int w) const {
    for (int j = 0; j < w; ++j) std::swap(Column(j)[i], Column(j)[t]);
  }

  int m;
  E* cells;
};

// A panel of fewer rows than this is eliminated along its rows: copying it
// into columns would cost more than the vector kernels save.
constexpr int kColumnPanelRows = 64;

// Steps k0..k1-1 of LuDeterminant over raw arithmetic on the panel's own
// columns [k0, k1), every row from k0 down. False when a column has no
// nonzero pivot.
template <class E>
bool FactorLuPanel(E** a, int n, int k0, int k1, PivotProduct<E>& det, bool& negate) {
  if (n - k0 < kColumnPanelRows) {
    for (int k = k0; k < k1; ++k) {
      const int p = PivotRow(a, n, k);
      if (Magnitude(a[p][k]) == 0.0) return false;
      if (p != k) {
        std::swap(a[p], a[k]);
        negate = !negate;
      }
      const E pivot = a[k][k];
      det.template Times<RawOps>(pivot);
      for (int i = k + 1; i < n; ++i) {
        const E f = RawOps::Div(a[i][k], pivot);
        a[i][k] = f;
        vx::kernels::SubtractMultiple(a[i], a[k], f, k + 1, k1);
      }
    }
    return true;
  }
  const int w = k1 - k0;
  const PanelColumns<E> panel(a, n, k0, k0, w);
  const int m = panel.m;
  for (int t = 0; t < w; ++t) {  // step k0 + t, on panel row t
    const int p = panel.Largest(t, t);
    E* f = panel.Column(t);
    if (Magnitude(f[p]) == 0.0) return false;
    if (p != t) {
      std::swap(a[k0 + p], a[k0 + t]);
      panel.SwapRows(p, t, w);
      negate = !negate;
    }
    const E pivot = f[t];
    det.template Times<RawOps>(pivot);
    vx::kernels::Divide(f, pivot, t + 1, m);
    for (int j = t + 1; j < w; ++j) vx::kernels::SubtractMultiple(panel.Column(j), f, panel.Column(j)[t], t + 1, m);
  }
  panel.CopyBack(a, k0, k0, w);
  return true;
}

// The steps of the panel [k0, k1) in the columns [c0, c1) right of it:
// the panel's rows take them in order (LuPivotRows), then the rows [r0, r1)
// below all at once (LuProduct).
template <class E>
void LuPivotRows(E* const* a, int k0, int k1, int c0, int c1) {
  for (int k = k0 + 1; k < k1; ++k)
    for (int s = k0; s < k; ++s) vx::kernels::SubtractMultiple(a[k], a[s], a[k][s], c0, c1);
}

template <class E>
void LuProduct(E* const* a, int k0, int k1, int r0, int r1, int c0, int c1) {
  vx::kernels::MultiplyAccumulate<E>(true, false, r1 - r0, c1 - c0, k1 - k0, a + r0, c0, a + r0, k0, a + k0, c0,
                                     false);
}

// LuDeterminant over raw arithmetic, blocked: each panel of columns is
// eliminated with its own columns only; its steps then reach the columns
// right of it (RunPanelUpdate). The next panel's columns are updated and
// that panel eliminated in the first task, beside the other columns'
// tasks, which work through a copy of the row pointers that its row
// exchanges do not touch. Every cell sees the plain loop's operations in
// the plain loop's order, so the factors and the determinant are its own.
// False when a column has no nonzero pivot (the plain loop stops there
// with other cells than these).
template <class E>
bool BlockedLu(E** a, int n, ScaledValue<E>& result) {
  PivotProduct<E> det;
  bool negate = false;
  if (!FactorLuPanel(a, n, 0, std::min(n, kPanel), det, negate)) return false;
  std::vector<E*> rows(static_cast<std::size_t>(n));
  E* const* r = rows.data();
  for (int k0 = 0, k1 = std::min(n, kPanel); k1 < n; k0 = k1, k1 = std::min(n, k1 + kPanel)) {
    const int k2 = std::min(n, k1 + kPanel);
    std::copy(a, a + n, rows.begin());
    bool factored = true;
    RunPanelUpdate(
        vx::kernels::ThreadsFor(kPanelSpread * (n - k1) * (n - k1) * (k1 - k0)), {k1, k2}, {{k2, n}},
        {{k1, n}}, [&](int c0, int c1) { LuPivotRows(r, k0, k1, c0, c1); },
        [&](int r0, int r1, int c0, int c1) { LuProduct(r, k0, k1, r0, r1, c0, c1); },
        [&] { factored = FactorLuPanel(a, n, k1, k2, det, negate); });
    if (!factored) return false;
  }
  result = det.Result(negate);
  return true;
}

// What one panel of a blocked Gauss-Jordan inversion keeps: each row's
// factor of each step (row i's at factorRows[i], exchanged with the rows)
// and each pivot.
template <class E>
struct JordanPanel {
  JordanPanel(int n, int width)
      : factors(static_cast<std::size_t>(n) * width), factorRows(static_cast<std::size_t>(n)), pivots(width) {
    for (std::size_t i = 0; i < factorRows.size(); ++i) factorRows[i] = factors.data() + i * width;
  }
  std::vector<E> factors;
  std::vector<E*> factorRows;
  std::vector<E> pivots;
};

// Steps k0..k1-1 of GaussJordan over raw arithmetic on the panel's columns
// [k0, k1) of every row, keeping the factors and pivots in `panel`.
template <class E>
void FactorJordanPanel(E** a, int n, int k0, int k1, JordanPanel<E>& panel, std::vector<int>& exchanged,
                       PivotProduct<E>& det,
                       bool& negate, bool& singular) {
  const E one = E(1.0);
  if (n < kColumnPanelRows) {
    for (int k = k0; k < k1; ++k) {
      const int p = PivotRow(a, n, k);
      singular = singular || Magnitude(a[p][k]) == 0.0;
      exchanged[static_cast<std::size_t>(k)] = p;
      if (p != k) {
        std::swap(a[p], a[k]);
        std::swap(panel.factorRows[static_cast<std::size_t>(p)], panel.factorRows[static_cast<std::size_t>(k)]);
        negate = !negate;
      }
      const E pivot = a[k][k];
      panel.pivots[static_cast<std::size_t>(k - k0)] = pivot;
      det.template Times<RawOps>(pivot);
      E* rk = a[k];
      for (int i = 0; i < n; ++i) {
        if (i == k) continue;
        const E f = RawOps::Div(a[i][k], pivot);
        panel.factorRows[static_cast<std::size_t>(i)][k - k0] = f;
        vx::kernels::SubtractMultiple(a[i], rk, f, k0, k1);
        a[i][k] = -f;
      }
      for (int j = k0; j < k1; ++j) rk[j] = RawOps::Div(rk[j], pivot);
      rk[k] = RawOps::Div(one, pivot);
    }
    return;
  }
  const int w = k1 - k0;
  const PanelColumns<E> cells(a, n, 0, k0, w);
  // The factors, step by step down the rows, exchanged with them.
  E* factors = PanelStore<E>(n * w, 1);
  auto factor = [&](int s) { return factors + static_cast<std::size_t>(s) * n; };
  for (int t = 0; t < w; ++t) {
    const int k = k0 + t;
    const int p = cells.Largest(t, k);
    E* column = cells.Column(t);
    singular = singular || Magnitude(column[p]) == 0.0;
    exchanged[static_cast<std::size_t>(k)] = p;
    if (p != k) {
      std::swap(a[p], a[k]);
      cells.SwapRows(p, k, w);
      for (int s = 0; s < t; ++s) std::swap(factor(s)[p], factor(s)[k]);
      negate = !negate;
    }
    const E pivot = column[k];
    panel.pivots[static_cast<std::size_t>(t)] = pivot;
    det.template Times<RawOps>(pivot);
    // Every other row i: f(i) = a(i, k) / pivot, a(i, j) -= f(i) a(k, j),
    // then a(i, k) = -f(i), which the step's own column needs no
    // subtraction for.
    E* f = factor(t);
    std::copy(column, column + n, f);
    vx::kernels::Divide(f, pivot, 0, n);
    for (int j = 0; j < w; ++j) {
      if (j == t) continue;
      E* c = cells.Column(j);
      vx::kernels::SubtractMultiple(c, f, c[k], 0, k);
      vx::kernels::SubtractMultiple(c, f, c[k], k + 1, n);
    }
    for (int i = 0; i < n; ++i) column[i] = -f[i];
    for (int j = 0; j < w; ++j) cells.Column(j)[k] = RawOps::Div(cells.Column(j)[k], pivot);
    column[k] = RawOps::Div(one, pivot);
  }
  cells.CopyBack(a, 0, k0, w);
  for (int i = 0; i < n; ++i) {
    E* row = panel.factorRows[static_cast<std::size_t>(i)];
    for (int s = 0; s < w; ++s) row[s] = factor(s)[i];
  }
}

// The steps of the panel [k0, k1) in the columns [c0, c1) outside it, on
// the panel's pivot rows: the earlier steps, the snapshot of the row
// before its division (snapshots[s] for step s), the division, then the
// later steps; step by step over the row, which keeps each cell's steps in
// order.
template <class E>
void JordanPivotRows(E* const* a, int k0, int k1, const JordanPanel<E>& panel, E* const* snapshots, int c0,
                     int c1) {
  const int w = k1 - k0;
  E* const* f = panel.factorRows.data();
  auto steps = [&](int k, int from, int to) {
    for (int s = from; s < to; ++s) vx::kernels::SubtractMultiple(a[k], snapshots[s], f[k][s], c0, c1);
  };
  for (int k = k0; k < k1; ++k) {
    steps(k, 0, k - k0);
    E* snapshot = snapshots[k - k0];
    const E pivot = panel.pivots[static_cast<std::size_t>(k - k0)];
    for (int j = c0; j < c1; ++j) {
      snapshot[j] = a[k][j];
      a[k][j] = RawOps::Div(a[k][j], pivot);
    }
  }
  for (int k = k0; k < k1; ++k) steps(k, k - k0 + 1, w);
}

// Then the rows [r0, r1) outside the panel take all the panel's steps at
// once, cell by cell in order: a(i, j) -= f(i) r(j).
template <class E>
void JordanProduct(E* const* a, int k0, int k1, const JordanPanel<E>& panel, E* const* snapshots, int r0, int r1,
                   int c0, int c1) {
  vx::kernels::MultiplyAccumulate<E>(true, false, r1 - r0, c1 - c0, k1 - k0, a + r0, c0,
                                     panel.factorRows.data() + r0, 0, snapshots, c0, false);
}

// GaussJordan over raw arithmetic, blocked: a panel of steps first runs on
// the panel's columns of every row (FactorJordanPanel), then reaches the
// other columns (RunPanelUpdate). As in BlockedLu, the next panel's
// columns are updated and that panel eliminated in the first task, beside
// the other columns' tasks, which work through a copy of the row
// pointers; the two panels keep their factors apart. Every cell sees the
// plain loop's operations in its order.
template <class E>
ScaledValue<E> BlockedGaussJordan(E** a, int n) {
  std::vector<int> exchanged(static_cast<std::size_t>(n));
  PivotProduct<E> det;
  bool negate = false, singular = false;
  const int width = std::min(n, kPanel);
  JordanPanel<E> panels[2] = {JordanPanel<E>(n, width), JordanPanel<E>(n, width)};
  std::vector<E> snapshots(static_cast<std::size_t>(width) * n);  // step s, column j
  std::vector<E*> snapshotRows(static_cast<std::size_t>(width));
  for (std::size_t s = 0; s < snapshotRows.size(); ++s) snapshotRows[s] = snapshots.data() + s * n;
  E* const* snap = snapshotRows.data();
  std::vector<E*> rows(static_cast<std::size_t>(n));
  E* const* r = rows.data();
  FactorJordanPanel(a, n, 0, width, panels[0], exchanged, det, negate, singular);
  const int threads = EliminationThreads(n);
  for (int k0 = 0, p = 0; k0 < n; k0 += kPanel, p ^= 1) {
    const int k1 = std::min(n, k0 + kPanel), k2 = std::min(n, k1 + kPanel);
    const JordanPanel<E>& panel = panels[p];
    std::copy(a, a + n, rows.begin());
    RunPanelUpdate(
        threads, {k1, k2}, {{0, k0}, {k2, n}}, {{0, k0}, {k1, n}},
        [&](int c0, int c1) { JordanPivotRows(r, k0, k1, panel, snap, c0, c1); },
        [&](int r0, int r1, int c0, int c1) { JordanProduct(r, k0, k1, panel, snap, r0, r1, c0, c1); },
        [&] { FactorJordanPanel(a, n, k1, k2, panels[p ^ 1], exchanged, det, negate, singular); });
  }
  // The row exchanges become column exchanges of the inverse, undone by
  // blocks of rows.
  ForRowBlocks(n, [&](int i0, int i1) { UndoColumnExchanges(a + i0, i1 - i0, n, exchanged); });
  if (singular) return E(0.0);
  return det.Result(negate);
}

// Whether a matrix of whole numbers whose floating-point result cannot
// rule out a zero determinant (`rulesOutZero`, step 1 of
// values/ExactSingularity.h) is singular, decided exactly by its residues;
// other matrices keep their floating-point result. The first row is looked
// at first: matrices of other cells mostly show it there, and regular ones
// of whole numbers mostly need no more than step 1.
template <class E, class RulesOutZero>
bool ExactlySingular(const Matrix<E>& m, RulesOutZero rulesOutZero) {
  const E* const* rows = m.table;
  const int n = m.rows;
  if (!vx::exact::WholeNumbers(rows, 1, n) || rulesOutZero() || !vx::exact::WholeNumbers(rows, n, n))
    return false;
  return vx::exact::SingularModPrimes(rows, n);
}

// A square matrix of whole numbers up to vx::exact::kExactOrder: every
// value of it is computed exactly and rounded once.
template <class E>
bool ExactValues(const Matrix<E>& m) {
  return m.rows == m.cols && m.rows > 0 && m.rows <= vx::exact::kExactOrder &&
         vx::exact::WholeNumbers(m.table, 1, m.cols) && vx::exact::WholeNumbers(m.table, m.rows, m.cols);
}

// The determinant of a square real or complex matrix above
// kExpansionOrder, other than whole numbers up to the exact order.
template <class E>
ScaledValue<E> FastDeterminant(const Matrix<E>& m) {
  {
    Work<E> w(m);
    ScaledValue<E> det;
    if (BlockedLu(w.Rows(), w.n, det)) {
      if (ExactlySingular(m, [&] { return vx::exact::FactorsRuleOutZero<E>(w.Rows(), w.n); })) return E(0.0);
      if (IsFinite(det) && w.AllFinite()) return det;
    }
  }
  // A zero column, or a value that is not finite: the plain loop, and the
  // checked rerun where the control word may fault.
  Work<E> w(m);
  const ScaledValue<E> det = LuDeterminant<RawOps>(w.Rows(), w.n);
  if ((IsFinite(det) && w.AllFinite()) || !FaultsUnmasked()) return det;
  Work<E> again(m);
  return LuDeterminant<CheckedOps>(again.Rows(), again.n);
}

// The inverse of a regular whole-number matrix, exactly, every cell rounded
// once; refused when its determinant's size is below the tolerance.
template <class E>
Matrix<E> ExactInverse(const Matrix<E>& m, long double tolerance) {
  const int n = m.rows;
  Matrix<E> identity(n, n);
  for (int i = 0; i < n; ++i) identity.table[i][i] = E(1.0);
  Matrix<E> inverse = MatrixStorage::Unfilled<E>(n, n);
  long double det = 0;
  if (!vx::exact::WholeSolve<E>(m.table, n, identity.table, n, inverse.table, det) || det < tolerance)
    throw AException(kSingular);
  return inverse;
}

// The inverse of a square real or complex matrix above kExpansionOrder,
// other than whole numbers up to the exact order.
template <class E>
Matrix<E> FastInverse(const Matrix<E>& m, long double tolerance) {
  Work<E> w(m);
  const ScaledValue<E> det = BlockedGaussJordan(w.Rows(), w.n);
  if (Size(det) < tolerance ||
      ExactlySingular(m, [&] { return vx::exact::InverseRulesOutZero<E>(m.table, w.Rows(), w.n); }))
    throw AException(kSingular);
  if (!(IsFinite(det) && w.AllFinite()) && FaultsUnmasked()) {
    Work<E> again(m);
    GaussJordan<CheckedOps>(again.Rows(), again.n);
    w = std::move(again);
  }
  return MatrixStorage::Adopt(w.n, w.cells, w.Rows());
}

// The determinant of a square real or complex matrix: exact for whole
// numbers up to the exact order (the expansion where it cannot round), the
// cofactor expansion up to kExpansionOrder, elimination above.
template <class E>
ScaledValue<E> NumericDeterminant(const Matrix<E>& m) {
  const E* const* views = m.table;
  if (ExactValues(m)) {
    // The expansion is exact when the product of the rows' sums of parts'
    // sizes, which bounds every product and sum it forms, is below 2^53.
    double terms = 1;
    for (int i = 0; i < m.rows && terms <= 0x1p53; ++i) {
      double row = 0;
      for (int j = 0; j < m.cols; ++j) row += PartsSize(views[i][j]);
      terms *= row;
    }
    if (m.rows <= kExpansionOrder && terms <= 0x1p53) return ExpandDeterminant(views, m.rows);
    const auto [mantissa, exponent] = vx::exact::WholeDeterminantParts(views, m.rows);
    return {mantissa, exponent};
  }
  if (m.rows > kExpansionOrder) return FastDeterminant(m);
  if (m.rows == 0) return E(1.0);
  return ScaledExpansion(views, m.rows);
}

// The square matrix m without row i and column j (formula cells copied).
template <class T>
Matrix<T> WithoutRowAndColumn(const Matrix<T>& m, int i, int j) {
  Matrix<T> reduced(m.rows - 1, m.cols - 1);
  for (int r = 0, s = 0; r < m.rows; ++r) {
    if (r == i) continue;
    for (int c = 0, t = 0; c < m.cols; ++c)
      if (c != j) reduced.table[s][t++] = m.table[r][c];
    ++s;
  }
  return reduced;
}

// The inverse of a real or complex matrix of order 1 ... kExpansionOrder
// from its determinant det: the transposed cofactors times the reciprocal
// of det, each cell C * (1 / det) rounded as the plain products are, but
// with the exponents of det and the cofactors held apart, so that a cell is
// right when det or a cofactor lies beyond the range of double and the
// cell does not. Refused when det's size is below the tolerance.
template <class E>
Matrix<E> CofactorInverse(const Matrix<E>& m, const ScaledValue<E>& det, long double tolerance) {
  if (Size(det) < tolerance) throw AException(kSingular);
  const int n = m.rows;
  if (!IsFinite(det.mantissa) || IsZero(det.mantissa)) {
    // Cells that are not finite, or a zero determinant that only a
    // tolerance of 0 lets through: the cofactors, then the reciprocal.
    Matrix<E> adjugate(n, n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) adjugate.table[j][i] = m.Cofactor(i, j);
    adjugate *= Div(Unit<E>(1), det.Value());
    return adjugate;
  }
  Matrix<E> inverse = MatrixStorage::Unfilled<E>(n, n);
  const int k = ExponentOf(det.mantissa);
  const E reciprocal = Div(Unit<E>(1), ScaleBy(det.mantissa, -k));  // 1 / det times 2^(exponent + k)
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const ScaledValue<E> minor = NumericDeterminant(WithoutRowAndColumn(m, i, j));
      const E cofactor = Mul(Unit<E>((i + j) % 2 == 0 ? 1 : -1), minor.mantissa);
      E& cell = inverse.table[j][i];
      if (!IsFinite(cofactor) || IsZero(cofactor)) {
        cell = Mul(cofactor, reciprocal);
      } else {
        const int kc = ExponentOf(cofactor);
        cell = ScaleBack(Mul(ScaleBy(cofactor, -kc), reciprocal), minor.exponent + kc - det.exponent - k);
      }
    }
  return inverse;
}

// ---------------------------------------------------------------- pivots of the elimination
//
// A candidate pivot of Eliminate must pass the tolerance test (the
// diagonal cell is usable from the tolerance on, a cell searched below it
// must exceed it) and must not be 0, or numerically 0, by a rule that
// depends on the source's cells (values/ExactElimination.h tells them
// apart):
// - whole numbers up to vx::exact::kExactOrder rows and columns: the
//   elimination is exact; every decision reads the exact value of the
//   candidate, and every cell of the form is its exact value rounded once
//   (no floating-point step is taken at all);
// - whole numbers beyond that, and binary fractions at every order: a
//   candidate whose size is above twice the bound of the rounding error
//   the elimination has put into it is not 0; otherwise the exact
//   elimination with the same steps, followed modulo primes, decides. A
//   candidate that is exactly 0 becomes 0. One that is not, but whose
//   floating-point value lies within its bound of 0 (no digit left), takes
//   its exact value rounded once up to kExactOrder rows and columns; above
//   it keeps its value, and where that is 0 it cannot serve as a pivot.
//   The bound: the step W(j, k) -= f W(i, k) with f = W(j, i) / W(i, i)
//   adds to e(j, k)
//     |f| e(i, k) + e_f |W(i, k)| + u (|W(j, k)| + 2 |f W(i, k)|),
//   the pivot row's error carried over, the multiplier's error
//     e_f = (e(j, i) + |f| e(i, i)) / |W(i, i)| + u |f|
//   and the product's and the difference's roundings;
// - other finite cells (decimal fractions as stored): a candidate is
//   numerically 0 when its size is at most c s u T, T the sum of the sizes
//   of the terms that formed it (its source cell and each f W(i, k)
//   subtracted from it), s the number of those subtractions (at least 1).
//   Unlike a bound carried through the elimination, T follows only the
//   cell's own terms, so it neither grows with the multipliers of the
//   first usable rows the elimination takes nor depends on a scaling of
//   rows and columns;
// - a source with a cell that is not finite: the bound alone.
// u is the relative error of one operation in any rounding mode: 2^-52 for
// real cells, 8 * 2^-52 for complex ones (the textbook product and the
// scaled division, as values/ExactSingularity.cpp proves; sums round part
// by part). Sizes in the bound and the measure are sums of the parts'
// sizes (at least the modulus), the pivot's divisor the larger part's size
// (at most the modulus), so that the bound only grows. Integer and formula
// cells keep the tolerance alone.

template <class T>
constexpr double kOperationUnit = std::is_same_v<T, Complex> ? 0x1p-49 : 0x1p-52;
// c of the measure, chosen by measurement (bench/PivotRatesBench, 50
// matrices of each order and kind): no true pivot of a well-conditioned
// regular matrix lost at orders 2 to 200 for c from 256 to 1024, while the
// residues of decimal rank-deficient matrices of orders 2 to 60 are taken
// as 0 in 96 % of every order and kind at 256, in 98 % from 512 on.
constexpr double kMeasureConstant = 512;

template <class T>
bool IsZeroCell(const T& x) {
  return x == T(0.0);
}

// The pivot tests and row steps of one elimination on `work`, a copy of
// `source`.
template <class T>
class Pivots {
 public:
  Pivots(const Matrix<T>& source, Matrix<T>& work, double tolerance)
      : w_(work), tolerance_(std::fabs(static_cast<long double>(tolerance))) {
    if constexpr (kIsFloating<T>) {
      using vx::exact::Cells;
      const T* const* cells = source.table;
      const Cells kind = vx::exact::CellsOf(cells, source.rows, source.cols);
      const bool values = kind == Cells::Whole && std::max(source.rows, source.cols) <= vx::exact::kExactOrder;
      rule_ = values                                              ? Rule::Exact
              : kind == Cells::Whole || kind == Cells::Dyadic ? Rule::Decided
              : kind == Cells::Inexact                        ? Rule::Measured
                                                              : Rule::Bounded;
      if (rule_ == Rule::Decided || rule_ == Rule::Bounded) bounds_ = Matrix<double>(work.rows, work.cols);
      if (rule_ == Rule::Measured) {
        source_ = cells;
        // Only the cells of the steps made are ever read: no need to clear.
        const int width = std::min(work.rows, work.cols);
        factorCells_.reset(new double[static_cast<std::size_t>(work.rows) * width]);
        for (int i = 0; i < work.rows; ++i) factors_.push_back(factorCells_.get() + static_cast<std::size_t>(i) * width);
        for (int i = 0; i < work.rows; ++i) origin_.push_back(i);
      }
      if (rule_ == Rule::Exact || rule_ == Rule::Decided)
        exact_.emplace(cells, source.rows, source.cols, kind, rule_ == Rule::Exact);
    }
  }

  // Whether every value is computed exactly (whole numbers up to
  // vx::exact::kExactOrder): the row steps then change nothing in the
  // work, which Finish fills.
  bool Exact() const { return rule_ == Rule::Exact; }
  // Whether the row steps keep no bound per cell (decimal fractions): the
  // forward pass may then take them in panels (BlockedForward), telling
  // only each step's factors (Record).
  bool Plain() const { return rule_ == Rule::Measured; }
  void Record(int j, int i, const T& f) {
    if constexpr (kIsFloating<T>) factors_[static_cast<std::size_t>(j)][i] = PartsSize(f);
  }

  // Whether cell (i, k) of the work may be a pivot: the diagonal cell
  // (`diagonal`) or a cell below it.
  bool Usable(int i, int k, bool diagonal) {
    T& cell = w_.table[i][k];
    auto passes = [&](const T& x) {
      const long double size = Size(x);
      return diagonal ? size >= tolerance_ : size > tolerance_;
    };
    if constexpr (kIsFloating<T>) {
      double& e = bounds_.table ? bounds_.table[i][k] : unused_;
      switch (rule_) {
        case Rule::Exact:
          if (Zero(i, k)) return false;
          cell = exact_->Value(i, k);
          return passes(cell);
        case Rule::Decided: {
          // An elimination that has lost every digit on the way (it takes
          // the first usable pivot, not the largest): up to the exact
          // order it goes on, and ends, with its exact values.
          if (!IsFinite(cell) && exact_->HasValues()) {
            TakeExactValues();
            return Usable(i, k, diagonal);
          }
          if (Size(cell) > 2 * static_cast<long double>(e)) return passes(cell);
          const std::optional<bool> zero = exact_->IsZero(i, k);
          if (!zero) return false;
          if (*zero) {
            SetZero(cell);
            e = 0;
            return false;
          }
          if (PartsSize(cell) <= e && exact_->HasValues()) {
            cell = exact_->Value(i, k);
            e = 0;
          }
          return !IsZeroCell(cell) && passes(cell);
        }
        case Rule::Measured:
          return passes(cell) && PartsSize(cell) > kMeasureConstant *
                                                       std::max(static_cast<int>(stepped_.size()), 1) *
                                                       kOperationUnit<T> * Terms(i, k);
        default:
          return passes(cell) && Size(cell) > 2 * static_cast<long double>(e);
      }
    } else {
      return passes(cell);
    }
  }

  void Exchanged(int i, int k) {
    if constexpr (kIsFloating<T>) {
      if (bounds_.table) bounds_.SwapRows(i, k);
      if (!factors_.empty()) {
        std::swap(factors_[static_cast<std::size_t>(i)], factors_[static_cast<std::size_t>(k)]);
        std::swap(origin_[static_cast<std::size_t>(i)], origin_[static_cast<std::size_t>(k)]);
      }
      if (exact_) exact_->Exchange(i, k);
    }
  }

  // The factor of the row operation at the pivot (i, i) on row j (forward
  // j > i, backward j < i).
  T Factor(int j, int i) {
    if constexpr (kIsFloating<T>)
      if (rule_ == Rule::Exact) return exact_->Factor(j, i);
    return Div(w_.table[j][i], w_.table[i][i]);
  }

  // Row j := row j - f * row i from column i on, the pivot (i, i). The
  // backward pass (j < i) leaves the bounds as they are: its candidates
  // are the forward pass's, decided already.
  void Subtract(int j, int i, const T& f) {
    T* row = w_.table[j];
    const T* pivotRow = w_.table[i];
    if constexpr (kIsFloating<T>) {
      if (rule_ == Rule::Exact) return;
      if (j < i) {
        int k = i;
        if constexpr (std::is_same_v<T, double>) k = vx::kernels::SubtractMultipleFinite(row, pivotRow, f, i, w_.cols);
        for (; k < w_.cols; ++k) row[k] = Sub(row[k], Mul(f, pivotRow[k]));
        return;
      }
      int k = i;
      if (rule_ != Rule::Decided && rule_ != Rule::Bounded) {
        // The factor is kept for the terms' sizes; real rows at the
        // vectors' width, as far as every value is finite, the checked
        // loop taking the rest.
        Record(j, i, f);
        if constexpr (std::is_same_v<T, double>) k = vx::kernels::SubtractMultipleFinite(row, pivotRow, f, i, w_.cols);
        for (; k < w_.cols; ++k) row[k] = Sub(row[k], Mul(f, pivotRow[k]));
        return;
      }
      const double size = PartsSize(f);
      double* e = bounds_.table[j];
      constexpr double u = kOperationUnit<T>;
      const double* pivotErrors = bounds_.table[i];
      const double factorError = (e[i] + size * pivotErrors[i]) / LargerPart(pivotRow[i]) + u * size;
      if constexpr (std::is_same_v<T, double>)
        k = vx::kernels::SubtractMultipleBounded(row, pivotRow, f, e, pivotErrors, size, factorError, u, i, w_.cols);
      for (; k < w_.cols; ++k) {
        const T product = Mul(f, pivotRow[k]);
        e[k] += size * pivotErrors[k] + factorError * PartsSize(pivotRow[k]) +
                u * (PartsSize(row[k]) + 2 * PartsSize(product));
        row[k] = Sub(row[k], product);
      }
    } else {
      for (int k = i; k < w_.cols; ++k) row[k] = Sub(std::move(row[k]), Mul(f, pivotRow[k]));
    }
  }

  // The forward step at the pivot (i, i) is done.
  void Stepped(int i) {
    if constexpr (kIsFloating<T>) {
      stepped_.push_back(i);
      if (exact_) exact_->Step(i);
    }
  }

  // The backward step at the pivot (d, d) is done.
  void BackStepped(int d) {
    if constexpr (kIsFloating<T>)
      if (exact_) exact_->BackStep(d);
  }

  // The work gets its exact values where every value is exact, and where a
  // value of binary fractions up to the exact order is no longer finite.
  void Finish() {
    if constexpr (kIsFloating<T>) {
      if (rule_ == Rule::Decided && exact_->HasValues())
        for (int i = 0; i < w_.rows && rule_ == Rule::Decided; ++i)
          for (int k = 0; k < w_.cols; ++k)
            if (!IsFinite(w_.table[i][k])) {
              TakeExactValues();
              break;
            }
      if (rule_ == Rule::Exact) exact_->Fill(w_.table);
    }
  }

 private:
  enum class Rule { Tolerance, Exact, Decided, Measured, Bounded };
  struct NoExact {};

  // The sum of the sizes of the terms that formed cell (i, k): its source
  // cell and, for each forward step at a pivot (p, p) so far, the factor
  // times the pivot row's cell (p, k), which is final from that step on.
  double Terms(int i, int k) const {
    double terms = PartsSize(source_[origin_[static_cast<std::size_t>(i)]][k]);
    const double* factors = factors_[static_cast<std::size_t>(i)];
    for (const int p : stepped_) terms += factors[p] * PartsSize(w_.table[p][k]);
    return terms;
  }

  // From here on every value exact (Decided, up to the exact order).
  void TakeExactValues() {
    if constexpr (kIsFloating<T>) {
      rule_ = Rule::Exact;
      exact_->TakeValues();
    }
  }

  // The exact zero test where every value is exact.
  bool Zero(int i, int k) {
    if constexpr (kIsFloating<T>) return exact_->IsZero(i, k).value_or(true);
    return false;
  }

  Matrix<T>& w_;
  long double tolerance_;
  Rule rule_ = Rule::Tolerance;
  std::vector<int> stepped_;  // the columns of the forward steps made
  // The rounding error bounds of the work's cells (Decided, Bounded).
  Matrix<double> bounds_;
  // Measured: the sizes of the factors of the forward steps, row j's at
  // the step's column (left of the diagonal), and the source's rows as the
  // work has them.
  const T* const* source_ = nullptr;
  std::unique_ptr<double[]> factorCells_;
  std::vector<double*> factors_;
  std::vector<int> origin_;
  double unused_ = 0;
  std::optional<std::conditional_t<kIsFloating<T>, vx::exact::ExactElimination<T>, NoExact>> exact_;
};

// The forward pass of an elimination whose steps keep no bound per cell
// (Pivots::Plain), in panels of kPanel columns: within a panel the steps
// are made column by column on the panel's columns, so that each pivot is
// decided on its column as the plain loop leaves it; the columns right of
// the panel then take the panel's steps at once, each cell its steps in
// their order (MultiplyAccumulate), as the plain loop would. Raw
// arithmetic throughout: false when a value is not finite and the control
// word unmasks a fault, the caller then running the plain checked loop.
template <class E>
bool BlockedForward(Matrix<E>& w, Pivots<E>& pivots, std::vector<bool>& pivotAt) {
  const int r = w.rows, c = w.cols, last = std::min(r - 1, c);
  std::vector<E> factorCells(static_cast<std::size_t>(r) * kPanel);
  std::vector<E*> factors(static_cast<std::size_t>(r));
  for (int j = 0; j < r; ++j) factors[static_cast<std::size_t>(j)] = factorCells.data() + static_cast<std::size_t>(j) * kPanel;
  std::vector<int> panelSteps;
  std::vector<const E*> pivotRows;
  for (int i0 = 0; i0 < last; i0 += kPanel) {
    const int i1 = std::min(i0 + kPanel, last);
    panelSteps.clear();
    for (int i = i0; i < i1; ++i) {
      if (!pivots.Usable(i, i, true)) {
        int j = i + 1;
        while (j < r && !pivots.Usable(j, i, false)) ++j;
        if (j == r) continue;
        w.SwapRows(i, j);
        pivots.Exchanged(i, j);
        std::swap(factors[static_cast<std::size_t>(i)], factors[static_cast<std::size_t>(j)]);
      }
      pivotAt[static_cast<std::size_t>(i)] = true;
      const std::size_t t = panelSteps.size();
      const E* pivotRow = w.table[i];
      for (int j = i + 1; j < r; ++j) {
        E* row = w.table[j];
        const E f = RawOps::Div(row[i], pivotRow[i]);
        factors[static_cast<std::size_t>(j)][t] = f;
        pivots.Record(j, i, f);
        SubtractMultiple<RawOps>(row, pivotRow, f, i, i1);
      }
      panelSteps.push_back(i);
      pivots.Stepped(i);
    }
    if (panelSteps.empty() || i1 >= c) continue;
    // Right of the panel: the panel's rows, each after the pivot rows
    // above it, then every row below the panel.
    for (int j = i0 + 1; j < std::min(i1, r); ++j)
      for (std::size_t t = 0; t < panelSteps.size() && panelSteps[t] < j; ++t)
        SubtractMultiple<RawOps>(w.table[j], w.table[panelSteps[t]], factors[static_cast<std::size_t>(j)][t], i1, c);
    if (i1 >= r) continue;
    pivotRows.clear();
    for (const int p : panelSteps) pivotRows.push_back(w.table[p]);
    vx::kernels::MultiplyAccumulate(true, false, r - i1, c - i1, static_cast<int>(panelSteps.size()), w.table + i1,
                                    i1, factors.data() + i1, 0, pivotRows.data(), i1);
  }
  if (!FaultsUnmasked()) return true;
  for (int i = 0; i < r; ++i)
    for (int k = 0; k < c; ++k)
      if (!IsFinite(w.table[i][k])) return false;
  return true;
}

// ---------------------------------------------------------------- integers modulo 2^32
//
// The expansion computes the determinant in wrapping 32-bit arithmetic,
// that is modulo 2^32. Elimination over the integers modulo 2^32 gives the
// same value in O(n^3): odd entries are units and serve as pivots; a column
// whose entries are all even contributes a factor 2 and is halved (the lost
// top bit is then multiplied away by that factor).

using U32 = std::uint32_t;

// The inverse of an odd number modulo 2^32 (Newton's iteration doubles the
// correct low bits: 3, 6, 12, 24, 48).
U32 OddInverse(U32 a) {
  U32 x = a;
  for (int i = 0; i < 4; ++i) x *= 2u - a * x;
  return x;
}

struct WorkU32 {
  explicit WorkU32(const Matrix<int>& m)
      : n(m.rows), cells(static_cast<std::size_t>(n) * n), row(static_cast<std::size_t>(n)) {
    for (int i = 0; i < n; ++i) {
      row[static_cast<std::size_t>(i)] = cells.data() + static_cast<std::size_t>(i) * n;
      for (int j = 0; j < n; ++j) row[static_cast<std::size_t>(i)][j] = static_cast<U32>(m.table[i][j]);
    }
  }
  int n;
  std::vector<U32> cells;
  std::vector<U32*> row;
};

inline void SubtractMultipleU32(U32* __restrict target, const U32* __restrict source, U32 f, int from,
                                int to) {
  for (int k = from; k < to; ++k) target[k] -= f * source[k];
}

int ModularDeterminant(const Matrix<int>& m) {
  WorkU32 w(m);
  U32** a = w.row.data();
  const int n = w.n;
  U32 det = 1;
  int halvings = 0;
  for (int k = 0; k < n; ++k) {
    int p = k;
    for (;;) {
      while (p < n && (a[p][k] & 1u) == 0) ++p;
      if (p < n) break;
      bool zero = true;
      for (int i = k; i < n; ++i) zero = zero && a[i][k] == 0;
      if (zero) return 0;
      for (int i = k; i < n; ++i) a[i][k] >>= 1;
      if (++halvings >= 32) return 0;  // a factor 2^32
      p = k;
    }
    if (p != k) {
      std::swap(a[p], a[k]);
      det = 0u - det;
    }
    const U32 pivot = a[k][k];
    det *= pivot;
    const U32 reciprocal = OddInverse(pivot);
    for (int i = k + 1; i < n; ++i) {
      const U32 f = a[i][k] * reciprocal;
      if (f != 0) SubtractMultipleU32(a[i], a[k], f, k + 1, n);
    }
  }
  return static_cast<int>(det << halvings);
}

// The inverse modulo 2^32 of a matrix whose determinant is odd, by
// Gauss-Jordan elimination on odd pivots. For a determinant of +-1 it is the
// integer inverse, the adjugate times the determinant.
Matrix<int> ModularInverse(const Matrix<int>& m) {
  WorkU32 w(m);
  U32** a = w.row.data();
  const int n = w.n;
  std::vector<int> exchanged(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    int p = k;
    while (p < n && (a[p][k] & 1u) == 0) ++p;
    // An odd determinant leaves an odd entry in every column.
    if (p == n) throw AException(kNotUnimodular);
    exchanged[static_cast<std::size_t>(k)] = p;
    std::swap(a[p], a[k]);
    const U32 reciprocal = OddInverse(a[k][k]);
    U32* rk = a[k];
    rk[k] = 1;
    for (int j = 0; j < n; ++j) rk[j] *= reciprocal;
    for (int i = 0; i < n; ++i) {
      if (i == k) continue;
      const U32 f = a[i][k];
      a[i][k] = 0;
      if (f != 0) SubtractMultipleU32(a[i], rk, f, 0, n);
    }
  }
  UndoColumnExchanges(a, n, n, exchanged);
  Matrix<int> out(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) out.table[i][j] = static_cast<int>(a[i][j]);
  return out;
}

// ---------------------------------------------------------------- products

// C = A * B, every cell of C set. Each cell sums its products in the
// order k = 0, 1, ... from the zero element; the raw run works on blocks of
// cells with the cells' sums kept in registers (kernels::MultiplyAccumulate),
// which keeps every cell's operations and their order. A checked rerun in
// the plain order raises the first fault, if any.
template <class E>
void NumericProduct(const Matrix<E>& A, const Matrix<E>& B, Matrix<E>& C) {
  const int n = A.cols, c = B.cols;
  vx::kernels::MultiplyAccumulate<E>(false, true, A.rows, c, n, C.table, 0, A.table, 0, B.table, 0);
  if (!FaultsUnmasked()) return;
  bool finite = true;
  for (int i = 0; i < C.rows && finite; ++i)
    for (int j = 0; j < c; ++j) finite = finite && IsFinite(C.table[i][j]);
  if (finite) return;
  for (int i = 0; i < A.rows; ++i)
    for (int j = 0; j < c; ++j) {
      E sum = E(0.0);
      for (int k = 0; k < n; ++k) sum = Add(sum, Mul(A.table[i][k], B.table[k][j]));
      C.table[i][j] = sum;
    }
}

void IntegerProduct(const Matrix<int>& A, const Matrix<int>& B, Matrix<int>& C) {
  // Sums modulo 2^32 do not depend on their order.
  const int n = A.cols, c = B.cols;
  std::vector<U32> acc(static_cast<std::size_t>(c));
  for (int i = 0; i < A.rows; ++i) {
    U32* __restrict out = acc.data();
    for (int j = 0; j < c; ++j) out[j] = 0;
    for (int k = 0; k < n; ++k) {
      const U32 a = static_cast<U32>(A.table[i][k]);
      const int* __restrict b = B.table[k];
      for (int j = 0; j < c; ++j) out[j] += a * static_cast<U32>(b[j]);
    }
    for (int j = 0; j < c; ++j) C.table[i][j] = static_cast<int>(out[j]);
  }
}

void FormulaProduct(const Matrix<Formula>& A, const Matrix<Formula>& B, Matrix<Formula>& C) {
  for (int i = 0; i < A.rows; ++i)
    for (int j = 0; j < B.cols; ++j) {
      Formula sum;
      sum = 0.0;
      for (int k = 0; k < A.cols; ++k) sum = Add(std::move(sum), Mul(A.table[i][k], B.table[k][j]));
      C.table[i][j] = std::move(sum);
    }
}

}  // namespace

// ---------------------------------------------------------------- lifetime

void CheckMatrixSize(std::int64_t rows, std::int64_t cols) {
  if (rows > MaxMatrixCells || cols > MaxMatrixCells || rows * cols > MaxMatrixCells)
    throw AException(kTooManyCells);
}

template <class T>
Matrix<T>::Matrix(int r, int c) : rows(r), cols(c) {
  CheckMatrixSize(r, c);
  Allocate(true);
}

template <class T>
Matrix<T>::Matrix(int r, int c, NoFill) : rows(r), cols(c) {
  CheckMatrixSize(r, c);
  Allocate(false);
}

template <class T>
Matrix<T>::Matrix(int r, int c, const T& fill) : Matrix(r, c) {
  for (int i = 0; i < r; ++i)
    for (int j = 0; j < c; ++j) table[i][j] = fill;
}

template <class T>
Matrix<T>::Matrix(const Matrix& other) : Matrix(other.rows, other.cols, NoFill{}) {
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) table[i][j] = other.table[i][j];
}

template <class T>
Matrix<T>::Matrix(Matrix&& other) noexcept
    : rows(other.rows), cols(other.cols), table(other.table), block_(other.block_),
      blockSize_(other.blockSize_) {
  other.rows = 0;
  other.cols = 0;
  other.table = nullptr;
  other.block_ = nullptr;
  other.blockSize_ = 0;
}

template <class T>
Matrix<T>& Matrix<T>::operator=(const Matrix& other) {
  if (this == &other) return *this;
  // Copy first, so that a failed copy leaves this matrix as it was.
  Matrix copy(other);
  *this = std::move(copy);
  return *this;
}

template <class T>
Matrix<T>& Matrix<T>::operator=(Matrix&& other) noexcept {
  if (this == &other) return *this;
  FreeStorage();
  rows = other.rows;
  cols = other.cols;
  table = other.table;
  block_ = other.block_;
  blockSize_ = other.blockSize_;
  other.rows = 0;
  other.cols = 0;
  other.table = nullptr;
  other.block_ = nullptr;
  other.blockSize_ = 0;
  return *this;
}

template <class T>
Matrix<T>::~Matrix() {
  FreeStorage();
}

// One allocation for the row table and one for all the cells (none for no
// cells: the rows are then null).
template <class T>
void Matrix<T>::Allocate(bool fill) {
  if (rows <= 0) return;
  std::unique_ptr<T*[]> t(new T*[static_cast<std::size_t>(rows)]);
  const std::size_t width = cols > 0 ? static_cast<std::size_t>(cols) : 0;
  const std::size_t count = static_cast<std::size_t>(rows) * width;
  T* cells = nullptr;
  if (count > 0) cells = fill ? new T[count]() : new T[count];
  for (int i = 0; i < rows; ++i) t[i] = cells ? cells + static_cast<std::size_t>(i) * width : nullptr;
  table = t.release();
  block_ = cells;
  blockSize_ = count;
}

template <class T>
bool Matrix<T>::InBlock(const T* row) const {
  return block_ && std::less_equal<const T*>()(block_, row) &&
         std::less<const T*>()(row, block_ + blockSize_);
}

// A row that leaves the matrix: its own array is freed; a row of the block
// stays allocated with the block (a formula row gives up its trees now).
template <class T>
void Matrix<T>::FreeRow(T* row) noexcept {
  if (!InBlock(row)) {
    delete[] row;
  } else if constexpr (kIsFormula<T>) {
    for (int j = 0; j < cols; ++j) DestroyTree(row[j].ReleaseRoot());
  }
}

// After a column edit no row lives in the block any more.
template <class T>
void Matrix<T>::DropBlock() noexcept {
  delete[] block_;
  block_ = nullptr;
  blockSize_ = 0;
}

template <class T>
void Matrix<T>::FreeStorage() noexcept {
  if (!table) return;
  for (int i = 0; i < rows; ++i) FreeRow(table[i]);
  DropBlock();
  delete[] table;
  table = nullptr;
}

// ---------------------------------------------------------------- shape edits
//
// Each edit builds every new table and row first and changes the matrix
// only when nothing can fail any more. Row edits move row pointers; column
// edits move the kept cells into new rows.

template <class T>
Matrix<T>& Matrix<T>::AddRows(int n) {
  if (n == 0) return *this;
  CheckMatrixSize(std::int64_t{rows} + n, cols);
  RowSet<T> fresh(n);
  for (int k = 0; k < n; ++k) fresh[k] = NewZeroRow<T>(cols);
  T** t = new T*[static_cast<std::size_t>(rows + n)];
  for (int i = 0; i < rows; ++i) t[i] = table[i];
  T** added = fresh.Release();
  for (int k = 0; k < n; ++k) t[rows + k] = added[k];
  delete[] added;
  delete[] table;
  table = t;
  rows += n;
  return *this;
}

template <class T>
Matrix<T>& Matrix<T>::RemoveRows(int n) {
  if (n == 0) return *this;
  const int kept = rows - n;
  T** t = kept > 0 ? new T*[static_cast<std::size_t>(kept)] : nullptr;
  for (int i = 0; i < kept; ++i) t[i] = table[i];
  for (int i = kept; i < rows; ++i) FreeRow(table[i]);
  delete[] table;
  table = t;
  rows = kept;
  return *this;
}

template <class T>
Matrix<T>& Matrix<T>::AddCols(int n) {
  if (n == 0) return *this;
  CheckMatrixSize(rows, std::int64_t{cols} + n);
  const int wide = cols + n;
  RowSet<T> fresh(rows);
  for (int i = 0; i < rows; ++i) {
    fresh[i] = NewRow<T>(wide);
    for (int k = cols; k < wide; ++k) SetZero(fresh[i][k]);
  }
  for (int i = 0; i < rows; ++i) {
    for (int k = 0; k < cols; ++k) fresh[i][k] = std::move(table[i][k]);
    FreeRow(table[i]);
    table[i] = fresh[i];
  }
  DropBlock();
  delete[] fresh.Release();
  cols = wide;
  return *this;
}

template <class T>
Matrix<T>& Matrix<T>::RemoveCols(int n) {
  if (n == 0) return *this;
  const int narrow = cols - n;
  RowSet<T> fresh(rows);
  for (int i = 0; i < rows; ++i) fresh[i] = NewRow<T>(narrow);
  for (int i = 0; i < rows; ++i) {
    for (int k = 0; k < narrow; ++k) fresh[i][k] = std::move(table[i][k]);
    FreeRow(table[i]);
    table[i] = fresh[i];
  }
  DropBlock();
  delete[] fresh.Release();
  cols = narrow;
  return *this;
}

template <class T>
Matrix<T>& Matrix<T>::InsertRow(int i) {
  CheckMatrixSize(std::int64_t{rows} + 1, cols);
  T* row = NewZeroRow<T>(cols);
  T** t;
  try {
    t = new T*[static_cast<std::size_t>(rows + 1)];
  } catch (...) {
    delete[] row;
    throw;
  }
  for (int r = 0; r < i; ++r) t[r] = table[r];
  t[i] = row;
  for (int r = i; r < rows; ++r) t[r + 1] = table[r];
  delete[] table;
  table = t;
  ++rows;
  return *this;
}

template <class T>
Matrix<T>& Matrix<T>::InsertCol(int j) {
  CheckMatrixSize(rows, std::int64_t{cols} + 1);
  RowSet<T> fresh(rows);
  for (int i = 0; i < rows; ++i) {
    fresh[i] = NewRow<T>(cols + 1);
    SetZero(fresh[i][j]);
  }
  for (int i = 0; i < rows; ++i) {
    for (int k = 0; k < j; ++k) fresh[i][k] = std::move(table[i][k]);
    for (int k = j; k < cols; ++k) fresh[i][k + 1] = std::move(table[i][k]);
    FreeRow(table[i]);
    table[i] = fresh[i];
  }
  DropBlock();
  delete[] fresh.Release();
  ++cols;
  return *this;
}

template <class T>
Matrix<T>& Matrix<T>::DeleteRow(int i) {
  T** t = rows > 1 ? new T*[static_cast<std::size_t>(rows - 1)] : nullptr;
  for (int r = 0, s = 0; r < rows; ++r)
    if (r != i) t[s++] = table[r];
  FreeRow(table[i]);
  delete[] table;
  table = t;
  --rows;
  return *this;
}

template <class T>
Matrix<T>& Matrix<T>::DeleteCol(int j) {
  RowSet<T> fresh(rows);
  for (int i = 0; i < rows; ++i) fresh[i] = NewRow<T>(cols - 1);
  for (int i = 0; i < rows; ++i) {
    for (int k = 0, s = 0; k < cols; ++k)
      if (k != j) fresh[i][s++] = std::move(table[i][k]);
    FreeRow(table[i]);
    table[i] = fresh[i];
  }
  DropBlock();
  delete[] fresh.Release();
  --cols;
  return *this;
}

// ---------------------------------------------------------------- arithmetic

template <class T>
Matrix<T> Matrix<T>::operator+(const T& s) const {
  CheckScalarResult(*this, s, 1);
  Matrix out(rows, cols);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) out.table[i][j] = Add(table[i][j], s);
  return out;
}

template <class T>
Matrix<T> Matrix<T>::operator-(const T& s) const {
  CheckScalarResult(*this, s, 1);
  Matrix out(rows, cols);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) out.table[i][j] = Sub(table[i][j], s);
  return out;
}

template <class T>
Matrix<T> Matrix<T>::operator*(const T& s) const {
  CheckScalarResult(*this, s, 1);
  Matrix out(rows, cols);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) out.table[i][j] = Mul(table[i][j], s);
  return out;
}

template <class T>
Matrix<T> Matrix<T>::operator/(const T& s) const {
  CheckScalarResult(*this, s, 3);  // cell * (1 / s)
  Matrix out(rows, cols);
  if constexpr (kIsInteger<T>) {
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < cols; ++j) out.table[i][j] = vx::CheckedDiv(table[i][j], s);
  } else {
    // One reciprocal for all cells (formula: one tree 1 / s).
    const T reciprocal = Div(Unit<T>(1), s);
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < cols; ++j) out.table[i][j] = Mul(table[i][j], reciprocal);
  }
  return out;
}

template <class T>
Matrix<T> Matrix<T>::operator-() const {
  if constexpr (kIsFormula<T>) CheckFormulaGrowth(FormulaNodes(*this), Cells(*this));
  Matrix out(rows, cols);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) out.table[i][j] = Neg(table[i][j]);
  return out;
}

template <class T>
Matrix<T>& Matrix<T>::operator*=(const T& s) {
  if constexpr (kIsFormula<T>)
    CheckFormulaGrowth(FormulaNodes(*this),
                       static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols) *
                           (TreeNodes(s) + 1));
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      if constexpr (kIsFormula<T>)
        table[i][j] *= s;
      else
        table[i][j] = Mul(table[i][j], s);
    }
  return *this;
}

template <class T>
Matrix<T> Matrix<T>::operator+(const Matrix& b) const {
  if (rows != b.rows || cols != b.cols) throw AException(kSumShape);
  CheckCellwiseResult(*this, b);
  Matrix out(rows, cols);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) out.table[i][j] = Add(table[i][j], b.table[i][j]);
  return out;
}

template <class T>
Matrix<T> Matrix<T>::operator-(const Matrix& b) const {
  if (rows != b.rows || cols != b.cols) throw AException(kDifferenceShape);
  CheckCellwiseResult(*this, b);
  Matrix out(rows, cols);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) out.table[i][j] = Sub(table[i][j], b.table[i][j]);
  return out;
}

template <class T>
Matrix<T> Matrix<T>::operator*(const Matrix& b) const {
  if (cols != b.rows) throw AException(kProductShape);
  if constexpr (kIsFormula<T>) {
    // Each cell: the zero it starts from, then per term copies of the two
    // cells, a '*' and a '+' node.
    const std::uint64_t r = static_cast<std::uint64_t>(rows), c = static_cast<std::uint64_t>(b.cols),
                        n = static_cast<std::uint64_t>(cols);
    CheckFormulaGrowth(0, r * c * (1 + 2 * n) + c * FormulaNodes(*this) + r * FormulaNodes(b));
  }
  if constexpr (kIsFloating<T>) {
    Matrix out(rows, b.cols, NoFill{});
    NumericProduct(*this, b, out);
    return out;
  } else {
    Matrix out(rows, b.cols);
    if constexpr (kIsFormula<T>)
      FormulaProduct(*this, b, out);
    else
      IntegerProduct(*this, b, out);
    return out;
  }
}

template <class T>
Matrix<T> Matrix<T>::operator/(const Matrix& b) const {
  const Matrix inverse = b.Inverse(ComparisonTolerance);
  return *this * inverse;
}

template <class T>
bool Matrix<T>::operator==(const Matrix& b) const {
  if (rows != b.rows || cols != b.cols) throw AException(kComparisonShape);
  const long double tolerance = std::fabs(static_cast<long double>(ComparisonTolerance));
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j)
      if (!CellsEqual(table[i][j], b.table[i][j], tolerance)) return false;
  return true;
}

// ---------------------------------------------------------------- determinant and inverse

template <class T>
T Matrix<T>::Determinant() const {
  if (rows != cols) throw AException(kNotSquare);
  if constexpr (kIsFloating<T>) {
    return NumericDeterminant(*this).Value();
  } else {
    if constexpr (kIsFormula<T>) {
      if (rows > kFormulaOrder) throw AException(kTooLargeForFormulas);
    } else if (rows > kExpansionOrder) {
      return ModularDeterminant(*this);
    }
    if (rows == 0) return Unit<T>(1);
    const T* const* views = table;
    return ExpandDeterminant(views, rows);
  }
}

template <class T>
T Matrix<T>::Minor(int i, int j) const {
  if (rows != cols) throw AException(kNotSquare);
  if constexpr (kIsFormula<T>)
    if (rows > kFormulaOrder) throw AException(kTooLargeForFormulas);
  return WithoutRowAndColumn(*this, i, j).Determinant();
}

template <class T>
T Matrix<T>::Cofactor(int i, int j) const {
  if constexpr (kIsFloating<T>) {
    // An exact minor's negative is rounded as such (not the rounded minor
    // negated, which differs in the directed rounding modes): the minor of
    // the matrix with another of its rows negated.
    if ((i + j) % 2 != 0 && ExactValues(*this)) {
      Matrix negated(*this);
      const int other = i == 0 ? 1 : 0;
      for (int c = 0; c < cols; ++c) negated.table[other][c] = -negated.table[other][c];
      return negated.Minor(i, j);
    }
  }
  T minor = Minor(i, j);
  return Mul(Unit<T>((i + j) % 2 == 0 ? 1 : -1), std::move(minor));
}

template <class T>
void Matrix<T>::SwapRows(int i, int j) {
  if (i < 0 || i >= rows || j < 0 || j >= rows) throw AException(kBadRow);
  std::swap(table[i], table[j]);
}

namespace {

// After the forward pass: the last row's diagonal cell, which no forward
// step takes as a pivot, is tested as one, so that the triangular form
// shows 0 where the exact elimination has 0; then the backward pass.
template <class T>
Matrix<T> EliminateBackward(Matrix<T>& w, Pivots<T>& pivots, std::vector<bool>& pivotAt, bool triangularOnly,
                            EliminationSteps<T>* steps) {
  const int r = w.rows, c = w.cols;
  if (r > 0 && r - 1 < c) pivotAt[static_cast<std::size_t>(r - 1)] = pivots.Usable(r - 1, r - 1, true);
  if (!triangularOnly) {
    // Backward pass at the forward pass's pivots, which it leaves as they
    // are. A diagonal cell that is no pivot is skipped: a row from above
    // exchanged into it would carry cells left of the diagonal that this
    // pass never clears.
    for (int d = (r < c ? r : c) - 1; d >= 0; --d) {
      if (!pivotAt[static_cast<std::size_t>(d)]) continue;
      for (int i = d - 1; i >= 0; --i) {
        if (pivots.Exact() && !steps) continue;
        const T f = pivots.Factor(i, d);
        pivots.Subtract(i, d, f);
        if (steps) steps->Subtracted(i, d, f);
      }
      pivots.BackStepped(d);
    }
  }
  pivots.Finish();
  return std::move(w);
}

}  // namespace

template <class T>
Matrix<T> Matrix<T>::Eliminate(double tolerance, bool triangularOnly, EliminationSteps<T>* steps) const {
  const ResultBudget<T> budget;
  const int r = rows, c = cols;
  // Large matrices of decimal fractions take the forward pass in panels;
  // where that meets a value that is not finite and a fault may be raised,
  // the plain loop runs again from the start.
  if constexpr (kIsFloating<T>) {
    if (!steps && r > 2 * kPanel && c > 2 * kPanel) {
      Matrix w(*this);
      Pivots<T> pivots(*this, w, tolerance);
      std::vector<bool> pivotAt(static_cast<std::size_t>(std::min(r, c)), false);
      if (pivots.Plain() && BlockedForward(w, pivots, pivotAt))
        return EliminateBackward(w, pivots, pivotAt, triangularOnly, static_cast<EliminationSteps<T>*>(nullptr));
    }
  }
  Matrix w(*this);
  Pivots<T> pivots(*this, w, tolerance);
  // Whether column i has its pivot at (i, i).
  std::vector<bool> pivotAt(static_cast<std::size_t>(std::max(std::min(r, c), 0)), false);
  for (int i = 0; i < r - 1 && i < c; ++i) {
    if (!pivots.Usable(i, i, true)) {
      int j = i + 1;
      while (j < r && !pivots.Usable(j, i, false)) ++j;
      if (j == r) continue;  // no usable pivot: column i stays as it is
      w.SwapRows(i, j);
      pivots.Exchanged(i, j);
      if (steps) steps->Exchanged(i, j);
    }
    pivotAt[static_cast<std::size_t>(i)] = true;
    for (int j = i + 1; j < r; ++j) {
      if (pivots.Exact() && !steps) continue;
      const T f = pivots.Factor(j, i);
      pivots.Subtract(j, i, f);
      if (steps) steps->Subtracted(j, i, f);
    }
    pivots.Stepped(i);
  }
  return EliminateBackward(w, pivots, pivotAt, triangularOnly, steps);
}

template <class T>
Matrix<T> Matrix<T>::Transpose() const {
  if (rows != cols) throw AException(kTransposeShape);
  Matrix out(cols, rows);
  for (int i = 0; i < cols; ++i)
    for (int j = 0; j < rows; ++j) out.table[i][j] = table[j][i];
  return out;
}

template <class T>
Matrix<T> Matrix<T>::Inverse(double tolerance) const {
  if (rows != cols) throw AException(kNotSquare);
  // A negative tolerance would pass a zero determinant.
  const long double tol = std::fabs(static_cast<long double>(tolerance));
  if constexpr (kIsFormula<T>) {
    if (rows > kFormulaOrder) throw AException(kTooLargeForFormulas);
  } else if constexpr (kIsFloating<T>) {
    if (ExactValues(*this)) return ExactInverse(*this, tol);
    if (rows > kExpansionOrder) return FastInverse(*this, tol);
  }
  const ResultBudget<T> budget;
  T det;
  if constexpr (kIsFloating<T>) {
    return CofactorInverse(*this, NumericDeterminant(*this), tol);
  } else {
    det = Determinant();
  }
  if (Size(det) < tol) throw AException(kSingular);
  if constexpr (kIsInteger<T>) {
    // The integer quotient 1 / det is 0 for any other determinant.
    if (det != 1 && det != -1) throw AException(kNotUnimodular);
    if (rows > kExpansionOrder) return ModularInverse(*this);
  }
  // The transposed matrix of cofactors, built row by row of the cofactors.
  Matrix adjugate(rows, cols);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) adjugate.table[j][i] = Cofactor(i, j);
  T reciprocal;
  if constexpr (kIsFormula<T>)
    reciprocal = Join(Unit<Formula>(1), std::move(det), U'/');
  else
    reciprocal = Div(Unit<T>(1), det);
  adjugate *= reciprocal;
  return adjugate;
}

template <class E>
std::optional<std::vector<E>> ExactSolution(const Matrix<E>& a, const std::vector<E>& b) {
  const int n = a.rows;
  if (n == 0 || n != a.cols || n > vx::exact::kExactOrder || b.size() != static_cast<std::size_t>(n))
    return std::nullopt;
  std::vector<const E*> rhs(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) rhs[static_cast<std::size_t>(i)] = &b[static_cast<std::size_t>(i)];
  if (!vx::exact::WholeNumbers(rhs.data(), n, 1) || !ExactValues(a)) return std::nullopt;
  std::vector<E> x(static_cast<std::size_t>(n));
  std::vector<E*> solution(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) solution[static_cast<std::size_t>(i)] = &x[static_cast<std::size_t>(i)];
  long double det = 0;
  if (!vx::exact::WholeSolve<E>(a.table, n, rhs.data(), 1, solution.data(), det)) return std::nullopt;
  return x;
}

template std::optional<std::vector<double>> ExactSolution(const Matrix<double>&, const std::vector<double>&);
template std::optional<std::vector<Complex>> ExactSolution(const Matrix<Complex>&, const std::vector<Complex>&);

template <class E>
std::optional<ExactAdjugate<E>> ExactCofactors(const Matrix<E>& a) {
  if (!ExactValues(a)) return std::nullopt;
  const int n = a.rows;
  Matrix<E> identity(n, n);
  for (int i = 0; i < n; ++i) identity.table[i][i] = E(1.0);
  ExactAdjugate<E> exact{MatrixStorage::Unfilled<E>(n, n), MatrixStorage::Unfilled<E>(n, n)};
  Matrix<E> adjugate = MatrixStorage::Unfilled<E>(n, n);
  long double det = 0;
  if (!vx::exact::WholeSolve<E>(a.table, n, identity.table, n, exact.inverse.table, det, adjugate.table))
    return std::nullopt;
  exact.cofactors = adjugate.Transpose();
  return exact;
}

template std::optional<ExactAdjugate<double>> ExactCofactors(const Matrix<double>&);
template std::optional<ExactAdjugate<Complex>> ExactCofactors(const Matrix<Complex>&);

template <class E>
E ScaledValue<E>::Value() const {
  return ScaleBack(mantissa, exponent);
}

template <class E>
long double ScaledValue<E>::Size() const {
  return std::ldexp(std::fabs(ToDouble(mantissa)), static_cast<int>(exponent));
}

template <class E>
ScaledValue<E> DeterminantParts(const Matrix<E>& m) {
  if (m.rows != m.cols) throw AException(kNotSquare);
  return NumericDeterminant(m);
}

template <class E>
E Quotient(const ScaledValue<E>& a, const ScaledValue<E>& b) {
  const E x = a.mantissa, y = b.mantissa;
  if (!IsFinite(x) || !IsFinite(y)) return Div(a.Value(), b.Value());
  // A zero on either side: its sign, or the division by zero.
  if (IsZero(x) || IsZero(y)) return Div(x, y);
  // Both brought to the exponent 0, then the quotient's exponent shared
  // between them, so that the one rounded division lands where the value
  // lies (the exponents beyond +-2000 give the same overflow or underflow).
  const int ka = ExponentOf(x), kb = ExponentOf(y);
  const long d = std::clamp((a.exponent + ka) - (b.exponent + kb), -2000L, 2000L);
  const int half = static_cast<int>(d / 2);
  return Div(ScaleBy(x, static_cast<int>(d) - half - ka), ScaleBy(y, -half - kb));
}

template struct ScaledValue<double>;
template struct ScaledValue<Complex>;
template ScaledValue<double> DeterminantParts(const Matrix<double>&);
template ScaledValue<Complex> DeterminantParts(const Matrix<Complex>&);
template double Quotient(const ScaledValue<double>&, const ScaledValue<double>&);
template Complex Quotient(const ScaledValue<Complex>&, const ScaledValue<Complex>&);

// ---------------------------------------------------------------- sizes

std::size_t FormulaNodes(const Matrix<Formula>& m) {
  std::vector<const Operand*> work;
  std::size_t count = 0;
  for (int i = 0; i < m.rows; ++i)
    for (int j = 0; j < m.cols; ++j) count += TreeNodeCount(m.table[i][j].root, work);
  return count;
}

template <class T>
std::size_t MatrixBytes(const Matrix<T>& m) {
  const std::size_t cells = static_cast<std::size_t>(m.rows) * static_cast<std::size_t>(m.cols);
  std::size_t bytes = sizeof(Matrix<T>) + static_cast<std::size_t>(m.rows) * sizeof(T*) + cells * sizeof(T);
  if constexpr (kIsFormula<T>) bytes += FormulaNodes(m) * sizeof(BinOperator);
  return bytes;
}

// ---------------------------------------------------------------- row and column operations

namespace {

const char kNoTargetRow[] = "Целевой строки с указанным номером не существует";
const char kNoSourceRow[] = "Исходной строки с указанным номером не существует";
const char kNoTargetColumn[] = "Целевого столбца с указанным номером не существует";
const char kNoSourceColumn[] = "Исходного столбца с указанным номером не существует";
const char kBadColumn[] = "Недопустимый номер столбца";

bool Outside(int index, int count) { return index < 0 || index >= count; }

// The nodes that adding source * factor to `count` target cells adds: per
// cell a copy of the source cell and of the factor, a '*' and a '+' node.
template <class T>
void CheckAddedMultiple(const Matrix<T>& m, const T& factor, int count,
                        const T& (*sourceCell)(const Matrix<T>&, int, int), int source) {
  if constexpr (kIsFormula<T>) {
    std::vector<const Operand*> work;
    const std::size_t perCell = TreeNodeCount(factor.root, work) + 2;
    std::size_t added = 0;
    for (int k = 0; k < count; ++k) added += TreeNodeCount(sourceCell(m, source, k).root, work) + perCell;
    CheckFormulaGrowth(FormulaNodes(m), added);
  }
}

template <class T>
const T& RowCell(const Matrix<T>& m, int row, int k) {
  return m.table[row][k];
}
template <class T>
const T& ColumnCell(const Matrix<T>& m, int col, int k) {
  return m.table[k][col];
}

// One cell times the factor: a '*' node over the cell itself and a copy of
// the factor for formulas.
template <class T>
void MultiplyCell(T& cell, const T& factor) {
  if constexpr (kIsFormula<T>)
    cell *= factor;
  else
    cell = Mul(cell, factor);
}

template <class T>
void CheckMultiplied(const Matrix<T>& m, const T& factor, int count) {
  if constexpr (kIsFormula<T>)
    CheckFormulaGrowth(FormulaNodes(m),
                       static_cast<std::size_t>(count) * (TreeNodes(factor) + 1));
}

}  // namespace

template <class T>
void AddRowMultiple(Matrix<T>& m, int target, int source, const T& factor) {
  if (Outside(target, m.rows)) throw AException(kNoTargetRow);
  if (Outside(source, m.rows)) throw AException(kNoSourceRow);
  CheckAddedMultiple<T>(m, factor, m.cols, &RowCell<T>, source);
  T* t = m.table[target];
  const T* s = m.table[source];
  for (int j = 0; j < m.cols; ++j) t[j] = Add(std::move(t[j]), Mul(s[j], factor));
}

template <class T>
void AddColumnMultiple(Matrix<T>& m, int target, int source, const T& factor) {
  if (Outside(target, m.cols)) throw AException(kNoTargetColumn);
  if (Outside(source, m.cols)) throw AException(kNoSourceColumn);
  CheckAddedMultiple<T>(m, factor, m.rows, &ColumnCell<T>, source);
  for (int i = 0; i < m.rows; ++i)
    m.table[i][target] = Add(std::move(m.table[i][target]), Mul(m.table[i][source], factor));
}

template <class T>
void MultiplyRow(Matrix<T>& m, int target, const T& factor) {
  if (Outside(target, m.rows)) throw AException(kNoTargetRow);
  CheckMultiplied(m, factor, m.cols);
  for (int j = 0; j < m.cols; ++j) MultiplyCell(m.table[target][j], factor);
}

template <class T>
void MultiplyColumn(Matrix<T>& m, int target, const T& factor) {
  if (Outside(target, m.cols)) throw AException(kNoTargetColumn);
  CheckMultiplied(m, factor, m.rows);
  for (int i = 0; i < m.rows; ++i) MultiplyCell(m.table[i][target], factor);
}

template <class T>
void SwapColumns(Matrix<T>& m, int i, int j) {
  if (Outside(i, m.cols) || Outside(j, m.cols)) throw AException(kBadColumn);
  if (i == j) return;
  for (int r = 0; r < m.rows; ++r) std::swap(m.table[r][i], m.table[r][j]);
}

template class Matrix<double>;
template class Matrix<int>;
template class Matrix<std::complex<double>>;
template class Matrix<Formula>;

#define VX_ROW_COLUMN_OPERATIONS(T)                                   \
  template std::size_t MatrixBytes(const Matrix<T>&);                 \
  template void AddRowMultiple(Matrix<T>&, int, int, const T&);       \
  template void AddColumnMultiple(Matrix<T>&, int, int, const T&);    \
  template void MultiplyRow(Matrix<T>&, int, const T&);               \
  template void MultiplyColumn(Matrix<T>&, int, const T&);            \
  template void SwapColumns(Matrix<T>&, int, int);
VX_ROW_COLUMN_OPERATIONS(double)
VX_ROW_COLUMN_OPERATIONS(int)
VX_ROW_COLUMN_OPERATIONS(std::complex<double>)
VX_ROW_COLUMN_OPERATIONS(Formula)
#undef VX_ROW_COLUMN_OPERATIONS
