/*
 * Checks formula trees from single nodes upward: telling node classes apart, copying and assigning
 * whole formulas, building new trees with operators, and the utilities that compare trees or
 * replace letters in them. Most inputs are parsed from text and read back through Shape, whose
 * prefix notation makes a wrong child or order show up as a different string. Pointer comparisons
 * cover what Shape cannot show, namely whether two equal-looking trees share nodes.
 */
#include "engine/Formula.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Globals.h"
#include "engine/Parser.h"
#include "engine/tests/TreeShape.h"

namespace {

// Gives the message of an AException thrown by the action, or an empty string when it returns
// normally; other exceptions pass through.
std::string MessageOf(void (*action)()) {
  try {
    action();
  } catch (const AException& e) {
    return e.message;
  }
  return "";
}

TEST(Nodes, LeafOfKindZeroIsRefused) {
  EXPECT_EQ(MessageOf([] { Operand leaf(0, "sin", 0, 0); }),
            "Попытка сконструировать дерево с недопустимым аргументом");
  EXPECT_EQ(AException().message, "Неизвестная ошибка");
}

TEST(Nodes, ExactClassDecidesNotKind) {
  Formula f("a+sin(b)");
  EXPECT_TRUE(IsBinary(f.root));
  EXPECT_FALSE(IsUnary(f.root));  // a BinOperator is not a UnOperator here
  EXPECT_EQ(f.root->kind, 2);
  EXPECT_TRUE(IsUnary(f.root->right));
  // Kind 0 is what the Operand constructor refuses in the test above, yet the sin node carries it.
  EXPECT_EQ(f.root->right->kind, 0);
  EXPECT_TRUE(IsLetterLeaf(f.root->left));
  // A bracket is no node: copies drop it.
  Bracket* b = new Bracket(true);
  Operand* tree = new BinOperator(NewLetter(U'x'), b, U'+');
  Operand* copy = CloneTree(tree);
  EXPECT_EQ(Shape(copy), "+(x,_)");
  DestroyTree(copy);
  DestroyTree(tree);
}

TEST(FormulaCopy, CopiesAreDeepAndIndependent) {
  Formula empty;
  Formula a(empty);
  EXPECT_EQ(a.root, nullptr);
  Formula b("x+1");
  b = empty;
  EXPECT_EQ(b.root, nullptr);

  Formula self("x*y");
  Operand* before = self.root;
  Formula& alias = self;
  self = alias;
  EXPECT_EQ(self.root, before);

  auto* source = new Formula("sin(x)^2");
  Formula target;
  target = *source;
  EXPECT_NE(target.root, source->root);
  // Turns the exponent 2 into 3 before the source is freed, so a target sharing that node could
  // not still print 2.
  source->root->right->number = 3;
  delete source;
  EXPECT_EQ(Shape(target), "^(sin(x),2)");

  Formula n("a-b*c");
  n = 2.5;
  EXPECT_TRUE(IsNumberLeaf(n.root));
  EXPECT_EQ(n.root->number, 2.5);
  EXPECT_EQ(n.root->left, nullptr);
}

TEST(FormulaBuilders, NewTreesOverCopies) {
  Formula x("x"), y("y+1"), empty;
  struct {
    Formula result;
    const char* shape;
  } cases[] = {
      {x + y, "+(x,+(y,1))"},
      {x - y, "-(x,+(y,1))"},
      {x * y, "*(x,+(y,1))"},
      {x / y, "/(x,+(y,1))"},
      {x ^ y, "^(x,+(y,1))"},
      {-y, "-(+(y,1))"},
      {empty + x, "+(_,x)"},
      {BuiltinPow(x, y), "^(x,+(y,1))"},
      {BuiltinLn(x), "ln(x)"},
      {BuiltinNot(x), "!(x)"},
      {BuiltinArcsch(y), "arcsch(+(y,1))"},
      {BuiltinRound(x), "round(x)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Shape(c.result), c.shape);
  EXPECT_EQ(Shape(x), "x");  // operands unchanged
  EXPECT_EQ(Shape(y), "+(y,1)");

  Formula acc("a");
  acc += acc;  // adding a formula to itself copies it first
  acc *= Formula("b");
  EXPECT_EQ(Shape(acc), "*(+(a,a),b)");
  EXPECT_NE(acc.root->left->left, acc.root->left->right);
}

TEST(TreeUtilities, TreesEqual) {
  struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"x+1", "x+1", true},  {"x+1", "1+x", false},     {"sin(x)", "sin(x)", true},
      {"sin(x)", "cos(x)", false}, {"x", "y", false},   {"-x", "-(x)", true},
      {"x-y", "x+y", false}, {"2", "2.0000", true},     {"x*(y)", "x*y", true},
  };
  for (const auto& c : cases) {
    Formula a(c.a), b(c.b);
    EXPECT_EQ(TreesEqual(a.root, b.root), c.equal) << c.a << " vs " << c.b;
  }
  // 1.0005 and 1 differ by 0.0005, which is under a tolerance of 1e-3 but over 1e-4. ZeroTolerance
  // is global, so its old value is put back for later tests.
  const double saved = ZeroTolerance;
  ZeroTolerance = 1e-3;
  Formula p("x+1.0005"), q("x+1");
  EXPECT_TRUE(TreesEqual(p.root, q.root));
  ZeroTolerance = 1e-4;
  EXPECT_FALSE(TreesEqual(p.root, q.root));
  ZeroTolerance = saved;
}

TEST(TreeUtilities, SubstituteArgumentCopiesEachOccurrence) {
  Formula body("%*%+sin(%)"), arg("x+1");
  Formula result;
  result.root = SubstituteArgument(body.root, arg.root);
  EXPECT_EQ(Shape(result), "+(*(+(x,1),+(x,1)),sin(+(x,1)))");
  const Operand* first = result.root->left->left;
  const Operand* second = result.root->left->right;
  const Operand* third = result.root->right->right;
  EXPECT_NE(first, second);
  EXPECT_NE(second, third);
  EXPECT_NE(first, arg.root);
  EXPECT_EQ(Shape(body), "+(*(%,%),sin(%))");
}

TEST(TreeUtilities, MakeFunctionBody) {
  struct {
    const char* text;
    const char* shape;
  } ok[] = {{"x*x+sin(x)", "+(*(%,%),sin(%))"}, {"2+3", "+(2,3)"}, {"у^2", "^(%,2)"}};
  for (const auto& c : ok) {
    Formula f(c.text);
    MakeFunctionBody(f);
    EXPECT_EQ(Shape(f), c.shape);
  }
  Formula empty;
  MakeFunctionBody(empty);
  EXPECT_EQ(empty.root, nullptr);

  for (const char* text : {"x+y", "p*x"}) {
    Formula f(text);
    try {
      MakeFunctionBody(f);
      ADD_FAILURE() << text;
    } catch (const AException& e) {
      EXPECT_EQ(e.message, "Выражение имеет несколько параметров. Данная операция не осуществима");
    }
    // Letters are rewritten during the walk: in x+y the x is already '%' when y turns up as a
    // second letter and the call throws. A caller that catches the exception is left with a
    // changed formula.
    EXPECT_EQ(f.root->left->letter, U'%');  // rewritten before the failure
  }
}

TEST(FormulaCopy, DeepSumsCopyCompareAndFree) {
  // A million-term sum built by the accumulating builder, as the matrix
  // code does, then copied, compared and freed.
  Formula sum("x");
  Formula term("x");
  // Each step hangs the old sum as the left child of a new root, so the tree ends 999,999
  // operators deep, and code recursing once per level would need about as many stack frames.
  for (int i = 1; i < 1000000; ++i) sum += term;
  Formula copy;
  copy = sum;
  EXPECT_TRUE(TreesEqual(sum.root, copy.root));
  Formula body;
  // The sum holds no '%', so the substitution amounts to a plain copy and must equal its input.
  body.root = SubstituteArgument(sum.root, term.root);
  EXPECT_TRUE(TreesEqual(body.root, sum.root));
}

}  // namespace
