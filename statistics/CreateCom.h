#pragma once
// The window "Генератор": asks for a new sample of a chosen distribution
// (a number of values, an interval, the distribution and its parameters)
// and hands the request to the random-variables page, which generates it
// from the window's fields (OnGenerate). It lives from start to exit and
// keeps its fields while hidden.
#include <functional>

#include "forms/Controls.h"

class TForm27 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm27(QWidget* Owner = nullptr);

  // ---- controls
  forms::Edit* Edit8;   // "Число элем."
  forms::Edit* Edit11;  // "Интервал: от"
  forms::Edit* Edit12;  // "до"
  // "Распределение": the nine distributions, the first chosen at start.
  forms::ComboBox* ComboBox5;
  // The normal distribution's mean (Edit1) and deviation (Edit2).
  forms::Panel* Panel1;
  forms::Edit *Edit1, *Edit2;
  // The parameter of the others: Label19 names it, Edit9 holds it (for
  // "Пользовательское" the density formula).
  forms::Panel* Panel2;
  forms::Label* Label19;
  forms::Edit* Edit9;
  forms::Button* Button131;  // "Создать совокупность", the default button
  forms::Button* Button2;    // "Очистить всё"
  forms::Button* Button1;    // "Закрыть"

  // The sample command of the random-variables page, given the chosen
  // distribution; set by the main window at its first show.
  std::function<void(int distribution)> OnGenerate;

  // ---- event handlers
  // The fields the chosen distribution needs are shown (also on show).
  void ComboBox5Change(QObject* Sender);
  // Runs OnGenerate; a failure is shown under "Ошибка при создании
  // совокупности".
  void Button131Click(QObject* Sender);
  void Button2Click(QObject* Sender);  // clears every field
  void Button1Click(QObject* Sender);  // hides the window

 private:
  void BuildControls();
};

// The one TForm27 window; set by the window set when it creates it.
extern TForm27* Form27;
