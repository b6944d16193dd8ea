#pragma once
// The window "Системы линейных уравнений": solves systems of linear
// equations. Its controls and commands are not built yet.
#include "forms/Controls.h"

class TForm18 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm18(QWidget* Owner = nullptr);

  // The main window's element-type selector (its ComboBox1), handed over
  // at the main window's first show; not owned.
  forms::ComboBox* TypeSelector = nullptr;
};

// The one TForm18 window; set by the window set when it creates it.
extern TForm18* Form18;
