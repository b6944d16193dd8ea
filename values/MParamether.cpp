/*
 * Manages a value that is one heap scalar, one heap matrix or nothing, with `kind` telling which
 * pointer may be dereferenced. Construction, copying, moving and the setters all keep that tag and
 * the two pointers in step, and comparison and description rely on it without testing for null.
 * Parameters begin as undefined entries collected from a formula's letters and gain a scalar or
 * matrix later through the setters.
 */
#include "values/MParamether.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/Messages.h"
#include "engine/Tables.h"
#include "platform/AException.h"

// Nothing below reads or sets these four lists; CollectMatrixParameters hands its result to the
// caller, who decides where to store it.
MDpvec* RealParameters = nullptr;
MIpvec* IntegerParameters = nullptr;
MCpvec* ComplexParameters = nullptr;
MFpvec* FunctionalParameters = nullptr;

namespace {

// Exact equality of two scalars; formulas compare as trees (an empty
// formula equals only an empty one).
template <class T>
bool ScalarsEqual(const T& a, const T& b) {
  return a == b;
}

template <>
bool ScalarsEqual<Formula>(const Formula& a, const Formula& b) {
  // With at least one root null, the pointers match only if both are null, so TreesEqual is
  // reached with two real trees.
  if (!a.root || !b.root) return a.root == b.root;
  return TreesEqual(a.root, b.root);
}

// Declared without a general body, so an element type lacking its own version fails to link. Each
// word starts with a space because it is appended directly to the text before it.
template <class T>
const char* TypeWord();
template <>
const char* TypeWord<double>() { return " (Вещественная)"; }
template <>
const char* TypeWord<int>() { return " (Целочисленная)"; }
template <>
const char* TypeWord<std::complex<double>>() { return " (Комплексная)"; }
template <>
const char* TypeWord<Formula>() { return " (Функциональная)"; }

}  // namespace

template <class T>
MParamether<T>::MParamether(T scalar) : kind(Scalar), value(new T(std::move(scalar))) {}

template <class T>
MParamether<T>::MParamether(const MParamether& other) {
  // Both copies are made before anything is stored, so a failed copy
  // leaves nothing behind.
  std::unique_ptr<T> s(other.value ? new T(*other.value) : nullptr);
  std::unique_ptr<Matrix<T>> m(other.matrix ? new Matrix<T>(*other.matrix) : nullptr);
  kind = other.kind;
  value = s.release();
  matrix = m.release();
}

template <class T>
MParamether<T>& MParamether<T>::operator=(const MParamether& other) {
  if (this == &other) return *this;
  // Copy first, free afterwards: a failure leaves the target unchanged.
  MParamether copy(other);
  // After the swaps `copy` holds the old contents, and its destructor frees them on return.
  std::swap(kind, copy.kind);
  std::swap(matrix, copy.matrix);
  std::swap(value, copy.value);
  return *this;
}

// Being noexcept lets a growing std::vector of parameters move its elements instead of
// deep-copying them.
template <class T>
MParamether<T>::MParamether(MParamether&& other) noexcept
    : kind(other.kind), matrix(other.matrix), value(other.value) {
  other.kind = Undefined;
  other.matrix = nullptr;
  other.value = nullptr;
}

template <class T>
MParamether<T>& MParamether<T>::operator=(MParamether&& other) noexcept {
  if (this == &other) return *this;
  Matrix<T>* oldMatrix = matrix;
  T* oldValue = value;
  kind = other.kind;
  matrix = other.matrix;
  value = other.value;
  other.kind = Undefined;
  other.matrix = nullptr;
  other.value = nullptr;
  delete oldMatrix;
  delete oldValue;
  return *this;
}

template <class T>
MParamether<T>::~MParamether() {
  Release();
}

// Leaves `kind` as it was, so the invariant no longer holds afterwards; that is harmless in the
// destructor, its one caller.
template <class T>
void MParamether<T>::Release() noexcept {
  delete matrix;
  matrix = nullptr;
  delete value;
  value = nullptr;
}

template <class T>
void MParamether<T>::SetScalar(T* scalar) {
  if (!scalar) throw std::invalid_argument(NoParameterValueMessage);
  // Without this test the held scalar would be deleted below while `value` still pointed to it.
  if (scalar == value) return;  // already held: a scalar already
  Matrix<T>* oldMatrix = matrix;
  T* oldValue = value;
  kind = Scalar;
  value = scalar;
  matrix = nullptr;
  delete oldMatrix;
  delete oldValue;
}

template <class T>
void MParamether<T>::SetMatrix(Matrix<T>* newMatrix) {
  if (!newMatrix) throw std::invalid_argument(NoParameterValueMessage);
  if (newMatrix == matrix) return;  // already held: a matrix already
  Matrix<T>* oldMatrix = matrix;
  T* oldValue = value;
  kind = MatrixValue;
  matrix = newMatrix;
  value = nullptr;
  delete oldMatrix;
  delete oldValue;
}

template <class T>
bool MParamether<T>::operator==(const MParamether& other) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case Scalar: return ScalarsEqual(*value, *other.value);
    // Matrix cells compare within ComparisonTolerance, unlike scalars: at a tolerance of 0.001,
    // 2.0 and 2.0005 differ as scalars but are equal as 1 x 1 matrices.
    case MatrixValue: return *matrix == *other.matrix;
    default: return true;
  }
}

template <class T>
std::vector<MParam<T>>* CollectMatrixParameters(const Formula& formula) {
  if (!formula.root) throw std::invalid_argument(NoExpressionMessage);
  if (!ConstantNames) throw std::logic_error(ConstantListsNotBuiltMessage);
  // The two refusals above stay outside the try, so they keep their type and message; a
  // std::bad_alloc from inside loses both.
  try {
    auto list = std::make_unique<std::vector<MParam<T>>>();
    for (char32_t letter : FreeLetters(formula.root, BuiltinConstantCount))
      list->push_back(MParam<T>{letter, MParamether<T>()});
    return list.release();
  } catch (const AException& e) {
    throw AException(e);
  } catch (const std::exception&) {
    throw std::exception();
  }
}

template <class T>
std::string DescribeParameter(const MParamether<T>& value) {
  switch (value.kind) {
    case MParamether<T>::Scalar:
      return std::string("Переменная") + TypeWord<T>();
    case MParamether<T>::MatrixValue:
      return "Матрица: " + std::to_string(value.matrix->rows) + " на " +
             std::to_string(value.matrix->cols) + TypeWord<T>();
    default:
      return "Не определена";
  }
}

// A further element type needs a line below, a TypeWord version and an instantiated Matrix of that
// type.
#define VX_INSTANTIATE(T)                                                     \
  template class MParamether<T>;                                              \
  template std::vector<MParam<T>>* CollectMatrixParameters<T>(const Formula&); \
  template std::string DescribeParameter<T>(const MParamether<T>&);

VX_INSTANTIATE(double)
VX_INSTANTIATE(int)
VX_INSTANTIATE(std::complex<double>)
VX_INSTANTIATE(Formula)
#undef VX_INSTANTIATE
