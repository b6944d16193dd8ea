// The calculator's input side without its page: key scripts of the digit,
// point, sign and editing keys, the base selector as it is typed and
// chosen, the angle unit and the insertion of numbers and constants.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/OutputFormat.h"
#include "mainwindow/tests/core/CalculatorFixture.h"
#include "platform/AException.h"
#include "settings/UserDefinitions.h"

namespace {

class KeypadTest : public CalculatorFixture {
 protected:
  // Presses keys: "0" ... "9" and letters are digit keys (AppendDigit but
  // for "0"), ".", "+/-", "<--", "CE", "Clear" ("C"), "=" and the
  // operators "+", "-", "*", "/".
  void Keys(const std::string& script) {
    std::istringstream in(script);
    std::string key;
    while (in >> key) {
      if (key == "0") c.PressZero();
      else if (key == ".") c.PressPoint();
      else if (key == "+/-") c.PressSign();
      else if (key == "<--") c.PressBackspace();
      else if (key == "CE") c.ClearEntry();
      else if (key == "Clear") c.ClearAll();
      else if (key == "=") c.PressEquals();
      else if (key == "+" || key == "-" || key == "*" || key == "/") c.PressBinaryOperator(key[0]);
      else if (key.size() == 1) c.AppendDigit(key[0]);
      else throw std::invalid_argument("no key " + key);
    }
  }
  // Types the selector's text character by character, as it changes.
  void TypeBase(const std::string& text) {
    for (std::size_t n = 1; n <= text.size(); ++n) c.ChangeBase(text.substr(0, n));
  }
};

// ==================================================================== the keys

TEST_F(KeypadTest, DigitsPointAndBackspace) {
  struct Case {
    const char* keys;
    const char* display;
    bool entry;  // EntryInProgress after
  };
  const Case cases[] = {
      {"1 2 . 5", "12.5", true},
      {"1 2 . 5 . 3", "12.53", true},       // a second point is ignored
      {"7 CE .", "0.", true},               // the point after "CE"
      {"0 0 0", "0", false},                // "0" on 0 does nothing
      {"0 . 0 0", "0.00", true},            // after "0." it appends
      {"1 . 5 <--", "1.", true},
      {"1 . 5 <-- <--", "1", true},
      {"1 . 5 <-- <-- <--", "0", false},    // emptied: "0", the entry ended
      {"1 . 5 <-- <-- <-- .", "0.", true},  // and the point works again
      {"0 . <--", "0", false},              // "0" ends the entry
      {"4 <-- <--", "0", false},            // ended: nothing more
      {"f F z", "fFz", true},               // no test against the base
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.keys);
    c = calc::Calculator();
    SetUp();
    shownDisplay = "0";
    Keys(k.keys);
    EXPECT_EQ(c.Display, k.display);
    EXPECT_EQ(shownDisplay, k.display);
    EXPECT_EQ(c.EntryInProgress, k.entry);
    EXPECT_EQ(c.DisplayHasPoint, std::string(k.display).find('.') != std::string::npos);
    EXPECT_TRUE(Said().empty());
  }
}

TEST_F(KeypadTest, ADigitAfterAResultStartsANewNumberUnlessDigitsAreAlwaysAppended) {
  Keys("2 + 3 = 4");
  EXPECT_EQ(c.Display, "4");
  EXPECT_EQ(c.Ans, "");  // a new calculation
  c = calc::Calculator();
  SetUp();
  c.settings.AlwaysAppendDigits = true;
  Keys("2");
  EXPECT_EQ(c.Display, "02");  // even to the "0" at start
  Keys("+ 3");
  EXPECT_EQ(c.Display, "023");
  Keys("=");
  EXPECT_EQ(c.Display, "25");
  c.SetDisplay("5");
  c.SetAns("5");
  Keys("4");
  EXPECT_EQ(c.Display, "54");
  EXPECT_EQ(c.Ans, "5");
}

TEST_F(KeypadTest, TheSignKey) {
  Keys("2 + 3 = +/-");  // a result is not negated
  EXPECT_EQ(c.Display, "5");
  Keys("7 +/-");
  EXPECT_EQ(c.Display, "-7");
  Keys("+/-");
  EXPECT_EQ(c.Display, "7");
  Keys("CE +/-");  // 0 is not negated
  EXPECT_EQ(c.Display, "0");
  // Once a value has been inserted the key always acts, on 0 and results
  // too.
  c.InsertConstant("2", true);
  Keys("+/- CE +/-");
  EXPECT_EQ(c.Display, "-0");
  EXPECT_TRUE(c.EntryInProgress);
  // An unreadable display fails the key, unguarded.
  c = calc::Calculator();
  SetUp();
  c.DisplayBase = 16;
  Keys("G");
  EXPECT_THROW(c.PressSign(), AException);
  EXPECT_THROW(c.PressZero(), AException);
  EXPECT_EQ(c.Display, "G");
}

