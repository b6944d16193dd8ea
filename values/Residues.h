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
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace vx::exact {

using U64 = std::uint64_t;
using U128 = unsigned __int128;

class Modulus {
 public:
  // p odd in (2^61, 2^62): the reductions below rely on that range (the
  // primality test takes candidates that are not primes).
  explicit Modulus(U64 p)
      : p_(p),
        m_(static_cast<U64>((U128{1} << 124) / p)),
        one_(Fixed(1)),
        wrap_(Fixed(static_cast<U64>((U128{1} << 64) % p))) {}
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
  U64 Pow(U64 a, U64 e) const {
    U64 result = 1;
    for (; e != 0; e >>= 1) {
      if (e & 1) result = Mul(result, a);
      a = Mul(a, a);
    }
    return result;
  }
  // a^(p-2), the inverse of a residue other than 0.
  U64 Inverse(U64 a) const { return Pow(a, p_ - 2); }

 private:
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
};

// The residue of a Gaussian integer a + b i modulo p: a field of p^2
// elements when p is 3 modulo 4 (-1 then has no square root modulo p).
struct Gaussian {
  U64 re, im;
};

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
// value plus products of two residues, each below 2^124, so that 15 of
// them fit; the live sums are reduced when the next products would not.
template <class R>
class RowSums {
 public:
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
  // Cells [from, to) gain w times u's cells. `from` never decreases
  // between two Loads: the sums left of it are no longer reduced here.
  void Add(R w, const R* u, int from) {
    if (used_ + kProducts > kCapacity) {
      for (int c = from; c < to_; ++c) sums_[c] = Widened(Value(c));
      used_ = 0;
    }
    used_ += kProducts;
    Sum* s = sums_.data();
    if constexpr (kGaussian) {
      // (wr + wi i)(ur + ui i) = wr ur - wi ui + (wr ui + wi ur) i
      const U64 wr = w.re, wi = w.im, minusWi = f_.Negated(w.im);
      for (int c = from; c < to_; ++c) {
        s[c].re += static_cast<U128>(wr) * u[c].re + static_cast<U128>(minusWi) * u[c].im;
        s[c].im += static_cast<U128>(wr) * u[c].im + static_cast<U128>(wi) * u[c].re;
      }
    } else {
      for (int c = from; c < to_; ++c) s[c] += static_cast<U128>(w) * u[c];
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
  static constexpr int kProducts = kGaussian ? 2 : 1;  // per sum and Add
  static constexpr int kCapacity = 15;
  static Sum Widened(R a) {
    if constexpr (kGaussian)
      return {a.re, a.im};
    else
      return a;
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
// them at once.
template <class R>
void ApplySteps(const Modulus& f, R* row, int width, const PivotStep<R>* steps, std::size_t count,
                RowSums<R>& sums) {
  if (count == 0) return;
  const int from = steps[0].column;
  sums.Load(row, from, width);
  for (std::size_t t = 0; t < count; ++t) {
    const int s = steps[t].column;
    const R cell = sums.Value(s);
    sums.Clear(s);
    if (Vanishes(cell)) continue;
    const R factor = Times(f, cell, steps[t].inverse);
    R minus;
    if constexpr (std::is_same_v<R, Gaussian>)
      minus = {f.Negated(factor.re), f.Negated(factor.im)};
    else
      minus = f.Negated(factor);
    sums.Add(minus, steps[t].row, s + 1);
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
