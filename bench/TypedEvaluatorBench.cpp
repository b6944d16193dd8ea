// The matrices page's evaluator: matrix expressions through
// CalculateMatrixFormula, numeric and symbolic.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Parser.h"
#include "engine/Tables.h"
#include "values/TypedEvaluator.h"

namespace {

// The fixed seed gives the same matrix on every run, so timings stay comparable.
DMat RandomReal(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  DMat m(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) m.table[i][j] = u(gen);
  return m;
}

// A parameter list of the given letters, each holding a matrix.
template <class T>
std::vector<MParam<T>> Parameters(const std::string& letters, const std::vector<Matrix<T>>& values) {
  // Letter k is paired with values[k], so values needs at least as many entries as there are
  // letters.
  std::vector<MParam<T>> list(letters.size());
  for (std::size_t k = 0; k < letters.size(); ++k) {
    list[k].letter = static_cast<char32_t>(letters[k]);
    // A heap copy for each parameter, because the callers pass a temporary list that is gone after
    // the call.
    list[k].value.SetMatrix(new Matrix<T>(values[k]));
  }
  return list;
}

// The expression is parsed once, before the loop; each pass times the evaluation and the deletion
// of its result.
template <class T>
void Run(benchmark::State& state, const char* expression, const std::vector<MParam<T>>& list) {
  InitEngineLists();
  Formula f(expression);
  for (auto _ : state) {
    std::unique_ptr<MParamether<T>> result(CalculateMatrixFormula<T>(f, list));
    benchmark::DoNotOptimize(result.get());
  }
  FreeEngineLists();
}

void BM_RealProductPlusSum200(benchmark::State& state) {
  auto list = Parameters<double>("ABC", {RandomReal(200, 1), RandomReal(200, 2), RandomReal(200, 3)});
  Run<double>(state, "A*B+C", list);
}
BENCHMARK(BM_RealProductPlusSum200)->Unit(benchmark::kMillisecond);

void BM_RealDet50(benchmark::State& state) {
  auto list = Parameters<double>("A", {RandomReal(50, 4)});
  Run<double>(state, "det(A)", list);
}
BENCHMARK(BM_RealDet50)->Unit(benchmark::kMicrosecond);

// Random real cells make a singular matrix practically impossible, so there is an inverse to
// compute.
void BM_RealInv50(benchmark::State& state) {
  auto list = Parameters<double>("A", {RandomReal(50, 5)});
  Run<double>(state, "inv(A)", list);
}
BENCHMARK(BM_RealInv50)->Unit(benchmark::kMicrosecond);

// Product of two 4 x 4 matrices whose cells are distinct letters' formulas.
void BM_FormulaProduct4(benchmark::State& state) {
  FMat a(4, 4), b(4, 4);
  // Sixteen letters, one for each cell; x is left out because it is the variable shared by the
  // cells of a.
  const std::string letters = "abcdfghklmnoqrsu";
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      // Row-major in a and backwards in b: at i = 1, j = 2 the indices are 6 and 9, giving h*x+1
      // and sin(m).
      a.table[i][j] = Formula((std::string(1, letters[i * 4 + j]) + "*x+1").c_str());
      b.table[i][j] = Formula(("sin(" + std::string(1, letters[15 - i * 4 - j]) + ")").c_str());
    }
  auto list = Parameters<Formula>("AB", {a, b});
  // Each result cell is a sum of four products; the first is (a*x+1)*sin(u) + (b*x+1)*sin(o) +
  // (c*x+1)*sin(k) + (d*x+1)*sin(d).
  Run<Formula>(state, "A*B", list);
}
BENCHMARK(BM_FormulaProduct4)->Unit(benchmark::kMicrosecond);

}  // namespace
