#include "matrixtools/Equations.h"

TForm18* Form18 = nullptr;

TForm18::TForm18(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Системы линейных уравнений");
}
