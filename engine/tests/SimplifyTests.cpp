#include "engine/Simplify.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/OutputFormat.h"
#include "engine/Text.h"
#include "engine/tests/EngineFixture.h"
#include "engine/tests/TreeShape.h"
#include "platform/FloatFormat.h"

namespace {

constexpr const char kDivisionByZero[] = "AException: Упрощение невозможно. Возникает деление на 0";
constexpr const char kBadCotangent[] =
    "AException: Упрощение невозможно. Котангенс недопустимой величины";
constexpr const char kBadLogarithm[] =
    "AException: Упрощение невозможно. Логарифмирование недопустимой величины";
constexpr const char kOtherFailure[] = "int 0";

constexpr int kAlgebraic = 0;
constexpr int kFunctions = 1;

// One simplification: the text, the mode and the repeat flag, and what comes
// out: the printed formula ("" when only the shape is checked) and, where
// the printed text hides the grouping or a sign, the prefix shape. A failure
// is written as "AException: <text>", "std::exception" or "int 0".
struct Case {
  const char* text;
  int mode;
  int repeat;
  const char* printed;
  const char* shape = nullptr;
};

// Every node of a tree (small trees only).
void CollectNodes(const Operand* n, std::set<const Operand*>& nodes) {
  if (!n) return;
  nodes.insert(n);
  CollectNodes(n->left, nodes);
  CollectNodes(n->right, nodes);
}

// Printed results under the default output format.
class SimplifyTest : public EngineTextTest {
 protected:
  // Simplify of f as text (printed, or the failure), the shape in *shape.
  static std::string Run(const Formula& f, int mode, int repeat, std::string* shape = nullptr) {
    try {
      std::unique_ptr<Formula> s(Simplify(f, static_cast<std::uint8_t>(mode),
                                          static_cast<std::uint8_t>(repeat)));
      if (shape) *shape = Shape(*s);
      return FormulaToString(*s);
    } catch (const AException& e) {
      return "AException: " + e.message;
    } catch (int value) {
      return "int " + std::to_string(value);
    } catch (const std::exception& e) {
      return typeid(e) == typeid(std::exception) ? "std::exception"
                                                 : std::string("other standard exception ") + typeid(e).name();
    } catch (...) {
      return "unexpected exception";
    }
  }

  // Checks a table of cases; each also checks that the given formula is
  // unchanged and that the result shares no node with it.
  static void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.text) + " mode " + std::to_string(c.mode) + " repeat " +
                   std::to_string(c.repeat));
      Formula f(c.text);
      const std::string before = Shape(f);
      std::set<const Operand*> inputNodes;
      CollectNodes(f.root, inputNodes);
      std::string shape;
      const std::string printed = Run(f, c.mode, c.repeat, &shape);
      if (*c.printed) {
        EXPECT_EQ(printed, c.printed);
      }
      if (c.shape) {
        EXPECT_EQ(shape, c.shape);
      }
      EXPECT_EQ(Shape(f), before) << "the given formula changed";
      if (!shape.empty()) {
        std::unique_ptr<Formula> s(Simplify(f, static_cast<std::uint8_t>(c.mode),
                                            static_cast<std::uint8_t>(c.repeat)));
        std::set<const Operand*> resultNodes;
        CollectNodes(s->root, resultNodes);
        for (const Operand* n : resultNodes) EXPECT_EQ(inputNodes.count(n), 0u) << "shared node";
      }
    }
  }
};

// A left-grouped chain: first op term op term ... (n operands).
std::string Chain(const char* first, const char* op, const char* term, int n) {
  std::string text = first;
  for (int i = 1; i < n; ++i) {
    text += op;
    text += term;
  }
  return text;
}

// ---------------------------------------------------------------- algebraic pass

TEST_F(SimplifyTest, AlgebraicUnaryMinusFoldsOnlyOverANumber) {
  Check({
      {"-(5)", kAlgebraic, 0, "", "-5"},
      {"-(0)", kAlgebraic, 0, "0", "0"},  // not a negative zero
      {"-(x)", kAlgebraic, 0, "(-(x))"},
      // The argument is tested before it is simplified.
      {"-(2-5)", kAlgebraic, 0, "", "-(-3)"},
      {"-(2-5)", kAlgebraic, 1, "3"},
      // A minus over a minus is never cancelled.
      {"-(-(x))", kAlgebraic, 1, "", "-(-(x))"},
      {"sin(2+3)", kAlgebraic, 0, "sin(5)"},
      {"!(1*x)", kAlgebraic, 0, "!(x)"},
  });
}

