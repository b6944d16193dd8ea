#pragma once
// The residues of the cells of an elimination of a matrix of whole numbers
// (real cells, or complex cells with whole parts, each below 2^53 in size:
// vx::exact::WholeNumbers of values/ExactSingularity.h), which tell exactly
// whether a pivot candidate is 0. Nothing here changes the floating-point
// control word.
#include <complex>
#include <memory>
#include <optional>

namespace vx::exact {

// The residues of the cells of an elimination of a whole-number matrix
// modulo the three primes of vx::exact::Primes(), taken through the same
// row exchanges and forward steps as the floating-point elimination: the
// exact elimination with the same pivots. The residues are first computed
// when a cell is first asked about (from the source and the steps made
// until then), so that eliminations that never ask cost nothing.
template <class E>
class EliminationResidues {
 public:
  // The source's rows x cols cells, which must stay as they are while
  // this object lives.
  EliminationResidues(const E* const* source, int rows, int cols);
  ~EliminationResidues();
  EliminationResidues(const EliminationResidues&) = delete;
  EliminationResidues& operator=(const EliminationResidues&) = delete;

  void Exchange(int i, int k);
  // The forward step at the pivot (i, i), which is not 0: every row below
  // loses the multiple of row i that clears its cell in column i.
  void Step(int i);
  // Whether cell (i, j) is exactly 0; nothing when no prime can tell (a
  // pivot was 0 modulo each of them, a chance far below 10^-30).
  std::optional<bool> IsZero(int i, int j);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

extern template class EliminationResidues<double>;
extern template class EliminationResidues<std::complex<double>>;

}  // namespace vx::exact
