// The user matrix file without a window: the reader's rules on a table of
// files, the cells parsed by element type, and the writer's text, refusals
// and failures.
#include "matrixtools/UserMatrixFile.h"

#include <gtest/gtest.h>

#include <complex>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/Globals.h"
#include "engine/tests/EngineFixture.h"
#include "engine/tests/TreeShape.h"
#include "platform/AException.h"
#include "platform/TextFile.h"
#include "platform/tests/TestFiles.h"

namespace {

namespace fs = std::filesystem;

using Cells = std::vector<std::string>;

// The names in a folder.
std::vector<std::string> Entries(const std::string& folder) {
  // The order of a directory iteration is unspecified and nothing is sorted here, so the result
  // can be compared directly only with a list of at most one name, as the write-failure test does.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  return names;
}

// Saves the global NumberFromZero around each test, because the refusal test switches it to see
// both numberings and a changed value would leak into later tests. The base fixture is set up
// first and torn down last, so the global is put back while the base's own state still stands.
class UserMatrixFileTest : public EngineTextTest {
 protected:
  void SetUp() override {
    EngineTextTest::SetUp();
    savedFromZero_ = NumberFromZero;
  }
  void TearDown() override {
    NumberFromZero = savedFromZero_;
    EngineTextTest::TearDown();
  }

