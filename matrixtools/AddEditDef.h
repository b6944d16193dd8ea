#pragma once
// The dialog that adds or edits one element-definition formula; its caption
// is set each time it opens. It stays on top of the other windows. Its
// controls and commands are not built yet.
#include "forms/Controls.h"

class TForm10 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm10(QWidget* Owner = nullptr);
};

// The one TForm10 window; set by the window set when it creates it.
extern TForm10* Form10;
