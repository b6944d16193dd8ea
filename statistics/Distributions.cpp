#include "statistics/Distributions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <boost/math/special_functions/gamma.hpp>

#include "engine/Evaluate.h"
#include "platform/AException.h"

namespace {

namespace policies = boost::math::policies;

// Boost.Math never throws here: a domain or pole error gives NaN, an
// overflow an infinity, an evaluation that does not converge its last
// approximation. Doubles are computed in double precision (promoting them
// to long double triples the time of a Poisson function near 10^6).
using Quiet = policies::policy<
    policies::domain_error<policies::ignore_error>, policies::pole_error<policies::ignore_error>,
    policies::overflow_error<policies::ignore_error>,
    policies::underflow_error<policies::ignore_error>,
    policies::denorm_error<policies::ignore_error>,
    policies::evaluation_error<policies::ignore_error>,
    policies::rounding_error<policies::ignore_error>,
    policies::indeterminate_result_error<policies::ignore_error>,
    policies::promote_double<false>>;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// 1 / sqrt 2 as a double and the rest of it; 2 / sqrt pi.
constexpr double kSqrtHalf = 0.7071067811865476;
constexpr double kSqrtHalfLow = -4.833646656726457e-17;
constexpr double kTwoOverSqrtPi = 1.1283791670955126;

// What F of the hypothesis depends on: x itself, or for a discrete
// distribution the count its sum runs to (-1 below the first count).
double CdfArgument(const stats::Hypothesis& h, double x) {
  switch (h.Distribution) {
    case stats::Geometric:
      return x < 1 ? -1 : std::max(1.0, CountBelow(x));
    case stats::Binomial:
    case stats::Poisson:
      return x < 0 ? -1 : CountBelow(x);
    default:
      return x;
  }
}

}  // namespace

double CountBelow(double x) {
  if (!(x > 1)) return 0;
  return std::ceil(x) - 1;
}

double UniformCdf(double x, double min, double max) { return (x - min) / (max - min); }

double NormalCdf(double x, double mean, double deviation) {
  const double z = (x - mean) / deviation;
  // F = erfc(-z / sqrt 2) / 2. The argument w rounds, and below the mean
  // erfc's relative error is about 2 w^2 times w's (1.5e-13 at F = 1e-300):
  // w's error, taken exactly, is carried by the first term of erfc's
  // expansion about w.
  const double w = -z * kSqrtHalf;
  double f = std::erfc(w);
  if (w > 0.5 && w < 40) {
    const double error = std::fma(-z, kSqrtHalf, -w) - z * kSqrtHalfLow;
    f -= error * kTwoOverSqrtPi * std::exp(-w * w);
  }
  return 0.5 * f;
}

double ExponentialCdf(double x, double mean) { return -std::expm1(-x / mean); }

double GammaCdf(double x, double order) {
  if (x <= 0) return 0;
  return boost::math::gamma_p(order, x, Quiet());
}

double CauchyCdf(double x) { return std::atan(x) / std::numbers::pi + 0.5; }

double GeometricCdf(double x, double probability) {
  if (x < 1) return 0;
  const double m = std::max(1.0, CountBelow(x));
  if (m > MaxSummedTerms) return 1 - std::pow(1 - probability, m);
  double term = probability, sum = probability;
  for (int c = 2; c <= m; ++c) {
    term = term * (1 - probability);
    sum += term;
  }
  return sum;
}

double BinomialCdf(double x, double probability, std::int32_t trials) {
  if (x < 0) return 0;
  const double m = CountBelow(x);
  const double first = std::pow(1 - probability, trials);
  if (std::isnormal(first) && m <= MaxSummedTerms) {
    double term = first, sum = first;
    for (int j = 1; j <= m; ++j) {
      term = term * (trials - j + 1) * probability / ((1 - probability) * j);
      sum += term;
    }
    return sum;
  }
  // Every count is m or fewer.
  if (m >= trials && probability >= 0 && probability <= 1) return 1;
  return boost::math::cdf(boost::math::binomial_distribution<double, Quiet>(trials, probability),
                          m);
}

double PoissonCdf(double x, double mean) {
  if (x < 0) return 0;
  const double m = CountBelow(x);
  const double first = std::exp(-mean);
  if (std::isnormal(first) && m <= MaxSummedTerms) {
    double term = first, sum = first;
    for (int j = 1; j <= m; ++j) {
      term = term * mean / j;
      sum += term;
    }
    return sum;
  }
  // Every count is finite; a mean of 0 has only the count 0.
  if ((m == kInfinity || mean == 0) && mean >= 0 && mean < kInfinity) return 1;
  return boost::math::cdf(boost::math::poisson_distribution<double, Quiet>(mean), m);
}

double ChiSquarePercentPoint(double r, double alpha) {
  return boost::math::quantile(
      boost::math::complement(boost::math::chi_squared_distribution<double, Quiet>(r), alpha));
}

double UserCdfFunction(const Formula& formula, char32_t variable, double x) {
  return Calc(formula, variable, x, kInfinity);
}

namespace stats {

double HypothesisCdf(const Hypothesis& h, double x) {
  switch (h.Distribution) {
    case Uniform:
      return UniformCdf(x, h.Min, h.Max);
    case Normal:
      return NormalCdf(x, h.Mean, h.Deviation);
    case Exponential:
      return ExponentialCdf(x, h.Mean);
    case Gamma:
      return GammaCdf(x, h.Order);
    case Cauchy:
      return CauchyCdf(x);
    case Geometric:
      return GeometricCdf(x, h.Probability);
    case Binomial:
      return BinomialCdf(x, h.Probability, h.SampleSize);
    case Poisson:
      return PoissonCdf(x, h.Mean);
    case UserDefined:
      if (h.UserCdf) return UserCdfFunction(*h.UserCdf, h.UserCdfVariable, x);
      break;
  }
  throw AException(NoDistributionMessage);
}

KolmogorovStatistics KolmogorovTest(std::vector<double>& sample, Hypothesis hypothesis) {
  std::sort(sample.begin(), sample.end());
  const std::size_t count = sample.size();
  if (count == 0) return {};
  if (hypothesis.Distribution == Uniform) {
    hypothesis.Min = sample.front();
    hypothesis.Max = sample.back();
    if (!(hypothesis.Max > hypothesis.Min)) throw AException(AllEqualMessage);
  }
  const double n = static_cast<double>(count);
  double dMinus = -kInfinity, dPlus = -kInfinity, f = 0, argument = 0;
  bool undefined = false;
  for (std::size_t i = 0; i < count; ++i) {
    // Values with the same argument of F stand together in the sorted
    // sample: F is taken once for each argument.
    const double next = CdfArgument(hypothesis, sample[i]);
    if (i == 0 || next != argument) f = HypothesisCdf(hypothesis, sample[i]);
    argument = next;
    const double below = f - static_cast<double>(i) / n;
    const double above = static_cast<double>(i + 1) / n - f;
    if (std::isnan(f)) undefined = true;
    dMinus = std::max(dMinus, below);
    dPlus = std::max(dPlus, above);
  }
  if (undefined) return {std::nan(""), std::nan("")};
  const double root = std::sqrt(n);
  return {root * dMinus, root * dPlus};
}

}  // namespace stats
