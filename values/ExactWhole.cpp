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
template <class E>
using ResidueType = std::conditional_t<kIsComplex<E>, Gaussian, U64>;

// The parts of a residue (one or two), for the remaindering.
constexpr int PartCount(U64) { return 1; }
constexpr int PartCount(Gaussian) { return 2; }
U64 Part(U64 a, int) { return a; }
U64 Part(Gaussian a, int k) { return k == 0 ? a.re : a.im; }

// ---------------------------------------------------------------- the primes of the exact values
//
// The largest primes 3 modulo 4 below 2^62, as 2^62 - offset. The exact
// values of order n <= kExactOrder and cells below 2^53 need at most about
// 3450 bits (Hadamard's bound, one more column for the right-hand sides),
// 56 of these primes; at most as many divide a determinant of that size
// and cannot serve a solution, so that 128 always suffice.
constexpr std::uint16_t kPrimeOffsets[] = {
    57,   117,  153,  273,  317,  581,  633,  765,  773,  777,   813,   981,   993,   1001,  1017,  1197,
    1241, 1293, 1353, 1433, 1553, 1581, 1617, 1673, 1697, 1701,  1881,  2073,  2141,  2217,  2285,  2397,
    2421, 2541, 2661, 2753, 2777, 2793, 2861, 3041, 3221, 3257,  3317,  3377,  3521,  3537,  3545,  3705,
    3797, 3873, 3933, 4301, 4377, 4485, 4557, 4641, 4661, 4781,  4821,  4857,  4881,  4917,  4941,  4997,
    5133, 5153, 5265, 5393, 5445, 5465, 5637, 5645, 5693, 5805,  5817,  5885,  6057,  6077,  6225,  6237,
    6273, 6281, 6333, 6425, 6525, 6573, 6597, 6617, 6665, 6905,  7113,  7521,  7541,  7601,  7637,  7757,
    7821, 7841, 7845, 8121, 8253, 8261, 8321, 8325, 8373, 8393,  8457,  8585,  8601,  8613,  8645,  8997,
    9005, 9033, 9513, 9593, 9753, 9777, 9821, 9905, 9977, 10197, 10233, 10361, 10373, 10425, 10433, 10457};
// Every one of them is above 2^61.99.
constexpr double kPrimeBits = 61.99;

U64 TablePrime(std::size_t k) { return (U64{1} << 62) - kPrimeOffsets[k]; }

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

// Integers from their residues modulo the primes p_1 ... p_k (Garner's
// mixed radix digits, then Horner's rule), in the range (-M/2, M/2] of
// their product M.
class Remainders {
 public:
  explicit Remainders(std::vector<U64> primes) : primes_(std::move(primes)), product_(1) {
    for (const U64 p : primes_) {
      moduli_.emplace_back(p);
      product_ *= p;
    }
    half_ = product_ >> 1;
    // C_i = (p_1 ... p_(i-1))^-1 modulo p_i.
    for (std::size_t i = 0; i < primes_.size(); ++i) {
      const Modulus& f = moduli_[i];
      U64 prefix = 1;
      for (std::size_t j = 0; j < i; ++j) prefix = f.Mul(prefix, f.Reduced(primes_[j]));
      inverses_.push_back(f.Inverse(prefix));
    }
  }
  // residues[i] is the value modulo primes_[i].
  cpp_int Value(const std::vector<U64>& residues) const {
    const std::size_t k = primes_.size();
    std::vector<U64> digits(k);
    for (std::size_t i = 0; i < k; ++i) {
      const Modulus& f = moduli_[i];
      // The value of the digits so far, modulo p_i.
      U64 t = 0;
      for (std::size_t j = i; j-- > 0;) t = f.Add(f.Mul(t, f.Reduced(primes_[j])), f.Reduced(digits[j]));
      digits[i] = f.Mul(f.Sub(residues[i], t), inverses_[i]);
    }
    cpp_int value = 0;
    for (std::size_t j = k; j-- > 0;) {
      value *= primes_[j];
      value += digits[j];
    }
    if (value > half_) value -= product_;
    return value;
  }

 private:
  std::vector<U64> primes_;
  std::vector<Modulus> moduli_;
  std::vector<U64> inverses_;
  cpp_int product_, half_;
};

