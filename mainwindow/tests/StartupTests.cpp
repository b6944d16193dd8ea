#include "mainwindow/Startup.h"

#include <gtest/gtest.h>

#include <chrono>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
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
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/Globals.h"
#include "forms/Testing.h"
#include "mainwindow/MainForm.h"
#include "platform/TextFile.h"
#include "settings/Properties.h"
#include "settings/UserDefinitions.h"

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

// A write killed before its rename leaves its temporary file beside its
// target. The copy that takes the folder removes those of the folder, its
// System/ and its Properties/ (nothing else); a second copy, refused by the
// lock, leaves the running copy's files alone.
TEST_F(BaseFolderLockTest, TheCopyThatTakesTheFolderRemovesTheLeftoversOfKilledWrites) {
  base.MakeFolder("Properties");
  base.MakeFolder("Matrix");
  const std::string leftovers[] = {"System/.vexora-tmp-4242-0", "Properties/.vexora-tmp-4242-3",
                                   ".vexora-tmp-4242-1"};
  auto leave = [&] {
    for (const std::string& file : leftovers)
      ASSERT_TRUE(forms::testing::WriteBytes(base.File(file), "cut"));
  };
  leave();
  ASSERT_TRUE(forms::testing::WriteBytes(base.File("System/UserFun.pro"), "sq - %*%\n"));
  ASSERT_TRUE(forms::testing::WriteBytes(base.File("Matrix/.vexora-tmp-4242-2"), "user's folder"));
  base.MakeFolder("System/.vexora-tmp-folder");

  BaseFolderLock first(base.Path());
  ASSERT_TRUE(first.Take());
  for (const std::string& file : leftovers) EXPECT_FALSE(std::filesystem::exists(base.File(file)));
  EXPECT_TRUE(std::filesystem::exists(base.File("System/UserFun.pro")));
  EXPECT_TRUE(std::filesystem::exists(base.File("Matrix/.vexora-tmp-4242-2")));
  EXPECT_TRUE(std::filesystem::is_directory(base.File("System/.vexora-tmp-folder")));

  leave();  // as the running copy's writes would have them
  BaseFolderLock second(base.Path());
  EXPECT_FALSE(second.Take());
  for (const std::string& file : leftovers) EXPECT_TRUE(std::filesystem::exists(base.File(file)));
}

