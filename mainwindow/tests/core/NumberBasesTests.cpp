// Number texts in the bases 2 to 36: reading (value, indicator, failure,
// the 'e' question), writing, and the round trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/OutputFormat.h"
#include "mainwindow/NumberBases.h"
#include "platform/AException.h"
#include "platform/FloatFormat.h"

namespace {

using calc::BaseSettings;

constexpr long double kInf = std::numeric_limits<long double>::infinity();
constexpr long double kTwo31 = 2147483648.0L;
constexpr long double kTwo32 = 4294967296.0L;

// One conversion's indicator and questions.
struct Trace {
  std::optional<bool> indicator;  // as last set; nullopt: untouched
  std::vector<std::string> questions;
  std::deque<bool> answers;
  calc::Indicator Indicator() {
    return [this](bool visible) { indicator = visible; };
  }
  calc::Question Ask() {
    return [this](const std::string& text, const std::string& caption) {
      EXPECT_EQ(caption, calc::AmbiguityCaption);
      questions.push_back(text);
      if (answers.empty()) return false;
      const bool yes = answers.front();
      answers.pop_front();
      return yes;
    };
  }
};

class NumberBasesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vx::SetNumberSeparators('.');
    OutputFormat = OutputFormatSettings{};
  }
  void TearDown() override { vx::SetNumberSeparators('.'); }
};

// The text of x with n fraction digits and the indicator it left.
struct Written {
  std::string text;
  std::optional<bool> indicator;
};
Written Write(long double x, int base, int digits = 18, BaseSettings settings = {}) {
  Trace trace;
  std::string text = calc::FormatInBase(x, base, trace.Indicator(), digits, settings);
  return {text, trace.indicator};
}

std::string Failure(const std::string& text, int base, BaseSettings settings = {}) {
  Trace trace;
  try {
    calc::ParseInBase(text, base, trace.Indicator(), settings, trace.Ask());
  } catch (const AException& e) {
    EXPECT_FALSE(trace.indicator) << "a failed read changes nothing";
    return e.message;
  }
  return "(read)";
}

TEST_F(NumberBasesTest, DigitsEachWay) {
  EXPECT_EQ(calc::DigitValue(U'0'), 0);
  EXPECT_EQ(calc::DigitValue(U'9'), 9);
  EXPECT_EQ(calc::DigitValue(U'A'), 10);
  EXPECT_EQ(calc::DigitValue(U'z'), 35);
  EXPECT_EQ(calc::DigitChar(35, true), 'Z');
  EXPECT_EQ(calc::DigitChar(11, false), 'b');
  try {
    calc::DigitValue(U'ж');
    ADD_FAILURE();
  } catch (const AException& e) {
    EXPECT_EQ(e.message, "Недопустимый символ : ж");
  }
  for (std::int32_t n : {-8, 36}) {
    try {
      calc::DigitChar(n, true);
      ADD_FAILURE() << n;
    } catch (const AException& e) {
      EXPECT_EQ(e.message, "Цифра " + std::to_string(n) +
                               " превышает вместительность одного разряда числа");
    }
  }
}

