// Determinant, inverse and product of numeric matrices.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "values/Matrix.h"

namespace {

DMat RandomReal(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  DMat m(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) m.table[i][j] = u(gen);
  return m;
}

IMat RandomInteger(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<std::int32_t> u(-1000, 1000);
  IMat m(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) m.table[i][j] = u(gen);
  return m;
}

void BM_RealDeterminant(benchmark::State& state) {
  const DMat m = RandomReal(static_cast<int>(state.range(0)), 1);
  for (auto _ : state) benchmark::DoNotOptimize(m.Determinant());
}
BENCHMARK(BM_RealDeterminant)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_RealInverse(benchmark::State& state) {
  const DMat m = RandomReal(static_cast<int>(state.range(0)), 2);
  for (auto _ : state) {
    DMat inverse = m.Inverse(1e-255);
    benchmark::DoNotOptimize(inverse.table);
  }
}
BENCHMARK(BM_RealInverse)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_RealProduct(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const DMat a = RandomReal(n, 3), b = RandomReal(n, 4);
  for (auto _ : state) {
    DMat c = a * b;
    benchmark::DoNotOptimize(c.table);
  }
}
BENCHMARK(BM_RealProduct)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_IntegerDeterminant(benchmark::State& state) {
  const IMat m = RandomInteger(static_cast<int>(state.range(0)), 5);
  for (auto _ : state) benchmark::DoNotOptimize(m.Determinant());
}
BENCHMARK(BM_IntegerDeterminant)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
