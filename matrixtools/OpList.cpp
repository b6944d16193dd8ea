#include "matrixtools/OpList.h"

TForm15* Form15 = nullptr;

TForm15::TForm15(QWidget* Owner) : forms::Form(Owner, Qt::Tool) {
  SetCaption("Список операций");
}
