/*
 * Edits one matrix in a grid of texts while a typed working matrix carries its size. The element
 * type picks one of four matrix pointers and parameter lists, and WithWorkingMatrix passes that
 * pair to the generic helpers that resize, edit, fill, load or define. Commands that change the
 * size bring matrix, grid and count fields into step; typed cells reach the matrix only when the
 * definition reads the grid, and a copy then goes into the parameter list. The owner must set the
 * type, list, index and working matrix before the window is shown, because showing it fills the
 * grid from them and hiding it frees the matrix.
 */
#include "matrixtools/ChMatr.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "engine/Globals.h"
#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Colors.h"
#include "forms/Layouts.h"
#include "matrixtools/AddEditDef.h"
#include "matrixtools/FunList.h"
#include "matrixtools/MatrixCells.h"
#include "matrixtools/MatrixFills.h"
#include "matrixtools/MatrixGrid.h"
#include "matrixtools/UserMatrixDialogs.h"
#include "platform/AException.h"
#include "platform/CConv.h"
#include "settings/HtmlWriter.h"
#include "settings/Properties.h"

TForm9* Form9 = nullptr;

namespace {

// Commands hand one of these to RunCommand in both places of the pair it takes, so a new command
// needs a caption of its own here.
constexpr const char* kShowCaption = "Ошибка при открытии окна";
constexpr const char* kHideCaption = "Ошибка при закрытии окна";
constexpr const char* kResizeCaption = "Ошибка при изменении размеров матрицы";
constexpr const char* kDefineCaption = "Ошибка при определении матрицы";
constexpr const char* kWriteCaption = "Ошибка при записи файла";
constexpr const char* kLoadCaption = "Ошибка при загрузке матрицы";
constexpr const char* kSaveCaption = "Ошибка при сохранении матрицы";
constexpr const char* kFillCaption = "Ошибка при заполнении матрицы";

// The items of "Стандартная": the standard fills in the order of
// StandardFill, then the formula. The Hilbert item begins with a Latin C.
const std::vector<std::string> kFillItems = {"Биномиальная", "Cегмент Гильберта", "Единичная",
                                             "Магический квадрат", "Случайных элементов", "-"};

// Thrown by ResizeMatrixAndGrid; a count of zero is accepted.
constexpr const char* kNegativeCount = "Число строк или столбцов не может быть отрицательным";

// The missing-list messages by element type.
constexpr const char* kMissingList[] = {
    "Параметр отсутствует в вещественном списке. Перетранслируйте выражение",
    "Параметр отсутствует в целочисленном списке. Перетранслируйте выражение",
    "Параметр отсутствует в списке комплексных параметров. Перетранслируйте выражение",
    "Параметр отсутствует в списке функциональных параметров. Перетранслируйте выражение",
};

// Runs `action` with the working matrix pointer of the window's element
// type and that type's parameter list.
template <class Action>
void WithWorkingMatrix(TForm9& w, Action&& action) {
  // The pointer goes to the action as the window's own member, so an action taking `auto*&` can
  // create or replace the matrix. The action is compiled for all four element types and must be
  // valid for each. A type outside 0 to 3 runs nothing and reports nothing.
  switch (w.ElementType) {
    case 0:
      action(w.RealMatrix, w.RealParameterList);
      break;
    case 1:
      action(w.IntegerMatrix, w.IntegerParameterList);
      break;
    case 2:
      action(w.ComplexMatrix, w.ComplexParameterList);
      break;
    case 3:
      action(w.FunctionalMatrix, w.FunctionalParameterList);
      break;
    default:
      break;
  }
}

// The working matrix takes rows x cols (a new empty one first when there
// is none).
template <class T>
void Resize(Matrix<T>*& matrix, int rows, int cols, forms::StringGrid& grid) {
  // `matrix` refers to the window's member, so a matrix made here belongs to the window at once
  // and is freed with it even if the resizing then throws.
  if (matrix == nullptr) matrix = new Matrix<T>();
  ResizeMatrixAndGrid(*matrix, rows, cols, grid);
}

// Applies one row or column edit to the matrix and the grid together. The operation codes are
// those of InsertDeleteAtCursor.
template <class T>
void EditAtCursor(Matrix<T>*& matrix, int operation, int row, int col, TForm9& w) {
  if (matrix == nullptr) matrix = new Matrix<T>();
  Matrix<T>& m = *matrix;
  // Asked before anything is changed: an edit that does not apply at this cell leaves the counts,
  // the grid and the fields alone.
  if (!CellEditApplies(m, operation, row, col)) return;
  EditAtCell(m, operation, row, col, *w.StringGrid1);
  // The fields are set from the matrix after the edit, not by adding or subtracting one, so they
  // replace any count typed but not yet applied.
  w.Edit1->SetText(std::to_string(m.rows));
  w.Edit2->SetText(std::to_string(m.cols));
}

// Reads the grid into the working matrix and stores a copy of it as the
// parameter's value, described on its line.
template <class T>
void Define(Matrix<T>* matrix, std::vector<MParam<T>>* list, TForm9& w) {
  // The cells are read before the list is checked. When the check below throws, the working matrix
  // already has the new values but the parameter keeps its old one. `matrix` must not be null;
  // Button1Click tests that.
  ReadGrid(*w.StringGrid1, *matrix);
  // With three parameters the indexes 0, 1 and 2 pass, while -1 and 3 throw. ElementType is a
  // valid index for the message, as WithWorkingMatrix gets here only for 0 to 3.
  if (list == nullptr || w.ParameterIndex < 0 ||
      w.ParameterIndex >= static_cast<int>(list->size()))
    throw AException(kMissingList[w.ElementType]);
  MParamether<T>& value = (*list)[static_cast<std::size_t>(w.ParameterIndex)].value;
  // The parameter gets a matrix of its own because hiding the window frees the working one.
  value.SetMatrix(new Matrix<T>(*matrix));
  // The list and the descriptions share one index, so the line rewritten is that of the parameter
  // just stored.
  if (w.ParameterDescriptions) w.ParameterDescriptions->SetItem(w.ParameterIndex, DescribeParameter(value));
}

// A file read whole becomes the working matrix of its counts (real and
// integer cells 0, complex 0, formula cells empty) and the grid's texts;
// the counts go into the fields.
template <class T>
void ReadUserMatrixFile(Matrix<T>*& matrix, UserMatrixText&& file, TForm9& w) {
  // The new matrix is held apart until the grid has taken the texts. If the allocation or the
  // filling of the grid throws, the old working matrix is still in place and `fresh` frees itself.
  auto fresh = std::make_unique<Matrix<T>>(file.Rows, file.Cols);
  // Copied out now because `file` is moved from on the next line.
  const int rows = file.Rows, cols = file.Cols;
  PutUserMatrixText(*w.StringGrid1, std::move(file));
  // From here the swap cannot fail: the old matrix goes and the window owns the new one.
  delete matrix;
  matrix = fresh.release();
  w.StringGrid1->setVisible(rows > 0 && cols > 0);
  w.Edit1->SetText(std::to_string(rows));
  w.Edit2->SetText(std::to_string(cols));
}

// The fill chosen (a standard item, else the formula of `text`) of the
// working matrix, an empty one made first when there is none.
template <class T>
void Fill(Matrix<T>*& matrix, int item, const std::string& text) {
  if (matrix == nullptr) matrix = new Matrix<T>();
  // The number given to the first row and column: three rows count 0, 1, 2 with base 0 and 1, 2, 3
  // with base 1.
  const int base = NumberFromZero ? 0 : 1;
  // The list index is used directly as the fill code, so kFillItems must stay in step with
  // StandardFill. An index of -1, when nothing is chosen, and the last item "-" fall outside the
  // range and go on to the formula.
  if (item >= BinomialFill && item <= RandomFill) {
    FillStandardMatrix(*matrix, item, base);
    return;
  }
  // Without the settings window the simplification keeps its default-constructed values.
  DefinitionSimplification simplification;
  if (Form2) {
    simplification.on = Form2->SimplifyDefinitionFunctions;
    simplification.mode = Form2->SimpleSimplification ? 0 : 1;
    simplification.repeat = Form2->MultiPassSimplification ? 1 : 0;
  }
  FillByFormula(*matrix, text, base, simplification);
}

// The counts a save writes when the grid is hidden: the working matrix's.
template <class T>
void CountsOf(const Matrix<T>* matrix, int& rows, int& cols) {
  // With no matrix the counts stay as the caller set them, which is zero in Button4Click.
  if (matrix) rows = matrix->rows, cols = matrix->cols;
}

}  // namespace

