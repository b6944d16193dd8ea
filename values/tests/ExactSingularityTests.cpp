// Determinants and inverses of whole-number matrices: exactly 0 and
// refused when the matrix is exactly singular, whatever rounding residue
// the floating-point computation leaves; regular ones and matrices of
// other cells keep the values they always had, bit for bit.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <complex>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <boost/multiprecision/cpp_int.hpp>

#include "platform/AException.h"
#include "platform/FloatControl.h"
#include "values/ExactSingularity.h"
#include "values/Matrix.h"
#include "values/tests/ExactReference.h"
#include "values/tests/MatrixTestSupport.h"

namespace {

constexpr const char* kSingular = "Обратная матрица не существует, т.к. определитель исходной равен нулю";

template <class E>
E Cell(double re, double im) {
  if constexpr (std::is_same_v<E, Complex>)
    return Complex(re, im);
  else
    return re;
}

double WholeDraw(std::mt19937_64& gen, int r) {
  return static_cast<double>(static_cast<int>(gen() % static_cast<std::uint64_t>(2 * r + 1)) - r);
}

// Whole numbers in [-9, 9]; fractions k / 997; whole multiples of 2^20 up
// to 2^40 in size. Complex cells draw both parts.
enum class Cells { Whole, Fractions, Large };

template <class E>
Matrix<E> Random(int n, Cells cells, std::uint64_t seed) {
  std::mt19937_64 gen(seed);
  auto draw = [&] {
    switch (cells) {
      case Cells::Whole: return WholeDraw(gen, 9);
      case Cells::Fractions: return WholeDraw(gen, 10000) / 997.0;
      case Cells::Large: return WholeDraw(gen, 1 << 20) * 1048576.0;
    }
    return 0.0;
  };
  Matrix<E> m(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double re = draw();
      m.table[i][j] = Cell<E>(re, draw());
    }
  return m;
}

// Row `target` := row a + row b.
template <class E>
Matrix<E> WithSumRow(Matrix<E> m, int target, int a, int b) {
  for (int j = 0; j < m.cols; ++j) m.table[target][j] = m.table[a][j] + m.table[b][j];
  return m;
}

// Regular and badly conditioned: large cells, the last row the sum of the
// first two plus 1 in its first cell.
template <class E>
Matrix<E> NearlySingular(int n, std::uint64_t seed) {
  Matrix<E> m = WithSumRow(Random<E>(n, Cells::Large, seed), n - 1, 0, 1);
  m.table[n - 1][0] += E(1.0);
  return m;
}

// FNV-1a over the bits of every cell, row by row (complex: real part first).
template <class E>
std::uint64_t Bits(const Matrix<E>& m) {
  std::uint64_t h = 14695981039346656037ull;
  auto add = [&](double x) {
    std::uint64_t b = std::bit_cast<std::uint64_t>(x);
    for (int k = 0; k < 8; ++k, b >>= 8) h = (h ^ (b & 0xFF)) * 1099511628211ull;
  };
  for (int i = 0; i < m.rows; ++i)
    for (int j = 0; j < m.cols; ++j) {
      if constexpr (std::is_same_v<E, Complex>) {
        add(m.table[i][j].real());
        add(m.table[i][j].imag());
      } else {
        add(m.table[i][j]);
      }
    }
  return h;
}

template <class F>
std::string Refusal(F f) {
  try {
    f();
  } catch (const AException& e) {
    return e.message;
  }
  return "accepted";
}

template <class E>
void ExpectSingular(const Matrix<E>& m, const std::string& what) {
  const E det = m.Determinant();
  EXPECT_TRUE(det == E(0.0)) << what << ": " << CellText(det);
  EXPECT_EQ(Refusal([&] { (void)m.Inverse(ComparisonTolerance); }), kSingular) << what;
}

using ExactSingularityTest = MatrixTest;

TEST_F(ExactSingularityTest, TheMatrixOfOneToSixtyFour) {
  // Rank 2; the elimination once gave the determinant 3.05e-86 and an
  // inverse with cells of 10^15.
  Matrix<double> real(8, 8);
  Matrix<Complex> complex(8, 8);
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) {
      const double k = 8 * i + j + 1;
      real.table[i][j] = k;
      complex.table[i][j] = Complex(k, 64 - k);
    }
  ExpectSingular(real, "real");
  ExpectSingular(complex, "complex");
}

