#include "numbertools/Rational.h"

TForm23* Form23 = nullptr;

TForm23::TForm23(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Обыкновенные дроби");
}
