#pragma once
// The workbench's step-logged computations: the inverse by the adjugate
// and the equivalent triangular and diagonal forms by row operations, each
// step written as a sentence onto a log (the latest on top). Row and
// column numbers in the sentences count from 1, or from 0 when
// NumberFromZero is set. Instantiated for double, int,
// std::complex<double> and Formula. The source never changes.
#include <string>

#include "engine/Stack.h"
#include "values/Matrix.h"

inline constexpr const char* NotIntegerInverseMessage =
    "Обратная матрица не является целочисленной, т.к. определитель исходной не равен ±1";

// The inverse: the determinant (the not-square refusal before any
// sentence), its zero test, every cofactor, the transposition and the
// scaling by 1/det. A determinant below the tolerance, and an integer
// determinant other than +-1, are written and refused (AException). Above
// 6 x 6 the numeric cofactors come from one inverse (det times its
// transpose), below from the expansion; formula matrices keep the
// algebra's 8 x 8 limit and the formula matrix size limit.
template <class T>
Matrix<T> InverseWithSteps(const Matrix<T>& a, double tolerance, Stack<std::string>& log);

// Matrix<T>::Eliminate with its exchanges and subtractions written.
template <class T>
Matrix<T> EliminateWithSteps(const Matrix<T>& a, double tolerance, bool triangularOnly,
                             Stack<std::string>& log);
