#pragma once
// Symbolic derivative with respect to one one-letter variable.
//
// The textbook rules for + - * / ^ and the chain rule with the derivative
// templates of DerivativeTemplates for every function (built-in or user);
// nothing is simplified. The walk is iterative, so trees of any depth are
// differentiated without recursion.
#include <cstddef>

#include "engine/Formula.h"

// Nodes that the chain rule's templates, each with its argument copied into
// every '%', may add up to in one derivative; a derivative that would need
// more (functions nested deep over large arguments) is refused with
// FunctionNestingMessage.
inline constexpr std::size_t MaxCopiedNodes = 4000000;

// A new tree, the derivative of tree by variable. The input is not changed;
// every input subtree that appears in the result is a fresh copy. Raises
// AException for an unknown function, a function without a derivative, the
// logical operators & and | and substituted templates beyond MaxCopiedNodes,
// and (TooLargeMessage) a tree larger than a TreeSizeLimit in force allows
// (engine/SizeGuard.h); a missing node (a null tree or a null
// operand) raises std::invalid_argument. When both operands of a binary
// operator fail, the right one's failure is reported. Whatever was built is
// freed when an exception passes; a standard exception other than those
// named is replaced by a plain std::exception.
Operand* Differentiate(const Operand* tree, char32_t variable);

// A new heap Formula holding Differentiate of the formula's root; the
// caller owns it. An empty formula raises std::invalid_argument.
Formula* Derivative(const Formula& formula, char32_t variable);
