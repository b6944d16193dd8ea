// The sequential transformations workbench, offscreen, over the delivered
// settings (undo depth 20):
// - AddRow200x200: one row addition ("Выполнить" of "сложить с") on a
//   200 x 200 real matrix: the undo copy, the operation and the grid
//   refilled; and the same with the grid then drawn as the window shows
//   it (the texts of the cells in view made).
// - Resize25Undo20_500x500: 25 resizes of a 500 x 500 real matrix (one
//   column more, one less) and 20 undos; the counters give the copies and
//   the memory the undo stack holds after the resizes, which levels off
//   at the depth's copies.
// - Alternate30Formula3x3: 30 alternating row additions on a 3 x 3 formula
//   matrix (row 1 += row 2, row 2 += row 1), with the simplification off
//   (the cells grow about 1.6-fold a step until the node limit refuses)
//   and on.
// - StepInverse200x200, StepDiagonal200x200: the step-logged inverse and
//   diagonal form of a 200 x 200 real matrix, the log written (counter:
//   its sentences); FillList_Diagonal200x200: "Список операций" filled
//   with that log.
// - FormulaDeterminant/6, /8: "Определитель" of a 6 x 6 and an 8 x 8
//   formula matrix of cells a+1, a+2, ..., b+1, ... with the settings' default simplification,
//   the value shown in the result window (counter: its length).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "WindowBench.h"
#include "engine/Tables.h"
#include "forms/Testing.h"
#include "matrixtools/OpList.h"
#include "matrixtools/Sequence.h"
#include "matrixtools/SequentialResult.h"
#include "matrixtools/StepLog.h"
#include "settings/Properties.h"
#include "values/MParamether.h"

