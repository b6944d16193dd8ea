#pragma once
// The window "Машинные представления": machine representations of integers
// and reals. Its controls and commands are not built yet.
#include <cstdint>
#include <functional>
#include <string>

#include "forms/Controls.h"

class TForm25 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm25(QWidget* Owner = nullptr);

  // The main window's number-base conversions, handed over at its first
  // show: a value in a base (2 to 36) to its text with the given count of
  // fraction digits, and a text to its value, each with the indicator label
  // it shows when a value does not fit.
  std::function<std::string(long double value, std::int32_t base, forms::Label* indicator,
                            std::int32_t fractionDigits)>
      OnFormatInBase;
  std::function<long double(const std::string& text, std::int32_t base, forms::Label* indicator)>
      OnParseInBase;
};

// The one TForm25 window; set by the window set when it creates it.
extern TForm25* Form25;
