#include "values/ExactSingularity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

#include "values/Kernels.h"
#include "values/Residues.h"

namespace vx::exact {
namespace {

using Complex = std::complex<double>;

template <class E>
constexpr bool kIsComplex = std::is_same_v<E, Complex>;

// ---------------------------------------------------------------- rounding
//
// Every operation's result x' of an exact x satisfies |x' - x| <= u |x| in
// any rounding mode, with u = 2^-52 for a real operation (each real
// rounding is x (1 + d), |d| < 2^-52) and, for complex ones, 8 * 2^-52:
// - the sum and difference round part by part: u;
// - the product (ac - bd, ad + bc): each part errs by at most
//   (2u + u^2) (|ac| + |bd|), and (|ac| + |bd|)^2 + (|ad| + |bc|)^2 is at
//   most 2 |x|^2 |y|^2, so the modulus errs by at most 2 sqrt(2) (1 + u) u;
// - the division scaled by the larger part br of y (r = bi / br, |r| <= 1):
//   the divisor d = br + bi r adds two terms of one sign, so it errs by at
//   most 2u + O(u^2); the numerators ar + ai r and ai - ar r err by u times
//   themselves plus 2u |ai r| and 2u |ar r|; divided by d (and rounded) the
//   parts err by at most (4u |N| + 2u |ai r|) / |d| and likewise, and since
//   |(N, M)| / |d| = |x / y| and |r| |x| / |d| <= |x / y| / sqrt(2), the
//   modulus errs by at most (4 + sqrt(2)) u + O(u^2) of |x / y|.
// The bounds take u a little larger, which also covers the absolute error
// of an underflow: the values are kept within [2^-250, 2^249] (or 0), so
// that no product or quotient comes near the underflow threshold. Each
// computed bound is finally enlarged by kSlack for its own few roundings.
template <class E>
constexpr double kUnit = kIsComplex<E> ? 0x1p-49 : 0x1.0001p-52;
constexpr double kSlack = 1 + 0x1p-20;
constexpr double kLow = 0x1p-250, kHigh = 0x1p249;

// gamma(k) = k u / (1 - k u): the relative error bound of k operations.
template <class E>
double Gamma(double k) {
  const double ku = k * kUnit<E>;
  return ku / (1 - ku) * kSlack;
}

// The larger part's size (within a factor sqrt(2) of the modulus) and the
// square of the modulus.
double Larger(double x) { return std::fabs(x); }
double Larger(Complex z) { return std::max(std::fabs(z.real()), std::fabs(z.imag())); }
double Square(double x) { return x * x; }
double Square(Complex z) { return z.real() * z.real() + z.imag() * z.imag(); }

// The sizes of a run of cells: the sum of the squares of their moduli,
// the largest and the smallest part size other than 0. In range when every
// cell is 0 or of a size within [kLow, kHigh] (no NaN, no infinity).
struct Extent {
  double squares = 0, largest = 0, smallest = kHigh;
  template <class E>
  void Take(const E& x) {
    const double s = Larger(x), nonzero = s == 0 ? kHigh : s;
    squares += Square(x);
    largest = s > largest ? s : largest;
    smallest = nonzero < smallest ? nonzero : smallest;
  }
  // Four runs side by side, so that the sums do not wait on each other.
  template <class E>
  void TakeAll(const E* x, int count) {
    Extent part[4];
    int k = 0;
    for (; k + 4 <= count; k += 4)
      for (int r = 0; r < 4; ++r) part[r].Take(x[k + r]);
    for (; k < count; ++k) part[0].Take(x[k]);
    for (const Extent& p : part) {
      squares += p.squares;
      largest = p.largest > largest ? p.largest : largest;
      smallest = p.smallest < smallest ? p.smallest : smallest;
    }
  }
  bool InRange() const { return std::isfinite(squares) && largest <= kHigh && smallest >= kLow; }
  // An upper bound of the 2-norm.
  double Norm() const { return std::sqrt(squares) * kSlack; }
};

using vx::kernels::RawOps;

// Drawn once per process from the system's entropy.
std::uint64_t ProcessSeed() {
  static const std::uint64_t seed = [] {
    std::random_device device;
    return (std::uint64_t{device()} << 32) ^ device();
  }();
  return seed;
}

// ---------------------------------------------------------------- random right-hand sides
//
// If the largest singular value of a matrix M has the right singular
// vector v, ||M g|| >= ||M|| |<v, g>|. For g with independent parts
// uniform in [-1, 1], <v, g> has a density of at most sqrt(2) / 2 (every
// hyperplane section through the unit cube has area at most sqrt(2)), so
// |<v, g>| < t has a chance of at most sqrt(2) t. With K such vectors,
// ||M|| <= max ||M g|| / t unless all of them miss: a chance of
// (sqrt(2) t)^K. The solves take 14 vectors and t = 2^-8 (a chance below
// 3 10^-32; the larger t lets the bound prove complex matrices of order
// 1000 and cells -9 ... 9 regular), the products, whose bound has more
// room, 8 and t = 2^-14 (below 4 10^-33).
constexpr int kSolves = 14;
constexpr double kSolveReach = 0x1p-8;
constexpr int kProducts = 8;
constexpr double kProductReach = 0x1p-14;

// K vectors of n cells as an n x K block, row by row.
template <class E, int K>
struct Block {
  explicit Block(int n) : cells(static_cast<std::size_t>(n) * K), rows(static_cast<std::size_t>(n)) {
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = cells.data() + i * K;
  }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;

