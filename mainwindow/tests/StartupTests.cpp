#include "mainwindow/Startup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <filesystem>

#include "engine/Globals.h"
#include "forms/Testing.h"
#include "settings/Properties.h"

namespace {

// Start-up in a base folder holding the delivered settings: the window set
// comes up with its title, the settings record exists and has applied
// default.upf, and the C library formats numbers with '.'.
TEST(Startup, WindowSetOverTheDeliveredSettings) {
  forms::testing::EnsureApplication();
  forms::testing::ScriptedDialogs dialogs;
  forms::testing::TempBaseFolder base;
  base.MakeFolder("Properties");
  std::filesystem::copy(VEXORA_PROPERTIES_DIR "/default.upf", base.File("Properties/default.upf"));
  PrepareApplication(*qApp);
  ZeroTolerance = 0.5;  // the file's value replaces it
  {
    WindowSet windows;
    EXPECT_EQ(windows.MainWindow().windowTitle(), QString("Vexora"));
    ASSERT_NE(Form2, nullptr);
    EXPECT_EQ(ZeroTolerance, 1e-255);
    EXPECT_TRUE(dialogs.shown.empty());
  }
  EXPECT_EQ(Form2, nullptr);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", 1.5);
  EXPECT_STREQ(buf, "1.5");
}

}  // namespace
