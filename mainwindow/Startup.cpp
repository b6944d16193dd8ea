#include "mainwindow/Startup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLockFile>
#include <QString>
#include <QTranslator>

#include <chrono>
#include <clocale>
#include <filesystem>
#include <cstdlib>
#include <system_error>

#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Dialogs.h"
#include "mainwindow/About.h"
#include "mainwindow/GrShow.h"
#include "mainwindow/Logic.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MemCells.h"
#include "matrixtools/AddEditDef.h"
#include "matrixtools/ChMatr.h"
#include "matrixtools/ChMatrWithFun.h"
#include "matrixtools/Compare.h"
#include "matrixtools/CopyChange.h"
#include "matrixtools/Equations.h"
#include "matrixtools/FunList.h"
#include "matrixtools/Jacobi.h"
#include "matrixtools/OpList.h"
#include "matrixtools/Sequence.h"
#include "matrixtools/SequentialResult.h"
#include "numbertools/Formats.h"
#include "numbertools/Hardware.h"
#include "numbertools/NumList.h"
#include "numbertools/Rational.h"
#include "numbertools/RedConv.h"
#include "numbertools/Roman.h"
#include "numbertools/UnitsConv.h"
#include "platform/FloatFormat.h"
#include "platform/Paths.h"
#include "settings/AddDef.h"
#include "settings/Btns.h"
#include "settings/ChCnst.h"
#include "settings/ChConst.h"
#include "settings/ChFun.h"
#include "settings/ChPar.h"
#include "settings/Editing.h"
#include "settings/Nonamed.h"
#include "settings/Properties.h"
#include "statistics/CreateCom.h"
#include "statistics/Criterio.h"

void PrepareApplication(QApplication& app) {
  // Qt sets the process locale from the environment; the program's own
  // formatting relies on the C numeric locale.
  std::setlocale(LC_NUMERIC, "C");
  app.setApplicationName("Vexora");
  forms::SetApplicationTitle("Vexora");
  // Numbers shown to the user take the regional decimal separator.
  const QString point = QLocale::system().decimalPoint();
  vx::SetNumberSeparators(point == QStringLiteral(",") ? ',' : '.');
  // Qt's own dialogs and buttons speak Russian like the rest of the program,
  // whatever the user's locale (the file types of the file dialog follow
  // the default locale); without the translation file they stay in
  // English. Installed once per application object.
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  const QString qtbase = QStringLiteral("qtbase_ru");
  if (!app.findChild<QTranslator*>(qtbase, Qt::FindDirectChildrenOnly)) {
    auto* translator = new QTranslator(&app);
    translator->setObjectName(qtbase);
    if (translator->load(qtbase, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      QCoreApplication::installTranslator(translator);
    else
      delete translator;
  }
}

template <class Window>
void WindowSet::Create(Window*& global) {
  windows_.reserve(windows_.size() + 1);
  destroy_.reserve(destroy_.size() + 1);
  global = new Window();
  windows_.push_back(global);
  destroy_.push_back([this, &global] {
    windows_.pop_back();
    delete global;
    global = nullptr;
  });
}

WindowSet::WindowSet() {
  // The main window builds the engine's lists; without them nothing can
  // run. A failure of its constructor (it has shown the fatal error box)
  // passes on before any other window exists.
  Create(Form1);
  // The tool windows open over the main window.
  forms::Form::SetMainWindow(Form1);
  try {
    // The settings record reads and applies "\Properties\default.upf" of
    // the base folder (the current directory) while it is created; every
    // window that reads settings while it is created comes after it.
    Create(Form2);
    Create(Form3);
    Create(Form4);
    Create(Form5);
    Create(Form6);
    Create(Form7);
    Create(Form8);
    Create(Form9);
    Create(Form11);
    Create(Form10);
    Create(Form12);
    Create(FormN);
    Create(Form13);
    Create(Form14);
    Create(Form15);
    Create(Form16);
    Create(Form17);
    Create(Form18);
    // The function-keys window reads the unnamed constants of the settings
    // record's base folder while it is created.
    Create(Form19);
    Create(Form20);
    // The converter's editor fills the converter's lists: it comes first.
    Create(Form22);
    Create(Form21);
    Create(Form23);
    Create(Form24);
    Create(Form25);
    Create(Form26);
    Create(Form27);
    Create(Form28);
    Create(Form29);
    Create(Form30);
    Create(Form31);
    Create(Form32);
    Form2->MemoryCellWindow = Form32;
    Create(Form33);
  } catch (...) {
    DestroyAll();
    throw;
  }
}

WindowSet::~WindowSet() { DestroyAll(); }

void WindowSet::DestroyAll() {
  forms::Form::SetMainWindow(nullptr);
  while (!destroy_.empty()) {
    const std::function<void()> destroy = std::move(destroy_.back());
    destroy_.pop_back();
    destroy();
  }
}

QWidget& WindowSet::MainWindow() { return *Form1; }

int RunProgram(QApplication& app) {
  try {
    PrepareApplication(app);
    // Held until the windows are gone and their files written. A folder in
    // use by another copy ends this one before any window exists.
    BaseFolderLock lock(vx::CurrentDirectory());
    if (!lock.Take()) return EXIT_FAILURE;
    WindowSet windows;
    windows.MainWindow().show();
    return QApplication::exec();
  } catch (...) {
    forms::ReportFailure(std::current_exception());
    return EXIT_FAILURE;
  }
}

namespace {

// A lock file that names no process and has been so for longer than a
// copy of the program takes to write it.
bool Unreadable(const std::string& path) {
  QLockFile probe(QString::fromStdString(path));
  qint64 pid = 0;
  QString host, application;
  if (probe.getLockInfo(&pid, &host, &application)) return false;
  std::error_code error;
  const auto written = std::filesystem::last_write_time(path, error);
  if (error) return false;
  return std::filesystem::file_time_type::clock::now() - written > std::chrono::seconds(10);
}

}  // namespace

BaseFolderLock::BaseFolderLock(const std::string& baseFolder) : folder_(baseFolder) {}

BaseFolderLock::~BaseFolderLock() = default;

bool BaseFolderLock::Take() {
  const std::string path = vx::ProgramPath(folder_, "\\System\\Vexora.lock");
  lock_ = std::make_unique<QLockFile>(QString::fromStdString(path));
  // Held for the whole run, so never stale by age; a lock whose process
  // has ended is stale all the same and is taken over.
  lock_->setStaleLockTime(0);
  if (lock_->tryLock(0)) return true;
  if (lock_->error() == QLockFile::LockFailedError && Unreadable(path)) {
    // Left empty or cut by a copy that died while making it: nobody holds it.
    lock_->removeStaleLockFile();
    if (lock_->tryLock(0)) return true;
  }
  const bool heldByAnother = lock_->error() == QLockFile::LockFailedError;
  lock_.reset();
  if (!heldByAnother) return true;
  forms::Dialogs().Error("Программа уже работает с папкой «" + folder_ + "» (файл блокировки «" +
                             path + "»). Эта копия закрывается, ничего в ней не изменив.",
                         "Повторный запуск");
  return false;
}
