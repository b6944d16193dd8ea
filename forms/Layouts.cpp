/*
 * Builds the common pieces of a Qt window. The row, column, group and page helpers put a new
 * layout on its widget or into the given layout and hand it back for the caller to fill. The
 * caption helpers return the label, already tied to its field as its buddy. ScrollTogether instead
 * links existing lists by signal connections that stay after the call, and the last helpers adjust
 * one control or window.
 */
#include "forms/Layouts.h"

#include <vector>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QPointer>
#include <QScrollBar>

namespace forms {

void AddButtonRow(QBoxLayout* layout, std::initializer_list<RowButton> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  bool first = true;
  for (const RowButton& entry : buttons) {
    auto* button = new Button(entry.caption, row);
    button->setDefault(first);
    button->SetCancel(entry.role == ButtonRole::Cancel);
    first = false;
    *entry.button = button;
  }
  layout->addLayout(row);
}

void ScrollTogether(std::initializer_list<ListBox*> lists) {
  // The lambda below outlives this call and keeps its own copy of these guarded pointers. A list
  // destroyed before the others reads as null there, where a plain pointer would dangle.
  const std::vector<QPointer<ListBox>> group(lists.begin(), lists.end());
  // A list shows its horizontal bar as needed, and every list shows it once
  // one of them needs it. A horizontal bar takes height, not width, so the
  // choice settles at once.
  auto level = [group] {
    bool wide = false;
    for (const QPointer<ListBox>& list : group) {
      if (!list) return;  // the window is going
      wide = wide || list->horizontalScrollBar()->maximum() > 0;
    }
    for (const QPointer<ListBox>& list : group)
      list->setHorizontalScrollBarPolicy(wide ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
  };
  for (ListBox* list : lists) {
    QObject::connect(list->horizontalScrollBar(), &QScrollBar::rangeChanged, list, level);
    // Each pair is linked both ways. The echo ends by itself, since a scroll bar signals only a
    // changed value: A at 7 sets B to 7, B sets A to 7, and nothing more is emitted.
    for (ListBox* other : lists) {
      if (other != list)
        QObject::connect(list->verticalScrollBar(), &QScrollBar::valueChanged,
                         other->verticalScrollBar(), &QScrollBar::setValue);
    }
  }
  level();
}

Label* AddRow(QGridLayout* grid, int row, const std::string& caption, QWidget* field) {
  auto* label = new Label(caption);
  label->setBuddy(field);
  grid->addWidget(label, row, 0);
  grid->addWidget(field, row, 1);
  return label;
}

Label* AddCaptioned(QBoxLayout* layout, const std::string& caption, QWidget* field) {
  auto* column = new QVBoxLayout;
  column->setSpacing(2);
  auto* label = new Label(caption, column);
  column->addWidget(field);
  label->setBuddy(field);
  // Expanding policies carry ExpandFlag and take the spare height. Fixed and Preferred do not, so
  // a stretch takes it and the caption stays close to its field.
  if (!(field->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag)) column->addStretch();
  layout->addLayout(column);
  return label;
}

QHBoxLayout* NewRow(QBoxLayout* column) {
  auto* row = new QHBoxLayout;
  column->addLayout(row);
  return row;
}

QVBoxLayout* NewColumn(QBoxLayout* row) {
  auto* column = new QVBoxLayout;
  row->addLayout(column);
  return column;
}

QVBoxLayout* GroupColumn(const std::string& caption, Place where) {
  return new QVBoxLayout(new GroupBox(caption, where));
}

QGridLayout* GroupGrid(const std::string& caption, Place where) {
  return new QGridLayout(new GroupBox(caption, where));
}

QVBoxLayout* NarrowPage(QWidget* page) {
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(4, 4, 4, 4);
  return column;
}

namespace {

// Its hint is the whole page it holds.
class PageArea : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  // Needs setWidget to have run. QScrollArea's own hint is capped, so a large page would open
  // already scrolled.
  QSize sizeHint() const override { return widget()->sizeHint(); }
};

}  // namespace

QVBoxLayout* ScrollingPage(QWidget* page) {
  auto* area = new PageArea(page);
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  auto* content = new QWidget;
  // Never squeezed below what it asks for: the area scrolls instead.
  content->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
  // QScrollArea expects the content to have its layout before setWidget.
  auto* column = new QVBoxLayout(content);
  area->setWidget(content);
  auto* fill = new QVBoxLayout(page);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(area);
  return column;
}

Edit* NumberEdit(const std::string& text, int digits, Place where) {
  auto* edit = new Edit(text, where);
  edit->SetDigitWidth(digits);
  return edit;
}

void KeepPlaceWhenHidden(QWidget* control) {
  QSizePolicy policy = control->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  control->setSizePolicy(policy);
}

void SetLeastSize(QWidget* window, QSize least) {
  // Each dimension takes the larger value: a hint of 300 x 180 and a least of 240 x 200 give 300 x
  // 200.
  window->setMinimumSize(window->minimumSizeHint().expandedTo(least));
}

}  // namespace forms
