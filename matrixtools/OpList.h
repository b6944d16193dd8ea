#pragma once
// The window "Список операций": the step log of the workbench. A sizeable
// tool window. Its controls and commands are not built yet.
#include "forms/Controls.h"

class TForm15 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm15(QWidget* Owner = nullptr);
};

// The one TForm15 window; set by the window set when it creates it.
extern TForm15* Form15;
