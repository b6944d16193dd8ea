#pragma once
// The value of a parameter on the matrices page: a scalar of the element
// type T, a Matrix<T>, or nothing yet; the typed parameter lists built from
// a translated expression; and the one-line description of a value.
//
// One template for the four element types: real (double), integer (int),
// complex (std::complex<double>) and formula (Formula).
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Formula.h"
#include "values/Matrix.h"

template <class T>
class MParamether {
 public:
  enum : std::uint8_t { Scalar = 0, MatrixValue = 1, Undefined = 2 };

  // Undefined.
  MParamether() = default;
  // A scalar holding its own heap copy of the argument.
  explicit MParamether(T scalar);
  // Deep copies: no two values share a matrix or a scalar.
  MParamether(const MParamether& other);
  MParamether& operator=(const MParamether& other);
  // Moves hand the matrix or scalar over and leave the source undefined.
  MParamether(MParamether&& other) noexcept;
  MParamether& operator=(MParamether&& other) noexcept;
  ~MParamether();

  // Takes over a heap scalar (or matrix): the value becomes a scalar (or a
  // matrix) and frees what it held before, after the new value is in
  // place. Passing what the value already holds changes nothing; a null
  // pointer is refused with std::invalid_argument and changes nothing.
  void SetScalar(T* scalar);
  void SetMatrix(Matrix<T>* newMatrix);

  bool IsScalar() const { return kind == Scalar; }
  bool IsMatrix() const { return kind == MatrixValue; }
  bool IsUndefined() const { return kind == Undefined; }

  // False when the kinds differ; undefined values are equal; matrices
  // compare with Matrix<T>::operator== (different shapes raise its
  // message); scalars compare exactly (formulas: structurally equal trees).
  bool operator==(const MParamether& other) const;

  // Invariant: kind 0 has a scalar and no matrix, kind 1 a matrix and no
  // scalar, kind 2 neither. Change them through the members above.
  std::uint8_t kind = Undefined;
  Matrix<T>* matrix = nullptr;
  T* value = nullptr;

 private:
  void Release() noexcept;
};

// A parameter: its one-letter name and its value.
template <class T>
struct MParam {
  char32_t letter = 0;
  MParamether<T> value;
  bool operator==(const MParam& other) const {
    return letter == other.letter && value == other.value;
  }
};

using MDparam = MParam<double>;
using MIparam = MParam<int>;
using MCparam = MParam<std::complex<double>>;
using MFparam = MParam<Formula>;

using MDpvec = std::vector<MDparam>;
using MIpvec = std::vector<MIparam>;
using MCpvec = std::vector<MCparam>;
using MFpvec = std::vector<MFparam>;

// The typed parameter lists of the matrices page: at most one exists at a
// time, the one of the element type chosen at the last translation; null
// otherwise. The matrices page owns them.
extern MDpvec* RealParameters;
extern MIpvec* IntegerParameters;
extern MCpvec* ComplexParameters;
extern MFpvec* FunctionalParameters;

// The one-letter names of the formula, in pre-order (node, left, right),
// each once, all undefined; p and e (the first two constants) are skipped,
// user constants are not. The caller owns the list. A formula without a
// tree is refused with std::invalid_argument. A failure of the walk frees
// the partial list; an AException passes on as a copy, any other standard
// exception as a plain std::exception.
template <class T>
std::vector<MParam<T>>* CollectMatrixParameters(const Formula& formula);

// "Переменная (Вещественная)", "Матрица: 3 на 4 (Вещественная)" or
// "Не определена"; the type word follows the element type.
template <class T>
std::string DescribeParameter(const MParamether<T>& value);

extern template class MParamether<double>;
extern template class MParamether<int>;
extern template class MParamether<std::complex<double>>;
extern template class MParamether<Formula>;
