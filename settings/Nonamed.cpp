/*
 * Takes a description and a value in a small window and puts them, as one pair, on the same line
 * of two parallel list boxes of Form19. AddMode, and SetChangedLine for a change, have to be set
 * before OK is pressed; Button1Click then checks the texts and either appends a pair or replaces
 * the remembered one. A refused entry leaves the window open with the typed texts still in it.
 */
#include "settings/Nonamed.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "forms/Bind.h"
#include "forms/Dialogs.h"
#include "forms/Layouts.h"
#include "settings/Btns.h"
#include "settings/UserDefinitions.h"

TForm20* Form20 = nullptr;

TForm20::TForm20(QWidget* Owner)
    : forms::Form(Owner, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                             Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint) {
  SetCaption("Добавить");
  auto* main = new QVBoxLayout(this);
  main->setSizeConstraint(QLayout::SetFixedSize);
  auto* grid = new QGridLayout;
  Edit1 = new forms::Edit;
  Edit1->setMinimumWidth(240);
  Edit2 = new forms::Edit;
  Label1 = forms::AddRow(grid, 0, "Описание", Edit1);
  Label2 = forms::AddRow(grid, 1, "Значение", Edit2);
  main->addLayout(grid);
  forms::AddButtonRow(main,
                      {{"OK", &Button1}, {"Отмена", &Button2, forms::ButtonRole::Cancel}});

  forms::OnClick(Button1, this, &TForm20::Button1Click);
  forms::OnClick(Button2, this, &TForm20::Button2Click);
}

void TForm20::SetChangedLine(int index, const std::string& description, const std::string& value) {
  changedIndex_ = index;
  changedDescription_ = description;
  changedValue_ = value;
}

void TForm20::Button1Click(QObject*) {
  const std::string description = Edit1->Text();
  const std::string value = Edit2->Text();
  // The value is required, while an empty description passes. Both texts are checked before either
  // list is touched.
  if (value.empty()) {
    forms::Dialogs().Notice("Константа должна иметь какое-либо значение");
    return;
  }
  // Both texts are stored as typed in a CP1251 file.
  std::string refusal = userdefs::UnstorableText("Описание", description);
  if (refusal.empty()) refusal = userdefs::UnstorableText("Значение", value);
  if (!refusal.empty()) {
    forms::Dialogs().Notice(refusal);
    return;
  }
  if (Form19 == nullptr) return;
  forms::ListBox* descriptions = Form19->ListBox7;
  forms::ListBox* values = Form19->ListBox8;
  if (AddMode) {
    // Duplicates are found by the exact value text alone, so two constants may share a
    // description.
    for (int i = 0; i < values->Count(); ++i) {
      if (values->Item(i) == value) {
        forms::Dialogs().Notice("Константа с таким значением уже присутствует в списке");
        return;
      }
    }
    // A description without a value gets an empty one first, so that the
    // new pair stays on one line of both lists.
    while (values->Count() < descriptions->Count()) values->AddItem("");
    while (descriptions->Count() < values->Count()) descriptions->AddItem("");
    // With 3 descriptions and 2 values, the padding adds one empty value and the new pair lands at
    // index 3 of both lists.
    descriptions->AddItem(description);
    values->AddItem(value);
  } else {
    // The line may have been deleted or moved while the dialog was open.
    auto holds = [&](int i) {
      return i >= 0 && i < descriptions->Count() && descriptions->Item(i) == changedDescription_ &&
             values->Item(i) == changedValue_;
    };
    // -1 means not found yet; the search below runs only while it stays negative, so it stops at
    // the first match.
    int line = holds(changedIndex_) ? changedIndex_ : -1;
    for (int i = 0; line < 0 && i < descriptions->Count(); ++i) {
      if (holds(i)) line = i;
    }
    if (line < 0) {
      forms::Dialogs().Notice("Изменяемая константа удалена из списка");
      return;
    }
    while (values->Count() <= line) values->AddItem("");
    descriptions->SetItem(line, description);
    values->SetItem(line, value);
  }
  hide();
}

void TForm20::Button2Click(QObject*) { hide(); }
