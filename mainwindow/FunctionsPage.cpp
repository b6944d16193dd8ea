// The main window's page "Функции": one expression of one-letter
// parameters, translated into a formula, with its parameters' values, its
// real and complex value, derivatives, simplification, total differential,
// truth table and graph.
#include <memory>
#include <string>

#include <QGridLayout>
#include <QVBoxLayout>

#include "engine/Derivative.h"
#include "engine/Evaluate.h"
#include "engine/Parser.h"
#include "engine/SizeGuard.h"
#include "engine/Tables.h"
#include "engine/Text.h"
#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Layouts.h"
#include "mainwindow/GrShow.h"
#include "mainwindow/Logic.h"
#include "mainwindow/MainForm.h"
#include "matrixtools/Jacobi.h"
#include "platform/AException.h"
#include "platform/FloatFormat.h"
#include "platform/Utf8.h"
#include "settings/ChPar.h"
#include "settings/Properties.h"
#include "settings/SettingsValues.h"

namespace {

// Each command passes one of these captions for its error box, and some are shared: real value,
// complex value and total differential use the same one, and the graph command reuses the
// translation caption.
constexpr const char* kTranslateCaption = "Ошибка при трансляции";
constexpr const char* kEvaluateCaption = "Ошибка при вычислении";
constexpr const char* kDifferentiateCaption = "Ошибка при дифференцировании";
constexpr const char* kSimplifyCaption = "Ошибка при выполнении упрощения";
constexpr const char* kChangeCaption = "Ошибка при изменении параметра";
constexpr const char* kTruthTableCaption = "Ошибка при построении таблицы истинности";

constexpr const char* kNoParameterText =
    "Параметр отсутствует в списке. Перетранслируйте выражение";

// The commands' failures: the program's own under the command's caption, a
// standard one under "Ошибка при чтении строки".
forms::CommandErrors Errors(const char* caption) { return {caption, forms::ReadLineCaption}; }

// Parameter names are held as whole code points, not bytes, because a Cyrillic letter takes two
// bytes in UTF-8 and could not be one char.
std::string Letter(char32_t letter) { return vx::CodePointToUtf8(letter); }

}  // namespace

// ==================================================================== the page

void TForm1::BuildFunctionsPage() {
  auto* page = new QVBoxLayout(TabSheet2);
  auto* expression = forms::NewRow(page);
  Edit1 = new forms::Edit("", expression);
  Button1 = new forms::Button("Трансляция", expression);
  Button1->setDefault(true);
  Image5 = new forms::Icon(forms::Glyph::Check, expression, "Выражение транслировано");
  forms::KeepPlaceWhenHidden(Image5);
  Image5->hide();

  GroupBox1 = new forms::GroupBox("Список доступных параметров", page);
  auto* lists = new QGridLayout(GroupBox1);
  ListBox1 = new forms::ListBox;
  ListBox2 = new forms::ListBox;
  lists->addWidget(new forms::Label("Имя"), 0, 0);
  lists->addWidget(new forms::Label("Значение"), 0, 1);
  lists->addWidget(ListBox1, 1, 0);
  lists->addWidget(ListBox2, 1, 1);
  lists->setColumnStretch(0, 1);
  lists->setColumnStretch(1, 3);
  forms::ScrollTogether({ListBox1, ListBox2});

  Edit2 = new forms::Edit;
  forms::AddCaptioned(page, "Результат последней операции", Edit2);

  auto* commands = new QGridLayout;
  page->addLayout(commands);
  // Holds the address of the form's button field, not its value, so the loop below can create the
  // button and store it in that field.
  struct Command {
    const char* caption;
    forms::Button** button;
  };
  const Command grid[] = {
      {"Вещественное вычисление", &Button7}, {"Комплексное вычисление", &Button5},
      {"Проверка логических функций", &Button14}, {"Дифференцирование", &Button2},
      {"Полный дифференциал", &Button141},   {"Упрощение", &Button3},
      {"Изменить значение", &Button4},       {"График", &Button6},
      {"Якобиан", &Button144},
  };
  for (int k = 0; k < static_cast<int>(std::size(grid)); ++k) {
    *grid[k].button = new forms::Button(grid[k].caption);
    // Fills the grid row by row, three to a row: k = 4, the total differential, lands in row 1,
    // column 1.
    commands->addWidget(*grid[k].button, k / 3, k % 3);
  }

  // The handlers are connected only now because the loop above has just given the button fields
  // their values.
  forms::OnClick(Button1, this, &TForm1::Button1Click);
  forms::OnDoubleClick(Edit1, this, &TForm1::Button1Click);
  forms::OnClick(Button7, this, &TForm1::Button7Click);
  forms::OnClick(Button5, this, &TForm1::Button5Click);
  forms::OnClick(Button14, this, &TForm1::Button14Click);
  forms::OnClick(Button2, this, &TForm1::Button2Click);
  forms::OnClick(Button141, this, &TForm1::Button141Click);
  forms::OnClick(Button3, this, &TForm1::Button3Click);
  forms::OnClick(Button4, this, &TForm1::Button4Click);
  forms::OnClick(Button6, this, &TForm1::Button6Click);
  forms::OnClick(Button144, this, &TForm1::Button144Click);
  forms::OnClick(ListBox1, this, &TForm1::ListBox1Click);
  forms::OnClick(ListBox2, this, &TForm1::ListBox2Click);
  forms::OnDoubleClick(ListBox1, this, &TForm1::Button4Click);
  forms::OnDoubleClick(ListBox2, this, &TForm1::Button4Click);
}

