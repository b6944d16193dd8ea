#include "mainwindow/Startup.h"

#include <QApplication>
#include <QLocale>
#include <QMainWindow>

#include <clocale>

#include "platform/FloatFormat.h"

void PrepareApplication(QApplication& app) {
  // Qt sets the process locale from the environment; the program's own
  // formatting relies on the C numeric locale.
  std::setlocale(LC_NUMERIC, "C");
  app.setApplicationName("Vexora");
  // Numbers shown to the user take the regional decimal separator.
  const QString point = QLocale::system().decimalPoint();
  vx::SetNumberSeparators(point == QStringLiteral(",") ? ',' : '.');
}

std::unique_ptr<QWidget> CreateMainWindow() {
  auto window = std::make_unique<QMainWindow>();
  window->setWindowTitle("Vexora");
  window->resize(800, 600);
  return window;
}
