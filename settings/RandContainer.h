#pragma once
// The program's own pseudo-random generator (a 32-bit congruential step and
// a lagged additive step over a table of 56 entries) and the sample
// statistics of the random-variables page and the hypothesis tests.
//
// One object lives in the settings record, which sets the fields and seeds
// the table at start-up and writes the four parameters when settings are
// applied. Every deviate is built from the congruential step through the
// quantised uniform; the additive step serves the uniform samples only.
#include <array>
#include <cstdint>
#include <vector>

class Formula;

// Raised by a deviate whose draws can never be accepted under the current
// parameters (for instance a resolution of 1, or a modulus of 1, makes every
// quantised uniform 0).
inline constexpr const char* kGeneratorStuckMessage =
    "Генератор не может получить значение при заданных параметрах. Увеличьте разрешение или модуль";

class RandContainer {
 public:
  static constexpr int kTableSize = 56;
  static constexpr std::int32_t kDefaultMultiplier = 62089911;
  static constexpr std::int32_t kDefaultIncrement = 59346533;
  static constexpr std::int32_t kDefaultModulus = 2147483647;
  static constexpr std::int32_t kDefaultResolution = 1000;
  // Attempts one deviate may make before it gives up with
  // kGeneratorStuckMessage. The ordinary acceptance rate of each method is
  // at least about 0.3 per attempt, so this is never reached by chance.
  static constexpr int kMaxAttempts = 100000;

  // The additive generator's state, filled by Seed. Entry 0 is never read
  // by the additive step; entries 1..24 are rewritten, 25..55 only read.
  std::array<std::int32_t, kTableSize> table{};
  // The last congruential value (after an additive step, its result).
  std::int32_t state = 0;
  // Lags of the additive step: j runs 24..1, k runs 55..1, each starting
  // again at its top.
  std::int32_t j = 24;
  std::int32_t k = 55;
  std::int32_t multiplier = kDefaultMultiplier;
  std::int32_t increment = kDefaultIncrement;
  std::int32_t modulus = kDefaultModulus;  // at least 1
  // Number of steps of the quantised uniform; at least 1.
  std::int32_t resolution = kDefaultResolution;

  // state = (state * multiplier + increment) wrapped at 32 bits, reduced by
  // the modulus into 0 .. modulus - 1. Returns the new state.
  std::int32_t NextCongruential();
  // state = the clock's whole seconds, then table[0..55] = 56 successive
  // congruential values. The lags are not reset.
  void Seed();
  // table[j] = (table[j] + table[k]) mod modulus (never negative); state =
  // table[j]; then both lags step down. Returns the new state.
  std::int32_t NextAdditive();

  // trunc(NextCongruential() / modulus * resolution) / resolution: one of
  // 0, 1/resolution, ..., (resolution - 1)/resolution.
  double QuantisedUniform();

  // n counts, each the number of n quantised uniforms not above p.
  std::vector<std::int32_t> UniformCounts(double p, int n);
  // One standard normal deviate (polar method).
  double NormalDeviate();
  // One gamma deviate of order a >= 1 (rejection from a Cauchy envelope).
  double GammaDeviate(double a);
  // One geometric deviate (failures before the first success), 0 < p < 1.
  int GeometricDeviate(double p);

  // Up to n values drawn from the density formula (in the given variable)
  // over [a, b), split into trunc(cells) cells: each cell accepts values
  // while its quota width * n * f(midpoint) is at least 0.5. When more than
  // limit draws are rejected, drawing stops, a notice reports the share
  // obtained, and only the values drawn so far are returned (fewer than n).
  // Failures of evaluating the density pass on.
  std::vector<double> GenerateByDensity(int n, double cells, double a, double b,
                                        const Formula& density, char32_t variable, int limit);

  // Sample statistics of count values. Each needs count >= 1; for an empty
  // sample they give NaN.
  static double Max(const double* values, int count);
  static double Min(const double* values, int count);
  // The plain sum over count; where that sum overflows though every value
  // is finite, the sum of the values scaled by the largest one's power of
  // two.
  static double Mean(const double* values, int count);
  // Population variance (divisor count), within a few roundings of the
  // exact variance of the stored values: deviations from the mean refined
  // by a compensated sum, then the corrected two-pass sum. 0 for equal
  // values, never negative; scaled by a power of two where a square
  // overflows.
  static double Variance(const double* values, int count);
  // Mean of pow(x, k), raw: the plain sum of the powers, or where that
  // overflows though the values are finite, the powers scaled by the
  // largest one's power of two. Central, the mean of (x - mean)^k within a
  // few roundings of that of the stored values about their exact mean, for
  // every order (0 for k = 1, infinite where a deviation of 0 meets a
  // negative order); values that are not all finite give the plain sum's
  // result.
  static double Moment(const double* values, int count, int k, bool central);

 private:
  // The index trunc(NextCongruential() / modulus * resolution). With
  // extended set (the long double unit rounds to nearest at full
  // precision), it is worked out in integers where that is provably the
  // same index.
  std::int32_t QuantisedStep(bool extended);
  // step / resolution in extended precision, rounded to a double; from a
  // table of those values for the usual resolutions when extended is set.
  double StepValue(std::int32_t step, bool extended);
  void PrepareModulus();

  // What the shortcuts keep for the modulus and resolution they were made
  // for; made again when the fields change.
  std::int32_t preparedModulus_ = 0;
  std::uint64_t modulusMagic_ = 0;     // 2^64 / modulus, rounded up
  std::int64_t residueOf2To31_ = 0;    // 2^31 mod modulus
  double modulusReciprocal_ = 0;
  std::int32_t tabledResolution_ = 0;
  std::vector<double> stepValues_;
};