// "C" clears the left operand and the indicator; the pending operation,
// the bases and "=" stay.
TEST_F(KeypadTest, ClearAndClearEntry) {
  Keys("2 + 3 =");
  c.DisplayBase = 8;
  c.OperandEntered = false;
  indicator = true;
  Keys("Clear");
  EXPECT_EQ(c.Display, "0");
  EXPECT_EQ(c.LastDisplayText, "0");
  EXPECT_EQ(c.Ans, "");
  EXPECT_EQ(shownAns, "");
  EXPECT_EQ(indicator, false);
  EXPECT_TRUE(c.OperandEntered);
  EXPECT_EQ(c.PendingOperation, '+');
  EXPECT_TRUE(c.EqualsDone);
  EXPECT_EQ(c.DisplayBase, 8);
  Keys("5 CE");
  EXPECT_EQ(c.Display, "0");
  EXPECT_FALSE(c.EntryInProgress);
}

// ==================================================================== the base selector

TEST_F(KeypadTest, TheBaseSelectorConvertsAsTheSettingsSay) {
  c.settings.ConvertDisplayOnBaseChange = true;
  c.SetDisplay("255");
  TypeBase("16");
  EXPECT_EQ(Said(), std::vector<std::string>{"Ошибка при преобразовании системы счисления: "
                                             "Основание системы счисления не может быть "
                                             "нулевым или единичным"});
  EXPECT_EQ(c.Display, "F.Fe+1");
  EXPECT_EQ(c.DisplayBase, 16);
  EXPECT_EQ(displayBaseLabel, 16);
  EXPECT_EQ(c.LeftBase, 10);  // ChangeAnsBase is off
  c.EndBaseChange();

  // Without the conversion the text stays and is read in the new base.
  c.settings.ConvertDisplayOnBaseChange = false;
  c.SetDisplay("255");
  c.ChangeBase("8");
  EXPECT_EQ(c.Display, "255");
  EXPECT_EQ(c.DisplayBase, 8);
  c.EndBaseChange();

  // Above 36: the notice, and base 36.
  c.ChangeBase("10");
  c.EndBaseChange();
  c.settings.ConvertDisplayOnBaseChange = true;
  c.settings.ChangeAnsBase = true;
  c.SetDisplay("72");
  c.ChangeBase("4");
  c.ChangeBase("40");
  EXPECT_EQ(Said(), std::vector<std::string>{
                        "Основание системы счисления не может быть > 36. Выставлено 36"});
  EXPECT_EQ(c.Display, "2e+1");
  EXPECT_EQ(c.DisplayBase, 36);
  EXPECT_EQ(c.LeftBase, 36);
  c.EndBaseChange();

  c.ChangeBase("");  // nothing
  c.ChangeBase("-3");
  EXPECT_EQ(Said(), std::vector<std::string>{"Ошибка при преобразовании системы счисления: "
                                             "Отрицательное основание системы счисления не "
                                             "предусмотрено"});
  // A text that is no integer passes on (to the last-resort report).
  EXPECT_THROW(c.ChangeBase("1x"), std::invalid_argument);
  EXPECT_EQ(c.DisplayBase, 36);
}

TEST_F(KeypadTest, TheLeftOperandAndTheDigitKeysFollowTheBase) {
  c.settings.ConvertDisplayOnBaseChange = true;
  c.settings.ConvertAnsOnBaseChange = true;
  c.settings.DisableDigitKeys = true;
  c.SetDisplay("3");
  c.SetAns("10");
  c.ChangeBase("2");
  EXPECT_EQ(c.Display, "1.1e+1");
  EXPECT_EQ(c.Ans, "1.01e+11");
  EXPECT_EQ(c.LeftBase, 10);  // ChangeAnsBase is off: converted, not rebased
  EXPECT_EQ(enabledFor, std::vector<std::int32_t>{2});
  c.ChangeBase("");  // the keys stay
  EXPECT_EQ(enabledFor, std::vector<std::int32_t>{2});
}

// Typing a base converts from where the typing began: the bases passed on
// the way lose nothing, and typing back the first base gives the texts
// back unchanged.
TEST_F(KeypadTest, ABasePassedWhileTypingLosesNothing) {
  c.settings.ConvertDisplayOnBaseChange = true;
  c.settings.ConvertAnsOnBaseChange = true;
  c.settings.ChangeAnsBase = true;
  c.SetDisplay("0.1");
  c.SetAns("12.7");
  calc::Calculator direct;
  direct.settings = c.settings;
  const std::string inTwenty = direct.ConvertBase("0.1", 10, 20);
  const std::string ansInTwenty = direct.ConvertBase("12.7", 10, 20);

  TypeBase("20");  // base 2 on the way
  EXPECT_EQ(c.Display, inTwenty);
  EXPECT_EQ(c.Ans, ansInTwenty);
  c.ChangeBase("2");  // "0" deleted
  c.ChangeBase("");
  TypeBase("10");
  EXPECT_EQ(c.Display, "0.1");
  EXPECT_EQ(c.Ans, "12.7");
  EXPECT_EQ(c.DisplayBase, 10);
  EXPECT_EQ(c.LeftBase, 10);
  c.EndBaseChange();

  // A settled base is where the next edit begins.
  c.ChangeBase("2");
  const std::string inTwo = c.Display;
  c.EndBaseChange();
  c.ChangeBase("20");
  EXPECT_EQ(c.Display, direct.ConvertBase(inTwo, 2, 20));
  c.EndBaseChange();

  // A new display while typing: the edit goes on from it.
  c.ChangeBase("1");
  c.ChangeBase("");
  c.SetDisplay("0.1");  // typed while the selector is empty: base 20
  TypeBase("10");
  EXPECT_EQ(c.Display, direct.ConvertBase("0.1", 20, 10));
  EXPECT_EQ(Said().size(), 3u);  // each "1" typed
}

