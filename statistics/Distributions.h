#pragma once
// The distribution functions F the hypothesis tests compare a sample with,
// and the Kolmogorov statistics. Plain C++ on the formula engine; no Qt.
//
// Nothing checks the parameters: a value outside a distribution's domain
// gives a floating-point result (NaN, an infinity or a limit), never an
// exception.
//
// The discrete functions count m, the number of whole numbers j >= 1 with
// j < x (CountBelow), and sum their terms one by one from the first. Where
// that first term is not a normal number (it underflows for large N or M)
// or more than MaxSummedTerms terms would be added, the binomial and
// Poisson take the distribution function of Boost.Math at the whole number
// m, and the geometric its closed form 1 - (1 - P)^m.
#include <cstdint>
#include <vector>

#include "engine/Formula.h"
#include "statistics/DistributionList.h"

// The most terms a discrete function adds one by one.
inline constexpr int MaxSummedTerms = 1000;

// The number of whole numbers j >= 1 with j < x: 0 for x <= 1 (and NaN),
// an infinity for an infinite x.
double CountBelow(double x);

// (x - min) / (max - min), min and max of the sample itself.
double UniformCdf(double x, double min, double max);
// The normal distribution function at z = (x - mean) / deviation, through
// erfc, to a rounding of F over the whole range, the lower tail included.
double NormalCdf(double x, double mean, double deviation);
// 1 - exp(-x / mean), as -expm1(-x / mean) so small x / mean keeps its
// digits.
double ExponentialCdf(double x, double mean);
// The regularised lower incomplete gamma function P(order, x) (the gamma
// distribution of that order and scale 1); 0 for x <= 0.
double GammaCdf(double x, double order);
// atan(x) / pi + 0.5, the standard Cauchy distribution.
double CauchyCdf(double x);
// 0 for x < 1; else the sum of P (1 - P)^(j - 1) for j = 1 .. m, where m is
// 1 + the number of whole numbers c >= 2 with c < x.
double GeometricCdf(double x, double probability);
// 0 for x < 0; else the sum of C(N, i) P^i (1 - P)^(N - i) for i = 0 .. m,
// m = CountBelow(x). 1 when m reaches N (an infinite x too).
double BinomialCdf(double x, double probability, std::int32_t trials);
// 0 for x < 0; else the sum of e^(-M) M^i / i! for i = 0 .. m,
// m = CountBelow(x). 1 for an infinite x.
double PoissonCdf(double x, double mean);
// The chi-square value with r degrees of freedom exceeded with probability
// alpha: Boost.Math's quantile of the complement of chi_squared(r).
double ChiSquarePercentPoint(double r, double alpha);
// The user's formula at x in its variable (Calc without clipping);
// evaluation errors pass as the engine raises them.
double UserCdfFunction(const Formula& formula, char32_t variable, double x);

namespace stats {

inline constexpr const char* NoDistributionMessage = "Не выбрано распределение";
inline constexpr const char* AllEqualMessage =
    "Проверка гипотезы невозможна, т.к. все элементы выборки равны";

// The distribution under test: its index and parameters.
struct Hypothesis {
  std::int32_t Distribution = Uniform;
  double Mean = 0;         // M
  double Deviation = 1;    // sigma
  double Probability = 0.5;  // P
  double Order = 1;        // a
  std::int32_t SampleSize = 0;  // N, the binomial's trial count
  double Min = 0, Max = 0;  // the uniform's interval
  const Formula* UserCdf = nullptr;  // the user's function (index 8)
  char32_t UserCdfVariable = 0;
};

// F(x) of the hypothesis; AException NoDistributionMessage for an index
// outside 0 .. 8.
double HypothesisCdf(const Hypothesis& hypothesis, double x);

// The Kolmogorov statistics sqrt(N) D- and sqrt(N) D+.
struct KolmogorovStatistics {
  double KMinus = 0;
  double KPlus = 0;
};

// Sorts the sample into ascending order x(0) <= ... <= x(N - 1) and takes,
// over every i, D- = the largest F(x(i)) - i / N and D+ = the largest
// (i + 1) / N - F(x(i)). The uniform's interval is [x(0), x(N - 1)]; a
// sample whose values are all equal has none (AException AllEqualMessage).
// An undefined F at some value makes both statistics NaN. F is taken once
// per distinct value, for a discrete distribution once per count. An empty
// sample gives 0 and 0.
KolmogorovStatistics KolmogorovTest(std::vector<double>& sample, Hypothesis hypothesis);

}  // namespace stats
