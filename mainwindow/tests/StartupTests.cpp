#include "mainwindow/Startup.h"

#include <gtest/gtest.h>

#include <chrono>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSessionManager>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/Globals.h"
#include "forms/Testing.h"
#include "mainwindow/MainForm.h"
#include "settings/Properties.h"

namespace {

// Start-up in a base folder seeded with the delivered files: the window set
// comes up with its title, the settings record has applied default.upf,
// nothing is reported, and the C library formats numbers with '.'.
TEST(Startup, WindowSetOverTheDeliveredSettings) {
  forms::testing::EnsureApplication();
  forms::testing::ScriptedDialogs dialogs;
  forms::testing::TempBaseFolder base;
  // As the launcher seeds a new base folder: the delivered files.
  std::filesystem::copy(VEXORA_PROPERTIES_DIR, base.File("Properties"));
  std::filesystem::copy(VEXORA_SYSTEM_DIR, base.File("System"));
  PrepareApplication(*qApp);
  ZeroTolerance = 0.5;  // the file's value replaces it
  {
    WindowSet windows;
    EXPECT_EQ(windows.MainWindow().windowTitle(), QString("Vexora"));
    ASSERT_NE(Form2, nullptr);
    EXPECT_EQ(ZeroTolerance, 1e-255);
    // The first show reads the user lists and key bindings: a fresh base
    // folder starts without a single error box.
    windows.MainWindow().show();
    QApplication::processEvents();
    EXPECT_TRUE(Form1->UserFunctionsLoaded);
    EXPECT_TRUE(Form1->UserConstantsLoaded);
    for (const auto& d : dialogs.shown) ADD_FAILURE() << d.caption << ": " << d.text;
  }
  EXPECT_EQ(Form2, nullptr);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", 1.5);
  EXPECT_STREQ(buf, "1.5");
}

// Qt's own buttons and dialog titles come in Russian after start-up.
TEST(Startup, QtsOwnTextsInRussian) {
  const QString file =
      QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm");
  if (!QFileInfo::exists(file))
    GTEST_SKIP() << "Qt's Russian translation is not installed (" << file.toStdString()
                 << "); tools/setup.sh installs it";
  forms::testing::EnsureApplication();
  PrepareApplication(*qApp);
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QString("&Да"));
  EXPECT_EQ(box.button(QMessageBox::No)->text(), QString("&Нет"));
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QString("Отмена"));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), QString("Сохранить как"));
  EXPECT_EQ(QCoreApplication::translate("QColorDialog", "Select Color"), QString("Выбор цвета"));
}

// Every text of the file dialog is Russian: its captions, buttons and tips,
// the list's headings, file types, sizes and dates (file names and paths
// aside).
TEST(Startup, TheFileDialogSpeaksRussianThroughout) {
  const QString file =
      QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm");
  if (!QFileInfo::exists(file))
    GTEST_SKIP() << "Qt's Russian translation is not installed; tools/setup.sh installs it";
  forms::testing::EnsureApplication();
  PrepareApplication(*qApp);
  forms::testing::TempBaseFolder base;
  std::filesystem::create_directory(base.File("Numbers"));
  { std::ofstream(base.File("a.txt")) << "1"; }
  { std::ofstream(base.File("b.mtr")) << std::string(5000, '1'); }
  forms::FileDialogRequest request;
  request.startFolder = base.File("");
  auto dialog = forms::NewFileDialog(request, true);
  dialog->show();
  auto* list = dialog->findChild<QAbstractItemView*>("treeView");
  ASSERT_NE(list, nullptr);
  QAbstractItemModel* files = list->model();
  // The list is read in the background.
  for (QDeadlineTimer deadline(10000); files->rowCount(list->rootIndex()) < 3 && !deadline.hasExpired();)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_EQ(files->rowCount(list->rootIndex()), 3);

  std::vector<QString> texts;
  for (auto* label : dialog->findChildren<QLabel*>()) texts.push_back(label->text());
  for (auto* button : dialog->findChildren<QAbstractButton*>()) {
    texts.push_back(button->text());
    texts.push_back(button->toolTip());
  }
  for (int c = 0; c < files->columnCount(); ++c)
    texts.push_back(files->headerData(c, Qt::Horizontal).toString());
  for (int r = 0; r < 3; ++r)
    for (int c = 1; c < files->columnCount(); ++c)
      texts.push_back(files->index(r, c, list->rootIndex()).data().toString());
  const QRegularExpression latin("[A-Za-z]");
  for (const QString& text : texts) EXPECT_FALSE(text.contains(latin)) << text.toStdString();
  dialog->hide();
}

// A base folder with its System/, and the lock file's place in it.
class BaseFolderLockTest : public ::testing::Test {
 protected:
  BaseFolderLockTest() { forms::testing::EnsureApplication(); }
  void SetUp() override { base.MakeFolder("System"); }

  // The names in System/.
  std::vector<std::string> SystemEntries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(base.File("System")))
      names.push_back(e.path().filename().string());
    return names;
  }

  forms::testing::ScriptedDialogs dialogs;
  forms::testing::TempBaseFolder base;
  const std::string lockFile = base.File("System/Vexora.lock");
};

