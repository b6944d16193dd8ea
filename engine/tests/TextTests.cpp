#include "engine/Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <complex>
#include <cstring>
#include <string>

#include "engine/Globals.h"
#include "engine/OutputFormat.h"
#include "engine/Parser.h"
#include "platform/FloatFormat.h"

namespace {

// Default output format, '.' as the decimal separator and the initial zero
// tolerance; everything restored afterwards.
class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedFormat_ = OutputFormat;
    savedDecimal_ = vx::DecimalSeparator;
    savedThousand_ = vx::ThousandSeparator;
    savedTolerance_ = ZeroTolerance;
    OutputFormat = OutputFormatSettings{};
    vx::SetNumberSeparators('.');
    ZeroTolerance = 1e-255;
  }
  void TearDown() override {
    OutputFormat = savedFormat_;
    vx::DecimalSeparator = savedDecimal_;
    vx::ThousandSeparator = savedThousand_;
    ZeroTolerance = savedTolerance_;
  }

  static std::string Printed(const char* text) {
    std::string t = text;
    Formula f;
    ParseFormula(f, t);
    return FormulaToString(f);
  }

 private:
  OutputFormatSettings savedFormat_;
  char savedDecimal_ = '.';
  char savedThousand_ = ',';
  double savedTolerance_ = 0;
};

// ---------------------------------------------------------------- numbers

TEST_F(TextTest, FloatToTextChoosesTheFormatByNotation) {
  struct Case {
    int notation, precision, digits;
    const char* format;
    double value;
    const char* text;
  } cases[] = {
      // General: fixed while the integer part fits the precision and the
      // magnitude is at least 0.00001.
      {0, 15, 7, "", 0.1, "0.1"},
      {0, 15, 7, "", 123456789012345.0, "123456789012345"},
      {0, 15, 7, "", 1e20, "1E20"},
      {0, 15, 7, "", 0.00001, "0.00001"},
      {0, 15, 7, "", 0.000009, "9E-6"},
      {0, 3, 7, "", 2.0 / 3, "0.667"},
      {0, 15, 7, "", -2.5, "-2.5"},
      // Exponent: precision significant digits, a signed exponent of at
      // least `digits` digits, of which at most four are honoured.
      {1, 4, 2, "", 1234.5, "1.235E+03"},
      {1, 3, 7, "", 1.0, "1.00E+0000"},
      {1, 2, 1, "", -0.015625, "-1.6E-2"},
      // Fixed: `digits` after the point, general form past the precision.
      {2, 15, 2, "", 2.5, "2.50"},
      {2, 15, 7, "", -1.5, "-1.5000000"},
      {2, 3, 2, "", 12345.0, "1.23E4"},
      // Notation 3 and above: the pattern; precision and digits unused.
      {3, 1, 1, "0.00", 3.14159, "3.14"},
      {4, 1, 1, "0.#", 2.0, "2"},
      {255, 1, 1, "#.##E+00", 1234.0, "1.23E+03"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FloatToText(static_cast<std::uint8_t>(c.notation), c.precision, c.digits, c.format,
                          c.value),
              c.text)
        << c.notation << " " << c.precision << " " << c.digits << " " << c.value;
}

TEST_F(TextTest, FloatToTextOfExtendedValuesKeepsTheirDigits) {
  EXPECT_EQ(FloatToText(0, 18, 7, "", 1.0L / 3), "0.333333333333333333");
  EXPECT_EQ(FloatToText(0, 16, 7, "", 1.0L / 3), "0.3333333333333333");
  EXPECT_EQ(FloatToText(1, 17, 4, "", 1.0L / 3), "3.3333333333333333E-0001");
  EXPECT_EQ(FloatToText(3, 16, 16, "0.00", 2.0L / 3), "0.67");
  // The double member stops at 15 significant digits whatever it is asked.
  EXPECT_EQ(FloatToText(0, 18, 7, "", 1.0 / 3), "0.333333333333333");
}

TEST_F(TextTest, NumberTextsUseTheDecimalSeparator) {
  vx::SetNumberSeparators(',');
  EXPECT_EQ(FloatToText(0, 15, 7, "", 1.5), "1,5");
  EXPECT_EQ(FloatToText(3, 15, 7, "0.00", 1.5), "1,50");
  EXPECT_EQ(DoubleToText(-0.25), "-0,25");
  EXPECT_EQ(ComplexToText({1.5, -2.5}), "1,5+-2,5i");
  EXPECT_EQ(ParametherToText(Paramether(std::complex<double>(0.5, 0.5))), "0,5 + 0,5 i");
  EXPECT_EQ(ParametherToPairText(Paramether(0.5)), "0,5 0");
}

TEST_F(TextTest, DoubleToTextReadsTheSettingsAtEveryCall) {
  EXPECT_EQ(DoubleToText(1.0 / 3), "0.333333333333333");
  OutputFormat.DoublePrecision = 4;
  EXPECT_EQ(DoubleToText(1.0 / 3), "0.3333");
  OutputFormat.Notation = 2;
  OutputFormat.DoubleDigits = 2;
  EXPECT_EQ(DoubleToText(1.0 / 3), "0.33");
  OutputFormat.Notation = 1;
  OutputFormat.DoubleDigits = 1;
  EXPECT_EQ(DoubleToText(1.0 / 3), "3.333E-1");
  OutputFormat.Notation = 3;
  EXPECT_EQ(DoubleToText(1.0 / 3), "0.3333333");  // the pattern "0.#######"
  OutputFormat.FormatString = "0.0;(0.0)";
  EXPECT_EQ(DoubleToText(-1.25), "(1.3)");
  // The extended members are not DoubleToText's.
  OutputFormat = OutputFormatSettings{};
  OutputFormat.ExtendedPrecision = 2;
  OutputFormat.ExtendedDigits = 2;
  EXPECT_EQ(DoubleToText(1.0 / 3), "0.333333333333333");
}

TEST_F(TextTest, IntToTextIsPlainDecimal) {
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(-5), "-5");
  EXPECT_EQ(IntToText(INT_MAX), "2147483647");
  EXPECT_EQ(IntToText(INT_MIN), "-2147483648");
  vx::SetNumberSeparators(',');
  OutputFormat.Notation = 2;  // no setting touches integers
  EXPECT_EQ(IntToText(1234567), "1234567");
}

