#pragma once
// Expression text to tree.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/Formula.h"

// Removes every blank and turns every ',' into '.'.
void NormalizeFormulaText(std::string& text);
// True when c occurs in set; the end of the text (NUL) always counts.
bool IsOperatorChar(const std::u32string& set, char32_t c);
// The number test for runs of two or more characters.
bool IsNumberText(std::u32string_view text);
// Reads the token at byte pos of normalised UTF-8 text (advancing pos, but not past the '(' of a function
// call) at the given bracket depth. A '-' is unary at the start of the text
// and directly after '('.
Operand* NextToken(std::string_view text, std::size_t& pos, std::int32_t depth);
// Whether the text is the polynomial shorthand [a0;a1;...]: its first
// character after any blanks is '['.
bool IsPolynomialShorthand(std::string_view text);
// Parses text into formula (which must be empty). The text is rewritten in
// place: the polynomial shorthand expanded, blanks removed, commas made
// points. letter1/letter2 (0 for none) are replaced by value1/value2.
// Numbers are read rounded to nearest whatever the rounding mode, so that
// a stored formula reads back with the numbers it was written with.
void ParseFormula(Formula& formula, std::string& text, char32_t letter1 = 0,
                  int value1 = 0, char32_t letter2 = 0, int value2 = 0);
