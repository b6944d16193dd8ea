/*
 * A table view of text cells with leading fixed columns and rows, over a model that holds the
 * texts and can make them on demand. The grid checks positions and keeps the fixed counts and user
 * widths in step with the model, which itself trusts the indexes it gets. Model changes come back
 * as signals that widen columns to the texts in view; showing, resizing and scrolling measure
 * again. Measuring only widens a column, up to a cap, and leaves alone one whose border the user
 * has dragged. The mouse handlers take presses near a border for sizing and pass the rest to
 * QTableView.
 */
#include "forms/StringGrid.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include <QAbstractTableModel>
#include <QFontInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionViewItem>

#include "forms/Controls.h"

namespace forms {

namespace {

// The narrowest column a drag of its border leaves: its border can still be
// grasped.
constexpr int kLeastDragged = 8;

// One cell: its text, or the place in the last refill that its text is
// made from (makeCol >= 0) while it has not been made yet.
struct GridCell {
  std::string text;
  // The place is stored in the cell because the cell may move. After a row is inserted at 0, the
  // cell refilled as row 3 stands in row 4 but still asks the maker for row 3.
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
      // A cell cuts a long text at its edge, so the tip shows it whole. An empty text gives no
      // tip.
      case Qt::ToolTipRole: {
        const std::string& text = Text(index.column(), index.row());
        return text.empty() ? QVariant() : QVariant(ToQ(text));
      }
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
    // Enabled but neither selectable nor editable, whatever editing_ says.
    if (grid_->IsFixed(index.column(), index.row())) return Qt::ItemIsEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (grid_->editing_) flags |= Qt::ItemIsEditable;
    return flags;
  }

  bool Inside(int col, int row) const {
    return col >= 0 && row >= 0 && col < cols_ && row < static_cast<int>(rows_.size());
  }

  // Makes a pending text on its first reading and keeps it, which is why rows_ is mutable. The
  // position must lie inside the grid. The returned reference holds until the cell is changed or
  // moved, so the maker must not change the grid's shape while it runs.
  const std::string& Text(int col, int row) const {
    GridCell& cell = rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    if (cell.makeCol >= 0) {
      const int makeCol = cell.makeCol;
      // Cleared before the maker runs: if the maker reads this same cell, it gets the present text
      // instead of calling itself without end.
      cell.makeCol = -1;
      cell.text = maker_ ? maker_(makeCol, cell.makeRow) : std::string();
    }
    return cell.text;
  }

  void SetText(int col, int row, const std::string& text) {
    GridCell& cell = rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    // A text set by hand wins over a pending one; otherwise the next reading would overwrite it
    // with the maker's.
    cell.makeCol = -1;
    cell.text = text;
    const QModelIndex at = index(row, col);
    emit dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
  }

  // Qt's begin and end calls name the rows that come or go, counted before the change: growing
  // from 5 to 8 inserts 5 to 7, shrinking from 5 to 3 removes 3 and 4. An equal count signals
  // nothing.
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

  // Each row and cols_ change between the begin and end calls, so that views answering the end
  // signal find the new count and rows of matching length.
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

  // Replaces the whole content without making a single text: each cell just notes its place. Cells
  // and maker are exchanged within one reset, so a pending cell of the old content is never made
  // by the new maker.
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

  // `at` may equal the row count, which appends. The row is built complete before the views are
  // told of it.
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
    // An empty grid has no last cell to name in the signal.
    if (rows_.empty() || cols_ == 0) return;
    emit dataChanged(index(0, 0), index(static_cast<int>(rows_.size()) - 1, cols_ - 1),
                     {Qt::BackgroundRole});
  }

 private:
  StringGrid* grid_;
  // rows_[row][col]; every row holds cols_ cells.
  mutable std::vector<GridRow> rows_;
  // Kept apart from the rows so that a grid without rows still knows its columns, and rows added
  // later get the right length.
  int cols_ = 0;
  CellMaker maker_;
};

