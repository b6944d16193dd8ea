// The converter's tables read from a file of 1,000 sections of 50 units
// each (Cyrillic names, coefficients in full):
// - Parse: the file's text to the tables.
// - Window: the editor and the converter created as the window set creates
//   them, the converter reading the file and filling both lists; the exit
//   write is outside the measured time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>

#include "forms/Application.h"
#include "forms/Testing.h"
#include "numbertools/ConverterFile.h"
#include "numbertools/RedConv.h"
#include "numbertools/UnitsConv.h"
#include "platform/TextFile.h"

namespace {

constexpr int kSections = 1000;
constexpr int kUnits = 50;

std::string TablesFileText() {
  std::vector<std::string> sections;
  std::vector<std::vector<std::string>> units(kSections);
  std::vector<std::vector<long double>> coefficients(kSections);
  for (int s = 0; s < kSections; ++s) {
    sections.push_back("Раздел_" + std::to_string(s));
    for (int u = 0; u < kUnits; ++u) {
      units[s].push_back("Размерность_" + std::to_string(u));
      coefficients[s].push_back(1.0L / (u + 3) * (s + 1));
    }
  }
  return converter::TablesText(sections, units, coefficients);
}

void BM_ParseTables(benchmark::State& state) {
  const std::string text = TablesFileText();
  for (auto _ : state) {
    converter::Tables tables;
    benchmark::DoNotOptimize(converter::ParseTables(text, tables));
  }
}

void BM_ReadIntoTheWindows(benchmark::State& state) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "ConverterBench";
  static char* argv[] = {name, nullptr};
  static auto* app = new forms::Application(argc, argv);
  (void)app;
  forms::testing::TempBaseFolder base;
  base.MakeFolder("System");
  vx::WriteTextFile(base.File("System/Converter.pro"), TablesFileText());
  forms::testing::ScriptedDialogs dialogs;
  for (auto _ : state) {
    auto editor = std::make_unique<TForm22>();
    Form22 = editor.get();
    auto window = std::make_unique<TForm21>();
    Form21 = window.get();
    state.PauseTiming();
    if (window->SectionCount != kSections || !dialogs.shown.empty())
      state.SkipWithError("the file was not read whole");
    window.reset();
    Form21 = nullptr;
    editor.reset();
    Form22 = nullptr;
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_ParseTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIntoTheWindows)->Unit(benchmark::kMillisecond);
