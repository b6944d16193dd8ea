#include "mainwindow/MainForm.h"

#include <exception>
#include <iterator>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

#include "engine/Tables.h"
#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Colors.h"
#include "forms/Dialogs.h"
#include "forms/Layouts.h"
#include "mainwindow/MemCells.h"
#include "matrixtools/ChMatr.h"
#include "matrixtools/Compare.h"
#include "matrixtools/Equations.h"
#include "matrixtools/Sequence.h"
#include "numbertools/Hardware.h"
#include "numbertools/UnitsConv.h"
#include "platform/AException.h"
#include "platform/CConv.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/TextFile.h"
#include "settings/AddDef.h"
#include "settings/Btns.h"
#include "settings/ChConst.h"
#include "settings/Editing.h"
#include "settings/ExitFiles.h"
#include "settings/Properties.h"
#include "settings/UserDefinitions.h"
#include "statistics/CreateCom.h"
#include "values/MParamether.h"

TForm1* Form1 = nullptr;

namespace {

constexpr const char* kOpenFileCaption = "Ошибка при открытии файла";
constexpr const char* kLoadListCaption = "Ошибка при загрузке списка";
constexpr const char* kRestoreListCaption = "Ошибка при восстановлении списка";
constexpr const char* kWarningCaption = "Предупреждение";
constexpr const char* kDestroyCaption = "Ошибка при уничтожении главного окна приложения";

// Room the pages keep, whatever they hold.
constexpr int kLeastPageWidth = 720;
constexpr int kLeastPageHeight = 420;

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
      throw AException(vx::DamagedFileText(label, path, damage, MaxListFileBytes));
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
      throw AException(vx::DamagedFileText(KeysFileLabel, path, damage, MaxListFileBytes));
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

// The save of one list at exit. A list whose file was not loaded in this
// run is merged first, so that the file's entries the user never loaded
// survive, and written afterwards. The session changed the list when it
// differs from `atStart`, the list after the first show's loading, both
// as it stands and after that merge (a list restored to the built-ins and
// merged back is the list read at start). A file that cannot be written is
// said when the session changed the list: otherwise the file holds that
// list already, whatever its line ends and blanks, and it is not written
// at all where that would lose a byte of it (KeepsUnchangedFile). A file
// that cannot be read to its end (damaged or unreadable) is left as it
// is: when the session changed the list, the list, which the merge would
// have joined to the file (the session's entries and the file's groups
// before the damage), goes into a new file beside it, and one box gives
// the reason and names both files.
void SaveUserList(const UserListFile& file, bool& loaded, const std::string& atStart) {
  bool changed = file.text() != atStart;
  if (!loaded) {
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
      forms::Dialogs().Error(
          KeptBesideText(forms::FailureText(failure), file.path, file.entries, kept),
          kOpenFileCaption);
      return;
    }
  }
  const std::string text = file.text();
  changed = changed && text != atStart;
  if (!changed && KeepsUnchangedFile(file.path, text)) return;
  if (!vx::WriteTextFile(file.path, text) && changed)
    forms::Dialogs().Error(NotSavedText(file.path), WriteFileCaption);
}

}  // namespace

// ==================================================================== construction

TForm1::TForm1(QWidget* Owner)
    : QMainWindow(Owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                             Qt::WindowCloseButtonHint) {
  try {
    setWindowTitle("Vexora");
    BuildControls();
    BuildMenu();
    // The window opens in the middle of the screen.
    adjustSize();
    forms::PlaceOnScreen(this, true);
    FunctionPageFormula.reset();
    DerivativeResult.reset();
    SimplifiedFormula.reset();
    MatrixPageFormula.reset();
    BaseFolder = vx::CurrentDirectory();
    InstallHooks();
    InitEngineLists();
    UserFunctionsLoaded = false;
    UserConstantsLoaded = false;
    // The calculator: "0" in the display, no operation, every flag clear,
    // both bases those of the base selector.
    Edit5->SetText("0");
    Edit7->SetText("");
    PendingOperation = 0;
    LastDisplayText.clear();
    OperandEntered = EntryInProgress = EqualsDone = DisplayHasPoint = ConstantInserted = false;
    MemoryOperation = 0;
    DisplayBase = LeftBase = vx::Atol32(ComboBox2->Text());
    Label17->SetCaption(std::to_string(DisplayBase));
    Label16->SetCaption(std::to_string(LeftBase));
    vx::CRandSeedFromClock();
  } catch (...) {
    // Nothing of a window that does not exist may stay installed.
    RemoveHooks();
    FreeEngineLists();
    forms::Dialogs().Error(
        "Ошибка при конструировании главного окна приложения. Переустановите приложение",
        "Фатальная ошибка");
    // The box has said why: what ends the start has nothing to add.
    throw AException("");
  }
}

