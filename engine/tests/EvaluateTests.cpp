#include "engine/Evaluate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Builtins.h"
#include "engine/Paramether.h"
#include "engine/Program.h"
#include "engine/tests/EngineFixture.h"

namespace {

using C = std::complex<double>;
using EvaluateTest = EngineListsTest;

constexpr double kPi = 3.141592653589793;
const double kInf = std::numeric_limits<double>::infinity();

const char* const kUnknownLetter = "Использование неизвестной константы или параметра";
const char* const kSecondArgument =
    "Функция имет более одного аргумента. Текущая операция невозможна.";
const char* const kLn = "Недопустимый аргумент логарифма";
const char* const kTooDeep = "Превышена допустимая глубина вложенности функций";

// The tree under an even number of unary minus nodes: the same value, but
// deeper than the recursive evaluation goes, so that the iterative path
// evaluates it.
Formula Buried(const Formula& f) {
  Operand* tree = CloneTree(f.root);
  for (int k = 0; k < 2000; ++k) tree = new UnOperator(tree, "-");
  Formula buried;
  buried.SetRoot(tree);
  return buried;
}

void SetParameters(pvec list) {
  delete FunctionPageParameters;
  FunctionPageParameters = new pvec(std::move(list));
}

// ------------------------------------------------------------------ Calc

struct CalcCase {
  const char* text;
  char32_t variable;
  double x;
  double value;
  const char* message;  // expected AException text, or null
};

TEST_F(EvaluateTest, CalcResolvesLettersAndOperators) {
  const CalcCase cases[] = {
      {"x^2", U'x', 3, 9, nullptr},
      {"x^2", U'x', 100, 4000, nullptr},    // clipped to the limit
      {"-x^3", U'x', 100, -4000, nullptr},  // and to its negative
      {"e*2", U'e', 5, 2 * 2.718281828459045, nullptr},  // e is the constant
      {"x+y", U'x', 1, 0, kSecondArgument},
      {"foo(x)", U'x', 1, 0, "Вызов неизвестной функции foo"},
      {"0&ln(-1)", U'x', 0, 0, nullptr},  // the right operand is skipped
      {"1|ln(-1)", U'x', 0, 1, nullptr},
      {"ln(-1)&0", U'x', 0, 0, kLn},
      {"0.5&1", U'x', 0, 0, nullptr},
      {"(-2)|0", U'x', 0, 1, nullptr},
      {"(2^32)&1", U'x', 0, 1, nullptr},  // saturates instead of wrapping to 0
      {"(-(2^32))|0", U'x', 0, 1, nullptr},
      {"(2^40)&(x-1)", U'x', 2, 1, nullptr},
      {"(-8)^(1/3)", U'x', 0, 0, "Недопустимый аргумент показательной функции"},
      {"10^400", U'x', 0, 0, "Выход результата за пределы разрядной сетки компьютера"},
      // The exponent is evaluated before the base, other operands left first.
      {"arcsin(2)^ln(0)", U'x', 0, 0, kLn},
      {"arcsin(2)+ln(0)", U'x', 0, 0, "Недопустимый аргумент арксинуса"},
      {"arch(0.5)", U'x', 0, 0, "Недопустимый аргумент гиперболического арккосинуса"},
      {"2*p", U'p', 7, 2 * kPi, nullptr},
      {"sin(x)^2+x*ln(x+2)", U'x', 1, std::pow(std::sin(1.0), 2) + std::log(3.0), nullptr},
      {"!x", U'x', -3, 1, nullptr},
      {"-x^2", U'x', 3, -9, nullptr},
  };
  for (const CalcCase& c : cases) {
    const Formula shallow(c.text);
    for (const Formula& f : {shallow, Buried(shallow)}) {
      double got = 0;
      const std::string message = ThrownMessage([&] { got = Calc(f, c.variable, c.x, 4000); });
      if (c.message) {
        EXPECT_EQ(message, c.message) << c.text;
      } else {
        EXPECT_EQ(message, "") << c.text;
        EXPECT_NEAR(got, c.value, 1e-12 * std::max(1.0, std::fabs(c.value))) << c.text;
      }
    }
  }
}

TEST_F(EvaluateTest, PowerErrorIsThisCallsOnly) {
  errno = ERANGE;  // left over from something else
  Formula f("2^x");
  EXPECT_EQ(Calc(f, U'x', 3, kInf), 8);
}

TEST_F(EvaluateTest, ClippingAppliesToInfiniteResults) {
  vx::SetExceptionMask(vx::FpAllMasks);
  Formula f("1/x");
  EXPECT_EQ(Calc(f, U'x', 0, 50), 50);
  EXPECT_EQ(Calc(f, U'x', 0, kInf), kInf);
}

TEST_F(EvaluateTest, RawArithmeticFollowsTheMasks) {
  const std::pair<const char*, double> cases[] = {
      {"1/x", 0}, {"x/x", 0}, {"x*x", 1e200}, {"x+x", 1.7e308}, {"x-(-x)", 1.7e308}};
  for (const auto& [text, x] : cases) {
    Formula f(text);
    EXPECT_THROW(Calc(f, U'x', x, kInf), FloatingPointFault) << text;
  }
  // Library functions report through their results, never a fault.
  Formula ch("ch(x)");
  EXPECT_EQ(Calc(ch, U'x', 1000, kInf), kInf);
  vx::SetExceptionMask(vx::FpAllMasks);
  for (const auto& [text, x] : cases) {
    Formula f(text);
    EXPECT_NO_THROW(Calc(f, U'x', x, kInf)) << text;
  }
}

TEST_F(EvaluateTest, CalcWithParametersReadsTheParameterList) {
  SetParameters({{U'a', Paramether(2.0)},
                 {U'b', Paramether(C(5, 7))},
                 {U'p', Paramether(100.0)}});
  const std::pair<const char*, double> values[] = {
      {"a*b", 10},       // a complex parameter gives its real part
      {"p", kPi},        // a constant wins over a parameter
  };
  for (const auto& [text, value] : values) {
    Formula f(text);
    EXPECT_DOUBLE_EQ(CalcWithParameters(f), value) << text;
  }
  Formula unknown("a+q");
  EXPECT_EQ(ThrownMessage([&] { CalcWithParameters(unknown); }), std::string(kUnknownLetter) + "q");
  // Without any list every letter is unknown.
  delete FunctionPageParameters;
  FunctionPageParameters = nullptr;
  Formula a("a");
  EXPECT_EQ(ThrownMessage([&] { CalcWithParameters(a); }), std::string(kUnknownLetter) + "a");
}

TEST_F(EvaluateTest, ConstantsAreResolvedAtEveryEvaluation) {
  AddUserConstant(U'c', Paramether(C(2, 3)));
  Formula f("c*x");
  EXPECT_EQ(Calc(f, U'x', 5, kInf), 10);
  (*ConstantValues)[2] = Paramether(4.0);
  EXPECT_EQ(Calc(f, U'x', 5, kInf), 20);
  RestoreDefaultConstantLists();
  EXPECT_EQ(ThrownMessage([&] { Calc(f, U'x', 5, kInf); }), kSecondArgument);
  // A Cyrillic one-letter constant is one character.
  AddUserConstant(U'ж', Paramether(3.0));
  Formula g("ж+1");
  EXPECT_EQ(Calc(g, U'x', 0, kInf), 4);
  Formula h("ю");
  SetParameters({});
  EXPECT_EQ(ThrownMessage([&] { CalcWithParameters(h); }), std::string(kUnknownLetter) + "ю");
}

// ------------------------------------------------------- user functions

TEST_F(EvaluateTest, UserFunctionsSubstituteTheArgumentTree) {
  AddUserFunction("f", "%^2+1");
  AddUserFunction("g", "f(%)*a");  // a is resolved in the caller's context
  Formula f("f(x+1)");
  EXPECT_EQ(Calc(f, U'x', 2, kInf), 10);
  SetParameters({{U'a', Paramether(3.0)}, {U'x', Paramether(2.0)}});
  Formula g("g(x)");
  EXPECT_EQ(CalcWithParameters(g), 15);
  Formula nested("f(f(f(x)))");
  EXPECT_EQ(Calc(nested, U'x', 1, kInf), 26);
  EXPECT_EQ(Calc(Buried(nested), U'x', 1, kInf), 26);
  EXPECT_EQ(CalcWithParameters(Buried(g)), 15);
  // A failure in the body passes on unchanged and frees the copy.
  AddUserFunction("h", "ln(%)");
  Formula h("h(x)");
  EXPECT_EQ(ThrownMessage([&] { Calc(h, U'x', -1, kInf); }), kLn);
  // The body is looked up at every evaluation.
  (*DefinitionFormulas)[35] = Formula("%*10");
  EXPECT_EQ(Calc(f, U'x', 2, kInf), 30);
  // An empty body is no tree.
  (*DefinitionFormulas)[35] = Formula();
  EXPECT_THROW(Calc(f, U'x', 2, kInf), std::invalid_argument);
}

TEST_F(EvaluateTest, RecursiveUserFunctionsStopWithAMessage) {
  AddUserFunction("f", "f(%)+1");
  AddUserFunction("g", "h(%)");
  AddUserFunction("h", "g(%)*2");
  for (const char* text : {"f(x)", "g(x)"}) {
    Formula f(text);
    EXPECT_EQ(ThrownMessage([&] { Calc(f, U'x', 1, kInf); }), kTooDeep) << text;
    EXPECT_EQ(ThrownMessage([&] { EvaluateComplex(f.root); }), kTooDeep) << text;
    EXPECT_EQ(ThrownMessage([&] { EvaluateCell(f.root, 1, 1); }), kTooDeep) << text;
  }
}

// A self-call whose argument doubles at every level stops at the nesting
// limit: the argument is a value, evaluated once per call, so nothing
// grows on the way.
TEST_F(EvaluateTest, GrowingRecursiveArgumentsStopWithAMessage) {
  AddUserFunction("f", "f(%+%)");
  Formula f("f(x)");
  EXPECT_EQ(ThrownMessage([&] { Calc(f, U'x', 1, kInf); }), kTooDeep);
  EXPECT_EQ(ThrownMessage([&] { EvaluateComplex(f.root); }), kTooDeep);
  // A large argument that fits is still evaluated.
  AddUserFunction("g", "%*%");
  std::string sum = "g(x";
  for (int i = 0; i < 100000; ++i) sum += "+x";
  sum += ")";
  Formula big(sum.c_str());
  EXPECT_EQ(Calc(big, U'x', 1, kInf), 100001.0 * 100001.0);
}

// p(p(...p(a)...)) with the given number of calls.
std::string NestedCalls(const char* function, int levels, const char* argument) {
  std::string text;
  for (int k = 0; k < levels; ++k) (text += function) += '(';
  text += argument;
  text.append(static_cast<std::size_t>(levels), ')');
  return text;
}

// Every '%' of a body stands for one evaluation of the argument, so calls
// with two '%' nested up to the limit finish; one more is refused. Each
// evaluation runs twice in a row: the tree walk, then the translated
// program, which holds the same limit.
TEST_F(EvaluateTest, NestedCallsUpToTheLimitEvaluate) {
  AddUserFunction("p", "%*%");
  AddUserFunction("d", "%+%-%");
  const Formula squares(NestedCalls("p", MaxUserFunctionDepth, "0.5").c_str());
  const Formula same(NestedCalls("d", MaxUserFunctionDepth, "0.75").c_str());
  const Formula cells(NestedCalls("d", MaxUserFunctionDepth, "i*10+j").c_str());
  const Formula tooDeep(NestedCalls("p", MaxUserFunctionDepth + 1, "0.5").c_str());
  // The walk's result, and the program's, which must be the same.
  const auto twice = [](auto evaluate) {
    const auto walked = evaluate();
    const std::uint64_t runs = vx::ProgramRuns();
    const auto run = evaluate();
    EXPECT_EQ(vx::ProgramRuns(), runs + 1) << "not run as a program";
    EXPECT_EQ(run, walked);
    return run;
  };
  EXPECT_EQ(twice([&] { return Calc(squares, U'x', 0, kInf); }), 0);  // 0.5^(2^1000) underflows
  EXPECT_EQ(twice([&] { return EvaluateComplex(squares.root); }), C(0, 0));
  EXPECT_EQ(twice([&] { return EvaluateCell(squares.root, 1, 1); }), 0);
  EXPECT_EQ(twice([&] { return Calc(same, U'x', 0, kInf); }), 0.75);
  EXPECT_EQ(twice([&] { return EvaluateComplex(same.root); }), C(0.75, 0));
  EXPECT_EQ(twice([&] { return EvaluateCell(cells.root, 2, 3); }), 23);
  EXPECT_EQ(twice([&] { return ThrownMessage([&] { Calc(tooDeep, U'x', 0, kInf); }); }), kTooDeep);
  EXPECT_EQ(twice([&] { return ThrownMessage([&] { EvaluateComplex(tooDeep.root); }); }), kTooDeep);
  EXPECT_EQ(twice([&] { return ThrownMessage([&] { EvaluateCell(tooDeep.root, 1, 1); }); }),
            kTooDeep);
}

// The argument is evaluated, in the caller's context, when the first '%'
// needs it, and never again for that call: an rnd in it is drawn once per
// call (each draw reads the clock), a body that never reaches a '%' leaves
// the argument alone, and the failures come in the order of the body.
TEST_F(EvaluateTest, ArgumentIsEvaluatedOnceWhenFirstNeeded) {
  int draws = 0;
  vx::SetClockSeconds([&draws] {
    ++draws;
    return std::int64_t{1000000};
  });
  AddUserFunction("t", "%+%+%");
  AddUserFunction("o", "1");
  AddUserFunction("z", "0&%");
  AddUserFunction("u", "t(%+1)*%");  // an argument of the body uses '%'
  const struct {
    const char* text;
    int realDraws;     // real and cell evaluators
    int complexDraws;  // '&' evaluates both operands there
  } cases[] = {
      {"t(rnd(5))", 1, 1},
      {"u(rnd(5))", 1, 1},
      {"t(t(rnd(5)))", 1, 1},
      {"o(rnd(5))", 0, 0},
      {"z(rnd(5))", 0, 1},
  };
  SetParameters({});
  for (const auto& c : cases) {
    const Formula shallow(c.text);
    for (const Formula& f : {shallow, Buried(shallow)}) {
      draws = 0;
      Calc(f, U'x', 0, kInf);
      EXPECT_EQ(draws, c.realDraws) << c.text;
      draws = 0;
      EvaluateCell(f.root, 1, 1);
      EXPECT_EQ(draws, c.realDraws) << c.text;
      draws = 0;
      EvaluateComplex(f.root);
      EXPECT_EQ(draws, c.complexDraws) << c.text;
    }
  }
  Formula u("u(3)");
  EXPECT_EQ(Calc(u, U'x', 0, kInf), 36);
  EXPECT_EQ(Calc(Buried(u), U'x', 0, kInf), 36);

  // An argument that is never needed raises nothing, not even a fault of
  // the floating-point unit.
  Formula unused("o(1/0)+z(q)");
  EXPECT_EQ(Calc(unused, U'x', 0, kInf), 1);
  EXPECT_EQ(Calc(Buried(unused), U'x', 0, kInf), 1);
  // The body's failure first when it comes before the first '%'.
  AddUserFunction("a", "ln(-1)+%");
  AddUserFunction("b", "%+ln(-1)");
  AddUserFunction("c", "%+foo(1)");
  const struct {
    const char* text;
    const char* real;
    const char* complex;  // right operands first
  } failures[] = {
      {"a(q)", kLn, "Использование неизвестной константы или параметраq"},
      {"b(q)", kSecondArgument, "Использование неизвестной константы или параметраq"},
      {"c(q)", kSecondArgument, "Вызов неизвестной функции foo"},
  };
  for (const auto& c : failures) {
    const Formula shallow(c.text);
    for (const Formula& f : {shallow, Buried(shallow)}) {
      EXPECT_EQ(ThrownMessage([&] { Calc(f, U'x', 0, kInf); }), c.real) << c.text;
      EXPECT_EQ(ThrownMessage([&] { EvaluateComplex(f.root); }), c.complex) << c.text;
    }
  }
}

TEST_F(EvaluateTest, FirstFreeVariable) {
  const std::pair<const char*, char32_t> cases[] = {
      {"2*p+sin(q)*t", U'q'}, {"2*p+e", 0}, {"p*(e+z)", U'z'}, {"5", 0}, {"-ж", U'ж'}};
  for (const auto& [text, letter] : cases) {
    Formula f(text);
    EXPECT_EQ(FirstFreeVariable(f.root), letter) << text;
  }
}

TEST_F(EvaluateTest, LookupsReturnTheFirstMatch) {
  const svec names{"a", "bb", "a", "c"};
  EXPECT_EQ(FindFunctionByName(names, 4, "a"), 0);
  EXPECT_EQ(FindFunctionByName(names, 4, "c"), 3);
  EXPECT_EQ(FindFunctionByName(names, 4, "b"), -1);
  EXPECT_EQ(FindFunctionByName(svec{}, 0, "a"), -1);
  const cvec letters{U'x', U'y', U'x'};
  EXPECT_EQ(FindConstantByName(letters, 3, U'x'), 0);
  EXPECT_EQ(FindConstantByName(letters, 3, U'y'), 1);
  EXPECT_EQ(FindConstantByName(cvec{U'q'}, 1, U'q'), 0);
  const pvec params{{U'x', Paramether(1.0)}, {U'y', Paramether()}};
  EXPECT_EQ(FindParameterByName(params, 2, U'y'), 1);
  EXPECT_EQ(FindParameterByName(params, 2, U'z'), -1);
}

// -------------------------------------------------------------- complex

TEST_F(EvaluateTest, ComplexEvaluation) {
  SetParameters({{U'a', Paramether(C(0, 1))}, {U'm', Paramether(-1.0)}});
  const struct {
    const char* text;
    C value;
  } cases[] = {
      {"a*a", C(-1, 0)},
      {"ln(a)", C(0, kPi / 2)},
      {"ln(m)", C(0, kPi)},
      {"ln(-1)", C(0, kPi)},
      {"arg(-1)", C(kPi, 0)},
      {"arg(-a)", C(-kPi / 2, 0)},
      {"(-3)&1", C(0, 0)},
      {"(-3)|0", C(0, 0)},
      {"(1+2*a)/(3+4*a)", C(0.44, 0.08)},
      {"abs(3+4*a)", C(5, 0)},
  };
  for (const auto& c : cases) {
    const Formula shallow(c.text);
    for (const Formula& f : {shallow, Buried(shallow)}) {
      const C got = EvaluateComplex(f.root);
      EXPECT_NEAR(got.real(), c.value.real(), 1e-15) << c.text;
      EXPECT_NEAR(got.imag(), c.value.imag(), 1e-15) << c.text;
    }
  }
}

TEST_F(EvaluateTest, CalcComplexDropsANegligibleImaginaryPart) {
  SetParameters({{U'a', Paramether(C(0, 1))}});
  Formula square("a*a");
  std::unique_ptr<Paramether> r(CalcComplex(square));
  EXPECT_EQ(*r, Paramether(-1.0));
  // exp(2 ln a) keeps a rounding error above the initial tolerance.
  Formula power("a^2");
  r.reset(CalcComplex(power));
  ASSERT_EQ(r->Kind(), Paramether::Complex);
  EXPECT_DOUBLE_EQ(r->ComplexValue().real(), -1);
  EXPECT_NEAR(r->ComplexValue().imag(), 1.2246467991473532e-16, 1e-20);
  ZeroTolerance = 1e-10;
  r.reset(CalcComplex(power));
  EXPECT_EQ(r->Kind(), Paramether::Real);
}

TEST_F(EvaluateTest, ComplexEvaluatesRightOperandsFirst) {
  SetParameters({});
  for (const char* text : {"q&r", "q+r", "q^r"}) {
    const Formula shallow(text);
    for (const Formula& f : {shallow, Buried(shallow)})
      EXPECT_EQ(ThrownMessage([&] { CalcComplex(f); }), std::string(kUnknownLetter) + "r") << text;
  }
  Formula i("i");
  EXPECT_EQ(ThrownMessage([&] { CalcComplex(i); }), std::string(kUnknownLetter) + "i");
  AddUserFunction("f", "%*%");
  SetParameters({{U'z', Paramether(C(1, 1))}});
  Formula f("f(z)");
  std::unique_ptr<Paramether> r(CalcComplex(f));
  EXPECT_EQ(*r, Paramether(C(0, 2)));
}

// ----------------------------------------------------------------- cells

TEST_F(EvaluateTest, CellFormulasUseRowAndColumn) {
  Formula f("i*10+j");
  for (int base : {0, 1}) {
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 3; ++col)
        EXPECT_EQ(EvaluateCell(f.root, row + base, col + base), (row + base) * 10 + col + base);
  }
  AddUserConstant(U'i', Paramether(100.0));
  EXPECT_EQ(EvaluateCell(f.root, 2, 3), 23);  // i is the row, not the constant
  Formula withP("p*i");
  EXPECT_DOUBLE_EQ(EvaluateCell(withP.root, 2, 0), 2 * kPi);
  Formula x("x+i");
  EXPECT_EQ(ThrownMessage([&] { EvaluateCell(x.root, 1, 1); }), std::string(kUnknownLetter) + "x");
  Formula root("(-1)^0.5");
  EXPECT_TRUE(std::isnan(EvaluateCell(root.root, 1, 1)));  // no message in cells
  EXPECT_TRUE(std::isnan(EvaluateCell(Buried(root).root, 1, 1)));
  Formula ln("ln(i-1)");
  EXPECT_EQ(ThrownMessage([&] { EvaluateCell(ln.root, 1, 1); }), kLn);
  AddUserFunction("f", "%*j");
  Formula user("f(i)+(1&(i-2))+(0&ln(-1))");
  EXPECT_EQ(EvaluateCell(user.root, 3, 4), 13);
  EXPECT_EQ(EvaluateCell(Buried(user).root, 3, 4), 13);
}

