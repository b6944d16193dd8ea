#pragma once
// Machine representations without a window: integers as 8-, 16- and 32-bit
// words of "0"/"1" digits (most significant first), read as two's
// complement or unsigned, and reals in the IBM-370, PDP-11/VAX and IEEE
// families, each in a short, a double and an extended size. No Qt.
//
// A real is taken apart as sign x 0.1mmm... (binary) x 2^e, a mantissa in
// [0.5, 1) with 120 digits; the formats are written from that, never from
// the bit patterns of the hardware: the fraction is truncated, there are no
// subnormals, and the extended IEEE size keeps a hidden bit.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace machine {

// ------------------------------------------------------------------ integers

// The 32 digits of a word.
std::string WordToBinary(std::uint32_t word);
// A signed word whose first digit is 1: that digit followed by the
// magnitude (the other digits inverted, then 1 added; a carry out of the
// word adds a leading "1"). "11111011" gives "10000101" (1, then 0000101);
// "10000000" gives "110000000".
std::string NegateBinary(const std::string& word);
// The number a word holds, in base 2 without leading zeros ("0" for a word
// of zeros): unsigned, its digits; signed, "-" and the magnitude when the
// first digit is 1.
std::string MachineWordToText(const std::string& word, bool isSigned);
// Whether a text is a word: at least one digit, and only "0" and "1".
bool IsBinary(const std::string& text);
// The base-2 text of a word read back ("Comp ==> Math"); nothing when the
// word is not `width` binary digits.
std::optional<std::string> ShowWordValue(const std::string& word, int width, bool isSigned);

// The three word fields: byte, 16-bit and 32-bit; "-" where the value does
// not fit.
struct WordViews {
  std::string Byte, Word16, Word32;
};

// The words of a base-10 number text ("Comp <== Math"), read as C's strtoul
// and strtol with a 32-bit long read it.
WordViews WordsOfNumber(const std::string& decimal, bool isSigned);

// The views that follow a word typed into the field of `width` bits (8, 16
// or 32); the typed field's own view is the word as used. Nothing when the
// text is no word, or is shorter than the width and short words are not
// extended. A short word is extended, and a word widened, with the digits
// of zeroBits or oneBits (32 "0" and 32 "1" digits): with ones exactly
// when the word is signed and begins with 1, so that every view holds the
// same number.
std::optional<WordViews> FollowWord(const std::string& typed, int width, bool isSigned,
                                    bool extendShortWords, const std::string& zeroBits,
                                    const std::string& oneBits);

// A number in one of the integer base fields: the "-" taken off the front
// and the rest as strtoul reads it in the field's base.
struct BaseNumber {
  bool Negative = false;
  std::uint32_t Magnitude = 0;
};
// Nothing when the number does not fit 32 bits.
std::optional<BaseNumber> ReadBaseField(const std::string& text, int base);
// Its text in `base`, lower-case digits, with the "-" put back.
std::string WriteBaseField(const BaseNumber& number, int base);

// The field a "Comp ==> Math" reads: `setting` 0 .. fields.size()-1 names
// one; fields.size() ("Авто") takes the last field that is neither empty
// nor "-", looking from the last to the first. -1 for none.
int ChooseReadField(const std::vector<std::string>& fields, int setting);

// ------------------------------------------------------------------ reals

// Item order of the window's format list and of the read-field setting.
enum class Family { Ibm370 = 0, PdpVax = 1, Ieee = 2 };
enum class Size { Short = 0, Double = 1, Extended = 2 };

struct Layout {
  int ExponentBits;
  int Bias;
  int FractionBits;
  int Total() const { return 1 + ExponentBits + FractionBits; }
};
Layout LayoutOf(Family family, Size size);

// Digits kept of a mantissa.
inline constexpr int MantissaDigits = 120;

// |value| = 0.1mmm... x 2^BinaryExponent; SignBit 1 for a negative value.
// Zero has sign 0, exponent 0 and no mantissa digits.
struct RealParts {
  int SignBit = 0;
  std::int32_t BinaryExponent = 0;
  std::string MantissaBits;
};
// Exact for every finite extended value, subnormals included (digits beyond
// its 64 significant bits are 0). Nothing for an infinity or a NaN.
std::optional<RealParts> DecomposeReal(long double value);

// The unsigned value of a "0"/"1" text minus `bias`.
std::int32_t BitsToBiasedInt(const std::string& bits, std::int32_t bias);

// The representation: the sign digit, a blank, the exponent digits, a
// blank, the fraction digits; "-" when the format cannot hold the value.
// Zero has an all-zero exponent field in every family; the biased exponent
// 0 is kept for it in PDP-11/VAX and IEEE, and IEEE also refuses its
// all-ones exponent field.
std::string WriteMachineReal(const RealParts& parts, Family family, Size size);

// Reads a binary text ("0.1" or "0." followed by digits) in base 2.
using BinaryReader = std::function<long double(const std::string& text)>;
// The value of a representation, blanks ignored: nothing when it is not
// exactly the format's count of "0"/"1" digits. A PDP-11/VAX or IEEE field
// with an all-zero exponent reads as zero. The fraction is read by `read`.
std::optional<long double> MachineRealToValue(const std::string& field, Family family,
                                              Size size, const BinaryReader& read);

}  // namespace machine
