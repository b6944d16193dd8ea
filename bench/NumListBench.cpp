// The integer sets window, offscreen, over the prime table the build
// generates:
// - "Разложение" with the table loaded: a product of two primes near 10^7
//   (9999973 * 9999991) and the largest prime below 10^14
//   (99999999999973), whose search runs past the table's last prime up to
//   its square root.
// - The table's loading, as the first "Разложение" of a run does it.
// - "Сумма", "Загрузить" and "Сохранить" of a set of 100,000 lines.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WindowBench.h"
#include "forms/Dialogs.h"
#include "forms/Testing.h"
#include "numbertools/NumList.h"
#include "platform/Paths.h"
#include "settings/Properties.h"

namespace {

forms::testing::ScriptedDialogs* Dialogs = nullptr;
std::string SetFile;

// The window set-up with the table in the base folder, the settings and
// the window, made once.
TForm24& Window() {
  static TForm24* window = nullptr;
  if (window) return *window;
  PrepareWindowBench();
  Dialogs = &dynamic_cast<forms::testing::ScriptedDialogs&>(forms::Dialogs());
  const std::string base = vx::CurrentDirectory();
  SetFile = base + "/set.unf";
  std::filesystem::copy_file(VEXORA_PRIMES_FILE, base + "/System/Primes.pro");
  Form2 = new TForm2();
  Form24 = window = new TForm24();
  return *window;
}

void Factorise(benchmark::State& state, const char* number) {
  TForm24& window = Window();
  window.Edit1->SetText(number);
  window.Button5Click(window.Button5);  // loads the table
  for (auto _ : state) window.Button5Click(window.Button5);
  if (!Dialogs->Of(forms::testing::ShownDialog::Error).empty())
    state.SkipWithError("the factorisation failed");
  state.counters["factors"] = window.Memo1->LineCount();
}

void BM_FactoriseTwoPrimesNear1e7(benchmark::State& state) { Factorise(state, "99999640000243"); }
void BM_FactoriseLargestPrimeBelow1e14(benchmark::State& state) {
  Factorise(state, "99999999999973");
}

void BM_LoadPrimeTable(benchmark::State& state) {
  TForm24& window = Window();
  window.Edit1->SetText("1");
  for (auto _ : state) {
    window.PrimesLoaded = false;
    window.Button5Click(window.Button5);
  }
  Dialogs->Clear();
  state.counters["primes"] = window.PrimeCount;
}

// A set of 100,000 lines of reals.
void FillSet(TForm24& window) {
  std::vector<std::string> lines;
  for (int i = 0; i < 100000; ++i) lines.push_back(std::to_string(i) + ",25");
  window.Memo1->SetLines(lines);
}

void BM_Sum100000Lines(benchmark::State& state) {
  TForm24& window = Window();
  FillSet(window);
  for (auto _ : state) window.Button6Click(window.Button6);
}

void BM_Save100000Lines(benchmark::State& state) {
  TForm24& window = Window();
  FillSet(window);
  const std::string& path = SetFile;
  for (auto _ : state) {
    Dialogs->files.push_back(path);
    Dialogs->answers.push_back(true);
    window.Button1Click(window.Button1);
    state.PauseTiming();
    Dialogs->Clear();
    state.ResumeTiming();
  }
}

void BM_Load100000Lines(benchmark::State& state) {
  TForm24& window = Window();
  FillSet(window);
  const std::string& path = SetFile;
  Dialogs->files.push_back(path);
  Dialogs->answers.push_back(true);
  window.Button1Click(window.Button1);
  for (auto _ : state) {
    Dialogs->files.push_back(path);
    window.Button2Click(window.Button2);
    state.PauseTiming();
    Dialogs->Clear();
    state.ResumeTiming();
  }
  state.counters["lines"] = window.Memo1->LineCount();
}

}  // namespace

BENCHMARK(BM_FactoriseTwoPrimesNear1e7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FactoriseLargestPrimeBelow1e14)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPrimeTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sum100000Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save100000Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load100000Lines)->Unit(benchmark::kMillisecond);
