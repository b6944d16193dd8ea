#pragma once
// The window "Генератор": the generator of random samples. Its controls and
// commands are not built yet.
#include "forms/Controls.h"

class TForm27 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm27(QWidget* Owner = nullptr);
};

// The one TForm27 window; set by the window set when it creates it.
extern TForm27* Form27;
