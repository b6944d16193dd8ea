// The user matrix file and the result viewer, offscreen, in the program's
// window set over the delivered files; the matrices page holds the real
// expression "A" with A a 1000 x 1000 matrix of random values.
// - SaveFromEditor1000x1000: "Сохранить в файл" of the matrix editor just
//   opened on A (every cell text made from the matrix, checked, converted
//   and written through the temporary file), replacing the file of the
//   previous round.
// - LoadIntoEditor1000x1000: "Загрузить из файла" of that file (read,
//   checked whole, the texts put into the grid).
// - RouteToViewer1000x1000: "Вычисление выражения": A evaluated and the
//   result routed into the viewer, which is shown.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include <QApplication>

#include "forms/Application.h"
#include "WindowBench.h"
#include "forms/Testing.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Startup.h"
#include "matrixtools/ChMatr.h"
#include "matrixtools/ChMatrWithFun.h"
#include "values/MParamether.h"

namespace {

forms::testing::ScriptedDialogs* Dialogs = nullptr;
forms::testing::TempBaseFolder* Base = nullptr;

// The application, the base folder, a dialog service that never waits and
// the window set, made once for the process; the page translated with A
// given its matrix.
void Prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  WindowBench& bench = PrepareWindowBench();
  Base = &bench.base;
  Dialogs = &bench.dialogs;
  static auto* windows = new WindowSet();
  windows->MainWindow().show();
  QApplication::processEvents();
  Form1->PageControl1->SetActivePageIndex(TForm1::MatricesPage);
  Form1->ComboBox1->SetItemIndex(0);
  Form1->Edit3->SetText("A");
  Form1->Button8Click(Form1->Button8);
  std::mt19937 generator(7);
  std::uniform_real_distribution<double> value(-1000, 1000);
  auto* m = new Matrix<double>(1000, 1000);
  for (int r = 0; r < 1000; ++r)
    for (int c = 0; c < 1000; ++c) m->table[r][c] = value(generator);
  (*RealParameters)[0].value.SetMatrix(m);
  Form1->ListBox3->SetItemIndex(0);
}

// The editor opened on A afresh: its grid shows the matrix.
void OpenEditor() {
  Form9->hide();
  Form1->Button10Click(Form1->Button10);
}

void BM_SaveFromEditor1000x1000(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    state.PauseTiming();
    OpenEditor();
    Dialogs->shown.clear();
    Dialogs->files.push_back(Base->File("A.umf"));
    Dialogs->answers.push_back(true);
    state.ResumeTiming();
    Form9->Button4Click(Form9->Button4);
  }
  if (!Dialogs->Of(forms::testing::ShownDialog::Error).empty()) state.SkipWithError("not saved");
  Form9->hide();
}

void BM_LoadIntoEditor1000x1000(benchmark::State& state) {
  Prepare();
  OpenEditor();
  Dialogs->files.push_back(Base->File("A.umf"));
  Dialogs->answers.push_back(true);
  Form9->Button4Click(Form9->Button4);
  for (auto _ : state) {
    state.PauseTiming();
    Dialogs->shown.clear();
    Dialogs->files.push_back(Base->File("A.umf"));
    state.ResumeTiming();
    Form9->Button3Click(Form9->Button3);
  }
  if (!Dialogs->Of(forms::testing::ShownDialog::Error).empty() ||
      Form9->StringGrid1->RowCount() != 1000)
    state.SkipWithError("not loaded");
  Form9->hide();
}

void BM_RouteToViewer1000x1000(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    state.PauseTiming();
    FormN->hide();
    Dialogs->shown.clear();
    state.ResumeTiming();
    Form1->Button9Click(Form1->Button9);
  }
  if (FormN->StringGrid1->RowCount() != 1000) state.SkipWithError("not routed");
  FormN->hide();
}

}  // namespace

BENCHMARK(BM_SaveFromEditor1000x1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadIntoEditor1000x1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouteToViewer1000x1000)->Unit(benchmark::kMillisecond);
