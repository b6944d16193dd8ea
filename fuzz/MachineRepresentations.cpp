// The window "Машинные представления": integers as 8-, 16- and 32-bit
// words, and reals in the nine formats (three families, three sizes).
// Input: a byte of choices (signed words; short words extended; the word
// field typed; the family and size of a representation read), then the
// text of the field, read in turn as a base-10 number, as a typed word, as
// a base field (2, 8, 10, 16), as a real (decimal, ',' or '.') and as a
// representation.
// Checked: every view of a number's or a typed word's words that fits
// holds the same number; a base field written reads back as itself; a
// real written in each format that holds it reads back as the real, cut
// to the format's fraction.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "mainwindow/NumberBases.h"
#include "numbertools/MachineRepresentations.h"
#include "platform/Decimal.h"

namespace {

// The base-2 reading the window uses for a representation's fraction.
long double ReadBinary(const std::string& text) {
  return calc::ParseInBase(text, 2, [](bool) {}, calc::BaseSettings{},
                           [](const std::string&, const std::string&) { return false; });
}

// The views that hold a value show the same number.
void CheckViews(const machine::WordViews& views, bool isSigned, const std::string& input) {
  const std::string words[] = {views.Byte, views.Word16, views.Word32};
  const int widths[] = {8, 16, 32};
  std::optional<std::string> shown;
  for (int k = 0; k < 3; ++k) {
    if (words[k] == "-") continue;
    const std::optional<std::string> value = machine::ShowWordValue(words[k], widths[k], isSigned);
    fuzz::Check(value.has_value(), "a view is a word", words[k]);
    if (shown) fuzz::Check(*value == *shown, "every view holds the same number", input);
    shown = value;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::EngineState engine;
  fuzz::Input input(data, size);
  const std::uint8_t choices = input.Byte();
  const bool isSigned = (choices & 1) != 0;
  const bool extend = (choices & 2) != 0;
  const int width = 8 << ((choices >> 2) % 3);
  const auto family = static_cast<machine::Family>((choices >> 4) % 3);
  const auto formatSize = static_cast<machine::Size>((choices >> 6) % 3);
  const std::string text(input.Rest());

  // Integers.
  CheckViews(machine::WordsOfNumber(text, isSigned), isSigned, text);
  if (const auto views = machine::FollowWord(text, width, isSigned, extend, std::string(32, '0'),
                                             std::string(32, '1')))
    CheckViews(*views, isSigned, text);
  for (const int base : {2, 8, 10, 16}) {
    if (const auto number = machine::ReadBaseField(text, base)) {
      const std::string written = machine::WriteBaseField(*number, base);
      const auto back = machine::ReadBaseField(written, base);
      fuzz::Check(back && back->Negative == number->Negative && back->Magnitude == number->Magnitude,
                  "a base field reads back", written);
    }
  }

  // Reals.
  std::string decimal = text;
  for (char& c : decimal)
    if (c == ',') c = '.';
  const long double value = vx::ReadDecimalLong(decimal);
  if (const auto parts = machine::DecomposeReal(value)) {
    for (const auto f : {machine::Family::Ibm370, machine::Family::PdpVax, machine::Family::Ieee}) {
      for (const auto s : {machine::Size::Short, machine::Size::Double, machine::Size::Extended}) {
        const std::string field = machine::WriteMachineReal(*parts, f, s);
        if (field == "-") continue;
        std::optional<long double> back;
        fuzz::Check(fuzz::Reported([&] { back = machine::MachineRealToValue(field, f, s, ReadBinary); }) &&
                        back.has_value(),
                    "a representation reads back", field);
        // Cut to the fraction: the hexadecimal exponent of the IBM family
        // may leave three of its leading digits zero.
        const int kept = machine::LayoutOf(f, s).FractionBits - 4;
        fuzz::Check(std::fabs(*back - value) <= std::ldexp(std::fabs(value), -kept) &&
                        (value == 0 || std::signbit(*back) == std::signbit(value)),
                    "a representation reads back as its real", field);
      }
    }
  }
  fuzz::Reported([&] { machine::MachineRealToValue(text, family, formatSize, ReadBinary); });
  return 0;
}
