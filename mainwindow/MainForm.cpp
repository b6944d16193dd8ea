#include "mainwindow/MainForm.h"

#include <ctime>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>

#include "engine/Tables.h"
#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Dialogs.h"
#include "platform/AException.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "settings/AddDef.h"
#include "settings/Btns.h"
#include "settings/Editing.h"
#include "settings/ExitFiles.h"
#include "settings/Properties.h"
#include "settings/UserDefinitions.h"

TForm1* Form1 = nullptr;

namespace {

constexpr const char* kOpenFileCaption = "Ошибка при открытии файла";
constexpr const char* kLoadListCaption = "Ошибка при загрузке списка";
constexpr const char* kRestoreListCaption = "Ошибка при восстановлении списка";
constexpr const char* kWarningCaption = "Предупреждение";

// Said once, at the first show: the files of System/ are written at exit,
// so a folder that cannot take them loses what the session changes. The
// base folder is named when it is the one that cannot be written (a
// read-only medium, say), else its System/. A base folder that cannot be
// written while its System/ can is not reported: nothing is lost.
void CheckWritableFolders(const std::string& base) {
  const std::string system = vx::ProgramPath(base, "\\System");
  if (vx::FolderIsWritable(system)) return;
  const std::string& folder = vx::FolderIsWritable(base) ? system : base;
  forms::Dialogs().Warning("Запись в папку «" + folder +
                               "» невозможна. Функции, константы и другие данные, изменённые в "
                               "этом сеансе, не сохранятся при выходе из программы.",
                           kWarningCaption);
}

// Merges a user list file into its lists. `loaded` ends true exactly when
// the lists then hold the whole file; a file that is missing counts as an
// empty one only where missingIsEmpty (the save at exit, which writes it
// at once). A file that cannot be read, or is missing otherwise, fails
// with noFileText; a damaged file fails with the damaged-file message, and
// a group that cannot be read with the reader's message after a sentence
// naming the file as `label` says.
void MergeListFile(const std::string& path, const char* noFileText, const char* label,
                   void (*merge)(const std::string&), bool& loaded, bool missingIsEmpty) {
  std::string text;
  vx::TextDamage damage = vx::TextDamage::None;
  switch (userdefs::ReadDataFile(path, text, &damage)) {
    case userdefs::FileState::Read:
      break;
    case userdefs::FileState::Missing:
      if (missingIsEmpty) {
        loaded = true;
        return;
      }
      throw AException(noFileText);
    case userdefs::FileState::Unreadable:
      throw AException(noFileText);
    case userdefs::FileState::Damaged:
      // As a file that does not read to its end: not rewritten by a save.
      loaded = false;
      throw AException(vx::DamagedFileText(label, path, damage));
  }
  // Counted as loaded only once every group is in: a save must not
  // rewrite a file it could not read to its end. A group that cannot be
  // taken is said with the file it stands in.
  loaded = false;
  try {
    merge(text);
  } catch (const AException& e) {
    throw AException(std::string(label) + " «" + path + "» прочитан не до конца. " + e.message);
  }
  loaded = true;
}

// Reads a binding file into the key list of the function-keys window:
// line k into item k-1, the items past the file's last line kept. `read`
// is set when the list then holds what the file stores (or the file was
// missing).
void ReadBindings(const std::string& path, int count, forms::ListBox* list, bool& read) {
  std::vector<std::string> lines;
  vx::TextDamage damage = vx::TextDamage::None;
  switch (userdefs::ReadKeyBindings(path, count, lines, &damage)) {
    case userdefs::FileState::Read:
      break;
    case userdefs::FileState::Missing:
      read = true;
      throw AException(NoKeysFileText);
    case userdefs::FileState::Unreadable:
      throw AException(NoKeysFileText);
    case userdefs::FileState::Damaged:
      throw AException(vx::DamagedFileText(KeysFileLabel, path, damage));
  }
  while (list->Count() < count) list->AddItem("");
  for (std::size_t k = 0; k < lines.size(); ++k) list->SetItem(static_cast<int>(k), lines[k]);
  read = true;
}

// A user list file and what the save at exit needs of it.
struct UserListFile {
  std::string path;
  const char* noFileText;
  const char* label;  // how a damaged-file message names it
  void (*merge)(const std::string&);
  std::string (*text)();
  const char* entries;  // "функции", "константы"
};

// A new file beside `path` for a list that its file could not take:
// "UserFun-2024-05-01-12-30-00.pro" (local time), with "-2", "-3" ... added
// while the name is taken; no file is ever replaced. Empty when none could
// be written.
std::string WriteBeside(const std::string& path, const std::string& text) {
  const std::size_t slash = path.find_last_of('/');
  std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
  const std::string stem = path.substr(0, dot);
  const std::string extension = path.substr(dot);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char stamp[32] = "";
  if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &local);
  for (int n = 1; n <= 1000; ++n) {
    const std::string name =
        stem + "-" + stamp + (n > 1 ? "-" + std::to_string(n) : std::string()) + extension;
    if (vx::WriteNewTextFile(name, text)) return name;
    std::error_code error;
    if (!std::filesystem::exists(name, error)) return std::string();  // not for the name
  }
  return std::string();
}

