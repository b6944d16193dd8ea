// Parsing a large expression text and freeing its tree: a sum of products
// of letters and numbers, about 1 MB and 10 MB of text.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Parser.h"

namespace {

std::string SumOfProducts(std::size_t bytes) {
  static const char* const terms[] = {"a*12", "b*3.5", "x*y", "7*z", "c*d*2"};
  std::string text;
  text.reserve(bytes + 16);
  for (std::size_t i = 0; text.size() < bytes; ++i) {
    if (i) text += '+';
    text += terms[i % 5];
  }
  return text;
}

void BM_ParseAndFree(benchmark::State& state) {
  const std::string source = SumOfProducts(static_cast<std::size_t>(state.range(0)));
  // One untimed parse first: the node pool then holds as many nodes as the
  // text needs, as it does in a running program, and the timing shows the
  // parse and the freeing rather than the first touch of fresh memory.
  {
    std::string text = source;
    Formula warm;
    ParseFormula(warm, text);
  }
  for (auto _ : state) {
    std::string text = source;
    Formula f;
    ParseFormula(f, text);
    benchmark::DoNotOptimize(f.root);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(source.size()));
}
BENCHMARK(BM_ParseAndFree)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
