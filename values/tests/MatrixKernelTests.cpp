// The blocked determinant, inverse and product of real and complex
// matrices against the plain loops they replace (the product of the pivots
// carried with an exponent of its own): the same values bit for bit, the
// same faults, over sizes on both sides of the panel and strip
// widths, with zero columns, equal rows, huge and non-finite cells, under
// masked and unmasked faults and every rounding mode, with every kernel
// the processor runs on one thread, two and all of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/CheckedComplex.h"
#include "platform/FloatControl.h"
#include "values/Kernels.h"
#include "values/ExactWhole.h"
#include "values/Matrix.h"
#include "values/tests/MatrixTestSupport.h"

namespace {

// ---------------------------------------------------------------- the plain loops

struct Raw {
  static double Sub(double a, double b) { return a - b; }
  static double Mul(double a, double b) { return a * b; }
  static double Div(double a, double b) { return a / b; }
  static Complex Sub(Complex a, Complex b) { return vx::CSubUnchecked(a, b); }
  static Complex Mul(Complex a, Complex b) { return vx::CMulUnchecked(a, b); }
  static Complex Div(Complex a, Complex b) { return vx::CDivUnchecked(a, b); }
};
struct Checked {
  static double Sub(double a, double b) { return vx::FSub(a, b); }
  static double Mul(double a, double b) { return vx::FMul(a, b); }
  static double Div(double a, double b) { return vx::FDiv(a, b); }
  static Complex Sub(Complex a, Complex b) { return vx::CSub(a, b); }
  static Complex Mul(Complex a, Complex b) { return vx::CMul(a, b); }
  static Complex Div(Complex a, Complex b) { return vx::CDiv(a, b); }
};

double Magnitude(double x) { return std::fabs(x); }
double Magnitude(Complex z) { return std::abs(z); }
bool Finite(double x) { return std::isfinite(x); }
bool Finite(Complex z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }

template <class E>
using Rows = std::vector<std::vector<E>>;

template <class E>
Rows<E> RowsOf(const Matrix<E>& m) {
  Rows<E> r(static_cast<std::size_t>(m.rows));
  for (int i = 0; i < m.rows; ++i) r[static_cast<std::size_t>(i)].assign(m.table[i], m.table[i] + m.cols);
  return r;
}

template <class E>
bool AllFinite(const Rows<E>& a) {
  for (const auto& row : a)
    for (const E& x : row)
      if (!Finite(x)) return false;
  return true;
}

template <class E>
int Pivot(const Rows<E>& a, int n, int k) {
  int p = k;
  double best = Magnitude(a[k][k]);
  for (int i = k + 1; i < n; ++i)
    if (Magnitude(a[i][k]) > best) best = Magnitude(a[i][k]), p = i;
  return p;
}

// The product of the pivots: a mantissa with its larger part in [1, 2),
// each pivot brought there too before their product is rounded, and an
// exponent of its own. Pivots that are 0 or not finite are multiplied in
// as they are.
template <class E>
struct Product {
  E m = E(1.0);
  long e = 0;
  static int Exponent(E x) { return std::ilogb(std::max(std::fabs(std::real(x)), std::fabs(std::imag(x)))); }
  static E Scaled(E x, int k) {
    if constexpr (std::is_same_v<E, Complex>)
      return Complex(std::ldexp(x.real(), k), std::ldexp(x.imag(), k));
    else
      return std::ldexp(x, k);
  }
  template <class Ops>
  void Times(E p) {
    if (!Finite(m) || !Finite(p) || Magnitude(m) == 0 || Magnitude(p) == 0) {
      m = Ops::Mul(m, p);
      return;
    }
    const int km = Exponent(m), kp = Exponent(p);
    m = Ops::Mul(Scaled(m, -km), Scaled(p, -kp));
    e += km + kp;
  }
  Product Negated() const { return {-m, e}; }
  // The size, in the range of long double.
  long double Size() const { return std::ldexp(static_cast<long double>(Magnitude(m)), static_cast<int>(e)); }
  // The value, each part rounded once; "fault 2" where it overflows and the
  // fault is unmasked.
  E Value() const {
    const E v = Finite(m) ? Scaled(m, static_cast<int>(e)) : m;
    if (Finite(m) && !Finite(v) && (vx::GetExceptionMask() & vx::FpOverflow) == 0)
      throw FloatingPointFault{FloatingPointFault::Overflow};
    return v;
  }
};

template <class Ops, class E>
Product<E> Lu(Rows<E>& a) {
  const int n = static_cast<int>(a.size());
  Product<E> det;
  bool negate = false;
  for (int k = 0; k < n; ++k) {
    const int p = Pivot(a, n, k);
    if (Magnitude(a[p][k]) == 0.0) return {E(0.0), 0};
    if (p != k) std::swap(a[p], a[k]), negate = !negate;
    const E pivot = a[k][k];
    det.template Times<Ops>(pivot);
    for (int i = k + 1; i < n; ++i) {
      const E f = Ops::Div(a[i][k], pivot);
      a[i][k] = f;
      for (int j = k + 1; j < n; ++j) a[i][j] = Ops::Sub(a[i][j], Ops::Mul(f, a[k][j]));
    }
  }
  return negate ? det.Negated() : det;
}

template <class Ops, class E>
Product<E> Jordan(Rows<E>& a) {
  const int n = static_cast<int>(a.size());
  std::vector<int> exchanged(static_cast<std::size_t>(n));
  Product<E> det;
  bool negate = false, singular = false;
  for (int k = 0; k < n; ++k) {
    const int p = Pivot(a, n, k);
    singular = singular || Magnitude(a[p][k]) == 0.0;
    exchanged[static_cast<std::size_t>(k)] = p;
    if (p != k) std::swap(a[p], a[k]), negate = !negate;
    const E pivot = a[k][k];
    det.template Times<Ops>(pivot);
    for (int i = 0; i < n; ++i) {
      if (i == k) continue;
      const E f = Ops::Div(a[i][k], pivot);
      for (int j = 0; j < n; ++j) a[i][j] = Ops::Sub(a[i][j], Ops::Mul(f, a[k][j]));
      a[i][k] = -f;
    }
    for (int j = 0; j < n; ++j) a[k][j] = Ops::Div(a[k][j], pivot);
    a[k][k] = Ops::Div(E(1.0), pivot);
  }
  for (int k = n - 1; k >= 0; --k)
    for (int i = 0; i < n; ++i) std::swap(a[i][k], a[i][exchanged[static_cast<std::size_t>(k)]]);
  if (singular) return {E(0.0), 0};
  return negate ? det.Negated() : det;
}

double CheckedAdd(double a, double b) { return vx::FAdd(a, b); }
Complex CheckedAdd(Complex a, Complex b) { return vx::CAdd(a, b); }

bool Unmasked() {
  constexpr std::uint8_t kFaults = vx::FpInvalid | vx::FpZeroDivide | vx::FpOverflow;
  return (vx::GetExceptionMask() & kFaults) != kFaults;
}

// ---------------------------------------------------------------- outcomes

// The bits of a value; every NaN alike (the compiler may take either operand
// of a sum or product first, which decides a NaN's sign and payload, and
// the program shows every NaN as "NAN").
std::string Text(double x) {
  if (std::isnan(x)) return "NaN ";
  return std::to_string(std::bit_cast<std::uint64_t>(x)) + " ";
}
std::string Text(Complex z) { return Text(z.real()) + Text(z.imag()); }

template <class E>
std::string Text(const Rows<E>& a) {
  std::string s;
  for (const auto& row : a)
    for (const E& x : row) s += Text(x);
  return s;
}

template <class F>
std::string Outcome(F f) {
  try {
    return f();
  } catch (const FloatingPointFault& fault) {
    return "fault " + std::to_string(fault.kind);
  } catch (const AException& e) {
    return e.message;
  }
}

template <class E>
std::string PlainDeterminant(const Matrix<E>& m) {
  Rows<E> w = RowsOf(m);
  const Product<E> det = Lu<Raw>(w);
  if ((Finite(det.m) && AllFinite(w)) || !Unmasked()) return Text(det.Value());
  w = RowsOf(m);
  return Text(Lu<Checked>(w).Value());
}

template <class E>
std::string PlainInverse(const Matrix<E>& m) {
  Rows<E> w = RowsOf(m);
  const Product<E> det = Jordan<Raw>(w);
  if (det.Size() < ComparisonTolerance)
    throw AException("Обратная матрица не существует, т.к. определитель исходной равен нулю");
  if (!(Finite(det.m) && AllFinite(w)) && Unmasked()) {
    w = RowsOf(m);
    Jordan<Checked>(w);
  }
  return Text(w);
}

template <class E>
std::string PlainProduct(const Matrix<E>& a, const Matrix<E>& b) {
  Rows<E> c(static_cast<std::size_t>(a.rows), std::vector<E>(static_cast<std::size_t>(b.cols)));
  for (int i = 0; i < a.rows; ++i)
    for (int j = 0; j < b.cols; ++j) {
      E sum = E(0.0);
      for (int k = 0; k < a.cols; ++k) sum = sum + Raw::Mul(a.table[i][k], b.table[k][j]);
      c[i][j] = sum;
    }
  if (AllFinite(c) || !Unmasked()) return Text(c);
  for (int i = 0; i < a.rows; ++i)
    for (int j = 0; j < b.cols; ++j) {
      E sum = E(0.0);
      for (int k = 0; k < a.cols; ++k) sum = CheckedAdd(sum, Checked::Mul(a.table[i][k], b.table[k][j]));
      c[i][j] = sum;
    }
  return Text(c);
}

// ---------------------------------------------------------------- matrices

template <class E>
E Random(std::mt19937_64& gen) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  if constexpr (std::is_same_v<E, Complex>)
    return Complex(u(gen), u(gen));
  else
    return u(gen);
}

