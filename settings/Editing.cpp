#include "settings/Editing.h"

#include <algorithm>
#include <complex>

#include <QResizeEvent>
#include <QVBoxLayout>

#include "platform/AException.h"
#include "engine/Tables.h"
#include "engine/Text.h"
#include "forms/Application.h"
#include "forms/Dialogs.h"
#include "platform/Utf8.h"
#include "settings/AddDef.h"
#include "settings/Btns.h"
#include "settings/ChCnst.h"
#include "settings/ChFun.h"
#include "settings/UserDefinitions.h"

TForm4* Form4 = nullptr;

namespace {

constexpr int kMinWidth = 394;
constexpr int kMinHeight = 212;
constexpr int kListTop = 18;
constexpr int kTabBarHeight = 30;
constexpr int kNameListWidth = 89;
constexpr int kButtonHeight = 25;
constexpr const char* kDeleteQuestionCaption = "Запрос перед удалением";

// Runs a command whose AException is shown under `caption`; anything else
// passes on to the application's report.
template <class Command>
void Guarded(const char* caption, Command command) {
  try {
    command();
  } catch (const AException& e) {
    forms::Dialogs().Error(e.message, caption);
  }
}

forms::ListBox* NewList(QWidget* page) { return new forms::ListBox(page); }

forms::Button* NewButton(const char* caption, QWidget* page) {
  auto* button = new forms::Button(caption, page);
  button->resize(75, kButtonHeight);
  return button;
}

// The command row of a page: "Добавить" (the page's default button),
// "Удалить", "Изменить", "Закрыть".
void NewPageButtons(QWidget* page, forms::Button*& add, forms::Button*& remove,
                    forms::Button*& change, forms::Button*& close) {
  add = NewButton("Добавить", page);
  remove = NewButton("Удалить", page);
  change = NewButton("Изменить", page);
  close = NewButton("Закрыть", page);
  add->setDefault(true);
}

// Shows a window and gives it the focus.
void ShowAndFocus(QWidget* window) {
  window->show();
  window->raise();
  window->activateWindow();
}

// Clears, after a yes to the question for each key bound to the entry,
// that key's binding and applies the bindings to the keys. False when a
// question was answered no (bindings cleared before it stay cleared).
template <class Bound>
bool ReleaseKeys(forms::ListBox* bindings, Bound bound, const char* question,
                 const char* caption) {
  if (!Form19 || !bindings) return true;
  for (int k = 0; k < bindings->Count(); ++k) {
    if (!bound(bindings->Item(k))) continue;
    if (!forms::Dialogs().Question(question, caption)) return false;
    Form19->Button7->setEnabled(true);
    bindings->SetItem(k, "");
    Form19->Button7Click(Form19->Button7);
  }
  return true;
}

// What deleting an entry of one page says.
struct DeleteTexts {
  const char* caption;        // of the error box
  const char* noChoice;       // no row chosen
  const char* builtin;        // a built-in row chosen
  const char* question;       // the confirmation
  const char* boundQuestion;  // the confirmation for each key bound to the entry
};

// Deletes the user entry chosen in `names` after a yes to the question and
// to the question for each key of the function-keys window's `bindings`
// bound to it (ReleaseKeys); built-in rows cannot be deleted. `key` gives
// the entry's name from a line of `names` or of the bindings; `remove`
// deletes the entry of that name and refreshes the lists.
template <class Key, class Remove>
void DeleteChosen(forms::ListBox* names, int builtinCount, forms::ListBox* TForm19::*bindings,
                  const DeleteTexts& texts, Key key, Remove remove) {
  Guarded(texts.caption, [&] {
    const int row = names->ItemIndex();
    if (row < 0) throw AException(texts.noChoice);
    if (row < builtinCount) throw AException(texts.builtin);
    const auto name = key(names->Item(row));
    if (!forms::Dialogs().Question(texts.question, kDeleteQuestionCaption)) return;
    if (!ReleaseKeys(
            Form19 ? Form19->*bindings : nullptr,
            [&](const std::string& binding) { return key(binding) == name; },
            texts.boundQuestion, kDeleteQuestionCaption))
      return;
    remove(name);
  });
}

}  // namespace

