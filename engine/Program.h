#pragma once
// Translated programs: the fast path of the evaluators for a tree that is
// evaluated again and again (the graph's columns, integrals and series,
// truth tables, samples, matrix fills).
//
// The second evaluation of the same tree in the same way translates it once
// into a flat program: functions, constants and parameters resolved, user
// functions written in place, the operands of each operation in order. The
// program is run as long as what its resolution used stays as it was: the
// tree (vx::TreeStamp), the stamps of FunctionNames, DefinitionFormulas and
// ConstantNames, and the letters of FunctionPageParameters. Anything else
// makes it translate again. Values are read as the program runs: numbers
// from their leaves, constants and parameters from their lists; what cannot
// change during a run (the rounding mode) is read once at its start.
//
// Results, messages and faults are those of the tree walk: the program runs
// the same operations on the same values in the same order. A tree the
// translation does not take (a name that is not resolved, a letter that is
// no constant, parameter or variable, a node of no expression class, trees
// nested deeper than a few hundred levels or programs of more than a few
// hundred thousand steps) is evaluated by the tree walk every time.
#include <complex>
#include <cstdint>

#include "engine/Formula.h"
#include "platform/TwoDouble.h"

namespace vx {

// The evaluations of engine/Evaluate.h, through a program where there is
// one.
double RunReal(const Operand* root, char32_t variable, double x, bool useParameters);
double RunCell(const Operand* root, std::int32_t i, std::int32_t j);
std::complex<double> RunComplex(const Operand* root);

// The tree walks (engine/Evaluate.cpp): the reference the programs follow.
double WalkReal(const Operand* root, char32_t variable, double x, bool useParameters);
double WalkCell(const Operand* root, std::int32_t i, std::int32_t j);
std::complex<double> WalkComplex(const Operand* root);

// Evaluations a program has served so far in this thread.
std::uint64_t ProgramRuns();

// Frees every program of this thread: each tree's next evaluations start
// again as at its first. (A harness that counts what each input allocates
// and frees calls it after every input.)
void ForgetPrograms();

// pow(x, n) for n = 2, 3 and 0.5 where a program knows it without the call
// (rounding to nearest): true and the call's result, or false. fused: by
// the processor's fused multiply-add, which only a processor that has one
// (HasFusedMultiplyAdd) may ask for; otherwise by plain products, as on
// processors without.
bool KnownPower(double x, double n, bool fused, double& result);

}  // namespace vx
