#pragma once
// The window "Последовательные преобразования": the sequential
// transformations workbench. It holds one matrix of one element type and
// changes it step by step, every change undoable: resize, rows and columns
// inserted and deleted at the current cell, typed cells recorded, the row
// and column operations, and the matrix stored as the value of a parameter
// of the matrices page.
//
// The matrices page sets it up (element type, parameter descriptions, the
// typed list of the type, a copy of the chosen parameter's matrix and the
// size fields) and shows it; the page's translations reach it as a
// MatrixPageListener (the translated type, the list pointers, the names in
// ListBox1).
//
// The grid is a second, textual copy of the current matrix: typed texts
// reach the matrix only through "Записать" and "Определить"; resizes keep
// and inserts and deletes shift the texts in the grid; computing commands
// refill it from the matrix (ShowCurrentMatrix). Grid and matrix may
// differ in shape (a paste whose resize failed): a cell outside the grid
// reads as an empty text.
#include <complex>
#include <cstddef>
#include <string>

#include "engine/Stack.h"
#include "forms/Controls.h"
#include "forms/Dialogs.h"
#include "forms/Glyphs.h"
#include "forms/StringGrid.h"
#include "matrixtools/MatrixPageListener.h"
#include "values/MParamether.h"

class QAction;
class QMenu;

class TForm13 : public forms::Form, public MatrixPageListener {
  Q_OBJECT
 public:
  explicit TForm13(QWidget* Owner = nullptr);
  ~TForm13() override;

  // ---- members
  int ElementType = 0;     // 0 real, 1 integer, 2 complex, 3 formula
  int TranslatedType = 0;  // the selector's index at the last translation
  // The current matrix: only the one of ElementType is ever set; null
  // means there is none. Owned.
  Matrix<double>* RealMatrix = nullptr;
  Matrix<int>* IntegerMatrix = nullptr;
  Matrix<std::complex<double>>* ComplexMatrix = nullptr;
  Matrix<Formula>* FunctionalMatrix = nullptr;
  // The matrices page's typed lists; not owned.
  MDpvec* RealParameterList = nullptr;
  MIpvec* IntegerParameterList = nullptr;
  MCpvec* ComplexParameterList = nullptr;
  MFpvec* FunctionalParameterList = nullptr;
  // The undo stacks, one per element type, the most recent copy on top.
  // The window owns the matrices in them; change them only through
  // PushUndoCopy and the undo.
  Stack<Matrix<double>*> RealUndo;
  Stack<Matrix<int>*> IntegerUndo;
  Stack<Matrix<std::complex<double>>*> ComplexUndo;
  Stack<Matrix<Formula>*> FunctionalUndo;
  // The sentences of the last step-logged computation.
  Stack<std::string> OperationLog;
  // The matrices page's parameter descriptions (its ListBox4); not owned.
  forms::ListBox* ParameterDescriptions = nullptr;
  // The main window's element-type selector (its ComboBox1), handed over
  // at the main window's first show; not owned.
  forms::ComboBox* TypeSelector = nullptr;

  // The undo copies of one stack together may hold at most this much
  // memory (1 GiB; tests lower it); beyond it the oldest go, the newest
  // always stays.
  inline static std::size_t UndoMemoryLimit = std::size_t{1} << 30;