TEST_F(SimplifyTest, AlgebraicSum) {
  Check({
      {"2+3", kAlgebraic, 0, "5"},
      {"2+3*4", kAlgebraic, 0, "2+12"},
      {"2+3*4", kAlgebraic, 1, "14"},
      {"0+x*1", kAlgebraic, 0, "x"},
      {"x*1+0", kAlgebraic, 0, "x"},
      // A negative number on the right is only seen once it is a number.
      {"x+(1-3)", kAlgebraic, 0, "", "+(x,-2)"},
      {"x+(1-3)", kAlgebraic, 1, "x-2", "-(x,2)"},
      {"x+(-y)", kAlgebraic, 0, "x-y", "-(x,y)"},
      {"x+(-(1+1))", kAlgebraic, 0, "x-2", "-(x,2)"},
      {"x+y", kAlgebraic, 0, "x+y"},
      {"(1+1)+x", kAlgebraic, 0, "2+x"},
  });
}

TEST_F(SimplifyTest, AlgebraicDifference) {
  Check({
      {"5-3", kAlgebraic, 0, "2"},
      {"0-(x*1)", kAlgebraic, 0, "(-(x))"},
      {"x-0", kAlgebraic, 0, "x"},
      {"x-(1-3)", kAlgebraic, 0, "", "-(x,-2)"},
      {"x-(1-3)", kAlgebraic, 1, "x+2", "+(x,2)"},
      {"x-(-y)", kAlgebraic, 0, "x+y", "+(x,y)"},
      {"x-y", kAlgebraic, 0, "x-y"},
  });
}

TEST_F(SimplifyTest, AlgebraicProduct) {
  Check({
      {"2*3", kAlgebraic, 0, "6"},
      {"x*0", kAlgebraic, 0, "0"},
      {"0*x", kAlgebraic, 0, "0"},
      // An absorbing zero drops the other operand without simplifying it.
      {"0*(x/0)", kAlgebraic, 0, "0"},
      {"(x/0)*0", kAlgebraic, 0, "0"},
      {"1*(x+0)", kAlgebraic, 0, "x"},
      {"x*1", kAlgebraic, 0, "x"},
      {"(0-1)*x", kAlgebraic, 0, "", "*(-1,x)"},
      {"(0-1)*x", kAlgebraic, 1, "(-(x))"},
      {"x*(2-3)", kAlgebraic, 0, "", "*(x,-1)"},
      {"x*(2-3)", kAlgebraic, 1, "(-(x))"},
      {"x*(-y)", kAlgebraic, 0, "", "-(*(x,y))"},
      {"(-x)*y", kAlgebraic, 0, "", "-(*(x,y))"},
      // The right minus is moved out first; the left one stays inside.
      {"(-x)*(-y)", kAlgebraic, 0, "", "-(*(-(x),y))"},
      {"(-x)*(-y)", kAlgebraic, 1, "", "-(-(*(x,y)))"},
      {"x*y", kAlgebraic, 0, "x*y"},
  });
}

TEST_F(SimplifyTest, AlgebraicQuotient) {
  Check({
      {"6/4", kAlgebraic, 0, "1.5"},
      {"0/x", kAlgebraic, 0, "0"},
      {"0/(x/0)", kAlgebraic, 0, "0"},
      {"x/0", kAlgebraic, 0, kDivisionByZero},
      // The divisor becomes 0 only in this pass; the next one refuses it.
      {"x/(1-1)", kAlgebraic, 0, "", "/(x,0)"},
      {"x/(1-1)", kAlgebraic, 1, kDivisionByZero},
      // Two numbers are divided without a look at the divisor: the initial
      // settings leave division by zero unmasked.
      {"2/0", kAlgebraic, 0, kOtherFailure},
      {"(x*1)/1", kAlgebraic, 0, "x"},
      {"x/(0-1)", kAlgebraic, 0, "", "/(x,-1)"},
      {"x/(0-1)", kAlgebraic, 1, "(-(x))"},
      {"x/(-y)", kAlgebraic, 0, "", "-(/(x,y))"},
      {"(-x)/y", kAlgebraic, 0, "", "-(/(x,y))"},
      {"x/y", kAlgebraic, 0, "x/y"},
  });
}

