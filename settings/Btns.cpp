#include "settings/Btns.h"

#include <filesystem>
#include <system_error>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/AException.h"
#include "forms/Application.h"
#include "forms/Dialogs.h"
#include "forms/Layouts.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "settings/Editing.h"
#include "settings/KeyFiles.h"
#include "settings/Nonamed.h"
#include "settings/Properties.h"

TForm19* Form19 = nullptr;

namespace {

constexpr const char* kUnnamedFile = "\\System\\Nonamed.pro";
constexpr const char* kDefaultUnnamedFile = "\\System\\Nonamedf.pro";
constexpr const char* kFunctionKeysFile = "\\System\\Buttons.pro";
constexpr const char* kConstantKeysFile = "\\System\\ConstBut.pro";

constexpr int kUnnamedPage = 2;

forms::Button* NewButton(const char* caption, QBoxLayout* layout) {
  auto* button = new forms::Button(caption);
  layout->addWidget(button);
  return button;
}

// A list of key numbers 1 .. count, fixed.
forms::ListBox* NewKeyNumbers(int count) {
  auto* list = new forms::ListBox;
  for (int k = 1; k <= count; ++k) list->AddItem(std::to_string(k));
  list->setFixedWidth(36);
  return list;
}

// The list holds exactly `count` lines: missing ones are added empty,
// extra ones dropped.
void KeepLines(forms::ListBox* list, int count) {
  while (list->Count() < count) list->AddItem("");
  while (list->Count() > count) delete list->takeItem(list->Count() - 1);
}

void DeleteLine(forms::ListBox* list, int index) {
  if (index >= 0 && index < list->Count()) delete list->takeItem(index);
}

// Opens the list window on one of its pages.
void ShowEditor(int page) {
  if (Form4 == nullptr) return;
  Form4->show();
  Form4->PageControl1->SetActivePageIndex(page);
  Form4->raise();
  Form4->activateWindow();
}

}  // namespace

// ==================================================================== construction

TForm19::TForm19(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Функциональные кнопки и константы");
  BuildControls();
  UseDefaults = Form2 != nullptr && Form2->LoadDefaultUnnamedConstants;
  FormCreate(this);
}

TForm19::~TForm19() {
  try {
    FormDestroy(this);
  } catch (...) {
    forms::ReportFailure(std::current_exception());
  }
}

