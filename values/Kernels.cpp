#include "values/Kernels.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vx::kernels {
namespace {

using Complex = std::complex<double>;

// Depth of one pass over the cells: the columns of b it packs stay in the
// second-level cache, and a block of four rows of a in the first.
constexpr int kDepthBlock = 256;
constexpr int kWidth = 4;  // columns of one packed strip

template <class E>
inline E Mul(E a, E b) {
  return RawOps::Mul(a, b);
}

// One cell: the plain loop.
template <class E>
inline void Cell(bool subtract, bool fromZero, int depth, E& cell, const E* a, const E* b,
                 const E* const* bRows, int bj) {
  E sum = fromZero ? E(0.0) : cell;
  if (b) {
    for (int k = 0; k < depth; ++k) sum = subtract ? sum - Mul(a[k], b[k]) : sum + Mul(a[k], b[k]);
  } else {
    for (int k = 0; k < depth; ++k) {
      const E p = Mul(a[k], bRows[k][bj]);
      sum = subtract ? sum - p : sum + p;
    }
  }
  cell = sum;
}

#if defined(__SSE2__)
// R rows by four packed columns of b: the running values stay in registers
// while k runs.
template <int R, bool Subtract>
inline void Tile(bool fromZero, int depth, double* const* c, const double* const* a,
                 const double* packed) {
  __m128d acc[R][2];
  for (int r = 0; r < R; ++r) {
    if (fromZero) {
      acc[r][0] = _mm_setzero_pd();
      acc[r][1] = _mm_setzero_pd();
    } else {
      acc[r][0] = _mm_loadu_pd(c[r]);
      acc[r][1] = _mm_loadu_pd(c[r] + 2);
    }
  }
  for (int k = 0; k < depth; ++k) {
    const __m128d b0 = _mm_load_pd(packed + kWidth * k);
    const __m128d b1 = _mm_load_pd(packed + kWidth * k + 2);
    for (int r = 0; r < R; ++r) {
      const __m128d f = _mm_set1_pd(a[r][k]);
      const __m128d p0 = _mm_mul_pd(f, b0);
      const __m128d p1 = _mm_mul_pd(f, b1);
      if constexpr (Subtract) {
        acc[r][0] = _mm_sub_pd(acc[r][0], p0);
        acc[r][1] = _mm_sub_pd(acc[r][1], p1);
      } else {
        acc[r][0] = _mm_add_pd(acc[r][0], p0);
        acc[r][1] = _mm_add_pd(acc[r][1], p1);
      }
    }
  }
  for (int r = 0; r < R; ++r) {
    _mm_storeu_pd(c[r], acc[r][0]);
    _mm_storeu_pd(c[r] + 2, acc[r][1]);
  }
}

template <int R>
inline void TileOf(bool subtract, bool fromZero, int depth, double* const* c, const double* const* a,
                   const double* packed) {
  if (subtract)
    Tile<R, true>(fromZero, depth, c, a, packed);
  else
    Tile<R, false>(fromZero, depth, c, a, packed);
}

// One pass of depth at most kDepthBlock over real cells.
void Pass(bool subtract, bool fromZero, int m, int n, int depth, double* const* c, int cj,
          const double* const* a, int ak, const double* const* b, int bj,
          std::vector<double>& packedStore) {
  const int strips = n / kWidth;
  // b's columns in strips of four, k by k, aligned for the loads.
  packedStore.resize(static_cast<std::size_t>(strips) * kWidth * depth + 2);
  double* packed = packedStore.data();
  if (reinterpret_cast<std::uintptr_t>(packed) % 16 != 0) ++packed;
  for (int s = 0; s < strips; ++s) {
    double* strip = packed + static_cast<std::size_t>(s) * kWidth * depth;
    for (int k = 0; k < depth; ++k) {
      const double* row = b[k] + bj + s * kWidth;
      for (int t = 0; t < kWidth; ++t) strip[kWidth * k + t] = row[t];
    }
  }
  double* cRows[kWidth];
  const double* aRows[kWidth];
  for (int i = 0; i < m; i += kWidth) {
    const int rows = std::min(kWidth, m - i);
    for (int r = 0; r < rows; ++r) aRows[r] = a[i + r] + ak;
    for (int s = 0; s < strips; ++s) {
      for (int r = 0; r < rows; ++r) cRows[r] = c[i + r] + cj + s * kWidth;
      const double* strip = packed + static_cast<std::size_t>(s) * kWidth * depth;
      switch (rows) {
        case 4: TileOf<4>(subtract, fromZero, depth, cRows, aRows, strip); break;
        case 3: TileOf<3>(subtract, fromZero, depth, cRows, aRows, strip); break;
        case 2: TileOf<2>(subtract, fromZero, depth, cRows, aRows, strip); break;
        default: TileOf<1>(subtract, fromZero, depth, cRows, aRows, strip); break;
      }
    }
    for (int r = 0; r < rows; ++r)
      for (int j = strips * kWidth; j < n; ++j)
        Cell<double>(subtract, fromZero, depth, c[i + r][cj + j], aRows[r], nullptr, b, bj + j);
  }
}
#endif

}  // namespace

template <class E>
void MultiplyAccumulate(bool subtract, bool fromZero, int m, int n, int depth, E* const* c,
                        int cj, const E* const* a, int ak, const E* const* b, int bj) {
  if (m <= 0 || n <= 0) return;
  if (depth <= 0) {
    if (fromZero)
      for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) c[i][cj + j] = E(0.0);
    return;
  }
#if defined(__SSE2__)
  if constexpr (std::is_same_v<E, double>) {
    std::vector<double> packed;
    for (int k0 = 0; k0 < depth; k0 += kDepthBlock) {
      // Later passes go on from the values the earlier ones left, so each
      // cell's sum still runs over k in order.
      Pass(subtract, fromZero && k0 == 0, m, n, std::min(kDepthBlock, depth - k0), c, cj, a,
           ak + k0, b + k0, bj, packed);
    }
    return;
  }
#endif
  // Cells in blocks of rows and columns, each cell's k in order.
  constexpr int kRows = 16, kCols = 64;
  for (int i0 = 0; i0 < m; i0 += kRows)
    for (int j0 = 0; j0 < n; j0 += kCols)
      for (int i = i0; i < std::min(m, i0 + kRows); ++i)
        for (int j = j0; j < std::min(n, j0 + kCols); ++j)
          Cell<E>(subtract, fromZero, depth, c[i][cj + j], a[i] + ak, nullptr, b, bj + j);
}

template void MultiplyAccumulate<double>(bool, bool, int, int, int, double* const*, int,
                                         const double* const*, int, const double* const*, int);
template void MultiplyAccumulate<Complex>(bool, bool, int, int, int, Complex* const*, int,
                                          const Complex* const*, int, const Complex* const*, int);

}  // namespace vx::kernels