// Two copies on one base folder: the second start is refused with one box
// and writes nothing; once the first ends, the folder can be taken again.
TEST_F(BaseFolderLockTest, SecondHolderOfTheFolderIsRefused) {
  {
    BaseFolderLock first(base.Path());
    ASSERT_TRUE(first.Take());
    EXPECT_TRUE(dialogs.shown.empty());
    const auto held = forms::testing::ReadBytes(lockFile);
    ASSERT_TRUE(held);

    BaseFolderLock second(base.Path());
    EXPECT_FALSE(second.Take());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, forms::testing::ShownDialog::Error);
    EXPECT_EQ(dialogs.shown[0].text, "Программа уже работает с папкой «" + base.Path() +
                                         "» (файл блокировки «" + lockFile +
                                         "»). Эта копия закрывается, ничего в ней не изменив.");
    EXPECT_EQ(dialogs.shown[0].caption, "Повторный запуск");
    EXPECT_EQ(SystemEntries(), std::vector<std::string>{"Vexora.lock"});
    EXPECT_EQ(forms::testing::ReadBytes(lockFile), held);  // the first still holds it
  }
  EXPECT_FALSE(std::filesystem::exists(lockFile));
  dialogs.Clear();
  BaseFolderLock next(base.Path());
  EXPECT_TRUE(next.Take());
  EXPECT_TRUE(dialogs.shown.empty());
}

// The lock of a copy that ended without releasing it (it crashed) does not
// keep the folder from the next start.
TEST_F(BaseFolderLockTest, LockOfAnEndedProcessIsTakenOver) {
  std::string held;
  {
    BaseFolderLock lock(base.Path());
    ASSERT_TRUE(lock.Take());
    held = forms::testing::ReadBytes(lockFile).value_or("");
  }
  // The same lock as written by a process that has ended.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::size_t lineEnd = held.find('\n');
  ASSERT_NE(lineEnd, std::string::npos);
  ASSERT_EQ(held.substr(0, lineEnd), std::to_string(::getpid()));
  ASSERT_TRUE(forms::testing::WriteBytes(lockFile, std::to_string(child) + held.substr(lineEnd)));

  BaseFolderLock next(base.Path());
  EXPECT_TRUE(next.Take());
  EXPECT_TRUE(dialogs.shown.empty());
  BaseFolderLock another(base.Path());
  EXPECT_FALSE(another.Take());  // taken over, and held
}

// A lock file left empty or cut (a copy died while writing it) is taken
// over once it is older than the writing of a lock takes; a fresh one is
// still respected.
TEST_F(BaseFolderLockTest, AnUnreadableLockIsTakenOverOnceItIsOld) {
  for (const char* content : {"", "garbage\n"}) {
    SCOPED_TRACE(content);
    ASSERT_TRUE(forms::testing::WriteBytes(lockFile, content));
    {
      BaseFolderLock fresh(base.Path());
      EXPECT_FALSE(fresh.Take());
    }
    std::filesystem::last_write_time(
        lockFile, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));
    dialogs.Clear();
    BaseFolderLock late(base.Path());
    EXPECT_TRUE(late.Take());
    EXPECT_TRUE(dialogs.shown.empty());
  }
}

// Where no lock can be made, nothing can be written either: the start goes
// on (the main window's first show says that the folder cannot be written).
TEST_F(BaseFolderLockTest, FolderWithoutRoomForALockDoesNotStopTheStart) {
  std::filesystem::remove(base.File("System"));
  ASSERT_TRUE(forms::testing::WriteBytes(base.File("System"), "not a folder"));
  BaseFolderLock lock(base.Path());
  EXPECT_TRUE(lock.Take());
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(forms::testing::ReadBytes(base.File("System")), "not a folder");
}

// ---------------------------------------------------------------- ending

// A base folder seeded with the delivered files, whose memory cells and
// user functions have CR LF line ends, which the exit work rewrites with
// LF: after an orderly end the files hold LF, after a killed one CR LF.
class ProgramEndTest : public ::testing::Test {
 protected:
  ProgramEndTest() { forms::testing::EnsureApplication(); }
  void SetUp() override {
    std::filesystem::copy(VEXORA_PROPERTIES_DIR, base.File("Properties"));
    std::filesystem::copy(VEXORA_SYSTEM_DIR, base.File("System"));
    WriteCrLfFiles();
  }
  void WriteCrLfFiles() const {
    ASSERT_TRUE(forms::testing::WriteBytes(base.File("System/Memory.pro"), "1.5\r\n-2\r\n"));
    ASSERT_TRUE(forms::testing::WriteBytes(base.File("System/UserFun.pro"), "sq - %*%\r\n"));
  }
  // The exit work was done, and the lock is gone.
  void ExpectExitWorkDone() const {
    const std::string cells = forms::testing::ReadBytes(base.File("System/Memory.pro")).value_or("");
    EXPECT_EQ(cells.substr(0, 7), "1.5\n-2\n");
    EXPECT_EQ(cells.find('\r'), std::string::npos);
    EXPECT_EQ(forms::testing::ReadBytes(base.File("System/UserFun.pro")), "sq - %*%\n");
    EXPECT_FALSE(std::filesystem::exists(base.File("System/Vexora.lock")));
  }

