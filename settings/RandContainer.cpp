#include "settings/RandContainer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/Evaluate.h"
#include "engine/Formula.h"
#include "engine/Globals.h"
#include "platform/AException.h"
#include "platform/CConv.h"
#include "platform/FloatControl.h"
#include "platform/FloatFormat.h"
#include "platform/IntOps.h"
#include "platform/Random.h"
#include "platform/TwoDouble.h"
#include "settings/Notice.h"

namespace {

constexpr double kPi = 3.141592653589793;

[[noreturn]] void FailStuck() { throw AException(kGeneratorStuckMessage); }

// Number of cell edges a + m * width (m = 1 .. cellCount) not above x, for
// width > 0: the index of x's cell, cellCount when x lies at or beyond the
// last edge. The estimate from the division is corrected against the edges
// themselves, so the answer agrees with the cells' left edges exactly.
int CellIndex(double x, double a, double width, int cellCount) {
  const double estimate = std::floor((x - a) / width);
  int m = 0;
  if (estimate >= cellCount) {
    m = cellCount;
  } else if (estimate > 0) {
    m = static_cast<int>(estimate);
  }
  while (m < cellCount && x >= a + static_cast<double>(m + 1) * width) ++m;
  while (m > 0 && x < a + static_cast<double>(m) * width) --m;
  return m;
}

bool AllFinite(const double* values, int count) {
  return std::all_of(values, values + count, [](double x) { return std::isfinite(x); });
}

double LargestMagnitude(const double* values, int count) {
  double largest = 0.0;
  for (int i = 0; i < count; ++i) largest = std::max(largest, std::fabs(values[i]));
  return largest;
}

// Neumaier's compensated sum: the rounding error of every addition is
// kept and added at the end.
class CompensatedSum {
 public:
  void Add(double x) {
    const double t = sum_ + x;
    error_ += std::fabs(sum_) >= std::fabs(x) ? (sum_ - t) + x : (x - t) + sum_;
    sum_ = t;
  }
  double Value() const { return sum_ + error_; }
  // Multiplies the sum so far by 2^e.
  void Scale(int e) {
    sum_ = std::ldexp(sum_, e);
    error_ = std::ldexp(error_, e);
  }

