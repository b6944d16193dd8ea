/*
 * Copies a whole grid, heading cells included, into a clipboard object and pastes it into a second
 * grid that takes over its shape. Copying a grid without rows or columns fails and empties the
 * clipboard, and pasting an empty clipboard fails and leaves the target untouched. The fixture
 * gives the two grids different sizes, so a paste that does not resize is noticed.
 */
#include "settings/MatrixClipBrd.h"

#include <gtest/gtest.h>

#include <memory>

#include "forms/StringGrid.h"
#include "forms/Testing.h"

namespace {

class TableClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::testing::EnsureApplication();
    source = std::make_unique<forms::StringGrid>();
    source->SetColCount(4);
    source->SetRowCount(3);
    // Each cell holds "row:column" while Cells is indexed column first, so swapped indexes show
    // up: Cell(3, 2) must read "2:3".
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) source->Cells[c][r] = std::to_string(r) + ":" + std::to_string(c);
    target = std::make_unique<forms::StringGrid>();
    target->SetColCount(10);
    target->SetRowCount(10);
  }
  std::unique_ptr<forms::StringGrid> source;
  std::unique_ptr<forms::StringGrid> target;
  MatrixClipBrd clipboard;
};

TEST_F(TableClipboardTest, CopyAndPasteKeepShapeAndHeadings) {
  ASSERT_TRUE(clipboard.CopyFromGrid(*source));
  EXPECT_EQ(clipboard.rows, 3);
  EXPECT_EQ(clipboard.cols, 4);
  source->Cells[1][1] = "changed";  // the clipboard holds copies
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(clipboard.PasteToGrid(*target));
    EXPECT_EQ(target->RowCount(), 3);
    EXPECT_EQ(target->ColCount(), 4);
    EXPECT_EQ(target->Cell(0, 0), "0:0");  // heading cells too
    EXPECT_EQ(target->Cell(1, 1), "1:1");
    EXPECT_EQ(target->Cell(3, 2), "2:3");
    // Spoils the pasted cell, so the second pass proves that pasting neither uses up the clipboard
    // nor shares cells with the target.
    target->Cells[1][1] = "edited";
  }
}

TEST_F(TableClipboardTest, CopyingAnEmptyGridEmptiesTheClipboard) {
  ASSERT_TRUE(clipboard.CopyFromGrid(*source));
  forms::StringGrid empty;
  empty.SetRowCount(0);
  EXPECT_FALSE(clipboard.CopyFromGrid(empty));
  EXPECT_EQ(clipboard.rows, 0);
  EXPECT_EQ(clipboard.cols, 0);
  EXPECT_TRUE(clipboard.cells.empty());
  empty.SetRowCount(2);
  empty.SetColCount(0);
  EXPECT_FALSE(clipboard.CopyFromGrid(empty));
}

TEST_F(TableClipboardTest, PastingNothingLeavesTheTargetAlone) {
  // Hidden beforehand because a successful paste also shows the grid, while a failed one must not.
  target->setVisible(false);
  EXPECT_FALSE(clipboard.PasteToGrid(*target));
  EXPECT_EQ(target->RowCount(), 10);
  EXPECT_TRUE(target->isHidden());
  ASSERT_TRUE(clipboard.CopyFromGrid(*source));
  ASSERT_TRUE(clipboard.PasteToGrid(*target));
  EXPECT_FALSE(target->isHidden());
  clipboard.Clear();
  EXPECT_FALSE(clipboard.PasteToGrid(*target));
  // The three rows come from the earlier successful paste.
  EXPECT_EQ(target->RowCount(), 3);
}

}  // namespace
