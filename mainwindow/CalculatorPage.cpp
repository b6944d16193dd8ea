// The calculator page of the main window: its keys and switches, and the
// handlers that hand them to the calculator (mainwindow/Calculator.h),
// which shows its texts, bases and indicator in the page's fields.
#include <string>

#include <QBoxLayout>
#include <QGridLayout>

#include "forms/Bind.h"
#include "forms/Dialogs.h"
#include "forms/Layouts.h"
#include "mainwindow/MainForm.h"
#include "settings/Properties.h"

namespace {

// The user's answer to a question of the calculator.
bool Ask(const std::string& text, const std::string& caption) {
  return forms::Dialogs().Question(text, caption);
}

// A caller's indicator label as the conversions show and hide it.
calc::Indicator LabelIndicator(forms::Label* label) {
  return [label](bool visible) {
    if (label) label->setVisible(visible);
  };
}

// A key of `grid` at (row, column).
forms::KeyButton* Key(QGridLayout* grid, const char* caption, int row, int column) {
  auto* key = new forms::KeyButton(caption);
  grid->addWidget(key, row, column);
  return key;
}

}  // namespace

// ==================================================================== the page

void TForm1::BuildCalculatorKeys(QBoxLayout* page) {
  auto* keys = forms::NewRow(page);

  // The built-in functions, six to a row, related ones together.
  auto* functions = new QGridLayout;
  keys->addLayout(functions, 2);
  forms::KeyButton** functionKeys[][6] = {
      {&Button64, &Button100, &Button37, &Button40, &Button41, &Button65},
      {&Button36, &Button101, &Button111, &Button38, &Button77, &Button128},
      {&Button42, &Button43, &Button44, &Button45, &Button50, &Button51},
      {&Button46, &Button47, &Button48, &Button49, &Button129, &Button66},
      {&Button53, &Button52, &Button54, &Button55, &Button56, &Button57},
      {&Button58, &Button59, &Button60, &Button61, &Button62, &Button63},
      {&Button125, &Button126, nullptr, nullptr, nullptr, nullptr},
  };
  const char* functionNames[][6] = {
      {"exp", "10^x", "ln", "log2", "log10", "sqrt"},
      {"x^2", "x^3", "1/x", "abs", "sign", "int"},
      {"sin", "cos", "tg", "ctg", "sec", "csc"},
      {"arcsin", "arccos", "arctg", "arcctg", "fract", "round"},
      {"sh", "ch", "th", "cth", "sech", "csch"},
      {"arsh", "arch", "arth", "arcth", "arsech", "arcsch"},
      {"n!", "n!!", nullptr, nullptr, nullptr, nullptr},
  };
  for (int row = 0; row < 7; ++row)
    for (int column = 0; column < 6; ++column)
      if (functionKeys[row][column])
        *functionKeys[row][column] = Key(functions, functionNames[row][column], row, column);

  // The two-operand operations with NOT beside the logical ones, and "=".
  auto* operators = new QGridLayout;
  keys->addLayout(operators, 1);
  Button28 = Key(operators, "+", 0, 0);
  Button29 = Key(operators, "-", 0, 1);
  Button78 = Key(operators, "mod", 0, 2);
  Button30 = Key(operators, "*", 1, 0);
  Button31 = Key(operators, "/", 1, 1);
  Button32 = Key(operators, "^", 1, 2);
  Button33 = Key(operators, "AND", 2, 0);
  Button34 = Key(operators, "OR", 2, 1);
  Button102 = Key(operators, "XOR", 2, 2);
  Button106 = Key(operators, "EQ", 3, 0);
  Button105 = Key(operators, "IMP", 3, 1);
  Button108 = Key(operators, "FORBID", 3, 2);
  Button103 = Key(operators, "AND-NOT", 4, 0);
  Button104 = Key(operators, "OR-NOT", 4, 1);
  Button35 = Key(operators, "NOT", 4, 2);
  Button109 = Key(operators, "SHL", 5, 0);
  Button110 = Key(operators, "SHR", 5, 1);
  Button27 = new forms::KeyButton("=");
  operators->addWidget(Button27, 6, 0, 1, 3);

  auto* switches = forms::NewRow(page);
  RadioGroup1 = new forms::RadioGroup("Операции", {"Логические", "Поразрядные"}, switches);
  RadioGroup1->SetItemIndex(0);
  RadioGroup3 = new forms::RadioGroup("Сдвиги", {"Унарные (>>1)", "Бинарные (>>n)"}, switches);
  RadioGroup3->SetItemIndex(0);
  CheckBox1 = new forms::CheckBox("Двоичные", switches);
  RadioGroup2 = new forms::RadioGroup("Углы", {"Градусы", "Радианы"}, switches);
  RadioGroup2->SetItemIndex(1);
  switches->addStretch(1);
}

