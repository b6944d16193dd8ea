/*
 * Builds a fixed bar of text-only buttons that announce pointer movement and a menu about to open.
 * Each handler emits its signal before calling the base class, so directly connected slots finish
 * first and can still prepare a shared menu.
 */
#include "forms/ToolBar.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "forms/Controls.h"

namespace forms {

ToolBar::ToolBar(Place where) : QToolBar(where.Parent()) {
  setMovable(false);
  setFloatable(false);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  where.Put(this);
}

ToolButton::ToolButton(const std::string& caption, ToolBar* bar, const std::string& hint,
                       QMenu* dropDown)
    : QToolButton(bar) {
  setText(ToQ(caption));
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Without tracking, Qt reports moves only while a mouse button is held.
  setMouseTracking(true);
  if (dropDown) {
    setMenu(dropDown);
    setPopupMode(QToolButton::InstantPopup);
  }
  if (!hint.empty()) SetHint(this, hint);
  if (bar) bar->addWidget(this);
}

std::string ToolButton::Caption() const { return ToStd(text()); }

void ToolButton::enterEvent(QEnterEvent* event) {
  emit MouseMove();
  QToolButton::enterEvent(event);
}

void ToolButton::mouseMoveEvent(QMouseEvent* event) {
  emit MouseMove();
  QToolButton::mouseMoveEvent(event);
}

// The menu opens inside the base handlers, so the button says so first.
void ToolButton::mousePressEvent(QMouseEvent* event) {
  if (menu() && event->button() == Qt::LeftButton) emit DropDown();
  QToolButton::mousePressEvent(event);
}

void ToolButton::keyPressEvent(QKeyEvent* event) {
  const bool opens = event->key() == Qt::Key_Space || event->key() == Qt::Key_Select;
  // Repeats from a held key are left out, so one press announces the menu once.
  if (menu() && opens && !event->isAutoRepeat()) emit DropDown();
  QToolButton::keyPressEvent(event);
}

}  // namespace forms
