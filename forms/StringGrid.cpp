#include "forms/StringGrid.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPalette>

#include "forms/Controls.h"

namespace forms {

namespace {

// One cell: its text, or the place in the last refill that its text is
// made from (makeCol >= 0) while it has not been made yet.
struct GridCell {
  std::string text;
  std::int32_t makeCol = -1;
  std::int32_t makeRow = 0;
};

using GridRow = std::vector<GridCell>;

}  // namespace

// The texts of a StringGrid, row by row. A row is its own array, so that
// rows are inserted and deleted by moving arrays, not cells.
class GridModel : public QAbstractTableModel {
 public:
  explicit GridModel(StringGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : cols_;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return QVariant();
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
        return ToQ(Text(index.column(), index.row()));
      case Qt::BackgroundRole:
        if (grid_->IsFixed(index.column(), index.row()))
          return grid_->palette().color(QPalette::Button);
        return QVariant();
      default:
        return QVariant();
    }
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid() || role != Qt::EditRole) return false;
    SetText(index.column(), index.row(), ToStd(value.toString()));
    return true;
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    if (grid_->IsFixed(index.column(), index.row())) return Qt::ItemIsEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (grid_->editing_) flags |= Qt::ItemIsEditable;
    return flags;
  }

  bool Inside(int col, int row) const {
    return col >= 0 && row >= 0 && col < cols_ && row < static_cast<int>(rows_.size());
  }

  const std::string& Text(int col, int row) const {
    GridCell& cell = rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    if (cell.makeCol >= 0) {
      const int makeCol = cell.makeCol;
      cell.makeCol = -1;
      cell.text = maker_ ? maker_(makeCol, cell.makeRow) : std::string();
    }
    return cell.text;
  }

  void SetText(int col, int row, const std::string& text) {
    GridCell& cell = rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    cell.makeCol = -1;
    cell.text = text;
    const QModelIndex at = index(row, col);
    emit dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
  }

  void SetRowCount(int count, const std::string& fill) {
    const int rows = static_cast<int>(rows_.size());
    if (count > rows) {
      beginInsertRows(QModelIndex(), rows, count - 1);
      GridCell cell;
      cell.text = fill;
      rows_.resize(static_cast<std::size_t>(count), GridRow(static_cast<std::size_t>(cols_), cell));
      endInsertRows();
    } else if (count < rows) {
      beginRemoveRows(QModelIndex(), count, rows - 1);
      rows_.resize(static_cast<std::size_t>(count));
      endRemoveRows();
    }
  }

  void SetColCount(int count, const std::string& fill) {
    if (count > cols_) {
      beginInsertColumns(QModelIndex(), cols_, count - 1);
      GridCell cell;
      cell.text = fill;
      for (GridRow& row : rows_) row.resize(static_cast<std::size_t>(count), cell);
      cols_ = count;
      endInsertColumns();
    } else if (count < cols_) {
      beginRemoveColumns(QModelIndex(), count, cols_ - 1);
      for (GridRow& row : rows_) row.resize(static_cast<std::size_t>(count));
      cols_ = count;
      endRemoveColumns();
    }
  }

  void Refill(int cols, int rows, CellMaker maker) {
    // The new cells are made before anything changes.
    std::vector<GridRow> fresh(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
      GridRow& row = fresh[static_cast<std::size_t>(r)];
      row.resize(static_cast<std::size_t>(cols));
      for (int c = 0; c < cols; ++c) {
        row[static_cast<std::size_t>(c)].makeCol = c;
        row[static_cast<std::size_t>(c)].makeRow = r;
      }
    }
    beginResetModel();
    rows_.swap(fresh);
    cols_ = cols;
    maker_ = std::move(maker);
    endResetModel();
    // The old cells go after the views have let go of them.
    std::vector<GridRow>().swap(fresh);
  }

  void InsertRow(int at, const std::string& text) {
    GridRow row(static_cast<std::size_t>(cols_));
    for (GridCell& cell : row) cell.text = text;
    beginInsertRows(QModelIndex(), at, at);
    rows_.insert(rows_.begin() + at, std::move(row));
    endInsertRows();
  }

  void InsertCol(int at, const std::string& text) {
    beginInsertColumns(QModelIndex(), at, at);
    GridCell cell;
    cell.text = text;
    for (GridRow& row : rows_) row.insert(row.begin() + at, cell);
    ++cols_;
    endInsertColumns();
  }

  void DeleteRow(int at) {
    beginRemoveRows(QModelIndex(), at, at);
    rows_.erase(rows_.begin() + at);
    endRemoveRows();
  }

  void DeleteCol(int at) {
    beginRemoveColumns(QModelIndex(), at, at);
    for (GridRow& row : rows_) row.erase(row.begin() + at);
    --cols_;
    endRemoveColumns();
  }

  // The fixed cells' look and flags have changed.
  void FixedChanged() {
    if (rows_.empty() || cols_ == 0) return;
    emit dataChanged(index(0, 0), index(static_cast<int>(rows_.size()) - 1, cols_ - 1),
                     {Qt::BackgroundRole});
  }

 private:
  StringGrid* grid_;
  // rows_[row][col]; every row holds cols_ cells.
  mutable std::vector<GridRow> rows_;
  int cols_ = 0;
  CellMaker maker_;
};