// The exact det A and N = adj(A) B, part by part (real: one part; complex:
// real and imaginary). m = 0 asks for the determinant alone. False when A is
// singular (or, with m = 0, never).
template <class E>
bool ExactParts(const E* const* a, int n, const E* const* b, int m, std::vector<cpp_int>& det,
                std::vector<std::vector<cpp_int>>& solution) {
  using R = ResidueType<E>;
  const int parts = PartCount(R{});
  const double needed = HadamardBits(a, n, b, m) + 2;  // the sign, and room
  std::vector<U64> primes;
  // Per value (det, then N row by row) and part, its residues prime by prime.
  const std::size_t values = 1 + static_cast<std::size_t>(n) * m;
  std::vector<std::vector<U64>> residues(values * parts);
  double bits = 0;
  for (std::size_t k = 0; k < std::size(kPrimeOffsets) && bits < needed; ++k) {
    const Modulus f(TablePrime(k));
    Augmented<E> rows(f, a, n, b, m);
    const R d = Reduce(f, rows.rows.data(), n, rows.width);
    // A prime that divides the determinant cannot give adj(A) B.
    if (m > 0 && Vanishes(d)) continue;
    primes.push_back(f.Prime());
    bits += kPrimeBits;
    for (int p = 0; p < parts; ++p) {
      residues[static_cast<std::size_t>(p)].push_back(Part(d, p));
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j)
          residues[(1 + static_cast<std::size_t>(i) * m + j) * parts + p].push_back(
              Part(rows.rows[i][n + j], p));
    }
  }
  if (bits < needed) return false;  // every prime divided it: singular
  const Remainders remainders(primes);
  det.resize(parts);
  for (int p = 0; p < parts; ++p) det[p] = remainders.Value(residues[p]);
  if (std::all_of(det.begin(), det.end(), [](const cpp_int& x) { return x == 0; })) return false;
  solution.assign(static_cast<std::size_t>(n) * m, std::vector<cpp_int>(parts));
  for (std::size_t v = 1; v < values; ++v)
    for (int p = 0; p < parts; ++p) solution[v - 1][p] = remainders.Value(residues[v * parts + p]);
  return true;
}

// A whole value of the parts, rounded once.
double Rounded(const cpp_int& x) { return RoundedQuotient(x, 1); }
template <class E>
E RoundedValue(const std::vector<cpp_int>& parts) {
  if constexpr (kIsComplex<E>)
    return Complex(Rounded(parts[0]), Rounded(parts[1]));
  else
    return Rounded(parts[0]);
}

}  // namespace

double RoundedQuotient(const cpp_int& numerator, const cpp_int& denominator) {
  if (numerator == 0) return 0.0;
  const bool negative = (numerator < 0) != (denominator < 0);
  const cpp_int num = abs(numerator), den = abs(denominator);
  // q = floor(num 2^s / den) with 55 or 56 bits; the quotient is
  // (q + r / den') 2^-s, r its remainder.
  const long shift = 55 + static_cast<long>(msb(den)) - static_cast<long>(msb(num));
  cpp_int q, r;
  if (shift >= 0)
    divide_qr(cpp_int(num << static_cast<unsigned>(shift)), den, q, r);
  else
    divide_qr(num, cpp_int(den << static_cast<unsigned>(-shift)), q, r);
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

template <class E>
E WholeDeterminant(const E* const* rows, int n) {
  std::vector<cpp_int> det;
  std::vector<std::vector<cpp_int>> none;
  if (!ExactParts<E>(rows, n, nullptr, 0, det, none)) return E(0.0);
  return RoundedValue<E>(det);
}

template <class E>
bool WholeSolve(const E* const* a, int n, const E* const* b, int m, E* const* x, E& det) {
  std::vector<cpp_int> d;
  std::vector<std::vector<cpp_int>> solution;
  if (!ExactParts<E>(a, n, b, m, d, solution)) return false;
  det = RoundedValue<E>(d);
  if constexpr (kIsComplex<E>) {
    // N / d = N conj(d) / |d|^2, part by part.
    const cpp_int norm = d[0] * d[0] + d[1] * d[1];
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < m; ++j) {
        const std::vector<cpp_int>& v = solution[static_cast<std::size_t>(i) * m + j];
        x[i][j] = Complex(RoundedQuotient(v[0] * d[0] + v[1] * d[1], norm),
                          RoundedQuotient(v[1] * d[0] - v[0] * d[1], norm));
      }
  } else {
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < m; ++j)
        x[i][j] = RoundedQuotient(solution[static_cast<std::size_t>(i) * m + j][0], d[0]);
  }
  return true;
}

// ---------------------------------------------------------------- the residues of an elimination

template <class E>
struct EliminationResidues<E>::State {
  using R = ResidueType<E>;
  // The cells modulo one prime, rows through pointers as the elimination's
  // (exchanged as it exchanged them), with the steps that each row has had:
  // a row is taken through the steps made before it when it is looked at,
  // a pivot row before its step is followed.
  struct Copy {
    explicit Copy(U64 p) : f(p), sums(f) {}
    Modulus f;
    std::vector<R> cells;
    std::vector<R*> rows;
    std::vector<std::size_t> done;  // per row, how many of `pivots` it has had
    std::vector<PivotStep<R>> pivots;
    std::size_t followed = 0;  // of the recorded exchanges and steps
    bool usable = true;
    RowSums<R> sums;
  };

