#pragma once
// The scalar value dialog of the functions page, "Изменить значение": gives
// one parameter of the translated expression a new real or complex value.
// The main window fills in the list, the entry and the list box to refresh,
// then shows the window; OK stores the value and rewrites the entry's line.
#include "engine/Paramether.h"
#include "forms/Controls.h"

class TForm7 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm7(QWidget* Owner = nullptr);

  forms::Label *Label1, *Label2, *Label3;  // "Новое значение", "Re", "Im"
  forms::Edit *Edit1, *Edit2;              // the value (or real part), the imaginary part
  forms::RadioGroup* RadioGroup1;          // "Тип": "Вещественное", "Комплексное"
  forms::Button *Button1, *Button2;        // "OK", "Отмена"

  // Filled by the main window before it shows the window.
  int Index = -1;               // the entry of Parameters
  char32_t Letter = 0;          // the parameter's letter
  pvec* Parameters = nullptr;   // FunctionPageParameters
  forms::ListBox* ValueList = nullptr;  // one value line per entry

  void RadioGroup1Click(QObject* Sender);
  void Button1Click(QObject* Sender);
  // "Отмена" and the window's hide: empties both edits, resets the caption
  // and hides the window.
  void Button2Click(QObject* Sender);
};

extern TForm7* Form7;