// Integers is a regular matrix of whole numbers: a singular one is decided
// exactly (determinant 0, no inverse), which the plain loops do not model.
enum class Kind { Plain, ZeroColumn, EqualRows, Huge, NotFinite, Integers };

// Whether the determinant of a square matrix of whole numbers (real parts)
// is nonzero modulo 2^31 - 1, which proves it regular.
template <class E>
bool RegularModPrime(const Matrix<E>& m) {
  constexpr std::int64_t kPrime = 2147483647;
  const int n = m.rows;
  std::vector<std::vector<std::int64_t>> a(static_cast<std::size_t>(n), std::vector<std::int64_t>(n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) a[i][j] = (static_cast<std::int64_t>(std::real(m.table[i][j])) + kPrime) % kPrime;
  auto power = [&](std::int64_t x, std::int64_t e) {
    std::int64_t r = 1;
    for (; e > 0; e >>= 1, x = x * x % kPrime)
      if (e & 1) r = r * x % kPrime;
    return r;
  };
  for (int k = 0; k < n; ++k) {
    int p = k;
    while (p < n && a[p][k] == 0) ++p;
    if (p == n) return false;
    std::swap(a[p], a[k]);
    const std::int64_t inverse = power(a[k][k], kPrime - 2);
    for (int i = k + 1; i < n; ++i) {
      const std::int64_t f = a[i][k] * inverse % kPrime;
      for (int j = k; j < n; ++j) a[i][j] = ((a[i][j] - f * a[k][j]) % kPrime + kPrime) % kPrime;
    }
  }
  return true;
}

template <class E>
Matrix<E> Make(int rows, int cols, Kind kind, std::mt19937_64& gen) {
  Matrix<E> m(rows, cols);
  do {
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < cols; ++j)
        m.table[i][j] = kind == Kind::Integers ? E(static_cast<double>(gen() % 7) - 3.0) : Random<E>(gen);
  } while (kind == Kind::Integers && rows == cols && !RegularModPrime(m));
  if (rows == 0 || cols == 0) return m;
  const int r = static_cast<int>(gen() % static_cast<unsigned>(rows));
  const int c = static_cast<int>(gen() % static_cast<unsigned>(cols));
  switch (kind) {
    case Kind::ZeroColumn:
      for (int i = 0; i < rows; ++i) m.table[i][c] = E(0.0);
      break;
    case Kind::EqualRows:
      if (rows > 1) std::copy(m.table[r], m.table[r] + cols, m.table[(r + 1) % rows]);
      break;
    case Kind::Huge:
      for (int j = 0; j < cols; ++j) m.table[r][j] = m.table[r][j] * E(1e300);
      break;
    case Kind::NotFinite:
      m.table[r][c] = E(gen() % 2 ? std::numeric_limits<double>::infinity()
                                  : std::numeric_limits<double>::quiet_NaN());
      break;
    default:
      break;
  }
  return m;
}

