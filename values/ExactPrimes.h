#pragma once
// The primes of the exact values, and integers rebuilt from their residues
// modulo some of them (Chinese remaindering). Internal to the values
// library.
// GCC 12 sees copies of the in-place limbs past their end where the size
// rules them out (a false -Wstringop-overread / -Wstringop-overflow in
// Boost's copies).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overread"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
#include <boost/container/small_vector.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#include <boost/multiprecision/cpp_int.hpp>
#include <cstddef>
#include <vector>

#include "values/Residues.h"

namespace vx::exact {

// The k-th prime 3 modulo 4 below 2^62, counted from the largest down: a
// table of the first 128, then found one after another by the primality
// test (kept once found, for every thread). The first million all lie
// above 2^61.99.
U64 ExactPrime(std::size_t k);
constexpr double kExactPrimeBits = 61.99;

// The 64-bit limbs of a size, least significant first (none for 0); the
// first few in place.
using Limbs = boost::container::small_vector<U64, 4>;

// An integer as its size's limbs and its sign.
struct SignedLimbs {
  Limbs limbs;
  bool negative = false;
};
boost::multiprecision::cpp_int ToCppInt(const SignedLimbs& x);
// Sums, differences and products, exactly.
SignedLimbs operator+(const SignedLimbs& a, const SignedLimbs& b);
SignedLimbs operator-(const SignedLimbs& a);
SignedLimbs operator*(const SignedLimbs& a, const SignedLimbs& b);

// numerator / denominator times 2^scale rounded once in the rounding mode
// in force, as vx::exact::RoundedQuotient (values/WholeQuotient.h): from
// the top 64 bits of both where they decide the rounding, exactly where
// they do not (a quotient near a rounding boundary, or beyond the normal
// doubles).
double RoundedQuotient(const SignedLimbs& numerator, const SignedLimbs& denominator, long scale);

// Integers from their residues modulo the primes p_1 ... p_k, in the range
// (-M/2, M/2] of their product M: Garner's mixed radix digits, each prime's
// partial sums gathered in 128 bits as the digits come, then Horner's rule
// on the limbs. One object serves one thread.
class Remainders {
 public:
  explicit Remainders(std::vector<U64> primes);
  std::size_t Count() const { return primes_.size(); }
  // residues[i] is the value modulo the i-th prime, in [0, p_i).
  void Rebuild(const U64* residues, SignedLimbs& value) const;
  boost::multiprecision::cpp_int Value(const U64* residues) const;

 private:
  std::vector<U64> primes_;
  std::vector<Modulus> moduli_;
  // (p_1 ... p_i)^-1 modulo p_(i+1), and weights_[i k + j] = p_1 ... p_j
  // modulo p_(i+1) (j < i).
  std::vector<U64> inverses_, weights_;
  Limbs product_, half_;  // M and floor(M / 2)
  mutable std::vector<U128> sums_;
  mutable std::vector<U64> digits_;
};

}  // namespace vx::exact
