#include "mainwindow/Startup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <clocale>
#include <cstdio>
#include <cstring>

namespace {

TEST(Startup, MainWindowAndNumericLocale) {
  int argc = 1;
  char name[] = "mainwindow_tests";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  PrepareApplication(app);
  auto window = CreateMainWindow();
  EXPECT_EQ(window->windowTitle(), QString("Vexora"));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", 1.5);
  EXPECT_STREQ(buf, "1.5");
}

}  // namespace
