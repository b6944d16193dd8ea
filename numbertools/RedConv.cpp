#include "numbertools/RedConv.h"

TForm22* Form22 = nullptr;

TForm22::TForm22(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Редактирование конвертера");
}