TEST_F(SimplifyTest, AlgebraicPower) {
  Check({
      {"2^10", kAlgebraic, 0, "1024"},
      {"0.5^2", kAlgebraic, 0, "0.25"},
      {"5^0", kAlgebraic, 0, "1"},
      // A zero base with a positive exponent folds without a reciprocal,
      // also with division by zero unmasked.
      {"0^3", kAlgebraic, 0, "0"},
      {"0^0", kAlgebraic, 0, "1"},
      {"0^x", kAlgebraic, 0, "0"},
      {"0^(0-1)", kAlgebraic, 0, "0"},
      // The exponent is tested before it is simplified.
      {"0^(0/1)", kAlgebraic, 0, "0"},
      {"0^(0/1)", kFunctions, 1, "0"},
      {"1^x", kAlgebraic, 0, "1"},
      {"1^(x/0)", kAlgebraic, 0, "1"},
      {"x^0", kAlgebraic, 0, "1"},
      {"(x/0)^0", kAlgebraic, 0, "1"},
      {"(x+0)^1", kAlgebraic, 0, "x"},
      {"x^(0-1)", kAlgebraic, 0, "", "^(x,-1)"},
      {"x^(0-1)", kAlgebraic, 1, "1/x"},
      {"x^(-y)", kAlgebraic, 0, "", "/(1,^(x,y))"},
      {"x^y", kAlgebraic, 0, "x^y"},
      // Powers that would leave the range of a double stay powers.
      {"10^400", kAlgebraic, 0, "10^400"},
      {"2^1000", kAlgebraic, 0, "2^1000"},
      {"2000000000^1000", kAlgebraic, 0, "2000000000^1000"},
      // A negative base is never folded.
      {"(0-8)^(1/2)", kAlgebraic, 1, "", "^(-8,0.5)"},
  });
}

TEST_F(SimplifyTest, LogicalOperatorsAreRebuiltOverSimplifiedOperands) {
  Check({
      {"(1+1)&(x*1)", kAlgebraic, 0, "", "&(2,x)"},
      {"(x-0)|(2*3)", kAlgebraic, 0, "", "|(x,6)"},
      {"(x+x)|(x*x)", kFunctions, 0, "", "|(*(2,x),^(x,2))"},
      {"!((0+x)&(x^1))", kFunctions, 1, "", "!(&(x,x))"},
  });
}

// ---------------------------------------------------------------- function calls

TEST_F(SimplifyTest, TrigonometricValuesAndInverses) {
  Check({
      {"cos(arccos(x+0))", kFunctions, 0, "x"},
      {"sin(arcsin(x))", kFunctions, 0, "x"},
      {"tg(arctg(x))", kFunctions, 0, "x"},
      {"ctg(arcctg(x))", kFunctions, 0, "x"},
      {"cos(0)", kFunctions, 0, "1"},
      {"cos(0*x)", kFunctions, 0, "1"},
      {"cos(p)", kFunctions, 0, "", "-1"},
      {"sin(0)", kFunctions, 0, "0"},
      {"sin(p)", kFunctions, 0, "0"},
      {"tg(1-1)", kFunctions, 0, "0"},
      {"tg(p)", kFunctions, 0, "0"},
      {"ctg(0)", kFunctions, 0, kBadCotangent},
      {"ctg(1-1)", kFunctions, 0, kBadCotangent},
      {"ctg(p)", kFunctions, 0, kBadCotangent},
      {"cos(x*1)", kFunctions, 0, "cos(x)"},
      {"cos(arcsin(x))", kFunctions, 0, "cos(arcsin(x))"},
      {"sin(e)", kFunctions, 0, "sin(e)"},
  });
}

TEST_F(SimplifyTest, InverseFunctionPairsGiveTheArgument) {
  const char* const pairs[][2] = {
      {"arccos", "cos"}, {"arcsin", "sin"}, {"arctg", "tg"},   {"arcctg", "ctg"},
      {"ch", "arch"},    {"sh", "arsh"},    {"th", "arth"},    {"cth", "arcth"},
      {"arch", "ch"},    {"arsh", "sh"},    {"arth", "th"},    {"arcth", "cth"},
  };
  for (const auto& pair : pairs) {
    const std::string text = std::string(pair[0]) + "(" + pair[1] + "(x*1))";
    EXPECT_EQ(Run(Formula(text.c_str()), kFunctions, 0), "x") << text;
  }
  // No identity for other compositions, and none in the algebraic pass.
  Check({
      {"ln(arccos(x))", kFunctions, 0, "ln(arccos(x))"},
      {"ch(arsh(x))", kFunctions, 0, "ch(arsh(x))"},
      {"-(sin(x))", kFunctions, 0, "(-(sin(x)))"},
      {"-(-(x))", kFunctions, 1, "", "-(-(x))"},
      {"arccos(cos(x))", kAlgebraic, 0, "arccos(cos(x))"},
  });
}

