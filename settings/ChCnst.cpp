/*
 * Gives one user constant a new real or complex value and keeps the calculator's key bindings in
 * step with it. TForm4 opens the window, then fills in the name, the type and the stored text.
 * Button1Click checks the input, drops key bindings when the value is complex, stores it in
 * ConstantValues and refreshes the lists. A successful store and a hide both end in Button2Click,
 * which forgets the constant.
 */
#include "settings/ChCnst.h"

#include <utility>

#include <QVBoxLayout>

#include "engine/Tables.h"
#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Dialogs.h"
#include "forms/Layouts.h"
#include "platform/AException.h"
#include "platform/Utf8.h"
#include "settings/Btns.h"
#include "settings/Editing.h"
#include "settings/UserDefinitions.h"
#include "settings/ValueEntry.h"

TForm6* Form6 = nullptr;

namespace {

constexpr const char* kCaption = "Изменение константы";

}  // namespace

TForm6::TForm6(QWidget* Owner)
    : forms::Form(Owner, Qt::Window | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
  SetCaption(kCaption);
  BuildControls();
}

void TForm6::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  AddValueEntry(*this, layout, "Вещественная", "Комплексная");
  forms::AddButtonRow(layout,
                      {{"ОК", &Button1}, {"Отмена", &Button2, forms::ButtonRole::Cancel}});
  ShowImaginaryPart(false);

  forms::OnClick(Button1, this, &TForm6::Button1Click);
  forms::OnClick(Button2, this, &TForm6::Button2Click);
  forms::OnClick(RadioGroup1, this, &TForm6::RadioGroup1Click);
  forms::OnHide(this, this, &TForm6::Button2Click);
}

void TForm6::ShowImaginaryPart(bool visible) {
  Edit2->setVisible(visible);
  Label2->setVisible(visible);
  Label3->setVisible(visible);
}

void TForm6::RadioGroup1Click(QObject*) { ShowImaginaryPart(RadioGroup1->ItemIndex() == 1); }

void TForm6::Button1Click(QObject*) {
  forms::RunCommand({"Ошибка при при изменении константы", forms::ReadLineCaption}, [this] {
    // The constant is found again by its name: a deletion or a restore may
    // have moved or removed it since "Изменить".
    const int index = ConstantName != 0 ? userdefs::FindUserConstant(ConstantName) : -1;
    if (index < 0) throw AException(NoConstantChosenText);
    if (Edit1->Text().empty()) throw AException(NoValueText);
    const bool complex = RadioGroup1->ItemIndex() == 1;
    // Asked only for a complex value, since Edit2 is hidden for a real one.
    if (complex && Edit2->Text().empty()) throw AException(NoValueText);
    // The value is read (and a value too large refused) before any binding
    // is dropped.
    Paramether value = userdefs::TypedConstantValue(Edit1->Text(), Edit2->Text(), complex);
    if (complex) {
      // A complex constant cannot stay bound to a calculator key.
      if (Form19) {
        forms::ListBox* bindings = Form19->ListBox4;
        // The loop goes on after a match, because several keys can hold the same constant, and
        // asks about each key separately. A no leaves before the value is stored, but bindings
        // already cleared stay cleared.
        for (int k = 0; k < bindings->Count(); ++k) {
          if (vx::FirstCodePoint(bindings->Item(k)) != ConstantName) continue;
          if (!forms::Dialogs().Question(
                  "Данная константа стала комплексной и более не может входить в состав "
                  "функциональных кнопок. Вы хотите удалить привязку этой константы к "
                  "функциональной кнопке?",
                  "Запрос перед изменением"))
            return;
          Form19->Button7->setEnabled(true);
          bindings->SetItem(k, "");
          Form19->Button7Click(Form19->Button7);
        }
      }
    }
    ConstantIndex = index;
    (*ConstantValues)[static_cast<std::size_t>(index)] = std::move(value);
    // Rebuilds the lists from ConstantValues, so it has to follow the store; a constant that
    // became complex drops out of those offered for keys.
    FillConstantLists();
    Button2Click(this);
  });
}

void TForm6::Button2Click(QObject*) {
  Edit1->clear();
  Edit2->clear();
  SetCaption(kCaption);
  ConstantName = 0;
  ConstantIndex = -1;
  // Hiding runs this handler again through OnHide; the second hide() finds the window already
  // hidden and does nothing.
  hide();
}