// Builds two columns, the grid side on the left and the controls on the right. FormResize finds
// them by position, so the order in which they join `main`, and the tool row's place just below
// the grid, must be kept.
TForm9::TForm9(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Изменить значение параметра");
  auto* main = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  main->addLayout(left, 1);
  main->addLayout(right);

  // The counts, the type, the fills, the files and the two commands.
  auto* counts = new QGridLayout;
  right->addLayout(counts);
  Edit1 = forms::NumberEdit("0", 7, nullptr);
  Edit2 = forms::NumberEdit("0", 7, nullptr);
  forms::AddRow(counts, 0, "Строк", Edit1);
  forms::AddRow(counts, 1, "Столбцов", Edit2);
  Button6 = new forms::Button("Применить");
  counts->addWidget(Button6, 0, 2, 2, 1, Qt::AlignVCenter);
  counts->setColumnStretch(1, 1);
  auto* type = forms::NewRow(right);
  new forms::Label("Тип элементов:", type);
  Label11 = new forms::Label("", type);
  type->addStretch(1);

  // Each field under its caption, so that both take the column's width.
  GroupBox1 = new forms::GroupBox("Функция определения", right);
  auto* fills = new QVBoxLayout(GroupBox1);
  new forms::Label("Стандартная", fills);
  ComboBox1 = new forms::ComboBox(false, fills);
  ComboBox1->SetItems(kFillItems);
  ComboBox1->SetItemIndex(-1);
  // The column's width, not the longest item's, is the list's (the items
  // drop down in full).
  ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ComboBox1->setMinimumContentsLength(8);
  new forms::Label("Пользовательская", fills);
  Edit4 = new forms::Edit("", fills);
  Button9 = new forms::Button("Выбрать из списка", fills);
  Button8 = new forms::Button("Добавить в список", fills);
  Button7 = new forms::Button("Заполнить матрицу", fills);

  Button3 = new forms::Button("Загрузить из файла", right);
  Button4 = new forms::Button("Сохранить в файл", right);
  SetUpUserMatrixDialog(OpenDialog1);
  SetUpUserMatrixDialog(SaveDialog1);
  right->addStretch(1);
  // The row creates both buttons and stores them through these addresses; the tab order and the
  // bindings below need them set.
  forms::AddButtonRow(right, {{"Определить", &Button1}, {"Отмена", &Button5, forms::ButtonRole::Cancel}});

  // The grid, and below it the clipboard, HTML and current cell.
  StringGrid1 = new forms::StringGrid(left);
  PopupMenu1 = NewRowColumnMenu(this, N1, N2, N3, N4);
  // The callback refreshes the row and column labels through the same handler that a click on the
  // grid runs.
  SetUpMatrixGrid(StringGrid1, PopupMenu1, [this] { Label7Click(StringGrid1); });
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

  // Qt's default tab order follows creation, which would put the grid after the whole right
  // column. This chain moves it directly behind the count fields and their button.
  setTabOrder(Edit1, Edit2);
  setTabOrder(Edit2, Button6);
  setTabOrder(Button6, StringGrid1);
  setTabOrder(StringGrid1, ComboBox1);
  setTabOrder(ComboBox1, Edit4);
  setTabOrder(Edit4, Button9);
  setTabOrder(Button9, Button8);
  setTabOrder(Button8, Button7);
  setTabOrder(Button7, Button3);
  setTabOrder(Button3, Button4);
  setTabOrder(Button4, Button1);
  setTabOrder(Button1, Button5);

  // A larger font may need more than the least size for the column of
  // controls.
  forms::SetLeastSize(this, {LeastWidth, LeastHeight});
  resize(minimumSize());

  forms::OnShow(this, this, &TForm9::FormShow);
  forms::OnHide(this, this, &TForm9::FormHide);
  // Despite its name, Edit1Change runs on a click of Button6, not on typing. A typed count has no
  // effect until that button is clicked or Enter is pressed in either field.
  forms::OnClick(Button6, this, &TForm9::Edit1Change);
  for (forms::Edit* count : {Edit1, Edit2}) forms::EnterClicks(count, Button6);
  forms::OnClick(StringGrid1, this, &TForm9::Label7Click);
  forms::OnClick(N1, this, &TForm9::N1Click);
  forms::OnClick(N2, this, &TForm9::N2Click);
  forms::OnClick(N3, this, &TForm9::N3Click);
  forms::OnClick(N4, this, &TForm9::N4Click);
  forms::OnClick(Button1, this, &TForm9::Button1Click);
  forms::OnClick(Button5, this, &TForm9::Button5Click);
  forms::OnClick(SpeedButton2, this, &TForm9::SpeedButton2Click);
  forms::OnClick(SpeedButton1, this, &TForm9::SpeedButton1Click);
  forms::OnClick(SpeedButton3, this, &TForm9::SpeedButton3Click);
  forms::OnClick(Button3, this, &TForm9::Button3Click);
  forms::OnClick(Button4, this, &TForm9::Button4Click);
  forms::OnChange(ComboBox1, this, &TForm9::ComboBox1Change);
  forms::OnClick(Button7, this, &TForm9::Button7Click);
  forms::OnClick(Button9, this, &TForm9::Button9Click);
  forms::OnClick(Button8, this, &TForm9::Button8Click);
}