// Equal texts, or where they part.
::testing::AssertionResult Same(const std::string& got, const std::string& want) {
  if (got == want) return ::testing::AssertionSuccess();
  std::size_t k = 0;
  while (k < got.size() && k < want.size() && got[k] == want[k]) ++k;
  const std::size_t from = k < 40 ? 0 : k - 40;
  return ::testing::AssertionFailure() << "at character " << k << ": got ..." << got.substr(from, 120)
                                       << ", plain loop ..." << want.substr(from, 120);
}

// Every kernel this processor runs, on one thread, two and all of them.
struct Setting {
  vx::kernels::Isa isa;
  int threads;
};

std::vector<Setting> Settings() {
  using vx::kernels::Isa;
  vx::kernels::SetThreadCount(0);
  const int cores = vx::kernels::ThreadCount();
  std::vector<Setting> settings;
  for (const Isa isa : {Isa::Sse2, Isa::Avx2, Isa::Avx512})
    if (vx::kernels::Supported(isa))
      for (const int threads : {1, 2, cores}) settings.push_back({isa, threads});
  return settings;
}

std::string Describe(const Setting& s) {
  return std::string(vx::kernels::IsaName(s.isa)) + " on " + std::to_string(s.threads) + " threads";
}

// Runs the kernels as a setting says, small operations spread over the
// threads too; puts the defaults back at the end.
class KernelChoice {
 public:
  KernelChoice() : isa_(vx::kernels::ActiveIsa()), serial_(vx::kernels::SerialProducts()) {}
  ~KernelChoice() {
    vx::kernels::UseIsa(isa_);
    vx::kernels::SetThreadCount(0);
    vx::kernels::SetSerialProducts(serial_);
  }
  void Use(const Setting& s) {
    vx::kernels::UseIsa(s.isa);
    ASSERT_EQ(vx::kernels::ActiveIsa(), s.isa);
    vx::kernels::SetThreadCount(s.threads);
    vx::kernels::SetSerialProducts(0);
  }

