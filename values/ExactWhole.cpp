#include "values/ExactWhole.h"

#include <algorithm>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/FloatControl.h"
#include "values/ExactSingularity.h"
#include "values/ExactPrimes.h"
#include "values/Residues.h"
#include "values/WholeQuotient.h"

namespace vx::exact {

using boost::multiprecision::cpp_int;

namespace {

using Complex = std::complex<double>;

template <class E>
constexpr bool kIsComplex = std::is_same_v<E, Complex>;

// ---------------------------------------------------------------- residues
//
// Modulo primes 3 modulo 4, complex cells as Gaussian residues, a field of
// p^2 elements (values/Residues.h).

U64 ResidueOf(const Modulus& f, double x) { return f.Of(static_cast<std::int64_t>(x)); }
Gaussian ResidueOf(const Modulus& f, Complex z) {
  return {f.Of(static_cast<std::int64_t>(z.real())), f.Of(static_cast<std::int64_t>(z.imag()))};
}

// An upper bound, in bits, of the size of every determinant of n columns
// taken from the columns of a and of b (Hadamard: the product of the
// columns' lengths): det A, and det A with one column replaced by one of b.
template <class E>
double HadamardBits(const E* const* a, int n, const E* const* b, int m) {
  auto columnBits = [n](auto cell) {
    double squares = 0;
    for (int i = 0; i < n; ++i) squares += std::norm(cell(i));
    // The sum of at most kExactOrder squares carries a relative error far
    // below 2^-40.
    return squares > 1 ? 0.5 * std::log2(squares * (1 + 0x1p-40)) : 0.0;
  };
  double bits = 0;
  for (int j = 0; j < n; ++j) bits += columnBits([&](int i) { return a[i][j]; });
  double widest = 0;
  for (int j = 0; j < m; ++j) widest = std::max(widest, columnBits([&](int i) { return b[i][j]; }));
  return bits + widest;
}

// The rows [A | B] modulo f, one block of n (n + m) residues.
template <class E>
struct Augmented {
  using R = ResidueType<E>;
  Augmented(const Modulus& f, const E* const* a, int n, const E* const* b, int m)
      : width(n + m), cells(static_cast<std::size_t>(n) * (n + m)), rows(static_cast<std::size_t>(n)) {
    for (int i = 0; i < n; ++i) {
      R* row = rows[static_cast<std::size_t>(i)] = cells.data() + static_cast<std::size_t>(i) * width;
      for (int j = 0; j < n; ++j) row[j] = ResidueOf(f, a[i][j]);
      for (int j = 0; j < m; ++j) row[n + j] = ResidueOf(f, b[i][j]);
    }
  }
  int width;
  std::vector<R> cells;
  std::vector<R*> rows;
};

// Forward elimination of [A | B] modulo f with the first pivot other than
// 0 in each column, then back substitution: returns det A and, when it is
// not 0, leaves det A times A^-1 B (the integer matrix adj(A) B) in the last
// m columns of the first n rows.
template <class R>
R Reduce(const Modulus& f, R* const* cellRows, int n, int width) {
  std::vector<R*> a(cellRows, cellRows + n);
  std::vector<PivotStep<R>> steps;
  const R det = ForwardElimination(f, a, width, steps);
  if (width == n || Vanishes(det)) return det;
  // Back substitution: row i of the triangle gives unknown i, its cells
  // less the sum of the triangle's cells times the unknowns below.
  RowSums<R> sums(f);
  for (int i = n - 1; i >= 0; --i) {
    sums.Load(a[i], n, width);
    for (int j = i + 1; j < n;) {
      const int room = sums.Room(n);
      R w[RowSums<R>::kGroup];
      const R* u[RowSums<R>::kGroup];
      int taken = 0;
      for (; j < n && taken < room; ++j)
        if (!Vanishes(a[i][j])) {
          w[taken] = Minus(f, R{}, a[i][j]);
          u[taken++] = a[j];
        }
      sums.Take(taken);
      sums.Add(w, u, taken, n);
    }
    sums.Store(a[i], n);
    for (int c = n; c < width; ++c) a[i][c] = Times(f, a[i][c], steps[static_cast<std::size_t>(i)].inverse);
  }
  // The rows were exchanged through pointers: unknown i goes to the i-th
  // row of the block, times det A.
  std::vector<R> solved;
  solved.reserve(static_cast<std::size_t>(n) * (width - n));
  for (int i = 0; i < n; ++i)
    for (int c = n; c < width; ++c) solved.push_back(Times(f, det, a[i][c]));
  for (int i = 0; i < n; ++i)
    std::copy(solved.begin() + static_cast<std::ptrdiff_t>(i) * (width - n),
              solved.begin() + static_cast<std::ptrdiff_t>(i + 1) * (width - n), cellRows[i] + n);
  return det;
}

// The exact det A and N = adj(A) B, part by part (real: one part; complex:
// real and imaginary). m = 0 asks for the determinant alone. False when A is
// singular (or, with m = 0, never).
template <class E>
bool ExactParts(const E* const* a, int n, const E* const* b, int m, std::vector<SignedLimbs>& det,
                std::vector<std::vector<SignedLimbs>>& solution) {
  using R = ResidueType<E>;
  const int parts = PartCount(R{});
  const double needed = HadamardBits(a, n, b, m) + 2;  // the sign, and room
  const std::size_t count = static_cast<std::size_t>(std::ceil(needed / kExactPrimeBits));
  // A determinant other than 0 has at most this many prime factors among
  // the primes, each above 2^61.99: more primes dividing it prove it 0.
  const std::size_t divisors = static_cast<std::size_t>(HadamardBits(a, n, b, 0) / kExactPrimeBits);
  std::vector<U64> primes;
  // Per value (det, then N row by row) and part, its residues prime by
  // prime, `count` of them.
  const std::size_t values = 1 + static_cast<std::size_t>(n) * m;
  std::vector<U64> residues(values * parts * count);
  std::size_t divided = 0;
  for (std::size_t k = 0; primes.size() < count; ++k) {
    const Modulus f(ExactPrime(k));
    Augmented<E> rows(f, a, n, b, m);
    const R d = Reduce(f, rows.rows.data(), n, rows.width);
    // A prime that divides the determinant cannot give adj(A) B.
    if (m > 0 && Vanishes(d)) {
      if (++divided > divisors) return false;  // singular
      continue;
    }
    const std::size_t at = primes.size();
    primes.push_back(f.Prime());
    for (int p = 0; p < parts; ++p) {
      residues[static_cast<std::size_t>(p) * count + at] = Part(d, p);
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j)
          residues[((1 + static_cast<std::size_t>(i) * m + j) * parts + p) * count + at] =
              Part(rows.rows[i][n + j], p);
    }
  }
  const Remainders remainders(primes);
  det.resize(parts);
  for (int p = 0; p < parts; ++p) remainders.Rebuild(&residues[static_cast<std::size_t>(p) * count], det[p]);
  if (std::all_of(det.begin(), det.end(), [](const SignedLimbs& x) { return x.limbs.empty(); })) return false;
  solution.assign(static_cast<std::size_t>(n) * m, std::vector<SignedLimbs>(parts));
  for (std::size_t v = 1; v < values; ++v)
    for (int p = 0; p < parts; ++p) remainders.Rebuild(&residues[(v * parts + p) * count], solution[v - 1][p]);
  return true;
}

// A whole value of the parts, rounded once.
const SignedLimbs kOne{{1}, false};
double Rounded(const SignedLimbs& x) { return RoundedQuotient(x, kOne, 0); }
template <class E>
E RoundedValue(const std::vector<SignedLimbs>& parts) {
  if constexpr (kIsComplex<E>)
    return Complex(Rounded(parts[0]), Rounded(parts[1]));
  else
    return Rounded(parts[0]);
}
double Rounded(const cpp_int& x) { return RoundedQuotient(x, 1, 0); }

}  // namespace

