#include "matrixtools/Compare.h"

TForm17* Form17 = nullptr;

TForm17::TForm17(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Сравнения матриц");
}
