#pragma once
// The window "Таблица истинности": the truth table of a logical function of
// the functions page. A sizeable tool window. Its controls and commands are
// not built yet.
#include "forms/Controls.h"

class TForm16 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm16(QWidget* Owner = nullptr);
};

// The one TForm16 window; set by the window set when it creates it.
extern TForm16* Form16;
