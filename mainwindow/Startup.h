#pragma once
// Program start-up shared by the entry point and the GUI tests.
#include <memory>

class QApplication;
class QWidget;

// Prepares the process after the application object exists: the title,
// numbers formatted with '.' by the C library whatever the user's locale,
// and the regional decimal separator for the numbers the program shows.
void PrepareApplication(QApplication& app);

// The windows of the program, created in their fixed order and destroyed in
// the reverse order. Until the main window exists, the first window is an
// empty window titled "Vexora".
class WindowSet {
 public:
  WindowSet();
  ~WindowSet();
  QWidget& MainWindow() { return *main_; }

 private:
  std::unique_ptr<QWidget> main_;
};
