#include "mainwindow/Logic.h"

TForm16* Form16 = nullptr;

TForm16::TForm16(QWidget* Owner) : forms::Form(Owner, Qt::Tool) {
  SetCaption("Таблица истинности");
}