TEST_F(SimplifyTest, Logarithms) {
  Check({
      {"ln(x^3)", kFunctions, 0, "3*ln(x)"},
      {"ln(e)", kFunctions, 0, "1"},
      {"ln(1)", kFunctions, 0, "0"},
      {"ln(2)", kFunctions, 0, "ln(2)"},
      {"ln(0)", kFunctions, 0, kBadLogarithm},
      {"ln(0-2)", kFunctions, 0, kBadLogarithm},
      // The parts a rule keeps go through the pass, in the next pass too.
      {"ln(e^x)", kFunctions, 0, "x*ln(e)"},
      {"ln(e^x)", kFunctions, 1, "x"},
      {"-(5)", kFunctions, 0, "", "-5"},
      {"!(x)", kFunctions, 0, "!(x)"},
  });
}

// ---------------------------------------------------------------- operators

TEST_F(SimplifyTest, FunctionPassSums) {
  Check({
      {"x+x", kFunctions, 0, "2*x"},
      // The rules look at the node as the algebraic pass left it.
      {"(x+0)+x", kFunctions, 0, "2*x"},
      {"x*y+x*y", kFunctions, 0, "", "*(2,*(x,y))"},
      {"x+x*y", kFunctions, 0, "x*(y+1)"},
      {"x+y*x", kFunctions, 0, "x*(y+1)"},
      {"x*y+x*z", kFunctions, 0, "x*(y+z)"},
      {"x*y+z*x", kFunctions, 0, "x*(y+z)"},
      {"y*x+x*z", kFunctions, 0, "x*(y+z)"},
      {"y*x+z*x", kFunctions, 0, "x*(y+z)"},
      // Both a left-left and a left-right factor match: the first rule wins.
      {"x*y+y*x", kFunctions, 0, "x*(y+y)"},
      {"a/c+b/c", kFunctions, 0, "", "*(/(1,c),+(a,b))"},
      {"x^2+x^5", kFunctions, 0, "", "*(^(x,2),+(^(x,3),1))"},
      {"x^5+x^2", kFunctions, 0, "", "*(^(x,2),+(^(x,3),1))"},
      {"2+(3+x)", kFunctions, 0, "", "+(x,+(3,2))"},
      {"2+(3+x)", kFunctions, 1, "5+x"},
      {"x*y+x", kFunctions, 0, "x*(y+1)"},
      {"y*x+x", kFunctions, 0, "x*(y+1)"},
      {"(2+x)+3", kFunctions, 0, "", "+(+(2,3),x)"},
      {"(x+2)+3", kFunctions, 0, "", "+(+(3,2),x)"},
      {"(x+2)+3", kFunctions, 1, "5+x"},
      {"ln(a)+ln(b)", kFunctions, 0, "ln(a*b)"},
      {"arcsin(x)+arccos(x)", kFunctions, 0, "p/2"},
      {"arccos(x)+arcsin(x)", kFunctions, 0, "p/2"},
      {"arcsin(x)+arccos(y)", kFunctions, 0, "arcsin(x)+arccos(y)"},
      {"x+3", kFunctions, 0, "3+x"},
      {"x+y", kFunctions, 0, "x+y"},
  });
}

