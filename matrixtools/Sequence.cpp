/*
 * Runs a window in which one matrix of real, integer, complex or formula cells is transformed step
 * by step, with undo. ElementType picks one of four sets of matrix pointer, parameter list and
 * undo stack, and WithCurrent hands that set to a step written once as a generic lambda. A
 * transforming step pushes a copy of the matrix, changes the matrix and refreshes the grid. Text
 * typed into the grid reaches the matrix only when Button11Click or Button14Click reads it back.
 * Hiding the window frees the matrices and the undo copies.
 */
#include "matrixtools/Sequence.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "engine/Globals.h"
#include "engine/Text.h"
#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Layouts.h"
#include "matrixtools/MatrixCells.h"
#include "matrixtools/MatrixGrid.h"
#include "matrixtools/OpList.h"
#include "matrixtools/SequentialResult.h"
#include "matrixtools/StepLog.h"
#include "matrixtools/UserMatrixDialogs.h"
#include "matrixtools/UserMatrixFile.h"
#include "platform/AException.h"
#include "platform/CConv.h"
#include "platform/Utf8.h"
#include "settings/HtmlWriter.h"
#include "settings/Properties.h"

TForm13* Form13 = nullptr;

namespace {

constexpr const char* kShowCaption = "Ошибка при открытии окна";
constexpr const char* kHideCaption = "Ошибка при закрытии окна";
constexpr const char* kResizeCaption = "Ошибка при изменении размеров матрицы";
constexpr const char* kUndoCaption = "Ошибка при отмене операции";
constexpr const char* kDefineCaption = "Ошибка при определении параметра";
constexpr const char* kRecordCaption = "Ошибка при записи текущей матрицы";
constexpr const char* kTransformCaption = "Ошибка при преобразовании матрицы";
constexpr const char* kLoadCaption = "Ошибка при загрузке матрицы";
constexpr const char* kSaveCaption = "Ошибка при сохранении матрицы";
constexpr const char* kSaveStandardCaption = "Ошибка при сохранении матрицыо";
constexpr const char* kWriteCaption = "Ошибка при записи файла";

constexpr const char* kNegativeCount = "Число строк или столбцов не может быть отрицательным";
constexpr const char* kTypeMismatch =
    "Тип определяемого параметра не соответствует типу матрицы. Измените тип параметра или "
    "данной матрицы (закройте и откройте заново окно)";
constexpr const char* kNoNumber = "Не указан номер строки (столбца)";
constexpr const char* kNoSegment = "Сегмент не определён. Заполните поля";
constexpr const char* kBadSegmentIndex = "Недопустимый номер строки или столбца";
constexpr const char* kEmptySegment = "Число получаемых строк или столбцов отрицательно или равно нулю";
constexpr const char* kNoElement = "Элемент матрицы не определён. Заполните поля";
constexpr const char* kBadElementRow = "Недопумтимый номер строки";
constexpr const char* kBadElementCol = "Недопумтимый номер столбца";
constexpr const char* kSequenceCaption = "Ошибка при выполнении последовательности вычислений";
constexpr const char* kStackCaption = "Ошибка при работе со стеком";
constexpr const char* kSimplifyFailed = "Ошибка при упрощении определителя";

// The undo depth when there are no settings.
constexpr int kDefaultUndoDepth = 20;

// Runs `action` with the current matrix pointer of the window's element
// type, that type's parameter list and its undo stack; an element type
// outside 0 to 3 does nothing.
template <class Action>
void WithCurrent(TForm13& w, Action&& action) {
  // The members themselves are passed, so an action taking `auto*&` can replace the matrix, as
  // undo and loading do, while one taking `auto*` changes only its cells. The action is compiled
  // for all four element types, so its body must be valid for each.
  switch (w.ElementType) {
    case 0:
      action(w.RealMatrix, w.RealParameterList, w.RealUndo);
      break;
    case 1:
      action(w.IntegerMatrix, w.IntegerParameterList, w.IntegerUndo);
      break;
    case 2:
      action(w.ComplexMatrix, w.ComplexParameterList, w.ComplexUndo);
      break;
    case 3:
      action(w.FunctionalMatrix, w.FunctionalParameterList, w.FunctionalUndo);
      break;
    default:
      break;
  }
}

// A row or column number typed by the user as an index: the leading
// integer less 1, or less 0 when rows are numbered from 0.
int TypedIndex(const std::string& text) {
  // Computed in 64 bits and clamped, since INT_MIN less 1 does not fit an int. When numbering
  // starts at 1, "3" gives 2 and "0" gives -1; no range is checked here.
  const std::int64_t index = std::int64_t{vx::Atol32(text)} - (NumberFromZero ? 0 : 1);
  return static_cast<int>(std::max<std::int64_t>(index, INT_MIN));
}

// The row and column operation of the code on rows (or columns).
template <class T>
void RunPrimitive(Matrix<T>& m, int operation, bool rows, int target, int second, const T& factor) {
  // Code 0 adds `second` times the factor to `target`, 1 multiplies `target` and ignores `second`,
  // 2 swaps the two and ignores the factor.
  switch (operation) {
    case 0:
      rows ? AddRowMultiple(m, target, second, factor) : AddColumnMultiple(m, target, second, factor);
      break;
    case 1:
      rows ? MultiplyRow(m, target, factor) : MultiplyColumn(m, target, factor);
      break;
    case 2:
      rows ? m.SwapRows(target, second) : SwapColumns(m, target, second);
      break;
    default:
      break;
  }
}

// Every cell replaced by its simplification, by the settings.
void SimplifyCells(Matrix<Formula>& m) {
  // Results go in cell by cell, so a simplification that throws leaves the earlier cells
  // simplified and the later ones as they were.
  for (int i = 0; i < m.rows; ++i)
    for (int j = 0; j < m.cols; ++j) m.table[i][j] = std::move(*SimplifyBySettings(m.table[i][j]));
}

// The block of rows firstRow..lastRow and columns firstCol..lastCol, all
// inside the matrix, as a new matrix (formula cells deep copies).
template <class T>
Matrix<T> Submatrix(const Matrix<T>& a, int firstRow, int firstCol, int lastRow, int lastCol) {
  // Only the outer ends are checked: once the count below is known to be positive, first <= last
  // holds and the whole block lies inside.
  if (firstRow < 0 || lastRow >= a.rows || firstCol < 0 || lastCol >= a.cols)
    throw AException(kBadSegmentIndex);
  // 64 bits, because a typed last index can be as low as INT_MIN. Rows 2 to 1 give 1 - 2 + 1 = 0
  // and are refused as empty; rows 2 to 2 give 1.
  const std::int64_t rows = std::int64_t{lastRow} - firstRow + 1;
  const std::int64_t cols = std::int64_t{lastCol} - firstCol + 1;
  if (rows <= 0 || cols <= 0) throw AException(kEmptySegment);
  Matrix<T> block(static_cast<int>(rows), static_cast<int>(cols));
  // For a block from row 1 and column 2, block cell (0, 0) is a.table[1][2].
  for (int i = 0; i < block.rows; ++i)
    for (int j = 0; j < block.cols; ++j) block.table[i][j] = a.table[firstRow + i][firstCol + j];
  return block;
}

// One name over the four converters lets ShowElementDeterminant write a result of whichever
// element type it has.
std::string ValueText(double value) { return DoubleToText(value); }
std::string ValueText(int value) { return IntToText(value); }
std::string ValueText(const std::complex<double>& value) { return ComplexToText(value); }
std::string ValueText(const Formula& value) { return FormulaToString(value); }

// The value of the code (0 the minor, 1 the cofactor, 2 the determinant)
// of the element (i, j), inside the matrix.
template <class T>
T ComputeElementDeterminant(const Matrix<T>& m, int i, int j, int code) {
  // The determinant belongs to the whole matrix, so i and j play no part in the default branch.
  switch (code) {
    case 0:
      return m.Minor(i, j);
    case 1:
      return m.Cofactor(i, j);
    default:
      return m.Determinant();
  }
}

}  // namespace