  State(const E* const* s, int r, int c) : source(s), rows(r), cols(c) {
    for (const U64 p : Primes()) {
      Copy& copy = copies.emplace_back(p);
      // The complex residues form a field only for primes 3 modulo 4.
      copy.usable = !kIsComplex<E> || p % 4 == 3;
    }
  }

  // The copy brought up to the exchanges and steps made so far (the
  // source's residues first, when it has none yet), each step's pivot row
  // taken through the steps before it.
  void Follow(Copy& copy) {
    if (copy.rows.empty() && rows > 0) {
      copy.cells.resize(static_cast<std::size_t>(rows) * cols);
      copy.rows.resize(static_cast<std::size_t>(rows));
      copy.done.assign(static_cast<std::size_t>(rows), 0);
      for (int i = 0; i < rows; ++i) {
        R* row = copy.rows[static_cast<std::size_t>(i)] = copy.cells.data() + static_cast<std::size_t>(i) * cols;
        for (int j = 0; j < cols; ++j) row[j] = ResidueOf(copy.f, source[i][j]);
      }
    }
    for (; copy.followed < steps.size() && copy.usable; ++copy.followed) {
      const auto [i, k] = steps[copy.followed];
      if (k >= 0) {
        std::swap(copy.rows[static_cast<std::size_t>(i)], copy.rows[static_cast<std::size_t>(k)]);
        std::swap(copy.done[static_cast<std::size_t>(i)], copy.done[static_cast<std::size_t>(k)]);
        continue;
      }
      Update(copy, i);
      const R pivot = copy.rows[static_cast<std::size_t>(i)][i];
      // The pivot is not 0; a prime that divides it cannot follow the
      // elimination from here on.
      if (Vanishes(pivot)) {
        copy.usable = false;
        return;
      }
      copy.pivots.push_back({i, copy.rows[static_cast<std::size_t>(i)], Reciprocal(copy.f, pivot)});
    }
  }

  // Row i taken through the steps made above it: the steps at columns
  // before i.
  void Update(Copy& copy, int i) {
    const auto above = std::partition_point(copy.pivots.begin(), copy.pivots.end(),
                                            [i](const PivotStep<R>& step) { return step.column < i; });
    const std::size_t count = static_cast<std::size_t>(above - copy.pivots.begin());
    std::size_t& done = copy.done[static_cast<std::size_t>(i)];
    if (done >= count) return;
    ApplySteps(copy.f, copy.rows[static_cast<std::size_t>(i)], cols, copy.pivots.data() + done, count - done,
               copy.sums);
    done = count;
  }

  // A residue other than 0 modulo one prime proves the cell not 0: the
  // primes are brought up to date one by one, the next only while the cell
  // is 0 modulo those before (so that a regular matrix mostly needs one).
  std::optional<bool> IsZero(int i, int j) {
    bool any = false;
    for (Copy& copy : copies) {
      if (!copy.usable) continue;
      Follow(copy);
      if (!copy.usable) continue;
      any = true;
      Update(copy, i);
      if (!Vanishes(copy.rows[static_cast<std::size_t>(i)][j])) return false;
    }
    if (!any) return std::nullopt;
    return true;
  }

  const E* const* source;
  int rows, cols;
  // The exchanges (i, k) and forward steps (i, -1) made so far.
  std::vector<std::pair<int, int>> steps;
  std::vector<Copy> copies;
};

template <class E>
EliminationResidues<E>::EliminationResidues(const E* const* source, int rows, int cols)
    : state_(std::make_unique<State>(source, rows, cols)) {}

template <class E>
EliminationResidues<E>::~EliminationResidues() = default;

template <class E>
void EliminationResidues<E>::Exchange(int i, int k) {
  state_->steps.emplace_back(i, k);
}

template <class E>
void EliminationResidues<E>::Step(int i) {
  state_->steps.emplace_back(i, -1);
}

template <class E>
std::optional<bool> EliminationResidues<E>::IsZero(int i, int j) {
  return state_->IsZero(i, j);
}

#define VX_EXACT_WHOLE(E)                                                              \
  template E WholeDeterminant(const E* const*, int);                                   \
  template bool WholeSolve(const E* const*, int, const E* const*, int, E* const*, E&); \
  template class EliminationResidues<E>;
VX_EXACT_WHOLE(double)
VX_EXACT_WHOLE(Complex)
#undef VX_EXACT_WHOLE

}  // namespace vx::exact