TForm1::~TForm1() {
  RemoveHooks();
  try {
    FormDestroy(this);
  } catch (...) {
    forms::ReportFailure(std::current_exception());
  }
}

void TForm1::InstallHooks() {
  forms::Application* app = forms::App();
  if (app == nullptr) return;
  app->SetHintHandler([this](const std::string& hint) { ShowHintInStatusBar(hint); });
  app->SetKeyHook([this](QWidget& receiver, const QKeyEvent& key) {
    MinimizeHotKey(key);
    if (receiver.window() == this) emit KeyPreview(&receiver, key);
    return false;
  });
}

void TForm1::RemoveHooks() {
  forms::Application* app = forms::App();
  if (app == nullptr) return;
  app->SetHintHandler(nullptr);
  app->SetKeyHook(nullptr);
}

// The window has a fixed size: as large as its pages need, or, on a screen
// too small for them, as the screen's work area allows, and the pages
// scroll.
void TForm1::BuildControls() {
  auto* central = new QWidget;
  setCentralWidget(central);
  auto* column = forms::ScrollingPage(central);
  column->setContentsMargins(4, 4, 4, 0);
  PageControl1 = new forms::PageControl(column);
  TabSheet1 = PageControl1->AddPage("Калькулятор");
  TabSheet2 = PageControl1->AddPage("Функции");
  TabSheet3 = PageControl1->AddPage("Матрицы");
  TabSheet4 = PageControl1->AddPage("Случайные величины");
  TabSheet5 = PageControl1->AddPage("Интегралы и ряды");
  BuildCalculatorPage();
  BuildFunctionsPage();
  BuildMatricesPage();
  BuildRandomVariablesPage();
  BuildIntegralsPage();
  PageControl1->setMinimumSize(kLeastPageWidth, kLeastPageHeight);
  PageControl1->SetActivePageIndex(CalculatorPage);

  StatusBar1 = statusBar();
  StatusBar1->setSizeGripEnabled(false);
}

void TForm1::BuildCalculatorPage() {
  // Narrow margins and gaps: the page fits a small screen whole.
  auto* page = forms::NarrowPage(TabSheet1);
  page->setSpacing(4);
  auto* fields = new QGridLayout;
  page->addLayout(fields);
  Edit6 = new forms::Edit;
  Edit6->setReadOnly(true);
  Edit7 = new forms::Edit;
  Edit7->setReadOnly(true);
  // One operation character.
  Edit7->setFixedWidth(Edit7->minimumSizeHint().width());
  Edit5 = new forms::Edit;
  Label16 = new forms::Label("");
  Label17 = new forms::Label("");
  fields->addWidget(new forms::Label("ANS"), 0, 0);
  fields->addWidget(Edit6, 0, 1, 1, 2);
  fields->addWidget(Label16, 0, 3);
  fields->addWidget(Edit7, 1, 1);
  fields->addWidget(Edit5, 1, 2);
  fields->addWidget(Label17, 1, 3);
  fields->setColumnStretch(2, 1);
  // The bases are one or two digits.
  for (forms::Label* base : {Label16, Label17})
    base->setMinimumWidth(base->fontMetrics().horizontalAdvance(QStringLiteral("000")));

  auto* line = forms::NewRow(page);
  Label14 = new forms::Label("Переполнение", line);
  Label14->SetFontColor(forms::ColorRed);
  forms::KeepPlaceWhenHidden(Label14);
  Label14->hide();
  BuildMemoryToolBar(line);
  line->addStretch(1);
  ComboBox2 = new forms::ComboBox(true, line);
  ComboBox2->SetItems({"2", "8", "10", "16"});
  ComboBox2->SetText("10");
  BuildCalculatorKeys(page);

  // The user function keys apply their functions, the constant keys insert
  // their constants.
  auto* functionKeys = new QGridLayout;
  page->addLayout(functionKeys);
  forms::Button** function[] = {&Button69, &Button70, &Button71, &Button72, &Button79,
                                &Button80, &Button81, &Button82, &Button91, &Button92,
                                &Button93, &Button94, &Button95, &Button96, &Button97};
  for (int k = 0; k < FunctionKeyCount; ++k) {
    *function[k] = new forms::Button("", nullptr, "Вычисление пользовательской функции");
    functionKeys->addWidget(*function[k], k / 5, k % 5);
  }
  auto* constantKeys = new QGridLayout;
  page->addLayout(constantKeys);
  for (QGridLayout* grid : {functionKeys, constantKeys}) grid->setVerticalSpacing(KeyRowGap);
  forms::Button** constant[] = {&Button87, &Button86, &Button85, &Button84,
                                &Button73, &Button74, &Button75, &Button76};
  for (int k = 0; k < ConstantKeyCount; ++k) {
    *constant[k] =
        new forms::Button("", nullptr, "Вывод пользовательской именованной константы");
    constantKeys->addWidget(*constant[k], k / 4, k % 4);
  }
  // The function-keys window's pages, beside the keys they belong to.
  Button98 = new forms::Button("Список");
  functionKeys->addWidget(Button98, 0, 5);
  Button99 = new forms::Button("Named");
  constantKeys->addWidget(Button99, 0, 4);
  Button83 = new forms::Button("Unnamed");
  constantKeys->addWidget(Button83, 1, 4);
  BuildOpenerKeys(page);
  page->addStretch(1);
  WireCalculator();
}