// Covers a working matrix that FormHide has not freed yet.
TForm9::~TForm9() { FreeWorkingMatrix(); }

void TForm9::FreeWorkingMatrix() { FreeTypedMatrices(*this); }

void TForm9::ShowMatrixInGrid() {
  // The leading `::` calls the free function; without it the name would find this method, which
  // takes no arguments.
  WithWorkingMatrix(*this, [this](auto* matrix, auto*) { ::ShowMatrixInGrid(*StringGrid1, matrix); });
}

// ==================================================================== show, hide, resize

void TForm9::FormShow(QObject*) {
  forms::RunCommand({kShowCaption, kShowCaption}, [this] {
    // FormHide must release this hold with the same holder, `this`.
    forms::HoldDisabled(TypeSelector, this, true);
    UseSettingsCellSize(*StringGrid1);
    ShowMatrixInGrid();
  });
}

// Both ways out, defining and cancelling, end here. Freeing the matrix is harmless to a defined
// parameter, which has its own copy. The grid is emptied with it, so no texts remain without a
// matrix.
void TForm9::FormHide(QObject*) {
  forms::RunCommand({kHideCaption, kHideCaption}, [this] {
    forms::HoldDisabled(TypeSelector, this, false);
    FreeWorkingMatrix();
    StringGrid1->SetRowCount(0);
    StringGrid1->SetColCount(0);
    if (Form10) Form10->hide();
    if (Form11) Form11->hide();
  });
}

