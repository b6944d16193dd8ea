// The calculator without its page: the two-operand operations, key scripts
// of the operators and "=", the one-argument functions and the user
// function path, with what they show, say and ask.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/OutputFormat.h"
#include "engine/Tables.h"
#include "mainwindow/Calculator.h"
#include "platform/AException.h"
#include "platform/FloatControl.h"
#include "platform/FloatFormat.h"
#include "platform/IntOps.h"
#include "settings/UserDefinitions.h"
#include "mainwindow/tests/core/CalculatorFixture.h"

namespace {

constexpr long double kTwo32 = 4294967296.0L;
constexpr long double kInf = std::numeric_limits<long double>::infinity();

class CalculatorTest : public CalculatorFixture {
 protected:
  // Runs a key script: numbers go into the display as typed, "=" and the
  // operator names press their keys, "base:N" sets the display's base.
  void Run(const std::string& script) {
    static const std::map<std::string, char> codes = {
        {"+", '+'},   {"-", '-'},    {"*", '*'},        {"/", '/'},       {"^", '^'},
        {"mod", 'm'}, {"AND", 'a'},  {"OR", 'o'},       {"XOR", 'x'},     {"EQ", 'e'},
        {"IMP", 'i'}, {"FORBID", 'f'}, {"AND-NOT", 's'}, {"OR-NOT", 'p'}, {"SHL", 'l'},
        {"SHR", 'r'}};
    std::istringstream in(script);
    std::string token;
    while (in >> token) {
      if (token == "=") {
        c.PressEquals();
      } else if (const auto code = codes.find(token); code != codes.end()) {
        c.PressBinaryOperator(code->second);
      } else if (token.rfind("base:", 0) == 0) {
        c.DisplayBase = std::stoi(token.substr(5));
      } else {
        c.SetDisplay(token);
      }
    }
  }

