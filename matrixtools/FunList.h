#pragma once
// The window "Список функций определения": the library of element-definition
// formulas. Its controls and commands are not built yet.
#include "forms/Controls.h"

class TForm11 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm11(QWidget* Owner = nullptr);
};

// The one TForm11 window; set by the window set when it creates it.
extern TForm11* Form11;