TEST_F(TextTest, ComplexAndScalarTexts) {
  EXPECT_EQ(ComplexToText({1, -2}), "1+-2i");
  EXPECT_EQ(ComplexToText({0.5, 0}), "0.5+0i");
  EXPECT_EQ(ComplexToText({-1, 1e-300}), "-1+1E-300i");

  struct Case {
    Paramether value;
    const char* text;
    const char* pair;
  } cases[] = {
      {Paramether(3.0), "3", "3 0"},
      {Paramether(-0.5), "-0.5", "-0.5 0"},
      {Paramether(), "", ""},
      {Paramether(std::complex<double>(1, -2)), "1 - 2 i", "1 -2"},
      {Paramether(std::complex<double>(1, 2)), "1 + 2 i", "1 2"},
      {Paramether(std::complex<double>(0, -0.5)), "0 - 0.5 i", "0 -0.5"},
      // An imaginary part below the zero tolerance is not shown.
      {Paramether(std::complex<double>(1, 1e-300)), "1", "1 1E-300"},
      {Paramether(std::complex<double>(1, -1e-300)), "1", "1 -1E-300"},
      {Paramether(std::complex<double>(2, 0)), "2", "2 0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParametherToText(c.value), c.text) << c.text;
    EXPECT_EQ(ParametherToPairText(c.value), c.pair) << c.pair;
  }

  // The tolerance is read at every call, and a part at it is shown.
  ZeroTolerance = 0.01;
  EXPECT_EQ(ParametherToText(Paramether(std::complex<double>(1, 0.005))), "1");
  EXPECT_EQ(ParametherToText(Paramether(std::complex<double>(1, -0.01))), "1 - 0.01 i");
  // The imaginary text of a real value in the pair is a plain "0", whatever
  // the notation makes of numbers.
  OutputFormat.Notation = 2;
  OutputFormat.DoubleDigits = 2;
  EXPECT_EQ(ParametherToPairText(Paramether(3.0)), "3.00 0");
}

// ---------------------------------------------------------------- formulas

TEST_F(TextTest, FormulaTextHasBracketsOnlyWhereNeeded) {
  struct Case {
    const char* source;
    const char* printed;
  } cases[] = {
      {"x+y*z", "x+y*z"},
      {"(x+y)*z", "(x+y)*z"},
      {"x-(y-z)", "x-(y-z)"},
      {"x-(y+z)", "x-(y+z)"},
      {"(x-y)-z", "x-y-z"},
      {"x+(y-z)", "x+y-z"},
      {"x*(y-z)", "x*(y-z)"},
      {"x/(y*z)", "x/(y*z)"},
      {"(x*y)/z", "x*y/z"},
      {"a*(b/c)", "a*b/c"},
      {"x/(y/z)", "x/(y/z)"},
      {"(x+y)/(z-w)", "(x+y)/(z-w)"},
      {"x/y^2", "x/y^2"},
      {"x^(y^z)", "x^(y^z)"},
      {"(x^y)^z", "(x^y)^z"},
      {"(x*y)^2", "(x*y)^2"},
      {"x^(y&z)", "x^y&z"},
      {"(x|y)^z", "x|y^z"},
      {"(x&y)&z", "(x&y)&z"},
      {"(x&y)|z", "x&y|z"},
      {"x|(y|z)", "x|(y|z)"},
      {"(x+y)|z", "(x+y)|z"},
      {"-x", "(-(x))"},
      {"-(x+1)", "(-(x+1))"},
      {"-x^2", "(-(x^2))"},
      {"!x", "!(x)"},
      {"sin(x+1)", "sin(x+1)"},
      {"ln(sin(x)*2)", "ln(sin(x)*2)"},
      {"2.5*x+1/3", "2.5*x+1/3"},
      {"б+Ж*1", "б+Ж*1"},
  };
  for (const Case& c : cases) {
    const std::string printed = Printed(c.source);
    EXPECT_EQ(printed, c.printed) << c.source;
    // Printing what was printed changes nothing: the text reads back into
    // a tree that prints the same.
    EXPECT_EQ(Printed(printed.c_str()), printed) << c.source;
  }
}

TEST_F(TextTest, FormulaTextOfLeavesAndOddNodes) {
  EXPECT_EQ(FormulaToText(nullptr), "");
  EXPECT_EQ(FormulaToString(Formula()), "");

  Formula f;
  f.root = new BinOperator(NewLetter(U'x'), NewNumber(-2), U'*');
  EXPECT_EQ(FormulaToString(f), "x*(-2)");
  f.SetRoot(NewNumber(-0.0));
  EXPECT_EQ(FormulaToAnsiString(f), "0");
  f.SetRoot(NewNumber(1.0 / 3));
  EXPECT_EQ(FormulaToString(f), "0.333333333333333");
  f.SetRoot(NewLetter(U'%'));
  EXPECT_EQ(FormulaToString(f), "%");
  // A bracket is no node; a leaf of an unknown kind prints nothing; a null
  // operand of a builder's node prints as nothing.
  f.SetRoot(new BinOperator(NewLetter(U'x'), new Bracket(true), U'+'));
  EXPECT_EQ(FormulaToString(f), "x+");
  Operand* odd = NewLetter(U'y');
  odd->kind = 3;
  f.SetRoot(new UnOperator(odd, "sin"));
  EXPECT_EQ(FormulaToString(f), "sin()");
  Formula sum = Formula() + Formula("x");
  EXPECT_EQ(FormulaToString(sum), "+x");

  // Numbers follow the settings and the separator.
  vx::SetNumberSeparators(',');
  OutputFormat.Notation = 2;
  OutputFormat.DoubleDigits = 1;
  Formula g("x*1.25-(-3)");
  EXPECT_EQ(FormulaToString(g), "x*1,3-(-(3,0))");
}

// The display regroups sums and products that read back with the same
// value; the stored text encloses them, so that it reads back as the same
// tree. A text that would begin with '[' is enclosed in both, so that it is
// not read as the polynomial shorthand.
TEST_F(TextTest, StoredTextReadsBackAsTheSameTree) {
  struct Case {
    const char* source;
    const char* display;
    const char* stored;
  } cases[] = {
      {"a*(b/c)", "a*b/c", "a*(b/c)"},
      {"a+(b-c)", "a+b-c", "a+(b-c)"},
      {"a*(b*c)", "a*b*c", "a*(b*c)"},
      {"a+(b+c)", "a+b+c", "a+(b+c)"},
      {"(a+b)+c-d", "a+b+c-d", "a+b+c-d"},
      {"(a*b)/c*d", "a*b/c*d", "a*b/c*d"},
      {"a-(b-c)/(d*e)", "a-(b-c)/(d*e)", "a-(b-c)/(d*e)"},
      {"x*(x/4)", "x*x/4", "x*(x/4)"},
      {"1e308+(%-1e308)", "1E308+%-1E308", "1e+308+(%-1e+308)"},
      {"a|(b|c)&(d&e)^f", "a|(b|c)&(d&e)^f", "a|(b|c)&(d&e)^f"},
      {"([)", "([)", "([)"},
      {"([-a)", "([-a)", "([-a)"},
      {"(;+])*[", "(;+])*[", "(;+])*["},
      {"x+[*;", "x+[*;", "x+[*;"},
      {"([f(x))", "([f(x))", "([f(x))"},
  };
  auto shortest = [](double x) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", x);
    return std::string(buffer);
  };
  for (const Case& c : cases) {
    const Formula source(c.source);
    EXPECT_EQ(FormulaToString(source), c.display) << c.source;
    const std::string stored = FormulaToStoredText(source.root, shortest);
    EXPECT_EQ(stored, c.stored) << c.source;
    const Formula back(stored.c_str());
    EXPECT_TRUE(TreesEqual(source.root, back.root)) << c.source;
  }
}

