#include "mainwindow/Startup.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QLockFile>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QString>
#include <QThread>
#include <QTranslator>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
#include "platform/TextFile.h"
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

// ==================================================================== end requests

namespace {

// The pipe through which a signal reaches the event loop, made once for
// the process and never closed, so that a handler never writes to a
// closed or reused descriptor. The handler writes one byte and nothing
// else (async-signal-safe); a full pipe holds a request already.
int g_endPipe[2] = {-1, -1};
volatile std::sig_atomic_t g_endPipeWrite = -1;

void OnEndSignal(int) {
  const int saved = errno;
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = ::write(g_endPipeWrite, &byte, 1);
  errno = saved;
}

bool EndPipe() {
  if (g_endPipe[0] < 0 && ::pipe2(g_endPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  g_endPipeWrite = g_endPipe[1];
  return true;
}

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Points signal `i` of kEndSignals at the pipe, unless the program was
// started to ignore it (nohup); its former action goes to `previous`.
bool CatchEndSignal(std::size_t i, struct sigaction* previous) {
  struct sigaction current {};
  if (::sigaction(kEndSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
    return false;
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  return ::sigaction(kEndSignals[i], &action, previous) == 0;
}

void DrainEndPipe() {
  char bytes[64];
  while (::read(g_endPipe[0], bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

void CatchEndSignalsToExit() {
  if (!EndPipe()) return;
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i) CatchEndSignal(i, nullptr);
}

class EndRequests::Watch {
 public:
  Watch();
  ~Watch();
  void CloseThrough(QWidget& mainWindow) {
    mainWindow_ = &mainWindow;
    Schedule();
  }
  void Request() {
    requested_ = true;
    // From now on nobody answers: what the command under way, the start or
    // the exit work would ask or say goes to standard error instead.
    forms::SetUnattended(true);
    Schedule();
  }

 private:
  // Whether acting now does something: a dialog or a menu waits, or the
  // program's event loop runs with the main window handed over.
  bool CanAct() const {
    return requested_ && !ended_ &&
           (QApplication::activeModalWidget() != nullptr ||
            QApplication::activePopupWidget() != nullptr ||
            (mainWindow_ && QThread::currentThread()->loopLevel() == 1));
  }
  // Acts from the event loop, never from inside the call that asked.
  void Schedule() {
    if (!requested_ || ended_ || scheduled_) return;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        &context_,
        [this] {
          scheduled_ = false;
          Act();
        },
        Qt::QueuedConnection);
  }
  void Act() {
    if (!requested_ || ended_) return;
    // An open menu (a context menu runs a loop of its own) is closed
    // unchosen.
    if (QWidget* menu = QApplication::activePopupWidget()) {
      menu->close();
      return;
    }
    if (QWidget* waiting = QApplication::activeModalWidget()) {
      // Answered as cancelled; the next dialog of the same command, if
      // any, is seen when its loop waits.
      if (auto* dialog = qobject_cast<QDialog*>(waiting))
        dialog->reject();
      else
        waiting->close();
      return;
    }
    if (!mainWindow_ || QThread::currentThread()->loopLevel() != 1) return;
    ended_ = true;
    mainWindow_->close();
  }

  QObject context_;  // the connections' receiver, gone with the watch
  QPointer<QWidget> mainWindow_;
  std::unique_ptr<QSocketNotifier> notifier_;
  struct sigaction previous_[std::size(kEndSignals)] {};
  bool caught_[std::size(kEndSignals)] = {};
  bool requested_ = false;
  bool scheduled_ = false;
  bool ended_ = false;
};

EndRequests::Watch::Watch() {
  if (EndPipe()) {
    // A signal caught before the watch (CatchEndSignalsToExit) waits in
    // the pipe: it is this watch's request.
    notifier_ = std::make_unique<QSocketNotifier>(g_endPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, &context_, [this] {
      DrainEndPipe();
      Request();
    });
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i)
      caught_[i] = CatchEndSignal(i, &previous_[i]);
  }
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QObject::connect(
        gui, &QGuiApplication::commitDataRequest, &context_,
        [this](QSessionManager&) { Request(); }, Qt::DirectConnection);
  }
  // A request waits while a command computes or before the event loop
  // runs; it is looked at again each time the loop is about to wait.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &context_, [this] {
      if (CanAct()) Schedule();
    });
  }
}

EndRequests::Watch::~Watch() {
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i)
    if (caught_[i]) ::sigaction(kEndSignals[i], &previous_[i], nullptr);
  forms::SetUnattended(false);
  // Not a request of a later watch.
  if (notifier_) DrainEndPipe();
}

EndRequests::EndRequests() : watch_(std::make_unique<Watch>()) {}
EndRequests::~EndRequests() = default;
void EndRequests::CloseThrough(QWidget& mainWindow) { watch_->CloseThrough(mainWindow); }

// ==================================================================== the program

int RunProgram(QApplication& app) {
  try {
    PrepareApplication(app);
    // From here the desktop's ways of ending the program end it as closing
    // the main window does; destroyed last, after the lock is released.
    EndRequests ends;
    // Held until the windows are gone and their files written. A folder in
    // use by another copy ends this one before any window exists.
    BaseFolderLock lock(vx::CurrentDirectory());
    if (!lock.Take()) return EXIT_FAILURE;
    WindowSet windows;
    windows.MainWindow().show();
    ends.CloseThrough(windows.MainWindow());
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

// No other copy works in the folder now: the temporary files of writes in
// its folders were left by a run that was killed before it renamed them
// (in the base folder itself, by the probe whether it can be written).
// Writes through the folders' links leave theirs beside the links'
// targets: there only those of ended processes are removed.
void BaseFolderLock::RemoveLeftovers() {
  vx::RemoveLeftoverTemporaries(folder_);
  for (const char* folder : {"\\System", "\\Properties"})
    vx::RemoveLeftoverTemporaries(vx::ProgramPath(folder_, folder));
}

bool BaseFolderLock::Take() {
  const std::string path = vx::ProgramPath(folder_, "\\System\\Vexora.lock");
  // The lock file is read to learn its holder: a FIFO there would keep the
  // read waiting for good, a link to a device would never end it.
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return true;
  lock_ = std::make_unique<QLockFile>(QString::fromStdString(path));
  // Held for the whole run, so never stale by age; a lock whose process
  // has ended is stale all the same and is taken over.
  lock_->setStaleLockTime(0);
  bool locked = lock_->tryLock(0);
  if (!locked && lock_->error() == QLockFile::LockFailedError && Unreadable(path)) {
    // Left empty or cut by a copy that died while making it: nobody holds it.
    lock_->removeStaleLockFile();
    locked = lock_->tryLock(0);
  }
  if (locked) {
    RemoveLeftovers();
    return true;
  }
  const bool heldByAnother = lock_->error() == QLockFile::LockFailedError;
  lock_.reset();
  if (!heldByAnother) return true;
  forms::Dialogs().Error("Программа уже работает с папкой «" + folder_ + "» (файл блокировки «" +
                             path + "»). Эта копия закрывается, ничего в ней не изменив.",
                         "Повторный запуск");
  return false;
}
