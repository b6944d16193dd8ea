// The calculator page of the main window: its keys and switches, and the
// handlers that hand them to the calculator (mainwindow/Calculator.h),
// which shows its texts, bases and indicator in the page's fields.
#include <string>

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>

#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Dialogs.h"
#include "forms/Layouts.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MemCells.h"
#include "numbertools/Formats.h"
#include "numbertools/Hardware.h"
#include "numbertools/NumList.h"
#include "numbertools/Rational.h"
#include "numbertools/Roman.h"
#include "numbertools/UnitsConv.h"
#include "platform/Paths.h"
#include "settings/Btns.h"
#include "settings/Properties.h"

namespace {

// The user's answer to a question of the calculator.
bool Ask(const std::string& text, const std::string& caption) {
  // Serves both as the View's Ask and as the question TForm1::ParseInBase passes on, so a number
  // read for another window is asked about in the same kind of box.
  return forms::Dialogs().Question(text, caption);
}

// A caller's indicator label as the conversions show and hide it.
calc::Indicator LabelIndicator(forms::Label* label) {
  // The pointer is copied into the returned function, so the label has to exist when this is
  // called and stay alive as long as the function is used. A null label gives an indicator that
  // does nothing, not an empty one.
  return [label](bool visible) {
    if (label) label->setVisible(visible);
  };
}

// A key of `grid` at (row, column).
forms::KeyButton* Key(QGridLayout* grid, const char* caption, int row, int column) {
  // Created without a parent: the grid hands the key to the widget it lays out, which then owns
  // it.
  auto* key = new forms::KeyButton(caption);
  grid->addWidget(key, row, column);
  return key;
}

// Joined to BaseFolder by vx::ProgramPath both when the cells are loaded and when they are saved,
// so the two must keep sharing this constant.
constexpr const char* kMemoryFile = "\\System\\Memory.pro";
constexpr const char* kToolCaption = "Ошибка при изменении системы счисления";

// A text as a menu item shows it: '&' is no mnemonic.
QString MenuText(const std::string& text) {
  // Qt takes a single '&' in an action's text as the mark of a shortcut letter, so "a&b" is stored
  // as "a&&b" and shown as "a&b". Text read back from the action still has the doubled form, which
  // is why ShowMemoryCells compares against the result of this function.
  return forms::ToQ(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace

// ==================================================================== the page

void TForm1::BuildCalculatorKeys(QBoxLayout* page) {
  // Assigns the key and switch pointers that WireCalculator connects and Core() reads, so it has
  // to run before either of them.
  auto* keys = forms::NewRow(page);

  // The built-in functions, six to a row, related ones together.
  auto* functions = new QGridLayout;
  // The stretch factors 2, 1 and 1 of the three grids give the functions about half of the row's
  // width, the digits and the operators a quarter each, as far as the keys' minimum sizes allow.
  keys->addLayout(functions, 2);
  // Called between the two addLayout calls because it adds its own grid to the row: the order of
  // the calls is the order from left to right.
  QGridLayout* digits = BuildDigitKeys(keys);
  // Holds the addresses of the form's key pointers, so that the loop below can fill them in. It
  // has to match functionNames cell for cell: row 6, column 1 makes Button126 the "n!!" key. A
  // null cell stays blank.
  forms::KeyButton** functionKeys[][6] = {
      {&Button64, &Button100, &Button37, &Button40, &Button41, &Button65},
      {&Button36, &Button101, &Button111, &Button38, &Button77, &Button128},
      {&Button42, &Button43, &Button44, &Button45, &Button50, &Button51},
      {&Button46, &Button47, &Button48, &Button49, &Button129, &Button66},
      {&Button53, &Button52, &Button54, &Button55, &Button56, &Button57},
      {&Button58, &Button59, &Button60, &Button61, &Button62, &Button63},
      {&Button125, &Button126, nullptr, nullptr, nullptr, nullptr},
  };
  // These captions are also the names FunctionKeyClick passes to the calculator, so changing one
  // for looks changes which function is asked for.
  const char* functionNames[][6] = {
      {"exp", "10^x", "ln", "log2", "log10", "sqrt"},
      {"x^2", "x^3", "1/x", "abs", "sign", "int"},
      {"sin", "cos", "tg", "ctg", "sec", "csc"},
      {"arcsin", "arccos", "arctg", "arcctg", "fract", "round"},
      {"sh", "ch", "th", "cth", "sech", "csch"},
      {"arsh", "arch", "arth", "arcth", "arsech", "arcsch"},
      {"n!", "n!!", nullptr, nullptr, nullptr, nullptr},
  };
  // The bounds 7 and 6 are the sizes of both tables; a new row of functions has to raise the first
  // one too.
  for (int row = 0; row < 7; ++row)
    for (int column = 0; column < 6; ++column)
      if (functionKeys[row][column])
        *functionKeys[row][column] = Key(functions, functionNames[row][column], row, column);

  // The two-operand operations with NOT beside the logical ones, and "=".
  auto* operators = new QGridLayout;
  keys->addLayout(operators, 1);
  // The captions of the two-operand keys are for show: their handlers pass a code of their own,
  // '+' here, and don't read the caption.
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
  // Unlike its neighbours NOT takes one operand. It is connected to FunctionKeyClick, so its
  // caption does serve as the function's name.
  Button35 = Key(operators, "NOT", 4, 2);
  Button109 = Key(operators, "SHL", 5, 0);
  Button110 = Key(operators, "SHR", 5, 1);
  Button27 = new forms::KeyButton("=");
  // Row 6, one row high and three columns wide: "=" runs under the whole grid.
  operators->addWidget(Button27, 6, 0, 1, 3);

  // The switches in one row, each group's choices side by side.
  auto* switches = forms::NewRow(page);
  // The order of the choices carries meaning: Core() takes index 1 for bitwise logic, so swapping
  // the two texts would swap the behaviour.
  RadioGroup1 = new forms::RadioGroup("Операции", {"Логические", "Поразрядные"}, switches);
  RadioGroup1->SetItemIndex(0);
  // Not part of calc::Switches: the handlers of SHL and SHR read it themselves, to choose between
  // a function and a pending operation.
  RadioGroup3 = new forms::RadioGroup("Сдвиги", {"Унарные (>>1)", "Бинарные (>>n)"}, switches);
  RadioGroup3->SetItemIndex(0);
  CheckBox1 = new forms::CheckBox("Двоичные", switches);
  RadioGroup2 = new forms::RadioGroup("Углы", {"Градусы", "Радианы"}, switches);
  // Index 1, radians, agrees with the initial PreviousAngleUnit of the calculator. With another
  // start value, the first switch of units would be judged against a unit the page never showed.
  RadioGroup2->SetItemIndex(1);
  for (forms::RadioGroup* group : {RadioGroup1, RadioGroup3, RadioGroup2}) group->SetColumns(2);
  // Takes up the spare width, so that the groups stay together at the left.
  switches->addStretch(1);
  // The rows of keys close together, as on a keypad.
  for (QGridLayout* grid : {functions, digits, operators}) grid->setVerticalSpacing(KeyRowGap);
}

// The digits as on a keypad, the letter digits below them, the editing
// keys and the two built-in constants beside them.
QGridLayout* TForm1::BuildDigitKeys(QBoxLayout* keys) {
  auto* digits = new QGridLayout;
  keys->addLayout(digits, 1);
  // DigitKeyClick appends the caption itself to the display, so a digit key's caption has to be
  // exactly the one character it enters.
  Button22 = Key(digits, "7", 0, 0);
  Button23 = Key(digits, "8", 0, 1);
  Button24 = Key(digits, "9", 0, 2);
  BitBtn3 = Key(digits, "<--", 0, 3);
  Button19 = Key(digits, "4", 1, 0);
  Button20 = Key(digits, "5", 1, 1);
  Button21 = Key(digits, "6", 1, 2);
  BitBtn1 = Key(digits, "CE", 1, 3);
  Button16 = Key(digits, "1", 2, 0);
  Button17 = Key(digits, "2", 2, 1);
  Button18 = Key(digits, "3", 2, 2);
  // Clears everything, while Button118 below carries the same caption as the digit twelve. They
  // are told apart by their handlers, not by their texts.
  BitBtn2 = Key(digits, "C", 2, 3);
  Button25 = Key(digits, "0", 3, 0);
  Button26 = Key(digits, ".", 3, 1);
  Button39 = Key(digits, "+/-", 3, 2);
  Button67 = Key(digits, "pi", 3, 3);
  Button120 = Key(digits, "A", 4, 0);
  Button119 = Key(digits, "B", 4, 1);
  Button118 = Key(digits, "C", 4, 2);
  // The constant, in lower case; Button116 with the capital letter is the digit fourteen.
  Button68 = Key(digits, "e", 4, 3);
  Button115 = Key(digits, "D", 5, 0);
  Button116 = Key(digits, "E", 5, 1);
  Button117 = Key(digits, "F", 5, 2);
  // Offers the letters up to Z, the digits 10 to 35 of bases up to 36, where the keys end at F.
  ComboBox3 = new forms::ComboBox(false);
  std::vector<std::string> letters;
  // Makes strings of one character, the length ComboBox3Change insists on.
  for (char c = 'A'; c <= 'Z'; ++c) letters.emplace_back(1, c);
  ComboBox3->SetItems(letters);
  // No letter is chosen at the start, so the list doesn't suggest that one has been entered.
  ComboBox3->SetItemIndex(-1);
  digits->addWidget(ComboBox3, 5, 3);
  return digits;
}

void TForm1::BuildMemoryToolBar(QBoxLayout* line) {
  // One menu shared by five buttons. Its items name the cells and not the action: what a click
  // does depends on MemoryOperation, set by the button the menu was opened from.
  PopupMenu1 = new QMenu(this);
  // An invisible placeholder at index 0. It makes an item's index equal to its cell number, which
  // ShowMemoryCells and N44Click rely on; without it each cell would be taken for its neighbour.
  N44 = PopupMenu1->addAction("-");
  N44->setVisible(false);
  ToolBar1 = new forms::ToolBar(line);
  ToolButton1 = new forms::ToolButton(
      "M+", ToolBar1, "Сложение текущего числа с содержимым ячейки памяти", PopupMenu1);
  ToolButton4 = new forms::ToolButton(
      "M-", ToolBar1, "Вычитание текущего числа из содержимого ячейки памяти", PopupMenu1);
  ToolButton6 =
      new forms::ToolButton("MS", ToolBar1, "Ввод текущего числа в ячейку памяти", PopupMenu1);
  ToolButton8 =
      new forms::ToolButton("MR", ToolBar1, "Вывод содержимого ячейки памяти", PopupMenu1);
  ToolButton10 = new forms::ToolButton("MC", ToolBar1, "Очистка ячейки памяти", PopupMenu1);
  ToolBar1->addSeparator();
  // Has no menu, as it needs no cell: a click goes straight to ClearMemory.
  ToolButton2 = new forms::ToolButton("MC все", ToolBar1, "Очистка всей памяти");
}

// The function-keys window's keys are beside the keys they serve; the
// number tools below them.
void TForm1::BuildOpenerKeys(QBoxLayout* page) {
  auto* tools = forms::NewRow(page);
  Button122 = new forms::Button("Конвертер", tools);
  Button114 = new forms::Button("Дроби", tools);
  Button127 = new forms::Button("Цел. наборы", tools);
  Button107 = new forms::Button("Маш. пред.", tools);
  Button112 = new forms::Button("Рим. числа", tools);
  Button146 = new forms::Button("Форматы", tools);
}

// Connects both directions: the View carries what the calculator shows to the fields, the handlers
// carry keys and typed text back. The widgets have to exist already, since their pointers are used
// here.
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
  // Edit7 gets no change handler here, so writing it can't come back as input and needs no
  // comparison first.
  view.ShowOperation = [this](const std::string& text) { Edit7->SetText(text); };
  view.ShowLeftBase = [this](std::int32_t base) { Label16->SetCaption(std::to_string(base)); };
  view.ShowDisplayBase = [this](std::int32_t base) { Label17->SetCaption(std::to_string(base)); };
  // Copies the value of Label14 now; a label assigned later would not be reached.
  view.ShowIndicator = LabelIndicator(Label14);
  view.Error = [](const std::string& text, const std::string& caption) {
    forms::Dialogs().Error(text, caption);
  };
  view.Notice = [](const std::string& text) { forms::Dialogs().Notice(text); };
  // Names the function at the top of the file, not the View's member.
  view.Ask = Ask;
  // The menu handlers do the loading, so a list asked for in the middle of a calculation is loaded
  // the same way as from the menu.
  view.LoadUserFunctions = [this] { N11Click(this); };
  view.LoadUserConstants = [this] { N14Click(this); };
  view.EnableDigitKeys = [this](std::int32_t base) { EnableDigitKeys(base); };
  view.ShowMemoryCells = [this] { ShowMemoryCells(); };
  // Set before the signals are connected, so that the first change of a field finds a calculator
  // that can show its answer.
  Calc.SetView(view);

  // Fires for typed text and for text the calculator writes. The second case ends by itself: the
  // text that comes back equals the one held, and ShowDisplay leaves an equal field alone.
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
  // The built-in keys share one handler, which tells them apart by caption. Button35, NOT, is
  // among them although it stands with the operators.
  for (forms::KeyButton* key :
       {Button64, Button100, Button65, Button36, Button101, Button111, Button37, Button40,
        Button41, Button42, Button43, Button44, Button45, Button50, Button51, Button46,
        Button47, Button48, Button49, Button53, Button52, Button54, Button55, Button56,
        Button57, Button58, Button59, Button60, Button61, Button62, Button63, Button38,
        Button129, Button66, Button128, Button77, Button35, Button125, Button126})
    forms::OnClick(key, this, &TForm1::FunctionKeyClick);
  for (forms::Button* key : FunctionKeys()) forms::OnClick(key, this, &TForm1::UserFunctionKeyClick);

  forms::OnClick(Edit5, this, &TForm1::Edit5Click);
  forms::OnClick(Edit6, this, &TForm1::Edit6Click);
  forms::OnDoubleClick(Edit5, this, &TForm1::Edit5DblClick);
  // Button25, the "0", is missing on purpose: it goes through PressZero, which has its own rule
  // for a display that already reads 0.
  for (forms::KeyButton* key : {Button16, Button17, Button18, Button19, Button20, Button21,
                                Button22, Button23, Button24, Button120, Button119, Button118,
                                Button115, Button116, Button117})
    forms::OnClick(key, this, &TForm1::DigitKeyClick);
  forms::OnSelect(ComboBox3, this, &TForm1::ComboBox3Change);
  forms::OnClick(Button25, this, &TForm1::Button25Click);
  forms::OnClick(Button26, this, &TForm1::Button26Click);
  forms::OnClick(Button39, this, &TForm1::Button39Click);
  forms::OnClick(BitBtn3, this, &TForm1::BitBtn3Click);
  forms::OnClick(BitBtn1, this, &TForm1::BitBtn1Click);
  forms::OnClick(BitBtn2, this, &TForm1::BitBtn2Click);
  // A change of the text converts at once, while a choice or Enter just ends the edit. Typing 20
  // passes through base 2, and both conversions start from the texts as they were before the edit.
  forms::OnChange(ComboBox2, this, &TForm1::ComboBox2Change);
  forms::OnSelect(ComboBox2, this, &TForm1::ComboBox2Select);
  forms::OnConfirm(ComboBox2, this, &TForm1::ComboBox2Select);
  forms::OnClick(RadioGroup2, this, &TForm1::RadioGroup2Click);
  // The lambda fits the signal's arguments to the handler; `this` as the context ends the
  // connection together with the form.
  connect(this, &TForm1::KeyPreview, this,
          [this](QWidget* sender, const QKeyEvent& key) { FormKeyPress(sender, key); });
  forms::OnClick(Button67, this, &TForm1::ConstantKeyClick);
  forms::OnClick(Button68, this, &TForm1::ConstantKeyClick);
  for (forms::Button* key : ConstantKeys()) forms::OnClick(key, this, &TForm1::ConstantKeyClick);
  forms::OnClick(Button98, this, &TForm1::Button98Click);
  forms::OnClick(Button99, this, &TForm1::Button99Click);
  forms::OnClick(Button83, this, &TForm1::Button83Click);
  forms::OnClick(Button122, this, &TForm1::Button122Click);
  forms::OnClick(Button114, this, &TForm1::Button114Click);
  forms::OnClick(Button127, this, &TForm1::Button127Click);
  forms::OnClick(Button107, this, &TForm1::Button107Click);
  forms::OnClick(Button112, this, &TForm1::Button112Click);
  forms::OnClick(Button146, this, &TForm1::Button146Click);
  // Pointing at a button already chooses the operation, so it is set by the time the shared menu
  // opens under it.
  forms::OnMouseMove(ToolButton1, this, &TForm1::ToolButton1MouseMove);
  forms::OnMouseMove(ToolButton4, this, &TForm1::ToolButton4MouseMove);
  forms::OnMouseMove(ToolButton6, this, &TForm1::ToolButton6MouseMove);
  forms::OnMouseMove(ToolButton8, this, &TForm1::ToolButton8MouseMove);
  forms::OnMouseMove(ToolButton10, this, &TForm1::ToolButton10MouseMove);
  // Opened from a button by keyboard or touch, the menu serves that button.
  forms::OnDropDown(ToolButton1, this, &TForm1::ToolButton1MouseMove);
  forms::OnDropDown(ToolButton4, this, &TForm1::ToolButton4MouseMove);
  forms::OnDropDown(ToolButton6, this, &TForm1::ToolButton6MouseMove);
  forms::OnDropDown(ToolButton8, this, &TForm1::ToolButton8MouseMove);
  forms::OnDropDown(ToolButton10, this, &TForm1::ToolButton10MouseMove);
  forms::OnClick(ToolButton2, this, &TForm1::ToolButton2Click);
}

// Brings the calculator up to date with the settings window and the page's switches and returns
// Calc itself, not a copy. Actions that depend on a setting or switch have to start here; using
// Calc directly works with the values of the last call.
calc::Calculator& TForm1::Core() {
  // Without the settings window the settings keep their last values, at first the defaults of
  // calc::Settings. The switches are still read.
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
    s.AlwaysAppendDigits = Form2->AlwaysAppendDigits;
    s.ConvertDisplayOnBaseChange = Form2->ConvertDisplayOnBaseChange;
    s.ConvertAnsOnBaseChange = Form2->ConvertAnsOnBaseChange;
    s.ChangeAnsBase = Form2->ChangeAnsBase;
    s.DisableDigitKeys = Form2->DisableDigitKeys;
    s.ConvertAnglesOnUnitChange = Form2->ConvertAnglesOnUnitChange;
    s.InsertConstantsDecimal = Form2->InsertConstantsDecimal;
    s.EqualsBeforeMemoryStore = Form2->EqualsBeforeMemoryStore;
  }
  Calc.switches.BitwiseLogic = RadioGroup1->ItemIndex() == 1;
  Calc.switches.BinaryShifts = CheckBox1->Checked();
  // The degrees are index 0 here, unlike the bitwise choice above, which is index 1.
  Calc.switches.Degrees = RadioGroup2->ItemIndex() == 0;
  return Calc;
}

void TForm1::DropKeyFocus() {
  // Puts the focus on "=" and so takes it out of the text fields and lists, where FormKeyPress
  // ignores keys: after a click the keyboard works as a keypad again.
  if (Form2 && Form2->DropKeyFocus) Button27->setFocus();
}

// ==================================================================== operations

long double TForm1::ParseInBase(const std::string& text, std::int32_t base,
                                forms::Label* indicator) {
  // For callers with an indicator label of their own. Going through Core() matters even though
  // only the settings are used, since that call refreshes them.
  return calc::ParseInBase(text, base, LabelIndicator(indicator), Core().settings, Ask);
}

std::string TForm1::FormatInBase(long double x, std::int32_t base, forms::Label* indicator,
                                 std::int32_t fractionDigits) {
  // The number of fraction digits comes from the caller, so another window can ask for a different
  // precision than the calculator's display.
  return calc::FormatInBase(x, base, LabelIndicator(indicator), fractionDigits, Core().settings);
}

std::string TForm1::ConvertBase(const std::string& text, std::int32_t source,
                                std::int32_t target) {
  // Takes no label: a conversion made this way reports to the calculator's own indicator.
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

// Also runs when the calculator itself has written the field. The text is then the one it has just
// shown, and ShowAns finds nothing to set.
void TForm1::AnsChange(QObject*) { Calc.SetAns(Edit6->Text()); }

// No DropKeyFocus here, as "=" is where that call would put the focus.
void TForm1::Button27Click(QObject*) { PressEquals(); }

// The operator handlers differ in the code they pass. It has to be one that ApplyBinaryOperation
// knows: an unknown code raises no error and yields the right operand.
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
  // As a function, the shift acts on the display at once; as an operator, 'l' becomes pending and
  // the number entered next says how far to shift.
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
  // Sender has to be one of the form's buttons, as the cast isn't checked. The `true` looks the
  // caption up among the built-in functions, so a user function of the same name isn't meant.
  ApplyFunctionKey(static_cast<forms::Button*>(Sender)->Caption(), true);
  DropKeyFocus();
}

void TForm1::UserFunctionKeyClick(QObject* Sender) {
  // With `false` the caption names a user function; if the lists lack it, the calculator asks
  // whether to load them.
  ApplyFunctionKey(static_cast<forms::Button*>(Sender)->Caption(), false);
  DropKeyFocus();
}

// ==================================================================== keypad and display

void TForm1::Edit5Click(QObject*) { Edit5->setReadOnly(!(Form2 && Form2->ManualInput)); }

// The setting takes effect at the next click into the field, not when it is changed. Without the
// settings window the field is read-only.
void TForm1::Edit6Click(QObject*) { Edit6->setReadOnly(!(Form2 && Form2->AnsEditable)); }

void TForm1::Edit5DblClick(QObject*) {
  // 1 clears the entry and 2 presses "="; other values, and a missing settings window, leave the
  // double click without effect.
  const std::int32_t action = Form2 ? Form2->DoubleClickAction : 0;
  if (action == 1)
    BitBtn1Click(this);
  else if (action == 2)
    Button27Click(this);
}

void TForm1::DigitKeyClick(QObject* Sender) {
  const std::string caption = static_cast<forms::Button*>(Sender)->Caption();
  // Guards the index below it: an empty or longer caption enters nothing. The digit isn't checked
  // against the base here.
  if (caption.size() == 1) Core().AppendDigit(caption[0]);
  DropKeyFocus();
}

void TForm1::ComboBox3Change(QObject*) {
  const std::string letter = ComboBox3->Text();
  // The focus stays in the list, unlike after a key, so further letters can be picked from the
  // keyboard.
  if (letter.size() == 1) Core().AppendDigit(letter[0]);
}

void TForm1::Button25Click(QObject*) {
  // Pressing "0" on a display of "0" leaves it as it is instead of giving "00".
  Core().PressZero();
  DropKeyFocus();
}

void TForm1::Button26Click(QObject*) {
  Core().PressPoint();
  DropKeyFocus();
}

void TForm1::Button39Click(QObject*) {
  Core().PressSign();
  DropKeyFocus();
}

void TForm1::BitBtn3Click(QObject*) {
  Core().PressBackspace();
  DropKeyFocus();
}

void TForm1::BitBtn1Click(QObject*) {
  // Keeps the left operand and the pending operation: with 5 + 3 begun, the 3 goes and the 5 waits
  // for a new number. BitBtn2 drops the 5 as well.
  Core().ClearEntry();
  DropKeyFocus();
}

void TForm1::BitBtn2Click(QObject*) {
  Core().ClearAll();
  DropKeyFocus();
}

// Needs Core(), because the settings decide whether the display and the left operand are converted
// to the new base.
void TForm1::ComboBox2Change(QObject*) { Core().ChangeBase(ComboBox2->Text()); }

// Converts nothing; it just makes the next change of the selector start from the texts and bases
// of that moment.
void TForm1::ComboBox2Select(QObject*) { Calc.EndBaseChange(); }

// The keys "0" and "1" aren't in the table, since bases from 2 up have both digits. The order of
// the table is the order of the digits, not of the button numbers.
void TForm1::EnableDigitKeys(std::int32_t base) {
  forms::KeyButton* keys[] = {Button17, Button18, Button19, Button20, Button21,  Button22,
                              Button23, Button24, Button120, Button119, Button118, Button115,
                              Button116, Button117};
  // keys[k] is the digit k + 2.
  for (int k = 0; k < static_cast<int>(std::size(keys)); ++k) keys[k]->setEnabled(base > k + 2);
}

// The item index is the unit itself, 0 for degrees. Core() has already copied the new unit into
// the switches, so the old one is known from PreviousAngleUnit alone.
void TForm1::RadioGroup2Click(QObject*) { Core().ChangeAngleUnit(RadioGroup2->ItemIndex()); }

void TForm1::FormKeyPress(QWidget* Sender, const QKeyEvent& Key) {
  // Keys count as hot keys only when the setting asks for them, this window is active and the
  // calculator page is in front.
  if (!(Form2 && Form2->HotKeys) || !isActiveWindow()) return;
  if (PageControl1->ActivePageIndex() != CalculatorPage) return;
  // The key's receiver is the focused control.
  for (QWidget* field : {static_cast<QWidget*>(Edit5), static_cast<QWidget*>(Edit6),
                         static_cast<QWidget*>(ComboBox2), static_cast<QWidget*>(ComboBox3)}) {
    // A key typed into one of these fields belongs to it; otherwise a "5" typed into Edit5 would
    // be entered a second time by AppendDigit. isAncestorOf covers the editor inside a combo box,
    // which has the focus in its place.
    for (QWidget* focused : {Sender, QApplication::focusWidget()})
      if (focused && (focused == field || field->isAncestorOf(focused))) return;
  }
  const QString text = Key.text();
  // Arrows, Shift and the like have no text and end here. Enter gives one character, but a control
  // one, which no test below accepts.
  if (text.size() != 1) return;
  const char16_t c = text.at(0).unicode();
  // Goes through the click handlers, so a hot key has the same effect as its button, the focus
  // included.
  switch (c) {
    // '!' is the logical NOT here, not the factorial.
    case u'!': FunctionKeyClick(Button35); return;
    case u'%': Button78Click(this); return;
    case u'&': Button33Click(this); return;
    case u'*': Button30Click(this); return;
    case u'+': Button28Click(this); return;
    case u'-': Button29Click(this); return;
    case u'/': Button31Click(this); return;
    case u'.':
    case u',': Button26Click(this); return;
    case u'0': Button25Click(this); return;
    case u'=': Button27Click(this); return;
    default: break;
  }
  // '0' has had its own case above. Digits and letters are ASCII, so the narrowing to char below
  // loses nothing.
  const bool digit = c >= u'1' && c <= u'9';
  const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
  if (!digit && !letter) return;
  Core().AppendDigit(static_cast<char>(c));
  DropKeyFocus();
}

// ==================================================================== value insertion

void TForm1::InsertConstant(const std::string& text, bool isNumber) {
  Core().InsertConstant(text, isNumber);
}

void TForm1::ConstantKeyClick(QObject* Sender) {
  // The caption is the constant's name, hence `false`; with `true` it would be read as a decimal
  // number.
  InsertConstant(static_cast<forms::Button*>(Sender)->Caption(), false);
  DropKeyFocus();
}

// ==================================================================== other windows

void TForm1::Button98Click(QObject*) {
  if (Form19 == nullptr) return;
  // The page is chosen and the controls are hidden before Open, so the window comes up already in
  // the state this key asks for.
  Form19->PageControl1->SetActivePageIndex(0);
  Form19->Panel1->hide();
  Form19->Button1->hide();
  Form19->Open();
}

void TForm1::Button99Click(QObject*) {
  if (Form19 == nullptr) return;
  Form19->PageControl1->SetActivePageIndex(1);
  Form19->Panel2->hide();
  Form19->Button12->hide();
  Form19->Open();
}

void TForm1::Button83Click(QObject*) {
  if (Form19 == nullptr) return;
  Form19->PageControl1->SetActivePageIndex(2);
  Form19->Panel3->hide();
  Form19->Open();
}

void TForm1::N122Click(QObject* Sender) { Button98Click(Sender); }
void TForm1::N123Click(QObject* Sender) { Button99Click(Sender); }
void TForm1::N46Click(QObject* Sender) { Button83Click(Sender); }

void TForm1::OpenNumberTool(forms::Form* window, forms::Edit* field) {
  if (window == nullptr || field == nullptr) return;
  // Opened before the conversion: if the display can't be read in its base, the window is there
  // all the same and its field keeps the old text.
  window->Open();
  // The field gets a decimal text: a display of "FF" in base 16 arrives as "255".
  forms::RunCommand({kToolCaption, ""},
                    [&] { field->SetText(ConvertBase(Calc.Display, DisplayBase, 10)); });
}

void TForm1::Button122Click(QObject*) {
  // The window is tested here because Form21->Edit1 is evaluated before OpenNumberTool can make
  // its own test.
  if (Form21) OpenNumberTool(Form21, Form21->Edit1);
}

void TForm1::Button114Click(QObject*) {
  if (Form23) OpenNumberTool(Form23, Form23->Edit7);
}

void TForm1::Button127Click(QObject*) {
  if (Form24 == nullptr) return;
  OpenNumberTool(Form24, Form24->Edit1);
  Form24->StartFolder = BaseFolder;
}

void TForm1::Button107Click(QObject*) {
  if (Form25) OpenNumberTool(Form25, Form25->Edit11);
}

void TForm1::Button112Click(QObject*) {
  if (Form26) OpenNumberTool(Form26, Form26->Edit2);
}

// The formats window reads its field as a decimal number: it takes the
// display in base 10 too.
void TForm1::Button146Click(QObject*) {
  if (Form31) OpenNumberTool(Form31, Form31->Edit1);
}

// ==================================================================== memory cells

void TForm1::SetMemoryCellCount(int count, bool load, bool atStartUp) {
  // Without `load` the file plays no part: the calculator gets a null pointer and just changes the
  // number of cells. `atStartUp` allows a missing file to be created.
  const std::string file = vx::ProgramPath(BaseFolder, kMemoryFile);
  try {
    Calc.SetMemoryCellCount(count, load ? &file : nullptr, atStartUp);
  } catch (...) {
    // The reason is copied to the settings window before the exception goes on, since the caller
    // that shows it doesn't do so.
    if (load) NoteMemoryFile();
    throw;
  }
  // After a successful load this copies an empty text and so clears an earlier failure.
  if (load) NoteMemoryFile();
}

void TForm1::NoteMemoryFile() {
  // Form2 holds a copy, so this has to be called again after an action that may have changed the
  // calculator's text.
  if (Form2) Form2->MemoryFileFailure = Calc.MemoryFileFailure;
}

// Brings the menu and the list of the cells window in line with the cells: first the number of
// entries, then the texts. Entries that remain are reused, so the item whose click led here
// survives as long as the number of cells stays the same.
void TForm1::ShowMemoryCells() {
  const int count = static_cast<int>(MemoryCellVector.size());
  // Item 0 is N44; the cells follow.
  QList<QAction*> items = PopupMenu1->actions();
  // `items` is a copy of the menu's list, so both loops have to change it along with the menu. The
  // -1 leaves out N44: with three cells it has four entries.
  while (items.size() - 1 > count) {
    QAction* last = items.takeLast();
    PopupMenu1->removeAction(last);
    // removeAction takes the item out of the menu without destroying it.
    delete last;
  }
  while (items.size() - 1 < count) {
    // Left empty, as the loop over the cells below sets its text.
    QAction* item = PopupMenu1->addAction(QString());
    forms::OnClick(item, this, &TForm1::N44Click);
    items.append(item);
  }
  // The cells window may not exist; then just the menu is kept up to date.
  forms::ListBox* lines = Form32 ? Form32->ListBox1 : nullptr;
  while (lines && lines->Count() > count) delete lines->takeItem(lines->Count() - 1);
  while (lines && lines->Count() < count) lines->AddItem("");
  for (int n = 1; n <= count; ++n) {
    const std::string text = Calc.MemoryCellText(n);
    // Compared and set in the escaped form; a comparison with the plain text would differ whenever
    // it holds an '&'.
    if (items[n]->text() != MenuText(text)) items[n]->setText(MenuText(text));
    if (lines && lines->Item(n - 1) != text) lines->SetItem(n - 1, text);
  }
}

void TForm1::N44Click(QObject* Sender) {
  // The position in the menu is the cell number. An unknown sender gives -1 and the placeholder 0,
  // and both are passed over.
  const int n = static_cast<int>(PopupMenu1->actions().indexOf(static_cast<QAction*>(Sender)));
  if (n >= 1) Core().PressMemoryCell(n);
}

// The operation stays set until another of these buttons is pointed at or opened, so it still
// holds when the pointer has moved on into the menu.
void TForm1::ToolButton1MouseMove(QObject*) { MemoryOperation = 0; }
void TForm1::ToolButton4MouseMove(QObject*) { MemoryOperation = 1; }
void TForm1::ToolButton6MouseMove(QObject*) { MemoryOperation = 2; }
void TForm1::ToolButton8MouseMove(QObject*) { MemoryOperation = 3; }
void TForm1::ToolButton10MouseMove(QObject*) { MemoryOperation = 4; }

void TForm1::ToolButton2Click(QObject*) { Calc.ClearMemory(); }

void TForm1::N39Click(QObject*) {
  forms::RunCommand({calc::MemoryFileCaption, forms::ReadLineCaption}, [this] {
    // If saving fails, the exception skips the line after it and the settings window keeps the
    // text it had.
    Calc.SaveMemoryCells(vx::ProgramPath(BaseFolder, kMemoryFile));
    NoteMemoryFile();
  });
}

void TForm1::N40Click(QObject*) {
  forms::RunCommand({calc::MemoryFileCaption, forms::ReadLineCaption}, [this] {
    // Reading the file again also applies the number of cells from the settings: a smaller number
    // drops the cells past it. Without the settings window the present number stays.
    SetMemoryCellCount(Form2 ? Form2->MemoryCellCount : static_cast<int>(MemoryCellVector.size()),
                       true);
  });
}
