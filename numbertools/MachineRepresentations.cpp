/*
 * Converts integers and reals between number text and strings of "0" and "1" digits laid out as
 * machine words. The integer half works on the digits themselves: a word is widened by putting
 * fill digits in front and narrowed by keeping its last digits, after a range check that puts "-"
 * where the number does not fit. The real half goes through RealParts: DecomposeReal yields sign,
 * exponent and mantissa digits, WriteMachineReal fits them to a Layout, and MachineRealToValue
 * goes back through the same Layout. No state is kept between calls.
 */
#include "numbertools/MachineRepresentations.h"

#include <cmath>

#include "engine/Text.h"
#include "platform/CConv.h"

namespace machine {

namespace {

// The word must have at least `digits` digits: with fewer, the subtraction wraps and substr
// throws.
std::string Last(const std::string& word, int digits) {
  return word.substr(word.size() - static_cast<std::size_t>(digits));
}

std::string StripLeadingZeros(const std::string& digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

// The value of a word of at most 32 digits, unsigned or two's complement.
std::int64_t WordValue(const std::string& word, bool isSigned) {
  std::int64_t v = 0;
  for (char c : word) v = v * 2 + (c == '1' ? 1 : 0);
  // In two's complement the first digit weighs minus its place value, so 2^size comes off:
  // "11111011" is 251 unsigned and 251 - 256 = -5 signed.
  if (isSigned && !word.empty() && word[0] == '1')
    v -= std::int64_t{1} << word.size();
  return v;
}

bool Fits(std::int64_t v, int bits, bool isSigned) {
  if (isSigned) {
    // 64-bit arithmetic keeps the shifts valid up to 32 bits. For 8 bits signed, half is 128 and
    // the range is -128 to 127.
    const std::int64_t half = std::int64_t{1} << (bits - 1);
    return v >= -half && v < half;
  }
  return v >= 0 && v < (std::int64_t{1} << bits);
}

// ceil(e / 4) for any sign of e.
std::int32_t CeilQuarter(std::int32_t e) { return e >= 0 ? (e + 3) / 4 : -((-e) / 4); }

}  // namespace

// ------------------------------------------------------------------ integers

std::string WordToBinary(std::uint32_t word) {
  std::string digits(32, '0');
  for (int i = 31; i >= 0; --i, word >>= 1)
    if (word & 1u) digits[static_cast<std::size_t>(i)] = '1';
  return digits;
}

std::string NegateBinary(const std::string& word) {
  if (word.empty()) return word;
  std::string rest = word.substr(1);
  for (char& c : rest) c = c == '1' ? '0' : '1';
  // The carry starts as the 1 to be added and moves left through the ones until it meets a 0. It
  // survives the loop only if every inverted digit was 1, that is, if the word was a 1 followed by
  // zeros alone.
  bool carry = true;
  for (auto it = rest.rbegin(); it != rest.rend() && carry; ++it) {
    carry = *it == '1';
    *it = carry ? '0' : '1';
  }
  if (carry) rest.insert(rest.begin(), '1');
  return word.substr(0, 1) + rest;
}

std::string MachineWordToText(const std::string& word, bool isSigned) {
  // NegateBinary keeps the sign digit in front, so it is cut off before the zeros are stripped:
  // "11111011" becomes "10000101", then "0000101", then "-101".
  if (isSigned && !word.empty() && word[0] == '1')
    return "-" + StripLeadingZeros(NegateBinary(word).substr(1));
  return StripLeadingZeros(word);
}

bool IsBinary(const std::string& text) {
  return !text.empty() && text.find_first_not_of("01") == std::string::npos;
}

std::optional<std::string> ShowWordValue(const std::string& word, int width, bool isSigned) {
  if (word.size() != static_cast<std::size_t>(width) || !IsBinary(word)) return std::nullopt;
  return MachineWordToText(word, isSigned);
}

WordViews WordsOfNumber(const std::string& decimal, bool isSigned) {
  bool unsignedRange = false;
  bool signedRange = false;
  const std::uint32_t u = vx::Strtoul32(decimal, nullptr, 10, &unsignedRange);
  const std::int32_t s = vx::Strtol32(decimal, nullptr, 10, &signedRange);
  // The digits come from the unsigned reading even for a signed number: -5 is read as 2^32 - 5,
  // whose last 8 digits are "11111011". The signed reading serves for the range checks.
  const std::string word = WordToBinary(u);
  // strtoul gives a negative number as its two's complement and a number
  // beyond 32 bits as 32 ones: neither is the word of that number.
  const bool fits32 = isSigned ? !signedRange : !unsignedRange && s >= 0;
  WordViews views;
  views.Word32 = fits32 ? word : "-";
  if (isSigned) {
    views.Word16 = s < -32768 || s > 32767 ? "-" : Last(word, 16);
    views.Byte = s < -128 || s > 127 ? "-" : Last(word, 8);
  } else {
    views.Word16 = u > 65535u ? "-" : Last(word, 16);
    views.Byte = u >= 256u ? "-" : Last(word, 8);
  }
  return views;
}

std::optional<WordViews> FollowWord(const std::string& typed, int width, bool isSigned,
                                    bool extendShortWords, const std::string& zeroBits,
                                    const std::string& oneBits) {
  const auto w = static_cast<std::size_t>(width);
  if (!IsBinary(typed) || typed.size() > w) return std::nullopt;
  auto fill = [&](const std::string& word, std::size_t count) {
    // IsBinary has already refused an empty text, so word[0] exists. The fill strings must hold up
    // to 31 digits, for a single digit typed into the 32-bit field.
    return (isSigned && word[0] == '1' ? oneBits : zeroBits).substr(0, count);
  };
  std::string word = typed;
  if (word.size() < w) {
    if (!extendShortWords) return std::nullopt;
    // Signed "101" in the 8-bit field becomes "11111101", which is -3; unsigned it becomes
    // "00000101", which is 5.
    word = fill(word, w - word.size()) + word;
  }
  const std::int64_t v = WordValue(word, isSigned);
  WordViews views;
  switch (width) {
    case 8:
      views.Byte = word;
      views.Word16 = fill(word, 8) + word;
      views.Word32 = fill(word, 24) + word;
      break;
    case 16:
      views.Word16 = word;
      views.Word32 = fill(word, 16) + word;
      // Cutting the high digits keeps the number only if it fits. "1111111111111011" signed is -5
      // and gives "11111011"; unsigned it is 65531 and gives "-".
      views.Byte = Fits(v, 8, isSigned) ? Last(word, 8) : "-";
      break;
    default:
      views.Word32 = word;
      views.Word16 = Fits(v, 16, isSigned) ? Last(word, 16) : "-";
      views.Byte = Fits(v, 8, isSigned) ? Last(word, 8) : "-";
      break;
  }
  return views;
}

std::optional<BaseNumber> ReadBaseField(const std::string& text, int base) {
  BaseNumber number;
  std::string rest = text;
  // The sign is taken off first because strtoul would turn a negative number into its 32-bit
  // complement. "-ff" in base 16 is thus read as Negative with Magnitude 255.
  if (!rest.empty() && rest[0] == '-') {
    number.Negative = true;
    rest.erase(0, 1);
  }
  bool range = false;
  number.Magnitude = vx::Strtoul32(rest, nullptr, base, &range);
  if (range) return std::nullopt;
  return number;
}

std::string WriteBaseField(const BaseNumber& number, int base) {
  return (number.Negative ? "-" : "") + vx::Ultoa32(number.Magnitude, base);
}

int ChooseReadField(const std::vector<std::string>& fields, int setting) {
  const int count = static_cast<int>(fields.size());
  // A field named by the setting is returned even if it is empty or "-"; only the automatic choice
  // looks at the contents. With {"101", "-", ""} and setting 3 the result is 0.
  if (setting >= 0 && setting < count) return setting;
  if (setting != count) return -1;
  for (int i = count - 1; i >= 0; --i) {
    const std::string& f = fields[static_cast<std::size_t>(i)];
    if (!f.empty() && f != "-") return i;
  }
  return -1;
}

// ------------------------------------------------------------------ reals

Layout LayoutOf(Family family, Size size) {
  // Rows and columns follow the order of Family and Size, which index the table directly. The
  // biases suit a mantissa in [0.5, 1), so IEEE short has 126: 1.0 is 0.1 (binary) x 2^1 and gets
  // the exponent field 127.
  static constexpr Layout kLayouts[3][3] = {
      {{7, 64, 24}, {7, 64, 56}, {7, 64, 120}},         // IBM-370
      {{8, 128, 23}, {8, 128, 55}, {8, 128, 71}},       // PDP-11/VAX
      {{8, 126, 23}, {11, 1022, 52}, {15, 16382, 64}},  // IEEE
  };
  return kLayouts[static_cast<int>(family)][static_cast<int>(size)];
}

std::optional<RealParts> DecomposeReal(long double value) {
  if (!std::isfinite(value)) return std::nullopt;
  RealParts parts;
  // Negative zero compares equal to 0 too, so its sign is dropped here.
  if (value == 0) return parts;
  parts.SignBit = std::signbit(value) ? 1 : 0;
  // Exact binary scaling: frexpl gives the mantissa in [0.5, 1) of every
  // finite value, subnormals included.
  int e = 0;
  long double v = std::frexp(std::fabs(value), &e);
  parts.BinaryExponent = e;
  parts.MantissaBits.reserve(MantissaDigits);
  // Each doubling moves the next binary digit in front of the point, and taking off the 1 leaves
  // the rest. 0.75 gives 1.5, then 1.0, then 0, so the digits are "11" followed by zeros. The
  // first digit is always 1, which the hidden bit relies on.
  for (int i = 0; i < MantissaDigits; ++i) {
    v *= 2;
    const bool one = v >= 1;
    if (one) v -= 1;
    parts.MantissaBits.push_back(one ? '1' : '0');
  }
  return parts;
}

std::int32_t BitsToBiasedInt(const std::string& bits, std::int32_t bias) {
  std::int64_t v = 0;
  for (char c : bits) v = v * 2 + (c == '1' ? 1 : 0);
  return static_cast<std::int32_t>(v - bias);
}

std::string WriteMachineReal(const RealParts& parts, Family family, Size size) {
  const Layout layout = LayoutOf(family, size);
  const std::string sign(1, parts.SignBit ? '1' : '0');
  if (parts.MantissaBits.empty())
    return sign + " " + std::string(static_cast<std::size_t>(layout.ExponentBits), '0') + " " +
           std::string(static_cast<std::size_t>(layout.FractionBits), '0');
  const std::int32_t e = parts.BinaryExponent;
  const std::int32_t largest = (1 << layout.ExponentBits) - 1;
  std::int32_t biased = 0;
  std::string fraction;
  if (family == Family::Ibm370) {
    biased = CeilQuarter(e) + layout.Bias;
    // The mantissa shifted right to make the power of 16.
    static constexpr const char* kShift[] = {"", "000", "00", "0"};
    // The exponent is rounded up to a multiple of 4 and the mantissa moved right by the
    // difference. For 1.0, e is 1, the power of 16 is 1 and three zeros go in front: 0.0001
    // (binary) x 16. The index is made non-negative first, since % keeps the sign of e.
    fraction = kShift[(e % 4 + 4) % 4] + parts.MantissaBits;
    if (biased < 0 || biased > largest) return "-";
  } else {
    biased = e + layout.Bias;
    // The biased exponent 0 is zero's; IEEE's all-ones field is infinity's.
    const std::int32_t top = family == Family::Ieee ? largest - 1 : largest;
    if (biased < 1 || biased > top) return "-";
    fraction = parts.MantissaBits.substr(1);  // the hidden bit
  }
  std::string exponent(static_cast<std::size_t>(layout.ExponentBits), '0');
  for (int i = layout.ExponentBits - 1, b = biased; i >= 0; --i, b >>= 1)
    if (b & 1) exponent[static_cast<std::size_t>(i)] = '1';
  // With a 120-digit mantissa this only cuts, never rounds: 0.1 in IEEE short ends in "1100",
  // where rounding would give "1101".
  fraction.resize(static_cast<std::size_t>(layout.FractionBits), '0');
  return sign + " " + exponent + " " + fraction;
}

std::optional<long double> MachineRealToValue(const std::string& field, Family family,
                                              Size size, const BinaryReader& read) {
  const Layout layout = LayoutOf(family, size);
  // Blanks go first, so the spaced text of WriteMachineReal can be read back; its "-" then fails
  // the length check.
  const std::string digits = StripBlanks(field);
  if (digits.size() != static_cast<std::size_t>(layout.Total()) || !IsBinary(digits))
    return std::nullopt;
  const long double sign = digits[0] == '0' ? 1 : -1;
  const std::string exponent = digits.substr(1, static_cast<std::size_t>(layout.ExponentBits));
  const std::string fraction = digits.substr(1 + static_cast<std::size_t>(layout.ExponentBits));
  if (family == Family::Ibm370) {
    const std::int32_t e = BitsToBiasedInt(exponent, layout.Bias);
    return sign * std::ldexp(read("0." + fraction), 4 * e);
  }
  // Tested before the hidden bit is put back, because that bit would make the value nonzero. The
  // sign and fraction digits do not matter here.
  if (exponent.find('1') == std::string::npos) return 0.0L;
  const std::int32_t e = BitsToBiasedInt(exponent, layout.Bias);
  return sign * std::ldexp(read("0.1" + fraction), e);
}

}  // namespace machine