StringGrid::StringGrid(Place where) : QTableView(where.Parent()), model_(new GridModel(this)) {
  setModel(model_);
  connect(this, &QAbstractItemView::clicked, this, [this] { emit Click(); });
  connect(this, &QAbstractItemView::doubleClicked, this, [this] { emit DoubleClick(); });
  // Connected after setModel, which gives the view a new selection model. When no cell is current,
  // the signal carries -1, -1.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { emit CellChanged(current.column(), current.row()); });
  // New and changed texts widen their columns.
  connect(model_, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
            // A change of fixed cells reports the background alone and needs no measuring. An
            // empty role list means that anything may have changed.
            if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole)) return;
            if (from == to) {
              FitCell(from.column(), from.row());
            } else {
              FitColumnsInView();
            }
          });
  connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { FitColumnsInView(); });
  connect(model_, &QAbstractItemModel::columnsInserted, this, [this] { FitColumnsInView(); });
  // Dragging a column's border shows the sizing cursor over it, and may
  // make the column as narrow as can still be grasped.
  viewport()->setMouseTracking(true);
  horizontalHeader()->setMinimumSectionSize(kLeastDragged);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Sideways by pixels: a column wider than the view (a narrow grid's
  // long number) scrolls into view to its end, which whole columns at a
  // time never show.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // A cell shows one line, cut at its edge; wrapping would lay out every
  // text drawn.
  setWordWrap(false);
  // Columns come first, so that the new rows are made with five cells each. The fixed counts are
  // then set directly, as there is no selection yet to correct.
  model_->SetColCount(5, {});
  model_->SetRowCount(5, {});
  fixedCols_ = 1;
  fixedRows_ = 1;
  where.Put(this);
}

StringGrid::~StringGrid() = default;

// Outside the grid reading gives an empty string and SetCell does nothing, so callers need not
// check the position.
std::string StringGrid::Cell(int col, int row) const {
  return model_->Inside(col, row) ? model_->Text(col, row) : std::string();
}

void StringGrid::SetCell(int col, int row, const std::string& text) {
  if (model_->Inside(col, row)) model_->SetText(col, row, text);
}

int StringGrid::ColCount() const { return model_->columnCount(); }

int StringGrid::RowCount() const { return model_->rowCount(); }