// Deep trees print without recursion, and in one pass: the tests check the
// whole text of trees a million levels deep.
TEST_F(TextTest, DeepTreesPrint) {
  constexpr int kTerms = 1000000;
  {  // x+y+x+y+... grouped from the left
    Formula f;
    f.root = NewLetter(U'x');
    std::string expected = "x";
    for (int i = 1; i < kTerms; ++i) {
      const char32_t letter = i % 2 ? U'y' : U'x';
      f.root = new BinOperator(f.root, NewLetter(letter), i % 3 ? U'+' : U'-');
      expected += i % 3 ? '+' : '-';
      expected += i % 2 ? 'y' : 'x';
    }
    EXPECT_EQ(FormulaToString(f), expected);
  }
  {  // x-(x-(x-...)) grouped from the right: every inner difference bracketed
    constexpr int kDepth = 100000;
    Operand* tree = NewLetter(U'x');
    for (int i = 1; i < kDepth; ++i) tree = new BinOperator(NewLetter(U'x'), tree, U'-');
    Formula f;
    f.root = tree;
    std::string expected;
    for (int i = 1; i < kDepth - 1; ++i) expected += "x-(";
    expected += "x-x";
    expected += std::string(kDepth - 2, ')');
    EXPECT_EQ(FormulaToString(f), expected);
  }
  {  // -(-(...(-(sin(x)))...))
    constexpr int kDepth = 100000;
    Operand* tree = new UnOperator(NewLetter(U'x'), "sin");
    for (int i = 0; i < kDepth; ++i) tree = new UnOperator(tree, "-");
    Formula f;
    f.root = tree;
    std::string expected;
    for (int i = 0; i < kDepth; ++i) expected += "(-(";
    expected += "sin(x)";
    for (int i = 0; i < kDepth; ++i) expected += "))";
    EXPECT_EQ(FormulaToString(f), expected);
  }
}

