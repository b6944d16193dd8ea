#include "numbertools/NumList.h"

#include <QVBoxLayout>

TForm24* Form24 = nullptr;

TForm24::TForm24(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Наборы чисел");
  Edit1 = new forms::Edit("", new QVBoxLayout(this));
}
