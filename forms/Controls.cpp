#include "forms/Controls.h"

#include <algorithm>
#include <cmath>

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTextBlock>
#include <QThread>
#include <QToolTip>
#include <QVBoxLayout>

#include "forms/Colors.h"
#include "forms/LargeMemo.h"

namespace forms {

QString ToQ(const std::string& text) { return QString::fromStdString(text); }
std::string ToStd(const QString& text) { return text.toStdString(); }

void SetHint(QWidget* control, const std::string& hint) {
  control->setStatusTip(ToQ(hint));
  control->setToolTip(ToQ(hint));
}

int NumberTextWidth(const QFont& font) {
  // The longest forms of the general format: a small magnitude in fixed
  // notation and any other in scientific notation.
  const QFontMetricsF metrics(font);
  return static_cast<int>(
      std::ceil(std::max(metrics.horizontalAdvance(QStringLiteral("-0,0000888888888888888")),
                         metrics.horizontalAdvance(QStringLiteral("-8,88888888888888E-308")))));
}

// ---------------------------------------------------------------- Form

namespace {

QPointer<QWidget> g_mainWindow;

// The window Form::Open opened last, and the depth of the event loop it
// was opened in.
QPointer<QWidget> g_opened;
int g_openedLevel = 0;

void NoteOpened(QWidget* window) {
  // The command that opened it ends when the loop it runs in (not one that
  // a dialog of the command runs) waits for events again.
  static QPointer<QAbstractEventDispatcher> watched;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher && dispatcher != watched) {
    watched = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] {
      if (QThread::currentThread()->loopLevel() <= g_openedLevel) g_opened = nullptr;
    });
  }
  g_opened = window;
  g_openedLevel = QThread::currentThread()->loopLevel();
}

bool IsField(const QWidget* w) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(w)) return !edit->isReadOnly();
  if (const auto* memo = qobject_cast<const QPlainTextEdit*>(w)) return !memo->isReadOnly();
  return qobject_cast<const LargeMemo*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// The first enabled button of the window, shown on its current page, that
// `wanted` accepts.
template <class Wanted>
QPushButton* FindButton(const QWidget* window, Wanted wanted) {
  for (QPushButton* b : window->findChildren<QPushButton*>())
    if (b->isVisibleTo(window) && b->isEnabled() && wanted(b)) return b;
  return nullptr;
}

}  // namespace

// The hint, when there is one.
static void Hint(QWidget* control, const std::string& hint) {
  if (!hint.empty()) SetHint(control, hint);
}

Form::Form(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags | Qt::Window) {}

void Form::SetMainWindow(QWidget* window) { g_mainWindow = window; }

std::string Form::Caption() const { return ToStd(windowTitle()); }
void Form::SetCaption(const std::string& caption) { setWindowTitle(ToQ(caption)); }
// The layout first takes in what changed inside, so that the window's
// least size is that of its controls as they now stand.
void Form::SetWidth(int width) {
  if (layout()) layout()->activate();
  resize(width, height());
}
void Form::SetHeight(int height) {
  if (layout()) layout()->activate();
  resize(width(), height);
}

void Form::FocusFirstField() {
  QWidget* first = nullptr;
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
    if (!isAncestorOf(w) || !w->isVisibleTo(this) || !w->isEnabled() ||
        !(w->focusPolicy() & Qt::TabFocus))
      continue;
    if (IsField(w)) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
    if (!first && !qobject_cast<QTabBar*>(w)) first = w;
  }
  if (first) first->setFocus(Qt::TabFocusReason);
}

void Form::Open() {
  show();
  raise();
  activateWindow();
  FocusFirstField();
  NoteOpened(this);
}

QWidget* OpenedByCommand() { return g_opened && g_opened->isVisible() ? g_opened.data() : nullptr; }

void Form::Open(PageControl* pages, int page) {
  if (pages) pages->SetActivePageIndex(page);
  Open();
}

QMargins UsualFrame() { return QMargins(8, 32, 8, 8); }

