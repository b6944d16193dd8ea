#pragma once
// The controls the windows are built from: thin classes over Qt Widgets that
// give the semantics the windows' handlers rely on. Texts are UTF-8
// std::string; colours are stored colour values (forms/Colors.h).
//
// - A check box runs its click (the Click signal) whenever its state
//   changes, whether the user clicked it or code set it; setting the state
//   it already has runs nothing.
// - Radio groups, list boxes and combo boxes have an item index of -1 for no
//   item; setting an index outside -1 .. count-1 chooses no item.
// - A memo's lines: an empty text has no lines, and a final line break adds
//   no empty line.
// - A form's Shown and Hidden signals mean shown after being hidden and
//   hidden after being shown (by code or from the title bar); minimising
//   and restoring a window is neither.
// - In a form, Enter clicks the focused button, or else the window's
//   default button; Esc clicks its cancel button, or else closes (hides)
//   the window. Each time a form is shown its first field takes the focus,
//   and the window is kept inside the screen's work area (the first time it
//   opens centred over the main window).
//
// Every control is made in one line: its caption or text, where it goes (a
// parent widget or a layout, forms/Place.h) and, for the controls that
// have one, its hint. Handlers are bound with forms/Bind.h.
#include <cstdint>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

#include "forms/Place.h"

class QButtonGroup;
class QGridLayout;
class QRadioButton;
class QVBoxLayout;

namespace forms {

QString ToQ(const std::string& text);
std::string ToStd(const QString& text);

// The hint of a control: the application relays it when the mouse is over
// the control (forms/Application.h).
void SetHint(QWidget* control, const std::string& hint);

// The width in `font`, in whole pixels, of the widest text of a number of
// 15 significant digits with its sign, point and exponent, in fixed or
// scientific form.
int NumberTextWidth(const QFont& font);

// A top-level window.
class Form : public QWidget {
  Q_OBJECT
 public:
  explicit Form(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);

  // The window the others open over (the main window); null: the screen.
  static void SetMainWindow(QWidget* window);
  // Gives the focus to the first field of the window: the first edit, list
  // or other input control in the tab order that can take it; failing
  // that, the first control that can.
  void FocusFirstField();
  // Shows the window, raises it, gives it the focus and focuses its first
  // field; with `pages`, turns to page `page` first. Until the command
  // that opened it ends, it is the window that command's dialogs stand
  // over (OpenedByCommand).
  void Open();
  void Open(class PageControl* pages, int page);

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  // Outer size as the program sets it (the window's own area), never below
  // the least size its layout allows.
  int Width() const { return width(); }
  int Height() const { return height(); }
  void SetWidth(int width);
  void SetHeight(int height);
  // A window centred on the screen opens in the middle of the work area
  // each time it is shown, not over the main window.
  void SetCentredOnScreen(bool centred) { centredOnScreen_ = centred; }

 signals:
  void Shown();
  void Hidden();

 protected:
  void setVisible(bool visible) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool placed_ = false;
  bool centredOnScreen_ = false;
};

// The window the running command opened last (Form::Open), while it is
// shown; nullptr when the command opened none. The window system makes an
// opened window active only once the program waits for events again, so
// until then the active window is still the one the command came from,
// and a box the command raises would stand over that one and take it to
// the front. The command has ended when the event loop it runs in waits
// for events.
QWidget* OpenedByCommand();

// Enter in a window: clicks its focused button, or else its visible enabled
// default button (on a page control, the one of the shown page). False when
// there is neither.
bool ClickDefaultButton(QWidget* window);

// Enter in the field clicks `button` in place of the window's default
// button (a field whose own command applies what was typed there).
void EnterClicks(QLineEdit* field, QPushButton* button);

// A control that several windows disable while they are shown (the main
// window's element type): disabled while at least one holder holds it,
// enabled again only when the last holder lets go.
void HoldDisabled(QWidget* control, const QObject* holder, bool hold);

// Where a window goes in a work area: `size` (its own area) shrunk so that
// it fits with its frame, and `position` (the top-left of its frame) moved
// so that the whole frame lies inside; centred over `over` first when it is
// given.
struct Placement {
  QSize size;
  QPoint position;
};
Placement PlaceInArea(const QRect& area, const QMargins& frame, QSize size, QPoint position,
                      const QRect* over);

// The room a usual frame and title bar take around a window's own area
// (which is what the geometry of a widget gives), for as long as the
// window system has not said what its frame takes.
QMargins UsualFrame();

// Shrinks a top-level window that is larger than the screen's work area and
// moves it inside, frame and title bar included; with `centre`, centred
// over the main window (when it is shown) or the work area first; with
// `overScreen` too, centred over the work area whatever is shown.
void PlaceOnScreen(QWidget* window, bool centre, bool overScreen = false);

class Label : public QLabel {
  Q_OBJECT
 public:
  explicit Label(const std::string& caption, Place where = {});
  // A label at pixel position (left, top) of `parent`, sized to its caption
  // as soon as it exists and shown with its parent.
  Label(const std::string& caption, QWidget* parent, int left, int top);
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  void SetFontColor(std::int32_t color);
};

class GroupBox : public QGroupBox {
  Q_OBJECT
 public:
  explicit GroupBox(const std::string& caption, Place where = {});
};

// A push button. The default button of a window (setDefault) is clicked by
// Enter, its cancel button by Esc (forms::Form).
class Button : public QPushButton {
  Q_OBJECT
 public:
  explicit Button(const std::string& caption, Place where = {}, const std::string& hint = {});
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool cancel) { cancel_ = cancel; }