 private:
  vx::kernels::Isa isa_;
  double serial_;
};

// Each case's plain outcomes once, then every setting's against them, under
// every rounding mode, with faults masked and unmasked.
template <class E>
void CompareAll() {
  std::mt19937_64 gen(11);
  // Both sides of the expansion's order, of one panel and of two (the next
  // panel eliminated beside the rest of the update), and real cells on
  // enough panels for several slices of columns beside it; complex cells,
  // four times the work each, on fewer.
  const std::vector<int> sizes =
      std::is_same_v<E, Complex> ? std::vector<int>{7, 33, 65} : std::vector<int>{7, 8, 31, 33, 37, 65, 130};
  const Kind kinds[] = {Kind::Plain, Kind::ZeroColumn, Kind::EqualRows,
                        Kind::Huge, Kind::NotFinite, Kind::Integers};
  const std::vector<Setting> settings = Settings();
  KernelChoice choice;
  for (std::uint8_t rounding = 0; rounding < 4; ++rounding) {
    vx::SetRoundingControl(rounding);
    for (const std::uint8_t mask : {std::uint8_t{0x3F}, std::uint8_t{0x32}}) {
      vx::SetExceptionMask(mask);
      for (const int n : sizes)
        for (const Kind kind : kinds) {
          const Matrix<E> m = Make<E>(n, n, kind, gen);
          const Matrix<E> b = Make<E>(n, n + static_cast<int>(gen() % 9), kind, gen);
          const std::string at = "n " + std::to_string(n) + " kind " + std::to_string(int(kind)) +
                                 " mask " + std::to_string(mask) + " rounding " + std::to_string(rounding);
          const std::string det = Outcome([&] { return PlainDeterminant(m); });
          const std::string inverse = Outcome([&] { return PlainInverse(m); });
          const std::string product = Outcome([&] { return PlainProduct(m, b); });
          // Whole numbers up to the exact order take no floating-point
          // loop: their values are exact.
          const bool exact = kind == Kind::Integers && n <= vx::exact::kExactOrder;
          for (const Setting& setting : settings) {
            choice.Use(setting);
            if (!exact) {
              EXPECT_TRUE(Same(Outcome([&] { return Text(m.Determinant()); }), det))
                  << "determinant " << at << ", " << Describe(setting);
              EXPECT_TRUE(Same(Outcome([&] { return Text(RowsOf(m.Inverse(ComparisonTolerance))); }), inverse))
                  << "inverse " << at << ", " << Describe(setting);
            }
            EXPECT_TRUE(Same(Outcome([&] { return Text(RowsOf(m * b)); }), product))
                << "product " << at << ", " << Describe(setting);
          }
        }
    }
  }
}

