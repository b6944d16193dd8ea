#pragma once
// The window "Римские числа": Roman numerals. Its controls and commands are
// not built yet.
#include "forms/Controls.h"

class TForm26 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm26(QWidget* Owner = nullptr);
};

// The one TForm26 window; set by the window set when it creates it.
extern TForm26* Form26;
