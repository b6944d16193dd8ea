#pragma once
// What the windows that edit a matrix in a grid share (the matrix editor,
// the workbench): the grid set up for editing with its pop-up menu of row
// and column edits, the current cell's numbers, the matrix shown in the
// grid, the counts applied to the matrix and the grid together, and rows
// and columns inserted and deleted at the current cell in both.
//
// The grid is a second, textual copy of the matrix: texts typed and not
// yet read back stay where they are through a resize (inside both sizes)
// and move with an insert or a delete; new cells show "0". The grid is
// shown while the matrix has rows and columns, hidden otherwise.
#include <functional>

#include "values/Matrix.h"

class QAction;
class QMenu;
class QWidget;

namespace forms {
class Label;
class StringGrid;
}  // namespace forms

// The grid of a matrix window: no fixed cells, no cells, cells editable,
// columns resizable, hidden. A right-click on a cell makes it current,
// runs `onCell` and opens `menu` there; outside the cells it does nothing.
// Enter on the grid opens the current cell's editor, and Enter in the
// editor ends the edit; neither runs the window's default button.
void SetUpMatrixGrid(forms::StringGrid* grid, QMenu* menu, std::function<void()> onCell);

// The grid's default cell size taken from the settings (when the settings
// window exists), as every grid window does when it is shown.
void UseSettingsCellSize(forms::StringGrid& grid);

// The grid's pop-up menu: N1 "Добавить строку", N2 "Удалить строку", N3
// "Добавить столбец", N4 "Удалить столбец".
QMenu* NewRowColumnMenu(QWidget* owner, QAction*& N1, QAction*& N2, QAction*& N3, QAction*& N4);

// The current cell's row and column numbers in the two labels, counted
// from 1, or from 0 when NumberFromZero is set.
void ShowCurrentCell(const forms::StringGrid& grid, forms::Label* row, forms::Label* col);

// The grid takes the matrix's counts and cell texts; no matrix hides it.
template <class T>
void ShowMatrixInGrid(forms::StringGrid& grid, const Matrix<T>* matrix);

// The matrix takes rows x cols: rows added (zero) or removed at the
// bottom, then columns at the right. The grid keeps the texts of the cells
// inside both the old and the new size and shows "0" in the others. The
// same size changes nothing; a shape beyond the cell limit is refused
// before anything changes.
template <class T>
void ResizeMatrixAndGrid(Matrix<T>& m, int rows, int cols, forms::StringGrid& grid);

// The edits at the grid's current cell (row, col): a zero row inserted
// after the row, a zero column after the column, the row deleted, the
// column deleted.
enum CellEdit { AddRowAfter = 0, AddColumnAfter = 1, DeleteRowAt = 2, DeleteColumnAt = 3 };

// Whether the edit changes the matrix: a deletion needs the cell's row
// (column) inside the matrix, an insertion after a place beyond it
// appends. A growth beyond the cell limit is refused (AException).
template <class T>
bool CellEditApplies(const Matrix<T>& m, int edit, int row, int col);

// The edit applied to the matrix and to the grid's texts (which move with
// their rows or columns); the grid is shown, or hidden when a count is 0.
// Callers check CellEditApplies first.
template <class T>
void EditAtCell(Matrix<T>& m, int edit, int row, int col, forms::StringGrid& grid);

// Frees the four typed matrices a window owns (RealMatrix, IntegerMatrix,
// ComplexMatrix, FunctionalMatrix) and clears their pointers.
template <class Window>
void FreeTypedMatrices(Window& window) {
  delete window.RealMatrix;
  window.RealMatrix = nullptr;
  delete window.IntegerMatrix;
  window.IntegerMatrix = nullptr;
  delete window.ComplexMatrix;
  window.ComplexMatrix = nullptr;
  delete window.FunctionalMatrix;
  window.FunctionalMatrix = nullptr;
}
