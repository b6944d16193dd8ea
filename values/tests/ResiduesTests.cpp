// Arithmetic modulo a prime in (2^61, 2^62) and the modular elimination of
// the exact paths, against 128-bit remainders: edge residues, sums of the
// largest products, and determinants of real and Gaussian residues.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "values/Residues.h"

namespace {

using vx::exact::Gaussian;
using vx::exact::Modulus;
using vx::exact::U128;
using vx::exact::U64;

// The ends of the range: the least prime above 2^61 and the largest below
// 2^62 (both 3 modulo 4), and an odd number between them that is no prime
// (the primality test reduces such candidates too).
constexpr U64 kLowPrime = (U64{1} << 61) + 15, kHighPrime = (U64{1} << 62) - 57;
constexpr U64 kModuli[] = {kLowPrime, kHighPrime, (U64{1} << 61) + 1};

U64 MulRef(U64 a, U64 b, U64 p) { return static_cast<U64>(static_cast<U128>(a) * b % p); }

std::vector<U64> EdgeResidues(U64 p) {
  std::vector<U64> values = {0, 1, 2, 3, (U64{1} << 53) - 1, U64{1} << 60, p / 2, p / 2 + 1, p - 2, p - 1};
  std::mt19937_64 gen(p);
  for (int k = 0; k < 20; ++k) values.push_back(gen() % p);
  return values;
}

TEST(ResiduesTest, TheOperationsAgreeWithWideRemainders) {
  for (const U64 p : kModuli) {
    SCOPED_TRACE(p);
    const Modulus f(p);
    const std::vector<U64> values = EdgeResidues(p);
    for (const U64 a : values) {
      for (const U64 b : values) {
        ASSERT_EQ(f.Mul(a, b), MulRef(a, b, p)) << a << " * " << b;
        ASSERT_EQ(f.Add(a, b), static_cast<U64>((static_cast<U128>(a) + b) % p)) << a << " + " << b;
        ASSERT_EQ(f.Sub(a, b), static_cast<U64>((static_cast<U128>(a) + p - b) % p)) << a << " - " << b;
      }
      ASSERT_EQ(f.Reduced(a + p), a);
    }
    // Whole numbers of either sign, and 128-bit values up to the largest.
    for (const std::int64_t v : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{1} - (std::int64_t{1} << 53),
                                 (std::int64_t{1} << 53) - 1, std::int64_t{INT64_MAX}, -std::int64_t{INT64_MAX}}) {
      const U64 size = v < 0 ? U64{0} - static_cast<U64>(v) : static_cast<U64>(v);
      ASSERT_EQ(f.Of(v), v < 0 ? (p - size % p) % p : size % p) << v;
    }
    const U128 all = ~U128{0}, square = static_cast<U128>(p - 1) * (p - 1);
    for (const U128 x : {U128{0}, U128{p}, all, all - 1, square, 15 * square + p - 1, static_cast<U128>(p) * p,
                         (static_cast<U128>(p) << 64) - 1}) {
      ASSERT_EQ(f.Of(x), static_cast<U64>(x % p));
    }
    if (p % 4 == 3) {
      for (const U64 a : values)
        if (a != 0) {
          ASSERT_EQ(f.Mul(a, f.Inverse(a)), 1u) << a;
        }
    }
  }
}

