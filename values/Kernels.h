#pragma once
// The inner loops of the numeric matrix algebra, blocked for the caches,
// at the processor's vector width and spread over its cores. Each computes
// every cell with exactly the operations of the plain loop it replaces, in
// the same order (never fused multiply-add), so the values are the plain
// loop's bit for bit; only the order in which different cells are worked
// on changes.
#include <complex>
#include <functional>

#include "platform/CheckedComplex.h"

namespace vx::kernels {

// The raw operations of real and complex cells: the masked results of the
// checked ones (platform/CheckedComplex.h), which raise no fault.
struct RawOps {
  using C = std::complex<double>;
  static double Sub(double a, double b) { return a - b; }
  static double Mul(double a, double b) { return a * b; }
  static double Div(double a, double b) { return a / b; }
  static C Sub(C a, C b) { return CSubUnchecked(a, b); }
  static C Mul(C a, C b) { return CMulUnchecked(a, b); }
  static C Div(C a, C b) { return CDivUnchecked(a, b); }
};

// For every i < m and j < n, and for k = 0, 1, ..., depth - 1 in this
// order: c(i, j) := c(i, j) + a(i, k) * b(k, j), or - with subtract, the
// product and the sum each rounded (raw arithmetic: no fault is raised).
// With fromZero every c(i, j) starts as +0 instead of its value.
// Rows are handed over as row pointers and a first column:
// c(i, j) = c[i][cj + j], a(i, k) = a[i][ak + k], b(k, j) = b[k][bj + j].
// c must not share cells with a or b. Large operations are spread over
// the threads; with spread false it stays on the calling thread (inside a
// task of RunTasks).
// Instantiated for double and std::complex<double>.
template <class E>
void MultiplyAccumulate(bool subtract, bool fromZero, int m, int n, int depth, E* const* c,
                        int cj, const E* const* a, int ak, const E* const* b, int bj, bool spread = true);

// target[k] := target[k] - f * source[k] for k in [from, to), each product
// and difference rounded (raw arithmetic). target and source are distinct rows.
template <class E>
void SubtractMultiple(E* target, const E* source, E f, int from, int to);
// The row step of an elimination that bounds the rounding errors it puts
// into each cell: for k in [from, to), with p = f * source[k] and
// |x| the size of x,
//   bound[k] := bound[k] + ((size * sourceBound[k] + factor * |source[k]|)
//                           + unit * (|target[k]| + 2 * |p|)),
//   target[k] := target[k] - p,
// every operation rounded in this order (raw arithmetic). Stops before the
// first product or difference that is not finite, and before the last
// cells that fill no vector: returns the k it stopped at, so that the
// caller's checked loop takes the rest. target and bound are rows of their
// own, distinct from source and sourceBound.
int SubtractMultipleBounded(double* target, const double* source, double f, double* bound,
                            const double* sourceBound, double size, double factor, double unit, int from,
                            int to);
// target[k] := target[k] - f * source[k] for k in [from, to), as
// SubtractMultiple, stopping as SubtractMultipleBounded does: returns the
// k it stopped at.
int SubtractMultipleFinite(double* target, const double* source, double f, int from, int to);
// target[k] := target[k] / d for k in [from, to), each quotient rounded
// (raw arithmetic).
template <class E>
void Divide(E* target, E d, int from, int to);

// The instruction sets the kernels are built for, narrowest first.
enum class Isa { Sse2, Avx2, Avx512 };
const char* IsaName(Isa isa);
// Whether this processor (and its operating system) runs isa's kernels.
bool Supported(Isa isa);
// The kernels in use: at start the widest this processor runs. UseIsa
// chooses another one the processor runs (tests and benchmarks compare them).
Isa ActiveIsa();
void UseIsa(Isa isa);

// The threads one large operation is spread over (the calling thread among
// them): at start the processors this process may run on. Values below 1
// set that default again. Each worker runs under the caller's hardware
// floating-point state (rounding mode).
int ThreadCount();
void SetThreadCount(int threads);
// Operations of fewer products (rows x columns x depth) than this stay on
// the calling thread, where waking workers would cost more than they save.
// Tests lower it to spread small matrices too; below 0 sets the default.
double SerialProducts();
void SetSerialProducts(double products);
// The threads for an operation of `products` products: one below
// SerialProducts(), else ThreadCount().
int ThreadsFor(double products);

// task(t) for every t < tasks, spread over up to `threads` threads (the
// calling thread among them), each under the caller's hardware
// floating-point state. Tasks start in increasing order of t, so task 0
// is never left for last; returns when every task has run. A caller that
// finds the workers busy with another thread's operation runs the tasks
// itself, in order.
void RunTasks(int tasks, int threads, const std::function<void(int task)>& task);

}  // namespace vx::kernels
