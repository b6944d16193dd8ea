#include "mainwindow/Integrals.h"

#include <cmath>
#include <limits>

#include "engine/Evaluate.h"
#include "platform/AException.h"
#include "platform/FloatControl.h"

namespace integrals {

namespace {

constexpr double kNoClipping = std::numeric_limits<double>::infinity();

double At(const Formula& f, char32_t variable, double x) {
  return Calc(f, variable, x, kNoClipping);
}

}  // namespace

double Trapezoid(const Formula& f, char32_t variable, double a, double b, double h) {
  if (!(b > a)) throw AException("Недопустимый интервал");
  if (!(h > 0)) throw AException("Недопустимый шаг");
  // An infinite interval or a step too small for it would keep the window
  // busy for hours or for ever.
  if (!((b - a) / h <= MaxTrapezoids)) throw AException("Недопустимый шаг");
  double sum = 0;
  double x = a;
  double f0 = At(f, variable, a);
  double x1;
  do {
    x1 = vx::FAdd(x, h);
    if (x1 > b) x1 = b;
    // Below the spacing of doubles at x the node stays where it is.
    if (!(x1 > x)) throw AException("Недопустимый шаг");
    const double f1 = At(f, variable, x1);
    sum = vx::FAdd(sum, vx::FDiv(vx::FMul(vx::FSub(x1, x), vx::FAdd(f0, f1)), 2.0));
    x = x1;
    f0 = f1;
  } while (x1 < b);
  return sum;
}

double SeriesOfTerms(const Formula& c, char32_t variable, double a0, double x, std::int32_t n) {
  double term = a0;
  double y = a0;
  for (std::int64_t k = 1; k <= n; ++k) {
    term = vx::FMul(vx::FMul(At(c, variable, static_cast<double>(k)), x), term);
    y = vx::FAdd(y, term);
  }
  return y;
}

double SeriesToTolerance(const Formula& c, char32_t variable, double a0, double x, double eps,
                         std::int32_t budget) {
  double term = a0;
  double y = a0;
  double previous;
  std::int64_t k = 1;
  std::int64_t left = budget;
  // With a0 alone there is nothing to compare: one term is always added.
  do {
    if (left < 1) throw AException("Ряд расходится или сходится очень медленно");
    term = vx::FMul(vx::FMul(At(c, variable, static_cast<double>(k)), x), term);
    previous = y;
    y = vx::FAdd(y, term);
    ++k;
    --left;
  } while (std::fabs(vx::FSub(y, previous)) > eps);
  return y;
}

}  // namespace integrals
