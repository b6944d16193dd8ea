#include "engine/OutputFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CheckFormatString, AcceptsAtMostTwoSectionsOfOnePointAndOneSignedExponent) {
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {
      {"0.00", true},
      {"#.##E+00", true},
      {"0.0e-0", true},
      {"0;0", true},
      {"'a.b'0", true},
      {"", true},
      {"0.#######", true},
      {"#.#E+0;#.#E-0", true},   // each section has its own point and exponent
      {"'abc;0", true},          // ';' splits inside quotes too, the open quote is forgotten
      {"\"x;y\"", false},        // ...and y then stands outside quotes
      {"'Ответ: '0.0", true},
      {"'a.b.c'", false},        // a point counts inside quotes
      {"0.0.0", false},
      {"0.00E00", false},
      {"0.##E", false},
      {"0E+0E+0", false},
      {"0;0;0", false},
      {"0;'a;'", false},         // the second ';' of the check, quoted or not
      {"#,##0", false},
      {"-0", false},
      {"x", false},
      {"'value'", false},        // an 'e' needs its sign even inside quotes
      {"'abc", false},
      {"\"abc", false},
      {"0;'abc", false},
      {"'a\"b'", false},        // the two quotes toggle independently
  };
  for (const Case& c : cases) EXPECT_EQ(CheckFormatString(c.text, 1), c.accepted) << c.text;
}

TEST(CheckFormatString, StartsAtTheGivenPositionAndCountsSectionsPerCall) {
  EXPECT_TRUE(CheckFormatString("0;0", 1));
  EXPECT_TRUE(CheckFormatString("0;0", 1));  // no ';' is remembered between calls
  EXPECT_TRUE(CheckFormatString("x0.0", 2));
  EXPECT_FALSE(CheckFormatString("x0.0", 1));
  EXPECT_TRUE(CheckFormatString("0.0.0", 3));
  EXPECT_FALSE(CheckFormatString("0;0;0", 2));
  EXPECT_TRUE(CheckFormatString("0;0;0", 3));
  EXPECT_TRUE(CheckFormatString("-0", 10));  // past the end: an empty text
  EXPECT_FALSE(CheckFormatString("-0", 0));
}

}  // namespace
