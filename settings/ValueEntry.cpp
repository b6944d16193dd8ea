/*
 * Nests a grid of caption, edits and labels beside a radio group in one horizontal row, appended
 * to the caller's layout. The widgets get no parent here; Qt's layouts assign one once installed
 * on a window.
 */
#include "settings/ValueEntry.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHBoxLayout>

#include "forms/Layouts.h"

ValueEntry BuildValueEntry(QBoxLayout* layout, const std::string& realItem,
                           const std::string& complexItem) {
  ValueEntry entry;
  auto* top = new QHBoxLayout;
  auto* grid = new QGridLayout;
  entry.Caption = new forms::Label("Новое значение");
  grid->addWidget(entry.Caption, 0, 1);
  entry.Value = new forms::Edit;
  entry.Value->SetNumberWidth();
  entry.Re = forms::AddRow(grid, 1, "Re", entry.Value);
  entry.Imaginary = new forms::Edit;
  entry.Imaginary->SetNumberWidth();
  entry.Im = forms::AddRow(grid, 2, "Im", entry.Imaginary);
  // The caption and the edits keep to the top beside the radio group.
  grid->setRowStretch(3, 1);
  top->addLayout(grid);
  // The group receives the row after the grid, hence its place on the right.
  entry.Type = new forms::RadioGroup("Тип", {realItem, complexItem}, top);
  entry.Type->SetItemIndex(0);
  layout->addLayout(top);
  return entry;
}
