#include "forms/Layouts.h"

#include <QGridLayout>
#include <QHBoxLayout>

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

Label* AddRow(QGridLayout* grid, int row, const std::string& caption, QWidget* field) {
  auto* label = new Label(caption);
  label->setBuddy(field);
  grid->addWidget(label, row, 0);
  grid->addWidget(field, row, 1);
  return label;
}

}  // namespace forms