  forms::testing::TempBaseFolder base;
};

// The program itself, offscreen, sent each signal as soon as it holds its
// base folder (it is still starting), and again until it has ended: it
// ends with status 0 once its event loop runs, through the same exit work
// as a closed main window, every file whole.
TEST_F(ProgramEndTest, EachSignalEndsTheProgramWithItsExitWork) {
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0) environment.emplace_back(*e);
  environment.emplace_back("QT_QPA_PLATFORM=offscreen");
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = VEXORA_PROGRAM;
  char* argv[] = {program.data(), nullptr};

  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    WriteCrLfFiles();
    // Started as a desktop starts it: no signal ignored or blocked.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, base.Path().c_str());
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, program.c_str(), &actions, &attributes, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);

    // Bounded waits: for the lock, then for the end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    pid_t ended = 0;
    while (!std::filesystem::exists(base.File("System/Vexora.lock")) &&
           (ended = ::waitpid(child, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(ended, 0) << "the program ended before it held its folder";
    // Sent again and again until the program has ended: the signals that
    // come during the exit work, and after it, change nothing.
    ASSERT_EQ(::kill(child, signal), 0);
    while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::microseconds(50));
      ::kill(child, signal);
    }
    if (ended == 0) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      FAIL() << "the program did not end";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ExpectExitWorkDone();
  }
}

// Counts the close events of a window.
class CloseCounter : public QObject {
 public:
  int closes = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Close) ++closes;
    return false;
  }
};

// The program's run as RunProgram makes it, the event loop bounded: status
// 1 when nothing ended it.
int RunWindows(EndRequests& ends, CloseCounter& counter, const std::function<void()>& first) {
  WindowSet windows;
  windows.MainWindow().show();
  windows.MainWindow().installEventFilter(&counter);
  ends.CloseThrough(windows.MainWindow());
  QTimer::singleShot(0, first);
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  guard.start(std::chrono::seconds(30));
  return QApplication::exec();
}

// The session manager asks the program to commit its data, twice: it ends
// once, as closing the main window does.
TEST_F(ProgramEndTest, SessionManagersRequestEndsTheProgramOnce) {
  forms::testing::ScriptedDialogs dialogs;
  PrepareApplication(*qApp);
  auto* manager = qApp->findChild<QSessionManager*>();
  ASSERT_NE(manager, nullptr);
  CloseCounter counter;
  {
    EndRequests ends;
    EXPECT_EQ(RunWindows(ends, counter,
                         [manager] {
                           emit qApp->commitDataRequest(*manager);
                           emit qApp->commitDataRequest(*manager);
                         }),
              0);
  }
  EXPECT_EQ(counter.closes, 1);
  EXPECT_TRUE(dialogs.shown.empty());
  ExpectExitWorkDone();
}

// A signal while a command waits for the user in a dialog: the dialog is
// answered as cancelled, the command runs to its end, and then the program
// ends.
TEST_F(ProgramEndTest, ASignalDuringACommandEndsTheProgramWhenTheCommandHasEnded) {
  forms::testing::ScriptedDialogs dialogs;
  PrepareApplication(*qApp);
  CloseCounter counter;
  bool answeredYes = true, shownAtItsEnd = false;
  {
    EndRequests ends;
    EXPECT_EQ(RunWindows(ends, counter,
                         [&] {
                           QTimer::singleShot(0, [] { ::raise(SIGTERM); });
                           answeredYes = QMessageBox::question(Form1, "Вопрос", "Да?") ==
                                         QMessageBox::Yes;
                           shownAtItsEnd = Form1->isVisible();
                         }),
              0);
  }
  EXPECT_FALSE(answeredYes);
  EXPECT_TRUE(shownAtItsEnd);
  EXPECT_EQ(counter.closes, 1);
  ExpectExitWorkDone();
}

// A signal while a command computes: the command runs to its end, its
// result in place, and then the program ends.
TEST_F(ProgramEndTest, ASignalWhileACommandComputesEndsTheProgramAfterIt) {
  forms::testing::ScriptedDialogs dialogs;
  PrepareApplication(*qApp);
  CloseCounter counter;
  std::string centred;
  bool shownAtItsEnd = false;
  {
    EndRequests ends;
    EXPECT_EQ(RunWindows(ends, counter,
                         [&] {
                           Form1->RichEdit1->SetText("1\n2\n6\n");
                           ::raise(SIGTERM);
                           Form1->Button133Click(nullptr);  // centring
                           centred = Form1->RichEdit1->Text();
                           shownAtItsEnd = Form1->isVisible();
                         }),
              0);
  }
  EXPECT_EQ(centred, "-2\n-1\n3\n");
  EXPECT_TRUE(shownAtItsEnd);
  EXPECT_EQ(counter.closes, 1);
  EXPECT_TRUE(dialogs.shown.empty());
  ExpectExitWorkDone();
}

}  // namespace