double RoundedQuotient(const cpp_int& numerator, const cpp_int& denominator, long scale) {
  if (numerator == 0) return 0.0;
  const bool negative = (numerator < 0) != (denominator < 0);
  const cpp_int num = abs(numerator), den = abs(denominator);
  // q = floor(num 2^s / den) with 55 or 56 bits; the quotient is
  // (q + r / den') 2^(scale - s), r its remainder.
  const long s = 55 + static_cast<long>(msb(den)) - static_cast<long>(msb(num));
  cpp_int q, r;
  if (s >= 0)
    divide_qr(cpp_int(num << static_cast<unsigned>(s)), den, q, r);
  else
    divide_qr(num, cpp_int(den << static_cast<unsigned>(-s)), q, r);
  const long shift = s - scale;
  const long top = static_cast<long>(msb(q));
  const long exponent = top - shift;  // the quotient lies in [2^exponent, 2^(exponent + 1))
  const double overflow = std::copysign(DBL_MAX, negative ? -1.0 : 1.0);
  if (exponent > DBL_MAX_EXP - 1) return vx::FMul(overflow, 2.0);
  // The last bit kept: 53 bits in all, fewer among the subnormal values.
  const long last = std::max(exponent - (DBL_MANT_DIG - 1), static_cast<long>(DBL_MIN_EXP - DBL_MANT_DIG));
  const long drop = last + shift;  // the bits of q below it, at least 2
  const bool half = drop - 1 <= top && bit_test(q, static_cast<unsigned>(drop - 1));
  bool below = r != 0;
  if (!below) {
    const long lower = std::min(drop - 1, top + 1);
    below = lower > 0 && (q & ((cpp_int(1) << static_cast<unsigned>(lower)) - 1)) != 0;
  }
  U64 kept = drop > top ? 0 : static_cast<U64>(q >> static_cast<unsigned>(drop));
  bool up = false;
  switch (std::fegetround()) {
    case FE_UPWARD:
      up = !negative && (half || below);
      break;
    case FE_DOWNWARD:
      up = negative && (half || below);
      break;
    case FE_TOWARDZERO:
      break;
    default:
      up = half && (below || (kept & 1) != 0);
      break;
  }
  kept += up ? 1 : 0;
  const double size = std::ldexp(static_cast<double>(kept), static_cast<int>(last));
  if (std::isinf(size)) return vx::FMul(overflow, 2.0);
  return negative ? -size : size;
}

