#pragma once
// A tool bar of tool buttons. A tool button is plain (it clicks) or drops
// down a menu, which several buttons may share (its items made at run
// time); it says when the mouse moves over it and when its menu is about
// to open from it, so that the menu's command knows which button it came
// from.
#include <string>

#include <QToolBar>
#include <QToolButton>

#include "forms/Place.h"

class QMenu;

namespace forms {

class ToolBar : public QToolBar {
  Q_OBJECT
 public:
  explicit ToolBar(Place where = {});
};

class ToolButton : public QToolButton {
  Q_OBJECT
 public:
  // A button at the end of the bar; with `dropDown`, a press (mouse, touch
  // or the space key) opens that menu below it.
  ToolButton(const std::string& caption, ToolBar* bar, const std::string& hint = {},
             QMenu* dropDown = nullptr);
  std::string Caption() const;

 signals:
  // The mouse entered the button or moved over it.
  void MouseMove();
  // The button's menu is about to open from this button.
  void DropDown();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace forms
