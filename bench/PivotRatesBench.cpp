// How often the elimination's pivot decisions are right, over families of
// matrices (each run is one pass over a family; the rates are its
// counters, the time is what the family's forms cost):
// - regular matrices (cells k + 0.5, uniform in (-1, 1), three-digit
//   decimals; unscaled, or with their rows or columns scaled by powers of
//   two up to 2^+-500 or of ten up to 10^+-150; real and complex) whose
//   unscaled smallest singular value is at least 1e-6 of the largest
//   (Eigen's SVD): `kept` is the share whose diagonal form keeps every
//   pivot;
// - matrices of rank n / 2, products of whole-number factors whose cells
//   are whole numbers or quarters (scaled by powers of two as above), or
//   typed as three- and four-digit decimals, and decimal matrices with a
//   row typed as the sum of two others: `typed_rank` is the share whose
//   diagonal form has as many pivots as the typed rank, all of them on the
//   diagonal's first cells where the factors are exact.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>

#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <type_traits>

#include "values/Matrix.h"
#include "values/tests/PivotFamilies.h"

namespace {

using Complex = std::complex<double>;

using namespace pivots;

template <class E>
double ConditionRatio(const Matrix<E>& m) {
  using Scalar = std::conditional_t<std::is_same_v<E, Complex>, std::complex<double>, double>;
  Eigen::Matrix<Scalar, Eigen::Dynamic, Eigen::Dynamic> e(m.rows, m.cols);
  for (int i = 0; i < m.rows; ++i)
    for (int j = 0; j < m.cols; ++j) e(i, j) = m.table[i][j];
  const auto s = Eigen::BDCSVD<decltype(e)>(e).singularValues();
  return s(s.size() - 1) / s(0);
}

template <class E>
int Pivots(const Matrix<E>& m) {
  return Count(m, 1e-255);
}

// range(0): the order; range(1): the kind; range(2): the scaling.
template <class E>
void BM_RegularKept(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Kind kind = static_cast<Kind>(state.range(1));
  const Scaling scaling = static_cast<Scaling>(state.range(2));
  const int count = n <= 60 ? 50 : 10;
  int tried = 0, kept = 0;
  for (auto _ : state) {
    std::mt19937_64 gen(static_cast<std::uint64_t>(n * 100 + state.range(1) * 10 + state.range(2)));
    tried = kept = 0;
    while (tried < count) {
      Matrix<E> m = Square<E>(n, kind, gen);
      state.PauseTiming();
      const bool conditioned = ConditionRatio(m) >= 1e-6;
      state.ResumeTiming();
      if (!conditioned) continue;
      Scale(m, scaling, gen);
      ++tried;
      kept += Pivots(m) == n;
    }
  }
  state.counters["kept"] = static_cast<double>(kept) / tried;
}

// range(0): the order; range(1): 0 whole factors, 1 quarter factors, 2 a
// product typed as decimals, 3 a sum row typed as decimals; range(2):
// scaled by powers of two (factors) or not.
template <class E>
void BM_TypedRank(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int family = static_cast<int>(state.range(1));
  const int count = n <= 60 ? 50 : 10;
  int right = 0;
  for (auto _ : state) {
    std::mt19937_64 gen(static_cast<std::uint64_t>(n * 100 + family * 10 + state.range(2)));
    right = 0;
    for (int t = 0; t < count; ++t) {
      const int rank = family == 3 ? n - 1 : std::max(1, n / 2);
      Matrix<E> m(n, n);
      if (family == 3) {
        // Three- or four-digit decimals, row 0 typed as the sum of rows 1
        // and 2 (the sum of the typed values, itself typed).
        const double unit = gen() % 2 ? 1000 : 10000;
        std::vector<std::vector<long>> typed(static_cast<std::size_t>(n), std::vector<long>(static_cast<std::size_t>(n)));
        for (auto& row : typed)
          for (long& x : row) x = static_cast<long>(gen() % 19999) - 9999;
        for (int j = 0; j < n; ++j) typed[0][static_cast<std::size_t>(j)] = n > 2 ? typed[1][j] + typed[2][j] : typed[1][j];
        for (int i = 0; i < n; ++i)
          for (int j = 0; j < n; ++j) m.table[i][j] = E(static_cast<double>(typed[i][j]) / unit);
      } else {
        // X (n x rank) times Y (rank x n), cells -9 ... 9 (quarters: k / 4).
        Matrix<E> x(n, rank), y(rank, n);
        const double divisor = family == 1 ? 4 : 1;
        for (int i = 0; i < n; ++i)
          for (int k = 0; k < rank; ++k) {
            x.table[i][k] = E(static_cast<double>(static_cast<int>(gen() % 19) - 9) / divisor);
            y.table[k][i] = E(static_cast<double>(static_cast<int>(gen() % 19) - 9) / divisor);
            if (x.table[i][k] == E(0.0)) x.table[i][k] = E(1.0);
            if (y.table[k][i] == E(0.0)) y.table[k][i] = E(1.0);
          }
        m = x * y;
        if (family == 2) {
          // Typed with three or four digits after the point.
          const double unit = gen() % 2 ? 1000 : 10000;
          for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) m.table[i][j] = m.table[i][j] / E(unit);
        }
        if (state.range(2) != 0) Scale(m, gen() % 2 ? kRowsTwo : kColumnsTwo, gen);
      }
      right += Pivots(m) == rank;
    }
  }
  state.counters["typed_rank"] = static_cast<double>(right) / count;
}

void Orders(benchmark::internal::Benchmark* b, int scalings) {
  for (const int n : {2, 3, 5, 8, 14, 16, 22, 32, 40, 60, 100, 200})
    for (int kind = 0; kind < 3; ++kind)
      for (int s = 0; s < scalings; ++s) b->Args({n, kind, s});
}

BENCHMARK(BM_RegularKept<double>)->Apply([](auto* b) { Orders(b, 5); })->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegularKept<Complex>)->Apply([](auto* b) { Orders(b, 5); })->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedRank<double>)
    ->ArgsProduct({{2, 3, 5, 8, 14, 22, 32, 40, 60, 100, 200}, {0, 1, 2, 3}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedRank<Complex>)
    ->ArgsProduct({{2, 3, 5, 8, 14, 22, 32, 40, 60, 100}, {0, 1, 2, 3}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
