// The calculator page as a user drives it: its keys and switches, the
// fields and labels the calculator writes, its boxes and questions, the
// focus move to "=", the user function keys with their question, the
// function-keys window's "Выполнить" and the machine representations
// window's base conversions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>

#include "forms/Controls.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Startup.h"
#include "mainwindow/tests/DeliveredFolderTest.h"
#include "numbertools/Hardware.h"
#include "settings/Btns.h"
#include "settings/Properties.h"

namespace {

class CalculatorPageTest : public DeliveredFolderTest {
 protected:
  void SetUp() override {
    DeliveredFolderTest::SetUp();
    windows = std::make_unique<WindowSet>();
    Form1->show();
    NoBoxes();
  }
  void TearDown() override {
    windows.reset();
    DeliveredFolderTest::TearDown();
  }
  void NoBoxes() {
    for (const auto& d : dialogs->shown) ADD_FAILURE() << d.caption << ": " << d.text;
    dialogs->Clear();
  }
  // The display takes a text as typed.
  static void Type(const std::string& text) { Form1->Edit5->SetText(text); }
  static bool IndicatorShown() { return !Form1->Label14->isHidden(); }

  std::unique_ptr<WindowSet> windows;
};

TEST_F(CalculatorPageTest, TheKeysAndSwitchesAtStart) {
  const std::vector<std::pair<forms::Button*, const char*>> operators = {
      {Form1->Button28, "+"},       {Form1->Button29, "-"},      {Form1->Button30, "*"},
      {Form1->Button31, "/"},       {Form1->Button32, "^"},      {Form1->Button78, "mod"},
      {Form1->Button33, "AND"},     {Form1->Button34, "OR"},     {Form1->Button102, "XOR"},
      {Form1->Button106, "EQ"},     {Form1->Button105, "IMP"},   {Form1->Button108, "FORBID"},
      {Form1->Button103, "AND-NOT"}, {Form1->Button104, "OR-NOT"}, {Form1->Button109, "SHL"},
      {Form1->Button110, "SHR"},    {Form1->Button27, "="},      {Form1->Button35, "NOT"},
  };
  for (const auto& [key, caption] : operators) EXPECT_EQ(key->Caption(), caption);
  EXPECT_EQ(Form1->RadioGroup1->title().toStdString(), "Операции");
  EXPECT_EQ(Form1->RadioGroup2->title().toStdString(), "Углы");
  EXPECT_EQ(Form1->RadioGroup3->title().toStdString(), "Сдвиги");
  EXPECT_EQ(Form1->RadioGroup1->Item(0), "Логические");
  EXPECT_EQ(Form1->RadioGroup1->Item(1), "Поразрядные");
  EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 0);
  EXPECT_EQ(Form1->RadioGroup2->Item(0), "Градусы");
  EXPECT_EQ(Form1->RadioGroup2->Item(1), "Радианы");
  EXPECT_EQ(Form1->RadioGroup2->ItemIndex(), 1);
  EXPECT_EQ(Form1->RadioGroup3->Item(0), "Унарные (>>1)");
  EXPECT_EQ(Form1->RadioGroup3->Item(1), "Бинарные (>>n)");
  EXPECT_EQ(Form1->RadioGroup3->ItemIndex(), 0);
  EXPECT_EQ(Form1->CheckBox1->text().toStdString(), "Двоичные");
  EXPECT_FALSE(Form1->CheckBox1->Checked());
  for (forms::Button* key : Form1->FunctionKeys()) EXPECT_TRUE(key->isEnabled());
}