using MatrixKernelTest = MatrixTest;

TEST_F(MatrixKernelTest, TheWidestKernelTheProcessorRunsIsTheDefault) {
  using vx::kernels::Isa;
  const Isa widest = vx::kernels::Supported(Isa::Avx512) ? Isa::Avx512
                     : vx::kernels::Supported(Isa::Avx2) ? Isa::Avx2
                                                         : Isa::Sse2;
  EXPECT_EQ(vx::kernels::ActiveIsa(), widest);
}

TEST_F(MatrixKernelTest, RealResultsAreThePlainLoopsBitForBit) { CompareAll<double>(); }
TEST_F(MatrixKernelTest, ComplexResultsAreThePlainLoopsBitForBit) { CompareAll<Complex>(); }

TEST_F(MatrixKernelTest, ProductsOfEveryShape) {
  std::mt19937_64 gen(5);
  KernelChoice choice;
  for (const Setting& setting : Settings()) {
    choice.Use(setting);
    for (int r = 0; r <= 9; ++r)
      for (int k = 0; k <= 9; k += 3)
        for (int c = 0; c <= 9; ++c) {
          const Matrix<double> a = Make<double>(r, k, Kind::Plain, gen), b = Make<double>(k, c, Kind::Plain, gen);
          ASSERT_TRUE(Same(Text(RowsOf(a * b)), PlainProduct(a, b))) << r << " " << k << " " << c << ", " << Describe(setting);
        }
    // Deeper than one pass over the columns, wider than one chunk of them.
    const Matrix<double> a = Make<double>(5, 600, Kind::Plain, gen), b = Make<double>(600, 7, Kind::Plain, gen);
    EXPECT_TRUE(Same(Text(RowsOf(a * b)), PlainProduct(a, b))) << Describe(setting);
    const Matrix<Complex> p = Make<Complex>(19, 300, Kind::Plain, gen), q = Make<Complex>(300, 130, Kind::Plain, gen);
    EXPECT_TRUE(Same(Text(RowsOf(p * q)), PlainProduct(p, q))) << Describe(setting);
  }
}

