#pragma once
// Program start-up shared by the entry point and the GUI tests.
#include <functional>
#include <vector>

class QApplication;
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
