/*
 * Builds the result window, where the stretch under the edit takes up any extra height.
 */
#include "matrixtools/SequentialResult.h"

#include <QVBoxLayout>

TForm14* Form14 = nullptr;

TForm14::TForm14(QWidget* Owner) : forms::Form(Owner, Qt::Tool) {
  SetCaption("Результат");
  auto* column = new QVBoxLayout(this);
  Edit1 = new forms::Edit("", column);
  column->addStretch(1);
  resize(360, 60);
}
