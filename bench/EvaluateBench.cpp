// Real evaluation speed: Calc of sin(x)^2+x*ln(x+2) over 10^6 points of
// [0, 10), as the graph window and the numerical integration call it.
#include <benchmark/benchmark.h>

#include <limits>

#include "engine/Evaluate.h"
#include "engine/Tables.h"

namespace {

constexpr int kPoints = 1000000;

void BM_CalcOverMillionPoints(benchmark::State& state) {
  InitEngineLists();
  Formula f("sin(x)^2+x*ln(x+2)");
  const double limit = std::numeric_limits<double>::infinity();
  for (auto _ : state) {
    double sum = 0;
    for (int k = 0; k < kPoints; ++k) sum += Calc(f, U'x', k * 1e-5, limit);
    benchmark::DoNotOptimize(sum);
  }
  // Seconds per evaluation, shown as the per-point time.
  state.counters["per_eval"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kPoints,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  FreeEngineLists();
}

}  // namespace

BENCHMARK(BM_CalcOverMillionPoints)->Unit(benchmark::kMillisecond);
