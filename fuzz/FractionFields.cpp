// The fields of the window "Обыкновенные дроби": the input is its fields,
// one a line (A, B, C, D, X, the whole part and the period of a periodic
// decimal), read as the window reads them (integers as atol, X as a
// decimal with a comma or a point).
// Checked: the four operations give the exact rational result, reduced
// (the numerator and the denominator have no common divisor above 1); a
// reduction keeps the value; X as a fraction keeps its value within its
// ten significant digits; the mixed-number text of a fraction holds its
// whole part; a periodic decimal's fraction is reduced.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "numbertools/Fractions.h"
#include "platform/CConv.h"
#include "platform/Decimal.h"
#include "platform/FloatFormat.h"
#include "platform/NumberText.h"

namespace {

using Wide = __int128;

std::vector<std::string> Fields(std::string_view text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (fields.size() < 7) {
    const std::size_t end = text.find('\n', start);
    fields.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  fields.resize(7);
  return fields;
}

// Runs a command of the window: false when it fails as the window shows
// ("Ошибка"): the program's failures, FractionFailure, and a number text
// that the reading refuses (X too large to show with ten decimals).
template <class Command>
bool Succeeds(Command&& command) {
  try {
    return fuzz::Reported(command);
  } catch (const FractionFailure&) {
    return false;
  } catch (const std::invalid_argument&) {
    return false;
  }
}

// The fraction reduced: no common divisor above 1 (a zero numerator over
// 1).
bool Reduced(const Fraction& f) {
  if (f.Numerator == 0) return f.Denominator == 1;
  return std::gcd(static_cast<std::int64_t>(f.Numerator), static_cast<std::int64_t>(f.Denominator)) == 1;
}

// a/b == c/d, the denominators not zero.
bool SameValue(const Fraction& a, Wide cn, Wide cd) {
  return static_cast<Wide>(a.Numerator) * cd == cn * a.Denominator;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> field = Fields({reinterpret_cast<const char*>(data), size});
  const Fraction x{vx::Atol32(field[0]), vx::Atol32(field[1])};
  const Fraction y{vx::Atol32(field[2]), vx::Atol32(field[3])};

  for (int operation = 0; operation < 4; ++operation) {
    Fraction r;
    const bool done = Succeeds([&] {
      switch (operation) {
        case 0: r = AddFractions(x, y); break;
        case 1: r = SubtractFractions(x, y); break;
        case 2: r = MultiplyFractions(x, y); break;
        default: r = DivideFractions(x, y); break;
      }
    });
    if (!done) continue;
    fuzz::Check(r.Denominator != 0 && Reduced(r), "a result is reduced");
    const Wide xn = x.Numerator, xd = x.Denominator, yn = y.Numerator, yd = y.Denominator;
    if (xd == 0 || yd == 0) continue;  // 0 / 0 cases give 0/1
    switch (operation) {
      case 0: fuzz::Check(SameValue(r, xn * yd + yn * xd, xd * yd), "the sum"); break;
      case 1: fuzz::Check(SameValue(r, xn * yd - yn * xd, xd * yd), "the difference"); break;
      case 2: fuzz::Check(SameValue(r, xn * yn, xd * yd), "the product"); break;
      default:
        if (yn != 0) fuzz::Check(SameValue(r, xn * yd, xd * yn), "the quotient");
        break;
    }
  }

  Fraction reduced = x;
  if (Succeeds([&] { ReduceFraction(reduced); })) {
    fuzz::Check(Reduced(reduced), "a reduction reduces");
    if (x.Numerator != 0)
      fuzz::Check(SameValue(reduced, x.Numerator, x.Denominator), "a reduction keeps the value");
  }
  std::string mixed;
  if (Succeeds([&] { mixed = FractionToMixedText(x); }) && x.Denominator != 0)
    fuzz::Check(mixed.rfind(std::to_string(static_cast<std::int64_t>(
                                Wide{x.Numerator} / x.Denominator)) + " + ", 0) == 0,
                "a mixed number begins with the whole part", mixed);

  // X --> R: ten significant digits, then the fraction.
  std::string decimal = field[4];
  for (char& c : decimal)
    if (c == ',') c = '.';
  long double rounded = 0;
  Fraction fraction;
  if (Succeeds([&] {
        const long double value = vx::ReadDecimalLong(decimal);
        rounded = vx::StrToFloat(vx::FloatToStrF(value, vx::FloatFormatKind::Fixed, 10, 10));
        fraction = DecimalToFraction(rounded);
        ReduceFraction(fraction);
      })) {
    const long double back = static_cast<long double>(fraction.Numerator) / fraction.Denominator;
    fuzz::Check(std::fabs(back - rounded) <= 1e-8L * std::max(1.0L, std::fabs(rounded)),
                "a decimal's fraction keeps its value", field[4]);
  }

  Fraction periodic;
  if (Succeeds([&] { periodic = PeriodicToFraction(vx::Atol32(field[5]), vx::Atol32(field[6])); }))
    fuzz::Check(periodic.Denominator != 0 && Reduced(periodic), "a periodic decimal's fraction is reduced");
  return 0;
}
