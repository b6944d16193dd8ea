#pragma once
// The window "Ячейки памяти": the calculator's memory cells. It stays on top
// of the other windows. Its controls and commands are not built yet.
#include "forms/Controls.h"

class TForm32 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm32(QWidget* Owner = nullptr);
};

// The one TForm32 window; set by the window set when it creates it.
extern TForm32* Form32;
