/*
 * Checks the parser from text to tree, with its error messages, number reading and token
 * priorities. Most tests pass a text through ParseFormula and compare the Shape of the tree, or
 * catch the AException and compare its message. Others look at effects beside the tree: the
 * caller's text is rewritten, a failed parse keeps the old root, and the rounding mode stays as
 * set. The last test builds trees deep enough to exhaust the stack if parsing, copying or
 * comparing recursed once per level.
 */
#include "engine/Parser.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/tests/TreeShape.h"

namespace {

// Takes the text by value because ParseFormula rewrites the string it is given.
std::string ParseShape(std::string text) {
  Formula f;
  ParseFormula(f, text);
  return Shape(f);
}

// The message of the AException a parse throws, or "" when it succeeds.
std::string ParseError(std::string text) {
  Formula f;
  try {
    ParseFormula(f, text);
  } catch (const AException& e) {
    // A throw must leave neither a partial tree in the formula nor unfinished work on its two
    // stacks.
    EXPECT_EQ(f.root, nullptr);
    EXPECT_TRUE(f.operands.Empty());
    EXPECT_TRUE(f.operators.Empty());
    return e.message;
  }
  return "";
}

struct ShapeCase {
  const char* text;
  const char* shape;
};

TEST(Parser, TreeShapes) {
  // The expected strings are in prefix form, so grouping can be read off directly: 2^3^2 as
  // ^(^(2,3),2) means (2^3)^2 = 64, not 2^9 = 512. The shorthand [1;2;3] lists coefficients from
  // the constant term up in nested form; with % = 2 it gives 1+2*(2+2*3) = 17, the same as
  // 1+2*2+3*4.
  const ShapeCase cases[] = {
      {"x*(y+z)", "*(x,+(y,z))"},
      {"a-b*c^d", "-(a,*(b,^(c,d)))"},
      {"2+sin(x)*3", "+(2,*(sin(x),3))"},
      {"-x^2", "-(^(x,2))"},
      {"2*((a)+b)", "*(2,+(a,b))"},
      // Every binary operator groups from the left, '^' included.
      {"a-b-c", "-(-(a,b),c)"},
      {"a/b/c", "/(/(a,b),c)"},
      {"2^3^2", "^(^(2,3),2)"},
      {"a-(b-c)", "-(a,-(b,c))"},
      // Unary minus binds like multiplication.
      {"-x*y", "*(-(x),y)"},
      {"-x+y", "+(-(x),y)"},
      {"-2^x", "-(^(2,x))"},
      {"-(a+b)", "-(+(a,b))"},
      {"(-x)^2", "^(-(x),2)"},
      {"x*(-1)", "*(x,-(1))"},
      {"-1*x", "*(-(1),x)"},
      // Logical operators bind tighter than arithmetic; & over |; ! tightest.
      {"a+b&c", "+(a,&(b,c))"},
      {"a&b^c", "^(&(a,b),c)"},
      {"a|b&c", "|(a,&(b,c))"},
      {"a&b|c", "|(&(a,b),c)"},
      {"!a&b", "&(!(a),b)"},
      {"!a|b", "|(!(a),b)"},
      {"!(a|b)", "!(|(a,b))"},
      {"!!a", "!(!(a))"},
      {"-!a", "-(!(a))"},
      // Function calls bind tightest; any run before '(' is a name.
      {"sin(x)^2", "^(sin(x),2)"},
      {"2^sin(x)", "^(2,sin(x))"},
      {"2*sin(x)^2", "*(2,^(sin(x),2))"},
      {"ln(x+1)/2", "/(ln(+(x,1)),2)"},
      {"sin(cos(x))", "sin(cos(x))"},
      {"sin(-x)", "sin(-(x))"},
      {"-sin(x)", "-(sin(x))"},
      {"f(x)", "f(x)"},
      {"2(x)", "2(x)"},
      {"a*b+c*d", "+(*(a,b),*(c,d))"},
      {"a+b*c+d", "+(+(a,*(b,c)),d)"},
      {"a*b^c*d", "*(*(a,^(b,c)),d)"},
      {"(a+b)*c", "*(+(a,b),c)"},
      // Numbers, the exponent sign, and the constant e.
      {"x", "x"},
      {"7", "7"},
      {"12", "12"},
      {"1e-3", "0.001"},
      {"1E+5", "100000"},
      {"2,5e-3", "0.0025000000000000001"},
      {".5", "0.5"},
      {"5.", "5"},
      {"2*e-1", "-(*(2,e),1)"},
      {"e-1", "-(e,1)"},
      {"2,5*x", "*(2.5,x)"},
      {"%*%+sin(%)", "+(*(%,%),sin(%))"},
      {"[1;2;3]", "+(1,*(%,+(2,*(%,3))))"},
      {"[5]", "5"},
      {"у+1", "+(у,1)"},
      // Only the bracket counts are compared at the end.
      {"(x))+((y)", "+(x,y)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseShape(c.text), c.shape) << c.text;
}

TEST(Parser, SyntaxMessages) {
  const std::string run = " как операнда. Операнд должен состоять из одного символа или быть числом";
  // The message depends on where the gap is found: x+ runs into the end of the text, while x+)
  // meets a closing bracket, and each has its own wording. A minus straight after another operator
  // is not taken as a sign, so x*-1 is refused although x*(-1) parses.
  const ShapeCase cases[] = {
      {"x*-1", "Два оператора подряд"},
      {"x^-2", "Два оператора подряд"},
      {"a++b", "Два оператора подряд"},
      {"--x", "Отсутствует операнд или параметр функции"},
      {"!-x", "Отсутствует операнд или параметр функции"},
      {"!*x", "Отсутствует операнд или параметр функции"},
      {"()", "Отсутствует выражение в скобках"},
      {"sin()", "Отсутствует выражение в скобках"},
      {"(x)(y)", "После скобки ожидался оператор или конец выражения"},
      {"(x)y", "После скобки ожидался оператор или конец выражения"},
      {"(x)!y", "После скобки ожидался оператор или конец выражения"},
      {"(x)sin(y)", "После скобки ожидался оператор или конец выражения"},
      {"x+)", "Отсутствует правый операнд у оператора"},
      {"-)", "Закрывающая скобка в недопустимом месте"},
      {"!)", "Закрывающая скобка в недопустимом месте"},
      {"+x", "Отсутствует левый операнд у оператора"},
      {"(*x)", "Отсутствует левый операнд у оператора"},
      {"x+", "Отсутствует правый операнд у оператора или аргумент функции"},
      {"-", "Отсутствует правый операнд у оператора или аргумент функции"},
      {"sin(x", "Число открывающихся и закрывающихся скобок не совпадает"},
      {"((x)", "Число открывающихся и закрывающихся скобок не совпадает"},
      {"x)", "Число открывающихся и закрывающихся скобок не совпадает"},
      {"   ", "Обращение к пустому стеку"},
      {"[]", "Обращение к пустому стеку"},
      // An operand left before '!' is refused instead of silently dropped.
      {"a!b", "Отсутствует оператор перед !"},
      {"2*x!y", "Отсутствует оператор перед !"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseError(c.text), c.shape) << c.text;

  // Runs of two or more characters that are no number.
  for (const char* bad : {"2x", "sinx", "1e", "e5", "1.2.3", "1e2.5", "1e-", "1e+", "хy",
                          ".e5", ".E5"})
    EXPECT_EQ(ParseError(bad), "Попытка чтения " + std::string(bad) + run) << bad;
  // Blanks are removed before the text is cut into tokens and a comma becomes a point, so the
  // message quotes the joined run and not what the caller typed.
  EXPECT_EQ(ParseError("sin x"), "Попытка чтения sinx" + run);
  EXPECT_EQ(ParseError("x y"), "Попытка чтения xy" + run);
  EXPECT_EQ(ParseError("2, x"), "Попытка чтения 2.x" + run);
}

// A text of length zero gives a null root without an error, whereas a text of blanks alone throws
// the empty-stack message.
TEST(Parser, EmptyTextGivesEmptyFormula) {
  Formula f;
  std::string text;
  ParseFormula(f, text);
  EXPECT_EQ(f.root, nullptr);
}

// The text ends at its first NUL character, as a C string does.
TEST(Parser, TextEndsAtNul) {
  // The length is passed explicitly because building the string from the bare literal would
  // already stop at the NUL.
  EXPECT_EQ(ParseShape(std::string("x+1\0*y", 7)), "+(x,1)");
  Formula f;
  std::string text("\0x", 2);
  ParseFormula(f, text);
  EXPECT_EQ(f.root, nullptr);
}

TEST(Parser, CallerTextIsRewritten) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"2,5 * x", "2.5*x"},
      {"[1;2;3]", "1+%*(2+%*(3))"},
      {"[a; b]", "a+%*(b)"},
      {" [1;2]", "1+%*(2)"},  // the shorthand after leading blanks too
  };
  for (const auto& c : cases) {
    Formula f;
    std::string text = c.in;
    try {
      ParseFormula(f, text);
    } catch (const AException&) {
    }
    // The rewritten text is compared whether or not the parse threw.
    EXPECT_EQ(text, c.out) << c.in;
  }
}

// The shorthand is told after the blanks are removed; '[', ']' and ';'
// elsewhere are letters like any other.
TEST(Parser, PolynomialShorthandAfterBlanks) {
  EXPECT_EQ(ParseShape(" [1;2]"), ParseShape("[1;2]"));
  EXPECT_EQ(ParseShape("  [-a"), "-(a)");
  // Since the text does not begin with '[', the characters '[', ';' and ']' become letter leaves,
  // and the line reads as x + ([ * ;) - ].
  EXPECT_EQ(ParseShape("x+[*;-]"), "-(+(x,*([,;)),])");
  EXPECT_EQ(ParseShape("([)"), "[");
  for (const char* yes : {"[1]", " [1;2]", "   ["}) EXPECT_TRUE(IsPolynomialShorthand(yes)) << yes;
  // Only spaces are skipped in front of the bracket: a leading tab makes the test fail, as does
  // any other character before '['.
  for (const char* no : {"", "  ", "x[", "([)", "\t["}) EXPECT_FALSE(IsPolynomialShorthand(no)) << no;
}

// Numbers are read rounded to nearest in every rounding mode (a stored
// formula names its numbers by their shortest text), and the mode stays.
TEST(Parser, NumbersAreReadToNearestInEveryRoundingMode) {
  const char* const numbers[] = {"0.1", "0.3", "1e23", "5e-324", "2.2250738585072011e-308",
                                 "1.7976931348623157e+308", "1e99999", "123456789.123456789"};
  const int saved = std::fegetround();
  for (int mode : {FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO, FE_TONEAREST}) {
    for (const char* number : numbers) {
      // strtod may round by the current mode, so the reference value is taken under
      // round-to-nearest before the mode under test is set. The later memcmp then demands the same
      // bits, not just a close value.
      std::fesetround(FE_TONEAREST);
      const double nearest = std::strtod(number, nullptr);
      std::fesetround(mode);
      const Formula f((std::string("x*") + number).c_str());
      EXPECT_EQ(std::fegetround(), mode);
      ASSERT_TRUE(IsNumberLeaf(f.root->right));
      EXPECT_EQ(std::memcmp(&f.root->right->number, &nearest, sizeof nearest), 0)
          << number << " mode " << mode;
    }
  }
  std::fesetround(saved);
}

TEST(Parser, LetterSubstitutions) {
  struct {
    const char* text;
    const char* shape;
  } cases[] = {
      {"i*10+j", "+(*(3,10),4)"},
      {"i+k", "+(3,k)"},
      {"j-i", "-(4,3)"},
  };
  for (const auto& c : cases) {
    Formula f;
    std::string text = c.text;
    ParseFormula(f, text, U'i', 3, U'j', 4);
    EXPECT_EQ(Shape(f), c.shape) << c.text;
    // The substituted letters are number leaves now, not letters.
    std::vector<const Operand*> work{f.root};
    // An explicit stack walks the tree; the null children of leaves are pushed too and dropped
    // when popped.
    while (!work.empty()) {
      const Operand* n = work.back();
      work.pop_back();
      if (!n) continue;
      EXPECT_FALSE(IsLetterLeaf(n) && (n->letter == U'i' || n->letter == U'j')) << c.text;
      work.push_back(n->left);
      work.push_back(n->right);
    }
  }
  // Without substitutions i and j stay letters.
  EXPECT_EQ(ParseShape("i*10+j"), "+(*(i,10),j)");
}

TEST(Parser, FailedParseLeavesRootAsItWas) {
  Formula f("x+1");
  Operand* before = f.root;
  // The text fails only at its end, after x and + have been read, so the old tree must survive a
  // parse that was already under way.
  std::string bad = "x+";
  EXPECT_THROW(ParseFormula(f, bad), AException);
  EXPECT_EQ(f.root, before);
  EXPECT_EQ(Shape(f), "+(x,1)");
}

TEST(Parser, NumberTest) {
  // A comma counts as a decimal point, and the empty text passes as a number. A sign is accepted
  // only right after the exponent letter, so 1E+5 passes while -1 does not.
  for (const char32_t* yes : {U"12", U"1.5", U".5", U"5.", U"1e5", U"1E+5", U"2,5e-3", U""})
    EXPECT_TRUE(IsNumberText(yes));
  for (const char32_t* no : {U"1e", U"e5", U"1.2.3", U"1e2.5", U"1e-", U".e5", U"1e+-5", U"-1", U"1x"})
    EXPECT_FALSE(IsNumberText(no));
}

TEST(Parser, Priorities) {
  // priority = 8 * depth + base; operands get the largest 32-bit value.
  std::string text = "a+b*c";
  std::size_t pos = 1;
  // The third argument is the bracket depth: '+' has base 1, so at depth 2 it gets 8*2+1 = 17.
  // That beats the function call at depth 1 below, 8*1+6 = 14, which is how brackets outweigh the
  // operators' own ranks. The caller owns the returned token, and pos moves past what was read.
  Operand* plus = NextToken(text, pos, 2);
  EXPECT_EQ(plus->priority, 17);
  EXPECT_EQ(pos, 2u);
  delete plus;
  pos = 0;
  Operand* a = NextToken(text, pos, 0);
  EXPECT_EQ(a->priority, 2147483647);
  delete a;
  std::string call = "sin(x)";
  pos = 0;
  Operand* sin = NextToken(call, pos, 1);
  EXPECT_TRUE(IsUnary(sin));
  EXPECT_EQ(sin->name, "sin");
  EXPECT_EQ(sin->priority, 14);
  EXPECT_EQ(pos, 3u);  // the '(' is left for the next call
  delete sin;
}

// Counts the nodes of a tree without recursion.
std::size_t CountNodes(const Operand* root) {
  std::size_t n = 0;
  std::vector<const Operand*> work{root};
  while (!work.empty()) {
    const Operand* t = work.back();
    work.pop_back();
    if (!t) continue;
    ++n;
    work.push_back(t->left);
    work.push_back(t->right);
  }
  return n;
}

TEST(Parser, DeepTreesDoNotOverflowTheStack) {
  const int terms = 1000000;
  std::string sum;
  sum.reserve(terms * 2);
  for (int i = 0; i < terms; ++i) sum += i ? "+x" : "x";
  Formula f;
  ParseFormula(f, sum);
  // A million operands need 999,999 operators to join them, hence 2 * terms - 1 nodes.
  EXPECT_EQ(CountNodes(f.root), static_cast<std::size_t>(2 * terms - 1));
  Formula copy(f);
  EXPECT_TRUE(TreesEqual(f.root, copy.root));
  // Sums group from the left, so the last term is the root's right child.
  copy.root->right->letter = U'y';  // the last term
  EXPECT_FALSE(TreesEqual(f.root, copy.root));

  // Right-deep chains: nested brackets and repeated prefix operators.
  const int depth = 200000;
  std::string nested;
  for (int i = 0; i < depth; ++i) nested += "a-(";
  nested += "b";
  nested.append(depth, ')');
  Formula g;
  ParseFormula(g, nested);
  // Each of the 200,000 levels adds one minus and one a, and the innermost b adds one more:
  // 400,001 nodes.
  EXPECT_EQ(CountNodes(g.root), static_cast<std::size_t>(2 * depth + 1));
  std::string nots(depth, '!');
  nots += "x";
  Formula h;
  ParseFormula(h, nots);
  EXPECT_EQ(CountNodes(h.root), static_cast<std::size_t>(depth + 1));
}

}  // namespace
