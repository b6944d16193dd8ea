// The functions page as a user drives it: the expression typed and
// translated, the commands pressed with the settings of the options window,
// and what the page then shows (the result field, the two lists, the mark)
// and says (the error boxes, their texts and captions).
#include <gtest/gtest.h>

#include <complex>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "engine/OutputFormat.h"
#include "engine/Tables.h"
#include "engine/Text.h"
#include "mainwindow/GrShow.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Startup.h"
#include "mainwindow/tests/DeliveredFolderTest.h"
#include "matrixtools/Jacobi.h"
#include "platform/FloatControl.h"
#include "settings/ChPar.h"
#include "settings/Properties.h"

namespace {

using Command = forms::Button* TForm1::*;

// An error box: its caption and its text.
using Box = std::pair<std::string, std::string>;

std::size_t Nodes(const Operand* tree) {
  std::size_t count = 0;
  std::vector<const Operand*> work{tree};
  while (!work.empty()) {
    const Operand* n = work.back();
    work.pop_back();
    if (!n) continue;
    ++count;
    work.push_back(n->left);
    work.push_back(n->right);
  }
  return count;
}

class FunctionsPageTest : public DeliveredFolderTest {
 protected:
  void SetUp() override {
    DeliveredFolderTest::SetUp();
    windows = std::make_unique<WindowSet>();
    Form1->show();
    Form1->PageControl1->SetActivePageIndex(TForm1::FunctionsPage);
    dialogs->Clear();
    savedWord_ = vx::GetControlWord();
  }
  void TearDown() override {
    windows.reset();
    vx::SetControlWord(savedWord_);
    DeliveredFolderTest::TearDown();
  }

  // Types the text into the expression field and translates it.
  static void Translate(const std::string& text) {
    Form1->Edit1->SetText(text);
    Form1->Button1->click();
  }
  // The error boxes shown since the last call.
  std::vector<Box> Boxes() {
    std::vector<Box> boxes;
    for (const auto& d : dialogs->Of(Shown::Error)) boxes.emplace_back(d.caption, d.text);
    dialogs->Clear();
    return boxes;
  }
  static void Choose(int row) { Form1->ListBox1->SetItemIndex(row); }

  std::unique_ptr<WindowSet> windows;

