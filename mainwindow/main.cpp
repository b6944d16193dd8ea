#include <cstdlib>

#include <QWidget>

#include "forms/Application.h"
#include "mainwindow/Startup.h"
#include "platform/Paths.h"

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  PrepareApplication(app);
  // Held until the windows are gone and their files written. A folder in
  // use by another copy ends this one before any window exists.
  BaseFolderLock lock(vx::CurrentDirectory());
  if (!lock.Take()) return EXIT_FAILURE;
  WindowSet windows;
  windows.MainWindow().show();
  return app.exec();
}
