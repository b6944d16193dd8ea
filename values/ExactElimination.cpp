#include "values/ExactElimination.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

#include "values/ExactPrimes.h"
#include "values/ExactSingularity.h"
#include "values/ExactWhole.h"
#include "values/Residues.h"
#include "values/WholeQuotient.h"

namespace vx::exact {

namespace {

using Complex = std::complex<double>;

template <class E>
constexpr bool kIsComplex = std::is_same_v<E, Complex>;

// ---------------------------------------------------------------- the cells

// The parts of a cell (one or two).
int PartCount(double) { return 1; }
int PartCount(Complex) { return 2; }
double PartOf(double x, int) { return x; }
double PartOf(Complex z, int k) { return k == 0 ? z.real() : z.imag(); }

// A finite double as m 2^e with m odd (0 as 0 2^0).
struct Binary {
  std::int64_t m;
  int e;
};
Binary BinaryOf(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0 && m == 0) return {0, 0};
  int e = biased == 0 ? -1074 : biased - 1075;  // subnormal, or the hidden bit
  if (biased != 0) m |= std::uint64_t{1} << 52;
  const int zeros = __builtin_ctzll(m);
  const auto odd = static_cast<std::int64_t>(m >> zeros);
  return {bits >> 63 ? -odd : odd, e + zeros};
}

bool IsWhole(double x) { return std::fabs(x) < 0x1p53 && std::trunc(x) == x; }
bool IsDyadic(double x) {
  const Binary b = BinaryOf(x);
  return b.m > -(std::int64_t{1} << 32) && b.m < (std::int64_t{1} << 32);
}

// ---------------------------------------------------------------- residues of the cells

// 2^e modulo p for any e, the powers kept as they are found.
class PowersOfTwo {
 public:
  explicit PowersOfTwo(const Modulus& f) : f_(f), up_{1}, down_{1} {}
  U64 Of(int e) {
    std::vector<U64>& powers = e >= 0 ? up_ : down_;
    const U64 base = e >= 0 ? 2 : (f_.Prime() + 1) / 2;  // 2 or its inverse
    const std::size_t k = static_cast<std::size_t>(e >= 0 ? e : -e);
    while (powers.size() <= k) powers.push_back(f_.Mul(powers.back(), base));
    return powers[k];
  }

 private:
  Modulus f_;
  std::vector<U64> up_, down_;
};

// The residue of one part x times 2^-scale (a whole number for whole cells
// and scale 0).
U64 PartResidue(const Modulus& f, PowersOfTwo& twos, double x, bool whole, int scale) {
  if (whole) return f.Of(static_cast<std::int64_t>(x));
  const Binary b = BinaryOf(x);
  if (b.m == 0) return 0;
  return f.Mul(f.Of(b.m), twos.Of(b.e - scale));
}


// ---------------------------------------------------------------- exact values

// A Gaussian integer (real values keep im at 0).
struct Whole {
  SignedLimbs re, im;
};
Whole operator*(const Whole& a, const Whole& b) {
  if (a.im.limbs.empty() && b.im.limbs.empty()) return {a.re * b.re, {}};
  return {a.re * b.re + -(a.im * b.im), a.re * b.im + a.im * b.re};
}

// num / den times 2^scale, rounded once (complex: part by part of
// num conj(den) / |den|^2).
template <class E>
E RoundedRatio(const Whole& num, const Whole& den, long scale) {
  if constexpr (kIsComplex<E>) {
    if (den.im.limbs.empty())
      return Complex(RoundedQuotient(num.re, den.re, scale), RoundedQuotient(num.im, den.re, scale));
    const SignedLimbs norm = den.re * den.re + den.im * den.im;
    return Complex(RoundedQuotient(num.re * den.re + num.im * den.im, norm, scale),
                   RoundedQuotient(num.im * den.re + -(num.re * den.im), norm, scale));
  } else {
    return RoundedQuotient(num.re, den.re, scale);
  }
}

// Steps as recorded: an exchange (i, k) has k >= 0.
constexpr int kForward = -1;
constexpr int kBackward = -2;

}  // namespace

