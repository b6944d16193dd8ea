#include "settings/Editing.h"

#include <complex>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "engine/Tables.h"
#include "engine/Text.h"
#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Dialogs.h"
#include "forms/Layouts.h"
#include "platform/AException.h"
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
// The size the window opens at: a dozen rows, and values and derivatives
// of some twenty characters whole.
constexpr int kOpenWidth = 560;
constexpr int kOpenHeight = 330;
// The gap between two lists of a page.
constexpr int kListGap = 7;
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
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PageControl1 = new forms::PageControl(layout);
  BuildFunctionsPage();
  BuildConstantsPage();

  forms::OnClick(Button1, this, &TForm4::Button1Click);
  forms::OnClick(Button2, this, &TForm4::Button2Click);
  forms::OnClick(Button3, this, &TForm4::Button3Click);
  forms::OnClick(Button4, this, &TForm4::Button4Click);
  forms::OnClick(Button5, this, &TForm4::Button5Click);
  forms::OnClick(Button6, this, &TForm4::Button6Click);
  forms::OnClick(Button7, this, &TForm4::Button8Click);
  forms::OnClick(Button8, this, &TForm4::Button8Click);
  forms::OnClick(ListBox3, this, &TForm4::ListBox3Click);
  forms::OnClick(ListBox4, this, &TForm4::ListBox4Click);
  forms::OnClick(ListBox5, this, &TForm4::ListBox5Click);
  forms::OnClick(ListBox1, this, &TForm4::ListBox1Click);
  forms::OnClick(ListBox2, this, &TForm4::ListBox2Click);
  forms::OnClick(ListBox6, this, &TForm4::ListBox6Click);
  forms::OnDoubleClick(ListBox3, this, &TForm4::Button6Click);
  forms::OnDoubleClick(ListBox4, this, &TForm4::Button6Click);
  forms::OnDoubleClick(ListBox5, this, &TForm4::Button6Click);
  forms::OnDoubleClick(ListBox1, this, &TForm4::Button1Click);
  forms::OnDoubleClick(ListBox2, this, &TForm4::Button1Click);
  forms::OnDoubleClick(ListBox6, this, &TForm4::Button1Click);
  forms::OnShow(this, this, &TForm4::FormShow);
  forms::OnHide(this, this, &TForm4::FormHide);

  // The least size, or what the layout needs when a larger font does not
  // fit it.
  forms::SetLeastSize(this, QSize(kMinWidth, kMinHeight));
  resize(minimumSize().expandedTo(QSize(kOpenWidth, kOpenHeight)));
  FormResize(this);
}

void TForm4::BuildFunctionsPage() {
  TabSheet1 = PageControl1->AddPage("Функции");
  auto* page = forms::NarrowPage(TabSheet1);
  auto* lists = new QHBoxLayout;
  lists->setSpacing(kListGap);
  Label1 = forms::AddCaptioned(lists, "Имя", ListBox3 = new forms::ListBox);
  Label2 = forms::AddCaptioned(lists, "Производная", ListBox4 = new forms::ListBox);
  Label3 = forms::AddCaptioned(lists, "Вычисление", ListBox5 = new forms::ListBox);
  lists->setStretch(0, 1);  // the names take what the other two leave
  page->addLayout(lists, 1);
  forms::ScrollTogether({ListBox3, ListBox4, ListBox5});
  forms::AddButtonRow(page, {{"Добавить", &Button4},
                             {"Удалить", &Button5},
                             {"Изменить", &Button6},
                             {"Закрыть", &Button7, forms::ButtonRole::Cancel}});
}

void TForm4::BuildConstantsPage() {
  TabSheet2 = PageControl1->AddPage("Числовые константы");
  auto* page = forms::NarrowPage(TabSheet2);
  auto* lists = new QHBoxLayout;
  lists->setSpacing(kListGap);
  Label4 = forms::AddCaptioned(lists, "Имя", ListBox1 = new forms::ListBox);
  Label5 = forms::AddCaptioned(lists, "Значение", ListBox2 = new forms::ListBox);
  Label6 = forms::AddCaptioned(lists, "Тип", ListBox6 = new forms::ListBox);
  lists->setStretch(0, 1);
  page->addLayout(lists, 1);
  forms::ScrollTogether({ListBox1, ListBox2, ListBox6});
  forms::AddButtonRow(page, {{"Добавить", &Button2},
                             {"Удалить", &Button3},
                             {"Изменить", &Button1},
                             {"Закрыть", &Button8, forms::ButtonRole::Cancel}});
}

void TForm4::resizeEvent(QResizeEvent* event) {
  forms::Form::resizeEvent(event);
  FormResize(this);
}

// The middle and the right list of each page take 121/394 of the window's
// width each; the names take the rest.
void TForm4::FormResize(QObject*) {
  const int width = Width() * 121 / 394;
  for (forms::ListBox* list : {ListBox4, ListBox5, ListBox2, ListBox6}) list->setFixedWidth(width);
  // Laid out at once, not at the next turn of the event loop.
  for (QWidget* page : {TabSheet1, TabSheet2}) page->layout()->activate();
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
  if (Form3) Form3->Open(Form3->PageControl1, TForm3::FunctionsPage);
}

void TForm4::Button2Click(QObject*) {
  if (Form3) Form3->Open(Form3->PageControl1, TForm3::ConstantsPage);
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
    Form5->Open();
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
    Form6->Open();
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