Placement PlaceInArea(const QRect& area, const QMargins& frame, QSize size, QPoint position,
                      const QRect* over) {
  const QSize room(std::max(area.width() - frame.left() - frame.right(), 1),
                   std::max(area.height() - frame.top() - frame.bottom(), 1));
  size = size.boundedTo(room);
  const QSize outer = size.grownBy(frame);
  if (over) position = over->center() - QPoint((outer.width() - 1) / 2, (outer.height() - 1) / 2);
  position.setX(std::clamp(position.x(), area.left(),
                           std::max(area.left(), area.right() + 1 - outer.width())));
  position.setY(std::clamp(position.y(), area.top(),
                           std::max(area.top(), area.bottom() + 1 - outer.height())));
  return {size, position};
}

void PlaceOnScreen(QWidget* window, bool centre, bool overScreen) {
  const QScreen* screen = g_mainWindow ? g_mainWindow->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // The frame the window system gave the window, once known; until then
  // the room a usual frame and title bar take.
  const QRect inner = window->geometry(), outer = window->frameGeometry();
  QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                 outer.right() - inner.right(), outer.bottom() - inner.bottom());
  if (frame.isNull()) frame = UsualFrame();
  QRect over;
  if (centre) {
    over = !overScreen && g_mainWindow && g_mainWindow->isVisible() && g_mainWindow != window
               ? g_mainWindow->frameGeometry()
               : area;
  }
  // A window's position is that of its frame; its size that of its own area.
  const Placement placed =
      PlaceInArea(area, frame, window->size(), window->pos(), centre ? &over : nullptr);
  if (placed.size != window->size()) window->resize(placed.size);
  window->move(placed.position);
}

void Form::setVisible(bool visible) {
  if (visible && !isVisible()) {
    // The size the window opens at: the layout's, unless the program or the
    // user gave it one (not adjustSize(), which keeps a window to two thirds
    // of the screen); PlaceOnScreen keeps it inside the screen.
    if (layout()) layout()->activate();
    if (!testAttribute(Qt::WA_Resized)) {
      ensurePolished();
      QSize size = sizeHint();
      if (layout() && layout()->hasHeightForWidth())
        size.setHeight(layout()->totalHeightForWidth(size.width()));
      resize(size);
    }
    PlaceOnScreen(this, !placed_ || centredOnScreen_, centredOnScreen_);
    placed_ = true;
  }
  QWidget::setVisible(visible);
}

// Spontaneous show and hide events come from the window system when a
// window is restored or minimised; only the others change visibility.
void Form::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous()) return;
  FocusFirstField();
  emit Shown();
}

void HoldDisabled(QWidget* control, const QObject* holder, bool hold) {
  if (control == nullptr) return;
  static constexpr char kHolders[] = "forms.holders";
  QVariantList holders = control->property(kHolders).toList();
  const QVariant key = QVariant::fromValue(reinterpret_cast<quintptr>(holder));
  holders.removeAll(key);
  if (hold) holders.append(key);
  control->setProperty(kHolders, holders);
  control->setEnabled(holders.isEmpty());
}

bool ClickDefaultButton(QWidget* window) {
  // A focused button takes its own Enter; otherwise the default button.
  auto* focused = qobject_cast<QPushButton*>(window->focusWidget());
  QPushButton* button =
      focused && window->isAncestorOf(focused) && focused->isEnabled()
          ? focused
          : FindButton(window, [](const QPushButton* b) { return b->isDefault(); });
  if (!button) return false;
  button->click();
  return true;
}

namespace {

class EnterClicker : public QObject {
 public:
  EnterClicker(QLineEdit* field, QPushButton* button) : QObject(field), button_(button) {
    field->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
      return false;
    if (button_ && button_->isEnabled()) button_->click();
    return true;
  }

 private:
  QPointer<QPushButton> button_;
};

}  // namespace

void EnterClicks(QLineEdit* field, QPushButton* button) { new EnterClicker(field, button); }

