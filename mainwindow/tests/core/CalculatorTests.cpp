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
      {"sech", 100000, "Переполнение при вычислении функции"},
      {"csch", 0, "Недопустимый аргумент косеканса"},
      {"arsh", 0, "0"},
      {"arsh", -1e10L, "Недопустимый аргумент гиперболического арксинуса"},
      {"arsh", 1e3000L, "Переполнение при вычислении функции"},
      {"arch", 1, "0"},
      {"arch", 0.5L, "Недопустимый аргумент гиперболического арккосинуса"},
      {"arch", -2, "Недопустимый аргумент гиперболического арккосинуса"},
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
    if (result[0] == '-' || std::isdigit(static_cast<unsigned char>(result[0]))) {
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
