// The fractions window driven as a user drives it: fields filled, buttons
// pressed, R, X and the error label read. Every case runs with ',' and with
// '.' as the regional separator.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QKeyEvent>

#include "engine/OutputFormat.h"
#include "forms/Application.h"
#include "numbertools/Fractions.h"
#include "numbertools/Rational.h"
#include "platform/FloatFormat.h"
#include "settings/BaseFolderTest.h"

namespace {

// Each test runs once per separator in the parameter. The windows' texts are compared either as
// typed or through Regional, so a test must not hard-code a point in a real result.
class FractionsWindow : public BaseFolderTest, public ::testing::WithParamInterface<char> {
 protected:
  void SetUp() override {
    BaseFolderTest::SetUp();
    // Set after the base fixture and before the window is built, so the window knows no other
    // separator.
    vx::SetNumberSeparators(GetParam());
    form = std::make_unique<TForm23>();
    Form23 = form.get();
  }
  void TearDown() override {
    Form23 = nullptr;
    form.reset();
    BaseFolderTest::TearDown();
  }

  // A number text with the regional separator in place of '.'.
  static std::string Regional(std::string text) {
    // Turns an expected "2.5" into "2,5" when the comma is in force, and leaves it alone
    // otherwise.
    for (char& c : text)
      if (c == '.') c = vx::DecimalSeparator;
    return text;
  }

  void SetA(const char* a, const char* b, const char* c, const char* d) {
    form->Edit1->SetText(a);
    form->Edit2->SetText(b);
    // The edit numbers are crossed here: C is Edit4 and D is Edit3.
    form->Edit4->SetText(c);
    form->Edit3->SetText(d);
  }
  void SetR(const char* numerator, const char* denominator) {
    form->Edit5->SetText(numerator);
    form->Edit6->SetText(denominator);
  }
  std::pair<std::string, std::string> R() const { return {form->Edit5->Text(), form->Edit6->Text()}; }
  // Asks isHidden and not isVisible, because most tests never show the window, and a child of an
  // unshown window is not visible whatever its own state.
  bool ErrorShown() const { return !form->Label14->isHidden(); }