void TForm19::BuildControls() {
  setMinimumSize(470, 354);
  resize(470, 354);
  auto* main = new QVBoxLayout(this);
  PageControl1 = new forms::PageControl;
  main->addWidget(PageControl1);
  TabSheet1 = PageControl1->AddPage("Функции");
  TabSheet2 = PageControl1->AddPage("Именованные константы");
  TabSheet3 = PageControl1->AddPage("Неименованные константы");

  // ---- "Функции": the available functions beside the binding panel.
  {
    auto* page = new QHBoxLayout(TabSheet1);
    GroupBox1 = new forms::GroupBox("Доступные функции");
    GroupBox1->setFixedWidth(140);
    auto* g = new QVBoxLayout(GroupBox1);
    ListBox1 = new forms::ListBox;
    g->addWidget(ListBox1);
    Button1 = NewButton("Связать", g);
    Button8 = NewButton("Выполнить", g);
    page->addWidget(GroupBox1);

    Panel1 = new forms::Panel;
    auto* p = new QHBoxLayout;
    Panel1->SetContentLayout(p);
    ListBox2 = NewKeyNumbers(FunctionKeyCount);
    ListBox3 = new forms::ListBox;
    p->addWidget(ListBox2);
    p->addWidget(ListBox3, 1);
    auto* b = new QVBoxLayout;
    Button4 = NewButton("Редактировать", b);
    Button3 = NewButton("Очистить всё", b);
    Button2 = NewButton("Удалить", b);
    b->addStretch();
    p->addLayout(b);
    page->addWidget(Panel1, 1);
  }

  // ---- "Именованные константы": the binding panel beside the constants.
  {
    auto* page = new QHBoxLayout(TabSheet2);
    Panel2 = new forms::Panel;
    auto* p = new QHBoxLayout;
    Panel2->SetContentLayout(p);
    ListBox5 = NewKeyNumbers(ConstantKeyCount);
    ListBox4 = new forms::ListBox;
    p->addWidget(ListBox5);
    p->addWidget(ListBox4, 1);
    auto* b = new QVBoxLayout;
    Button9 = NewButton("Редактировать", b);
    Button10 = NewButton("Очистить всё", b);
    Button11 = NewButton("Удалить", b);
    b->addStretch();
    p->addLayout(b);
    page->addWidget(Panel2, 1);

    GroupBox2 = new forms::GroupBox("Доступные константы");
    GroupBox2->setFixedWidth(140);
    auto* g = new QVBoxLayout(GroupBox2);
    ListBox6 = new forms::ListBox;
    g->addWidget(ListBox6);
    Button12 = NewButton("Связать", g);
    Button13 = NewButton("Вставить", g);
    page->addWidget(GroupBox2);
  }

  // ---- "Неименованные константы": descriptions two thirds, values one third.
  {
    auto* page = new QVBoxLayout(TabSheet3);
    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    Label1 = new forms::Label("Описание");
    ListBox7 = new forms::ListBox;
    left->addWidget(Label1);
    left->addWidget(ListBox7);
    auto* right = new QVBoxLayout;
    Label2 = new forms::Label("Значение");
    ListBox8 = new forms::ListBox;
    right->addWidget(Label2);
    right->addWidget(ListBox8);
    lists->addLayout(left, 2);
    lists->addLayout(right, 1);
    page->addLayout(lists, 1);

    auto* row = new QHBoxLayout;
    Button16 = NewButton("Вставить", row);
    row->addStretch();
    Panel3 = new forms::Panel;
    auto* p = new QHBoxLayout;
    Panel3->SetContentLayout(p);
    p->setContentsMargins(0, 0, 0, 0);
    Button14 = NewButton("Добавить", p);
    Button17 = NewButton("Изменить", p);
    Button15 = NewButton("Удалить", p);
    row->addWidget(Panel3);
    page->addLayout(row);
  }

  forms::AddButtonRow(main, {{"OK", &Button5}, {"Отмена", &Button6}, {"Применить", &Button7}});
  Button7->setEnabled(false);

  KeepLines(ListBox3, FunctionKeyCount);
  KeepLines(ListBox4, ConstantKeyCount);

  using Handler = void (TForm19::*)(QObject*);
  const std::pair<forms::Button*, Handler> clicks[] = {
      {Button1, &TForm19::Button1Click},   {Button2, &TForm19::Button2Click},
      {Button3, &TForm19::Button3Click},   {Button4, &TForm19::Button4Click},
      {Button5, &TForm19::Button5Click},   {Button6, &TForm19::Button6Click},
      {Button7, &TForm19::Button7Click},   {Button8, &TForm19::Button8Click},
      {Button9, &TForm19::Button9Click},   {Button10, &TForm19::Button10Click},
      {Button11, &TForm19::Button11Click}, {Button12, &TForm19::Button12Click},
      {Button13, &TForm19::Button13Click}, {Button14, &TForm19::Button14Click},
      {Button15, &TForm19::Button15Click}, {Button16, &TForm19::Button16Click},
      {Button17, &TForm19::Button17Click},
  };
  for (const auto& [button, handler] : clicks) {
    connect(button, &QPushButton::clicked, this, [this, button, handler] { (this->*handler)(button); });
  }
  const std::pair<forms::ListBox*, Handler> lineClicks[] = {
      {ListBox2, &TForm19::ListBox2Click}, {ListBox3, &TForm19::ListBox3Click},
      {ListBox4, &TForm19::ListBox4Click}, {ListBox5, &TForm19::ListBox5Click},
      {ListBox7, &TForm19::ListBox7Click}, {ListBox8, &TForm19::ListBox8Click},
  };
  for (const auto& [list, handler] : lineClicks) {
    connect(list, &QListWidget::currentRowChanged, this, [this, list, handler] { (this->*handler)(list); });
  }
  connect(ListBox1, &forms::ListBox::DoubleClick, this, [this] { Button8Click(ListBox1); });
  connect(ListBox6, &forms::ListBox::DoubleClick, this, [this] { Button13Click(ListBox6); });
  connect(ListBox7, &forms::ListBox::DoubleClick, this, [this] { Button16Click(ListBox7); });
  connect(ListBox8, &forms::ListBox::DoubleClick, this, [this] { Button16Click(ListBox8); });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
    const int previous = activePage_;
    activePage_ = index;
    if (previous == kUnnamedPage && index != kUnnamedPage) TabSheet3Hide(TabSheet3);
    if (index == kUnnamedPage && previous != kUnnamedPage) TabSheet3Show(TabSheet3);
  });
  connect(this, &forms::Form::Shown, this, [this] {
    FormShow(this);
    // The active page is shown together with the window.
    if (PageControl1->ActivePageIndex() == kUnnamedPage) TabSheet3Show(TabSheet3);
  });
  connect(this, &forms::Form::Hidden, this, [this] { FormHide(this); });
}

// ==================================================================== files

