#include "forms/Layouts.h"

#include <vector>

#include <QGridLayout>
#include <QHBoxLayout>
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

}  // namespace forms
