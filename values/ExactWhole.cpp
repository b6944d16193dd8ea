#include "values/ExactWhole.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "values/ExactSingularity.h"

namespace vx::exact {

namespace {

using Complex = std::complex<double>;
using U64 = std::uint64_t;
using U128 = unsigned __int128;

template <class E>
constexpr bool kIsComplex = std::is_same_v<E, Complex>;

// ---------------------------------------------------------------- residues
//
// Arithmetic modulo a prime p in (2^61, 2^62) on residues in [0, p).
// Products are reduced by Barrett's method: with m = floor(2^124 / p), the
// quotient estimate q of x = a b < 2^124 from its top 64 bits lies within
// 2.5 below x / p, so that x - q p lies in [0, 3p) and at most two
// subtractions of p remain.
class Modulus {
 public:
  explicit Modulus(U64 p) : p_(p), m_(static_cast<U64>((U128{1} << 124) / p)) {}
  U64 Prime() const { return p_; }
  U64 Mul(U64 a, U64 b) const {
    const U128 x = static_cast<U128>(a) * b;
    const U64 q = static_cast<U64>((static_cast<U128>(static_cast<U64>(x >> 60)) * m_) >> 64);
    U64 r = static_cast<U64>(x) - q * p_;
    while (r >= p_) r -= p_;
    return r;
  }
  U64 Add(U64 a, U64 b) const {
    const U64 s = a + b;
    return s >= p_ ? s - p_ : s;
  }
  // A value below 2p, reduced.
  U64 Reduced(U64 a) const { return a >= p_ ? a - p_ : a; }
  U64 Sub(U64 a, U64 b) const { return a >= b ? a - b : a + (p_ - b); }
  // A residue of any value below 2^63 in size.
  U64 Of(std::int64_t v) const {
    const U64 r = static_cast<U64>(v < 0 ? -v : v) % p_;
    return v < 0 ? Sub(0, r) : r;
  }
  // a^(p-2), the inverse of a residue other than 0.
  U64 Inverse(U64 a) const {
    U64 result = 1;
    for (U64 e = p_ - 2; e != 0; e >>= 1) {
      if (e & 1) result = Mul(result, a);
      a = Mul(a, a);
    }
    return result;
  }

 private:
  U64 p_, m_;
};

// The residue of a Gaussian integer a + b i modulo p: a field of p^2
// elements when p is 3 modulo 4 (-1 then has no square root modulo p).
struct Gaussian {
  U64 re, im;
};

bool Vanishes(U64 a) { return a == 0; }
bool Vanishes(Gaussian a) { return a.re == 0 && a.im == 0; }
U64 Times(const Modulus& f, U64 a, U64 b) { return f.Mul(a, b); }
Gaussian Times(const Modulus& f, Gaussian a, Gaussian b) {
  return {f.Sub(f.Mul(a.re, b.re), f.Mul(a.im, b.im)), f.Add(f.Mul(a.re, b.im), f.Mul(a.im, b.re))};
}
U64 Minus(const Modulus& f, U64 a, U64 b) { return f.Sub(a, b); }
Gaussian Minus(const Modulus& f, Gaussian a, Gaussian b) { return {f.Sub(a.re, b.re), f.Sub(a.im, b.im)}; }
U64 Reciprocal(const Modulus& f, U64 a) { return f.Inverse(a); }
Gaussian Reciprocal(const Modulus& f, Gaussian a) {
  const U64 norm = f.Inverse(f.Add(f.Mul(a.re, a.re), f.Mul(a.im, a.im)));
  return {f.Mul(a.re, norm), f.Mul(f.Sub(0, a.im), norm)};
}
U64 ResidueOf(const Modulus& f, double x) { return f.Of(static_cast<std::int64_t>(x)); }
Gaussian ResidueOf(const Modulus& f, Complex z) {
  return {f.Of(static_cast<std::int64_t>(z.real())), f.Of(static_cast<std::int64_t>(z.imag()))};
}
template <class E>
using ResidueType = std::conditional_t<kIsComplex<E>, Gaussian, U64>;
}  // namespace

// ---------------------------------------------------------------- the residues of an elimination

template <class E>
struct EliminationResidues<E>::State {
  using R = ResidueType<E>;
  // The cells modulo one prime, rows through pointers as the elimination's.
  struct Copy {
    explicit Copy(U64 p) : f(p) {}
    Modulus f;
    std::vector<R> cells;
    std::vector<R*> rows;
    bool usable = true;
  };