  // Whole multiples of 2^-52 in [-1, 1), the same for every call of one
  // process.
  void Draw() {
    std::mt19937_64 gen(ProcessSeed());
    auto draw = [&gen] {
      return static_cast<double>(static_cast<std::int64_t>(gen() >> 11) - (std::int64_t{1} << 52)) * 0x1p-52;
    };
    for (E& x : cells) {
      if constexpr (kIsComplex<E>) {
        const double re = draw();
        x = Complex(re, draw());
      } else {
        x = draw();
      }
    }
  }
  std::array<Extent, K> Columns() const {
    std::array<Extent, K> columns{};
    for (std::size_t i = 0; i < cells.size(); i += K)
      for (int c = 0; c < K; ++c) columns[c].Take(cells[i + c]);
    return columns;
  }
  bool InRange() const {
    for (const Extent& column : Columns())
      if (!column.InRange()) return false;
    return true;
  }

  std::vector<E> cells;
  std::vector<E*> rows;
};

// ---------------------------------------------------------------- residues modulo a prime

// Complex residues: a + b i maps to a + b s modulo a prime p = 1 modulo 4,
// where s^2 = -1 modulo p. That map of the Gaussian integers onto the
// residues keeps sums and products, so it maps the determinant of a matrix
// to the determinant of its residues: residues of a nonzero determinant
// prove the matrix regular, and a singular matrix has a zero one.
U64 Residue(const Modulus& f, U64, double x) { return f.Of(static_cast<std::int64_t>(x)); }
U64 Residue(const Modulus& f, U64 root, Complex z) {
  return f.Add(f.Of(static_cast<std::int64_t>(z.real())), f.Mul(f.Of(static_cast<std::int64_t>(z.imag())), root));
}

// Gaussian elimination modulo p (root: s for complex cells): true when the
// determinant is 0 there.
template <class E>
bool SingularModulo(const Modulus& f, U64 root, const E* const* rows, int n) {
  std::vector<U64> cells(static_cast<std::size_t>(n) * n);
  std::vector<U64*> a(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    a[i] = cells.data() + static_cast<std::size_t>(i) * n;
    for (int j = 0; j < n; ++j) a[i][j] = Residue(f, root, rows[i][j]);
  }
  std::vector<PivotStep<U64>> steps;
  return ForwardElimination(f, a, n, steps) == 0;
}

// Three different primes in (2^61, 2^62), each the first prime with the
// given remainder modulo 4 from a draw on, drawn from the process's seed
// mixed with salt.
std::array<U64, 3> DrawPrimes(U64 salt, U64 remainder) {
  std::mt19937_64 gen(ProcessSeed() ^ salt);
  std::array<U64, 3> drawn{};
  for (int k = 0; k < 3;) {
    U64 p = (((U64{1} << 61) | (gen() >> 3)) & ~U64{3}) | remainder;
    while (p < (U64{1} << 62) && !IsPrime(p)) p += 4;
    if (p < (U64{1} << 62) && std::find(drawn.begin(), drawn.begin() + k, p) == drawn.begin() + k)
      drawn[static_cast<std::size_t>(k++)] = p;
  }
  return drawn;
}

// A prime p = 1 modulo 4 with s, s^2 = -1 modulo p: s = g^((p - 1) / 4)
// for the least g that is no square modulo p (g^((p - 1) / 2) = -1).
struct GaussianField {
  Modulus field;
  U64 root;
};

GaussianField MakeGaussianField(U64 p) {
  const Modulus f(p);
  for (U64 g = 2;; ++g)
    if (f.Pow(g, (p - 1) / 2) == p - 1) return {f, f.Pow(g, (p - 1) / 4)};
}

const std::array<GaussianField, 3>& GaussianFields() {
  static const std::array<GaussianField, 3> fields = [] {
    const std::array<U64, 3>& primes = GaussianPrimes();
    return std::array<GaussianField, 3>{MakeGaussianField(primes[0]), MakeGaussianField(primes[1]),
                                        MakeGaussianField(primes[2])};
  }();
  return fields;
}

}  // namespace

const std::array<U64, 3>& Primes() {
  static const std::array<U64, 3> primes = DrawPrimes(0x5851f42d4c957f2dull, 3);
  return primes;
}

const std::array<U64, 3>& GaussianPrimes() {
  static const std::array<U64, 3> primes = DrawPrimes(0x2545f4914f6cdd1dull, 1);
  return primes;
}

template <class E>
bool WholeNumbers(const E* const* rows, int count, int n) {
  auto whole = [](double x) {
    return std::fabs(x) < 0x1p53 && static_cast<double>(static_cast<std::int64_t>(x)) == x;
  };
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < n; ++j) {
      if constexpr (kIsComplex<E>) {
        if (!whole(rows[i][j].real()) || !whole(rows[i][j].imag())) return false;
      } else {
        if (!whole(rows[i][j])) return false;
      }
    }
  return true;
}

