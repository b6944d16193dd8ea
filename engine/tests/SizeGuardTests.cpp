#include "engine/SizeGuard.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Derivative.h"
#include "engine/Simplify.h"
#include "engine/tests/EngineFixture.h"

namespace {

constexpr const char* kTooLarge = "Выражение слишком велико";

std::size_t Nodes(const Operand* tree) {
  std::size_t count = 0;
  std::vector<const Operand*> work{tree};
  while (!work.empty()) {
    const Operand* n = work.back();
    work.pop_back();
    if (!n) continue;
    ++count;
    work.push_back(n->left);
    work.push_back(n->right);
  }
  return count;
}

class SizeGuardTest : public EngineListsTest {};

TEST(NodeBudgetTest, ChargesUpToItsLimitAndRefusesBeyond) {
  NodeBudget budget(10, "много");
  budget.Charge(4);
  budget.Charge(6);
  EXPECT_EQ(budget.Count(), 10u);
  EXPECT_EQ(ThrownMessage([&] { budget.Charge(1); }), "много");
  EXPECT_EQ(budget.Count(), 10u);  // a refused charge counts nothing
  budget.Refund(3);
  EXPECT_EQ(ThrownMessage([&] { budget.Charge(static_cast<std::size_t>(-1)); }), "много");
  budget.Charge(3);
  budget.Refund(100);
  EXPECT_EQ(budget.Count(), 0u);
}

// The derivative's tree is counted as it is built: a limit of its size
// passes, one node less stops it, and nothing else is changed or kept.
TEST_F(SizeGuardTest, ADerivativeIsBoundedAsItIsBuilt) {
  const Formula f("x^x*sin(x)+ln(x)/x");
  const std::unique_ptr<Formula> whole(Derivative(f, U'x'));
  const std::size_t size = Nodes(whole->root);
  {
    TreeSizeLimit limit(size);
    EXPECT_EQ(Nodes(std::unique_ptr<Formula>(Derivative(f, U'x'))->root), size);
  }
  TreeSizeLimit limit(size - 1);
  EXPECT_EQ(ThrownMessage([&] { delete Derivative(f, U'x'); }), kTooLarge);
  // Trees built outside a derivative or a simplification are not counted.
  Formula copy;
  copy.SetRoot(CloneTree(whole->root));
  EXPECT_EQ(Nodes(copy.root), size);
}

// Each order multiplies the unsimplified tree: the 6th derivative of
// x^x*sin(x) has 463,101 nodes, and under a limit of a million nodes the
// 7th stops before it holds more.
TEST_F(SizeGuardTest, RepeatedDerivativesStopAtTheLimit) {
  std::unique_ptr<Formula> f = std::make_unique<Formula>("x^x*sin(x)");
  TreeSizeLimit limit(1000000);
  for (int order = 1; order <= 6; ++order) f.reset(Derivative(*f, U'x'));
  EXPECT_EQ(Nodes(f->root), 463101u);
  EXPECT_EQ(ThrownMessage([&] { delete Derivative(*f, U'x'); }), kTooLarge);
}

// Each pass of the simplifier is bounded by itself: passes that each build
// a tree of the limit's size pass together, and a pass that would build
// more stops.
TEST_F(SizeGuardTest, EachSimplificationPassIsBounded) {
  std::string text = "x";
  for (int k = 0; k < 2000; ++k) text += "+x*1";
  const Formula f(text.c_str());
  const std::unique_ptr<Formula> simplified(Simplify(f, 0, 1));
  const std::size_t size = Nodes(simplified->root);  // x+x+...+x
  ASSERT_EQ(size, 4001u);
  {
    TreeSizeLimit limit(size);
    const std::unique_ptr<Formula> again(Simplify(f, 0, 1));
    EXPECT_TRUE(TreesEqual(again->root, simplified->root));
  }
  TreeSizeLimit limit(100);
  for (std::uint8_t mode : {0, 1})
    EXPECT_EQ(ThrownMessage([&] { delete Simplify(f, mode, 1); }), kTooLarge);
  EXPECT_EQ(ThrownMessage([&] { DestroyTree(SimplifyAlgebraic(f.root)); }), kTooLarge);
  EXPECT_EQ(ThrownMessage([&] { DestroyTree(SimplifyFunctions(f.root)); }), kTooLarge);
}

TEST_F(SizeGuardTest, TheInnermostLimitHolds) {
  const Formula f("sin(x)*cos(x)");
  TreeSizeLimit outer(1);
  {
    TreeSizeLimit inner(1000);
    EXPECT_NE(std::unique_ptr<Formula>(Derivative(f, U'x'))->root, nullptr);
  }
  EXPECT_EQ(ThrownMessage([&] { delete Derivative(f, U'x'); }), kTooLarge);
}

// A build with a limit of its own counts every node made while it lives
// (copies included), takes freed ones off again and stops at its own
// message, with or without a TreeSizeLimit in force.
TEST_F(SizeGuardTest, ABuildWithItsOwnLimitCountsWhatIsMade) {
  const Formula f("a+b*c");  // 5 nodes
  TreeSizeLimit unrelated(1);
  TreeBuild build(11, "много");
  Formula sum = f + f;  // 11 nodes made
  EXPECT_EQ(Nodes(sum.root), 11u);
  EXPECT_EQ(ThrownMessage([&] { Formula more = f; }), "много");
  sum = Formula();  // 11 nodes freed
  Formula again = f + f;
  EXPECT_EQ(Nodes(again.root), 11u);
}

}  // namespace