// Builds the controls from left to right and top to bottom, then sets the dialogs, the tab order
// and the size, and connects the handlers last, when every control they are bound to exists.
TForm13::TForm13(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Последовательные преобразования");
  auto* main = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  main->addLayout(left, 1);
  main->addLayout(right);

  // ---- the size, the grid, the cell numbers and the type, the files
  auto* size = forms::NewRow(left);
  new forms::Label("Строк", size);
  Edit1 = forms::NumberEdit("0", 6, size);
  new forms::Label("Столбцов", size);
  Edit2 = forms::NumberEdit("0", 6, size);
  Button6 = new forms::Button("Применить", size);
  size->addStretch(1);

  StringGrid1 = new forms::StringGrid(left);
  PopupMenu1 = NewRowColumnMenu(this, N1, N2, N3, N4);
  // A right-click on a cell runs the same handler as a plain click, so the row and column labels
  // are right before the menu opens.
  SetUpMatrixGrid(StringGrid1, PopupMenu1, [this] { StringGrid1Click(StringGrid1); });
  left->setStretchFactor(StringGrid1, 1);

  auto* tools = forms::NewRow(left);
  tools->setSpacing(2);
  SpeedButton2 = new forms::SpeedButton(forms::Glyph::Copy, tools, "Копировать матрицу в буфер");
  SpeedButton1 = new forms::SpeedButton(forms::Glyph::Paste, tools, "Вставить матрицу из буфера");
  SpeedButton3 = new forms::SpeedButton(forms::Glyph::SaveHtml, tools,
                                        "Сохранить матрицу в формате HTML");
  tools->addSpacing(12);
  new forms::Label("Строка", tools);
  Label4 = new forms::Label("", tools);
  tools->addSpacing(8);
  new forms::Label("Столбец", tools);
  Label6 = new forms::Label("", tools);
  tools->addStretch(1);

  auto* files = forms::NewRow(left);
  Button3 = new forms::Button("Загрузить", files);
  Button4 = new forms::Button("Сохранить", files);
  files->addStretch(1);
  new forms::Label("Тип:", files);
  Label21 = new forms::Label("", files);

  // ---- "Преобразования"
  auto* transforms = forms::GroupColumn("Преобразования", right);
  auto* which = forms::NewRow(transforms);
  RadioGroup1 = new forms::RadioGroup("", {"Строку", "Стобец"}, which);
  // Index 0 means rows: ApplyRowColumnOperation compares with it.
  RadioGroup1->SetItemIndex(0);
  which->addStretch(1);
  new forms::Label("Номер", which);
  Edit3 = forms::NumberEdit("", 4, which);
  auto* add = forms::NewRow(transforms);
  new forms::Label("сложить с", add);
  Edit4 = forms::NumberEdit("", 4, add);
  new forms::Label("умноженной(ым) на", add);
  Edit5 = forms::NumberEdit("1", 6, add);
  add->addStretch(1);
  Button1 = new forms::Button("Выполнить", add);
  auto* multiply = forms::NewRow(transforms);
  new forms::Label("умножить на", multiply);
  Edit11 = forms::NumberEdit("1", 6, multiply);
  new forms::Label("константу", multiply);
  multiply->addStretch(1);
  Button5 = new forms::Button("Выполнить", multiply);
  auto* swap = forms::NewRow(transforms);
  new forms::Label("поменять местами с", swap);
  Edit13 = forms::NumberEdit("", 4, swap);
  swap->addStretch(1);
  Button9 = new forms::Button("Выполнить", swap);

  // ---- "Сегмент" and "Определители"
  auto* middle = forms::NewRow(right);
  GroupBox2 = new forms::GroupBox("Сегмент", middle);
  auto* segment = new QGridLayout(GroupBox2);
  // Created without a place and put into the grid layout below, which makes the group box their
  // parent.
  Edit6 = forms::NumberEdit("", 3, nullptr);
  Edit7 = forms::NumberEdit("", 3, nullptr);
  Edit9 = forms::NumberEdit("", 3, nullptr);
  Edit8 = forms::NumberEdit("", 3, nullptr);
  segment->addWidget(new forms::Label("Столбцы"), 0, 0);
  segment->addWidget(new forms::Label("с"), 0, 1);
  segment->addWidget(Edit6, 0, 2);
  segment->addWidget(new forms::Label("по"), 0, 3);
  segment->addWidget(Edit7, 0, 4);
  segment->addWidget(new forms::Label("Строки"), 1, 0);
  segment->addWidget(new forms::Label("с"), 1, 1);
  segment->addWidget(Edit9, 1, 2);
  segment->addWidget(new forms::Label("по"), 1, 3);
  segment->addWidget(Edit8, 1, 4);
  Button2 = new forms::Button("Получить");
  segment->addWidget(Button2, 2, 0, 1, 5, Qt::AlignRight);

  GroupBox3 = new forms::GroupBox("Определители", middle);
  auto* determinants = new QGridLayout(GroupBox3);
  Edit10 = forms::NumberEdit("", 3, nullptr);
  Edit12 = forms::NumberEdit("", 3, nullptr);
  forms::AddRow(determinants, 0, "Строка", Edit10);
  forms::AddRow(determinants, 1, "Столбец", Edit12);
  Button7 = new forms::Button("Дополнение");
  Button8 = new forms::Button("Минор");
  Button13 = new forms::Button("Определитель");
  determinants->addWidget(Button7, 0, 2);
  determinants->addWidget(Button8, 1, 2);
  determinants->addWidget(Button13, 2, 2);

  // ---- "Последовательные вычисления" and "Параметр"
  auto* lower = forms::NewRow(right);
  auto* steps = forms::NewColumn(lower);
  // The order of the items is a code: RunSequentialComputation takes index 0 as the inverse, 1 as
  // the triangular and 2 as the diagonal form.
  RadioGroup2 = new forms::RadioGroup(
      "Последовательные вычисления",
      {"Обратная матрица", "Эквивалентная треугольная", "Эквивалентная диагональная"}, steps);
  RadioGroup2->SetItemIndex(0);
  auto* run = forms::NewRow(steps);
  Button16 = new forms::Button("Выполнить", run);
  Button17 = new forms::Button("Список операций", run);
  steps->addStretch(1);

  auto* parameter = forms::GroupColumn("Параметр", lower);
  ListBox1 = new forms::ListBox(parameter);
  Button14 = new forms::Button("Определить", parameter);

  // ---- the undo, the record and the close
  right->addStretch(1);
  auto* commands = forms::NewRow(right);
  Button11 = new forms::Button("Записать", commands);
  Button10 = new forms::Button("Отменить операцию", commands);
  // Disabled while there is nothing to undo; the steps that push a copy turn it on.
  Button10->setEnabled(false);
  commands->addStretch(1);
  Button15 = new forms::Button("Закрыть", commands);
  // Enter in the window closes it, which is why SetUpMatrixGrid keeps the grid's Enter from
  // getting this far.
  Button15->setDefault(true);

  SetUpUserMatrixDialog(OpenDialog1);
  SetUpUserMatrixDialog(SaveDialog1);

  // Each call places the second control right after the first, so the calls form a chain and must
  // stay in this order. A new control goes in by splitting a pair in two.
  setTabOrder(Edit1, Edit2);
  setTabOrder(Edit2, Button6);
  setTabOrder(Button6, StringGrid1);
  setTabOrder(StringGrid1, RadioGroup1);
  setTabOrder(RadioGroup1, Edit3);
  setTabOrder(Edit3, Edit4);
  setTabOrder(Edit4, Edit5);
  setTabOrder(Edit5, Button1);
  setTabOrder(Button1, Edit11);
  setTabOrder(Edit11, Button5);
  setTabOrder(Button5, Edit13);
  setTabOrder(Edit13, Button9);
  setTabOrder(Button9, Edit6);
  setTabOrder(Edit6, Edit7);
  setTabOrder(Edit7, Edit9);
  setTabOrder(Edit9, Edit8);
  setTabOrder(Edit8, Button2);
  setTabOrder(Button2, Edit10);
  setTabOrder(Edit10, Edit12);
  setTabOrder(Edit12, Button7);
  setTabOrder(Button7, Button8);
  setTabOrder(Button8, Button13);
  setTabOrder(Button13, RadioGroup2);
  setTabOrder(RadioGroup2, Button16);
  setTabOrder(Button16, Button17);
  setTabOrder(Button17, ListBox1);
  setTabOrder(ListBox1, Button14);
  setTabOrder(Button14, Button11);
  setTabOrder(Button11, Button10);
  setTabOrder(Button10, Button15);

  // The least size is set first, as the window then opens at exactly that size.
  forms::SetLeastSize(this, QSize(LeastWidth, LeastHeight));
  resize(minimumSize());

  forms::OnShow(this, this, &TForm13::FormShow);
  forms::OnHide(this, this, &TForm13::FormHide);
  forms::OnClick(Button6, this, &TForm13::Button6Click);
  forms::OnClick(N1, this, &TForm13::N1Click);
  forms::OnClick(N2, this, &TForm13::N2Click);
  forms::OnClick(N3, this, &TForm13::N3Click);
  forms::OnClick(N4, this, &TForm13::N4Click);
  forms::OnClick(StringGrid1, this, &TForm13::StringGrid1Click);
  forms::OnClick(Button10, this, &TForm13::Button10Click);
  forms::OnClick(Button11, this, &TForm13::Button11Click);
  forms::OnClick(Button14, this, &TForm13::Button14Click);
  // A double click on a parameter does the same as the button "Определить".
  forms::OnDoubleClick(ListBox1, this, &TForm13::Button14Click);
  forms::OnClick(Button15, this, &TForm13::Button15Click);
  forms::OnClick(Button1, this, &TForm13::Button1Click);
  forms::OnClick(Button5, this, &TForm13::Button5Click);
  forms::OnClick(Button9, this, &TForm13::Button9Click);
  forms::OnClick(Button16, this, &TForm13::Button16Click);
  forms::OnClick(Button17, this, &TForm13::Button17Click);
  forms::OnClick(Button2, this, &TForm13::Button2Click);
  forms::OnClick(Button7, this, &TForm13::Button7Click);
  forms::OnClick(Button8, this, &TForm13::Button8Click);
  forms::OnClick(Button13, this, &TForm13::Button13Click);
  forms::OnClick(Button3, this, &TForm13::Button3Click);
  forms::OnClick(Button4, this, &TForm13::Button4Click);
  forms::OnClick(SpeedButton2, this, &TForm13::SpeedButton2Click);
  forms::OnClick(SpeedButton1, this, &TForm13::SpeedButton1Click);
  forms::OnClick(SpeedButton3, this, &TForm13::SpeedButton3Click);
}