TEST_F(NumberBasesTest, ReadingTexts) {
  struct Case {
    const char* text;
    int base;
    long double value;
    std::optional<bool> indicator;  // left as the read leaves it
    bool exponentDecimalOnly = false;
  };
  const Case cases[] = {
      {"", 16, 0, false},
      {".", 16, 0, false},
      {"5.", 16, 5, false},
      {",5", 16, 0.3125L, false},
      {"-1.8", 16, -1.5L, false},
      {"-A", 16, -10, false},
      {"-.8", 16, -0.5L, false},
      {"ff", 16, 255, false},
      {"1e", 2, 1, false},    // a trailing marker is dropped
      {"1e+1", 2, 2, false},
      {"1e-1", 2, 0.5L, false},
      {"11e-", 2, 3, false},  // an exponent of '-' alone is 0
      {"ZZ", 36, 1295, false},
      {"1e2", 8, 64, false},  // through the power of ten
      {"1e2", 14, 196, false},  // the last base whose 'e' is no digit
      {"FF", 16, 255, false, true},
      {"1E", 16, 30, false, true},  // 'E' a digit: nothing asked
      // The 32-bit integer part wraps, and every wrap shows the indicator:
      // one that turns negative and one that lands positive (2^32 + 5).
      {"80000000", 16, -kTwo31, true},
      {"100000005", 16, 5, true},
      {"1e100000000000000000000000000000000", 2, 1, true},  // the exponent 2^32 wraps to 0
      // Base 10: the leading number, never an error.
      {"12abc", 10, 12, std::nullopt},
      {"abc", 10, 0, true},
      {"0abc", 10, 0, std::nullopt},
      {"1,5", 10, 1.5L, std::nullopt},
      {"-2.5e3", 10, -2500, std::nullopt},
  };
  for (const Case& c : cases) {
    Trace trace;
    BaseSettings settings;
    settings.ExponentDecimalOnly = c.exponentDecimalOnly;
    const long double value =
        calc::ParseInBase(c.text, c.base, trace.Indicator(), settings, trace.Ask());
    EXPECT_NEAR(static_cast<double>(value), static_cast<double>(c.value),
                1e-15 * std::fabs(static_cast<double>(c.value)))
        << c.text << " in base " << c.base;
    EXPECT_EQ(trace.indicator, c.indicator) << c.text;
    EXPECT_TRUE(trace.questions.empty()) << c.text;
  }
}

TEST_F(NumberBasesTest, ReadingFailsAtTheFirstBadCharacterInItsOrder) {
  BaseSettings decimalOnly;
  decimalOnly.ExponentDecimalOnly = true;
  const std::string small = "Основание системы счисения мало для представления символа ";
  EXPECT_EQ(Failure("1.2.3", 16), "Недопустимый символ : .");
  EXPECT_EQ(Failure("1ж", 16), "Недопустимый символ : ж");
  EXPECT_EQ(Failure("G", 16), small + "G");
  EXPECT_EQ(Failure("1.G", 16), "Основание системы счисения мало для обработки символа G");
  EXPECT_EQ(Failure("1e2", 8, decimalOnly), small + "e");
  // The exponent's digits first, then the integer's, then the fraction's.
  EXPECT_EQ(Failure("3.4e2", 2), small + "2");
  EXPECT_EQ(Failure("3.4", 2), small + "3");
  // A later marker makes the earlier 'e' a digit.
  EXPECT_EQ(Failure("1e1e1", 2), small + "e");
}

TEST_F(NumberBasesTest, AnEAboveBase14IsAskedAboutEachTime) {
  const std::string question =
      "Обнаружен символ 'e' (символ № 2). Основание системы счисления позволяет интерпретировать "
      "его как разряд числа. Стоит ли интерпретировать его как разделитель между мантиссой и "
      "порядком?";
  {
    Trace yes;
    yes.answers = {true};
    const long double value = calc::ParseInBase("1E2", 16, yes.Indicator(), {}, yes.Ask());
    EXPECT_NEAR(static_cast<double>(value), 256.0, 1e-12);
    EXPECT_EQ(yes.questions, std::vector<std::string>{question});
  }
  {
    Trace no;
    EXPECT_EQ(calc::ParseInBase("1E2", 16, no.Indicator(), {}, no.Ask()), 482);
    EXPECT_EQ(no.questions, std::vector<std::string>{question});
  }
  {
    // The first base whose digits hold 'e'.
    Trace no;
    EXPECT_EQ(calc::ParseInBase("1e2", 15, no.Indicator(), {}, no.Ask()), 437);
    EXPECT_EQ(no.questions, std::vector<std::string>{question});
  }
  {
    // Each 'e' is asked about, at its position.
    Trace twice;
    EXPECT_EQ(calc::ParseInBase("EE", 16, twice.Indicator(), {}, twice.Ask()), 0xEE);
    ASSERT_EQ(twice.questions.size(), 2u);
    EXPECT_NE(twice.questions[0].find("символ № 1)"), std::string::npos);
    EXPECT_NE(twice.questions[1].find("символ № 2)"), std::string::npos);
  }
  {
    // An empty mantissa reads 0, whatever its exponent (no 0 times infinity).
    Trace empty;
    empty.answers = {true};
    EXPECT_EQ(calc::ParseInBase("E7FFF", 16, empty.Indicator(), {}, empty.Ask()), 0);
  }
}

