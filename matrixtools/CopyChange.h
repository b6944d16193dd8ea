#pragma once
// The window "Выбор таблицы": chooses the table of the linear-systems window
// (coefficients, values, result) to copy into the table clipboard or to
// paste it into. It stays on top, has no border icons and opens centred on
// the screen; it stays open after "OK" until "Отмена" or until the
// linear-systems window is hidden.
#include "forms/Controls.h"

class TForm30 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm30(QWidget* Owner = nullptr);

  // True: "OK" copies the chosen table into the clipboard; false: it
  // pastes the clipboard into it.
  bool CopyMode = true;

  // Captioned "Копировать" or "Вставить" at each opening: "Коэффициенты",
  // "Значения", "Результат".
  forms::RadioGroup* RadioGroup1;
  forms::Button* Button1;  // "OK", the default button
  forms::Button* Button2;  // "Отмена"

  // The least client area.
  static constexpr int LeastWidth = 207;
  static constexpr int LeastHeight = 103;

  // "OK": the chosen table copied, or the clipboard pasted into it.
  void Button1Click(QObject* Sender);
  // "Отмена": hides the window.
  void Button2Click(QObject* Sender);
  // The copy or paste of "OK" without its error box.
  void ExchangeTable();
};

// The one TForm30 window; set by the window set when it creates it.
extern TForm30* Form30;
