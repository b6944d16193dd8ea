#pragma once
// The evaluator of the matrices page: the value of an expression over the
// typed parameter list of one element type, a scalar or a matrix of that
// type. One template for real, integer, complex and formula elements.
//
// Scalars and matrices mix in + - * / (the dispatch on the kinds of the two
// operands), the built-in and user functions take scalars, and the seven
// matrix functions (cols, det, diag, rows, inv, trans, triangle) take
// matrices. Every binary operator evaluates its right operand first. The
// formula instance computes nothing: it builds the result trees.
//
// The walk is iterative, so a tree of any depth evaluates without deep
// recursion. A user function's argument is evaluated once, and that value
// stands for every '%' of the body; user function calls nest at most
// MaxUserFunctionDepth deep (FunctionNestingMessage beyond). Failures:
// AException with the program's sentences; an empty formula raises
// std::invalid_argument; integer division by zero (and INT_MIN / -1) raises
// IntegerDivisionFault; real and complex arithmetic raises
// FloatingPointFault where the control word unmasks the fault.
#include <complex>
#include <vector>

#include "engine/Formula.h"
#include "values/MParamether.h"

// Each is instantiated in TypedEvaluator.cpp for double, int,
// std::complex<double> and Formula.

// Evaluates the formula's tree over the list; the caller owns the result.
template <class T>
MParamether<T>* CalculateMatrixFormula(const Formula& formula,
                                       const std::vector<MParam<T>>& parameters);

// Value of the subtree: a scalar or a matrix, owning deep copies only.
template <class T>
MParamether<T> EvaluateNode(const Operand* node, const std::vector<MParam<T>>& parameters);

// Index of the first of the first count entries named letter, or -1.
template <class T>
int FindParameterByName(const std::vector<MParam<T>>& parameters, int count, char32_t letter);

// A complex constant as a scalar of the element type: the real part (integer:
// truncated toward zero), the value itself, or the formula re + im*I.
template <class T>
T ConstantToScalar(std::complex<double> c);

// rnd of a scalar: reseeds the runtime generator from the clock, then
// real: (draw mod divisor)/divisor plus a draw below |trunc(v)|; integer: a
// draw below |v|; complex: each part (imaginary first) like a real value
// when it is at least ComparisonTolerance, else 0; formula: refused.
// A value that is not a scalar is refused.
template <class T>
MParamether<T> RandomParameter(const MParamether<T>& value, int divisor);