// User widths beyond the new count are dropped, so that going from 5 columns to 3 and back to 5
// does not revive the old widths of the last two. The fixed count shrinks with the grid: 2 fixed
// columns become 1 when 1 column is left. A negative count acts as 0.
void StringGrid::SetColCount(int count, const std::string& fill) {
  if (static_cast<int>(userWidths_.size()) > count)
    userWidths_.resize(static_cast<std::size_t>(std::max(count, 0)));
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

// Both fixed counts are cut to the new size. Setting the default section size, even to its present
// value, brings all columns back to it; this is what lets a column become narrower after a refill.
// The user's widths are then put back before the rest is measured, so that the columns found in
// view are the right ones.
void StringGrid::SetCellMaker(int cols, int rows, CellMaker maker) {
  model_->Refill(std::max(cols, 0), std::max(rows, 0), std::move(maker));
  fixedCols_ = std::min(fixedCols_, ColCount());
  fixedRows_ = std::min(fixedRows_, RowCount());
  // New texts: every column is measured anew, except those the user sized.
  horizontalHeader()->setDefaultSectionSize(DefaultColWidth());
  if (static_cast<int>(userWidths_.size()) > ColCount())
    userWidths_.resize(static_cast<std::size_t>(ColCount()));
  for (int col = 0; col < static_cast<int>(userWidths_.size()); ++col)
    if (userWidths_[static_cast<std::size_t>(col)] > 0)
      setColumnWidth(col, userWidths_[static_cast<std::size_t>(col)]);
  FitColumnsInView();
}

// A row equal to RowCount() appends; other rows outside the grid are ignored. The number of fixed
// rows stays, so a row inserted among them becomes fixed and pushes the last fixed one out.
void StringGrid::InsertRow(int row, const std::string& text) {
  if (row < 0 || row > RowCount()) return;
  model_->InsertRow(row, text);
}

void StringGrid::InsertCol(int col, const std::string& text) {
  if (col < 0 || col > ColCount()) return;
  // Done before the model changes, because its signal starts a measuring that looks up user widths
  // by column. With {0, 90}, inserting at 1 gives {0, 0, 90}, and the 90 stays with its column.
  // Past the end no entry is needed, as a missing one counts as 0.
  if (col < static_cast<int>(userWidths_.size())) userWidths_.insert(userWidths_.begin() + col, 0);
  model_->InsertCol(col, text);
}

void StringGrid::DeleteRow(int row) {
  if (row < 0 || row >= RowCount()) return;
  model_->DeleteRow(row);
  fixedRows_ = std::min(fixedRows_, RowCount());
}

void StringGrid::DeleteCol(int col) {
  if (col < 0 || col >= ColCount()) return;
  // Later entries move down with their columns, so each user width stays with the column it was
  // set for.
  if (col < static_cast<int>(userWidths_.size())) userWidths_.erase(userWidths_.begin() + col);
  model_->DeleteCol(col);
  fixedCols_ = std::min(fixedCols_, ColCount());
}

// A new default size reaches every section, one resized on its own too.
void StringGrid::SetDefaultColWidth(int width) {
  // The standard font is 12 pixels high.
  constexpr double kStandardFontPixels = 12.0;
  // The width is meant for the standard font and grows with the actual one: 64 with a font 15
  // pixels high is 64 * 1.25 = 80. Adding 0.5 rounds to the nearest pixel.
  const double scale = QFontInfo(font()).pixelSize() / kStandardFontPixels;
  width = std::max(1, static_cast<int>(width * scale + 0.5));
  QHeaderView* header = horizontalHeader();
  // The header does not go below its minimum section size, so a smaller default has to lower that
  // first. A larger one leaves it as it is.
  header->setMinimumSectionSize(std::min(width, header->minimumSectionSize()));
  header->setDefaultSectionSize(width);
  // A new default overrides the widths set by dragging; cleared before the fitting, so that those
  // columns are measured again.
  userWidths_.clear();
  FitColumnsInView();
}

void StringGrid::SetDefaultRowHeight(int height) {
  QHeaderView* header = verticalHeader();
  header->setMinimumSectionSize(std::min(height, header->minimumSectionSize()));
  header->setDefaultSectionSize(height);
}

// Qt opens an editor when the trigger is enabled and the cell has the editable flag. The flag
// comes from editing_ through the model's flags(), so both are set here.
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
  // The loop runs over a copy of the list, since each deselection changes the selection itself.
  // The current cell stays where it is.
  for (const QModelIndex& index : selected)
    if (IsFixed(index.column(), index.row()))
      selectionModel()->select(index, QItemSelectionModel::Deselect);
}

// ---------------------------------------------------------------- column widths

int StringGrid::CellPadding() const {
  // What the style puts around an item's text, and the grid line.
  QStyleOptionViewItem option;
  option.initFrom(this);
  option.features = QStyleOptionViewItem::HasDisplay;
  option.text = QStringLiteral("0");
  // The style is asked for the size of an item showing "0", and the width of that text is taken
  // off. If the item is 13 wide and the digit 7, the padding is 6, or 7 with the grid line.
  const int item = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width();
  return item - TextWidth(option.text) + (showGrid() ? 1 : 0);
}

int StringGrid::TextWidth(const QString& text) const {
  // Rounded up, since a text 40.2 wide would be cut in 40 pixels.
  return static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text)));
}

// The cap on automatic widening: room for one number, or for two and "+i" when cells hold complex
// ones. With a number 90 wide, "+i" 14 and padding 7, that is 97 or 201.
int StringGrid::MostColWidth() const {
  const int number = NumberTextWidth(font());
  return (complexCells_ ? 2 * number + TextWidth(QStringLiteral("+i")) : number) + CellPadding();
}

// Switching to complex cells can widen columns at once. Switching back lowers the cap but narrows
// nothing, because fitting only widens.
void StringGrid::SetComplexCells(bool complex) {
  if (complex == complexCells_) return;
  complexCells_ = complex;
  FitColumnsInView();
}

// 0 means that the user has not sized the column. The array may be shorter than the grid, reaching
// just as far as some dragged column required.
int StringGrid::UserWidth(int col) const {
  return col >= 0 && col < static_cast<int>(userWidths_.size())
             ? userWidths_[static_cast<std::size_t>(col)]
             : 0;
}