  State(const E* const* s, int r, int c) : source(s), rows(r), cols(c) {}

  // The residues of the source, then the steps made so far.
  void Start() {
    started = true;
    for (const U64 p : Primes()) {
      Copy& copy = copies.emplace_back(p);
      // The complex residues form a field only for primes 3 modulo 4.
      copy.usable = !kIsComplex<E> || p % 4 == 3;
      copy.cells.resize(static_cast<std::size_t>(rows) * cols);
      copy.rows.resize(static_cast<std::size_t>(rows));
      for (int i = 0; i < rows; ++i) {
        R* row = copy.rows[static_cast<std::size_t>(i)] =
            copy.cells.data() + static_cast<std::size_t>(i) * cols;
        for (int j = 0; j < cols; ++j) row[j] = ResidueOf(copy.f, source[i][j]);
      }
    }
    for (const auto& [i, k] : pending) {
      if (k >= 0)
        Exchange(i, k);
      else
        Step(i);
    }
    pending.clear();
  }
  void Exchange(int i, int k) {
    for (Copy& copy : copies)
      std::swap(copy.rows[static_cast<std::size_t>(i)], copy.rows[static_cast<std::size_t>(k)]);
  }
  void Step(int i) {
    for (Copy& copy : copies) {
      if (!copy.usable) continue;
      const Modulus& f = copy.f;
      R* const* a = copy.rows.data();
      // The pivot is not 0; a prime that divides it cannot follow the
      // elimination from here on.
      if (Vanishes(a[i][i])) {
        copy.usable = false;
        continue;
      }
      const R inverse = Reciprocal(f, a[i][i]);
      for (int j = i + 1; j < rows; ++j) {
        if (Vanishes(a[j][i])) continue;
        const R factor = Times(f, a[j][i], inverse);
        a[j][i] = R{};
        for (int k = i + 1; k < cols; ++k) a[j][k] = Minus(f, a[j][k], Times(f, factor, a[i][k]));
      }
    }
  }

  const E* const* source;
  int rows, cols;
  bool started = false;
  // Steps before the start: (i, k) an exchange, (i, -1) a step.
  std::vector<std::pair<int, int>> pending;
  std::vector<Copy> copies;
};

template <class E>
EliminationResidues<E>::EliminationResidues(const E* const* source, int rows, int cols)
    : state_(std::make_unique<State>(source, rows, cols)) {}

template <class E>
EliminationResidues<E>::~EliminationResidues() = default;

template <class E>
void EliminationResidues<E>::Exchange(int i, int k) {
  if (state_->started)
    state_->Exchange(i, k);
  else
    state_->pending.emplace_back(i, k);
}

template <class E>
void EliminationResidues<E>::Step(int i) {
  if (state_->started)
    state_->Step(i);
  else
    state_->pending.emplace_back(i, -1);
}

template <class E>
std::optional<bool> EliminationResidues<E>::IsZero(int i, int j) {
  if (!state_->started) state_->Start();
  bool any = false, zero = true;
  for (const auto& copy : state_->copies) {
    if (!copy.usable) continue;
    any = true;
    zero = zero && Vanishes(copy.rows[static_cast<std::size_t>(i)][j]);
  }
  if (!any) return std::nullopt;
  return zero;
}

template class EliminationResidues<double>;
template class EliminationResidues<Complex>;

}  // namespace vx::exact