  // The function's value at x, or its failure's text.
  std::string Evaluate(const std::string& name, long double x) {
    try {
      return Text(c.EvaluateCalculatorFunction(name, x, true));
    } catch (const AException& e) {
      return e.message;
    }
  }
  static std::string Text(long double x) {
    std::ostringstream out;
    out.precision(17);
    out << static_cast<double>(x);
    return out.str();
  }

};

// ==================================================================== the display

TEST_F(CalculatorTest, TheDisplaysChangesCountAsEnteredOperands) {
  c.SetDisplay("12");
  EXPECT_EQ(shownDisplay, "12");
  EXPECT_TRUE(c.OperandEntered);
  EXPECT_EQ(c.LastDisplayText, "12");
  // The same text again is no change.
  c.OperandEntered = false;
  c.LastDisplayText = "x";
  c.SetDisplay("12");
  EXPECT_FALSE(c.OperandEntered);
  EXPECT_EQ(c.LastDisplayText, "x");
  // An emptied display reads "0".
  c.SetDisplay("");
  EXPECT_EQ(c.Display, "0");
  EXPECT_EQ(shownDisplay, "0");
  EXPECT_EQ(c.LastDisplayText, "0");
}

// ==================================================================== operations

TEST_F(CalculatorTest, TwoOperandOperationsInBothModes) {
  struct Case {
    char code;
    long double a, b;
    long double logical, bitwise;  // the same for the arithmetic codes
  };
  const Case cases[] = {
      {'+', 2, 3, 5, 5},
      {'-', 2, 3, -1, -1},
      {'*', 2.5L, 4, 10, 10},
      {'/', 7, 2, 3.5L, 3.5L},
      {'^', 2, 10, 1024, 1024},
      {'m', 10, 3, 1, 1},
      {'m', -10, 3, -1, -1},
      {'m', 10, -3, 1, 1},
      {'m', 2.5L, 1, 0.5L, 0.5L},
      {'m', 7.5L, 2, 1.5L, 1.5L},
      {'m', -7, 2, -1, -1},
      // The exact remainder, however large the quotient.
      {'m', 1e10L, 3, 1, 1},
      {'m', 1e20L, 7, 2, 2},
      {'a', 3, 5, 1, 1},
      {'a', 12, 10, 1, 8},
      {'a', 3, 0, 0, 0},
      {'o', 0, 0, 0, 0},
      {'o', 12, 10, 1, 14},
      {'o', 12, 0, 1, 12},
      {'x', 2, 3, 1, 1},
      {'x', 12, 10, 1, 6},
      {'x', 3, 3, 0, 0},
      {'e', 2, 3, 0, -2},
      {'e', 12, 10, 0, -7},
      {'e', 3, 3, 1, -1},
      {'i', 0, 0, 1, -1},
      {'i', 1, 0, 0, -2},
      {'i', 1, 1, 1, -1},
      {'f', 4, 0, 1, 4},
      {'f', 4, 4, 0, 0},
      {'s', 5, 3, 0, -2},
      {'s', 0, 3, 1, -1},
      {'p', 0, 0, 1, -1},
      {'p', 1, 0, 0, -2},
      // Beyond 2^31 the logical codes take the low 32 bits.
      {'a', kTwo32 + 1, 1, 1, 1},
      {'a', kTwo32, 1, 0, 0},
      {'o', 3e9L, 0, 1, -1294967296},
      {'x', kTwo32 + 5, 5, 0, 0},
  };
  for (const Case& k : cases) {
    for (bool bitwise : {false, true}) {
      c.switches.BitwiseLogic = bitwise;
      EXPECT_EQ(c.ApplyBinaryOperation(k.code, k.a, k.b), bitwise ? k.bitwise : k.logical)
          << static_cast<double>(k.a) << " " << k.code << " " << static_cast<double>(k.b)
          << (bitwise ? " bitwise" : " logical");
    }
  }
  EXPECT_FALSE(indicator);
  // No operation chosen yet: the right operand.
  EXPECT_EQ(c.ApplyBinaryOperation(0, 4, 9), 9);
}

TEST_F(CalculatorTest, ShiftsByBitsAndByDigits) {
  struct Case {
    char code;
    long double a, b;
    bool binary;
    std::int32_t base;
    long double result;
  };
  const Case cases[] = {
      {'l', 1, 33, true, 10, 2},  // the count's low 5 bits
      {'l', 1, -1, true, 10, -2147483648.0L},
      {'l', 3, 31, true, 10, -2147483648.0L},
      {'r', -8, 1, true, 10, -4},  // the sign bit copied
      {'r', kTwo32 + 64, 3, true, 10, 8},
      {'l', 7, 2, false, 10, 700},
      {'r', 123, 1, false, 10, 12},
      {'l', 3, 1, false, 16, 48},
      {'l', kTwo32 + 7, 1, false, 10, 70},
      {'l', 65536, 16, false, 2, 0},  // within 32 bits
  };
  for (const Case& k : cases) {
    c.switches.BinaryShifts = k.binary;
    c.LeftBase = k.base;
    EXPECT_EQ(c.ApplyBinaryOperation(k.code, k.a, k.b), k.result)
        << static_cast<double>(k.a) << " " << k.code << " " << static_cast<double>(k.b);
  }
  // A digit shift right by a negative count divides by 0.
  c.switches.BinaryShifts = false;
  c.LeftBase = 10;
  EXPECT_THROW(c.ApplyBinaryOperation('r', 5, -1), IntegerDivisionFault);
}

// Division by zero and overflow follow the masks; the power's overflow
// shows the indicator.
TEST_F(CalculatorTest, FaultsFollowTheFloatingPointMasks) {
  EXPECT_EQ(c.ApplyBinaryOperation('/', 1, 0), kInf);
  EXPECT_TRUE(std::isnan(c.ApplyBinaryOperation('m', 1, 0)));
  EXPECT_EQ(c.ApplyBinaryOperation('*', 1e4000L, 1e4000L), kInf);
  EXPECT_FALSE(indicator);
  EXPECT_EQ(c.ApplyBinaryOperation('^', 2, 100000), kInf);
  EXPECT_EQ(indicator, std::optional<bool>(true));

  vx::SetExceptionMask(0);
  EXPECT_THROW(c.ApplyBinaryOperation('/', 1, 0), FloatingPointFault);
  EXPECT_THROW(c.ApplyBinaryOperation('m', 1, 0), FloatingPointFault);
  EXPECT_THROW(c.ApplyBinaryOperation('*', 1e4000L, 1e4000L), FloatingPointFault);
  EXPECT_EQ(c.ApplyBinaryOperation('^', 2, 100000), kInf);  // a library function: no fault
}

// ==================================================================== operator keys and "="

TEST_F(CalculatorTest, KeyScriptsUnderTheRepeatSettings) {
  struct Case {
    const char* script;
    const char* display;
    const char* ans;
    const char* operation;
    bool repeatOnOperation = false;
    bool repeatOnEquals = false;
    bool repeatedEquals = true;
  };
  const Case cases[] = {
      {"2 + 3 =", "5", "5", "+"},
      {"2 + 3 = =", "8", "8", "+"},
      {"2 + 3 = = =", "11", "11", "+"},
      {"2 + 3 +", "5", "5", "+"},
      {"2 + +", "2", "2", "+"},  // only the operation changes
      {"2 + * 3 =", "6", "6", "*"},
      {"2 + 3 = * 4 =", "20", "20", "*"},  // the result is the next left operand
      {"2 + 3 = =", "5", "5", "+", false, false, false},
      {"2 + +", "4", "4", "+", true},
      {"2 + =", "4", "4", "+", false, true},
      {"2 + = =", "6", "6", "+", false, true},
      {"2 + 3 = =", "8", "8", "+", false, true},
      {"10 mod 3 =", "1", "1", "m"},
      {"2 ^ 10 =", "1024", "1024", "^"},
      {"12 XOR 10 =", "1", "1", "x"},
  };
  for (const Case& k : cases) {
    Restart();
    c.settings.RepeatOperandOnOperation = k.repeatOnOperation;
    c.settings.RepeatOperandOnEquals = k.repeatOnEquals;
    c.settings.AllowRepeatedEquals = k.repeatedEquals;
    Run(k.script);
    EXPECT_EQ(c.Display, k.display) << k.script;
    EXPECT_EQ(shownDisplay, k.display) << k.script;
    EXPECT_EQ(c.Ans, k.ans) << k.script;
    EXPECT_EQ(shownAns, k.ans) << k.script;
    EXPECT_EQ(shownOperation, k.operation) << k.script;
    EXPECT_FALSE(c.EntryInProgress) << k.script;
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(CalculatorTest, TheFlagsAfterOperatorsAndEquals) {
  Run("2 +");
  EXPECT_FALSE(c.OperandEntered);
  EXPECT_FALSE(c.EqualsDone);
  EXPECT_EQ(c.PendingOperation, '+');
  Run("3 =");
  EXPECT_TRUE(c.OperandEntered);
  EXPECT_TRUE(c.EqualsDone);
  EXPECT_EQ(c.LastDisplayText, "3");  // the right operand survives the display's change
  Run("0.5 +");
  EXPECT_EQ(c.Ans, "0.5");  // after "=" the display is the new left operand
  EXPECT_EQ(leftBaseLabel, 10);
}

// With the left operand brought to the display's base, and without.
TEST_F(CalculatorTest, KeyScriptsUnderTheBaseSettings) {
  // Common base: the result's base is the display's, for both fields.
  Run("base:16 FF + 1 =");
  EXPECT_EQ(c.Display, "1e+2");
  EXPECT_EQ(c.Ans, "1e+2");
  EXPECT_EQ(c.LeftBase, 16);
  EXPECT_EQ(leftBaseLabel, 16);
  EXPECT_EQ(displayBaseLabel, 16);

  // The display's base changed between the operator and "=": the right
  // operand is read in it, and the result written in it, for both fields.
  c.settings.AnsToCommonBase = false;
  c.Ans.clear();
  c.DisplayBase = c.LeftBase = 10;
  Run("10 + base:16 A =");
  EXPECT_EQ(c.Display, "1.4e+1");
  EXPECT_EQ(c.LeftBase, 16);

  // Not brought to a common base: the display enters the left operand
  // converted to the left operand's base.
  c.Ans.clear();
  c.LeftBase = 10;
  Run("FF +");
  EXPECT_EQ(c.Ans, "255");
  EXPECT_EQ(c.LeftBase, 10);
  Run("1 +");
  EXPECT_EQ(c.Ans, "256");
  EXPECT_EQ(c.Display, "1e+2");
  EXPECT_TRUE(boxes.empty());

  // A display the conversion refuses: said as the operations' failures,
  // the left operand left as it was.
  c.Ans.clear();
  Run("G +");
  EXPECT_EQ(boxes, std::vector<std::string>{
                       "Ошибка при вычислении: Основание системы счисения мало для "
                       "представления символа G"});
  EXPECT_EQ(indicator, std::optional<bool>(true));
  EXPECT_EQ(c.Ans, "");
  EXPECT_EQ(c.PendingOperation, '+');
}

TEST_F(CalculatorTest, FailuresOfOperatorsAndEquals) {
  // A field the base refuses: the box, then the indicator; the new code is
  // still stored and the display keeps its text.
  Run("base:16 5 + G +");
  EXPECT_EQ(boxes, std::vector<std::string>{
                       "Ошибка при вычислении: Основание системы счисения мало для "
                       "представления символа G"});
  EXPECT_EQ(indicator, std::optional<bool>(true));
  EXPECT_EQ(c.Display, "G");
  EXPECT_EQ(c.Ans, "5");
  boxes.clear();

  // "=" after a failure shows the unchanged left operand.
  Run("H =");
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(c.Display, "5");

  // A division by zero under an unmasked zero divide: only the indicator.
  boxes.clear();
  vx::SetExceptionMask(vx::FpAllMasks & ~vx::FpZeroDivide);
  Run("base:10 1 / 0 =");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(indicator, std::optional<bool>(true));
  EXPECT_EQ(c.Display, "1");

  // Masked, the infinity is shown; in base 16 as "INF" with the indicator.
  vx::SetExceptionMask(vx::FpAllMasks);
  Run("1 / 0 =");
  EXPECT_EQ(c.Display, "INF");
  Run("base:16 2 ^ 186A0 =");  // 2 ^ 100000
  EXPECT_EQ(c.Display, "INF");
  EXPECT_EQ(indicator, std::optional<bool>(true));
  // The next key hides it again.
  Run("1 + 2 =");
  EXPECT_EQ(indicator, std::optional<bool>(false));
}

// An 'E' digit in a base-16 field is asked about at every reading.
TEST_F(CalculatorTest, TheQuestionIsAskedAtEveryReading) {
  // "+" reads the display and then the left operand: two questions.
  Run("base:16 E + 1E +");
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_EQ(c.Display, "2.Ce+1");
}

// ==================================================================== functions

TEST_F(CalculatorTest, TheBuiltInFunctions) {
  struct Case {
    const char* name;
    long double x;
    const char* result;  // the value to 15 digits, or the failure's text
    bool degrees = false;
  };
  const Case cases[] = {
      {"exp", 1, "2.7182818284590451"},
      {"exp", 100000, "Переполнение при вычислении функции"},
      {"10^x", 2, "100"},
      {"sqrt", 9, "3"},
      {"sqrt", -9, "Недопустимый аргумент под радикалом"},
      {"x^2", -3, "9"},
      {"x^3", 2, "8"},
      {"x^2", 1e3000L, "Переполнение при вычислении функции"},
      {"1/x", 4, "0.25"},
      {"1/x", 0, "Недопустимый аргумент в знаменателе"},
      {"ln", 1, "0"},
      {"ln", 0, "Недопустимый аргумент логарифма"},
      {"log2", 8, "3"},
      {"log2", -1, "Недопустимый аргумент логарифма"},
      {"log10", 1000, "3"},
      {"log10", 0, "Недопустимый аргумент логарифма"},
      {"sin", 30, "0.5", true},
      {"cos", 60, "0.5", true},
      {"tg", 45, "1", true},
      {"ctg", 45, "1", true},
      {"sin", 0, "0"},
      {"sec", 0, "1"},
      {"csc", 0, "Недопустимый аргумент косеканса"},
      {"sec", 90, "Недопустимый аргумент секанса", true},
      {"sec", -270, "Недопустимый аргумент секанса", true},
      {"csc", 180, "Недопустимый аргумент косеканса", true},
      {"arcsin", 1, "1.5707963267948966"},
      {"arcsin", 1, "1.5707963267948966", true},  // radians unless asked for degrees
      {"arcsin", 1.5L, "Недопустимый аргумент арксинуса"},
      {"arccos", -2, "Недопустимый аргумент арккосинуса"},
      {"arccos", 1, "0"},
      {"arctg", 0, "0"},
      {"arcctg", 0, "1.5707963267948966"},
      {"sh", 0, "0"},
      {"ch", 0, "1"},
      {"th", 0, "0"},
      {"sh", 100000, "Переполнение при вычислении функции"},
      {"cth", 0, "Недопустимый аргумент котангенса"},
      {"sech", 0, "1"},
      {"sech", 100000, "0"},  // below the extended range, not beyond it
      {"csch", 0, "Недопустимый аргумент косеканса"},
      {"arsh", 0, "0"},
      {"arsh", -1e10L, "-23.718998110500402"},
      {"arsh", 1e3000L, "6908.4484261626970"},
      {"arch", 1, "0"},
      {"arch", 0.5L, "Недопустимый аргумент гиперболического арккосинуса"},
      {"arch", -2, "Недопустимый аргумент гиперболического арккосинуса"},
      {"arch", -1e3000L, "Недопустимый аргумент гиперболического арккосинуса"},
      {"arth", 0.5L, "0.54930614433405489"},
      {"arth", 1, "Недопустимый аргумент гиперболического арктангенса"},
      {"arth", -1, "Недопустимый аргумент гиперболического арктангенса"},
      {"arcth", 2, "0.54930614433405489"},
      {"arcth", 1, "Недопустимый аргумент гиперболического арккотангенса"},
      {"arcth", 0.5L, "Недопустимый аргумент гиперболического арккотангенса"},
      {"arsech", 0.5L, "1.3169578969248168"},
      {"arsech", 0, "Недопустимый аргумент гиперболического арсеканса"},
      {"arsech", 2, "Недопустимый аргумент гиперболического арсеканса"},
      {"arcsch", 1, "0.88137358701954305"},
      {"arcsch", 0, "Недопустимый аргумент гиперболического аркосеканса"},
      {"abs", -2.5L, "2.5"},
      {"fract", -2.75L, "-0.75"},
      {"fract", 3e9L + 0.5L, "0.5"},
      {"round", 2.5L, "3"},
      {"round", -2.5L, "-3"},
      {"round", 2.4L, "2"},
      {"round", 3e9L + 0.5L, "3000000001"},
      {"int", 3e9L, "3000000000"},
      {"int", -7.9L, "-7"},
      {"sign", 0, "1"},
      {"sign", -3, "-1"},
      {"n!", 5, "120"},
      {"n!", 0, "1"},
      {"n!", 5.9L, "120"},
      {"n!", -1, "Факториал отрицательного числа не определён. Используйте Гамма-функцию"},
      {"n!!", 5, "15"},
      {"n!!", 6, "48"},
      {"n!!", 7, "105"},
      {"n!!", 8, "384"},
      {"n!!", 0, "1"},
      {"n!!", -1, "Факториал отрицательного числа не определён. Используйте Гамма-функцию"},
      // The argument's whole extended integer part, and a stop at the
      // first infinite product.
      {"n!", kTwo32 + 5, "Переполнение при вычислении функции"},
      {"n!", 1755, "Переполнение при вычислении функции"},
      {"n!!", 1e30L, "Переполнение при вычислении функции"},
      {"n!", kInf, "Переполнение при вычислении функции"},
  };
  for (const Case& k : cases) {
    c.switches.Degrees = k.degrees;
    const std::string result = Evaluate(k.name, k.x);
    auto number = [](const std::string& text) {
      return text[0] == '-' || std::isdigit(static_cast<unsigned char>(text[0]));
    };
    if (number(result) && number(k.result)) {
      EXPECT_NEAR(std::stod(result), std::stod(k.result), 1e-15 * (1 + std::fabs(std::stod(k.result))))
          << k.name << " " << static_cast<double>(k.x);
    } else {
      EXPECT_EQ(result, k.result) << k.name << " " << static_cast<double>(k.x);
    }
  }
  // 1754! is the last within the range.
  EXPECT_TRUE(std::isfinite(c.EvaluateCalculatorFunction("n!", 1754, true)));
  // Inverse functions in degrees, when asked.
  c.switches.Degrees = true;
  c.settings.InverseTrigInDegrees = true;
  EXPECT_NEAR(static_cast<double>(c.EvaluateCalculatorFunction("arcsin", 1, true)), 90, 1e-13);
  EXPECT_NEAR(static_cast<double>(c.EvaluateCalculatorFunction("arcctg", 1, true)), 45, 1e-13);
}

// The functions the calculator forms from others, and the angles in
// degrees, against values at 30 digits: within 1e-15 relative, the zeros
// (and values below the extended range, written 0) within 1e-18, values
// among the denormals within a few of their steps. A row in degrees takes
// its inverse result in degrees too. The values were made by
//   /usr/bin/python3 ref.py mainwindow/tests/core/CalculatorTests.cpp
// with ref.py (mpmath; each argument is the extended value its literal
// names):
//   import re, sys
//   from fractions import Fraction
//   from decimal import Decimal
//   from mpmath import mp, mpf, nstr, pi, sinpi, cospi, cot, sec, csc, atan, coth, sech, csch
//   from mpmath import asinh, acosh, atanh, acoth, asech, acsch
//   def big(x): return mpf(x.numerator) / x.denominator
//   def value(s):  # the extended value a literal names
//       sign, s = (-1, s[1:]) if s[0] == '-' else (1, s)
//       if s.startswith('0x'):
//           m, e = s[2:].split('p'); w, _, f = m.partition('.')
//           return sign * Fraction(int(w + f, 16), 16 ** len(f)) * Fraction(2) ** int(e)
//       x = Fraction(Decimal(s)); e = x.numerator.bit_length() - x.denominator.bit_length()
//       q = Fraction(2) ** (max(e - (x < Fraction(2) ** e), -16382) - 63)
//       return sign * round(x / q) * q
//   deg = {'sin': sinpi, 'cos': cospi, 'tg': lambda a: sinpi(a) / cospi(a),
//          'ctg': lambda a: cospi(a) / sinpi(a), 'sec': lambda a: 1 / cospi(a),
//          'csc': lambda a: 1 / sinpi(a)}
//   rad = {'ctg': cot, 'sec': sec, 'csc': csc, 'arcctg': lambda x: pi / 2 - atan(x), 'cth': coth,
//          'sech': sech, 'csch': csch, 'arsh': asinh, 'arch': acosh, 'arth': atanh, 'arcth': acoth,
//          'arsech': asech, 'arcsch': acsch}
//   for line in open(sys.argv[1]):
//       row = re.match(r'(\s*)\{"(\w+)", ([-\w.]+)L, (true|false), ', line)
//       if not row: continue
//       indent, name, literal, degrees = row.groups(); x = value(literal)
//       # Radians are reduced by pi at the argument's own scale.
//       mp.prec = 300 + max(0, abs(x).numerator.bit_length() - abs(x).denominator.bit_length())
//       if degrees == 'true' and name != 'arcctg':
//           v = deg[name](big(x - 360 * int(x / 360)) / 180)
//       else: v = rad[name](big(x)) * (180 / pi if degrees == 'true' else 1)
//       mp.prec = 300; v = +v
//       v = '0' if abs(v) < mpf(2) ** -16446 else nstr(v, 30, min_fixed=-3, max_fixed=10) + 'L'
//       print('%s{"%s", %sL, %s, %s},' % (indent, name, literal, degrees, v))
TEST_F(CalculatorTest, FunctionsAreAccurateOverTheirDomains) {
  struct Case {
    const char* name;
    long double x;
    bool degrees;
    long double value;
  };
  const Case cases[] = {
      {"sin", 180L, true, 0},
      {"sin", -360L, true, 0},
      {"sin", 30L, true, 0.5L},
      {"sin", 179.9999999L, true, 1.74532925204451767847827348666e-9L},
      {"sin", 1e20L, true, -0.98480775301220805936674302459L},
      {"sin", 1e4000L, true, -0.207911690817759337101742284405L},
      {"cos", 90L, true, 0},
      {"cos", 270L, true, 0},
      {"cos", -90L, true, 0},
      {"cos", 89.9999999999L, true, 1.7453292752969743327552480862e-12L},
      {"cos", 1e-10L, true, 0.999999999999999999999998476913L},
      {"tg", 180L, true, 0},
      {"tg", -540L, true, 0},
      {"tg", 45L, true, 1.0L},
      {"tg", 89.99999L, true, 5729577.95130641951607578758057L},
      {"ctg", 90L, true, 0},
      {"ctg", 270L, true, 0},
      {"ctg", 1e-7L, true, 572957795.130823208195056426405L},
      {"ctg", 179.99999L, true, -5729577.95131039520942761734074L},
      {"sec", 60L, true, 2.0L},
      {"sec", 89.9999999L, true, 572957795.114347426920613478431L},
      {"csc", 30L, true, 2.0L},
      {"csc", 180.0000001L, true, -572957795.114347426920613478431L},
      {"ctg", 1e-10L, false, 9999999999.99999999978288736171L},
      {"ctg", 1.5707963267948966L, false, 1.92737158821786372652148732201e-17L},
      {"ctg", 3.141592653589793L, false, -4.19332375910408644161599994505e+15L},
      {"ctg", -2L, false, 0.457657554360285763750277410432L},
      {"ctg", 1e10L, false, -1.790992475467610910299917948L},
      {"ctg", 1e4000L, false, 1.45697072515223080315121248545L},
      {"sec", 1L, false, 1.8508157176809256179117532414L},
      {"sec", 1.5707963267948966L, false, 5.18841310162014953753075970488e+16L},
      {"sec", 1e4000L, false, 1.21288251465115351978852070452L},
      {"csc", 3.141592653589793L, false, 4.19332375910408644161599994505e+15L},
      {"csc", 1e-3000L, false, 1.00000000000000000004124920684e+3000L},
      {"csc", -1e10L, false, 2.0512566994848794078535896592L},
      {"arcctg", 0L, false, 1.57079632679489661923132169164L},
      {"arcctg", 0.5L, false, 1.10714871779409050301706546018L},
      {"arcctg", -0.5L, false, 2.0344439357957027354455779231L},
      {"arcctg", 1L, false, 0.78539816339744830961566084582L},
      {"arcctg", 2L, false, 0.463647609000806116214256231461L},
      {"arcctg", 1e-10L, false, 1.57079632669489661923132169164L},
      {"arcctg", 1e10L, false, 9.99999999999999999996666666667e-11L},
      {"arcctg", 1e3000L, false, 1.00000000000000000001369634795e-3000L},
      {"arcctg", -1e10L, false, 3.14159265348979323846264338328L},
      {"arcctg", -1e3000L, false, 3.14159265358979323846264338328L},
      {"arcctg", 1e10L, true, 5.72957795130823208766071688824e-9L},
      {"arcctg", -1L, true, 135.0L},
      {"cth", 1e-10L, false, 9999999999.99999999984955402837L},
      {"cth", -0.5L, false, -2.16395341373865284877000401022L},
      {"cth", 20L, false, 1.00000000000000000849670851058L},
      {"cth", 1e-4000L, false, 1.00000000000000000001274233962e+4000L},
      {"cth", -100000L, false, -1.0L},
      {"sech", 1e-10L, false, 0.999999999999999999995L},
      {"sech", 1L, false, 0.648054273663885399574977353226L},
      {"sech", -50L, false, 3.85749969592783556603468563305e-22L},
      {"sech", 11355L, false, 7.71237226633778539793836902808e-4932L},
      {"sech", 11357L, false, 1.04375608509102072325006581811e-4932L},
      {"sech", -11390L, false, 4.86274076369791913950728966046e-4947L},
      {"sech", 100000L, false, 0},
      {"csch", 1e-10L, false, 9999999999.99999999979955402837L},
      {"csch", -1L, false, -0.850918128239321545133842763287L},
      {"csch", 30L, false, 1.87152459376803492098316646106e-13L},
      {"csch", 11355L, false, 7.71237226633778539793836902808e-4932L},
      {"csch", -11357L, false, -1.04375608509102072325006581811e-4932L},
      {"csch", 100000L, false, 0},
      {"arsh", -1e10L, false, -23.7189981105004021495996466683L},
      {"arsh", -1e5L, false, -12.2060726455551737295062518949L},
      {"arsh", 1e3000L, false, 6908.44842616269699736337789983L},
      {"arsh", -1e3000L, false, -6908.44842616269699736337789983L},
      {"arsh", 1e-10L, false, 1.00000000000000000001671126383e-10L},
      {"arsh", -0.5L, false, -0.481211825059603447497758913424L},
      {"arsh", 3L, false, 1.81844645923206682348369896356L},
      {"arsh", 1e4900L, false, 11283.3601028513837969976024432L},
      {"arsh", -1e-4000L, false, -9.99999999999999999987257660378e-4001L},
      {"arch", 1L, false, 0},
      {"arch", 0x1.0000000000000002p0L, false, 4.65661287307739257808292741839e-10L},
      {"arch", 1.5L, false, 0.962423650119206894995517826849L},
      {"arch", 1e10L, false, 23.7189981105004021495946466683L},
      {"arch", 1e3000L, false, 6908.44842616269699736337789983L},
      {"arch", 1e4900L, false, 11283.3601028513837969976024432L},
      {"arth", 0.5L, false, 0.549306144334054845697622618461L},
      {"arth", -0.5L, false, -0.549306144334054845697622618461L},
      {"arth", 0x1.fffffffffffffffep-1L, false, 22.5272833681982225560464914202L},
      {"arth", -0x1.fffffffffffffffep-1L, false, -22.5272833681982225560464914202L},
      {"arth", 0.99999L, false, 6.1030338227588355324626781128L},
      {"arth", 1e-10L, false, 1.00000000000000000002171126383e-10L},
      {"arth", -1e-3000L, false, -9.99999999999999999958750793157e-3001L},
      {"arcth", 2L, false, 0.549306144334054845697622618461L},
      {"arcth", -2L, false, -0.549306144334054845697622618461L},
      {"arcth", 0x1.0000000000000002p0L, false, 22.180709777918249901378532941L},
      {"arcth", -0x1.0000000000000002p0L, false, -22.180709777918249901378532941L},
      {"arcth", 1.00001L, false, 6.10303882275883557414245928957L},
      {"arcth", 1e10L, false, 1.00000000000000000000333333333e-10L},
      {"arcth", 1e3000L, false, 1.00000000000000000001369634795e-3000L},
      {"arcth", -1e4900L, false, -9.99999999999999999972916877693e-4901L},
      {"arsech", 1L, false, 0},
      {"arsech", 0x1.fffffffffffffffep-1L, false, 3.29272253991359623343132514753e-10L},
      {"arsech", 0.999L, false, 0.0447400054775150986016797963551L},
      {"arsech", 0.5L, false, 1.31695789692481670862504634731L},
      {"arsech", 1e-10L, false, 23.7189981105004021495762687378L},
      {"arsech", 0x1p-32L, false, 22.873856958478195210755107481L},
      {"arsech", 0x1.fffffffffffffffep-33L, false, 22.8738569584781952108093175896L},
      {"arsech", 1e-3000L, false, 6908.44842616269699736343284538L},
      {"arsech", 0x1p-16440L, false, 11396.0327955860608321287133089L},
      {"arcsch", 1L, false, 0.88137358701954302523260932498L},
      {"arcsch", -1L, false, -0.88137358701954302523260932498L},
      {"arcsch", 1e-10L, false, 23.7189981105004021495812687378L},
      {"arcsch", -1e-10L, false, -23.7189981105004021495812687378L},
      {"arcsch", 1e10L, false, 9.99999999999999999998333333333e-11L},
      {"arcsch", -1e10L, false, -9.99999999999999999998333333333e-11L},
      {"arcsch", -1e20L, false, -1.0e-20L},
      {"arcsch", 1e3000L, false, 1.00000000000000000001369634795e-3000L},
      {"arcsch", -1e-3000L, false, -6908.44842616269699736343284538L},
      {"arcsch", 0x1p-16440L, false, 11396.0327955860608321287133089L},
  };
  constexpr long double kSmallest = std::numeric_limits<long double>::denorm_min();
  c.settings.InverseTrigInDegrees = true;
  for (const Case& k : cases) {
    c.switches.Degrees = k.degrees;
    std::ostringstream what;
    what.precision(21);
    what << k.name << " " << k.x << (k.degrees ? "°" : "");
    long double v = 0;
    try {
      v = c.EvaluateCalculatorFunction(k.name, k.x, true);
    } catch (const AException& e) {
      ADD_FAILURE() << what.str() << ": " << e.message;
      continue;
    }
    if (k.value == 0)
      EXPECT_LE(std::fabs(v), 1e-18L) << what.str() << " gives " << v;
    else if (std::fabs(k.value) < std::numeric_limits<long double>::min())
      EXPECT_LE(std::fabs(v - k.value), 4 * kSmallest) << what.str() << " gives " << v;
    else
      EXPECT_LE(std::fabs(v / k.value - 1), 1e-15L) << what.str() << " gives " << v;
  }
  // A pole of the tangent in degrees divides by zero as the settings say.
  c.switches.Degrees = true;
  EXPECT_TRUE(std::isinf(c.EvaluateCalculatorFunction("tg", 90, true)));
  vx::SetExceptionMask(vx::FpAllMasks & ~vx::FpZeroDivide);
  EXPECT_THROW(c.EvaluateCalculatorFunction("tg", -90, true), FloatingPointFault);
}

TEST_F(CalculatorTest, NotAndOneDigitShifts) {
  struct Case {
    const char* name;
    long double x;
    bool bitwise, binary;
    std::int32_t base;
    long double result;
  };
  const Case cases[] = {
      {"NOT", 0, false, false, 10, 1},
      {"NOT", 5, false, false, 10, 0},
      {"NOT", 0, true, false, 10, -1},
      {"NOT", 5, true, false, 10, -6},
      {"NOT", kTwo32, false, false, 10, 1},  // the low 32 bits
      {"SHL", 3, false, false, 16, 48},
      {"SHR", 48, false, false, 16, 3},
      {"SHL", 3, false, true, 16, 6},
      {"SHR", -7, false, true, 16, -4},
      {"SHL", 2147483647, false, true, 10, -2},
  };
  for (const Case& k : cases) {
    c.switches.BitwiseLogic = k.bitwise;
    c.switches.BinaryShifts = k.binary;
    c.DisplayBase = k.base;
    EXPECT_EQ(c.EvaluateCalculatorFunction(k.name, k.x, true), k.result)
        << k.name << " " << static_cast<double>(k.x);
  }
}

// A range error belongs to the evaluation that had it.
TEST_F(CalculatorTest, ARangeErrorDoesNotOutliveItsEvaluation) {
  c.SetDisplay("100000");
  c.ApplyFunctionKey("exp", true);
  EXPECT_EQ(boxes, std::vector<std::string>{
                       "Ошибка при вычислении: Переполнение при вычислении функции"});
  EXPECT_EQ(c.Display, "100000");
  c.SetDisplay("1");
  c.ApplyFunctionKey("exp", true);
  EXPECT_EQ(c.Display, "2.718281828459045");
  EXPECT_EQ(indicator, std::optional<bool>(false));
}

TEST_F(CalculatorTest, AFunctionKeyOnTheDisplay) {
  c.SetDisplay("9");
  c.EntryInProgress = true;
  c.ApplyFunctionKey("sqrt", true);
  EXPECT_EQ(c.Display, "3");
  EXPECT_EQ(c.LastDisplayText, "3");
  EXPECT_FALSE(c.EntryInProgress);

  // A domain failure: the box, the indicator, the display kept; the flags
  // are set all the same.
  c.SetDisplay("-9");
  c.OperandEntered = false;
  c.ApplyFunctionKey("sqrt", true);
  EXPECT_EQ(boxes, std::vector<std::string>{
                       "Ошибка при вычислении: Недопустимый аргумент под радикалом"});
  EXPECT_EQ(indicator, std::optional<bool>(true));
  EXPECT_EQ(c.Display, "-9");
  EXPECT_TRUE(c.OperandEntered);

  // A finite value is shown, however large the argument.
  boxes.clear();
  c.SetDisplay("1e3000");
  c.ApplyFunctionKey("arsh", true);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(indicator, std::optional<bool>(false));
  EXPECT_EQ(c.Display, "6908.448426162697");

  // The display's reading is not guarded: its failure leaves the call.
  c.DisplayBase = 16;
  c.SetDisplay("G");
  EXPECT_THROW(c.ApplyFunctionKey("sqrt", true), AException);
  EXPECT_EQ(c.Display, "G");

  // An overflow the masks do not take shows only the indicator.
  boxes.clear();
  vx::SetExceptionMask(vx::FpAllMasks & ~vx::FpOverflow);
  c.DisplayBase = 10;
  c.SetDisplay("1e30");
  c.ApplyFunctionKey("n!", true);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(indicator, std::optional<bool>(true));
  EXPECT_EQ(c.Display, "1e30");
}

TEST_F(CalculatorTest, FunctionsOnThePreviousResult) {
  c.settings.UnaryOnPreviousResult = true;
  Run("2 + 7");
  c.ApplyFunctionKey("sqrt", true);
  EXPECT_EQ(c.Display, "3");
  EXPECT_EQ(c.Ans, "2");

  c.settings.ClearLeftOperandOnUnary = true;
  c.SetDisplay("7");
  c.ApplyFunctionKey("sqrt", true);
  EXPECT_EQ(c.Display, "3");
  EXPECT_EQ(c.Ans, "");
}

// With a common base the left operand follows the display's base.
TEST_F(CalculatorTest, AFunctionKeyBringsTheLeftOperandToTheDisplaysBase) {
  Run("10 +");
  c.DisplayBase = 16;
  c.SetDisplay("4");
  c.ApplyFunctionKey("x^2", true);
  EXPECT_EQ(c.Display, "1e+1");
  EXPECT_EQ(c.Ans, "A");
  EXPECT_EQ(c.LeftBase, 16);
  EXPECT_EQ(leftBaseLabel, 16);
  // An empty left operand converts to "0".
  c.Ans.clear();
  c.DisplayBase = 2;
  c.ApplyFunctionKey("abs", true);
  EXPECT_EQ(c.Ans, "0");
}

// ==================================================================== user functions

TEST_F(CalculatorTest, AUserFunctionTakesItsArgumentAtFullPrecision) {
  userdefs::MergeUserFunctions("sq 2*% %^2\r\n");
  // The output format would show 0.001 as 0.
  OutputFormat.Notation = 2;
  OutputFormat.DoubleDigits = 2;
  EXPECT_DOUBLE_EQ(static_cast<double>(c.EvaluateCalculatorFunction("sq", 0.001L, false)), 1e-6);
  OutputFormat.Notation = 3;
  OutputFormat.FormatString = "0.0 'м'";
  EXPECT_DOUBLE_EQ(static_cast<double>(c.EvaluateCalculatorFunction("sq", -1.25L, false)), 1.5625);
  EXPECT_TRUE(questions.empty());
}

TEST_F(CalculatorTest, AMissingUserFunctionIsAskedAbout) {
  const std::string question = "Запрос перед загрузкой: Эта функция не загружена. Загрузить?";
  // No: 0.
  EXPECT_EQ(c.EvaluateCalculatorFunction("cube", 3, false), 0);
  EXPECT_EQ(questions, std::vector<std::string>{question});
  EXPECT_EQ(loads, 0);
  // Yes loads the user functions; one still missing gives 0.
  answers = {true};
  EXPECT_EQ(c.EvaluateCalculatorFunction("cube", 3, false), 0);
  EXPECT_EQ(loads, 1);
  // Found after the load: its value.
  userFunctionsFile = "cube 3*%^2 %^3\r\n";
  answers = {true};
  EXPECT_EQ(c.EvaluateCalculatorFunction("cube", 3, false), 27);
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(questions.size(), 3u);
  // Loaded: no question.
  EXPECT_EQ(c.EvaluateCalculatorFunction("cube", 2, false), 8);
  EXPECT_EQ(questions.size(), 3u);
}

TEST_F(CalculatorTest, AUserFunctionKeyOnTheDisplay) {
  userdefs::MergeUserFunctions("half %/2 %/2\r\n");
  c.DisplayBase = 16;
  c.SetDisplay("1");
  c.ApplyFunctionKey("half", false);
  EXPECT_EQ(c.Display, "0.8");
  // Missing and not loaded: 0 in the display, no box.
  c.ApplyFunctionKey("nothing", false);
  EXPECT_EQ(c.Display, "0");
  EXPECT_TRUE(boxes.empty());
  // The engine's failures are said as the domain failures are.
  c.SetDisplay("1");
  c.ApplyFunctionKey("ln", false);  // a built-in name: the engine's ln
  EXPECT_EQ(c.Display, "0");
  c.SetDisplay("-1");
  c.ApplyFunctionKey("ln", false);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(indicator, std::optional<bool>(true));
  EXPECT_EQ(c.Display, "-1");
}

// ==================================================================== base conversion

TEST_F(CalculatorTest, ConvertBase) {
  c.EntryInProgress = true;
  EXPECT_EQ(c.ConvertBase("10", 10, 1), "1.01e+11");
  EXPECT_FALSE(c.EntryInProgress);
  EXPECT_EQ(c.ConvertBase("72", 10, 40), "2e+1");
  EXPECT_EQ(notices, (std::vector<std::string>{
                         "Основание системы счисления не может быть < 2. Выставлено 2",
                         "Основание системы счисления не может быть > 36. Выставлено 36"}));
  // Equal bases: unchanged and unread.
  EXPECT_EQ(c.ConvertBase("xyz", 16, 16), "xyz");
  answers = {true};
  EXPECT_EQ(c.ConvertBase("F.Fe+1", 16, 10), "255");
  EXPECT_EQ(c.ConvertBase("0.5", 10, 2), "0.1");
}

}  // namespace
