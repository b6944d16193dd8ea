#pragma once
// The user matrix file (.umf): one matrix as Windows-1251 text, without its
// element type. The row count and the column count, then one cell text per
// line, row by row:
//
//   2            the row count
//   2            the column count
//   1,5          cell (0, 0)
//   0            cell (0, 1)
//   ...
//
// The one reader and the one writer of every window that reads or writes
// the format. Nothing here needs a display.
//
// Reading keeps the format's rules. The counts are decimal integers,
// separated by blanks or line ends (on one line or two); the rest of the
// line that holds the column count is skipped. A line ends at CR LF or LF
// (a lone CR is part of the text); a cell line is taken whole, of any
// length. Before each cell the reader asks whether an earlier read met the
// end of the file: a file that lacks only its last cell line, the line
// before it ended, gives that cell as empty text, while two missing lines
// fail. A last line without a line end is read normally; lines after the
// last cell are ignored. A file is refused as a whole ("Файл имеет
// неправильный формат") when it holds a NUL byte or begins with a
// byte-order mark, is larger than MaxUserMatrixFileBytes, or its counts
// are not non-negative decimal integers or pass the cell limit of the
// matrices (CheckMatrixSize).
//
// Every reader reads and checks the whole file, and the parsing readers
// parse every cell, before the window changes anything: a failed load
// changes nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "values/Matrix.h"

// The filter and the default extension of every user matrix dialog.
inline constexpr const char* UserMatrixFilter =
    "Файлы пользовательских матриц (*.umf)|*.umf|Текстовые файлы|*.txt";
inline constexpr const char* UserMatrixExtension = "umf";

// The largest file read: 64 MiB.
inline constexpr std::int64_t MaxUserMatrixFileBytes = std::int64_t{64} << 20;

inline constexpr const char* UserMatrixNotOpened = "Не удаётся открыть файл для чтения";
inline constexpr const char* UserMatrixBadFormat = "Файл имеет неправильный формат";
inline constexpr const char* UserMatrixNotCreated = "Не удаётся открыть файл для записи";
inline constexpr const char* UserMatrixNotWritten = "Не удаётся записать файл";

// The counts and the cell texts (UTF-8) of a file.
struct UserMatrixText {
  int Rows = 0;
  int Cols = 0;
  // Rows * Cols texts, row by row.
  std::vector<std::string> Cells;

  const std::string& Cell(int row, int col) const {
    return Cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(Cols) +
                 static_cast<std::size_t>(col)];
  }
};

// The file at the path; AException UserMatrixNotOpened when it cannot be
// opened or read, UserMatrixBadFormat when it breaks the rules above.
UserMatrixText ReadUserMatrixText(const std::string& path);
// The same from the file's bytes (Windows-1251).
UserMatrixText ParseUserMatrixText(std::string_view bytes);

// A new matrix of the file's counts with every cell read from its text by
// the element type's cell reader (matrixtools/MatrixCells.h): a real or
// complex number with ',' or '.', an integer as atol reads it, a formula by
// the parser, whose syntax error is raised. Instantiated for double, int,
// std::complex<double> and Formula.
template <class T>
Matrix<T> ParseUserMatrix(const UserMatrixText& text);

// The text of cell (col, row) of what is written, in the grids' order of
// arguments.
using UserMatrixCell = std::function<std::string(int col, int row)>;

// The file's text (UTF-8) for rows x cols cells: the two counts, then the
// cells row by row, every line ended by CR LF. The counts are those of the
// cells written. A cell that the file cannot hold is refused before
// anything is written (AException naming its row and column, numbered as
// NumberFromZero says): a character Windows-1251 has no byte for, a NUL,
// or a line end.
std::string UserMatrixFileText(int rows, int cols, const UserMatrixCell& cell);

// Writes a text made by UserMatrixFileText in Windows-1251 through a
// temporary file renamed over the target. AException UserMatrixNotCreated
// when the file cannot be created there, UserMatrixNotWritten when writing
// it fails; the old file stays whole in both cases.
void WriteUserMatrixFile(const std::string& path, std::string_view text);