// One row the sum of two others, in every order up to 12; cells -9 ... 9,
// and large cells, where even the cofactor expansion rounds.
template <class E>
void RandomSingular() {
  std::uint64_t seed = 1;
  for (int n = 3; n <= 12; ++n)
    for (int t = 0; t < 12; ++t, ++seed) {
      std::mt19937_64 rows(seed);
      const int target = static_cast<int>(rows() % n), a = (target + 1 + static_cast<int>(rows() % (n - 1))) % n;
      int b = (a + 1) % n;
      if (b == target) b = (b + 1) % n;
      const Cells cells = t % 3 == 2 ? Cells::Large : Cells::Whole;
      ExpectSingular(WithSumRow(Random<E>(n, cells, seed), target, a, b),
                     "order " + std::to_string(n) + " seed " + std::to_string(seed));
    }
}

TEST_F(ExactSingularityTest, RandomSingularRealMatricesAreRefused) { RandomSingular<double>(); }
TEST_F(ExactSingularityTest, RandomSingularComplexMatricesAreRefused) { RandomSingular<Complex>(); }

// So badly conditioned that the floating-point result may not rule a zero
// determinant out, or well conditioned: the determinants and inverses of
// whole-number matrices are computed exactly, rounded once (against
// Gauss-Jordan elimination over fractions).
template <class E>
void ExpectExactValues(const Matrix<E>& m, const std::string& what) {
  ExactCell det;
  std::vector<std::vector<ExactCell>> inverse;
  ASSERT_TRUE(ExactInverse(ToExact(m), det, inverse)) << what;
  EXPECT_EQ(m.Determinant(), Rounded<E>(det)) << what;
  const Matrix<E> x = m.Inverse(ComparisonTolerance);
  for (int i = 0; i < m.rows; ++i)
    for (int j = 0; j < m.cols; ++j)
      EXPECT_EQ(x.table[i][j], Rounded<E>(inverse[i][j])) << what << " " << i << " " << j;
}

// Regular matrices of fractions keep the determinant and the inverse they
// had before whole-number matrices were decided exactly: the bits of the
// determinant and a hash of the inverse's (Bits). Whole-number ones (cells
// 0 whole, 2 large) have their exact values.
struct Kept {
  int n;
  Complex det;
  std::uint64_t inverse;
};

const Kept kKept[] = {
    {3, 0x1.a279b71c9fb08p+5, 0x31b60bd07e4864bbull},
    {6, 0x1.a4df347b1c986p+21, 0xa1a04cab9a71c67eull},
    {7, -0x1.4af535dab844p+23, 0x585329b88933a081ull},
    {12, -0x1.28104df6572d9p+45, 0xb0855caa51452e3cull},
    {40, 0x1.3c87422385ddep+178, 0xf95e29aabeb3377bull},
};
const Kept kKeptComplex[] = {
    {3, {0x1.16b8257eeeda6p+10, -0x1.a5a88013d9106p+8}, 0x49185d6d8dbd4c5cull},
    {6, {0x1.f3b13da842603p+21, -0x1.05a5b3802dca9p+23}, 0x19f2525a103f54dbull},
    {7, {-0x1.614da52e3a564p+26, 0x1.c9c18b3b861bp+21}, 0x63e4ab5cae8bbcbdull},
    {12, {-0x1.59a741977bec2p+48, 0x1.7b1e8fce6b477p+49}, 0xf6789c006689929full},
    {40, {-0x1.00dfc2536b323p+198, 0x1.83a2ab29fc424p+197}, 0x49664a8b620eb614ull},
};

template <class E>
void ExpectKept(const Kept& k) {
  const Matrix<E> m = Random<E>(k.n, Cells::Fractions, 1000 + static_cast<std::uint64_t>(k.n));
  const E det = m.Determinant();
  const std::string at = "order " + std::to_string(k.n);
  if constexpr (std::is_same_v<E, Complex>) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(det.real()), std::bit_cast<std::uint64_t>(k.det.real())) << at;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(det.imag()), std::bit_cast<std::uint64_t>(k.det.imag())) << at;
  } else {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(det), std::bit_cast<std::uint64_t>(k.det.real())) << at;
  }
  EXPECT_EQ(Bits(m.Inverse(ComparisonTolerance)), k.inverse) << at;
}

