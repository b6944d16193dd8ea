#include "matrixtools/Jacobi.h"

TForm29* Form29 = nullptr;

TForm29::TForm29(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Якобиан");
}
