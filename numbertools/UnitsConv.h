#pragma once
// The window "Конвертер": the quantity converter. Its controls and commands
// are not built yet.
#include "forms/Controls.h"

class TForm21 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm21(QWidget* Owner = nullptr);
};

// The one TForm21 window; set by the window set when it creates it.
extern TForm21* Form21;
