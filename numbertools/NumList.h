#pragma once
// The window "Наборы чисел": sets of integers and their factorisation. Its
// controls and commands are not built yet.
#include <string>

#include "forms/Controls.h"

class TForm24 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm24(QWidget* Owner = nullptr);

  // The number field; the calculator's opener fills it.
  forms::Edit* Edit1;
  // The window's folder: the base folder, set by the calculator's opener.
  std::string StartFolder;
};

// The one TForm24 window; set by the window set when it creates it.
extern TForm24* Form24;
