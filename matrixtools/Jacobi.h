#pragma once
// The window "Якобиан": forms, symbolically, the Jacobi matrix of a
// coordinate transformation and its determinant. The user lists n
// variables (one character a line) and n functions of them (one expression
// a line); row i of the matrix holds the derivatives of function i by the
// variables in order. The matrix goes to the result viewer; "Якобиан"
// also writes the determinant into the window's own field.
#include <cstdint>
#include <vector>

#include "engine/Formula.h"
#include "forms/Controls.h"

class TForm29 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm29(QWidget* Owner = nullptr);

  // ---- controls
  forms::Memo* Memo2;      // "Переменные": one variable a line
  forms::Memo* Memo1;      // "Функции преобразования": one function a line
  forms::Edit* Edit1;      // "Якобиан": the determinant's text
  forms::Button* Button1;  // "Матрица Якоби"
  forms::Button* Button2;  // "Якобиан", the default button

  // The least size of the window.
  static constexpr int LeastWidth = 366;
  static constexpr int LeastHeight = 264;

  // ---- members, rebuilt by every command and emptied at its end
  std::vector<char32_t> Variables;  // in order
  std::vector<Formula> Equations;   // the translated functions, in order
  std::int32_t VariableCount = 0;
  std::int32_t EquationCount = 0;

  // The matrix into the viewer, which is then shown; with mode 1 also its
  // determinant into Edit1. Derivatives and, by the settings, the
  // determinant and the cells shown are simplified; a derivative whose
  // simplification fails stays as it is. Failures pass on as AException
  // (computing faults as "Ошибка в вычислениях") or as a standard
  // exception; the viewer changes only when everything shown is built.
  void BuildJacobi(int mode);

  // ---- event handlers
  void Button1Click(QObject* Sender);  // the matrix
  void Button2Click(QObject* Sender);  // the matrix and the determinant
};

// The one TForm29 window; set by the window set when it creates it.
extern TForm29* Form29;
