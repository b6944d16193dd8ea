#pragma once
// The window "Таблица истинности": the truth table of the functions page's
// formula as a logical function, in an editable grid that the program's
// table clipboard copies and pastes and that is saved as an HTML report.
// A sizeable tool window.
#include <cstddef>

#include "forms/Controls.h"
#include "forms/Glyphs.h"
#include "forms/StringGrid.h"

class TForm16 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm16(QWidget* Owner = nullptr);

  forms::SpeedButton* SpeedButton2;  // copy the grid to the table clipboard
  forms::SpeedButton* SpeedButton1;  // paste the table clipboard into the grid
  forms::SpeedButton* SpeedButton3;  // save the grid as an HTML report
  // No fixed rows or columns: row 0 holds the letters and "Рез.".
  forms::StringGrid* StringGrid1;

  // The cell sizes of the settings, at every show.
  void FormShow(QObject* Sender);
  void SpeedButton2Click(QObject* Sender);
  void SpeedButton1Click(QObject* Sender);
  void SpeedButton3Click(QObject* Sender);
};

// The one TForm16 window; set by the window set when it creates it.
extern TForm16* Form16;

// The most parameters a truth table takes: it has 2^n rows.
inline constexpr std::size_t MaxTruthTableArguments = 16;

// Fills the grid of TForm16 with the truth table of the functions page's
// formula over its n parameters (FunctionPageParameters, used as the
// counter: each takes 0 and 1, the first as the highest bit) and shows the
// window. An evaluation that fails leaves the rows built so far and the
// parameters at that row, and passes on.
void BuildTruthTable();
