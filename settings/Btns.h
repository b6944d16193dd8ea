#pragma once
// The window "Функциональные кнопки и константы": the bindings of the
// calculator's 15 function keys and 8 constant keys, and the list of
// unnamed constants (a description and a value text each).
//
// The window keeps its files under StartFolder (the base folder, fixed when
// the window is created): it reads "\System\Nonamed.pro" (or the delivered
// defaults "\System\Nonamedf.pro") and writes "\System\Nonamed.pro",
// "\System\Buttons.pro" and "\System\ConstBut.pro" at every show, every
// hide and at exit. The start-up reading of the two binding files is the
// user-definition loaders' (they fill ListBox3 and ListBox4 and set
// FunctionBindingsRead / ConstantBindingsRead).
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "forms/Controls.h"

class TForm19 : public forms::Form {
  Q_OBJECT
 public:
  static constexpr int FunctionKeyCount = 15;
  static constexpr int ConstantKeyCount = 8;

  // Builds the window (ListBox3 and ListBox4 hold 15 and 8 empty lines),
  // copies UseDefaults from the settings record (Form2, when it exists),
  // then runs FormCreate.
  explicit TForm19(QWidget* Owner = nullptr);
  // Runs FormDestroy.
  ~TForm19() override;

  // ---- controls
  forms::PageControl* PageControl1;
  forms::TabSheet *TabSheet1, *TabSheet2, *TabSheet3;  // functions, named, unnamed
  forms::GroupBox *GroupBox1, *GroupBox2;  // "Доступные функции", "Доступные константы"
  forms::Panel *Panel1, *Panel2, *Panel3;
  forms::Label *Label1, *Label2;  // "Описание", "Значение"
  // 1 available functions, 2 function key numbers, 3 function key bindings,
  // 4 constant key bindings, 5 constant key numbers, 6 available constants,
  // 7 unnamed descriptions, 8 unnamed values.
  forms::ListBox *ListBox1, *ListBox2, *ListBox3, *ListBox4, *ListBox5, *ListBox6, *ListBox7,
      *ListBox8;
  forms::Button *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button7, *Button8,
      *Button9, *Button10, *Button11, *Button12, *Button13, *Button14, *Button15, *Button16,
      *Button17;

  // ---- members
  // Set while the window is shown (by FormShow), cleared by FormHide.
  bool Shown = false;
  // Read the delivered defaults instead of "\System\Nonamed.pro"; a
  // successful read clears it.
  bool UseDefaults = false;
  // The folder of the four files: the base folder, taken once.
  std::string StartFolder;
  // The main window's keys, handed over at its first show; null until then.
  std::array<forms::Button*, FunctionKeyCount> FunctionKeys{};
  std::array<forms::Button*, ConstantKeyCount> ConstantKeys{};
  // Applies the named function to the calculator display (flag false here).
  std::function<void(const std::string& name, bool flag)> OnApplyFunction;
  // Inserts a value into the display: a constant letter (isNumber false) or
  // a number text in base 10 (isNumber true).
  std::function<void(const std::string& text, bool isNumber)> OnInsertValue;
  // The calculator display's number base; handed over with the keys, not
  // read by this window.
  std::int32_t* DisplayBase = nullptr;
  // Set by the start-up loaders once "\System\Buttons.pro" (and
  // "\System\ConstBut.pro") has been read into ListBox3 (ListBox4), or was
  // missing and created empty. A binding file whose flag is clear is never
  // written: the lists then do not hold what the file stores.
  bool FunctionBindingsRead = false;
  bool ConstantBindingsRead = false;
  // Set by FormCreate once ListBox7 and ListBox8 hold what a file gave, or
  // "\System\Nonamed.pro" was missing and created empty; cleared when that
  // file is found damaged. While it is clear "\System\Nonamed.pro" is never
  // written, so that it stays as it is (at exit, unnamed constants the
  // session changed go into a new file beside it).
  bool UnnamedConstantsRead = false;

  // ---- event handlers
  void FormCreate(QObject* Sender);
  void FormShow(QObject* Sender);
  void FormHide(QObject* Sender);
  void FormDestroy(QObject* Sender);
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
  void Button12Click(QObject* Sender);
  void Button13Click(QObject* Sender);
  void Button14Click(QObject* Sender);
  void Button15Click(QObject* Sender);
  void Button16Click(QObject* Sender);
  void Button17Click(QObject* Sender);
  void ListBox2Click(QObject* Sender);
  void ListBox3Click(QObject* Sender);
  void ListBox4Click(QObject* Sender);
  void ListBox5Click(QObject* Sender);
  void ListBox7Click(QObject* Sender);
  void ListBox8Click(QObject* Sender);
  void TabSheet3Show(QObject* Sender);
  void TabSheet3Hide(QObject* Sender);

 private:
  // The window shown on the unnamed-constants page shows that page too.
  void UnnamedPageWithWindow(QObject* Sender);
  void BuildControls();
  void BuildFunctionsPage();
  void BuildNamedConstantsPage();
  void BuildUnnamedConstantsPage();
  // Selects line `index` of `to` as the line chosen in `from`.
  void SelectPartner(forms::ListBox* from, forms::ListBox* to);

  bool syncing_ = false;
  // Set while the window is destroyed at exit: the save that is final.
  bool exiting_ = false;
  // The unnamed constants as "\System\Nonamed.pro" holds them (as its
  // text), as last read or written; when it was not read, what the lists
  // held then, and why it was not read. The exit says a failed write, or
  // keeps the lists beside the file, only when they differ from it.
  std::string unnamedStored_;
  std::string unnamedFailure_;
};

// The one function-keys window; set by the window set when it creates it.
extern TForm19* Form19;
