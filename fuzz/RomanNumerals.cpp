// Roman numerals both ways, as the window "Римские числа" converts while
// the user types: the input is the text of either field.
// Checked: a numeral read is written back as a numeral that reads as the
// same number and is written alike again; a number's numeral (the number
// as strtoul reads it) reads back as the number.
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "numbertools/RomanNumerals.h"
#include "platform/CConv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  if (const std::optional<std::uint32_t> number = roman::RomanToNumber(text)) {
    const std::string numeral = roman::ToRoman(*number);
    fuzz::Check(roman::RomanToNumber(numeral) == number, "a numeral read is written back", numeral);
    fuzz::Check(roman::ToRoman(*roman::RomanToNumber(numeral)) == numeral,
                "a written numeral is written alike", numeral);
  }

  if (const std::optional<std::string> numeral = roman::NumberTextToRoman(text)) {
    fuzz::Check(roman::ToRoman(vx::Strtoul32(text)) == *numeral, "a number's numeral", *numeral);
    fuzz::Check(roman::RomanToNumber(*numeral) == vx::Strtoul32(text),
                "a number's numeral reads back as the number", *numeral);
  }
  return 0;
}
