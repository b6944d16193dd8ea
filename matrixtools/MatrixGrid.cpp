/*
 * Changes a matrix and the string grid that shows it side by side, so that cell (r, c) means the
 * same place in both. Showing refills the grid from the matrix; resizing and editing at a cell
 * change the matrix first and then move the grid's own texts, which keeps typed text not yet read
 * back. CellEditApplies is asked before EditAtCell, so that a caller can save an undo copy between
 * the two. GridEnter and the pop-up menu route the user's input to the current cell.
 */
#include "matrixtools/MatrixGrid.h"

#include <algorithm>
#include <complex>
#include <string>
#include <utility>

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

#include "engine/Globals.h"
#include "forms/Controls.h"
#include "forms/Layouts.h"
#include "forms/StringGrid.h"
#include "matrixtools/MatrixCells.h"
#include "settings/Properties.h"

namespace {

// Enter on the grid belongs to the grid, as in a grid whose editor is
// always shown: it opens the current cell's editor, and the editor's Enter
// ends the edit there. Neither reaches the window's default button, which
// would run before the typed text is in the cell.
class GridEnter : public QObject {
 public:
  // The grid is the parent, so the filter is deleted along with it and needs no other owner.
  explicit GridEnter(forms::StringGrid* grid) : QObject(grid), grid_(grid) {
    grid->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != grid_ || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter on the numeric keypad carries KeypadModifier, so that one is masked out; with Shift,
    // Ctrl or Alt the key goes on to the grid untouched.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
      return false;
    // While the editor is open this only gives it the focus again.
    if (grid_->currentIndex().isValid()) grid_->edit(grid_->currentIndex());
    // Returning true ends the event here even when no cell is current, so the key goes no further.
    return true;
  }

 private:
  forms::StringGrid* grid_;
};

}  // namespace

void SetUpMatrixGrid(forms::StringGrid* grid, QMenu* menu, std::function<void()> onCell) {
  grid->SetFixedRows(0);
  grid->SetFixedCols(0);
  grid->SetRowCount(0);
  grid->SetColCount(0);
  grid->SetEditing(true);
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  forms::KeepPlaceWhenHidden(grid);
  grid->hide();
  new GridEnter(grid);
  // The menu is the context object: the connection ends when the menu is destroyed, so the
  // captured pointer is not used after that.
  QObject::connect(grid, &QWidget::customContextMenuRequested, menu,
                   [grid, menu, onCell = std::move(onCell)](const QPoint& at) {
                     const QModelIndex cell = grid->indexAt(at);
                     // The cell is made current before onCell and the menu run, because the menu's
                     // edits work at the grid's current cell.
                     if (!cell.isValid() || !grid->SelectCell(cell.column(), cell.row())) return;
                     onCell();
                     menu->popup(grid->viewport()->mapToGlobal(at));
                   });
}

void UseSettingsCellSize(forms::StringGrid& grid) {
  if (!Form2) return;
  grid.SetDefaultRowHeight(Form2->CellHeight);
  grid.SetDefaultColWidth(Form2->CellWidth);
}

// The four references are outputs for the caller to connect; the menu owns the actions and the
// owner widget owns the menu.
QMenu* NewRowColumnMenu(QWidget* owner, QAction*& N1, QAction*& N2, QAction*& N3, QAction*& N4) {
  auto* menu = new QMenu(owner);
  N1 = menu->addAction("Добавить строку");
  N2 = menu->addAction("Удалить строку");
  N3 = menu->addAction("Добавить столбец");
  N4 = menu->addAction("Удалить столбец");
  return menu;
}

void ShowCurrentCell(const forms::StringGrid& grid, forms::Label* row, forms::Label* col) {
  const int shift = NumberFromZero ? 0 : 1;
  row->SetCaption(std::to_string(grid.Row() + shift));
  col->SetCaption(std::to_string(grid.Col() + shift));
}

template <class T>
void ShowMatrixInGrid(forms::StringGrid& grid, const Matrix<T>* matrix) {
  // Only the visibility changes here: the old counts and texts stay in the hidden grid.
  if (matrix == nullptr) {
    grid.hide();
    return;
  }
  FillGrid(grid, *matrix);
  grid.setVisible(matrix->rows > 0 && matrix->cols > 0);
}

