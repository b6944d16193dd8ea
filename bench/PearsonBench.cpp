// The Pearson test of the hypothesis-test window: a sample of 10^5 normal
// values with k = 100 under the normal hypothesis, the percent-point table
// loaded by a first test before the timing. Each iteration is one click of
// "Проверка гипотезы": the sample fetched (copied) from its source, the
// counts, V, the lookup and the result fields written.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <vector>

#include "WindowBench.h"
#include "statistics/Criterio.h"

namespace {

void BM_PearsonNormal(benchmark::State& state) {
  WindowBench& bench = PrepareWindowBench();
  std::filesystem::copy_file(VEXORA_PERCENT_POINTS_FILE, bench.base.File("System/Pirson.pro"),
                             std::filesystem::copy_options::overwrite_existing);
  std::mt19937_64 engine(1);
  std::normal_distribution<double> draw(5, 2);
  std::vector<double> sample;
  for (int i = 0; i < 100000; ++i) sample.push_back(draw(engine));
  TForm28 form;
  form.OnReadSample = [&sample] { return sample; };
  form.ComboBox6->SetItemIndex(1);
  form.Edit12->SetText("5");
  form.Edit14->SetText("2");
  form.Edit3->SetText("0,05");
  form.Edit2->SetText("100");
  form.Edit1->SetText("3");
  form.Button1Click(form.Button1);
  if (form.TableNotLoaded || form.Edit7->Text().empty()) {
    state.SkipWithError("the first test did not load the table");
    return;
  }
  for (auto _ : state) form.Button1Click(form.Button1);
  state.SetItemsProcessed(state.iterations() * 100000);
}

}  // namespace

BENCHMARK(BM_PearsonNormal)->Unit(benchmark::kMillisecond);
