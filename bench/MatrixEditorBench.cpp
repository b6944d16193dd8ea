// The matrix editor, offscreen, over the delivered settings:
// - ShowMatrixInGrid: a 200 x 200 real matrix shown in the grid; and the
//   grid then drawn as the window shows it at its least size (the texts of
//   the cells in view made).
// - Apply1000x1000: "Применить" with 1000 rows and 1000 columns on an
//   editor without a matrix.
// - AddRowAtFirstRow: "Добавить строку" at the first row of a 999 x 1000
//   matrix.
// - Define1000x1000: "Определить" of a 1000 x 1000 real grid just shown
//   (every text made and read back).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include <QApplication>

#include "engine/Tables.h"
#include "forms/Application.h"
#include "WindowBench.h"
#include "forms/Testing.h"
#include "mainwindow/Startup.h"
#include "matrixtools/ChMatr.h"
#include "settings/Properties.h"
#include "values/MParamether.h"

namespace {

// The application, a base folder with the delivered files, a dialog
// service that never waits, the engine's lists, the settings and the
// editor at its least size, made once for the process; the editor edits
// the one parameter of a real list.
TForm9& Editor() {
  static TForm9* window = nullptr;
  if (window) return *window;
  PrepareWindowBench();
  InitEngineLists();
  Form2 = new TForm2();
  Form9 = window = new TForm9();
  static MDpvec list(1);
  list[0].letter = U'A';
  window->RealParameterList = &list;
  window->ParameterIndex = 0;
  window->ElementType = 0;
  return *window;
}

Matrix<double> Random(int rows, int cols) {
  std::mt19937 generator(7);
  std::uniform_real_distribution<double> value(-1000, 1000);
  Matrix<double> m(rows, cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) m.table[r][c] = value(generator);
  return m;
}

// Shown with a copy of the matrix as its working matrix.
void Open(TForm9& editor, const Matrix<double>& m) {
  editor.hide();
  editor.RealMatrix = new Matrix<double>(m);
  editor.show();  // runs the show work: the grid filled
}

void BM_ShowMatrixInGrid200x200(benchmark::State& state) {
  TForm9& editor = Editor();
  const Matrix<double> m = Random(200, 200);
  Open(editor, m);
  for (auto _ : state) editor.ShowMatrixInGrid();
  editor.hide();
}

void BM_ShowMatrixInGrid200x200AndDraw(benchmark::State& state) {
  TForm9& editor = Editor();
  const Matrix<double> m = Random(200, 200);
  Open(editor, m);
  for (auto _ : state) {
    editor.ShowMatrixInGrid();
    benchmark::DoNotOptimize(editor.StringGrid1->grab());
  }
  editor.hide();
}

void BM_Apply1000x1000(benchmark::State& state) {
  TForm9& editor = Editor();
  editor.show();
  for (auto _ : state) {
    state.PauseTiming();
    editor.FreeWorkingMatrix();
    editor.ShowMatrixInGrid();
    editor.Edit1->SetText("1000");
    editor.Edit2->SetText("1000");
    state.ResumeTiming();
    editor.Edit1Change(editor.Button6);
  }
  editor.hide();
}

void BM_AddRowAtFirstRow(benchmark::State& state) {
  TForm9& editor = Editor();
  Open(editor, Random(999, 1000));
  editor.StringGrid1->SelectCell(0, 0);
  for (auto _ : state) {
    editor.N1Click(editor.N1);
    state.PauseTiming();
    editor.StringGrid1->SelectCell(0, 1);
    editor.N2Click(editor.N2);
    editor.StringGrid1->SelectCell(0, 0);
    state.ResumeTiming();
  }
  editor.hide();
}

void BM_Define1000x1000(benchmark::State& state) {
  TForm9& editor = Editor();
  const Matrix<double> m = Random(1000, 1000);
  for (auto _ : state) {
    state.PauseTiming();
    Open(editor, m);
    state.ResumeTiming();
    editor.Button1Click(editor.Button1);
  }
}

}  // namespace

BENCHMARK(BM_ShowMatrixInGrid200x200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowMatrixInGrid200x200AndDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Apply1000x1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddRowAtFirstRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Define1000x1000)->Unit(benchmark::kMillisecond);
