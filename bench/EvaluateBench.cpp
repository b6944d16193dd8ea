// Real evaluation speed: a formula over 10^6 points of [0, 10), beside the
// same formula written in C++ and the same text in muparser (a reference
// expression parser, used here only).
// - Calc, as the graph window and the numerical integration call it;
// - CalcWithParameters with the variable a parameter of the functions
//   page's list written in place before each point, as the truth table
//   does;
// - muparser's parsed expression, its variable set before each point;
// - the operations the program itself performs, written out in C++
//   (checked arithmetic, the power function with its error check, squares,
//   cubes and roots known without it): what evaluation costs with the
//   program's semantics and no interpretation.
// Each way's values are checked against the C++ ones before anything is
// timed.
#include <benchmark/benchmark.h>

#include <muParser.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/Evaluate.h"
#include "engine/Paramether.h"
#include "engine/Program.h"
#include "engine/Tables.h"
#include "platform/FloatControl.h"

namespace {

constexpr int kPoints = 1000000;
constexpr double kE = 2.718281828459045;

double Point(int k) { return k * 1e-5; }

double First(double x) { return std::pow(std::sin(x), 2) + x * std::log(x + 2); }

double Second(double x) {
  return (std::pow(x, 3) - 2 * std::pow(x, 2) + x - 5) / (std::pow(x, 2) + 1) +
         std::pow(kE, -x) * std::cos(3 * x) + std::pow(x + 1, 0.5);
}

// The program's power (rounding to nearest, as here) and logarithm.
const bool kFused = vx::HasFusedMultiplyAdd();

double Pow(double x, double n) {
  double known;
  if (vx::KnownPower(x, n, kFused, known)) return known;
  errno = 0;
  const double v = std::pow(x, n);
  if (errno == EDOM || errno == ERANGE) std::abort();
  return v;
}

double Ln(double x) {
  if (!(x > 0)) std::abort();
  return std::log(x);
}

double FirstOps(double x) { return vx::FAdd(Pow(std::sin(x), 2), vx::FMul(x, Ln(vx::FAdd(x, 2)))); }

double SecondOps(double x) {
  using vx::FAdd, vx::FSub, vx::FMul, vx::FDiv;
  const double rational = FDiv(FSub(FAdd(FSub(Pow(x, 3), FMul(2, Pow(x, 2))), x), 5), FAdd(Pow(x, 2), 1));
  return FAdd(FAdd(rational, FMul(Pow(kE, -x), std::cos(FMul(3, x)))), Pow(FAdd(x, 1), 0.5));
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

// The program's operations in C++, after checking that they give the
// program's values bit for bit.
void BM_FormulaOpsInCpp(benchmark::State& state) {
  double (*const ops)(double) = state.range(0) == 0 ? FirstOps : SecondOps;
  InitEngineLists();
  const Formula f(kCases[state.range(0)].text);
  const double limit = std::numeric_limits<double>::infinity();
  for (int k = 0; k < kPoints; ++k) {
    const double x = Point(k), got = ops(x), want = Calc(f, U'x', x, limit);
    if (std::memcmp(&got, &want, sizeof got) != 0) {
      std::fprintf(stderr, "operations of %s at %.17g: %.17g, program %.17g\n", kCases[state.range(0)].text,
                   x, got, want);
      std::abort();
    }
  }
  FreeEngineLists();
  for (auto _ : state) {
    double sum = 0;
    for (int k = 0; k < kPoints; ++k) {
      double x = Point(k);
      benchmark::DoNotOptimize(x);
      sum += ops(x);
    }
    benchmark::DoNotOptimize(sum);
  }
  PerPoint(state);
  state.SetLabel(kCases[state.range(0)].text);
}

}  // namespace

BENCHMARK(BM_Formula)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaWithParameters)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaMuparser)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FormulaInCpp, First)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FormulaInCpp, Second)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaOpsInCpp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
