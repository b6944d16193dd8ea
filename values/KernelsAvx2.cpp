// The kernels at AVX2's width: four doubles a vector. Built with -mavx2
// alone (no fused multiply-add); run only where the processor reports AVX2.
#include <immintrin.h>

#include <cfloat>

#include "values/KernelSet.h"

namespace vx::kernels::detail {
namespace avx2 {
namespace {

struct V {
  using T = __m256d;
  static constexpr int kLanes = 4;
  static T Load(const double* p) { return _mm256_loadu_pd(p); }
  static void Store(double* p, T x) { _mm256_storeu_pd(p, x); }
  static T Set1(double x) { return _mm256_set1_pd(x); }
  static T Zero() { return _mm256_setzero_pd(); }
  static T Add(T a, T b) { return _mm256_add_pd(a, b); }
  static T Sub(T a, T b) { return _mm256_sub_pd(a, b); }
  static T Mul(T a, T b) { return _mm256_mul_pd(a, b); }
  static T Div(T a, T b) { return _mm256_div_pd(a, b); }
  static T Abs(T a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
  static bool Finite(T a, T b) {
    const T largest = _mm256_set1_pd(DBL_MAX);
    return _mm256_movemask_pd(_mm256_and_pd(_mm256_cmp_pd(Abs(a), largest, _CMP_LE_OQ),
                                            _mm256_cmp_pd(Abs(b), largest, _CMP_LE_OQ))) == 0xF;
  }
};
// Sixteen registers: 6 x 8 running cells, or 2 x 8 complex ones in parts.
constexpr int kRealRows = 6, kRealVectors = 2;
constexpr int kComplexRows = 2, kComplexVectors = 2;

#include "values/KernelBody.h"

}  // namespace
}  // namespace avx2

const KernelSet kAvx2Kernels = avx2::kKernels;

}  // namespace vx::kernels::detail