template <class E>
Cells CellsOf(const E* const* rows, int count, int cols) {
  bool whole = true, dyadic = true;
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < cols; ++j)
      for (int p = 0; p < PartCount(E{}); ++p) {
        const double x = PartOf(rows[i][j], p);
        if (!std::isfinite(x)) return Cells::NotFinite;
        whole = whole && IsWhole(x);
        dyadic = dyadic && (whole || IsDyadic(x));
      }
  return whole ? Cells::Whole : dyadic ? Cells::Dyadic : Cells::Inexact;
}

template <class E>
struct ExactElimination<E>::State {
  using R = ResidueType<E>;

  // The cells modulo one prime, rows through pointers as the elimination's
  // (exchanged as it exchanged them), with the forward steps that each row
  // has had: a row is taken through the forward steps made before it when
  // it is looked at, a pivot row before its step is followed; from the
  // first backward step on every row has had them all, and the backward
  // steps are made on every row at once.
  struct Copy {
    Copy(U64 p, bool scaled) : f(p), twos(f), sums(f), scaled(scaled) {}
    Modulus f;
    PowersOfTwo twos;
    RowSums<R> sums;
    bool scaled;  // the cells scaled to whole numbers (the values' primes)
    std::vector<R> cells;
    std::vector<R*> rows;
    std::vector<std::size_t> done;  // per row, how many of `pivots` it has had
    std::vector<PivotStep<R>> pivots;
    // prefix[t]: the product of the first t pivots (the last diagonal
    // pivot of the backward pass, which has no forward step, last).
    std::vector<R> prefix;
    // The backward pass's pivots as they come (falling), and each pivot
    // row's pivot's inverse; the pass's row operations are made at once
    // when every pivot is known (Settle), bottom row first.
    std::vector<int> backward;
    std::vector<R> inverses;
    std::size_t followed = 0;  // of the recorded steps
    bool usable = true;
    bool settled = false;
  };

  State(const E* const* s, int r, int c, Cells kind, bool v)
      : source(s), rows(r), cols(c), whole(kind == Cells::Whole), values(v) {
    for (int i = 0; i < rows; ++i) order.push_back(i);
    if (!values)
      for (const U64 p : Primes()) deciders.emplace_back(p, false);
  }

  // ------------------------------------------------ following the steps

  R SourceResidue(Copy& copy, int i, int j) {
    const int scale = copy.scaled ? rowScale[static_cast<std::size_t>(i)] + colScale[static_cast<std::size_t>(j)] : 0;
    const bool plain = whole && scale == 0;
    if constexpr (kIsComplex<E>)
      return {PartResidue(copy.f, copy.twos, source[i][j].real(), plain, scale),
              PartResidue(copy.f, copy.twos, source[i][j].imag(), plain, scale)};
    else
      return PartResidue(copy.f, copy.twos, source[i][j], plain, scale);
  }

  // The copy brought up to the steps made so far (the source's residues
  // first, when it has none yet).
  void Follow(Copy& copy) {
    if (copy.rows.empty() && rows > 0) {
      copy.cells.resize(static_cast<std::size_t>(rows) * cols);
      copy.rows.resize(static_cast<std::size_t>(rows));
      copy.done.assign(static_cast<std::size_t>(rows), 0);
      copy.inverses.assign(static_cast<std::size_t>(rows), R{});
      copy.prefix.assign(1, One<R>());
      for (int i = 0; i < rows; ++i) {
        R* row = copy.rows[static_cast<std::size_t>(i)] = copy.cells.data() + static_cast<std::size_t>(i) * cols;
        for (int j = 0; j < cols; ++j) row[j] = SourceResidue(copy, i, j);
      }
    }
    for (; copy.followed < steps.size() && copy.usable; ++copy.followed) {
      const auto [i, k] = steps[copy.followed];
      if (k >= 0) {
        std::swap(copy.rows[static_cast<std::size_t>(i)], copy.rows[static_cast<std::size_t>(k)]);
        std::swap(copy.done[static_cast<std::size_t>(i)], copy.done[static_cast<std::size_t>(k)]);
      } else if (k == kForward) {
        Update(copy, i);
        const R pivot = copy.rows[static_cast<std::size_t>(i)][i];
        // The pivot is not 0; a prime that divides it cannot follow the
        // elimination from here on.
        if (Vanishes(pivot)) {
          copy.usable = false;
          return;
        }
        const R inverse = copy.inverses[static_cast<std::size_t>(i)] = Reciprocal(copy.f, pivot);
        copy.pivots.push_back({i, copy.rows[static_cast<std::size_t>(i)], inverse});
        copy.prefix.push_back(Times(copy.f, copy.prefix.back(), pivot));
      } else {
        BackwardStep(copy, i);
        if (!copy.usable) return;
      }
    }
  }

