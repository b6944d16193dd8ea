// Nested user function calls: p(p(...p(0.5)...)) with the user function
// p - %*%, at 10, 100 and 1000 levels, in the real and the complex
// evaluator. Each call evaluates its argument once, so the time grows
// linearly with the levels (the fitted complexity is printed).
#include <benchmark/benchmark.h>

#include <complex>
#include <limits>
#include <string>

#include "engine/Evaluate.h"
#include "engine/Tables.h"

namespace {

// The engine lists with the user function p - %*%, and the nested calls.
Formula NestedCalls(int levels) {
  InitEngineLists();
  FunctionNames->push_back("p");
  DerivativeTemplates->emplace_back();
  DefinitionFormulas->emplace_back("%*%");
  std::string text;
  for (int k = 0; k < levels; ++k) text += "p(";
  text += "0.5";
  text.append(static_cast<std::size_t>(levels), ')');
  return Formula(text.c_str());
}

void BM_NestedCallsReal(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  const Formula f = NestedCalls(levels);
  const double limit = std::numeric_limits<double>::infinity();
  for (auto _ : state) benchmark::DoNotOptimize(Calc(f, U'x', 0, limit));
  state.SetComplexityN(levels);
  FreeEngineLists();
}

void BM_NestedCallsComplex(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  const Formula f = NestedCalls(levels);
  for (auto _ : state) benchmark::DoNotOptimize(EvaluateComplex(f.root));
  state.SetComplexityN(levels);
  FreeEngineLists();
}

}  // namespace

BENCHMARK(BM_NestedCallsReal)
    ->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
BENCHMARK(BM_NestedCallsComplex)
    ->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
