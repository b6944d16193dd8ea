#include "mainwindow/Startup.h"

#include <QApplication>
#include <QMainWindow>

#include <clocale>

void PrepareApplication(QApplication& app) {
  // Qt sets the process locale from the environment; the program's own
  // formatting relies on the C numeric locale.
  std::setlocale(LC_NUMERIC, "C");
  app.setApplicationName("Vexora");
}

std::unique_ptr<QWidget> CreateMainWindow() {
  auto window = std::make_unique<QMainWindow>();
  window->setWindowTitle("Vexora");
  window->resize(800, 600);
  return window;
}
