/*
 * Computes a matrix inverse or an elimination and pushes its steps as sentences onto the caller's
 * log. The inverse tests the determinant first, then collects the cofactors, transposes them and
 * scales by 1/det. Elimination leaves the arithmetic to the matrix and only passes it an observer
 * that words the exchanges and subtractions. The two determinant refusals are pushed before they
 * are thrown, so the log keeps the reason.
 */
#include "matrixtools/StepLog.h"

#include <cmath>
#include <complex>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/Globals.h"
#include "engine/SizeGuard.h"
#include "engine/Text.h"
#include "platform/AException.h"

namespace {

constexpr const char* kSingular = "Обратная матрица не существует, т.к. определитель исходной равен нулю";
// Above this order the numeric cofactors come from one inverse.
constexpr int kExpansionOrder = 6;

std::string Number(int index) { return std::to_string(index + (NumberFromZero ? 0 : 1)); }

std::string ValueText(double value) { return DoubleToText(value); }
std::string ValueText(int value) { return IntToText(value); }
std::string ValueText(const std::complex<double>& value) { return ComplexToText(value); }
std::string ValueText(const Formula& value) { return FormulaToAnsiString(value); }

// Keeps a reference to the log, so the log must outlive this object.
template <class T>
class LoggedSteps : public EliminationSteps<T> {
 public:
  explicit LoggedSteps(Stack<std::string>& log) : log_(log) {}
  void Exchanged(int i, int k) override {
    log_.Push("Меняем местами строки " + Number(i) + " и " + Number(k));
  }
  void Subtracted(int target, int source, const T& factor) override {
    log_.Push("Вычитаем из строки " + Number(target) + " строку " + Number(source) +
              ", умноженную на " + ValueText(factor));
  }

 private:
  Stack<std::string>& log_;
};

}  // namespace

template <class T>
Matrix<T> InverseWithSteps(const Matrix<T>& a, double tolerance, Stack<std::string>& log) {
  constexpr bool formula = std::is_same_v<T, Formula>;
  // Formula trees are counted as built against the formula matrix limit.
  std::optional<TreeBuild> budget;
  // Opened before the determinant and held until the function returns, so the determinant, the
  // cofactors and the scaling share one limit.
  if constexpr (formula) budget.emplace(MaxFormulaMatrixNodes, FormulaMatrixTooLargeMessage);
  const T det = a.Determinant();
  log.Push("Вычислить определитель исходной матрицы");
  log.Push("Проверить определитель на равенство нулю");
  // The comparison is strict: a determinant exactly as large as the tolerance is accepted.
  if (std::fabs(ToDouble(det)) < std::fabs(static_cast<long double>(tolerance))) {
    log.Push(kSingular);
    throw AException(kSingular);
  }
  if constexpr (std::is_same_v<T, int>) {
    // 1 / det is no integer for any other determinant.
    if (det != 1 && det != -1) {
      log.Push(NotIntegerInverseMessage);
      throw AException(NotIntegerInverseMessage);
    }
  }
  const int n = a.rows;
  Matrix<T> c(n, a.cols);
  // Whole numbers up to the exact order: the cofactors and the inverse
  // exactly, each value rounded once.
  std::optional<ExactAdjugate<T>> exact;
  // Stays empty for int and Formula, which then take the routes below.
  if constexpr (std::is_same_v<T, double> || std::is_same_v<T, std::complex<double>>) exact = ExactCofactors(a);
  std::optional<Matrix<T>> inverse;
  // One inverse then serves every cell: a 7 x 7 matrix would otherwise need 49 separate cofactors
  // of order 6.
  if constexpr (!formula)
    if (!exact && n > kExpansionOrder) inverse.emplace(a.Inverse(tolerance));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < a.cols; ++j) {
      // For rows (1, 2) and (3, 4) det is -2 and the inverse has 1.5 at [1][0], so cofactor [0][1]
      // is -2 * 1.5 = -3.
      if constexpr (!formula) {
        // The cofactor is det times the inverse's transposed cell.
        c.table[i][j] = exact     ? exact->cofactors.table[i][j]
                        : inverse ? det * inverse->table[j][i]
                                  : a.Cofactor(i, j);
      } else {
        c.table[i][j] = a.Cofactor(i, j);
      }
      log.Push("Минор (" + Number(i) + "," + Number(j) + ") = " + ValueText(c.table[i][j]));
    }
  log.Push("Заполняем матрицу значениями миноров");
  log.Push("Транспонируем матрицу");
  c = c.Transpose();
  log.Push("Умножаем полученную матрицу A на 1/det(A)");
  // Returned only after the last sentence, so the log has the same steps by either route; scaling
  // c instead would round again.
  if (exact) return std::move(exact->inverse);
  if constexpr (formula) {
    c *= Formula("1") / det;
  } else if constexpr (std::is_same_v<T, int>) {
    c *= det;  // 1 / det for a determinant of +-1
  } else {
    c *= T(1) / det;
  }
  return c;
}

template <class T>
Matrix<T> EliminateWithSteps(const Matrix<T>& a, double tolerance, bool triangularOnly,
                             Stack<std::string>& log) {
  LoggedSteps<T> steps(log);
  return a.Eliminate(tolerance, triangularOnly, &steps);
}

// The template bodies are in this .cpp, so another element type needs a line below and a ValueText
// overload.
#define VX_STEP_LOG(T)                                                                  \
  template Matrix<T> InverseWithSteps(const Matrix<T>&, double, Stack<std::string>&); \
  template Matrix<T> EliminateWithSteps(const Matrix<T>&, double, bool, Stack<std::string>&);
VX_STEP_LOG(double)
VX_STEP_LOG(int)
VX_STEP_LOG(std::complex<double>)
VX_STEP_LOG(Formula)
#undef VX_STEP_LOG
