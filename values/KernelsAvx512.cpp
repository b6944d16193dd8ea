// The kernels at AVX-512's width: eight doubles a vector. Built with
// -mavx512f alone (no fused multiply-add); run only where the processor
// reports AVX-512F.
#include <immintrin.h>

#include <cfloat>

#include "values/KernelSet.h"

namespace vx::kernels::detail {
namespace avx512 {
namespace {

struct V {
  using T = __m512d;
  static constexpr int kLanes = 8;
  static T Load(const double* p) { return _mm512_loadu_pd(p); }
  static void Store(double* p, T x) { _mm512_storeu_pd(p, x); }
  static T Set1(double x) { return _mm512_set1_pd(x); }
  static T Zero() { return _mm512_setzero_pd(); }
  static T Add(T a, T b) { return _mm512_add_pd(a, b); }
  static T Sub(T a, T b) { return _mm512_sub_pd(a, b); }
  static T Mul(T a, T b) { return _mm512_mul_pd(a, b); }
  static T Div(T a, T b) { return _mm512_div_pd(a, b); }
  static T Abs(T a) {
    return _mm512_castsi512_pd(_mm512_and_epi64(_mm512_castpd_si512(a), _mm512_set1_epi64(0x7fffffffffffffff)));
  }
  static bool Finite(T a, T b) {
    const T largest = _mm512_set1_pd(DBL_MAX);
    return (_mm512_cmp_pd_mask(Abs(a), largest, _CMP_LE_OQ) & _mm512_cmp_pd_mask(Abs(b), largest, _CMP_LE_OQ)) ==
           0xFF;
  }
};
// Thirty-two registers: 8 x 24 running cells, or 4 x 16 complex ones in parts.
constexpr int kRealRows = 8, kRealVectors = 3;
constexpr int kComplexRows = 4, kComplexVectors = 2;

#include "values/KernelBody.h"

}  // namespace
}  // namespace avx512

const KernelSet kAvx512Kernels = avx512::kKernels;

}  // namespace vx::kernels::detail
