/*
 * Builds one window whose click handlers turn the typed number into text with FloatToText. The
 * constructor sets the caption and creates the controls; after that the fields themselves hold all
 * state, and each click reads them afresh. A conversion passes through the format string check,
 * the two digit fields and the number in that order, and writes the result field last, so a step
 * that fails leaves the earlier result in place.
 */
#include "numbertools/Formats.h"

#include <cstdint>
#include <string>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "engine/OutputFormat.h"
#include "engine/Text.h"
#include "forms/Bind.h"
#include "forms/Dialogs.h"
#include "forms/Layouts.h"
#include "platform/Decimal.h"
#include "platform/NumberText.h"

TForm31* Form31 = nullptr;

namespace {

constexpr const char* kCheckCaption = "Результат проверки";
// Precision and digits of an empty or zero field.
constexpr std::int32_t kDefaultDigits = 16;

// The integer typed in the field, or kDefaultDigits for an empty field or
// 0; a text that is no integer is refused by vx::StrToInt.
std::int32_t DigitsField(const forms::Edit* edit) {
  const std::string text = edit->Text();
  // Tested before the conversion, because StrToInt would refuse an empty text. A typed 0 also
  // becomes 16, while a negative value such as -3 is returned as it is.
  if (text.empty()) return kDefaultDigits;
  const std::int32_t value = vx::StrToInt(text);
  return value != 0 ? value : kDefaultDigits;
}

}  // namespace

TForm31::TForm31(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Форматы представлений");
  BuildControls();
}

void TForm31::BuildControls() {
  auto* column = new QVBoxLayout(this);

  auto* numbers = new QGridLayout;
  column->addLayout(numbers);
  Edit1 = new forms::Edit("");
  Edit2 = new forms::Edit("");
  forms::AddRow(numbers, 0, "Переводимое число", Edit1);
  forms::AddRow(numbers, 1, "Результат", Edit2);
  Edit1->setMinimumWidth(Edit1->fontMetrics().horizontalAdvance(QString(28, QChar('0'))));

  auto* choices = forms::NewRow(column);
  // The order of the items matters: Button1Click takes the item index plus 1 as the notation code.
  RadioGroup6 = new forms::RadioGroup(
      "Формат результата",
      {"Экспоненциальная нотация", "Фиксированная нотация", "Пользовательский формат"}, choices);
  RadioGroup6->SetItemIndex(0);
  auto* groups = forms::NewColumn(choices);
  QGridLayout* fixed = forms::GroupGrid("Фиксированная нотация", groups);
  Edit23 = forms::NumberEdit("16", 6, nullptr);
  Edit24 = forms::NumberEdit("16", 6, nullptr);
  forms::AddRow(fixed, 0, "Точность", Edit23);
  forms::AddRow(fixed, 1, "Цифр после запятой", Edit24);
  QGridLayout* user = forms::GroupGrid("Пользовательский формат", groups);
  Edit22 = new forms::Edit("0.#######");
  Edit22->setMinimumWidth(Edit22->fontMetrics().horizontalAdvance(QString(16, QChar('#'))));
  forms::AddRow(user, 0, "Строка формата", Edit22);
  Button8 = new forms::Button("Тест");
  user->addWidget(Button8, 0, 2);

  // Button1 and Button2 receive their pointers here, so their handlers can be bound only after
  // this call.
  forms::AddButtonRow(column, {{"Перевод", &Button1},
                               {"Закрыть", &Button2, forms::ButtonRole::Cancel}});

  forms::OnClick(Button1, this, &TForm31::Button1Click);
  forms::OnClick(Button8, this, &TForm31::Button8Click);
  forms::OnClick(Button2, this, &TForm31::Button2Click);
}

void TForm31::Button1Click(QObject*) {
  // Items 0, 1 and 2 become notations 1, 2 and 3; the third item, index 2, gives 3, the only
  // notation whose format string is checked below.
  const std::uint8_t notation = static_cast<std::uint8_t>(RadioGroup6->ItemIndex() + 1);
  const std::string format = Edit22->Text();
  if (notation == 3 && !CheckFormatString(format, 1)) {
    forms::Dialogs().Error("Строка не удовлетворяет правилам формата. Преобразоватие невозможно",
                           kCheckCaption);
    return;
  }
  // Both fields are read whatever the notation, so a non-integer text in either stops even an
  // exponent conversion.
  const std::int32_t precision = DigitsField(Edit23);
  const std::int32_t digits = DigitsField(Edit24);
  std::string number = Edit1->Text();
  // Works on a local copy, so the input field keeps the comma the user typed.
  CommaToPoint(number);
  const long double value = vx::ReadDecimalLong(number);
  Edit2->SetText(FloatToText(notation, precision, digits, format, value));
}

void TForm31::Button8Click(QObject*) {
  // Applies the same check as the conversion, but whichever notation is selected.
  if (CheckFormatString(Edit22->Text(), 1))
    forms::Dialogs().Information("Строка удовлетворяет правилам формата", kCheckCaption);
  else
    forms::Dialogs().Warning("Строка не удовлетворяет правилам формата", kCheckCaption);
}

void TForm31::Button2Click(QObject*) { hide(); }