TEST_F(SimplifyTest, FunctionPassDifferences) {
  Check({
      {"x-x", kFunctions, 0, "0"},
      {"(x*1)-x", kFunctions, 0, "0"},
      {"x-x*y", kFunctions, 0, "x*(1-y)"},
      {"x-y*x", kFunctions, 0, "x*(1-y)"},
      {"x*y-x*z", kFunctions, 0, "x*(y-z)"},
      {"y*x-x*z", kFunctions, 0, "x*(y-z)"},
      {"x*y-z*x", kFunctions, 0, "x*(y-z)"},
      {"y*x-z*x", kFunctions, 0, "x*(y-z)"},
      // The factors are looked for in another order than in a sum.
      {"x*y-y*x", kFunctions, 0, "y*(x-x)"},
      {"a/c-b/c", kFunctions, 0, "", "*(/(1,c),-(a,b))"},
      {"x^5-x^2", kFunctions, 0, "", "*(^(x,2),-(^(x,3),1))"},
      {"x^2-x^5", kFunctions, 0, "", "*(^(x,2),-(1,^(x,3)))"},
      {"x*y-x", kFunctions, 0, "x*(y-1)"},
      {"y*x-x", kFunctions, 0, "x*(y-1)"},
      {"(2-x)-3", kFunctions, 0, "", "-(-(2,3),x)"},
      {"(2-x)-3", kFunctions, 1, "", "-(-1,x)"},
      // A difference never moves numbers.
      {"(x-2)-3", kFunctions, 0, "", "-(-(x,2),3)"},
      {"x-3", kFunctions, 0, "x-3"},
      {"ln(a)-ln(b)", kFunctions, 0, "ln(a/b)"},
      {"x-y", kFunctions, 0, "x-y"},
  });
}

TEST_F(SimplifyTest, FunctionPassProducts) {
  Check({
      {"x*x", kFunctions, 0, "x^2"},
      {"x*x^3", kFunctions, 0, "", "^(x,+(1,3))"},
      {"x^2*x^3", kFunctions, 0, "", "^(x,+(2,3))"},
      {"x^2*y^2", kFunctions, 0, "(x*y)^2"},
      {"2*(3*x)", kFunctions, 0, "", "*(x,*(3,2))"},
      {"2*(3*x)", kFunctions, 1, "6*x"},
      {"3*(x/y)", kFunctions, 0, "", "*(x,/(3,y))"},
      {"x^3*x", kFunctions, 0, "", "^(x,+(3,1))"},
      {"(2*x)*3", kFunctions, 0, "", "*(*(2,3),x)"},
      {"(x*2)*3", kFunctions, 0, "", "*(*(3,2),x)"},
      {"x*3", kFunctions, 0, "3*x"},
      {"sin(x)*cos(x)", kFunctions, 0, "", "*(sin(*(x,2)),0.5)"},
      {"sin(x)*cos(x)", kFunctions, 1, "0.5*sin(2*x)"},
      {"cos(x)*sin(x)", kFunctions, 0, "", "*(sin(*(x,2)),0.5)"},
      {"sin(x)*cos(y)", kFunctions, 0, "sin(x)*cos(y)"},
      {"x*y", kFunctions, 0, "x*y"},
  });
}

TEST_F(SimplifyTest, FunctionPassQuotients) {
  Check({
      {"x/x", kFunctions, 0, "1"},
      {"(x+1)/(x+1)", kFunctions, 0, "1"},
      {"x/x^3", kFunctions, 0, "", "^(x,-(1,3))"},
      {"x^2/x^5", kFunctions, 0, "", "^(x,-(2,5))"},
      {"x^2/y^2", kFunctions, 0, "(x/y)^2"},
      {"x^3/x", kFunctions, 0, "", "^(x,-(3,1))"},
      {"(a*b)/c", kFunctions, 0, "", "*(/(a,c),b)"},
      // The divisor is copied as the algebraic pass left it.
      {"(a*b)/ln(e)", kFunctions, 0, "", "*(/(a,ln(e)),b)"},
      {"(x/y)/2", kFunctions, 0, "", "/(/(x,2),y)"},
      {"sin(x)/cos(x)", kFunctions, 0, "tg(x)"},
      {"cos(x)/sin(x)", kFunctions, 0, "ctg(x)"},
      {"x/y", kFunctions, 0, "x/y"},
  });
}

TEST_F(SimplifyTest, FunctionPassPowers) {
  Check({
      {"(x^2)^3", kFunctions, 0, "", "^(x,*(2,3))"},
      {"(x^2)^3", kFunctions, 1, "x^6"},
      {"e^ln(x)", kFunctions, 0, "x"},
      {"e^ln(x+0)", kFunctions, 0, "x"},
      {"cos(x)^2", kFunctions, 0, "0.5+0.5*cos(2*x)"},
      {"sin(x)^2", kFunctions, 0, "0.5-0.5*cos(2*x)"},
      {"cos(x)^3", kFunctions, 0, "cos(x)^3"},
      {"x^y", kFunctions, 0, "x^y"},
  });
}

