// Real evaluation speed: a formula over 10^6 points of [0, 10), beside the
// same formula written in C++ and the same text in muparser (a reference
// expression parser, used here only).
// - Calc, as the graph window and the numerical integration call it;
// - CalcWithParameters with the variable a parameter of the functions
//   page's list written in place before each point, as the truth table
//   does;
// - muparser's parsed expression, its variable set before each point.
// Each way's values are checked against the C++ ones before anything is
// timed.
#include <benchmark/benchmark.h>

#include <muParser.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/Evaluate.h"
#include "engine/Paramether.h"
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

// The values of one way agree with the C++ ones at every point (up to the
// rounding of a power that the compiler or muparser writes as a product).
template <class F>
void Check(const char* way, const Case& c, F evaluate) {
  for (int k = 0; k < kPoints; ++k) {
    const double x = Point(k), got = evaluate(x), want = c.native(x);
    if (!(std::fabs(got - want) <= 1e-13 * (1 + std::fabs(want)))) {
      std::fprintf(stderr, "%s: %s at %.17g: %.17g, C++ %.17g\n", way, c.text, x, got, want);
      std::abort();
    }
  }
}

void PerPoint(benchmark::State& state) {
  state.counters["per_eval"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kPoints,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <class F>
void Time(benchmark::State& state, F evaluate) {
  for (auto _ : state) {
    double sum = 0;
    for (int k = 0; k < kPoints; ++k) sum += evaluate(Point(k));
    benchmark::DoNotOptimize(sum);
  }
  PerPoint(state);
}

void BM_Formula(benchmark::State& state) {
  InitEngineLists();
  const Case& c = kCases[state.range(0)];
  const Formula f(c.text);
  const double limit = std::numeric_limits<double>::infinity();
  auto evaluate = [&f, limit](double x) { return Calc(f, U'x', x, limit); };
  Check("Calc", c, evaluate);
  Time(state, evaluate);
  state.SetLabel(c.text);
  FreeEngineLists();
}

void BM_FormulaWithParameters(benchmark::State& state) {
  InitEngineLists();
  const Case& c = kCases[state.range(0)];
  const Formula f(c.text);
  FunctionPageParameters = CollectParameters(f, false);
  auto evaluate = [&f](double x) {
    (*FunctionPageParameters)[0].value = Paramether(x);
    return CalcWithParameters(f);
  };
  Check("CalcWithParameters", c, evaluate);
  Time(state, evaluate);
  state.SetLabel(c.text);
  delete FunctionPageParameters;
  FunctionPageParameters = nullptr;
  FreeEngineLists();
}

void BM_FormulaMuparser(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  double variable = 0;
  mu::Parser parser;
  parser.DefineConst("e", kE);
  parser.DefineVar("x", &variable);
  parser.SetExpr(c.text);
  auto evaluate = [&parser, &variable](double x) {
    variable = x;
    return parser.Eval();
  };
  Check("muparser", c, evaluate);
  Time(state, evaluate);
  state.SetLabel(c.text);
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
BENCHMARK(BM_FormulaWithParameters)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaMuparser)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FormulaInCpp, First)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FormulaInCpp, Second)->Unit(benchmark::kMillisecond);
