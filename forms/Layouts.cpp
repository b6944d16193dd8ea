#include "forms/Layouts.h"

#include <QHBoxLayout>

namespace forms {

void AddButtonRow(QBoxLayout* layout, std::initializer_list<RowButton> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  bool first = true;
  for (const RowButton& entry : buttons) {
    auto* button = new Button(entry.caption);
    if (first) button->setDefault(true);
    first = false;
    row->addWidget(button);
    *entry.button = button;
  }
  layout->addLayout(row);
}

}  // namespace forms
