#pragma once
// The small dialog of the function-keys window that adds an unnamed
// constant or changes the chosen one (a description and a value text).
// The function-keys window sets its caption ("Добавить" or "Изменить"),
// AddMode and, for a change, the line it changes.
#include <string>

#include "forms/Controls.h"

class TForm20 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm20(QWidget* Owner = nullptr);

  forms::Label *Label1, *Label2;  // "Описание", "Значение"
  forms::Edit *Edit1, *Edit2;     // description, value
  forms::Button *Button1, *Button2;  // "OK", "Отмена"

  // Add a new constant (true) or change the line given by SetChangedLine.
  bool AddMode = true;

  // The line a change replaces, as it stood when the dialog was opened. The
  // dialog is not modal, so at ОК the line is looked up again: at the same
  // index when it still holds this description and value, otherwise the
  // first line that does.
  void SetChangedLine(int index, const std::string& description, const std::string& value);

  void Button1Click(QObject* Sender);
  void Button2Click(QObject* Sender);

 private:
  int changedIndex_ = -1;
  std::string changedDescription_;
  std::string changedValue_;
};

// The one dialog; set by the window set when it creates it.
extern TForm20* Form20;
