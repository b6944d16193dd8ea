#include "engine/Derivative.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/OutputFormat.h"
#include "engine/Text.h"
#include "engine/tests/EngineFixture.h"
#include "engine/tests/TreeShape.h"
#include "platform/FloatFormat.h"

namespace {

// Printed results under the default output format.
class DerivativeTest : public EngineTextTest {
 protected:
  static std::unique_ptr<Formula> D(const Formula& f, char32_t x = U'x') {
    return std::unique_ptr<Formula>(Derivative(f, x));
  }
  static std::string DShape(const char* text, char32_t x = U'x') { return Shape(*D(Formula(text), x)); }

  // A user function with a derivative template (empty text: none).
  static void AddUserFunctionWithDerivative(const std::string& name, const char* body,
                                            const char* derivative) {
    FunctionNames->push_back(name);
    DerivativeTemplates->emplace_back(derivative);
    DefinitionFormulas->emplace_back(body);
  }
};

std::string NoDerivative(const std::string& name) {
  return "У функции " + name + " не существует производной или она не определена";
}

TEST_F(DerivativeTest, RulesGiveTheUnsimplifiedTrees) {
  struct Case {
    const char* expression;
    const char* shape;
  } cases[] = {
      {"x", "1"},
      {"y", "0"},
      {"5", "0"},
      {"p", "0"},
      {"%", "0"},
      {"x+y", "+(1,0)"},
      {"x-y", "-(1,0)"},
      {"x*y", "+(*(y,1),*(x,0))"},
      {"x/y", "/(-(*(y,1),*(x,0)),^(y,2))"},
      {"sin(x)", "*(cos(x),1)"},
      {"-x", "*(-(1),1)"},
      {"cos(x)", "*(-(sin(x)),1)"},
      {"ln(x*2)", "*(/(1,*(x,2)),+(*(2,1),*(x,0)))"},
      {"sin(x^2)", "*(cos(^(x,2)),*(*(2,^(x,-(2,1))),1))"},
      // Power: the base term when the base is the variable or no leaf, the
      // exponent term likewise, both as base + exponent, else 0.
      {"x^2", "*(*(2,^(x,-(2,1))),1)"},
      {"x^y", "*(*(y,^(x,-(y,1))),1)"},
      {"a^x", "*(*(^(a,x),ln(a)),1)"},
      {"x^x", "+(*(*(x,^(x,-(x,1))),1),*(*(^(x,x),ln(x)),1))"},
      {"2^3", "0"},
      {"y^a", "0"},
      {"(x+1)^2", "*(*(2,^(+(x,1),-(2,1))),+(1,0))"},
      {"2^(x*y)", "*(*(^(2,*(x,y)),ln(2)),+(*(y,1),*(x,0)))"},
      {"sin(y)^(2*y)", "+(*(*(*(2,y),^(sin(y),-(*(2,y),1))),*(cos(y),0)),"
                       "*(*(^(sin(y),*(2,y)),ln(sin(y))),+(*(y,0),*(2,0))))"},
  };
  for (const Case& c : cases) EXPECT_EQ(DShape(c.expression), c.shape) << c.expression;
  EXPECT_EQ(DShape("x*y", U'y'), "+(*(y,0),*(x,1))");
}

TEST_F(DerivativeTest, PrintedResultsKeepEveryFactor) {
  struct Case {
    const char* expression;
    const char* printed;
  } cases[] = {
      {"sin(x)", "cos(x)*1"},
      {"x*y", "y*1+x*0"},
      {"x/y", "(y*1-x*0)/y^2"},
      {"-x", "(-(1))*1"},
      {"x^2", "2*x^(2-1)*1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormulaToString(*D(Formula(c.expression))), c.printed) << c.expression;
}

// Every function goes through the chain rule with its own template: the
// derivative of f(x+y) is the template with (x+y) for '%', times (1+0).
TEST_F(DerivativeTest, EveryBuiltinUsesItsTemplate) {
  for (int k = 0; k < BuiltinFunctionCount; ++k) {
    const std::string name = BuiltinFunctionNames[k];
    const Formula f((name + "(x+y)").c_str());
    const std::string templ = BuiltinDerivativeTexts[k];
    if (templ.empty()) {
      EXPECT_EQ(ThrownMessage([&] { D(f); }), NoDerivative(name));
      continue;
    }
    std::string expected = "(";
    for (char c : templ) expected += c == '%' ? std::string("(x+y)") : std::string(1, c);
    expected += ")*(1+0)";
    EXPECT_EQ(Shape(*D(f)), Shape(Formula(expected.c_str()))) << name;
  }
}

TEST_F(DerivativeTest, UserFunctionsUseTheirDerivativeTemplates) {
  AddUserFunctionWithDerivative("f", "%^2", "%*2");
  AddUserFunctionWithDerivative("g", "abs(%)", "");
  EXPECT_EQ(DShape("f(x^2)"), "*(*(^(x,2),2),*(*(2,^(x,-(2,1))),1))");
  EXPECT_EQ(ThrownMessage([&] { D(Formula("g(x)")); }), NoDerivative("g"));
  // The first of equal names decides: a user "sin" after the built-ins is
  // never reached.
  AddUserFunctionWithDerivative("sin", "%", "5");
  EXPECT_EQ(DShape("sin(x)"), "*(cos(x),1)");
}

TEST_F(DerivativeTest, FailuresNameTheFirstProblemFoundRightToLeft) {
  const std::string amp = "У логической операции & не определена производная";
  const std::string bar = "У логической операции | не определена производная";
  struct Case {
    const char* expression;
    std::string message;
  } cases[] = {
      {"abs(x)", NoDerivative("abs")},
      {"rnd(x)", NoDerivative("rnd")},
      {"!x", NoDerivative("!")},
      {"foo(x)", "Неизвестная функция: foo"},
      {"x&y", amp},
      {"x|y", bar},
      {"(x|y)+(x&y)", amp},  // the right operand is differentiated first
      {"(x&y)*(x|y)", bar},
      {"abs(x)/foo(x)", "Неизвестная функция: foo"},
      {"foo(abs(x))", "Неизвестная функция: foo"},  // the name before the argument
      {"sin(abs(x))", NoDerivative("abs")},
      {"abs(x)^foo(x)", "Неизвестная функция: foo"},
      {"abs(2)^3", NoDerivative("abs")},  // a base that is no leaf is differentiated
      {"2^abs(x)", NoDerivative("abs")},
      {"(x&y)^2", amp},
  };
  for (const Case& c : cases) {
    const Formula f(c.expression);
    const Formula before(f);
    EXPECT_EQ(ThrownMessage([&] { D(f); }), c.message) << c.expression;
    EXPECT_TRUE(TreesEqual(f.root, before.root)) << c.expression;
  }
}

TEST_F(DerivativeTest, ResultSharesNothingWithTheInput) {
  const Formula f("x^x*sin(x)/(x+p)");
  const Formula before(f);
  const auto d = D(f);
  EXPECT_TRUE(TreesEqual(f.root, before.root));
  std::set<const Operand*> input;
  std::vector<const Operand*> work{f.root};
  while (!work.empty()) {
    const Operand* n = work.back();
    work.pop_back();
    if (!n) continue;
    input.insert(n);
    work.push_back(n->left);
    work.push_back(n->right);
  }
  work.push_back(d->root);
  while (!work.empty()) {
    const Operand* n = work.back();
    work.pop_back();
    if (!n) continue;
    EXPECT_EQ(input.count(n), 0u);
    work.push_back(n->left);
    work.push_back(n->right);
  }
}

// Every chain rule copies the function's argument into each '%' of its
// template: functions nested deep over a large argument would need more
// copied nodes than a derivative may hold, and are refused.
TEST_F(DerivativeTest, SubstitutedTemplatesAreBounded) {
  AddUserFunctionWithDerivative("f", "%^3/3", "%*%");
  std::string sum = "x";
  for (int k = 1; k < 10000; ++k) sum += "+x";
  std::string text = sum;
  for (int k = 0; k < 200; ++k) text = "f(" + text + ")";  // 8 million copied nodes
  const Formula f(text.c_str());
  EXPECT_EQ(ThrownMessage([&] { D(f); }), "Превышена допустимая глубина вложенности функций");
  // The same functions over a small argument are differentiated.
  text = "x";
  for (int k = 0; k < 200; ++k) text = "f(" + text + ")";
  EXPECT_NE(D(Formula(text.c_str()))->root, nullptr);
}

TEST_F(DerivativeTest, SecondDerivativeWorksOnTheUnsimplifiedFirst) {
  const auto first = D(Formula("sin(x)"));
  const auto second = D(*first);
  EXPECT_EQ(Shape(*second), "+(*(1,*(-(sin(x)),1)),*(cos(x),0))");
  EXPECT_EQ(FormulaToString(*second), "1*(-(sin(x)))*1+cos(x)*0");
}

TEST_F(DerivativeTest, MissingNodesRaiseAStandardException) {
  auto kind = [](const std::function<void()>& action) -> std::string {
    try {
      action();
    } catch (const AException&) {
      return "AException";
    } catch (const std::invalid_argument&) {
      return "invalid_argument";
    } catch (const std::exception&) {
      return "exception";
    }
    return "none";
  };
  EXPECT_EQ(kind([] { Derivative(Formula(), U'x'); }), "invalid_argument");
  EXPECT_EQ(kind([] { Differentiate(nullptr, U'x'); }), "invalid_argument");
  // A builder's node over an empty operand.
  const Formula half = Formula() + Formula("sin(x)");
  EXPECT_EQ(kind([&] { D(half); }), "invalid_argument");
  // A bracket or an unknown operator is no node.
  Formula odd;
  odd.root = new BinOperator(NewLetter(U'x'), new Bracket(false), U'*');
  EXPECT_EQ(Shape(*D(odd)), "+(*(_,1),*(x,_))");
  odd.SetRoot(new BinOperator(NewLetter(U'x'), NewLetter(U'y'), U'%'));
  EXPECT_EQ(D(odd)->root, nullptr);
}

// Deep trees differentiate without recursion: a million-term sum, a sum of
// a hundred thousand products and a hundred thousand nested minus signs.
TEST_F(DerivativeTest, DeepTreesDifferentiate) {
  {
    constexpr int kTerms = 1000000;
    Formula f;
    f.root = NewLetter(U'x');
    std::string expected = "1";
    for (int i = 1; i < kTerms; ++i) {
      const bool plus = i % 3 != 0;
      f.root = new BinOperator(f.root, NewLetter(i % 2 ? U'y' : U'x'), plus ? U'+' : U'-');
      expected += plus ? '+' : '-';
      expected += i % 2 ? '0' : '1';
    }
    EXPECT_EQ(FormulaToString(*D(f)), expected);
  }
  {
    constexpr int kTerms = 100000;
    Formula f;
    f.root = new BinOperator(NewLetter(U'x'), NewLetter(U'y'), U'*');
    std::string expected = "y*1+x*0";
    for (int i = 1; i < kTerms; ++i) {
      f.root = new BinOperator(f.root, new BinOperator(NewLetter(U'x'), NewLetter(U'y'), U'*'), U'+');
      expected += "+y*1+x*0";
    }
    EXPECT_EQ(FormulaToString(*D(f)), expected);
  }
  {
    constexpr int kDepth = 100000;
    Formula f;
    f.root = NewLetter(U'x');
    for (int i = 0; i < kDepth; ++i) f.root = new UnOperator(f.root, "-");
    std::string expected;
    for (int i = 0; i < kDepth; ++i) expected += "(-(1))*";
    expected += "1";
    EXPECT_EQ(FormulaToString(*D(f)), expected);
  }
}

}  // namespace