void TForm1::WireCalculator() {
  calc::View view;
  // A field is set only when its text differs, so that a typed text keeps
  // its cursor.
  view.ShowDisplay = [this](const std::string& text) {
    if (Edit5->Text() != text) Edit5->SetText(text);
  };
  view.ShowAns = [this](const std::string& text) {
    if (Edit6->Text() != text) Edit6->SetText(text);
  };
  view.ShowOperation = [this](const std::string& text) { Edit7->SetText(text); };
  view.ShowLeftBase = [this](std::int32_t base) { Label16->SetCaption(std::to_string(base)); };
  view.ShowDisplayBase = [this](std::int32_t base) { Label17->SetCaption(std::to_string(base)); };
  view.ShowIndicator = LabelIndicator(Label14);
  view.Error = [](const std::string& text, const std::string& caption) {
    forms::Dialogs().Error(text, caption);
  };
  view.Notice = [](const std::string& text) { forms::Dialogs().Notice(text); };
  view.Ask = Ask;
  view.LoadUserFunctions = [this] { N11Click(this); };
  Calc.SetView(view);

  forms::OnChange(Edit5, this, &TForm1::Edit5Change);
  forms::OnChange(Edit6, this, &TForm1::AnsChange);
  forms::OnClick(Button27, this, &TForm1::Button27Click);
  forms::OnClick(Button28, this, &TForm1::Button28Click);
  forms::OnClick(Button29, this, &TForm1::Button29Click);
  forms::OnClick(Button30, this, &TForm1::Button30Click);
  forms::OnClick(Button31, this, &TForm1::Button31Click);
  forms::OnClick(Button32, this, &TForm1::Button32Click);
  forms::OnClick(Button78, this, &TForm1::Button78Click);
  forms::OnClick(Button33, this, &TForm1::Button33Click);
  forms::OnClick(Button34, this, &TForm1::Button34Click);
  forms::OnClick(Button102, this, &TForm1::Button102Click);
  forms::OnClick(Button106, this, &TForm1::Button106Click);
  forms::OnClick(Button105, this, &TForm1::Button105Click);
  forms::OnClick(Button108, this, &TForm1::Button108Click);
  forms::OnClick(Button103, this, &TForm1::Button103Click);
  forms::OnClick(Button104, this, &TForm1::Button104Click);
  forms::OnClick(Button109, this, &TForm1::Button109Click);
  forms::OnClick(Button110, this, &TForm1::Button110Click);
  for (forms::KeyButton* key :
       {Button64, Button100, Button65, Button36, Button101, Button111, Button37, Button40,
        Button41, Button42, Button43, Button44, Button45, Button50, Button51, Button46,
        Button47, Button48, Button49, Button53, Button52, Button54, Button55, Button56,
        Button57, Button58, Button59, Button60, Button61, Button62, Button63, Button38,
        Button129, Button66, Button128, Button77, Button35, Button125, Button126})
    forms::OnClick(key, this, &TForm1::FunctionKeyClick);
  for (forms::Button* key : FunctionKeys()) forms::OnClick(key, this, &TForm1::UserFunctionKeyClick);
}

calc::Calculator& TForm1::Core() {
  if (Form2) {
    calc::Settings& s = Calc.settings;
    s.UpperCaseDigits = Form2->UpperCaseDigits;
    s.ExponentDecimalOnly = Form2->ExponentDecimalOnly;
    s.BaseFractionDigits = Form2->BaseFractionDigits;
    s.RepeatOperandOnOperation = Form2->RepeatOperandOnOperation;
    s.RepeatOperandOnEquals = Form2->RepeatOperandOnEquals;
    s.AllowRepeatedEquals = Form2->AllowRepeatedEquals;
    s.AnsToCommonBase = Form2->AnsToCommonBase;
    s.UnaryOnPreviousResult = Form2->UnaryOnPreviousResult;
    s.ClearLeftOperandOnUnary = Form2->ClearLeftOperandOnUnary;
    s.InverseTrigInDegrees = Form2->InverseTrigInDegrees;
  }
  Calc.switches.BitwiseLogic = RadioGroup1->ItemIndex() == 1;
  Calc.switches.BinaryShifts = CheckBox1->Checked();
  Calc.switches.Degrees = RadioGroup2->ItemIndex() == 0;
  return Calc;
}