// Gives the formula the page owns, or throws for the calling command to report. The reference
// holds only until the next translation replaces the formula. With autoTranslate and the setting
// on, Button1Click runs first and may refill both lists, so a caller must read rows and parameters
// after this call, not before it.
const Formula& TForm1::TranslatedFormula(bool autoTranslate) {
  // A failed translation has said so in its own box; the command then finds
  // no formula.
  if (autoTranslate && Form2->AutoTranslate) Button1Click(Button1);
  if (!FunctionPageFormula) throw AException("Транслируйте формулу");
  return *FunctionPageFormula;
}

// ==================================================================== commands

void TForm1::Button1Click(QObject*) {
  forms::RunCommand(Errors(kTranslateCaption), [this] {
    // Button4Click hands this window a bare pointer to the parameter list, which is deleted
    // further down, so the window's handler runs before the list goes.
    if (Form7) Form7->Button2Click(Form7);
    std::string text = Edit1->Text();
    // A text of blanks holds no expression, as an empty one.
    if (StripBlanks(text).empty()) return;
    // The brackets and ';' of the polynomial shorthand are no faults.
    if (Form2->CheckForbidden && !IsPolynomialShorthand(text))
      CheckForbiddenChars(text, Form2->ForbiddenChars);
    // The old formula, mark and rows go before parsing, so text that fails to parse leaves no
    // formula behind and the mark stays hidden. A return before this point, as for blank text,
    // leaves the previous translation in place.
    FunctionPageFormula.reset();
    Image5->hide();
    ListBox1->Clear();
    ListBox2->Clear();
    auto formula = std::make_unique<Formula>();
    ParseFormula(*formula, text);
    FunctionPageFormula = std::move(formula);
    Image5->show();
    // The new list is collected before the old one is deleted: if collecting throws, the field
    // still points to a live list. The page owns this list through a plain pointer. Both boxes are
    // filled in its order, so row i of either is element i, which Button4Click relies on.
    pvec* parameters = CollectParameters(*FunctionPageFormula, Form2->ConstantsAsVariables);
    delete FunctionPageParameters;
    FunctionPageParameters = parameters;
    for (const param& p : *FunctionPageParameters) {
      ListBox1->AddItem(Letter(p.letter));
      ListBox2->AddItem(ParametherToText(p.value));
    }
  });
}

