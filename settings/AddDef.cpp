#include "settings/AddDef.h"

#include <QResizeEvent>
#include <QVBoxLayout>

#include "forms/Application.h"
#include "settings/Editing.h"
#include "settings/Properties.h"
#include "settings/UserDefinitions.h"

TForm3* Form3 = nullptr;

namespace {

constexpr int kWidth = 284;
constexpr int kHeight = 209;

forms::Edit* NewEdit(QWidget* page, int x, int y) {
  auto* edit = new forms::Edit({}, page);
  edit->setGeometry(x, y, 200, 21);
  return edit;
}

forms::Label* NewLabel(const char* caption, QWidget* page, int x, int y) {
  auto* label = new forms::Label(caption, page);
  label->move(x, y);
  return label;
}

forms::Button* NewButton(const char* caption, QWidget* page, int x, int y) {
  auto* button = new forms::Button(caption, page);
  button->setGeometry(x, y, 75, 25);
  return button;
}

// A caption over a full-width edit, the caption at `y`.
void NewLabelledEdit(const char* caption, QWidget* page, int y, forms::Label*& label,
                     forms::Edit*& edit) {
  label = NewLabel(caption, page, 4, y);
  edit = NewEdit(page, 0, y + 16);
}

// The command row at the foot of a page: "Добавить" (the page's default
// button), "Очистить", "Отмена".
void NewPageButtons(QWidget* page, forms::Button*& add, forms::Button*& clear,
                    forms::Button*& cancel) {
  add = NewButton("Добавить", page, 4, 128);
  clear = NewButton("Очистить", page, 84, 128);
  cancel = NewButton("Отмена", page, 164, 128);
  add->setDefault(true);
}

userdefs::ForbiddenCheck Check() {
  userdefs::ForbiddenCheck check;
  if (Form2) {
    check.enabled = Form2->CheckForbidden;
    check.chars = Form2->ForbiddenChars;
  }
  return check;
}

}  // namespace

TForm3::TForm3(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Добавление объекта");
  BuildControls();
  setMinimumWidth(kWidth);
  setFixedHeight(kHeight);
  resize(kWidth, kHeight);
  FormResize(this);
}

void TForm3::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PageControl1 = new forms::PageControl;
  layout->addWidget(PageControl1);
  TabSheet1 = PageControl1->AddPage("Функции");
  TabSheet2 = PageControl1->AddPage("Именованные константы");

  NewLabelledEdit("Имя функции", TabSheet1, 2, Label1, Edit1);
  NewLabelledEdit("Выражение производной", TabSheet1, 42, Label2, Edit2);
  NewLabelledEdit("Выражение для вычисления", TabSheet1, 82, Label3, Edit3);
  NewPageButtons(TabSheet1, Button1, Button3, Button2);

  Label4 = NewLabel("Имя константы", TabSheet2, 4, 2);
  Edit4 = new forms::Edit({}, TabSheet2);
  Edit4->setGeometry(0, 18, 40, 21);
  RadioGroup1 = new forms::RadioGroup("Тип константы", {"Вещественное число", "Комплексное число"},
                                      TabSheet2);
  RadioGroup1->setGeometry(60, 0, 210, 62);
  RadioGroup1->SetItemIndex(0);
  Label5 = NewLabel("Re", TabSheet2, 4, 72);
  Edit5 = NewEdit(TabSheet2, 35, 68);
  Label6 = NewLabel("Im", TabSheet2, 4, 98);
  Edit6 = NewEdit(TabSheet2, 35, 94);
  NewPageButtons(TabSheet2, Button4, Button5, Button6);
  RadioGroup1Click(this);

  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button6Click(Button2); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(Button3); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(Button4); });
  connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(Button5); });
  connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(Button6); });
  connect(RadioGroup1, &forms::RadioGroup::Click, this, [this] { RadioGroup1Click(RadioGroup1); });
  connect(this, &forms::Form::Hidden, this, [this] { FormHide(this); });
}

void TForm3::resizeEvent(QResizeEvent* event) {
  forms::Form::resizeEvent(event);
  FormResize(this);
}

void TForm3::FormResize(QObject*) {
  for (forms::Edit* edit : {Edit1, Edit2, Edit3}) edit->resize(Width() - 8, edit->height());
  for (forms::Edit* edit : {Edit5, Edit6}) edit->resize(Width() - 43, edit->height());
}

void TForm3::RadioGroup1Click(QObject*) {
  const bool complex = RadioGroup1->ItemIndex() == 1;
  Edit6->setVisible(complex);
  Label5->setVisible(complex);
  Label6->setVisible(complex);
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
