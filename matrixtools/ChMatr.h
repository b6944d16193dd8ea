#pragma once
// The window "Изменить значение параметра": the matrix editor: gives a matrix
// value to one parameter of the matrices page. Its controls and commands are
// not built yet.
#include "forms/Controls.h"

class TForm9 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm9(QWidget* Owner = nullptr);

  // The main window's element-type selector (its ComboBox1), handed over
  // at the main window's first show; not owned.
  forms::ComboBox* TypeSelector = nullptr;
};

// The one TForm9 window; set by the window set when it creates it.
extern TForm9* Form9;
