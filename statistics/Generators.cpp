#include "statistics/Generators.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/Evaluate.h"
#include "engine/Formula.h"
#include "engine/Parser.h"
#include "engine/Text.h"
#include "platform/AException.h"
#include "platform/CConv.h"
#include "platform/Decimal.h"
#include "platform/Random.h"
#include "settings/SettingsValues.h"

namespace stats {

namespace {

constexpr double kPi = 3.141592653589793;

constexpr const char* kMissingFields = "Заполнены не все необходимые поля";
constexpr const char* kBadCount = "Недопустимое количество элементов";
constexpr const char* kBadInterval = "Недопустимый интервал распределения случайной величины";
constexpr const char* kBadDeviation = "Недопустимое среднеквадратическое отклонение";
constexpr const char* kBadMean = "Недопустимое математическое ожидание";
constexpr const char* kBadOrder = "Недопустимый порядок распределения";
constexpr const char* kBadProbability = "Недопустимая вероятность";

// A typed real: a decimal comma allowed, the longest leading number, 0 for
// none.
double ReadReal(std::string text) {
  CommaToPoint(text);
  return vx::ReadDecimal(text);
}

void CheckInterval(std::int32_t a, std::int32_t b) {
  if (!(b > a)) throw AException(kBadInterval);
}

void CheckProbability(double p) {
  if (!(p > 0.0 && p < 1.0)) throw AException(kBadProbability);
}

// A number inside a density text: the shortest text that reads back as the
// same value, whatever the display format, with '.' as the point.
std::string Number(double value) { return RoundTripText(value, '.'); }

// The rejection limit of a command of n values.
std::int64_t RejectionLimit(std::int32_t factor, std::int32_t n) {
  return static_cast<std::int64_t>(std::max<std::int32_t>(factor, 0)) * n;
}

// floor(L / modulus * steps) for a generator value 0 <= L < modulus: which
// of `steps` equal parts of [0, 1) it falls in. Worked exactly in integers
// (L * steps < 2^31 * 2^32), so that a value on a part's edge is never
// rounded into the part below.
std::int64_t Part(std::int32_t value, std::int32_t modulus, std::int64_t steps) {
  if (modulus <= 0 || value <= 0 || steps <= 0) return 0;
  return std::min<std::int64_t>(static_cast<std::int64_t>(value) * steps / modulus, steps - 1);
}

}  // namespace

std::string NormalDensityText(double mean, double deviation) {
  const std::string d = Number(deviation);
  return "0.3989422804014326779/(" + d + ")*e^(-((x-(" + Number(mean) + "))^2)/(2*(" + d +
         ")^2))";
}

std::string ExponentialDensityText(double mean) {
  const std::string m = Number(mean);
  return "1.0/(" + m + ")*e^(-x/(" + m + "))";
}

SampleGenerator::SampleGenerator(const GeneratorSettings& settings, RandContainer& random,
                                 SampleSink& sink)
    : settings_(settings), random_(random), sink_(sink) {}

void SampleGenerator::GenerateSample(int index, const GeneratorFields& fields) {
  const bool interval = index != Binomial && index != Poisson;
  if (fields.Count.empty() || (interval && (fields.From.empty() || fields.To.empty())))
    throw AException(kMissingFields);
  const std::int32_t n = vx::Atol32(fields.Count);
  if (n <= 0 || n > MaxSampleCount || (index == Binomial && n > MaxBinomialCount))
    throw AException(kBadCount);
  const bool parameter = index == Exponential || index == Gamma || index == Geometric ||
                         index == Binomial || index == Poisson || index == UserDefined;
  if (parameter && fields.Parameter.empty()) throw AException(kMissingFields);
  if (index == Normal && (fields.Mean.empty() || fields.Deviation.empty()))
    throw AException(kMissingFields);

  const std::int32_t a = vx::Atol32(fields.From);
  const std::int32_t b = vx::Atol32(fields.To);
  switch (index) {
    case Uniform: GenerateUniform(a, b, n); break;
    case Normal:
      GenerateNormal(a, b, ReadReal(fields.Mean), ReadReal(fields.Deviation), n);
      break;
    case Exponential: GenerateExponential(a, b, ReadReal(fields.Parameter), n); break;
    case Gamma: GenerateGamma(a, b, ReadReal(fields.Parameter), n); break;
    case Cauchy: GenerateCauchy(a, b, n); break;
    case Geometric: GenerateGeometric(a, b, ReadReal(fields.Parameter), n); break;
    case Binomial: GenerateBinomial(ReadReal(fields.Parameter), n); break;
    case Poisson: GeneratePoisson(ReadReal(fields.Parameter), n); break;
    case UserDefined: GenerateByUserDensity(a, b, fields.Parameter, n); break;
    default: break;
  }
}

// ==================================================================== common steps

void SampleGenerator::Start() {
  if (!settings_.AppendSample) sink_.Clear();
}

void SampleGenerator::RestartFromClock() {
  random_.state = static_cast<std::int32_t>(vx::ClockSeconds());
}

void SampleGenerator::Flush(std::vector<double>& values, bool integers) {
  if (values.empty()) return;
  sink_.Write(values, integers);
  values.clear();
}

template <class Draw>
void SampleGenerator::DrawInInterval(double a, double b, std::int32_t n, Draw draw) {
  const std::int64_t limit = RejectionLimit(settings_.IterationFactor, n);
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(n));
  try {
    std::int64_t rejected = 0;
    while (static_cast<std::int64_t>(values.size()) < n) {
      const double x = draw();
      if (a <= x && x <= b)
        values.push_back(x);
      else if (++rejected > limit)
        break;
    }
  } catch (...) {
    Flush(values, settings_.IntegerSamples);
    throw;
  }
  Flush(values, settings_.IntegerSamples);
}

