#pragma once
// Binding a control's event to its window's handler, one line each:
//
//   forms::OnClick(Button1, this, &TForm2::Button1Click);
//   forms::OnChange(Edit5, this, &TForm1::Edit5Change);
//   forms::OnShow(this, &TForm4::FormShow);
//
// A handler is a member function of the window taking the sender, the
// control whose event it is (the window itself for show and hide).
#include <QAction>
#include <QMenu>
#include <QObject>

#include "forms/Controls.h"
#include "forms/Glyphs.h"
#include "forms/LargeMemo.h"
#include "forms/StringGrid.h"
#include "forms/ToolBar.h"

namespace forms {

template <class Window>
using Handler = void (Window::*)(QObject* Sender);

namespace detail {

template <class Control, class Signal, class Window>
void Connect(Control* control, Signal signal, Window* window, Handler<Window> handler) {
  QObject::connect(control, signal, window,
                   [control, window, handler] { (window->*handler)(control); });
}

}  // namespace detail

// Clicks: a button, picture button or tool button pressed, a check box
// changed, a radio item chosen, a list line chosen, a menu item chosen, a
// grid cell clicked, an edit clicked.
template <class W> void OnClick(Button* c, W* w, Handler<W> h) { detail::Connect(c, &QPushButton::clicked, w, h); }
template <class W> void OnClick(SpeedButton* c, W* w, Handler<W> h) { detail::Connect(c, &QToolButton::clicked, w, h); }
template <class W> void OnClick(CheckBox* c, W* w, Handler<W> h) { detail::Connect(c, &CheckBox::Click, w, h); }
template <class W> void OnClick(RadioGroup* c, W* w, Handler<W> h) { detail::Connect(c, &RadioGroup::Click, w, h); }
template <class W> void OnClick(ListBox* c, W* w, Handler<W> h) { detail::Connect(c, &ListBox::Click, w, h); }
template <class W> void OnClick(QAction* c, W* w, Handler<W> h) { detail::Connect(c, &QAction::triggered, w, h); }
template <class W> void OnClick(StringGrid* c, W* w, Handler<W> h) { detail::Connect(c, &StringGrid::Click, w, h); }
template <class W> void OnClick(ToolButton* c, W* w, Handler<W> h) { detail::Connect(c, &QToolButton::clicked, w, h); }
template <class W> void OnClick(Edit* c, W* w, Handler<W> h) { detail::Connect(c, &Edit::Click, w, h); }

template <class W> void OnDoubleClick(Edit* c, W* w, Handler<W> h) { detail::Connect(c, &Edit::DoubleClick, w, h); }
template <class W> void OnDoubleClick(ListBox* c, W* w, Handler<W> h) { detail::Connect(c, &ListBox::DoubleClick, w, h); }
template <class W> void OnDoubleClick(StringGrid* c, W* w, Handler<W> h) { detail::Connect(c, &StringGrid::DoubleClick, w, h); }

// Changes of a text, typed or set.
template <class W> void OnChange(Memo* c, W* w, Handler<W> h) { detail::Connect(c, &QPlainTextEdit::textChanged, w, h); }
template <class W> void OnChange(LargeMemo* c, W* w, Handler<W> h) { detail::Connect(c, &LargeMemo::Change, w, h); }
template <class W> void OnChange(Edit* c, W* w, Handler<W> h) { detail::Connect(c, &Edit::Change, w, h); }
template <class W> void OnChange(ComboBox* c, W* w, Handler<W> h) { detail::Connect(c, &ComboBox::Change, w, h); }

// A combo box's item chosen from its list (also the one already chosen);
// its typed text confirmed by Enter or by leaving it.
template <class W> void OnSelect(ComboBox* c, W* w, Handler<W> h) { detail::Connect(c, &ComboBox::Select, w, h); }
template <class W> void OnConfirm(ComboBox* c, W* w, Handler<W> h) { detail::Connect(c, &ComboBox::Confirm, w, h); }

// A tool button hovered by the mouse; its menu about to open from it.
template <class W> void OnMouseMove(ToolButton* c, W* w, Handler<W> h) { detail::Connect(c, &ToolButton::MouseMove, w, h); }
template <class W> void OnDropDown(ToolButton* c, W* w, Handler<W> h) { detail::Connect(c, &ToolButton::DropDown, w, h); }

// The current cell of a grid moved to (col, row).
template <class W>
void OnSelectCell(StringGrid* c, W* w, void (W::*h)(QObject* Sender, int col, int row)) {
  QObject::connect(c, &StringGrid::CellChanged, w, [c, w, h](int col, int row) { (w->*h)(c, col, row); });
}

// A menu about to open.
template <class W> void OnPopup(QMenu* c, W* w, Handler<W> h) { detail::Connect(c, &QMenu::aboutToShow, w, h); }

// A window shown after being hidden, hidden after being shown.
template <class W> void OnShow(Form* f, W* w, Handler<W> h) { detail::Connect(f, &Form::Shown, w, h); }
template <class W> void OnHide(Form* f, W* w, Handler<W> h) { detail::Connect(f, &Form::Hidden, w, h); }
// A page turned to and turned away from.
template <class W> void OnShow(TabSheet* p, W* w, Handler<W> h) { detail::Connect(p, &TabSheet::Shown, w, h); }
template <class W> void OnHide(TabSheet* p, W* w, Handler<W> h) { detail::Connect(p, &TabSheet::Hidden, w, h); }

}  // namespace forms