// The row steps of the eliminations that stop before a value that is not
// finite (the bounded one and the plain one) against their plain loops, bit for bit in every rounding mode: rows of every
// length from several starts, cells of every size, and a product or
// difference that is not finite (overflow, infinity, NaN) somewhere,
// before which the kernels stop.
TEST_F(MatrixKernelTest, TheStoppingRowStepsAreThePlainLoopsBitForBit) {
  std::mt19937_64 gen(23);
  auto draw = [&] {
    const double x = std::ldexp(static_cast<double>(gen() >> 11) * 0x1p-53, static_cast<int>(gen() % 80) - 40);
    return gen() % 2 ? -x : x;
  };
  KernelChoice choice;
  for (const Setting& setting : Settings()) {
    if (setting.threads != 1) continue;
    choice.Use(setting);
    for (std::uint8_t rounding = 0; rounding < 4; ++rounding) {
      vx::SetRoundingControl(rounding);
      for (int to = 0; to <= 40; ++to)
        for (const int from : {0, 1, 5}) {
          if (from > to) continue;
          std::vector<double> target(40), source(40), bound(40), sourceBound(40);
          for (int k = 0; k < 40; ++k) {
            target[k] = draw(), source[k] = draw();
            bound[k] = std::fabs(draw()), sourceBound[k] = std::fabs(draw());
          }
          const double f = draw(), size = std::fabs(f), factor = std::fabs(draw()), unit = 0x1p-52;
          const int spoiled = static_cast<int>(gen() % 48);  // beyond the cells: none
          if (spoiled < 40) {
            switch (gen() % 3) {
              case 0:  // f times it overflows (or rounds to the largest double)
                source[spoiled] = std::ldexp(1.0, 1024 - std::ilogb(f));
                break;
              case 1: source[spoiled] = INFINITY; break;
              default: target[spoiled] = NAN; break;
            }
          }
          const std::vector<double> originalTarget = target, originalBound = bound;
          std::vector<double> wantTarget = target, wantBound = bound;
          int firstNotFinite = to;  // where a product or difference is not finite
          for (int k = from; k < to; ++k) {
            const double product = f * source[k];
            if (!std::isfinite(product) || !std::isfinite(wantTarget[k] - product))
              firstNotFinite = std::min(firstNotFinite, k);
            wantBound[k] += size * sourceBound[k] + factor * std::fabs(source[k]) +
                            unit * (std::fabs(wantTarget[k]) + 2 * std::fabs(product));
            wantTarget[k] = wantTarget[k] - product;
          }
          // Each kernel on a copy of the row; the bounds as the plain loop
          // has them, or untouched.
          for (const int which : {0, 1}) {
            std::vector<double> row = originalTarget, second = originalBound;
            int stop = 0;
            switch (which) {
              case 0:
                stop = vx::kernels::SubtractMultipleBounded(row.data(), source.data(), f, second.data(),
                                                            sourceBound.data(), size, factor, unit, from, to);
                break;
              default: stop = vx::kernels::SubtractMultipleFinite(row.data(), source.data(), f, from, to); break;
            }
            const std::vector<double>& wantSecond = which == 0 ? wantBound : originalBound;
            const std::string at = Describe(setting) + " kernel " + std::to_string(which) + " rounding " +
                                   std::to_string(rounding) + " cells [" + std::to_string(from) + ", " +
                                   std::to_string(to) + ") spoiled " + std::to_string(spoiled) + " stop " +
                                   std::to_string(stop);
            ASSERT_GE(stop, from) << at;
            ASSERT_LE(stop, to) << at;
            // Never past a value that is not finite; else whole vectors to
            // the end of the row.
            ASSERT_LE(stop, firstNotFinite) << at;
            ASSERT_GT(stop, firstNotFinite - 8) << at;
            // The cells done are the plain loop's, the others as they were.
            for (int k = 0; k < 40; ++k) {
              const bool done = k >= from && k < stop;
              ASSERT_EQ(std::bit_cast<std::uint64_t>(row[k]),
                        std::bit_cast<std::uint64_t>(done ? wantTarget[k] : originalTarget[k]))
                  << at << " cell " << k;
              ASSERT_EQ(std::bit_cast<std::uint64_t>(second[k]),
                        std::bit_cast<std::uint64_t>(done || which == 1 ? wantSecond[k] : originalBound[k]))
                  << at << " cell " << k;
            }
          }
        }
    }
  }
}

// The elimination of large matrices of decimal fractions, whose forward
// pass runs in panels, against the plain loop (which the step log takes):
// square and not, with columns skipped (a rank-deficient block) and rows
// exchanged (zeros on the diagonal), real and complex, rounding to nearest
// and upward, every kernel; and the fault of a cell that overflows.
class NoLog : public EliminationSteps<double> {
 public:
  void Exchanged(int, int) override {}
  void Subtracted(int, int, const double&) override {}
};
class NoComplexLog : public EliminationSteps<Complex> {
 public:
  void Exchanged(int, int) override {}
  void Subtracted(int, int, const Complex&) override {}
};