TEST_F(ExactSingularityTest, RegularMatricesKeepTheirValues) {
  for (const Kept& k : kKept) ExpectKept<double>(k);
  for (const Kept& k : kKeptComplex) ExpectKept<Complex>(k);
  for (const Cells cells : {Cells::Whole, Cells::Large})
    for (const int n : {3, 6, 7, 12}) {
      const std::string at = "cells " + std::to_string(static_cast<int>(cells)) + " order " + std::to_string(n);
      ExpectExactValues(Random<double>(n, cells, 1000 + static_cast<std::uint64_t>(n)), at);
      ExpectExactValues(Random<Complex>(n, cells, 1000 + static_cast<std::uint64_t>(n)), at);
    }
}

// For the real 4 x 4 the expansion rules a zero determinant out; its
// inverse's cofactor (2, 0) is exactly 0: its minor's rows are two rows and
// their sum. For the others only the residues prove the matrix regular.
TEST_F(ExactSingularityTest, BadlyConditionedRegularMatricesAreComputedExactly) {
  const Matrix<double> real4 = NearlySingular<double>(4, 2004), real9 = NearlySingular<double>(9, 2009);
  ExpectExactValues(real4, "real 4");
  ExpectExactValues(real9, "real 9");
  ExpectExactValues(NearlySingular<Complex>(4, 2004), "complex 4");
  ExpectExactValues(NearlySingular<Complex>(9, 2009), "complex 9");
  EXPECT_EQ(real4.Inverse(ComparisonTolerance).table[0][2], 0.0);
  EXPECT_EQ(real4.Cofactor(2, 0), 0.0);
  // The residues tell that the 9 x 9 is regular.
  EXPECT_FALSE(vx::exact::SingularModPrimes(static_cast<const double* const*>(real9.table), 9));
  // A 3 x 3 of cells near 2^50 whose third row is the sum of the others
  // plus 1 in its first cell, whose floating-point expansion cannot tell
  // either. Its determinant is 277298568799913781840847044432,
  // 0x1.bfffffffffebcp+97 rounded (python3).
  const Matrix<double> m = Mat<double>({{0x1p50 + 3, 0x1p49 + 5, 0x1p48 + 7},
                                        {0x1p50 - 11, 0x1p47 + 13, 0x1p49 - 17},
                                        {0x1p51 - 7, 0x1p49 + 0x1p47 + 18, 0x1p49 + 0x1p48 - 10}});
  const double det = m.Determinant();
  EXPECT_EQ(det, 0x1.bfffffffffebcp+97);
  ExpectExactValues(m, "3 x 3");
}

// ---------------------------------------------------------------- Gaussian integers

