/*
 * Shows a computed matrix as editable texts and passes them on to the clipboard, an HTML page or a
 * user matrix file. ShowMatrix turns a typed matrix into counts, a type caption and cell texts,
 * and the commands afterwards work from the grid alone. The settings window lends the clipboard
 * and the HTML save dialog, and the matrix editor lends the dialog for matrix files; a command
 * whose lender is absent does nothing.
 */
#include "matrixtools/ChMatrWithFun.h"

#include <complex>
#include <memory>
#include <string>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Layouts.h"
#include "matrixtools/ChMatr.h"
#include "matrixtools/MatrixCells.h"
#include "matrixtools/MatrixGrid.h"
#include "matrixtools/UserMatrixDialogs.h"
#include "platform/AException.h"
#include "settings/HtmlWriter.h"
#include "settings/Properties.h"

TFormN* FormN = nullptr;

namespace {

constexpr const char* kSaveCaption = "Ошибка при сохранении матрицы";
constexpr const char* kWriteCaption = "Ошибка при записи файла";

}  // namespace

TFormN::TFormN(QWidget* Owner) : forms::Form(Owner, Qt::Tool) {
  SetCaption("Матричный результат");
  auto* column = new QVBoxLayout(this);

  auto* counts = forms::NewRow(column);
  new forms::Label("Строк", counts);
  Edit1 = forms::NumberEdit("0", 7, counts);
  counts->addSpacing(8);
  new forms::Label("Столбцов", counts);
  Edit2 = forms::NumberEdit("0", 7, counts);
  counts->addStretch(1);
  // The type on a row of its own: its longest text fits the least width.
  auto* type = forms::NewRow(column);
  new forms::Label("Тип:", type);
  Label4 = new forms::Label("", type);
  type->addStretch(1);

  auto* tools = forms::NewRow(column);
  tools->setSpacing(2);
  SpeedButton2 = new forms::SpeedButton(forms::Glyph::Copy, tools, "Копировать матрицу в буфер");
  SpeedButton1 = new forms::SpeedButton(forms::Glyph::Paste, tools, "Вставить матрицу из буфера");
  SpeedButton3 = new forms::SpeedButton(forms::Glyph::SaveHtml, tools,
                                        "Сохранить матрицу в формате HTML");
  tools->addStretch(1);

  StringGrid1 = new forms::StringGrid(column);
  // The grid takes the spare height when the window grows.
  column->setStretchFactor(StringGrid1, 1);
  // With no fixed rows or columns, grid cell 0, 0 is the first cell of the matrix. The grid starts
  // empty and gets its size from ShowMatrix or a paste.
  StringGrid1->SetFixedRows(0);
  StringGrid1->SetFixedCols(0);
  StringGrid1->SetRowCount(0);
  StringGrid1->SetColCount(0);
  StringGrid1->SetEditing(true);

  auto* commands = forms::NewRow(column);
  Button1 = new forms::Button("Сохранить в файл", commands);
  commands->addStretch(1);
  Button2 = new forms::Button("Закрыть", commands);
  // Enter therefore closes the window rather than saving.
  Button2->setDefault(true);

  setTabOrder(Edit1, Edit2);
  setTabOrder(Edit2, StringGrid1);
  setTabOrder(StringGrid1, Button1);
  setTabOrder(Button1, Button2);

  forms::SetLeastSize(this, QSize(LeastWidth, LeastHeight));
  resize(LeastWidth, LeastHeight);

  // The count fields have no handler: typing in them does not resize the grid, and the saved
  // counts do not come from them.
  forms::OnShow(this, this, &TFormN::FormShow);
  forms::OnClick(SpeedButton2, this, &TFormN::SpeedButton2Click);
  forms::OnClick(SpeedButton1, this, &TFormN::SpeedButton1Click);
  forms::OnClick(SpeedButton3, this, &TFormN::SpeedButton3Click);
  forms::OnClick(Button1, this, &TFormN::Button1Click);
  forms::OnClick(Button2, this, &TFormN::Button2Click);
}

// Only texts are taken from `matrix`, so the caller may change or free it afterwards.
template <class T>
void TFormN::ShowMatrix(const Matrix<T>& matrix, const std::string& typeText) {
  Edit1->SetText(std::to_string(matrix.rows));
  Edit2->SetText(std::to_string(matrix.cols));
  Label4->SetCaption(typeText);
  FillGrid(*StringGrid1, matrix);
}

// The template's body is in this source file, so other sources can link only to the types
// instantiated here. A new element type needs a line of its own.
template void TFormN::ShowMatrix(const Matrix<double>&, const std::string&);
template void TFormN::ShowMatrix(const Matrix<int>&, const std::string&);
template void TFormN::ShowMatrix(const Matrix<std::complex<double>>&, const std::string&);
template void TFormN::ShowMatrix(const Matrix<Formula>&, const std::string&);

void TFormN::FormShow(QObject*) { UseSettingsCellSize(*StringGrid1); }

void TFormN::SpeedButton2Click(QObject*) {
  if (Form2) Form2->TableClipboard.CopyFromGrid(*StringGrid1);
}

// The fields follow the pasted table, so that they and the grid agree.
void TFormN::SpeedButton1Click(QObject*) {
  // There is no matrix to size first, unlike in the editor, so the paste comes first and its
  // result decides. When it reports false the fields keep their counts; after a table of 2 rows
  // and 3 columns they read "2" and "3".
  if (!Form2 || !Form2->TableClipboard.PasteToGrid(*StringGrid1)) return;
  Edit1->SetText(std::to_string(Form2->TableClipboard.rows));
  Edit2->SetText(std::to_string(Form2->TableClipboard.cols));
}

void TFormN::SpeedButton3Click(QObject*) {
  forms::RunCommand({kWriteCaption, kWriteCaption}, [this] {
    if (!Form2) return;
    forms::SaveDialog& dialog = Form2->SaveDialog1;
    // The matrix editor saves its HTML pages through this same dialog, so a name left there is
    // cleared first.
    dialog.FileName.clear();
    if (!dialog.Execute()) return;
    const forms::StringGrid* grid = StringGrid1;
    // The column count precedes the row count, and the callback takes its arguments in the same
    // order.
    HtmlGridPage(dialog.FileName, "Матрица - Vexora", "Матричный результат вычисления",
                 grid->ColCount(), grid->RowCount(),
                 [grid](int col, int row) { return grid->Cell(col, row); });
  });
}

// The counts written are the grid's, so the file always loads back. A cell
// the file cannot hold is refused before the dialog.
void TFormN::Button1Click(QObject*) {
  forms::RunCommand({kSaveCaption, kSaveCaption}, [this] {
    // The editor is needed only for its save dialog; it does not have to be open, and its own
    // matrix is not used.
    if (!Form9) return;
    const std::string text = GridUserMatrixText(*StringGrid1);
    if (!RunUserMatrixDialog(Form9->SaveDialog1)) return;
    WriteUserMatrixFile(Form9->SaveDialog1.FileName, text);
  });
}

void TFormN::Button2Click(QObject*) { hide(); }
