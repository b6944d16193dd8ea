#pragma once
// The window "Редактирование конвертера": the editor of the quantity
// converter's tables. Its controls and commands are not built yet.
#include "forms/Controls.h"

class TForm22 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm22(QWidget* Owner = nullptr);
};

// The one TForm22 window; set by the window set when it creates it.
extern TForm22* Form22;
