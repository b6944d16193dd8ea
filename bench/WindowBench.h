#pragma once
// What a benchmark of the windows needs, made once for the process: the
// application offscreen, a base folder seeded with the delivered files and
// a dialog service that never waits.
#include <filesystem>
#include <fstream>
#include <string>

#include <QApplication>
#include <QWidget>

#include "forms/Application.h"
#include "forms/Testing.h"
#include "mainwindow/Startup.h"

struct WindowBench {
  forms::testing::TempBaseFolder& base;
  forms::testing::ScriptedDialogs& dialogs;
};

inline WindowBench& PrepareWindowBench() {
  static WindowBench* made = nullptr;
  if (made) return *made;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "vexora-bench";
  static char* argv[] = {name, nullptr};
  static auto* app = new forms::Application(argc, argv);
  PrepareApplication(*app);
  static forms::testing::TempBaseFolder base;
  std::filesystem::copy(VEXORA_SYSTEM_DIR, base.File("System"),
                        std::filesystem::copy_options::recursive);
  std::filesystem::copy(VEXORA_PROPERTIES_DIR, base.File("Properties"),
                        std::filesystem::copy_options::recursive);
  static forms::testing::ScriptedDialogs dialogs;
  made = new WindowBench{base, dialogs};
  return *made;
}

// The program's windows over that set-up, made once for the process, the
// main window shown; like the application object they are never
// destroyed (nothing is written at exit).
inline WindowSet& BenchWindows() {
  static WindowSet* windows = nullptr;
  if (windows) return *windows;
  PrepareWindowBench();
  windows = new WindowSet;
  windows->MainWindow().show();
  QApplication::processEvents();
  return *windows;
}

// A line of /proc/self/status in MiB ("VmRSS", "VmHWM").
inline double StatusMiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
  return 0;
}

// The peak resident memory starts again from the present.
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
