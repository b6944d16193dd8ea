#pragma once
// The window "Изменить значение параметра": the matrix editor. It gives a
// matrix value to one parameter of the matrices page: the page sets the
// parameter, its element type and typed list and a working copy of its
// matrix, then shows the window. The user sizes the matrix, types its
// cells, inserts and deletes rows and columns at the current cell, copies
// and pastes the grid through the table clipboard, saves it as an HTML
// page, loads and saves it as a user matrix file; "Определить" reads every
// cell text by the element type and stores the matrix as the parameter's
// value.
//
// The grid is the editing surface: "Определить" reads its texts, not the
// working matrix's values; the working matrix carries the size. Whenever
// the grid is shown its counts are the working matrix's; it is hidden when
// there is no working matrix or it has no rows or no columns.
#include <complex>
#include <memory>

#include "forms/Controls.h"
#include "forms/Dialogs.h"
#include "forms/Glyphs.h"
#include "forms/StringGrid.h"
#include "values/MParamether.h"

class QMenu;
class QAction;

class TForm9 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm9(QWidget* Owner = nullptr);
  ~TForm9() override;

  // ---- members
  // The working matrix: at most the one of ElementType is set; all are
  // null while the window is hidden. Owned.
  Matrix<double>* RealMatrix = nullptr;
  Matrix<int>* IntegerMatrix = nullptr;
  Matrix<std::complex<double>>* ComplexMatrix = nullptr;
  Matrix<Formula>* FunctionalMatrix = nullptr;
  // The matrices page's typed lists; only that of ElementType is used.
  // Not owned.
  MDpvec* RealParameterList = nullptr;
  MIpvec* IntegerParameterList = nullptr;
  MCpvec* ComplexParameterList = nullptr;
  MFpvec* FunctionalParameterList = nullptr;
  // The page's parameter descriptions (its ListBox4); not owned.
  forms::ListBox* ParameterDescriptions = nullptr;
  // The parameter's index in the typed list and in the descriptions.
  int ParameterIndex = 0;
  int ElementType = 0;  // 0 real, 1 integer, 2 complex, 3 formula
  char32_t ParameterLetter = 0;
  // The main window's element-type selector (its ComboBox1), handed over
  // at the main window's first show; not owned.
  forms::ComboBox* TypeSelector = nullptr;

  // ---- controls
  forms::Edit* Edit1;      // "Строк"
  forms::Edit* Edit2;      // "Столбцов"
  forms::Button* Button6;  // "Применить"
  forms::StringGrid* StringGrid1;
  forms::Label* Label4;   // the current cell's row, after "Строка"
  forms::Label* Label6;   // its column, after "Столбец"
  forms::Label* Label11;  // the element type's name, after "Тип элементов:"
  // "Функция определения": the fills.
  forms::GroupBox* GroupBox1;
  // "Стандартная": the standard fills, and "-" for the formula; nothing
  // chosen at first (the formula too).
  forms::ComboBox* ComboBox1;
  forms::Edit* Edit4;  // "Пользовательская": the element-definition formula
  // "Выбрать из списка", "Добавить в список": the library of formulas.
  forms::Button *Button9, *Button8;
  forms::Button* Button7;  // "Заполнить матрицу"
  forms::Button* Button1;  // "Определить", the default button
  forms::Button* Button5;  // "Отмена"
  // "Загрузить из файла", "Сохранить в файл": the user matrix file.
  forms::Button *Button3, *Button4;
  // Copy the grid to the table clipboard, paste it back, save it as HTML.
  forms::SpeedButton *SpeedButton2, *SpeedButton1, *SpeedButton3;
  // The grid's pop-up menu: "Добавить строку", "Удалить строку",
  // "Добавить столбец", "Удалить столбец".
  QMenu* PopupMenu1;
  QAction *N1, *N2, *N3, *N4;
  // The user matrix file dialogs (the result viewer saves through
  // SaveDialog1 too).
  forms::OpenDialog OpenDialog1;
  forms::SaveDialog SaveDialog1;

  // The least size of the window, and the room the grid leaves beside and
  // below it.
  static constexpr int LeastWidth = 600;
  static constexpr int LeastHeight = 410;
  static constexpr int RoomBeside = 287;
  static constexpr int RoomBelow = 61;

  // ---- event handlers
  // Disables the type selector, applies the settings' cell size and shows
  // the working matrix in the grid.
  void FormShow(QObject* Sender);
  // Enables the type selector, frees the working matrix, empties the grid
  // and hides the element-definition windows.
  void FormHide(QObject* Sender);
  // The grid takes the window's size less the room beside and below it.
  void FormResize(QObject* Sender);
  // "Применить": the working matrix and the grid take the counts of Edit1
  // and Edit2.
  void Edit1Change(QObject* Sender);
  // A click on the grid: the current cell's row and column in the labels.
  void Label7Click(QObject* Sender);
  // The pop-up items: a row or a column added after, or deleted at, the
  // current cell.
  void N1Click(QObject* Sender);
  void N2Click(QObject* Sender);
  void N3Click(QObject* Sender);
  void N4Click(QObject* Sender);
  // "Определить": every cell text read into the working matrix, a copy
  // stored as the parameter's value, the window hidden.
  void Button1Click(QObject* Sender);
  void Button5Click(QObject* Sender);  // "Отмена"
  void SpeedButton2Click(QObject* Sender);  // copy
  void SpeedButton1Click(QObject* Sender);  // paste
  void SpeedButton3Click(QObject* Sender);  // HTML
  // "Загрузить из файла": the file's counts become the working matrix's
  // and the fields', its texts go into the grid unparsed ("Определить"
  // reads them). A file that cannot be read changes nothing.
  void Button3Click(QObject* Sender);
  // "Сохранить в файл": the grid's counts and texts while it is shown,
  // else the working matrix's counts without cells.
  void Button4Click(QObject* Sender);
  // The choice of the fill: Edit4 enabled (window colour) for the formula,
  // disabled (button-face colour) for a standard fill.
  void ComboBox1Change(QObject* Sender);
  // "Заполнить матрицу": the working matrix (an empty one when there is
  // none) filled by the chosen standard fill or by the formula of Edit4,
  // rows and columns numbered as the settings say, and shown in the grid.
  // A failure leaves the grid as it was.
  void Button7Click(QObject* Sender);
  // "Выбрать из списка": the library of element-definition formulas opened
  // with its "Выбрать", which copies the chosen formula into Edit4.
  void Button9Click(QObject* Sender);
  // "Добавить в список": the library's add dialog opened on Edit4's text.
  void Button8Click(QObject* Sender);

  // Frees the working matrix and sets all four pointers to null.
  void FreeWorkingMatrix();
  // The grid shows the working matrix (hidden when there is none or it is
  // empty).
  void ShowMatrixInGrid();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The row and column edits at the current cell: 0 add a row, 1 add a
  // column, 2 delete the row, 3 delete the column.
  void InsertDeleteAtCursor(int operation);
  // The counts read from Edit1 and Edit2 applied to the working matrix and
  // the grid.
  void ResizeMatrixAndGrid();
};

// The one TForm9 window; set by the window set when it creates it.
extern TForm9* Form9;
