#pragma once
// The sample generators of the generator window, without widgets: the
// fields' validation and the nine distributions over the three sources of
// randomness (the C library's generator, the form library's generator and
// the program's RandContainer). Values go to a SampleSink, which the
// random-variables page turns into lines of its sample text.
#include <cstdint>
#include <string>
#include <vector>

#include "settings/RandContainer.h"
#include "statistics/DistributionList.h"

class Formula;

namespace stats {

// The settings the generators read, taken from the settings record.
struct GeneratorSettings {
  bool IntegerSamples = false;
  bool ReseedEachRun = true;
  bool AppendSample = false;
  // 0 the C library's generator, 1 congruential, 2 additive.
  std::int32_t UniformGenerator = 0;
  // 0 the form library's Gaussian generator, 1 polar, 2 partition.
  std::int32_t NormalGenerator = 0;
  // Exponential and Cauchy: 0 partition, 1 functional.
  std::int32_t OtherGenerator = 0;
  bool AutoIntervalCount = false;
  std::int32_t IntervalCount = 16;
  std::int32_t IterationFactor = 10;
  std::int32_t PartitionCount = 1;
  bool CheckForbidden = false;
  std::string ForbiddenChars;
};

// The generator window's fields as typed.
struct GeneratorFields {
  std::string Count;      // Edit8, "Число элем."
  std::string From, To;   // Edit11, Edit12, the interval
  std::string Mean;       // Edit1, of the normal distribution
  std::string Deviation;  // Edit2
  std::string Parameter;  // Edit9, the parameter or the density text
};

// Where a command's values go: the sample text.
class SampleSink {
 public:
  virtual ~SampleSink() = default;
  // Empties the sample text.
  virtual void Clear() = 0;
  // The values become new last lines, in order; with `integers` each as the
  // decimal integer of the value truncated toward zero.
  virtual void Write(const std::vector<double>& values, bool integers) = 0;
};

// The largest sample a command makes, and the largest binomial one (whose
// generator draws n * n uniforms).
inline constexpr std::int32_t MaxSampleCount = 1000000;
inline constexpr std::int32_t MaxBinomialCount = 10000;
// The Poisson generator takes about n * (mean + 1) draws: n * mean above
// this is refused.
inline constexpr double MaxPoissonWork = 1e8;
// Draws in a row that leave the Poisson sum where it was, after which the
// generator gives up (every quantised uniform is 0 with a resolution or
// modulus of 1).
inline constexpr int MaxIdleDraws = 100000;

// The texts of the densities that the partition generator samples for the
// normal, exponential and Cauchy distributions.
std::string NormalDensityText(double mean, double deviation);
std::string ExponentialDensityText(double mean);
inline constexpr const char* CauchyDensityText = "1.0/(p*(1.0+x*x))";

// One generator command. Each generator checks its arguments, then clears
// the sample text (unless the settings append), seeds its source when the
// settings ask, and writes its values: all at once, or portion by portion
// for the partition generator. A failure on the way keeps what was
// written, the values drawn before it included.
class SampleGenerator {
 public:
  SampleGenerator(const GeneratorSettings& settings, RandContainer& random, SampleSink& sink);

  // Validates the fields and runs the generator of the distribution;
  // another index does nothing after the validation.
  void GenerateSample(int index, const GeneratorFields& fields);

  void GenerateUniform(std::int32_t a, std::int32_t b, std::int32_t n);
  void GenerateNormal(std::int32_t a, std::int32_t b, double mean, double deviation,
                      std::int32_t n);
  void GenerateExponential(std::int32_t a, std::int32_t b, double mean, std::int32_t n);
  void GenerateGamma(std::int32_t a, std::int32_t b, double order, std::int32_t n);
  void GenerateCauchy(std::int32_t a, std::int32_t b, std::int32_t n);
  void GenerateGeometric(std::int32_t a, std::int32_t b, double p, std::int32_t n);
  void GenerateBinomial(double p, std::int32_t n);
  void GeneratePoisson(double mean, std::int32_t n);
  void GenerateByUserDensity(std::int32_t a, std::int32_t b, const std::string& density,
                             std::int32_t n);

 private:
  // The sample text cleared unless the settings append.
  void Start();
  // The program's generator restarted from the clock (state := seconds).
  void RestartFromClock();
  // Values drawn until n lie in [a, b] or more than IterationFactor * n
  // draws fell outside; written as the settings say.
  template <class Draw>
  void DrawInInterval(double a, double b, std::int32_t n, Draw draw);
  // The partition generator over [a, b] in the settings' portions.
  void DensityPortions(const Formula& density, char32_t variable, double a, double b,
                       std::int32_t n);
  void DensityFromText(const std::string& text, double a, double b, std::int32_t n);
  // Values written, and the vector emptied.
  void Flush(std::vector<double>& values, bool integers);

  const GeneratorSettings& settings_;
  RandContainer& random_;
  SampleSink& sink_;
};

}  // namespace stats
