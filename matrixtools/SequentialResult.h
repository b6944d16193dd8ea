#pragma once
// The window "Результат": the one-line result of the workbench. A sizeable
// tool window. Its controls and commands are not built yet.
#include "forms/Controls.h"

class TForm14 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm14(QWidget* Owner = nullptr);
};

// The one TForm14 window; set by the window set when it creates it.
extern TForm14* Form14;
