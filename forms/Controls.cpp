#include "forms/Controls.h"

#include <QButtonGroup>
#include <QHideEvent>
#include <QPalette>
#include <QRadioButton>
#include <QShowEvent>
#include <QTextBlock>
#include <QVBoxLayout>

#include "forms/Colors.h"

namespace forms {

QString ToQ(const std::string& text) { return QString::fromStdString(text); }
std::string ToStd(const QString& text) { return text.toStdString(); }

void SetHint(QWidget* control, const std::string& hint) {
  control->setStatusTip(ToQ(hint));
  control->setToolTip(ToQ(hint));
}

// ---------------------------------------------------------------- Form

Form::Form(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags | Qt::Window) {}

std::string Form::Caption() const { return ToStd(windowTitle()); }
void Form::SetCaption(const std::string& caption) { setWindowTitle(ToQ(caption)); }
void Form::SetWidth(int width) { resize(width, height()); }
void Form::SetHeight(int height) { resize(width(), height); }

// Spontaneous show and hide events come from the window system when a
// window is restored or minimised; only the others change visibility.
void Form::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) emit Shown();
}

void Form::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) emit Hidden();
}

// ---------------------------------------------------------------- simple controls

Label::Label(const std::string& caption, QWidget* parent) : QLabel(ToQ(caption), parent) {}
std::string Label::Caption() const { return ToStd(text()); }
void Label::SetCaption(const std::string& caption) { setText(ToQ(caption)); }

GroupBox::GroupBox(const std::string& caption, QWidget* parent) : QGroupBox(ToQ(caption), parent) {}

Button::Button(const std::string& caption, QWidget* parent) : QPushButton(ToQ(caption), parent) {
  setAutoDefault(false);
}
std::string Button::Caption() const { return ToStd(text()); }
void Button::SetCaption(const std::string& caption) { setText(ToQ(caption)); }

CheckBox::CheckBox(const std::string& caption, QWidget* parent) : QCheckBox(ToQ(caption), parent) {
  // toggled is emitted for every change of state, by the user or by code.
  connect(this, &QCheckBox::toggled, this, [this] { emit Click(); });
}

// ---------------------------------------------------------------- Edit

Edit::Edit(const std::string& text, QWidget* parent) : QLineEdit(ToQ(text), parent), color_(ColorWindow) {}

std::string Edit::Text() const { return ToStd(text()); }
void Edit::SetText(const std::string& text) { setText(ToQ(text)); }

void Edit::SetColor(std::int32_t color) {
  color_ = color;
  QPalette p = palette();
  p.setColor(QPalette::Base, ToQColor(color));
  setPalette(p);
}

// ---------------------------------------------------------------- Memo

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {}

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

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
  connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit DoubleClick(); });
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

void ListBox::SetItemIndex(int index) {
  setCurrentRow(index >= 0 && index < count() ? index : -1);
}

// ---------------------------------------------------------------- ComboBox

ComboBox::ComboBox(bool editable, QWidget* parent) : QComboBox(parent) { setEditable(editable); }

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
                       QWidget* parent)
    : QGroupBox(ToQ(caption), parent), group_(new QButtonGroup(this)) {
  auto* layout = new QVBoxLayout(this);
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(ToQ(items[i]), this);
    group_->addButton(button, static_cast<int>(i));
    layout->addWidget(button);
    buttons_.push_back(button);
  }
  connect(group_, &QButtonGroup::idClicked, this, [this] { emit Click(); });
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

Panel::Panel(QWidget* parent) : QFrame(parent), color_(ColorButtonFace), caption_(new QLabel(this)) {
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

// ---------------------------------------------------------------- PageControl

PageControl::PageControl(QWidget* parent) : QTabWidget(parent) {}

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
