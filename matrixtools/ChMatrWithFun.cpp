#include "matrixtools/ChMatrWithFun.h"

TFormN* FormN = nullptr;

TFormN::TFormN(QWidget* Owner) : forms::Form(Owner, Qt::Tool) {
  SetCaption("Матричный результат");
}
