#pragma once
// The entry of a real or complex value shared by the change windows of a
// constant and of a parameter: "Новое значение" over the value (or real
// part) edit, the imaginary part's edit below it, "Re" and "Im" to their
// left, and the radio group "Тип" (0 real, 1 complex) to the right.
#include <string>

#include "forms/Controls.h"

class QBoxLayout;

struct ValueEntry {
  forms::Label *Caption, *Re, *Im;
  forms::Edit *Value, *Imaginary;
  forms::RadioGroup* Type;
};

// Builds the entry in a row added at the end of `layout`: both edits wide
// enough for a number of 15 digits, the real item chosen.
ValueEntry BuildValueEntry(QBoxLayout* layout, const std::string& realItem,
                           const std::string& complexItem);

// Builds the entry into a change window's members: Label1 "Новое значение",
// Label2 "Re", Label3 "Im", Edit1 the value, Edit2 the imaginary part,
// RadioGroup1 "Тип".
template <class Window>
void AddValueEntry(Window& window, QBoxLayout* layout, const std::string& realItem,
                   const std::string& complexItem) {
  const ValueEntry entry = BuildValueEntry(layout, realItem, complexItem);
  window.Label1 = entry.Caption;
  window.Label2 = entry.Re;
  window.Label3 = entry.Im;
  window.Edit1 = entry.Value;
  window.Edit2 = entry.Imaginary;
  window.RadioGroup1 = entry.Type;
}