  // ---- controls
  forms::Edit* Edit1;      // "Строк"
  forms::Edit* Edit2;      // "Столбцов"
  forms::Button* Button6;  // "Применить"
  forms::Label* Label21;   // the element type's name, after "Тип:"
  forms::StringGrid* StringGrid1;
  // The grid's pop-up menu: "Добавить строку", "Удалить строку",
  // "Добавить столбец", "Удалить столбец".
  QMenu* PopupMenu1;
  QAction *N1, *N2, *N3, *N4;
  forms::Label* Label4;  // the current cell's row, after "Строка"
  forms::Label* Label6;  // its column, after "Столбец"
  // Copy to the table clipboard, paste from it, save as HTML.
  forms::SpeedButton *SpeedButton2, *SpeedButton1, *SpeedButton3;
  forms::Button* Button3;   // "Загрузить"
  forms::Button* Button4;   // "Сохранить"
  forms::Button* Button11;  // "Записать"
  forms::Button* Button10;  // "Отменить операцию"
  // "Преобразования": rows or columns, the numbers and factors.
  forms::RadioGroup* RadioGroup1;  // "Строку", "Стобец"
  forms::Edit* Edit3;              // "Номер"
  forms::Edit* Edit4;              // "сложить с"
  forms::Edit* Edit5;              // "умноженной(ым) на"
  forms::Button* Button1;          // the addition
  forms::Edit* Edit11;             // "умножить на" ... "константу"
  forms::Button* Button5;          // the multiplication
  forms::Edit* Edit13;             // "поменять местами с"
  forms::Button* Button9;          // the swap
  // "Сегмент"
  forms::GroupBox* GroupBox2;
  forms::Edit *Edit6, *Edit7;  // "Столбцы": "с", "по"
  forms::Edit *Edit9, *Edit8;  // "Строки": "с", "по"
  forms::Button* Button2;      // "Получить"
  // "Определители"
  forms::GroupBox* GroupBox3;
  forms::Edit* Edit10;  // "Строка"
  forms::Edit* Edit12;  // "Столбец"
  forms::Button *Button7, *Button8, *Button13;  // "Дополнение", "Минор", "Определитель"
  // "Последовательные вычисления"
  forms::RadioGroup* RadioGroup2;
  forms::Button* Button16;  // "Выполнить"
  forms::Button* Button17;  // "Список операций"
  // "Параметр"
  forms::ListBox* ListBox1;
  forms::Button* Button14;  // "Определить"
  forms::Button* Button15;  // "Закрыть", the default button
  // The user matrix files' dialogs of "Загрузить" and "Сохранить".
  forms::OpenDialog OpenDialog1;
  forms::SaveDialog SaveDialog1;

  // The least size of the window.
  static constexpr int LeastWidth = 616;
  static constexpr int LeastHeight = 454;

  // ---- event handlers
  // Disables the type selector, applies the settings' cell size and shows
  // the current matrix.
  void FormShow(QObject* Sender);
  // Enables the type selector, frees the current matrix and every undo
  // copy, empties the grid, disables the undo and hides the result and
  // operation-list windows.
  void FormHide(QObject* Sender);
  // "Применить": the matrix takes the counts of Edit1 and Edit2.
  void Button6Click(QObject* Sender);
  // The pop-up items: a row added after, a row deleted at, a column added
  // after, a column deleted at the current cell.
  void N1Click(QObject* Sender);
  void N2Click(QObject* Sender);
  void N3Click(QObject* Sender);
  void N4Click(QObject* Sender);
  // The current cell's numbers in Label4 and Label6.
  void StringGrid1Click(QObject* Sender);
  // "Отменить операцию": the last copy becomes the current matrix.
  void Button10Click(QObject* Sender);
  // "Записать": the grid's texts read into the current matrix.
  void Button11Click(QObject* Sender);
  // "Определить": the grid read into the matrix and a copy stored as the
  // value of the parameter chosen in ListBox1.
  void Button14Click(QObject* Sender);
  // "Закрыть"
  void Button15Click(QObject* Sender);
  // The three "Выполнить" of "Преобразования": add a multiple, multiply,
  // swap.
  void Button1Click(QObject* Sender);
  void Button5Click(QObject* Sender);
  void Button9Click(QObject* Sender);
  // "Загрузить": the file read and checked whole, every cell parsed by the
  // element type, then the current matrix (pushed for undo) replaced and
  // the grid given the file's texts; a failure changes nothing.
  void Button3Click(QObject* Sender);
  // "Сохранить": the grid's counts and texts as a user matrix file.
  void Button4Click(QObject* Sender);
  // The table clipboard: copy the grid; paste (the size fields take the
  // clipboard's counts, the resize runs, then the grid takes the texts).
  void SpeedButton2Click(QObject* Sender);
  void SpeedButton1Click(QObject* Sender);
  // The grid as an HTML page.
  void SpeedButton3Click(QObject* Sender);
  // "Выполнить" of "Последовательные вычисления": RunSequentialComputation,
  // then the list of operations shown.
  void Button16Click(QObject* Sender);
  // "Список операций": TForm15 shows OperationLog, the first step first.
  void Button17Click(QObject* Sender);
  // "Получить": the current matrix replaced by the block of "Сегмент".
  void Button2Click(QObject* Sender);
  // "Дополнение", "Минор", "Определитель": ShowElementDeterminant with the
  // code 0, 1, 2.
  void Button7Click(QObject* Sender);
  void Button8Click(QObject* Sender);
  void Button13Click(QObject* Sender);

