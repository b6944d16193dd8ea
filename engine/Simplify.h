#pragma once
// The simplifier. Two rewriting passes build a new tree from a given one
// (never changing it):
// - the algebraic pass folds numbers and removes the neutral and absorbing
//   elements 0 and 1, moves signs outward and rewrites powers;
// - the function-identity pass runs the algebraic pass at every node and
//   then applies the identities of the functions and of the operators
//   (like terms and factors, inverse functions, logarithms, trigonometry).
// Each rule tests the operands as they are given and simplifies only the
// operands its result keeps, the right one before the left, so one pass
// folds only what was already foldable; Simplify repeats a pass when asked.
// Both passes work with explicit stacks, so trees of any depth are handled.
#include <cstdint>

#include "engine/Formula.h"

// A new heap formula, owned by the caller: the given formula after one pass
// (mode 0 the algebraic pass, any other mode the function-identity pass),
// or, with repeat nonzero, after repeating that pass until two successive
// trees are equal (numbers equal when identical or within ZeroTolerance) or
// 1000 passes have run. Under a TreeSizeLimit (engine/SizeGuard.h) the
// tree of each pass is bounded by it. The given formula is not changed.
// Only three kinds of exception leave it: an AException, a plain
// std::exception (for any standard exception, an empty formula included)
// and the int 0 (for anything else, such as a floating-point fault of a
// fold).
Formula* Simplify(const Formula& formula, std::uint8_t mode, std::uint8_t repeat);

// One algebraic pass over a tree; a new tree owned by the caller. Throws
// AException for a division by a zero that is not folded, FloatingPointFault
// from the folds, std::bad_typeid for a missing node and std::bad_alloc.
Operand* SimplifyAlgebraic(const Operand* tree);

// One function-identity pass over a tree; a new tree owned by the caller.
// Throws as SimplifyAlgebraic, and AException for a cotangent of 0 or pi and
// a logarithm of a number below ZeroTolerance.
Operand* SimplifyFunctions(const Operand* tree);

// True when base^exponent may be folded into one number: the base is not
// negative, not both of them below ZeroTolerance, and the power (with a
// base below 1 read as its reciprocal) stays within the range of a double.
// May throw FloatingPointFault from the reciprocal.
bool PowerFitsDouble(double base, double exponent);