 private:
  std::uint16_t savedWord_ = 0;
};

// The settings a case changes, from the options window's defaults.
struct Settings {
  bool autoTranslate = false;
  bool checkForbidden = false;
  int order = 1;
  bool simplifyDerivative = true;
  bool simple = true;      // "Простое"; clear: "Глубокое"
  bool multiPass = true;   // "Многопроходное"; clear: "Однопроходное"
  std::uint8_t notation = 0;
  int precision = 15;
  // Floating-point faults: division by zero and overflow unmasked, or
  // every fault masked.
  bool faults = true;
};

constexpr std::uint8_t kFaultsUnmasked = vx::FpDenormal | vx::FpUnderflow | vx::FpPrecision;

TEST_F(FunctionsPageTest, CommandsShowTheirResultsListsAndBoxes) {
  struct Case {
    const char* name;
    const char* before;  // translated first ("" nothing)
    const char* typed;   // then typed into the field (null: left as it is)
    int chosen;          // the row chosen in the lists (-1 none)
    Settings settings;
    Command command;
    const char* result;  // the result field afterwards
    std::vector<std::string> names, values;
    std::vector<Box> boxes;
  };
  const Box noFormula{"Ошибка при вычислении", "Транслируйте формулу"};
  const Case cases[] = {
      {"the parameters in the engine's order, each 0", "", "a*x+b", -1, {}, &TForm1::Button1, "",
       {"a", "x", "b"}, {"0", "0", "0"}, {}},
      {"an empty field changes nothing", "a*x+b", "", -1, {}, &TForm1::Button1, "",
       {"a", "x", "b"}, {"0", "0", "0"}, {}},
      {"a field of blanks neither", "a*x+b", "   ", -1, {}, &TForm1::Button1, "",
       {"a", "x", "b"}, {"0", "0", "0"}, {}},
      {"the shorthand passes the forbidden characters", "", "[1;2;3]", -1,
       {.checkForbidden = true}, &TForm1::Button1, "", {"%"}, {"0"}, {}},
      {"a forbidden character keeps the formula before", "a*x+b", "x;y", -1,
       {.checkForbidden = true}, &TForm1::Button1, "", {"a", "x", "b"}, {"0", "0", "0"},
       {{"Ошибка при трансляции", "Недопустимый символ: ';'"}}},
      {"unchecked, the parser refuses it", "a*x+b", "x;y", -1, {}, &TForm1::Button1, "", {}, {},
       {{"Ошибка при трансляции", "Попытка чтения x;y как операнда. Операнд должен состоять из "
                                  "одного символа или быть числом"}}},
      {"a syntax error leaves no formula", "x", "x+*y", -1, {}, &TForm1::Button1, "", {}, {},
       {{"Ошибка при трансляции", "Два оператора подряд"}}},
      {"no formula after a failed translation", "x+*y", nullptr, -1, {}, &TForm1::Button7, "",
       {}, {}, {noFormula}},
      {"real value, fifteen digits whatever the format", "p*x+p", nullptr, -1,
       {.notation = 2, .precision = 3}, &TForm1::Button7, "3,14159265358979", {"x"}, {"0"}, {}},
      {"the translated formula, not the field", "x+1", "x+2", -1, {}, &TForm1::Button7, "1",
       {"x"}, {"0"}, {}},
      {"automatic translation reads the field", "x+1", "x+2", -1, {.autoTranslate = true},
       &TForm1::Button7, "2", {"x"}, {"0"}, {}},
      {"a failed automatic translation, then no formula", "x+1", "x+", -1,
       {.autoTranslate = true}, &TForm1::Button5, "", {}, {},
       {{"Ошибка при трансляции", "Отсутствует правый операнд у оператора или аргумент функции"},
        noFormula}},
      {"an evaluation error", "ln(x)", nullptr, -1, {}, &TForm1::Button7, "", {"x"}, {"0"},
       {{"Ошибка при вычислении", "Недопустимый аргумент логарифма"}}},
      {"a floating-point fault", "1/x", nullptr, -1, {}, &TForm1::Button7, "", {"x"}, {"0"},
       {{"Ошибка при вычислении", "Ошибка вычислений"}}},
      {"masked, an infinity", "1/x", nullptr, -1, {.faults = false}, &TForm1::Button7, "INF",
       {"x"}, {"0"}, {}},
      {"complex value in the output format", "(-4)^0.5+p", nullptr, -1,
       {.notation = 0, .precision = 3}, &TForm1::Button5, "3,14 + 2 i", {}, {}, {}},
      {"a negative imaginary part", "-ln(-1)", nullptr, -1, {}, &TForm1::Button5,
       "0 - 3,14159265358979 i", {}, {}, {}},
      {"a real complex value", "x+2", nullptr, -1, {}, &TForm1::Button5, "2", {"x"}, {"0"}, {}},
      {"the second derivative", "x^3", nullptr, 0, {.order = 2}, &TForm1::Button2, "3*2*x", {"x"},
       {"0"}, {}},
      {"a derivative by the parameter chosen", "a*x^2", nullptr, 0, {}, &TForm1::Button2, "x^2",
       {"a", "x"}, {"0", "0"}, {}},
      {"unsimplified", "x^3", nullptr, 0, {.simplifyDerivative = false}, &TForm1::Button2,
       "3*x^(3-1)*1", {"x"}, {"0"}, {}},
      // A simplification that fails leaves the derivative unsimplified.
      {"a division by zero", "x/0", nullptr, 0, {}, &TForm1::Button2, "(0*1-x*0)/0^2", {"x"},
       {"0"}, {}},
      {"an overflow", "x*1e300*1e300", nullptr, 0, {}, &TForm1::Button2,
       "1E300*(1E300*1+x*0)+x*1E300*0", {"x"}, {"0"}, {}},
      {"order below 1", "x^3", nullptr, 0, {.order = 0}, &TForm1::Button2, "", {"x"}, {"0"},
       {{"Ошибка при дифференцировании", "Невозможно дифференцировать < 1 раз"}}},
      {"no parameter chosen", "x^3", nullptr, -1, {}, &TForm1::Button2, "", {"x"}, {"0"},
       {{"Ошибка при дифференцировании", "Не определена переменная"}}},
      {"the formula is checked first", "", "x^3", -1, {.order = 0}, &TForm1::Button2, "", {}, {},
       {{"Ошибка при дифференцировании", "Транслируйте формулу"}}},
      {"differentiation never translates", "", "x^3", 0, {.autoTranslate = true},
       &TForm1::Button2, "", {}, {},
       {{"Ошибка при дифференцировании", "Транслируйте формулу"}}},
      {"no derivative", "rnd(x)", nullptr, 0, {}, &TForm1::Button2, "", {"x"}, {"0"},
       {{"Ошибка при дифференцировании",
         "У функции rnd не существует производной или она не определена"}}},
      {"the total differential", "a*x", nullptr, -1, {.order = 3}, &TForm1::Button141,
       "(x)*da + (a)*dx", {"a", "x"}, {"0", "0"}, {}},
      {"unsimplified terms", "a*x", nullptr, -1, {.simplifyDerivative = false},
       &TForm1::Button141, "(x*1+a*0)*da + (x*0+a*1)*dx", {"a", "x"}, {"0", "0"}, {}},
      {"no parameters, no terms", "2+3", nullptr, -1, {}, &TForm1::Button141, "", {}, {}, {}},
      {"the total differential translates", "", "y*y", -1, {.autoTranslate = true},
       &TForm1::Button141, "(y+y)*dy", {"y"}, {"0"}, {}},
      {"simplification", "x*1+0*y", nullptr, -1, {}, &TForm1::Button3, "x", {"x", "y"},
       {"0", "0"}, {}},
      {"simple simplification", "ln(e^x)", nullptr, -1, {}, &TForm1::Button3, "ln(e^x)", {"x"},
       {"0"}, {}},
      {"deep simplification", "ln(e^x)", nullptr, -1, {.simple = false}, &TForm1::Button3, "x",
       {"x"}, {"0"}, {}},
      {"one pass", "1+1+1", nullptr, -1, {.multiPass = false}, &TForm1::Button3, "2+1", {}, {},
       {}},
      {"passes until nothing changes", "1+1+1", nullptr, -1, {}, &TForm1::Button3, "3", {}, {},
       {}},
      {"a failed simplification", "x/0", nullptr, -1, {}, &TForm1::Button3, "", {"x"}, {"0"},
       {{"Ошибка при выполнении упрощения", "Упрощение невозможно. Возникает деление на 0"}}},
      {"no list to change", "", "x", 0, {}, &TForm1::Button4, "", {}, {},
       {{"Ошибка при изменении параметра",
         "Параметр отсутствует в списке. Перетранслируйте выражение"}}},
      {"no parameter to change", "x", nullptr, -1, {}, &TForm1::Button4, "", {"x"}, {"0"},
       {{"Ошибка при изменении параметра", "Выберите параметр"}}},
      {"no formula for the truth table", "", "x", -1, {}, &TForm1::Button14, "", {}, {},
       {{"Ошибка при построении таблицы истинности", "Транслируйте формулу"}}},
      {"a constant has no truth table", "2*p", nullptr, -1, {}, &TForm1::Button14, "", {}, {},
       {{"Ошибка при построении таблицы истинности", "Отсутсвуют аргументы функции"}}},
      {"seventeen arguments are too many", "a+b+c+d+f+g+h+j+k+l+m+n+o+q+r+s+t", nullptr, -1, {},
       &TForm1::Button14, "", {"a", "b", "c", "d", "f", "g", "h", "j", "k", "l", "m", "n", "o",
       "q", "r", "s", "t"}, std::vector<std::string>(17, "0"),
       {{"Ошибка при построении таблицы истинности",
         "Слишком много аргументов для таблицы истинности (не более 16)"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    windows.reset();
    windows = std::make_unique<WindowSet>();
    Form1->show();
    dialogs->Clear();
    Form2->AutoTranslate = false;
    if (*c.before) Translate(c.before);
    if (c.typed) Form1->Edit1->SetText(c.typed);
    Choose(c.chosen);
    dialogs->Clear();
    Form2->AutoTranslate = c.settings.autoTranslate;
    Form2->CheckForbidden = c.settings.checkForbidden;
    Form2->DerivativeOrder = c.settings.order;
    Form2->SimplifyDerivative = c.settings.simplifyDerivative;
    Form2->SimpleSimplification = c.settings.simple;
    Form2->MultiPassSimplification = c.settings.multiPass;
    OutputFormat.Notation = c.settings.notation;
    OutputFormat.DoublePrecision = c.settings.precision;
    vx::SetExceptionMask(c.settings.faults ? kFaultsUnmasked : std::uint8_t{vx::FpAllMasks});

    (Form1->*c.command)->click();
    EXPECT_EQ(Form1->Edit2->Text(), c.result);
    EXPECT_EQ(Form1->ListBox1->Items(), c.names);
    EXPECT_EQ(Form1->ListBox2->Items(), c.values);
    EXPECT_EQ(Boxes(), c.boxes);
    OutputFormat = OutputFormatSettings{};
  }
}

TEST_F(FunctionsPageTest, TheMarkShowsExactlyWhileAFormulaExists) {
  EXPECT_TRUE(Form1->Image5->isHidden());
  Translate("x");
  EXPECT_FALSE(Form1->Image5->isHidden());
  Form2->CheckForbidden = true;
  Translate("x;y");  // refused before the formula goes
  EXPECT_FALSE(Form1->Image5->isHidden());
  Translate("x+*y");
  EXPECT_TRUE(Form1->Image5->isHidden());
  EXPECT_EQ(Form1->FunctionPageFormula, nullptr);
  // The previous parameters stay until the next translation that succeeds.
  ASSERT_NE(FunctionPageParameters, nullptr);
  EXPECT_EQ(FunctionPageParameters->size(), 1u);
  EXPECT_EQ(Boxes().size(), 2u);
}

// Enter on the page runs its default button "Трансляция", as does a double
// click on the field; a double click on either list opens the value window.
TEST_F(FunctionsPageTest, EnterAndDoubleClicks) {
  auto press = [](QWidget* target) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(target, &key);
  };
  Form1->Edit1->SetText("a+b");
  press(Form1->Edit1);
  EXPECT_EQ(Form1->ListBox1->Items(), (std::vector<std::string>{"a", "b"}));
  Form1->Edit1->SetText("c");
  press(Form1->ListBox2);
  EXPECT_EQ(Form1->ListBox1->Items(), std::vector<std::string>{"c"});
  Form1->Edit1->SetText("d*c");
  emit Form1->Edit1->DoubleClick();
  EXPECT_EQ(Form1->ListBox1->Items(), (std::vector<std::string>{"d", "c"}));
  EXPECT_TRUE(Boxes().empty());

  for (forms::ListBox* list : {Form1->ListBox1, Form1->ListBox2}) {
    Form7->hide();
    list->SetItemIndex(1);
    emit list->DoubleClick();
    EXPECT_TRUE(Form7->isVisible());
    EXPECT_EQ(Form7->Caption(), "Изменить значение \"c\"");
  }
  // A translation closes the window as "Отмена" does.
  Form1->Button1->click();
  EXPECT_FALSE(Form7->isVisible());
  EXPECT_EQ(Form7->Caption(), "Изменить значение");
}

TEST_F(FunctionsPageTest, ARowChosenInOneListIsChosenInTheOther) {
  Translate("a+b+c");
  Form1->ListBox1->SetItemIndex(1);
  EXPECT_EQ(Form1->ListBox2->ItemIndex(), 1);
  Form1->ListBox2->SetItemIndex(2);
  EXPECT_EQ(Form1->ListBox1->ItemIndex(), 2);
}

// The value window opens on the chosen parameter with its value, real or
// complex, and its "OK" rewrites the value and its row.
TEST_F(FunctionsPageTest, TheValueWindowChangesARealAndAComplexValue) {
  Translate("a*x");
  Choose(1);
  Form1->Button4->click();
  ASSERT_TRUE(Form7->isVisible());
  EXPECT_EQ(Form7->Caption(), "Изменить значение \"x\"");
  EXPECT_EQ(Form7->Parameters, FunctionPageParameters);
  EXPECT_EQ(Form7->ValueList, Form1->ListBox2);
  EXPECT_EQ(Form7->Index, 1);
  EXPECT_EQ(Form7->Letter, U'x');
  EXPECT_EQ(Form7->RadioGroup1->ItemIndex(), 0);
  EXPECT_EQ(Form7->Edit1->Text(), "0");
  for (QWidget* w : {static_cast<QWidget*>(Form7->Edit2), static_cast<QWidget*>(Form7->Label2),
                     static_cast<QWidget*>(Form7->Label3)})
    EXPECT_TRUE(w->isHidden());
  Form7->Edit1->SetText("2,5");
  Form7->Button1->click();
  EXPECT_EQ(Form1->ListBox2->Items(), (std::vector<std::string>{"0", "2,5"}));

  Choose(0);
  Form1->Button4->click();
  Form7->RadioGroup1->SetItemIndex(1);
  Form7->RadioGroup1Click(Form7->RadioGroup1);
  Form7->Edit1->SetText("1");
  Form7->Edit2->SetText("-2");
  Form7->Button1->click();
  EXPECT_EQ(Form1->ListBox2->Items(), (std::vector<std::string>{"1 - 2 i", "2,5"}));
  Form1->Button5->click();
  EXPECT_EQ(Form1->Edit2->Text(), "2,5 - 5 i");
  // The counter of evaluation reads the real part.
  Form1->Button7->click();
  EXPECT_EQ(Form1->Edit2->Text(), "2,5");

  Form1->Button4->click();
  EXPECT_EQ(Form7->RadioGroup1->ItemIndex(), 1);
  EXPECT_EQ(Form7->Edit1->Text(), "1");
  EXPECT_EQ(Form7->Edit2->Text(), "-2");
  for (QWidget* w : {static_cast<QWidget*>(Form7->Edit2), static_cast<QWidget*>(Form7->Label2),
                     static_cast<QWidget*>(Form7->Label3)})
    EXPECT_FALSE(w->isHidden());
  // An undefined value leaves the fields as they are.
  Form7->Button2->click();
  Form7->Edit1->SetText("7");
  (*FunctionPageParameters)[0].value = Paramether();
  Form1->Button4->click();
  EXPECT_EQ(Form7->Edit1->Text(), "7");
  EXPECT_TRUE(Boxes().empty());
}

// "OK" without an edit keeps the value exactly, whatever the output format
// and the rounding mode: the fields hold its round-trip text, not its text
// in the output format.
TEST_F(FunctionsPageTest, AValueOpenedAndConfirmedStaysExact) {
  Translate("x*y");
  OutputFormat.Notation = 2;
  OutputFormat.DoubleDigits = 2;
  const Paramether real(0.1 + 0.2);
  const Paramether complex(std::complex<double>(1.0 / 3, -2.0 / 3));
  for (std::uint8_t rounding : {0, 1, 2, 3}) {
    vx::SetRoundingControl(rounding);
    (*FunctionPageParameters)[0].value = real;
    (*FunctionPageParameters)[1].value = complex;
    for (int row : {0, 1}) {
      Choose(row);
      Form1->Button4->click();
      Form7->Button1->click();
    }
    vx::SetRoundingControl(0);
    EXPECT_EQ((*FunctionPageParameters)[0].value, real) << int(rounding);
    EXPECT_EQ((*FunctionPageParameters)[1].value, complex) << int(rounding);
  }
  EXPECT_EQ(Form1->ListBox2->Items(), (std::vector<std::string>{"0,30", "0,33 - 0,67 i"}));
  EXPECT_TRUE(Boxes().empty());
}

// Each order multiplies the unsimplified tree; a step that would build more
// than a million nodes stops, and the last completed step stays.
TEST_F(FunctionsPageTest, ADerivativeTooLargeStopsAtTheLastCompletedStep) {
  Translate("x^x*sin(x)");
  Choose(0);
  Form2->SimplifyDerivative = false;
  Form1->Button2->click();
  const std::string first = Form1->Edit2->Text();
  Form2->DerivativeOrder = 8;
  Form1->Button2->click();
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"Ошибка при дифференцировании",
                                        "Выражение слишком велико"}}));
  EXPECT_EQ(Form1->Edit2->Text(), first);
  ASSERT_NE(Form1->DerivativeResult, nullptr);
  EXPECT_EQ(Nodes(Form1->DerivativeResult->root), 463101u);  // the 6th derivative

  // Simplified, the highest order the options window allows.
  Form2->SimplifyDerivative = true;
  Form2->DerivativeOrder = TForm2::MaxDerivativeOrder;
  Translate("x^3");
  Choose(0);
  Form1->Button2->click();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Form1->Edit2->Text(), "0");
}

