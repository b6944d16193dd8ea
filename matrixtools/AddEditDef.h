#pragma once
// The dialog that adds a formula to the library of element-definition
// formulas (TForm11) or replaces one line of it; its caption, "Добавить" or
// "Редактировать", is set each time it opens. It stays on top of the other
// windows and is not modal: the library may change while it is open, so
// an edit remembers the line it was opened on and finds it again at "OK".
#include <string>

#include "forms/Controls.h"

class TForm10 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm10(QWidget* Owner = nullptr);

  // ---- controls
  forms::Edit* Edit1;      // the formula
  forms::Button* Button1;  // "OK", the default button
  forms::Button* Button2;  // "Отмена"

  // ---- members
  int EditMode = 0;  // 0 add, 1 replace the edited line
  // The line an edit was opened on: its index and text then.
  int EditedIndex = -1;
  std::string EditedText;

  // ---- event handlers
  // Accepts the text: refused when the file cannot hold it or the list
  // has it already; else it replaces the edited line (added when that line
  // is gone) or is added at its sorted place, and the dialog hides.
  void Button1Click(QObject* Sender);
  void Button2Click(QObject* Sender);  // hides the dialog

  // Opens the dialog to add `text`, or to replace line `index` of the
  // library, which holds `text`.
  void OpenToAdd(const std::string& text);
  void OpenToEdit(int index, const std::string& text);
};

// The one TForm10 window; set by the window set when it creates it.
extern TForm10* Form10;
