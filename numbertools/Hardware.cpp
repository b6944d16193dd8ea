#include "numbertools/Hardware.h"

TForm25* Form25 = nullptr;

TForm25::TForm25(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Машинные представления");
}
