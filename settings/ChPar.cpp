/*
 * Stores a typed real or complex number into one entry of a parameter list and rewrites that
 * entry's display line. RadioGroup1 decides whether the imaginary part is shown and read.
 * Button1Click builds the whole value before it touches the list, so a refused input changes
 * nothing. Button2Click serves as cancel, as clean-up after a store and as the hide handler.
 */
#include "settings/ChPar.h"

#include <complex>
#include <string>

#include <QVBoxLayout>

#include "engine/Text.h"
#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Layouts.h"
#include "platform/AException.h"
#include "settings/SettingsValues.h"
#include "settings/ValueEntry.h"

TForm7* Form7 = nullptr;

namespace {

constexpr const char* kCaption = "Изменить значение";
constexpr const char* kEmptyField = "Не заполнено поле значения";

// The typed number: decimal commas read as points, the leading number, 0
// when there is none; rounded to nearest, so that the round-trip text the
// page fills in reads back as the value it shows.
double ReadNumber(const forms::Edit* edit) { return LeadingReal(edit->Text()); }

}  // namespace

TForm7::TForm7(QWidget* Owner)
    : forms::Form(Owner, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                             Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint) {
  SetCaption(kCaption);
  auto* main = new QVBoxLayout(this);
  main->setSizeConstraint(QLayout::SetFixedSize);
  AddValueEntry(*this, main, "Вещественное", "Комплексное");
  forms::AddButtonRow(main,
                      {{"OK", &Button1}, {"Отмена", &Button2, forms::ButtonRole::Cancel}});
  // Called directly, so that the imaginary part's visibility matches the initial choice before any
  // click arrives.
  RadioGroup1Click(this);

  forms::OnClick(RadioGroup1, this, &TForm7::RadioGroup1Click);
  forms::OnClick(Button1, this, &TForm7::Button1Click);
  forms::OnClick(Button2, this, &TForm7::Button2Click);
  forms::OnHide(this, this, &TForm7::Button2Click);
}

void TForm7::RadioGroup1Click(QObject*) {
  const bool complex = RadioGroup1->ItemIndex() == 1;
  Edit2->setVisible(complex);
  Label2->setVisible(complex);
  Label3->setVisible(complex);
}

void TForm7::Button1Click(QObject*) {
  const bool stored =
      forms::RunCommand({"Ошибка при при изменении параметра", forms::ReadLineCaption}, [this] {
        // Refused here because ReadNumber would turn an empty field into 0. A text that is not
        // empty but has no leading number still gives 0.
        if (Edit1->Text().empty()) throw AException(kEmptyField);
        Paramether value;
        if (RadioGroup1->ItemIndex() == 1) {
          if (Edit2->Text().empty()) throw AException(kEmptyField);
          // The fields "1,5" and "2" give 1.5+2i.
          value = Paramether(std::complex<double>(ReadNumber(Edit1), ReadNumber(Edit2)));
        } else {
          value = Paramether(ReadNumber(Edit1));
        }
        // The list may have been translated anew since the window opened.
        if (Parameters == nullptr || Index < 0 ||
            Index >= static_cast<int>(Parameters->size())) {
          throw AException("Параметр отсутствует в списке. Перетранслируйте выражение");
        }
        (*Parameters)[Index].value = value;
        // The line index equals the entry index, so ValueList must hold one line per parameter in
        // the same order.
        if (ValueList != nullptr) ValueList->SetItem(Index, ParametherToText(value));
      });
  // Clears and hides only after a store; after a failure the typed text stays for correction.
  if (stored) Button2Click(Button1);
}

void TForm7::Button2Click(QObject*) {
  Edit1->SetText("");
  Edit2->SetText("");
  SetCaption(kCaption);
  // Reached from the hide handler too, where the window is already hidden and this call does
  // nothing. Index and Parameters keep their old values, so the caller sets them before the next
  // showing.
  hide();
}
