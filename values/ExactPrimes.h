#pragma once
// The primes of the exact values, and integers rebuilt from their residues
// modulo some of them (Chinese remaindering). Internal to the values
// library.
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

// Integers from their residues modulo the primes p_1 ... p_k (Garner's
// mixed radix digits, then Horner's rule), in the range (-M/2, M/2] of
// their product M. One object serves one thread.
class Remainders {
 public:
  explicit Remainders(std::vector<U64> primes);
  std::size_t Count() const { return primes_.size(); }
  // residues[i] is the value modulo the i-th prime, in [0, p_i).
  boost::multiprecision::cpp_int Value(const U64* residues) const;

 private:
  std::vector<U64> primes_;
  std::vector<Modulus> moduli_;
  // C_i = (p_1 ... p_(i-1))^-1 modulo p_i, and p_j modulo p_i (j < i).
  std::vector<U64> inverses_;
  std::vector<std::vector<U64>> reduced_;
  boost::multiprecision::cpp_int product_, half_;
  mutable std::vector<U64> digits_;
};

}  // namespace vx::exact