// Widens columns to the texts in view and so makes just the pending texts it looks at. Does
// nothing while hidden, as showEvent measures later. fitting_ stops the nested calls that come
// when a new width makes the view scroll or resize.
void StringGrid::FitColumnsInView() {
  if (fitting_ || !isVisible() || ColCount() == 0 || RowCount() == 0) return;
  fitting_ = true;
  const int padding = CellPadding();
  const int least = DefaultColWidth();
  const int most = std::max(least, MostColWidth());
  const int viewHeight = viewport()->height();
  const int viewWidth = viewport()->width();
  const int firstRow = std::max(rowAt(0), 0);
  int lastRow = rowAt(std::max(viewHeight - 1, 0));
  // rowAt gives -1 below the last row, which means that the rows end within the view.
  if (lastRow < 0) lastRow = RowCount() - 1;
  // Left to right, so that the columns that widening pushes out of view are
  // not measured.
  for (int col = std::max(columnAt(0), 0); col < ColCount(); ++col) {
    // Asked anew for each column, as widening the ones before has moved it. The first column in
    // view is measured even when the view has no width yet.
    const int left = columnViewportPosition(col);
    if (left >= viewWidth && col > std::max(columnAt(0), 0)) break;
    if (UserWidth(col) > 0) continue;
    int need = least;
    // Stops at the cap, sparing the making and measuring of further texts. With least 64, most 97
    // and padding 7, a text 50 wide leaves 64, one 80 wide gives 87, and one 120 wide gives 127,
    // cut to 97.
    for (int row = firstRow; row <= lastRow && need < most; ++row)
      need = std::max(need, TextWidth(ToQ(model_->Text(col, row))) + padding);
    need = std::min(need, most);
    if (need > columnWidth(col)) setColumnWidth(col, need);
  }
  fitting_ = false;
}

// The same rule for a single changed cell, so that filling a grid cell by cell does not measure
// the whole view each time. The default width need not be a lower limit here, since a need below
// the present width changes nothing.
void StringGrid::FitCell(int col, int row) {
  if (fitting_ || !isVisible() || UserWidth(col) > 0 || !model_->Inside(col, row)) return;
  // Only a cell in view counts, as when the whole view is measured.
  const int top = rowViewportPosition(row), left = columnViewportPosition(col);
  // A cell partly in view counts. The floor of 1 treats a view without size as showing its first
  // pixel, in line with FitColumnsInView.
  if (top + rowHeight(row) <= 0 || top >= std::max(viewport()->height(), 1) ||
      left + columnWidth(col) <= 0 || left >= std::max(viewport()->width(), 1))
    return;
  const int need =
      std::min(TextWidth(ToQ(model_->Text(col, row))) + CellPadding(),
               std::max(DefaultColWidth(), MostColWidth()));
  if (need > columnWidth(col)) setColumnWidth(col, need);
}

void StringGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  FitColumnsInView();
}

void StringGrid::showEvent(QShowEvent* event) {
  QTableView::showEvent(event);
  FitColumnsInView();
}

void StringGrid::scrollContentsBy(int dx, int dy) {
  // The base moves the content first; the fitting then asks which rows and columns are in view.
  QTableView::scrollContentsBy(dx, dy);
  FitColumnsInView();
}

// Looks at x alone, so a border can be grasped along the whole height of the view. Returns the
// column left of the border, or -1.
int StringGrid::BorderAt(int x) const {
  constexpr int kGrip = 3;
  const int col = columnAt(x);
  // The border right of the column under the mouse, or of the one before.
  for (int c : {col, col - 1, col < 0 ? ColCount() - 1 : -1}) {
    if (c < 0 || c >= ColCount()) continue;
    const int right = columnViewportPosition(c) + columnWidth(c);
    if (std::abs(x - right) <= kGrip) return c;
  }
  return -1;
}

