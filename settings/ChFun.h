#pragma once
// The window "Изменение функции": replaces the derivative template and the
// definition of one user function.
#include <cstdint>
#include <string>

#include "forms/Controls.h"

class TForm5 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm5(QWidget* Owner = nullptr);

  // ---- controls
  forms::Edit *Edit1, *Edit2;  // derivative, definition
  forms::Label *Label1, *Label2;
  forms::Button *Button1, *Button2;  // "OK", "Отмена"

  // ---- members
  // The function being changed, from "Изменить" until the window hides.
  // "OK" finds the function again by its name, since the lists may have
  // changed meanwhile; FunctionIndex is where it was when opened.
  std::string FunctionName;
  std::int32_t FunctionIndex = -1;

  // ---- event handlers
  void Button1Click(QObject* Sender);  // store the change
  void Button2Click(QObject* Sender);  // cancel: hide
  void FormHide(QObject* Sender);

 private:
  void BuildControls();
};

// The one function change window; set by the window set when it creates it.
extern TForm5* Form5;