template <class E>
void ComparePanels() {
  std::mt19937_64 gen(31);
  KernelChoice choice;
  NoLog log;
  NoComplexLog complexLog;
  auto plain = [&](const Matrix<E>& m, bool triangular) {
    if constexpr (std::is_same_v<E, Complex>)
      return m.Eliminate(ComparisonTolerance, triangular, &complexLog);
    else
      return m.Eliminate(ComparisonTolerance, triangular, &log);
  };
  for (const Setting& setting : Settings()) {
    if (setting.threads == 2) continue;
    choice.Use(setting);
    for (const std::uint8_t rounding : {0, 2}) {
      vx::SetRoundingControl(rounding);
      for (const auto& [rows, cols] : {std::pair{100, 100}, std::pair{90, 131}, std::pair{140, 70}}) {
        Matrix<E> m(rows, cols);
        for (int i = 0; i < rows; ++i)
          for (int j = 0; j < cols; ++j) m.table[i][j] = Random<E>(gen);
        // Rows 40 ... 49 copies of row 39 scaled (a rank-deficient block),
        // zeros on the diagonal at 10 and 70.
        for (int i = 40; i < 50; ++i)
          for (int j = 0; j < cols; ++j) m.table[i][j] = m.table[39][j] * E(1.0 + 0.1 * (i - 39));
        m.table[10][10] = E(0.0);
        if (rows > 70 && cols > 70) m.table[70][70] = E(0.0);
        const std::string at = Describe(setting) + " rounding " + std::to_string(rounding) + " " +
                               std::to_string(rows) + "x" + std::to_string(cols);
        for (const bool triangular : {true, false})
          EXPECT_TRUE(Same(Text(RowsOf(m.Eliminate(ComparisonTolerance, triangular))), Text(RowsOf(plain(m, triangular)))))
              << at << (triangular ? " triangular" : " diagonal");
      }
    }
  }
  vx::SetRoundingControl(0);
  // A row that overflows in the forward pass: the fault the plain loop
  // raises, or its values where faults are masked.
  Matrix<E> m(100, 100);
  for (int i = 0; i < 100; ++i)
    for (int j = 0; j < 100; ++j) m.table[i][j] = Random<E>(gen);
  m.table[0][0] = E(1e-300);
  for (const std::uint8_t mask : {std::uint8_t{0x3F}, std::uint8_t{0x32}}) {
    vx::SetExceptionMask(mask);
    EXPECT_EQ(Outcome([&] { return Text(RowsOf(m.Eliminate(ComparisonTolerance, false))); }),
              Outcome([&] { return Text(RowsOf(plain(m, false))); }))
        << "mask " << int(mask);
  }
}

TEST_F(MatrixKernelTest, EliminationsInPanelsAreThePlainLoopBitForBit) {
  ComparePanels<double>();
  ComparePanels<Complex>();
}

// An elimination step that overflows in one cell and gives NaN in a later
// one (or the other way round) raises the first of the two faults, whatever
// the width of the vectors.
TEST_F(MatrixKernelTest, AnEliminationRaisesItsFirstFault) {
  KernelChoice choice;
  vx::SetExceptionMask(0x32);
  for (const Setting& setting : Settings()) {
    if (setting.threads != 1) continue;
    choice.Use(setting);
    for (const bool overflowFirst : {true, false}) {
      Matrix<double> m(2, 24);
      for (int j = 0; j < 24; ++j) m.table[0][j] = m.table[1][j] = 1;
      m.table[1][0] = 1e10;  // the factor
      const int overflow = overflowFirst ? 5 : 17, invalid = overflowFirst ? 17 : 5;
      m.table[0][overflow] = 1e300;
      m.table[0][invalid] = m.table[1][invalid] = INFINITY;
      FloatingPointFault::Kind kind = FloatingPointFault::ZeroDivide;
      try {
        (void)m.Eliminate(1e-300, true);
      } catch (const FloatingPointFault& fault) {
        kind = fault.kind;
      }
      EXPECT_EQ(kind, overflowFirst ? FloatingPointFault::Overflow : FloatingPointFault::Invalid)
          << Describe(setting);
    }
  }
}

}  // namespace
