/*
 * Catches end signals before Qt starts, then runs the program.
 */
#include "forms/Application.h"
#include "mainwindow/Startup.h"

int main(int argc, char** argv) {
  CatchEndSignalsToExit();
  // Must outlive the windows RunProgram creates.
  forms::Application app(argc, argv);
  return RunProgram(app);
}
