#pragma once
// Program start-up shared by the entry point and the GUI tests.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QApplication;
class QLockFile;
class QWidget;

// Prepares the process after the application object exists: the title,
// numbers formatted with '.' by the C library whatever the user's locale,
// the regional decimal separator for the numbers the program shows, and
// Qt's Russian translation for its own dialogs and buttons when installed.
void PrepareApplication(QApplication& app);

// The windows of the program, created in their fixed order (the main
// window first, then the settings record, then the tool windows), each
// global window pointer set as its window is created, and destroyed in the
// reverse order, so that the files written at exit are written in the
// program's order. The main window's first-show work runs when it is first
// shown. A failure that escapes the creation of a window passes on, after
// the windows made before it are destroyed; when the main window cannot be
// built (it has shown the fatal box), no other window is made.
class WindowSet {
 public:
  WindowSet();
  ~WindowSet();
  WindowSet(const WindowSet&) = delete;
  WindowSet& operator=(const WindowSet&) = delete;

  QWidget& MainWindow();
  // The windows in the order they were created.
  const std::vector<QWidget*>& Windows() const { return windows_; }

 private:
  // Creates a window, sets its global pointer and records how to destroy it.
  template <class Window>
  void Create(Window*& global);
  void DestroyAll();

  std::vector<QWidget*> windows_;
  std::vector<std::function<void()>> destroy_;
};

// The ways a desktop ends a program, made to end it as closing the main
// window does: SIGTERM (logout, shutdown, kill), SIGHUP, SIGINT and the
// session manager's request to commit the session's data. The program is
// one thread and every command runs to its end, so a request is acted on
// only from the event loop: a dialog waiting for the user is closed as if
// cancelled (its command, or the start-up, goes on to its end), no further
// dialog is shown (forms::SetUnattended: a box's caption and text go to
// standard error, so that the exit work runs to its end), and once
// the program's own event loop runs with no dialog open, the main window
// is closed. One request is acted on however many come; a signal during
// the exit work changes nothing (every file is written whole anyway). A
// signal that the program was started to ignore (nohup) stays ignored.
class EndRequests {
 public:
  // Signals and requests are taken from now on.
  EndRequests();
  // The signals' former actions come back.
  ~EndRequests();
  EndRequests(const EndRequests&) = delete;
  EndRequests& operator=(const EndRequests&) = delete;

  // The window whose close ends the program, handed over when the event
  // loop is about to run; a request made before waits for it.
  void CloseThrough(QWidget& mainWindow);

 private:
  class Watch;
  std::unique_ptr<Watch> watch_;
};

// From now to the process's exit, SIGTERM, SIGHUP and SIGINT no longer end
// the process by themselves: one that comes before an EndRequests exists
// waits to be its request, and one that comes after it, when the program
// is ending anyway, changes nothing, so that the exit status stays 0. The
// program's entry calls it first. A signal ignored from the start stays
// ignored.
void CatchEndSignalsToExit();

// The program from its application object to its exit status: prepares the
// application, takes the base folder (the current directory), creates the
// window set, shows the main window and runs the event loop until the main
// window is closed, by the user or by an end request (status 0). A
// start-up that fails ends with a non-zero status: the base folder held by
// another copy (the lock says so), or a failure that escapes the creation
// of a window or the event loop, shown by the last-resort report (an empty
// one when the main window could not be built: it has said why in its
// fatal box).
int RunProgram(QApplication& app);

// The lock of a base folder, held while the program runs with it: two
// copies on one folder would write their lists over each other at exit.
// The lock is the file "\System\Vexora.lock" beside the files it guards;
// a lock left by a process that has ended is taken over.
class BaseFolderLock {
 public:
  explicit BaseFolderLock(const std::string& baseFolder);
  // Releases the lock.
  ~BaseFolderLock();
  BaseFolderLock(const BaseFolderLock&) = delete;
  BaseFolderLock& operator=(const BaseFolderLock&) = delete;

  // Takes the lock. False when another running copy of the program holds
  // the folder: that is said in one error box, and the caller ends without
  // creating its windows, so nothing is written. Where no lock can be made
  // (System/ cannot be written) the start goes on: nothing can be written
  // there either, and the main window's first show says so; nor is a lock
  // file that is not a regular file (a FIFO, a link) read or replaced: the
  // start goes on without the lock. Once the lock
  // is held, the temporary files that writes of a killed run left in the
  // folder, its System/ and its Properties/ are removed, and those beside
  // the targets of their links that name a process no longer running.
  bool Take();

 private:
  void RemoveLeftovers();

  std::string folder_;
  std::unique_ptr<QLockFile> lock_;
};