void StringGrid::mousePressEvent(QMouseEvent* event) {
  const int col = event->button() == Qt::LeftButton ? BorderAt(event->position().toPoint().x()) : -1;
  if (col < 0) {
    QTableView::mousePressEvent(event);
    return;
  }
  // A drag of the border sizes the column and selects nothing.
  dragCol_ = col;
  // The start position and width are kept so that each move computes the width from the whole
  // distance, and a move beyond the least width loses nothing on the way back.
  dragStartX_ = event->position().toPoint().x();
  dragStartWidth_ = columnWidth(col);
  event->accept();
}

void StringGrid::mouseMoveEvent(QMouseEvent* event) {
  const int x = event->position().toPoint().x();
  if (dragCol_ >= 0) {
    // Pressed at 100 on a column 60 wide, a move to 130 gives 90; a move to 20 would give -20 and
    // is held at 8.
    const int width = std::max(kLeastDragged, dragStartWidth_ + x - dragStartX_);
    if (static_cast<int>(userWidths_.size()) <= dragCol_)
      userWidths_.resize(static_cast<std::size_t>(dragCol_) + 1, 0);
    // Recorded before the resize, so that a fitting started by it already leaves this column
    // alone. A press without a move records nothing, and the column stays automatic.
    userWidths_[static_cast<std::size_t>(dragCol_)] = width;
    setColumnWidth(dragCol_, width);
    event->accept();
    return;
  }
  // The sizing cursor appears only with no button held, so it does not flicker while cells are
  // being selected by dragging.
  if (event->buttons() == Qt::NoButton && BorderAt(x) >= 0)
    viewport()->setCursor(Qt::SplitHCursor);
  else
    viewport()->unsetCursor();
  QTableView::mouseMoveEvent(event);
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (dragCol_ >= 0 && event->button() == Qt::LeftButton) {
    dragCol_ = -1;
    event->accept();
    return;
  }
  QTableView::mouseReleaseEvent(event);
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click on a border is two presses of it, not a cell's edit.
  if (event->button() == Qt::LeftButton && BorderAt(event->position().toPoint().x()) >= 0) {
    event->accept();
    return;
  }
  QTableView::mouseDoubleClickEvent(event);
}

int StringGrid::Col() const { return currentIndex().isValid() ? currentIndex().column() : -1; }

int StringGrid::Row() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

// Refuses a fixed cell or one outside the grid and leaves the selection as it was. Otherwise the
// cell becomes both current and the sole selected one.
bool StringGrid::SelectCell(int col, int row) {
  if (!model_->Inside(col, row) || IsFixed(col, row)) return false;
  selectionModel()->setCurrentIndex(model_->index(row, col), QItemSelectionModel::ClearAndSelect);
  return true;
}

GridRect StringGrid::Selection() const {
  const QItemSelection selection = selectionModel()->selection();
  if (!selection.isEmpty()) {
    // Contiguous selection mode lets the user select one rectangle, so the first range is
    // reported. With nothing selected, the current cell serves as a range of one, and without a
    // current cell all four sides are -1.
    const QItemSelectionRange& r = selection.front();
    return {r.left(), r.top(), r.right(), r.bottom()};
  }
  const int col = Col(), row = Row();
  if (col < 0 || row < 0) return {-1, -1, -1, -1};
  return {col, row, col, row};
}

// Cuts the rectangle to the cells that can be selected: in a 5 x 5 grid with one fixed column and
// row, {0, 0, 2, 9} becomes {1, 1, 2, 4}. When nothing is left, it returns false and changes
// nothing.
bool StringGrid::SetSelection(const GridRect& rect) {
  const int left = std::max(rect.Left, fixedCols_);
  const int top = std::max(rect.Top, fixedRows_);
  const int right = std::min(rect.Right, ColCount() - 1);
  const int bottom = std::min(rect.Bottom, RowCount() - 1);
  if (left > right || top > bottom) return false;
  // The current cell is set first, as that selects it alone; the next call then extends the
  // selection to the rectangle. In the other order one cell would remain selected.
  selectionModel()->setCurrentIndex(model_->index(top, left), QItemSelectionModel::ClearAndSelect);
  selectionModel()->select(QItemSelection(model_->index(top, left), model_->index(bottom, right)),
                           QItemSelectionModel::ClearAndSelect);
  return true;
}

}  // namespace forms
