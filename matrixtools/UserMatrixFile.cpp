#include "matrixtools/UserMatrixFile.h"

#include <cerrno>
#include <complex>
#include <cstddef>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Globals.h"
#include "matrixtools/MatrixCells.h"
#include "platform/AException.h"
#include "platform/TextFile.h"
#include "settings/UserDefinitions.h"

namespace {

// The blanks and line ends the counts are separated by (the C library's
// white space).
bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

[[noreturn]] void BadFormat() { throw AException(UserMatrixBadFormat); }

// The file's bytes, at most MaxUserMatrixFileBytes of them.
std::string ReadBytes(const std::string& path) {
  // A FIFO or a device in the file's place is not opened for reading.
  const int fd = vx::OpenRegularFile(path);
  if (fd < 0) throw AException(UserMatrixNotOpened);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > MaxUserMatrixFileBytes) {
    ::close(fd);
    BadFormat();
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      throw AException(UserMatrixNotOpened);  // a read error
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
    // A file that grows while it is read.
    if (static_cast<std::int64_t>(bytes.size()) > MaxUserMatrixFileBytes) {
      ::close(fd);
      BadFormat();
    }
  }
  ::close(fd);
  return bytes;
}

// Reads the text line by line as the format says.
class LineReader {
 public:
  explicit LineReader(const std::string& text) : text_(text) {}

  // A count: separators skipped, then decimal digits that end at a
  // separator or at the end of the text.
  std::int64_t Count() {
    while (pos_ < text_.size() && IsSeparator(text_[pos_])) ++pos_;
    const std::size_t start = pos_;
    std::int64_t value = 0;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      // Beyond the cell limit already: the value is kept there.
      if (value <= MaxMatrixCells) value = value * 10 + (text_[pos_] - '0');
      ++pos_;
    }
    if (pos_ == start || (pos_ < text_.size() && !IsSeparator(text_[pos_]))) BadFormat();
    if (pos_ == text_.size()) atEnd_ = true;
    return value;
  }

  // The rest of the line skipped, its line end included.
  void SkipLine() {
    const std::size_t end = text_.find('\n', pos_);
    if (end == std::string::npos) {
      atEnd_ = true;
      pos_ = text_.size();
    } else {
      pos_ = end + 1;
    }
  }

  // Whether a read has met the end of the text: it found no line end
  // after what it took.
  bool AtEnd() const { return atEnd_; }

  // The next line without its line end (CR LF or LF).
  std::string Line() {
    const std::size_t end = text_.find('\n', pos_);
    std::string line;
    if (end == std::string::npos) {
      line.assign(text_, pos_, std::string::npos);
      atEnd_ = true;
      pos_ = text_.size();
    } else {
      std::size_t stop = end;
      if (stop > pos_ && text_[stop - 1] == '\r') --stop;
      line.assign(text_, pos_, stop - pos_);
      pos_ = end + 1;
    }
    return line;
  }

 private:
  const std::string& text_;
  std::size_t pos_ = 0;
  bool atEnd_ = false;
};

// How a cell is named in a message: its row and column as the user counts
// them.
std::string CellName(int col, int row) {
  const int shift = NumberFromZero ? 0 : 1;
  return "Ячейка в строке " + std::to_string(row + shift) + ", столбце " +
         std::to_string(col + shift);
}

}  // namespace

UserMatrixText ReadUserMatrixText(const std::string& path) {
  return ParseUserMatrixText(ReadBytes(path));
}

UserMatrixText ParseUserMatrixText(std::string_view bytes) {
  if (static_cast<std::int64_t>(bytes.size()) > MaxUserMatrixFileBytes ||
      vx::FindTextDamage(bytes) != vx::TextDamage::None)
    BadFormat();
  const std::string text = vx::Cp1251ToUtf8(bytes);
  LineReader reader(text);
  const std::int64_t rows = reader.Count();
  const std::int64_t cols = reader.Count();
  try {
    CheckMatrixSize(rows, cols);
  } catch (const AException&) {
    BadFormat();
  }
  reader.SkipLine();

  UserMatrixText file;
  file.Rows = static_cast<int>(rows);
  file.Cols = static_cast<int>(cols);
  const std::size_t count = static_cast<std::size_t>(rows * cols);
  file.Cells.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    if (reader.AtEnd()) BadFormat();
    file.Cells.push_back(reader.Line());
  }
  return file;
}

template <class T>
Matrix<T> ParseUserMatrix(const UserMatrixText& text) {
  Matrix<T> matrix(text.Rows, text.Cols);
  for (int r = 0; r < text.Rows; ++r)
    for (int c = 0; c < text.Cols; ++c) ReadCell(text.Cell(r, c), matrix.table[r][c]);
  return matrix;
}

template Matrix<double> ParseUserMatrix(const UserMatrixText&);
template Matrix<int> ParseUserMatrix(const UserMatrixText&);
template Matrix<std::complex<double>> ParseUserMatrix(const UserMatrixText&);
template Matrix<Formula> ParseUserMatrix(const UserMatrixText&);

std::string UserMatrixFileText(int rows, int cols, const UserMatrixCell& cell) {
  if (rows < 0 || cols < 0) rows = cols = 0;
  std::string text = std::to_string(rows) + "\r\n" + std::to_string(cols) + "\r\n";
  // About what a number's text takes.
  text.reserve(text.size() + static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols) * 12);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const std::string value = cell(c, r);
      if (value.find('\n') != std::string::npos)
        throw AException(CellName(c, r) + " содержит перевод строки: сохранить её в файле нельзя");
      if (!vx::IsCp1251Text(value))
        throw AException(userdefs::UnstorableText(CellName(c, r), value));
      text += value;
      text += "\r\n";
    }
  }
  return text;
}

void WriteUserMatrixFile(const std::string& path, std::string_view text) {
  switch (vx::WriteTextFileOutcome(path, text)) {
    case vx::WriteOutcome::Written:
      return;
    case vx::WriteOutcome::NotCreated:
      throw AException(UserMatrixNotCreated);
    case vx::WriteOutcome::NotWritten:
      throw AException(UserMatrixNotWritten);
  }
}