// Writes through the folder's links leave their temporary files beside the
// links' targets, in a folder that another copy (on a base folder of its
// own) may write into: the copy that takes the folder removes there those
// of processes that have ended, never one of a running process. A link
// that bears the temporary files' prefix is no leftover: it stays, and so
// does its target.
TEST_F(BaseFolderLockTest, LeftoversBesideTheTargetsOfLinksOfEndedProcessesAreRemoved) {
  base.MakeFolder("Synced");
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ASSERT_GT(ended, 0);
  ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
  const std::string prefix = "Synced/.vexora-tmp-";
  auto write = [&](const std::string& file) {
    ASSERT_TRUE(forms::testing::WriteBytes(base.File(file), "cut"));
  };
  write("Synced/UserFun.pro");
  std::filesystem::create_symlink("../Synced/UserFun.pro", base.File("System/UserFun.pro"));
  write(prefix + std::to_string(ended) + "-0");
  write(prefix + "1-0");  // init's, which runs
  std::filesystem::create_symlink("UserFun.pro", base.File(prefix + std::to_string(ended) + "-1"));
  std::filesystem::create_symlink("../Synced/UserFun.pro", base.File("System/.vexora-tmp-4242-0"));

  BaseFolderLock lock(base.Path());
  ASSERT_TRUE(lock.Take());
  EXPECT_FALSE(std::filesystem::exists(base.File(prefix + std::to_string(ended) + "-0")));
  EXPECT_TRUE(std::filesystem::exists(base.File(prefix + "1-0")));
  EXPECT_TRUE(std::filesystem::is_symlink(base.File(prefix + std::to_string(ended) + "-1")));
  EXPECT_TRUE(std::filesystem::is_symlink(base.File("System/.vexora-tmp-4242-0")));
  EXPECT_EQ(forms::testing::ReadBytes(base.File("Synced/UserFun.pro")), "cut");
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

// A lock file that is not a regular file (a FIFO, whose read would wait
// for good) is neither read nor replaced: the start goes on without it.
TEST_F(BaseFolderLockTest, ALockFileThatIsNoRegularFileIsLeftAlone) {
  ASSERT_EQ(::mkfifo(lockFile.c_str(), 0644), 0);
  BaseFolderLock lock(base.Path());
  EXPECT_TRUE(lock.Take());
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(std::filesystem::is_fifo(lockFile));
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
    Write("System/Memory.pro", "1.5\r\n-2\r\n");
    Write("System/UserFun.pro", "sq - %*%\r\n");
  }
  void Write(const std::string& relative, const std::string& bytes) const {
    ASSERT_TRUE(forms::testing::WriteBytes(base.File(relative), bytes)) << relative;
  }
  std::string Bytes(const std::string& relative) const {
    return forms::testing::ReadBytes(base.File(relative)).value_or("<none>");
  }
  // The exit work wrote the memory cells (and the user functions, unless
  // their file is left as it is), and the lock is gone.
  void ExpectExitWorkDone(bool functions = true) const {
    const std::string cells = Bytes("System/Memory.pro");
    EXPECT_EQ(cells.substr(0, 7), "1.5\n-2\n");
    EXPECT_EQ(cells.find('\r'), std::string::npos);
    if (functions) {
      EXPECT_EQ(Bytes("System/UserFun.pro"), "sq - %*%\n");
    }
    EXPECT_FALSE(std::filesystem::exists(base.File("System/Vexora.lock")));
  }

  // The program itself, started offscreen in the base folder as a desktop
  // starts it: no signal blocked, every signal at its default action but
  // those of `ignored`, which it finds ignored (as under nohup). What it
  // writes on standard error goes through a pipe (not a file, which a file
  // size limit would cut) that Errors() reads once it has ended.
  pid_t StartProgram(const std::vector<int>& ignored = {}) {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e)
      if (std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0) environment.emplace_back(*e);
    environment.emplace_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = VEXORA_PROGRAM;
    char* argv[] = {program.data(), nullptr};

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, none;
    sigfillset(&defaults);
    sigemptyset(&none);
    // An ignored action is inherited: ignored here while the program starts.
    std::vector<struct sigaction> saved(ignored.size());
    for (std::size_t i = 0; i < ignored.size(); ++i) {
      sigdelset(&defaults, ignored[i]);
      struct sigaction ignore {};
      ignore.sa_handler = SIG_IGN;
      ::sigaction(ignored[i], &ignore, &saved[i]);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, base.Path().c_str());
    if (errors_ >= 0) ::close(errors_);
    int pipe[2] = {-1, -1};
    EXPECT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    errors_ = pipe[0];
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
    pid_t child = 0;
    const int spawned =
        ::posix_spawn(&child, program.c_str(), &actions, &attributes, argv, envp.data());
    ::close(pipe[1]);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    for (std::size_t i = 0; i < ignored.size(); ++i) ::sigaction(ignored[i], &saved[i], nullptr);
    EXPECT_EQ(spawned, 0);
    return spawned == 0 ? child : 0;
  }
  // Waits, bounded, until the file of the base folder exists (the lock:
  // the program holds its folder); false when the program ended first.
  static bool WaitFor(pid_t child, const std::string& file) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(child, &status, WNOHANG) != 0) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::filesystem::exists(file);
  }
  bool HoldsItsFolder(pid_t child) const { return WaitFor(child, base.File("System/Vexora.lock")); }
  // Sends the signal again and again until the program has ended (the
  // signals that come during the exit work, and after it, change
  // nothing), for at most `within`: its wait status, or nullopt while it
  // runs.
  static std::optional<int> EndWith(pid_t child, int signal, std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    int status = 0;
    ::kill(child, signal);
    for (;;) {
      if (::waitpid(child, &status, WNOHANG) == child) return status;
      if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::microseconds(50));
      ::kill(child, signal);
    }
  }
  // The program ended by itself with status 0 (else it is killed).
  static void ExpectEndedWithStatus0(pid_t child, const std::optional<int>& status) {
    if (!status) {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
      ADD_FAILURE() << "the program did not end";
      return;
    }
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
  }
  // What the program, ended, wrote on standard error.
  std::string Errors() const {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(errors_, buffer, sizeof buffer)) > 0;)
      text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }
  void TearDown() override {
    if (errors_ >= 0) ::close(errors_);
  }

  forms::testing::TempBaseFolder base;
  int errors_ = -1;
};

