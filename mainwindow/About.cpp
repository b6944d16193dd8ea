#include "mainwindow/About.h"

TForm33* Form33 = nullptr;

TForm33::TForm33(QWidget* Owner)
    : forms::Form(Owner, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                             Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowCloseButtonHint) {
  SetCaption("О программе");
}