// ---------------------------------------------------------------- typed text

TEST_F(TextTest, CommaToPointStopsAtTheFirstNul) {
  char buffer[] = "1,5\0,3";
  CommaToPoint(buffer);
  EXPECT_EQ(std::memcmp(buffer, "1.5\0,3", sizeof buffer), 0);
  CommaToPoint(static_cast<char*>(nullptr));

  std::string text("1,5;2,,5\0,3", 11);
  CommaToPoint(text);
  EXPECT_EQ(text, std::string("1.5;2..5\0,3", 11));
}

TEST_F(TextTest, StripBlanksRemovesOnlyBlanks) {
  EXPECT_EQ(StripBlanks(" 1 2 "), "12");
  EXPECT_EQ(StripBlanks("\t1 \n2"), "\t1\n2");
  EXPECT_EQ(StripBlanks("   "), "");
  EXPECT_EQ(StripBlanks("а б"), "аб");
}

TEST_F(TextTest, TextToComplexSplitsAtTheImaginaryPartsSign) {
  struct Case {
    const char* text;
    double re, im;
  } cases[] = {
      {"1+2i", 1, 2},
      {"1,5e+3+(-2)i", 1500, -2},
      {"+2i", 0, 2},
      {"5", 5, 0},
      {"", 0, 0},
      {"1+-2i", 1, -2},
      // A '-' after a number starts the imaginary part; a leading one is
      // the sign of the only part, imaginary when the text ends in 'i'.
      {"1-2i", 1, -2},
      {"-2i", 0, -2},
      {"2i", 0, 2},
      {"-7", -7, 0},
      {"-1.5-2.5i", -1.5, -2.5},
      {"1.-2i", 1, -2},
      // Exponent signs never split.
      {"1e-3-4i", 0.001, -4},
      {"1E+2-1E-2i", 100, -0.01},
      {"-1.5E-3+-2E-3i", -0.0015, -0.002},
      {"2e-1i", 0, 0.2},
      // Blanks and round brackets are ignored, a comma is a point.
      {" ( 3 ) + ( 4 ) i", 3, 4},
      {"0,5 - 0,25 i", 0.5, -0.25},
      {"+5", 0, 5},
      {"abc", 0, 0},
      {"i", 0, 0},
  };
  for (const Case& c : cases) {
    const std::complex<double> z = TextToComplex(c.text);
    EXPECT_EQ(z.real(), c.re) << c.text;
    EXPECT_EQ(z.imag(), c.im) << c.text;
  }
}

