#pragma once
// The real, complex and matrix-cell evaluators and the lookups by name.
//
// Names (constants, parameters, built-in and user functions) are resolved
// as the names in force at every evaluation: a tree evaluated again is run
// as a translated program while those names stay (engine/Program.h), with
// the tree walk's results, messages and faults. The walks are iterative, so a tree of any depth (a
// sum of a million terms) evaluates without deep recursion; user function
// calls may nest at most MaxUserFunctionDepth deep (FunctionNestingMessage
// beyond). Inside a user function's body every '%' stands for the call's
// argument, evaluated in the caller's context when the first '%' needs it
// and only then, so nested calls cost time linear in their number. An empty
// formula (null root) or any node that is not an expression node raises
// std::invalid_argument.
#include <complex>
#include <cstdint>
#include <string>

#include "engine/Formula.h"
#include "engine/Paramether.h"
#include "engine/Tables.h"

inline constexpr int MaxUserFunctionDepth = 1000;

// Value of the tree as a double. Letters resolve to a constant first, then
// (useParameters) to FunctionPageParameters, or (otherwise) to the variable.
double EvaluateReal(const Operand* node, char32_t variable, double x, bool useParameters);
// EvaluateReal without parameters, clipped to [-limit, limit].
double Calc(const Formula& formula, char32_t variable, double x, double limit);
// EvaluateReal with the functions page's parameters.
double CalcWithParameters(const Formula& formula);
// The first one-letter leaf (left to right) that is not a constant, or 0.
char32_t FirstFreeVariable(const Operand* node);

// Index of the first element equal to the key among the first count
// elements, or -1.
int FindConstantByName(const cvec& list, int count, char32_t letter);
int FindParameterByName(const pvec& list, int count, char32_t letter);
int FindFunctionByName(const svec& list, int count, const std::string& name);

// Value of the tree over complex numbers; letters are constants or
// parameters of FunctionPageParameters.
std::complex<double> EvaluateComplex(const Operand* node);
// New value owned by the caller: real when the imaginary part is below
// ZeroTolerance in magnitude, complex otherwise.
Paramether* CalcComplex(const Formula& formula);

// Value of a matrix-cell formula: the letters i and j are the row and column
// numbers, other letters constants; '^' reports no errors.
double EvaluateCell(const Operand* node, std::int32_t i, std::int32_t j);
