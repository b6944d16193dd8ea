#include "statistics/CreateCom.h"

TForm27* Form27 = nullptr;

TForm27::TForm27(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Генератор");
}
