#pragma once
// The main window "Vexora": a fixed-size window with five pages and a
// status bar that shows the hint of the control under the mouse, in any
// window of the program. It owns the engine's global lists (built when it
// is constructed, freed when it is destroyed, after every other window) and
// keeps the user functions and constants in step with their files: the
// loaders, the save at exit and the menu commands that load and restore
// the lists and open the editors. Its first show hands the tool windows
// its controls and callbacks.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>

#include "engine/Formula.h"
#include "forms/Controls.h"

class QAction;
class QKeyEvent;
class QMenu;
class QStatusBar;

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  // The pages of PageControl1, in order.
  enum Page { CalculatorPage, FunctionsPage, MatricesPage, RandomVariablesPage, IntegralsPage };
  static constexpr int FunctionKeyCount = 15;
  static constexpr int ConstantKeyCount = 8;

  // Takes the current directory as BaseFolder, installs the status bar's
  // hint handler and the Ctrl+Down key hook, builds the global lists, puts
  // the calculator into its initial state and seeds the runtime's random
  // generator from the clock. A failure shows the fatal error box and
  // passes on a failure with an empty text: the program cannot run without
  // its lists.
  explicit TForm1(QWidget* Owner = nullptr);
  // Runs FormDestroy and removes the hooks.
  ~TForm1() override;

  // ---- the frame
  forms::PageControl* PageControl1;
  // "Калькулятор", "Функции", "Матрицы", "Случайные величины", "Интегралы и
  // ряды".
  forms::TabSheet *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4, *TabSheet5;
  // One simple panel: the hint of the control under the mouse.
  QStatusBar* StatusBar1;

  // ---- the calculator page
  forms::Edit* Edit5;  // the display, in DisplayBase
  forms::Edit* Edit6;  // "ANS", the left operand, in LeftBase; read-only
  forms::Edit* Edit7;  // the pending operation's character; read-only
  forms::Label* Label16;  // LeftBase
  forms::Label* Label17;  // DisplayBase
  forms::Label* Label14;  // "Переполнение", the overflow indicator; red, hidden
  forms::ComboBox* ComboBox2;  // the base selector, editable
  // The user function keys and the constant keys; their captions are the
  // bound function names and constant letters.
  forms::Button *Button69, *Button70, *Button71, *Button72, *Button79, *Button80, *Button81,
      *Button82, *Button91, *Button92, *Button93, *Button94, *Button95, *Button96, *Button97;
  forms::Button *Button87, *Button86, *Button85, *Button84, *Button73, *Button74, *Button75,
      *Button76;

  // ---- the matrices page
  forms::ComboBox* ComboBox1;  // the element type: real, integer, complex, formula
  forms::ListBox* ListBox3;    // parameter names
  forms::ListBox* ListBox4;    // parameter descriptions
  forms::Button* Button10;     // "Изменить значение (матрица)"

  // ---- menu "&Настройки" and its submenus of functions, named constants
  // and unnamed constants
  QMenu* SettingsMenu;
  QMenu* FunctionListMenu;
  QMenu* ConstantListMenu;
  QMenu* UnnamedConstantListMenu;
  QAction *N11, *N12, *N13, *N14, *N15, *N16, *N17, *N18;
  QAction *N51, *N48, *N49, *N50, *N37;  // unnamed constants
  QAction* N52;  // "Ф&ункциональные кнопки"
  QAction* N10;  // "Пара&метры"

  // ---- members
  // The current directory when the window was constructed; the folder of
  // the System files.
  std::string BaseFolder;
  // Whether UserFun.pro (UserCnst.pro) has been read completely into the
  // lists in this run. The save at exit merges a file that is not loaded
  // before rewriting it, and never rewrites a file it could not read.
  bool UserFunctionsLoaded = false;
  bool UserConstantsLoaded = false;
  // The translated expression of the functions page, its last derivative
  // and simplification, and the translated expression of the matrices
  // page; none until the pages make them.
  std::unique_ptr<Formula> FunctionPageFormula, DerivativeResult, SimplifiedFormula,
      MatrixPageFormula;
  // The calculator's memory cells; sized at the first show.
  std::vector<long double> MemoryCellVector;

  // ---- the calculator's state
  std::int32_t DisplayBase = 10;  // base of the display
  std::int32_t LeftBase = 10;     // base of the left operand
  char PendingOperation = 0;      // the pending two-operand operation; 0 before the first
  std::string LastDisplayText;    // the display as last typed or shown
  bool OperandEntered = false;    // a right operand entered since the last operation
  bool EntryInProgress = false;   // the display is being typed
  bool EqualsDone = false;        // the display shows the result of "="
  bool DisplayHasPoint = false;   // the display holds '.' or ','
  bool ConstantInserted = false;  // a value has been inserted into the display
  std::int32_t MemoryOperation = 0;

  // With loadFunctions, merges UserFun.pro into the function lists; with
  // loadKeys, reads Buttons.pro into the function-keys window's bindings
  // and applies them. The two are independent: each runs although the
  // other failed. The first failure passes on afterwards (a missing file
  // is created empty and reported).
  void LoadUserFunctions(bool loadFunctions, bool loadKeys);
  // The same for UserCnst.pro and ConstBut.pro (no apply: the caller
  // applies).
  void LoadUserConstants(bool loadConstants, bool loadKeys);
  // The save at exit: merges each list whose file is not loaded (a missing
  // file merges as empty), then rewrites the file of each loaded list. The
  // two lists are merged and written independently. A file that cannot be
  // read to its end is left as it was, and the list goes into a new file
  // beside it ("UserFun-<date and time>.pro"), said in one box under
  // "Ошибка при открытии файла"; a file that cannot be written is said
  // under "Ошибка при записи файла". Nothing of the session is lost
  // without a word.
  void SaveUserLists();

  // The function keys in key order (key 1 to key 15), the constant keys
  // likewise (key 1 to key 8).
  std::array<forms::Button*, FunctionKeyCount> FunctionKeys() const;
  std::array<forms::Button*, ConstantKeyCount> ConstantKeys() const;

  // ---- hooks
  // The application's hint handler: the status bar shows the hint.
  void ShowHintInStatusBar(const std::string& hint);
  // The application's key hook: Ctrl+Down in any window minimises every
  // visible window. The key still reaches its control.
  void MinimizeHotKey(const QKeyEvent& key);

  // ---- event handlers
  // The first show (not a restore): says when the base folder's System/
  // cannot be written (the changes of the session would be lost at exit),
  // loads the lists the settings ask for and both binding files, sets the
  // window's colour and hands the tool windows the main window's controls
  // and callbacks.
  void FormShow(QObject* Sender);
  // Each activation: the window's colour from the settings.
  void FormActivate(QObject* Sender);
  // Hidden (at exit): the options window hides too.
  void FormHide(QObject* Sender);
  // Frees the global lists, the typed parameter lists and the formulas.
  void FormDestroy(QObject* Sender);
  void N11Click(QObject* Sender);  // load the user functions
  void N12Click(QObject* Sender);  // add a function
  void N13Click(QObject* Sender);  // edit the function list
  void N14Click(QObject* Sender);  // load the user constants
  void N15Click(QObject* Sender);  // add a constant
  void N16Click(QObject* Sender);  // edit the constant list
  void N17Click(QObject* Sender);  // restore the built-in functions
  void N18Click(QObject* Sender);  // restore the built-in constants
  void N51Click(QObject* Sender);  // add an unnamed constant
  void N48Click(QObject* Sender);  // load the unnamed constants
  void N49Click(QObject* Sender);  // save the unnamed constants and the key bindings
  void N50Click(QObject* Sender);  // edit the unnamed constants
  void N37Click(QObject* Sender);  // load the delivered unnamed constants
  void N52Click(QObject* Sender);  // the function-keys window
  void N10Click(QObject* Sender);  // the options page of the active page

 signals:
  // The window previews keys: every key pressed in one of its controls,
  // before the control takes it. The key is not consumed.
  void KeyPreview(QWidget* Sender, const QKeyEvent& Key);

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void BuildCalculatorPage();
  void BuildMatricesPage();
  void BuildMenu();
  void InstallHooks();
  void RemoveHooks();
  void SetWindowColor();
  bool firstShowDone_ = false;
  // The user lists' stored texts after the first show's loading.
  std::string functionsAtStart_, constantsAtStart_;
};

// The one main window; set by the window set when it creates it.
extern TForm1* Form1;
