#pragma once
// The window "Системы линейных уравнений": a square system of n linear
// equations in n variables, A·x = b, solved by Cramer's rule over one
// element type (real, integer, complex, formula).
//
// The coefficient matrix, not the coefficient grid, is what "Вычислить"
// solves: the grid is its editable text, read into the matrix by
// "Записать" and by a file load. The right-hand sides live only as texts
// of their grid and are read at every "Вычислить". The pop-up commands may
// leave the matrix not square; the grids and the matrix may then differ in
// shape (a grid cell outside its counts reads as an empty text).
//
// The matrices page sets the window up (element type, type text, a copy of
// a square matrix parameter, the size) and shows it; the choice of the
// table to copy or paste is made in TForm30.
#include <complex>
#include <vector>


#include "forms/Controls.h"
#include "forms/Dialogs.h"
#include "forms/Glyphs.h"
#include "forms/StringGrid.h"
#include "values/Matrix.h"

class QAction;
class QMenu;

class TForm18 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm18(QWidget* Owner = nullptr);
  ~TForm18() override;

  // ---- members
  int ElementType = 0;  // 0 real, 1 integer, 2 complex, 3 formula
  // The coefficient matrix: only the one of ElementType is ever set; null
  // means there are no coefficients. Owned.
  Matrix<double>* RealMatrix = nullptr;
  Matrix<int>* IntegerMatrix = nullptr;
  Matrix<std::complex<double>>* ComplexMatrix = nullptr;
  Matrix<Formula>* FunctionalMatrix = nullptr;
  // The main window's element-type selector (its ComboBox1), handed over
  // at the main window's first show; not owned. Disabled while this window
  // is shown.
  forms::ComboBox* TypeSelector = nullptr;

  // ---- controls
  forms::Label* Label1;    // "Число переменных и уравнений"
  forms::Edit* Edit1;      // the size n
  forms::Button* Button6;  // "Применить"
  forms::Label* Label5;    // "Тип коэффициентов:"
  forms::Label* Label6;    // the element type's text
  forms::Label* Label3;    // "Коэффициенты"
  forms::Label* Label2;    // "Значения"
  forms::Label* Label4;    // "Результат"
  forms::StringGrid* StringGrid1;  // the coefficients, n x n, editable
  forms::StringGrid* StringGrid2;  // the right-hand sides, one column, editable
  forms::StringGrid* StringGrid3;  // the solution, one column
  // StringGrid1's pop-up menu: "Добавить строку", "Удалить строку",
  // "Добавить столбец", "Удалить столбец".
  QMenu* PopupMenu1;
  QAction *N1, *N2, *N3, *N4;
  // Copy a table to the table clipboard, paste one from it (TForm30).
  forms::SpeedButton *SpeedButton2, *SpeedButton1;
  forms::Button* Button3;  // "Записать"
  forms::Button* Button2;  // "Загрузить из файла"
  forms::Button* Button1;  // "Вычислить", the default button
  forms::OpenDialog OpenDialog1;

  // The least (and first) size of the window.
  static constexpr int LeastWidth = 486;
  static constexpr int LeastHeight = 408;

  // ---- event handlers
  // Disables the type selector, applies the settings' column width and
  // shows the coefficients.
  void FormShow(QObject* Sender);
  // Enables the type selector, hides TForm30, frees the coefficient matrix
  // and empties the coefficient grid.
  void FormHide(QObject* Sender);
  // The three grids laid out side by side, 7 pixels apart, filling the
  // width between the window's margins: of what the gaps leave, W, the
  // coefficients take W·313/459, the values and the results W·73/459
  // each.
  void FormResize(QObject* Sender);
  // "Применить": the system takes the size of Edit1.
  void Button6Click(QObject* Sender);
  // The pop-up items: a row added after, a row deleted at, a column added
  // after, a column deleted at the current cell.
  void N1Click(QObject* Sender);
  void N2Click(QObject* Sender);
  void N3Click(QObject* Sender);
  void N4Click(QObject* Sender);
  // "Записать": the coefficient grid read into the matrix.
  void Button3Click(QObject* Sender);
  // "Вычислить": the right-hand sides read and the system solved.
  void Button1Click(QObject* Sender);
  // "Загрузить из файла": LoadCoefficientsFile.
  void Button2Click(QObject* Sender);
  // Copy and paste: TForm30 opened in its mode.
  void SpeedButton2Click(QObject* Sender);
  void SpeedButton1Click(QObject* Sender);

  // ---- shared steps of the commands (without their error boxes)
  // The coefficient matrix into the grids; no matrix hides them.
  void ShowCoefficients();
  // The matrix and the grids take n x n (a matrix made not square keeps
  // its difference of rows and columns).
  void ResizeCoefficients(int n);
  // "Применить" without its box.
  void ApplySize();
  // Insert or delete at the coefficient grid's current cell: 0 add a row,
  // 1 add a column, 2 delete the row, 3 delete the column.
  void ChangeSystemShape(int code);
  // The right-hand sides read and SolveByCramer run.
  void Solve();
  // A square user matrix file chosen in OpenDialog1, read, checked and
  // parsed whole, becomes the coefficient matrix and the grid's texts; a
  // failed load changes nothing.
  void LoadCoefficientsFile();
  // Frees the coefficient matrix; all four pointers become null.
  void FreeCoefficients();

 protected:
  // The grids' area resized: FormResize.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Where the grids and their captions are placed.
  QWidget* gridArea_;
};

// The one TForm18 window; set by the window set when it creates it.
extern TForm18* Form18;

// Solves A·x = b by Cramer's rule and writes the texts of x into the
// results grid, which is hidden first and shown with n rows when the
// determinant of A is not zero. A and b are left as they were. Failures:
// the determinant's sentence for a matrix that is not square, "Система не
// имеет решений или имеет их бесконечное число" for no rows or a
// determinant whose size is below the comparison tolerance's absolute value
// (or exactly zero). Formula quotients are simplified when the settings say
// so. Real and complex determinants are taken with their exponents apart
// (DeterminantParts), so that a value of x is infinite only when it lies
// beyond the range of double. Returns the values of x whose texts it wrote
// (none for formulas, whose quotients are only printed).
// Instantiated for double, int, std::complex<double> and Formula.
template <class T>
std::vector<T> SolveByCramer(const Matrix<T>& A, std::vector<T>& b, forms::StringGrid& results);
