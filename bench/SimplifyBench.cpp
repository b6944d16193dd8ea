// Simplifier timings: the algebraic pass repeated on long left-grouped sums
// and products, and the function-identity pass repeated on sums of equal
// terms and on a high derivative.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Derivative.h"
#include "engine/Simplify.h"
#include "engine/Tables.h"
#include "platform/FloatControl.h"

namespace {

// Times Simplify on formulas of chosen sizes. Chain writes the text of n terms joined by one
// operator, so x, * and 1 with n = 4 give x*1*1*1, and n of 1 or less gives the first term alone.
// Run then simplifies the same formula over and over, in mode 0 or 1, while a Lists object holds
// the engine lists.
std::string Chain(const char* first, const char* op, const char* term, int n) {
  std::string text = first;
  for (int i = 1; i < n; ++i) {
    text += op;
    text += term;
  }
  return text;
}

// Declared first in each benchmark, so it is destroyed last, after the formulas built under it.
struct Lists {
  Lists() { InitEngineLists(); }
  ~Lists() { FreeEngineLists(); }
};

void Run(benchmark::State& state, const Formula& f, std::uint8_t mode) {
  for (auto _ : state) {
    std::unique_ptr<Formula> s(Simplify(f, mode, 1));
    benchmark::DoNotOptimize(s->root);
  }
  // Reads the benchmark's argument, so each registration needs an Arg; for the fifth derivative,
  // whose loop is fixed at five, the argument does not change the formula.
  state.SetComplexityN(state.range(0));
}

void BM_SimpleMultiPassOnes(benchmark::State& state) {
  Lists lists;
  Run(state, Formula(Chain("1", "+", "1", static_cast<int>(state.range(0))).c_str()), 0);
}
BENCHMARK(BM_SimpleMultiPassOnes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SimpleMultiPassTimesOne(benchmark::State& state) {
  Lists lists;
  Run(state, Formula(Chain("x", "*", "1", static_cast<int>(state.range(0))).c_str()), 0);
}
BENCHMARK(BM_SimpleMultiPassTimesOne)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DeepMultiPassSumOfX(benchmark::State& state) {
  Lists lists;
  Run(state, Formula(Chain("x", "+", "x", static_cast<int>(state.range(0))).c_str()), 1);
}
BENCHMARK(BM_DeepMultiPassSumOfX)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_DeepMultiPassFifthDerivative(benchmark::State& state) {
  Lists lists;
  Formula f("x^3*sin(x)");
  for (int i = 0; i < 5; ++i) {
    std::unique_ptr<Formula> d(Derivative(f, U'x'));
    f = *d;
  }
  Run(state, f, 1);
}
BENCHMARK(BM_DeepMultiPassFifthDerivative)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
