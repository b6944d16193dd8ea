#include "matrixtools/FunList.h"

TForm11* Form11 = nullptr;

TForm11::TForm11(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Список функций определения");
}
