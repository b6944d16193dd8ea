#pragma once
// The window "Машинные представления": machine representations of integers
// and reals. Its controls and commands are not built yet.
#include "forms/Controls.h"

class TForm25 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm25(QWidget* Owner = nullptr);
};

// The one TForm25 window; set by the window set when it creates it.
extern TForm25* Form25;
