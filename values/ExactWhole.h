#pragma once
// Exact arithmetic on matrices of whole numbers (real cells, or complex
// cells with whole parts, each below 2^53 in size: vx::exact::WholeNumbers
// of values/ExactSingularity.h):
// - the determinant and the solution of A X = B, computed exactly from
//   their residues modulo as many fixed primes as the Hadamard bound asks
//   for (Chinese remaindering), and rounded once to double in the rounding
//   mode in force (complex values part by part);
// - the residues of the cells of an elimination, which tell exactly whether
//   a pivot candidate is 0.
// Rows are handed over as row pointers. Nothing here changes the
// floating-point control word; a result beyond the range of double
// overflows as a checked product would (FloatingPointFault where the word
// unmasks it).
#include <complex>
#include <memory>
#include <optional>

namespace vx::exact {

// The largest order up to which a regular whole-number matrix whose
// floating-point determinant cannot rule 0 out gets its determinant,
// inverse and solutions exactly; above it they stay as computed.
inline constexpr int kExactOrder = 60;

// The determinant of the n x n rows, exactly, rounded once.
template <class E>
E WholeDeterminant(const E* const* rows, int n);

// A X = B for the n x n rows a and the n x m rows b (whole numbers too):
// det gets det A and x (n x m) gets X, every value exact and rounded once.
// False, with nothing set, when A is singular.
template <class E>
bool WholeSolve(const E* const* a, int n, const E* const* b, int m, E* const* x, E& det);

// The residues of the cells of an elimination of a whole-number matrix
// modulo the three primes of vx::exact::Primes(), taken through the same
// row exchanges and forward steps as the floating-point elimination: the
// exact elimination with the same pivots. The steps are recorded; the
// residues modulo a prime are computed (from the source and the steps made
// until then) only when a cell is asked about, and modulo the second and
// third prime only while the cell is 0 modulo those before: eliminations
// that never ask cost nothing, and a cell that is not 0 mostly needs one
// prime. A row is taken through the steps made above it when one of its
// cells, or its pivot, is looked at. The steps come in the order of an
// elimination: Step(i) with i growing, and Exchange(i, k) of two rows below
// the last step.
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
