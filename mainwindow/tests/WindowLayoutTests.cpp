// Every window of the program, on every page, at the normal font and at a
// larger one in the same pixel geometry: no control squeezed, cut or
// overlapping.
#include <gtest/gtest.h>

#include <string>

#include <QApplication>
#include <QWidget>

#include "forms/Controls.h"
#include "forms/Testing.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Startup.h"
#include "mainwindow/tests/DeliveredFolderTest.h"

namespace {

class WindowLayoutTest : public DeliveredFolderTest,
                         public ::testing::WithParamInterface<double> {};

TEST_P(WindowLayoutTest, NothingIsCutOrOverlaps) {
  // The windows are made at the font they are shown at, as the program is.
  forms::testing::ScaledFont font(GetParam());
  WindowSet windows;
  windows.MainWindow().show();
  int checked = 0;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!qobject_cast<forms::Form*>(window) && window != Form1) continue;
    window->show();
    forms::testing::ForEachPage(window, [&](const std::string& where) {
      ++checked;
      for (const std::string& fault : forms::testing::LayoutFaults(window))
        ADD_FAILURE() << where << ": " << fault;
    });
    if (window != Form1) window->hide();
  }
  EXPECT_GT(checked, 10);
  for (const auto& d : dialogs->shown) ADD_FAILURE() << d.caption << ": " << d.text;
}

INSTANTIATE_TEST_SUITE_P(Fonts, WindowLayoutTest, ::testing::Values(1.0, 1.25),
                         [](const auto& info) { return info.param == 1.0 ? "Normal" : "Larger"; });

}  // namespace
