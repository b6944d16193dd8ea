// Number texts in the bases 2 to 36, the base in the input. Input: a byte
// for the base, a byte of settings (upper-case digits, no exponent outside
// base 10) whose other bits answer the 'e' questions in turn, a
// control-word byte, two bytes for the number of fraction digits written
// (1 to 1000, as the options allow), then the text.
// Checked: a value read is written in its base and reads back as itself
// (within the rounding of the power that scales the exponent, or to the
// last of 70 fraction places where no exponent is written), where the
// format can hold it: at the
// x87 unit's extended precision, within the range whose powers do not
// overflow, and below 2^31 when the integer part is written whole.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/OutputFormat.h"
#include "fuzz/FuzzSupport.h"
#include "mainwindow/NumberBases.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::EngineState engine;
  fuzz::Input input(data, size);
  const std::int32_t base = 2 + input.Byte() % 35;
  const std::uint8_t flags = input.Byte();
  calc::BaseSettings settings;
  settings.UpperCaseDigits = (flags & 1) != 0;
  settings.ExponentDecimalOnly = (flags & 2) != 0;
  fuzz::SetControlWordFrom(input.Byte());
  const std::int32_t fractionDigits = input.Int(1, 1000);
  const std::string text(input.Rest());

  int asked = 0;
  const calc::Question answers = [&](const std::string&, const std::string&) {
    return ((flags >> (2 + asked++ % 6)) & 1) != 0;
  };
  const calc::Indicator indicator = [](bool) {};
  long double value = 0;
  if (!fuzz::Reported([&] { value = calc::ParseInBase(text, base, indicator, settings, answers); }))
    return 0;
  fuzz::Reported([&] { calc::FormatInBase(value, base, indicator, fractionDigits, settings); });

  const long double magnitude = std::fabs(value);
  if (!(magnitude >= 1e-4900L && magnitude <= 1e4900L) || vx::GetPrecisionControl() != 3) return 0;
  if (settings.ExponentDecimalOnly && magnitude >= 2147483648.0L) return 0;
  // 70 digits hold the 64 bits of the mantissa in every base.
  const std::string written = calc::FormatInBase(value, base, indicator, 70, settings);
  // The written marker is the 'e' before the exponent's sign; any other is
  // a digit.
  const calc::Question marker = [&](const std::string& question, const std::string&) {
    const std::size_t at = question.find("№ ") + std::string("№ ").size();
    const std::size_t position = std::stoul(question.substr(at));
    return position < written.size() && (written[position] == '+' || written[position] == '-');
  };
  long double back = 0;
  fuzz::Check(fuzz::Reported([&] { back = calc::ParseInBase(written, base, indicator, settings, marker); }),
              "a written number reads back", written);
  // Without an exponent (bases other than 10 when only base 10 may have
  // one) a small number keeps only the digits its 70 fraction places hold:
  // it is then checked to the last place.
  const bool fixedPoint = settings.ExponentDecimalOnly && base != 10;
  const long double lastPlace = fixedPoint ? std::pow(static_cast<long double>(base), -70.0L) : 0.0L;
  fuzz::Check(std::fabs(back - value) <= 1e-13L * magnitude + lastPlace, "a written number reads back as itself",
              written + " in base " + std::to_string(base));
  return 0;
}
