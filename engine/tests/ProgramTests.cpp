// Translated programs against the tree walk: random formulas over every
// operator and built-in, user functions, constants, parameters and complex
// values, under every mask of the control word; and programs that follow
// the names in force when the lists or the tree change.
#include "engine/Program.h"

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ios>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/Evaluate.h"
#include "engine/Paramether.h"
#include "engine/tests/EngineFixture.h"
#include "platform/IntOps.h"

namespace {

using C = std::complex<double>;

const double kInf = std::numeric_limits<double>::infinity();

// What an evaluation gave: the bits of its value, or what it threw.
struct Outcome {
  std::string what;
  bool operator==(const Outcome&) const = default;
};

// Every NaN alike: the compiler may take either operand of a sum or
// product first, which decides a NaN's sign and payload, and the program
// shows every NaN as "NAN".
std::string Bits(double v) {
  if (std::isnan(v)) return "NaN";
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return std::to_string(b);
}

template <class F>
Outcome Observe(F evaluate) {
  try {
    const auto v = evaluate();
    if constexpr (std::is_same_v<decltype(v), const C>)
      return {"value " + Bits(v.real()) + " " + Bits(v.imag())};
    else
      return {"value " + Bits(v)};
  } catch (const AException& e) {
    return {"message " + e.message};
  } catch (const FloatingPointFault& f) {
    return {"fault " + std::to_string(f.kind)};
  } catch (const IntegerDivisionFault&) {
    return {"integer division"};
  } catch (const std::exception& e) {
    return {std::string("standard ") + typeid(e).name() + " " + e.what()};
  }
}

// Random expression text over the given letters. Every operator is
// bracketed, so that the text means the tree it was made as.
class FormulaMaker {
 public:
  FormulaMaker(std::uint32_t seed, std::string letters) : gen_(seed), letters_(std::move(letters)) {}

  std::string Make(int depth) {
    const int choice = depth <= 0 ? 0 : Pick(10);
    if (choice < 3) return Leaf();
    if (choice < 6) {
      static const char ops[] = "+-*/^&|";
      const char op = ops[Pick(7)];
      return "(" + Make(depth - 1) + ")" + op + "(" + Make(depth - 1) + ")";
    }
    if (choice == 6) return "(-(" + Make(depth - 1) + "))";
    if (choice == 7) return "!(" + Make(depth - 1) + ")";
    if (choice == 8) return std::string(Pick(4) == 0 ? "g" : "f") + "(" + Make(depth - 1) + ")";
    // Every built-in but the prefix operators "-" and "!".
    int code = Pick(BuiltinFunctionCount);
    if (code == Code(BuiltinFunction::Minus) || code == Code(BuiltinFunction::Not))
      code = Code(BuiltinFunction::Sin);
    return std::string(BuiltinFunctionNames[code]) + "(" + Make(depth - 1) + ")";
  }

  int Pick(int n) { return static_cast<int>(gen_() % static_cast<std::uint32_t>(n)); }

 private:
  std::string Leaf() {
    static const char* const numbers[] = {"0",   "1",     "2",      "3",       "0.5",
                                          "2.5", "10",    "1e308",  "1e-308",  "400",
                                          "0.001", "1e-320", "710", "0.7853981633974483"};
    if (Pick(2) == 0) return numbers[Pick(static_cast<int>(std::size(numbers)))];
    return std::string(1, letters_[static_cast<std::size_t>(Pick(static_cast<int>(letters_.size())))]);
  }

