/*
 * Checks the built-in functions on integer, real and complex arguments, mostly through tables
 * whose rows pair a call with an expected value or an expected error text. Integer rows call the
 * overloads directly, while the real and complex tables turn a name into a function code and go
 * through ApplyRealBuiltin or ApplyComplexBuiltin, so they test the dispatch as well. Where no
 * short table is enough, results are compared with the standard library, with a symmetry or by
 * undoing the function. Failures come in two kinds that the tests keep apart: messages for
 * arguments outside a domain, and faults from divisions and overflows. The fault checks depend on
 * the exception mask, which is shared state, so the masked cases come after those that must throw.
 */
#include "engine/Builtins.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <string>

#include "engine/Evaluate.h"
#include "engine/tests/EngineFixture.h"
#include "platform/IntOps.h"

namespace {

using C = std::complex<double>;
using BuiltinsTest = EngineListsTest;

// The double nearest to pi, not pi itself, which is why the real sec row at kPi / 2 expects a
// large finite number.
constexpr double kPi = 3.141592653589793;
// With kLn10 this writes the logarithms expected for extreme arguments: arsh(1e155) is ln(2e155) =
// kLn2 + 155 * kLn10, about 357.59.
const double kLn2 = std::log(2.0);
const double kLn10 = std::log(10.0);
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// These texts are compared as whole strings, so a change of wording or encoding on either side
// fails the rows that use them.
const char* const kLn = "Недопустимый аргумент логарифма";
const char* const kCtg = "Недопустимый аргумент котангенса";
const char* const kArcsin = "Недопустимый аргумент арксинуса";
const char* const kArccos = "Недопустимый аргумент арккосинуса";
const char* const kCsc = "Недопустимый аргумент арккосеканса";
const char* const kCth = "Недопустимый аргумент гиперболического котангенса";
const char* const kCsch = "Недопустимый аргумент гиперболического косеканса";
const char* const kArsh = "Недопустимый аргумент гиперболического арксинуса";
const char* const kArch = "Недопустимый аргумент гиперболического арккосинуса";
const char* const kArth = "Недопустимый аргумент гиперболического арктангенса";
const char* const kArcth = "Недопустимый аргумент гиперболического арккотангенса";
const char* const kArsech = "Недопустимый аргумент гиперболического арсеканса";
const char* const kArcsch = "Недопустимый аргумент гиперболического аркосеканса";

// The code depends on the order of the name table, so tests look it up by name instead of fixing a
// number.
int Code(const char* name) { return FindFunctionByName(*FunctionNames, 35, name); }

// ---------------------------------------------------------------- integer

struct IntCase {
  // Only a label for failure output; the call itself is made by f, so the two have to be kept in
  // step by hand.
  const char* call;
  std::function<std::int32_t()> f;
  // Not compared when message is set; such rows carry 0 here.
  std::int32_t value;
  const char* message;  // expected AException text, or null
};

TEST_F(BuiltinsTest, IntegerMembers) {
  // The reciprocal rows divide after the cut, so they differ from the real functions. For sech(1),
  // ch(1) = 1.54 becomes 1 and 1/1 gives 1, although the real value is 0.65; for sech(2), 3.76
  // becomes 3 and 1/3 gives 0.
  const IntCase cases[] = {
      {"ln(0)", [] { return BuiltinLn(0); }, 0, kLn},
      {"ln(-5)", [] { return BuiltinLn(-5); }, 0, kLn},
      {"ln(10)", [] { return BuiltinLn(10); }, 2, nullptr},
      {"sin(2)", [] { return BuiltinSin(2); }, 0, nullptr},
      {"cos(0)", [] { return BuiltinCos(0); }, 1, nullptr},
      {"tg(-1)", [] { return BuiltinTg(-1); }, -1, nullptr},
      {"arcsin(2)", [] { return BuiltinArcsin(2); }, 0, kArcsin},
      {"arcsin(-1)", [] { return BuiltinArcsin(-1); }, -1, nullptr},
      {"arccos(-1)", [] { return BuiltinArccos(-1); }, 3, nullptr},
      {"arccos(0)", [] { return BuiltinArccos(0); }, 1, nullptr},
      {"arccos(-2)", [] { return BuiltinArccos(-2); }, 0, kArccos},
      {"arctg(0)", [] { return BuiltinArctg(0); }, 0, nullptr},
      {"arctg(100)", [] { return BuiltinArctg(100); }, 1, nullptr},
      {"arcctg(-5)", [] { return BuiltinArcctg(-5); }, 2, nullptr},
      {"ch(100) saturates", [] { return BuiltinCh(100); }, INT_MAX, nullptr},
      {"sh(-100) saturates", [] { return BuiltinSh(-100); }, INT_MIN, nullptr},
      {"th(20)", [] { return BuiltinTh(20); }, 1, nullptr},
      {"arsh(-100000000)", [] { return BuiltinArsh(-100000000); }, -19, nullptr},
      {"arch(0)", [] { return BuiltinArch(0); }, 0, kArch},
      {"arch(2)", [] { return BuiltinArch(2); }, 1, nullptr},
      {"arth(-1)", [] { return BuiltinArth(-1); }, 0, kArth},
      {"arth(0)", [] { return BuiltinArth(0); }, 0, nullptr},
      {"arcth(0)", [] { return BuiltinArcth(0); }, 0, kArcth},
      {"arsech(2)", [] { return BuiltinArsech(2); }, 0, kArsech},
      {"arsech(1)", [] { return BuiltinArsech(1); }, 0, nullptr},
      {"arcsch(0)", [] { return BuiltinArcsch(0); }, 0, kArcsch},
      {"!(-3)", [] { return BuiltinNot(-3); }, 0, nullptr},
      {"!(0)", [] { return BuiltinNot(0); }, 1, nullptr},
      {"abs(INT_MIN) wraps", [] { return BuiltinAbs(INT_MIN); }, INT_MIN, nullptr},
      {"abs(-7)", [] { return BuiltinAbs(-7); }, 7, nullptr},
      {"sign(0)", [] { return BuiltinSign(0); }, 1, nullptr},
      {"sign(-4)", [] { return BuiltinSign(-4); }, -1, nullptr},
      {"fract(5)", [] { return BuiltinFract(5); }, 0, nullptr},
      {"round(-5)", [] { return BuiltinRound(-5); }, -5, nullptr},
      {"int(5)", [] { return BuiltinInt(5); }, 5, nullptr},
      {"erf(3)", [] { return BuiltinErf(3); }, 0, nullptr},
      {"re(4)", [] { return BuiltinRe(4); }, 4, nullptr},
      {"im(4)", [] { return BuiltinIm(4); }, 0, nullptr},
      {"arg(-4)", [] { return BuiltinArg(-4); }, 0, nullptr},
      {"sec(0)", [] { return BuiltinSec(0); }, 1, nullptr},
      {"sech(1)", [] { return BuiltinSech(1); }, 1, nullptr},
      {"sech(2)", [] { return BuiltinSech(2); }, 0, nullptr},
      {"ctg(1)", [] { return BuiltinCtg(1); }, 1, nullptr},
      {"cth(20)", [] { return BuiltinCth(20); }, 1, nullptr},
      {"2^-1", [] { return IntPower(2, -1); }, 0, nullptr},
      {"(-2)^3", [] { return IntPower(-2, 3); }, -8, nullptr},
      {"2^31 saturates", [] { return IntPower(2, 31); }, INT_MAX, nullptr},
  };
  for (const IntCase& c : cases) {
    std::int32_t got = 0;
    const std::string message = ThrownMessage([&] { got = c.f(); });
    // A call that throws never assigns got, so these rows check the message alone.
    if (c.message) {
      EXPECT_EQ(message, c.message) << c.call;
    } else {
      // Checked before the value, so an unexpected exception shows its text and not just a wrong
      // 0.
      EXPECT_EQ(message, "") << c.call;
      EXPECT_EQ(got, c.value) << c.call;
    }
  }
}

// The divisor is the integer result, already cut: cos(2) = -0.42 and sin(1) = 0.84 both become 0,
// so sec(2) and csc(1) fault although their real values are finite. The fault is a type of its
// own, unlike the messages the real ctg, cth and csch give at 0.
TEST_F(BuiltinsTest, IntegerReciprocalsOfZeroRaiseDivisionFault) {
  const std::pair<const char*, std::function<std::int32_t()>> cases[] = {
      {"ctg(0)", [] { return BuiltinCtg(0); }},   {"sec(2)", [] { return BuiltinSec(2); }},
      {"csc(1)", [] { return BuiltinCsc(1); }},   {"cth(0)", [] { return BuiltinCth(0); }},
      {"csch(0)", [] { return BuiltinCsch(0); }},
  };
  for (const auto& [call, f] : cases) EXPECT_THROW(f(), IntegerDivisionFault) << call;
}

// ------------------------------------------------------------------- real

struct RealCase {
  // Must be spelled as in the function name table, because Code looks it up there.
  const char* name;
  double x;
  double value;
  const char* message;
  // For values below 1 in size the bound is absolute: the row arsh(1e-300) accepts any result
  // within 1e-13 of it. Rows whose reference has only seven digits, such as erf(1), set a wider
  // one.
  double tolerance = 1e-13;  // relative to max(1, |value|)
};

// Covers domains, rounding and extreme sizes. The NaN rows expect the domain message, so a check
// written only as x > 1 would not do: that comparison is false for NaN.
TEST_F(BuiltinsTest, RealMembers) {
  // Several arguments defeat the textbook formulas: 1e155 squared overflows, 1e-200 squared
  // becomes 0, and at -1e8 the sum x + sqrt(x * x + 1) cancels to 0. Rounding takes halves away
  // from zero, and 3e9 + 0.5 lies outside the 32-bit range. The erf here is the normal integral
  // from 0 to x, so it tends to 0.5 and not to 1.
  const RealCase cases[] = {
      {"-", 3, -3, nullptr},
      {"ln", 0, 0, kLn},
      {"ln", -1, 0, kLn},
      {"ln", std::exp(1.0), 1, nullptr},
      {"ctg", 0, 0, kCtg},
      {"ctg", kPi / 4, 1, nullptr},
      {"csc", 0, 0, kCsc},
      {"sec", 0, 1, nullptr},
      // cos of the double nearest pi/2 is not 0: a large value, no message.
      {"sec", kPi / 2, 1.633123935319537e16, nullptr, 1e-9},
      {"cth", 0, 0, kCth},
      {"csch", 0, 0, kCsch},
      {"arcsin", 1.0000001, 0, kArcsin},
      {"arcsin", kNaN, 0, kArcsin},
      {"arcsin", 1, kPi / 2, nullptr},
      {"arccos", -1.5, 0, kArccos},
      {"arccos", -1, kPi, nullptr},
      {"arctg", 1, kPi / 4, nullptr},
      {"arcctg", -1, 3 * kPi / 4, nullptr},
      {"arth", -1, 0, kArth},
      {"arth", 2, 0, kArth},
      {"arth", 0.5, 0.5493061443340549, nullptr},
      {"arcth", -2, 0, kArcth},
      {"arcth", 0.5, 0, kArcth},
      {"arcth", 2, 0.5493061443340549, nullptr},
      {"arth", kNaN, 0, kArth},
      {"arcth", kNaN, 0, kArcth},
      {"arch", 0.5, 0, kArch},
      {"arch", -2, 0, kArch},
      {"arch", 1, 0, nullptr},
      {"arch", 1e155, kLn2 + 155 * kLn10, nullptr},
      {"arsech", -0.5, 0, kArsech},
      {"arsech", 0, 0, kArsech},
      {"arsech", 2, 0, kArsech},
      {"arsech", 0.5, std::log(2 + std::sqrt(3.0)), nullptr},
      {"arsech", 1e-200, kLn2 + 200 * kLn10, nullptr},
      {"arcsch", 0, 0, kArcsch},
      {"arcsch", kNaN, 0, kArcsch},
      {"arcsch", 1, std::log(1 + std::sqrt(2.0)), nullptr},
      {"arcsch", -1, -std::log(1 + std::sqrt(2.0)), nullptr},
      {"arcsch", -1e-200, -(kLn2 + 200 * kLn10), nullptr},
      {"arcsch", 1e300, 1e-300, nullptr},
      {"arsh", -1e8, -(kLn2 + 8 * kLn10), nullptr},
      {"arsh", 1e155, kLn2 + 155 * kLn10, nullptr},
      {"arsh", -1, -std::log(1 + std::sqrt(2.0)), nullptr},
      {"arsh", 1e-300, 1e-300, nullptr},
      {"arsh", kNaN, 0, kArsh},
      {"!", -3, 1, nullptr},
      {"!", 1e-300, 1, nullptr},  // below the zero tolerance
      {"!", 0.5, 0, nullptr},
      {"abs", -2.5, 2.5, nullptr},
      {"sign", 0, 1, nullptr},
      {"sign", -0.1, -1, nullptr},
      {"fract", -1.25, -0.25, nullptr},
      {"round", 2.5, 3, nullptr},
      {"round", -2.5, -3, nullptr},
      {"round", -2.4, -2, nullptr},
      {"round", 3e9 + 0.5, 3e9 + 1, nullptr},
      {"int", -1.9, -1, nullptr},
      {"int", 1e10 + 0.5, 1e10, nullptr},
      {"erf", 0, 0, nullptr},
      {"erf", 1, 0.3413447, nullptr, 1e-7},
      {"erf", 2, 0.4772499, nullptr, 1e-7},
      {"erf", -2, -0.4772499, nullptr, 1e-7},
      {"erf", 9, 0.5, nullptr, 1e-8},
      {"erf", 10, 0.5, nullptr, 1e-8},
      {"erf", -40, -0.5, nullptr, 1e-8},
      {"erf", 1e300, 0.5, nullptr, 1e-8},
      {"re", 2, 2, nullptr},
      {"im", 2, 0, nullptr},
      {"arg", -1, 0, nullptr},
  };
  for (const RealCase& c : cases) {
    const int code = Code(c.name);
    // An assertion that ends the test, since a negative code must not reach ApplyRealBuiltin.
    ASSERT_GE(code, 0) << c.name;
    double got = 0;
    const std::string message = ThrownMessage([&] { got = vx::ApplyRealBuiltin(code, c.x); });
    if (c.message) {
      EXPECT_EQ(message, c.message) << c.name << "(" << c.x << ")";
    } else {
      EXPECT_EQ(message, "") << c.name << "(" << c.x << ")";
      // For arch(1e155), about 357.59, the default tolerance allows an error of about 3.6e-11.
      EXPECT_NEAR(got, c.value, c.tolerance * std::max(1.0, std::fabs(c.value)))
          << c.name << "(" << c.x << ")";
    }
  }
}

// The normal integral, against the library's error function.
TEST_F(BuiltinsTest, ErfStaysAccurateOverTheWholeLine) {
  for (double x = -15; x <= 15; x += 0.01) {
    // Substituting t = u * sqrt(2) turns the normal integral into the library's erf. The factor
    // 0.39894228 stays rounded as here: it puts the limit about 5e-10 below 0.5, which is already
    // half the allowed error.
    const double reference = 0.39894228 * std::sqrt(2 * kPi) * 0.5 * std::erf(x / std::sqrt(2.0));
    EXPECT_NEAR(BuiltinErf(x), reference, 1e-9) << x;
  }
}

// Complex erf off the real axis: continuous with the real values, symmetric
// under conjugation, continuous across |Re z| = 6.25, and an overflow is a
// fault.
TEST_F(BuiltinsTest, ComplexErfAwayFromTheRealAxis) {
  using C = std::complex<double>;
  // So close to the axis the imaginary part is at most about 0.4 * 1e-9, well inside the bound of
  // 1e-8. The points lie on both sides of 6.25.
  for (double x : {-20.0, -8.0, 0.5, 3.0, 6.3, 10.0, 40.0}) {
    const C near = BuiltinErf(C(x, 1e-9));
    EXPECT_NEAR(near.real(), BuiltinErf(x), 1e-8) << x;
    EXPECT_NEAR(near.imag(), 0.0, 1e-8) << x;
  }
  // Conjugating the argument must keep the real part and flip the imaginary one; the first point
  // lies inside |Re z| = 6.25 and the others outside.
  for (const C z : {C(2, 1), C(7, 3), C(-9, 2), C(12, -0.5)}) {
    const C a = BuiltinErf(z), b = BuiltinErf(std::conj(z));
    EXPECT_NEAR(a.real(), b.real(), 1e-12) << z;
    EXPECT_NEAR(a.imag(), -b.imag(), 1e-12) << z;
  }
  for (double y : {0.5, 1.0, 2.0}) {
    // Over a step of 0.0002 the function itself changes by far less than 1e-5 here, so a larger
    // difference would come from a jump at 6.25.
    const C inside = BuiltinErf(C(6.2499, y)), outside = BuiltinErf(C(6.2501, y));
    EXPECT_LT(std::abs(inside - outside), 1e-5) << y;
  }
  // On the imaginary axis the values grow like e^(y * y / 2); at y = 40 that is e^800, about
  // 1e347, beyond the doubles.
  EXPECT_THROW(BuiltinErf(C(0, 40)), FloatingPointFault);
}

// Real rnd: k + 1/r. A 15-bit draw of 0 must not give 1/0.
TEST_F(BuiltinsTest, RealRndNeverDividesByAZeroDraw) {
  // Searches for a seed whose first draw is 0, the draw that would make 1/r infinite.
  std::int64_t second = 0;
  for (;; ++second) {
    vx::CRandSeed(static_cast<std::uint32_t>(second));
    if (vx::CRand15() == 0) break;
  }
  // Holding the clock at that second makes RealRnd start from the seed just found.
  vx::SetClockSeconds([second] { return second; });
  for (double x : {0.0, 0.5, 5.0, -3.0}) {
    const double r = vx::RealRnd(x);
    EXPECT_TRUE(std::isfinite(r)) << x;
    EXPECT_GT(r, 0) << x;
    // For x = 5 the whole part k is at most 4 and 1/r at most 1, which gives 5; for x = 0.5 only
    // the fraction is left, hence the floor of 1.
    EXPECT_LE(r, std::max(1.0, std::fabs(std::trunc(x)))) << x;
  }
}

// Calls within one second start from the same seed, so the comparisons are exact.
TEST_F(BuiltinsTest, RndRepeatsWithinOneSecond) {
  const double a = vx::RealRnd(10);
  EXPECT_EQ(vx::RealRnd(10), a);
  const C z = BuiltinRnd(C(-3, 7), 1000);
  EXPECT_EQ(z.real(), 0);  // a negative part gives 0
  EXPECT_GE(z.imag(), 0);
  EXPECT_LT(z.imag(), 7);
  // The product is compared with its nearest whole number with some slack, since most multiples of
  // 1/1000 have no exact double.
  EXPECT_NEAR(z.imag() * 1000, std::round(z.imag() * 1000), 1e-6);  // resolution 1/1000
  EXPECT_EQ(BuiltinRnd(C(-3, 7), 1000), z);
}

// ---------------------------------------------------------------- complex

struct ComplexCase {
  const char* name;
  C z;
  C value;
};

TEST_F(BuiltinsTest, ComplexMembers) {
  // On the negative real axis arg gives +pi for either zero, where std::arg would give -pi for
  // -0.0. The functions fract, round and int work on each part separately, and "!" ignores the
  // imaginary part.
  const ComplexCase cases[] = {
      {"-", C(1, 2), C(-1, -2)},
      {"ln", C(-1, 0), C(0, kPi)},
      {"ln", C(0, 1), C(0, kPi / 2)},
      {"abs", C(3, 4), C(5, 0)},
      {"sign", C(3, 4), C(0.6, 0.8)},
      {"arg", C(-1, 0), C(kPi, 0)},
      {"arg", C(-1, -0.0), C(kPi, 0)},
      {"arg", C(0, -1), C(-kPi / 2, 0)},
      {"arg", C(-1, 1), C(3 * kPi / 4, 0)},
      {"arg", C(0, 0), C(0, 0)},
      {"!", C(-3, 5), C(1, 0)},
      {"!", C(2, -5), C(0, 0)},
      {"re", C(2, 3), C(2, 0)},
      {"im", C(2, 3), C(3, 0)},
      {"fract", C(-1.25, 2.75), C(-0.25, 0.75)},
      {"round", C(2.5, -2.5), C(3, -3)},
      {"int", C(-1.9, 1.9), C(-1, 1)},
      {"erf", C(1, 0), C(0.3413447, 0)},
      {"erf", C(9, 0), C(0.5, 0)},
      {"arsech", C(0.5, 0), C(std::log(2 + std::sqrt(3.0)), 0)},
      {"arcsch", C(2, 0), C(std::asinh(0.5), 0)},
      {"arcth", C(2, 0), C(0.5493061443340549, 0)},
  };
  for (const ComplexCase& c : cases) {
    const C got = vx::ApplyComplexBuiltin(Code(c.name), c.z);
    // The bound is this wide because the erf reference 0.3413447 is itself about 5e-8 off.
    EXPECT_NEAR(got.real(), c.value.real(), 1e-7) << c.name << c.z;
    EXPECT_NEAR(got.imag(), c.value.imag(), 1e-7) << c.name << c.z;
  }
}

// Away from the branch cuts the inverse functions give the principal values
// of the standard library in both half-planes; the reciprocal functions
// match 1/f.
TEST_F(BuiltinsTest, ComplexFunctionsAgreeWithTheLibrary) {
  // arcctg is pi/2 - atan(z), not atan(1/z): at -1 the first gives 3 * pi/4, as the real row
  // expects, and the second -pi/4.
  const std::pair<const char*, std::function<C(C)>> references[] = {
      {"arcsin", [](C z) { return std::asin(z); }},
      {"arccos", [](C z) { return std::acos(z); }},
      {"arctg", [](C z) { return std::atan(z); }},
      {"arcctg", [](C z) { return kPi / 2 - std::atan(z); }},
      {"arsh", [](C z) { return std::asinh(z); }},
      {"arch", [](C z) { return std::acosh(z); }},
      {"arth", [](C z) { return std::atanh(z); }},
      {"ctg", [](C z) { return 1.0 / std::tan(z); }},
      {"sec", [](C z) { return 1.0 / std::cos(z); }},
      {"csc", [](C z) { return 1.0 / std::sin(z); }},
      {"cth", [](C z) { return 1.0 / std::tanh(z); }},
      {"sech", [](C z) { return 1.0 / std::cosh(z); }},
      {"csch", [](C z) { return 1.0 / std::sinh(z); }},
  };
  const C points[] = {C(0.3, 0.4), C(-0.5, 0.3), C(2, -0.5), C(-1.5, -2), C(0.2, -3), C(0.7, 1e-3)};
  for (const auto& [name, reference] : references) {
    for (const C z : points) {
      const C got = vx::ApplyComplexBuiltin(Code(name), z);
      const C want = reference(z);
      // Each part is measured against the modulus of the whole value, so a small part beside a
      // large one is not held to its own size.
      EXPECT_NEAR(got.real(), want.real(), 1e-12 * std::max(1.0, std::abs(want))) << name << z;
      EXPECT_NEAR(got.imag(), want.imag(), 1e-12 * std::max(1.0, std::abs(want))) << name << z;
    }
  }
  // Pins the branch by sign alone: arch keeps the lower half-plane for this point, and arsh, being
  // odd, is negative on the left.
  EXPECT_LT(BuiltinArch(C(2, -0.5)).imag(), 0);
  EXPECT_LT(BuiltinArsh(C(-0.5, 0.3)).real(), 0);
}

// arcth, arsech and arcsch are checked by inverting them.
TEST_F(BuiltinsTest, ComplexInverseHyperbolicsRoundTrip) {
  const C points[] = {C(0.3, 0.4), C(-0.5, 0.3), C(2, -0.5), C(-1.5, -2), C(0.2, -3)};
  for (const C z : points) {
    // tanh(arcth(z)) is 1/z, so inverting it returns z. The round trip does not see the branch: a
    // result shifted by pi * i would pass too.
    const C a = std::tanh(BuiltinArcth(z));
    const C b = std::cosh(BuiltinArsech(z));
    const C c = std::sinh(BuiltinArcsch(z));
    EXPECT_NEAR(std::abs(1.0 / a - z), 0, 1e-12) << "arcth" << z;
    EXPECT_NEAR(std::abs(1.0 / b - z), 0, 1e-12) << "arsech" << z;
    EXPECT_NEAR(std::abs(1.0 / c - z), 0, 1e-12) << "arcsch" << z;
  }
}

// A value counts as true when its real part is positive: -3 and 0 are false even with an imaginary
// part of 9, and 0.5 is true.
TEST_F(BuiltinsTest, ComplexLogicalOperatorsLookAtRealPartsOnly) {
  const struct {
    C a, b;
    double andValue, orValue;
  } cases[] = {
      {C(-3, 0), C(1, 0), 0, 1},
      {C(-3, 9), C(0, 9), 0, 0},
      {C(2, 0), C(0.5, -1), 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BuiltinAnd(c.a, c.b), C(c.andValue, 0)) << c.a << c.b;
    EXPECT_EQ(BuiltinOr(c.a, c.b), C(c.orValue, 0)) << c.a << c.b;
  }
}

TEST_F(BuiltinsTest, ComplexArithmetic) {
  // Small whole numbers multiply without rounding, so exact equality holds: 3 - 8 = -5 and 4 + 6 =
  // 10.
  EXPECT_EQ(vx::CMul(C(1, 2), C(3, 4)), C(-5, 10));
  EXPECT_EQ(vx::CMul(C(0, 1), C(0, 1)), C(-1, 0));
  const C q = vx::CDiv(C(1, 2), C(3, 4));
  EXPECT_NEAR(q.real(), 0.44, 1e-15);
  EXPECT_NEAR(q.imag(), 0.08, 1e-15);
  const C r = vx::CDiv(C(1, 2), C(1e-3, 4));  // the other scaling branch
  // The quotient written out: (1 * 1e-3 + 2 * 4) and (2 * 1e-3 - 1 * 4), each over the squared
  // modulus of the divisor.
  EXPECT_NEAR(r.real(), (1e-3 + 8) / (1e-6 + 16), 1e-15);
  EXPECT_NEAR(r.imag(), (2e-3 - 4) / (1e-6 + 16), 1e-15);
  // exp(2 ln i): the rounding error of the power stays visible.
  const C p = vx::CPow(C(0, 1), C(2, 0));
  EXPECT_DOUBLE_EQ(p.real(), -1);
  // The sine of the rounded pi is about 1.2e-16, not 0. Computing whole powers by repeated
  // multiplication would give an exact 0 and fail here.
  EXPECT_NE(p.imag(), 0);
  EXPECT_NEAR(p.imag(), 0, 1e-15);
  // A zero base has an infinite logarithm, yet the result must be a plain 0.
  EXPECT_EQ(vx::CPow(C(0, 0), C(2, 0)), C(0, 0));
}

// ------------------------------------------------------- floating point

// Divisions inside the built-ins and the complex arithmetic follow the
// emulated control word; library functions never raise.
TEST_F(BuiltinsTest, FloatingPointFaultsFollowTheMasks) {
  using enum BuiltinFunction;
  // The real arth rejects -1 and 2 with a message, but 1 gets as far as the division and faults
  // there. The product 1e200 * 1e200 = 1e400 overflows.
  const std::pair<const char*, std::function<void()>> faulting[] = {
      {"real arth(1)", [] { vx::ApplyRealBuiltin(Code(Arth), 1.0); }},
      {"real arcth(1)", [] { vx::ApplyRealBuiltin(Code(Arcth), 1.0); }},
      {"integer arth(1)", [] { BuiltinArth(std::int32_t{1}); }},
      {"complex sign(0)", [] { BuiltinSign(C(0, 0)); }},
      {"complex 1/0", [] { vx::CDiv(C(1, 0), C(0, 0)); }},
      {"complex product overflow", [] { vx::CMul(C(1e200, 0), C(1e200, 0)); }},
  };
  for (const auto& [what, f] : faulting) EXPECT_THROW(f(), FloatingPointFault) << what;

  // These results overflow or are infinite too, but they come from library functions, so an
  // infinity is returned even with the faults unmasked.
  const std::pair<const char*, std::function<void()>> quiet[] = {
      {"ch(1000)", [] { EXPECT_EQ(vx::ApplyRealBuiltin(Code(Ch), 1000.0), kInf); }},
      {"sh(-1000)", [] { EXPECT_EQ(vx::ApplyRealBuiltin(Code(Sh), -1000.0), -kInf); }},
      {"complex ln(0)",
       [] { EXPECT_EQ(vx::ApplyComplexBuiltin(Code(Ln), C(0, 0)).real(), -kInf); }},
      {"complex ch(1000)", [] { vx::ApplyComplexBuiltin(Code(Ch), C(1000, 0)); }},
  };
  for (const auto& [what, f] : quiet) EXPECT_NO_THROW(f()) << what;

  // Has to follow the throwing cases above, which would raise nothing once every fault is masked.
  vx::SetExceptionMask(vx::FpAllMasks);
  EXPECT_EQ(vx::ApplyRealBuiltin(Code(Arth), 1.0), kInf);
  // sign divides z by its modulus, so at 0 it is 0/0, a NaN once masked.
  EXPECT_TRUE(std::isnan(BuiltinSign(C(0, 0)).real()));
  EXPECT_EQ(vx::CMul(C(1e200, 0), C(1e200, 0)).real(), kInf);
}

}  // namespace