void Form::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if (mods == Qt::NoModifier) {
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (ClickDefaultButton(this)) return;
        break;
      case Qt::Key_Escape: {
        QPushButton* cancel = FindButton(this, [](const QPushButton* b) {
          const auto* own = qobject_cast<const Button*>(b);
          return own && own->Cancel();
        });
        if (cancel) {
          cancel->click();
        } else {
          close();
        }
        return;
      }
      default:
        break;
    }
  }
  QWidget::keyPressEvent(event);
}

void Form::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) emit Hidden();
}

// ---------------------------------------------------------------- simple controls

Label::Label(const std::string& caption, Place where) : QLabel(ToQ(caption), where.Parent()) {
  where.Put(this);
}
Label::Label(const std::string& caption, QWidget* parent, int left, int top)
    : QLabel(ToQ(caption), parent) {
  adjustSize();
  move(left, top);
  show();
}

std::string Label::Caption() const { return ToStd(text()); }
void Label::SetCaption(const std::string& caption) { setText(ToQ(caption)); }
void Label::SetFontColor(std::int32_t color) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, ToQColor(color));
  setPalette(p);
}

GroupBox::GroupBox(const std::string& caption, Place where)
    : QGroupBox(ToQ(caption), where.Parent()) {
  where.Put(this);
}

Button::Button(const std::string& caption, Place where, const std::string& hint)
    : QPushButton(ToQ(caption), where.Parent()) {
  setAutoDefault(false);
  Hint(this, hint);
  where.Put(this);
}
std::string Button::Caption() const { return ToStd(text()); }
void Button::SetCaption(const std::string& caption) { setText(ToQ(caption)); }

KeyButton::KeyButton(const std::string& caption, Place where, const std::string& hint)
    : Button(caption, where, hint) {}

QSize KeyButton::sizeHint() const {
  const QSize command = Button::sizeHint();
  QStyleOptionButton option;
  initStyleOption(&option);
  // What the style puts around a caption: its margin and its frame.
  const int around = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this) +
                     2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
  const int caption = fontMetrics().size(Qt::TextShowMnemonic, text()).width();
  return QSize(std::max(caption + around, command.height()), command.height());
}

CheckBox::CheckBox(const std::string& caption, Place where, const std::string& hint)
    : QCheckBox(ToQ(caption), where.Parent()) {
  // toggled is emitted for every change of state, by the user or by code.
  connect(this, &QCheckBox::toggled, this, [this] { emit Click(); });
  Hint(this, hint);
  where.Put(this);
}

// ---------------------------------------------------------------- Edit

QString BreakIntoLines(const QString& text, const QFont& font, int width) {
  const QFontMetricsF metrics(font);
  QString lines;
  qsizetype start = 0;
  while (start < text.size()) {
    // The longest piece from `start` that fits (one character at least),
    // never ending between the halves of a surrogate pair.
    qsizetype end = start;
    qsizetype blank = -1;  // the end of a piece that ends with a blank
    while (end < text.size()) {
      qsizetype next = end + 1;
      if (text[end].isHighSurrogate() && next < text.size() && text[next].isLowSurrogate()) ++next;
      if (end > start && metrics.horizontalAdvance(text.mid(start, next - start)) > width) break;
      if (text[end].isSpace()) blank = next;
      end = next;
    }
    if (end < text.size() && blank > start) end = blank;
    if (!lines.isEmpty()) lines += QLatin1Char('\n');
    lines += text.mid(start, end - start);
    start = end;
  }
  return lines;
}

Edit::Edit(const std::string& text, Place where, const std::string& hint)
    : QLineEdit(ToQ(text), where.Parent()), color_(ColorWindow) {
  connect(this, &QLineEdit::textChanged, this, [this] { emit Change(); });
  Hint(this, hint);
  where.Put(this);
}

namespace {

// What an edit's width holds besides its text: frame and margins. The
// edit's own hint is 17 'x' wide besides them.
int EditFrame(const QLineEdit& edit) {
  return edit.QLineEdit::sizeHint().width() -
         17 * edit.fontMetrics().horizontalAdvance(QLatin1Char('x'));
}

}  // namespace