TEST_F(NumberBasesTest, WritingValues) {
  BaseSettings lower;
  lower.UpperCaseDigits = false;
  BaseSettings decimalOnly;
  decimalOnly.ExponentDecimalOnly = true;
  struct Case {
    long double x;
    int base;
    std::string text;
    BaseSettings settings = {};
    int digits = 18;
  };
  const Case cases[] = {
      {0, 16, "0"},
      {255, 16, "F.Fe+1"},
      {255, 16, "f.fe+1", lower},
      {0.5L, 16, "0.8"},
      {-2.75L, 16, "-2.C"},
      {0.1L, 2, "0.110011001100110011e-11"},
      {10, 2, "1.01e+11"},
      {1, 2, "1"},
      // Exact powers: one integer digit at and above 1, the integer digit
      // 0 below it.
      {128, 2, "1e+111"},
      {2, 2, "1e+1"},
      {0.5L, 2, "0.1"},
      {0.25L, 2, "0.1e-1"},
      {4096, 16, "1e+3"},
      {1.0L / 4096, 16, "0.1e-2"},
      {0.5L, 3, "0.111111111111111111"},
      {0.5L, 3, "0.111", {}, 3},
      {1.0L / 3, 2, "0.0101", decimalOnly, 5},  // cut, with no trailing zero
      {255, 16, "FF", decimalOnly},
      {-255, 16, "-FF", decimalOnly},
      {0.5L, 2, "0.1", decimalOnly},
      {0.125L, 2, "0.001", decimalOnly},
      // With every integer digit, beyond 2^31 too.
      {kTwo31, 16, "80000000", decimalOnly},
      {-kTwo31, 2, "-10000000000000000000000000000000", decimalOnly},
      {kTwo32 * 256 + 0.5L, 16, "10000000000.8", decimalOnly},
      {kTwo32 * kTwo32 + 2048, 16, "10000000000000800", decimalOnly},
      {std::ldexp(3.0L, 100), 8, "6" + std::string(33, '0'), decimalOnly},
      // The fraction ends once nothing is left, whatever count is asked.
      {0.5L, 2, "0.1", {}, std::numeric_limits<std::int32_t>::max()},
  };
  for (const Case& c : cases) {
    const Written w = Write(c.x, c.base, c.digits, c.settings);
    EXPECT_EQ(w.text, c.text) << static_cast<double>(c.x) << " in base " << c.base;
    EXPECT_FALSE(w.indicator) << c.text;
  }
  // 1e3000 in base 10 by the output format; in other bases its digits.
  OutputFormat.ExtendedPrecision = 5;
  EXPECT_EQ(Write(1e3000L, 10).text, "1E3000");
  EXPECT_EQ(Write(0.1L, 10).text, "0.1");
  vx::SetNumberSeparators(',');
  EXPECT_EQ(Write(0.1L, 10).text, "0,1");
  EXPECT_EQ(Write(0.5L, 16).text, "0.8");  // other bases keep '.'
}

// Digits every integer part of which is exact, however large: 2^16383 in
// base 2 is a one and 16383 zeros.
TEST_F(NumberBasesTest, WritingTheLargestIntegerPartsExactly) {
  BaseSettings decimalOnly;
  decimalOnly.ExponentDecimalOnly = true;
  EXPECT_EQ(Write(std::ldexp(1.0L, 16383), 2, 18, decimalOnly).text, "1" + std::string(16383, '0'));
  const std::string max = Write(std::numeric_limits<long double>::max(), 16, 18, decimalOnly).text;
  EXPECT_EQ(max, std::string(16, 'F') + std::string(4080, '0'));
}

