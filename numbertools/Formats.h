#pragma once
// The window "Форматы представлений": number formats. Its controls and
// commands are not built yet.
#include "forms/Controls.h"

class TForm31 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm31(QWidget* Owner = nullptr);
};

// The one TForm31 window; set by the window set when it creates it.
extern TForm31* Form31;
