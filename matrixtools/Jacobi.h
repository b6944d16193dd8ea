#pragma once
// The window "Якобиан": forms the Jacobi matrix of a coordinate
// transformation and its determinant. Its controls and commands are not built
// yet.
#include "forms/Controls.h"

class TForm29 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm29(QWidget* Owner = nullptr);
};

// The one TForm29 window; set by the window set when it creates it.
extern TForm29* Form29;