// A value whose text is zero, infinite or undefined shows the indicator.
TEST_F(NumberBasesTest, ValuesThatDoNotFitShowTheIndicator) {
  BaseSettings decimalOnly;
  decimalOnly.ExponentDecimalOnly = true;
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  struct Case {
    long double x;
    int base;
    const char* text;
    BaseSettings settings = {};
  };
  const Case cases[] = {
      {kInf, 16, "INF"},
      {-kInf, 2, "-INF"},
      {nan, 8, "NAN"},
      {kInf, 23, "INF"},
      {kInf, 24, "#INF"},
      {-kInf, 36, "-#INF"},
      {nan, 36, "#NAN"},
      {1e-30L, 16, "0", decimalOnly},
      {-1e-30L, 16, "-0", decimalOnly},
  };
  for (const Case& c : cases) {
    const Written w = Write(c.x, c.base, 18, c.settings);
    EXPECT_EQ(w.text, c.text) << c.base;
    EXPECT_EQ(w.indicator, std::optional<bool>(true)) << c.text;
  }
  // Base 10 writes them as the decimal writer does; its indicator is the
  // caller's business.
  EXPECT_EQ(Write(kInf, 10).text, "INF");
  EXPECT_EQ(Write(-kInf, 10).text, "-INF");
  EXPECT_EQ(Write(nan, 10).text, "NAN");
  EXPECT_FALSE(Write(kInf, 10).indicator);
}

// What is written for infinities and NaN never reads back as a number.
TEST_F(NumberBasesTest, InfinityTextsReadBackAsFailures) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  for (int base = 2; base <= 36; ++base) {
    if (base == 10) continue;
    for (long double x : {kInf, -kInf, nan}) {
      const std::string text = Write(x, base).text;
      EXPECT_NE(Failure(text, base), "(read)") << text << " in base " << base;
    }
  }
}

// Every base: values in and out, and the exact powers, whose truncated
// logarithm is one short or over.
TEST_F(NumberBasesTest, RoundTripsInEveryBase) {
  const long double values[] = {1, -1, 7, 1234.5625L, -0.375L, 0.001L, 123456789,
                                1e-12L, 6.02214076e23L, 1e300L, 1e-300L, 1e4000L};
  for (int base = 2; base <= 36; ++base) {
    for (long double x : values) {
      Trace trace;
      const std::string text = calc::FormatInBase(x, base, trace.Indicator(), 18, {});
      // The written marker is the lower-case 'e'; an upper-case one is a
      // digit.
      const std::u32string characters(text.begin(), text.end());
      const long double back = calc::ParseInBase(
          text, base, trace.Indicator(), {},
          [&](const std::string& question, const std::string&) {
            const std::size_t at = question.find("№ ") + std::string("№ ").size();
            return characters[std::stoul(question.substr(at)) - 1] == U'e';
          });
      // 18 digits: 2^-18 relative in base 2, the power of ten's rounding
      // elsewhere.
      const long double tolerance = base == 2 ? 1e-5L : (base < 8 ? 1e-8L : 1e-14L);
      EXPECT_LE(std::fabs(back / x - 1), tolerance) << text << " in base " << base;
      EXPECT_NE(trace.indicator, std::optional<bool>(true)) << text;
    }
    // b^k for k = 1 .. 12 is exact: "1e+k" with k in the base.
    long double power = 1;
    for (int k = 1; k <= 12; ++k) {
      power *= base;
      if (base == 10) continue;
      std::string exponent;
      for (int rest = k; rest != 0; rest /= base)
        exponent.insert(exponent.begin(), calc::DigitChar(rest % base, true));
      EXPECT_EQ(Write(power, base).text, "1e+" + exponent) << base << "^" << k;
      EXPECT_EQ(Write(power * (base - 1), base).text,
                std::string(1, calc::DigitChar(base - 1, true)) + "e+" + exponent)
          << base << "^" << k;
    }
  }
}

