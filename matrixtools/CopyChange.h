#pragma once
// The window "Выбор таблицы": chooses the table of the linear-systems window
// to copy or paste. It stays on top, has no border icons and opens centred on
// the screen. Its controls and commands are not built yet.
#include "forms/Controls.h"

class TForm30 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm30(QWidget* Owner = nullptr);
};

// The one TForm30 window; set by the window set when it creates it.
extern TForm30* Form30;
