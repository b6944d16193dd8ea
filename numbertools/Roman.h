#pragma once
// The window "Римские числа": converts while the user types, the number in
// "Эквивалент" into the numeral in "Римское число" and back
// (numbertools/RomanNumerals.h). A conversion that fails shows "Ошибка"
// and leaves the other field as it was.
#include <array>
#include <cstdint>
#include <string_view>

#include "forms/Controls.h"
#include "numbertools/RomanNumerals.h"

class TForm26 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm26(QWidget* Owner = nullptr);

  // ---- controls
  forms::Edit* Edit2;     // "Эквивалент": the number, which the calculator fills
  forms::Edit* Edit1;     // "Римское число"
  forms::Label* Label14;  // "Ошибка", shown while the last conversion failed

  // ---- members
  // The digits of each decade and the thousands up to ten.
  static constexpr const std::array<std::string_view, 10>& UnitDigits = roman::UnitDigits;
  static constexpr const std::array<std::string_view, 10>& TenDigits = roman::TenDigits;
  static constexpr const std::array<std::string_view, 10>& HundredDigits = roman::HundredDigits;
  static constexpr const std::string_view& Thousands = roman::Thousands;
  // Set while one field's handler writes the other field, whose handler
  // then returns at once.
  std::uint8_t Busy = 0;

  // ---- event handlers
  void Edit2Change(QObject* Sender);  // number to numeral
  void Edit1Change(QObject* Sender);  // numeral to number
  void FormShow(QObject* Sender);

 private:
  void BuildControls();
};

// The one TForm26 window; set by the window set when it creates it.
extern TForm26* Form26;