 private:
  double sum_ = 0.0;
  double error_ = 0.0;
};

// The population variance of the values times scale (a power of two):
// the mean is refined by the compensated sum of the deviations from it,
// then the sum of the squared deviations less the square of their sum over
// count corrects what rounding is left in the refined mean. Never below 0.
double ScaledVariance(const double* values, int count, double mean, double scale) {
  double centre = mean * scale;
  CompensatedSum shift;
  for (int i = 0; i < count; ++i) shift.Add(values[i] * scale - centre);
  centre += shift.Value() / count;
  CompensatedSum deviations, squares;
  for (int i = 0; i < count; ++i) {
    const double d = values[i] * scale - centre;
    deviations.Add(d);
    squares.Add(d * d);
  }
  const double sum = deviations.Value();
  const double variance = (squares.Value() - sum * sum / count) / count;
  return variance < 0 ? 0.0 : variance;
}

// A number as a mantissa, 0 or of magnitude in [1/2, 1), and a binary
// exponent wide enough for any power of a double.
struct WideBinary {
  double mantissa;
  std::int64_t exponent;
};

WideBinary Normalized(double x, std::int64_t exponent) {
  int e = 0;
  const double mantissa = std::frexp(x, &e);
  return {mantissa, exponent + e};
}

// x^k by repeated squaring of the mantissa, the exponent kept apart.
WideBinary PowerOf(WideBinary x, int k) {
  WideBinary result{1.0, 0}, base = x;
  for (std::uint64_t n = k < 0 ? -static_cast<std::int64_t>(k) : k; n != 0; n >>= 1) {
    if (n & 1)
      result = Normalized(result.mantissa * base.mantissa, result.exponent + base.exponent);
    if (n > 1) base = Normalized(base.mantissa * base.mantissa, 2 * base.exponent);
  }
  if (k < 0) result = Normalized(1.0 / result.mantissa, -result.exponent);
  return result;
}

int ClampedExponent(std::int64_t e) {
  return static_cast<int>(std::clamp<std::int64_t>(e, -100000, 100000));
}

// The mean of pow(x, k) where the plain sum of the powers overflowed: every
// power is scaled by the largest one's power of two before it is added.
// nullopt when a value is 0 under a negative order (a pole: the plain
// sum's infinity stands).
std::optional<double> ScaledMoment(const double* values, int count, int k) {
  std::int64_t largest = std::numeric_limits<std::int64_t>::min();
  for (int i = 0; i < count; ++i) {
    if (values[i] != 0) largest = std::max(largest, PowerOf(Normalized(values[i], 0), k).exponent);
    else if (k < 0) return std::nullopt;
  }
  double sum = 0.0;
  for (int i = 0; i < count; ++i)
    if (values[i] != 0) {
      const WideBinary p = PowerOf(Normalized(values[i], 0), k);
      sum += std::ldexp(p.mantissa, ClampedExponent(p.exponent - largest));
    }
  const WideBinary meanPower = Normalized(sum / count, largest);
  return std::ldexp(meanPower.mantissa, ClampedExponent(meanPower.exponent));
}

// ---- central moments of the stored values ----
//
// The orders 2 to 8 are taken about the double mean and corrected by the
// binomial expansion (below), two passes over the values. Every other order,
// and those where a deviation or the result lies beyond the doubles: each
// deviation x − μ from the exact mean μ = S/N of the stored values is
// formed to about 32 digits (a pair hi + lo), its power taken in pairs with
// the binary exponent kept apart, and the powers summed compensated. Either
// way the moment is within a few roundings of the exact one, whatever the
// offset, spread or range of the values.

using Pair = vx::TwoDouble;
using vx::FastTwoSum;
using vx::TwoProduct;
using vx::TwoSum;

Pair Plus(Pair a, double b) {
  const Pair s = TwoSum(a.hi, b);
  return FastTwoSum(s.hi, s.lo + a.lo);
}
Pair Times(Pair a, Pair b) {
  const Pair p = TwoProduct(a.hi, b.hi);
  return FastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}
Pair Over(Pair a, double n) {
  const double q = a.hi / n;
  const Pair p = TwoProduct(q, n);
  return FastTwoSum(q, (((a.hi - p.hi) - p.lo) + a.lo) / n);
}
Pair Reciprocal(Pair a) {
  const double q = 1 / a.hi;
  const Pair p = TwoProduct(q, a.hi);
  return FastTwoSum(q, ((1 - p.hi) - p.lo - q * a.lo) / a.hi);
}

// A sum of doubles held exactly: non-overlapping parts in increasing
// magnitude (Shewchuk's expansion), kept free of overflow by the caller.
class ExactSum {
 public:
  void Add(double x) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
      const Pair s = TwoSum(x, parts_[i]);
      if (s.lo != 0) parts_[kept++] = s.lo;
      x = s.hi;
    }
    parts_.resize(kept);
    if (x != 0) parts_.push_back(x);
  }
  void Negate() {
    for (double& part : parts_) part = -part;
  }
  // The sum as a pair, to about 32 digits.
  Pair Value() const {
    Pair v{0, 0};
    for (const double part : parts_) v = Plus(v, part);
    return v;
  }

 private:
  std::vector<double> parts_;
};

// A pair times 2^exponent.
struct WidePair {
  Pair value;
  std::int64_t exponent;
};

// hi 0 or of magnitude in [1/2, 1).
WidePair NormalizedPair(Pair v, std::int64_t exponent) {
  int e = 0;
  const double hi = std::frexp(v.hi, &e);
  return {{hi, std::ldexp(v.lo, -e)}, exponent + e};
}

