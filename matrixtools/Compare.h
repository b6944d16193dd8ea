#pragma once
// The window "Сравнения матриц": tests matrix parameters of the matrices page
// for equality, commutation, symmetry and orthogonality. Its controls and
// commands are not built yet.
#include "forms/Controls.h"

class TForm17 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm17(QWidget* Owner = nullptr);

  // The matrices page's controls, handed over at the main window's first
  // show; not owned: the element-type selector (ComboBox1), the key
  // "Изменить значение (матрица)" (Button10), the parameter names
  // (ListBox3) and their descriptions (ListBox4).
  forms::ComboBox* TypeSelector = nullptr;
  forms::Button* ChangeMatrixButton = nullptr;
  forms::ListBox* ParameterNames = nullptr;
  forms::ListBox* ParameterDescriptions = nullptr;
};

// The one TForm17 window; set by the window set when it creates it.
extern TForm17* Form17;
