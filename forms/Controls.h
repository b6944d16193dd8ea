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

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

namespace forms {

QString ToQ(const std::string& text);
std::string ToStd(const QString& text);

// The hint of a control: the application relays it when the mouse is over
// the control (forms/Application.h).
void SetHint(QWidget* control, const std::string& hint);

// A top-level window.
class Form : public QWidget {
  Q_OBJECT
 public:
  explicit Form(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  // Outer size as the program sets it (the window's own area).
  int Width() const { return width(); }
  int Height() const { return height(); }
  void SetWidth(int width);
  void SetHeight(int height);

 signals:
  void Shown();
  void Hidden();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

class Label : public QLabel {
  Q_OBJECT
 public:
  explicit Label(const std::string& caption, QWidget* parent = nullptr);
  std::string Caption() const;
  void SetCaption(const std::string& caption);
};

class GroupBox : public QGroupBox {
  Q_OBJECT
 public:
  explicit GroupBox(const std::string& caption, QWidget* parent = nullptr);
};

// A push button; its click is QPushButton::clicked.
class Button : public QPushButton {
  Q_OBJECT
 public:
  explicit Button(const std::string& caption, QWidget* parent = nullptr);
  std::string Caption() const;
  void SetCaption(const std::string& caption);
};

class CheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit CheckBox(const std::string& caption, QWidget* parent = nullptr);
  bool Checked() const { return isChecked(); }
  // Runs Click when the state changes.
  void SetChecked(bool checked) { setChecked(checked); }

 signals:
  void Click();
};

// A one-line edit.
class Edit : public QLineEdit {
  Q_OBJECT
 public:
  explicit Edit(const std::string& text = {}, QWidget* parent = nullptr);
  std::string Text() const;
  void SetText(const std::string& text);
  std::int32_t Color() const { return color_; }
  // The background colour.
  void SetColor(std::int32_t color);

 private:
  std::int32_t color_;
};

// A multi-line text.
class Memo : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit Memo(QWidget* parent = nullptr);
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

class ListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit ListBox(QWidget* parent = nullptr);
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
  void DoubleClick();
};

class ComboBox : public QComboBox {
  Q_OBJECT
 public:
  // An editable combo box has a text of its own; the other kind shows the
  // chosen item.
  explicit ComboBox(bool editable = false, QWidget* parent = nullptr);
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
};

// A framed group of radio buttons, one column.
class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroup(const std::string& caption, const std::vector<std::string>& items,
             QWidget* parent = nullptr);
  int Count() const { return static_cast<int>(buttons_.size()); }
  std::string Item(int index) const;
  // -1 when no item is chosen.
  int ItemIndex() const;
  void SetItemIndex(int index);

 signals:
  // The user chose an item.
  void Click();

 private:
  QButtonGroup* group_;
  std::vector<QRadioButton*> buttons_;
};

// A raised panel with a background colour and an optional caption.
class Panel : public QFrame {
  Q_OBJECT
 public:
  explicit Panel(QWidget* parent = nullptr);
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

 private:
  std::int32_t color_;
  QLabel* caption_;
};

// One page of a page control.
class TabSheet : public QWidget {
  Q_OBJECT
 public:
  explicit TabSheet(QWidget* parent = nullptr) : QWidget(parent) {}
};

class PageControl : public QTabWidget {
  Q_OBJECT
 public:
  explicit PageControl(QWidget* parent = nullptr);
  // Adds a page at the end.
  TabSheet* AddPage(const std::string& caption);
  int PageCount() const { return count(); }
  TabSheet* Page(int index) const;
  std::string PageCaption(int index) const;
  // -1 when there are no pages.
  int ActivePageIndex() const { return currentIndex(); }
  // An index outside 0 .. count-1 leaves the active page as it is.
  void SetActivePageIndex(int index);
};

}  // namespace forms