// x^k (x normalized) by repeated squaring, the exponent kept apart. Up to
// the order 256 the product of the fractions stays within [2^-256, 1) and
// is normalized only at the end; beyond, at every step. The result's
// fraction lies below 2^256.
WidePair PairPower(WidePair x, int k) {
  const std::uint64_t order = k < 0 ? -static_cast<std::int64_t>(k) : k;
  const bool stepwise = order > 256;
  WidePair result{{1, 0}, 0}, base = x;
  const auto product = [stepwise](WidePair a, WidePair b) {
    const WidePair p{Times(a.value, b.value), a.exponent + b.exponent};
    return stepwise ? NormalizedPair(p.value, p.exponent) : p;
  };
  for (std::uint64_t n = order; n != 0; n >>= 1) {
    if (n & 1) result = product(result, base);
    if (n > 1) base = product(base, base);
  }
  if (k < 0) result = {Reciprocal(result.value), -result.exponent};
  return result;
}

// ---- positive orders about the double mean ----
//
// With m the double mean, every deviation x − m is the pair TwoSum(x, −m)
// exactly, and with c the mean of the deviations (μ = m + c) the binomial
// expansion gives the moment about μ from the mean powers about m:
// M_k = Σ_j C(k, j)·(−c)^j·S_(k−j), S_j = mean (x − m)^j, S_0 = 1, S_1 = c.
// The deviations are scaled by a power of two that brings the largest below
// 1, their powers taken as pairs and the S_j summed as pairs (the rounding
// error of every addition kept), so each S_j holds about 32 digits and the
// expansion, itself in pairs, loses none of the result's 16 unless its terms
// exceed the result by some 10^15. m is the mean rounded once (from the
// sum of the values as a pair), so |c| is at most an ulp of m: never large
// beside the deviations, as it can be for the plain mean of many values
// with a small spread.

// The highest order taken this way: the work per value grows with it.
constexpr int kBinomialOrders = 8;

Pair Sum(Pair a, Pair b) {
  const Pair s = TwoSum(a.hi, b.hi);
  return FastTwoSum(s.hi, s.lo + (a.lo + b.lo));
}

// A sum of pairs held as a pair: the rounding error of each addition of the
// leading parts is added to the trailing part with the terms' own.
struct PairSum {
  double hi = 0, lo = 0;
  void Add(Pair t) {
    const Pair s = TwoSum(hi, t.hi);
    hi = s.hi;
    lo += s.lo + t.lo;
  }
};

// S_1 … S_K times N for the deviations x − m, each scaled by s (a power of
// two), into sums[1 … K]; the products by the fused multiply-add where
// Fused, otherwise by Dekker's (the same values).
template <int K, bool Fused>
void PowerSums(const double* values, int count, double m, double s, PairSum* sums) {
  PairSum local[K + 1];
  for (int i = 0; i < count; ++i) {
    const Pair d0 = TwoSum(values[i], -m);
    const Pair d{d0.hi * s, d0.lo * s};
    Pair p = d;
    local[1].Add(p);
#pragma GCC unroll 8
    for (int j = 2; j <= K; ++j) {
      const Pair t = vx::TwoProduct<Fused>(p.hi, d.hi);
      p = {t.hi, t.lo + (p.hi * d.lo + p.lo * d.hi)};
      local[j].Add(p);
    }
  }
  std::copy(local + 1, local + K + 1, sums + 1);
}

template <int K>
void PowerSumsOfOrder(const double* values, int count, double m, double s, PairSum* sums) {
  if (vx::HasFusedMultiplyAdd())
    PowerSums<K, true>(values, count, m, s, sums);
  else
    PowerSums<K, false>(values, count, m, s, sums);
}

void PowerSumsUpTo(int k, const double* values, int count, double m, double s, PairSum* sums) {
  switch (k) {
    case 2: return PowerSumsOfOrder<2>(values, count, m, s, sums);
    case 3: return PowerSumsOfOrder<3>(values, count, m, s, sums);
    case 4: return PowerSumsOfOrder<4>(values, count, m, s, sums);
    case 5: return PowerSumsOfOrder<5>(values, count, m, s, sums);
    case 6: return PowerSumsOfOrder<6>(values, count, m, s, sums);
    case 7: return PowerSumsOfOrder<7>(values, count, m, s, sums);
    default: return PowerSumsOfOrder<kBinomialOrders>(values, count, m, s, sums);
  }
}

