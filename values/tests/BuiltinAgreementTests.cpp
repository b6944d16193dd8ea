// Every built-in through every evaluator that computes it: the engine's real
// evaluator is the reference; the typed evaluator over reals, the real part
// of the complex evaluator and the typed formula's tree evaluated as a real
// are checked against it, argument by argument; the typed evaluator over
// integers is checked against the engine's integer routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Builtins.h"
#include "engine/Evaluate.h"
#include "engine/Formula.h"
#include "engine/Tables.h"
#include "engine/tests/EngineFixture.h"
#include "platform/AException.h"
#include "platform/FloatControl.h"
#include "platform/IntOps.h"
#include "values/TypedEvaluator.h"

namespace {

using Complex = std::complex<double>;

// A value, or the failure that stopped the evaluation.
struct Outcome {
  enum Kind { Value, Message, Fault } kind = Value;
  double value = 0;
  std::string text;  // the message, or the fault's name
};

Outcome Capture(const std::function<double()>& evaluate) {
  try {
    return {Outcome::Value, evaluate(), ""};
  } catch (const AException& e) {
    return {Outcome::Message, 0, e.message};
  } catch (const FloatingPointFault&) {
    return {Outcome::Fault, 0, "FloatingPointFault"};
  } catch (const IntegerDivisionFault&) {
    return {Outcome::Fault, 0, "IntegerDivisionFault"};
  }
}

std::string Describe(const Outcome& o) {
  if (o.kind != Outcome::Value) return o.text;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", o.value);
  return buf;
}

// The same value (NaN equal to NaN) or the same failure.
bool SameOutcome(const Outcome& a, const Outcome& b) {
  if (a.kind != b.kind) return false;
  if (a.kind != Outcome::Value) return a.text == b.text;
  return a.value == b.value || (std::isnan(a.value) && std::isnan(b.value));
}

// Library complex functions on the real axis agree with the real ones to a
// few units in the last place.
bool NearValue(const Outcome& a, const Outcome& b) {
  if (a.kind != Outcome::Value || b.kind != Outcome::Value) return false;
  if (SameOutcome(a, b)) return true;
  return std::fabs(a.value - b.value) <= 1e-15 * std::fmax(1.0, std::fabs(b.value));
}

// What an evaluator gives compared with the real evaluator.
enum Expect {
  S,  // the same value or the same failure
  N,  // a value within rounding: the computation takes another path
  F,  // a floating-point fault (the real evaluator gives a value or a message)
  D,  // differs on purpose: a value or failure of its own
};

struct Point {
  double x;
  Expect typed;    // typed evaluator over reals
  Expect complex;  // real part of the complex evaluator
  Expect formula;  // the typed formula's tree, evaluated as a real
};

struct Row {
  BuiltinFunction f;
  const char* name;
  std::vector<Point> points;
  // The engine's integer routine; null for rnd, which the typed evaluator
  // draws itself.
  std::int32_t (*integer)(std::int32_t);
};

// Where they differ on purpose: the typed real evaluator has no domain
// checks from ln to csch (the library decides, reciprocals of 0 fault);
// the complex functions extend past the real domains (ln(-1) is (0, pi),
// arg(-1) is pi), and their reciprocals of 0, sign(0) and arth(1/0) fault;
// each evaluator draws its own rnd; the formula instance writes ctg, csc,
// cth and csch as 1/tg ... 1/sh, which fault at 0, and refuses rnd.
const std::vector<Row>& Table() {
  using enum BuiltinFunction;
  static const std::vector<Row> rows = {
      {Minus, "-", {{-2.5, S, S, S}, {0, S, S, S}, {3, S, S, S}},
       [](std::int32_t n) { return vx::WrapNeg(n); }},
      {Ln, "ln", {{0.5, S, N, S}, {2, S, N, S}, {0, D, D, S}, {-1, D, D, S}}, BuiltinLn},
      {Sin, "sin", {{-1, S, N, S}, {0.5, S, N, S}, {3, S, N, S}}, BuiltinSin},
      {Cos, "cos", {{-1, S, N, S}, {0.5, S, N, S}, {3, S, N, S}}, BuiltinCos},
      {Tg, "tg", {{-1, S, N, S}, {0.5, S, N, S}, {3, S, N, S}}, BuiltinTg},
      {Ctg, "ctg", {{0.5, S, N, S}, {-2, S, N, S}, {0, F, F, F}}, BuiltinCtg},
      {Arcsin, "arcsin", {{0.5, S, S, S}, {-1, S, S, S}, {2, D, D, S}}, BuiltinArcsin},
      {Arccos, "arccos", {{0.5, S, N, S}, {-1, S, S, S}, {2, D, D, S}}, BuiltinArccos},
      {Arctg, "arctg", {{-2, S, N, S}, {0.5, S, N, S}}, BuiltinArctg},
      {Arcctg, "arcctg", {{-2, S, N, S}, {0.5, S, N, S}}, BuiltinArcctg},
      {Sec, "sec", {{0.5, S, N, S}, {2, S, N, S}}, BuiltinSec},
      {Csc, "csc", {{0.5, S, N, S}, {-2, S, N, S}, {0, F, F, F}}, BuiltinCsc},
      {Ch, "ch", {{-1, S, N, S}, {0, S, N, S}, {2, S, N, S}}, BuiltinCh},
      {Sh, "sh", {{-1, S, N, S}, {0, S, N, S}, {2, S, N, S}}, BuiltinSh},
      {Th, "th", {{-1, S, N, S}, {0.5, S, N, S}}, BuiltinTh},
      {Cth, "cth", {{0.5, S, N, S}, {-2, S, N, S}, {0, F, F, F}}, BuiltinCth},
      {Sech, "sech", {{-1, S, N, S}, {2, S, N, S}}, BuiltinSech},
      {Csch, "csch", {{-1, S, N, S}, {2, S, N, S}, {0, F, F, F}}, BuiltinCsch},
      {Arsh, "arsh", {{-2, S, N, S}, {0, S, N, S}, {0.5, S, N, S}}, BuiltinArsh},
      {Arch, "arch", {{1, S, N, S}, {2.5, S, N, S}, {0.5, S, D, S}, {-2, S, D, S}},
       BuiltinArch},
      {Arth, "arth", {{0.5, S, S, S}, {-0.5, S, S, S}, {2, S, D, S}, {1, S, S, S}}, BuiltinArth},
      {Arcth, "arcth", {{2, S, N, S}, {0.5, S, D, S}, {-3, S, D, S}, {0, S, F, S}},
       BuiltinArcth},
      {Arsech, "arsech",
       {{0.5, S, N, S}, {1, S, N, S}, {2, S, D, S}, {-0.5, S, D, S}, {0, S, F, S}},
       BuiltinArsech},
      {Arcsch, "arcsch", {{2, S, N, S}, {-0.5, S, N, S}, {0, S, F, S}}, BuiltinArcsch},
      {Rnd, "rnd", {{3.5, D, D, D}, {-2, D, D, D}}, nullptr},
      {Not, "!", {{-3, S, S, S}, {0, S, S, S}, {0.5, S, S, S}}, BuiltinNot},
      {Abs, "abs", {{-2.5, S, S, S}, {3, S, S, S}}, BuiltinAbs},
      {Sign, "sign", {{-2, S, S, S}, {3, S, S, S}, {0, S, F, S}}, BuiltinSign},
      {Fract, "fract", {{-1.25, S, S, S}, {2.75, S, S, S}}, BuiltinFract},
      {Round, "round", {{2.5, S, S, S}, {-2.5, S, S, S}, {-2.4, S, S, S}}, BuiltinRound},
      {Int, "int", {{-1.9, S, S, S}, {2.7, S, S, S}}, BuiltinInt},
      {Erf, "erf", {{1, S, S, S}, {-0.4, S, S, S}, {8, S, S, S}}, BuiltinErf},
      {Re, "re", {{-2, S, S, S}, {3, S, S, S}}, BuiltinRe},
      {Im, "im", {{-2, S, S, S}, {3, S, S, S}}, BuiltinIm},
      {Arg, "arg", {{3, S, S, S}, {-1, S, D, S}}, BuiltinArg},
  };
  return rows;
}

// The call of the built-in on the letter x: "-x", "!x" or "name(x)".
std::string CallText(const Row& row) {
  const std::string name = row.name;
  if (row.f == BuiltinFunction::Minus || row.f == BuiltinFunction::Not) return name + "x";
  return name + "(x)";
}

class BuiltinAgreementTest : public EngineListsTest {
 protected:
  Outcome Real(const Formula& call, double x) {
    return Capture([&] { return EvaluateReal(call.root, U'x', x, false); });
  }

