#pragma once
// Arithmetic modulo a prime p in (2^61, 2^62), and the modular Gaussian
// elimination built on it: what the exact paths of values/ExactSingularity.cpp
// and values/ExactWhole.cpp compute with. Internal to the values library.
//
// Residues are kept in [0, p) wherever they are stored or compared with 0.
// A row update (row -= f * pivot row) runs in the eliminations' inner loop:
// its products are summed in 128 bits and reduced only when a sum is read
// or before it could overflow (one multiplication per cell and step instead
// of the three a reduced product takes).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace vx::exact {

using U64 = std::uint64_t;
using U128 = unsigned __int128;

// Arithmetic modulo p on the plain residues in [0, p) (no Montgomery
// form: the cells' residues and the remaindering need no conversion, and
// the eliminations' inner loop takes no reduced products).
class Modulus {
 public:
  // p odd in (2^61, 2^62): the reductions below rely on that range (the
  // primality test takes candidates that are not primes).
  explicit Modulus(U64 p)
      : p_(p),
        m_(static_cast<U64>((U128{1} << 124) / p)),
        one_(Fixed(1)),
        wrap_(Fixed(static_cast<U64>((U128{1} << 64) % p))),
        minusInverse_(MinusInverse(p)) {}
  U64 Prime() const { return p_; }

  // Barrett's product: with m = floor(2^124 / p), the quotient estimate q
  // of x = a b < 2^124 from its top 64 bits lies within 2.5 below x / p, so
  // that x - q p lies in [0, 3p) and at most two subtractions of p remain.
  // a and b in [0, p).
  U64 Mul(U64 a, U64 b) const {
    const U128 x = static_cast<U128>(a) * b;
    const U64 q = static_cast<U64>((static_cast<U128>(static_cast<U64>(x >> 60)) * m_) >> 64);
    return Reduced(Reduced(static_cast<U64>(x) - q * p_));
  }
  U64 Add(U64 a, U64 b) const { return Reduced(a + b); }
  // Without branches: the eliminations' values are unpredictable.
  // A value below 2p, reduced.
  U64 Reduced(U64 a) const { return a - (p_ & (U64{0} - static_cast<U64>(a >= p_))); }
  U64 Sub(U64 a, U64 b) const { return a - b + (p_ & (U64{0} - static_cast<U64>(a < b))); }
  // p - a: the negative of a residue other than 0 (p for 0, which serves
  // as a factor of the sums as well as 0 does).
  U64 Negated(U64 a) const { return p_ - a; }
  // The residue of any value below 2^63 in size (the whole cells, below
  // 2^53, need no division).
  U64 Of(std::int64_t v) const {
    const U64 size = v < 0 ? U64{0} - static_cast<U64>(v) : static_cast<U64>(v);
    const U64 r = size < p_ ? size : size % p_;
    return v < 0 ? Sub(0, r) : r;
  }
  // Any 128-bit value, reduced: x = h 2^64 + l with h (2^64 mod p) and l
  // each brought into [0, 2p) by Shoup's products.
  U64 Of(U128 x) const {
    const U64 s = Product(wrap_, static_cast<U64>(x >> 64)) + Product(one_, static_cast<U64>(x));  // below 4p
    return Reduced(s - ((2 * p_) & (U64{0} - static_cast<U64>(s >= 2 * p_))));
  }
  // A value below 2^65 congruent to x: h 2^64 + l as h (2^64 mod p) + l,
  // the first term brought into [0, 2p) by Shoup's product.
  U128 Narrowed(U128 x) const {
    return static_cast<U128>(Product(wrap_, static_cast<U64>(x >> 64))) + static_cast<U64>(x);
  }
  U64 Pow(U64 a, U64 e) const {
    U64 result = 1;
    for (; e != 0; e >>= 1) {
      if (e & 1) result = Mul(result, a);
      a = Mul(a, a);
    }
    return result;
  }
  // The inverse of a residue other than 0, by the binary extended
  // algorithm of Euclid (a few times faster than a^(p-2)): x1 a = u and
  // x2 a = v throughout, u and v odd after each halving, until both are 1.
  U64 Inverse(U64 a) const {
    U64 u = a, v = p_, x1 = 1, x2 = 0;
    int zeros = __builtin_ctzll(u);
    u >>= zeros;
    x1 = Halved(x1, zeros);
    while (u != v) {
      if (u > v) {
        u -= v;
        x1 = Sub(x1, x2);
        zeros = __builtin_ctzll(u);
        u >>= zeros;
        x1 = Halved(x1, zeros);
      } else {
        v -= u;
        x2 = Sub(x2, x1);
        zeros = __builtin_ctzll(v);
        v >>= zeros;
        x2 = Halved(x2, zeros);
      }
    }
    return x1;
  }