// The sum of the values as a pair (the rounding error of every addition
// kept), their least and their greatest, in one pass: four interleaved
// sums, so that no addition waits for the one before.
struct Survey {
  Pair sum;
  double least, greatest;
};

Survey SurveyOf(const double* values, int count) {
  constexpr int kLanes = 4;
  PairSum sums[kLanes];
  double least[kLanes], greatest[kLanes];
  std::fill(least, least + kLanes, values[0]);
  std::fill(greatest, greatest + kLanes, values[0]);
  int i = 0;
  for (; i + kLanes <= count; i += kLanes)
    for (int l = 0; l < kLanes; ++l) {
      const double x = values[i + l];
      sums[l].Add({x, 0});
      least[l] = std::min(least[l], x);
      greatest[l] = std::max(greatest[l], x);
    }
  for (; i < count; ++i) {
    sums[0].Add({values[i], 0});
    least[0] = std::min(least[0], values[i]);
    greatest[0] = std::max(greatest[0], values[i]);
  }
  for (int l = 1; l < kLanes; ++l) {
    sums[0].Add({sums[l].hi, sums[l].lo});
    least[0] = std::min(least[0], least[l]);
    greatest[0] = std::max(greatest[0], greatest[l]);
  }
  return {TwoSum(sums[0].hi, sums[0].lo), least[0], greatest[0]};
}

// The mean of (x − μ)^k, 2 <= k <= kBinomialOrders, over finite values; nullopt
// where a deviation or the result lies beyond the doubles (the exact
// deviations decide there).
std::optional<double> BinomialCentralMoment(const double* values, int count, int k) {
  const Survey survey = SurveyOf(values, count);
  if (!std::isfinite(survey.sum.hi)) return std::nullopt;
  const double n = count, m = Over(survey.sum, n).hi;
  const double reach = std::max(survey.greatest - m, m - survey.least);
  if (!std::isfinite(reach)) return std::nullopt;
  if (reach == 0) return 0.0;
  // Deviations scaled by 2^-e lie below 1 (at most 2^1000 for deviations
  // below the normal doubles, whose powers then lie well inside them).
  const int e = std::max(std::ilogb(reach) + 1, -1000);
  PairSum sums[kBinomialOrders + 1];
  PowerSumsUpTo(k, values, count, m, std::ldexp(1.0, -e), sums);
  const auto mean = [n](const PairSum& sum) { return Over(TwoSum(sum.hi, sum.lo), n); };
  const Pair c = mean(sums[1]);
  // Σ_j C(k, j)·(−c)^j·S_(k−j), the binomial coefficients exact.
  const Pair minusC{-c.hi, -c.lo};
  Pair power{1, 0}, result{0, 0};
  double binomial = 1;
  for (int j = 0; j <= k; ++j) {
    const Pair moment = k - j == 0 ? Pair{1, 0} : mean(sums[k - j]);
    result = Sum(result, Times({binomial, 0}, Times(power, moment)));
    power = Times(power, minusC);
    binomial = binomial * (k - j) / (j + 1);
  }
  const double scaled = result.hi + result.lo;
  if (scaled == 0) return 0.0;
  const WideBinary value = Normalized(scaled, static_cast<std::int64_t>(e) * k);
  if (value.exponent > std::numeric_limits<double>::max_exponent) return std::nullopt;
  return std::ldexp(value.mantissa, ClampedExponent(value.exponent));
}