  Outcome TypedReal(const Formula& call, double x) {
    const std::vector<MParam<double>> list{{U'x', MParamether<double>(x)}};
    return Capture([&] {
      std::unique_ptr<MParamether<double>> r(CalculateMatrixFormula(call, list));
      return *r->value;
    });
  }

  Outcome ComplexRealPart(const Formula& call, double x) {
    delete FunctionPageParameters;
    FunctionPageParameters = new pvec{{U'x', Paramether(Complex(x, 0))}};
    return Capture([&] { return EvaluateComplex(call.root).real(); });
  }

  // The formula instance builds a tree in x; the real evaluator gives its
  // value.
  Outcome FormulaTree(const Formula& call, double x) {
    const std::vector<MParam<Formula>> list{{U'x', MParamether<Formula>(Formula("x"))}};
    std::unique_ptr<MParamether<Formula>> tree;
    const Outcome built = Capture([&] {
      tree.reset(CalculateMatrixFormula(call, list));
      return 0.0;
    });
    if (built.kind != Outcome::Value) return built;
    return Real(*tree->value, x);
  }

  Outcome TypedInteger(const Formula& call, int n) {
    const std::vector<MParam<int>> list{{U'x', MParamether<int>(n)}};
    return Capture([&] {
      std::unique_ptr<MParamether<int>> r(CalculateMatrixFormula(call, list));
      return static_cast<double>(*r->value);
    });
  }
};

void Check(Expect expect, const Outcome& got, const Outcome& real, const std::string& where) {
  const std::string seen = where + ": " + Describe(got) + ", real evaluator " + Describe(real);
  switch (expect) {
    case S: EXPECT_TRUE(SameOutcome(got, real)) << seen; break;
    case N: EXPECT_TRUE(NearValue(got, real)) << seen; break;
    case F: EXPECT_EQ(got.text, "FloatingPointFault") << seen; break;
    case D: EXPECT_FALSE(SameOutcome(got, real)) << seen; break;
  }
}

TEST_F(BuiltinAgreementTest, TheTableHoldsEveryBuiltinByItsCode) {
  std::vector<int> seen(BuiltinFunctionCount, 0);
  for (const Row& row : Table()) {
    EXPECT_STREQ(BuiltinFunctionNames[Code(row.f)], row.name);
    ++seen[static_cast<std::size_t>(Code(row.f))];
  }
  for (int code = 0; code < BuiltinFunctionCount; ++code)
    EXPECT_EQ(seen[static_cast<std::size_t>(code)], 1) << BuiltinFunctionNames[code];
}

TEST_F(BuiltinAgreementTest, RealEvaluatorsAgreeOnEveryBuiltin) {
  for (const Row& row : Table()) {
    const Formula call(CallText(row).c_str());
    for (const Point& p : row.points) {
      const std::string where = CallText(row) + " at x = " + Describe({Outcome::Value, p.x, ""});
      const Outcome real = Real(call, p.x);
      Check(p.typed, TypedReal(call, p.x), real, where + ", typed real");
      Check(p.complex, ComplexRealPart(call, p.x), real, where + ", complex");
      Check(p.formula, FormulaTree(call, p.x), real, where + ", typed formula");
    }
  }
}

struct RealReference {
  const char* name;
  double x, value;
};

// mpmath's values, written by engine/tests/data/MakeBuiltinReferences.py.
const RealReference kRealTangentFamily[] = {
#include "engine/tests/data/RealTangentFamilyReferences.inc"
};

// The typed evaluator over reals gives the engine's arth, arcth and arcctg,
// digits included, tiny to huge.
TEST_F(BuiltinAgreementTest, TypedRealInverseTangentsKeepTheirDigits) {
  for (const RealReference& r : kRealTangentFamily) {
    const Formula call((std::string(r.name) + "(x)").c_str());
    const Outcome typed = TypedReal(call, r.x);
    const std::string where = std::string(r.name) + " at x = " + Describe({Outcome::Value, r.x, ""});
    ASSERT_EQ(typed.kind, Outcome::Value) << where << ": " << typed.text;
    EXPECT_LE(std::fabs(typed.value - r.value), 1e-13 * std::fabs(r.value))
        << where << ": " << Describe(typed);
    EXPECT_TRUE(SameOutcome(typed, Real(call, r.x))) << where;
  }
}

// arth(1/2) = arcth(2) = ½·ln 3 = 0.549306144334054845697... (mpmath), whose
// nearest double is 0.5493061443340549, over reals and complex values; the
// complex sec, csc, sech and csch far from the axes, where the value lies
// below the normal doubles, with the engine's bits.
TEST_F(BuiltinAgreementTest, TypedEvaluatorsGiveTheEnginesValuesToTheLastBit) {
  const auto typedComplex = [](const char* text, Complex z) {
    const std::vector<MParam<Complex>> list{{U'x', MParamether<Complex>(z)}};
    std::unique_ptr<MParamether<Complex>> r(CalculateMatrixFormula(Formula(text), list));
    return *r->value;
  };
  const struct {
    const char* text;
    double x;
  } halfLn3[] = {{"arth(x)", 0.5}, {"arcth(x)", 2.0}};
  for (const auto& c : halfLn3) {
    const Outcome typed = TypedReal(Formula(c.text), c.x);
    EXPECT_EQ(typed.value, 0.5493061443340549) << c.text << ": " << Describe(typed);
    EXPECT_EQ(typedComplex(c.text, Complex(c.x, 0)), Complex(0.5493061443340549, 0)) << c.text;
  }
  const struct {
    const char* text;
    Complex z, value;
  } far[] = {{"sec(x)", {1, 720}, BuiltinSec(Complex(1, 720))},
             {"csc(x)", {-3, -711}, BuiltinCsc(Complex(-3, -711))},
             {"sech(x)", {800, 1}, BuiltinSech(Complex(800, 1))},
             {"csch(x)", {-709.5, 2}, BuiltinCsch(Complex(-709.5, 2))}};
  for (const auto& c : far) {
    const Complex got = typedComplex(c.text, c.z);
    EXPECT_EQ(got, c.value) << c.text;
    EXPECT_EQ(std::signbit(got.real()), std::signbit(c.value.real())) << c.text;
    EXPECT_EQ(std::signbit(got.imag()), std::signbit(c.value.imag())) << c.text;
  }
  // mpmath: sec(1 + 720i) = 2.196037977212210906e-313 + 3.4201265093458234217e-313i.
  EXPECT_NEAR(far[0].value.real(), 2.196037977212210906e-313, 4 * 0x1p-1074);
  EXPECT_NEAR(far[0].value.imag(), 3.4201265093458234217e-313, 4 * 0x1p-1074);
}

TEST_F(BuiltinAgreementTest, TypedIntegersFollowTheIntegerRoutines) {
  for (const Row& row : Table()) {
    const Formula call(CallText(row).c_str());
    for (int n : {-3, -1, 0, 1, 2, 5}) {
      const std::string where = CallText(row) + " at x = " + std::to_string(n);
      const Outcome typed = TypedInteger(call, n);
      if (row.integer) {
        const Outcome routine = Capture([&] { return static_cast<double>(row.integer(n)); });
        EXPECT_TRUE(SameOutcome(typed, routine))
            << where << ": " << Describe(typed) << ", routine " << Describe(routine);
      } else {
        // rnd draws below |n| (0 for 0).
        ASSERT_EQ(typed.kind, Outcome::Value) << where;
        EXPECT_GE(typed.value, 0) << where;
        EXPECT_LT(typed.value, std::max(1, std::abs(n))) << where;
      }
    }
  }
}

}  // namespace