// Exact determinants of complex matrices of whole parts: fraction-free
// elimination over big Gaussian integers (every quotient exact).
using Big = boost::multiprecision::cpp_int;
struct Gauss {
  Big re, im;
  bool Zero() const { return re == 0 && im == 0; }
};
Gauss operator*(const Gauss& a, const Gauss& b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
Gauss operator-(const Gauss& a, const Gauss& b) { return {a.re - b.re, a.im - b.im}; }
Gauss ExactQuotient(const Gauss& a, const Gauss& b) {
  const Gauss t = a * Gauss{b.re, -b.im};
  const Big norm = b.re * b.re + b.im * b.im;
  EXPECT_TRUE(t.re % norm == 0 && t.im % norm == 0);
  return {t.re / norm, t.im / norm};
}

Gauss ExactDeterminant(const Matrix<Complex>& m) {
  const int n = m.rows;
  std::vector<std::vector<Gauss>> a(n, std::vector<Gauss>(n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      a[i][j] = {Big(static_cast<long long>(m.table[i][j].real())), Big(static_cast<long long>(m.table[i][j].imag()))};
  Gauss previous{1, 0};
  bool negate = false;
  for (int k = 0; k < n; ++k) {
    int p = k;
    while (p < n && a[p][k].Zero()) ++p;
    if (p == n) return {0, 0};
    if (p != k) {
      std::swap(a[p], a[k]);
      negate = !negate;
    }
    for (int i = k + 1; i < n; ++i)
      for (int j = k + 1; j < n; ++j) a[i][j] = ExactQuotient(a[i][j] * a[k][k] - a[i][k] * a[k][j], previous);
    previous = a[k][k];
  }
  return negate ? Gauss{-previous.re, -previous.im} : previous;
}

// The matrix of the real or of the imaginary parts.
Matrix<Complex> Parts(const Matrix<Complex>& m, bool imaginary) {
  Matrix<Complex> parts(m.rows, m.cols);
  for (int i = 0; i < m.rows; ++i)
    for (int j = 0; j < m.cols; ++j)
      parts.table[i][j] = imaginary ? m.table[i][j].imag() : m.table[i][j].real();
  return parts;
}

Matrix<Complex> GaussMat(std::initializer_list<std::initializer_list<Complex>> rows) {
  Matrix<Complex> m(static_cast<int>(rows.size()), static_cast<int>(rows.size()));
  int i = 0;
  for (const auto& row : rows) {
    int j = 0;
    for (const Complex z : row) m.table[i][j++] = z;
    ++i;
  }
  return m;
}

// The residues of the complex determinant against the exact determinant,
// and the determinant and the inverse of the whole matrix with them.
void ExpectDecided(const Matrix<Complex>& m, const std::string& what) {
  const bool singular = ExactDeterminant(m).Zero();
  EXPECT_EQ(vx::exact::SingularModPrimes(static_cast<const Complex* const*>(m.table), m.rows), singular) << what;
  if (singular) {
    ExpectSingular(m, what);
  } else {
    EXPECT_NE(m.Determinant(), Complex(0.0)) << what;
    EXPECT_EQ(Refusal([&] { (void)m.Inverse(ComparisonTolerance); }), "accepted") << what;
  }
}

// Matrices singular over the Gaussian integers whose real parts and
// imaginary parts are each regular (a row i times another, or a sum of
// rows with Gaussian factors), and regular ones beside them: a map of i
// that does not keep products (s^2 other than -1) calls the first kind
// regular, and the determinants 1 + i and 1 - i go to 0 under i -> -1 and
// i -> 1 (s from a square g).
TEST_F(ExactSingularityTest, ComplexResiduesDecideAsTheGaussianDeterminant) {
  const Complex i(0, 1);
  const Matrix<Complex> small[] = {
      GaussMat({{1, i}, {i, -1.0}}),                                  // row 1 = i row 0
      GaussMat({{2, 1.0 + i}, {1.0 - i, 1}}),                         // 2 - (1 + i)(1 - i)
      GaussMat({{3.0 + i, 2.0 - 5.0 * i}, {-1.0 + 3.0 * i, 5.0 + 2.0 * i}}),  // row 1 = i row 0
      GaussMat({{1.0 + i}}),
      GaussMat({{1.0 - i}}),
      GaussMat({{1, i}, {1, 1}}),                                     // 1 - i
      GaussMat({{1, -i}, {1, 1}}),                                    // 1 + i
      GaussMat({{2.0 + i, 0}, {0, 2.0 - i}}),                         // 5
      GaussMat({{1, 2, i}, {i, 1, 0}, {1.0 + i, 3, i}}),              // row 2 = row 0 + row 1
      GaussMat({{1, 2, i}, {i, 1, 3}, {1.0 + 2.0 * i, 1.0 + i, 2.0 - 3.0 * i}}),  // row 2 = i row 0 + (1 - i) row 1
  };
  for (std::size_t k = 0; k < std::size(small); ++k) ExpectDecided(small[k], "matrix " + std::to_string(k));

  // Orders 2 to 9: the last row alpha row a + beta row b with alpha and beta
  // Gaussian, not real (the rest cells -9 ... 9); then the same with 1 added
  // to one cell, regular unless the exact determinant says otherwise.
  std::mt19937_64 gen(54);
  auto factor = [&] { return Complex(WholeDraw(gen, 3), 1 + static_cast<double>(gen() % 3)); };
  for (int n = 2; n <= 9; ++n) {
    Matrix<Complex> m = Random<Complex>(n, Cells::Whole, 5400 + static_cast<std::uint64_t>(n));
    const Complex alpha = factor(), beta = factor();
    const int a = static_cast<int>(gen() % (n - 1)), b = (a + 1) % (n - 1);
    for (int j = 0; j < n; ++j) m.table[n - 1][j] = alpha * m.table[a][j] + (n > 2 ? beta * m.table[b][j] : 0.0);
    const std::string what = "order " + std::to_string(n);
    ASSERT_TRUE(ExactDeterminant(m).Zero()) << what;
    EXPECT_FALSE(ExactDeterminant(Parts(m, false)).Zero()) << what;
    EXPECT_FALSE(ExactDeterminant(Parts(m, true)).Zero()) << what;
    ExpectDecided(m, what);
    m.table[n - 1][static_cast<int>(gen() % n)] += 1.0;
    ExpectDecided(m, what + ", one cell changed");
  }
}

// a^e modulo m with 128-bit products, for the test below.
std::uint64_t PowMod(std::uint64_t a, std::uint64_t e, std::uint64_t m) {
  unsigned __int128 result = 1, base = a % m;
  for (; e != 0; e >>= 1) {
    if (e & 1) result = result * base % m;
    base = base * base % m;
  }
  return static_cast<std::uint64_t>(result);
}

// The primes are three different primes in (2^61, 2^62) (Miller-Rabin with
// the twelve bases that decide every number below 3.3 10^24), 3 modulo 4
// for real cells and 1 modulo 4 for complex ones, and a determinant that
// one of them divides is no zero: a d - b c = p with every cell below 2^53.
template <class E>
void ExpectPrimes(const std::array<std::uint64_t, 3>& primes, std::uint64_t remainder) {
  for (const std::uint64_t p : primes) {
    EXPECT_GT(p, std::uint64_t{1} << 61);
    EXPECT_LT(p, std::uint64_t{1} << 62);
    EXPECT_EQ(p % 4, remainder);
    std::uint64_t d = p - 1;
    int twos = 0;
    for (; d % 2 == 0; d /= 2) ++twos;
    for (const std::uint64_t base : {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37}) {
      std::uint64_t x = PowMod(base, d, p);
      for (int r = 1; r < twos && x != 1 && x != p - 1; ++r) x = PowMod(x, 2, p);
      EXPECT_TRUE(x == 1 || x == p - 1) << p << " base " << base;
    }
    const std::uint64_t a = std::uint64_t{1} << 31, dd = p / a + 1, c = a * dd - p;
    const auto cells = {std::initializer_list<double>{static_cast<double>(a), 1},
                        std::initializer_list<double>{static_cast<double>(c), static_cast<double>(dd)}};
    const Matrix<E> m = Mat<E>(cells);
    EXPECT_FALSE(vx::exact::SingularModPrimes(static_cast<const E* const*>(m.table), 2)) << p;
  }
  EXPECT_NE(primes[0], primes[1]);
  EXPECT_NE(primes[0], primes[2]);
  EXPECT_NE(primes[1], primes[2]);
}

TEST_F(ExactSingularityTest, ThePrimesAndOneZeroResidue) {
  ExpectPrimes<double>(vx::exact::Primes(), 3);
  ExpectPrimes<Complex>(vx::exact::GaussianPrimes(), 1);
}

// The decision raises no fault and changes no setting, in every rounding
// mode: a singular matrix whose floating-point determinant overflows is
// exactly 0, while the regular one still overflows as before.
TEST_F(ExactSingularityTest, TheDecisionLeavesTheFloatingPointStateAlone) {
  const std::uint16_t word = vx::GetControlWord();
  const Matrix<double> regular = Random<double>(200, Cells::Whole, 7);
  EXPECT_EQ(WithSumRow(regular, 5, 0, 1).Determinant(), 0.0);
  EXPECT_THROW((void)regular.Determinant(), FloatingPointFault);
  EXPECT_EQ(vx::GetControlWord(), word);
  for (std::uint8_t rounding = 0; rounding < 4; ++rounding) {
    SCOPED_TRACE(int(rounding));
    vx::SetRoundingControl(rounding);
    const std::uint16_t mode = vx::GetControlWord();
    ExpectSingular(WithSumRow(Random<double>(12, Cells::Whole, 3), 11, 2, 7), "real");
    ExpectSingular(WithSumRow(Random<Complex>(12, Cells::Whole, 3), 0, 1, 2), "complex");
    for (const int n : {5, 40}) {
      const Matrix<double> m = Random<double>(n, Cells::Whole, 1000 + static_cast<std::uint64_t>(n));
      EXPECT_NE(m.Determinant(), 0.0);
      EXPECT_EQ(Refusal([&] { (void)m.Inverse(ComparisonTolerance); }), "accepted");
    }
    EXPECT_EQ(vx::GetControlWord(), mode);
  }
}

}  // namespace
