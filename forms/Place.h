#pragma once
// Where a new control goes: into a parent widget, at the end of a layout
// (the layout's widget becomes its parent), or nowhere yet.
#include <cstddef>

#include <QLayout>
#include <QWidget>

namespace forms {

class Place {
 public:
  Place() = default;
  Place(std::nullptr_t) {}
  Place(QWidget* parent) : parent_(parent) {}
  Place(QLayout* layout) : layout_(layout) {}

  QWidget* Parent() const { return parent_; }
  // Adds the control to the layout, if one was given.
  void Put(QWidget* control) const {
    if (layout_) layout_->addWidget(control);
  }

 private:
  QWidget* parent_ = nullptr;
  QLayout* layout_ = nullptr;
};

}  // namespace forms