// ==================================================================== refresh

void FillFunctionLists() {
  if (!FunctionNames || !DerivativeTemplates || !DefinitionFormulas) return;
  if (Form4) {
    Form4->ListBox3->Clear();
    Form4->ListBox4->Clear();
    Form4->ListBox5->Clear();
  }
  if (Form19) Form19->ListBox1->Clear();
  for (std::size_t i = 0; i < FunctionNames->size(); ++i) {
    const std::string& name = (*FunctionNames)[i];
    if (Form4) {
      Form4->ListBox3->AddItem(name);
      Form4->ListBox4->AddItem(FormulaToString((*DerivativeTemplates)[i]));
      Form4->ListBox5->AddItem(FormulaToString((*DefinitionFormulas)[i]));
    }
    if (Form19) Form19->ListBox1->AddItem(name);
  }
}

void FillConstantLists() {
  if (!ConstantNames || !ConstantValues) return;
  if (Form4) {
    Form4->ListBox1->Clear();
    Form4->ListBox2->Clear();
    Form4->ListBox6->Clear();
  }
  if (Form19) Form19->ListBox6->Clear();
  for (std::size_t i = 0; i < ConstantNames->size(); ++i) {
    const std::string name = vx::CodePointToUtf8((*ConstantNames)[i]);
    const Paramether& value = (*ConstantValues)[i];
    const bool real = value.Kind() == Paramether::Real;
    if (Form4) {
      Form4->ListBox1->AddItem(name);
      Form4->ListBox2->AddItem(ParametherToText(value));
      Form4->ListBox6->AddItem(real ? "Вещественная" : "Комплексная");
    }
    // A complex constant cannot be bound to a calculator key.
    if (Form19 && real) Form19->ListBox6->AddItem(name);
  }
}

// ==================================================================== construction

TForm4::TForm4(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Редактирование эагруженных объектов");
  BuildControls();
  setMinimumSize(kMinWidth, kMinHeight);
  resize(kMinWidth, kMinHeight);
  FormResize(this);
}

void TForm4::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PageControl1 = new forms::PageControl;
  layout->addWidget(PageControl1);
  TabSheet1 = PageControl1->AddPage("Функции");
  TabSheet2 = PageControl1->AddPage("Числовые константы");

  Label1 = new forms::Label("Имя", TabSheet1);
  Label2 = new forms::Label("Производная", TabSheet1);
  Label3 = new forms::Label("Вычисление", TabSheet1);
  ListBox3 = NewList(TabSheet1);
  ListBox4 = NewList(TabSheet1);
  ListBox5 = NewList(TabSheet1);
  NewPageButtons(TabSheet1, Button4, Button5, Button6, Button7);

  Label4 = new forms::Label("Имя", TabSheet2);
  Label5 = new forms::Label("Значение", TabSheet2);
  Label6 = new forms::Label("Тип", TabSheet2);
  ListBox1 = NewList(TabSheet2);
  ListBox2 = NewList(TabSheet2);
  ListBox6 = NewList(TabSheet2);
  NewPageButtons(TabSheet2, Button2, Button3, Button1, Button8);

  auto click = [this](forms::Button* button, void (TForm4::*handler)(QObject*)) {
    connect(button, &QPushButton::clicked, this, [this, button, handler] { (this->*handler)(button); });
  };
  click(Button1, &TForm4::Button1Click);
  click(Button2, &TForm4::Button2Click);
  click(Button3, &TForm4::Button3Click);
  click(Button4, &TForm4::Button4Click);
  click(Button5, &TForm4::Button5Click);
  click(Button6, &TForm4::Button6Click);
  click(Button7, &TForm4::Button8Click);
  click(Button8, &TForm4::Button8Click);

  auto rows = [this](forms::ListBox* list, void (TForm4::*handler)(QObject*),
                     void (TForm4::*open)(QObject*)) {
    connect(list, &QListWidget::currentRowChanged, this,
            [this, list, handler] { (this->*handler)(list); });
    connect(list, &forms::ListBox::DoubleClick, this, [this, list, open] { (this->*open)(list); });
  };
  rows(ListBox3, &TForm4::ListBox3Click, &TForm4::Button6Click);
  rows(ListBox4, &TForm4::ListBox4Click, &TForm4::Button6Click);
  rows(ListBox5, &TForm4::ListBox5Click, &TForm4::Button6Click);
  rows(ListBox1, &TForm4::ListBox1Click, &TForm4::Button1Click);
  rows(ListBox2, &TForm4::ListBox2Click, &TForm4::Button1Click);
  rows(ListBox6, &TForm4::ListBox6Click, &TForm4::Button1Click);

  connect(this, &forms::Form::Shown, this, [this] { FormShow(this); });
  connect(this, &forms::Form::Hidden, this, [this] { FormHide(this); });
}

