#pragma once
// The window "Проверка статистических гипотез": the hypothesis tests. Its
// controls and commands are not built yet.
#include "forms/Controls.h"

class TForm28 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm28(QWidget* Owner = nullptr);
};

// The one TForm28 window; set by the window set when it creates it.
extern TForm28* Form28;