  std::unique_ptr<TForm23> form;
};

using Texts = std::pair<std::string, std::string>;

TEST_P(FractionsWindow, BuiltWithItsCaptionsAndTheLabelHidden) {
  EXPECT_EQ(form->Caption(), "Обыкновенные дроби");
  EXPECT_EQ(form->Button4->Caption(), "A/B / С/D --> R");  // a Cyrillic С
  EXPECT_EQ(form->Button14->Caption(), "Периодич. дробь --> R");
  EXPECT_EQ(form->Label14->Caption(), "Ошибка");
  EXPECT_FALSE(ErrorShown());
}

TEST_P(FractionsWindow, OperationsIntoR) {
  struct Case {
    // Operands are read up to the first foreign character: " 3abc" over "+4" plus -1 over "4x" is
    // 3/4 - 1/4 = 1/2. Results must fit 32 bits, so 2147483647 + 1 is refused, and so is a
    // denominator of 65536 * 65537.
    const char *a, *b, *c, *d;
    forms::Button* TForm23::*button;
    Texts r;  // empty: the label, R as it was ("7", "9")
  } cases[] = {
      {"1", "2", "1", "3", &TForm23::Button1, {"5", "6"}},
      {"1", "2", "1", "3", &TForm23::Button2, {"1", "6"}},
      {"1", "2", "1", "3", &TForm23::Button3, {"1", "6"}},
      {"1", "2", "1", "3", &TForm23::Button4, {"3", "2"}},
      {" 3abc", "+4", "-1", "4x", &TForm23::Button1, {"1", "2"}},  // read as atol
      {"0", "1", "0", "1", &TForm23::Button4, {"0", "1"}},
      {"1", "0", "1", "3", &TForm23::Button1, {}},
      {"1", "0", "1", "3", &TForm23::Button3, {}},
      {"1", "2", "0", "1", &TForm23::Button4, {}},
      // A zero denominator hidden by the other side's zero numerator.
      {"1", "0", "0", "1", &TForm23::Button3, {}},
      {"0", "0", "1", "2", &TForm23::Button4, {}},
      // Beyond 32 bits.
      {"1", "65536", "1", "65537", &TForm23::Button3, {}},
      {"2147483647", "1", "1", "1", &TForm23::Button1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b + " " + c.c + " " + c.d + " " +
                 (form.get()->*c.button)->Caption());
    SetA(c.a, c.b, c.c, c.d);
    // A marker no case produces, so an R left untouched by a failure can be recognised.
    SetR("7", "9");
    (form.get()->*c.button)->click();
    EXPECT_EQ(ErrorShown(), c.r.first.empty());
    EXPECT_EQ(R(), (c.r.first.empty() ? Texts{"7", "9"} : c.r));
    EXPECT_EQ(form->Edit1->Text(), c.a);
  }
}

TEST_P(FractionsWindow, AnEmptyOperandDoesNothingButHideTheLabel) {
  SetA("1", "0", "1", "3");
  form->Button1->click();
  // The label has to be up first, or the check that an empty operand hides it would prove nothing.
  ASSERT_TRUE(ErrorShown());
  SetA("", "2", "1", "3");
  SetR("7", "9");
  for (forms::Button* b : {form->Button1, form->Button2, form->Button3, form->Button4}) {
    b->click();
    EXPECT_FALSE(ErrorShown());
    EXPECT_EQ(R(), (Texts{"7", "9"}));
  }
}

TEST_P(FractionsWindow, XIntoR) {
  struct Case {
    // Nine decimals are kept and the rest cut: 0.6666666667 becomes 666666666/10^9, reduced to
    // 333333333/500000000, and 0.0000000004 has nothing left and is refused. The sign of a
    // negative X ends up in the denominator: -0.25 is 1/-4. Both parts must fit 32 bits, so
    // 2147483647 passes and 2147483648 does not.
    const char* x;  // as typed: a comma or a point, whatever the separator
    Texts r;        // empty: the label
  } cases[] = {
      {"2,5", {"5", "2"}},
      {"2.5", {"5", "2"}},
      {"0.5", {"1", "2"}},
      {"-0.25", {"1", "-4"}},
      {"0.000003833", {"3833", "1000000000"}},
      {"1.00000103", {"100000103", "100000000"}},
      {"0.6666666667", {"333333333", "500000000"}},
      {"2000000001", {"2000000001", "1"}},
      {"2147483647", {"2147483647", "1"}},
      {"1e3", {"1000", "1"}},
      {"12abc", {"12", "1"}},
      {"abc", {"0", "1"}},
      {"2147483648", {}},
      {"3000000000", {}},
      {"0.0000000004", {}},
      {"1e5000", {}},  // infinite: its text is refused
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    form->Edit7->SetText(c.x);
    SetR("7", "9");
    form->Button5->click();
    EXPECT_EQ(ErrorShown(), c.r.first.empty());
    EXPECT_EQ(R(), (c.r.first.empty() ? Texts{"7", "9"} : c.r));
  }
  // An empty X is no error: the label from the last case goes away and R stays.
  form->Edit7->SetText("");
  form->Button5->click();
  EXPECT_FALSE(ErrorShown());
  EXPECT_EQ(R(), (Texts{"7", "9"}));
}

TEST_P(FractionsWindow, RIntoXByTheOutputFormat) {
  SetR("5", "2");
  form->Button8->click();
  EXPECT_EQ(form->Edit7->Text(), Regional("2.5"));
  SetR("1", "-3");
  form->Button8->click();
  EXPECT_EQ(form->Edit7->Text(), Regional("-0.3333333333333333"));
  // Notation 2 is the fixed one, here with three decimals, so 2/3 is rounded to 0.667. That text
  // then serves as the marker for the failures below.
  OutputFormat.Notation = 2;
  OutputFormat.ExtendedDigits = 3;
  SetR("2", "3");
  form->Button8->click();
  EXPECT_EQ(form->Edit7->Text(), Regional("0.667"));
  EXPECT_FALSE(ErrorShown());

  // No number: the label, X as it was.
  for (const char* denominator : {"0", "x"}) {
    SetR("1", denominator);
    form->Button8->click();
    EXPECT_TRUE(ErrorShown());
    EXPECT_EQ(form->Edit7->Text(), Regional("0.667"));
  }
  // An empty denominator means nothing to do, unlike "0" or "x", which raise the label.
  SetR("1", "");
  form->Button8->click();
  EXPECT_FALSE(ErrorShown());
  EXPECT_EQ(form->Edit7->Text(), Regional("0.667"));
}

TEST_P(FractionsWindow, MixedNumberAndReductionOfR) {
  SetR("-7", "3");
  form->Button10->click();
  // Division cuts towards zero: -7 / 3 is -2 with -1 left over, and the rest -1/3 is written with
  // its sign below, as 1/-3. Reduction moves the sign the same way, giving 7/-3.
  EXPECT_EQ(form->Edit7->Text(), "-2 + 1/-3");
  EXPECT_EQ(R(), (Texts{"-7", "3"}));
  form->Button9->click();
  EXPECT_EQ(R(), (Texts{"7", "-3"}));
  SetR("10", "4");
  form->Button9->click();
  EXPECT_EQ(R(), (Texts{"5", "2"}));
  EXPECT_FALSE(ErrorShown());

  SetR("7", "0");
  form->Button10->click();
  EXPECT_TRUE(ErrorShown());
  // X still holds the mixed number from before, so the failed command wrote nothing.
  EXPECT_EQ(form->Edit7->Text(), "-2 + 1/-3");
  form->Button9->click();
  EXPECT_TRUE(ErrorShown());
  EXPECT_EQ(R(), (Texts{"7", "0"}));
  // INT_MIN / -1 reduces to 2^31: refused.
  SetR("-2147483648", "-1");
  form->Button9->click();
  EXPECT_TRUE(ErrorShown());
  EXPECT_EQ(R(), (Texts{"-2147483648", "-1"}));
}

TEST_P(FractionsWindow, PeriodicDecimalIntoR) {
  struct Case {
    // The period stands over as many nines as it has digits: 142857/999999 is 1/7, and with the
    // whole part 1 that makes 8/7. A negative whole part takes the period with it, so -1 and 3
    // give -4/3. The limit applies after reduction: 1111111111/9999999999 passes as 1/9, while
    // 1000000000 over the same nines cannot be reduced and is refused.
    const char *whole, *period;
    Texts r;  // empty: the label
  } cases[] = {
      {"0", "3", {"1", "3"}},    {"1", "142857", {"8", "7"}}, {"-1", "3", {"-4", "3"}},
      {"0", "0", {}},            {"0", "-5", {}},             {"0", "1000000000", {}},
      {"0", "1111111111", {"1", "9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.whole) + " " + c.period);
    form->Edit10->SetText(c.whole);
    form->Edit11->SetText(c.period);
    SetR("7", "9");
    form->Button14->click();
    EXPECT_EQ(ErrorShown(), c.r.first.empty());
    EXPECT_EQ(R(), (c.r.first.empty() ? Texts{"7", "9"} : c.r));
  }
  form->Edit10->SetText("");
  SetR("7", "9");
  form->Button14->click();
  EXPECT_FALSE(ErrorShown());
  EXPECT_EQ(R(), (Texts{"7", "9"}));
}

TEST_P(FractionsWindow, RCopiedIntoTheOperandsAsItReads) {
  SetA("1", "2", "3", "4");
  // Not a number and an empty field: the copy moves the text as it stands, without reading or
  // checking it.
  SetR("x 1", "");
  form->Button7->click();
  EXPECT_EQ(form->Edit4->Text(), "x 1");
  EXPECT_EQ(form->Edit3->Text(), "");
  SetR("-5", "6");
  form->Button6->click();
  EXPECT_EQ(form->Edit1->Text(), "-5");
  EXPECT_EQ(form->Edit2->Text(), "6");
}

TEST_P(FractionsWindow, ClearAllEmptiesTheFieldsAndKeepsTheLabel) {
  const std::vector<forms::Edit*> fields{form->Edit1, form->Edit2, form->Edit4,
                                         form->Edit3, form->Edit5, form->Edit6,
                                         form->Edit7, form->Edit10, form->Edit11};
  for (bool error : {true, false}) {
    for (forms::Edit* f : fields) f->SetText("1");
    // A zero denominator makes the addition fail and raises the label, while 1 lets it pass, so
    // clearing is tried with the label up and down.
    form->Edit2->SetText(error ? "0" : "1");
    form->Button1->click();
    ASSERT_EQ(ErrorShown(), error);
    form->Button11->click();
    EXPECT_EQ(ErrorShown(), error);
    for (forms::Edit* f : fields) EXPECT_EQ(f->Text(), "");
  }
}

TEST_P(FractionsWindow, EnterInXTurnsItIntoR) {
  form->Open();
  // The calculator's value arrives in X, the window's first field.
  EXPECT_EQ(form->focusWidget(), form->Edit7);
  form->Edit7->SetText(Regional("0.75"));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // Enter in X has to run the same conversion as Button5: 0.75 is 75/100, reduced to 3/4.
  QApplication::sendEvent(form->Edit7, &enter);
  EXPECT_EQ(R(), (Texts{"3", "4"}));
}

// A command that fails without a text, as an empty array of the integer
// sets does, is a computation error.
class UntextedFailure : public BaseFolderTest {};

TEST_F(UntextedFailure, IsReportedAsAComputationError) {
  const std::vector<std::int32_t> none;
  // The caption is given but the error text is left empty, so the text of the box comes from
  // RunCommand itself. Its false result tells the caller that the command failed.
  EXPECT_FALSE(forms::RunCommand({"Ошибка", ""}, [&] { Gcd(none.data(), 0); }));
  ASSERT_EQ(dialogs->shown.size(), 1u);
  EXPECT_EQ(dialogs->shown[0].text, "Ошибка вычислений");
}

// The names are spelled out because a test name may hold only letters, digits and underscores,
// which rules out the separators themselves.
INSTANTIATE_TEST_SUITE_P(Separators, FractionsWindow, ::testing::Values(',', '.'),
                         [](const auto& info) { return info.param == ',' ? "Comma" : "Point"; });

}  // namespace
