#pragma once
// The exact elimination of a real or complex matrix whose cells are exact
// numbers of a kind residues can follow: whole numbers below 2^53 in size,
// or binary fractions m 2^e with m odd and below 2^32 in size (each part of
// a complex cell). It follows a floating-point elimination step for step
// (the same row exchanges, forward steps at the pivots (i, i) and backward
// steps at the pivots (d, d)), modulo primes, and tells exactly whether a
// cell is 0 and, up to vx::exact::kExactOrder rows and columns, its exact
// value rounded once in the rounding mode in force.
//
// Every value of such an elimination is a ratio of minors of the source
// with its rows exchanged (or, in the diagonal form, a pivot times such a
// ratio): the residues give the minors modulo primes, and enough primes for
// the largest minor (Hadamard's bound) give them exactly. Binary fractions
// are first scaled to whole numbers by powers of two per row and column,
// which scales every value of the elimination by powers of two only.
//
// Nothing here changes the floating-point control word; a value beyond the
// range of double overflows as a checked product would.
#include <complex>
#include <memory>
#include <optional>

namespace vx::exact {

// What the cells of a matrix are, as far as the exact paths care.
enum class Cells {
  Whole,      // whole numbers below 2^53 in size
  Dyadic,     // binary fractions m 2^e, m odd and below 2^32 in size (0 too)
  Inexact,    // finite, of neither kind (decimal fractions as stored)
  NotFinite,  // an infinity or a NaN among them
};
template <class E>
Cells CellsOf(const E* const* rows, int count, int cols);

template <class E>
class ExactElimination {
 public:
  // The source's rows x cols cells, of kind Whole or Dyadic, which must
  // stay as they are while this object lives. With `values` (rows and cols
  // at most kExactOrder) the zero tests are decided with as many primes as
  // the values need (certainly, not by chance) and Value is ready at once;
  // otherwise they use the three primes of Primes() (wrong with a chance
  // below 10^-30) and the values' primes are taken up when first asked.
  ExactElimination(const E* const* source, int rows, int cols, Cells cells, bool values);
  ~ExactElimination();
  ExactElimination(const ExactElimination&) = delete;
  ExactElimination& operator=(const ExactElimination&) = delete;

  // The steps of the elimination, in its order: exchanges of two rows
  // below the last forward step, forward steps with growing i (every row
  // below i loses the multiple of row i that clears its cell (j, i), from
  // column i on), then backward steps with falling d (every row above d
  // loses the multiple of row d that clears its cell (j, d), from column d
  // on; a pivot with no row above is given too).
  void Exchange(int i, int k);
  void Step(int i);
  void BackStep(int d);

  // Whether cell (i, j) is exactly 0 now (during the forward pass);
  // nothing when no prime can tell (a chance below 10^-30, without
  // `values` only).
  std::optional<bool> IsZero(int i, int j);
  // Whether Value, Factor and Fill can be asked for.
  bool HasValues() const;
  // From now on the zero tests are decided as with `values` (HasValues
  // only).
  void TakeValues();
  // The exact value of cell (i, j) now (during the forward pass), rounded
  // once.
  E Value(int i, int j);
  // The factor of the next step's row operation on row `target`: before
  // Step(pivot), target > pivot; before BackStep(pivot), target < pivot.
  E Factor(int target, int pivot);
  // Every cell of the form the steps made, rounded once: the triangular
  // form after the forward steps, the diagonal form after the backward
  // ones too. `cells` has the source's shape.
  void Fill(E* const* cells);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

extern template class ExactElimination<double>;
extern template class ExactElimination<std::complex<double>>;

}  // namespace vx::exact