// The mean of (x − μ)^k over finite values, μ their exact mean. For the
// exact deviations the values are first scaled by a power of two that keeps
// N·x and the sums finite.
double CentralMoment(const double* values, int count, int k) {
  // The first moment about the exact mean is 0; the order 0 gives 1.
  if (k == 1) return 0.0;
  if (k == 0) return 1.0;
  if (k >= 2 && k <= kBinomialOrders) {
    const std::optional<double> moment = BinomialCentralMoment(values, count, k);
    if (moment) return *moment;
  }
  const double largestValue = LargestMagnitude(values, count);
  int bits = 0;
  while (bits < 32 && (std::int64_t{1} << bits) <= count) ++bits;
  const int shift =
      largestValue == 0 ? 0 : std::max(0, std::ilogb(largestValue) + bits + 3 - 1023);
  const auto scaled = [&](int i) { return shift == 0 ? values[i] : std::ldexp(values[i], -shift); };
  const double n = count;
  ExactSum exactSum;
  for (int i = 0; i < count; ++i) exactSum.Add(scaled(i));
  const Pair mean = Over(exactSum.Value(), n);
  ExactSum negativeSum = exactSum;
  negativeSum.Negate();
  // x − μ as x less the mean's pair; where that is small beside μ, whose
  // pair holds about 32 digits, exactly as (N·x − S)/N (in a sum reused
  // from value to value, which keeps its room).
  const double small = std::ldexp(std::fabs(mean.hi), -40);
  ExactSum e;
  const auto deviation = [&](int i) {
    const double x = scaled(i);
    const Pair d = Plus(TwoSum(x, -mean.hi), -mean.lo);
    if (std::fabs(d.hi) >= small) return d;
    e = negativeSum;
    const Pair p = TwoProduct(n, x);
    e.Add(p.lo);
    e.Add(p.hi);
    return Over(e.Value(), n);
  };
  // A positive power whose largest term D^k (D = max |x − μ|) lies well
  // inside the doubles is taken and added as it is.
  CompensatedSum total;
  const double reach = std::max(RandContainer::Max(values, count) - mean.hi,
                                mean.hi - RandContainer::Min(values, count));
  if (k > 1 && shift == 0 && k * std::log2(reach) > -900 && k * std::log2(reach) + bits < 1000) {
    for (int i = 0; i < count; ++i) {
      Pair power{1, 0}, base = deviation(i);
      for (int m = k; m != 0; m >>= 1) {
        if (m & 1) power = Times(power, base);
        if (m > 1) base = Times(base, base);
      }
      total.Add(power.hi);
      total.Add(power.lo);
    }
    return total.Value() / n;
  }
  // Otherwise the powers are added scaled by the largest one's power of two
  // so far. A deviation of 0 adds nothing to a positive power and is a pole
  // of a negative one (the power function's infinity).
  double magnitude = 0;
  std::int64_t largest = std::numeric_limits<std::int64_t>::min();
  for (int i = 0; i < count; ++i) {
    const Pair d = deviation(i);
    if (d.hi == 0) {
      if (k < 0) return std::numeric_limits<double>::infinity();
      continue;
    }
    const WidePair p = PairPower(NormalizedPair(d, shift), k);
    if (p.exponent > largest) {
      if (largest != std::numeric_limits<std::int64_t>::min()) {
        const int e = ClampedExponent(largest - p.exponent);
        total.Scale(e);
        magnitude = std::ldexp(magnitude, e);
      }
      largest = p.exponent;
    }
    const int e = ClampedExponent(p.exponent - largest);
    total.Add(std::ldexp(p.value.hi, e));
    total.Add(std::ldexp(p.value.lo, e));
    magnitude += std::ldexp(std::fabs(p.value.hi), e);
  }
  const double sum = total.Value();
  if (sum == 0) return 0.0;
  const WideBinary meanPower = Normalized(sum / n, largest);
  // Terms of both signs that cancel to below 2^-40 of their size leave a
  // remnant at the rounding level of the values (for values whose decimal
  // forms are symmetric, what their binary roundings make of 0); beyond the
  // doubles such a remnant is given as 0, not as an infinity.
  if (meanPower.exponent > std::numeric_limits<double>::max_exponent &&
      std::fabs(sum) < std::ldexp(magnitude, -40))
    return 0.0;
  return std::ldexp(meanPower.mantissa, ClampedExponent(meanPower.exponent));
}

}  // namespace

