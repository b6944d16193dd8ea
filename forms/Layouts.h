#pragma once
// Pieces of window layout that several windows build alike.
#include <initializer_list>
#include <string>

#include "forms/Controls.h"

class QBoxLayout;

namespace forms {

// One button of a button row: its caption and the member that receives it.
struct RowButton {
  std::string caption;
  Button** button;
};

// The row of command buttons at the foot of a dialog ("OK", "Отмена", ...):
// right-aligned, one button per entry in the given order, the first being
// the default button. The row is added at the end of `layout`.
void AddButtonRow(QBoxLayout* layout, std::initializer_list<RowButton> buttons);

}  // namespace forms
