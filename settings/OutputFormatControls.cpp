/*
 * Converts the output-format page between control texts and engine settings, in both directions.
 * Applying corrects what it cannot use and leaves the controls as they are, so a caller that wants
 * the corrected values on screen has to call ShowOutputFormat afterwards.
 */
#include "settings/OutputFormatControls.h"

#include "platform/CConv.h"

namespace {

// The leading integer of an edit text (blanks, sign, digits; 0 when there
// are none), or fallback when the text is empty or the value lies outside
// low..high.
std::int32_t RangedInteger(const std::string& text, std::int32_t low, std::int32_t high,
                           std::int32_t fallback) {
  if (text.empty()) return fallback;
  const std::int32_t value = vx::Atol32(text);
  // With range 1..15 and fallback 7, "12" gives 12, while "20" and "0" both give 7: a value
  // outside the range is replaced, not clamped to the nearer end.
  return value < low || value > high ? fallback : value;
}

}  // namespace

bool ApplyOutputFormat(const OutputFormatControls& controls, OutputFormatSettings& settings) {
  settings.Notation = static_cast<std::uint8_t>(controls.NotationIndex);
  // A rejected pattern does not stop the work: the four numbers below are still applied.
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