  // Row i taken through the forward steps made above it.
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

  void BackwardStep(Copy& copy, int d) {
    if (copy.backward.empty())
      for (int i = 0; i < rows; ++i) Update(copy, i);
    const R pivot = copy.rows[static_cast<std::size_t>(d)][d];
    if (Vanishes(pivot)) {
      copy.usable = false;
      return;
    }
    // The last diagonal pivot, which no forward step took, extends the
    // pivots' products.
    if (copy.pivots.empty() || copy.pivots.back().column < d) {
      copy.prefix.push_back(Times(copy.f, copy.prefix.back(), pivot));
      copy.inverses[static_cast<std::size_t>(d)] = Reciprocal(copy.f, pivot);
    }
    copy.backward.push_back(d);
  }

  // The backward pass's row operations. Row i loses, for each pivot d
  // below it, falling, the multiple of row d that clears its cell (i, d),
  // from column d on; row d is final by then (the pivots below it have
  // been cleared from it), and the cell (i, d) is as the forward pass left
  // it (the operations at the pivots below d change only columns from
  // theirs on), so the rows are settled from the bottom up, each in one
  // pass of sums.
  void Settle(Copy& copy) {
    if (copy.settled || copy.backward.empty()) return;
    copy.settled = true;
    const Modulus& f = copy.f;
    for (int i = rows - 1; i >= 0; --i) {
      R* row = copy.rows[static_cast<std::size_t>(i)];
      // The pivots below row i, falling.
      const auto below = std::partition_point(copy.backward.begin(), copy.backward.end(), [i](int d) { return d > i; });
      if (below == copy.backward.begin()) continue;
      const int from = *(below - 1);
      copy.sums.Load(row, from, cols);
      for (auto d = copy.backward.begin(); d != below; ++d) {
        if (Vanishes(row[*d])) continue;
        const R factor = Times(f, row[*d], copy.inverses[static_cast<std::size_t>(*d)]);
        R w;
        if constexpr (std::is_same_v<R, Gaussian>)
          w = {f.Negated(factor.re), f.Negated(factor.im)};
        else
          w = f.Negated(factor);
        const R* u = copy.rows[static_cast<std::size_t>(*d)];
        copy.sums.Room(*d);
        copy.sums.Take(1);
        copy.sums.Add(&w, &u, 1, *d);
      }
      copy.sums.Store(row, from);
    }
  }

  // ------------------------------------------------ the zero test

