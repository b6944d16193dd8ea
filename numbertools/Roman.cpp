#include "numbertools/Roman.h"

TForm26* Form26 = nullptr;

TForm26::TForm26(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Римские числа");
}
