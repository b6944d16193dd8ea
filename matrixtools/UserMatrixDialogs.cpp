/*
 * Prepares and runs the matrix file dialogs and carries cell texts between a file and a grid. The
 * open and save overloads share one template each, so both behave alike.
 */
#include "matrixtools/UserMatrixDialogs.h"

#include <memory>
#include <utility>
#include <vector>

#include "forms/StringGrid.h"
#include "settings/Properties.h"

namespace {

template <class Dialog>
void SetUp(Dialog& dialog) {
  dialog.Filter = UserMatrixFilter;
  dialog.DefaultExt = UserMatrixExtension;
}

template <class Dialog>
bool Run(Dialog& dialog) {
  // Without the settings window the dialog keeps the folder it already had.
  if (Form2) dialog.InitialDir = Form2->MatrixDir;
  dialog.FileName.clear();
  return dialog.Execute();
}

}  // namespace

void SetUpUserMatrixDialog(forms::OpenDialog& dialog) { SetUp(dialog); }
void SetUpUserMatrixDialog(forms::SaveDialog& dialog) { SetUp(dialog); }
bool RunUserMatrixDialog(forms::OpenDialog& dialog) { return Run(dialog); }
bool RunUserMatrixDialog(forms::SaveDialog& dialog) { return Run(dialog); }

void PutUserMatrixText(forms::StringGrid& grid, UserMatrixText&& text) {
  const int cols = text.Cols;
  // The lambda shares ownership of the texts, so they stay alive as long as the grid keeps it.
  auto cells = std::make_shared<const std::vector<std::string>>(std::move(text.Cells));
  grid.SetCellMaker(cols, text.Rows, [cells, cols](int col, int row) {
    // Row by row: with 3 columns, column 2 of row 1 is text 5.
    return (*cells)[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
                    static_cast<std::size_t>(col)];
  });
}

std::string GridUserMatrixText(const forms::StringGrid& grid) {
  return UserMatrixFileText(grid.RowCount(), grid.ColCount(),
                            [&grid](int col, int row) { return grid.Cell(col, row); });
}