// Each built-in key applies the function its caption names.
TEST_F(CalculatorPageTest, EveryFunctionKeyAppliesItsFunction) {
  struct Case {
    forms::KeyButton* key;
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {
      {Form1->Button64, "0", "1"},       {Form1->Button100, "2", "100"},
      {Form1->Button65, "9", "3"},       {Form1->Button36, "3", "9"},
      {Form1->Button101, "2", "8"},      {Form1->Button111, "4", "0,25"},
      {Form1->Button37, "1", "0"},       {Form1->Button40, "8", "3"},
      {Form1->Button41, "100", "2"},     {Form1->Button42, "0", "0"},
      {Form1->Button43, "0", "1"},       {Form1->Button44, "0", "0"},
      {Form1->Button45, "1", "0,6420926159343307"},
      {Form1->Button50, "0", "1"},       {Form1->Button51, "1", "1,188395105778121"},
      {Form1->Button46, "0", "0"},       {Form1->Button47, "1", "0"},
      {Form1->Button48, "0", "0"},       {Form1->Button49, "0", "1,570796326794897"},
      {Form1->Button53, "0", "0"},       {Form1->Button52, "0", "1"},
      {Form1->Button54, "0", "0"},       {Form1->Button55, "1", "1,313035285499331"},
      {Form1->Button56, "0", "1"},       {Form1->Button57, "1", "0,8509181282393215"},
      {Form1->Button58, "0", "0"},       {Form1->Button59, "1", "0"},
      {Form1->Button60, "0", "0"},       {Form1->Button61, "3", "0,3465735902799727"},
      {Form1->Button62, "1", "0"},       {Form1->Button63, "1", "0,881373587019543"},
      {Form1->Button38, "-2", "2"},      {Form1->Button129, "-2,75", "-0,75"},
      {Form1->Button66, "2,5", "3"},     {Form1->Button128, "-7,9", "-7"},
      {Form1->Button77, "0", "1"},       {Form1->Button35, "5", "0"},
      {Form1->Button109, "3", "30"},     {Form1->Button110, "48", "4"},
      {Form1->Button125, "5", "120"},    {Form1->Button126, "6", "48"},
  };
  for (const Case& c : cases) {
    Type(c.typed);
    c.key->click();
    EXPECT_EQ(Form1->Edit5->Text(), c.shown) << c.key->Caption() << " " << c.typed;
  }
  EXPECT_EQ(std::size(cases), 41u);
  NoBoxes();
}

TEST_F(CalculatorPageTest, OperatorKeysAndEqualsWriteTheFields) {
  Form2->DropKeyFocus = true;
  Type("2");
  Form1->Button28->click();
  EXPECT_EQ(Form1->Edit6->Text(), "2");
  EXPECT_EQ(Form1->Edit7->Text(), "+");
  EXPECT_EQ(Form1->focusWidget(), Form1->Button27);
  Form1->Edit5->setFocus();
  Type("3");
  Form1->Button27->click();
  EXPECT_EQ(Form1->Edit5->Text(), "5");
  EXPECT_EQ(Form1->Edit6->Text(), "5");
  EXPECT_EQ(Form1->focusWidget(), Form1->Edit5);  // "=" moves no focus
  Form1->Button27->click();
  EXPECT_EQ(Form1->Edit5->Text(), "8");
  // Without the setting the focus stays.
  Form2->DropKeyFocus = false;
  Form1->Button30->click();
  EXPECT_EQ(Form1->focusWidget(), Form1->Edit5);
  Type("0,5");
  Form1->Button27->click();
  EXPECT_EQ(Form1->Edit5->Text(), "4");
  EXPECT_EQ(Form1->Label16->Caption(), "10");
  EXPECT_EQ(Form1->Label17->Caption(), "10");
  NoBoxes();
}

// The settings in force decide: repeats of "=", and the repeat of an
// operator key.
TEST_F(CalculatorPageTest, TheRepeatSettingsInForce) {
  Form2->AllowRepeatedEquals = false;
  Type("2");
  Form1->Button28->click();
  Type("3");
  Form1->Button27->click();
  Form1->Button27->click();
  EXPECT_EQ(Form1->Edit5->Text(), "5");
  Form2->RepeatOperandOnOperation = true;
  Form1->Button28->click();
  Form1->Button28->click();
  EXPECT_EQ(Form1->Edit5->Text(), "10");
}

TEST_F(CalculatorPageTest, TheSwitchesChooseTheOperations) {
  // Bitwise logic, and NOT with it.
  Form1->RadioGroup1->SetItemIndex(1);
  Type("12");
  Form1->Button33->click();
  Type("10");
  Form1->Button27->click();
  EXPECT_EQ(Form1->Edit5->Text(), "8");
  Type("5");
  Form1->Button35->click();
  EXPECT_EQ(Form1->Edit5->Text(), "-6");

  // Shifts: one-argument by a digit or a bit, or two-operand.
  Type("3");
  Form1->CheckBox1->SetChecked(true);
  Form1->Button109->click();
  EXPECT_EQ(Form1->Edit5->Text(), "6");
  Form1->RadioGroup3->SetItemIndex(1);
  Type("1");
  Form1->Button109->click();
  EXPECT_EQ(Form1->Edit7->Text(), "l");
  Type("33");
  Form1->Button27->click();
  EXPECT_EQ(Form1->Edit5->Text(), "2");
  Form1->CheckBox1->SetChecked(false);
  Type("123");
  Form1->Button110->click();
  Type("1");
  Form1->Button27->click();
  EXPECT_EQ(Form1->Edit5->Text(), "12");

  // Angles in degrees; inverse functions in degrees only when asked.
  Form1->RadioGroup2->SetItemIndex(0);
  Type("30");
  Form1->Button42->click();
  EXPECT_EQ(Form1->Edit5->Text(), "0,5");
  Type("1");
  Form1->Button46->click();
  EXPECT_EQ(Form1->Edit5->Text(), "1,570796326794897");
  Form2->InverseTrigInDegrees = true;
  Type("1");
  Form1->Button46->click();
  EXPECT_EQ(Form1->Edit5->Text(), "90");
  NoBoxes();
}

// A failure: the box under "Ошибка при вычислении", then the red indicator,
// which the next key hides.
TEST_F(CalculatorPageTest, FailuresShowABoxAndTheIndicator) {
  Type("-9");
  Form1->Button65->click();
  ASSERT_EQ(dialogs->shown.size(), 1u);
  EXPECT_EQ(dialogs->shown[0].kind, Shown::Error);
  EXPECT_EQ(dialogs->shown[0].caption, "Ошибка при вычислении");
  EXPECT_EQ(dialogs->shown[0].text, "Недопустимый аргумент под радикалом");
  EXPECT_TRUE(IndicatorShown());
  EXPECT_EQ(Form1->Edit5->Text(), "-9");
  dialogs->Clear();

  // 2 ^ 100000 in base 16: "INF" and the indicator.
  Form1->DisplayBase = Form1->LeftBase = 16;
  Type("2");
  Form1->Button32->click();
  EXPECT_FALSE(IndicatorShown());
  Type("186A0");
  Form1->Button27->click();
  EXPECT_EQ(Form1->Edit5->Text(), "INF");
  EXPECT_TRUE(IndicatorShown());
  NoBoxes();

  // A division by zero under the delivered settings (zero divide unmasked):
  // only the indicator.
  Form1->DisplayBase = Form1->LeftBase = 10;
  Type("1");
  Form1->Button31->click();
  Type("0");
  Form1->Button27->click();
  EXPECT_TRUE(IndicatorShown());
  EXPECT_EQ(Form1->Edit5->Text(), "1");
  NoBoxes();
}

// The display's reading is not guarded: a text the base refuses goes to
// the last-resort report, and nothing changes.
TEST_F(CalculatorPageTest, AnUnreadableDisplayGoesToTheLastResortReport) {
  Form1->DisplayBase = 16;
  Type("G");
  Form1->Button65->setFocus();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
  QApplication::sendEvent(Form1->Button65, &press);
  QApplication::sendEvent(Form1->Button65, &release);
  ASSERT_EQ(dialogs->shown.size(), 1u);
  EXPECT_EQ(dialogs->shown[0].text, "Основание системы счисения мало для представления символа G");
  EXPECT_EQ(Form1->Edit5->Text(), "G");
}

// An 'e' in a base-16 display is asked about.
TEST_F(CalculatorPageTest, TheEQuestionThroughTheDialogs) {
  Form1->DisplayBase = 16;
  Type("1E2");
  Form1->Button38->click();  // answered No: a digit
  ASSERT_EQ(dialogs->shown.size(), 1u);
  EXPECT_EQ(dialogs->shown[0].kind, Shown::Question);
  EXPECT_EQ(dialogs->shown[0].caption, "Разрешение неоднозначности");
  EXPECT_EQ(Form1->Edit5->Text(), "1.E2e+2");
}

// The display: every change counts, and an emptied one shows "0".
TEST_F(CalculatorPageTest, TheDisplaysChanges) {
  Form1->OperandEntered = false;
  Form1->Edit5->SetText("");
  EXPECT_EQ(Form1->Edit5->Text(), "0");
  EXPECT_EQ(Form1->LastDisplayText, "0");
  EXPECT_TRUE(Form1->OperandEntered);
  Form1->Edit5->SetText("42");
  EXPECT_EQ(Form1->LastDisplayText, "42");
  EXPECT_EQ(Form1->Calc.Display, "42");
}

TEST_F(CalculatorPageTest, AUserFunctionKeyAsksForItsList) {
  Write("System/UserFun.pro", "sq 2*% %^2\r\n");
  Form1->Button69->SetCaption("sq");
  Type("3");
  // Not loaded: asked; No gives 0.
  Form1->Button69->click();
  ASSERT_EQ(dialogs->shown.size(), 1u);
  EXPECT_EQ(dialogs->shown[0].caption, "Запрос перед загрузкой");
  EXPECT_EQ(dialogs->shown[0].text, "Эта функция не загружена. Загрузить?");
  EXPECT_EQ(Form1->Edit5->Text(), "0");
  dialogs->Clear();
  // Yes loads the list, and the function applies.
  Type("3");
  dialogs->answers = {true};
  Form1->Button69->click();
  EXPECT_EQ(Form1->Edit5->Text(), "9");
  EXPECT_TRUE(Form1->UserFunctionsLoaded);
  dialogs->Clear();
  Type("0,001");
  Form1->Button69->click();
  EXPECT_EQ(Form1->Edit5->Text(), "1E-6");
  NoBoxes();
}

// "Выполнить" of the function-keys window applies the chosen function to
// the display.
TEST_F(CalculatorPageTest, TheFunctionKeysWindowRunsAFunctionOnTheDisplay) {
  Write("System/UserFun.pro", "half %/2 %/2\r\n");
  Form1->N11Click(Form1);
  Form19->Open(Form19->PageControl1, 0);
  int half = -1;
  for (int i = 0; i < Form19->ListBox1->Count(); ++i)
    if (Form19->ListBox1->Item(i) == "half") half = i;
  ASSERT_GE(half, 0);
  Form19->ListBox1->SetItemIndex(half);
  Type("5");
  Form19->Button8->click();
  EXPECT_EQ(Form1->Edit5->Text(), "2,5");
  EXPECT_FALSE(Form19->isVisible());
  NoBoxes();
}

// The machine representations window gets the base conversions with its
// own indicator.
TEST_F(CalculatorPageTest, TheMachineRepresentationsWindowGetsTheConversions) {
  ASSERT_TRUE(Form25->OnFormatInBase);
  ASSERT_TRUE(Form25->OnParseInBase);
  forms::Label indicator("Переполнение");
  EXPECT_EQ(Form25->OnFormatInBase(255, 16, &indicator, 18), "F.Fe+1");
  EXPECT_EQ(Form25->OnParseInBase("80000000", 16, &indicator), -2147483648.0L);
  EXPECT_FALSE(indicator.isHidden());
  EXPECT_EQ(Form25->OnParseInBase("7FFFFFFF", 16, &indicator), 2147483647.0L);
  EXPECT_TRUE(indicator.isHidden());
  EXPECT_EQ(Form25->OnFormatInBase(-2.75L, 2, &indicator, 3), "-1.011e+1");
  EXPECT_FALSE(IndicatorShown());  // the calculator's own stays as it was
}

}  // namespace
