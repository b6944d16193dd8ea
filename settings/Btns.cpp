#include "settings/Btns.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Dialogs.h"
#include "forms/Layouts.h"
#include "platform/AException.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "settings/Editing.h"
#include "settings/ExitFiles.h"
#include "settings/KeyFiles.h"
#include "settings/Nonamed.h"
#include "settings/Properties.h"
#include "settings/UserDefinitions.h"

TForm19* Form19 = nullptr;

namespace {

constexpr const char* kUnnamedFile = "\\System\\Nonamed.pro";
constexpr const char* kDefaultUnnamedFile = "\\System\\Nonamedf.pro";
constexpr const char* kFunctionKeysFile = "\\System\\Buttons.pro";
constexpr const char* kConstantKeysFile = "\\System\\ConstBut.pro";

constexpr int kUnnamedPage = 2;

// The least size of the window, unless the layout needs more.
constexpr int kMinWidth = 393;
constexpr int kMinHeight = 354;
// The width of the groups of available functions and constants beside the
// binding panels, unless their captions need more.
constexpr int kGroupWidth = 140;

// A list of key numbers 1 .. count, fixed. It scrolls with the bindings
// beside it and has no scroll bar of its own to narrow it.
forms::ListBox* NewKeyNumbers(int count, forms::Place where) {
  auto* list = new forms::ListBox(where);
  for (int k = 1; k <= count; ++k) list->AddItem(std::to_string(k));
  list->setFixedWidth(36);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return list;
}

// A group of fixed width: kGroupWidth, or what its caption needs.
void FixGroupWidth(forms::GroupBox* group) {
  group->setFixedWidth(std::max(kGroupWidth, group->minimumSizeHint().width()));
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

// Writes the bindings of the list into their file, unless the file holds
// them already and KeepsUnchangedFile: a binding read with a byte that has
// no character in Windows-1251 would be written back renamed.
void WriteBindings(const std::string& path, forms::ListBox* list, int count) {
  const std::string text = keys::BindingsText(list->Items(), static_cast<std::size_t>(count));
  std::vector<std::string> stored;
  if (KeepsUnchangedFile(path, text) &&
      userdefs::ReadKeyBindings(path, count, stored) == userdefs::FileState::Read &&
      keys::BindingsText(stored, static_cast<std::size_t>(count)) == text)
    return;
  vx::WriteTextFile(path, text);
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
  exiting_ = true;
  try {
    FormDestroy(this);
  } catch (...) {
    forms::ReportFailure(std::current_exception());
  }
}

void TForm19::BuildControls() {
  auto* main = new QVBoxLayout(this);
  PageControl1 = new forms::PageControl(main);
  BuildFunctionsPage();
  BuildNamedConstantsPage();
  BuildUnnamedConstantsPage();
  forms::AddButtonRow(main, {{"OK", &Button5},
                             {"Отмена", &Button6, forms::ButtonRole::Cancel},
                             {"Применить", &Button7}});
  Button7->setEnabled(false);

  KeepLines(ListBox3, FunctionKeyCount);
  KeepLines(ListBox4, ConstantKeyCount);

  forms::OnClick(Button1, this, &TForm19::Button1Click);
  forms::OnClick(Button2, this, &TForm19::Button2Click);
  forms::OnClick(Button3, this, &TForm19::Button3Click);
  forms::OnClick(Button4, this, &TForm19::Button4Click);
  forms::OnClick(Button5, this, &TForm19::Button5Click);
  forms::OnClick(Button6, this, &TForm19::Button6Click);
  forms::OnClick(Button7, this, &TForm19::Button7Click);
  forms::OnClick(Button8, this, &TForm19::Button8Click);
  forms::OnClick(Button9, this, &TForm19::Button9Click);
  forms::OnClick(Button10, this, &TForm19::Button10Click);
  forms::OnClick(Button11, this, &TForm19::Button11Click);
  forms::OnClick(Button12, this, &TForm19::Button12Click);
  forms::OnClick(Button13, this, &TForm19::Button13Click);
  forms::OnClick(Button14, this, &TForm19::Button14Click);
  forms::OnClick(Button15, this, &TForm19::Button15Click);
  forms::OnClick(Button16, this, &TForm19::Button16Click);
  forms::OnClick(Button17, this, &TForm19::Button17Click);
  forms::OnClick(ListBox2, this, &TForm19::ListBox2Click);
  forms::OnClick(ListBox3, this, &TForm19::ListBox3Click);
  forms::OnClick(ListBox4, this, &TForm19::ListBox4Click);
  forms::OnClick(ListBox5, this, &TForm19::ListBox5Click);
  forms::OnClick(ListBox7, this, &TForm19::ListBox7Click);
  forms::OnClick(ListBox8, this, &TForm19::ListBox8Click);
  forms::OnDoubleClick(ListBox1, this, &TForm19::Button8Click);
  forms::OnDoubleClick(ListBox6, this, &TForm19::Button13Click);
  forms::OnDoubleClick(ListBox7, this, &TForm19::Button16Click);
  forms::OnDoubleClick(ListBox8, this, &TForm19::Button16Click);
  forms::OnShow(this, this, &TForm19::FormShow);
  forms::OnHide(this, this, &TForm19::FormHide);
  forms::OnShow(TabSheet3, this, &TForm19::TabSheet3Show);
  forms::OnHide(TabSheet3, this, &TForm19::TabSheet3Hide);
  // The unnamed-constants page is also shown with the window when it is the
  // active page (after FormShow).
  forms::OnShow(this, this, &TForm19::UnnamedPageWithWindow);

  forms::SetLeastSize(this, QSize(kMinWidth, kMinHeight));
}

// The available functions beside the binding panel of the function keys.
void TForm19::BuildFunctionsPage() {
  TabSheet1 = PageControl1->AddPage("Функции");
  auto* page = new QHBoxLayout(TabSheet1);
  GroupBox1 = new forms::GroupBox("Доступные функции", page);
  auto* available = new QVBoxLayout(GroupBox1);
  ListBox1 = new forms::ListBox(available);
  Button1 = new forms::Button("Связать", available);
  Button8 = new forms::Button("Выполнить", available);
  FixGroupWidth(GroupBox1);

  Panel1 = new forms::Panel(page);
  page->setStretch(1, 1);
  auto* keys = new QHBoxLayout;
  Panel1->SetContentLayout(keys);
  ListBox2 = NewKeyNumbers(FunctionKeyCount, keys);
  ListBox3 = new forms::ListBox(keys);
  keys->setStretch(1, 1);
  forms::ScrollTogether({ListBox2, ListBox3});
  auto* commands = new QVBoxLayout;
  Button4 = new forms::Button("Редактировать", commands);
  Button3 = new forms::Button("Очистить всё", commands);
  Button2 = new forms::Button("Удалить", commands);
  commands->addStretch();
  keys->addLayout(commands);
}

// The binding panel of the constant keys beside the available constants.
void TForm19::BuildNamedConstantsPage() {
  TabSheet2 = PageControl1->AddPage("Именованные константы");
  auto* page = new QHBoxLayout(TabSheet2);
  Panel2 = new forms::Panel(page);
  page->setStretch(0, 1);
  auto* keys = new QHBoxLayout;
  Panel2->SetContentLayout(keys);
  ListBox5 = NewKeyNumbers(ConstantKeyCount, keys);
  ListBox4 = new forms::ListBox(keys);
  keys->setStretch(1, 1);
  forms::ScrollTogether({ListBox5, ListBox4});
  auto* commands = new QVBoxLayout;
  Button9 = new forms::Button("Редактировать", commands);
  Button10 = new forms::Button("Очистить всё", commands);
  Button11 = new forms::Button("Удалить", commands);
  commands->addStretch();
  keys->addLayout(commands);

  GroupBox2 = new forms::GroupBox("Доступные константы", page);
  auto* available = new QVBoxLayout(GroupBox2);
  ListBox6 = new forms::ListBox(available);
  Button12 = new forms::Button("Связать", available);
  Button13 = new forms::Button("Вставить", available);
  FixGroupWidth(GroupBox2);
}

// The descriptions (two thirds of the width) beside their values (one
// third), the insert button and the editing panel below.
void TForm19::BuildUnnamedConstantsPage() {
  TabSheet3 = PageControl1->AddPage("Неименованные константы");
  auto* page = new QVBoxLayout(TabSheet3);
  auto* lists = new QHBoxLayout;
  auto* descriptions = new QVBoxLayout;
  Label1 = new forms::Label("Описание", descriptions);
  ListBox7 = new forms::ListBox(descriptions);
  auto* values = new QVBoxLayout;
  Label2 = new forms::Label("Значение", values);
  ListBox8 = new forms::ListBox(values);
  Label1->setBuddy(ListBox7);
  Label2->setBuddy(ListBox8);
  forms::ScrollTogether({ListBox7, ListBox8});
  lists->addLayout(descriptions, 2);
  lists->addLayout(values, 1);
  page->addLayout(lists, 1);

  auto* row = new QHBoxLayout;
  Button16 = new forms::Button("Вставить", row);
  row->addStretch();
  Panel3 = new forms::Panel(row);
  auto* editing = new QHBoxLayout;
  editing->setContentsMargins(0, 0, 0, 0);
  Panel3->SetContentLayout(editing);
  Button14 = new forms::Button("Добавить", editing);
  Button17 = new forms::Button("Изменить", editing);
  Button15 = new forms::Button("Удалить", editing);
  page->addLayout(row);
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
    // The delivered list read in place of Nonamed.pro says nothing of
    // what Nonamed.pro holds.
    const bool own = !UseDefaults;
    const std::string path =
        vx::ProgramPath(StartFolder, UseDefaults ? kDefaultUnnamedFile : kUnnamedFile);
    // Nonamed.pro is left as it is, and the lists as they were: what
    // they hold is what the session starts from.
    auto leftUnread = [&](const std::string& why) {
      if (!own) return;
      UnnamedConstantsRead = false;
      unnamedStored_ = keys::UnnamedConstantsText(ListBox7->Items(), ListBox8->Items());
      unnamedFailure_ = why;
    };
    vx::TextDamage damage = vx::TextDamage::None;
    const auto lines = vx::ReadTextLines(path, &damage, MaxListFileBytes);
    if (damage != vx::TextDamage::None) {
      const std::string why = vx::DamagedFileText("Файл неименованных констант", path, damage,
                                                  MaxListFileBytes);
      leftUnread(why);
      throw AException(why);
    }
    if (!lines) {
      const std::string why = "Не удаётся открыть файл неименованных констант.";
      // Created empty only when missing: a file that exists but cannot be
      // read (a FIFO, a link to nothing) is left alone.
      if (vx::NothingAtPath(path)) {
        vx::WriteTextFile(path, "");
        if (own) {
          UnnamedConstantsRead = true;
          unnamedStored_.clear();
        }
      } else if (!UnnamedConstantsRead) {
        leftUnread(why);
      }
      throw AException(why);
    }
    const keys::UnnamedConstants list = keys::ParseUnnamedConstants(*lines);
    ListBox7->SetItems(list.descriptions);
    ListBox8->SetItems(list.values);
    if (own) unnamedStored_ = keys::UnnamedConstantsText(ListBox7->Items(), ListBox8->Items());
    UseDefaults = false;
    UnnamedConstantsRead = true;
  });
}