// The program itself, offscreen, sent each signal as soon as it holds its
// base folder (it is still starting), and again until it has ended: it
// ends with status 0 once its event loop runs, through the same exit work
// as a closed main window, every file whole. A signal the program was
// started to ignore (nohup) stays ignored: it is sent from the first show
// on (the memory cells' file, missing, is made then) and ends nothing.
TEST_F(ProgramEndTest, EachSignalEndsTheProgramWithItsExitWork) {
  for (const forms::testing::EndSignal& row : forms::testing::kEndSignals) {
    SCOPED_TRACE(row.Name());
    WriteCrLfFiles();
    if (row.ignoredAtStart) std::filesystem::remove(base.File("System/Memory.pro"));
    const pid_t child = StartProgram(row.ignoredAtStart ? std::vector<int>{row.signal}
                                                        : std::vector<int>{});
    ASSERT_NE(child, 0);
    if (row.ignoredAtStart) {
      ASSERT_TRUE(WaitFor(child, base.File("System/Memory.pro")));
      const std::optional<int> ended = EndWith(child, row.signal, std::chrono::milliseconds(500));
      EXPECT_FALSE(ended) << "ended by a signal it was started to ignore";
      if (ended) continue;
      ExpectEndedWithStatus0(child, EndWith(child, SIGTERM, std::chrono::seconds(60)));
      EXPECT_EQ(Bytes("System/Memory.pro"), "0\n0\n0\n0\n0\n");
      EXPECT_EQ(Bytes("System/UserFun.pro"), "sq - %*%\n");
      EXPECT_FALSE(std::filesystem::exists(base.File("System/Vexora.lock")));
      continue;
    }
    ASSERT_TRUE(HoldsItsFolder(child)) << "the program ended before it held its folder";
    ExpectEndedWithStatus0(child, EndWith(child, row.signal, std::chrono::seconds(60)));
    ExpectExitWorkDone();
  }
}