  std::mt19937 gen_;
  std::string letters_;
};

class ProgramTest : public EngineListsTest {
 protected:
  // Installs f and g over the letters of the mode, and the recursive h
  // that nests too deep. f's body holds '%' once or more, or not at all.
  static void AddUserFunctions(FormulaMaker& maker, const std::string& bodyLetters) {
    FormulaMaker body(static_cast<std::uint32_t>(maker.Pick(1 << 30)), bodyLetters + "%%%");
    const std::string f = body.Make(3);
    const std::string g = "f(%)*(" + body.Make(2) + ")";
    AddUserFunction("f", f.c_str());
    AddUserFunction("g", g.c_str());
    AddUserFunction("h", "h(%)+1");
  }
};

struct ModeCase {
  const char* name;
  std::string letters;  // letters of the expressions; a few name nothing
  std::function<Outcome(const Formula&, int)> walk;
  std::function<Outcome(const Formula&, int)> evaluate;
};

const double kPoints[] = {-3.7, -1, -0.5, 0, 0.5, 1, 2.25, 100, 1e300, -0.0};

TEST_F(ProgramTest, ProgramsGiveTheTreeWalksResultsBitForBit) {
  AddUserConstant(U'c', Paramether(1.5));
  AddUserConstant(U'd', Paramether(C(2, 3)));
  auto setParameters = [](int point) {
    delete FunctionPageParameters;
    FunctionPageParameters = new pvec{{U'x', Paramether(kPoints[point])},
                                      {U'y', Paramether(C(0.5, -kPoints[point]))}};
  };
  auto writeParameters = [](int point) {
    // Values written in place, as the truth table and the value dialog do.
    (*FunctionPageParameters)[0].value = Paramether(kPoints[point]);
    (*FunctionPageParameters)[1].value = Paramether(C(0.5, -kPoints[point]));
  };
  const ModeCase modes[] = {
      {"real", "xxxpecdq",
       [](const Formula& f, int k) {
         return Observe([&] { return vx::WalkReal(f.root, U'x', kPoints[k], false); });
       },
       [](const Formula& f, int k) { return Observe([&] { return Calc(f, U'x', kPoints[k], kInf); }); }},
      {"parameters", "xyxypecdq",
       [](const Formula& f, int) { return Observe([&] { return vx::WalkReal(f.root, 0, 0, true); }); },
       [](const Formula& f, int) { return Observe([&] { return CalcWithParameters(f); }); }},
      {"complex", "xyxypecdq",
       [](const Formula& f, int) { return Observe([&] { return vx::WalkComplex(f.root); }); },
       [](const Formula& f, int) { return Observe([&] { return EvaluateComplex(f.root); }); }},
      {"cell", "ijijpecq",
       [](const Formula& f, int k) { return Observe([&] { return vx::WalkCell(f.root, k - 3, 7 - k); }); },
       [](const Formula& f, int k) { return Observe([&] { return EvaluateCell(f.root, k - 3, 7 - k); }); }},
  };

  int formulaCount = 0;
  for (const ModeCase& mode : modes) {
    FormulaMaker maker(20240601u + static_cast<std::uint32_t>(formulaCount), mode.letters);
    AddUserFunctions(maker, mode.letters);
    const std::uint64_t runsBefore = vx::ProgramRuns();
    for (int n = 0; n < 1500; ++n, ++formulaCount) {
      const std::string text = n % 97 == 0 ? "h(x)+" + maker.Make(2) : maker.Make(1 + n % 6);
      const Formula f(text.c_str());
      // Every mask of the six, and every rounding mode.
      vx::SetExceptionMask(static_cast<std::uint8_t>(n % 64));
      vx::SetRoundingControl(static_cast<std::uint8_t>((n / 64) % 4));
      setParameters(0);
      for (int k = 0; k < static_cast<int>(std::size(kPoints)); ++k) {
        if (k == 5) setParameters(k); else writeParameters(k);
        const Outcome expected = mode.walk(f, k);
        // The first evaluation of a tree is the walk, the next ones run
        // its program.
        ASSERT_EQ(mode.evaluate(f, k), expected) << mode.name << " " << text << " at " << k;
        ASSERT_EQ(mode.evaluate(f, k), expected) << mode.name << " " << text << " at " << k;
      }
    }
    // The comparisons ran programs, not walks only.
    EXPECT_GT(vx::ProgramRuns() - runsBefore, 1500u * std::size(kPoints)) << mode.name;
    vx::SetRoundingControl(0);
    FunctionNames->resize(BuiltinFunctionCount);
    DerivativeTemplates->resize(BuiltinFunctionCount);
    DefinitionFormulas->resize(BuiltinFunctionCount);
  }
}

// Random doubles of several kinds, for the powers.
double RandomBase(std::mt19937_64& gen, int k) {
  switch (k % 5) {
    case 0: {  // any bits of a wide range of magnitudes
      const std::uint64_t exponent = 1023 - 400 + gen() % 800;
      return std::bit_cast<double>((gen() & 0x800FFFFFFFFFFFFFull) | (exponent << 52));
    }
    case 1:  // 27 bits and fewer: exact squares, and squares on a tie
      return std::ldexp(static_cast<double>(gen() % (1u << 27)), static_cast<int>(gen() % 60) - 30);
    case 2:  // near the ends of the range taken
      return std::ldexp(1.0 + static_cast<double>(gen() % 1000) / 1000.0,
                        (gen() % 2 ? 1 : -1) * (295 + static_cast<int>(gen() % 10)));
    case 3:  // integers, halves and their neighbours
      return std::nextafter(static_cast<double>(gen() % 2000) / 2.0 - 500.0,
                            static_cast<double>(gen() % 3) - 1.0);
    default: {  // any bits within 2^-17..2^17, where the known powers reach further
      const std::uint64_t exponent = 1023 - 17 + gen() % 34;
      return std::bit_cast<double>((gen() & 0x800FFFFFFFFFFFFFull) | (exponent << 52));
    }
  }
}

// How far the exact x^n lies from r, in units in the last place of r
// (close enough to tell which side of 0.45 units it is).
double Distance(double x, double n, double r) {
  const double unit = std::ldexp(1.0, std::ilogb(r) - 52);
  if (n == 2.0) return std::fabs(std::fma(x, x, -r)) / unit;
  if (n == 3.0) {
    const double square = x * x, squareError = std::fma(x, x, -square);
    return std::fabs(std::fma(square, x, -r) + squareError * x) / unit;
  }
  return std::fabs(std::fma(-r, r, x) / (2 * r)) / unit;
}

// Where a program knows a square, cube or square root without calling pow,
// it is pow's own result and pow sets no error indication; by the fused
// multiply-add and by plain products alike. Results between 0.45 and 0.48
// units from the exact power are among those known.
TEST_F(ProgramTest, KnownPowersAreThePowerFunctions) {
  std::mt19937_64 gen(11);
  for (const bool fused : {false, true}) {
    if (fused && !vx::HasFusedMultiplyAdd()) continue;
    for (const double n : {2.0, 3.0, 0.5}) {
      int known = 0, far = 0;
      for (int k = 0; k < 100000; ++k) {
        const double x = RandomBase(gen, k);
        double r;
        if (!vx::KnownPower(x, n, fused, r)) continue;
        ++known;
        if (Distance(x, n, r) > 0.45) ++far;
        errno = 0;
        const double p = std::pow(x, n);
        ASSERT_EQ(Bits(r), Bits(p)) << x << "^" << n << (fused ? " fused" : " plain");
        ASSERT_EQ(errno, 0) << x << "^" << n;
      }
      EXPECT_GT(known, 40000) << n;
      EXPECT_GT(far, 300) << n;
    }
  }
}

// Squares, cubes and square roots may be computed without pow where that is
// pow's own result; every other case calls it. The same programs run under
// every rounding mode in turn, with the faults unmasked and masked, over the
// bases RandomBase makes, doubles of any bits (subnormals, the largest,
// infinities, NaN) and the ends of the ranges the known powers take.
TEST_F(ProgramTest, SmallPowersAreThePowerFunctions) {
  const double kEnds[] = {0.0, -0.0, kInf, -kInf, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::min(),
                          std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                          0x1p-300, std::nextafter(0x1p-300, 0.0), 0x1p300, std::nextafter(0x1p300, kInf),
                          -0x1p300, 0x1p-16, std::nextafter(0x1p-16, 0.0), 0x1p16, std::nextafter(0x1p16, kInf),
                          1.0, -1.0, 2.0, 0.25, std::nextafter(1.0, 2.0), std::nextafter(1.0, 0.0)};
  std::mt19937_64 gen(7);
  const Formula square("x^2"), cube("x^3"), root("x^0.5");
  auto same = [&](double x) {
    for (const Formula* f : {&square, &cube, &root}) {
      const Outcome expected = Observe([&] { return vx::WalkReal(f->root, U'x', x, false); });
      const Outcome got = Observe([&] { return Calc(*f, U'x', x, kInf); });
      if (got == expected) continue;
      ADD_FAILURE() << std::hexfloat << x << ": " << got.what << ", the walk " << expected.what;
      return false;
    }
    return true;
  };
  for (int rounding = 0; rounding < 4; ++rounding) {
    vx::SetRoundingControl(static_cast<std::uint8_t>(rounding));
    for (const std::uint8_t masks : {kInitialMasks, std::uint8_t{vx::FpAllMasks}}) {
      vx::SetExceptionMask(masks);
      for (const double x : kEnds) ASSERT_TRUE(same(x));
      for (int k = 0; k < 75000; ++k)
        ASSERT_TRUE(same(k % 6 == 5 ? std::bit_cast<double>(gen()) : RandomBase(gen, k)));
    }
  }
  vx::SetRoundingControl(0);
}

// The rounding mode is read at each run: one program run under each mode in
// turn gives what the tree walk gives under that mode, in every evaluator.
TEST_F(ProgramTest, ProgramsFollowTheRoundingModeOfEachRun) {
  const Formula real[] = {Formula("x^2"), Formula("x^3"), Formula("x^0.5"),
                          Formula("sin(x)^2+x*ln(x+2)"), Formula("x/3-1/x")};
  const Formula cell("(i/3)^2+j^0.5");
  const double points[] = {0.1, 1.0 / 3, 2.5, 7.77, 1e5 + 0.1};
  auto check = [&](int rounding) {
    vx::SetRoundingControl(static_cast<std::uint8_t>(rounding));
    std::string results;
    for (const Formula& f : real)
      for (const double x : points) {
        const Outcome expected = Observe([&] { return vx::WalkReal(f.root, U'x', x, false); });
        const Outcome got = Observe([&] { return Calc(f, U'x', x, kInf); });
        EXPECT_EQ(got, expected) << rounding << " at " << x;
        results += got.what + ";";
      }
    for (int i = 1; i <= 5; ++i) {
      const Outcome expected = Observe([&] { return vx::WalkCell(cell.root, i, 2 * i + 1); });
      const Outcome got = Observe([&] { return EvaluateCell(cell.root, i, 2 * i + 1); });
      EXPECT_EQ(got, expected) << rounding << " at " << i;
      results += got.what + ";";
    }
    return results;
  };
  check(0);  // the walks; the programs are made at the next runs
  const std::uint64_t runs = vx::ProgramRuns();
  std::string byMode[4];
  for (const int rounding : {0, 2, 1, 3, 0, 3, 2, 1}) byMode[rounding] = check(rounding);
  vx::SetRoundingControl(0);
  EXPECT_GT(vx::ProgramRuns(), runs + 7 * std::size(points) * std::size(real));
  // The modes give other results here, so each run did read its own.
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b) EXPECT_NE(byMode[a], byMode[b]) << a << " " << b;
}

