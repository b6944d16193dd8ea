#pragma once
// The window "Редактирование конвертера": edits the quantity converter's
// tables (sections, their units and coefficients) and sorts them. It holds
// no tables of its own: every command checks the selection and the typed
// fields and calls an operation of the converter window (TForm21).
#include "forms/Controls.h"

class TForm22 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm22(QWidget* Owner = nullptr);

  // ---- controls
  // 1 the sections (the converter shows this list too), 2 the units of the
  // chosen section, 3 their coefficients.
  forms::ListBox *ListBox1, *ListBox2, *ListBox3;
  // 1-3 the lists' captions, 4 "Имя", 5 "Значение".
  forms::Label *Label1, *Label2, *Label3, *Label4, *Label5;
  forms::Edit *Edit1, *Edit2;  // name, coefficient
  // 1 "Добавить раздел", 3 "Сменить имя раздела", 2 "Удалить раздел",
  // 4 "Добавить размерность", 5 "Изменить размерность", 6 "Удалить
  // размерность", 7 "Сортировать", 8 "Сортировать по имени", 9
  // "Сортировать по значению", 10 "Закрыть" (default).
  forms::Button *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button7, *Button8,
      *Button9, *Button10;

  // ---- event handlers
  void Button1Click(QObject* Sender);   // add a section
  void Button2Click(QObject* Sender);   // delete the section
  void Button3Click(QObject* Sender);   // rename the section
  void Button4Click(QObject* Sender);   // add a unit
  void Button5Click(QObject* Sender);   // change the unit
  void Button6Click(QObject* Sender);   // delete the unit
  void Button7Click(QObject* Sender);   // sort the sections by name
  void Button8Click(QObject* Sender);   // sort the units by name
  void Button9Click(QObject* Sender);   // sort the units by coefficient
  void Button10Click(QObject* Sender);  // close
  void ListBox1Click(QObject* Sender);  // show the units of the section
  void ListBox2Click(QObject* Sender);  // the same line in the other list
  void ListBox3Click(QObject* Sender);
  // The three lists fill the width between the window's margins, 7 pixels
  // apart: of what the gaps leave, they take 121, 145 and 153 of every 419
  // pixels.
  void FormResize(QObject* Sender);
  // The mouse over the section commands: "Имя" red.
  void Button1MouseMove(QObject* Sender);
  // Over the window and the commands that need no field: both captions in
  // the window text colour.
  void Button2MouseMove(QObject* Sender);
  // Over the unit commands that read both fields: both red.
  void Button5MouseMove(QObject* Sender);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  // The chosen section and unit, or the AException that says which is
  // missing.
  int ChosenSection() const;
  int ChosenUnit() const;
  // The typed name as stored, or the AException `missing`.
  std::string TypedName(const char* missing) const;
  long double TypedCoefficient() const;
  // Sorts the units of the chosen section by their names or values.
  void SortUnits(bool byValue);
};

// The one TForm22 window; set by the window set when it creates it.
extern TForm22* Form22;
