#pragma once
// The window "О программе": the About window. A dialog with a close box
// only: the program's title, version and build date, what it needs, a
// picture and the list of the package's programs; "OK" hides it.
#include <string>

#include "forms/Controls.h"

class QLabel;

class TForm33 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm33(QWidget* Owner = nullptr);

  forms::Label *Label1, *Label2, *Label3;  // "Vexora", "Версия 1.0", the build date
  QLabel* Image1;                          // the picture
  forms::ListBox* ListBox1;                // the package's programs, read-only
  forms::Button* Button1;                  // "OK"

  void Button1Click(QObject* Sender);

  // "Дата сборки: 01.05.2024" from a compiler date ("May  1 2024").
  static std::string BuildDateText(const char* compilerDate);
};

// The one TForm33 window; set by the window set when it creates it.
extern TForm33* Form33;