 private:
  // x 2^-z modulo p (z below 64): x plus the multiple of p that makes its
  // low z bits 0, shifted right, is below 2p.
  U64 Halved(U64 x, int z) const {
    if (z == 0) return x;
    const U64 m = (x * minusInverse_) & ((U64{1} << z) - 1);
    return Reduced(static_cast<U64>((static_cast<U128>(m) * p_ + x) >> z));
  }
  // -p^-1 modulo 2^64 (Newton's iteration doubles the correct low bits).
  static U64 MinusInverse(U64 p) {
    U64 inverse = p;
    for (int k = 0; k < 5; ++k) inverse *= 2 - p * inverse;
    return U64{0} - inverse;
  }

  // Shoup's product of a fixed w < p and any x < 2^64: with
  // w' = floor(w 2^64 / p), the quotient q = floor(w' x / 2^64) is the true
  // one or one less, so that w x - q p, taken modulo 2^64, lies in [0, 2p).
  struct Multiplier {
    U64 w, quotient;
  };
  Multiplier Fixed(U64 w) const { return {w, static_cast<U64>((static_cast<U128>(w) << 64) / p_)}; }
  U64 Product(Multiplier m, U64 x) const {
    const U64 q = static_cast<U64>((static_cast<U128>(m.quotient) * x) >> 64);
    return m.w * x - q * p_;
  }

  U64 p_, m_;
  Multiplier one_, wrap_;
  U64 minusInverse_;
};

// Miller-Rabin for an odd n in (2^61, 2^62): with these twelve bases it
// decides every n below 3.3 10^24.
inline bool IsPrime(U64 n) {
  for (const U64 q : {3u, 5u, 7u, 11u, 13u, 17u, 19u, 23u, 29u, 31u, 37u})
    if (n % q == 0) return false;
  const Modulus f(n);
  U64 d = n - 1;
  int twos = 0;
  for (; d % 2 == 0; d /= 2) ++twos;
  const U64 one = 1, minusOne = n - 1;
  for (const U64 base : {2u, 3u, 5u, 7u, 11u, 13u, 17u, 19u, 23u, 29u, 31u, 37u}) {
    U64 x = f.Pow(base, d);
    bool witness = x != one && x != minusOne;
    for (int r = 1; r < twos && witness; ++r) {
      x = f.Mul(x, x);
      witness = x != minusOne;
    }
    if (witness) return false;
  }
  return true;
}

// The residue of a Gaussian integer a + b i modulo p: a field of p^2
// elements when p is 3 modulo 4 (-1 then has no square root modulo p).
struct Gaussian {
  U64 re, im;
};

// The residue of a real cell (U64) or of a complex one (Gaussian), and its
// parts (one or two) for the remaindering.
template <class E>
using ResidueType = std::conditional_t<std::is_same_v<E, double>, U64, Gaussian>;
constexpr int PartCount(U64) { return 1; }
constexpr int PartCount(Gaussian) { return 2; }
inline U64 Part(U64 a, int) { return a; }
inline U64 Part(Gaussian a, int k) { return k == 0 ? a.re : a.im; }

inline bool Vanishes(U64 a) { return a == 0; }
inline bool Vanishes(Gaussian a) { return a.re == 0 && a.im == 0; }
inline U64 Times(const Modulus& f, U64 a, U64 b) { return f.Mul(a, b); }
inline Gaussian Times(const Modulus& f, Gaussian a, Gaussian b) {
  return {f.Sub(f.Mul(a.re, b.re), f.Mul(a.im, b.im)), f.Add(f.Mul(a.re, b.im), f.Mul(a.im, b.re))};
}
inline U64 Minus(const Modulus& f, U64 a, U64 b) { return f.Sub(a, b); }
inline Gaussian Minus(const Modulus& f, Gaussian a, Gaussian b) { return {f.Sub(a.re, b.re), f.Sub(a.im, b.im)}; }
inline U64 Reciprocal(const Modulus& f, U64 a) { return f.Inverse(a); }
inline Gaussian Reciprocal(const Modulus& f, Gaussian a) {
  const U64 norm = f.Inverse(f.Add(f.Mul(a.re, a.re), f.Mul(a.im, a.im)));
  return {f.Mul(a.re, norm), f.Mul(f.Sub(0, a.im), norm)};
}
template <class R>
R One() {
  if constexpr (std::is_same_v<R, Gaussian>)
    return {1, 0};
  else
    return 1;
}

