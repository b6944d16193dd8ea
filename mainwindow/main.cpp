#include <QWidget>

#include "forms/Application.h"
#include "mainwindow/Startup.h"

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  PrepareApplication(app);
  WindowSet windows;
  windows.MainWindow().show();
  return app.exec();
}
