#pragma once
// The output-format settings: how every number of the program is shown.
//
// The engine reads the one global value OutputFormat at every call of
// DoubleToText (and the callers that format extended values read its
// extended members). The options window keeps the edited controls
// (OutputFormatControls) and applies them with ApplyOutputFormat; until
// that window exists the global keeps its initial values.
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

// The controls of the page "Вывод" as the options window holds them: the
// item index of "Нотация выводимых чисел" and the texts of the edits.
// The defaults are the state of the controls when the window is created.
struct OutputFormatControls {
  int NotationIndex = 0;                      // RadioGroup6
  std::string FormatString = "0.#######";     // Edit22
  std::string DoublePrecision = "15";         // Edit20
  std::string DoubleDigits = "7";             // Edit21
  std::string ExtendedPrecision = "16";       // Edit23
  std::string ExtendedDigits = "16";          // Edit24
};

// The pattern that replaces a rejected format string.
inline constexpr const char* DefaultFormatString = "0.#######";
// The warning the options window shows when ApplyOutputFormat rejects the
// format string, and its caption.
inline constexpr const char* FormatStringRejectedText =
    "Строка формата не удовлетворяет правилам синтаксиса. Она будет заменена значением "
    "\"0.#######\"";
inline constexpr const char* FormatCheckCaption = "Результат проверки";

// Applies the controls to settings, in the order notation, format string,
// double precision, double digits, extended precision, extended digits.
// The notation is the item index as an 8-bit code. A number edit that is
// empty or whose leading integer lies outside its range gives the default
// (15, 7, 16, 16). Returns false when the format string was rejected by
// CheckFormatString and replaced by "0.#######"; the caller then shows
// FormatStringRejectedText (the controls keep the rejected text).
bool ApplyOutputFormat(const OutputFormatControls& controls, OutputFormatSettings& settings);

// The controls that show the settings: the notation as the item index, the
// four numbers as decimal text, the format string as stored.
OutputFormatControls ShowOutputFormat(const OutputFormatSettings& settings);

// Whether text from the 1-based position start to its end is an
// acceptable format string: at most two ';'-separated sections, each with
// at most one '.' and at most one 'E'/'e' followed by its sign, any other
// character only inside '...' or "...", and no quote left open at the end
// (a ';' starts its section with every mark cleared, quotes included).
// A start below 1 counts as 1; a start past the end checks an empty text.
bool CheckFormatString(const std::string& text, int start);