// ---------------------------------------------------------------- sums of products

// The running sums of one row's cells [from, to) in 128 bits: the cell's
// value (below 2^65) plus products of two residues, each below 2^124, so
// that 15 of them fit; the live sums are narrowed again (below 2^65) when
// the next products would not fit. Up to four rows' multiples are added in
// one pass over the cells, so that each sum is loaded and stored once for
// them.
template <class R>
class RowSums {
 public:
  static constexpr int kGroup = 4;

  explicit RowSums(const Modulus& f) : f_(f) {}

  void Load(const R* row, int from, int to) {
    if (sums_.size() < static_cast<std::size_t>(to)) sums_.resize(static_cast<std::size_t>(to));
    for (int c = from; c < to; ++c) sums_[c] = Widened(row[c]);
    to_ = to;
    used_ = 0;
  }
  // The value of cell c, reduced.
  R Value(int c) const {
    if constexpr (kGaussian)
      return {f_.Of(sums_[c].re), f_.Of(sums_[c].im)};
    else
      return f_.Of(sums_[c]);
  }
  void Clear(int c) { sums_[c] = Widened(R{}); }
  // How many rows' multiples the sums [from, to) may gain before they
  // must be narrowed (at least one, at most kGroup), narrowing them first
  // when there is no room. `from` never decreases between two Loads: the
  // sums left of it gain nothing more.
  int Room(int from) {
    if (used_ + kProducts > kCapacity) {
      for (int c = from; c < to_; ++c) Narrow(sums_[c]);
      used_ = 0;
    }
    const int room = (kCapacity - used_) / kProducts;
    return room < kGroup ? room : kGroup;
  }
  // Takes room for `rows` rows' multiples, which every sum then gains at
  // most, by the two calls below.
  void Take(int rows) { used_ += rows * kProducts; }
  // Cell c gains w times u[c].
  void AddCell(int c, R w, const R* u) { Accumulate<1>(c, c + 1, &w, &u); }
  // Cells [from, to) gain w[a] times u[a]'s cells for each a < count
  // (count at most kGroup).
  void Add(const R* w, const R* const* u, int count, int from) {
    switch (count) {
      case 0: return;
      case 1: return Accumulate<1>(from, to_, w, u);
      case 2: return Accumulate<2>(from, to_, w, u);
      case 3: return Accumulate<3>(from, to_, w, u);
      default: return Accumulate<4>(from, to_, w, u);
    }
  }
  void Store(R* row, int from) const {
    for (int c = from; c < to_; ++c) row[c] = Value(c);
  }

 private:
  static constexpr bool kGaussian = std::is_same_v<R, Gaussian>;
  struct Pair {
    U128 re, im;
  };
  using Sum = std::conditional_t<kGaussian, Pair, U128>;
  static constexpr int kProducts = kGaussian ? 2 : 1;  // per sum and row
  static constexpr int kCapacity = 15;
  static Sum Widened(R a) {
    if constexpr (kGaussian)
      return {a.re, a.im};
    else
      return a;
  }
  void Narrow(Sum& x) const {
    if constexpr (kGaussian) {
      x.re = f_.Narrowed(x.re);
      x.im = f_.Narrowed(x.im);
    } else {
      x = f_.Narrowed(x);
    }
  }