// The matrix pointers and the undo stacks hold raw owning pointers, so they are freed by hand.
// After FormHide both calls find nothing left, since it nulls the pointers and empties the stacks.
TForm13::~TForm13() {
  FreeCurrentMatrix();
  ClearUndo();
}

// ==================================================================== shared steps

template <class T>
void TForm13::PushCopy(const Matrix<T>& current, Stack<Matrix<T>*>& undo) {
  // The unique_ptr owns the copy until the stack has taken it: a push that throws frees the copy
  // and leaves the byte count as it was.
  auto copy = std::make_unique<Matrix<T>>(current);
  const std::size_t bytes = MatrixBytes(*copy);
  // At least 1, so that a depth of 0 in the settings still leaves the last step undoable.
  const int depth = std::max(1, Form2 ? Form2->UndoDepth : kDefaultUndoDepth);
  std::size_t& held = UndoBytes(undo);
  if (undo.count < depth) {
    undo.Push(copy.get());
  } else {
    // A full stack gives back the oldest copy to make room; it is freed at the end of this block,
    // after its bytes are taken off the count.
    const std::unique_ptr<Matrix<T>> dropped(undo.PushDroppingOldest(copy.get()));
    // The count is unsigned: min stops the subtraction at 0, where it would otherwise wrap to a
    // huge number and make the loop below drop copies for nothing.
    if (dropped) held -= std::min(held, MatrixBytes(*dropped));
  }
  // Released only now that the stack holds the pointer; from here the stack owns the copy.
  copy.release();
  held += bytes;
  // The oldest copies go while the stack holds too much; the newest stays.
  while (held > UndoMemoryLimit && undo.count > 1) {
    // Only the top can be popped, so the stack is turned over to reach the oldest copy and turned
    // back afterwards. With A oldest and C newest, A, B, C becomes C, B, A, the pop takes A, and
    // the second turn leaves B, C.
    undo.Reverse();
    const std::unique_ptr<Matrix<T>> oldest(undo.Pop());
    undo.Reverse();
    held -= std::min(held, MatrixBytes(*oldest));
  }
}

