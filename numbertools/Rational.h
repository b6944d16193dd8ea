#pragma once
// The window "Обыкновенные дроби": the common fractions calculator. Its
// controls and commands are not built yet.
#include "forms/Controls.h"

class TForm23 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm23(QWidget* Owner = nullptr);
};

// The one TForm23 window; set by the window set when it creates it.
extern TForm23* Form23;