TEST_F(TextTest, ComplexTextsReadBack) {
  const std::complex<double> values[] = {{1, -2}, {-0.5, 0.25}, {0, -3}, {-4, 0},
                                         {1e-5, -1e20}, {123.5, 1e-7}};
  const char separators[] = {'.', ','};
  for (char separator : separators) {
    vx::SetNumberSeparators(separator);
    for (int notation = 0; notation < 3; ++notation) {
      OutputFormat.Notation = static_cast<std::uint8_t>(notation);
      for (const auto& z : values) {
        const std::string text = ComplexToText(z);
        EXPECT_EQ(TextToComplex(text), z) << text;
      }
    }
  }
}

TEST_F(TextTest, ToDoubleIsTheSizeForToleranceTests) {
  EXPECT_EQ(ToDouble(-2.5), -2.5L);
  EXPECT_EQ(ToDouble(std::int32_t{-3}), -3.0L);
  // The modulus of a complex cell: a purely imaginary pivot is not zero.
  EXPECT_EQ(ToDouble(std::complex<double>(0, 1)), 1.0L);
  EXPECT_EQ(ToDouble(std::complex<double>(3, -4)), 5.0L);
  EXPECT_EQ(ToDouble(std::complex<double>(0, 0)), 0.0L);
  const long double big = ToDouble(std::complex<double>(1e300, 1e300));
  EXPECT_NEAR(static_cast<double>(big / 1e300L), 1.4142135623730951, 1e-15);

  EXPECT_EQ(ToDouble(Formula("5")), 5.0L);
  EXPECT_EQ(ToDouble(Formula("x+1")), 1.0L);
  EXPECT_EQ(ToDouble(Formula("0*x")), 1.0L);
  EXPECT_EQ(ToDouble(Formula()), 1.0L);
  Formula negative;
  negative.root = NewNumber(-0.5);
  EXPECT_EQ(ToDouble(negative), -0.5L);
}

}  // namespace
