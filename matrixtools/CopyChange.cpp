#include "matrixtools/CopyChange.h"

TForm30* Form30 = nullptr;

TForm30::TForm30(QWidget* Owner)
    : forms::Form(Owner, Qt::Window | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint |
                             Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  SetCaption("Выбор таблицы");
  SetCentredOnScreen(true);
}