// The save of one list at exit. A list whose file was not loaded in this
// run is merged first, so that the file's entries the user never loaded
// survive, and written afterwards; a file that cannot be written is said.
// A file that cannot be read to its end (damaged or unreadable) is left as
// it is: when the session changed the list (it differs from `atStart`, the
// list after the first show's loading), the list, which the merge would
// have joined to the file (the session's entries and the file's groups
// before the damage), goes into a new file beside it, and one box gives
// the reason and names both files.
void SaveUserList(const UserListFile& file, bool& loaded, const std::string& atStart) {
  if (!loaded) {
    const bool changed = file.text() != atStart;
    std::exception_ptr failure;
    try {
      MergeListFile(file.path, file.noFileText, file.label, file.merge, loaded, true);
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      const std::string text = file.text();
      if (!changed || text.empty()) {  // nothing of the session to keep
        forms::RunCommand({kOpenFileCaption, ""}, [&] { std::rethrow_exception(failure); });
        return;
      }
      const std::string kept = WriteBeside(file.path, text);
      std::string message = forms::FailureText(failure) + "\nФайл «" + file.path +
                            "» оставлен без изменений";
      if (kept.empty())
        message += "; " + std::string(file.entries) + " этого сеанса сохранить не удалось.";
      else
        message += ", а " + std::string(file.entries) + " этого сеанса записаны в файл «" + kept +
                   "».";
      forms::Dialogs().Error(message, kOpenFileCaption);
      return;
    }
  }
  SaveAtExit(file.path, file.text());
}

}  // namespace

// ==================================================================== construction

TForm1::TForm1(QWidget* Owner) : QMainWindow(Owner) {
  try {
    setWindowTitle("Vexora");
    resize(800, 600);
    forms::PlaceOnScreen(this, true);
    BaseFolder = vx::CurrentDirectory();
    BuildMenu();
    InitEngineLists();
    UserFunctionsLoaded = false;
    UserConstantsLoaded = false;
  } catch (...) {
    forms::Dialogs().Error(
        "Ошибка при конструировании главного окна приложения. Переустановите приложение",
        "Фатальная ошибка");
    throw;
  }
}

TForm1::~TForm1() {
  try {
    FormDestroy(this);
  } catch (...) {
    forms::ReportFailure(std::current_exception());
  }
}

void TForm1::BuildMenu() {
  SettingsMenu = menuBar()->addMenu("&Настройки");
  FunctionListMenu = SettingsMenu->addMenu("&Список функций");
  N12 = FunctionListMenu->addAction("&Добавить функцию");
  N11 = FunctionListMenu->addAction("&Загрузить список");
  N13 = FunctionListMenu->addAction("&Редактировать список");
  N17 = FunctionListMenu->addAction("Восс&тановить умолчания");
  ConstantListMenu = SettingsMenu->addMenu("C&писок именованных констант");
  N15 = ConstantListMenu->addAction("&Добавить константу");
  N14 = ConstantListMenu->addAction("&Загрузить список");
  N16 = ConstantListMenu->addAction("&Редактировать список");
  N18 = ConstantListMenu->addAction("Восс&тановить умолчания");

  forms::OnClick(N11, this, &TForm1::N11Click);
  forms::OnClick(N12, this, &TForm1::N12Click);
  forms::OnClick(N13, this, &TForm1::N13Click);
  forms::OnClick(N14, this, &TForm1::N14Click);
  forms::OnClick(N15, this, &TForm1::N15Click);
  forms::OnClick(N16, this, &TForm1::N16Click);
  forms::OnClick(N17, this, &TForm1::N17Click);
  forms::OnClick(N18, this, &TForm1::N18Click);
}

// ==================================================================== show, close, destroy

// The first show only: restoring a minimised window is no new start.
void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (firstShowDone_) return;
  firstShowDone_ = true;
  FormShow(this);
}

// Closing the main window ends the program, whatever else is open.
void TForm1::closeEvent(QCloseEvent* event) {
  event->accept();
  QCoreApplication::quit();
}

