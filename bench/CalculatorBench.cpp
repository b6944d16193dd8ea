// The calculator without its page:
// - ApplyBinaryOperation over every operation code, both logic modes and
//   both shift kinds, on operands within and beyond 2^31, time per
//   operation;
// - ConvertBase of number texts between random bases 2 to 36, of random
//   values over the whole extended range (tiny and huge ones included),
//   time per conversion. Each text is read as the calculator reads it: an
//   'e' in a base above 14 is asked about and answered.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/OutputFormat.h"
#include "mainwindow/Calculator.h"
#include "platform/FloatControl.h"

namespace {

// A fixed-seed generator.
struct Generator {
  std::uint64_t state = 88172645463325252ull;
  std::uint64_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  // [0, 1)
  long double Unit() { return static_cast<long double>(Next() >> 11) / 9007199254740992.0L; }
};

constexpr char kCodes[] = {'+', '-', '*', '/', '^', 'm', 'a', 'o', 'x',
                           'e', 'i', 'f', 's', 'p', 'l', 'r', 0};

void BM_ApplyBinaryOperation(benchmark::State& state) {
  vx::SetExceptionMask(vx::FpAllMasks);
  calc::Calculator calculator;
  Generator random;
  struct Operands {
    long double a, b;
  };
  std::vector<Operands> operands;
  for (int i = 0; i < 256; ++i) {
    // Within 32 bits, beyond 2^31, and fractions; shift counts up to 40.
    const long double scale = i % 3 == 0 ? 1e3L : (i % 3 == 1 ? 1e12L : 1.0L);
    const long double a = (random.Unit() - 0.5L) * 2 * scale;
    const long double b = std::floor(random.Unit() * 40) + (i % 5 == 0 ? 0.5L : 0.0L) + 1;
    operands.push_back({a, b});
  }
  std::size_t count = 0;
  for (auto _ : state) {
    for (int mode = 0; mode < 4; ++mode) {
      calculator.switches.BitwiseLogic = mode & 1;
      calculator.switches.BinaryShifts = mode & 2;
      for (const Operands& o : operands)
        for (char code : kCodes) {
          benchmark::DoNotOptimize(calculator.ApplyBinaryOperation(code, o.a, o.b));
          ++count;
        }
    }
  }
  state.counters["per_operation"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ApplyBinaryOperation);

struct Conversion {
  std::string text;
  std::int32_t source, target;
};

// 4096 texts: random values written in random bases.
std::vector<Conversion> Conversions() {
  vx::SetExceptionMask(vx::FpAllMasks);
  Generator random;
  calc::Calculator writer;
  std::vector<Conversion> conversions;
  for (int i = 0; i < 4096; ++i) {
    // A decimal exponent over the whole range, or a moderate one.
    const long double exponent =
        i % 2 ? (random.Unit() - 0.5L) * 9800 : (random.Unit() - 0.5L) * 40;
    long double x = (1 + random.Unit() * 9) * std::pow(10.0L, exponent);
    if (i % 4 == 1) x = -x;
    if (i % 64 == 0) x = std::numeric_limits<long double>::denorm_min() * (1 + i);
    const auto source = static_cast<std::int32_t>(2 + random.Next() % 35);
    const auto target = static_cast<std::int32_t>(2 + random.Next() % 35);
    conversions.push_back({writer.FormatInBase(x, source), source, target});
  }
  return conversions;
}

void BM_ConvertBase(benchmark::State& state) {
  OutputFormat = OutputFormatSettings{};
  const std::vector<Conversion> conversions = Conversions();
  // The marker is the lower-case 'e' the writer puts; upper-case letters
  // are digits.
  const std::string* reading = nullptr;
  calc::View view;
  view.Ask = [&reading](const std::string& question, const std::string&) {
    const std::size_t at = question.find("№ ") + std::string("№ ").size();
    return (*reading)[std::stoul(question.substr(at)) - 1] == 'e';
  };
  calc::Calculator calculator(view);
  std::size_t count = 0;
  for (auto _ : state) {
    for (const Conversion& c : conversions) {
      reading = &c.text;
      benchmark::DoNotOptimize(calculator.ConvertBase(c.text, c.source, c.target));
      ++count;
    }
  }
  state.counters["per_conversion"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ConvertBase)->Unit(benchmark::kMillisecond);

}  // namespace