namespace {

// The application, a base folder with the delivered files, a dialog
// service that never waits, the engine's lists, the settings and the
// workbench at its least size, made once for the process.
TForm13& Workbench() {
  static TForm13* window = nullptr;
  if (window) return *window;
  PrepareWindowBench();
  InitEngineLists();
  Form2 = new TForm2();
  Form13 = window = new TForm13();
  Form14 = new TForm14();
  Form15 = new TForm15();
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

// Shown afresh (no history) with the matrix, of its element type.
template <class T>
void Open(TForm13& w, int type, Matrix<T>* m) {
  w.hide();
  w.ElementType = type;
  if constexpr (std::is_same_v<T, double>) w.RealMatrix = m;
  if constexpr (std::is_same_v<T, Formula>) w.FunctionalMatrix = m;
  w.Edit1->SetText(std::to_string(m->rows));
  w.Edit2->SetText(std::to_string(m->cols));
  w.show();
}

// The memory the process holds, in MiB.
double ResidentMiB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

double UndoMiB(const Stack<Matrix<double>*>& undo) {
  std::size_t bytes = 0;
  for (const StackElem<Matrix<double>*>* n = undo.head; n; n = n->next) bytes += MatrixBytes(*n->value);
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

void AddRowSetUp(TForm13& w) {
  Open(w, 0, new Matrix<double>(Random(200, 200)));
  w.RadioGroup1->SetItemIndex(0);
  w.Edit3->SetText("1");
  w.Edit4->SetText("2");
  w.Edit5->SetText("0,5");
}

void BM_AddRow200x200(benchmark::State& state) {
  TForm13& w = Workbench();
  AddRowSetUp(w);
  for (auto _ : state) w.Button1Click(w.Button1);
  w.hide();
}

void BM_AddRow200x200AndDraw(benchmark::State& state) {
  TForm13& w = Workbench();
  AddRowSetUp(w);
  for (auto _ : state) {
    w.Button1Click(w.Button1);
    benchmark::DoNotOptimize(w.StringGrid1->grab());
  }
  w.hide();
}

void BM_Resize25Undo20_500x500(benchmark::State& state) {
  TForm13& w = Workbench();
  const Matrix<double> m = Random(500, 500);
  double copies = 0, undoMiB = 0, residentMiB = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Open(w, 0, new Matrix<double>(m));
    state.ResumeTiming();
    for (int k = 0; k < 25; ++k) {
      w.Edit2->SetText(k % 2 == 0 ? "501" : "500");
      w.Button6Click(w.Button6);
    }
    state.PauseTiming();
    copies = w.RealUndo.count;
    undoMiB = UndoMiB(w.RealUndo);
    residentMiB = ResidentMiB();
    state.ResumeTiming();
    for (int k = 0; k < 20; ++k) w.Button10Click(w.Button10);
  }
  state.counters["undo_copies"] = copies;
  state.counters["undo_MiB"] = undoMiB;
  state.counters["resident_MiB"] = residentMiB;
  w.hide();
}

void BM_Alternate30Formula3x3(benchmark::State& state) {
  TForm13& w = Workbench();
  Form2->SimplifyMatrixElements = state.range(0) != 0;
  Form2->SimpleSimplification = true;
  forms::testing::ScriptedDialogs boxes;
  std::size_t nodes = 0;
  double refused = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto* m = new Matrix<Formula>(3, 3);
    const char* letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "k"};
    for (int i = 0; i < 9; ++i) m->table[i / 3][i % 3] = Formula(letters[i]);
    Open(w, 3, m);
    w.RadioGroup1->SetItemIndex(0);
    w.Edit5->SetText("1");
    boxes.Clear();
    state.ResumeTiming();
    for (int k = 0; k < 30; ++k) {
      w.Edit3->SetText(k % 2 == 0 ? "1" : "2");
      w.Edit4->SetText(k % 2 == 0 ? "2" : "1");
      w.Button1Click(w.Button1);
    }
    state.PauseTiming();
    nodes = FormulaNodes(*w.FunctionalMatrix);
    refused = static_cast<double>(boxes.shown.size());
    state.ResumeTiming();
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["refused"] = refused;
  state.counters["resident_MiB"] = ResidentMiB();
  w.hide();
  Form2->SimplifyMatrixElements = false;
}

void BM_StepInverse200x200(benchmark::State& state) {
  const Matrix<double> m = Random(200, 200);
  Stack<std::string> log;
  for (auto _ : state) {
    log.Clear();
    benchmark::DoNotOptimize(InverseWithSteps(m, 1e-255, log));
  }
  state.counters["sentences"] = log.count;
}

void BM_StepDiagonal200x200(benchmark::State& state) {
  const Matrix<double> m = Random(200, 200);
  Stack<std::string> log;
  for (auto _ : state) {
    log.Clear();
    benchmark::DoNotOptimize(EliminateWithSteps(m, 1e-255, false, log));
  }
  state.counters["sentences"] = log.count;
}

void BM_FillList_Diagonal200x200(benchmark::State& state) {
  TForm13& w = Workbench();
  const Matrix<double> m = Random(200, 200);
  w.OperationLog.Clear();
  const Matrix<double> diagonal = EliminateWithSteps(m, 1e-255, false, w.OperationLog);
  w.OperationLog.Reverse();
  for (auto _ : state) w.Button17Click(w.Button17);
  state.counters["lines"] = Form15->ListBox1->Count();
  Form15->hide();
}

void BM_FormulaDeterminant(benchmark::State& state) {
  TForm13& w = Workbench();
  const int n = static_cast<int>(state.range(0));
  forms::testing::ScriptedDialogs boxes;
  auto* m = new Matrix<Formula>(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      m->table[i][j] = Formula((std::string(1, static_cast<char>('a' + i)) + "+" + std::to_string(j + 1)).c_str());
  Open(w, 3, m);
  w.Edit10->SetText("1");
  w.Edit12->SetText("1");
  for (auto _ : state) w.Button13Click(w.Button13);
  state.counters["text_length"] = static_cast<double>(Form14->Edit1->Text().size());
  state.counters["boxes"] = static_cast<double>(boxes.shown.size());
  w.hide();
}

}  // namespace

BENCHMARK(BM_StepInverse200x200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepDiagonal200x200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillList_Diagonal200x200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaDeterminant)->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AddRow200x200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddRow200x200AndDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resize25Undo20_500x500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Alternate30Formula3x3)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