  // A residue other than 0 modulo one prime proves the cell not 0: the
  // primes are brought up to date one by one, the next only while the
  // cell is 0 modulo those before.
  std::optional<bool> IsZero(int i, int j) {
    if (values) {
      ReadyValuers();
      for (Copy& copy : valuers) {
        Update(copy, i);
        if (!Vanishes(copy.rows[static_cast<std::size_t>(i)][j])) return false;
      }
      return true;  // 0 modulo primes whose product exceeds twice every minor
    }
    bool any = false;
    for (Copy& copy : deciders) {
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

  // ------------------------------------------------ the values' primes

  // The scales that make the cells whole (binary fractions: each row and
  // then each column by the power of two of its smallest part), and how
  // many primes the values need: their product above twice Hadamard's
  // bound of every minor.
  void Scale() {
    rowScale.assign(static_cast<std::size_t>(rows), 0);
    colScale.assign(static_cast<std::size_t>(cols), 0);
    std::vector<double> columnBits(static_cast<std::size_t>(cols), 0.0), rowBits(static_cast<std::size_t>(rows), 0.0);
    if (whole) {
      std::vector<double> columnSquares(static_cast<std::size_t>(cols), 0.0);
      for (int i = 0; i < rows; ++i) {
        double squares = 0;
        for (int j = 0; j < cols; ++j) {
          const double s = std::norm(Complex(source[i][j]));
          squares += s;
          columnSquares[static_cast<std::size_t>(j)] += s;
        }
        rowBits[static_cast<std::size_t>(i)] = Bits(squares);
      }
      for (int j = 0; j < cols; ++j) columnBits[static_cast<std::size_t>(j)] = Bits(columnSquares[static_cast<std::size_t>(j)]);
    } else {
      constexpr int kNone = 1 << 20;
      auto lowest = [&](int i, int j) {
        int e = kNone;
        for (int p = 0; p < PartCount(E{}); ++p) {
          const Binary b = BinaryOf(PartOf(source[i][j], p));
          if (b.m != 0) e = std::min(e, b.e);
        }
        return e;
      };
      for (int i = 0; i < rows; ++i) {
        int e = kNone;
        for (int j = 0; j < cols; ++j) e = std::min(e, lowest(i, j));
        rowScale[static_cast<std::size_t>(i)] = e == kNone ? 0 : e;
      }
      for (int j = 0; j < cols; ++j) {
        int e = kNone;
        for (int i = 0; i < rows; ++i) {
          const int cell = lowest(i, j);
          if (cell != kNone) e = std::min(e, cell - rowScale[static_cast<std::size_t>(i)]);
        }
        colScale[static_cast<std::size_t>(j)] = e == kNone ? 0 : e;
      }
      // A part m 2^e scaled to m 2^(e - row - column) has at most
      // log2 |m| + e - row - column + 1 bits; a complex cell half a bit
      // more, a norm over n cells half of log2 n more.
      const double spread = 0.5 * std::log2(static_cast<double>(std::max(rows, cols))) + 1.5;
      for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
          for (int p = 0; p < PartCount(E{}); ++p) {
            const Binary b = BinaryOf(PartOf(source[i][j], p));
            if (b.m == 0) continue;
            const double bits = std::log2(std::fabs(static_cast<double>(b.m))) + b.e -
                                rowScale[static_cast<std::size_t>(i)] - colScale[static_cast<std::size_t>(j)] + spread;
            columnBits[static_cast<std::size_t>(j)] = std::max(columnBits[static_cast<std::size_t>(j)], bits);
            rowBits[static_cast<std::size_t>(i)] = std::max(rowBits[static_cast<std::size_t>(i)], bits);
          }
    }
    // A minor takes at most min(rows, cols) rows and as many columns:
    // Hadamard's bound over its columns, or over its rows.
    const std::size_t size = static_cast<std::size_t>(std::min(rows, cols));
    auto largest = [size](std::vector<double> bits) {
      std::sort(bits.begin(), bits.end(), std::greater<>());
      double sum = 0;
      for (std::size_t k = 0; k < size && k < bits.size(); ++k) sum += std::max(0.0, bits[k]);
      return sum;
    };
    const double bits = std::min(largest(columnBits), largest(rowBits)) + 2;  // the sign, and room
    needed = static_cast<std::size_t>(std::ceil(bits / kExactPrimeBits));
  }
  static double Bits(double squares) { return squares > 1 ? 0.5 * std::log2(squares * (1 + 0x1p-40)) : 0.0; }

  // The values' primes brought up to the steps made so far, as many usable
  // ones as the values need (a prime that divides a pivot gives way to the
  // next one, which follows every step from the start).
  void ReadyValuers() {
    if (rowScale.empty() && (rows > 0 || cols > 0)) Scale();
    for (Copy& copy : valuers) Follow(copy);
    const std::size_t before = valuers.size();
    valuers.erase(std::remove_if(valuers.begin(), valuers.end(), [](const Copy& c) { return !c.usable; }),
                  valuers.end());
    bool changed = valuers.size() != before;
    while (valuers.size() < needed) {
      valuers.emplace_back(ExactPrime(nextPrime++), true);
      Follow(valuers.back());
      if (!valuers.back().usable) valuers.pop_back();
      changed = true;
    }
    if (changed || !remainders) {
      std::vector<U64> primes;
      for (const Copy& copy : valuers) primes.push_back(copy.f.Prime());
      remainders.emplace(std::move(primes));
      residues.resize(valuers.size());
    }
  }

  // The Gaussian integer whose residues are value(copy) for the values'
  // primes.
  template <class F>
  Whole Rebuild(F value) {
    Whole w;
    for (int p = 0; p < (kIsComplex<E> ? 2 : 1); ++p) {
      bool zero = true;
      for (std::size_t k = 0; k < valuers.size(); ++k) {
        residues[k] = Part(value(valuers[k]), p);
        zero = zero && residues[k] == 0;
      }
      if (!zero) remainders->Rebuild(residues.data(), p == 0 ? w.re : w.im);
    }
    return w;
  }

  // The product of the first t pivots, exactly.
  const Whole& Prefix(std::size_t t) {
    auto found = prefixes.find(t);
    if (found == prefixes.end())
      found = prefixes.emplace(t, Rebuild([t](const Copy& copy) { return copy.prefix[t]; })).first;
    return found->second;
  }

  // How many forward steps lie left of column `column`.
  std::size_t StepsBefore(int column) const {
    return static_cast<std::size_t>(std::lower_bound(forward.begin(), forward.end(), column) - forward.begin());
  }

  // Cell (i, j) times the product of the first t pivots: during the
  // forward pass, and in the forms, a minor of the scaled source.
  Whole Numerator(int i, int j, std::size_t t) {
    return Rebuild([&](const Copy& copy) {
      return Times(copy.f, copy.rows[static_cast<std::size_t>(i)][j], copy.prefix[t]);
    });
  }

  // The power of two that takes a value of the scaled source's elimination
  // at cell (i, j) to the source's: the scales of its row and column.
  long Scaling(int i, int j) const {
    return static_cast<long>(rowScale[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])]) +
           colScale[static_cast<std::size_t>(j)];
  }

