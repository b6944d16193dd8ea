#include "settings/RandContainer.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/Evaluate.h"
#include "engine/Formula.h"
#include "engine/Globals.h"
#include "platform/AException.h"
#include "platform/CConv.h"
#include "platform/FloatFormat.h"
#include "platform/IntOps.h"
#include "platform/Random.h"
#include "settings/Notice.h"

namespace {

constexpr double kPi = 3.141592653589793;

[[noreturn]] void FailStuck() { throw AException(kGeneratorStuckMessage); }

// Number of cell edges a + m * width (m = 1 .. cellCount) not above x, for
// width > 0: the index of x's cell, cellCount when x lies at or beyond the
// last edge. The estimate from the division is corrected against the edges
// themselves, so the answer agrees with the cells' left edges exactly.
int CellIndex(double x, double a, double width, int cellCount) {
  const double estimate = std::floor((x - a) / width);
  int m = 0;
  if (estimate >= cellCount) {
    m = cellCount;
  } else if (estimate > 0) {
    m = static_cast<int>(estimate);
  }
  while (m < cellCount && x >= a + static_cast<double>(m + 1) * width) ++m;
  while (m > 0 && x < a + static_cast<double>(m) * width) --m;
  return m;
}

}  // namespace

std::int32_t RandContainer::NextCongruential() {
  const std::int32_t mixed = vx::WrapAdd(vx::WrapMul(state, multiplier), increment);
  std::int32_t r = vx::CheckedMod(mixed, modulus);
  if (r < 0) r = vx::WrapAdd(r, modulus);
  state = r;
  return state;
}

void RandContainer::Seed() {
  state = static_cast<std::int32_t>(vx::ClockSeconds());
  for (std::int32_t& entry : table) entry = NextCongruential();
}

std::int32_t RandContainer::NextAdditive() {
  if (modulus == 0) throw IntegerDivisionFault{};
  const std::int64_t sum = static_cast<std::int64_t>(table[j]) + table[k];
  std::int64_t r = sum % modulus;
  if (r < 0) r += modulus;
  table[j] = static_cast<std::int32_t>(r);
  state = table[j];
  if (--k == 0) k = 55;
  if (--j == 0) j = 24;
  return state;
}

std::int32_t RandContainer::QuantisedStep() {
  const long double scaled =
      static_cast<long double>(NextCongruential()) / modulus * static_cast<long double>(resolution);
  return vx::SaturateToInt32(scaled);
}

double RandContainer::QuantisedUniform() {
  return static_cast<double>(static_cast<long double>(QuantisedStep()) / resolution);
}

std::vector<std::int32_t> RandContainer::UniformCounts(double p, int n) {
  std::vector<std::int32_t> counts(n > 0 ? static_cast<std::size_t>(n) : 0);
  for (std::int32_t& count : counts) {
    for (int draw = 0; draw < n; ++draw) {
      if (QuantisedUniform() <= p) ++count;
    }
  }
  return counts;
}

double RandContainer::NormalDeviate() {
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    const double x1 = 2.0 * QuantisedUniform() - 1.0;
    const double x2 = 2.0 * QuantisedUniform() - 1.0;
    const double s = x1 * x1 + x2 * x2;
    if (s < 1.0 && s > 0.0) return x1 * std::sqrt(-2.0 * std::log(s) / s);
  }
  FailStuck();
}

// tan(pi * u) is the pole at u = 0.5 exactly (about 1.6e16 in double); that
// draw is taken again. Acceptance is strict (w < e), so a value whose
// weight underflows to 0 is never accepted by a draw of w = 0.
double RandContainer::GammaDeviate(double a) {
  const double root = std::sqrt(2.0 * a - 1.0);
  const bool orderOne = std::fabs(a - 1.0) < ZeroTolerance;
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    const std::int32_t step = QuantisedStep();
    if (2 * static_cast<std::int64_t>(step) == resolution) continue;
    const double u = static_cast<double>(static_cast<long double>(step) / resolution);
    const double y = std::tan(kPi * u);
    const double x = root * y + a - 1.0;
    if (x <= 0.0) continue;
    const double w = QuantisedUniform();
    const double t = orderOne ? -y : (a - 1.0) * std::log(x / (a - 1.0)) - root * y;
    const double e = std::exp(t) * (y * y + 1.0);
    if (w < e) return x;
  }
  FailStuck();
}

