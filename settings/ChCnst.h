#pragma once
// The window "Изменение константы": replaces the value of one user constant.
#include <cstdint>

#include "forms/Controls.h"

class TForm6 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm6(QWidget* Owner = nullptr);

  // ---- controls
  forms::Edit *Edit1, *Edit2;  // value or real part, imaginary part
  // 1 "Новое значение", 2 "Re", 3 "Im"; "Re" and "Im" with Edit2.
  forms::Label *Label1, *Label2, *Label3;
  // "Тип": 0 "Вещественная", 1 "Комплексная".
  forms::RadioGroup* RadioGroup1;
  forms::Button *Button1, *Button2;  // "ОК", "Отмена"

  // ---- members
  // The constant being changed, from "Изменить" until the window hides.
  // "ОК" finds the constant again by its name, since the lists may have
  // changed meanwhile; ConstantIndex is where it was when opened.
  std::int32_t ConstantIndex = -1;
  char32_t ConstantName = 0;

  // ---- event handlers
  void Button1Click(QObject* Sender);  // store the change
  void Button2Click(QObject* Sender);  // cancel, and the window hidden
  void RadioGroup1Click(QObject* Sender);

 private:
  void BuildControls();
  // Edit2 and its labels shown exactly for a complex value.
  void ShowImaginaryPart(bool visible);
};

// The one constant change window; set by the window set when it creates it.
extern TForm6* Form6;
