// Product, determinant and inverse of real matrices of random non-whole
// cells beside an optimised BLAS (OpenBLAS: dgemm, dgetrf, dgetri), at
// n = 200, 500 and 1000, on one thread and on all processors this process
// may run on (the second argument: 0 for all), each result checked against
// the BLAS's before anything is timed. Time is wall time; CPU is the whole
// process's. And the machine's peak of separate multiplies and adds (no
// fused multiply-add), which bounds what the kernels can reach.
//
// bench/blas-compare.sh runs it pinned, with the two programs' runs
// interleaved, and prints the ratios.
#include <benchmark/benchmark.h>
#include <immintrin.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "RandomMatrix.h"
#include "values/Kernels.h"
#include "values/Matrix.h"

extern "C" {
void dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k,
            const double* alpha, const double* a, const int* lda, const double* b, const int* ldb,
            const double* beta, double* c, const int* ldc);
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dgetri_(const int* n, double* a, const int* lda, const int* ipiv, double* work, const int* lwork,
             int* info);
void openblas_set_num_threads(int threads);
}

namespace {

// Column-major, as the BLAS takes it.
std::vector<double> ColumnMajor(const DMat& m) {
  std::vector<double> v(static_cast<std::size_t>(m.rows) * m.cols);
  for (int i = 0; i < m.rows; ++i)
    for (int j = 0; j < m.cols; ++j) v[static_cast<std::size_t>(j) * m.rows + i] = m.table[i][j];
  return v;
}

[[noreturn]] void Disagree(const char* what, int n, double got, double want) {
  std::fprintf(stderr, "%s at n = %d: %.17g, BLAS %.17g\n", what, n, got, want);
  std::abort();
}

void CheckCells(const char* what, const DMat& got, const std::vector<double>& want, double tolerance) {
  double scale = 0;
  for (double x : want) scale = std::fmax(scale, std::fabs(x));
  for (int i = 0; i < got.rows; ++i)
    for (int j = 0; j < got.cols; ++j) {
      const double w = want[static_cast<std::size_t>(j) * got.rows + i];
      if (!(std::fabs(got.table[i][j] - w) <= tolerance * scale)) Disagree(what, got.rows, got.table[i][j], w);
    }
}

// The BLAS's reference results for checking ours are computed on one
// thread: its threads, once woken, keep spinning for a while and would take
// processors from the timed runs of our kernels.
void BlasOnOneThread() { openblas_set_num_threads(1); }

int Threads(const benchmark::State& state) {
  vx::kernels::SetThreadCount(0);
  return state.range(1) > 0 ? static_cast<int>(state.range(1)) : vx::kernels::ThreadCount();
}

std::vector<double> BlasProduct(const std::vector<double>& a, const std::vector<double>& b, int n) {
  std::vector<double> c(static_cast<std::size_t>(n) * n);
  const double one = 1, zero = 0;
  dgemm_("N", "N", &n, &n, &n, &one, a.data(), &n, b.data(), &n, &zero, c.data(), &n);
  return c;
}

double BlasDeterminant(std::vector<double> a, int n) {
  std::vector<int> pivots(static_cast<std::size_t>(n));
  int info = 0;
  dgetrf_(&n, &n, a.data(), &n, pivots.data(), &info);
  double det = 1;
  for (int i = 0; i < n; ++i) det *= pivots[static_cast<std::size_t>(i)] != i + 1 ? -a[static_cast<std::size_t>(i) * n + i] : a[static_cast<std::size_t>(i) * n + i];
  return det;
}

std::vector<double> BlasInverse(std::vector<double> a, int n) {
  std::vector<int> pivots(static_cast<std::size_t>(n));
  int info = 0, lwork = 64 * n;
  std::vector<double> work(static_cast<std::size_t>(lwork));
  dgetrf_(&n, &n, a.data(), &n, pivots.data(), &info);
  dgetri_(&n, a.data(), &n, pivots.data(), work.data(), &lwork, &info);
  return a;
}

void Flops(benchmark::State& state, double flops) {
  state.counters["GFLOPS"] =
      benchmark::Counter(flops * static_cast<double>(state.iterations()) * 1e-9, benchmark::Counter::kIsRate);
}

void BM_Product(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  vx::kernels::SetThreadCount(Threads(state));
  const DMat a = RandomReal(n, 3), b = RandomReal(n, 4);
  BlasOnOneThread();
  CheckCells("product", a * b, BlasProduct(ColumnMajor(a), ColumnMajor(b), n), 1e-13);
  for (auto _ : state) {
    DMat c = a * b;
    benchmark::DoNotOptimize(c.table);
  }
  Flops(state, 2.0 * n * n * n);
}

void BM_BlasProduct(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  openblas_set_num_threads(Threads(state));
  const std::vector<double> a = ColumnMajor(RandomReal(n, 3)), b = ColumnMajor(RandomReal(n, 4));
  for (auto _ : state) benchmark::DoNotOptimize(BlasProduct(a, b, n).data());
  Flops(state, 2.0 * n * n * n);
}

void BM_Determinant(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  vx::kernels::SetThreadCount(Threads(state));
  const DMat m = RandomReal(n, 1);
  BlasOnOneThread();
  const double det = m.Determinant(), want = BlasDeterminant(ColumnMajor(m), n);
  if (!(std::fabs(det - want) <= 1e-9 * std::fabs(want))) Disagree("determinant", n, det, want);
  for (auto _ : state) benchmark::DoNotOptimize(m.Determinant());
  Flops(state, 2.0 / 3.0 * n * n * n);
}

void BM_BlasDeterminant(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  openblas_set_num_threads(Threads(state));
  const std::vector<double> m = ColumnMajor(RandomReal(n, 1));
  for (auto _ : state) benchmark::DoNotOptimize(BlasDeterminant(m, n));
  Flops(state, 2.0 / 3.0 * n * n * n);
}

void BM_Inverse(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  vx::kernels::SetThreadCount(Threads(state));
  const DMat m = RandomReal(n, 2);
  BlasOnOneThread();
  CheckCells("inverse", m.Inverse(1e-255), BlasInverse(ColumnMajor(m), n), 1e-9);
  for (auto _ : state) {
    DMat inverse = m.Inverse(1e-255);
    benchmark::DoNotOptimize(inverse.table);
  }
  Flops(state, 2.0 * n * n * n);
}

void BM_BlasInverse(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  openblas_set_num_threads(Threads(state));
  const std::vector<double> m = ColumnMajor(RandomReal(n, 2));
  for (auto _ : state) benchmark::DoNotOptimize(BlasInverse(m, n).data());
  Flops(state, 2.0 * n * n * n);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int threads : {1, 0})
    for (int n : {200, 500, 1000}) b->Args({n, threads});
  b->ArgNames({"n", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}
BENCHMARK(BM_Product)->Apply(Sizes);
BENCHMARK(BM_BlasProduct)->Apply(Sizes);
BENCHMARK(BM_Determinant)->Apply(Sizes);
BENCHMARK(BM_BlasDeterminant)->Apply(Sizes);
BENCHMARK(BM_Inverse)->Apply(Sizes);
BENCHMARK(BM_BlasInverse)->Apply(Sizes);

// Small products on one thread and on all, every operation spread (the
// serial limit off): where spreading starts to pay is the serial limit.
void BM_SpreadProduct(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  vx::kernels::SetThreadCount(Threads(state));
  const double serial = vx::kernels::SerialProducts();
  vx::kernels::SetSerialProducts(0);
  const DMat a = RandomReal(n, 3), b = RandomReal(n, 4);
  for (auto _ : state) {
    DMat c = a * b;
    benchmark::DoNotOptimize(c.table);
  }
  vx::kernels::SetSerialProducts(serial);
}
BENCHMARK(BM_SpreadProduct)
    ->ArgsProduct({{48, 64, 96, 128, 160, 200}, {1, 0}})
    ->ArgNames({"n", "threads"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// ---------------------------------------------------------------- peak

// Independent running sums of products, each step a multiply and an add
// (never fused) in every lane: two flops a lane. The counter is flops a
// second. The empty asm statements make every factor look new at every
// step, so no product is hoisted out of the loop.
template <int Chains, class Step>
void Peak(benchmark::State& state, int lanes, Step step) {
  constexpr long kSteps = 1 << 20;
  for (auto _ : state) step(kSteps);
  state.counters["GFLOPS"] = benchmark::Counter(
      2.0 * Chains * lanes * kSteps * static_cast<double>(state.iterations()) * 1e-9, benchmark::Counter::kIsRate);
}

constexpr int kAvx512Chains = 12, kAvx2Chains = 6;  // of 32 and 16 registers

// Named variables, not arrays, so that every chain stays in its register.
#define VX_CHAINS_6(X) X(0) X(1) X(2) X(3) X(4) X(5)
#define VX_CHAINS_12(X) VX_CHAINS_6(X) X(6) X(7) X(8) X(9) X(10) X(11)

__attribute__((target("avx512f"), noinline)) void Avx512Steps(long steps) {
  const __m512d y = _mm512_set1_pd(0.9999999);
#define VX_START(i) __m512d acc##i = _mm512_set1_pd(i), x##i = _mm512_set1_pd(1e-3 * i);
#define VX_STEP(i) __asm__("" : "+v"(x##i)); acc##i = _mm512_add_pd(acc##i, _mm512_mul_pd(x##i, y));
#define VX_KEEP(i) benchmark::DoNotOptimize(acc##i);
  VX_CHAINS_12(VX_START)
  for (long s = 0; s < steps; ++s) {
    VX_CHAINS_12(VX_STEP)
  }
  VX_CHAINS_12(VX_KEEP)
#undef VX_START
#undef VX_STEP
}

__attribute__((target("avx2"), noinline)) void Avx2Steps(long steps) {
  const __m256d y = _mm256_set1_pd(0.9999999);
#define VX_START(i) __m256d acc##i = _mm256_set1_pd(i), x##i = _mm256_set1_pd(1e-3 * i);
#define VX_STEP(i) __asm__("" : "+x"(x##i)); acc##i = _mm256_add_pd(acc##i, _mm256_mul_pd(x##i, y));
  VX_CHAINS_6(VX_START)
  for (long s = 0; s < steps; ++s) {
    VX_CHAINS_6(VX_STEP)
  }
  VX_CHAINS_6(VX_KEEP)
#undef VX_START
#undef VX_STEP
#undef VX_KEEP
}

void BM_PeakAvx512(benchmark::State& state) {
  if (!__builtin_cpu_supports("avx512f")) return state.SkipWithError("no AVX-512F");
  Peak<kAvx512Chains>(state, 8, Avx512Steps);
}
BENCHMARK(BM_PeakAvx512)->Unit(benchmark::kMillisecond);

void BM_PeakAvx2(benchmark::State& state) {
  if (!__builtin_cpu_supports("avx2")) return state.SkipWithError("no AVX2");
  Peak<kAvx2Chains>(state, 4, Avx2Steps);
}
BENCHMARK(BM_PeakAvx2)->Unit(benchmark::kMillisecond);

}  // namespace
