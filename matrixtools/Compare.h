#pragma once
// The window "Сравнения матриц": tests matrix parameters of the matrices
// page for equality, commutation, symmetry and orthogonality. Its two
// lists repeat the page's parameter letters (line k of either list is
// entry k of the typed list of the last translation); the answer comes in
// the plain notice, a failure in an error box under "Ошибка при проверке
// матрицы". The tests only read the parameter values.
//
// The page's translations reach it as a MatrixPageListener (the
// translated type, the list pointers, the letters in both lists).
#include <complex>

#include "forms/Controls.h"
#include "matrixtools/MatrixPageListener.h"
#include "values/MParamether.h"

class TForm17 : public forms::Form, public MatrixPageListener {
  Q_OBJECT
 public:
  explicit TForm17(QWidget* Owner = nullptr);

  // ---- members
  int ElementType = 0;  // 0 real, 1 integer, 2 complex, 3 formula
  // The matrices page's typed lists; only that of ElementType is set after
  // a translation. Not owned.
  MDpvec* RealParameterList = nullptr;
  MIpvec* IntegerParameterList = nullptr;
  MCpvec* ComplexParameterList = nullptr;
  MFpvec* FunctionalParameterList = nullptr;
  // The matrices page's controls, handed over at the main window's first
  // show; not owned: the element-type selector (ComboBox1), the key
  // "Изменить значение (матрица)" (Button10), the parameter names
  // (ListBox3) and their descriptions (ListBox4).
  forms::ComboBox* TypeSelector = nullptr;
  forms::Button* ChangeMatrixButton = nullptr;
  forms::ListBox* ParameterNames = nullptr;
  forms::ListBox* ParameterDescriptions = nullptr;

  // ---- controls
  forms::ListBox* ListBox1;  // the first matrix, A
  forms::ListBox* ListBox2;  // the second matrix, B
  forms::Button* Button1;    // "Проверка на равенство"
  forms::Button* Button2;    // "Проверка на коммутируемость"
  forms::Button* Button3;    // "Проверка на симметричность"
  forms::Button* Button5;    // "Проверка на ортогональность"
  forms::Button* Button4;    // "Закрыть", the default button

  // ---- event handlers
  void Button1Click(QObject* Sender);  // equality of A and B
  void Button2Click(QObject* Sender);  // commutation of A and B
  void Button3Click(QObject* Sender);  // symmetry of A
  void Button5Click(QObject* Sender);  // orthogonality of A
  void Button4Click(QObject* Sender);  // hide
  // The line's parameter chosen on the matrices page and its matrix
  // editor opened, as the page's "Изменить значение (матрица)" does.
  void ListBox1DblClick(QObject* Sender);
  void ListBox2DblClick(QObject* Sender);
  void FormShow(QObject* Sender);  // disables the page's type selector
  void FormHide(QObject* Sender);  // enables it again

  // Test `test` (0 equality, 1 commutation, 2 symmetry, 3 orthogonality)
  // on the parameters chosen in the two lists, taken from `list` (null
  // when the list of the type does not exist): the answer in the notice.
  // Raises AException for a missing choice, a missing list, a parameter
  // that is not a matrix and what the algebra refuses.
  template <class T>
  void RunMatrixTest(std::vector<MParam<T>>* list, int test);

  // ---- MatrixPageListener
  void TypeChosen(int elementType) override;
  void NamesCleared() override;
  void ListsFreed() override;
  void ListBuilt(const TypedParameterLists& lists) override;
  void NameAdded(char32_t letter) override;

 private:
  void BuildControls();
  // Runs the test on the list of ElementType under the test's error box.
  void RunTest(int test);
  void OpenEditorFor(const forms::ListBox* list);
};

// The one TForm17 window; set by the window set when it creates it.
extern TForm17* Form17;