// ------------------------------------------------------------------ names in force

// Evaluates twice, so that the second evaluation runs the program.
double Twice(const Formula& f, double x) {
  Calc(f, U'x', x, kInf);
  return Calc(f, U'x', x, kInf);
}

TEST_F(ProgramTest, ProgramsFollowTheNamesInForce) {
  AddUserFunction("f", "%*2");
  AddUserConstant(U'c', Paramether(10.0));
  const Formula f("f(x)+c");
  EXPECT_EQ(Twice(f, 1), 12);

  const std::uint64_t runs = vx::ProgramRuns();
  EXPECT_EQ(Calc(f, U'x', 2, kInf), 14);
  EXPECT_EQ(vx::ProgramRuns(), runs + 1);  // the program ran

  (*DefinitionFormulas)[BuiltinFunctionCount] = Formula("%*3");  // an edited body
  EXPECT_EQ(Twice(f, 1), 13);
  (*ConstantValues)[BuiltinConstantCount] = Paramether(20.0);  // an edited value
  EXPECT_EQ(Twice(f, 1), 23);
  (*ConstantValues)[BuiltinConstantCount] = Paramether(C(5, 7));  // complex: its real part
  EXPECT_EQ(Calc(f, U'x', 1, kInf), 8);

  // A constant named like the variable now wins over it.
  const Formula g("x*2");
  EXPECT_EQ(Twice(g, 4), 8);
  AddUserConstant(U'x', Paramether(100.0));
  EXPECT_EQ(Twice(g, 4), 200);

  // A removed function is unknown again.
  FunctionNames->erase(FunctionNames->begin() + BuiltinFunctionCount);
  DerivativeTemplates->erase(DerivativeTemplates->begin() + BuiltinFunctionCount);
  DefinitionFormulas->erase(DefinitionFormulas->begin() + BuiltinFunctionCount);
  EXPECT_EQ(ThrownMessage([&] { Calc(f, U'x', 1, kInf); }), "Вызов неизвестной функции f");

  // Lists built anew (a restore of the defaults) are other lists.
  AddUserFunction("f", "%*2");
  EXPECT_EQ(Twice(f, 1), 205);  // x is the constant 100 now
  RestoreDefaultFunctionLists();
  EXPECT_EQ(ThrownMessage([&] { Calc(f, U'x', 1, kInf); }), "Вызов неизвестной функции f");
}

