// Roman numerals: the conversions both ways.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "numbertools/RomanNumerals.h"

namespace {

// Thousands up to ten are written as repeated M, so 10000 is ten of them. From eleven on the count
// stands in decimal between "MM..." and "...M", and the remainder follows as usual: 12345 is 12
// thousands and 345, hence "MM...12...M" and "CCCXLV". Zero, and text without digits, give an
// empty numeral rather than no result.
TEST(RomanNumeralsTest, NumberTextToNumeral) {
  const struct {
    const char* number;
    const char* numeral;
  } cases[] = {
      {"1994", "MCMXCIV"},
      {"4000", "MMMM"},
      {"10000", "MMMMMMMMMM"},
      {"12345", "MM...12...MCCCXLV"},
      {"3999", "MMMCMXCIX"},
      {"11000", "MM...11...M"},
      {"0", ""},
      {"444", "CDXLIV"},
      {"888", "DCCCLXXXVIII"},
      {"4294967295", "MM...4294967...MCCXCV"},
      // Read as strtoul reads: blanks and a sign first, up to a non-digit.
      {"  +12abc", "XII"},
      {"abc", ""},
      {"-0", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(roman::NumberTextToRoman(c.number), std::optional<std::string>(c.numeral))
        << c.number;
}

// The refusal has to look at the sign and the overflow, not just at the converted value, which
// would pass for an ordinary 32-bit number. "-0" is accepted in the test above because its value
// is still zero.
TEST(RomanNumeralsTest, NegativeAndOver32BitNumbersHaveNoNumeral) {
  // strtoul gives 4294967291 for -5 and 4294967295 beyond 32 bits; neither
  // is the numeral of the number typed.
  for (const char* number : {"-5", " -1", "4294967296", "99999999999", "-4294967296"})
    EXPECT_EQ(roman::NumberTextToRoman(number), std::nullopt) << number;
}

// The reader takes more than the writer produces: twelve plain Ms count as 12000, and the dotted
// count may be below eleven or have leading zeros. In "VIIII" the units digit ends after VIII, so
// the result is 8.
TEST(RomanNumeralsTest, NumeralToNumber) {
  const struct {
    std::string numeral;
    std::uint32_t number;
  } cases[] = {
      {"MCMXCIV", 1994},
      {"MMMM", 4000},
      {"MMMMMMMMMM", 10000},
      {"MMMMMMMMMMMM", 12000},
      {"MM...12...MCCCXLV", 12345},
      {"MMMCMXCIX", 3999},
      {"MM...11...M", 11000},
      {"MM...5...MD", 5500},
      {"MM...0012...M", 12000},
      {"MM...4294967...MCCXCV", 4294967295u},
      {"CDXLIV", 444},
      {"DCCCLXXXVIII", 888},
      {"XLIX", 49},
      {"", 0},
      // Blanks are removed.
      {" M CM XC IV ", 1994},
      {"MM... 12 ...M", 12000},
      {"   ", 0},
      // Letters after the units digit are ignored.
      {"IIII", 3},
      {"VV", 5},
      {"VIIII", 8},
  };
  for (const auto& c : cases)
    EXPECT_EQ(roman::RomanToNumber(c.numeral), std::optional<std::uint32_t>(c.number))
        << c.numeral;
}

// A bad numeral gives nullopt, which keeps it apart from the empty one, whose value is 0. Spaces
// are removed but a tab is not, and the dotted form needs at least one digit and its full closing
// "...M".
TEST(RomanNumeralsTest, MalformedNumeralsFail) {
  for (const char* numeral : {
           "mcmxciv", "McmXCIV", "IC", "CMM", "XCX", "IM", "DM", "LC", "VX", "MCMM",
           "1994", "I.V", "M\tM",
           // Dotted thousands: "MM...", decimal digits, "...M".
           "MM...", "MM...12", "MM...12.", "MM...12..M", "MM......M", "MM...1a...M", "MM...-1...M",
           "MX...12...M", "MM.12", "MM...12...", "MM...12...MM",
       })
    EXPECT_EQ(roman::RomanToNumber(numeral), std::nullopt) << numeral;
}

// 18446744073709552 × 1000 exceeds 2^64 by 384, so a check made only after the multiplication
// would see a plausible small number. The last numeral reaches the limit by plain Ms alone:
// 4294968 of them make 4294968000.
TEST(RomanNumeralsTest, ValuesBeyond32BitsFailInsteadOfWrapping) {
  for (const std::string& numeral : {
           std::string("MM...4294967...MCCXCVI"),   // 4294967296
           std::string("MM...4294967...MCCC"),
           std::string("MM...4294968...M"),
           std::string("MM...18446744073709552...M"),  // t × 1000 wraps 64 bits too
           std::string("MM...99999999999999999999999999...M"),
           std::string(4294968, 'M'),
       })
    EXPECT_EQ(roman::RomanToNumber(numeral), std::nullopt) << numeral.substr(0, 40);
  // The largest value that fits: 4294967 × 1000 + 295.
  EXPECT_EQ(roman::RomanToNumber(std::string(4294967, 'M') + "CCXCV"), 4294967295u);
}

// The run to 30000 pairs every remainder below 1000 with both plain and dotted thousands, and
// crosses the change of form after 10000. The single values cover longer counts up to the 32-bit
// limit.
TEST(RomanNumeralsTest, EveryNumeralReadsBackAsItsNumber) {
  std::vector<std::uint32_t> numbers;
  for (std::uint32_t n = 0; n <= 30000; ++n) numbers.push_back(n);
  for (std::uint32_t n : {123456u, 999999u, 1000000u, 4294966999u, 4294967000u, 4294967295u})
    numbers.push_back(n);
  for (std::uint32_t n : numbers) {
    const std::string numeral = roman::ToRoman(n);
    ASSERT_EQ(roman::RomanToNumber(numeral), std::optional<std::uint32_t>(n)) << numeral;
  }
}

TEST(RomanNumeralsTest, DecadeDigitAndValidity) {
  const struct {
    const char* text;
    int digit;
    std::size_t next;
  } digits[] = {
      {"III", 3, 3}, {"IIII", 3, 3}, {"II", 2, 2},   {"IV", 4, 2},   {"IX", 9, 2},
      {"I", 1, 1},   {"IL", 1, 1},   {"VIII", 8, 4}, {"VIIII", 8, 4}, {"VII", 7, 3},
      {"VI", 6, 2},  {"V", 5, 1},    {"VV", 5, 1},   {"X", 0, 0},    {"", 0, 0},
  };
  for (const auto& d : digits) {
    std::size_t p = 0;
    EXPECT_EQ(RomanDecadeDigit(d.text, p, 'I', 'V', 'X'), d.digit) << d.text;
    EXPECT_EQ(p, d.next) << d.text;
  }
  // From p on; the ten letter only right after a one letter at p.
  EXPECT_TRUE(RomanDecadeValid("MXCIV", 1, "LXVI", 'X', 'C'));
  EXPECT_FALSE(RomanDecadeValid("MXCIV", 0, "LXVI", 'X', 'C'));
  // Here the C follows two Xs, so it cannot form XC.
  EXPECT_FALSE(RomanDecadeValid("XXC", 0, "LXVI", 'X', 'C'));
  EXPECT_FALSE(RomanDecadeValid("LC", 0, "LXVI", 'X', 'C'));
  // With p at the end nothing is left to check, and the letters before it do not matter.
  EXPECT_TRUE(RomanDecadeValid("ab", 2, "VI", 'I', 'X'));
}

}  // namespace