 private:
  bool cancel_ = false;
};

// A key of a keypad (a calculator's digits, operators and functions): a
// button as wide as its caption needs with the style's margins, without
// the least width of command buttons, so that many keys fit side by side.
class KeyButton : public Button {
  Q_OBJECT
 public:
  explicit KeyButton(const std::string& caption, Place where = {}, const std::string& hint = {});
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
};

class CheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit CheckBox(const std::string& caption, Place where = {}, const std::string& hint = {});
  bool Checked() const { return isChecked(); }
  // Runs Click when the state changes.
  void SetChecked(bool checked) { setChecked(checked); }

 signals:
  void Click();
};

// The text in lines no wider than `width` pixels of the font, each broken
// after its last blank that allows, or else where the width ends: joined
// again, the lines give the text.
QString BreakIntoLines(const QString& text, const QFont& font, int width);

// A one-line edit. Change follows every change of the text, typed or set;
// setting the text it already has is no change. Click follows a click of
// the mouse (released over the edit), DoubleClick a double click. An edit
// too narrow for its whole text has that text as its tool tip, in lines
// no wider than half the screen (BreakIntoLines); otherwise its hint.
class Edit : public QLineEdit {
  Q_OBJECT
 public:
  explicit Edit(const std::string& text = {}, Place where = {}, const std::string& hint = {});
  std::string Text() const;
  // A text set by the program is shown from its first character, unless
  // the edit has the focus (the user types there, after the text).
  void SetText(const std::string& text);
  std::int32_t Color() const { return color_; }
  // The background colour.
  void SetColor(std::int32_t color);
  // A fixed width for `digits` digits of the edit's font, so that a larger
  // font widens the edit too.
  void SetDigitWidth(int digits);
  // At least as wide as a number of 15 digits needs (NumberTextWidth) in
  // the edit's font.
  void SetNumberWidth();
  // The width that shows `text` whole in the edit's font: the text's and
  // what the frame and margins take.
  int WidthFor(const QString& text) const;
  // Whether the edit is wide enough to show its whole text at once.
  bool ShowsWholeText() const;

 signals:
  void Change();
  void Click();
  void DoubleClick();

 protected:
  bool event(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  std::int32_t color_;
};

// A multi-line text.
class Memo : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit Memo(Place where = {});
  std::string Text() const;
  void SetText(const std::string& text);
  std::vector<std::string> Lines() const;
  // The lines joined by line breaks (no final line break).
  void SetLines(const std::vector<std::string>& lines);
  int LineCount() const { return static_cast<int>(Lines().size()); }
  // Adds a line after the last one.
  void AddLine(const std::string& line);
  void Clear() { clear(); }
  void SetFontColor(std::int32_t color);
};