// Takes the newest copy off the stack and its bytes off the count, and hands ownership to the
// caller. The stack must not be empty, since the copy is measured at once; Button10Click checks
// this first.
template <class T>
Matrix<T>* TForm13::PopCopy(Stack<Matrix<T>*>& undo) {
  Matrix<T>* top = undo.Pop();
  std::size_t& held = UndoBytes(undo);
  held -= std::min(held, MatrixBytes(*top));
  return top;
}

// These overloads forward to the one template, so that the generic steps can call a single name
// and the types of matrix and stack choose among them.
void TForm13::PushUndoCopy(const Matrix<double>& current, Stack<Matrix<double>*>& undo) {
  PushCopy(current, undo);
}
void TForm13::PushUndoCopy(const Matrix<int>& current, Stack<Matrix<int>*>& undo) {
  PushCopy(current, undo);
}
void TForm13::PushUndoCopy(const Matrix<std::complex<double>>& current,
                           Stack<Matrix<std::complex<double>>*>& undo) {
  PushCopy(current, undo);
}
void TForm13::PushUndoCopy(const Matrix<Formula>& current, Stack<Matrix<Formula>*>& undo) {
  PushCopy(current, undo);
}

void TForm13::ShowCurrentMatrix() {
  // A null matrix goes through too: ShowMatrixInGrid then hides the grid.
  WithCurrent(*this, [this](auto* matrix, auto*, auto&) { ShowMatrixInGrid(*StringGrid1, matrix); });
}