void TForm4::resizeEvent(QResizeEvent* event) {
  forms::Form::resizeEvent(event);
  FormResize(this);
}

// The middle list takes 121/394 of the window's width and the right one as
// much again; the lists fill the page down to the buttons.
void TForm4::FormResize(QObject*) {
  const int w = Width();
  // The page is the window less its tab bar.
  const int listHeight = std::max(20, Height() - kTabBarHeight - kListTop - kButtonHeight - 12);
  const int buttonsTop = kListTop + listHeight + 6;
  auto place = [&](forms::Label* l1, forms::Label* l2, forms::Label* l3, forms::ListBox* a,
                   forms::ListBox* b, forms::ListBox* c, forms::Button* const(&buttons)[4]) {
    a->setGeometry(4, kListTop, kNameListWidth, listHeight);
    b->setGeometry(a->x() + a->width() + 7, kListTop, w * 121 / 394, listHeight);
    c->setGeometry(b->x() + b->width() + 7, kListTop, b->width(), listHeight);
    l1->move(a->x(), 2);
    l2->move(b->x(), 2);
    l3->move(c->x(), 2);
    for (int i = 0; i < 4; ++i) buttons[i]->move(4 + i * 80, buttonsTop);
  };
  forms::Button* const functionButtons[4] = {Button4, Button5, Button6, Button7};
  forms::Button* const constantButtons[4] = {Button2, Button3, Button1, Button8};
  place(Label1, Label2, Label3, ListBox3, ListBox4, ListBox5, functionButtons);
  place(Label4, Label5, Label6, ListBox1, ListBox2, ListBox6, constantButtons);
}

// ==================================================================== show, hide, rows

void TForm4::FormShow(QObject*) {
  FillFunctionLists();
  FillConstantLists();
}

void TForm4::FormHide(QObject*) {
  if (Form3) Form3->hide();
  if (Form5) Form5->hide();
  if (Form6) Form6->hide();
}

void TForm4::SelectRow(forms::ListBox* from, forms::ListBox* a, forms::ListBox* b) {
  if (syncing_) return;
  syncing_ = true;
  const int row = from->ItemIndex();
  a->SetItemIndex(row);
  b->SetItemIndex(row);
  syncing_ = false;
}

void TForm4::ListBox3Click(QObject*) { SelectRow(ListBox3, ListBox4, ListBox5); }
void TForm4::ListBox4Click(QObject*) { SelectRow(ListBox4, ListBox3, ListBox5); }
void TForm4::ListBox5Click(QObject*) { SelectRow(ListBox5, ListBox3, ListBox4); }
void TForm4::ListBox1Click(QObject*) { SelectRow(ListBox1, ListBox2, ListBox6); }
void TForm4::ListBox2Click(QObject*) { SelectRow(ListBox2, ListBox1, ListBox6); }
void TForm4::ListBox6Click(QObject*) { SelectRow(ListBox6, ListBox1, ListBox2); }

// ==================================================================== commands

void TForm4::Button4Click(QObject*) {
  if (!Form3) return;
  ShowAndFocus(Form3);
  Form3->PageControl1->SetActivePageIndex(TForm3::FunctionsPage);
}

