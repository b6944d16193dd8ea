#include "forms/StringGrid.h"

#include <algorithm>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPalette>

#include "forms/Controls.h"

namespace forms {

StringGrid::StringGrid(Place where) : QTableWidget(where.Parent()) {
  connect(this, &QTableWidget::cellClicked, this, [this] { emit Click(); });
  connect(this, &QTableWidget::cellDoubleClicked, this, [this] { emit DoubleClick(); });
  connect(this, &QTableWidget::currentCellChanged, this,
          [this](int row, int col) { emit CellChanged(col, row); });
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setColumnCount(5);
  setRowCount(5);
  fixedCols_ = 1;
  fixedRows_ = 1;
  RefreshAll();
  where.Put(this);
}

std::string StringGrid::Cell(int col, int row) const {
  const QTableWidgetItem* it = item(row, col);
  return it ? ToStd(it->text()) : std::string();
}

void StringGrid::SetCell(int col, int row, const std::string& text) {
  if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount()) return;
  QTableWidgetItem* it = item(row, col);
  if (!it) {
    it = new QTableWidgetItem;
    setItem(row, col, it);
    RefreshCell(col, row);
  }
  it->setText(ToQ(text));
}

void StringGrid::SetColCount(int count) {
  setColumnCount(std::max(count, 0));
  fixedCols_ = std::min(fixedCols_, columnCount());
  RefreshAll();
}

void StringGrid::SetRowCount(int count) {
  setRowCount(std::max(count, 0));
  fixedRows_ = std::min(fixedRows_, rowCount());
  RefreshAll();
}

void StringGrid::SetFixedCols(int count) {
  fixedCols_ = std::clamp(count, 0, columnCount());
  RefreshAll();
}

void StringGrid::SetFixedRows(int count) {
  fixedRows_ = std::clamp(count, 0, rowCount());
  RefreshAll();
}

void StringGrid::SetDefaultColWidth(int width) {
  horizontalHeader()->setDefaultSectionSize(width);
  for (int c = 0; c < columnCount(); ++c) setColumnWidth(c, width);
}

void StringGrid::SetDefaultRowHeight(int height) {
  verticalHeader()->setMinimumSectionSize(std::min(height, verticalHeader()->minimumSectionSize()));
  verticalHeader()->setDefaultSectionSize(height);
  for (int r = 0; r < rowCount(); ++r) setRowHeight(r, height);
}

void StringGrid::SetEditing(bool editing) {
  editing_ = editing;
  setEditTriggers(editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed
                          : QAbstractItemView::NoEditTriggers);
  RefreshAll();
}

// Fixed cells look like headings and take no selection or editing; every
// cell has an item so that the flags hold for empty cells too.
void StringGrid::RefreshCell(int col, int row) {
  QTableWidgetItem* it = item(row, col);
  if (!it) {
    it = new QTableWidgetItem;
    setItem(row, col, it);
  }
  if (IsFixed(col, row)) {
    it->setFlags(Qt::ItemIsEnabled);
    it->setBackground(palette().color(QPalette::Button));
  } else {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editing_) flags |= Qt::ItemIsEditable;
    it->setFlags(flags);
    it->setBackground(QBrush());
  }
}

void StringGrid::RefreshAll() {
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c) RefreshCell(c, r);
}

bool StringGrid::SelectCell(int col, int row) {
  if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount() || IsFixed(col, row))
    return false;
  setCurrentCell(row, col, QItemSelectionModel::ClearAndSelect);
  return true;
}

GridRect StringGrid::Selection() const {
  const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
  if (!ranges.isEmpty()) {
    const QTableWidgetSelectionRange& r = ranges.front();
    return {r.leftColumn(), r.topRow(), r.rightColumn(), r.bottomRow()};
  }
  const int col = currentColumn(), row = currentRow();
  if (col < 0 || row < 0) return {-1, -1, -1, -1};
  return {col, row, col, row};
}

bool StringGrid::SetSelection(const GridRect& rect) {
  const int left = std::max(rect.Left, fixedCols_);
  const int top = std::max(rect.Top, fixedRows_);
  const int right = std::min(rect.Right, columnCount() - 1);
  const int bottom = std::min(rect.Bottom, rowCount() - 1);
  if (left > right || top > bottom) return false;
  setCurrentCell(top, left, QItemSelectionModel::ClearAndSelect);
  clearSelection();
  setRangeSelected(QTableWidgetSelectionRange(top, left, bottom, right), true);
  return true;
}

}  // namespace forms