int RandContainer::GeometricDeviate(double p) {
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    const double u = QuantisedUniform();
    if (u > 0.0) return vx::SaturateToInt32(std::log(u) / std::log(1.0 - p));
  }
  FailStuck();
}

// Candidates are a + w + u: u a quantised fraction, w a whole number below
// ceil(b - a), so that they cover [a, b) for any length (for a whole-number
// length ceil and trunc agree); the part of the last unit beyond b falls
// outside the cells and is rejected.
std::vector<double> RandContainer::GenerateByDensity(int n, double cells, double a, double b,
                                                     const Formula& density, char32_t variable,
                                                     int limit) {
  const int cellCount = vx::SaturateToInt32(cells);
  const double width = (b - a) / cellCount;
  // An empty or reversed interval, or no cells: nothing can be accepted.
  const bool usable = cellCount > 0 && width > 0.0 && std::isfinite(width) && std::isfinite(a);

  std::vector<double> quota(cellCount > 0 ? static_cast<std::size_t>(cellCount) : 0);
  constexpr double kNoLimit = std::numeric_limits<double>::infinity();
  for (int i = 0; i < cellCount; ++i) {
    const double left = a + static_cast<double>(i) * width;
    quota[i] = width * n * Calc(density, variable, left + width / 2.0, kNoLimit);
  }

  const long double span = usable ? std::ceil(static_cast<long double>(b - a)) : 0.0L;
  std::vector<double> result;
  result.reserve(n > 0 ? static_cast<std::size_t>(n) : 0);
  std::int64_t rejections = 0;
  while (static_cast<std::int64_t>(result.size()) < n) {
    const double u = QuantisedUniform();
    const double w =
        static_cast<double>(std::trunc(static_cast<long double>(NextCongruential()) / modulus * span));
    const double candidate = a + w + u;
    const int cell = usable ? CellIndex(candidate, a, width, cellCount) : cellCount;
    if (cell < cellCount && quota[cell] >= 0.5) {
      quota[cell] -= 1.0;
      result.push_back(candidate);
    } else if (++rejections > limit) {
      const double percent = static_cast<double>(result.size()) / n * 100.0;
      ShowNotice(
          "Наступил предел допустимого числа итераций. Сейчас произойдёт аварийная остановка "
          "вычислений с правильностью полученных данных " +
          vx::FloatToStrF(percent, vx::FloatFormatKind::General, 15, 0) +
          " %. Чтобы увеличить число допустимых итераций, введите другой итерационный "
          "коэффициент или уменьшите количество элементов");
      break;
    }
  }
  return result;
}

double RandContainer::Max(const double* values, int count) {
  if (count < 1) return std::numeric_limits<double>::quiet_NaN();
  double m = values[0];
  for (int i = 1; i < count; ++i) {
    if (values[i] > m) m = values[i];
  }
  return m;
}

double RandContainer::Min(const double* values, int count) {
  if (count < 1) return std::numeric_limits<double>::quiet_NaN();
  double m = values[0];
  for (int i = 1; i < count; ++i) {
    if (values[i] < m) m = values[i];
  }
  return m;
}

double RandContainer::Mean(const double* values, int count) {
  if (count < 1) return std::numeric_limits<double>::quiet_NaN();
  double sum = 0.0;
  for (int i = 0; i < count; ++i) sum += values[i];
  return sum / count;
}

double RandContainer::Variance(const double* values, int count) {
  if (count < 1) return std::numeric_limits<double>::quiet_NaN();
  const double mean = Mean(values, count);
  double sum = 0.0;
  for (int i = 0; i < count; ++i) {
    const double d = values[i] - mean;
    sum += d * d;
  }
  return sum / count;
}

double RandContainer::Moment(const double* values, int count, int k, bool central) {
  if (count < 1) return std::numeric_limits<double>::quiet_NaN();
  const double mean = central ? Mean(values, count) : 0.0;
  double sum = 0.0;
  for (int i = 0; i < count; ++i) sum += std::pow(values[i] - mean, k);
  return sum / count;
}