void TForm19::FormDestroy(QObject*) {
  forms::RunCommand({WriteFileCaption, ""}, [this] {
    // The unnamed constants are the user's data: at exit a file that cannot
    // take what the session changed is said, and a file that was not read
    // keeps what the session changed beside it. The saves of a show or a
    // hide pass a failure over, as the exit repeats them; so do the key
    // bindings, which hold no data (names put on keys, whose functions and
    // constants have files of their own). At a show and a hide as at exit,
    // a file whose content did not change keeps its bytes where a write
    // would lose one (KeepsUnchangedFile).
    const std::string unnamed = vx::ProgramPath(StartFolder, kUnnamedFile);
    const std::string text = keys::UnnamedConstantsText(ListBox7->Items(), ListBox8->Items());
    if (exiting_) {
      SaveReadFileAtExit(
          unnamed, [&text] { return text; }, unnamedStored_, UnnamedConstantsRead,
          unnamedFailure_, "неименованные константы", NotSavedText(unnamed), WriteFileCaption);
    } else if (UnnamedConstantsRead) {
      const bool kept = text == unnamedStored_ && KeepsUnchangedFile(unnamed, text);
      if (!kept && vx::WriteTextFile(unnamed, text)) unnamedStored_ = text;
    }
    if (FunctionBindingsRead)
      WriteBindings(vx::ProgramPath(StartFolder, kFunctionKeysFile), ListBox3, FunctionKeyCount);
    if (ConstantBindingsRead)
      WriteBindings(vx::ProgramPath(StartFolder, kConstantKeysFile), ListBox4, ConstantKeyCount);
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
  if (Form4 != nullptr) Form4->Open(Form4->PageControl1, TForm4::FunctionsPage);
}

void TForm19::Button9Click(QObject*) {
  if (Form4 != nullptr) Form4->Open(Form4->PageControl1, TForm4::ConstantsPage);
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
  Form20->Open();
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
  Form20->Open();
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

void TForm19::UnnamedPageWithWindow(QObject*) {
  if (PageControl1->ActivePageIndex() == kUnnamedPage) TabSheet3Show(TabSheet3);
}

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
