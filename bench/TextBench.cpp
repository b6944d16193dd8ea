// Number and formula text, and the unsimplified derivative:
// - FloatToText of a million doubles in each notation (0 general,
//   1 exponent, 2 fixed, 3 the default pattern), time per number;
// - printing a sum of 10^5 terms;
// - the 6th derivative of x^x*sin(x) without simplification, with the
//   node count of the result.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Derivative.h"
#include "engine/OutputFormat.h"
#include "engine/Parser.h"
#include "engine/Tables.h"
#include "engine/Text.h"

namespace {

// A million values over many magnitudes, from a fixed-seed generator.
const std::vector<double>& Values() {
  // Built on the first call and kept for the process. BM_FloatToText calls this before its loop,
  // so the generation is never timed.
  static const std::vector<double> values = [] {
    std::vector<double> v;
    v.reserve(1000000);
    // The xorshift state must not start at 0, since shifts and xors of 0 stay 0.
    std::uint64_t state = 88172645463325252ull;
    for (int i = 0; i < 1000000; ++i) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      // The top 53 bits over 2^53: the conversion to double is exact and the quotient stays below
      // 1.
      const double mantissa = static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
      // The remainder is 0 to 40, so the exponent runs from -20 to 20.
      const int exponent = static_cast<int>(state % 41) - 20;
      const double x = mantissa * std::pow(10.0, exponent);
      v.push_back(i % 2 ? -x : x);
    }
    return v;
  }();
  return values;
}

void BM_FloatToText(benchmark::State& state) {
  const auto notation = static_cast<std::uint8_t>(state.range(0));
  const OutputFormatSettings& s = OutputFormat;
  const std::vector<double>& values = Values();
  for (auto _ : state) {
    // Summing the lengths uses every result, so the calls cannot be optimized away.
    std::size_t length = 0;
    for (double x : values)
      length += FloatToText(notation, s.DoublePrecision, s.DoubleDigits, s.FormatString, x).size();
    benchmark::DoNotOptimize(length);
  }
  const double count = static_cast<double>(values.size());
  // Count times iterations over the time, inverted: a pass of 500 ms over 10^6 values reads as 500
  // ns.
  state.counters["per_number"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FloatToText)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// x*2.5+y-3*z+... : 10^5 terms, grouped from the left.
void BM_PrintSum(benchmark::State& state) {
  static const char* const terms[] = {"x*2.5", "y", "3*z", "sin(x)/7", "(-(x))^2"};
  std::string text;
  for (int i = 0; i < 100000; ++i) {
    // The first term has no sign, and a minus comes at every third index: x*2.5+y+3*z-sin(x)/7+...
    if (i) text += i % 3 ? '+' : '-';
    text += terms[i % 5];
  }
  Formula f;
  // Parsed once before the loop, so only the printing is timed.
  ParseFormula(f, text);
  std::size_t length = 0;
  for (auto _ : state) {
    std::string printed = FormulaToString(f);
    length = printed.size();
    benchmark::DoNotOptimize(printed.data());
  }
  state.counters["chars"] = static_cast<double>(length);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(length));
}
BENCHMARK(BM_PrintSum)->Unit(benchmark::kMillisecond);

// Walks with its own stack rather than by recursion, so a deep tree cannot exhaust the call stack.
// Null children are pushed and skipped; a null tree counts 0.
std::size_t CountNodes(const Operand* tree) {
  std::size_t count = 0;
  std::vector<const Operand*> work{tree};
  while (!work.empty()) {
    const Operand* n = work.back();
    work.pop_back();
    if (!n) continue;
    ++count;
    work.push_back(n->left);
    work.push_back(n->right);
  }
  return count;
}

void BM_SixthDerivative(benchmark::State& state) {
  InitEngineLists();
  const Formula f("x^x*sin(x)");
  auto sixth = [&f] {
    std::unique_ptr<Formula> d(Derivative(f, U'x'));
    // The argument is evaluated before reset deletes the old formula, so *d is alive while it is
    // being differentiated. Five rounds follow the first derivative.
    for (int k = 2; k <= 6; ++k) d.reset(Derivative(*d, U'x'));
    return d;
  };
  for (auto _ : state) {
    auto d = sixth();
    // The result is destroyed at the end of each pass, so freeing the trees is timed too.
    benchmark::DoNotOptimize(d->root);
  }
  // Derived once more outside the timing; the temporary owner lives until the end of this
  // statement, after the count.
  state.counters["nodes"] = static_cast<double>(CountNodes(sixth()->root));
  FreeEngineLists();
}
BENCHMARK(BM_SixthDerivative)->Unit(benchmark::kMillisecond);

}  // namespace
