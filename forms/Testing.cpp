/*
 * Scaffolding for window tests, in two kinds. The scoped objects replace one process-wide setting
 * each (dialog service, current directory, application font) and put the saved value back when
 * they end, so objects of the same kind must be nested, the last made ending first. The free
 * functions read or drive live widgets: ForEachPage brings the pages of a window to view one
 * combination at a time, a state in which LayoutFaults can measure the controls then visible.
 * Others test whether a text fits, play a mouse drag, or move raw bytes to and from files.
 */
#include "forms/Testing.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStyleOptionViewItem>
#include <QTabBar>

#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/LargeMemo.h"
#include "forms/StringGrid.h"
#include "platform/Paths.h"

namespace forms::testing {

void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  // Qt refers to argc and argv for as long as the application object lives, so they are static;
  // locals would be gone after this call.
  static int argc = 1;
  static char name[] = "vexora-tests";
  static char* argv[] = {name, nullptr};
  // Kept for the whole process: Qt objects of the tests outlive single tests.
  new Application(argc, argv);
}

const std::vector<EndSignal> kEndSignals = {
    {SIGTERM, false}, {SIGHUP, false}, {SIGINT, false}, {SIGHUP, true}};

std::string EndSignal::Name() const {
  return std::string(strsignal(signal)) + (ignoredAtStart ? ", ignored" : "");
}

// The member initialiser runs before the body, so previous_ holds the service that was in place
// before this one. It is borrowed, not owned, and must outlive this object.
ScriptedDialogs::ScriptedDialogs() : previous_(&Dialogs()) { SetDialogService(this); }

ScriptedDialogs::~ScriptedDialogs() { SetDialogService(previous_); }

std::vector<ShownDialog> ScriptedDialogs::Of(ShownDialog::Kind kind) const {
  std::vector<ShownDialog> out;
  for (const ShownDialog& d : shown)
    if (d.kind == kind) out.push_back(d);
  return out;
}

void ScriptedDialogs::Error(const std::string& text, const std::string& caption) {
  shown.push_back({ShownDialog::Error, text, caption, {}});
}
void ScriptedDialogs::Warning(const std::string& text, const std::string& caption) {
  shown.push_back({ShownDialog::Warning, text, caption, {}});
}
void ScriptedDialogs::Information(const std::string& text, const std::string& caption) {
  shown.push_back({ShownDialog::Information, text, caption, {}});
}
// The question is recorded before the queue is looked at, so one without a scripted answer still
// appears in `shown`. With answers {true}, the first call returns true and the second false.
bool ScriptedDialogs::Question(const std::string& text, const std::string& caption) {
  shown.push_back({ShownDialog::Question, text, caption, {}});
  if (answers.empty()) return false;
  const bool answer = answers.front();
  answers.pop_front();
  return answer;
}
void ScriptedDialogs::Notice(const std::string& text) {
  shown.push_back({ShownDialog::Notice, text, {}, {}});
}
// Serves both OpenFile and SaveFile, so entries must be queued in the order in which the dialogs
// will open, whatever their kind. A queued nullopt is a cancel that uses up its place: {nullopt,
// "a.txt"} cancels the first dialog and answers the second.
std::optional<std::string> ScriptedDialogs::NextFile() {
  if (files.empty()) return std::nullopt;
  auto file = files.front();
  files.pop_front();
  return file;
}
std::optional<std::string> ScriptedDialogs::OpenFile(const FileDialogRequest& request) {
  shown.push_back({ShownDialog::OpenFile, {}, {}, request});
  return NextFile();
}
std::optional<std::string> ScriptedDialogs::SaveFile(const FileDialogRequest& request) {
  shown.push_back({ShownDialog::SaveFile, {}, {}, request});
  return NextFile();
}
std::optional<std::int32_t> ScriptedDialogs::ChooseColor(std::int32_t) {
  shown.push_back({ShownDialog::ChooseColor, {}, {}, {}});
  if (colors.empty()) return std::nullopt;
  auto color = colors.front();
  colors.pop_front();
  return color;
}

void ScriptedDialogs::OpenWithDesktop(const std::string& file, const std::string& program) {
  shown.push_back({ShownDialog::OpenWithDesktop, file, program, {}});
}

