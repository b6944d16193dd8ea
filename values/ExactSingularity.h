#pragma once
// Exact zero determinants of whole-number matrices. A real matrix whose
// cells are whole numbers below 2^53 in size (complex: both parts) is
// exactly singular or not, and a floating-point determinant cannot always
// tell which: its rounding error may hide a 0. The determinant and the
// inverse decide in two steps:
// 1. the floating-point result rules 0 out when a rigorous bound of its
//    rounding error shows that the exact determinant is not 0 (the tests
//    below, one per way the result was computed; the two of the O(n^3)
//    paths bound a norm from a few random right-hand sides, O(n^2) work);
// 2. otherwise the determinant is computed modulo three primes near 2^62
//    (complex cells: a + b i taken as a + b s, with s^2 = -1 there): a
//    residue other than 0 proves the matrix regular; 0 for all three
//    means the matrix is singular (a regular matrix of order 1000 passes
//    for singular with a chance far below 10^-30).
// The right-hand sides of step 1 and the primes of step 2 are drawn from a
// seed that each process takes from the system's entropy, so the chances
// hold for every matrix, not only for matrices that are random themselves.
// Everything here runs on raw arithmetic: it raises no floating-point
// fault, leaves the control word as it is, and its bounds hold in every
// rounding mode. Instantiated for double and std::complex<double>; rows
// are handed over as n row pointers of an n x n matrix.
#include <array>
#include <complex>
#include <cstdint>

namespace vx::exact {

// The three primes of real cells: drawn at random once per process from
// (2^61, 2^62), each the first prime 3 modulo 4 from its draw on,
// independently of any matrix. A determinant of order 1000 and cells below
// 2^53 has at most about 960 prime factors there, among some 2.7 10^16
// such primes; a draw lands on one of them with a chance below 10^-11 even
// if the gaps between them were 10^4, so a regular matrix passes for
// singular with one below 10^-33.
const std::array<std::uint64_t, 3>& Primes();

// The three primes of complex cells, drawn in the same way but 1 modulo 4,
// where -1 has a square root s. The residue of a Gaussian determinant d
// is 0 only when d has the Gaussian prime factor that p and s - i share:
// one of at most about 1920 such factors of norm above 2^61 (order 1000,
// parts below 2^53), so the chances above hold for them too.
const std::array<std::uint64_t, 3>& GaussianPrimes();

// True when every cell of the first `count` rows, n cells each, is a whole
// number below 2^53 in size.
template <class E>
bool WholeNumbers(const E* const* rows, int count, int n);

// Step 1 for the factors of elimination with partial pivoting (rows
// exchanged; below the diagonal the multipliers of the unit lower factor,
// on and above it the upper factor). The factors make a matrix F that
// differs from the exchanged source by D with ||D|| <= gamma(n) ||L|| ||U||;
// the source is regular when ||F^-1 D|| < 1. ||F^-1|| is bounded from
// solves with random right-hand sides, a bound that fails only
// when every one of them is nearly orthogonal to the direction F^-1
// stretches most: a chance below 10^-30 (see the .cpp). True when the
// bound proves ||F^-1 D|| < 1.
template <class E>
bool FactorsRuleOutZero(const E* const* factors, int n);

// Step 1 for a computed inverse X of the rows A: true when ||I - XA|| < 1,
// bounded in the same way from products with such right-hand sides.
template <class E>
bool InverseRulesOutZero(const E* const* rows, const E* const* inverse, int n);

// Step 2, for whole-number cells: true when the determinant is 0 modulo
// each of the three primes (Primes, or GaussianPrimes for complex cells).
template <class E>
bool SingularModPrimes(const E* const* rows, int n);

}  // namespace vx::exact
