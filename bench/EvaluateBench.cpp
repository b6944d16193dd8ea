// Real evaluation speed: Calc of a formula over 10^6 points of [0, 10), as
// the graph window and the numerical integration call it, beside the same
// formula written in C++. Each formula's values are checked against the C++
// ones before anything is timed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/Evaluate.h"
#include "engine/Tables.h"

namespace {

constexpr int kPoints = 1000000;
constexpr double kE = 2.718281828459045;

double Point(int k) { return k * 1e-5; }

double First(double x) { return std::pow(std::sin(x), 2) + x * std::log(x + 2); }

double Second(double x) {
  return (std::pow(x, 3) - 2 * std::pow(x, 2) + x - 5) / (std::pow(x, 2) + 1) +
         std::pow(kE, -x) * std::cos(3 * x) + std::pow(x + 1, 0.5);
}

struct Case {
  const char* text;
  double (*native)(double);
};

const Case kCases[] = {
    {"sin(x)^2+x*ln(x+2)", First},
    {"(x^3-2*x^2+x-5)/(x^2+1)+e^(-x)*cos(3*x)+(x+1)^0.5", Second},
};

// The formula's values agree with the C++ ones (up to the rounding of a
// power that the compiler writes as a product).
void Check(const Formula& f, const Case& c) {
  const double limit = std::numeric_limits<double>::infinity();
  for (int k = 0; k < kPoints; ++k) {
    const double x = Point(k), got = Calc(f, U'x', x, limit), want = c.native(x);
    if (!(std::fabs(got - want) <= 1e-13 * (1 + std::fabs(want)))) {
      std::fprintf(stderr, "%s at %.17g: %.17g, C++ %.17g\n", c.text, x, got, want);
      std::abort();
    }
  }
}

void PerPoint(benchmark::State& state) {
  state.counters["per_eval"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kPoints,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Formula(benchmark::State& state) {
  InitEngineLists();
  const Case& c = kCases[state.range(0)];
  const Formula f(c.text);
  Check(f, c);
  const double limit = std::numeric_limits<double>::infinity();
  for (auto _ : state) {
    double sum = 0;
    for (int k = 0; k < kPoints; ++k) sum += Calc(f, U'x', Point(k), limit);
    benchmark::DoNotOptimize(sum);
  }
  PerPoint(state);
  state.SetLabel(c.text);
  FreeEngineLists();
}

// The C++ function inlined into the loop.
template <double (*Native)(double)>
void BM_FormulaInCpp(benchmark::State& state) {
  for (auto _ : state) {
    double sum = 0;
    for (int k = 0; k < kPoints; ++k) {
      double x = Point(k);
      benchmark::DoNotOptimize(x);  // no hoisting or vectorising across points
      sum += Native(x);
    }
    benchmark::DoNotOptimize(sum);
  }
  PerPoint(state);
}

}  // namespace

BENCHMARK(BM_Formula)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FormulaInCpp, First)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FormulaInCpp, Second)->Unit(benchmark::kMillisecond);