// A command that fails after freeing a result leaves none, so that the
// next command and the window's end free nothing twice.
TEST_F(FunctionsPageTest, AFailedCommandLeavesNoResultBehind) {
  Translate("x^2");
  Choose(0);
  Form1->Button2->click();
  ASSERT_NE(Form1->DerivativeResult, nullptr);
  Translate("a+rnd(x)");
  Form1->Button141->click();
  EXPECT_EQ(Form1->DerivativeResult, nullptr);
  Choose(1);
  Form1->Button2->click();
  EXPECT_EQ(Form1->DerivativeResult, nullptr);
  EXPECT_EQ(Boxes().size(), 2u);

  Translate("x*1");
  Form1->Button3->click();
  ASSERT_NE(Form1->SimplifiedFormula, nullptr);
  Translate("x/0");
  Form1->Button3->click();
  EXPECT_EQ(Form1->SimplifiedFormula, nullptr);
  EXPECT_EQ(Boxes().size(), 1u);
  windows.reset();
}

// "График" opens the graph window in every case; with a translated
// formula it hands over the field as it now reads, with the first
// parameter as the variable, and draws.
TEST_F(FunctionsPageTest, TheGraphOfTheField) {
  Form1->Edit1->SetText("x^2");
  Form1->Button6->click();
  EXPECT_TRUE(Form8->isVisible());
  EXPECT_EQ(Form8->GraphFormula, nullptr);
  EXPECT_EQ(Form8->Edit1->Text(), "");
  EXPECT_TRUE(Form8->Samples.empty());

  Translate("x*a");
  Form1->Edit1->SetText("x^2/2");
  Form8->hide();
  Form1->Button6->click();
  EXPECT_TRUE(Form8->isVisible());
  ASSERT_NE(Form8->GraphFormula, nullptr);
  EXPECT_EQ(FormulaToString(*Form8->GraphFormula), "x^2/2");
  EXPECT_EQ(Form8->Edit1->Text(), "x^2/2");
  EXPECT_EQ(Form8->Variable, U'x');
  ASSERT_EQ(Form8->Samples.size(), static_cast<std::size_t>(Form2->GraphWidth) + 1);
  // Over the default range from -10 to 10.
  EXPECT_EQ(Form8->Samples.front(), 50);
  EXPECT_EQ(Form8->Samples.back(), 50);
  EXPECT_TRUE(Boxes().empty());

  // The field no longer parses: no formula, and nothing drawn.
  Form1->Edit1->SetText("x+");
  Form1->Button6->click();
  EXPECT_EQ(Form8->GraphFormula, nullptr);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"Ошибка при трансляции",
                                        "Отсутствует правый операнд у оператора или аргумент "
                                        "функции"}}));
}

// "Якобиан" opens the Jacobian window and hands nothing over.
TEST_F(FunctionsPageTest, TheJacobianKeyOpensItsWindow) {
  EXPECT_TRUE(Form1->Button144->isEnabled());
  Form29->hide();
  Translate("x*y");
  Form1->Button144->click();
  EXPECT_TRUE(Form29->isVisible());
  EXPECT_EQ(Form29->focusWidget(), Form29->Memo2);  // the first field
  EXPECT_TRUE(Form29->Memo1->Text().empty());
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
