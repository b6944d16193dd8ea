// The Kolmogorov test of 10^5 values, from the unsorted sample to the two
// statistics: under the normal hypothesis (a normal sample), under the
// Poisson hypothesis with the mean 10^6 (a Poisson sample: whole numbers
// near 10^6, about 9,000 of them distinct), and under the same hypothesis
// with 10^5 distinct values spread over the same range. The samples are
// drawn once with fixed seeds.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "statistics/Distributions.h"

namespace {

constexpr int kCount = 100000;
constexpr double kMean = 1e6;

void RunTest(benchmark::State& state, const std::vector<double>& sample, stats::Hypothesis h) {
  for (auto _ : state) {
    std::vector<double> values = sample;
    const stats::KolmogorovStatistics k = stats::KolmogorovTest(values, h);
    benchmark::DoNotOptimize(k);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_KolmogorovNormal(benchmark::State& state) {
  std::mt19937_64 engine(1);
  std::normal_distribution<double> draw(5, 2);
  std::vector<double> sample;
  for (int i = 0; i < kCount; ++i) sample.push_back(draw(engine));
  stats::Hypothesis h;
  h.Distribution = stats::Normal;
  h.Mean = 5;
  h.Deviation = 2;
  h.SampleSize = kCount;
  RunTest(state, sample, h);
}

stats::Hypothesis PoissonHypothesis() {
  stats::Hypothesis h;
  h.Distribution = stats::Poisson;
  h.Mean = kMean;
  h.SampleSize = kCount;
  return h;
}

void BM_KolmogorovPoisson(benchmark::State& state) {
  std::mt19937_64 engine(2);
  std::poisson_distribution<std::int64_t> draw(kMean);
  std::vector<double> sample;
  for (int i = 0; i < kCount; ++i) sample.push_back(static_cast<double>(draw(engine)));
  RunTest(state, sample, PoissonHypothesis());
}

void BM_KolmogorovPoissonDistinctValues(benchmark::State& state) {
  std::mt19937_64 engine(3);
  std::uniform_real_distribution<double> draw(kMean - 4500, kMean + 4500);
  std::vector<double> sample;
  for (int i = 0; i < kCount; ++i) sample.push_back(draw(engine));
  RunTest(state, sample, PoissonHypothesis());
}

}  // namespace

BENCHMARK(BM_KolmogorovNormal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KolmogorovPoisson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KolmogorovPoissonDistinctValues)->Unit(benchmark::kMillisecond);
