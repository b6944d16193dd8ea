#include "matrixtools/AddEditDef.h"

TForm10* Form10 = nullptr;

TForm10::TForm10(QWidget* Owner) : forms::Form(Owner, Qt::Window | Qt::WindowStaysOnTopHint) {}