std::array<forms::Button*, TForm1::FunctionKeyCount> TForm1::FunctionKeys() const {
  return {Button69, Button70, Button71, Button72, Button79, Button80, Button81, Button82,
          Button91, Button92, Button93, Button94, Button95, Button96, Button97};
}

std::array<forms::Button*, TForm1::ConstantKeyCount> TForm1::ConstantKeys() const {
  return {Button87, Button86, Button85, Button84, Button73, Button74, Button75, Button76};
}

// ==================================================================== hooks

void TForm1::ShowHintInStatusBar(const std::string& hint) {
  StatusBar1->showMessage(forms::ToQ(hint));
}

void TForm1::MinimizeHotKey(const QKeyEvent& key) {
  if (key.key() != Qt::Key_Down || !(key.modifiers() & Qt::ControlModifier)) return;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = window->windowType();
    if (window->isVisible() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool))
      window->showMinimized();
  }
}

// ==================================================================== show, activation, hide, close, destroy

bool TForm1::event(QEvent* event) {
  const bool handled = QMainWindow::event(event);
  if (event->type() == QEvent::WindowActivate) FormActivate(this);
  return handled;
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (mods == Qt::NoModifier && enter && forms::ClickDefaultButton(this)) return;
  QMainWindow::keyPressEvent(event);
}

void TForm1::setVisible(bool visible) {
  if (visible && !firstShowDone_ && !isVisible()) {
    // Not adjustSize(), which keeps a window to two thirds of the screen.
    ensurePolished();
    resize(sizeHint());
    forms::PlaceOnScreen(this, true);
    setFixedSize(size());
  }
  QMainWindow::setVisible(visible);
}

// The first show only: restoring a minimised window is no new start.
void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (firstShowDone_) return;
  firstShowDone_ = true;
  FormShow(this);
}

// Minimising is no hide.
void TForm1::hideEvent(QHideEvent* event) {
  QMainWindow::hideEvent(event);
  if (!event->spontaneous()) FormHide(this);
}

// Closing the main window ends the program, whatever else is open.
void TForm1::closeEvent(QCloseEvent* event) {
  event->accept();
  QCoreApplication::quit();
}

void TForm1::SetWindowColor() {
  if (Form2 == nullptr) return;
  QPalette colors = palette();
  colors.setColor(QPalette::Window, forms::ToQColor(Form2->WindowColor));
  setPalette(colors);
}