// The power of two of the larger part's highest bit (parts not both 0).
long TopBit(const std::vector<SignedLimbs>& parts) {
  long top = -1;
  for (const SignedLimbs& x : parts)
    if (!x.limbs.empty())
      top = std::max(top, static_cast<long>(64 * x.limbs.size()) - 1 - __builtin_clzll(x.limbs.back()));
  return top;
}

template <class E>
std::pair<E, long> WholeDeterminantParts(const E* const* rows, int n) {
  std::vector<SignedLimbs> det;
  std::vector<std::vector<SignedLimbs>> none;
  if (!ExactParts<E>(rows, n, nullptr, 0, det, none)) return {E(0.0), 0};
  const long exponent = TopBit(det);
  auto part = [&](const SignedLimbs& x) { return RoundedQuotient(x, kOne, -exponent); };
  if constexpr (kIsComplex<E>)
    return {Complex(part(det[0]), part(det[1])), exponent};
  else
    return {part(det[0]), exponent};
}

template <class E>
bool WholeSolve(const E* const* a, int n, const E* const* b, int m, E* const* x, long double& detSize,
                E* const* adjugate) {
  std::vector<SignedLimbs> d;
  std::vector<std::vector<SignedLimbs>> solution;
  if (!ExactParts<E>(a, n, b, m, d, solution)) return false;
  // |det| = |mantissa| 2^exponent, the mantissa's parts rounded (a size
  // for tolerance tests).
  const long exponent = TopBit(d);
  long double squares = 0;
  for (const SignedLimbs& part : d) {
    const long double p = RoundedQuotient(part, kOne, -exponent);
    squares += p * p;
  }
  detSize = std::ldexp(std::sqrt(squares), static_cast<int>(exponent));
  if constexpr (kIsComplex<E>) {
    const cpp_int dr = ToCppInt(d[0]), di = ToCppInt(d[1]), norm = dr * dr + di * di;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < m; ++j) {
        const std::vector<SignedLimbs>& v = solution[static_cast<std::size_t>(i) * m + j];
        if (adjugate) adjugate[i][j] = RoundedValue<E>(v);
        // N / d = N conj(d) / |d|^2, part by part; d = 1, -1, i or -i
        // divides exactly.
        const cpp_int vr = ToCppInt(v[0]), vi = ToCppInt(v[1]);
        const cpp_int re = vr * dr + vi * di, im = vi * dr - vr * di;
        x[i][j] = norm == 1 ? Complex(Rounded(re), Rounded(im))
                            : Complex(RoundedQuotient(re, norm, 0), RoundedQuotient(im, norm, 0));
      }
  } else {
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < m; ++j) {
        const SignedLimbs& v = solution[static_cast<std::size_t>(i) * m + j][0];
        if (adjugate) adjugate[i][j] = Rounded(v);
        x[i][j] = RoundedQuotient(v, d[0], 0);
      }
  }
  return true;
}

#define VX_EXACT_WHOLE(E)                                                                  \
  template std::pair<E, long> WholeDeterminantParts(const E* const*, int);                 \
  template bool WholeSolve(const E* const*, int, const E* const*, int, E* const*, long double&, E* const*);
VX_EXACT_WHOLE(double)
VX_EXACT_WHOLE(Complex)
#undef VX_EXACT_WHOLE

}  // namespace vx::exact
