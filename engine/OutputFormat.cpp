#include "engine/OutputFormat.h"

#include "platform/CConv.h"

OutputFormatSettings OutputFormat;

namespace {

// The leading integer of an edit text (blanks, sign, digits; 0 when there
// are none), or fallback when the text is empty or the value lies outside
// low..high.
std::int32_t RangedInteger(const std::string& text, std::int32_t low, std::int32_t high,
                           std::int32_t fallback) {
  if (text.empty()) return fallback;
  const std::int32_t value = vx::Atol32(text);
  return value < low || value > high ? fallback : value;
}

}  // namespace

bool ApplyOutputFormat(const OutputFormatControls& controls, OutputFormatSettings& settings) {
  settings.Notation = static_cast<std::uint8_t>(controls.NotationIndex);
  const bool accepted = CheckFormatString(controls.FormatString, 1);
  settings.FormatString = accepted ? controls.FormatString : std::string(DefaultFormatString);
  settings.DoublePrecision = RangedInteger(controls.DoublePrecision, 1, 15, 15);
  settings.DoubleDigits = RangedInteger(controls.DoubleDigits, 1, 15, 7);
  settings.ExtendedPrecision = RangedInteger(controls.ExtendedPrecision, 1, 18, 16);
  settings.ExtendedDigits = RangedInteger(controls.ExtendedDigits, 1, 18, 16);
  return accepted;
}

OutputFormatControls ShowOutputFormat(const OutputFormatSettings& settings) {
  OutputFormatControls controls;
  controls.NotationIndex = settings.Notation;
  controls.FormatString = settings.FormatString;
  controls.DoublePrecision = std::to_string(settings.DoublePrecision);
  controls.DoubleDigits = std::to_string(settings.DoubleDigits);
  controls.ExtendedPrecision = std::to_string(settings.ExtendedPrecision);
  controls.ExtendedDigits = std::to_string(settings.ExtendedDigits);
  return controls;
}

bool CheckFormatString(const std::string& text, int start) {
  bool singleQuote = false, doubleQuote = false, point = false, exponent = false;
  bool sectionSeen = false;  // a ';' met during this check
  const std::size_t n = text.size();
  for (std::size_t i = start > 1 ? static_cast<std::size_t>(start) - 1 : 0; i < n; ++i) {
    const char c = text[i];
    switch (c) {
      case '\'':
        singleQuote = !singleQuote;
        break;
      case '"':
        doubleQuote = !doubleQuote;
        break;
      case '0':
      case '#':
        break;
      case '.':  // counts inside quotes too
        if (point) return false;
        point = true;
        break;
      case 'E':
      case 'e':  // so does an exponent, which must carry its sign
        if (exponent || i + 1 >= n || (text[i + 1] != '+' && text[i + 1] != '-')) return false;
        exponent = true;
        ++i;
        break;
      case ';':  // a new section, even inside quotes; an open quote is forgotten
        if (sectionSeen) return false;
        sectionSeen = true;
        singleQuote = doubleQuote = point = exponent = false;
        break;
      default:
        if (!singleQuote && !doubleQuote) return false;
        break;
    }
  }
  return !singleQuote && !doubleQuote;
}
