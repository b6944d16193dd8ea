// The cell texts of the matrix windows: written by the settings of the
// moment they are asked for, read back from what a user types.
#include "matrixtools/MatrixCells.h"

#include <gtest/gtest.h>

#include <complex>
#include <string>

#include "engine/Text.h"
#include "engine/tests/EngineFixture.h"
#include "engine/tests/TreeShape.h"
#include "platform/AException.h"
#include "platform/FloatFormat.h"

namespace {

class MatrixCellsTest : public EngineTextTest {};

TEST_F(MatrixCellsTest, NumbersAreReadWithEitherPointAndAsMuchAsIsANumber) {
  struct Case {
    const char* text;
    double real;
    int integer;
  };
  const Case cases[] = {
      {"2,5", 2.5, 2}, {"2.5", 2.5, 2}, {"1e3x", 1000, 1}, {"", 0, 0},
      {"  -7", -7, -7}, {"abc", 0, 0},  {"12,75e1", 127.5, 12},
  };
  for (const Case& c : cases) {
    double real = -1;
    int integer = -1;
    ReadCell(c.text, real);
    ReadCell(c.text, integer);
    EXPECT_EQ(real, c.real) << c.text;
    EXPECT_EQ(integer, c.integer) << c.text;
  }
  std::complex<double> z;
  ReadCell("1,5+-2i", z);
  EXPECT_EQ(z, std::complex<double>(1.5, -2));
}

TEST_F(MatrixCellsTest, WrittenTextsReadBackAndUseTheFormatsSeparator) {
  const CellFormat comma{OutputFormat, ','};
  EXPECT_EQ(CellText(2.5, comma), "2,5");
  EXPECT_EQ(CellText(2.5, CellFormat{OutputFormat, '.'}), "2.5");
  EXPECT_EQ(vx::DecimalSeparator, '.');  // put back after writing
  EXPECT_EQ(CellText(std::complex<double>(1.5, -2), comma), "1,5+-2i");
  EXPECT_EQ(CellText(-12, comma), "-12");
  std::complex<double> z;
  ReadCell(CellText(std::complex<double>(0.25, 1e-20), comma), z);
  EXPECT_EQ(z, std::complex<double>(0.25, 1e-20));

  // A formula is written so that it parses back to the same tree, numbers
  // and grouping included, whatever the output format.
  OutputFormat.DoublePrecision = 3;
  for (const char* text : {"a*(b/c)", "0.1+x-(y-z)", "sin(x)^2*1e-20", "(a+b)+c"}) {
    Formula f(text);
    Formula back;
    ReadCell(CellText(f, comma), back);
    EXPECT_EQ(Shape(back), Shape(f)) << text;
  }
}

TEST_F(MatrixCellsTest, EmptyFormulaCellsReadAsZeroAndBadOnesFail) {
  for (const char* text : {"", "   ", "\t"}) {
    Formula cell("x");
    ReadCell(text, cell);
    EXPECT_EQ(Shape(cell), "0") << '"' << text << '"';
  }
  Formula cell("x");
  EXPECT_EQ(ThrownMessage([&] { ReadCell("x+", cell); }),
            "Отсутствует правый операнд у оператора или аргумент функции");
  // A matrix with a cell left empty gives a determinant that reads back
  // (the number -1 as a minus over 1, the same value).
  Matrix<Formula> m(2, 2);
  const char* texts[2][2] = {{"a", ""}, {"c", "d"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) ReadCell(texts[r][c], m.table[r][c]);
  Formula det = m.Determinant();
  Formula back;
  ReadCell(CellText(det, CellFormat{OutputFormat, '.'}), back);
  EXPECT_EQ(Shape(det), "+(+(0,*(*(1,a),d)),*(*(-1,c),0))");
  EXPECT_EQ(Shape(back), "+(+(0,*(*(1,a),d)),*(*(-(1),c),0))");
}

}  // namespace