// The grid has a fixed size that no layout stretches, so it has to be worked out again after each
// resize.
void TForm9::resizeEvent(QResizeEvent* event) {
  forms::Form::resizeEvent(event);
  FormResize(this);
}

// The room beside and below the grid is what the window's other controls
// need where a larger font needs more.
void TForm9::FormResize(QObject*) {
  const QMargins margins = layout()->contentsMargins();
  const int spacing = layout()->spacing();
  // The constants are the least room kept; the measured needs of the controls can only raise them.
  int beside = RoomBeside, below = RoomBelow;
  // The casts hold because the constructor made these layouts: item 1 of `main` is the column of
  // controls, and item 1 of the left column is the tool row under the grid.
  if (auto* main = static_cast<QBoxLayout*>(layout()); main->count() == 2) {
    beside = std::max(beside, main->itemAt(1)->minimumSize().width() + margins.left() +
                                  margins.right() + spacing);
    auto* left = static_cast<QBoxLayout*>(main->itemAt(0)->layout());
    below = std::max(below, left->itemAt(1)->minimumSize().height() + margins.top() +
                                margins.bottom() + left->spacing());
  }
  // At 600 by 410 with the constants in force the grid gets 313 by 349. If the controls need 324
  // beside it, the width drops to 276. The lower bound of 0 keeps a very small window from asking
  // for a negative size.
  StringGrid1->setFixedSize(std::max(width() - beside, 0), std::max(height() - below, 0));
}

