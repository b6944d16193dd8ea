#include "mainwindow/GrShow.h"

TForm8* Form8 = nullptr;

TForm8::TForm8(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("График функции");
}