void TForm1::Button7Click(QObject*) {
  forms::RunCommand(Errors(kEvaluateCaption), [this] {
    const double value = CalcWithParameters(TranslatedFormula(true));
    // Fifteen digits whatever the output format.
    Edit2->SetText(FloatToText(0, 15, 0, "", value));
  });
}

void TForm1::Button5Click(QObject*) {
  forms::RunCommand(Errors(kEvaluateCaption), [this] {
    // The result is ours to free, and the smart pointer does so even if turning it into text
    // throws.
    const std::unique_ptr<Paramether> value(CalcComplex(TranslatedFormula(true)));
    Edit2->SetText(ParametherToText(*value));
  });
}

void TForm1::Button14Click(QObject*) {
  forms::RunCommand(Errors(kTruthTableCaption), [this] {
    // Called for its effects: it may retranslate, and it throws without a formula. The parameter
    // list is looked at afterwards because translation replaces it.
    TranslatedFormula(true);
    if (!FunctionPageParameters || FunctionPageParameters->empty())
      throw AException("Отсутсвуют аргументы функции");
    // Each parameter doubles the rows of the table.
    if (FunctionPageParameters->size() > MaxTruthTableArguments)
      throw AException("Слишком много аргументов для таблицы истинности (не более 16)");
    BuildTruthTable();
  });
}

void TForm1::Button2Click(QObject*) {
  forms::RunCommand(Errors(kDifferentiateCaption), [this] {
    // No automatic translation here: it would clear the lists and with them the selected row that
    // names the variable.
    const Formula* f = &TranslatedFormula(false);
    const int row = ListBox1->ItemIndex();
    if (row < 0 || ListBox1->Item(row).empty()) throw AException("Не определена переменная");
    const int order = Form2->DerivativeOrder;
    if (order < 1) throw AException("Невозможно дифференцировать < 1 раз");
    const char32_t x = vx::FirstCodePoint(ListBox1->Item(row));
    // Unsimplified, every order multiplies the tree: a step whose tree
    // would pass the limit stops, and the last completed step stays.
    TreeSizeLimit limit(MaxDerivativeNodes);
    // Each pass differentiates the result of the one before: f is the page's formula in step 0 and
    // DerivativeResult from then on.
    for (int step = 0; step < order; ++step) {
      std::unique_ptr<Formula> d(Derivative(*f, x));
      // Must follow the call above, since from the second step f points into DerivativeResult and
      // freeing it earlier would leave nothing to differentiate.
      DerivativeResult.reset();
      if (Form2->SimplifyDerivative) {
        try {
          DerivativeResult = SimplifyBySettings(*d);
        } catch (...) {
          // Whatever stops the simplification, the derivative stands.
          DerivativeResult = std::move(d);
        }
      } else {
        DerivativeResult = std::move(d);
      }
      f = DerivativeResult.get();
    }
    // The check that the order is at least 1 guarantees one completed pass, so there is a result
    // to print.
    Edit2->SetText(FormulaToString(*DerivativeResult));
  });
}

void TForm1::Button141Click(QObject*) {
  forms::RunCommand(Errors(kEvaluateCaption), [this] {
    // Every term is derived from this same formula, unlike the repeated derivative above. For
    // parameters x and y the field ends as "(A)*dx + (B)*dy", A and B being the partial
    // derivatives; with no parameters it stays empty.
    const Formula& f = TranslatedFormula(true);
    Edit2->SetText("");
    const int rows = ListBox1->Count();
    for (int i = 0; i < rows; ++i) {
      const char32_t x = vx::FirstCodePoint(ListBox1->Item(i));
      DerivativeResult.reset();
      std::unique_ptr<Formula> d(Derivative(f, x));
      DerivativeResult = Form2->SimplifyDerivative ? SimplifyBySettings(*d) : std::move(d);
      std::string term = "(" + FormulaToString(*DerivativeResult) + ")*d" + Letter(x);
      if (i + 1 < rows) term += " + ";
      // The field is extended term by term, so a failure at a later parameter leaves the earlier
      // terms showing.
      Edit2->SetText(Edit2->Text() + term);
    }
  });
}