void TForm19::FormCreate(QObject*) {
  // The folder is fixed once: a later run (menu load, restore, cancel) may
  // come after a file dialog changed the current directory.
  if (StartFolder.empty()) {
    StartFolder = Form2 != nullptr && !Form2->BaseDir.empty() ? Form2->BaseDir
                                                               : vx::CurrentDirectory();
  }
  forms::RunCommand({"Ошибка при создании функциональных кнопок", ""}, [this] {
    const std::string path =
        vx::ProgramPath(StartFolder, UseDefaults ? kDefaultUnnamedFile : kUnnamedFile);
    const auto lines = vx::ReadTextLines(path);
    if (!lines) {
      // Created empty only when missing: a file that exists but cannot be
      // read is left alone.
      std::error_code error;
      if (!std::filesystem::exists(path, error)) vx::WriteTextFile(path, "");
      throw AException("Не удаётся открыть файл неименованных констант.");
    }
    const keys::UnnamedConstants list = keys::ParseUnnamedConstants(*lines);
    ListBox7->SetItems(list.descriptions);
    ListBox8->SetItems(list.values);
    UseDefaults = false;
  });
}

void TForm19::FormDestroy(QObject*) {
  forms::RunCommand({"Ошибка при записи файла", ""}, [this] {
    // A file that cannot be written is silently left as it was.
    vx::WriteTextFile(vx::ProgramPath(StartFolder, kUnnamedFile),
                      keys::UnnamedConstantsText(ListBox7->Items(), ListBox8->Items()));
    if (FunctionBindingsRead) {
      vx::WriteTextFile(vx::ProgramPath(StartFolder, kFunctionKeysFile),
                        keys::BindingsText(ListBox3->Items(), FunctionKeyCount));
    }
    if (ConstantBindingsRead) {
      vx::WriteTextFile(vx::ProgramPath(StartFolder, kConstantKeysFile),
                        keys::BindingsText(ListBox4->Items(), ConstantKeyCount));
    }
  });
}

// ==================================================================== show, hide, apply

void TForm19::FormShow(QObject*) {
  FormDestroy(this);
  forms::RunCommand({"Ошибка при открытии окна", ""}, [this] {
    // The key lists show the keys' captions; before the main window hands
    // its keys over, the lists keep the bindings read at start-up.
    KeepLines(ListBox3, FunctionKeyCount);
    for (int k = 0; k < FunctionKeyCount; ++k) {
      if (FunctionKeys[k] != nullptr) ListBox3->SetItem(k, FunctionKeys[k]->Caption());
    }
    KeepLines(ListBox4, ConstantKeyCount);
    for (int k = 0; k < ConstantKeyCount; ++k) {
      if (ConstantKeys[k] != nullptr) ListBox4->SetItem(k, ConstantKeys[k]->Caption());
    }
    Button7->setEnabled(false);
    FillFunctionLists();
    FillConstantLists();
    Shown = true;
  });
}

void TForm19::FormHide(QObject*) {
  FormShow(this);
  for (QWidget* control : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(Button1),
                           static_cast<QWidget*>(Panel2), static_cast<QWidget*>(Button12),
                           static_cast<QWidget*>(Panel3), static_cast<QWidget*>(Button5),
                           static_cast<QWidget*>(Button6), static_cast<QWidget*>(Button7)}) {
    control->setVisible(true);
  }
  Shown = false;
  if (Form20 != nullptr) Form20->hide();
}

void TForm19::Button7Click(QObject*) {
  for (int k = 0; k < FunctionKeyCount; ++k) {
    if (FunctionKeys[k] != nullptr) FunctionKeys[k]->SetCaption(ListBox3->Item(k));
  }
  for (int k = 0; k < ConstantKeyCount; ++k) {
    if (ConstantKeys[k] != nullptr) ConstantKeys[k]->SetCaption(ListBox4->Item(k));
  }
  Button7->setEnabled(false);
}

void TForm19::Button5Click(QObject*) {
  Button7Click(Button5);
  hide();
}

void TForm19::Button6Click(QObject*) {
  forms::RunCommand({"Ошибка при отмене изменений", ""}, [this] {
    ListBox7->Clear();
    ListBox8->Clear();
    FormCreate(Button6);
    FormShow(Button6);
    hide();
  });
}

// ==================================================================== key bindings

void TForm19::Button1Click(QObject*) {
  const int key = ListBox3->ItemIndex();
  const int name = ListBox1->ItemIndex();
  if (key < 0 || name < 0) return;
  ListBox3->SetItem(key, ListBox1->Item(name));
  Button7->setEnabled(true);
}

void TForm19::Button12Click(QObject*) {
  const int key = ListBox4->ItemIndex();
  const int name = ListBox6->ItemIndex();
  if (key < 0 || name < 0) return;
  ListBox4->SetItem(key, ListBox6->Item(name));
  Button7->setEnabled(true);
}

