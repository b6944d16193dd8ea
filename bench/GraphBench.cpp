// The graph window, offscreen, over the delivered settings:
// - Sampling: sin(x)*ln(x^2+1) at 2000 pixel columns of [-10, 10], the
//   samples alone.
// - Redraw: "Построить график" of the same function on a 1024 x 768 field
//   with grid steps of 0.01 along both axes over [-10, 10]: the fields read,
//   the samples, the picture cleared, the scale, the grid with its ticks and
//   labels, the axes, the frame and the curve.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include <QApplication>

#include "engine/Tables.h"
#include "forms/Application.h"
#include "WindowBench.h"
#include "forms/Testing.h"
#include "mainwindow/GrShow.h"
#include "mainwindow/Startup.h"
#include "settings/Properties.h"

namespace {

// The application, a base folder with the delivered files, a dialog
// service that never waits, the engine's lists and the two windows, made
// once for the process.
TForm8& Window() {
  static TForm8* window = nullptr;
  if (window) return *window;
  PrepareWindowBench();
  InitEngineLists();
  Form2 = new TForm2();
  Form8 = window = new TForm8();
  window->Edit1->SetText("sin(x)*ln(x^2+1)");
  window->Button3Click(window->Button3);
  return *window;
}

// The field of width x height pixels, as the options window sets it.
void Field(int width, int height) {
  Form2->GraphWidth = width;
  Form2->GraphHeight = height;
  Form2->GraphWindow.SizeForWidth(width);
  Form2->GraphWindow.SizeForHeight(height);
}

void BM_Sampling2000Columns(benchmark::State& state) {
  TForm8& window = Window();
  Field(2000, 768);
  window.Button1Click(window.Button1);  // reads the fields: X from -10 to 10
  for (auto _ : state) {
    window.TakeSamples();
    benchmark::DoNotOptimize(window.Samples.data());
  }
}

void BM_Redraw1024x768Grid001(benchmark::State& state) {
  TForm8& window = Window();
  Field(1024, 768);
  window.Edit6->SetText("0.01");
  window.Edit7->SetText("0.01");
  for (auto _ : state) {
    window.Button1Click(window.Button1);
    benchmark::DoNotOptimize(window.Samples.data());
  }
  state.counters["labels"] = static_cast<double>(window.AxisLabels.size());
}

}  // namespace

BENCHMARK(BM_Sampling2000Columns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redraw1024x768Grid001)->Unit(benchmark::kMillisecond);
