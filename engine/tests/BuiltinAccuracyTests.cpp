// The complex inverse functions, the real and complex inverse tangents, the
// complex sec, csc, sech and csch and erf against reference values computed
// with mpmath at 60 digits and more;
// the tables in tests/data are written by
//   python3 engine/tests/data/MakeBuiltinReferences.py
// The fixture unmasks the overflow, zero-divide and invalid faults, so a
// spurious fault fails a row as a wrong value does.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Builtins.h"
#include "engine/Evaluate.h"
#include "engine/tests/EngineFixture.h"
#include "platform/FloatControl.h"

namespace {

using C = std::complex<double>;
using BuiltinAccuracyTest = EngineListsTest;

struct ComplexReference {
  const char* name;
  double x, y, re, im;
};
struct RealReference {
  double x, value;
};
struct NamedRealReference {
  const char* name;
  double x, value;
};

const ComplexReference kInverse[] = {
#include "engine/tests/data/InverseReferences.inc"
};
const ComplexReference kReciprocalInverse[] = {
#include "engine/tests/data/ReciprocalInverseReferences.inc"
};
const ComplexReference kTangentFamily[] = {
#include "engine/tests/data/TangentFamilyReferences.inc"
};
const NamedRealReference kRealTangentFamily[] = {
#include "engine/tests/data/RealTangentFamilyReferences.inc"
};
const RealReference kRealErf[] = {
#include "engine/tests/data/RealErfReferences.inc"
};
const ComplexReference kComplexErf[] = {
#include "engine/tests/data/ComplexErfReferences.inc"
};
const ComplexReference kErfNearZeros[] = {
#include "engine/tests/data/ErfNearZerosReferences.inc"
};
const ComplexReference kErfDiagonal[] = {
#include "engine/tests/data/ErfDiagonalReferences.inc"
};
const ComplexReference kReciprocalTrig[] = {
#include "engine/tests/data/ReciprocalTrigReferences.inc"
};
// Values below the normal doubles, the parts in units of 2^-1074.
const ComplexReference kReciprocalTrigSubnormal[] = {
#include "engine/tests/data/ReciprocalTrigSubnormalReferences.inc"
};

int Code(const char* name) {
  return FindFunctionByName(*FunctionNames, BuiltinFunctionCount, name);
}

std::string Show(C z) {
  std::ostringstream out;
  out.precision(17);
  out << "(" << z.real() << ", " << z.imag() << ")";
  return out.str();
}

// Checks every row: the value must be finite, raise nothing and lie within
// tolerance * |reference| of it (within absolute, when given, instead).
// Reports the number of bad rows and the first few.
template <std::size_t N>
void CheckRows(const ComplexReference (&rows)[N], double tolerance, double absolute = 0) {
  int bad = 0;
  std::string first;
  for (const ComplexReference& r : rows) {
    const C z(r.x, r.y), want(r.re, r.im);
    std::string failure;
    try {
      const C got = vx::ApplyComplexBuiltin(Code(r.name), z);
      const double bound = absolute > 0 ? absolute : tolerance * std::abs(want);
      if (!std::isfinite(got.real()) || !std::isfinite(got.imag()) || std::abs(got - want) > bound)
        failure = Show(got);
    } catch (const AException& e) {
      failure = "\"" + e.message + "\"";
    } catch (const FloatingPointFault&) {
      failure = "a floating-point fault";
    }
    if (failure.empty()) continue;
    if (++bad <= 8)
      first += std::string("\n  ") + r.name + Show(z) + " gave " + failure + ", want " + Show(want);
  }
  EXPECT_EQ(bad, 0) << "of " << N << " rows:" << first;
}

// arcsin, arccos, arch, arsh: the principal value at every point, on a cut
// the one from the side y = +0 (x = +0 for arsh) for either zero.
TEST_F(BuiltinAccuracyTest, InverseFunctionsGivePrincipalValuesOnAndNearTheAxes) {
  CheckRows(kInverse, 1e-12);
}

TEST_F(BuiltinAccuracyTest, InverseFunctionsOnTheCutsTakeThePlusZeroSide) {
  const struct {
    const char* name;
    C z;
  } cases[] = {{"arcsin", C(1.3, 0)}, {"arccos", C(-2, 0)}, {"arch", C(0.5, 0)},
               {"arch", C(-1.3, 0)},  {"arsh", C(0, 1.3)},  {"arsh", C(0, -2)}};
  for (const auto& c : cases) {
    const C negativeZero =
        c.name == std::string("arsh") ? C(-0.0, c.z.imag()) : C(c.z.real(), -0.0);
    EXPECT_EQ(vx::ApplyComplexBuiltin(Code(c.name), negativeZero),
              vx::ApplyComplexBuiltin(Code(c.name), c.z))
        << c.name << c.z;
  }
  EXPECT_GT(BuiltinArcsin(C(1.3, -0.0)).imag(), 0);
  EXPECT_GT(BuiltinArsh(C(-0.0, 1.3)).real(), 0);
}

// A value of arcsin fed into arch: once a NaN and the real arch message.
TEST_F(BuiltinAccuracyTest, EvaluatorsGiveTheValuesWithoutSpuriousMessages) {
  delete FunctionPageParameters;
  FunctionPageParameters =
      new pvec{{U'a', Paramether(C(1.3, 0))}, {U'b', Paramether(C(0.5, 1e-10))}};
  const char* const texts[] = {"arch(arcsin(a))", "arch(a)", "arcsin(b)", "arsech(a*a)",
                               "erf(5*b*a)"};
  const C expected[] = {BuiltinArch(BuiltinArcsin(C(1.3, 0))), BuiltinArch(C(1.3, 0)),
                        BuiltinArcsin(C(0.5, 1e-10)), BuiltinArsech(C(1.3 * 1.3, 0)),
                        BuiltinErf(C(5, 0) * C(0.5, 1e-10) * C(1.3, 0))};
  for (std::size_t k = 0; k < std::size(texts); ++k) {
    const Formula formula(texts[k]);
    // The first evaluation walks the tree, the second runs it translated.
    for (int run = 0; run < 2; ++run) {
      C got;
      EXPECT_EQ(ThrownMessage([&] { got = EvaluateComplex(formula.root); }), "") << texts[k];
      EXPECT_EQ(got, expected[k]) << texts[k] << " run " << run;
    }
  }
  // mpmath: acosh(asin(1.3)) = 1.2020149317433285 + 0.52350455165465456i.
  EXPECT_NEAR(expected[0].real(), 1.2020149317433285, 1e-15);
  EXPECT_NEAR(expected[0].imag(), 0.52350455165465456, 1e-15);
  EXPECT_NEAR(expected[2].imag(), 1.1547005383792516e-10, 1e-22);
}

// arsech and arcsch over the whole plane: tiny, ordinary and huge |z|, both
// axes and the branch points.
TEST_F(BuiltinAccuracyTest, ArsechAndArcschKeepTheirValuesOverTheWholePlane) {
  CheckRows(kReciprocalInverse, 1e-13);
}

// z = 0 divides by zero as the formulas do.
TEST_F(BuiltinAccuracyTest, ArsechAndArcschOfZeroDivideByZero) {
  EXPECT_THROW(BuiltinArsech(C(0, 0)), FloatingPointFault);
  EXPECT_THROW(BuiltinArcsch(C(0, 0)), FloatingPointFault);
}

// arctg, arcctg, arth and arcth over the whole plane: tiny, ordinary and
// huge |z| in many directions, 0, both axes, the cuts with either zero (the
// values there odd in z) and beside the branch points.
TEST_F(BuiltinAccuracyTest, InverseTangentsGivePrincipalValuesOverTheWholePlane) {
  CheckRows(kTangentFamily, 1e-12);
}

// At a pole the formulas divide a non-zero by zero: the zero-divide fault,
// or under its mask an infinite part (arth, arcth: the real part, with the
// sign of x; arctg: the imaginary part, with the sign of y; arcctg: the
// opposite one), for either zero.
TEST_F(BuiltinAccuracyTest, InverseTangentPolesDivideByZero) {
  struct Pole {
    const char* name;
    C z;
    double infiniteReal, infiniteImag;  // the sign of the infinite part, or 0
  };
  std::vector<Pole> poles;
  for (const double zero : {0.0, -0.0}) {
    for (const double s : {1.0, -1.0}) {
      poles.push_back({"arth", C(s, zero), s, 0});
      poles.push_back({"arcth", C(s, zero), s, 0});
      poles.push_back({"arctg", C(zero, s), 0, s});
      poles.push_back({"arcctg", C(zero, s), 0, -s});
    }
  }
  for (const Pole& p : poles) {
    try {
      vx::ApplyComplexBuiltin(Code(p.name), p.z);
      ADD_FAILURE() << "no fault for " << p.name << Show(p.z);
    } catch (const FloatingPointFault& fault) {
      EXPECT_EQ(fault.kind, FloatingPointFault::ZeroDivide) << p.name << Show(p.z);
    }
  }
  vx::SetExceptionMask(vx::FpAllMasks);
  for (const Pole& p : poles) {
    const C got = vx::ApplyComplexBuiltin(Code(p.name), p.z);
    const double part = p.infiniteReal != 0 ? got.real() : got.imag();
    EXPECT_EQ(part, (p.infiniteReal + p.infiniteImag) * std::numeric_limits<double>::infinity())
        << p.name << Show(p.z) << " gave " << Show(got);
  }
}

// The real arth, arcth and arcctg over their domains, tiny to huge, through
// the built-in table, the tree walk and the translated program.
TEST_F(BuiltinAccuracyTest, RealInverseTangentsKeepTheirDigitsOverTheirDomains) {
  for (const NamedRealReference& r : kRealTangentFamily) {
    const double got = vx::ApplyRealBuiltin(Code(r.name), r.x);
    EXPECT_LE(std::fabs(got - r.value), 1e-13 * std::fabs(r.value))
        << r.name << "(" << r.x << ") gave " << got;
    const Formula call((std::string(r.name) + "(x)").c_str());
    for (int run = 0; run < 2; ++run)
      EXPECT_EQ(EvaluateReal(call.root, U'x', r.x, false), got) << r.name << " run " << run;
  }
  // Matrix cells: i·j = 10^10 and its reciprocal 10^-10.
  const struct {
    const char* text;
    const char* name;
    double x;
  } cells[] = {{"arcctg(i*j)", "arcctg", 1e10}, {"arcth(i*j)", "arcth", 1e10},
               {"arth(1/(i*j))", "arth", 1e-10}};
  for (const auto& c : cells) {
    EXPECT_EQ(EvaluateCell(Formula(c.text).root, 100000, 100000),
              vx::ApplyRealBuiltin(Code(c.name), c.x))
        << c.text;
  }
}

// arth(1/2) = arcth(2) = ½·ln 3 = 0.549306144334054845697... (mpmath), whose
// nearest double is 0.5493061443340549, through the built-in table, the
// tree walk, the translated program and a matrix cell (i/j = 1/2, j/i = 2).
TEST_F(BuiltinAccuracyTest, ArthOfOneHalfAndArcthOfTwoAreHalfTheLogarithmOfThree) {
  const struct {
    const char* name;
    double x, value;
    const char* cell;
  } cases[] = {{"arth", 0.5, 0.5493061443340549, "arth(i/j)"},
               {"arth", -0.5, -0.5493061443340549, "arth(0-i/j)"},
               {"arcth", 2, 0.5493061443340549, "arcth(j/i)"}};
  for (const auto& c : cases) {
    EXPECT_EQ(vx::ApplyRealBuiltin(Code(c.name), c.x), c.value) << c.name << "(" << c.x << ")";
    const Formula call((std::string(c.name) + "(x)").c_str());
    for (int run = 0; run < 2; ++run)
      EXPECT_EQ(EvaluateReal(call.root, U'x', c.x, false), c.value) << c.name << " run " << run;
    EXPECT_EQ(EvaluateCell(Formula(c.cell).root, 1, 2), c.value) << c.cell;
  }
}

// sec, csc, sech and csch over the whole plane, where cos, sin, cosh and
// sinh overflow included: norm-wise within 1e-12 where the value is a
// normal double; below that within 4·2^-1074 part by part, a part that is 0
// signed as the exact one; no fault under the start-up control word.
TEST_F(BuiltinAccuracyTest, ReciprocalTrigonometricFunctionsFarFromTheAxes) {
  CheckRows(kReciprocalTrig, 1e-12);
  int bad = 0;
  std::string first;
  for (const ComplexReference& r : kReciprocalTrigSubnormal) {
    const C z(r.x, r.y);
    std::string failure;
    try {
      const C got = vx::ApplyComplexBuiltin(Code(r.name), z);
      const auto wrong = [](double part, double units) {
        if (!(std::fabs(std::ldexp(part, 1074) - units) <= 4)) return true;
        return part == 0 && units != 0 && std::signbit(part) != std::signbit(units);
      };
      if (wrong(got.real(), r.re) || wrong(got.imag(), r.im)) failure = Show(got);
    } catch (const FloatingPointFault&) {
      failure = "a floating-point fault";
    }
    if (failure.empty()) continue;
    if (++bad <= 8)
      first += std::string("\n  ") + r.name + Show(z) + " gave " + failure + ", want " +
               Show(C(std::ldexp(r.re, -1074), std::ldexp(r.im, -1074)));
  }
  EXPECT_EQ(bad, 0) << "of " << std::size(kReciprocalTrigSubnormal) << " rows:" << first;
}

// The tree walk and the translated program give the built-in's bits.
TEST_F(BuiltinAccuracyTest, ReciprocalTrigonometricFunctionsFarOutAreTheSameOnEveryPath) {
  delete FunctionPageParameters;
  FunctionPageParameters = new pvec{{U'z', Paramether(C(1, 720))}, {U'w', Paramether(C(-800, 1))}};
  const struct {
    const char* text;
    C value;
  } cases[] = {{"sec(z)", BuiltinSec(C(1, 720))},
               {"csc(z)", BuiltinCsc(C(1, 720))},
               {"sech(w)", BuiltinSech(C(-800, 1))},
               {"csch(w)", BuiltinCsch(C(-800, 1))}};
  for (const auto& c : cases) {
    const Formula formula(c.text);
    for (int run = 0; run < 2; ++run) {
      const C got = EvaluateComplex(formula.root);
      EXPECT_EQ(got, c.value) << c.text << " run " << run;
      EXPECT_EQ(std::signbit(got.real()), std::signbit(c.value.real())) << c.text;
      EXPECT_EQ(std::signbit(got.imag()), std::signbit(c.value.imag())) << c.text;
    }
  }
}

TEST_F(BuiltinAccuracyTest, RealErfIsAccurateOverTheWholeLine) {
  for (const RealReference& r : kRealErf) {
    EXPECT_NEAR(BuiltinErf(r.x), r.value, 1e-13 * std::fabs(r.value)) << r.x;
    EXPECT_EQ(vx::ApplyRealBuiltin(Code("erf"), r.x), BuiltinErf(r.x)) << r.x;
  }
  EXPECT_EQ(BuiltinErf(0.0), 0.0);
  EXPECT_EQ(BuiltinErf(std::numeric_limits<double>::infinity()),
            0.39894228 * 1.2533141373155002512);
}

TEST_F(BuiltinAccuracyTest, ComplexErfIsAccurateWhereverItIsFinite) {
  CheckRows(kComplexErf, 1e-12);
  // Within 1e-3 of a zero an absolute bound stands for the relative one.
  CheckRows(kErfNearZeros, 0, 1e-15);
  // Beside the diagonals at the edge of the doubles (on them the value is
  // about ±0.5: |e^(-z²/2)| is 1 there).
  CheckRows(kErfDiagonal, 1e-12);
}

// Where a part overflows: the overflow fault when it is unmasked, an
// infinite part when it is masked; a part that fits keeps its value.
TEST_F(BuiltinAccuracyTest, ComplexErfOverflowsPartByPart) {
  const C overflowing[] = {C(0, 40), C(0, -40), C(3, 45), C(-3, -45), C(0.041, 37.9)};
  for (const C z : overflowing) {
    try {
      BuiltinErf(z);
      ADD_FAILURE() << "no fault for " << z;
    } catch (const FloatingPointFault& fault) {
      EXPECT_EQ(fault.kind, FloatingPointFault::Overflow) << z;
    }
  }
  vx::SetExceptionMask(vx::FpAllMasks);
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(BuiltinErf(C(0, 40)), C(0, inf));
  EXPECT_EQ(BuiltinErf(C(0, -40)), C(0, -inf));
  // mpmath: (8.0298e434, -5.135e435) at 3 + 45i; (8.6021e309,
  // 1.5468002287382344e308) at 0.041 + 37.9i, whose imaginary part fits.
  EXPECT_EQ(BuiltinErf(C(3, 45)), C(inf, -inf));
  EXPECT_EQ(BuiltinErf(C(-3, -45)), C(-inf, inf));
  const C one = BuiltinErf(C(0.041, 37.9));
  EXPECT_EQ(one.real(), inf);
  EXPECT_NEAR(one.imag(), 1.5468002287382344e308, 1e-12 * 1.5468002287382344e308);
}

}  // namespace
