// The kernels at the baseline's width: two doubles a vector (SSE2).
#include <emmintrin.h>

#include <cfloat>

#include "values/KernelSet.h"

namespace vx::kernels::detail {
namespace sse2 {
namespace {

struct V {
  using T = __m128d;
  static constexpr int kLanes = 2;
  static T Load(const double* p) { return _mm_loadu_pd(p); }
  static void Store(double* p, T x) { _mm_storeu_pd(p, x); }
  static T Set1(double x) { return _mm_set1_pd(x); }
  static T Zero() { return _mm_setzero_pd(); }
  static T Add(T a, T b) { return _mm_add_pd(a, b); }
  static T Sub(T a, T b) { return _mm_sub_pd(a, b); }
  static T Mul(T a, T b) { return _mm_mul_pd(a, b); }
  static T Div(T a, T b) { return _mm_div_pd(a, b); }
  static T Abs(T a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }
  static bool Finite(T a, T b) {
    const T largest = _mm_set1_pd(DBL_MAX);
    return _mm_movemask_pd(_mm_and_pd(_mm_cmple_pd(Abs(a), largest), _mm_cmple_pd(Abs(b), largest))) == 0x3;
  }
};
// Sixteen registers: 4 x 4 running cells, or 2 x 4 complex ones in parts.
constexpr int kRealRows = 4, kRealVectors = 2;
constexpr int kComplexRows = 2, kComplexVectors = 2;

#include "values/KernelBody.h"

}  // namespace
}  // namespace sse2

const KernelSet kSse2Kernels = sse2::kKernels;

}  // namespace vx::kernels::detail
