// The random-variables page's sample text control, offscreen, in a base
// folder seeded with the delivered files:
// - 10^6 lines taken into it whole (as a rewriting command sets them) and
//   appended after its text (as the generators and the load append them),
//   each with the events that follow;
// - the sample read out of it as every statistics command reads it
//   (ReadSample: the lines' values);
// - the memory of the process while the control takes 10^6 and 10^7
//   lines: its peak above what it held before (the text handed over
//   made before), peak_MiB, and the whole process's peak, process_MiB.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include <malloc.h>

#include <QApplication>

#include "WindowBench.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Startup.h"
#include "platform/FloatFormat.h"

namespace {

// The program's windows, on the random-variables page.
WindowSet& Windows() {
  WindowSet& windows = BenchWindows();
  Form1->PageControl1->SetActivePageIndex(TForm1::RandomVariablesPage);
  return windows;
}

// `count` lines as the generators write them: values with a decimal
// comma, each line ended.
std::string Lines(std::int64_t count) {
  std::string text;
  text.reserve(static_cast<std::size_t>(count) * 20);
  std::uint64_t state = 88172645463325252ull;
  for (std::int64_t i = 0; i < count; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    const double x = static_cast<double>(state >> 11) / 9007199254740992.0 * 100.0;
    text += vx::FloatToStrF(x, vx::FloatFormatKind::General, 15, 0);
    text += '\n';
  }
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}

// The resident memory while `take` runs: its peak above what the process
// held before (the memory it had freed given back first, so that reusing
// it counts too), and the process's peak.
template <class Take>
void MeasureMemory(benchmark::State& state, Take take) {
  malloc_trim(0);
  const double before = StatusMiB("VmRSS");
  ResetPeak();
  take();
  const double peak = StatusMiB("VmHWM");
  state.counters["peak_MiB"] = peak - before;
  state.counters["process_MiB"] = peak;
}

void Empty() {
  Form1->RichEdit1->Clear();
  QApplication::processEvents();
}

// The lines set as the whole text.
void BM_TakeLines(benchmark::State& state) {
  Windows();
  const std::string text = Lines(state.range(0));
  Empty();
  MeasureMemory(state, [&] {
    Form1->RichEdit1->SetText(text);
    QApplication::processEvents();
  });
  for (auto _ : state) {
    state.PauseTiming();
    Empty();
    state.ResumeTiming();
    Form1->RichEdit1->SetText(text);
    QApplication::processEvents();
  }
  if (Form1->Label19->Caption() != std::to_string(state.range(0)))
    state.SkipWithError("the page does not hold the lines");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Empty();
}

// The lines appended after a text of one line.
void BM_AppendLines(benchmark::State& state) {
  Windows();
  const std::string text = Lines(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Form1->RichEdit1->SetText("1");
    QApplication::processEvents();
    state.ResumeTiming();
    Form1->RichEdit1->AppendLines(text);
    QApplication::processEvents();
  }
  if (Form1->Label19->Caption() != std::to_string(state.range(0) + 1))
    state.SkipWithError("the page does not hold the lines");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Empty();
}

// The sample read out, as every statistics command reads it.
void BM_ReadSample(benchmark::State& state) {
  Windows();
  Form1->RichEdit1->SetText(Lines(state.range(0)));
  for (auto _ : state) {
    std::vector<double> sample = Form1->ReadSample();
    benchmark::DoNotOptimize(sample.data());
  }
  if (Form1->SampleSize != state.range(0)) state.SkipWithError("the page does not hold the lines");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Empty();
}

BENCHMARK(BM_TakeLines)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendLines)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSample)->Arg(1000000)->Unit(benchmark::kMillisecond);
// 10^7 lines: once, for the memory they take.
BENCHMARK(BM_TakeLines)->Arg(10000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