void TForm13::FreeCurrentMatrix() { FreeTypedMatrices(*this); }

void TForm13::ClearUndo() {
  auto clear = [this](auto& undo) {
    while (!undo.Empty()) delete undo.Pop();
    // The copies were popped without PopCopy, so the byte count is reset here; left as it was, it
    // would make later pushes drop copies too early.
    UndoBytes(undo) = 0;
  };
  clear(RealUndo);
  clear(IntegerUndo);
  clear(ComplexUndo);
  clear(FunctionalUndo);
}

// ==================================================================== show, hide

void TForm13::FormShow(QObject*) {
  forms::RunCommand({kShowCaption, kShowCaption}, [this] {
    // Paired with the call in FormHide that passes false: the selector is held while the window is
    // shown, and the hold must end with it.
    forms::HoldDisabled(TypeSelector, this, true);
    UseSettingsCellSize(*StringGrid1);
    // The grid is filled from the matrix already in the window, and stays hidden when there is
    // none.
    ShowCurrentMatrix();
  });
}

// Closing is a reset: the matrix, the grid's cells and the undo copies all go, so the next showing
// starts from whatever matrix the window has been given by then. The operation log is not cleared
// here; the next computation does that.
void TForm13::FormHide(QObject*) {
  forms::RunCommand({kHideCaption, kHideCaption}, [this] {
    forms::HoldDisabled(TypeSelector, this, false);
    FreeCurrentMatrix();
    StringGrid1->SetColCount(0);
    StringGrid1->SetRowCount(0);
    ClearUndo();
    Button10->setEnabled(false);
    // The result window and the operation list belong to the matrix just freed, so they go with
    // it; either may not exist.
    if (Form14) Form14->hide();
    if (Form15) Form15->hide();
  });
}

// The window is only hidden, not destroyed; the cleaning up happens in FormHide, which the hide
// event calls.
void TForm13::Button15Click(QObject*) { hide(); }

// ==================================================================== size, cells, undo

void TForm13::Button6Click(QObject*) {
  forms::RunCommand({kResizeCaption, kResizeCaption}, [this] { ResizeMatrixWithUndo(); });
}

void TForm13::ResizeMatrixWithUndo() {
  const int rows = vx::Atol32(Edit1->Text());
  const int cols = vx::Atol32(Edit2->Text());
  // Checked before either branch, so that neither a new nor an existing matrix is touched by a
  // negative count.
  if (rows < 0 || cols < 0) throw AException(kNegativeCount);
  WithCurrent(*this, [&](auto*& matrix, auto*, auto& undo) {
    using M = std::remove_pointer_t<std::remove_reference_t<decltype(matrix)>>;
    if (matrix == nullptr) {
      // A new matrix of zeros, without an undo copy.
      auto made = std::make_unique<M>();
      // Built to its full size before the window gets it: if adding rows or columns throws, the
      // partial matrix is freed and the window still has none.
      made->AddRows(rows);
      made->AddCols(cols);
      matrix = made.release();
      ShowCurrentMatrix();
      return;
    }
    // The same size is not a step: without this return each press of the button would push a copy
    // identical to the matrix.
    if (matrix->rows == rows && matrix->cols == cols) return;
    // ResizeMatrixAndGrid checks this as well, but only after the push; checking here keeps a
    // refused size from leaving a needless undo copy.
    CheckMatrixSize(rows, cols);
    PushUndoCopy(*matrix, undo);
    ResizeMatrixAndGrid(*matrix, rows, cols, *StringGrid1);
    Button10->setEnabled(true);
  });
}

void TForm13::EditWorkMatrixAtCursor(int operation) {
  const int row = StringGrid1->Row(), col = StringGrid1->Col();
  WithCurrent(*this, [&](auto*& matrix, auto*, auto& undo) {
    // Asked before the push: a deletion outside the matrix returns and a growth beyond the limit
    // throws, both without an undo copy.
    if (matrix == nullptr || !CellEditApplies(*matrix, operation, row, col)) return;
    PushUndoCopy(*matrix, undo);
    EditAtCell(*matrix, operation, row, col, *StringGrid1);
    // The size fields must follow the edit, because the next press of "Применить" resizes to
    // whatever they say: with the old count there, a row just added would be cut off again.
    Edit1->SetText(std::to_string(matrix->rows));
    Edit2->SetText(std::to_string(matrix->cols));
    Button10->setEnabled(true);
  });
}

void TForm13::N1Click(QObject*) {
  forms::RunCommand({kResizeCaption, kResizeCaption}, [this] { EditWorkMatrixAtCursor(AddRowAfter); });
}
void TForm13::N2Click(QObject*) {
  forms::RunCommand({kResizeCaption, kResizeCaption}, [this] { EditWorkMatrixAtCursor(DeleteRowAt); });
}
void TForm13::N3Click(QObject*) {
  forms::RunCommand({kResizeCaption, kResizeCaption},
                    [this] { EditWorkMatrixAtCursor(AddColumnAfter); });
}
void TForm13::N4Click(QObject*) {
  forms::RunCommand({kResizeCaption, kResizeCaption},
                    [this] { EditWorkMatrixAtCursor(DeleteColumnAt); });
}

void TForm13::StringGrid1Click(QObject*) { ShowCurrentCell(*StringGrid1, Label4, Label6); }

