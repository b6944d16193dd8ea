#pragma once
// The window "О программе": the About window. A dialog with a close box only.
// Its controls and commands are not built yet.
#include "forms/Controls.h"

class TForm33 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm33(QWidget* Owner = nullptr);
};

// The one TForm33 window; set by the window set when it creates it.
extern TForm33* Form33;
