#pragma once
// The output-format settings: how every number of the program is shown.
//
// The engine reads the one global value OutputFormat at every call of
// DoubleToText (and the callers that format extended values read its
// extended members). The options window applies its controls to it
// (settings/OutputFormatControls.h); until then the global keeps its
// initial values.
#include <cstdint>
#include <string>

// The settings in force.
struct OutputFormatSettings {
  // 0 general, 1 exponent, 2 fixed, 3 (or more) the user's format string.
  std::uint8_t Notation = 0;
  // The pattern of notation 3; always one that CheckFormatString accepts
  // when it comes from ApplyOutputFormat.
  std::string FormatString = "0.#######";
  std::int32_t DoublePrecision = 15;    // 1..15
  std::int32_t DoubleDigits = 7;        // 1..15
  std::int32_t ExtendedPrecision = 16;  // 1..18
  std::int32_t ExtendedDigits = 16;     // 1..18
};

// The one settings value the engine reads.
extern OutputFormatSettings OutputFormat;

// Whether text from the 1-based position start to its end is an
// acceptable format string: at most two ';'-separated sections, each with
// at most one '.' and at most one 'E'/'e' followed by its sign, any other
// character only inside '...' or "...", and no quote left open at the end
// (a ';' starts its section with every mark cleared, quotes included).
// A start below 1 counts as 1; a start past the end checks an empty text.
bool CheckFormatString(const std::string& text, int start);