TempBaseFolder::TempBaseFolder() : previous_(vx::CurrentDirectory()) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "vexora-test-XXXXXX").string();
  // mkdtemp writes the unique name over the X's in the buffer itself, so the pattern must be
  // writable and afterwards holds the real path. A failure throws before the current directory has
  // been changed.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern;
  std::filesystem::current_path(path_);
}

TempBaseFolder::~TempBaseFolder() {
  std::error_code error;
  // The process leaves the folder before it is removed, so that it does not stand in a deleted
  // directory. The error_code overloads report failures without throwing, as a destructor must not
  // throw; the result is ignored.
  std::filesystem::current_path(previous_, error);
  std::filesystem::remove_all(path_, error);
}

std::string TempBaseFolder::File(const std::string& relative) const { return path_ + "/" + relative; }

void TempBaseFolder::MakeFolder(const std::string& relative) const {
  std::filesystem::create_directories(File(relative));
}

ScaledFont::ScaledFont(double scale) : saved_(QApplication::font()) {
  QFont font = saved_;
  // A QFont is sized either in points or in pixels, and the getter of the other unit gives -1. At
  // a scale of 1.25, 9 points become 11.25, while 13 pixels give 16.25, rounded to 16.
  if (font.pointSizeF() > 0) {
    font.setPointSizeF(font.pointSizeF() * scale);
  } else {
    font.setPixelSize(static_cast<int>(font.pixelSize() * scale + 0.5));
  }
  QApplication::setFont(font);
}

ScaledFont::~ScaledFont() { QApplication::setFont(saved_); }

namespace {

// Builds the name used in fault lines: a label with the text "Sum" and no object name gives QLabel
// "Sum". Widgets of other kinds, such as lists, are told by their name alone.
std::string Describe(const QWidget* w) {
  std::string text;
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text().toStdString();
  if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text().toStdString();
  if (auto* e = qobject_cast<const QLineEdit*>(w)) text = e->text().toStdString();
  std::string name = w->objectName().toStdString();
  if (name.empty()) name = w->metaObject()->className();
  return text.empty() ? name : name + " \"" + text + "\"";
}

bool IsControl(const QWidget* w) {
  // The parts of composite controls (a combo box's edit, a list's scroll
  // bars) belong to their control.
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractItemView*>(p) ||
        qobject_cast<const QTabBar*>(p))
      return false;
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const LargeMemo*>(w) ||
         qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QTabBar*>(w) || qobject_cast<const QGroupBox*>(w) ||
         qobject_cast<const Panel*>(w);
}

// The part of the control the window shows: its rectangle clipped by every
// widget holding it (a scrolled page shows only what is in its view).
QRect Shown(const QWidget* w, const QWidget* window) {
  // All rectangles are mapped to the window's coordinates so that they can be intersected. Once
  // clipping leaves nothing, the rectangle is null and intersects() is false for it, so a control
  // scrolled out of view overlaps nothing.
  QRect shown(w->mapTo(window, QPoint(0, 0)), w->size());
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    shown &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
  return shown;
}

// Depth-first walk over the page controls from index `next`. An outer control must come before
// those nested in it, because visibility is tested anew after each turn of an outer page. With
// outer pages A and B, and a nested control with pages 1 and 2 on A, `visit` runs for A / 1, A / 2
// and B.
void VisitPages(QWidget* window, const std::vector<PageControl*>& controls, std::size_t next,
                const std::string& where, const std::function<void(const std::string&)>& visit) {
  // The next page control that is shown as the pages stand.
  while (next < controls.size() && !controls[next]->isVisibleTo(window)) ++next;
  if (next == controls.size()) {
    // Turning pages may leave layout events waiting; they are handled first, so that `visit` sees
    // settled geometry.
    QApplication::processEvents();
    visit(where);
    return;
  }
  PageControl* pages = controls[next];
  const int active = pages->ActivePageIndex();
  for (int i = 0; i < pages->PageCount(); ++i) {
    pages->SetActivePageIndex(i);
    VisitPages(window, controls, next + 1, where + " / " + pages->PageCaption(i), visit);
  }
  // Nested controls were already put back by their own calls, while this page was still turned to
  // them.
  pages->SetActivePageIndex(active);
}

}  // namespace

void ForEachPage(QWidget* window, const std::function<void(const std::string&)>& visit) {
  const QList<PageControl*> all = window->findChildren<PageControl*>();
  VisitPages(window, std::vector<PageControl*>(all.begin(), all.end()), 0,
             window->metaObject()->className(), visit);
}