template <class E>
bool FactorsRuleOutZero(const E* const* a, int n) {
  // ||L|| and ||U|| (Frobenius), every factor in range, no zero pivot.
  Extent lower, upper;
  for (int i = 0; i < n; ++i) {
    if (Larger(a[i][i]) == 0) return false;
    lower.TakeAll(a[i], i);
    upper.TakeAll(a[i] + i, n - i);
  }
  if (!lower.InRange() || !upper.InRange()) return false;
  lower.squares += n;  // the unit diagonal
  const double gamma = Gamma<E>(n);
  // The elimination's D and the backward errors of the solves,
  // F + E with ||E|| <= (2 gamma + gamma^2) ||L|| ||U||: with Y the largest
  // solution, ||F^-1|| <= Y / (t - Y ||E||) and ||F^-1 D|| < 1 when
  // Y (||D|| + ||E||) < t.
  const double errors = (3 + gamma) * gamma * lower.Norm() * upper.Norm();
  Block<E, kSolves> y(n);
  y.Draw();
  // Row by row, each row's values held apart while they gather.
  E sum[kSolves];
  for (int i = 0; i < n; ++i) {
    std::copy(y.rows[i], y.rows[i] + kSolves, sum);
    for (int j = 0; j < i; ++j) {
      const E l = a[i][j];
      const E* yj = y.rows[j];
      for (int c = 0; c < kSolves; ++c) sum[c] = RawOps::Sub(sum[c], RawOps::Mul(l, yj[c]));
    }
    std::copy(sum, sum + kSolves, y.rows[i]);
  }
  if (!y.InRange()) return false;
  for (int i = n - 1; i >= 0; --i) {
    std::copy(y.rows[i], y.rows[i] + kSolves, sum);
    for (int j = i + 1; j < n; ++j) {
      const E u = a[i][j];
      const E* yj = y.rows[j];
      for (int c = 0; c < kSolves; ++c) sum[c] = RawOps::Sub(sum[c], RawOps::Mul(u, yj[c]));
    }
    const E pivot = a[i][i];
    for (int c = 0; c < kSolves; ++c) y.rows[i][c] = RawOps::Div(sum[c], pivot);
  }
  for (const Extent& column : y.Columns())
    if (!column.InRange() || !(column.Norm() * errors * kSlack < kSolveReach)) return false;
  return true;
}

template <class E>
bool InverseRulesOutZero(const E* const* a, const E* const* x, int n) {
  Extent sizeA, sizeX;
  for (int i = 0; i < n; ++i) {
    sizeA.TakeAll(a[i], n);
    sizeX.TakeAll(x[i], n);
  }
  if (!sizeX.InRange()) return false;
  // b = A g, c = X b, h = g - c, each product's cells sums of n products.
  Block<E, kProducts> g(n), b(n), c(n), h(n);
  g.Draw();
  vx::kernels::MultiplyAccumulate<E>(false, true, n, kProducts, n, b.rows.data(), 0, a, 0, g.rows.data(), 0);
  vx::kernels::MultiplyAccumulate<E>(false, true, n, kProducts, n, c.rows.data(), 0, x, 0, b.rows.data(), 0);
  for (std::size_t i = 0; i < g.cells.size(); ++i) h.cells[i] = RawOps::Sub(g.cells[i], c.cells[i]);
  const auto gSize = g.Columns(), bSize = b.Columns(), cSize = c.Columns(), hSize = h.Columns();
  // (I - XA) g = h + (g - c - h) + (c - X b) + X (b - A g).
  const double gamma = Gamma<E>(n), unit = kUnit<E>, xNorm = sizeX.Norm(), aNorm = sizeA.Norm();
  for (int k = 0; k < kProducts; ++k) {
    if (!bSize[k].InRange()) return false;
    const double bound = hSize[k].Norm() + unit * (gSize[k].Norm() + cSize[k].Norm()) +
                         gamma * xNorm * bSize[k].Norm() + gamma * xNorm * aNorm * gSize[k].Norm();
    if (!(bound * kSlack < kProductReach)) return false;
  }
  return true;
}

template <class E>
bool SingularModPrimes(const E* const* rows, int n) {
  if constexpr (kIsComplex<E>) {
    for (const GaussianField& g : GaussianFields())
      if (!SingularModulo(g.field, g.root, rows, n)) return false;
  } else {
    for (const U64 p : Primes())
      if (!SingularModulo(Modulus(p), 0, rows, n)) return false;
  }
  return true;
}

#define VX_EXACT(E)                                                   \
  template bool WholeNumbers(const E* const*, int, int);              \
  template bool FactorsRuleOutZero(const E* const*, int);             \
  template bool InverseRulesOutZero(const E* const*, const E* const*, int); \
  template bool SingularModPrimes(const E* const*, int);
VX_EXACT(double)
VX_EXACT(Complex)
#undef VX_EXACT

}  // namespace vx::exact