// After an end request nobody answers a box: one that the exit work would
// raise (a user list that cannot be read, a full disk) is not shown, its
// caption and text go to standard error, one line each, and the exit work
// goes on to its end: status 0 within 10 s, the lock removed, the other
// files written, a damaged file as it was, nothing beside it (the session
// changed nothing). The temporary files that writes of a killed run left
// are gone as well.
TEST_F(ProgramEndTest, AfterAnEndRequestTheExitWorksBoxesGoToStandardError) {
  const std::string system = std::filesystem::canonical(base.Path()).string() + "/System/";
  std::string fullDiskSettings = Bytes("Properties/default.upf");
  {
    // "Всегда загружать при запуске список неименованных констант по
    // умолчанию", the 23rd check box, on: the session changes Nonamed.pro.
    const std::size_t boxes = fullDiskSettings.find('\n') + 1;
    ASSERT_EQ(fullDiskSettings.substr(boxes + 44, 1), "0");
    fullDiskSettings[boxes + 44] = '1';
  }
  struct Row {
    const char* what;
    const char* damaged;  // the file left as it is, or none
    std::function<void()> prepare;
    std::function<void(pid_t)> whileRunning;
    std::string caption, text;  // of the box
  };
  const Row rows[] = {
      {"a NUL byte in UserFun.pro", "System/UserFun.pro",
       [&] { Write("System/UserFun.pro", std::string("sq - %*%\0\n", 10)); }, nullptr,
       "Ошибка при открытии файла",
       vx::DamagedFileText(UserFunctionsFileLabel, system + "UserFun.pro",
                           vx::TextDamage::NulByte)},
      {"an 80 MB UserCnst.pro", "System/UserCnst.pro",
       [&] { std::filesystem::resize_file(base.File("System/UserCnst.pro"), 80u << 20); }, nullptr,
       "Ошибка при открытии файла",
       vx::DamagedFileText(UserConstantsFileLabel, system + "UserCnst.pro",
                           vx::TextDamage::TooLarge, MaxListFileBytes)},
      {"a full disk", nullptr,
       [&] {
         Write("Properties/default.upf", fullDiskSettings);
         Write("System/Nonamed.pro", "two\n2");
       },
       [](pid_t child) {
         // Files of up to 64 bytes can still be written; the delivered
         // unnamed constants cannot.
         rlimit limit{};
         ASSERT_EQ(::prlimit(child, RLIMIT_FSIZE, nullptr, &limit), 0);
         limit.rlim_cur = 64;
         ASSERT_EQ(::prlimit(child, RLIMIT_FSIZE, &limit, nullptr), 0);
       },
       "Ошибка при записи файла",
       "Не удаётся записать файл «" + system +
           "Nonamed.pro». Изменения этого сеанса в нём не сохранены."},
  };
  const std::string leftovers[] = {"System/.vexora-tmp-4242-0", "Properties/.vexora-tmp-4242-1"};
  const std::string settings = Bytes("Properties/default.upf");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::filesystem::remove(base.File("System/Vexora.lock"));  // a row killed before
    WriteCrLfFiles();
    Write("Properties/default.upf", settings);
    for (const std::string& file : leftovers) Write(file, "cut");
    row.prepare();
    const std::string damaged = row.damaged ? Bytes(row.damaged) : "";
    // A write beyond the file size limit raises SIGXFSZ, ignored as a full
    // disk raises nothing.
    const pid_t child = StartProgram({SIGXFSZ});
    ASSERT_NE(child, 0);
    ASSERT_TRUE(HoldsItsFolder(child));
    if (row.whileRunning) row.whileRunning(child);
    ExpectEndedWithStatus0(child, EndWith(child, SIGTERM, std::chrono::seconds(10)));
    const std::string errors = Errors();
    EXPECT_NE(errors.find(row.caption + "\n" + row.text + "\n"), std::string::npos) << errors;
    const bool functionsDamaged = row.damaged && std::string(row.damaged) == "System/UserFun.pro";
    ExpectExitWorkDone(!functionsDamaged);
    if (row.damaged) {
      EXPECT_EQ(Bytes(row.damaged), damaged);
    }
    for (const std::string& file : leftovers)
      EXPECT_FALSE(std::filesystem::exists(base.File(file))) << file;
    std::vector<std::string> beside;
    for (const auto& e : std::filesystem::directory_iterator(base.File("System")))
      if (e.path().filename().string().find("-20") != std::string::npos)
        beside.push_back(e.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{});
    Write("System/UserCnst.pro", "");
  }
}

// A run that changes nothing, ended by a signal, leaves every file the
// exit work writes back as it was, byte for byte, also where a byte has no
// character in Windows-1251 (0x98).
TEST_F(ProgramEndTest, ARunThatChangesNothingLeavesEveryFileAsItWas) {
  const std::pair<const char*, std::string> files[] = {
      {"System/UserFun.pro", "f\x98 - %*2\r\n"},
      {"System/UserCnst.pro", "c\x98 2 0\n"},
      {"System/Buttons.pro", "f\x98\n" + std::string(14, '\n')},
      {"System/ConstBut.pro", "\x98\n" + std::string(7, '\n')},
      {"System/Nonamed.pro", "half\x98\n0.5"},
      {"System/MatrDef.pro", "i\x98j\r\n"},
      {"System/Converter.pro", "1\nA\x98 1 a 1 "},
  };
  for (const auto& [file, bytes] : files) Write(file, bytes);
  const pid_t child = StartProgram();
  ASSERT_NE(child, 0);
  ASSERT_TRUE(HoldsItsFolder(child));
  ExpectEndedWithStatus0(child, EndWith(child, SIGTERM, std::chrono::seconds(10)));
  for (const auto& [file, bytes] : files) EXPECT_EQ(Bytes(file), bytes) << file;
  EXPECT_FALSE(std::filesystem::exists(base.File("System/Vexora.lock")));
}

