#pragma once
// The options window's page "Вывод" as plain values: the controls of the
// output-format settings and the rules that apply them to the engine's
// settings and show them back.
#include <string>

#include "engine/OutputFormat.h"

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
