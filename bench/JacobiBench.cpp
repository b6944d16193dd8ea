// The window "Якобиан", offscreen, with the delivered settings:
// - Jacobian/n: "Якобиан" for n = 3 .. 8 polynomial functions of n
//   variables, every derivative a polynomial term (function k is the sum
//   over the variables x_j of (j+k+1)*x_j^(1+(j+k)%3) and x_k*x_(k+1)):
//   the derivatives, the determinant by cofactor expansion, both
//   simplified, the determinant's text into the window's field and the
//   matrix into the viewer. Counters: the text's length, the boxes shown
//   (0: no failure), the resident memory of the process before its first
//   Jacobian and the peak during the runs of the size (reset before each
//   run of the benchmark; freed nodes stay with the engine's node pool).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "WindowBench.h"
#include "engine/Tables.h"
#include "forms/Testing.h"
#include "matrixtools/ChMatrWithFun.h"
#include "matrixtools/Jacobi.h"
#include "settings/Properties.h"

namespace {

TForm29& Window() {
  static TForm29* window = nullptr;
  if (window) return *window;
  PrepareWindowBench();
  InitEngineLists();
  Form2 = new TForm2();
  FormN = new TFormN();
  Form29 = window = new TForm29();
  return *window;
}

void BM_Jacobian(benchmark::State& state) {
  TForm29& w = Window();
  const int n = static_cast<int>(state.range(0));
  const char letters[] = "abcdfghk";  // not the constants p and e
  std::vector<std::string> variables, functions;
  for (int k = 0; k < n; ++k) variables.emplace_back(1, letters[k]);
  for (int k = 0; k < n; ++k) {
    std::string f;
    for (int j = 0; j < n; ++j)
      f += std::to_string(j + k + 1) + "*" + variables[j] + "^" + std::to_string(1 + (j + k) % 3) + "+";
    f += variables[k] + "*" + variables[(k + 1) % n];
    functions.push_back(f);
  }
  w.Memo2->SetLines(variables);
  w.Memo1->SetLines(functions);
  forms::testing::ScriptedDialogs boxes;
  static const double base = StatusMiB("VmRSS");
  ResetPeak();
  for (auto _ : state) w.Button2Click(w.Button2);
  state.counters["text_length"] = static_cast<double>(w.Edit1->Text().size());
  state.counters["boxes"] = static_cast<double>(boxes.shown.size());
  state.counters["base_MiB"] = base;
  state.counters["peak_MiB"] = StatusMiB("VmHWM");
  FormN->hide();
}

}  // namespace

BENCHMARK(BM_Jacobian)->DenseRange(3, 8)->Unit(benchmark::kMillisecond);
