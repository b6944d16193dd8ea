#include "forms/StringGrid.h"

#include <gtest/gtest.h>

#include <memory>

#include "forms/Testing.h"

namespace {

class StringGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::testing::EnsureApplication();
    owned = std::make_unique<forms::StringGrid>();
    owned->SetColCount(4);
    owned->SetRowCount(3);
  }
  std::unique_ptr<forms::StringGrid> owned;
  forms::StringGrid& grid() { return *owned; }
};

TEST_F(StringGridTest, CellsAreAddressedColumnFirst) {
  grid().Cells[3][1] = "x";
  grid().Cells[0][2] = "у";
  EXPECT_EQ(grid().Cell(3, 1), "x");
  EXPECT_EQ(grid().Cells[0][2].str(), "у");
  EXPECT_EQ(grid().Cell(1, 3), "");  // row 3 does not exist
  grid().Cells[1][0] = grid().Cells[3][1];
  EXPECT_EQ(grid().Cell(1, 0), "x");
  std::string copy = grid().Cells[3][1];
  EXPECT_EQ(copy, "x");
}

TEST_F(StringGridTest, OutsideTheTableReadsEmptyAndIgnoresWrites) {
  grid().Cells[4][0] = "lost";
  grid().Cells[-1][0] = "lost";
  EXPECT_EQ(grid().Cell(4, 0), "");
  EXPECT_EQ(grid().Cell(-1, 0), "");
  EXPECT_EQ(grid().ColCount(), 4);
}

TEST_F(StringGridTest, ShrinkingLosesCellsAndGrowingGivesEmptyOnes) {
  grid().Cells[3][2] = "corner";
  grid().Cells[1][1] = "kept";
  grid().SetColCount(2);
  grid().SetRowCount(2);
  grid().SetColCount(4);
  grid().SetRowCount(3);
  EXPECT_EQ(grid().Cell(3, 2), "");
  EXPECT_EQ(grid().Cell(1, 1), "kept");
  grid().SetRowCount(-5);
  EXPECT_EQ(grid().RowCount(), 0);
}

TEST_F(StringGridTest, FixedCountsStayWithinTheCounts) {
  EXPECT_EQ(grid().FixedCols(), 1);
  EXPECT_EQ(grid().FixedRows(), 1);
  grid().SetFixedRows(7);
  EXPECT_EQ(grid().FixedRows(), 3);
  grid().SetRowCount(2);
  EXPECT_EQ(grid().FixedRows(), 2);
  grid().SetFixedCols(-1);
  EXPECT_EQ(grid().FixedCols(), 0);
}

TEST_F(StringGridTest, FixedCellsCannotBeSelected) {
  EXPECT_FALSE(grid().SelectCell(0, 1));  // fixed column
  EXPECT_FALSE(grid().SelectCell(2, 0));  // fixed row
  EXPECT_FALSE(grid().SelectCell(4, 1));  // outside
  ASSERT_TRUE(grid().SelectCell(2, 1));
  EXPECT_EQ(grid().Col(), 2);
  EXPECT_EQ(grid().Row(), 1);
  EXPECT_EQ(grid().Selection(), (forms::GridRect{2, 1, 2, 1}));
}

TEST_F(StringGridTest, SelectionIsClippedToTheCellsThatAreNotFixed) {
  ASSERT_TRUE(grid().SetSelection({0, 0, 9, 9}));
  EXPECT_EQ(grid().Selection(), (forms::GridRect{1, 1, 3, 2}));
  EXPECT_EQ(grid().Col(), 1);
  EXPECT_EQ(grid().Row(), 1);
  grid().SetFixedCols(4);
  EXPECT_FALSE(grid().SetSelection({0, 0, 3, 2}));
}

}  // namespace
