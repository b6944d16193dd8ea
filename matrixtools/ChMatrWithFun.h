#pragma once
// The window "Матричный результат": the matrix result viewer. A sizeable tool
// window. Its controls and commands are not built yet.
#include "forms/Controls.h"

class TFormN : public forms::Form {
  Q_OBJECT
 public:
  explicit TFormN(QWidget* Owner = nullptr);
};

// The one TFormN window; set by the window set when it creates it.
extern TFormN* FormN;
