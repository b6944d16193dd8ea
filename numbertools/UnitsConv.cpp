#include "numbertools/UnitsConv.h"

TForm21* Form21 = nullptr;

TForm21::TForm21(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Конвертер");
}