// ==================================================================== the angle unit

TEST_F(KeypadTest, TheAngleSwitchConvertsWhenAsked) {
  c.SetDisplay("180");
  c.ChangeAngleUnit(0);  // not asked: only the unit is remembered
  EXPECT_EQ(c.Display, "180");
  EXPECT_EQ(c.PreviousAngleUnit, 0);
  c.ChangeAngleUnit(1);

  c.settings.ConvertAnglesOnUnitChange = true;
  c.SetAns("1");
  c.ChangeAngleUnit(0);  // the first switch after start converts too
  EXPECT_EQ(c.Display, c.FormatInBase(180 * (180 / calc::Pi), 10));
  EXPECT_EQ(c.Ans, c.FormatInBase(180 / calc::Pi, 10));
  c.SetDisplay("180");
  c.ChangeAngleUnit(1);
  EXPECT_EQ(c.Display, "3.141592653589793");
  c.ChangeAngleUnit(1);  // no change of unit: nothing
  EXPECT_EQ(c.Display, "3.141592653589793");
  EXPECT_EQ(c.PreviousAngleUnit, 1);

  c.DisplayBase = 16;
  c.SetDisplay("G");
  c.ChangeAngleUnit(0);
  EXPECT_EQ(Said(), std::vector<std::string>{"Ошибка при преобразовании системы счисления: "
                                             "Основание системы счисения мало для "
                                             "представления символа G"});
  EXPECT_EQ(c.PreviousAngleUnit, 1);
}

// ==================================================================== value insertion

TEST_F(KeypadTest, NumbersAreInsertedInTheDisplaysBase) {
  Keys("2 + 3 =");
  c.DisplayBase = 2;
  c.EntryInProgress = true;
  c.InsertConstant("0.5", true);
  EXPECT_EQ(c.Display, "0.1");
  EXPECT_TRUE(c.DisplayHasPoint);
  EXPECT_FALSE(c.EntryInProgress);
  EXPECT_TRUE(c.OperandEntered);
  EXPECT_TRUE(c.ConstantInserted);
  EXPECT_EQ(c.Ans, "");  // after "=" a new calculation starts
  c.settings.InsertConstantsDecimal = true;
  c.InsertConstant("0,50", true);
  EXPECT_EQ(c.Display, "0,50");  // as given
  c.InsertConstant("", true);
  EXPECT_EQ(c.Display, "0,50");
  EXPECT_TRUE(Said().empty());
}

TEST_F(KeypadTest, NamedConstantsAreInsertedOrAskedFor) {
  c.DisplayBase = 16;
  c.InsertConstant("pi", false);
  EXPECT_EQ(c.Display, c.FormatInBase(calc::Pi, 16));
  c.settings.InsertConstantsDecimal = true;
  c.InsertConstant("e", false);
  EXPECT_EQ(c.Display, "2.718281828459045");

  // Not loaded: asked; No changes nothing.
  c.EntryInProgress = true;
  c.ConstantInserted = false;
  c.InsertConstant("z", false);
  EXPECT_EQ(Said(), std::vector<std::string>{
                        "Запрос перед загрузкой: Эта константа не загружена. Загрузить?"});
  EXPECT_EQ(constantLoads, 0);
  EXPECT_TRUE(c.EntryInProgress);
  EXPECT_FALSE(c.ConstantInserted);
  // Yes loads the constants and inserts nothing.
  answers = {true};
  c.InsertConstant("z", false);
  EXPECT_EQ(constantLoads, 1);
  EXPECT_EQ(c.Display, "2.718281828459045");
  EXPECT_FALSE(c.EntryInProgress);
  EXPECT_TRUE(c.ConstantInserted);
  Said();
  // Loaded, a complex constant gives its real part.
  userdefs::AddUserConstant("z", "1.5", "2", true);
  c.InsertConstant("z", false);
  EXPECT_EQ(c.Display, "1.5");
  // A number the display's base cannot read.
  c.settings.InsertConstantsDecimal = false;
  c.InsertConstant("x", true);
  EXPECT_EQ(c.Display, "0");
  EXPECT_TRUE(Said().empty());
}

}  // namespace
