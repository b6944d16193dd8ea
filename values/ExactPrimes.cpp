/*
 * Rebuilds signed integers from their residues modulo many large primes and turns ratios of such
 * integers into doubles rounded once. The primes come from a table and then a search shared
 * between threads; a Remainders object prepares its constants for a given list of them, and
 * Rebuild turns one residue per prime into sign and limbs. Limb arithmetic combines those
 * integers, and RoundedQuotient divides two of them, handing undecided cases to the cpp_int
 * overload. Sizes are kept without leading zero limbs and 0 as an empty, non-negative size, which
 * comparison and bit counting rely on.
 */
#include "values/ExactPrimes.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <iterator>
#include <mutex>
#include <utility>

#include "values/WholeQuotient.h"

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

// limbs := limbs * w + add.
void MultiplyAdd(Limbs& limbs, U64 w, U64 add) {
  // The largest step, (2^64 - 1)^2 + (2^64 - 1), still fits 128 bits, so a single carry limb is
  // enough. An empty size counts as 0 and becomes add, or stays empty when add is 0.
  U64 carry = add;
  for (U64& limb : limbs) {
    const U128 t = static_cast<U128>(limb) * w + carry;
    limb = static_cast<U64>(t);
    carry = static_cast<U64>(t >> 64);
  }
  if (carry != 0) limbs.push_back(carry);
}

// Compares two limb runs without leading zeros.
int Compare(const Limbs& a, const Limbs& b) {
  // With the top limbs nonzero, more limbs means a larger size; a leading zero limb would break
  // this shortcut.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t k = a.size(); k-- > 0;)
    if (a[k] != b[k]) return a[k] < b[k] ? -1 : 1;
  return 0;
}

// The top 64 bits of a size other than 0, shifted to [2^63, 2^64): the
// size lies in [top, top + 1) 2^exponent, exactly top 2^exponent when
// `exact`.
struct Top {
  U64 bits;
  long exponent;
  bool exact;
};
Top TopOf(const Limbs& limbs) {
  const std::size_t n = limbs.size();
  // The count of leading zeros is undefined for 0, so the size must be nonempty with a nonzero top
  // limb. For the single limb 5, zeros is 61 and length 3, giving bits 5 2^61 and exponent -61.
  const int zeros = __builtin_clzll(limbs[n - 1]);
  const long length = static_cast<long>(64 * n) - zeros;
  Top top{limbs[n - 1] << zeros, length - 64, true};
  // A shift by 64 is undefined, hence the test for zeros > 0.
  if (n >= 2 && zeros > 0) top.bits |= limbs[n - 2] >> (64 - zeros);
  // What lies below the 64 bits taken.
  if (n >= 2 && zeros > 0 && (limbs[n - 2] << zeros) != 0) top.exact = false;
  for (std::size_t l = 0; l + 2 < n && top.exact; ++l) top.exact = limbs[l] == 0;
  return top;
}

}  // namespace

// The denominator must not be 0: nothing here tests for it, and TopOf reads its top limb.
double RoundedQuotient(const SignedLimbs& numerator, const SignedLimbs& denominator, long scale) {
  if (numerator.limbs.empty()) return 0.0;
  // Both below 2^53: the division of their doubles is the quotient rounded
  // once, and a normal result takes the power of two exactly.
  if (numerator.limbs.size() == 1 && denominator.limbs.size() == 1 && numerator.limbs[0] < (U64{1} << 53) &&
      denominator.limbs[0] < (U64{1} << 53)) {
    const double n = static_cast<double>(numerator.limbs[0]), d = static_cast<double>(denominator.limbs[0]);
    const double q = (numerator.negative != denominator.negative ? -n : n) / d;
    const long e = std::ilogb(q) + scale;
    // Outside the normal range ldexp could round a second time, after the division already
    // rounded, so such results go on to the paths below.
    if (scale == 0 || (e >= -1022 && e <= 1023)) return std::ldexp(q, static_cast<int>(scale));
  }
  const Top a = TopOf(numerator.limbs), b = TopOf(denominator.limbs);
  // The quotient times 2^(64 - a.exponent + b.exponent) lies in [low, high].
  const bool wide = !a.exact && a.bits == ~U64{0};
  // With a.bits at 2^64 - 1 and more below it, above would be 2^64 and its shift by 64 would
  // overflow 128 bits.
  if (!wide) {
    // The lower bound divides by the largest possible denominator and rounds down; the upper one
    // takes the largest numerator and smallest denominator and rounds up.
    const U128 low = (static_cast<U128>(a.bits) << 64) / (static_cast<U128>(b.bits) + (b.exact ? 0 : 1));
    const U128 above = static_cast<U128>(a.bits) + (a.exact ? 0 : 1);
    const U128 high = ((above << 64) + b.bits - 1) / b.bits;
    const int top = 127 - (static_cast<U64>(low >> 64) ? __builtin_clzll(static_cast<U64>(low >> 64))
                                                         : 64 + __builtin_clzll(static_cast<U64>(low)));
    const int drop = top - 52;  // the bits below the 53 kept, at least 9
    const U128 kept = low >> drop, unit = U128{1} << drop, half = unit >> 1;
    const U128 lowRest = low - (kept << drop), highRest = high - (kept << drop);
    // The rounding is decided when both bounds fall strictly inside the same half of the gap
    // between neighbouring doubles. For 2^53 / 3, drop is 11 and the rests are 682 and 683, both
    // below half = 1024, so kept = 6004799503160661 stands and, with exponent -1, gives
    // 3002399751580330.5 to nearest. An exact quotient has a rest of 0 and takes the slow path.
    const bool lower = lowRest > 0 && highRest < half, upper = lowRest > half && highRest < unit;
    const long exponent = drop - 64 + a.exponent - b.exponent + scale;
    // A normal double, not near a boundary of the rounding.
    if ((lower || upper) && exponent + 52 >= -1022 && exponent + 53 <= 1024) {
      const bool negative = numerator.negative != denominator.negative;
      bool up;
      // The size is rounded apart from its sign, so upward and downward swap roles for a negative
      // quotient.
      switch (std::fegetround()) {
        case FE_UPWARD: up = !negative; break;
        case FE_DOWNWARD: up = negative; break;
        case FE_TOWARDZERO: up = false; break;
        default: up = upper; break;
      }
      // Even when rounding up carries kept to 2^53, the conversion to double is exact, so no
      // second rounding creeps in.
      const double size = std::ldexp(static_cast<double>(static_cast<U64>(kept) + (up ? 1 : 0)), static_cast<int>(exponent));
      return negative ? -size : size;
    }
  }
  return RoundedQuotient(ToCppInt(numerator), ToCppInt(denominator), scale);
}

