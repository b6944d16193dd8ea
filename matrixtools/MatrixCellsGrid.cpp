// The grid half of the matrix cells: a string grid filled from a matrix
// and read back into one, through the cell texts of MatrixCells.cpp.
#include "matrixtools/MatrixCells.h"

#include <complex>
#include <memory>
#include <type_traits>

#include "forms/StringGrid.h"

template <class T>
void FillGrid(forms::StringGrid& grid, const Matrix<T>& matrix) {
  // The grid makes a text when its cell is first drawn or read, which can be long after this call.
  // The shared copy keeps those texts at the values of the fill, even if the caller changes or
  // deletes its matrix meanwhile.
  auto cells = std::make_shared<const Matrix<T>>(matrix);
  const CellFormat format = CurrentCellFormat();
  grid.SetComplexCells(std::is_same_v<T, std::complex<double>>);
  // The grid asks by column then row, the table is indexed by row then column: the text at column
  // 2, row 0 comes from table[0][2].
  grid.SetCellMaker(matrix.cols, matrix.rows, [cells, format](int col, int row) {
    return CellText(cells->table[row][col], format);
  });
}

template <class T>
void ReadGrid(const forms::StringGrid& grid, Matrix<T>& matrix) {
  // The matrix's counts bound the loop, not the grid's.
  for (int r = 0; r < matrix.rows; ++r)
    for (int c = 0; c < matrix.cols; ++c) ReadCell(grid.Cell(c, r), matrix.table[r][c]);
}

// The template bodies are in this source file, so other files can link only the element types
// instantiated here.
template void FillGrid(forms::StringGrid&, const Matrix<double>&);
template void FillGrid(forms::StringGrid&, const Matrix<int>&);
template void FillGrid(forms::StringGrid&, const Matrix<std::complex<double>>&);
template void FillGrid(forms::StringGrid&, const Matrix<Formula>&);
template void ReadGrid(const forms::StringGrid&, Matrix<double>&);
template void ReadGrid(const forms::StringGrid&, Matrix<int>&);
template void ReadGrid(const forms::StringGrid&, Matrix<std::complex<double>>&);
template void ReadGrid(const forms::StringGrid&, Matrix<Formula>&);
