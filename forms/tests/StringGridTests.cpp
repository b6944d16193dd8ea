#include "forms/StringGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleOptionViewItem>

#include "forms/Controls.h"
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

// A grid of texts shown at a usual size, its columns at least 36 pixels
// wide.
class GridWidthTest : public ::testing::Test {
 protected:
  void SetUp() override { forms::testing::EnsureApplication(); }
  static std::unique_ptr<forms::StringGrid> Shown(const std::vector<std::string>& row) {
    auto grid = std::make_unique<forms::StringGrid>();
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    grid->resize(1000, 200);
    grid->show();
    grid->SetDefaultColWidth(36);
    grid->SetCellMaker(static_cast<int>(row.size()), 3,
                       [row](int col, int) { return row[static_cast<std::size_t>(col)]; });
    return grid;
  }
  // The width a column needs for the text, by the item's own measure.
  static int Need(const forms::StringGrid& grid, const std::string& text) {
    forms::StringGrid probe;
    probe.SetColCount(1);
    probe.SetRowCount(1);
    probe.SetFixedRows(0);
    probe.SetFixedCols(0);
    probe.setFont(grid.font());
    probe.SetCell(0, 0, text);
    QStyleOptionViewItem option;
    option.initFrom(&probe);
    return probe.itemDelegate()->sizeHint(option, probe.model()->index(0, 0)).width() + 1;
  }
};

// Each column is as wide as its values need, from the least width up to
// the width of a number of 15 digits with sign and exponent; a longer text
// is cut there and whole in its tool tip.
TEST_F(GridWidthTest, ColumnsAreAsWideAsTheirValuesNeedUpToANumberOf15Digits) {
  const std::string widest = "-8,88888888888888E-308";
  const std::string longest = "-0,0000888888888888888";
  const std::string formula = "sin(x)*cos(y)+sin(y)*cos(x)+sqrt(x^2+y^2)";
  const auto grid = Shown({"0", "0,333333333333333", widest, formula, ""});
  EXPECT_EQ(grid->columnWidth(0), 36);
  EXPECT_EQ(grid->columnWidth(4), 36);
  EXPECT_GT(grid->columnWidth(1), 36);
  for (int col : {0, 1, 2}) EXPECT_TRUE(forms::testing::ShowsWhole(*grid, col, 0)) << col;
  EXPECT_EQ(grid->columnWidth(2), Need(*grid, widest));
  EXPECT_EQ(grid->columnWidth(3), std::max(Need(*grid, widest), Need(*grid, longest)));
  EXPECT_FALSE(forms::testing::ShowsWhole(*grid, 3, 0));
  const QAbstractItemModel& model = *grid->model();
  EXPECT_EQ(model.data(model.index(1, 3), Qt::ToolTipRole).toString().toStdString(), formula);
  EXPECT_FALSE(model.data(model.index(0, 4), Qt::ToolTipRole).isValid());
  // A text written or typed into a cell in view widens its column; a
  // refill measures the columns afresh.
  grid->SetCell(0, 2, "12345,678");
  EXPECT_TRUE(forms::testing::ShowsWhole(*grid, 0, 2));
  grid->model()->setData(model.index(1, 4), QString("0,5+-0,25i"));
  EXPECT_TRUE(forms::testing::ShowsWhole(*grid, 4, 1));
  grid->SetCellMaker(5, 3, [](int, int) { return std::string("1"); });
  for (int col = 0; col < 5; ++col) EXPECT_EQ(grid->columnWidth(col), 36) << col;
}

// The least width is the given one at the standard font, scaled by the
// grid's font; so is the largest.
TEST_F(GridWidthTest, TheLeastWidthIsScaledWithTheFont) {
  const std::string number = "0,333333333333333";
  const auto normal = Shown({"", number});
  forms::testing::ScaledFont font(1.25);
  const auto large = Shown({"", number});
  EXPECT_EQ(normal->DefaultColWidth(), 36);
  EXPECT_EQ(large->DefaultColWidth(), 45);
  EXPECT_EQ(large->columnWidth(0), 45);
  EXPECT_TRUE(forms::testing::ShowsWhole(*large, 1, 0));
  EXPECT_GT(large->columnWidth(1), normal->columnWidth(1));
}

