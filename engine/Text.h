#pragma once
// Text of numbers and formulas, and the small converters of typed text.
//
// Every number is written through FloatToText with the decimal separator
// vx::DecimalSeparator; DoubleToText and everything built on it read the
// global output-format settings (engine/OutputFormat.h) at every call.
#include <complex>
#include <cstdint>
#include <string>

#include "engine/Formula.h"
#include "engine/Paramether.h"

// Notation 0 general, 1 exponent, 2 fixed (vx::FloatToStrF with precision
// and digits); 3 or more the pattern format (vx::FormatFloat).
std::string FloatToText(std::uint8_t notation, int precision, int digits,
                        const std::string& format, double value);
std::string FloatToText(std::uint8_t notation, int precision, int digits,
                        const std::string& format, long double value);

// FloatToText with the double members of OutputFormat.
std::string DoubleToText(double value);
// Plain decimal, '-' for negative values.
std::string IntToText(std::int32_t value);
// re + "+" + im + "i" by DoubleToText: (1, -2) gives 1+-2i.
std::string ComplexToText(std::complex<double> value);

// For lists and displays: a real value as its number; an undefined value
// as ""; a complex value as its real part alone when |im| < ZeroTolerance,
// otherwise "re + im i", or "re - |im| i" for a negative im.
std::string ParametherToText(const Paramether& value);
// The layout of the user constants file: "re im" ("re 0" for a real
// value); "" for an undefined value.
std::string ParametherToPairText(const Paramether& value);

// Expression text of a tree, with brackets only where the priorities need
// them (a null tree gives ""). A sum or difference right of '+' and a
// product or quotient right of '*' print without brackets (a*(b/c) prints
// a*b/c, which reads back regrouped: the same value in exact arithmetic).
// A text that would begin with '[' is enclosed in brackets, so that it is
// not read back as the polynomial shorthand. Linear in the length of the
// text and iterative, so trees of any depth print.
std::string FormulaToText(const Operand* tree);
std::string FormulaToString(const Formula& formula);
// The same text; the formula member of the per-element-type text family
// (DoubleToText, IntToText, ComplexToText, FormulaToAnsiString).
std::string FormulaToAnsiString(const Formula& formula);

// The text a file keeps of a tree: ParseFormula reads it back as the same
// tree. Unlike FormulaToText it encloses a right operand of '+' or '*' of
// the same priority too (as '-' and '/' do), since floating-point sums and
// products do not regroup exactly. Numbers are written by `number`; one
// with its sign bit set is enclosed in brackets (a tree the parser made
// holds none: it reads back as a minus over the magnitude, the same value).
std::string FormulaToStoredText(const Operand* tree, std::string (*number)(double));

// Every ',' becomes '.', in place, up to the first NUL.
void CommaToPoint(char* text);
void CommaToPoint(std::string& text);
// A copy without ' ' characters (other white space stays).
std::string StripBlanks(const std::string& text);
// "re+imi" and the like to a complex value; see Text.cpp.
std::complex<double> TextToComplex(const std::string& text);

// The size of a matrix cell for tolerance tests (callers compare its
// absolute value): a real or integer value itself, the modulus of a
// complex value, the number of a formula that is a single number leaf and
// 1 for any other formula (the empty one included).
long double ToDouble(double value);
long double ToDouble(std::int32_t value);
long double ToDouble(std::complex<double> value);
long double ToDouble(const Formula& value);