void Edit::SetDigitWidth(int digits) {
  setFixedWidth(EditFrame(*this) + digits * fontMetrics().horizontalAdvance(QLatin1Char('0')));
}

void Edit::SetNumberWidth() { setMinimumWidth(EditFrame(*this) + NumberTextWidth(font())); }

int Edit::WidthFor(const QString& text) const {
  return EditFrame(*this) +
         static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text)));
}

bool Edit::ShowsWholeText() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect contents = style()
                            ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                            .marginsRemoved(textMargins());
  // The edit keeps 2 pixels free on either side of its text.
  constexpr int kTextMargin = 2;
  return QFontMetricsF(font()).horizontalAdvance(displayText()) <=
         contents.width() - 2 * kTextMargin;
}

bool Edit::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && !displayText().isEmpty() && !ShowsWholeText()) {
    const QScreen* shown = screen();
    const int width = shown ? shown->availableGeometry().width() / 2 : 512;
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                       BreakIntoLines(displayText(), QToolTip::font(), width), this);
    return true;
  }
  return QLineEdit::event(event);
}

void Edit::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit Click();
}

void Edit::mouseDoubleClickEvent(QMouseEvent* event) {
  QLineEdit::mouseDoubleClickEvent(event);
  emit DoubleClick();
}

std::string Edit::Text() const { return ToStd(text()); }
void Edit::SetText(const std::string& text) {
  setText(ToQ(text));
  if (!hasFocus()) setCursorPosition(0);
}

void Edit::SetColor(std::int32_t color) {
  color_ = color;
  QPalette p = palette();
  p.setColor(QPalette::Base, ToQColor(color));
  setPalette(p);
}

// ---------------------------------------------------------------- Memo

Memo::Memo(Place where) : QPlainTextEdit(where.Parent()) { where.Put(this); }

std::string Memo::Text() const { return ToStd(toPlainText()); }
void Memo::SetText(const std::string& text) { setPlainText(ToQ(text)); }

std::vector<std::string> Memo::Lines() const {
  std::vector<std::string> lines;
  const std::string text = Text();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

void Memo::SetLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  SetText(text);
}

void Memo::AddLine(const std::string& line) {
  std::vector<std::string> lines = Lines();
  lines.push_back(line);
  SetLines(lines);
}

void Memo::SetFontColor(std::int32_t color) {
  QPalette p = palette();
  p.setColor(QPalette::Text, ToQColor(color));
  setPalette(p);
}

// ---------------------------------------------------------------- ListBox

ListBox::ListBox(Place where, const std::string& hint) : QListWidget(where.Parent()) {
  connect(this, &QListWidget::currentRowChanged, this, [this] { emit Click(); });
  connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit DoubleClick(); });
  Hint(this, hint);
  where.Put(this);
}

std::string ListBox::Item(int index) const {
  const QListWidgetItem* it = item(index);
  return it ? ToStd(it->text()) : std::string();
}

void ListBox::SetItem(int index, const std::string& text) {
  if (QListWidgetItem* it = item(index)) it->setText(ToQ(text));
}

std::vector<std::string> ListBox::Items() const {
  std::vector<std::string> items;
  for (int i = 0; i < count(); ++i) items.push_back(Item(i));
  return items;
}

void ListBox::SetItems(const std::vector<std::string>& items) {
  clear();
  for (const std::string& text : items) AddItem(text);
}

void ListBox::AddItem(const std::string& text) { addItem(ToQ(text)); }

void ListBox::focusInEvent(QFocusEvent* event) {
  if (currentRow() >= 0) {
    QListWidget::focusInEvent(event);
    return;
  }
  // The item view makes its first line current when it takes the focus
  // other than by a click; that is no choice of the user's.
  const QSignalBlocker quiet(this);
  QListWidget::focusInEvent(event);
  setCurrentRow(-1);
}

void ListBox::SetItemIndex(int index) {
  setCurrentRow(index >= 0 && index < count() ? index : -1);
}

// ---------------------------------------------------------------- ComboBox

