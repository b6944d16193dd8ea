#pragma once
// Program start-up shared by the entry point and the GUI tests.
#include <memory>

class QApplication;
class QWidget;

// Prepares the process after the QApplication exists: numbers are formatted
// with '.' by the C library whatever the user's locale, and the regional
// decimal separator is recorded for the numbers the program shows.
void PrepareApplication(QApplication& app);

// The main window. Until the real main window exists this is an empty
// window titled "Vexora".
std::unique_ptr<QWidget> CreateMainWindow();
