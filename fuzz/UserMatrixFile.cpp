// The user matrix file (.umf): the input is the file, read as text and as
// a matrix of each of the four element types.
// Checked: the cells read are rows x cols; written again, the file reads
// back as the same counts and cells; a matrix's cells written as the grids
// write them read back as the same cells (integers and formulas exactly,
// real and complex numbers as the same text).
#include <cmath>
#include <complex>
#include <cstdint>
#include <string>

#include "engine/Formula.h"
#include "fuzz/FuzzSupport.h"
#include "matrixtools/MatrixCells.h"
#include "matrixtools/UserMatrixFile.h"
#include "platform/TextFile.h"

namespace {

bool Finite(double v) { return std::isfinite(v); }
bool Finite(const std::complex<double>& v) { return std::isfinite(v.real()) && std::isfinite(v.imag()); }

// Every cell written, read back and written again: the same text.
template <class T>
void CheckWrittenCells(const UserMatrixText& text, const CellFormat& format) {
  Matrix<T> matrix;
  if (!fuzz::Reported([&] { matrix = ParseUserMatrix<T>(text); })) return;
  for (int r = 0; r < text.Rows; ++r)
    for (int c = 0; c < text.Cols; ++c) {
      const T& cell = matrix.table[r][c];
      if (!Finite(cell)) continue;
      const std::string written = CellText(cell, format);
      T back{};
      ReadCell(written, back);
      fuzz::Check(CellText(back, format) == written, "a written cell reads back", written);
    }
}

void CheckWrittenIntegers(const UserMatrixText& text, const CellFormat& format) {
  Matrix<int> matrix;
  if (!fuzz::Reported([&] { matrix = ParseUserMatrix<int>(text); })) return;
  for (int r = 0; r < text.Rows; ++r)
    for (int c = 0; c < text.Cols; ++c) {
      std::int32_t back = 0;
      ReadCell(CellText(matrix.table[r][c], format), back);
      fuzz::Check(back == matrix.table[r][c], "a written integer reads back");
    }
}

void CheckWrittenFormulas(const UserMatrixText& text) {
  Matrix<Formula> matrix;
  if (!fuzz::Reported([&] { matrix = ParseUserMatrix<Formula>(text); })) return;
  for (int r = 0; r < text.Rows; ++r)
    for (int c = 0; c < text.Cols; ++c) fuzz::CheckStoredFormula(matrix.table[r][c]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::EngineState engine;
  UserMatrixText text;
  if (!fuzz::Reported([&] { text = ParseUserMatrixText({reinterpret_cast<const char*>(data), size}); }))
    return 0;
  fuzz::Check(text.Cells.size() == static_cast<std::size_t>(text.Rows) * text.Cols,
              "a file gives every cell");

  std::string written;
  if (fuzz::Reported([&] {
        written = UserMatrixFileText(text.Rows, text.Cols,
                                     [&](int col, int row) { return text.Cell(row, col); });
      })) {
    const std::string bytes = vx::Utf8ToCp1251(written);
    UserMatrixText back;
    fuzz::Check(fuzz::Reported([&] { back = ParseUserMatrixText(bytes); }), "a written file reads",
                written);
    fuzz::Check(back.Rows == text.Rows && back.Cols == text.Cols && back.Cells == text.Cells,
                "a written file reads back as itself", written);
  }

  const CellFormat format = CurrentCellFormat();
  CheckWrittenCells<double>(text, format);
  CheckWrittenCells<std::complex<double>>(text, format);
  CheckWrittenIntegers(text, format);
  CheckWrittenFormulas(text);
  return 0;
}
