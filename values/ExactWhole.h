#pragma once
// Exact arithmetic on matrices of whole numbers (real cells, or complex
// cells with whole parts, each below 2^53 in size: vx::exact::WholeNumbers
// of values/ExactSingularity.h):
// - the determinant and the solution of A X = B, computed exactly from
//   their residues modulo as many fixed primes as the Hadamard bound asks
//   for (Chinese remaindering), and rounded once to double in the rounding
//   mode in force (complex values part by part);
// Rows are handed over as row pointers. Nothing here changes the
// floating-point control word; a result beyond the range of double
// overflows as a checked product would (FloatingPointFault where the word
// unmasks it).
#include <complex>
#include <utility>

namespace vx::exact {

// The largest order up to which every value of a whole-number matrix (its
// determinant, minors, cofactors, inverse, solutions, and the cells of its
// triangular and diagonal forms) is computed exactly and rounded once;
// above it they are computed in floating point.
inline constexpr int kExactOrder = 60;

// The determinant of the n x n rows, exactly, as mantissa times
// 2^exponent, each part rounded once to 53 bits however far the value lies
// beyond the range of double (0 as 0 2^0).
template <class E>
std::pair<E, long> WholeDeterminantParts(const E* const* rows, int n);

// A X = B for the n x n rows a and the n x m rows b (whole numbers too):
// x (n x m) gets X, every value exact and rounded once, and detSize the
// size of det A (as a long double, which holds it); adjugate, when given
// (n x m), gets adj(A) B = det A times X, rounded once. False, with nothing
// set, when A is singular.
template <class E>
bool WholeSolve(const E* const* a, int n, const E* const* b, int m, E* const* x, long double& detSize,
                E* const* adjugate = nullptr);

}  // namespace vx::exact
