// The integral of the page "Интегралы и ряды": sin(x) over [0, 100] with
// the step 1e-5, ten million trapezoids, each one evaluation of the
// integrand and the checked arithmetic of the rule.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/Evaluate.h"
#include "engine/Tables.h"
#include "mainwindow/Integrals.h"

namespace {

void BM_IntegralOfSinOver100WithStep1e5(benchmark::State& state) {
  InitEngineLists();
  Formula f("sin(x)");
  const char32_t x = FirstFreeVariable(f.root);
  double value = 0;
  for (auto _ : state) {
    value = integrals::Trapezoid(f, x, 0, 100, 1e-5);
    benchmark::DoNotOptimize(value);
  }
  // 1 - cos(100), within the rule's error.
  if (std::fabs(value - (1 - std::cos(100.0))) > 1e-6) state.SkipWithError("wrong integral");
  FreeEngineLists();
}

}  // namespace

BENCHMARK(BM_IntegralOfSinOver100WithStep1e5)->Unit(benchmark::kMillisecond);