  // ---- shared steps of the commands
  // Before a change of the current matrix: a copy of it on the undo stack
  // of its type. While the stack holds fewer than TForm2::UndoDepth copies
  // (read at each push, at least 1) it grows; otherwise its oldest copy is
  // dropped (a lowered depth does not shorten a longer stack). Then the
  // oldest copies go while the stack holds more than UndoMemoryLimit.
  void PushUndoCopy(const Matrix<double>& current, Stack<Matrix<double>*>& undo);
  void PushUndoCopy(const Matrix<int>& current, Stack<Matrix<int>*>& undo);
  void PushUndoCopy(const Matrix<std::complex<double>>& current,
                    Stack<Matrix<std::complex<double>>*>& undo);
  void PushUndoCopy(const Matrix<Formula>& current, Stack<Matrix<Formula>*>& undo);
  // The grid shows the current matrix (hidden without one or when it has
  // no rows or no columns); the size fields are not touched.
  void ShowCurrentMatrix();
  // Resize from the size fields, as "Применить" (without its error box).
  void ResizeMatrixWithUndo();
  // Insert or delete at the grid's current cell: 0 add a row, 1 add a
  // column, 2 delete the row, 3 delete the column (without its error box).
  void EditWorkMatrixAtCursor(int operation);
  // The row and column operations: 0 add a multiple, 1 multiply, 2 swap
  // (without their error box).
  void ApplyRowColumnOperation(int operation);
  // The block of rows Edit6..Edit7 and columns Edit9..Edit8 becomes the
  // current matrix, undoably (without the error box).
  void TakeSegment();
  // The element of row Edit10 and column Edit12: code 0 its minor (without
  // sign), 1 its cofactor, 2 the whole matrix's determinant, shown in
  // TForm14 (without the error box); the matrix does not change.
  void ShowElementDeterminant(int code);
  // The computation of RadioGroup2 (0 the inverse, 1 the triangular, 2 the
  // diagonal form) on the current matrix, undoably, each step written to
  // OperationLog (without the error box). A failure leaves the matrix, the
  // undo copy already pushed and the sentences written so far (latest
  // first).
  void RunSequentialComputation();
  // Frees the current matrix; all four pointers become null.
  void FreeCurrentMatrix();
  // Pops and frees every copy of the four undo stacks.
  void ClearUndo();

  // ---- MatrixPageListener
  void TypeChosen(int elementType) override;
  void NamesCleared() override;
  void ListsFreed() override;
  void ListBuilt(const TypedParameterLists& lists) override;
  void NameAdded(char32_t letter) override;

 private:
  template <class T>
  void PushCopy(const Matrix<T>& current, Stack<Matrix<T>*>& undo);
  template <class T>
  Matrix<T>* PopCopy(Stack<Matrix<T>*>& undo);
  std::size_t& UndoBytes(const Stack<Matrix<double>*>&) { return undoBytes_[0]; }
  std::size_t& UndoBytes(const Stack<Matrix<int>*>&) { return undoBytes_[1]; }
  std::size_t& UndoBytes(const Stack<Matrix<std::complex<double>>*>&) { return undoBytes_[2]; }
  std::size_t& UndoBytes(const Stack<Matrix<Formula>*>&) { return undoBytes_[3]; }

  // The memory held by the copies of each undo stack, by element type.
  std::size_t undoBytes_[4] = {0, 0, 0, 0};
};

// The one TForm13 window; set by the window set when it creates it.
extern TForm13* Form13;
