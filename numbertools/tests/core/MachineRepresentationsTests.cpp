// Machine words and real formats without a window: the words of a number,
// the words that follow a typed word, the integer base fields, the
// decomposition of extended values and the nine real formats written and
// read back through the calculator's base-2 reader.
#include "numbertools/MachineRepresentations.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mainwindow/NumberBases.h"

namespace {

using machine::Family;
using machine::Size;

// FollowWord also receives these two as its last arguments, the 32 zeros and the 32 ones.
const std::string kZeros(32, '0');
const std::string kOnes(32, '1');

// n must not be negative: the cast would turn it into a huge length.
std::string Ones(int n) { return std::string(static_cast<std::size_t>(n), '1'); }
std::string Zeros(int n) { return std::string(static_cast<std::size_t>(n), '0'); }

// ------------------------------------------------------------------ words

TEST(MachineWords, ReadBackAsSignedOrUnsigned) {
  // Leading zeros are dropped, and a word of zeros leaves one 0. A signed word that starts with 1
  // shows a minus and its magnitude: 11111011 inverted is 00000100, plus one is 101, hence -101.
  // The word 10000000 is its own magnitude, 128.
  struct Case {
    const char* word;
    bool isSigned;
    const char* text;
  };
  const Case cases[] = {
      {"11111011", true, "-101"},
      {"10000000", true, "-10000000"},
      {"11111011", false, "11111011"},
      {"00000101", true, "101"},
      {"00000000", true, "0"},
      {"00000000", false, "0"},
      {"1111111111111111", true, "-1"},
      {"10000000000000000000000000000000", true, "-10000000000000000000000000000000"},
      {"11111111111111111111111111111111", false, "11111111111111111111111111111111"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(machine::MachineWordToText(c.word, c.isSigned), c.text) << c.word;
    // ShowWordValue needs the expected width as well; given the word's own length, it must agree
    // with MachineWordToText.
    EXPECT_EQ(machine::ShowWordValue(c.word, static_cast<int>(std::string(c.word).size()),
                                     c.isSigned),
              c.text)
        << c.word;
  }
  // The first digit stays as the sign and the others are inverted and increased by one: 1111011
  // becomes 0000100, then 0000101, behind the 1. With seven zeros the addition carries and the
  // text grows to nine digits, so callers cannot count on the input's length.
  EXPECT_EQ(machine::NegateBinary("11111011"), "10000101");
  EXPECT_EQ(machine::NegateBinary("10000000"), "110000000");  // the carry out
  // 4294967291 is 2^32 - 5, so its word is that of -5.
  EXPECT_EQ(machine::WordToBinary(4294967291u), Ones(29) + "011");
  EXPECT_EQ(machine::WordToBinary(0), kZeros);
}

TEST(MachineWords, AWordOfTheWrongLengthOrWithOtherCharactersIsNoWord) {
  // The length must match the width exactly, with no padding and no cutting. The blank in "1111
  // 011" brings that text to eight characters, so its length alone would pass.
  for (const char* word : {"", "1111011", "111110111", "1111101x", "-", "1111 011", "22222222"})
    EXPECT_FALSE(machine::ShowWordValue(word, 8, true).has_value()) << word;
  EXPECT_FALSE(machine::ShowWordValue(Zeros(15), 16, false).has_value());
}

TEST(MachineWords, TheWordsOfANumber) {
  // A view shows "-" when the number is outside its range: a signed byte holds -128 to 127, an
  // unsigned one 0 to 255. Each width is judged separately, so 300 has no byte but has both wider
  // words.
  struct Case {
    const char* number;
    bool isSigned;
    std::string byte, word16, word32;
  };
  // -5 is 2^32 - 5 as a 32-bit word: 29 ones and then 011. The shorter words of -5 are its last 16
  // and last 8 digits.
  const std::string minus5 = Ones(29) + "011";
  const Case cases[] = {
      {"-5", true, "11111011", "1111111111111011", minus5},
      {"300", true, "-", "0000000100101100", Zeros(23) + "100101100"},
      {"300", false, "-", "0000000100101100", Zeros(23) + "100101100"},
      {"255", true, "-", "0000000011111111", Zeros(24) + Ones(8)},
      {"255", false, "11111111", "0000000011111111", Zeros(24) + Ones(8)},
      {"256", false, "-", "0000000100000000", Zeros(23) + "1" + Zeros(8)},
      {"127", true, "01111111", Zeros(9) + Ones(7), Zeros(25) + Ones(7)},
      {"128", true, "-", Zeros(8) + "1" + Zeros(7), Zeros(24) + "1" + Zeros(7)},
      {"-128", true, "10000000", Ones(9) + Zeros(7), Ones(25) + Zeros(7)},
      {"-129", true, "-", Ones(8) + "01111111", Ones(24) + "01111111"},
      {"32767", true, "-", "0" + Ones(15), Zeros(17) + Ones(15)},
      {"32768", true, "-", "-", Zeros(16) + "1" + Zeros(15)},
      {"-32768", true, "-", "1" + Zeros(15), Ones(17) + Zeros(15)},
      {"-32769", true, "-", "-", Ones(16) + "0" + Ones(15)},
      {"65535", false, "-", Ones(16), Zeros(16) + Ones(16)},
      {"65536", false, "-", "-", Zeros(15) + "1" + Zeros(16)},
      {"2147483647", true, "-", "-", "0" + Ones(31)},
      {"-2147483648", true, "-", "-", "1" + Zeros(31)},
      {"4294967295", false, "-", "-", kOnes},
      {"0", true, Zeros(8), Zeros(16), kZeros},
      {"-0", false, Zeros(8), Zeros(16), kZeros},
      // Numbers that do not fit the 32-bit word in the interpretation.
      {"-5", false, "-", "-", "-"},
      {"3000000000", true, "-", "-", "-"},
      {"3000000000", false, "-", "-", "10110010110100000101111000000000"},
      {"4294967295", true, "-", "-", "-"},
      {"99999999999", true, "-", "-", "-"},
      {"99999999999", false, "-", "-", "-"},
      {"4294967296", false, "-", "-", "-"},
      {"2147483648", true, "-", "-", "-"},
      {"-2147483649", true, "-", "-", "-"},
  };
  for (const Case& c : cases) {
    // The number goes in as decimal text, so values beyond 32 bits, such as 99999999999, can be
    // passed and then refused.
    const machine::WordViews v = machine::WordsOfNumber(c.number, c.isSigned);
    EXPECT_EQ(v.Byte, c.byte) << c.number << (c.isSigned ? " signed" : " unsigned");
    EXPECT_EQ(v.Word16, c.word16) << c.number << (c.isSigned ? " signed" : " unsigned");
    EXPECT_EQ(v.Word32, c.word32) << c.number << (c.isSigned ? " signed" : " unsigned");
  }
}

TEST(MachineWords, TheWordsThatFollowATypedWord) {
  // width is the field typed into, and extend allows a text shorter than that. The other views
  // must keep the value: a wider one repeats the sign digit, or zeros when unsigned, and a
  // narrower one shows "-" when the value does not fit.
  struct Case {
    const char* typed;
    int width;
    bool isSigned;
    bool extend;
    std::string byte, word16, word32;
  };
  // Signed 101 extends to 11111101, which is -3, while unsigned it is 5. Narrowing depends on the
  // reading too: 0000000011111011 is 251, which fits an unsigned byte but not a signed one. At 32
  // bits, -32768 still has a 16-bit word and -32769 has none.
  const Case cases[] = {
      // A short word extended with its sign, the narrower views keeping it.
      {"101", 8, true, true, "11111101", Ones(14) + "01", Ones(29) + "101"},
      {"101", 8, false, true, "00000101", Zeros(13) + "101", Zeros(29) + "101"},
      {"011", 8, true, true, "00000011", Zeros(14) + "11", Zeros(30) + "11"},
      // A signed word at full width widens with its first digit.
      {"11111011", 8, true, false, "11111011", Ones(13) + "011", Ones(29) + "011"},
      {"11111011", 8, false, false, "11111011", Zeros(8) + "11111011", Zeros(24) + "11111011"},
      {"01111111", 8, true, false, "01111111", Zeros(9) + Ones(7), Zeros(25) + Ones(7)},
      {"1111111111111011", 16, true, false, "11111011", "1111111111111011", Ones(29) + "011"},
      {"1111111111111011", 16, false, false, "-", "1111111111111011", Zeros(16) + Ones(13) + "011"},
      {"0000000011111011", 16, true, false, "-", "0000000011111011", Zeros(24) + "11111011"},
      {"0000000011111011", 16, false, false, "11111011", "0000000011111011",
       Zeros(24) + "11111011"},
      {"11111111111111111000000000000000", 32, true, false, "-", "1000000000000000",
       "11111111111111111000000000000000"},
      {"11111111111111110111111111111111", 32, true, false, "-", "-",
       "11111111111111110111111111111111"},
      {"11111111111111111111111111111011", 32, false, false, "-", "-",
       "11111111111111111111111111111011"},
      {"1011", 32, false, true, "00001011", Zeros(12) + "1011", Zeros(28) + "1011"},
  };
  for (const Case& c : cases) {
    const auto v = machine::FollowWord(c.typed, c.width, c.isSigned, c.extend, kZeros, kOnes);
    ASSERT_TRUE(v.has_value()) << c.typed;
    EXPECT_EQ(v->Byte, c.byte) << c.typed << (c.isSigned ? " signed" : " unsigned");
    EXPECT_EQ(v->Word16, c.word16) << c.typed << (c.isSigned ? " signed" : " unsigned");
    EXPECT_EQ(v->Word32, c.word32) << c.typed << (c.isSigned ? " signed" : " unsigned");
  }
  // Short words stay without effect unless extended; a text with other
  // characters changes nothing.
  EXPECT_FALSE(machine::FollowWord("101", 8, true, false, kZeros, kOnes));
  // Extension is allowed here, so the refusal comes from the characters and not from the length.
  for (const char* text : {"", "10a", "-", "1 01", "012"})
    EXPECT_FALSE(machine::FollowWord(text, 8, true, true, kZeros, kOnes)) << text;
}

TEST(MachineWords, TheIntegerBaseFields) {
  // These fields hold a signed number, not a machine word: -101 in base 2 is -5 and is written
  // with a minus in each base, never as a complement.
  struct Case {
    const char* text;
    int base;
    const char* b10;
    const char* b16;
    const char* b8;
    const char* b2;
  };
  // Capital hexadecimal digits are read and small ones written. Reading stops at the first
  // character that is no digit of the base, so "12abc" in base 10 is 12. The pointer from kOnes
  // stays valid because kOnes lives as long as the program.
  const Case cases[] = {
      {"ff", 16, "255", "ff", "377", "11111111"},
      {"FF", 16, "255", "ff", "377", "11111111"},
      {"-101", 2, "-5", "-5", "-5", "-101"},
      {"11111011", 2, "251", "fb", "373", "11111011"},
      {"4294967295", 10, "4294967295", "ffffffff", "37777777777", kOnes.c_str()},
      {"12abc", 10, "12", "c", "14", "1100"},
      {"0", 8, "0", "0", "0", "0"},
  };
  for (const Case& c : cases) {
    const auto number = machine::ReadBaseField(c.text, c.base);
    ASSERT_TRUE(number.has_value()) << c.text;
    EXPECT_EQ(machine::WriteBaseField(*number, 10), c.b10) << c.text;
    EXPECT_EQ(machine::WriteBaseField(*number, 16), c.b16) << c.text;
    EXPECT_EQ(machine::WriteBaseField(*number, 8), c.b8) << c.text;
    EXPECT_EQ(machine::WriteBaseField(*number, 2), c.b2) << c.text;
  }
  // Beyond 32 bits: no number at all, rather than 4294967295.
  for (const auto& [text, base] : std::vector<std::pair<std::string, int>>{
           {"99999999999", 10}, {"100000000", 16}, {"-4294967296", 10}, {"1" + kZeros, 2}})
    EXPECT_FALSE(machine::ReadBaseField(text, base).has_value()) << text;
}

TEST(MachineWords, TheFieldThatIsRead) {
  // Settings 0 to 2 name a field directly. Setting 3 takes the last field that is neither empty
  // nor "-", and -1 means that no field can be read.
  const std::vector<std::string> all = {"a", "b", "c"};
  for (int setting = 0; setting < 3; ++setting)
    EXPECT_EQ(machine::ChooseReadField(all, setting), setting);
  EXPECT_EQ(machine::ChooseReadField(all, 3), 2);
  EXPECT_EQ(machine::ChooseReadField({"a", "b", "-"}, 3), 1);
  EXPECT_EQ(machine::ChooseReadField({"a", "", "-"}, 3), 0);
  EXPECT_EQ(machine::ChooseReadField({"", "-", ""}, 3), -1);
  EXPECT_EQ(machine::ChooseReadField({"-", "-", "-"}, 2), 2);  // a named field is read as it is
  // A setting outside 0 to 3 selects nothing, even when all the fields are filled.
  EXPECT_EQ(machine::ChooseReadField(all, 4), -1);
}

// ------------------------------------------------------------------ reals

// The value 0.1ddd... x 2^e of a decomposition, summed exactly.
long double Recompose(const machine::RealParts& p) {
  // Digit i weighs 2^(e - 1 - i), so the first digit stands for one half of 2^e. For 1.0 the
  // digits begin with 1 and e is 1, giving 2^0. The sum does not round as long as the set digits
  // lie within 64 places.
  long double v = 0;
  for (std::size_t i = 0; i < p.MantissaBits.size(); ++i)
    if (p.MantissaBits[i] == '1') v += std::ldexp(1.0L, p.BinaryExponent - 1 - static_cast<int>(i));
  return p.SignBit ? -v : v;
}

TEST(MachineReals, EveryFiniteExtendedValueDecomposesExactly) {
  // The list reaches both ends of the extended range and goes into the subnormals, where the
  // stored value has no leading 1 and must be shifted to get one. The neighbour of 1.0 sets the
  // last of the 64 digits.
  const long double values[] = {
      0.1L, -2.5L, 1.0L, 0.5L, 3.5e38L, 1e-40L, LDBL_MAX, -LDBL_MAX, LDBL_MIN,
      std::numeric_limits<long double>::denorm_min(), LDBL_MIN / 3, -LDBL_MIN / 1024,
      std::nextafter(1.0L, 2.0L), 1e4000L, -1e-4000L};
  for (long double x : values) {
    const auto p = machine::DecomposeReal(x);
    ASSERT_TRUE(p.has_value()) << x;
    // 120 digits is the fraction length of the IBM-370 extended format, the longest of the nine,
    // so a writer can cut its field without padding.
    ASSERT_EQ(p->MantissaBits.size(), 120u) << x;
    EXPECT_EQ(p->MantissaBits[0], '1') << x;
    EXPECT_EQ(p->SignBit, x < 0 ? 1 : 0) << x;
    EXPECT_EQ(Recompose(*p), x) << x;
    // Nothing beyond the 64 significant bits of an extended value.
    EXPECT_EQ(p->MantissaBits.find('1', 64), std::string::npos) << x;
  }
  const auto tenth = machine::DecomposeReal(0.1L);
  // 0.1 is 0.8 * 2^-3, and 0.8 in binary is 0.110011001100 and so on.
  EXPECT_EQ(tenth->BinaryExponent, -3);
  EXPECT_EQ(tenth->MantissaBits.substr(0, 12), "110011001100");
  EXPECT_EQ(machine::DecomposeReal(std::numeric_limits<long double>::denorm_min())->BinaryExponent,
            -16444);
  // Negative zero loses its sign and has no digits at all, so code that looks at the first
  // mantissa digit must handle zero before that.
  const auto zero = machine::DecomposeReal(-0.0L);
  EXPECT_EQ(zero->SignBit, 0);
  EXPECT_EQ(zero->BinaryExponent, 0);
  EXPECT_TRUE(zero->MantissaBits.empty());
}

TEST(MachineReals, ValuesThatAreNotFiniteHaveNoDecomposition) {
  // Infinities and NaN give an empty result, so the optional has to be tested before its parts are
  // used.
  EXPECT_FALSE(machine::DecomposeReal(HUGE_VALL));
  EXPECT_FALSE(machine::DecomposeReal(-HUGE_VALL));
  EXPECT_FALSE(machine::DecomposeReal(std::numeric_limits<long double>::quiet_NaN()));
}

TEST(MachineReals, BitsToBiasedInt) {
  // The bias is subtracted from the field read as an unsigned number: 01111011 is 123, and 123 -
  // 126 = -3. The IEEE short bias is 126 here, not the usual 127, because mantissas are written as
  // 0.1ddd instead of 1.ddd.
  EXPECT_EQ(machine::BitsToBiasedInt("10000000", 128), 0);
  EXPECT_EQ(machine::BitsToBiasedInt("01111011", 126), -3);
  EXPECT_EQ(machine::BitsToBiasedInt("111111111111111", 16382), 16385);
  EXPECT_EQ(machine::BitsToBiasedInt("0000000", 64), -64);
}

// The representation of x; "-", as the window shows it, for a value that
// is not finite.
std::string Write(long double x, Family family, Size size) {
  // The mark "-" can arise in two places: here when there is no decomposition, and in
  // WriteMachineReal when the exponent does not fit the format.
  const auto parts = machine::DecomposeReal(x);
  return parts ? machine::WriteMachineReal(*parts, family, size) : "-";
}

TEST(MachineReals, TheRepresentationsOfTheExamples) {
  // The text is the sign, the exponent field and the fraction, separated by single blanks.
  struct Case {
    long double value;
    Family family;
    Size size;
    std::string text;
  };
  // 0.1 is 0.11001100... * 2^-3. PDP-11/VAX stores 128 - 3 = 125 and IEEE 126 - 3 = 123, both
  // leaving out the leading 1. IBM-370 counts in powers of 16, so the exponent -3 rises to 0,
  // stored as 64, and the fraction gets three zeros in front with its leading 1 written out. The
  // IEEE extended form leaves out the leading 1 as well: 1.0 has a fraction of zeros.
  const Case cases[] = {
      {0.1L, Family::Ibm370, Size::Short, "0 1000000 000110011001100110011001"},
      {0.1L, Family::PdpVax, Size::Short, "0 01111101 10011001100110011001100"},
      {0.1L, Family::Ieee, Size::Short, "0 01111011 10011001100110011001100"},
      {-2.5L, Family::Ieee, Size::Double, "1 10000000000 0100" + Zeros(48)},
      {-2.5L, Family::PdpVax, Size::Double, "1 10000010 0100" + Zeros(51)},
      {-2.5L, Family::Ibm370, Size::Double, "1 1000001 0010100" + Zeros(49)},
      {1e-40L, Family::Ieee, Size::Short, "-"},
      {1e-40L, Family::PdpVax, Size::Short, "-"},
      {1e-40L, Family::Ibm370, Size::Short, "0 0011111 100010110110000100110001"},
      {1.0L, Family::Ieee, Size::Extended, "0 011111111111111 " + Zeros(64)},
      {1.0L, Family::PdpVax, Size::Extended, "0 10000001 " + Zeros(71)},
      {1.0L, Family::Ibm370, Size::Extended, "0 1000001 0001" + Zeros(116)},
      // IEEE refuses its all-ones exponent field; the others keep their range.
      {3.5e38L, Family::Ieee, Size::Short, "-"},
      {3.5e38L, Family::PdpVax, Size::Short, "-"},
      {3.5e38L, Family::Ibm370, Size::Short, "0 1100001 000100000111010011111000"},
      {0x1p127L, Family::Ieee, Size::Short, "0 11111110 " + Zeros(23)},
      {0x1p126L, Family::PdpVax, Size::Short, "0 11111111 " + Zeros(23)},
      {0x1p127L, Family::PdpVax, Size::Short, "-"},
      // The biased exponent 0 is zero's in PDP-11/VAX and IEEE.
      {0x1p-129L, Family::PdpVax, Size::Short, "-"},
      {0x1p-128L, Family::PdpVax, Size::Short, "0 00000001 " + Zeros(23)},
      {0x1p-127L, Family::Ieee, Size::Short, "-"},
      {0x1p-126L, Family::Ieee, Size::Short, "0 00000001 " + Zeros(23)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Write(c.value, c.family, c.size), c.text)
        << c.value << " family " << static_cast<int>(c.family) << " size "
        << static_cast<int>(c.size);
}

TEST(MachineReals, ZeroHasAnAllZeroExponentInEveryFamily) {
  for (Family family : {Family::Ibm370, Family::PdpVax, Family::Ieee})
    for (Size size : {Size::Short, Size::Double, Size::Extended}) {
      // The field widths come from the layout, so this test follows the format definitions instead
      // of repeating them.
      const machine::Layout l = machine::LayoutOf(family, size);
      EXPECT_EQ(Write(0.0L, family, size), "0 " + Zeros(l.ExponentBits) + " " + Zeros(l.FractionBits));
    }
}

long double ReadBinary(const std::string& text) {
  // MachineRealToValue takes its base-2 reader as an argument; this one hands the text to the
  // calculator's parser with default settings.
  return calc::ParseInBase(text, 2, {}, calc::BaseSettings{}, {});
}

std::optional<long double> Read(const std::string& field, Family family, Size size) {
  return machine::MachineRealToValue(field, family, size, ReadBinary);
}

// Each format's largest and smallest value, a value just beyond each end,
// and values every format holds exactly.
struct Range {
  // Rows are filled by position, so the order of the members matters: largest comes before
  // smallest.
  Family family;
  Size size;
  long double largest, smallest;
};

// The largest value has a fraction of ones under the top exponent. For IBM-370 that is 16^63 =
// 2^252, and the smallest is 1/16 * 16^-64 = 2^-260, whose exponent field is all zeros. PDP-11/VAX
// ends at 255 - 128 = 127 and begins at field 1, which gives 0.5 * 2^-127. The extended rows stop
// at 64 digits because a long double holds no more, though the fields are longer.
const Range kRanges[] = {
    {Family::Ibm370, Size::Short, std::ldexp(1.0L - 0x1p-24L, 252), 0x1p-260L},
    {Family::Ibm370, Size::Double, std::ldexp(1.0L - 0x1p-56L, 252), 0x1p-260L},
    {Family::Ibm370, Size::Extended, std::ldexp(1.0L - 0x1p-64L, 252), 0x1p-260L},
    {Family::PdpVax, Size::Short, std::ldexp(1.0L - 0x1p-24L, 127), 0x1p-128L},
    {Family::PdpVax, Size::Double, std::ldexp(1.0L - 0x1p-56L, 127), 0x1p-128L},
    {Family::PdpVax, Size::Extended, std::ldexp(1.0L - 0x1p-64L, 127), 0x1p-128L},
    {Family::Ieee, Size::Short, FLT_MAX, FLT_MIN},
    {Family::Ieee, Size::Double, DBL_MAX, DBL_MIN},
    {Family::Ieee, Size::Extended, LDBL_MAX, LDBL_MIN},
};

TEST(MachineReals, WrittenRepresentationsReadBackInEveryFamilyAndSize) {
  for (const Range& r : kRanges) {
    const machine::Layout l = machine::LayoutOf(r.family, r.size);
    const std::string where = "family " + std::to_string(static_cast<int>(r.family)) + " size " +
                              std::to_string(static_cast<int>(r.size));
    // These values need at most 12 significant digits apart from the largest ones, which fill the
    // format or the long double, so nothing is cut and the comparison below can be exact.
    for (long double x : {0.0L, 1.0L, -1.0L, 0.75L, -2.5L, 1024.5L, -0x1p-100L, r.largest,
                          -r.largest, r.smallest, -r.smallest}) {
      const std::string text = Write(x, r.family, r.size);
      // The two extra characters are the blanks between the three fields. A "-" stops the test
      // here, before it is read back.
      ASSERT_EQ(text.size(), static_cast<std::size_t>(l.Total() + 2)) << x << " " << where;
      EXPECT_EQ(Read(text, r.family, r.size), x) << x << " " << where;
    }
    // Just beyond each end, and the extended subnormals: no representation.
    for (long double x : {r.largest * 2, r.smallest / 2, -r.smallest / 16,
                          std::numeric_limits<long double>::denorm_min(), LDBL_MIN / 2})
      EXPECT_EQ(Write(x, r.family, r.size), "-") << x << " " << where;
  }
}

TEST(MachineReals, TheFractionIsTruncated) {
  // 0.1 to 24 significant bits, cut rather than rounded.
  const long double cut = std::ldexp(std::floor(std::ldexp(0.1L, 27)), -27);
  // 0.1 * 2^27 is 0.8 * 2^24, whose whole part has 24 binary digits, so floor drops the rest and
  // the scaling back is exact. The first digit dropped is a 1, so a rounding writer would end one
  // unit higher.
  for (Family family : {Family::PdpVax, Family::Ieee}) {
    EXPECT_EQ(Read(Write(0.1L, family, Size::Short), family, Size::Short), cut);
    EXPECT_EQ(Read(Write(-0.1L, family, Size::Short), family, Size::Short), -cut);
  }
  // IBM-370 keeps 21 of them after its hexadecimal shift by 3.
  const long double cut21 = std::ldexp(std::floor(std::ldexp(0.1L, 24)), -24);
  // The three leading zeros take up three of the 24 fraction digits, and here too the first digit
  // dropped is a 1.
  EXPECT_EQ(Read(Write(0.1L, Family::Ibm370, Size::Short), Family::Ibm370, Size::Short), cut21);
}

TEST(MachineReals, ZeroFieldsReadAsZero) {
  // Zero has to be recognized by its exponent field: with the hidden 1 put back, this field would
  // read as a tiny nonzero number.
  EXPECT_EQ(Read("0 00000000 " + Zeros(23), Family::Ieee, Size::Short), 0.0L);
  // An all-zero exponent is zero whatever the fraction, as written.
  EXPECT_EQ(Read("0 00000000 1" + Zeros(22), Family::Ieee, Size::Short), 0.0L);
  // The sign digit does not matter here, as -0.0 compares equal to 0.0.
  EXPECT_EQ(Read("1 00000000 " + Zeros(55), Family::PdpVax, Size::Double), 0.0L);
  // IBM-370 has no hidden digit, so a zero fraction is zero under any exponent, here the field 64
  // for 16^0.
  EXPECT_EQ(Read("0 1000000 " + Zeros(24), Family::Ibm370, Size::Short), 0.0L);
  // Any other exponent field holds the hidden bit: the field zero used to
  // be written with in PDP-11/VAX reads as 0.5.
  EXPECT_EQ(Read("0 10000000 " + Zeros(23), Family::PdpVax, Size::Short), 0.5L);
}

TEST(MachineReals, FieldsOfTheWrongLengthOrWithOtherDigitsAreNoRepresentation) {
  const std::string good = Write(0.1L, Family::Ieee, Size::Short);
  // Shows that the unchanged text is accepted, so the refusals below come from the single change
  // made in each.
  EXPECT_TRUE(Read(good, Family::Ieee, Size::Short));
  EXPECT_FALSE(Read(good.substr(0, good.size() - 1), Family::Ieee, Size::Short));
  EXPECT_FALSE(Read(good + "0", Family::Ieee, Size::Short));
  EXPECT_FALSE(Read(good, Family::Ieee, Size::Double));
  std::string other = good;
  // Index 5 is the fourth digit of the exponent field, after the sign and a blank. The length
  // stays right, so the digit alone causes the refusal.
  other[5] = '2';
  EXPECT_FALSE(Read(other, Family::Ieee, Size::Short));
  // The mark for a value without a representation must not be read back as a number.
  EXPECT_FALSE(Read("-", Family::Ieee, Size::Short));
  EXPECT_FALSE(Read("", Family::Ieee, Size::Short));
  // Blanks anywhere are ignored: the IBM-370 extended size as 128 digits.
  std::string ibm = Write(-1234.5L, Family::Ibm370, Size::Extended);
  std::string digits;
  for (char c : ibm)
    if (c != ' ') digits += c;
  // One sign digit, 7 exponent digits and 120 fraction digits make 128.
  ASSERT_EQ(digits.size(), 128u);
  EXPECT_EQ(Read(digits, Family::Ibm370, Size::Extended), -1234.5L);
  // Fields are found by counting digits, not by the blanks: here blanks stand in front and inside
  // the fraction, and none after the sign or the exponent.
  EXPECT_EQ(Read(" " + digits.substr(0, 60) + "  " + digits.substr(60), Family::Ibm370,
                 Size::Extended),
            -1234.5L);
}

}  // namespace