void TForm1::FormShow(QObject*) {
  CheckWritableFolders(BaseFolder);
  const bool functions = Form2 && Form2->LoadUserFunctionsAtStart;
  const bool constants = Form2 && Form2->LoadUserConstantsAtStart;
  // Each loader in a guard of its own, so that a failure of one file
  // leaves the others read.
  forms::RunCommand({kOpenFileCaption, ""}, [&] { LoadUserFunctions(functions, true); });
  forms::RunCommand({kOpenFileCaption, ""}, [&] { LoadUserConstants(constants, true); });
  if (Form2) Form2->OnSaveUserLists = [this] { SaveUserLists(); };
  // What the session starts from: a list that is the same at exit holds no
  // work of the session.
  functionsAtStart_ = userdefs::UserFunctionsText();
  constantsAtStart_ = userdefs::UserConstantsText();
  // The matrices page's selector, the memory cells and the calculator keys
  // are handed over here as the window grows them; then the bindings read
  // above are applied to the keys.
  if (Form19) forms::RunCommand({kOpenFileCaption, ""}, [] { Form19->Button7Click(Form19); });
}

void TForm1::FormDestroy(QObject*) {
  // The settings record must not call back into a window that is gone.
  if (Form2) Form2->OnSaveUserLists = nullptr;
  FreeEngineLists();
}

// ==================================================================== loaders and save

void TForm1::LoadUserFunctions(bool loadFunctions, bool loadKeys) {
  std::exception_ptr failure;
  if (loadFunctions) {
    try {
      MergeListFile(vx::ProgramPath(BaseFolder, UserFunctionsFile), NoUserFunctionsFileText,
                    UserFunctionsFileLabel, &userdefs::MergeUserFunctions, UserFunctionsLoaded,
                    false);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (loadKeys && Form19) {
    try {
      ReadBindings(vx::ProgramPath(BaseFolder, FunctionKeysFile), TForm19::FunctionKeyCount,
                   Form19->ListBox3, Form19->FunctionBindingsRead);
      Form19->Button7Click(Form19);
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

void TForm1::LoadUserConstants(bool loadConstants, bool loadKeys) {
  std::exception_ptr failure;
  if (loadConstants) {
    try {
      MergeListFile(vx::ProgramPath(BaseFolder, UserConstantsFile), NoUserConstantsFileText,
                    UserConstantsFileLabel, &userdefs::MergeUserConstants, UserConstantsLoaded,
                    false);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (loadKeys && Form19) {
    try {
      ReadBindings(vx::ProgramPath(BaseFolder, ConstantKeysFile), TForm19::ConstantKeyCount,
                   Form19->ListBox4, Form19->ConstantBindingsRead);
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

void TForm1::SaveUserLists() {
  if (!FunctionNames || !ConstantNames) return;
  SaveUserList({vx::ProgramPath(BaseFolder, UserFunctionsFile), NoUserFunctionsFileText,
                UserFunctionsFileLabel, &userdefs::MergeUserFunctions,
                &userdefs::UserFunctionsText, "функции"},
               UserFunctionsLoaded, functionsAtStart_);
  SaveUserList({vx::ProgramPath(BaseFolder, UserConstantsFile), NoUserConstantsFileText,
                UserConstantsFileLabel, &userdefs::MergeUserConstants,
                &userdefs::UserConstantsText, "константы"},
               UserConstantsLoaded, constantsAtStart_);
}

// ==================================================================== menu commands

void TForm1::N11Click(QObject*) {
  forms::RunCommand({kLoadListCaption, ""}, [this] {
    // The groups merged before a failure are listed too.
    try {
      LoadUserFunctions(true, false);
    } catch (...) {
      FillFunctionLists();
      throw;
    }
    FillFunctionLists();
  });
}

void TForm1::N14Click(QObject*) {
  forms::RunCommand({kLoadListCaption, ""}, [this] {
    try {
      LoadUserConstants(true, false);
    } catch (...) {
      FillConstantLists();
      throw;
    }
    FillConstantLists();
  });
}

void TForm1::N17Click(QObject*) {
  forms::RunCommand({kRestoreListCaption, ""}, [this] {
    RestoreDefaultFunctionLists();
    UserFunctionsLoaded = false;
    FillFunctionLists();
  });
}

void TForm1::N18Click(QObject*) {
  forms::RunCommand({kRestoreListCaption, ""}, [this] {
    RestoreDefaultConstantLists();
    UserConstantsLoaded = false;
    FillConstantLists();
  });
}

void TForm1::N12Click(QObject*) {
  if (Form3) Form3->Open(Form3->PageControl1, TForm3::FunctionsPage);
}

void TForm1::N15Click(QObject*) {
  if (Form3) Form3->Open(Form3->PageControl1, TForm3::ConstantsPage);
}

void TForm1::N13Click(QObject*) {
  if (Form4) Form4->Open(Form4->PageControl1, TForm4::FunctionsPage);
}

void TForm1::N16Click(QObject*) {
  if (Form4) Form4->Open(Form4->PageControl1, TForm4::ConstantsPage);
}