// ==================================================================== commands

void TForm9::Edit1Change(QObject*) {
  forms::RunCommand({kResizeCaption, kResizeCaption}, [this] { ResizeMatrixAndGrid(); });
}

void TForm9::ResizeMatrixAndGrid() {
  const int rows = vx::Atol32(Edit1->Text());
  const int cols = vx::Atol32(Edit2->Text());
  // Both counts are checked before the matrix or the grid is touched, so a negative one changes
  // nothing. The caller's RunCommand receives the exception.
  if (rows < 0 || cols < 0) throw AException(kNegativeCount);
  WithWorkingMatrix(*this,
                    [&](auto*& matrix, auto*) { Resize(matrix, rows, cols, *StringGrid1); });
}

void TForm9::Label7Click(QObject*) { ShowCurrentCell(*StringGrid1, Label4, Label6); }

void TForm9::InsertDeleteAtCursor(int operation) {
  forms::RunCommand({kResizeCaption, kResizeCaption}, [&] {
    const int row = StringGrid1->Row(), col = StringGrid1->Col();
    WithWorkingMatrix(*this, [&](auto*& matrix, auto*) {
      EditAtCursor(matrix, operation, row, col, *this);
    });
  });
}

// The menu alternates adding and deleting, while the operation codes put both additions first.
// Hence the second item passes 2 and the third passes 1.
void TForm9::N1Click(QObject*) { InsertDeleteAtCursor(0); }
void TForm9::N2Click(QObject*) { InsertDeleteAtCursor(2); }
void TForm9::N3Click(QObject*) { InsertDeleteAtCursor(1); }
void TForm9::N4Click(QObject*) { InsertDeleteAtCursor(3); }

void TForm9::Button1Click(QObject*) {
  // Set only once the value is stored. After a failure, or with no working matrix, it stays false
  // and the window remains open with the typed texts.
  bool defined = false;
  forms::RunCommand({kDefineCaption, kDefineCaption}, [&] {
    WithWorkingMatrix(*this, [&](auto* matrix, auto* list) {
      if (matrix == nullptr) return;
      Define(matrix, list, *this);
      defined = true;
    });
  });
  if (defined) hide();
}

// Hiding runs FormHide, which drops the working matrix; the parameter is not touched.
void TForm9::Button5Click(QObject*) { hide(); }

void TForm9::SpeedButton2Click(QObject*) {
  // Takes the texts as they stand in the grid, including cells not yet read by element type.
  if (Form2) Form2->TableClipboard.CopyFromGrid(*StringGrid1);
}

// An empty clipboard changes nothing: the editor has no undo.
void TForm9::SpeedButton1Click(QObject*) {
  if (!Form2 || Form2->TableClipboard.rows == 0 || Form2->TableClipboard.cols == 0) return;
  forms::RunCommand({kResizeCaption, kResizeCaption}, [this] {
    const MatrixClipBrd& clipboard = Form2->TableClipboard;
    // Kept so that a failed resize can put the user's own counts back.
    const std::string rows = Edit1->Text(), cols = Edit2->Text();
    // The clipboard's counts travel through the fields because ResizeMatrixAndGrid reads them from
    // there. A table of 2 rows and 3 columns puts "2" and "3" in the fields and sizes matrix and
    // grid to match.
    Edit1->SetText(std::to_string(clipboard.rows));
    Edit2->SetText(std::to_string(clipboard.cols));
    try {
      ResizeMatrixAndGrid();
    } catch (...) {
      // A table the matrix cannot take leaves the editor as it was.
      Edit1->SetText(rows);
      Edit2->SetText(cols);
      // Passing the exception on skips the paste and lets RunCommand deal with the failure.
      throw;
    }
    // Comes after the resize, when the grid already has the table's counts. Only texts are pasted;
    // the matrix takes their values at the definition.
    clipboard.PasteToGrid(*StringGrid1);
  });
}