U64 ExactPrime(std::size_t k) {
  constexpr std::size_t kTable = std::size(kPrimeOffsets);
  // The table is constant and needs no lock.
  if (k < kTable) return (U64{1} << 62) - kPrimeOffsets[k];
  static std::mutex guard;
  static std::vector<U64> found;
  const std::lock_guard<std::mutex> lock(guard);
  // Steps of 4 from a prime that is 3 modulo 4 keep that remainder. The search resumes at the last
  // prime found and fills the gaps in order, so the k-th prime does not depend on which k was
  // asked for first.
  U64 candidate = found.empty() ? (U64{1} << 62) - kPrimeOffsets[kTable - 1] : found.back();
  while (found.size() <= k - kTable) {
    do candidate -= 4;
    while (!IsPrime(candidate));
    found.push_back(candidate);
  }
  return found[k - kTable];
}

namespace {

// Sizes as limbs without leading zeros.
void Trim(Limbs& limbs) {
  while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
}
Limbs AddSizes(const Limbs& a, const Limbs& b) {
  const Limbs& longer = a.size() >= b.size() ? a : b;
  const Limbs& shorter = a.size() >= b.size() ? b : a;
  // One extra limb takes the final carry; Trim drops it when it is 0.
  Limbs sum(longer.size() + 1);
  U64 carry = 0;
  for (std::size_t l = 0; l < longer.size(); ++l) {
    const U128 t = static_cast<U128>(longer[l]) + (l < shorter.size() ? shorter[l] : 0) + carry;
    sum[l] = static_cast<U64>(t);
    carry = static_cast<U64>(t >> 64);
  }
  sum[longer.size()] = carry;
  Trim(sum);
  return sum;
}
// a - b for a at least b.
Limbs SubtractSizes(const Limbs& a, const Limbs& b) {
  Limbs difference(a.size());
  U64 borrow = 0;
  for (std::size_t l = 0; l < a.size(); ++l) {
    // A negative difference wraps modulo 2^128 and sets the whole upper half, so its lowest bit is
    // the borrow: 0 - 1 leaves the limb 2^64 - 1 and borrow 1.
    const U128 t = static_cast<U128>(a[l]) - (l < b.size() ? b[l] : 0) - borrow;
    difference[l] = static_cast<U64>(t);
    borrow = static_cast<U64>(t >> 64) & 1;
  }
  Trim(difference);
  return difference;
}

}  // namespace

SignedLimbs operator+(const SignedLimbs& a, const SignedLimbs& b) {
  if (a.negative == b.negative) return {AddSizes(a.limbs, b.limbs), a.negative};
  const int order = Compare(a.limbs, b.limbs);
  // Equal sizes of opposite sign give the empty, non-negative 0.
  if (order == 0) return {};
  return order > 0 ? SignedLimbs{SubtractSizes(a.limbs, b.limbs), a.negative}
                   : SignedLimbs{SubtractSizes(b.limbs, a.limbs), b.negative};
}

SignedLimbs operator-(const SignedLimbs& a) {
  return {a.limbs, !a.limbs.empty() && !a.negative};
}

