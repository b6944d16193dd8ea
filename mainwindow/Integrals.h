#pragma once
// The numeric commands of the page "Интегралы и ряды" without widgets: the
// definite integral by the trapezoidal rule and the two sums of a power
// series. The expressions are evaluated in one variable (Calc without
// clipping); the arithmetic runs through the checked operations, so a
// floating-point fault whose mask is off passes on as FloatingPointFault.
#include <cstdint>

#include "engine/Formula.h"

namespace integrals {

// The most trapezoids an integral may take (about a minute of work).
inline constexpr double MaxTrapezoids = 1e9;

// The integral of f over [a, b] with step h, on the nodes a, a + h, ... and
// b last (a last step shorter than h counts only its own width). Fails
// with AException "Недопустимый интервал" unless b > a, "Недопустимый шаг"
// unless h > 0, for more than MaxTrapezoids trapezoids, and when a node
// does not move past the one before it (a step below the spacing of
// doubles there).
double Trapezoid(const Formula& f, char32_t variable, double a, double b, double h);

// a0 + the n terms after it: term(k) = c(k) * x * term(k - 1). n >= 0.
double SeriesOfTerms(const Formula& c, char32_t variable, double a0, double x, std::int32_t n);

// a0 plus terms as above until two partial sums in a row differ by eps or
// less; at least one term is added. More than `budget` terms fail with
// AException "Ряд расходится или сходится очень медленно". eps > 0.
double SeriesToTolerance(const Formula& c, char32_t variable, double a0, double x, double eps,
                         std::int32_t budget);

}  // namespace integrals