// -------------------------------------------------------- robustness

TEST_F(EvaluateTest, EmptyFormulaRaisesAStandardException) {
  Formula empty;
  EXPECT_THROW(Calc(empty, U'x', 0, kInf), std::invalid_argument);
  EXPECT_THROW(CalcWithParameters(empty), std::invalid_argument);
  EXPECT_THROW(CalcComplex(empty), std::invalid_argument);
  EXPECT_THROW(EvaluateComplex(nullptr), std::invalid_argument);
  EXPECT_THROW(EvaluateCell(nullptr, 0, 0), std::invalid_argument);
  EXPECT_THROW(CollectParameters(empty, false), std::invalid_argument);
  EXPECT_EQ(FirstFreeVariable(nullptr), 0);
  // A built formula with an empty operand has a null child.
  Formula sum = empty + Formula("x");
  EXPECT_THROW(Calc(sum, U'x', 0, kInf), std::invalid_argument);
  EXPECT_EQ(FirstFreeVariable(sum.root), U'x');
}

// Left-deep and right-deep chains and a unary chain of 200000 nodes.
TEST_F(EvaluateTest, DeepTreesDoNotExhaustTheStack) {
  constexpr int kTerms = 200000;
  Operand* left = NewLetter(U'x');
  Operand* right = NewNumber(1);
  Operand* unary = NewNumber(2);
  for (int k = 1; k < kTerms; ++k) {
    left = new BinOperator(left, NewLetter(U'x'), U'+');
    right = new BinOperator(NewNumber(1), right, U'+');
    unary = new UnOperator(unary, "-");
  }
  Formula leftSum, rightSum, negations;
  leftSum.SetRoot(left);
  rightSum.SetRoot(right);
  negations.SetRoot(unary);

  EXPECT_EQ(Calc(leftSum, U'x', 0.5, kInf), kTerms * 0.5);
  EXPECT_EQ(Calc(rightSum, U'x', 0, kInf), kTerms);
  const double negated = (kTerms - 1) % 2 == 0 ? 2 : -2;
  EXPECT_EQ(Calc(negations, U'x', 0, kInf), negated);
  SetParameters({{U'x', Paramether(C(1, 1))}});
  EXPECT_EQ(EvaluateComplex(leftSum.root), C(kTerms, kTerms));
  EXPECT_EQ(EvaluateComplex(rightSum.root), C(kTerms, 0));
  EXPECT_EQ(EvaluateCell(rightSum.root, 0, 0), kTerms);
  EXPECT_EQ(EvaluateCell(negations.root, 0, 0), negated);
  EXPECT_EQ(EvaluateComplex(negations.root), C(negated, 0));
  EXPECT_EQ(FirstFreeVariable(leftSum.root), U'x');
  std::unique_ptr<pvec> list(CollectParameters(leftSum, false));
  EXPECT_EQ(list->size(), 1u);

  // A user function applied at the bottom of a deep chain.
  AddUserFunction("f", "%+1");
  Operand* call = new UnOperator(NewLetter(U'x'), "f");
  for (int k = 1; k < kTerms; ++k) call = new BinOperator(call, NewNumber(1), U'-');
  Formula calls;
  calls.SetRoot(call);
  EXPECT_EQ(Calc(calls, U'x', 0, kInf), 1 - (kTerms - 1));
}

}  // namespace
