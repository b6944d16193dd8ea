/*
 * Turns the typed text into a scalar for one entry of one of four parameter lists. ElementType
 * picks the list in Button1Click, the list's element type picks the NewScalar overload, and
 * StoreScalar puts the result into the entry and rewrites its description line. The lists, Index
 * and ElementType must be set before OK is pressed. The window hides itself only when the command
 * succeeds.
 */
#include "settings/ChConst.h"

#include <memory>
#include <string>

#include <QVBoxLayout>

#include "engine/Parser.h"
#include "engine/Text.h"
#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Layouts.h"
#include "platform/AException.h"
#include "platform/CConv.h"
#include "platform/Decimal.h"

TForm12* Form12 = nullptr;

namespace {

constexpr const char* kCaption = "Изменить знечение параметра";

// The new scalar of each element type from the typed text.
double* NewScalar(const std::string& text, double*) {
  // Works on a copy because CommaToPoint edits its argument in place: "2,5" becomes "2.5" and is
  // read as 2.5. The unnamed pointer parameter only selects the overload and is never read.
  std::string number = text;
  CommaToPoint(number);
  return new double(vx::ReadDecimal(number));
}

int* NewScalar(const std::string& text, int*) { return new int(vx::Atol32(text)); }

std::complex<double>* NewScalar(const std::string& text, std::complex<double>*) {
  return new std::complex<double>(TextToComplex(text));
}

Formula* NewScalar(const std::string& text, Formula*) {
  std::string expression = text;
  Formula parsed;
  ParseFormula(parsed, expression);
  return new Formula(parsed);
}

// Stores the scalar into entry `index` of the list and describes it on line
// `index` of the list box. A missing list or entry fails with `missing`;
// a failure leaves the entry's value as it was.
template <class T>
void StoreScalar(std::vector<MParam<T>>* list, int index, const std::string& text,
                 forms::ListBox* descriptions, const char* missing) {
  // The null test comes first, so that size() is not called through a null list. With three
  // entries, indexes 0 to 2 pass, while 3 and the initial -1 fail.
  if (list == nullptr || index < 0 || index >= static_cast<int>(list->size())) {
    throw AException(missing);
  }
  // The typed null pointer chooses the conversion for T. The unique_ptr holds the new object, so
  // that it is freed if SetScalar throws.
  std::unique_ptr<T> scalar(NewScalar(text, static_cast<T*>(nullptr)));
  MParamether<T>& value = (*list)[index].value;
  value.SetScalar(scalar.get());
  // Given up only once SetScalar has returned; otherwise the unique_ptr would delete the object
  // whose pointer the parameter was given.
  scalar.release();
  if (descriptions != nullptr) descriptions->SetItem(index, DescribeParameter(value));
}

}  // namespace

TForm12::TForm12(QWidget* Owner)
    : forms::Form(Owner, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                             Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  SetCaption(kCaption);
  auto* main = new QVBoxLayout(this);
  main->setSizeConstraint(QLayout::SetFixedSize);
  Label1 = new forms::Label("Новое значение", main);
  Edit1 = new forms::Edit("", main);
  Edit1->setMinimumWidth(220);
  Label1->setBuddy(Edit1);
  forms::AddButtonRow(main,
                      {{"OK", &Button1}, {"Отмена", &Button2, forms::ButtonRole::Cancel}});

  forms::OnClick(Button1, this, &TForm12::Button1Click);
  forms::OnClick(Button2, this, &TForm12::Button2Click);
  forms::OnShow(this, this, &TForm12::FormShow);
  forms::OnHide(this, this, &TForm12::FormHide);
}

void TForm12::FormShow(QObject*) {
  // FormHide must undo this with the same selector and holder, or the selector would stay disabled
  // after the window is gone.
  forms::HoldDisabled(TypeSelector, this, true);
}

void TForm12::FormHide(QObject*) {
  forms::HoldDisabled(TypeSelector, this, false);
}

void TForm12::Button1Click(QObject*) {
  const std::string text = Edit1->Text();
  if (text.empty()) return;
  const bool stored = forms::RunCommand({"Ошибка при изменении параметра", ""}, [&] {
    // For example, with ElementType 1, Index 2 and the text "7", IntegerList needs at least three
    // entries; its third becomes the scalar 7 and the third description line is rewritten.
    switch (ElementType) {
      case 0:
        StoreScalar(RealList, Index, text, ValueList,
                    "Параметр отсутствует в вещественном списке. Перетранслируйте выражение");
        break;
      case 1:
        StoreScalar(IntegerList, Index, text, ValueList,
                    "Параметр отсутствует в целочисленном списке. Перетранслируйте выражение");
        break;
      case 2:
        StoreScalar(ComplexList, Index, text, ValueList,
                    "Параметр отсутствует в списке комплексных параметров. Перетранслируйте "
                    "выражение");
        break;
      case 3:
        StoreScalar(FormulaList, Index, text, ValueList,
                    "Параметр отсутствует в списке функциональных параметров. Перетранслируйте "
                    "выражение");
        break;
      default:
        break;
    }
  });
  if (stored) hide();
}

// Leaves the text in Edit1, since neither this handler nor FormHide clears it.
void TForm12::Button2Click(QObject*) { hide(); }