// Why a text in `base` is not the normal form of x > 0, or empty when it
// is: one integer digit for x >= 1 and the integer digit 0 below 1, with
// the first written digit not 0. Near b^k the exponent n agrees with the
// digits too: 1e+k or (b-1).…e+(k-1) at and above 1, 0.1e(k+1) or
// 0.(b-1)…e(k) below it, as x lies just above or just below the power.
std::string NotNormal(const std::string& text, long double x, int base,
                      std::optional<int> k = std::nullopt) {
  const std::size_t marker = std::min(text.find('e'), text.size());
  const std::string mantissa = text.substr(0, marker);
  long long n = 0;
  for (std::size_t i = marker + 2; i < text.size(); ++i)
    n = n * base + calc::DigitValue(static_cast<unsigned char>(text[i]));
  if (marker + 1 < text.size() && text[marker + 1] == '-') n = -n;
  char first = 0;
  if (x >= 1) {
    if (mantissa.size() > 1 && mantissa[1] != '.') return "more than one integer digit";
    first = mantissa[0];
  } else {
    if (mantissa.rfind("0.", 0) != 0 || mantissa.size() < 3) return "no integer digit 0";
    first = mantissa[2];
    --n;  // as the exponent of the first digit
  }
  if (first == '0') return "a first digit 0";
  if (!k || (n == *k && first == '1') || (n == *k - 1 && first == calc::DigitChar(base - 1, true)))
    return "";
  return "first digit " + std::string(1, first) + " with exponent " + std::to_string(n);
}