  template <int K>
  void Accumulate(int from, int to, const R* w, const R* const* u) {
    Sum* s = sums_.data();
    if constexpr (kGaussian) {
      // (wr + wi i)(ur + ui i) = wr ur - wi ui + (wr ui + wi ur) i
      U64 wr[K], wi[K], minusWi[K];
      for (int a = 0; a < K; ++a) wr[a] = w[a].re, wi[a] = w[a].im, minusWi[a] = f_.Negated(w[a].im);
      for (int c = from; c < to; ++c) {
        U128 re = s[c].re, im = s[c].im;
        for (int a = 0; a < K; ++a) {
          const Gaussian x = u[a][c];
          re += static_cast<U128>(wr[a]) * x.re + static_cast<U128>(minusWi[a]) * x.im;
          im += static_cast<U128>(wr[a]) * x.im + static_cast<U128>(wi[a]) * x.re;
        }
        s[c] = {re, im};
      }
    } else {
      U64 wa[K];
      for (int a = 0; a < K; ++a) wa[a] = w[a];
      for (int c = from; c < to; ++c) {
        U128 sum = s[c];
        for (int a = 0; a < K; ++a) sum += static_cast<U128>(wa[a]) * u[a][c];
        s[c] = sum;
      }
    }
  }

  Modulus f_;
  std::vector<Sum> sums_;
  int to_ = 0, used_ = 0;
};

// ---------------------------------------------------------------- elimination

// A forward step already made: the pivot (column, column), its row, final
// from then on, and the inverse of the pivot.
template <class R>
struct PivotStep {
  int column;
  const R* row;
  R inverse;
};

// Takes one row of the rows below steps[0 .. count) through those steps,
// in order, over its cells up to `width`: row -= (row[s] / pivot) pivot
// row from column s on, row[s] becoming 0 (s the step's column). A row is
// taken through the steps it has not had yet when it is looked at (the
// steps' pivot rows are final by then), so that its sums run over all of
// them at once: a few steps at a time, each step's own column and those
// up to the group's last column taking the steps before them cell by cell
// (so that each step's multiple is known before the next), the cells
// right of them all the group's steps in one pass.
template <class R>
void ApplySteps(const Modulus& f, R* row, int width, const PivotStep<R>* steps, std::size_t count,
                RowSums<R>& sums) {
  if (count == 0) return;
  const int from = steps[0].column;
  sums.Load(row, from, width);
  for (std::size_t t = 0; t < count;) {
    const int room = sums.Room(steps[t].column + 1);
    const std::size_t group = std::min<std::size_t>(static_cast<std::size_t>(room), count - t);
    sums.Take(static_cast<int>(group));
    const int last = steps[t + group - 1].column;
    R w[RowSums<R>::kGroup];
    const R* u[RowSums<R>::kGroup];
    int taken = 0;
    for (std::size_t a = t; a < t + group; ++a) {
      const int s = steps[a].column;
      const R cell = sums.Value(s);
      sums.Clear(s);
      if (Vanishes(cell)) continue;
      const R factor = Times(f, cell, steps[a].inverse);
      if constexpr (std::is_same_v<R, Gaussian>)
        w[taken] = {f.Negated(factor.re), f.Negated(factor.im)};
      else
        w[taken] = f.Negated(factor);
      u[taken] = steps[a].row;
      for (int c = s + 1; c <= last && c < width; ++c) sums.AddCell(c, w[taken], u[taken]);
      ++taken;
    }
    if (taken > 0 && last + 1 < width) sums.Add(w, u, taken, last + 1);
    t += group;
  }
  sums.Store(row, from);
}

// Forward elimination modulo f of the n rows `a` (width cells each, the
// first n of them square) with the first pivot other than 0 in each column,
// rows exchanged through the pointers: returns the determinant of the
// square part, or 0 (the rows then partly eliminated) at the first column
// without a pivot. The steps made are left in `steps`.
template <class R>
R ForwardElimination(const Modulus& f, std::vector<R*>& a, int width, std::vector<PivotStep<R>>& steps) {
  const int n = static_cast<int>(a.size());
  std::vector<std::size_t> done(static_cast<std::size_t>(n), 0);  // the steps each row has had
  RowSums<R> sums(f);
  steps.clear();
  R det = One<R>();
  bool negate = false;
  for (int k = 0; k < n; ++k) {
    int p = k;
    for (; p < n; ++p) {
      ApplySteps(f, a[p], width, steps.data() + done[p], steps.size() - done[p], sums);
      done[p] = steps.size();
      if (!Vanishes(a[p][k])) break;
    }
    if (p == n) return R{};
    if (p != k) {
      std::swap(a[p], a[k]);
      std::swap(done[p], done[k]);
      negate = !negate;
    }
    det = Times(f, det, a[k][k]);
    steps.push_back({k, a[k], Reciprocal(f, a[k][k])});
  }
  return negate ? Minus(f, R{}, det) : det;
}

}  // namespace vx::exact