// Primes for which Barrett's quotient estimate of a product near p^2 can lie
// 2 below the true quotient, so that the product needs both of its final
// subtractions: near 2^62, with 2^124 mod p near p (m = floor(2^124 / p)
// then falls short of 2^124 / p by almost 1). Found with Python's integers,
// scanning the primes below 2^62 with 2^124 mod p > 31 p / 32 and drawing
// products a b with a, b in the top 64th below p until x - q p >= 2 p
// (4539411028293574943 was found so before). Each row holds such a pair.
TEST(ResiduesTest, ProductsThatNeedBothSubtractions) {
  struct Row {
    U64 p, a, b;
  };
  for (const Row& r : {Row{4539411028293574943u, 4458669447144879846u, 4441124078358640879u},
                       Row{4539411028293574943u, 4436785050145842677u, 4458076987526410471u},
                       Row{4611686016313724869u, 4598592776323290429u, 4596065874997196387u},
                       Row{4611686016313724857u, 4603927388225999338u, 4599462873846748204u},
                       Row{4611686016313724773u, 4543051816471235119u, 4593495729536608194u}}) {
    SCOPED_TRACE(r.p);
    const Modulus f(r.p);
    EXPECT_EQ(f.Mul(r.a, r.b), MulRef(r.a, r.b, r.p)) << r.a << " * " << r.b;
    EXPECT_EQ(f.Mul(r.b, r.a), MulRef(r.a, r.b, r.p));
    // And the products around the pair's, where the estimate is as short.
    std::mt19937_64 gen(r.a);
    for (int k = 0; k < 2000; ++k) {
      const U64 a = r.p - 1 - gen() % (r.p >> 6), b = r.p - 1 - gen() % (r.p >> 6);
      ASSERT_EQ(f.Mul(a, b), MulRef(a, b, r.p)) << a << " * " << b;
    }
  }
}

// Adds w times u's cells `times` times, as many at once as there is room
// for.
template <class R>
void AddTimes(vx::exact::RowSums<R>& sums, R w, const R* u, int times) {
  while (times > 0) {
    const int group = std::min(sums.Room(0), times);
    sums.Take(group);
    const std::vector<R> ws(static_cast<std::size_t>(group), w);
    const std::vector<const R*> us(static_cast<std::size_t>(group), u);
    sums.Add(ws.data(), us.data(), group, 0);
    times -= group;
  }
}

// Sums that take the largest products again and again (p - 1 times p - 1,
// both parts of a Gaussian product) keep their values through the
// narrowings made to keep them within 128 bits.
TEST(ResiduesTest, SumsOfTheLargestProducts) {
  for (const U64 p : {kLowPrime, kHighPrime}) {
    SCOPED_TRACE(p);
    const Modulus f(p);
    constexpr int kWidth = 5, kAdds = 70;
    const std::vector<U64> real(kWidth, p - 1);
    vx::exact::RowSums<U64> sums(f);
    sums.Load(real.data(), 0, kWidth);
    AddTimes(sums, p - 1, real.data(), kAdds);
    // (p - 1) + kAdds (p - 1)^2 = kAdds - 1 modulo p.
    for (int c = 0; c < kWidth; ++c) EXPECT_EQ(sums.Value(c), U64{kAdds - 1}) << c;

    // (p - 1)(1 + i) times itself is 2i: each Add adds 2i (minus 1 minus i
    // for the row's value).
    const std::vector<Gaussian> gaussian(kWidth, Gaussian{p - 1, p - 1});
    vx::exact::RowSums<Gaussian> complexSums(f);
    complexSums.Load(gaussian.data(), 0, kWidth);
    AddTimes(complexSums, Gaussian{p - 1, p - 1}, gaussian.data(), kAdds);
    for (int c = 0; c < kWidth; ++c) {
      EXPECT_EQ(complexSums.Value(c).re, p - 1);
      EXPECT_EQ(complexSums.Value(c).im, (p - 1 + 2 * kAdds) % p);
    }
  }
}

// ---------------------------------------------------------------- elimination

// The determinant by the plain elimination with 128-bit remainders
// (Gaussian cells: pairs), the first pivot other than 0 in each column.
struct Wide {
  U64 p;
  Gaussian Mul(Gaussian a, Gaussian b) const {
    return {(MulRef(a.re, b.re, p) + p - MulRef(a.im, b.im, p)) % p,
            (MulRef(a.re, b.im, p) + MulRef(a.im, b.re, p)) % p};
  }
  Gaussian Sub(Gaussian a, Gaussian b) const { return {(a.re + p - b.re) % p, (a.im + p - b.im) % p}; }
  Gaussian Pow(Gaussian a, U128 e) const {
    Gaussian r{1, 0};
    for (; e != 0; e >>= 1) {
      if (e & 1) r = Mul(r, a);
      a = Mul(a, a);
    }
    return r;
  }
  // a^(p^2 - 2) in the field of p^2 elements.
  Gaussian Inverse(Gaussian a) const { return Pow(a, static_cast<U128>(p) * p - 2); }
};