TEST_F(ProgramTest, ProgramsFollowTheParameterList) {
  const Formula f("a-b");
  auto twice = [&f] {
    CalcWithParameters(f);
    return CalcWithParameters(f);
  };
  FunctionPageParameters = new pvec{{U'a', Paramether(5.0)}, {U'b', Paramether(1.0)}};
  EXPECT_EQ(twice(), 4);
  (*FunctionPageParameters)[1].value = Paramether(3.0);  // written in place
  EXPECT_EQ(CalcWithParameters(f), 2);
  // The same letters in another order: another list.
  delete FunctionPageParameters;
  FunctionPageParameters = new pvec{{U'b', Paramether(5.0)}, {U'a', Paramether(1.0)}};
  EXPECT_EQ(twice(), -4);
  EXPECT_EQ(std::unique_ptr<Paramether>(CalcComplex(f))->RealPart(), -4);
  // A list made earlier put in place of the current one, which stays.
  pvec earlier{{U'b', Paramether(1.0)}, {U'a', Paramether(7.0)}};
  EXPECT_EQ(twice(), -4);
  pvec* current = FunctionPageParameters;
  FunctionPageParameters = &earlier;
  EXPECT_EQ(CalcWithParameters(f), 6);
  FunctionPageParameters = current;
  EXPECT_EQ(CalcWithParameters(f), -4);
  // A letter rewritten in place.
  (*FunctionPageParameters)[1].letter = U'c';
  EXPECT_EQ(ThrownMessage([&] { CalcWithParameters(f); }),
            "Использование неизвестной константы или параметраa");
  (*FunctionPageParameters)[1].letter = U'a';
  EXPECT_EQ(CalcWithParameters(f), -4);
  // A letter gone.
  FunctionPageParameters->pop_back();
  EXPECT_EQ(ThrownMessage([&] { CalcWithParameters(f); }),
            "Использование неизвестной константы или параметраa");
  delete FunctionPageParameters;
  FunctionPageParameters = nullptr;
  EXPECT_EQ(ThrownMessage([&] { CalcWithParameters(f); }),
            "Использование неизвестной константы или параметраa");
}