void TForm1::Button3Click(QObject*) {
  forms::RunCommand(Errors(kSimplifyCaption), [this] {
    const Formula& f = TranslatedFormula(true);
    // The simplified tree is kept apart from the page's formula, which stays the input of later
    // commands.
    SimplifiedFormula.reset();
    SimplifiedFormula = SimplifyBySettings(f);
    Edit2->SetText(FormulaToString(*SimplifiedFormula));
  });
}

void TForm1::Button4Click(QObject*) {
  // Both kinds of failure get the same caption here, so Errors is not used.
  forms::RunCommand({kChangeCaption, kChangeCaption}, [this] {
    if (!FunctionPageParameters) throw AException(kNoParameterText);
    const int row = ListBox1->ItemIndex();
    if (row < 0) throw AException("Выберите параметр");
    // The row indexes the parameter list directly below, so it is checked against that list and
    // not just against the box.
    if (row >= static_cast<int>(FunctionPageParameters->size())) throw AException(kNoParameterText);
    if (!Form7) return;
    Form7->Open();
    const char32_t letter = vx::FirstCodePoint(ListBox1->Item(row));
    // The window borrows the list and the value box; the page keeps ownership.
    Form7->Parameters = FunctionPageParameters;
    Form7->ValueList = ListBox2;
    Form7->Index = row;
    Form7->Letter = letter;
    Form7->SetCaption("Изменить значение \"" + Letter(letter) + "\"");
    // The fields show the value exactly, so that "OK" without an edit
    // keeps it.
    const Paramether& value = (*FunctionPageParameters)[static_cast<std::size_t>(row)].value;
    // An undefined value has no number to show, so the fields are not filled.
    if (value.Kind() == Paramether::Undefined) return;
    const bool complex = value.Kind() == Paramether::Complex;
    // Item 0 is real and item 1 complex. The handler is called before the texts are set, so they
    // are written last.
    Form7->RadioGroup1->SetItemIndex(complex ? 1 : 0);
    Form7->RadioGroup1Click(Form7->RadioGroup1);
    const std::complex<double> z = value.ComplexValue();
    Form7->Edit1->SetText(RoundTripText(z.real(), vx::DecimalSeparator));
    if (complex) Form7->Edit2->SetText(RoundTripText(z.imag(), vx::DecimalSeparator));
  });
}

void TForm1::Button6Click(QObject*) {
  if (!Form8) return;
  // Opened before anything is checked, so the window appears even when there is no formula to
  // draw.
  Form8->Open();
  forms::RunCommand(Errors(kTranslateCaption), [this] {
    if (!FunctionPageFormula) return;
    // The field as it now reads, not the translated formula.
    Form8->GraphFormula.reset();
    std::string text = Edit1->Text();
    auto formula = std::make_unique<Formula>();
    ParseFormula(*formula, text);
    // The graph gets its own parsed tree, so a later translation on the page does not free the one
    // being drawn.
    Form8->GraphFormula = std::move(formula);
    Form8->Edit1->SetText(Edit1->Text());
    // The first listed parameter becomes the graph's variable; 0 stands for an expression without
    // parameters.
    Form8->Variable = ListBox1->Count() > 0 ? vx::FirstCodePoint(ListBox1->Item(0)) : 0;
    Form8->Button1Click(Form8);
  });
}

void TForm1::Button144Click(QObject*) {
  if (Form29) Form29->Open();
}

void TForm1::ListBox1Click(QObject*) { ListBox2->SetItemIndex(ListBox1->ItemIndex()); }

// Commands read the selected row from ListBox1 alone, so a click on a value must select its name
// too.
void TForm1::ListBox2Click(QObject*) { ListBox1->SetItemIndex(ListBox2->ItemIndex()); }