Gaussian Determinant(const Wide& w, std::vector<std::vector<Gaussian>> a) {
  const int n = static_cast<int>(a.size());
  Gaussian det{1, 0};
  for (int k = 0; k < n; ++k) {
    int r = k;
    while (r < n && a[r][k].re == 0 && a[r][k].im == 0) ++r;
    if (r == n) return {0, 0};
    if (r != k) {
      std::swap(a[r], a[k]);
      det = w.Sub({0, 0}, det);
    }
    det = w.Mul(det, a[k][k]);
    const Gaussian inverse = w.Inverse(a[k][k]);
    for (int i = k + 1; i < n; ++i) {
      const Gaussian factor = w.Mul(a[i][k], inverse);
      for (int j = k; j < n; ++j) a[i][j] = w.Sub(a[i][j], w.Mul(factor, a[k][j]));
    }
  }
  return det;
}

// Random residues (near p in size or small) of order 3 or more, with an
// exchange forced: the first column starts 0, 0, 1; for the singular ones
// the last row is the sum of the first two.
std::vector<std::vector<Gaussian>> RandomCells(U64 p, int n, bool complex, bool singular, unsigned seed) {
  std::mt19937_64 gen(seed);
  auto draw = [&] { return gen() % 3 == 0 ? gen() % 5 : p - 1 - gen() % (p / 4); };
  std::vector<std::vector<Gaussian>> a(static_cast<std::size_t>(n), std::vector<Gaussian>(static_cast<std::size_t>(n)));
  for (auto& row : a)
    for (Gaussian& x : row) x = {draw(), complex ? draw() : 0};
  a[0][0] = a[1][0] = {0, 0};
  a[2][0] = {1, 0};
  if (singular)
    for (int j = 0; j < n; ++j) a[n - 1][j] = {(a[0][j].re + a[1][j].re) % p, (a[0][j].im + a[1][j].im) % p};
  return a;
}

TEST(ResiduesTest, ForwardEliminationGivesTheDeterminant) {
  for (const U64 p : {kLowPrime, kHighPrime})
    for (const int n : {3, 7, 40})
      for (const bool singular : {false, true}) {
        SCOPED_TRACE(testing::Message() << p << " order " << n << (singular ? " singular" : ""));
        const Modulus f(p);
        const Wide wide{p};
        const auto cells = RandomCells(p, n, false, singular, static_cast<unsigned>(n));
        std::vector<U64> real;
        for (const auto& row : cells)
          for (const Gaussian& x : row) real.push_back(x.re);
        std::vector<U64*> rows;
        for (int i = 0; i < n; ++i) rows.push_back(real.data() + static_cast<std::size_t>(i) * n);
        std::vector<vx::exact::PivotStep<U64>> steps;
        EXPECT_EQ(vx::exact::ForwardElimination(f, rows, n, steps), Determinant(wide, cells).re);

        const auto complexCells = RandomCells(p, n, true, singular, static_cast<unsigned>(n) + 100);
        std::vector<Gaussian> flat;
        for (const auto& row : complexCells) flat.insert(flat.end(), row.begin(), row.end());
        std::vector<Gaussian*> complexRows;
        for (int i = 0; i < n; ++i) complexRows.push_back(flat.data() + static_cast<std::size_t>(i) * n);
        std::vector<vx::exact::PivotStep<Gaussian>> complexSteps;
        const Gaussian det = vx::exact::ForwardElimination(f, complexRows, n, complexSteps);
        const Gaussian want = Determinant(wide, complexCells);
        EXPECT_EQ(det.re, want.re);
        EXPECT_EQ(det.im, want.im);
        EXPECT_EQ(singular, want.re == 0 && want.im == 0);
      }
}

}  // namespace