  E Value(int i, int j) {
    ReadyValuers();
    for (Copy& copy : valuers) Update(copy, i);
    const std::size_t t = StepsBefore(std::min(i, j + 1));
    return RoundedRatio<E>(Numerator(i, j, t), Prefix(t), Scaling(i, j));
  }

  E Factor(int target, int pivot) {
    ReadyValuers();
    for (Copy& copy : valuers) {
      Update(copy, target);
      Update(copy, pivot);
    }
    // The two cells' values share the pivots left of the nearer row: below
    // the pivot (forward) both have the steps before it, above it
    // (backward) the target row fewer.
    const long scale = Scaling(target, 0) - Scaling(pivot, 0);
    const std::size_t t = StepsBefore(std::min(target, pivot));
    const std::size_t u = StepsBefore(pivot);
    const Whole num = Numerator(target, pivot, t), den = Numerator(pivot, pivot, u);
    if (t == u) return RoundedRatio<E>(num, den, scale);
    return RoundedRatio<E>(num * Prefix(u), Prefix(t) * den, scale);
  }

  void Fill(E* const* out) {
    ReadyValuers();
    for (Copy& copy : valuers) {
      for (int i = 0; i < rows; ++i) Update(copy, i);
      Settle(copy);
    }
    std::vector<bool> stepped(static_cast<std::size_t>(cols), false), pivot(static_cast<std::size_t>(cols), false);
    for (const int s : forward) stepped[static_cast<std::size_t>(s)] = true;
    for (const int d : backward) pivot[static_cast<std::size_t>(d)] = true;
    // The backward pivots, rising: prefixes of them are the pivots'
    // prefixes (the last diagonal pivot after all the forward ones).
    std::vector<int> rising(backward.rbegin(), backward.rend());
    auto pivotsBefore = [&](int column) {
      return static_cast<std::size_t>(std::lower_bound(rising.begin(), rising.end(), column) - rising.begin());
    };
    const bool diagonal = !backward.empty();
    auto asForward = [&](int i, int k) {
      const std::size_t t = StepsBefore(std::min(i, k + 1));
      return RoundedRatio<E>(Numerator(i, k, t), Prefix(t), Scaling(i, k));
    };
    for (int i = 0; i < rows; ++i)
      for (int k = 0; k < cols; ++k) {
        E& cell = out[i][k];
        const bool pivotRow = pivot[static_cast<std::size_t>(i)], pivotColumn = pivot[static_cast<std::size_t>(k)];
        if (k < i) {
          // Left of the diagonal the forward pass cleared the pivots'
          // columns and left the others as they were.
          cell = stepped[static_cast<std::size_t>(k)] ? E(0.0) : asForward(i, k);
        } else if (!diagonal || (pivotRow && k == i)) {
          cell = asForward(i, k);
        } else if (pivotColumn) {
          cell = E(0.0);  // cleared by the backward pass
        } else if (!pivotRow) {
          // A row without a pivot: cleared in the columns of all the
          // pivots left of k.
          const std::size_t q = pivotsBefore(k);
          cell = RoundedRatio<E>(Numerator(i, k, q), Prefix(q), Scaling(i, k));
        } else {
          // The pivot times row i of the solution for column k over the
          // pivots' rows and columns left of k: (cell / pivot) times the
          // first q pivots' product is a minor, and the pivot is the
          // ratio of two products of pivots.
          const std::size_t q = pivotsBefore(k), a = pivotsBefore(i);
          const Whole minor = Rebuild([&](const Copy& copy) {
            const R cell = copy.rows[static_cast<std::size_t>(i)][k];
            return Times(copy.f, Times(copy.f, cell, copy.inverses[static_cast<std::size_t>(i)]), copy.prefix[q]);
          });
          cell = RoundedRatio<E>(Prefix(a + 1) * minor, Prefix(a) * Prefix(q), Scaling(i, k));
        }
      }
  }

