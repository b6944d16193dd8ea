#include "numbertools/NumList.h"

TForm24* Form24 = nullptr;

TForm24::TForm24(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Наборы чисел");
}
