#include "settings/AddDef.h"

#include <algorithm>
#include <initializer_list>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Layouts.h"
#include "settings/Editing.h"
#include "settings/Properties.h"
#include "settings/UserDefinitions.h"

TForm3* Form3 = nullptr;

namespace {

// The window's least width and its fixed height, unless the layout needs
// more (a larger font).
constexpr int kWidth = 284;
constexpr int kHeight = 209;

userdefs::ForbiddenCheck Check() {
  userdefs::ForbiddenCheck check;
  if (Form2) {
    check.enabled = Form2->CheckForbidden;
    check.chars = Form2->ForbiddenChars;
  }
  return check;
}

// The gap between a field and the next caption: narrow, so that the pages
// fit the window's usual size.
constexpr int kFieldGap = 4;

}  // namespace

TForm3::TForm3(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Добавление объекта");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PageControl1 = new forms::PageControl(layout);
  BuildFunctionsPage();
  BuildConstantsPage();
  RadioGroup1Click(this);

  forms::OnClick(Button1, this, &TForm3::Button1Click);
  forms::OnClick(Button2, this, &TForm3::Button6Click);
  forms::OnClick(Button3, this, &TForm3::Button3Click);
  forms::OnClick(Button4, this, &TForm3::Button4Click);
  forms::OnClick(Button5, this, &TForm3::Button5Click);
  forms::OnClick(Button6, this, &TForm3::Button6Click);
  forms::OnClick(RadioGroup1, this, &TForm3::RadioGroup1Click);
  forms::OnHide(this, this, &TForm3::FormHide);

  // The height is fixed and the width can grow; both as the layout needs
  // them when a larger font does not fit the usual size.
  const QSize needed = minimumSizeHint();
  const int width = std::max(kWidth, needed.width());
  setMinimumWidth(width);
  setFixedHeight(std::max(kHeight, needed.height()));
  resize(width, height());
}

void TForm3::BuildFunctionsPage() {
  TabSheet1 = PageControl1->AddPage("Функции");
  auto* page = forms::NarrowPage(TabSheet1);
  page->setSpacing(kFieldGap);
  Label1 = forms::AddCaptioned(page, "Имя функции", Edit1 = new forms::Edit);
  Label2 = forms::AddCaptioned(page, "Выражение производной", Edit2 = new forms::Edit);
  Label3 = forms::AddCaptioned(page, "Выражение для вычисления", Edit3 = new forms::Edit);
  page->addStretch();
  forms::AddButtonRow(page, {{"Добавить", &Button1},
                             {"Очистить", &Button3},
                             {"Отмена", &Button2, forms::ButtonRole::Cancel}});
}

void TForm3::BuildConstantsPage() {
  TabSheet2 = PageControl1->AddPage("Именованные константы");
  auto* page = forms::NarrowPage(TabSheet2);
  page->setSpacing(kFieldGap);
  auto* top = new QHBoxLayout;
  Label4 = forms::AddCaptioned(top, "Имя константы", Edit4 = new forms::Edit);
  Label4->setWordWrap(true);  // on two lines where the type needs the room
  RadioGroup1 = new forms::RadioGroup("Тип константы", {"Вещественное число", "Комплексное число"},
                                      top);
  RadioGroup1->SetItemIndex(0);
  top->setStretch(1, 1);
  page->addLayout(top);

  // The value's caption is "Значение" for a real constant, "Re" and "Im"
  // beside the two parts of a complex one; the two rows keep their place.
  auto* value = new QGridLayout;
  Edit5 = new forms::Edit;
  Edit6 = new forms::Edit;
  Label7 = forms::AddRow(value, 0, "Значение", Edit5);
  Label5 = new forms::Label("Re");
  value->addWidget(Label5, 0, 0);
  Label6 = forms::AddRow(value, 1, "Im", Edit6);
  for (QWidget* control : std::initializer_list<QWidget*>{Label5, Label6, Label7, Edit6})
    forms::KeepPlaceWhenHidden(control);
  page->addLayout(value);
  page->addStretch();
  forms::AddButtonRow(page, {{"Добавить", &Button4},
                             {"Очистить", &Button5},
                             {"Отмена", &Button6, forms::ButtonRole::Cancel}});
}

void TForm3::RadioGroup1Click(QObject*) {
  const bool complex = RadioGroup1->ItemIndex() == 1;
  Edit6->setVisible(complex);
  Label5->setVisible(complex);
  Label6->setVisible(complex);
  Label7->setVisible(!complex);
}

void TForm3::Button1Click(QObject*) {
  forms::RunCommand({"Ошибка при при добавлении функции", forms::ReadLineCaption}, [this] {
    userdefs::AddUserFunction(Edit1->Text(), Edit2->Text(), Edit3->Text(), Check());
    FillFunctionLists();
    Button6Click(this);
  });
}

void TForm3::Button4Click(QObject*) {
  forms::RunCommand({"Ошибка при при добавлении константы", forms::ReadLineCaption}, [this] {
    userdefs::AddUserConstant(Edit4->Text(), Edit5->Text(), Edit6->Text(),
                              RadioGroup1->ItemIndex() == 1);
    FillConstantLists();
    Button6Click(this);
  });
}

void TForm3::Button3Click(QObject*) {
  Edit1->clear();
  Edit2->clear();
  Edit3->clear();
}

void TForm3::Button5Click(QObject*) {
  Edit4->clear();
  Edit5->clear();
  Edit6->clear();
}

void TForm3::Button6Click(QObject*) {
  Button3Click(this);
  Button5Click(this);
  hide();
}

void TForm3::FormHide(QObject*) { Button6Click(this); }
