#include "mainwindow/Startup.h"

#include <QApplication>
#include <QLocale>
#include <QMainWindow>

#include <clocale>

#include "forms/Application.h"
#include "platform/FloatFormat.h"
#include "settings/Properties.h"

void PrepareApplication(QApplication& app) {
  // Qt sets the process locale from the environment; the program's own
  // formatting relies on the C numeric locale.
  std::setlocale(LC_NUMERIC, "C");
  app.setApplicationName("Vexora");
  forms::SetApplicationTitle("Vexora");
  // Numbers shown to the user take the regional decimal separator.
  const QString point = QLocale::system().decimalPoint();
  vx::SetNumberSeparators(point == QStringLiteral(",") ? ',' : '.');
}

WindowSet::WindowSet() {
  auto window = std::make_unique<QMainWindow>();
  window->setWindowTitle("Vexora");
  window->resize(800, 600);
  main_ = std::move(window);
  // The settings record reads and applies "\Properties\default.upf" of the
  // base folder (the current directory) while it is created.
  Form2 = new TForm2();
}

WindowSet::~WindowSet() {
  delete Form2;
  Form2 = nullptr;
  main_.reset();
}
