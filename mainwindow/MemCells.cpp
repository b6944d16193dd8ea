#include "mainwindow/MemCells.h"

TForm32* Form32 = nullptr;

TForm32::TForm32(QWidget* Owner) : forms::Form(Owner, Qt::Window | Qt::WindowStaysOnTopHint) {
  SetCaption("Ячейки памяти");
}
