/*
 * Computes a truth table by running the formula's parameters through every combination of 0 and 1,
 * and shows it in an editable grid window. BuildTruthTable uses the shared parameter values
 * themselves as a binary counter, evaluates the formula at each step and collects text rows, which
 * reach the grid in one pass at the end. The window's own handlers work only on what the grid then
 * holds, so cells edited or pasted by the user are what gets copied or saved.
 */
#include "mainwindow/Logic.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <QVBoxLayout>

#include "engine/Evaluate.h"
#include "engine/Tables.h"
#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Layouts.h"
#include "mainwindow/MainForm.h"
#include "matrixtools/MatrixGrid.h"
#include "platform/AException.h"
#include "platform/CConv.h"
#include "platform/Utf8.h"
#include "settings/HtmlWriter.h"
#include "settings/Properties.h"

TForm16* Form16 = nullptr;

namespace {

// The function's bit: the parity of the value's integer part, taken in
// double so that any size works; NaN and infinities give 0.
const char* FunctionBit(double value) {
  // Without this test an infinity would come out as "1": fmod of it is NaN, which never equals 0.
  if (!std::isfinite(value)) return "0";
  // The sign and fraction are dropped first: -3.7 becomes 3 and gives "1", 2.9 becomes 2 and gives
  // "0".
  return std::fmod(std::fabs(std::trunc(value)), 2.0) == 0 ? "0" : "1";
}

// A parameter's bit: its value (the real part of a complex one) plus 0.1,
// truncated.
int ParameterBit(const Paramether& value) {
  // The 0.1 lifts a value just under a whole number over it: 0.95 becomes 1.05 and reads as 1.
  return vx::SaturateToInt32(std::trunc(value.RealPart() + 0.1));
}

}  // namespace

TForm16::TForm16(QWidget* Owner) : forms::Form(Owner, Qt::Tool) {
  SetCaption("Таблица истинности");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 4);
  auto* tools = forms::NewRow(column);
  tools->setSpacing(2);
  SpeedButton2 = new forms::SpeedButton(forms::Glyph::Copy, tools, "Копировать таблицу в буфер");
  SpeedButton1 = new forms::SpeedButton(forms::Glyph::Paste, tools, "Вставить таблицу из буфера");
  SpeedButton3 =
      new forms::SpeedButton(forms::Glyph::SaveHtml, tools, "Сохранить таблицу в формате HTML");
  tools->addStretch(1);
  StringGrid1 = new forms::StringGrid(column);
  StringGrid1->SetFixedRows(0);
  StringGrid1->SetFixedCols(0);
  StringGrid1->SetEditing(true);
  resize(320, 360);

  forms::OnShow(this, this, &TForm16::FormShow);
  forms::OnClick(SpeedButton2, this, &TForm16::SpeedButton2Click);
  forms::OnClick(SpeedButton1, this, &TForm16::SpeedButton1Click);
  forms::OnClick(SpeedButton3, this, &TForm16::SpeedButton3Click);
}

void TForm16::FormShow(QObject*) { UseSettingsCellSize(*StringGrid1); }

void TForm16::SpeedButton2Click(QObject*) {
  if (Form2) Form2->TableClipboard.CopyFromGrid(*StringGrid1);
}

void TForm16::SpeedButton1Click(QObject*) {
  if (Form2) Form2->TableClipboard.PasteToGrid(*StringGrid1);
}

void TForm16::SpeedButton3Click(QObject*) {
  forms::RunCommand({"Ошибка при записи файла", ""}, [this] {
    if (!Form2) return;
    forms::SaveDialog& dialog = Form2->SaveDialog1;
    // The dialog is shared through Form2, so a name left from earlier use is cleared.
    dialog.FileName.clear();
    if (!dialog.Execute()) return;
    const forms::StringGrid* grid = StringGrid1;
    HtmlGridPage(dialog.FileName, "Таблица истинности:  - Vexora", "Таблица истинности",
                 grid->ColCount(), grid->RowCount(),
                 [grid](int col, int row) { return grid->Cell(col, row); });
  });
}

// Form1, its formula, FunctionPageParameters and Form16 are used unchecked and must exist, with at
// least one parameter, since the counter reads parameter n - 1.
void BuildTruthTable() {
  const Formula& f = *Form1->FunctionPageFormula;
  pvec& parameters = *FunctionPageParameters;
  const int n = static_cast<int>(parameters.size());
  auto set = [&parameters](int i, double value) {
    parameters[static_cast<std::size_t>(i)].value = Paramether(value);
  };
  auto bit = [&parameters](int i) {
    return ParameterBit(parameters[static_cast<std::size_t>(i)].value);
  };

  // The rows are collected here and go into the grid at the end, also when
  // an evaluation stops the table: the grid then shows the rows built so
  // far.
  std::vector<std::vector<std::string>> rows(2, std::vector<std::string>(n + 1));
  auto fill = [&rows, n] {
    forms::StringGrid* grid = Form16->StringGrid1;
    grid->SetColCount(n + 1);
    grid->SetRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
      for (int c = 0; c <= n; ++c)
        grid->SetCell(c, r, rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
  };
  try {
    for (int i = 0; i < n; ++i) {
      rows[0][i] = vx::CodePointToUtf8(parameters[static_cast<std::size_t>(i)].letter);
      set(i, 0);
      rows[1][i] = "0";
    }
    rows[0][n] = "Рез.";
    rows[1][n] = FunctionBit(CalcWithParameters(f));
    for (;;) {
      // The next combination: parameter n - 1 is the lowest bit.
      if (bit(n - 1) == 0) {
        set(n - 1, 1);
      } else {
        // Carries as in binary addition: trailing ones turn to 0 and the first 0 met turns to 1.
        // With n = 3, 011 becomes 100; 111 turns to 000 and ends the table, leaving every
        // parameter at 0.
        for (int i = n - 1;; --i) {
          if (bit(i) <= 0) {
            set(i, 1);
            break;
          }
          set(i, 0);
          if (i == 0) {  // wrapped round: every combination is in
            fill();
            Form16->Open();
            return;
          }
        }
      }
      // The row is added before the evaluation, so a failing combination still shows its bits,
      // with an empty result cell.
      std::vector<std::string>& row = rows.emplace_back(n + 1);
      for (int j = 0; j < n; ++j) row[j] = std::to_string(bit(j));
      row[n] = FunctionBit(CalcWithParameters(f));
    }
  } catch (...) {
    // The window is not opened on this path; the caller gets the original exception.
    fill();
    throw;
  }
}