ComboBox::ComboBox(bool editable, Place where, const std::string& hint)
    : QComboBox(where.Parent()) {
  setEditable(editable);
  setInsertPolicy(QComboBox::NoInsert);
  // The text of an editable box is its edit's, which a choice from the list
  // sets too; the box's own signal of its text would tell a choice twice.
  if (editable) {
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
      confirmed_ = false;
      emit Change();
    });
    // Enter reaches the edit and then the box, which hands it to the edit
    // again: a text is confirmed once.
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] {
      if (confirmed_) return;
      confirmed_ = true;
      emit Confirm();
    });
  } else {
    connect(this, &QComboBox::currentTextChanged, this, [this] { emit Change(); });
  }
  connect(this, &QComboBox::activated, this, [this] { emit Select(); });
  Hint(this, hint);
  where.Put(this);
}

std::string ComboBox::Item(int index) const { return ToStd(itemText(index)); }

std::vector<std::string> ComboBox::Items() const {
  std::vector<std::string> items;
  for (int i = 0; i < count(); ++i) items.push_back(Item(i));
  return items;
}

void ComboBox::SetItems(const std::vector<std::string>& items) {
  clear();
  for (const std::string& text : items) AddItem(text);
}

void ComboBox::AddItem(const std::string& text) { addItem(ToQ(text)); }

void ComboBox::SetItemIndex(int index) {
  setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

std::string ComboBox::Text() const { return ToStd(currentText()); }

void ComboBox::SetText(const std::string& text) {
  if (isEditable()) {
    setEditText(ToQ(text));
  } else {
    SetItemIndex(findText(ToQ(text)));
  }
}

// ---------------------------------------------------------------- RadioGroup

RadioGroup::RadioGroup(const std::string& caption, const std::vector<std::string>& items,
                       Place where, const std::string& hint)
    : QGroupBox(ToQ(caption), where.Parent()),
      group_(new QButtonGroup(this)),
      grid_(new QGridLayout(this)) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(ToQ(items[i]), this);
    group_->addButton(button, static_cast<int>(i));
    buttons_.push_back(button);
  }
  SetColumns(1);
  connect(group_, &QButtonGroup::idClicked, this, [this] { emit Click(); });
  Hint(this, hint);
  where.Put(this);
}

void RadioGroup::SetColumns(int columns) {
  const int count = Count();
  columns = std::clamp(columns, 1, std::max(count, 1));
  const int rows = (count + columns - 1) / columns;
  for (QRadioButton* button : buttons_) grid_->removeWidget(button);
  for (int i = 0; i < count; ++i)
    grid_->addWidget(buttons_[static_cast<std::size_t>(i)], i % rows, i / rows);
  // The columns close together at the left, the room to spare after them.
  for (int column = 0; column < grid_->columnCount(); ++column)
    grid_->setColumnStretch(column, column == columns ? 1 : 0);
  grid_->setColumnStretch(columns, 1);
}

std::string RadioGroup::Item(int index) const {
  return index >= 0 && index < Count() ? ToStd(buttons_[static_cast<std::size_t>(index)]->text())
                                       : std::string();
}

int RadioGroup::ItemIndex() const { return group_->checkedId(); }

void RadioGroup::SetItemIndex(int index) {
  if (index >= 0 && index < Count()) {
    buttons_[static_cast<std::size_t>(index)]->setChecked(true);
    return;
  }
  // An exclusive group cannot uncheck its last button.
  group_->setExclusive(false);
  for (QRadioButton* button : buttons_) button->setChecked(false);
  group_->setExclusive(true);
}

// ---------------------------------------------------------------- Panel

Panel::Panel(Place where)
    : QFrame(where.Parent()), color_(ColorButtonFace), caption_(new QLabel(this)) {
  where.Put(this);
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  caption_->setAlignment(Qt::AlignCenter);
  caption_->setVisible(false);  // shown once it has a text
  layout->addWidget(caption_);
  SetColor(color_);
}

void Panel::SetColor(std::int32_t color) {
  color_ = color;
  QPalette p = palette();
  p.setColor(QPalette::Window, ToQColor(color));
  setPalette(p);
}

