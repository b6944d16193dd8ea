#include "mainwindow/Startup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <cstdio>
#include <filesystem>

#include "engine/Globals.h"
#include "forms/Testing.h"
#include "mainwindow/MainForm.h"
#include "settings/Properties.h"

namespace {

// Start-up in a base folder seeded with the delivered files: the window set
// comes up with its title, the settings record has applied default.upf,
// nothing is reported, and the C library formats numbers with '.'.
TEST(Startup, WindowSetOverTheDeliveredSettings) {
  forms::testing::EnsureApplication();
  forms::testing::ScriptedDialogs dialogs;
  forms::testing::TempBaseFolder base;
  // As the launcher seeds a new base folder: the delivered files.
  std::filesystem::copy(VEXORA_PROPERTIES_DIR, base.File("Properties"));
  std::filesystem::copy(VEXORA_SYSTEM_DIR, base.File("System"));
  PrepareApplication(*qApp);
  ZeroTolerance = 0.5;  // the file's value replaces it
  {
    WindowSet windows;
    EXPECT_EQ(windows.MainWindow().windowTitle(), QString("Vexora"));
    ASSERT_NE(Form2, nullptr);
    EXPECT_EQ(ZeroTolerance, 1e-255);
    // The first show reads the user lists and key bindings: a fresh base
    // folder starts without a single error box.
    windows.MainWindow().show();
    QApplication::processEvents();
    EXPECT_TRUE(Form1->UserFunctionsLoaded);
    EXPECT_TRUE(Form1->UserConstantsLoaded);
    for (const auto& d : dialogs.shown) ADD_FAILURE() << d.caption << ": " << d.text;
  }
  EXPECT_EQ(Form2, nullptr);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", 1.5);
  EXPECT_STREQ(buf, "1.5");
}

// Qt's own buttons and dialog titles come in Russian after start-up.
TEST(Startup, QtsOwnTextsInRussian) {
  const QString file =
      QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm");
  if (!QFileInfo::exists(file))
    GTEST_SKIP() << "Qt's Russian translation is not installed (" << file.toStdString()
                 << "); tools/setup.sh installs it";
  forms::testing::EnsureApplication();
  PrepareApplication(*qApp);
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QString("&Да"));
  EXPECT_EQ(box.button(QMessageBox::No)->text(), QString("&Нет"));
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QString("Отмена"));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), QString("Сохранить как"));
  EXPECT_EQ(QCoreApplication::translate("QColorDialog", "Select Color"), QString("Выбор цвета"));
}

}  // namespace
