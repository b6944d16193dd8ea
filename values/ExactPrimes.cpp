#include "values/ExactPrimes.h"

#include <iterator>
#include <mutex>
#include <utility>

namespace vx::exact {

using boost::multiprecision::cpp_int;

namespace {

// The largest primes 3 modulo 4 below 2^62, as 2^62 - offset.
constexpr std::uint16_t kPrimeOffsets[] = {
    57,   117,  153,  273,  317,  581,  633,  765,  773,  777,   813,   981,   993,   1001,  1017,  1197,
    1241, 1293, 1353, 1433, 1553, 1581, 1617, 1673, 1697, 1701,  1881,  2073,  2141,  2217,  2285,  2397,
    2421, 2541, 2661, 2753, 2777, 2793, 2861, 3041, 3221, 3257,  3317,  3377,  3521,  3537,  3545,  3705,
    3797, 3873, 3933, 4301, 4377, 4485, 4557, 4641, 4661, 4781,  4821,  4857,  4881,  4917,  4941,  4997,
    5133, 5153, 5265, 5393, 5445, 5465, 5637, 5645, 5693, 5805,  5817,  5885,  6057,  6077,  6225,  6237,
    6273, 6281, 6333, 6425, 6525, 6573, 6597, 6617, 6665, 6905,  7113,  7521,  7541,  7601,  7637,  7757,
    7821, 7841, 7845, 8121, 8253, 8261, 8321, 8325, 8373, 8393,  8457,  8585,  8601,  8613,  8645,  8997,
    9005, 9033, 9513, 9593, 9753, 9777, 9821, 9905, 9977, 10197, 10233, 10361, 10373, 10425, 10433, 10457};

}  // namespace

U64 ExactPrime(std::size_t k) {
  constexpr std::size_t kTable = std::size(kPrimeOffsets);
  if (k < kTable) return (U64{1} << 62) - kPrimeOffsets[k];
  static std::mutex guard;
  static std::vector<U64> found;
  const std::lock_guard<std::mutex> lock(guard);
  U64 candidate = found.empty() ? (U64{1} << 62) - kPrimeOffsets[kTable - 1] : found.back();
  while (found.size() <= k - kTable) {
    do candidate -= 4;
    while (!IsPrime(candidate));
    found.push_back(candidate);
  }
  return found[k - kTable];
}

Remainders::Remainders(std::vector<U64> primes) : primes_(std::move(primes)), product_(1) {
  const std::size_t k = primes_.size();
  for (const U64 p : primes_) {
    moduli_.emplace_back(p);
    product_ *= p;
  }
  half_ = product_ >> 1;
  reduced_.resize(k);
  for (std::size_t i = 0; i < k; ++i) {
    const Modulus& f = moduli_[i];
    U64 prefix = 1;
    for (std::size_t j = 0; j < i; ++j) {
      reduced_[i].push_back(f.Reduced(primes_[j]));
      prefix = f.Mul(prefix, reduced_[i][j]);
    }
    inverses_.push_back(f.Inverse(prefix));
  }
  digits_.resize(k);
}

cpp_int Remainders::Value(const U64* residues) const {
  const std::size_t k = primes_.size();
  bool zero = true;
  for (std::size_t i = 0; i < k; ++i) {
    const Modulus& f = moduli_[i];
    const U64* r = reduced_[i].data();
    // The value of the digits so far, modulo p_i.
    U64 t = 0;
    for (std::size_t j = i; j-- > 0;) t = f.Add(f.Mul(t, r[j]), f.Reduced(digits_[j]));
    digits_[i] = f.Mul(f.Sub(residues[i], t), inverses_[i]);
    zero = zero && digits_[i] == 0;
  }
  cpp_int value = 0;
  if (zero) return value;
  for (std::size_t j = k; j-- > 0;) {
    value *= primes_[j];
    value += digits_[j];
  }
  if (value > half_) value -= product_;
  return value;
}

}  // namespace vx::exact
