#pragma once
// The window "Список операций": the step log of the workbench, one
// sentence a line. A sizeable tool window whose only control is a list
// filling it.
#include "forms/Controls.h"

class TForm15 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm15(QWidget* Owner = nullptr);

  forms::ListBox* ListBox1;  // the sentences
};

// The one TForm15 window; set by the window set when it creates it.
extern TForm15* Form15;
