#pragma once
// Pieces of window layout that several windows build alike.
#include <initializer_list>
#include <string>

#include "forms/Controls.h"

class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;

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

// A caption over its field, close together, added at the end of `layout`
// (a field that does not grow in height keeps to the top); returns the
// caption's label.
Label* AddCaptioned(QBoxLayout* layout, const std::string& caption, QWidget* field);

// A row of controls added at the end of a column, a column added at the
// end of a row.
QHBoxLayout* NewRow(QBoxLayout* column);
QVBoxLayout* NewColumn(QBoxLayout* row);

// A framed group with a caption, and the column or the grid of its
// controls.
QVBoxLayout* GroupColumn(const std::string& caption, Place where);
QGridLayout* GroupGrid(const std::string& caption, Place where);

// The column of a page of a small window: narrow margins.
QVBoxLayout* NarrowPage(QWidget* page);

// The column of a page's controls inside a scrolling area that fills the
// page: the page scrolls when the window is smaller than it (a large font
// on a small screen); the window opens with the page whole where the
// screen allows.
QVBoxLayout* ScrollingPage(QWidget* page);

// An edit for a number of about `digits` digits (Edit::SetDigitWidth).
Edit* NumberEdit(const std::string& text, int digits, Place where);

// A control that keeps its place in the layout while hidden, so that what
// stands around it does not move when it is shown.
void KeepPlaceWhenHidden(QWidget* control);

// The least size of a window: `least`, or what its layout needs where that
// is more (a larger font).
void SetLeastSize(QWidget* window, QSize least);

}  // namespace forms
