#pragma once
// Roman numerals, both ways, without a window: the conversions of the
// window "Римские числа" (numbertools/Roman.h).
//
// Numbers up to 3999 are written as usual; the thousands of a larger number
// are written as repeated "M" up to ten thousands (10000 is ten "M") and as
// a dotted count beyond that: 12345 is "MM...12...MCCCXLV". Only unsigned
// 32-bit values are written and read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace roman {

// The digits of each decade, indexed by the decimal digit.
inline constexpr std::array<std::string_view, 10> UnitDigits = {
    "", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
inline constexpr std::array<std::string_view, 10> TenDigits = {
    "", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"};
inline constexpr std::array<std::string_view, 10> HundredDigits = {
    "", "C", "CC", "CCC", "CD", "D", "DC", "DCC", "DCCC", "CM"};
// Thousands up to ten are the first letters of this text.
inline constexpr std::string_view Thousands = "MMMMMMMMMM";

// The numeral of n; 0 gives "".
std::string ToRoman(std::uint32_t n);

// The numeral of a number text as the field "Эквивалент" holds it, read as
// the C library's strtoul reads it in base 10 (leading blanks and a sign,
// digits up to the first other character, none giving 0). nullopt for a
// negative number and for one beyond 32 bits, which have no numeral.
std::optional<std::string> NumberTextToRoman(std::string_view text);

// The number of a numeral; blanks are removed first, and an empty text is 0.
// The thousands are the leading "M" letters (any number of them) or the
// dotted form "MM..." count "...M" (the count of decimal digits only); then
// the hundreds, tens and units digits, each with only its own and lower
// letters after it. Letters left after the units digit are ignored (IIII
// is 3). nullopt for anything else: a letter outside the sets (lower case
// included), a misplaced one (IC, CMM), a malformed dotted form, a value
// beyond 32 bits.
std::optional<std::uint32_t> RomanToNumber(const std::string& text);

}  // namespace roman

// Whether s from index p to its end holds only the letters `allowed`,
// where the character right after p may also be `ten` when the one at p
// is `one` (so "CM" may open the hundreds, "XC" the tens, "IX" the units).
bool RomanDecadeValid(std::string_view s, std::size_t p, std::string_view allowed, char one,
                      char ten);

// The decimal digit written at index p of s with the letters one, five and
// ten (III 3, II 2, IV 4, IX 9, I 1, VIII 8, VII 7, VI 6, V 5), p moved past
// it; 0 with p unchanged when no digit starts there. Indexes beyond the end
// of s hold no letter.
int RomanDecadeDigit(std::string_view s, std::size_t& p, char one, char five, char ten);
