#pragma once
// The window "График функции": the graph window: draws a function of one
// variable. Its controls and commands are not built yet.
#include "forms/Controls.h"

class TForm8 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm8(QWidget* Owner = nullptr);
};

// The one TForm8 window; set by the window set when it creates it.
extern TForm8* Form8;