void TForm13::Button10Click(QObject*) {
  forms::RunCommand({kUndoCaption, kUndoCaption}, [this] {
    WithCurrent(*this, [this](auto*& matrix, auto*, auto& undo) {
      // Nothing to go back to: the current matrix stays.
      if (undo.Empty()) {
        // The button can be on with an empty stack, for example after Button1Click ran with no
        // matrix to copy; it is simply turned off.
        Button10->setEnabled(false);
        return;
      }
      // The popped copy itself becomes the current matrix, its ownership passing from the stack to
      // the window. The replaced matrix is deleted and not kept, so an undo cannot be undone.
      auto* previous = PopCopy(undo);
      delete matrix;
      matrix = previous;
      if (undo.Empty()) Button10->setEnabled(false);
      ShowCurrentMatrix();
      // The fields get the restored counts, so that "Применить" does not bring the undone size
      // back.
      Edit1->SetText(std::to_string(matrix->rows));
      Edit2->SetText(std::to_string(matrix->cols));
    });
  });
}

void TForm13::Button11Click(QObject*) {
  forms::RunCommand({kRecordCaption, kRecordCaption}, [this] {
    WithCurrent(*this, [this](auto* matrix, auto*, auto& undo) {
      if (matrix == nullptr) return;
      // Copied before the reading, because ReadGrid changes the matrix cell by cell: a formula
      // that does not parse in the third cell leaves the first two already replaced.
      PushUndoCopy(*matrix, undo);
      ReadGrid(*StringGrid1, *matrix);
      Button10->setEnabled(true);
    });
  });
}

void TForm13::Button14Click(QObject*) {
  forms::RunCommand({kDefineCaption, kDefineCaption}, [this] {
    const int index = ListBox1->ItemIndex();
    // No parameter selected, or an entry without a name: nothing to define.
    if (index < 0 || ListBox1->Item(index).empty()) return;
    // ElementType is the type of this window's matrix, TranslatedType the type of the page's last
    // translation. They must agree, because the list used below is chosen by ElementType.
    if (ElementType != TranslatedType) throw AException(kTypeMismatch);
    WithCurrent(*this, [&](auto* matrix, auto* list, auto& undo) {
      if (matrix == nullptr) return;
      // The list of the type may be gone (the page translated under
      // another type since): nothing is stored.
      if (list == nullptr || index >= static_cast<int>(list->size())) throw AException(kTypeMismatch);
      // As in Button11Click, the typed texts go into the matrix first, so the parameter gets what
      // the grid shows and the step can be undone.
      PushUndoCopy(*matrix, undo);
      ReadGrid(*StringGrid1, *matrix);
      // The list box and the parameter list share their indexes, because NameAdded appends one
      // name for each parameter in list order.
      auto& value = (*list)[static_cast<std::size_t>(index)].value;
      // The parameter gets a matrix of its own, so later transformations here do not change it.
      value.SetMatrix(new std::remove_pointer_t<decltype(matrix)>(*matrix));
      // The description at the same index is written anew to match the new value.
      if (ParameterDescriptions) ParameterDescriptions->SetItem(index, DescribeParameter(value));
      Button10->setEnabled(true);
    });
  });
}

// ==================================================================== row and column operations

void TForm13::ApplyRowColumnOperation(int operation) {
  // The number in Edit3 is always needed; adding also needs Edit4 and swapping Edit13. The factor
  // may be left empty.
  if (Edit3->Text().empty() || (operation == 0 && Edit4->Text().empty()) ||
      (operation == 2 && Edit13->Text().empty()))
    throw AException(kNoNumber);
  const int target = TypedIndex(Edit3->Text());
  // Read for every operation, though only adding uses it: multiplying ignores it, and swapping
  // takes its own field below.
  int second = TypedIndex(Edit4->Text());
  WithCurrent(*this, [&](auto* matrix, auto*, auto& undo) {
    if (matrix == nullptr) return;
    using T = std::remove_reference_t<decltype(*matrix->table[0])>;
    // The factor: an empty field reads as zero (for formulas the number
    // 0); a formula that does not parse stops here, before the push.
    T factor{};
    // The factor is read as a cell of the matrix's type, so "2,5" multiplies a real matrix by 2.5
    // but an integer one by 2. Adding takes it from Edit5, multiplying from Edit11.
    if (operation != 2) ReadCell((operation == 0 ? Edit5 : Edit11)->Text(), factor);
    if (operation == 2) second = TypedIndex(Edit13->Text());
    // All typed input has been read by now, so a factor that does not parse leaves no copy on the
    // stack.
    PushUndoCopy(*matrix, undo);
    RunPrimitive(*matrix, operation, RadioGroup1->ItemIndex() == 0, target, second, factor);
    ShowCurrentMatrix();
    if constexpr (std::is_same_v<T, Formula>)
      if (Form2 && Form2->SimplifyMatrixElements) SimplifyCells(*matrix);
  });
}

void TForm13::Button1Click(QObject*) {
  // The button is turned on from the command's result, outside the step, so a failed operation
  // does not enable it.
  if (forms::RunCommand({kTransformCaption, forms::ReadLineCaption}, [this] { ApplyRowColumnOperation(0); }))
    Button10->setEnabled(true);
}

void TForm13::Button5Click(QObject*) {
  if (forms::RunCommand({kTransformCaption, forms::ReadLineCaption}, [this] { ApplyRowColumnOperation(1); }))
    Button10->setEnabled(true);
}

void TForm13::Button9Click(QObject*) {
  if (forms::RunCommand({kTransformCaption, forms::ReadLineCaption}, [this] { ApplyRowColumnOperation(2); }))
    Button10->setEnabled(true);
}

// ==================================================================== segment, minor, cofactor, determinant