 private:
  std::uint8_t savedFromZero_ = 0;
};

// One message covers every format refusal, from a bad count to a file above the size limit. A
// matching message therefore shows that the input was refused, not which rule refused it.
constexpr const char* kBad = "Файл имеет неправильный формат";

// Feeds raw bytes to the parser, so line ends, byte-order marks and the code page are tested
// without touching the disk.
TEST_F(UserMatrixFileTest, ReaderRules) {
  struct Case {
    const char* what;
    std::string bytes;
    int rows, cols;
    Cells cells;  // unused when the file is refused
    // Defaults to false so that accepted rows can leave it out. For refused rows the counts are
    // placeholders too and are not compared.
    bool refused = false;
  };
  const std::string longCell(5000, 'x');
  // The text after the last line end counts as one more, empty line. In "2\n2\na\nb\nc\n" it
  // supplies the fourth cell; with "a" and "b" alone it supplies only the third of four, so the
  // file is refused. "1\n2\na" has no final line end and so no such line. The NUL row passes its
  // length, 8, because a plain literal would end at the NUL, and the byte-order mark is a separate
  // literal because "\xBF1" would be read as one hex escape.
  const Case cases[] = {
      {"as written", "2\r\n2\r\na\r\nb\r\nc\r\nd\r\n", 2, 2, {"a", "b", "c", "d"}},
      {"counts on one line", "2 2\nx\ny\nz\nw\n", 2, 2, {"x", "y", "z", "w"}},
      {"rest of the count line skipped", " 1\t2 rows, cols\nq\nr\n", 1, 2, {"q", "r"}},
      {"LF and CR LF alike", "1\n2\r\na\nb\r\n", 1, 2, {"a", "b"}},
      {"a lone CR is text", "1\n1\na\rb\n", 1, 1, {"a\rb"}},
      {"cells taken as they stand", "1\n2\n  1,5 \n\n", 1, 2, {"  1,5 ", ""}},
      {"last cell line missing after a line end", "2\n2\na\nb\nc\n", 2, 2, {"a", "b", "c", ""}},
      {"two cell lines missing", "2\n2\na\nb\n", 0, 0, {}, true},
      {"last line without its end", "1\n2\na\nb", 1, 2, {"a", "b"}},
      {"last cell missing, the line before not ended", "1\n2\na", 0, 0, {}, true},
      {"counts alone, not ended", "1 1", 0, 0, {}, true},
      {"lines after the last cell ignored", "1\n1\na\nextra\n\n", 1, 1, {"a"}},
      {"no rows: no cells", "0\n3\n", 0, 3, {}},
      {"no rows, not ended", "0 3", 0, 3, {}},
      {"a line longer than any buffer", "1\n3\n" + longCell + "\nb\nc\n", 1, 3, {longCell, "b", "c"}},
      {"Windows-1251 text", "1\n1\n\xE6+\xB9\n", 1, 1, {"ж+№"}},
      {"empty file", "", 0, 0, {}, true},
      {"one count", "2\n", 0, 0, {}, true},
      {"negative count", "-1 5\n", 0, 0, {}, true},
      {"signed count", "+1 1\na\n", 0, 0, {}, true},
      {"count with a point", "1.0 1\na\n", 0, 0, {}, true},
      {"letters after a count", "2x 2\n", 0, 0, {}, true},
      {"letters after the column count", "1 1x\na\n", 0, 0, {}, true},
      {"past the cell limit", "100000 100000\n", 0, 0, {}, true},
      {"too many columns", "0 2000000\n", 0, 0, {}, true},
      {"count beyond 64 bits", "99999999999999999999999 1\na\n", 0, 0, {}, true},
      {"NUL byte", std::string("1\n1\na\0b\n", 8), 0, 0, {}, true},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF" "1\n1\na\n", 0, 0, {}, true},
      {"UTF-16 byte-order mark", "\xFF\xFE" "1\n1\na\n", 0, 0, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A refused row ends here: there is no parsed result whose counts or cells could be compared.
    if (c.refused) {
      EXPECT_EQ(ThrownMessage([&] { ParseUserMatrixText(c.bytes); }), kBad);
      continue;
    }
    const UserMatrixText file = ParseUserMatrixText(c.bytes);
    EXPECT_EQ(file.Rows, c.rows);
    EXPECT_EQ(file.Cols, c.cols);
    EXPECT_EQ(file.Cells, c.cells);
  }
}

// Covers paths that do not lead to a readable regular file, then the size limit. A directory, a
// FIFO and a device must give the same message as a missing file.
TEST_F(UserMatrixFileTest, FilesThatCannotBeReadOrAreTooLarge) {
  vxtest::TempFolder folder;
  EXPECT_EQ(ThrownMessage([&] { ReadUserMatrixText(folder.File("missing.umf")); }),
            "Не удаётся открыть файл для чтения");
  fs::create_directory(folder.File("folder.umf"));
  EXPECT_EQ(ThrownMessage([&] { ReadUserMatrixText(folder.File("folder.umf")); }),
            "Не удаётся открыть файл для чтения");
  // Neither waited on (a FIFO) nor read without end (a device).
  ASSERT_EQ(::mkfifo(folder.File("fifo.umf").c_str(), 0644), 0);
  // The link checks that the kind of file is judged by its target: the name looks ordinary, but
  // reading would never reach an end.
  fs::create_symlink("/dev/zero", folder.File("zero.umf"));
  for (const char* name : {"fifo.umf", "zero.umf"})
    EXPECT_EQ(ThrownMessage([&] { ReadUserMatrixText(folder.File(name)); }),
              "Не удаётся открыть файл для чтения")
        << name;
  // Above 64 MiB (a sparse file, never read): refused before reading.
  const std::string large = folder.File("large.umf");
  ASSERT_TRUE(vxtest::WriteBytes(large, "1\n1\na\n"));
  // Extends the file to one byte above the limit without writing the data, so the test needs
  // hardly any disk space.
  ASSERT_EQ(::truncate(large.c_str(), MaxUserMatrixFileBytes + 1), 0);
  EXPECT_EQ(ThrownMessage([&] { ReadUserMatrixText(large); }), kBad);
  // Cuts the file back to its original six bytes, "1\n1\na\n". It then reads normally, which shows
  // that only the size caused the refusal above.
  ASSERT_EQ(::truncate(large.c_str(), 6), 0);
  EXPECT_EQ(ReadUserMatrixText(large).Cells, Cells{"a"});
}

TEST_F(UserMatrixFileTest, CellsParsedByTheElementType) {
  // One text is parsed for several element types, since the cells stay plain strings until
  // ParseUserMatrix converts them. Numbers are read as far as they go: "1e3x" gives 1000 as a
  // real, and "1+-2i" gives 1 as a real or an integer but the whole value as a complex.
  const UserMatrixText file = ParseUserMatrixText("1\n3\n2,5\n1e3x\n1+-2i\n");
  const Matrix<double> real = ParseUserMatrix<double>(file);
  EXPECT_EQ(real.table[0][0], 2.5);
  EXPECT_EQ(real.table[0][1], 1000);
  EXPECT_EQ(real.table[0][2], 1);
  const Matrix<int> integer = ParseUserMatrix<int>(file);
  EXPECT_EQ(integer.table[0][0], 2);
  EXPECT_EQ(integer.table[0][2], 1);
  const Matrix<std::complex<double>> complex = ParseUserMatrix<std::complex<double>>(file);
  EXPECT_EQ(complex.table[0][2], std::complex<double>(1, -2));
  EXPECT_EQ(complex.table[0][0], std::complex<double>(2.5, 0));

  // The second cell is an empty line, which becomes the formula 0 and not an error.
  const Matrix<Formula> formulas = ParseUserMatrix<Formula>(ParseUserMatrixText("2\n1\na*(b/c)\n\n"));
  EXPECT_EQ(formulas.rows, 2);
  EXPECT_EQ(Shape(formulas.table[0][0]), "*(a,/(b,c))");
  EXPECT_EQ(Shape(formulas.table[1][0]), "0");
  // The row and column counts are right here, so the text parser accepts the file. The failure
  // comes from the second cell, "x+", and keeps the formula parser's own message instead of the
  // format one.
  EXPECT_EQ(ThrownMessage([] { ParseUserMatrix<Formula>(ParseUserMatrixText("1\n2\nx\nx+\n")); }),
            "Отсутствует правый операнд у оператора или аргумент функции");
}

TEST_F(UserMatrixFileTest, WrittenTextHasTheCellsCountsAndCrLf) {
  const Cells cells = {"1,5", "-2", "x*y", ""};
  // The writer passes the column first, then the row. With two columns, column 0 of row 1 is index
  // 1 * 2 + 0 = 2, "x*y"; swapped arguments would put "-2" there and fail the comparison.
  const auto cell = [&](int col, int row) { return cells[static_cast<std::size_t>(row * 2 + col)]; };
  EXPECT_EQ(UserMatrixFileText(2, 2, cell), "2\r\n2\r\n1,5\r\n-2\r\nx*y\r\n\r\n");
  EXPECT_EQ(UserMatrixFileText(0, 3, cell), "0\r\n3\r\n");
  // What is written reads back as it was, a long formula included.
  const std::string longFormula = "x" + std::string(3000, '+') + "y";
  const std::string text = UserMatrixFileText(1, 2, [&](int col, int) {
    return col == 0 ? longFormula : std::string("ж");
  });
  // The writer returns UTF-8 while the parser expects the file's Windows-1251 bytes, so the text
  // is converted in between, and "ж" comes back as UTF-8. The long cell stays text and is not
  // parsed as a formula.
  const UserMatrixText back = ParseUserMatrixText(vx::Utf8ToCp1251(text));
  EXPECT_EQ(back.Cells, (Cells{longFormula, "ж"}));
}

TEST_F(UserMatrixFileTest, CellsTheFileCannotHoldAreRefusedByRowAndColumn) {
  // Builds a cell source that gives "1" everywhere but at one place. The inner lambda captures by
  // value because it outlives the parameters of this call.
  const auto at = [](int wantCol, int wantRow, std::string bad) {
    return [=](int col, int row) { return col == wantCol && row == wantRow ? bad : "1"; };
  };
  // With 0 the message counts from one, so the cell at column 2, row 1 is reported as row 2,
  // column 3.
  NumberFromZero = 0;
  EXPECT_EQ(ThrownMessage([&] { UserMatrixFileText(2, 3, at(2, 1, "2*λ")); }),
            "Ячейка в строке 2, столбце 3 содержит символ «λ», которого нет в кодировке "
            "Windows-1251: сохранить его в файле нельзя");
  // With 1 the indices are shown unchanged: row 1, column 2. The setting stays for the checks
  // below, which is why they name row 0, column 0.
  NumberFromZero = 1;
  EXPECT_EQ(ThrownMessage([&] { UserMatrixFileText(2, 3, at(2, 1, "2*λ")); }),
            "Ячейка в строке 1, столбце 2 содержит символ «λ», которого нет в кодировке "
            "Windows-1251: сохранить его в файле нельзя");
  // The explicit length keeps the NUL inside the string; without it the cell would be just "a".
  EXPECT_EQ(ThrownMessage([&] { UserMatrixFileText(1, 1, at(0, 0, std::string("a\0b", 3))); }),
            "Ячейка в строке 0, столбце 0 содержит нулевой символ: сохранить его в файле нельзя");
  EXPECT_EQ(ThrownMessage([&] { UserMatrixFileText(1, 1, at(0, 0, "a\nb")); }),
            "Ячейка в строке 0, столбце 0 содержит перевод строки: сохранить её в файле нельзя");
}

TEST_F(UserMatrixFileTest, WritingTellsACreationFailureFromAWriteFailure) {
  vxtest::TempFolder folder;
  const std::string path = folder.File("m.umf");
  // Leaves a good file for the failed write below to threaten. The single byte E6 read back shows
  // that the conversion to Windows-1251 happens while writing.
  WriteUserMatrixFile(path, UserMatrixFileText(1, 1, [](int, int) { return "ж"; }));
  EXPECT_EQ(vxtest::ReadBytes(path), "1\r\n1\r\n\xE6\r\n");
  EXPECT_EQ(ThrownMessage([&] { WriteUserMatrixFile(folder.File("no-folder/m.umf"), "0\r\n0\r\n"); }),
            "Не удаётся открыть файл для записи");

  // The file size limit stops the write part-way: the old file stays whole.
  std::string failure;
  {
    // The cell alone has 5000 bytes, so the file can be created but not completed under a limit of
    // 1024. The limit object lives only in this block, and the message is carried out to be
    // checked after it is gone.
    vxtest::FileSizeLimit limit(1024);
    ASSERT_TRUE(limit.ok());
    failure = ThrownMessage([&] {
      WriteUserMatrixFile(path, UserMatrixFileText(1, 1, [](int, int) { return std::string(5000, '1'); }));
    });
  }
  EXPECT_EQ(failure, "Не удаётся записать файл");
  EXPECT_EQ(vxtest::ReadBytes(path), "1\r\n1\r\n\xE6\r\n");
  // The old file must be the only entry: a partial or temporary file left by the failed write
  // would show up here.
  EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"m.umf"});
}

}  // namespace
