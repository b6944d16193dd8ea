// The program's random generator: 10^6 values of each generator per
// iteration, and the sample statistics over 10^6 values. The generator runs
// with its default parameters, seeded from a fixed clock.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/Formula.h"
#include "engine/Tables.h"
#include "platform/Random.h"
#include "settings/Notice.h"
#include "settings/RandContainer.h"

namespace {

// Times RandContainer's generators and sample statistics with Google Benchmark. A draw benchmark
// hands RunDraws a lambda that takes one value, and RunDraws sums a million of them per iteration
// on a generator from SeededGenerator. The statistics go through RunStatistic instead, over one
// sample that Sample builds on first use and keeps. BM_Normal checks its deviates against the C++
// library's before timing and aborts the whole process if they disagree.
constexpr int kCount = 1000000;

// Each call seeds afresh at clock value 1000000, so the benchmarks start alike; the fixed clock is
// withdrawn before returning so that it does not outlive the seeding.
RandContainer SeededGenerator() {
  vx::SetClockSeconds([] { return std::int64_t{1000000}; });
  RandContainer rc;
  rc.Seed();
  vx::SetClockSeconds(nullptr);
  return rc;
}

template <typename Draw>
void RunDraws(benchmark::State& state, Draw draw) {
  // Made outside the timed loop, so seeding is not measured; its state runs on from one iteration
  // to the next.
  RandContainer rc = SeededGenerator();
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < kCount; ++i) sum += draw(rc);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_Congruential(benchmark::State& state) {
  RunDraws(state, [](RandContainer& rc) { return double(rc.NextCongruential()); });
}
void BM_Additive(benchmark::State& state) {
  RunDraws(state, [](RandContainer& rc) { return double(rc.NextAdditive()); });
}
void BM_QuantisedUniform(benchmark::State& state) {
  RunDraws(state, [](RandContainer& rc) { return rc.QuantisedUniform(); });
}
// Mean and variance of 10^6 draws.
template <typename Draw>
void Moments(Draw draw, double& mean, double& variance) {
  double sum = 0, squares = 0;
  for (int i = 0; i < kCount; ++i) {
    const double x = draw();
    sum += x;
    squares += x * x;
  }
  mean = sum / kCount;
  // Divides by the count, not by one less: two draws 1 and 3 would give 10/2 - 2*2 = 1.
  variance = squares / kCount - mean * mean;
}

// The program's normal deviates beside the C++ library's normal
// distribution over its Mersenne twister: both samples first have the
// standard normal's mean and variance (the program's to within what the
// default parameters' cycle of a few thousand states gives).
void CheckNormals() {
  RandContainer rc = SeededGenerator();
  std::mt19937 gen(1);
  std::normal_distribution<double> normal;
  double mean, variance, stdMean, stdVariance;
  Moments([&rc] { return rc.NormalDeviate(); }, mean, variance);
  Moments([&] { return normal(gen); }, stdMean, stdVariance);
  // Negating the whole condition makes a NaN fail too, since comparisons with NaN are false; a
  // mean off by 0.01 with a variance off by 0.06 also aborts.
  if (!(std::fabs(mean - stdMean) < 0.05 && std::fabs(variance - stdVariance) < 0.05)) {
    std::fprintf(stderr, "normal deviates: mean %g variance %g, C++ %g %g\n", mean, variance,
                 stdMean, stdVariance);
    std::abort();
  }
}

void BM_Normal(benchmark::State& state) {
  // Runs before the timed loop, so it adds nothing to the measured time, but it repeats whenever
  // the library calls this function again to settle the iteration count.
  CheckNormals();
  RunDraws(state, [](RandContainer& rc) { return rc.NormalDeviate(); });
}
void BM_StdNormal(benchmark::State& state) {
  std::mt19937 gen(1);
  std::normal_distribution<double> normal;
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < kCount; ++i) sum += normal(gen);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
void BM_Gamma1(benchmark::State& state) {
  RunDraws(state, [](RandContainer& rc) { return rc.GammaDeviate(1.0); });
}
void BM_Gamma5(benchmark::State& state) {
  RunDraws(state, [](RandContainer& rc) { return rc.GammaDeviate(5.0); });
}
void BM_Geometric(benchmark::State& state) {
  RunDraws(state, [](RandContainer& rc) { return double(rc.GeometricDeviate(0.3)); });
}

// 1000 counts of 1000 draws each: 10^6 quantised uniforms.
void BM_UniformCounts(benchmark::State& state) {
  RandContainer rc = SeededGenerator();
  for (auto _ : state) {
    // The vector is built and freed inside the iteration, so its allocation is timed too.
    std::vector<std::int32_t> counts = rc.UniformCounts(0.3, 1000);
    benchmark::DoNotOptimize(counts.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

// 10^6 values of a density over 16 cells; the quotas absorb them all.
void BM_Density(benchmark::State& state) {
  InitEngineLists();
  SetNoticeHandler([](const std::string&) {});
  RandContainer rc = SeededGenerator();
  // 0.0625 is 1/16, so the density has area 1 over a length of 16, and an equal share for each of
  // the 16 cells is 62500 of the 10^6 values.
  const Formula density("0.0625");
  for (auto _ : state) {
    std::vector<double> values = rc.GenerateByDensity(kCount, 16, 0, 16, density, U'x', 10 * kCount);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
  SetNoticeHandler(nullptr);
  FreeEngineLists();
}

BENCHMARK(BM_Congruential)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Additive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuantisedUniform)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Normal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdNormal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gamma1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gamma5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Geometric)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniformCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Density)->Unit(benchmark::kMillisecond);

// A sample of 10^6 normal deviates.
const std::vector<double>& Sample() {
  // Built once, at the first call; RunStatistic makes that call before its loop, so the draws stay
  // out of the timings.
  static const std::vector<double> sample = [] {
    RandContainer rc = SeededGenerator();
    std::vector<double> v(kCount);
    // Shifts and scales to a mean of about 100 and a standard deviation of about 3: a deviate of
    // -1 becomes 97.
    for (double& x : v) x = rc.NormalDeviate() * 3.0 + 100.0;
    return v;
  }();
  return sample;
}

void RunStatistic(benchmark::State& state, const std::function<double(const double*, int)>& stat) {
  const std::vector<double>& v = Sample();
  for (auto _ : state) benchmark::DoNotOptimize(stat(v.data(), kCount));
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_Max(benchmark::State& state) { RunStatistic(state, RandContainer::Max); }
void BM_Min(benchmark::State& state) { RunStatistic(state, RandContainer::Min); }
void BM_Mean(benchmark::State& state) { RunStatistic(state, RandContainer::Mean); }
void BM_Variance(benchmark::State& state) { RunStatistic(state, RandContainer::Variance); }
void BM_CentralMoment3(benchmark::State& state) {
  // Moment takes an order and a flag besides the values, so the lambda fixes them to fit
  // RunStatistic's two-argument signature.
  RunStatistic(state, [](const double* v, int n) { return RandContainer::Moment(v, n, 3, true); });
}

BENCHMARK(BM_Max)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Min)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mean)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Variance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CentralMoment3)->Unit(benchmark::kMillisecond);

}  // namespace