std::string Panel::Caption() const { return ToStd(caption_->text()); }
void Panel::SetCaption(const std::string& caption) {
  caption_->setText(ToQ(caption));
  caption_->setVisible(!caption.empty());
}

void Panel::SetContentLayout(QLayout* content) {
  static_cast<QBoxLayout*>(layout())->addLayout(content, 1);
}

void Panel::paintEvent(QPaintEvent* event) {
  if (frameStyle() != (QFrame::Panel | QFrame::Raised)) {
    QFrame::paintEvent(event);
    return;
  }
  // The panel's rectangle shrunk to whole device pixels of its window: a
  // line on its last logical pixel may otherwise be clipped away.
  const qreal ratio = devicePixelRatioF();
  const QPointF at = mapTo(window(), QPointF(0, 0));
  const auto up = [ratio](qreal v) { return std::ceil(v * ratio) / ratio; };
  const auto down = [ratio](qreal v) { return std::floor(v * ratio) / ratio; };
  const qreal left = up(at.x()) - at.x(), top = up(at.y()) - at.y();
  const qreal right = down(at.x() + width()) - at.x(), bottom = down(at.y() + height()) - at.y();
  const qreal line = std::max<qreal>(1, std::round(ratio)) / ratio;
  QPainter painter(this);
  painter.fillRect(QRectF(left, top, right - left, line), palette().light());
  painter.fillRect(QRectF(left, top, line, bottom - top), palette().light());
  painter.fillRect(QRectF(left, bottom - line, right - left, line), palette().dark());
  painter.fillRect(QRectF(right - line, top, line, bottom - top), palette().dark());
}

// ---------------------------------------------------------------- PageControl

namespace {

// Page captions in a column, written across as in a row.
class SideTabBar : public QTabBar {
 public:
  using QTabBar::QTabBar;

 protected:
  // The bar lays out a column of tabs; each is as wide as its caption.
  QSize tabSizeHint(int index) const override {
    QSize size = QTabBar::tabSizeHint(index);
    size.transpose();
    return size;
  }

  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionTab tab;
    for (int i = 0; i < count(); ++i) {
      initStyleOption(&tab, i);
      painter.drawControl(QStyle::CE_TabBarTabShape, tab);
      // The style writes a caption of a side tab upright; turned back, it
      // reads across.
      painter.save();
      QSize size = tab.rect.size();
      size.transpose();
      QRect label(QPoint(), size);
      label.moveCenter(tab.rect.center());
      tab.rect = label;
      const QPoint centre = tabRect(i).center();
      painter.translate(centre);
      painter.rotate(90);
      painter.translate(-centre);
      painter.drawControl(QStyle::CE_TabBarTabLabel, tab);
      painter.restore();
    }
  }
};

}  // namespace

PageControl::PageControl(Place where, CaptionSide side) : QTabWidget(where.Parent()) {
  if (side == CaptionSide::Left) {
    setTabBar(new SideTabBar(this));
    setTabPosition(QTabWidget::West);
  }
  setUsesScrollButtons(false);
  setElideMode(Qt::ElideNone);
  connect(this, &QTabWidget::currentChanged, this, [this] {
    QWidget* previous = activePage_;
    activePage_ = currentWidget();
    if (auto* page = qobject_cast<TabSheet*>(previous)) emit page->Hidden();
    if (auto* page = qobject_cast<TabSheet*>(activePage_)) emit page->Shown();
  });
  where.Put(this);
}

TabSheet* PageControl::AddPage(const std::string& caption) {
  auto* page = new TabSheet(this);
  addTab(page, ToQ(caption));
  return page;
}

TabSheet* PageControl::Page(int index) const { return static_cast<TabSheet*>(widget(index)); }

std::string PageControl::PageCaption(int index) const { return ToStd(tabText(index)); }

void PageControl::SetActivePageIndex(int index) {
  if (index >= 0 && index < count()) setCurrentIndex(index);
}

}  // namespace forms
