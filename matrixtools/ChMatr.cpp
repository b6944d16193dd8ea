#include "matrixtools/ChMatr.h"

TForm9* Form9 = nullptr;

TForm9::TForm9(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Изменить значение параметра");
}