void TForm9::SpeedButton3Click(QObject*) {
  forms::RunCommand({kWriteCaption, kWriteCaption}, [this] {
    if (!Form2) return;
    forms::SaveDialog& dialog = Form2->SaveDialog1;
    // This dialog belongs to the settings window and the result viewer uses it too, so a name left
    // from an earlier save is cleared.
    dialog.FileName.clear();
    if (!dialog.Execute()) return;
    const std::string title = "Матрица. Тип элементов: " + Label11->Caption() + " - Vexora";
    const forms::StringGrid* grid = StringGrid1;
    // Columns come before rows here, both in the counts and in the cell callback, the reverse of
    // the matrix helpers above.
    HtmlGridPage(dialog.FileName, title, title, grid->ColCount(), grid->RowCount(),
                 [grid](int col, int row) { return grid->Cell(col, row); });
  });
}

// ==================================================================== the user matrix file

void TForm9::Button3Click(QObject*) {
  forms::RunCommand({kLoadCaption, kLoadCaption}, [this] {
    if (!RunUserMatrixDialog(OpenDialog1)) return;
    // Read and checked whole before the editor changes.
    UserMatrixText file = ReadUserMatrixText(OpenDialog1.FileName);
    // `file` is moved inside the action, which is sound because WithWorkingMatrix runs it at most
    // once.
    WithWorkingMatrix(*this, [&](auto*& matrix, auto*) {
      ReadUserMatrixFile(matrix, std::move(file), *this);
    });
  });
}

void TForm9::Button4Click(QObject*) {
  forms::RunCommand({kSaveCaption, kSaveCaption}, [this] {
    // The whole text is composed before the dialog opens, so a failure there asks for no file name
    // and writes no file.
    std::string text;
    // In Qt isHidden tells whether the grid itself was hidden, whatever the state of its window.
    if (!StringGrid1->isHidden()) {
      text = GridUserMatrixText(*StringGrid1);
    } else {
      // An empty matrix can still have one count: 0 rows and 5 columns are saved as 0 and 5 with
      // no cells.
      int rows = 0, cols = 0;
      WithWorkingMatrix(*this, [&](auto* matrix, auto*) { CountsOf(matrix, rows, cols); });
      text = UserMatrixFileText(rows, cols, [](int, int) { return std::string(); });
    }
    if (!RunUserMatrixDialog(SaveDialog1)) return;
    WriteUserMatrixFile(SaveDialog1.FileName, text);
  });
}

// ==================================================================== the fills

void TForm9::ComboBox1Change(QObject*) {
  const int item = ComboBox1->ItemIndex();
  // The same range test as in Fill; the two must agree, or the field would be enabled for a fill
  // that ignores it.
  const bool formula = item < BinomialFill || item > RandomFill;
  Edit4->setEnabled(formula);
  Edit4->SetColor(formula ? forms::ColorWindow : forms::ColorButtonFace);
}

void TForm9::Button7Click(QObject*) {
  forms::RunCommand({kFillCaption, kFillCaption}, [this] {
    const int item = ComboBox1->ItemIndex();
    const std::string text = Edit4->Text();
    // The fill covers the working matrix's size, so counts typed but not applied are not used.
    WithWorkingMatrix(*this, [&](auto*& matrix, auto*) { Fill(matrix, item, text); });
    // Shows the filled values in place of the grid's texts, including typed cells that were never
    // defined.
    ShowMatrixInGrid();
  });
}

// ==================================================================== the formula library

void TForm9::Button9Click(QObject*) {
  if (Form11) Form11->OpenLibrary(true);
}

void TForm9::Button8Click(QObject*) {
  // The text is passed on even while a standard fill keeps Edit4 disabled. Whether the library
  // accepts it is decided at the dialog's "OK", not here.
  if (Form10) Form10->OpenToAdd(Edit4->Text());
}
