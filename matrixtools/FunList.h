#pragma once
// The window "Список функций определения": the library of element-definition
// formulas, kept sorted, read from "\System\MatrDef.pro" when the window is
// created and written there at exit (deflib). "Выбрать" copies the chosen
// formula into the matrix editor's formula field; the add/edit dialog is
// TForm10.
//
// A file that was not read whole (damaged, unreadable, larger than 16 MB)
// is never written over: at exit a list the session changed goes into a
// new file beside it, named in one box.
#include <string>

#include "forms/Controls.h"

class TForm11 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm11(QWidget* Owner = nullptr);
  ~TForm11() override;

  // ---- controls
  forms::ListBox* ListBox3;  // the formulas, sorted
  forms::Button* Button1;    // "Добавить"
  forms::Button* Button3;    // "Редактировать"
  forms::Button* Button2;    // "Удалить"
  forms::Button* Button4;    // "Выбрать", the default button
  forms::Button* Button5;    // "Закрыть"

  // ---- members
  std::string StartFolder;  // the current directory at creation
  // Whether the file may be written at exit: it was read whole, or it was
  // missing.
  bool FileRead = false;

  // ---- event handlers
  void FormCreate(QObject* Sender);   // reads the file
  void FormDestroy(QObject* Sender);  // writes the file
  void Button1Click(QObject* Sender);  // add: TForm10 opened empty
  // Edit (also a double click on the list): TForm10 opened on the chosen
  // line unless none is chosen or it is empty.
  void Button3Click(QObject* Sender);
  void Button2Click(QObject* Sender);  // the chosen line deleted at once
  // The chosen line into the matrix editor's formula field; the window
  // hides.
  void Button4Click(QObject* Sender);
  void Button5Click(QObject* Sender);  // hides TForm10, then the window
  void FormHide(QObject* Sender);      // "Выбрать" visible again

  // Shows the window with "Выбрать" (the matrix editor's opener) or
  // without it (the main menu's, for looking after the library alone).
  void OpenLibrary(bool choose);
  // Adds a text at its sorted place; its index.
  int AddSorted(const std::string& text);
  // The file's path under StartFolder.
  std::string LibraryFile() const;

 private:
  void BuildControls();
  void ReadFile();

  std::string readFailure_;  // why the file was not read whole
  std::string startText_;    // the file's text of the list as read
};

// The one TForm11 window; set by the window set when it creates it.
extern TForm11* Form11;