void TForm4::Button2Click(QObject*) {
  if (!Form3) return;
  ShowAndFocus(Form3);
  Form3->PageControl1->SetActivePageIndex(TForm3::ConstantsPage);
}

void TForm4::Button8Click(QObject*) { hide(); }

void TForm4::Button5Click(QObject*) {
  DeleteChosen(
      ListBox3, BuiltinFunctionCount, &TForm19::ListBox3,
      {"Ошибка при удалении функции", NoFunctionChosenText, "Нельзя удалять эту функцию",
       "Вы действительно хотите удалить эту функцию?",
       "Данная функция входит в состав функциональных кнопок. Вы действительно хотите "
       "удалить эту функцию?"},
      [](const std::string& text) { return text; },
      [](const std::string& name) {
        userdefs::RemoveUserFunction(userdefs::FindUserFunction(name));
        FillFunctionLists();
      });
}

void TForm4::Button3Click(QObject*) {
  DeleteChosen(
      ListBox1, BuiltinConstantCount, &TForm19::ListBox4,
      {"Ошибка при удалении константы", NoConstantChosenText, "Нельзя удалять эту константу",
       "Вы действительно хотите удалить эту константу?",
       "Данная константа входит в состав функциональных кнопок. Вы действительно хотите "
       "удалить эту константу?"},
      [](const std::string& text) { return vx::FirstCodePoint(text); },
      [](char32_t name) {
        userdefs::RemoveUserConstant(userdefs::FindUserConstant(name));
        FillConstantLists();
      });
}

void TForm4::Button6Click(QObject*) {
  Guarded("Ошибка при изменении функции", [this] {
    const int row = ListBox3->ItemIndex();
    if (row < 0 || ListBox3->Item(row).empty()) throw AException(NoFunctionChosenText);
    if (row < BuiltinFunctionCount) throw AException("Нельзя изменять эту функцию");
    if (!Form5) return;
    const std::string name = ListBox3->Item(row);
    const int index = userdefs::FindUserFunction(name);
    if (index < 0) throw AException(NoFunctionChosenText);
    ShowAndFocus(Form5);
    Form5->FunctionIndex = index;
    // The stored text, so that "OK" without an edit changes nothing.
    const auto i = static_cast<std::size_t>(index);
    Form5->Edit1->SetText(userdefs::StoredFormula((*DerivativeTemplates)[i]));
    Form5->Edit2->SetText(userdefs::StoredFormula((*DefinitionFormulas)[i]));
    Form5->FunctionName = name;
    Form5->SetCaption(Form5->Caption() + " \"" + name + "\"");
  });
}

void TForm4::Button1Click(QObject*) {
  forms::RunCommand({"Ошибка при изменении константы", forms::ReadLineCaption}, [this] {
    const int row = ListBox1->ItemIndex();
    if (row < 0 || ListBox1->Item(row).empty()) throw AException(NoConstantChosenText);
    if (row < BuiltinConstantCount) throw AException("Нельзя изменять эту константу");
    if (!Form6) return;
    const char32_t name = vx::FirstCodePoint(ListBox1->Item(row));
    const int index = userdefs::FindUserConstant(name);
    if (index < 0) throw AException(NoConstantChosenText);
    ShowAndFocus(Form6);
    Form6->ConstantIndex = index;
    Form6->ConstantName = name;
    Form6->SetCaption(Form6->Caption() + " \"" + vx::CodePointToUtf8(name) + "\"");
    const Paramether& value = (*ConstantValues)[static_cast<std::size_t>(index)];
    const std::complex<double> z = value.ComplexValue();
    const bool complex = value.Kind() == Paramether::Complex;
    Form6->RadioGroup1->SetItemIndex(complex ? 1 : 0);
    Form6->RadioGroup1Click(Form6->RadioGroup1);
    // The stored text, so that "ОК" without an edit changes nothing.
    Form6->Edit1->SetText(userdefs::StoredNumber(z.real()));
    if (complex) Form6->Edit2->SetText(userdefs::StoredNumber(z.imag()));
  });
}