// x mod modulus for any 32-bit x, by multiplication (Lemire, Kaser and
// Kurz, "Faster remainder by direct computation", 2019).
void RandContainer::PrepareModulus() {
  const auto m = static_cast<std::uint64_t>(modulus);
  modulusMagic_ = ~std::uint64_t{0} / m + 1;
  residueOf2To31_ = static_cast<std::int64_t>((std::uint64_t{1} << 31) % m);
  modulusReciprocal_ = 1.0 / static_cast<double>(modulus);
  preparedModulus_ = modulus;
}

std::int32_t RandContainer::NextCongruential() {
  const std::int32_t mixed = vx::WrapAdd(vx::WrapMul(state, multiplier), increment);
  if (modulus > 0) {
    // C's remainder made non-negative is the residue of mixed; mixed + 2^31
    // is the unsigned 32-bit number below, whose residue less that of 2^31
    // is it again.
    if (modulus != preparedModulus_) PrepareModulus();
    const std::uint32_t shifted = static_cast<std::uint32_t>(mixed) ^ 0x80000000u;
    if (modulus == 2147483647) {
      // The default modulus 2^31 - 1: 2^31 is 1 modulo it.
      std::uint32_t r = (shifted & 0x7FFFFFFFu) + (shifted >> 31);
      if (r >= 2147483647u) r -= 2147483647u;
      state = static_cast<std::int32_t>(r == 0 ? 2147483646u : r - 1);
      return state;
    }
    const std::uint64_t low = modulusMagic_ * shifted;
    const auto residue = static_cast<std::int64_t>(
        (static_cast<unsigned __int128>(low) * static_cast<std::uint64_t>(modulus)) >> 64);
    std::int64_t r = residue - residueOf2To31_;
    if (r < 0) r += modulus;
    state = static_cast<std::int32_t>(r);
    return state;
  }
  std::int32_t r = vx::CheckedMod(mixed, modulus);
  if (r < 0) r = vx::WrapAdd(r, modulus);
  state = r;
  return state;
}

void RandContainer::Seed() {
  state = static_cast<std::int32_t>(vx::ClockSeconds());
  for (std::int32_t& entry : table) entry = NextCongruential();
}

std::int32_t RandContainer::NextAdditive() {
  if (modulus == 0) throw IntegerDivisionFault{};
  const std::int64_t sum = static_cast<std::int64_t>(table[j]) + table[k];
  std::int64_t r = sum % modulus;
  if (r < 0) r += modulus;
  table[j] = static_cast<std::int32_t>(r);
  state = table[j];
  if (--k == 0) k = 55;
  if (--j == 0) j = 24;
  return state;
}

// In extended precision the quotient c / modulus and its product with the
// resolution are each within a relative 2^-64 of their exact values, so the
// computed c * resolution / modulus (below 2^31) is within 2^-32 of the
// exact one. An exact quotient that is no whole number lies at least
// 1 / modulus > 2^-31 from every whole number, so its truncation is the
// computed one's; a whole number (c * resolution a multiple of the modulus)
// is left to the extended arithmetic.
std::int32_t RandContainer::QuantisedStep(bool extended) {
  const std::int32_t c = NextCongruential();
  if (extended && modulus > 0 && resolution > 0) {
    const std::int64_t product = static_cast<std::int64_t>(c) * resolution;
    auto k = static_cast<std::int64_t>(static_cast<double>(product) * modulusReciprocal_);
    std::int64_t rest = product - k * modulus;
    while (rest < 0) --k, rest += modulus;
    while (rest >= modulus) ++k, rest -= modulus;
    if (rest != 0) return static_cast<std::int32_t>(k);
  }
  const long double scaled =
      static_cast<long double>(c) / modulus * static_cast<long double>(resolution);
  return vx::SaturateToInt32(scaled);
}