void TForm13::TakeSegment() {
  if (Edit6->Text().empty() || Edit7->Text().empty() || Edit9->Text().empty() ||
      Edit8->Text().empty())
    throw AException(kNoSegment);
  // Rows from the pair under "Столбцы", columns from the pair under
  // "Строки", as the window has always read them.
  const int firstRow = TypedIndex(Edit6->Text()), lastRow = TypedIndex(Edit7->Text());
  const int firstCol = TypedIndex(Edit9->Text()), lastCol = TypedIndex(Edit8->Text());
  // Submatrix checks the ends and builds the whole block before the assignment, so a refused
  // segment leaves the matrix as it is.
  WithCurrent(*this, [&](auto* matrix, auto*, auto& undo) {
    if (matrix == nullptr) return;
    PushUndoCopy(*matrix, undo);
    *matrix = Submatrix(*matrix, firstRow, firstCol, lastRow, lastCol);
    ShowCurrentMatrix();
    // The matrix has usually shrunk: a block of rows 1 to 2 and column 0 sets the fields to 2 and
    // 1.
    Edit1->SetText(std::to_string(matrix->rows));
    Edit2->SetText(std::to_string(matrix->cols));
  });
}

void TForm13::Button2Click(QObject*) {
  if (forms::RunCommand({kTransformCaption, forms::ReadLineCaption}, [this] { TakeSegment(); }))
    Button10->setEnabled(true);
}

void TForm13::ShowElementDeterminant(int code) {
  // Both fields must be filled for all three codes, the determinant included.
  if (Edit10->Text().empty() || Edit12->Text().empty()) throw AException(kNoElement);
  const int i = TypedIndex(Edit10->Text()), j = TypedIndex(Edit12->Text());
  // The matrix is only read here, so there is no undo copy and the undo button stays as it is.
  WithCurrent(*this, [&](auto* matrix, auto*, auto&) {
    if (matrix == nullptr) return;
    // The minor and the cofactor are asked only for an element inside the matrix; with 3 rows,
    // typed row 4 gives index 3 when counting from 1 and is refused.
    if (i < 0 || i >= matrix->rows) throw AException(kBadElementRow);
    if (j < 0 || j >= matrix->cols) throw AException(kBadElementCol);
    // Computed before the result window opens, so a computation that fails does not bring up a
    // window with an old value.
    const auto value = ComputeElementDeterminant(*matrix, i, j, code);
    if (Form14) Form14->Open();
    auto show = [](const std::string& text) {
      if (Form14) Form14->Edit1->SetText(text);
    };
    using T = std::remove_const_t<decltype(value)>;
    if constexpr (std::is_same_v<T, Formula>) {
      if (Form2 && Form2->SimplifyMatrixElements) {
        std::unique_ptr<Formula> simplified;
        // A simplification that fails must not hide a determinant already computed: the plain
        // value is shown first, then the failure goes on to be reported.
        try {
          simplified = SimplifyBySettings(value);
        } catch (const AException&) {
          show(ValueText(value));
          throw;
        } catch (const std::exception&) {
          show(ValueText(value));
          throw;
        } catch (...) {
          // Not everything thrown is an exception object: the simplifier can throw a bare int,
          // which carries no text. It is replaced by an AException with a message.
          show(ValueText(value));
          throw AException(kSimplifyFailed);
        }
        show(ValueText(*simplified));
        return;
      }
    }
    show(ValueText(value));
  });
}

void TForm13::Button7Click(QObject*) {
  forms::RunCommand({kTransformCaption, forms::ReadLineCaption}, [this] { ShowElementDeterminant(0); });
}
void TForm13::Button8Click(QObject*) {
  forms::RunCommand({kTransformCaption, forms::ReadLineCaption}, [this] { ShowElementDeterminant(1); });
}
void TForm13::Button13Click(QObject*) {
  forms::RunCommand({kTransformCaption, forms::ReadLineCaption}, [this] { ShowElementDeterminant(2); });
}

// ==================================================================== step-logged computations

void TForm13::RunSequentialComputation() {
  WithCurrent(*this, [this](auto* matrix, auto*, auto& undo) {
    // The copy is pushed first, while the matrix is still the one before the computation.
    if (matrix) PushUndoCopy(*matrix, undo);
    // Cleared even when there is no matrix, so the list does not go on showing the steps of an
    // earlier run.
    OperationLog.Clear();
    if (matrix == nullptr) return;
    const int which = RadioGroup2->ItemIndex();
    *matrix = which == 0 ? InverseWithSteps(*matrix, ComparisonTolerance, OperationLog)
                         : EliminateWithSteps(*matrix, ComparisonTolerance, which == 1, OperationLog);
    ShowCurrentMatrix();
    // The log is a stack, so the last step lies on top. Turned over once, it pops in working
    // order: steps 1, 2, 3 come off as 1, 2, 3, not 3, 2, 1, which is what Button17Click relies
    // on.
    OperationLog.Reverse();
    Button10->setEnabled(true);
  });
}

void TForm13::Button16Click(QObject*) {
  // A finished computation opens the list of its steps at once; a failed one does not.
  if (forms::RunCommand({kSequenceCaption, kSequenceCaption}, [this] { RunSequentialComputation(); }))
    Button17Click(Button17);
}

// The list is filled in one step: a large run writes tens of thousands of
// sentences.
void TForm13::Button17Click(QObject*) {
  forms::RunCommand({kStackCaption, kStackCaption}, [this] {
    if (!Form15) return;
    Form15->Open();
    std::vector<std::string> lines;
    // Popping empties a stack, so a copy is emptied and the log stays whole for the next press of
    // the button.
    Stack<std::string> copy(OperationLog);
    while (!copy.Empty()) lines.push_back(copy.Pop());
    Form15->ListBox1->SetItems(lines);
  });
}