// Rows scrolled into view widen the columns their texts need; the widths
// never shrink while scrolling.
TEST_F(GridWidthTest, TextsScrolledIntoViewWidenTheirColumns) {
  forms::StringGrid grid;
  grid.SetFixedRows(0);
  grid.SetFixedCols(0);
  grid.resize(300, 100);
  grid.show();
  grid.SetDefaultColWidth(36);
  grid.SetCellMaker(2, 500, [](int col, int row) {
    return col == 0 && row == 400 ? std::string("123456,789") : std::string("1");
  });
  EXPECT_EQ(grid.columnWidth(0), 36);
  grid.scrollTo(grid.model()->index(400, 0));
  EXPECT_TRUE(forms::testing::ShowsWhole(grid, 0, 400));
  const int widened = grid.columnWidth(0);
  grid.scrollToTop();
  EXPECT_EQ(grid.columnWidth(0), widened);
  EXPECT_EQ(grid.columnWidth(1), 36);
}

// A column wider than a narrow grid scrolls into view to its end.
TEST_F(GridWidthTest, AColumnWiderThanTheGridScrollsToItsEnd) {
  const std::string number = "-0,142857142857143";
  forms::StringGrid grid;
  grid.SetFixedRows(0);
  grid.SetFixedCols(0);
  grid.resize(70, 100);
  grid.show();
  grid.SetDefaultColWidth(36);
  grid.SetCellMaker(1, 3, [number](int, int) { return number; });
  const int need = Need(grid, number);
  EXPECT_EQ(grid.columnWidth(0), need);
  ASSERT_GT(need, grid.viewport()->width());
  QApplication::processEvents();
  QScrollBar* bar = grid.horizontalScrollBar();
  bar->setValue(bar->maximum());
  EXPECT_EQ(grid.columnViewportPosition(0) + need, grid.viewport()->width());
}

// Dragging a column's border sizes the column and selects no cell; the
// width stays through new texts and refills until the least width is set
// again.
TEST_F(GridWidthTest, TheUserSizesAColumnByDraggingItsBorder) {
  const auto grid = Shown({"1", "2", "3"});
  forms::testing::DragColumnBorder(*grid, 1, 60);
  EXPECT_EQ(grid->columnWidth(1), 96);
  EXPECT_EQ(grid->Col(), -1);
  EXPECT_EQ(grid->columnWidth(0), 36);
  forms::testing::DragColumnBorder(*grid, 0, -20);
  EXPECT_EQ(grid->columnWidth(0), 16);
  grid->SetCell(0, 0, "0,333333333333333");
  EXPECT_EQ(grid->columnWidth(0), 16);
  grid->SetCellMaker(3, 3, [](int, int) { return std::string("0,333333333333333"); });
  EXPECT_EQ(grid->columnWidth(0), 16);
  EXPECT_EQ(grid->columnWidth(1), 96);
  EXPECT_TRUE(forms::testing::ShowsWhole(*grid, 2, 0));
  // A column inserted before it moves the width with its column.
  grid->InsertCol(0, "0");
  EXPECT_EQ(grid->columnWidth(2), 96);
  grid->DeleteCol(0);
  grid->SetDefaultColWidth(36);
  EXPECT_EQ(grid->columnWidth(0), Need(*grid, "0,333333333333333"));
  EXPECT_EQ(grid->columnWidth(1), grid->columnWidth(0));
  // A press inside a cell still selects it.
  QWidget* view = grid->viewport();
  const QPoint inside(grid->columnViewportPosition(1) + 10, 5);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(inside), QPointF(view->mapToGlobal(inside)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &press);
  EXPECT_EQ(grid->Col(), 1);
}

}  // namespace