// The data files the program reads at start and writes at exit, with
// bytes that every exit rewrites (in the program's own form, line ends
// and all, whether the session changed them or not) and those bytes.
struct DataFile {
  const char* name;
  std::string bytes, rewritten;
};
const DataFile kDataFiles[] = {
    {"UserFun.pro", "sq - %*%\r\n", "sq - %*%\n"},
    {"UserCnst.pro", "c 2 0\r\n", "c 2 0\n"},
    {"Buttons.pro", "sq\r\n" + std::string(14, '\n'), "sq\n" + std::string(14, '\n')},
    {"ConstBut.pro", "c\r\n" + std::string(7, '\n'), "c\n" + std::string(7, '\n')},
    {"Nonamed.pro", "half\r\n0.5", "half\n0.5"},
    {"MatrDef.pro", "i+j\n", "i+j\r\n"},
    {"Converter.pro", "1\r\nA 1 a 1 ", "1\nA 1 a 1 "},
    {"Memory.pro", "1.5\r\n-2\r\n", "1.5\n-2\n0\n0\n0\n"},
};

// A user who keeps the data files in a synced folder links them into
// System/ (one through a chain of two links, relative to each link's own
// folder): the exit work writes each through its links into its target,
// and every link stays.
TEST_F(ProgramEndTest, DataFilesThatAreLinksAreWrittenThroughTheirLinks) {
  base.MakeFolder("Synced");
  for (const DataFile& file : kDataFiles) {
    Write(std::string("Synced/") + file.name, file.bytes);
    std::filesystem::remove(base.File(std::string("System/") + file.name));
    std::filesystem::create_symlink(std::string("../Synced/") + file.name,
                                    base.File(std::string("System/") + file.name));
  }
  std::filesystem::remove(base.File("System/Converter.pro"));
  std::filesystem::create_symlink("Converter.pro", base.File("Synced/Current.pro"));
  std::filesystem::create_symlink("../Synced/Current.pro", base.File("System/Converter.pro"));

  const pid_t child = StartProgram();
  ASSERT_NE(child, 0);
  ASSERT_TRUE(HoldsItsFolder(child));
  ExpectEndedWithStatus0(child, EndWith(child, SIGTERM, std::chrono::seconds(10)));
  const std::string errors = Errors();
  EXPECT_EQ(errors.find("Ошибка"), std::string::npos) << errors;
  for (const DataFile& file : kDataFiles) {
    SCOPED_TRACE(file.name);
    const std::string link = base.File(std::string("System/") + file.name);
    ASSERT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link).string(),
              std::string("../Synced/") + (file.name == std::string("Converter.pro")
                                                ? "Current.pro"
                                                : file.name));
    EXPECT_EQ(Bytes(std::string("Synced/") + file.name), file.rewritten);
  }
  EXPECT_EQ(std::filesystem::read_symlink(base.File("Synced/Current.pro")), "Converter.pro");
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(base.File("Synced")))
    ++entries;
  EXPECT_EQ(entries, std::size(kDataFiles) + 1);
}