SignedLimbs operator*(const SignedLimbs& a, const SignedLimbs& b) {
  if (a.limbs.empty() || b.limbs.empty()) return {};
  Limbs product(a.limbs.size() + b.limbs.size(), 0);
  for (std::size_t i = 0; i < a.limbs.size(); ++i) {
    U64 carry = 0;
    for (std::size_t j = 0; j < b.limbs.size(); ++j) {
      // The worst case, (2^64 - 1)^2 + 2 (2^64 - 1), is exactly 2^128 - 1, so this sum cannot
      // overflow.
      const U128 t = static_cast<U128>(a.limbs[i]) * b.limbs[j] + product[i + j] + carry;
      product[i + j] = static_cast<U64>(t);
      carry = static_cast<U64>(t >> 64);
    }
    // Earlier rows reached no further than the limb below this one, so the carry can be stored
    // rather than added.
    product[i + b.limbs.size()] = carry;
  }
  Trim(product);
  return {std::move(product), a.negative != b.negative};
}

cpp_int ToCppInt(const SignedLimbs& x) {
  cpp_int value;
  if (x.limbs.empty()) return value;
  import_bits(value, x.limbs.begin(), x.limbs.end(), 64, false);
  return x.negative ? cpp_int(-value) : value;
}

// The primes must differ from one another, or a prefix product would be 0 modulo a later prime and
// have no inverse.
Remainders::Remainders(std::vector<U64> primes) : primes_(std::move(primes)) {
  const std::size_t k = primes_.size();
  weights_.assign(k * k, 0);
  for (std::size_t i = 0; i < k; ++i) {
    const Modulus& f = moduli_.emplace_back(primes_[i]);
    U64 prefix = 1;
    for (std::size_t j = 0; j < i; ++j) {
      weights_[i * k + j] = prefix;
      // An earlier prime may be larger than this one, so it is reduced before the multiplication.
      prefix = f.Mul(prefix, f.Reduced(primes_[j]));
    }
    inverses_.push_back(f.Inverse(prefix));
  }
  product_.assign(1, 1);
  for (const U64 p : primes_) MultiplyAdd(product_, p, 0);
  half_ = product_;
  // Going upward, limb l + 1 is read before it is shifted itself, so its lowest bit moves down
  // correctly.
  for (std::size_t l = 0; l < half_.size(); ++l) half_[l] = (half_[l] >> 1) | (l + 1 < half_.size() ? half_[l + 1] << 63 : 0);
  while (!half_.empty() && half_.back() == 0) half_.pop_back();
  sums_.resize(k);
  digits_.resize(k);
}

void Remainders::Rebuild(const U64* residues, SignedLimbs& value) const {
  const std::size_t k = primes_.size();
  std::fill(sums_.begin(), sums_.end(), U128{0});
  // Digit j once the sum of the digits before it, each times the product
  // of the primes before it, is known modulo p_j; its products then join
  // the later primes' sums (each below 2^124: 15 fit beside a narrowed
  // sum below 2^65).
  for (std::size_t j = 0; j < k; ++j) {
    const Modulus& f = moduli_[j];
    // With primes 3 and 7 and residues 2 and 3, the first digit is 2; the second is (3 - 2) times
    // 5, the inverse of 3 modulo 7, so 5. Horner's rule then gives 5 * 3 + 2 = 17.
    const U64 t = f.Of(sums_[j]);
    const U64 d = digits_[j] = f.Mul(f.Sub(residues[j], t), inverses_[j]);
    if (d == 0) continue;
    for (std::size_t i = j + 1; i < k; ++i) sums_[i] += static_cast<U128>(d) * weights_[i * k + j];
    if (j % 14 == 13)
      for (std::size_t i = j + 1; i < k; ++i) sums_[i] = moduli_[i].Narrowed(sums_[i]);
  }
  Limbs& limbs = value.limbs;
  limbs.clear();
  for (std::size_t j = k; j-- > 0;) {
    // Zero digits at the top are passed over, so that no leading zero limb arises for Compare.
    if (limbs.empty()) {
      if (digits_[j] != 0) limbs.push_back(digits_[j]);
    } else {
      MultiplyAdd(limbs, primes_[j], digits_[j]);
    }
  }
  // Residues fix the value modulo M only, so the upper half stands for negative numbers: with M =
  // 21 and half 10, 17 becomes -(21 - 17) = -4.
  value.negative = Compare(limbs, half_) > 0;
  if (value.negative) {
    // M - value.
    U64 borrow = 0;
    // The rebuilt value is below M, so it has no more limbs than M and no borrow is left at the
    // end.
    Limbs difference(product_.size());
    for (std::size_t l = 0; l < product_.size(); ++l) {
      const U64 v = l < limbs.size() ? limbs[l] : 0;
      const U128 t = static_cast<U128>(product_[l]) - v - borrow;
      difference[l] = static_cast<U64>(t);
      borrow = static_cast<U64>(t >> 64) & 1;
    }
    while (!difference.empty() && difference.back() == 0) difference.pop_back();
    limbs.swap(difference);
  }
}

cpp_int Remainders::Value(const U64* residues) const {
  SignedLimbs value;
  Rebuild(residues, value);
  return ToCppInt(value);
}

}  // namespace vx::exact