double RandContainer::StepValue(std::int32_t step, bool extended) {
  constexpr std::int32_t kTabled = 1 << 16;
  if (extended && resolution > 0 && resolution <= kTabled && step >= 0 && step < resolution) {
    if (resolution != tabledResolution_) {
      stepValues_.resize(static_cast<std::size_t>(resolution));
      for (std::int32_t k = 0; k < resolution; ++k)
        stepValues_[static_cast<std::size_t>(k)] =
            static_cast<double>(static_cast<long double>(k) / resolution);
      tabledResolution_ = resolution;
    }
    return stepValues_[static_cast<std::size_t>(step)];
  }
  return static_cast<double>(static_cast<long double>(step) / resolution);
}

double RandContainer::QuantisedUniform() {
  const bool extended = vx::ExtendedRoundsToNearest();
  return StepValue(QuantisedStep(extended), extended);
}

std::vector<std::int32_t> RandContainer::UniformCounts(double p, int n) {
  std::vector<std::int32_t> counts(n > 0 ? static_cast<std::size_t>(n) : 0);
  const bool extended = vx::ExtendedRoundsToNearest();
  for (std::int32_t& count : counts) {
    for (int draw = 0; draw < n; ++draw) {
      if (StepValue(QuantisedStep(extended), extended) <= p) ++count;
    }
  }
  return counts;
}

double RandContainer::NormalDeviate() {
  const bool extended = vx::ExtendedRoundsToNearest();
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    const double x1 = 2.0 * StepValue(QuantisedStep(extended), extended) - 1.0;
    const double x2 = 2.0 * StepValue(QuantisedStep(extended), extended) - 1.0;
    const double s = x1 * x1 + x2 * x2;
    if (s < 1.0 && s > 0.0) return x1 * std::sqrt(-2.0 * std::log(s) / s);
  }
  FailStuck();
}

// tan(pi * u) is the pole at u = 0.5 exactly (about 1.6e16 in double); that
// draw is taken again. Acceptance is strict (w < e), so a value whose
// weight underflows to 0 is never accepted by a draw of w = 0.
double RandContainer::GammaDeviate(double a) {
  const double root = std::sqrt(2.0 * a - 1.0);
  const bool orderOne = std::fabs(a - 1.0) < ZeroTolerance;
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    const bool extended = vx::ExtendedRoundsToNearest();
    const std::int32_t step = QuantisedStep(extended);
    if (2 * static_cast<std::int64_t>(step) == resolution) continue;
    const double u = StepValue(step, extended);
    const double y = std::tan(kPi * u);
    const double x = root * y + a - 1.0;
    if (x <= 0.0) continue;
    const double w = QuantisedUniform();
    const double t = orderOne ? -y : (a - 1.0) * std::log(x / (a - 1.0)) - root * y;
    const double e = std::exp(t) * (y * y + 1.0);
    if (w < e) return x;
  }
  FailStuck();
}

int RandContainer::GeometricDeviate(double p) {
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    const double u = QuantisedUniform();
    if (u > 0.0) return vx::SaturateToInt32(std::log(u) / std::log(1.0 - p));
  }
  FailStuck();
}