TEST_F(ProgramTest, ProgramsFollowTheTree) {
  Formula f("x+1");
  EXPECT_EQ(Twice(f, 1), 2);
  // A number written into its leaf, as the calculator's call of a user
  // function does.
  f.root->right->number = 5;
  EXPECT_EQ(Calc(f, U'x', 1, kInf), 6);
  // The same tree made into a function body: its letter becomes '%'.
  Formula body("x*x");
  EXPECT_EQ(Twice(body, 3), 9);
  MakeFunctionBody(body);
  EXPECT_EQ(ThrownMessage([&] { Calc(body, U'x', 3, kInf); }),
            "Функция имет более одного аргумента. Текущая операция невозможна.");
  // A tree freed and another made in its place.
  for (int k = 0; k < 3; ++k) {
    const Formula g(k == 1 ? "x*10" : "x+10");
    EXPECT_EQ(Twice(g, 1), k == 1 ? 10 : 11);
  }
}

// Forgotten programs are freed: a tree evaluates as at its first time (the
// walk, then a program of its own), never through the freed one.
TEST_F(ProgramTest, ForgottenProgramsStartAgain) {
  const Formula f("x*x+1");
  EXPECT_EQ(Twice(f, 3), 10);
  vx::ForgetPrograms();
  const std::uint64_t runs = vx::ProgramRuns();
  EXPECT_EQ(Calc(f, U'x', 2, kInf), 5);
  EXPECT_EQ(vx::ProgramRuns(), runs);  // the walk
  EXPECT_EQ(Calc(f, U'x', 4, kInf), 17);
  EXPECT_EQ(vx::ProgramRuns(), runs + 1);  // translated again
}

TEST_F(ProgramTest, MatrixCellsRunTheirProgram) {
  const Formula f("i*10+j");
  const std::uint64_t runs = vx::ProgramRuns();
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(EvaluateCell(f.root, i, j), i * 10 + j);
  EXPECT_EQ(vx::ProgramRuns(), runs + 8);
}

}  // namespace