StringGrid::StringGrid(Place where) : QTableView(where.Parent()), model_(new GridModel(this)) {
  setModel(model_);
  connect(this, &QAbstractItemView::clicked, this, [this] { emit Click(); });
  connect(this, &QAbstractItemView::doubleClicked, this, [this] { emit DoubleClick(); });
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { emit CellChanged(current.column(), current.row()); });
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A cell shows one line, cut at its edge; wrapping would lay out every
  // text drawn.
  setWordWrap(false);
  model_->SetColCount(5, {});
  model_->SetRowCount(5, {});
  fixedCols_ = 1;
  fixedRows_ = 1;
  where.Put(this);
}

StringGrid::~StringGrid() = default;

std::string StringGrid::Cell(int col, int row) const {
  return model_->Inside(col, row) ? model_->Text(col, row) : std::string();
}

void StringGrid::SetCell(int col, int row, const std::string& text) {
  if (model_->Inside(col, row)) model_->SetText(col, row, text);
}

int StringGrid::ColCount() const { return model_->columnCount(); }

int StringGrid::RowCount() const { return model_->rowCount(); }

void StringGrid::SetColCount(int count, const std::string& fill) {
  model_->SetColCount(std::max(count, 0), fill);
  fixedCols_ = std::min(fixedCols_, ColCount());
  FixedChanged();
}

void StringGrid::SetRowCount(int count, const std::string& fill) {
  model_->SetRowCount(std::max(count, 0), fill);
  fixedRows_ = std::min(fixedRows_, RowCount());
  FixedChanged();
}

void StringGrid::SetFixedCols(int count) {
  fixedCols_ = std::clamp(count, 0, ColCount());
  FixedChanged();
}

void StringGrid::SetFixedRows(int count) {
  fixedRows_ = std::clamp(count, 0, RowCount());
  FixedChanged();
}

void StringGrid::SetCellMaker(int cols, int rows, CellMaker maker) {
  model_->Refill(std::max(cols, 0), std::max(rows, 0), std::move(maker));
  fixedCols_ = std::min(fixedCols_, ColCount());
  fixedRows_ = std::min(fixedRows_, RowCount());
}

void StringGrid::InsertRow(int row, const std::string& text) {
  if (row < 0 || row > RowCount()) return;
  model_->InsertRow(row, text);
}

void StringGrid::InsertCol(int col, const std::string& text) {
  if (col < 0 || col > ColCount()) return;
  model_->InsertCol(col, text);
}

void StringGrid::DeleteRow(int row) {
  if (row < 0 || row >= RowCount()) return;
  model_->DeleteRow(row);
  fixedRows_ = std::min(fixedRows_, RowCount());
}

void StringGrid::DeleteCol(int col) {
  if (col < 0 || col >= ColCount()) return;
  model_->DeleteCol(col);
  fixedCols_ = std::min(fixedCols_, ColCount());
}

// The header keeps one size for every section that was not resized on its
// own, so a new default reaches every row or column without a loop over
// them.
void StringGrid::SetDefaultColWidth(int width) {
  QHeaderView* header = horizontalHeader();
  header->setMinimumSectionSize(std::min(width, header->minimumSectionSize()));
  header->setDefaultSectionSize(width);
}

void StringGrid::SetDefaultRowHeight(int height) {
  QHeaderView* header = verticalHeader();
  header->setMinimumSectionSize(std::min(height, header->minimumSectionSize()));
  header->setDefaultSectionSize(height);
}

void StringGrid::SetEditing(bool editing) {
  editing_ = editing;
  setEditTriggers(editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed
                          : QAbstractItemView::NoEditTriggers);
}

void StringGrid::FixedChanged() {
  model_->FixedChanged();
  // A fixed cell can no longer be selected.
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  for (const QModelIndex& index : selected)
    if (IsFixed(index.column(), index.row()))
      selectionModel()->select(index, QItemSelectionModel::Deselect);
}

int StringGrid::Col() const { return currentIndex().isValid() ? currentIndex().column() : -1; }

int StringGrid::Row() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

bool StringGrid::SelectCell(int col, int row) {
  if (!model_->Inside(col, row) || IsFixed(col, row)) return false;
  selectionModel()->setCurrentIndex(model_->index(row, col), QItemSelectionModel::ClearAndSelect);
  return true;
}

GridRect StringGrid::Selection() const {
  const QItemSelection selection = selectionModel()->selection();
  if (!selection.isEmpty()) {
    const QItemSelectionRange& r = selection.front();
    return {r.left(), r.top(), r.right(), r.bottom()};
  }
  const int col = Col(), row = Row();
  if (col < 0 || row < 0) return {-1, -1, -1, -1};
  return {col, row, col, row};
}

bool StringGrid::SetSelection(const GridRect& rect) {
  const int left = std::max(rect.Left, fixedCols_);
  const int top = std::max(rect.Top, fixedRows_);
  const int right = std::min(rect.Right, ColCount() - 1);
  const int bottom = std::min(rect.Bottom, RowCount() - 1);
  if (left > right || top > bottom) return false;
  selectionModel()->setCurrentIndex(model_->index(top, left), QItemSelectionModel::ClearAndSelect);
  selectionModel()->select(QItemSelection(model_->index(top, left), model_->index(bottom, right)),
                           QItemSelectionModel::ClearAndSelect);
  return true;
}

}  // namespace forms
