#include "matrixtools/OpList.h"

#include <QVBoxLayout>

TForm15* Form15 = nullptr;

TForm15::TForm15(QWidget* Owner) : forms::Form(Owner, Qt::Tool) {
  SetCaption("Список операций");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  ListBox1 = new forms::ListBox(column);
  // Wide enough for a subtraction sentence with a long factor at 120 dpi.
  resize(580, 300);
}
