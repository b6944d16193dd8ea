#include "statistics/Criterio.h"

TForm28* Form28 = nullptr;

TForm28::TForm28(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Проверка статистических гипотез");
}
