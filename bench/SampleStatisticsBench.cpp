// The statistics commands of the random-variables page on 10^6 values,
// each measured from the values as the command has them after reading the
// sample (the result's text included); the page's reading of a sample of
// 10^6 lines; and the transformation and the centring of 10^5 lines,
// offscreen, in a base folder seeded with the delivered files (and the
// transformation's own work on those lines without the text control).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <QApplication>

#include "WindowBench.h"
#include "engine/Evaluate.h"
#include "engine/Formula.h"
#include "engine/Parser.h"
#include "engine/Text.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Startup.h"
#include "platform/FloatFormat.h"
#include "settings/Properties.h"
#include "settings/RandContainer.h"
#include "statistics/SampleStatistics.h"
#include "statistics/SampleText.h"

namespace {

constexpr int kValues = 1000000;
constexpr int kLines = 100000;

// Normal values about 50 with a spread of 10, the same every run.
const std::vector<double>& Values() {
  static const std::vector<double> values = [] {
    std::mt19937_64 engine(12345);
    std::normal_distribution<double> normal(50.0, 10.0);
    std::vector<double> v(kValues);
    for (double& x : v) x = normal(engine);
    return v;
  }();
  return values;
}

// 10^12 + U(0, 1): a large offset and a small spread, the same every run.
const std::vector<double>& OffsetValues() {
  static const std::vector<double> values = [] {
    std::mt19937_64 engine(54321);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::vector<double> v(kValues);
    for (double& x : v) x = 1e12 + uniform(engine);
    return v;
  }();
  return values;
}

// The bin count of the settings' default: 16.
constexpr std::int32_t kBins = 16;

template <typename Statistic>
void Measure(benchmark::State& state, Statistic statistic,
             const std::vector<double>& values = Values()) {
  for (auto _ : state) {
    std::string text = statistic(values);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_Mean(benchmark::State& state) {
  Measure(state, [](const std::vector<double>& v) {
    return DoubleToText(RandContainer::Mean(v.data(), kValues));
  });
}
void BM_Variance(benchmark::State& state) {
  Measure(state, [](const std::vector<double>& v) {
    return DoubleToText(RandContainer::Variance(v.data(), kValues));
  });
}
void BM_Deviation(benchmark::State& state) {
  Measure(state, [](const std::vector<double>& v) {
    return DoubleToText(std::sqrt(RandContainer::Variance(v.data(), kValues)));
  });
}
void BM_RawMoment3(benchmark::State& state) {
  Measure(state, [](const std::vector<double>& v) {
    return DoubleToText(RandContainer::Moment(v.data(), kValues, 3, false));
  });
}
// The central moment of the order given as the argument.
void BM_CentralMoment(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  Measure(state, [k](const std::vector<double>& v) {
    return DoubleToText(RandContainer::Moment(v.data(), kValues, k, true));
  });
}
// The variance and the central moments of 10^12 + U(0, 1).
void BM_VarianceOffset(benchmark::State& state) {
  Measure(
      state,
      [](const std::vector<double>& v) {
        return DoubleToText(RandContainer::Variance(v.data(), kValues));
      },
      OffsetValues());
}
void BM_CentralMomentOffset(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  Measure(
      state,
      [k](const std::vector<double>& v) {
        return DoubleToText(RandContainer::Moment(v.data(), kValues, k, true));
      },
      OffsetValues());
}
void BM_Min(benchmark::State& state) {
  Measure(state, [](const std::vector<double>& v) {
    return DoubleToText(RandContainer::Min(v.data(), kValues));
  });
}
void BM_Max(benchmark::State& state) {
  Measure(state, [](const std::vector<double>& v) {
    return DoubleToText(RandContainer::Max(v.data(), kValues));
  });
}
void BM_Mode(benchmark::State& state) {
  Measure(state, [](const std::vector<double>& v) { return DoubleToText(SampleMode(v, kBins)); });
}
void BM_Median(benchmark::State& state) {
  Measure(state, [](const std::vector<double>& v) { return SampleMedian(v, kBins); });
}
void BM_ConfidenceInterval(benchmark::State& state) {
  Measure(state, [](const std::vector<double>& v) {
    return stats::IntervalText(stats::ConfidenceInterval(v, 0.95));
  });
}
// The tables the graph window is handed (the drawing itself is the graph
// window's, per pixel column).
void BM_HistogramTable(benchmark::State& state) {
  Measure(state, [](const std::vector<double>& v) {
    return DoubleToText(stats::HistogramTable(v, kBins).Largest);
  });
}
void BM_EdfTable(benchmark::State& state) {
  Measure(state, [](const std::vector<double>& v) {
    return DoubleToText(stats::EdfTable(v, kBins).Largest);
  });
}

BENCHMARK(BM_Mean)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Variance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Deviation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawMoment3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CentralMoment)->Arg(2)->Arg(3)->Arg(-3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VarianceOffset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CentralMomentOffset)->Arg(2)->Arg(3)->Arg(-3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Min)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Max)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Median)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConfidenceInterval)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistogramTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EdfTable)->Unit(benchmark::kMillisecond);

// The program's windows, numbers shown with a decimal comma.
WindowSet& Windows() {
  WindowSet& windows = BenchWindows();
  vx::SetNumberSeparators(',');
  return windows;
}

// `count` lines of values with a decimal comma, as the page shows them.
std::string SampleText(int count) {
  std::string text;
  const std::vector<double>& values = Values();
  for (int i = 0; i < count; ++i) {
    const double x = values[static_cast<std::size_t>(i)];
    text += vx::FloatToStrF(x, vx::FloatFormatKind::General, 15, 0);
    text += '\n';
  }
  return text;
}

void BM_ReadSample(benchmark::State& state) {
  Windows();
  Form1->RichEdit1->SetText(SampleText(kValues));
  for (auto _ : state) {
    std::vector<double> sample = Form1->ReadSample();
    benchmark::DoNotOptimize(sample.data());
  }
  if (Form1->SampleSize != kValues) state.SkipWithError("the page does not hold the sample");
  state.SetItemsProcessed(state.iterations() * kValues);
}

// A rewriting command on a page of 10^5 lines, the lines put back before
// each run.
void Rewrite(benchmark::State& state, void (TForm1::*command)(QObject*)) {
  Windows();
  Form1->Edit10->SetText("x^2");
  const std::string text = SampleText(kLines);
  for (auto _ : state) {
    state.PauseTiming();
    Form1->RichEdit1->SetText(text);
    state.ResumeTiming();
    (Form1->*command)(Form1);
  }
  if (Form1->RichEdit1->Text() == text) state.SkipWithError("the sample was not rewritten");
  state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_Transformation(benchmark::State& state) { Rewrite(state, &TForm1::Button136Click); }
void BM_Centring(benchmark::State& state) { Rewrite(state, &TForm1::Button133Click); }

// The transformation's own work on the 10^5 lines, without the page's
// text control: each line read, x^2 evaluated and written.
void BM_TransformationLines(benchmark::State& state) {
  const std::string text = SampleText(kLines);
  Formula formula;
  std::string expression = "x^2";
  ParseFormula(formula, expression);
  const char32_t variable = FirstFreeVariable(formula.root);
  for (auto _ : state) {
    std::string lines = text;
    stats::RewriteSampleLines(lines, [&](double x) {
      return vx::FloatToStrF(Calc(formula, variable, x, std::numeric_limits<double>::infinity()),
                             vx::FloatFormatKind::General, 15, 0);
    });
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

BENCHMARK(BM_ReadSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Transformation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Centring)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformationLines)->Unit(benchmark::kMillisecond);

}  // namespace
