#pragma once
// The program's own clipboard for the cells of a string grid: one table of
// texts that any grid window can copy into and paste from. The one object
// is the settings record's TableClipboard; windows read rows and cols to
// see whether it holds anything and whether the shape fits.
#include <cstdint>
#include <string>
#include <vector>

namespace forms {
class StringGrid;
}

class MatrixClipBrd {
 public:
  // cells[row][column], copies of the texts; empty exactly when rows and
  // cols are 0.
  std::vector<std::vector<std::string>> cells;
  std::int32_t rows = 0;
  std::int32_t cols = 0;

  // Empties the clipboard, then holds a copy of every cell of the grid,
  // fixed rows and columns included. False (and empty) for a grid without
  // rows or columns.
  bool CopyFromGrid(const forms::StringGrid& grid);
  // Makes the grid visible, gives it the held shape and writes every held
  // text into it; the table stays held. False, with the grid untouched,
  // when nothing is held.
  bool PasteToGrid(forms::StringGrid& grid) const;
  void Clear();
};
