#pragma once
// The scalar value dialog of the matrices page, "Изменить знечение
// параметра": makes one typed parameter (real, integer, complex or formula)
// a scalar with the typed value. The main window fills in the list of the
// current element type, the entry and the description list box, then shows
// the window; while it is shown the page's element-type selector is
// disabled.
#include <complex>

#include "forms/Controls.h"
#include "values/MParamether.h"

class TForm12 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm12(QWidget* Owner = nullptr);

  forms::Label* Label1;              // "Новое значение"
  forms::Edit* Edit1;                // the new value as text
  forms::Button *Button1, *Button2;  // "OK", "Отмена"

  // The typed lists; the main window sets the one of the current element
  // type before each showing.
  MDpvec* RealList = nullptr;
  MIpvec* IntegerList = nullptr;
  MCpvec* ComplexList = nullptr;
  MFpvec* FormulaList = nullptr;
  forms::ListBox* ValueList = nullptr;  // the page's parameter descriptions
  int Index = -1;
  int ElementType = 0;  // 0 real, 1 integer, 2 complex, 3 formula
  char32_t Letter = 0;
  // The page's element-type selector, handed over once by the main window.
  forms::ComboBox* TypeSelector = nullptr;

  void FormShow(QObject* Sender);
  void FormHide(QObject* Sender);
  void Button1Click(QObject* Sender);
  void Button2Click(QObject* Sender);
};

extern TForm12* Form12;
