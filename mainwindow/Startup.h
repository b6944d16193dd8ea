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
// shown. A failure to construct the main window (already reported by it)
// ends the program.
class WindowSet {
 public:
  WindowSet();
  ~WindowSet();
  WindowSet(const WindowSet&) = delete;
  WindowSet& operator=(const WindowSet&) = delete;

  QWidget& MainWindow();

 private:
  // Creates a window, sets its global pointer and records how to destroy it.
  template <class Window>
  void Create(Window*& global);
  void DestroyAll();

  std::vector<std::function<void()>> destroy_;
};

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
  // there either, and the main window's first show says so.
  bool Take();

 private:
  std::string folder_;
  std::unique_ptr<QLockFile> lock_;
};
