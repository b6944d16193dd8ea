/*
 * Holds a copy of a grid's cell texts that can be put into another grid. While filled, cells has
 * rows lines of cols texts each, which PasteToGrid relies on when indexing.
 */
#include "settings/MatrixClipBrd.h"

#include "forms/StringGrid.h"

bool MatrixClipBrd::CopyFromGrid(const forms::StringGrid& grid) {
  // Cleared first, so copying an empty grid also discards the earlier contents.
  Clear();
  if (grid.RowCount() == 0 || grid.ColCount() == 0) return false;
  std::vector<std::vector<std::string>> copy(static_cast<std::size_t>(grid.RowCount()));
  for (int row = 0; row < grid.RowCount(); ++row) {
    auto& line = copy[static_cast<std::size_t>(row)];
    line.reserve(static_cast<std::size_t>(grid.ColCount()));
    for (int col = 0; col < grid.ColCount(); ++col) line.push_back(grid.Cell(col, row));
  }
  cells = std::move(copy);
  rows = grid.RowCount();
  cols = grid.ColCount();
  return true;
}

bool MatrixClipBrd::PasteToGrid(forms::StringGrid& grid) const {
  if (cells.empty()) return false;
  grid.setVisible(true);
  // The grid takes the copied size before its cells are filled.
  grid.SetRowCount(rows);
  grid.SetColCount(cols);
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < cols; ++col)
      grid.SetCell(col, row, cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]);
  return true;
}

void MatrixClipBrd::Clear() {
  cells.clear();
  rows = 0;
  cols = 0;
}