// ==================================================================== the generators

void SampleGenerator::GenerateUniform(std::int32_t a, std::int32_t b, std::int32_t n) {
  CheckInterval(a, b);
  Start();
  const std::int64_t w = static_cast<std::int64_t>(b) - a;
  const std::int32_t resolution = random_.resolution;
  const bool integers = settings_.IntegerSamples;
  std::vector<double> values(static_cast<std::size_t>(n));

  switch (settings_.UniformGenerator) {
    case 1:
    case 2: {
      const bool additive = settings_.UniformGenerator == 2;
      if (settings_.ReseedEachRun) {
        if (additive)
          random_.Seed();
        else
          RestartFromClock();
      }
      const std::int32_t modulus = random_.modulus;
      RandContainer& rc = random_;
      auto next = [&rc, additive] { return additive ? rc.NextAdditive() : rc.NextCongruential(); };
      for (double& x : values) {
        if (integers) {
          x = static_cast<double>(a + Part(next(), modulus, w));
        } else {
          // The fraction first, then the whole part, each from its own draw.
          const double f = static_cast<double>(
              static_cast<long double>(Part(next(), modulus, resolution)) / resolution);
          const std::int64_t i = Part(next(), modulus, w);
          x = a + (static_cast<double>(i) + f);
        }
      }
      break;
    }
    default: {
      if (settings_.ReseedEachRun) vx::CRandSeedFromClock();
      for (double& x : values) {
        const std::int64_t r = vx::CRand31();
        if (integers) {
          x = static_cast<double>(a + (w == 0 ? 0 : r % w));
        } else {
          const double f =
              resolution == 0 ? 0.0 : static_cast<double>(r % resolution) / resolution;
          const std::int64_t i = w == 0 ? 0 : vx::CRand31() % w;
          x = a + (static_cast<double>(i) + f);
        }
      }
      break;
    }
  }
  Flush(values, integers);
}

void SampleGenerator::GenerateNormal(std::int32_t a, std::int32_t b, double mean,
                                     double deviation, std::int32_t n) {
  CheckInterval(a, b);
  if (!(deviation > 0.0)) throw AException(kBadDeviation);
  switch (settings_.NormalGenerator) {
    case 1: {
      Start();
      if (settings_.ReseedEachRun) RestartFromClock();
      RandContainer& rc = random_;
      DrawInInterval(a, b, n, [&] { return mean + deviation * rc.NormalDeviate(); });
      break;
    }
    case 2:
      Start();
      DensityFromText(NormalDensityText(mean, deviation), a, b, n);
      break;
    default:
      Start();
      if (settings_.ReseedEachRun) vx::FormRandomize();
      DrawInInterval(a, b, n, [&] { return vx::FormRandG(mean, deviation); });
      break;
  }
}

void SampleGenerator::GenerateExponential(std::int32_t a, std::int32_t b, double mean,
                                          std::int32_t n) {
  CheckInterval(a, b);
  if (!(mean > 0.0)) throw AException(kBadMean);
  if (settings_.OtherGenerator == 1) {
    Start();
    if (settings_.ReseedEachRun) RestartFromClock();
    RandContainer& rc = random_;
    DrawInInterval(a, b, n, [&] {
      // A quantised uniform is below 1, so w > 0 always; kept for safety.
      double w = 0.0;
      do w = 1.0 - rc.QuantisedUniform();
      while (w <= 0.0);
      return -mean * std::log(w);
    });
    return;
  }
  // The density lives on [0, inf): the interval is cut at 0, and an
  // interval that lies wholly at or below 0 leaves nothing to draw.
  const std::int32_t from = std::max<std::int32_t>(a, 0);
  if (!(b > from)) throw AException(kBadInterval);
  Start();
  DensityFromText(ExponentialDensityText(mean), from, b, n);
}

