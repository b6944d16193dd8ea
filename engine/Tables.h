#pragma once
// The built-in tables compiled into the program and the global name lists
// built from them at start-up.
//
// FunctionNames, DerivativeTemplates and DefinitionFormulas are parallel
// (index = function code; 0..34 built-in, user functions follow);
// ConstantNames and ConstantValues are parallel (p and e first).
#include <complex>
#include <string>
#include <vector>

#include "engine/Formula.h"
#include "engine/Globals.h"
#include "engine/NameList.h"
#include "engine/Paramether.h"

// The lists carry stamps of their changes (engine/NameList.h).
using svec = vx::NameList<std::string>;
using fvec = vx::NameList<Formula>;
using cvec = vx::NameList<char32_t>;
using dvec = vx::NameList<Paramether>;

// Number of built-in functions; codes 0 ("-") and 25 ("!") are the prefix
// operators.
inline constexpr int BuiltinFunctionCount = 35;

// The built-in function codes: each is the function's index in
// BuiltinFunctionNames and FunctionNames.
enum class BuiltinFunction : int {
  Minus, Ln, Sin, Cos, Tg, Ctg, Arcsin, Arccos, Arctg,
  Arcctg, Sec, Csc, Ch, Sh, Th, Cth, Sech, Csch,
  Arsh, Arch, Arth, Arcth, Arsech, Arcsch, Rnd, Not, Abs,
  Sign, Fract, Round, Int, Erf, Re, Im, Arg,
};
inline constexpr int Code(BuiltinFunction f) { return static_cast<int>(f); }
// Arg is the last built-in.
static_assert(Code(BuiltinFunction::Arg) + 1 == BuiltinFunctionCount);
inline constexpr int BuiltinConstantCount = 2;
inline constexpr int BuiltinMatrixFunctionCount = 7;

extern const char* const BuiltinFunctionNames[BuiltinFunctionCount];
// Derivative of each built-in with respect to its argument, in '%'; an empty
// text means no derivative.
extern const char* const BuiltinDerivativeTexts[BuiltinFunctionCount];
extern const char32_t BuiltinConstantNames[BuiltinConstantCount];
extern const double BuiltinConstantValues[BuiltinConstantCount];
extern const char* const BuiltinMatrixFunctionNames[BuiltinMatrixFunctionCount];
extern const std::complex<double> ImaginaryUnit;

// The global lists; null until InitEngineLists and after FreeEngineLists.
extern svec* FunctionNames;
extern fvec* DerivativeTemplates;
extern fvec* DefinitionFormulas;
extern cvec* ConstantNames;
extern dvec* ConstantValues;
extern svec* MatrixFunctionNames;
// Parameters of the expression last translated on the functions page; null
// until the first translation.
extern pvec* FunctionPageParameters;

// Builds every list from the tables, in the start-up order: FunctionNames,
// MatrixFunctionNames, DerivativeTemplates, DefinitionFormulas,
// ConstantNames, ConstantValues. Lists built before calls are replaced.
// On failure nothing is installed and the failure passes on.
void InitEngineLists();
// Frees every list, FunctionPageParameters included, and nulls the pointers.
void FreeEngineLists();

// Restore-default commands: replace FunctionNames, DerivativeTemplates and
// DefinitionFormulas (or ConstantNames and ConstantValues) by exactly the
// start-up lists, dropping the user entries. The new lists are built first,
// so a failure leaves the old ones in place.
void RestoreDefaultFunctionLists();
void RestoreDefaultConstantLists();
