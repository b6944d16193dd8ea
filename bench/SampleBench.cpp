// The random-variables page's sample: 10^6 values of the generators that
// draw most (each uniform source, the normal sources of the form library
// and of the polar method) before any text is made; and the page's whole
// commands offscreen, in a base folder seeded with the delivered files:
// the generator's command writing 10^5 and 10^6 lines, and the load of a
// file of 10^5 lines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include <QApplication>

#include "WindowBench.h"
#include "forms/Testing.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Startup.h"
#include "platform/Random.h"
#include "settings/Properties.h"
#include "statistics/CreateCom.h"
#include "statistics/Generators.h"

namespace {

constexpr std::int32_t kCount = 1000000;

// Keeps the values, as the page would before writing them.
class ValueSink : public stats::SampleSink {
 public:
  void Clear() override { values.clear(); }
  void Write(const std::vector<double>& batch, bool) override {
    values.insert(values.end(), batch.begin(), batch.end());
  }
  std::vector<double> values;
};

void Generate(benchmark::State& state, int uniform, int normal) {
  vx::SetClockSeconds([] { return std::int64_t{1700000000}; });
  stats::GeneratorSettings settings;
  settings.UniformGenerator = uniform;
  settings.NormalGenerator = normal;
  RandContainer random;
  random.Seed();
  ValueSink sink;
  sink.values.reserve(kCount);
  stats::SampleGenerator generator(settings, random, sink);
  for (auto _ : state) {
    if (normal < 0)
      generator.GenerateUniform(0, 100, kCount);
    else
      generator.GenerateNormal(-100, 100, 0.0, 1.0, kCount);
    benchmark::DoNotOptimize(sink.values.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
  vx::SetClockSeconds(nullptr);
}

void BM_UniformC(benchmark::State& state) { Generate(state, 0, -1); }
void BM_UniformCongruential(benchmark::State& state) { Generate(state, 1, -1); }
void BM_UniformAdditive(benchmark::State& state) { Generate(state, 2, -1); }
void BM_NormalFormLibrary(benchmark::State& state) { Generate(state, 0, 0); }
void BM_NormalPolar(benchmark::State& state) { Generate(state, 0, 1); }

BENCHMARK(BM_UniformC)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniformCongruential)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniformAdditive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalFormLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalPolar)->Unit(benchmark::kMillisecond);

// "Создать совокупность" of uniform real values from the congruential
// source, the sample text replaced each time.
void BM_GenerateIntoPage(benchmark::State& state) {
  BenchWindows();
  Form2->UniformGenerator = 1;
  Form2->AppendSample = false;
  Form2->IntegerSamples = false;
  Form27->ComboBox5->SetItemIndex(stats::Uniform);
  Form27->Edit8->SetText(std::to_string(state.range(0)));
  Form27->Edit11->SetText("0");
  Form27->Edit12->SetText("100");
  for (auto _ : state) {
    Form27->Button131->click();
    QApplication::processEvents();
  }
  if (Form1->Label19->Caption() != std::to_string(state.range(0)))
    state.SkipWithError("the page does not hold the sample");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_GenerateIntoPage)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// "Загрузить" of a file of 100,000 values written by the program, the
// sample text replaced each time.
void BM_LoadIntoPage(benchmark::State& state) {
  BenchWindows();
  Form2->AppendSample = false;
  WindowBench& bench = PrepareWindowBench();
  const std::string file = bench.base.File("sample.unf");
  std::string text;
  for (int i = 0; i < 100000; ++i) text += std::to_string(i * 0.001) + (i + 1 < 100000 ? "\n" : "");
  forms::testing::WriteBytes(file, text);
  for (auto _ : state) {
    bench.dialogs.files.push_back(file);
    Form1->Button137Click(Form1);
    QApplication::processEvents();
  }
  if (Form1->Label19->Caption() != "100000") state.SkipWithError("the page does not hold the file");
  state.SetItemsProcessed(state.iterations() * 100000);
}

BENCHMARK(BM_LoadIntoPage)->Unit(benchmark::kMillisecond);

}  // namespace
