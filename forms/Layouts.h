#pragma once
// Pieces of window layout that several windows build alike.
#include <initializer_list>
#include <string>

#include "forms/Controls.h"

class QBoxLayout;
class QGridLayout;

namespace forms {

// What a button of a button row does besides its click: Esc clicks the
// cancel button of a window.
enum class ButtonRole { Plain, Cancel };

// One button of a button row: its caption, the member that receives it and
// its role.
struct RowButton {
  std::string caption;
  Button** button;
  ButtonRole role = ButtonRole::Plain;
};

// The row of command buttons at the foot of a dialog ("OK", "Отмена", ...):
// right-aligned, one button per entry in the given order, the first being
// the default button (Enter). The row is added at the end of `layout`.
void AddButtonRow(QBoxLayout* layout, std::initializer_list<RowButton> buttons);

// Lists side by side whose row i shows one entry: they scroll together,
// and each shows a horizontal scroll bar exactly when one of them needs it,
// so that a long line in one list cannot shorten its view and shift its
// rows against the others'.
void ScrollTogether(std::initializer_list<ListBox*> lists);

// A caption and its field side by side in row `row` of a grid; returns the
// caption's label.
Label* AddRow(QGridLayout* grid, int row, const std::string& caption, QWidget* field);

}  // namespace forms
