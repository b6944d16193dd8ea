#pragma once
// The options window's rules that need no window: reading numbers from its
// edits, the round-trip text it shows them in, the "$CURRENTDIR\" folder
// expansion, the forbidden-character check of typed expressions and the text
// of the memory-cell file it writes at exit.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Leading integer of an edit text: leading blanks, an optional sign and the
// decimal digits up to the first other character; 0 when there is no digit;
// saturated at the 32-bit limits ("12abc" gives 12, "abc" and "" give 0).
std::int32_t LeadingInteger(const std::string& text);
// Leading real: every ',' read as '.', then the leading decimal number
// (sign, digits, point, exponent); 0 when there is none. Rounded to nearest
// whatever the rounding mode: it reads the texts RoundTripText writes (the
// stored constants, the edits that show one) and must give their value back.
double LeadingReal(const std::string& text);

// The shortest decimal text that LeadingReal reads back as exactly the same
// value, with the given decimal separator ("1.5e-10", "12,7", "4000").
// Infinities are written as a number too large for a double, so that they
// read back as themselves.
std::string RoundTripText(double value, char decimalSeparator);
// The same for an extended value, always with '.'.
std::string RoundTripText(long double value);

// "$CURRENTDIR\rest" (exactly so, case included) becomes the folder
// currentDir followed by rest, with rest's backslashes read as folder
// separators; any other text is returned unchanged.
std::string ExpandCurrentDir(const std::string& text, const std::string& currentDir);

// Raises AException "Недопустимый символ: 'c'" for the first character of
// the text (a code point) that is in the set and is not a blank. An empty
// text or set passes.
void CheckForbiddenChars(const std::string& text, const std::string& set);

// The memory-cell file: the first `count` cells (never more than there
// are), one per line in round-trip form, each line ended.
std::string MemoryFileText(const std::vector<long double>& cells, int count);

// The cells the memory-cell file's text gives, in order: each token's value
// and its text. At most `count` tokens are read, each of at most 64
// characters; a token that is not a decimal number from its first
// character to its last (or the C library's text of an infinity or a NaN)
// fails the whole read with AException BadMemoryFileText. Values are read
// rounded to nearest, so that MemoryFileText's texts read back exactly;
// the 6-digit texts of older files read too.
inline constexpr const char* BadMemoryFileText = "Неверные данные в файле ячеек памяти";
std::vector<std::pair<long double, std::string>> ReadMemoryFileText(const std::string& text,
                                                                    int count);