std::vector<std::string> LayoutFaults(QWidget* window) {
  std::vector<std::string> faults;
  std::vector<QWidget*> controls;
  for (QWidget* w : window->findChildren<QWidget*>())
    if (w->isVisibleTo(window) && IsControl(w)) controls.push_back(w);
  for (QWidget* w : controls) {
    // Lists, grids and memos scroll what they hold; the others must have
    // the room their caption or text needs.
    const QSize need = w->minimumSizeHint();
    // A widget without a hint of its own reports -1 x -1, which no size falls below. A button 60
    // pixels wide that needs 75 is reported.
    if (!qobject_cast<QAbstractScrollArea*>(w) &&
        (w->width() < need.width() || w->height() < need.height()))
      faults.push_back(Describe(w) + " is squeezed");
    // The climb tests every holder up to the window, since a panel cut by its page cuts the
    // controls on it too. A control at x 190 and 20 wide ends at 209, outside a parent 200 wide.
    // The first cut found ends the climb, giving one such line per control.
    for (QWidget* holder = w; holder != window; holder = holder->parentWidget()) {
      QWidget* parent = holder->parentWidget();
      // Here `parent` is the viewport of a scroll area. Only this step is skipped: the climb goes
      // on, so the scroll area itself must still fit its own holder.
      if (parent->parentWidget() && qobject_cast<QAbstractScrollArea*>(parent->parentWidget()))
        continue;
      if (!parent->rect().contains(holder->geometry())) {
        faults.push_back(Describe(w) + " is cut by " + Describe(parent));
        break;
      }
    }
  }
  for (std::size_t i = 0; i < controls.size(); ++i)
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      QWidget* a = controls[i];
      QWidget* b = controls[j];
      // A group box always meets the controls inside it, so a pair in which one holds the other
      // says nothing about overlap.
      if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
      if (Shown(a, window).intersects(Shown(b, window)))
        faults.push_back(Describe(a) + " overlaps " + Describe(b));
    }
  return faults;
}

bool FieldShowsWhole(QLineEdit& field) {
  // The measurement starts from the first character, so a cursor elsewhere fails at once and is
  // left where it is.
  if (field.cursorPosition() != 0) return false;
  // The edit scrolls its text to the cursor when it paints.
  auto cursor = [&field] {
    // repaint() paints immediately, where update() would only queue it, but does nothing for a
    // hidden widget, so the field must be visible.
    field.repaint();
    return field.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
  };
  const int first = cursor();
  field.end(false);
  const int last = cursor();
  field.home(false);
  field.repaint();
  // For a text 120 pixels wide, a roomy field moves the cursor by 120 and passes. A field with
  // room for 80 scrolls at the end, the cursor moves by about 80, and 80 is below 119. The 1
  // allows for rounding.
  return last - first >= field.fontMetrics().horizontalAdvance(field.text()) - 1;
}

bool ShowsWhole(const StringGrid& grid, int col, int row) {
  QStyleOptionViewItem option;
  option.initFrom(&grid);
  // Qt's model takes the row first, the reverse of the grid's own column, row order.
  const QModelIndex cell = grid.model()->index(row, col);
  return grid.itemDelegate()->sizeHint(option, cell).width() + 1 <= grid.columnWidth(col);
}

void DragColumnBorder(StringGrid& grid, int col, int dx) {
  QWidget* view = grid.viewport();
  const QPoint from(grid.columnViewportPosition(col) + grid.columnWidth(col), 2);
  const QPoint to = from + QPoint(dx, 0);
  // Events go to the viewport, where a scroll area receives its mouse input. As in real Qt events,
  // a move names no changed button, and a release no longer counts its button among those held.
  auto send = [view](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(view->mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(view, &event);
  };
  // A column at x 100 and 64 wide, dragged by 20, is pressed at 164 and released at 184.
  send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
  send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

std::optional<std::string> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  // Inserting an empty buffer sets the fail state of `bytes`, not of `in`, and str() still works,
  // so an empty file gives an empty text and not nullopt.
  bytes << in.rdbuf();
  return bytes.str();
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Flushing brings out write errors, such as a full disk, while they can still be returned. A
  // failed open leaves the stream failed, so it also ends as false here.
  return static_cast<bool>(out.flush());
}

}  // namespace forms::testing