// ==================================================================== files, clipboard, HTML

void TForm13::Button3Click(QObject*) {
  forms::RunCommand({kLoadCaption, kLoadCaption}, [this] {
    if (!RunUserMatrixDialog(OpenDialog1)) return;
    // Read, checked and parsed whole before anything changes.
    UserMatrixText file = ReadUserMatrixText(OpenDialog1.FileName);
    WithCurrent(*this, [&](auto*& matrix, auto*, auto& undo) {
      using M = std::remove_pointer_t<std::remove_reference_t<decltype(matrix)>>;
      using T = std::remove_reference_t<decltype(*std::declval<M&>().table[0])>;
      // Parsed for the element type while the old matrix is still in place: a cell that does not
      // parse throws here and leaves the matrix, the undo stack and the grid alone.
      auto fresh = std::make_unique<M>(ParseUserMatrix<T>(file));
      // A matrix loaded into an empty window has nothing before it, so nothing is pushed.
      if (matrix) PushUndoCopy(*matrix, undo);
      delete matrix;
      matrix = fresh.release();
      // Taken out now, because the next statement moves the file's contents away.
      const int rows = file.Rows, cols = file.Cols;
      // The grid gets the texts as the file has them, not texts written again from the parsed
      // values.
      PutUserMatrixText(*StringGrid1, std::move(file));
      StringGrid1->setVisible(rows > 0 && cols > 0);
      Edit1->SetText(std::to_string(rows));
      Edit2->SetText(std::to_string(cols));
      // Follows the stack, not the load: the first matrix loaded into an empty window leaves the
      // undo off.
      Button10->setEnabled(!undo.Empty());
    });
  });
}

// The counts written are the grid's, so the file always loads back; a
// hidden grid writes the current matrix's counts and no cells. A cell the
// file cannot hold is refused before the dialog.
void TForm13::Button4Click(QObject*) {
  forms::RunCommand({kSaveCaption, kSaveStandardCaption}, [this] {
    std::string text;
    // The grid's texts are what is saved, so typed cells go into the file even if they were never
    // recorded in the matrix.
    if (!StringGrid1->isHidden()) {
      text = GridUserMatrixText(*StringGrid1);
    } else {
      int rows = 0, cols = 0;
      WithCurrent(*this, [&](auto* matrix, auto*, auto&) {
        if (matrix) rows = matrix->rows, cols = matrix->cols;
      });
      // The grid is hidden when there is no matrix or one of its counts is 0, so there is no cell
      // to ask the empty function for.
      text = UserMatrixFileText(rows, cols, [](int, int) { return std::string(); });
    }
    // The text is complete before a name is asked for, so giving up in the dialog writes nothing.
    if (!RunUserMatrixDialog(SaveDialog1)) return;
    WriteUserMatrixFile(SaveDialog1.FileName, text);
  });
}

void TForm13::SpeedButton2Click(QObject*) {
  // Copies the grid's texts, so edits not yet recorded are included.
  if (Form2) Form2->TableClipboard.CopyFromGrid(*StringGrid1);
}

// An empty clipboard resizes the matrix to 0 x 0 (undoable). A resize
// that fails reports in its own box and the texts are pasted all the same:
// they reach the matrix only through "Записать" or "Определить".
void TForm13::SpeedButton1Click(QObject*) {
  if (!Form2) return;
  const MatrixClipBrd& clipboard = Form2->TableClipboard;
  // The clipboard's size goes through the same fields and command as a typed one, which brings the
  // undo copy and the size check with it. The paste has to come after: the resize fills new cells
  // with "0" and, when there was no matrix, refills the whole grid.
  Edit1->SetText(std::to_string(clipboard.rows));
  Edit2->SetText(std::to_string(clipboard.cols));
  Button6Click(Button6);
  clipboard.PasteToGrid(*StringGrid1);
}

void TForm13::SpeedButton3Click(QObject*) {
  forms::RunCommand({kWriteCaption, kWriteCaption}, [this] {
    if (!Form2) return;
    forms::SaveDialog& dialog = Form2->SaveDialog1;
    // The dialog is shared through the settings window, so the name left by its last use is
    // cleared.
    dialog.FileName.clear();
    if (!dialog.Execute()) return;
    const forms::StringGrid* grid = StringGrid1;
    // The page is written from the grid's texts, cell by cell through the function, with the
    // grid's counts.
    HtmlGridPage(dialog.FileName, "Матрица - Vexora", "Матрица", grid->ColCount(),
                 grid->RowCount(), [grid](int col, int row) { return grid->Cell(col, row); });
  });
}

// ==================================================================== the matrices page's translations

void TForm13::TypeChosen(int elementType) { TranslatedType = elementType; }

void TForm13::NamesCleared() { ListBox1->Clear(); }

// The window only borrows the lists and does not delete them. Until ListBuilt sets one again,
// Button14Click finds a null list and refuses, so no freed list is used.
void TForm13::ListsFreed() { ForgetParameterLists(*this); }

// Only the pointer of the built type is set; the other three stay as ListsFreed left them.
void TForm13::ListBuilt(const TypedParameterLists& lists) { KeepParameterList(*this, lists); }

// Names are appended in the order of the calls, which gives each the same index as its parameter
// in the list; sorting the box would break Button14Click.
void TForm13::NameAdded(char32_t letter) { ListBox1->AddItem(vx::CodePointToUtf8(letter)); }
