#include "numbertools/Formats.h"

TForm31* Form31 = nullptr;

TForm31::TForm31(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Форматы представлений");
}
