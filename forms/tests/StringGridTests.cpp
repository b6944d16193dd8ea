#include "forms/StringGrid.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

namespace {

// A refill whose texts name the cell they were made for, counting how
// often the maker is asked.
struct CountingMaker {
  std::shared_ptr<int> asked = std::make_shared<int>(0);
  forms::CellMaker Maker() const {
    auto count = asked;
    return [count](int col, int row) {
      ++*count;
      return std::to_string(row) + ":" + std::to_string(col);
    };
  }
};

TEST_F(StringGridTest, RefilledTextsAreMadeOnceWhenFirstRead) {
  CountingMaker made;
  grid().SetFixedRows(0);
  grid().SetFixedCols(0);
  grid().SetCellMaker(1000, 1000, made.Maker());
  EXPECT_EQ(grid().ColCount(), 1000);
  EXPECT_EQ(grid().RowCount(), 1000);
  EXPECT_EQ(*made.asked, 0);  // not shown: nothing made yet
  EXPECT_EQ(grid().Cell(999, 5), "5:999");
  EXPECT_EQ(grid().Cell(999, 5), "5:999");
  EXPECT_EQ(*made.asked, 1);
  grid().Cells[3][4] = "typed";  // written before it was made: never asked
  EXPECT_EQ(grid().Cell(3, 4), "typed");
  EXPECT_EQ(*made.asked, 1);
  EXPECT_EQ(grid().Cell(1000, 0), "");
  // Shrinking and growing keep the cells inside both sizes, made or not.
  grid().SetColCount(10);
  grid().SetRowCount(2000);
  EXPECT_EQ(grid().Cell(9, 999), "999:9");
  EXPECT_EQ(grid().Cell(9, 1000), "");
  grid().SetColCount(11, "0");  // added cells may hold a text
  EXPECT_EQ(grid().Cell(10, 1999), "0");
  EXPECT_EQ(grid().Cell(9, 1999), "");
}

TEST_F(StringGridTest, ShownCellsAreMadeAndOnlyThey) {
  CountingMaker made;
  grid().resize(200, 100);
  grid().show();
  grid().SetCellMaker(300, 300, made.Maker());
  grid().grab();  // draws the visible cells
  EXPECT_GT(*made.asked, 0);
  EXPECT_LT(*made.asked, 300);
  EXPECT_EQ(grid().model()->data(grid().model()->index(1, 2)).toString().toStdString(), "1:2");
}

TEST_F(StringGridTest, InsertedAndDeletedRowsAndColumnsMoveTheCells) {
  CountingMaker made;
  grid().SetCellMaker(3, 3, made.Maker());
  grid().InsertRow(1, "0");
  grid().InsertCol(3, "n");  // appended
  grid().DeleteCol(0);
  grid().DeleteRow(3);
  grid().InsertRow(9, "lost");  // outside: ignored
  grid().DeleteCol(-1);
  EXPECT_EQ(*made.asked, 0);  // the cells keep what they are made from
  std::vector<std::vector<std::string>> cells;
  for (int r = 0; r < grid().RowCount(); ++r) {
    cells.emplace_back();
    for (int c = 0; c < grid().ColCount(); ++c) cells.back().push_back(grid().Cell(c, r));
  }
  EXPECT_EQ(cells, (std::vector<std::vector<std::string>>{
                       {"0:1", "0:2", "n"}, {"0", "0", "n"}, {"1:1", "1:2", "n"}}));
}

TEST_F(StringGridTest, TypedTextGoesIntoTheCellThroughTheModel) {
  grid().SetEditing(true);
  const QModelIndex fixed = grid().model()->index(0, 1);
  const QModelIndex free = grid().model()->index(1, 1);
  EXPECT_FALSE(grid().model()->flags(fixed) & Qt::ItemIsEditable);
  EXPECT_TRUE(grid().model()->flags(free) & Qt::ItemIsEditable);
  EXPECT_TRUE(grid().model()->setData(free, QString("2,5")));
  EXPECT_EQ(grid().Cell(1, 1), "2,5");
  grid().SetEditing(false);
  EXPECT_FALSE(grid().model()->flags(free) & Qt::ItemIsEditable);
}

}  // namespace