// The function pass runs the algebraic pass again on every part it keeps.
TEST_F(SimplifyTest, FunctionPassRerunsTheAlgebraicPassAtEveryNode) {
  Check({
      {"(x+(2-5))*y", kAlgebraic, 0, "", "*(+(x,-3),y)"},
      {"(x+(2-5))*y", kFunctions, 0, "", "*(-(x,3),y)"},
      {"-(-(2-5))", kAlgebraic, 0, "", "-(-(-3))"},
      {"-(-(2-5))", kFunctions, 0, "", "-(3)"},
  });
}

// Operands are simplified right before left, so the right one's failure is
// the one reported.
TEST_F(SimplifyTest, RightOperandFailsFirst) {
  Check({
      {"(2/0)+(x/0)", kAlgebraic, 0, kDivisionByZero},
      {"(x/0)+(2/0)", kAlgebraic, 0, kOtherFailure},
      {"(2/0)*(x/0)", kFunctions, 0, kDivisionByZero},
      {"ctg(0)+ln(0)", kFunctions, 0, kBadLogarithm},
      {"ln(0)+ctg(0)", kFunctions, 0, kBadCotangent},
  });
}

// ---------------------------------------------------------------- the driver

TEST_F(SimplifyTest, FloatingPointFaultsOfFoldsFollowTheMasks) {
  struct {
    const char* text;
    const char* faulting;
    const char* masked;
  } cases[] = {
      {"2/0", kOtherFailure, "inf"},           // zero divide
      {"0/0", kOtherFailure, "nan"},           // invalid
      {"9^300*9^300", kOtherFailure, "inf"},  // overflow, in the second pass
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    vx::SetExceptionMask(kInitialMasks);
    EXPECT_EQ(Run(Formula(c.text), kAlgebraic, 1), c.faulting);
    vx::SetExceptionMask(vx::FpAllMasks);
    std::string shape;
    Run(Formula(c.text), kAlgebraic, 1, &shape);
    if (shape == "-nan") shape = "nan";
    EXPECT_EQ(shape, c.masked);
  }
}

// Numbers that never equal themselves within the tolerance (infinite or
// undefined ones, or any number under a negative tolerance) still end the
// repetition once they stay the same.
TEST_F(SimplifyTest, RepetitionEndsOnIdenticalNumbers) {
  vx::SetExceptionMask(vx::FpAllMasks);
  Check({
      {"x+1/0", kFunctions, 1, "", "+(inf,x)"},
      {"x*(2/0)", kAlgebraic, 1, "", "*(x,inf)"},
  });
  std::string shape;
  Run(Formula("x+0/0"), kFunctions, 1, &shape);
  EXPECT_TRUE(shape == "+(nan,x)" || shape == "+(-nan,x)") << shape;

  ZeroTolerance = -1e-255;
  Check({
      {"x+1", kAlgebraic, 1, "x+1"},
      {"2+3*x", kFunctions, 1, "2+3*x"},
      {"x*2", kFunctions, 1, "2*x"},
      // Nothing is near 0 or 1 under a negative tolerance.
      {"x*1+0", kAlgebraic, 1, "x*1+0"},
  });
}

// A sum of ones folds one term per pass; the repetition stops after 1000
// passes with the last tree.
TEST_F(SimplifyTest, RepetitionStopsAfterAThousandPasses) {
  std::unique_ptr<Formula> s(Simplify(Formula(Chain("1", "+", "1", 1000).c_str()), 0, 1));
  EXPECT_EQ(FormulaToString(*s), "1000");
  s.reset(Simplify(Formula(Chain("1", "+", "1", 1200).c_str()), 0, 1));
  EXPECT_EQ(FormulaToString(*s), Chain("1001", "+", "1", 200));
}

