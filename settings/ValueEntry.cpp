#include "settings/ValueEntry.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHBoxLayout>

ValueEntry BuildValueEntry(QBoxLayout* layout, const std::string& realItem,
                           const std::string& complexItem) {
  ValueEntry entry;
  auto* top = new QHBoxLayout;
  auto* grid = new QGridLayout;
  entry.Caption = new forms::Label("Новое значение");
  entry.Re = new forms::Label("Re");
  entry.Im = new forms::Label("Im");
  entry.Value = new forms::Edit;
  entry.Imaginary = new forms::Edit;
  entry.Value->setMinimumWidth(160);
  grid->addWidget(entry.Caption, 0, 1);
  grid->addWidget(entry.Re, 1, 0);
  grid->addWidget(entry.Value, 1, 1);
  grid->addWidget(entry.Im, 2, 0);
  grid->addWidget(entry.Imaginary, 2, 1);
  top->addLayout(grid);
  entry.Type = new forms::RadioGroup("Тип", {realItem, complexItem});
  entry.Type->SetItemIndex(0);
  top->addWidget(entry.Type);
  layout->addLayout(top);
  return entry;
}