// The form at powers of the base, where the logarithm that places the
// exponent and the rounded power it divides by disagree. First, in each
// base that is no power of 2 (those are exact), the first value below 1
// and above it at which dividing by a second power instead went wrong,
// after 3^-208 as the runtime's power gives it ("10 ^ -21201 =" in base 3)
// and one step above 7^107. Then b^k and one step either side for every
// eighth k in each base, and the ends of the normal range.
TEST_F(NumberBasesTest, ValuesAtPowersOfTheBaseAreNormal) {
  struct Case {
    int base, k;
    long double x;
  };
  const Case cases[] = {
      {3, -208, 0xa.0a70be8aeaa0b48p-333L}, {7, 107, 0xa.76114df5dc5e7a9p+297L},
      {3, -10335, 0xa.a5f8d74ef2c4c0fp-16384L}, {3, 41, 0xf.d150e7b3dafdc31p+61L},
      {5, -7054, 0x8.b06d8f248c65452p-16382L}, {5, 30, 0xc.9f2c9cd04674edep+66L},
      {6, -6335, 0x9.98c9d92ea6bcdbep-16379L}, {6, 41, 0xf.d150e7b3dafdc31p+102L},
      {7, -5786, 0xc.8140c32f8f729b8p-16247L}, {7, 42, 0xf.055ebc0c1b72dfcp+114L},
      {9, -5165, 0xa.1b8b345ff070c32p-16376L}, {9, 21, 0xb.dcfcadc6e43e525p+63L},
      {11, -4734, 0x8.4946ef99d0785a4p-16380L}, {11, 30, 0xd.c3e0f41e901b3d7p+100L},
      {12, -4568, 0xe.d6b7ad18b993615p-16380L}, {12, 41, 0xf.d150e7b3dafdc31p+143L},
      {13, -4423, 0xf.828f46a3da66d15p-16371L}, {13, 31, 0xd.1e91d9246a902fbp+111L},
      {14, -4290, 0xa.e8953650708a1e6p-16337L}, {14, 42, 0xf.055ebc0c1b72dfcp+156L},
      {15, -4192, 0x9.f3121000f141961p-16381L}, {15, 33, 0xf.36f396a6a64db2ap+125L},
      {17, -4006, 0xc.53f2d1620167058p-16378L}, {17, 19, 0xc.a809221ee608884p+74L},
      {18, -3928, 0xb.9699686b69e8e18p-16383L}, {18, 21, 0xb.dcfcadc6e43e525p+84L},
      {19, -3822, 0xa.b60ef7cf1cd6981p-16239L}, {19, 17, 0x9.48bd2ad691f2d49p+69L},
      {20, -3790, 0xe.d9f0dc75de0cd44p-16384L}, {20, 30, 0xc.9f2c9cd04674edep+126L},
      {21, -3615, 0xd.aa7d70fe65995f3p-15882L}, {21, 27, 0xc.103e20c7331d3e9p+115L},
      {22, -3672, 0xf.a3a3b6f90fe451bp-16379L}, {22, 30, 0xd.c3e0f41e901b3d7p+130L},
      {23, -3558, 0x8.faa20407275b79ep-16098L}, {23, 17, 0xe.ef2b4278a4777fbp+73L},
      {24, -3570, 0xc.da005338e581945p-16372L}, {24, 41, 0xf.d150e7b3dafdc31p+184L},
      {25, -3514, 0xb.3b01798d3fc3423p-16322L}, {25, 15, 0xc.9f2c9cd04674edep+66L},
      {26, -3484, 0xc.b60d8bea8afe104p-16380L}, {26, 31, 0xd.1e91d9246a902fbp+142L},
      {27, -3445, 0xa.a5f8d74ef2c4c0fp-16384L}, {27, 14, 0xb.dcfcadc6e43e525p+63L},
      {28, -3387, 0xb.3a11ab0b750463ep-16286L}, {28, 42, 0xf.055ebc0c1b72dfcp+198L},
      {29, -3334, 0xb.3f0532333bc92cap-16200L}, {29, 16, 0xd.3f78dd87689ac9bp+74L},
      {30, -3338, 0xd.ebc73bfcd6120cap-16383L}, {30, 33, 0xf.36f396a6a64db2ap+158L},
      {31, -3151, 0xa.09c63c3003cfe2p-15614L}, {31, 18, 0x9.08f972b286757b3p+86L},
      {33, -3246, 0xe.e4f0f18c5e6306p-16378L}, {33, 14, 0xc.4ed54d27d468edbp+67L},
      {34, -3220, 0xa.5619461064dde08p-16385L}, {34, 19, 0xc.a809221ee608884p+93L},
      {35, -3193, 0x9.2f6fd7c7244433fp-16381L}, {35, 14, 0xe.067ba948b801858p+68L},
      {36, -3168, 0xc.cbb7cc3e33a67a8p-16382L}, {36, 21, 0xb.dcfcadc6e43e525p+105L},
  };
  for (const Case& c : cases) {
    const std::string text = Write(c.x, c.base).text;
    EXPECT_EQ(NotNormal(text, c.x, c.base, c.k), "") << text << " in base " << c.base;
  }
  EXPECT_EQ(Write(0xa.76114df5dc5e7a9p+297L, 7, 3).text, "1e+212");

  constexpr long double kMin = std::numeric_limits<long double>::min();
  constexpr long double kMax = std::numeric_limits<long double>::max();
  int wrong = 0;
  std::string first;
  auto check = [&](long double x, int base, std::optional<int> k) {
    const std::string text = calc::FormatInBase(x, base, {}, 1, {});
    const std::string why = NotNormal(text, x, base, k);
    if (why.empty()) return;
    if (wrong++ == 0)
      first = text.substr(0, 40) + " in base " + std::to_string(base) + " near " +
              std::to_string(base) + "^" + std::to_string(k.value_or(0)) + ": " + why;
  };
  for (int base = 2; base <= 36; ++base) {
    if (base == 10) continue;
    const long double logarithm = std::log(static_cast<long double>(base));
    const int low = static_cast<int>(std::floor(std::log(kMin) / logarithm));
    const int high = static_cast<int>(std::ceil(std::log(kMax) / logarithm));
    for (int k = low; k <= high; ++k) {
      if ((k - base) % 8 != 0) continue;
      const long double power = std::pow(static_cast<long double>(base), k);
      if (!(power >= kMin && power <= kMax)) continue;
      for (long double x : {std::nextafter(power, 0.0L), power, std::nextafter(power, kInf)})
        if (x >= kMin && x <= kMax) check(x, base, k);
    }
    for (long double x : {kMin, std::nextafter(kMin, 1.0L), kMax, std::nextafter(kMax, 0.0L)})
      check(x, base, std::nullopt);
  }
  EXPECT_EQ(wrong, 0) << "first: " << first;
}

}  // namespace
