#include <QApplication>
#include <QWidget>

#include "mainwindow/Startup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  PrepareApplication(app);
  auto window = CreateMainWindow();
  window->show();
  return app.exec();
}