void SampleGenerator::GenerateGamma(std::int32_t a, std::int32_t b, double order,
                                    std::int32_t n) {
  CheckInterval(a, b);
  if (!(order >= 1.0)) throw AException(kBadOrder);
  Start();
  if (settings_.ReseedEachRun) RestartFromClock();
  RandContainer& rc = random_;
  DrawInInterval(a, b, n, [&] { return rc.GammaDeviate(order); });
}

void SampleGenerator::GenerateCauchy(std::int32_t a, std::int32_t b, std::int32_t n) {
  CheckInterval(a, b);
  Start();
  if (settings_.OtherGenerator == 1) {
    if (settings_.ReseedEachRun) RestartFromClock();
    RandContainer& rc = random_;
    DrawInInterval(a, b, n, [&] { return std::tan((rc.QuantisedUniform() - 0.5) * kPi); });
    return;
  }
  DensityFromText(CauchyDensityText, a, b, n);
}

void SampleGenerator::GenerateGeometric(std::int32_t a, std::int32_t b, double p,
                                        std::int32_t n) {
  CheckInterval(a, b);
  CheckProbability(p);
  Start();
  if (settings_.ReseedEachRun) RestartFromClock();
  RandContainer& rc = random_;
  DrawInInterval(a, b, n, [&] { return static_cast<double>(rc.GeometricDeviate(p)); });
}

void SampleGenerator::GenerateBinomial(double p, std::int32_t n) {
  CheckProbability(p);
  if (n > MaxBinomialCount) throw AException(kBadCount);
  Start();
  if (settings_.ReseedEachRun) RestartFromClock();
  const std::vector<std::int32_t> counts = random_.UniformCounts(p, n);
  std::vector<double> values(counts.begin(), counts.end());
  Flush(values, true);
}

void SampleGenerator::GeneratePoisson(double mean, std::int32_t n) {
  if (!(mean > 0.0) || mean * n > MaxPoissonWork) throw AException(kBadMean);
  Start();
  if (settings_.ReseedEachRun) RestartFromClock();
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(n));
  try {
    for (std::int32_t v = 0; v < n; ++v) {
      double s = 0.0;
      std::int64_t j = 0;
      int idle = 0;
      while (s <= 1.0) {
        const double w = 1.0 - random_.QuantisedUniform();
        double sum = s;
        if (w > 0.0) {
          sum = s - std::log(w) / mean;
          ++j;
        }
        // A draw that adds nothing (w = 1, a quantised uniform of 0) is
        // counted; too many in a row mean the sum can never pass 1.
        if (sum == s) {
          if (++idle >= MaxIdleDraws) throw AException(kGeneratorStuckMessage);
        } else {
          idle = 0;
        }
        s = sum;
      }
      values.push_back(static_cast<double>(j - 1));
    }
  } catch (...) {
    Flush(values, true);
    throw;
  }
  Flush(values, true);
}

void SampleGenerator::GenerateByUserDensity(std::int32_t a, std::int32_t b,
                                            const std::string& density, std::int32_t n) {
  CheckInterval(a, b);
  // The density is checked and translated before the text is cleared: a
  // mistyped density costs nothing of the sample shown.
  if (settings_.CheckForbidden && (density.empty() || density.front() != '[') &&
      !settings_.ForbiddenChars.empty())
    CheckForbiddenChars(density, settings_.ForbiddenChars);
  Formula formula;
  std::string text = density;
  ParseFormula(formula, text);
  const char32_t variable = FirstFreeVariable(formula.root);
  Start();
  if (settings_.ReseedEachRun) RestartFromClock();
  DensityPortions(formula, variable, a, b, n);
}

// ==================================================================== the partition generator

void SampleGenerator::DensityFromText(const std::string& text, double a, double b,
                                      std::int32_t n) {
  Formula formula;
  std::string copy = text;
  ParseFormula(formula, copy);
  DensityPortions(formula, U'x', a, b, n);
}

void SampleGenerator::DensityPortions(const Formula& density, char32_t variable, double a,
                                      double b, std::int32_t n) {
  if (settings_.ReseedEachRun) RestartFromClock();
  const double cells = settings_.AutoIntervalCount ? 1.72 * std::cbrt(static_cast<double>(n))
                                                   : static_cast<double>(settings_.IntervalCount);
  const int limit = static_cast<int>(std::min<std::int64_t>(
      RejectionLimit(settings_.IterationFactor, n), std::numeric_limits<int>::max()));
  const std::int32_t partitions = std::max<std::int32_t>(settings_.PartitionCount, 1);
  std::int32_t size = n / partitions;
  std::int32_t portions = partitions;
  if (size < 2) {
    size = n;
    portions = 1;
  }
  for (std::int32_t k = 0; k < portions; ++k) {
    const std::int32_t count = k + 1 < portions ? size : n - size * (portions - 1);
    std::vector<double> values =
        random_.GenerateByDensity(count, cells, a, b, density, variable, limit);
    Flush(values, settings_.IntegerSamples);
  }
}

}  // namespace stats