  const E* const* source;
  int rows, cols;
  bool whole, values;
  std::vector<int> rowScale, colScale;  // by source row and column
  std::vector<int> order;               // row i holds the source's row order[i]
  // The exchanges (i, k), forward steps (i, kForward) and backward steps
  // (d, kBackward) made so far; the columns of the forward steps, and the
  // backward pivots.
  std::vector<std::pair<int, int>> steps;
  std::vector<int> forward, backward;
  std::vector<Copy> deciders, valuers;
  std::size_t nextPrime = 0, needed = 0;
  std::optional<Remainders> remainders;
  std::vector<U64> residues;
  std::map<std::size_t, Whole> prefixes;
};

template <class E>
ExactElimination<E>::ExactElimination(const E* const* source, int rows, int cols, Cells cells, bool values)
    : state_(std::make_unique<State>(source, rows, cols, cells, values)) {}

template <class E>
ExactElimination<E>::~ExactElimination() = default;

template <class E>
void ExactElimination<E>::Exchange(int i, int k) {
  state_->steps.emplace_back(i, k);
  std::swap(state_->order[static_cast<std::size_t>(i)], state_->order[static_cast<std::size_t>(k)]);
}

template <class E>
void ExactElimination<E>::Step(int i) {
  state_->steps.emplace_back(i, kForward);
  state_->forward.push_back(i);
}

template <class E>
void ExactElimination<E>::BackStep(int d) {
  state_->steps.emplace_back(d, kBackward);
  state_->backward.push_back(d);
}

template <class E>
std::optional<bool> ExactElimination<E>::IsZero(int i, int j) {
  return state_->IsZero(i, j);
}

template <class E>
bool ExactElimination<E>::HasValues() const {
  return state_->rows <= kExactOrder && state_->cols <= kExactOrder;
}

template <class E>
void ExactElimination<E>::TakeValues() {
  state_->values = true;
}

template <class E>
E ExactElimination<E>::Value(int i, int j) {
  return state_->Value(i, j);
}

template <class E>
E ExactElimination<E>::Factor(int target, int pivot) {
  return state_->Factor(target, pivot);
}

template <class E>
void ExactElimination<E>::Fill(E* const* cells) {
  state_->Fill(cells);
}

#define VX_EXACT_ELIMINATION(E)                                  \
  template Cells CellsOf(const E* const*, int, int);             \
  template class ExactElimination<E>;
VX_EXACT_ELIMINATION(double)
VX_EXACT_ELIMINATION(Complex)
#undef VX_EXACT_ELIMINATION

}  // namespace vx::exact
