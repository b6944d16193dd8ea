#pragma once
// The window "Матричный результат": the matrix result viewer. A sizeable
// tool window that shows a matrix a computation produced: its counts, its
// element type and its cell texts. It keeps only the texts, which the user
// may edit; from here the table is copied to the table clipboard, replaced
// by a pasted table, saved as a user matrix file or as an HTML page.
#include <string>

#include "forms/Controls.h"
#include "forms/Glyphs.h"
#include "forms/StringGrid.h"
#include "values/Matrix.h"

class TFormN : public forms::Form {
  Q_OBJECT
 public:
  explicit TFormN(QWidget* Owner = nullptr);

  // ---- controls
  forms::Edit* Edit1;    // the row count, "Строк"
  forms::Edit* Edit2;    // the column count, "Столбцов"
  forms::Label* Label4;  // the element type's text, after "Тип:"
  forms::StringGrid* StringGrid1;  // the cells, editable
  // Copy the table to the table clipboard, paste it back, save it as HTML.
  forms::SpeedButton *SpeedButton2, *SpeedButton1, *SpeedButton3;
  forms::Button* Button1;  // "Сохранить в файл"
  forms::Button* Button2;  // "Закрыть", the default button

  // The least size of the window.
  static constexpr int LeastWidth = 352;
  static constexpr int LeastHeight = 391;

  // What a producer does: the counts into the fields, the type's text into
  // Label4 and the texts of the cells (matrixtools/MatrixCells.h, with the
  // settings in force now) into the grid. The window is not shown.
  // Instantiated for double, int, std::complex<double> and Formula.
  template <class T>
  void ShowMatrix(const Matrix<T>& matrix, const std::string& typeText);

  // ---- event handlers
  // The settings' cell size applied to the grid, at every show.
  void FormShow(QObject* Sender);
  void SpeedButton2Click(QObject* Sender);  // copy
  // Paste: the grid and the count fields take the clipboard's table; an
  // empty clipboard changes nothing.
  void SpeedButton1Click(QObject* Sender);
  void SpeedButton3Click(QObject* Sender);  // HTML
  // "Сохранить в файл": the grid's counts and texts as a user matrix file,
  // through the matrix editor's save dialog.
  void Button1Click(QObject* Sender);
  // "Закрыть": hides the window; its content stays for the next showing.
  void Button2Click(QObject* Sender);
};

// The one TFormN window; set by the window set when it creates it.
extern TFormN* FormN;