void TForm19::Button2Click(QObject*) {
  const int key = ListBox3->ItemIndex();
  if (key < 0) return;
  ListBox3->SetItem(key, "");
  Button7->setEnabled(true);
}

void TForm19::Button11Click(QObject*) {
  const int key = ListBox4->ItemIndex();
  if (key < 0) return;
  ListBox4->SetItem(key, "");
  Button7->setEnabled(true);
}

void TForm19::Button3Click(QObject*) {
  for (int k = 0; k < ListBox3->Count(); ++k) ListBox3->SetItem(k, "");
  Button7->setEnabled(true);
}

void TForm19::Button10Click(QObject*) {
  for (int k = 0; k < ListBox4->Count(); ++k) ListBox4->SetItem(k, "");
  Button7->setEnabled(true);
}

void TForm19::Button4Click(QObject*) {
  ShowEditor(TForm4::FunctionsPage);
}

void TForm19::Button9Click(QObject*) {
  ShowEditor(TForm4::ConstantsPage);
}

// ==================================================================== running and inserting

void TForm19::Button8Click(QObject*) {
  const int index = ListBox1->ItemIndex();
  if (index < 0) return;
  const std::string name = ListBox1->Item(index);
  if (name.empty()) return;
  if (OnApplyFunction) OnApplyFunction(name, false);
  hide();
}

void TForm19::Button13Click(QObject*) {
  const int index = ListBox6->ItemIndex();
  if (index < 0) return;
  const std::string letter = ListBox6->Item(index);
  if (letter.empty()) return;
  if (OnInsertValue) OnInsertValue(letter, false);
  hide();
}

void TForm19::Button16Click(QObject*) {
  const int index = ListBox8->ItemIndex();
  if (index < 0) return;
  const std::string value = ListBox8->Item(index);
  if (value.empty()) return;
  if (OnInsertValue) OnInsertValue(value, true);
  hide();
}

// ==================================================================== unnamed constants

void TForm19::Button14Click(QObject*) {
  if (Form20 == nullptr) return;
  Button7->setEnabled(true);
  Form20->SetCaption("Добавить");
  Form20->AddMode = true;
  Form20->show();
  Form20->activateWindow();
  Form20->Edit1->setFocus();
}

void TForm19::Button17Click(QObject*) {
  const int index = ListBox7->ItemIndex();
  if (index < 0 || Form20 == nullptr) return;
  Button7->setEnabled(true);
  Form20->SetCaption("Изменить");
  Form20->AddMode = false;
  const std::string description = ListBox7->Item(index);
  // The value of the same line; a line without one gives an empty value.
  const std::string value = ListBox8->Item(index);
  Form20->Edit1->SetText(description);
  Form20->Edit2->SetText(value);
  Form20->SetChangedLine(index, description, value);
  Form20->show();
  Form20->activateWindow();
  Form20->Edit1->setFocus();
}

void TForm19::Button15Click(QObject*) {
  const int index = ListBox7->ItemIndex() >= 0 ? ListBox7->ItemIndex() : ListBox8->ItemIndex();
  if (index < 0) return;
  if (!forms::Dialogs().Question("Вы действительно хотите удалить эту константу?",
                                 "Запрос перед удалением")) {
    return;
  }
  Button7->setEnabled(true);
  syncing_ = true;
  DeleteLine(ListBox7, index);
  DeleteLine(ListBox8, index);
  syncing_ = false;
  ListBox8->SetItemIndex(ListBox7->ItemIndex());
}

// ==================================================================== partner lines and pages

void TForm19::SelectPartner(forms::ListBox* from, forms::ListBox* to) {
  if (syncing_) return;
  syncing_ = true;
  to->SetItemIndex(from->ItemIndex());
  syncing_ = false;
}

void TForm19::ListBox2Click(QObject*) { SelectPartner(ListBox2, ListBox3); }
void TForm19::ListBox3Click(QObject*) { SelectPartner(ListBox3, ListBox2); }
void TForm19::ListBox4Click(QObject*) { SelectPartner(ListBox4, ListBox5); }
void TForm19::ListBox5Click(QObject*) { SelectPartner(ListBox5, ListBox4); }
void TForm19::ListBox7Click(QObject*) { SelectPartner(ListBox7, ListBox8); }
void TForm19::ListBox8Click(QObject*) { SelectPartner(ListBox8, ListBox7); }

void TForm19::TabSheet3Show(QObject*) {
  // Changes of the unnamed constants take effect at once: OK, cancel and
  // apply do not concern this page.
  if (!Shown) return;
  Button5->setVisible(false);
  Button6->setVisible(false);
  Button7->setVisible(false);
}

void TForm19::TabSheet3Hide(QObject*) {
  Button5->setVisible(true);
  Button6->setVisible(true);
  Button7->setVisible(true);
}