// Click follows every change of the chosen line (by the user or by code).
class ListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit ListBox(Place where = {}, const std::string& hint = {});
  int Count() const { return count(); }
  std::string Item(int index) const;
  void SetItem(int index, const std::string& text);
  std::vector<std::string> Items() const;
  void SetItems(const std::vector<std::string>& items);
  void AddItem(const std::string& text);
  void Clear() { clear(); }
  int ItemIndex() const { return currentRow(); }
  void SetItemIndex(int index);

 signals:
  void Click();
  void DoubleClick();

 protected:
  // Taking the focus chooses no line: a list without a chosen line keeps
  // index -1 until the user chooses one.
  void focusInEvent(QFocusEvent* event) override;
};

class ComboBox : public QComboBox {
  Q_OBJECT
 public:
  // An editable combo box has a text of its own; the other kind shows the
  // chosen item. Change follows every change of that text, once, whether
  // typed, chosen from the list or set. Select follows every choice from
  // the list, also of the item already chosen. Confirm follows the text of
  // an editable one confirmed, once after each change: Enter pressed or the
  // focus gone elsewhere.
  // Enter never adds the typed text to the items.
  explicit ComboBox(bool editable = false, Place where = {}, const std::string& hint = {});
  int Count() const { return count(); }
  std::string Item(int index) const;
  std::vector<std::string> Items() const;
  void SetItems(const std::vector<std::string>& items);
  void AddItem(const std::string& text);
  void Clear() { clear(); }
  int ItemIndex() const { return currentIndex(); }
  void SetItemIndex(int index);
  std::string Text() const;
  void SetText(const std::string& text);

 signals:
  void Change();
  void Select();
  void Confirm();

 private:
  bool confirmed_ = false;  // the text is confirmed since its last change
};

// A framed group of radio buttons, in one column unless set otherwise.
class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroup(const std::string& caption, const std::vector<std::string>& items,
             Place where = {}, const std::string& hint = {});
  int Count() const { return static_cast<int>(buttons_.size()); }
  std::string Item(int index) const;
  // -1 when no item is chosen.
  int ItemIndex() const;
  void SetItemIndex(int index);
  // The items in `columns` columns side by side, filled column by column,
  // the columns close together at the left.
  void SetColumns(int columns);

 signals:
  // The user chose an item.
  void Click();

 private:
  QButtonGroup* group_;
  QGridLayout* grid_;
  std::vector<QRadioButton*> buttons_;
};

// A raised panel with a background colour and an optional caption.
class Panel : public QFrame {
  Q_OBJECT
 public:
  explicit Panel(Place where = {});
  std::int32_t Color() const { return color_; }
  void SetColor(std::int32_t color);
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  int Width() const { return width(); }
  int Height() const { return height(); }
  // Sizes a panel keeps also inside a layout.
  void SetWidth(int width) { setFixedWidth(width); }
  void SetHeight(int height) { setFixedHeight(height); }
  // Lays out the panel's controls: the layout fills the panel below its
  // caption (a panel already has a layout of its own for the caption, so
  // a layout must not be installed on it directly).
  void SetContentLayout(QLayout* layout);

 protected:
  // The raised edge on whole pixels of the screen, so that at a fractional
  // scale (120 dpi) no side of it falls outside what is painted.
  void paintEvent(QPaintEvent* event) override;

 private:
  std::int32_t color_;
  QLabel* caption_;
};

// One page of a page control. Shown and Hidden follow the page control
// turning to the page and away from it.
class TabSheet : public QWidget {
  Q_OBJECT
 public:
  explicit TabSheet(QWidget* parent = nullptr) : QWidget(parent) {}

 signals:
  void Shown();
  void Hidden();
};

// Where a page control shows its page captions: in a row above the pages,
// or in a column to their left (for many pages, whose captions would not
// fit in one row).
enum class CaptionSide { Top, Left };

// Every page caption is shown whole: there are no scroll arrows and no
// shortened captions.
class PageControl : public QTabWidget {
  Q_OBJECT
 public:
  explicit PageControl(Place where = {}, CaptionSide side = CaptionSide::Top);
  // Adds a page at the end.
  TabSheet* AddPage(const std::string& caption);
  int PageCount() const { return count(); }
  TabSheet* Page(int index) const;
  std::string PageCaption(int index) const;
  // -1 when there are no pages.
  int ActivePageIndex() const { return currentIndex(); }
  // An index outside 0 .. count-1 leaves the active page as it is.
  void SetActivePageIndex(int index);

 private:
  QWidget* activePage_ = nullptr;
};

}  // namespace forms