TEST_F(SimplifyTest, ExceptionContract) {
  // An empty formula, or a missing operand that a rule keeps: a plain
  // standard exception.
  EXPECT_EQ(Run(Formula(), kAlgebraic, 0), "std::exception");
  EXPECT_EQ(Run(Formula(), kFunctions, 1), "std::exception");
  const Formula sum = Formula() + Formula("x");
  EXPECT_EQ(Run(sum, kAlgebraic, 0), "std::exception");
  EXPECT_EQ(Run(sum, kFunctions, 0), "std::exception");
  // A rule that drops the missing operand does not look at it.
  EXPECT_EQ(Run(sum * Formula("0"), kAlgebraic, 0), "0");
  try {
    std::unique_ptr<Formula> s(Simplify(Formula(), kAlgebraic, 0));
    ADD_FAILURE() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), std::exception().what());
  }

  // The passes themselves let the raw failures out.
  vx::SetExceptionMask(kInitialMasks);
  Formula quotient("2/0");
  EXPECT_THROW(DestroyTree(SimplifyAlgebraic(quotient.root)), FloatingPointFault);
  EXPECT_THROW(DestroyTree(SimplifyFunctions(quotient.root)), FloatingPointFault);
  EXPECT_THROW(DestroyTree(SimplifyAlgebraic(nullptr)), std::bad_typeid);
}

TEST_F(SimplifyTest, ModeOtherThanZeroIsTheFunctionPass) {
  EXPECT_EQ(Run(Formula("x+x"), 2, 0), "2*x");
  EXPECT_EQ(Run(Formula("x+x"), 255, 1), "2*x");
}

// ---------------------------------------------------------------- power guard

TEST_F(SimplifyTest, PowerFitsDouble) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct {
    double base;
    double exponent;
    bool fits;
  } cases[] = {
      {5000, 40, false},
      {5000, 30, true},
      {9.99, 307, true},
      {9.99, 308, false},
      {10, 153, true},  // a base of 10 is read in the next row
      {10, 154, false},
      {1e9, 34, true},  // large bases: the power must stay below the largest double
      {1e9, 35, false},
      {2e9, 1000, false},
      {0, 0, false},
      {0, -1, false},
      {0, 3, true},
      {0.5, 400, false},  // read as 2^400
      {0.5, 300, true},
      {1e-10, 5, true},
      {1e-200, 2, false},  // read as 1e200^2
      {1000, -2, true},    // scaled to 10 with the exponent grown to 8
      {1e10, -3, false},   // scaled to 10, the exponent doubled at every step
      {-8, 0.5, false},
      {inf, -1, false},
      {inf, 2, false},
      {nan, 2, false},
      {2, nan, false},
  };
  vx::SetExceptionMask(kInitialMasks);
  for (const auto& c : cases)
    EXPECT_EQ(PowerFitsDouble(c.base, c.exponent), c.fits) << c.base << "^" << c.exponent;

  // The reciprocal of a subnormal base overflows: a fault when overflow is
  // unmasked, no fold when it is masked.
  const double tiny = std::numeric_limits<double>::denorm_min();
  EXPECT_THROW(PowerFitsDouble(tiny, 2), FloatingPointFault);
  vx::SetExceptionMask(vx::FpAllMasks);
  EXPECT_FALSE(PowerFitsDouble(tiny, 2));
}

// ---------------------------------------------------------------- deep trees

TEST_F(SimplifyTest, DeepTreesDoNotExhaustTheStack) {
  constexpr int kTerms = 100000;
  {  // one pass folds the innermost sum only
    Formula f(Chain("1", "+", "1", kTerms).c_str());
    std::unique_ptr<Formula> s(Simplify(f, kAlgebraic, 0));
    EXPECT_EQ(FormulaToString(*s), Chain("2", "+", "1", kTerms - 1));
  }
  {  // every factor 1 goes in one pass
    Formula f(Chain("x", "*", "1", kTerms).c_str());
    std::unique_ptr<Formula> s(Simplify(f, kAlgebraic, 1));
    EXPECT_EQ(FormulaToString(*s), "x");
  }
  {  // x-(x-(x-...)) grouped to the right
    Operand* tree = NewLetter(U'x');
    for (int i = 1; i < kTerms; ++i) tree = new BinOperator(NewLetter(U'x'), tree, U'-');
    Formula f;
    f.root = tree;
    std::unique_ptr<Formula> s(Simplify(f, kAlgebraic, 1));
    EXPECT_TRUE(TreesEqual(s->root, f.root));
  }
}

// The function pass runs the algebraic pass over the subtree of every node,
// so its cost grows with the square of the depth: a shorter sum.
TEST_F(SimplifyTest, DeepSumInTheFunctionPass) {
  constexpr int kTerms = 10000;
  Formula f(Chain("x", "+", "x", kTerms).c_str());
  std::unique_ptr<Formula> s(Simplify(f, kFunctions, 0));
  EXPECT_EQ(FormulaToString(*s), Chain("2*x", "+", "x", kTerms - 1));
}

}  // namespace
