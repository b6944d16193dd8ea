/*
 * Replaces the derivative and the definition of one user function with the edited texts. The
 * caller opens the window and then sets FunctionName and both edits; Button1Click passes them to
 * ChangeUserFunction, refreshes the function lists and hides the window. FormHide does the
 * clearing, so OK, cancel and closing the window end in the same state.
 */
#include "settings/ChFun.h"

#include <QVBoxLayout>

#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Layouts.h"
#include "settings/Editing.h"
#include "settings/Properties.h"
#include "settings/UserDefinitions.h"

TForm5* Form5 = nullptr;

namespace {

constexpr const char* kCaption = "Изменение функции";

}  // namespace

TForm5::TForm5(QWidget* Owner)
    : forms::Form(Owner, Qt::Window | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
  SetCaption(kCaption);
  BuildControls();
}

void TForm5::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  Label1 = new forms::Label("Производная", layout);
  Edit1 = new forms::Edit("", layout);
  Label2 = new forms::Label("Вычисление", layout);
  Edit2 = new forms::Edit("", layout);
  for (forms::Edit* edit : {Edit1, Edit2}) edit->setMinimumWidth(260);
  forms::AddButtonRow(layout,
                      {{"OK", &Button1}, {"Отмена", &Button2, forms::ButtonRole::Cancel}});

  forms::OnClick(Button1, this, &TForm5::Button1Click);
  forms::OnClick(Button2, this, &TForm5::Button2Click);
  forms::OnHide(this, this, &TForm5::FormHide);
}

void TForm5::Button1Click(QObject*) {
  forms::RunCommand({"Ошибка при изменении функции", forms::ReadLineCaption}, [this] {
    userdefs::ForbiddenCheck check;
    if (Form2) check = {Form2->CheckForbidden, Form2->ForbiddenChars};
    // The function is found again by its name: a deletion or a restore may
    // have moved or removed it since "Изменить".
    userdefs::ChangeUserFunction(FunctionName, Edit1->Text(), Edit2->Text(), check);
    FillFunctionLists();
    // Comes last, because hiding runs FormHide, which empties FunctionName and both edits. An
    // exception above skips it, so the typed texts remain for correction.
    Button2Click(this);
  });
}

void TForm5::Button2Click(QObject*) { hide(); }

void TForm5::FormHide(QObject*) {
  Edit1->clear();
  Edit2->clear();
  // TForm4 appends the quoted function name to the current caption; without this reset the names
  // would pile up from one opening to the next.
  SetCaption(kCaption);
  FunctionName.clear();
  FunctionIndex = -1;
}
