#pragma once
// The window "Результат": the one-line result of the workbench's minor,
// cofactor and determinant. A sizeable tool window whose only control is
// an edit across its top.
#include "forms/Controls.h"

class TForm14 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm14(QWidget* Owner = nullptr);

  forms::Edit* Edit1;  // the result
};

// The one TForm14 window; set by the window set when it creates it.
extern TForm14* Form14;