void TForm1::DropKeyFocus() {
  if (Form2 && Form2->DropKeyFocus) Button27->setFocus();
}

// ==================================================================== operations

long double TForm1::ParseInBase(const std::string& text, std::int32_t base,
                                forms::Label* indicator) {
  return calc::ParseInBase(text, base, LabelIndicator(indicator), Core().settings, Ask);
}

std::string TForm1::FormatInBase(long double x, std::int32_t base, forms::Label* indicator,
                                 std::int32_t fractionDigits) {
  return calc::FormatInBase(x, base, LabelIndicator(indicator), fractionDigits, Core().settings);
}

std::string TForm1::ConvertBase(const std::string& text, std::int32_t source,
                                std::int32_t target) {
  return Core().ConvertBase(text, source, target);
}

long double TForm1::ApplyBinaryOperation(char code, long double a, long double b) {
  return Core().ApplyBinaryOperation(code, a, b);
}

void TForm1::PressBinaryOperator(char code) { Core().PressBinaryOperator(code); }

void TForm1::PressEquals() { Core().PressEquals(); }

void TForm1::ApplyFunctionKey(const std::string& name, bool builtin) {
  Core().ApplyFunctionKey(name, builtin);
}

long double TForm1::EvaluateCalculatorFunction(const std::string& name, long double x,
                                               bool builtin) {
  return Core().EvaluateCalculatorFunction(name, x, builtin);
}

// ==================================================================== handlers

void TForm1::Edit5Change(QObject*) { Calc.SetDisplay(Edit5->Text()); }

void TForm1::AnsChange(QObject*) { Calc.SetAns(Edit6->Text()); }

void TForm1::Button27Click(QObject*) { PressEquals(); }

void TForm1::Button28Click(QObject*) {
  PressBinaryOperator('+');
  DropKeyFocus();
}

void TForm1::Button29Click(QObject*) {
  PressBinaryOperator('-');
  DropKeyFocus();
}

void TForm1::Button30Click(QObject*) {
  PressBinaryOperator('*');
  DropKeyFocus();
}

void TForm1::Button31Click(QObject*) {
  PressBinaryOperator('/');
  DropKeyFocus();
}

void TForm1::Button32Click(QObject*) {
  PressBinaryOperator('^');
  DropKeyFocus();
}

void TForm1::Button78Click(QObject*) {
  PressBinaryOperator('m');
  DropKeyFocus();
}

void TForm1::Button33Click(QObject*) {
  PressBinaryOperator('a');
  DropKeyFocus();
}

void TForm1::Button34Click(QObject*) {
  PressBinaryOperator('o');
  DropKeyFocus();
}

void TForm1::Button102Click(QObject*) {
  PressBinaryOperator('x');
  DropKeyFocus();
}

void TForm1::Button106Click(QObject*) {
  PressBinaryOperator('e');
  DropKeyFocus();
}

void TForm1::Button105Click(QObject*) {
  PressBinaryOperator('i');
  DropKeyFocus();
}

void TForm1::Button108Click(QObject*) {
  PressBinaryOperator('f');
  DropKeyFocus();
}

void TForm1::Button103Click(QObject*) {
  PressBinaryOperator('s');
  DropKeyFocus();
}

void TForm1::Button104Click(QObject*) {
  PressBinaryOperator('p');
  DropKeyFocus();
}

// The shifts are one-argument functions while "Сдвиги" is at "Унарные (>>1)".
void TForm1::Button109Click(QObject*) {
  if (RadioGroup3->ItemIndex() == 0)
    ApplyFunctionKey("SHL", true);
  else
    PressBinaryOperator('l');
  DropKeyFocus();
}

void TForm1::Button110Click(QObject*) {
  if (RadioGroup3->ItemIndex() == 0)
    ApplyFunctionKey("SHR", true);
  else
    PressBinaryOperator('r');
  DropKeyFocus();
}

void TForm1::FunctionKeyClick(QObject* Sender) {
  ApplyFunctionKey(static_cast<forms::Button*>(Sender)->Caption(), true);
  DropKeyFocus();
}

void TForm1::UserFunctionKeyClick(QObject* Sender) {
  ApplyFunctionKey(static_cast<forms::Button*>(Sender)->Caption(), false);
  DropKeyFocus();
}
