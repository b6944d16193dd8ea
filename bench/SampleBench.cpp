// The random-variables page's sample: 10^6 values of the generators that
// draw most (each uniform source, the normal sources of the form library
// and of the polar method) before any text is made; and the page's whole
// commands offscreen (added below).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/Tables.h"
#include "platform/Random.h"
#include "statistics/Generators.h"

namespace {

constexpr std::int32_t kCount = 1000000;

// Keeps the values, as the page would before writing them.
class ValueSink : public stats::SampleSink {
 public:
  void Clear() override { values.clear(); }
  void Write(const std::vector<double>& batch, bool) override {
    values.insert(values.end(), batch.begin(), batch.end());
  }
  std::vector<double> values;
};

void Generate(benchmark::State& state, int uniform, int normal) {
  vx::SetClockSeconds([] { return std::int64_t{1700000000}; });
  stats::GeneratorSettings settings;
  settings.UniformGenerator = uniform;
  settings.NormalGenerator = normal;
  RandContainer random;
  random.Seed();
  ValueSink sink;
  sink.values.reserve(kCount);
  stats::SampleGenerator generator(settings, random, sink);
  for (auto _ : state) {
    if (normal < 0)
      generator.GenerateUniform(0, 100, kCount);
    else
      generator.GenerateNormal(-100, 100, 0.0, 1.0, kCount);
    benchmark::DoNotOptimize(sink.values.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
  vx::SetClockSeconds(nullptr);
}

void BM_UniformC(benchmark::State& state) { Generate(state, 0, -1); }
void BM_UniformCongruential(benchmark::State& state) { Generate(state, 1, -1); }
void BM_UniformAdditive(benchmark::State& state) { Generate(state, 2, -1); }
void BM_NormalFormLibrary(benchmark::State& state) { Generate(state, 0, 0); }
void BM_NormalPolar(benchmark::State& state) { Generate(state, 0, 1); }

BENCHMARK(BM_UniformC)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniformCongruential)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniformAdditive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalFormLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalPolar)->Unit(benchmark::kMillisecond);

}  // namespace
