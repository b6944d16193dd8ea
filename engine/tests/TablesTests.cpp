/*
 * Checks the global lists that hold the engine's functions and constants: their start-up contents,
 * the derivative templates against numeric slopes, and the restoring and freeing of the lists. A
 * function's code is its index in the name, derivative and definition lists alike, so a name
 * lookup gives the position of its template. The tests reach the lists through shared global
 * pointers and some change them, so each test relies on the fixture for fresh lists.
 */
#include "engine/Tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Builtins.h"
#include "engine/Evaluate.h"
#include "engine/tests/EngineFixture.h"

namespace {

using TablesTest = EngineListsTest;

TEST_F(TablesTest, StartUpListsFollowTheTables) {
  ASSERT_EQ(FunctionNames->size(), 35u);
  EXPECT_EQ((*FunctionNames)[0], "-");
  EXPECT_EQ((*FunctionNames)[25], "!");
  EXPECT_EQ((*FunctionNames)[34], "arg");
  ASSERT_EQ(DerivativeTemplates->size(), 35u);
  ASSERT_EQ(DefinitionFormulas->size(), 35u);
  for (int k = 0; k < 35; ++k) {
    // Every non-empty derivative text parsed into a tree, the empty ones
    // into empty formulas.
    EXPECT_EQ((*DerivativeTemplates)[k].root == nullptr, BuiltinDerivativeTexts[k][0] == '\0')
        << BuiltinFunctionNames[k];
    // A built-in has no formula of its own here: its definition entry is a single number leaf
    // holding 0. The assertion on the leaf comes first because the next check reads its number.
    const Operand* zero = (*DefinitionFormulas)[k].root;
    ASSERT_TRUE(IsNumberLeaf(zero));
    EXPECT_EQ(zero->number, 0.0);
  }
  EXPECT_EQ((*DerivativeTemplates)[24].root, nullptr);  // rnd
  // The factor is 1/sqrt(2*pi), so this erf has the slope of the normal distribution's integral,
  // not the 2/sqrt(pi)*e^(-x^2) of the usual error function. Trees are compared, so an equal value
  // written differently would fail.
  Formula erf("0.39894228*e^(-%*%/2)");
  EXPECT_TRUE(TreesEqual((*DerivativeTemplates)[31].root, erf.root));

  EXPECT_EQ(*ConstantNames, (cvec{U'p', U'e'}));
  ASSERT_EQ(ConstantValues->size(), 2u);
  EXPECT_EQ((*ConstantValues)[0], Paramether(3.141592653589793));
  EXPECT_EQ((*ConstantValues)[1], Paramether(2.718281828459045));
  ASSERT_EQ(MatrixFunctionNames->size(), 7u);
  EXPECT_EQ((*MatrixFunctionNames)[0], "cols");
  EXPECT_EQ((*MatrixFunctionNames)[6], "triangle");
  EXPECT_EQ(FunctionPageParameters, nullptr);
  EXPECT_EQ(ImaginaryUnit, std::complex<double>(0, 1));
}

// Each derivative template, evaluated with '%' as the variable, must match
// a central difference of the built-in it belongs to, on both sides of 0
// where the domain allows.
TEST_F(TablesTest, DerivativeTemplatesMatchTheBuiltins) {
  struct Point {
    const char* name;
    double x;
  };
  const Point points[] = {
      {"-", 0.7},      {"ln", 0.5},      {"sin", 0.7},    {"cos", 0.7},    {"tg", 0.7},
      {"ctg", 0.7},    {"arcsin", 0.3},  {"arcsin", -0.3}, {"arccos", 0.3}, {"arctg", -2},
      {"arcctg", 2},   {"sec", 0.7},     {"csc", 0.7},    {"ch", -0.7},    {"sh", 0.7},
      {"th", 0.7},     {"cth", -0.7},    {"sech", 0.7},   {"csch", 0.7},   {"arsh", -2},
      {"arsh", 2},     {"arch", 1.5},    {"arth", 0.5},   {"arth", -0.5},  {"arcth", 1.5},
      {"arsech", 0.5}, {"arcsch", 2},    {"arcsch", -2},  {"arcsch", 0.3}, {"arcsch", -0.3},
      {"erf", 1.2},    {"erf", -0.4},
  };
  for (const Point& p : points) {
    const int code = FindFunctionByName(*FunctionNames, 35, p.name);
    ASSERT_GE(code, 0) << p.name;
    // The step balances two errors: the difference formula's own error shrinks with h^2, about
    // 1e-12, while rounding grows as h shrinks, about 1e-16/1e-6 = 1e-10. Both stay well below the
    // tolerance.
    const double h = 1e-6;
    const double numeric = (vx::ApplyRealBuiltin(code, p.x + h) -
                            vx::ApplyRealBuiltin(code, p.x - h)) / (2 * h);
    const double symbolic = EvaluateReal((*DerivativeTemplates)[code].root, U'%', p.x, false);
    // The tolerance is absolute near zero and relative for large slopes: for "-" the slope is -1,
    // which allows 2e-6.
    EXPECT_NEAR(symbolic, numeric, 1e-6 * (1 + std::fabs(numeric))) << p.name << " at " << p.x;
  }
}

// The slope depends on |x|, so -3 and 3 both give -1/(3*sqrt(10)), about -0.105. A template using
// plain x would turn positive for negative arguments.
TEST_F(TablesTest, ArcschTemplateIsNegativeForBothSigns) {
  const Operand* t = (*DerivativeTemplates)[23].root;
  for (double x : {-3.0, -0.5, 0.5, 3.0}) {
    EXPECT_DOUBLE_EQ(EvaluateReal(t, U'%', x, false),
                     -1 / (std::fabs(x) * std::sqrt(1 + x * x)))
        << x;
  }
}

TEST_F(TablesTest, RestoringDefaultsGivesTheStartUpLists) {
  // Copies of the lists themselves, taken before the changes below; copied pointers would follow
  // those changes.
  const svec names = *FunctionNames;
  const fvec derivatives = *DerivativeTemplates;
  const cvec constantNames = *ConstantNames;
  const dvec constantValues = *ConstantValues;

  AddUserFunction("f", "%^2");
  AddUserConstant(U'c', Paramether(std::complex<double>(2, 3)));
  (*FunctionNames)[1] = "changed";

  RestoreDefaultFunctionLists();
  EXPECT_EQ(*FunctionNames, names);
  ASSERT_EQ(DerivativeTemplates->size(), derivatives.size());
  for (std::size_t k = 0; k < derivatives.size(); ++k) {
    const Operand* a = (*DerivativeTemplates)[k].root;
    const Operand* b = derivatives[k].root;
    // Entries without a derivative have null roots on both sides and match by the pointer
    // comparison, so TreesEqual is given only non-null trees.
    EXPECT_TRUE(a == b || (a && b && TreesEqual(a, b))) << k;
  }
  EXPECT_EQ(DefinitionFormulas->size(), 35u);
  // The constants are another group and keep the user constant.
  EXPECT_EQ(ConstantNames->size(), 3u);

  RestoreDefaultConstantLists();
  EXPECT_EQ(*ConstantNames, constantNames);
  EXPECT_EQ(*ConstantValues, constantValues);
}

TEST_F(TablesTest, FreeingNullsEveryList) {
  // Start-up leaves this list null, so it is filled here to make the last null check below
  // meaningful.
  FunctionPageParameters = new pvec{{U'x', Paramether(1.0)}};
  FreeEngineLists();
  EXPECT_EQ(FunctionNames, nullptr);
  EXPECT_EQ(DerivativeTemplates, nullptr);
  EXPECT_EQ(DefinitionFormulas, nullptr);
  EXPECT_EQ(ConstantNames, nullptr);
  EXPECT_EQ(ConstantValues, nullptr);
  EXPECT_EQ(MatrixFunctionNames, nullptr);
  EXPECT_EQ(FunctionPageParameters, nullptr);
  // An evaluation without lists is refused, not a crash.
  Formula f("x");
  EXPECT_THROW(Calc(f, U'x', 1, 10), std::logic_error);
  InitEngineLists();  // the fixture frees again
}

}  // namespace
