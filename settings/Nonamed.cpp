#include "settings/Nonamed.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "forms/Dialogs.h"
#include "forms/Layouts.h"
#include "settings/Btns.h"

TForm20* Form20 = nullptr;

TForm20::TForm20(QWidget* Owner)
    : forms::Form(Owner, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                             Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint) {
  SetCaption("Добавить");
  auto* main = new QVBoxLayout(this);
  main->setSizeConstraint(QLayout::SetFixedSize);
  auto* grid = new QGridLayout;
  Label1 = new forms::Label("Описание");
  Edit1 = new forms::Edit;
  Edit1->setMinimumWidth(240);
  Label2 = new forms::Label("Значение");
  Edit2 = new forms::Edit;
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(Edit1, 0, 1);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(Edit2, 1, 1);
  main->addLayout(grid);
  forms::AddButtonRow(main, {{"OK", &Button1}, {"Отмена", &Button2}});

  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(Button2); });
  // Enter in an edit is the default button.
  connect(Edit1, &QLineEdit::returnPressed, this, [this] { Button1Click(Button1); });
  connect(Edit2, &QLineEdit::returnPressed, this, [this] { Button1Click(Button1); });
}

void TForm20::SetChangedLine(int index, const std::string& description, const std::string& value) {
  changedIndex_ = index;
  changedDescription_ = description;
  changedValue_ = value;
}

void TForm20::Button1Click(QObject*) {
  const std::string description = Edit1->Text();
  const std::string value = Edit2->Text();
  if (value.empty()) {
    forms::Dialogs().Notice("Константа должна иметь какое-либо значение");
    return;
  }
  if (Form19 == nullptr) return;
  forms::ListBox* descriptions = Form19->ListBox7;
  forms::ListBox* values = Form19->ListBox8;
  if (AddMode) {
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
    descriptions->AddItem(description);
    values->AddItem(value);
  } else {
    // The line may have been deleted or moved while the dialog was open.
    auto holds = [&](int i) {
      return i >= 0 && i < descriptions->Count() && descriptions->Item(i) == changedDescription_ &&
             values->Item(i) == changedValue_;
    };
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