template <class T>
void ResizeMatrixAndGrid(Matrix<T>& m, int rows, int cols, forms::StringGrid& grid) {
  if (m.rows == rows && m.cols == cols) return;
  // The size it ends with, before the first step: a refused size changes
  // nothing.
  CheckMatrixSize(rows, cols);
  // The old counts are kept because the matrix has its new ones by the time the grid is resized.
  const int oldRows = m.rows, oldCols = m.cols;
  if (rows > m.rows)
    m.AddRows(rows - m.rows);
  else
    m.RemoveRows(m.rows - rows);
  if (cols > m.cols)
    m.AddCols(cols - m.cols);
  else
    m.RemoveCols(m.cols - cols);
  // The grid first shrinks to the part common to its own, the old and the new size, then grows
  // with "0". From 3 x 3 to 5 x 2 it goes to 3 x 2, then gets rows 3 and 4. The old matrix size
  // counts because a grid hidden at a zero count still holds its former texts, which must not come
  // back.
  if (rows > 0 && cols > 0) {
    // Only the texts inside the old size stay; every other cell is "0".
    grid.SetRowCount(std::min({grid.RowCount(), oldRows, rows}));
    grid.SetColCount(std::min({grid.ColCount(), oldCols, cols}));
    grid.SetRowCount(rows, "0");
    grid.SetColCount(cols, "0");
    grid.show();
  } else {
    grid.hide();
  }
}

template <class T>
bool CellEditApplies(const Matrix<T>& m, int edit, int row, int col) {
  switch (edit) {
    case AddRowAfter:
      // Widened to 64 bits so that adding 1 cannot overflow before the limit is checked.
      CheckMatrixSize(std::int64_t{m.rows} + 1, m.cols);
      return true;
    case AddColumnAfter:
      CheckMatrixSize(m.rows, std::int64_t{m.cols} + 1);
      return true;
    case DeleteRowAt:
      return row >= 0 && row < m.rows;
    case DeleteColumnAt:
      return col >= 0 && col < m.cols;
    default:
      return false;
  }
}

template <class T>
void EditAtCell(Matrix<T>& m, int edit, int row, int col, forms::StringGrid& grid) {
  switch (edit) {
    case AddRowAfter:
      // With 3 rows, row 1 inserts at 2, row 7 is clamped to 3 and appends, and row -1 inserts at
      // 0.
      m.InsertRow(std::clamp(row + 1, 0, m.rows));
      break;
    case AddColumnAfter:
      m.InsertCol(std::clamp(col + 1, 0, m.cols));
      break;
    case DeleteRowAt:
      m.DeleteRow(row);
      break;
    case DeleteColumnAt:
      m.DeleteCol(col);
      break;
    default:
      return;
  }
  if (m.rows > 0 && m.cols > 0) {
    switch (edit) {
      case AddRowAfter:
        // Clamped again by the grid's own count, which can differ from the matrix's after the grid
        // was hidden.
        grid.InsertRow(std::clamp(row + 1, 0, grid.RowCount()), "0");
        break;
      case AddColumnAfter:
        grid.InsertCol(std::clamp(col + 1, 0, grid.ColCount()), "0");
        break;
      case DeleteRowAt:
        grid.DeleteRow(row);
        break;
      case DeleteColumnAt:
        grid.DeleteCol(col);
        break;
      default:
        break;
    }
    grid.show();
  } else {
    grid.hide();
  }
}

#define VX_MATRIX_GRID(T)                                                           \
  template void ShowMatrixInGrid(forms::StringGrid&, const Matrix<T>*);             \
  template void ResizeMatrixAndGrid(Matrix<T>&, int, int, forms::StringGrid&);      \
  template bool CellEditApplies(const Matrix<T>&, int, int, int);                   \
  template void EditAtCell(Matrix<T>&, int, int, int, forms::StringGrid&);
VX_MATRIX_GRID(double)
VX_MATRIX_GRID(int)
VX_MATRIX_GRID(std::complex<double>)
VX_MATRIX_GRID(Formula)
#undef VX_MATRIX_GRID
