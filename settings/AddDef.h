#pragma once
// The window "Добавление объекта": adds a user function (page "Функции") or
// a named constant (page "Именованные константы").
#include "forms/Controls.h"

class TForm3 : public forms::Form {
  Q_OBJECT
 public:
  // Page indexes of PageControl1.
  static constexpr int FunctionsPage = 0;
  static constexpr int ConstantsPage = 1;

  explicit TForm3(QWidget* Owner = nullptr);

  // ---- controls
  forms::PageControl* PageControl1;
  forms::TabSheet *TabSheet1, *TabSheet2;
  // Functions page: 1 name, 2 derivative, 3 definition.
  // Constants page: 4 name, 5 value or real part, 6 imaginary part.
  forms::Edit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;
  // 1-3 the functions page's captions, 4 "Имя константы", 5 "Re", 6 "Im",
  // 7 "Значение": the caption of Edit5 for a real constant, in the place of
  // "Re".
  forms::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
  // "Тип константы": 0 "Вещественное число", 1 "Комплексное число".
  forms::RadioGroup* RadioGroup1;
  // Functions page: 1 "Добавить", 3 "Очистить", 2 "Отмена".
  // Constants page: 4 "Добавить", 5 "Очистить", 6 "Отмена".
  forms::Button *Button1, *Button2, *Button3, *Button4, *Button5, *Button6;

  // ---- event handlers
  void Button1Click(QObject* Sender);  // add a function
  void Button3Click(QObject* Sender);  // clear the functions page
  void Button4Click(QObject* Sender);  // add a constant
  void Button5Click(QObject* Sender);  // clear the constants page
  void Button6Click(QObject* Sender);  // cancel: empty every field and hide
  void FormHide(QObject* Sender);
  void RadioGroup1Click(QObject* Sender);

 private:
  void BuildFunctionsPage();
  void BuildConstantsPage();
};

// The one add window; set by the window set when it creates it.
extern TForm3* Form3;