// In place of the files read at start (the data files and the settings):
// FIFOs, whose open would wait for a writer for good; links to /dev/zero,
// which would be read without end; links to nothing and links that loop.
// None is read or waited on: each is a file that cannot be opened, said
// by its reader, and the program starts and ends at an end request with
// status 0. At exit nothing is written over or through them, nothing is
// created in their place or at a link's missing target, and nothing goes
// beside them (the session changed nothing).
TEST_F(ProgramEndTest, FifosDevicesAndBrokenLinksInPlaceOfTheFilesAreNotRead) {
  std::vector<std::string> paths = {"Properties/default.upf"};
  for (const DataFile& file : kDataFiles) paths.push_back(std::string("System/") + file.name);
  enum Kind { Fifo, ToZero, ToNothing, Loop };
  struct Row {
    const char* what;
    std::function<Kind(std::size_t)> kind;  // of the i-th path
  };
  const Row rows[] = {
      {"FIFOs", [](std::size_t) { return Fifo; }},
      {"links to /dev/zero", [](std::size_t) { return ToZero; }},
      {"links to nothing and loops", [](std::size_t i) { return i % 2 ? ToNothing : Loop; }},
  };
  base.MakeFolder("Synced");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::filesystem::remove(base.File("System/Vexora.lock"));  // a row killed before
    for (std::size_t i = 0; i < paths.size(); ++i) {
      const std::string path = base.File(paths[i]);
      std::filesystem::remove(path);
      switch (row.kind(i)) {
        case Fifo:
          ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
          break;
        case ToZero:
          std::filesystem::create_symlink("/dev/zero", path);
          break;
        case ToNothing:
          std::filesystem::create_symlink(base.File("Synced/missing" + std::to_string(i)), path);
          break;
        case Loop:
          std::filesystem::create_symlink(std::filesystem::path(path).filename(), path);
          break;
      }
    }
    const pid_t child = StartProgram();
    ASSERT_NE(child, 0);
    ASSERT_TRUE(HoldsItsFolder(child));
    ExpectEndedWithStatus0(child, EndWith(child, SIGTERM, std::chrono::seconds(10)));
    // What the start says after the request, and the exit.
    const std::string errors = Errors();
    for (const char* said : {"Не удаётся открыть файл коэффициентов.",
                             "Не удаётся открыть файл пользовательских функций."})
      EXPECT_NE(errors.find(said), std::string::npos) << errors;
    for (std::size_t i = 0; i < paths.size(); ++i) {
      SCOPED_TRACE(paths[i]);
      const std::filesystem::path path = base.File(paths[i]);
      if (row.kind(i) == Fifo)
        EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(path)));
      else
        EXPECT_TRUE(std::filesystem::is_symlink(path));
    }
    EXPECT_TRUE(std::filesystem::is_empty(base.File("Synced")));
    for (const auto& e : std::filesystem::directory_iterator(base.File("System")))
      EXPECT_EQ(e.path().filename().string().find("-20"), std::string::npos) << e.path();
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
// ends. A message box's question is answered "No"; a plain dialog ends
// rejected, as its cancel ends it, never accepted.
TEST_F(ProgramEndTest, ASignalDuringACommandEndsTheProgramWhenTheCommandHasEnded) {
  forms::testing::ScriptedDialogs dialogs;
  PrepareApplication(*qApp);
  struct Row {
    const char* what;
    std::function<bool()> ask;  // whether the answer was the cancelling one
  };
  const Row rows[] = {
      {"a question",
       [] { return QMessageBox::question(Form1, "Вопрос", "Да?") != QMessageBox::Yes; }},
      {"a plain dialog",
       [] {
         QDialog dialog(Form1);
         return dialog.exec() == QDialog::Rejected;
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WriteCrLfFiles();
    CloseCounter counter;
    bool cancelled = false, shownAtItsEnd = false;
    {
      EndRequests ends;
      EXPECT_EQ(RunWindows(ends, counter,
                           [&] {
                             QTimer::singleShot(0, [] { ::raise(SIGTERM); });
                             cancelled = row.ask();
                             shownAtItsEnd = Form1->isVisible();
                           }),
                0);
    }
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(shownAtItsEnd);
    EXPECT_EQ(counter.closes, 1);
    ExpectExitWorkDone();
  }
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
