#pragma once
// The window "Редактирование эагруженных объектов": every function and every
// named constant, built-ins included, on two pages; deletes user entries and
// opens the two change windows. Also the refresh of the lists that every
// change of the function or constant lists ends with.
#include "forms/Controls.h"

class TForm4 : public forms::Form {
  Q_OBJECT
 public:
  // Page indexes of PageControl1.
  static constexpr int FunctionsPage = 0;
  static constexpr int ConstantsPage = 1;

  explicit TForm4(QWidget* Owner = nullptr);

  // ---- controls
  forms::PageControl* PageControl1;
  forms::TabSheet *TabSheet1, *TabSheet2;  // "Функции", "Числовые константы"
  // Functions page: 3 names, 4 derivative templates, 5 definitions.
  // Constants page: 1 names, 2 values, 6 types.
  forms::ListBox *ListBox1, *ListBox2, *ListBox3, *ListBox4, *ListBox5, *ListBox6;
  // Column headings: 1-3 functions page, 4-6 constants page.
  forms::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
  // Functions page: 4 "Добавить", 5 "Удалить", 6 "Изменить", 7 "Закрыть".
  // Constants page: 2 "Добавить", 3 "Удалить", 1 "Изменить", 8 "Закрыть".
  forms::Button *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button7, *Button8;

  // ---- event handlers
  void FormShow(QObject* Sender);
  void FormHide(QObject* Sender);
  // The middle and right lists of each page take 121/394 of the window's
  // width each.
  void FormResize(QObject* Sender);
  void ListBox1Click(QObject* Sender);
  void ListBox2Click(QObject* Sender);
  void ListBox3Click(QObject* Sender);
  void ListBox4Click(QObject* Sender);
  void ListBox5Click(QObject* Sender);
  void ListBox6Click(QObject* Sender);
  void Button1Click(QObject* Sender);  // open the change of a constant
  void Button2Click(QObject* Sender);  // add a constant
  void Button3Click(QObject* Sender);  // delete a constant
  void Button4Click(QObject* Sender);  // add a function
  void Button5Click(QObject* Sender);  // delete a function
  void Button6Click(QObject* Sender);  // open the change of a function
  void Button8Click(QObject* Sender);  // close

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildFunctionsPage();
  void BuildConstantsPage();
  // The row chosen in `from` chosen in the other two lists too.
  void SelectRow(forms::ListBox* from, forms::ListBox* a, forms::ListBox* b);
  bool syncing_ = false;
};

// The one list window; set by the window set when it creates it.
extern TForm4* Form4;

// Refill the list window's function page (names, derivative templates,
// definitions) and the function-keys window's list of functions from the
// function lists; the constants page (names, values, types) and the
// function-keys window's list of real constants from the constant lists.
// A window that does not exist is passed over.
void FillFunctionLists();
void FillConstantLists();
