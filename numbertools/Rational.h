#pragma once
// The window "Обыкновенные дроби": a calculator for common fractions. The
// four operations on A/B and C/D into R, a decimal X into R and back, the
// mixed-number form of R, reduction of R, and a periodic decimal into R. A
// failure shows the red label "Ошибка" and leaves the fields as they were.
#include "forms/Controls.h"

class TForm23 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm23(QWidget* Owner = nullptr);

  // ---- controls
  forms::Edit *Edit1, *Edit2;    // A, B
  forms::Edit *Edit4, *Edit3;    // C, D
  forms::Edit *Edit5, *Edit6;    // R: numerator, denominator
  forms::Edit* Edit7;            // X; the calculator puts its value here
  forms::Edit *Edit10, *Edit11;  // whole part and period of a periodic decimal
  forms::Label* Label14;         // "Ошибка"
  forms::Button *Button1, *Button2, *Button3, *Button4;  // + - * / into R
  forms::Button *Button5, *Button8, *Button10;           // X --> R, R --> X, mixed
  forms::Button *Button6, *Button7, *Button9;            // R --> A/B, R --> C/D, reduce
  forms::Button *Button14, *Button11;                    // periodic, clear all

  // ---- event handlers
  void Button1Click(QObject* Sender);
  void Button2Click(QObject* Sender);
  void Button3Click(QObject* Sender);
  void Button4Click(QObject* Sender);
  void Button5Click(QObject* Sender);
  void Button6Click(QObject* Sender);
  void Button7Click(QObject* Sender);
  void Button8Click(QObject* Sender);
  void Button9Click(QObject* Sender);
  void Button10Click(QObject* Sender);
  void Button11Click(QObject* Sender);
  void Button14Click(QObject* Sender);

 private:
  void BuildControls();
  // R := A/B op C/D; op 0 add, 1 subtract, 2 multiply, 3 divide.
  void Calculate(int operation);
};

// The one TForm23 window; set by the window set when it creates it.
extern TForm23* Form23;
