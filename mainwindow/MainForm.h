#pragma once
// The main window "Vexora". It owns the engine's global lists (built when
// it is constructed, freed when it is destroyed, after every other window)
// and keeps the user functions and constants in step with their files:
// the loaders, the save at exit and the menu commands that load and
// restore the lists and open the editors.
#include <string>

#include <QMainWindow>

class QAction;
class QMenu;

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  // Takes the current directory as BaseFolder and builds the global lists.
  // A failure shows the fatal error box and passes on: the program cannot
  // run without its lists.
  explicit TForm1(QWidget* Owner = nullptr);
  // Runs FormDestroy.
  ~TForm1() override;

  // ---- menu "&Настройки" and its submenus of functions and named constants
  QMenu* SettingsMenu;
  QMenu* FunctionListMenu;
  QMenu* ConstantListMenu;
  QAction *N11, *N12, *N13, *N14, *N15, *N16, *N17, *N18;

  // ---- members
  // The current directory when the window was constructed; the folder of
  // the System files.
  std::string BaseFolder;
  // Whether UserFun.pro (UserCnst.pro) has been read completely into the
  // lists in this run. The save at exit merges a file that is not loaded
  // before rewriting it, and never rewrites a file it could not read.
  bool UserFunctionsLoaded = false;
  bool UserConstantsLoaded = false;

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

  // ---- event handlers
  // The first show: says when the base folder's System/ cannot be written
  // (the changes of the session would be lost at exit), loads the lists the
  // settings ask for and both binding files, and hands the settings record
  // its save callback.
  void FormShow(QObject* Sender);
  void FormDestroy(QObject* Sender);
  void N11Click(QObject* Sender);  // load the user functions
  void N12Click(QObject* Sender);  // add a function
  void N13Click(QObject* Sender);  // edit the function list
  void N14Click(QObject* Sender);  // load the user constants
  void N15Click(QObject* Sender);  // add a constant
  void N16Click(QObject* Sender);  // edit the constant list
  void N17Click(QObject* Sender);  // restore the built-in functions
  void N18Click(QObject* Sender);  // restore the built-in constants

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenu();
  bool firstShowDone_ = false;
  // The user lists' stored texts after the first show's loading.
  std::string functionsAtStart_, constantsAtStart_;
};

// The one main window; set by the window set when it creates it.
extern TForm1* Form1;
