#include "matrixtools/Sequence.h"

TForm13* Form13 = nullptr;

TForm13::TForm13(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Последовательные преобразования");
}
