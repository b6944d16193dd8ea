#pragma once
// The window "Последовательные преобразования": the sequential
// transformations workbench. Its controls and commands are not built yet.
#include "forms/Controls.h"

class TForm13 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm13(QWidget* Owner = nullptr);

  // The main window's element-type selector (its ComboBox1), handed over
  // at the main window's first show; not owned.
  forms::ComboBox* TypeSelector = nullptr;
};

// The one TForm13 window; set by the window set when it creates it.
extern TForm13* Form13;
