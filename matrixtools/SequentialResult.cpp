#include "matrixtools/SequentialResult.h"

TForm14* Form14 = nullptr;

TForm14::TForm14(QWidget* Owner) : forms::Form(Owner, Qt::Tool) {
  SetCaption("Результат");
}
