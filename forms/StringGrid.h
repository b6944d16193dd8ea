#pragma once
// A table of texts addressed Cells[col][row], with column and row counts,
// fixed (heading) rows and columns at the top and left, and a selection of
// cells. Fixed cells are drawn as headings and can be neither edited nor
// selected. Reading a cell outside the table gives an empty text; writing
// one is ignored.
//
// The texts live in a model of the grid's own, not in one Qt item per cell,
// so that grids of a million cells are made and refilled quickly. A refill
// (SetCellMaker) may leave the texts to be made when a cell is first drawn
// or read.
//
// Columns are as wide as the texts of their cells in view need, at least
// the default column width and at most the width of the widest number of
// 15 digits (NumberTextWidth), or of the widest complex value of two such
// parts in a grid of complex cells; a column widens as wider texts come into
// view, and a refill measures its columns afresh. The grid scrolls
// sideways by pixels, so that a column wider than the grid reads to its
// end. The user widens or narrows a column by dragging its right border
// anywhere in the grid; the column keeps that width until the default
// column width is set again. A cell's whole text is its tool tip.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QHeaderView>
#include <QTableView>

#include "forms/Place.h"

namespace forms {

// Selected cells, inclusive: columns Left..Right, rows Top..Bottom.
struct GridRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool operator==(const GridRect&) const = default;
};

// The text of a cell of a refill, by the cell's place at the refill.
using CellMaker = std::function<std::string(int col, int row)>;

class GridModel;

class StringGrid : public QTableView {
  Q_OBJECT
 public:
  // One cell, readable as and assignable from a text.
  class CellRef {
   public:
    CellRef(StringGrid* grid, int col, int row) : grid_(grid), col_(col), row_(row) {}
    operator std::string() const { return grid_->Cell(col_, row_); }
    std::string str() const { return grid_->Cell(col_, row_); }
    CellRef& operator=(const std::string& text) {
      grid_->SetCell(col_, row_, text);
      return *this;
    }
    CellRef& operator=(const CellRef& other) { return *this = other.str(); }
    bool operator==(const std::string& text) const { return str() == text; }

   private:
    StringGrid* grid_;
    int col_;
    int row_;
  };
  class Column {
   public:
    Column(StringGrid* grid, int col) : grid_(grid), col_(col) {}
    CellRef operator[](int row) const { return CellRef(grid_, col_, row); }

   private:
    StringGrid* grid_;
    int col_;
  };
  class CellTable {
   public:
    explicit CellTable(StringGrid* grid) : grid_(grid) {}
    Column operator[](int col) const { return Column(grid_, col); }

   private:
    StringGrid* grid_;
  };

  // A grid of 5 columns and 5 rows with one fixed row and column.
  explicit StringGrid(Place where = {});
  ~StringGrid() override;

  // grid->Cells[col][row]
  CellTable Cells{this};
  std::string Cell(int col, int row) const;
  void SetCell(int col, int row, const std::string& text);

  int ColCount() const;
  int RowCount() const;
  // Added cells hold `fill` (empty unless given); removed cells are lost.
  // Negative counts are 0.
  void SetColCount(int count, const std::string& fill = {});
  void SetRowCount(int count, const std::string& fill = {});
  int FixedCols() const { return fixedCols_; }
  int FixedRows() const { return fixedRows_; }
  // Kept within 0 .. the count.
  void SetFixedCols(int count);
  void SetFixedRows(int count);

  // Refill: cols x rows cells whose texts `maker` gives, each asked for
  // once, when the cell is first drawn or read (a cell written before that
  // is never asked for). The cells keep what they were made from when rows
  // and columns are inserted or deleted. Negative counts are 0.
  void SetCellMaker(int cols, int rows, CellMaker maker);
  // A row (column) of cells holding `text` inserted before `row` (`col`),
  // an index equal to the count appending; the cells at and after it move
  // by one. Indexes outside are ignored.
  void InsertRow(int row, const std::string& text);
  void InsertCol(int col, const std::string& text);
  // The row (column) removed; the cells after it move back by one.
  void DeleteRow(int row);
  void DeleteCol(int col);

  int DefaultColWidth() const { return horizontalHeader()->defaultSectionSize(); }
  int DefaultRowHeight() const { return verticalHeader()->defaultSectionSize(); }
  // `width` pixels at the standard font (9 points at 96 dpi), scaled by the
  // grid's font; every column, a column the user sized too, goes back to it
  // and is then measured anew.
  void SetDefaultColWidth(int width);
  void SetDefaultRowHeight(int height);

  // Whether the user may edit the cells that are not fixed.
  void SetEditing(bool editing);
  // Whether the cells hold complex values (two numbers, "+" between them
  // and "i" after), which widen their columns up to twice a number's width
  // and those two characters.
  void SetComplexCells(bool complex);

  // The current cell (-1 when there is none).
  int Col() const;
  int Row() const;
  // Makes the cell current and the only one selected; fixed cells and
  // cells outside the table are refused (returns false).
  bool SelectCell(int col, int row);
  // The selected block; the current cell alone when nothing larger is
  // selected; all -1 when there is no current cell.
  GridRect Selection() const;
  // Selects a block of cells that are not fixed (clipped to them); the
  // top-left cell becomes current. Returns false when nothing is left.
  bool SetSelection(const GridRect& rect);

 signals:
  // A cell clicked or double-clicked by the user; the current cell changed
  // (by the user or by code) to (col, row).
  void Click();
  void DoubleClick();
  void CellChanged(int col, int row);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  friend class GridModel;
  bool IsFixed(int col, int row) const { return col < fixedCols_ || row < fixedRows_; }
  // The fixed cells' look and flags follow their counts.
  void FixedChanged();

  // Widens the columns in view that are not as wide as their texts in view
  // need; the columns the user sized stay as they are.
  void FitColumnsInView();
  // Widens the cell's column for its text, when the cell is in view.
  void FitCell(int col, int row);
  // Room for a text in a cell besides the text itself; the widest column
  // that fitting gives.
  int CellPadding() const;
  int MostColWidth() const;
  // The width of a text in the grid's font, in whole pixels.
  int TextWidth(const QString& text) const;
  // The column whose right border lies at the viewport's x (within a few
  // pixels), or -1.
  int BorderAt(int x) const;
  // The width the user gave the column, 0 for none.
  int UserWidth(int col) const;

  GridModel* model_;
  int fixedCols_ = 0;
  int fixedRows_ = 0;
  bool editing_ = false;
  bool complexCells_ = false;
  // Widths the user gave columns by dragging, by column; 0 for none.
  std::vector<int> userWidths_;
  // The column whose border the user drags (-1 for none), where the drag
  // began and the column's width then.
  int dragCol_ = -1;
  int dragStartX_ = 0;
  int dragStartWidth_ = 0;
  bool fitting_ = false;
};

}  // namespace forms
