// The grid half of the matrix cells: a string grid filled from a matrix
// and read back into one.
#include "matrixtools/MatrixCells.h"

#include <gtest/gtest.h>

#include "engine/tests/EngineFixture.h"
#include "forms/StringGrid.h"
#include "forms/Testing.h"
#include "platform/FloatFormat.h"

namespace {

class MatrixCellsTest : public EngineTextTest {};

TEST_F(MatrixCellsTest, GridShowsTheMatrixAsItWasAndReadsBackIntoIt) {
  forms::testing::EnsureApplication();
  forms::StringGrid grid;
  Matrix<double> m(2, 3);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) m.table[r][c] = r + c / 4.0;
  vx::SetNumberSeparators(',');
  FillGrid(grid, m);
  vx::SetNumberSeparators('.');  // texts keep the format of the fill
  m.table[1][2] = 99;            // and the values of the fill
  EXPECT_EQ(grid.ColCount(), 3);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Cell(2, 1), "1,5");
  grid.SetCell(0, 0, "7.25");
  Matrix<double> back(2, 3);
  ReadGrid(grid, back);
  EXPECT_EQ(back.table[0][0], 7.25);
  EXPECT_EQ(back.table[1][2], 1.5);
  EXPECT_EQ(back.table[0][1], 0.25);
}

}  // namespace
