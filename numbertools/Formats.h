#pragma once
// The window "Форматы представлений": rewrites a number in exponent
// notation, in fixed notation with a precision and a number of digits after
// the point, or by a format string, with the window's own choices (the
// program's output-format settings are not used), and tests the format
// string.
#include "forms/Controls.h"

class TForm31 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm31(QWidget* Owner = nullptr);

  // ---- controls
  forms::Edit* Edit1;             // "Переводимое число", which the calculator fills
  forms::Edit* Edit2;             // "Результат"
  forms::RadioGroup* RadioGroup6;  // "Формат результата"
  forms::Edit* Edit23;            // "Точность"
  forms::Edit* Edit24;            // "Цифр после запятой"
  forms::Edit* Edit22;            // "Строка формата"
  forms::Button* Button1;         // "Перевод" (default)
  forms::Button* Button8;         // "Тест"
  forms::Button* Button2;         // "Закрыть"

  // ---- event handlers
  // Rewrites Edit1 into Edit2. A precision or digits field that is no
  // integer is refused by the conversion, whose failure leaves the handler
  // (the application's last-resort report shows it) with nothing written.
  void Button1Click(QObject* Sender);
  void Button8Click(QObject* Sender);  // test the format string
  void Button2Click(QObject* Sender);  // hide

 private:
  void BuildControls();
};

// The one TForm31 window; set by the window set when it creates it.
extern TForm31* Form31;