void TForm1::FormShow(QObject*) {
  CheckWritableFolders(BaseFolder);
  const bool functions = Form2 && Form2->LoadUserFunctionsAtStart;
  const bool constants = Form2 && Form2->LoadUserConstantsAtStart;
  // Each loader in a guard of its own, so that a failure of one file
  // leaves the others read.
  forms::RunCommand({kOpenFileCaption, ""}, [&] { LoadUserFunctions(functions, true); });
  forms::RunCommand({kOpenFileCaption, ""}, [&] { LoadUserConstants(constants, true); });
  // What the session starts from: a list that is the same at exit holds no
  // work of the session.
  functionsAtStart_ = userdefs::UserFunctionsText();
  constantsAtStart_ = userdefs::UserConstantsText();

  SetWindowColor();

  // The tool windows get what they use of this window.
  if (Form2) Form2->OnSaveUserLists = [this] { SaveUserLists(); };
  if (Form17) {
    Form17->ChangeMatrixButton = Button10;
    Form17->ParameterNames = ListBox3;
    Form17->ParameterDescriptions = ListBox4;
    Form17->TypeSelector = ComboBox1;
    AddMatrixPageListener(Form17);
  }
  if (Form18) Form18->TypeSelector = ComboBox1;
  if (Form12) Form12->TypeSelector = ComboBox1;
  if (Form9) Form9->TypeSelector = ComboBox1;
  if (Form13) {
    Form13->TypeSelector = ComboBox1;
    AddMatrixPageListener(Form13);
  }
  // The memory cells get their count and, when they are kept between runs,
  // their values.
  if (Form2) {
    const int count = Form2->MemoryCellCount;
    const bool keep = Form2->KeepMemoryCells;
    forms::RunCommand({calc::MemoryFileCaption, forms::ReadLineCaption},
                      [&] { SetMemoryCellCount(count, keep, true); });
  }
  Edit5->setReadOnly(!(Form2 && Form2->ManualInput));
  if (Form19) {
    Form19->FunctionKeys = FunctionKeys();
    Form19->ConstantKeys = ConstantKeys();
    Form19->OnApplyFunction = [this](const std::string& name, bool builtin) {
      ApplyFunctionKey(name, builtin);
    };
    Form19->OnInsertValue = [this](const std::string& text, bool isNumber) {
      InsertConstant(text, isNumber);
    };
    Form19->DisplayBase = &DisplayBase;
    // The bindings read above go onto the keys.
    Form19->Button7Click(Form19);
  }
  if (Form21) {
    Form21->OnInsertValue = [this](const std::string& text, bool isNumber) {
      InsertConstant(text, isNumber);
    };
  }
  if (Form25) {
    Form25->OnFormatInBase = [this](long double x, std::int32_t base, forms::Label* indicator,
                                    std::int32_t fractionDigits) {
      return FormatInBase(x, base, indicator, fractionDigits);
    };
    Form25->OnParseInBase = [this](const std::string& text, std::int32_t base,
                                   forms::Label* indicator) {
      return ParseInBase(text, base, indicator);
    };
  }
  // The generator gets its sample command.
  if (Form27) Form27->OnGenerate = [this](int distribution) { GenerateSample(distribution); };
  if (Form2 && Form2->DisableDigitKeys) EnableDigitKeys(10);
  if (Form2) {
    Form2->MemoryCells = &MemoryCellVector;
    Form2->OnMemoryCellCount = [this](int count, bool load) { SetMemoryCellCount(count, load); };
  }
  if (Form32) {
    Form32->MemoryCells = &MemoryCellVector;
    Form32->OnInsertValue = [this](const std::string& text, bool isNumber) {
      InsertConstant(text, isNumber);
    };
  }
}

void TForm1::FormActivate(QObject*) { SetWindowColor(); }

void TForm1::FormHide(QObject*) {
  if (Form2) Form2->hide();
}

void TForm1::FormDestroy(QObject*) {
  // The settings record must not call back into a window that is gone.
  if (Form2) {
    Form2->OnSaveUserLists = nullptr;
    Form2->OnMemoryCellCount = nullptr;
  }
  forms::RunCommand({kDestroyCaption, ""}, [this] {
    FreeEngineLists();
    delete RealParameters;
    RealParameters = nullptr;
    delete IntegerParameters;
    IntegerParameters = nullptr;
    delete ComplexParameters;
    ComplexParameters = nullptr;
    delete FunctionalParameters;
    FunctionalParameters = nullptr;
    FunctionPageFormula.reset();
    Image5->hide();
    DerivativeResult.reset();
    SimplifiedFormula.reset();
    MatrixPageFormula.reset();
  });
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

void TForm1::N51Click(QObject*) {
  if (Form19) Form19->Button14Click(Form19);
}

void TForm1::N48Click(QObject*) {
  if (Form19) Form19->FormCreate(Form19);
}

void TForm1::N49Click(QObject*) {
  if (Form19) Form19->FormDestroy(Form19);
}

void TForm1::N50Click(QObject*) {
  if (Form19) Form19->Open(Form19->PageControl1, 2);
}

// The delivered list is read as if the settings asked for it, once.
void TForm1::N37Click(QObject*) {
  if (Form19 == nullptr) return;
  const bool useDefaults = Form19->UseDefaults;
  Form19->UseDefaults = true;
  Form19->FormCreate(Form19);
  Form19->UseDefaults = useDefaults;
}

void TForm1::N52Click(QObject*) {
  if (Form19) Form19->Open();
}

void TForm1::N10Click(QObject*) {
  // The options page of each main page: the calculator's, the functions',
  // the matrices', the generator's, and the general one for integrals and
  // series.
  static constexpr int kOptionsPage[] = {1, 0, 4, 5, 2};
  const int page = PageControl1->ActivePageIndex();
  if (Form2 && page >= 0 && page < static_cast<int>(std::size(kOptionsPage)))
    Form2->Open(Form2->PageControl1, kOptionsPage[page]);
}
