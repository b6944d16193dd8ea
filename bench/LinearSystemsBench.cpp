// The linear-systems window, offscreen, over the delivered settings:
// - SolveReal/50, /200: "Вычислить" of a real system of 50 and 200
//   unknowns (random coefficients and values in [-1, 1]): n + 1
//   determinants and the results written (counter: error boxes, 0).
// - SolveFormula5x5: "Вычислить" of a 5 x 5 formula system, cells
//   a*1+10, a*2, ..., b*1, b*2+10, ... and values p+1 ... p+5, with the
//   simplification on (counter: the length of the first result).
// - LoadReal200x200: "Загрузить из файла" of a 200 x 200 real coefficient
//   file: read, checked, parsed and put in the grid.
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <string>

#include "WindowBench.h"
#include "engine/Tables.h"
#include "forms/Testing.h"
#include "matrixtools/CopyChange.h"
#include "matrixtools/Equations.h"
#include "settings/Properties.h"

namespace {

// The application, a base folder with the delivered files, the engine's
// lists, the settings and the window, made once for the process.
TForm18& Window() {
  static TForm18* window = nullptr;
  if (window) return *window;
  PrepareWindowBench();
  InitEngineLists();
  Form2 = new TForm2();
  Form18 = window = new TForm18();
  Form30 = new TForm30();
  return *window;
}

// Shown afresh with the matrix of its element type.
template <class T>
void Open(TForm18& w, int type, Matrix<T>* m) {
  w.hide();
  w.ElementType = type;
  if constexpr (std::is_same_v<T, double>) w.RealMatrix = m;
  if constexpr (std::is_same_v<T, Formula>) w.FunctionalMatrix = m;
  w.Edit1->SetText(std::to_string(m->rows));
  w.show();
}

void BM_SolveReal(benchmark::State& state) {
  TForm18& w = Window();
  const int n = static_cast<int>(state.range(0));
  forms::testing::ScriptedDialogs boxes;
  // Cells in [-1, 1]: the determinant of 200 of them stays finite.
  std::mt19937 generator(7);
  std::uniform_real_distribution<double> value(-1, 1);
  auto* m = new Matrix<double>(n, n);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) m->table[r][c] = value(generator);
  Open(w, 0, m);
  for (int r = 0; r < n; ++r) w.StringGrid2->SetCell(0, r, std::to_string(value(generator)));
  for (auto _ : state) w.Button1Click(w.Button1);
  state.counters["boxes"] = static_cast<double>(boxes.shown.size());
  w.hide();
}
BENCHMARK(BM_SolveReal)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_SolveFormula5x5(benchmark::State& state) {
  TForm18& w = Window();
  forms::testing::ScriptedDialogs boxes;
  Form2->SimplifyMatrixElements = true;
  const int n = 5;
  auto* m = new Matrix<Formula>(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      m->table[i][j] = Formula((std::string(1, static_cast<char>('a' + i)) + "*" +
                                std::to_string(j + 1) + (i == j ? "+10" : ""))
                                   .c_str());
  Open(w, 3, m);
  for (int r = 0; r < n; ++r) w.StringGrid2->SetCell(0, r, "p+" + std::to_string(r + 1));
  for (auto _ : state) w.Button1Click(w.Button1);
  state.counters["text_length"] = static_cast<double>(w.StringGrid3->Cell(0, 0).size());
  state.counters["boxes"] = static_cast<double>(boxes.shown.size());
  Form2->SimplifyMatrixElements = false;
  w.hide();
}
BENCHMARK(BM_SolveFormula5x5)->Unit(benchmark::kMillisecond);

void BM_LoadReal200x200(benchmark::State& state) {
  TForm18& w = Window();
  WindowBench& bench = PrepareWindowBench();
  const std::string path = bench.base.File("coefficients.umf");
  {
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> value(-1000, 1000);
    std::ofstream file(path, std::ios::binary);
    file << "200\r\n200\r\n";
    for (int k = 0; k < 200 * 200; ++k) file << value(generator) << "\r\n";
  }
  w.hide();
  w.ElementType = 0;
  w.show();
  forms::testing::ScriptedDialogs boxes;
  for (auto _ : state) {
    boxes.files.push_back(path);
    w.Button2Click(w.Button2);
  }
  state.counters["boxes"] = static_cast<double>(boxes.Of(forms::testing::ShownDialog::Error).size());
  w.hide();
}
BENCHMARK(BM_LoadReal200x200)->Unit(benchmark::kMillisecond);

}  // namespace
