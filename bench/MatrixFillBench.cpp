// The matrix editor's formula fills, offscreen, over the delivered
// settings:
// - FormulaMatrix100x100: "Заполнить матрицу" with "sin(i*x)/(j+1)+i*j^2"
//   on a 100 x 100 formula matrix, numbered from 1, every cell translated
//   and simplified (algebraic, repeated), then shown in the grid; and the
//   fill alone (FillByFormula).
// - RealMatrix300x300: the same text with x := 1 ("sin(i)/(j+1)+i*j^2")
//   on a 300 x 300 real matrix: translated once, evaluated per cell; the
//   command and the fill alone.
#include <benchmark/benchmark.h>

#include "WindowBench.h"
#include "engine/Globals.h"
#include "engine/Tables.h"
#include "matrixtools/ChMatr.h"
#include "matrixtools/MatrixFills.h"
#include "settings/Properties.h"
#include "values/MParamether.h"

namespace {

constexpr const char* kFormulaText = "sin(i*x)/(j+1)+i*j^2";
constexpr const char* kRealText = "sin(i)/(j+1)+i*j^2";

// The application, the engine's lists, the settings and the editor, made
// once for the process.
TForm9& Editor() {
  static TForm9* window = nullptr;
  if (window) return *window;
  PrepareWindowBench();
  InitEngineLists();
  Form2 = new TForm2();
  Form2->SimplifyDefinitionFunctions = true;
  Form2->SimpleSimplification = true;
  Form2->MultiPassSimplification = true;
  NumberFromZero = 0;
  Form9 = window = new TForm9();
  return *window;
}

// The editor shown on a matrix of the type and size, the formula chosen.
void Open(TForm9& editor, int type, int size, const char* text) {
  editor.hide();
  editor.ElementType = type;
  if (type == 3)
    editor.FunctionalMatrix = new Matrix<Formula>(size, size);
  else
    editor.RealMatrix = new Matrix<double>(size, size);
  editor.show();
  editor.ComboBox1->SetItemIndex(5);
  editor.Edit4->SetText(text);
}

void BM_FormulaMatrix100x100Command(benchmark::State& state) {
  TForm9& editor = Editor();
  Open(editor, 3, 100, kFormulaText);
  for (auto _ : state) editor.Button7Click(editor.Button7);
  editor.hide();
}

void BM_FormulaMatrix100x100Fill(benchmark::State& state) {
  Editor();
  Matrix<Formula> m(100, 100);
  const DefinitionSimplification simplification{true, 0, 1};
  for (auto _ : state) FillByFormula(m, kFormulaText, 1, simplification);
}

void BM_RealMatrix300x300Command(benchmark::State& state) {
  TForm9& editor = Editor();
  Open(editor, 0, 300, kRealText);
  for (auto _ : state) editor.Button7Click(editor.Button7);
  editor.hide();
}

void BM_RealMatrix300x300Fill(benchmark::State& state) {
  Editor();
  Matrix<double> m(300, 300);
  for (auto _ : state) FillByFormula(m, kRealText, 1, DefinitionSimplification{});
}

}  // namespace

BENCHMARK(BM_FormulaMatrix100x100Command)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaMatrix100x100Fill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealMatrix300x300Command)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealMatrix300x300Fill)->Unit(benchmark::kMillisecond);
