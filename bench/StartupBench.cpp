// The program's start, offscreen, in a base folder seeded with the
// delivered files: the 34 windows created and the main window shown (its
// first show reads the delivered user lists and key bindings and wires the
// tool windows), up to its first paint. The windows are destroyed, with
// their exit writes, outside the measured time.
// - Cold: the first start in the process (fonts and style made for the
//   first time), as a user's start is.
// - Warm: every later start.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include <QApplication>
#include <QWidget>

#include "WindowBench.h"
#include "mainwindow/Startup.h"

namespace {

void Start(benchmark::State& state) {
  PrepareWindowBench();
  for (auto _ : state) {
    auto windows = std::make_unique<WindowSet>();
    windows->MainWindow().show();
    QApplication::processEvents();
    state.PauseTiming();
    windows.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}

void BM_StartCold(benchmark::State& state) { Start(state); }
void BM_StartWarm(benchmark::State& state) { Start(state); }

}  // namespace

// The cold start runs first, once.
BENCHMARK(BM_StartCold)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartWarm)->Unit(benchmark::kMillisecond);