// Candidates are a + w + u: u a quantised fraction, w a whole number below
// ceil(b - a), so that they cover [a, b) for any length (for a whole-number
// length ceil and trunc agree); the part of the last unit beyond b falls
// outside the cells and is rejected.
std::vector<double> RandContainer::GenerateByDensity(int n, double cells, double a, double b,
                                                     const Formula& density, char32_t variable,
                                                     int limit) {
  const int cellCount = vx::SaturateToInt32(cells);
  const double width = (b - a) / cellCount;
  // An empty or reversed interval, or no cells: nothing can be accepted.
  const bool usable = cellCount > 0 && width > 0.0 && std::isfinite(width) && std::isfinite(a);

  std::vector<double> quota(cellCount > 0 ? static_cast<std::size_t>(cellCount) : 0);
  constexpr double kNoLimit = std::numeric_limits<double>::infinity();
  for (int i = 0; i < cellCount; ++i) {
    const double left = a + static_cast<double>(i) * width;
    quota[i] = width * n * Calc(density, variable, left + width / 2.0, kNoLimit);
  }

  const long double span = usable ? std::ceil(static_cast<long double>(b - a)) : 0.0L;
  std::vector<double> result;
  result.reserve(n > 0 ? static_cast<std::size_t>(n) : 0);
  std::int64_t rejections = 0;
  while (static_cast<std::int64_t>(result.size()) < n) {
    const double u = QuantisedUniform();
    const double w =
        static_cast<double>(std::trunc(static_cast<long double>(NextCongruential()) / modulus * span));
    const double candidate = a + w + u;
    const int cell = usable ? CellIndex(candidate, a, width, cellCount) : cellCount;
    if (cell < cellCount && quota[cell] >= 0.5) {
      quota[cell] -= 1.0;
      result.push_back(candidate);
    } else if (++rejections > limit) {
      const double percent = static_cast<double>(result.size()) / n * 100.0;
      ShowNotice(
          "Наступил предел допустимого числа итераций. Сейчас произойдёт аварийная остановка "
          "вычислений с правильностью полученных данных " +
          vx::FloatToStrF(percent, vx::FloatFormatKind::General, 15, 0) +
          " %. Чтобы увеличить число допустимых итераций, введите другой итерационный "
          "коэффициент или уменьшите количество элементов");
      break;
    }
  }
  return result;
}

double RandContainer::Max(const double* values, int count) {
  if (count < 1) return std::numeric_limits<double>::quiet_NaN();
  double m = values[0];
  for (int i = 1; i < count; ++i) {
    if (values[i] > m) m = values[i];
  }
  return m;
}

double RandContainer::Min(const double* values, int count) {
  if (count < 1) return std::numeric_limits<double>::quiet_NaN();
  double m = values[0];
  for (int i = 1; i < count; ++i) {
    if (values[i] < m) m = values[i];
  }
  return m;
}

double RandContainer::Mean(const double* values, int count) {
  if (count < 1) return std::numeric_limits<double>::quiet_NaN();
  double sum = 0.0;
  for (int i = 0; i < count; ++i) sum += values[i];
  if (std::isfinite(sum) || !AllFinite(values, count)) return sum / count;
  // The sum overflowed: add the values scaled below 1 by the largest one's
  // power of two.
  const int e = std::ilogb(LargestMagnitude(values, count)) + 1;
  const double scale = std::ldexp(1.0, -e);
  double scaled = 0.0;
  for (int i = 0; i < count; ++i) scaled += values[i] * scale;
  return std::ldexp(scaled / count, e);
}

double RandContainer::Variance(const double* values, int count) {
  if (count < 1) return std::numeric_limits<double>::quiet_NaN();
  if (std::isfinite(values[0]) &&
      std::all_of(values, values + count, [&](double x) { return x == values[0]; }))
    return 0.0;
  const double mean = Mean(values, count);
  const double variance = ScaledVariance(values, count, mean, 1.0);
  if (std::isfinite(variance) || !AllFinite(values, count)) return variance;
  // A square or a sum overflowed: the same sums over the values scaled
  // below 1/2 by the largest one's power of two, so no deviation reaches 1.
  const int e = std::ilogb(LargestMagnitude(values, count)) + 2;
  return std::ldexp(ScaledVariance(values, count, mean, std::ldexp(1.0, -e)), 2 * e);
}

double RandContainer::Moment(const double* values, int count, int k, bool central) {
  if (count < 1) return std::numeric_limits<double>::quiet_NaN();
  if (central && AllFinite(values, count)) return CentralMoment(values, count, k);
  const double mean = central ? Mean(values, count) : 0.0;
  double sum = 0.0;
  for (int i = 0; i < count; ++i) sum += std::pow(values[i] - mean, k);
  if (std::isfinite(sum) || !AllFinite(values, count)) return sum / count;
  return ScaledMoment(values, count, k).value_or(sum / count);
}
