// The stored text of formulas over random trees: whatever the tree, its
// stored text reads back as the same tree with the same numbers bit for
// bit, in every rounding mode.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/Formula.h"
#include "engine/Parser.h"
#include "engine/Tables.h"
#include "platform/AException.h"
#include "platform/FloatControl.h"
#include "platform/Utf8.h"
#include "settings/UserDefinitions.h"

namespace {

// One-character operands as the parser reads them: anything but a digit,
// an operator character, a blank or a comma; the shorthand's characters
// and Cyrillic letters included.
const std::u32string kLetters =
    U"xyzabcpeEXZ%[];.?_#$@~{}=<>'\"\\:`абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВЖЁЯ";
const char32_t kBinary[] = {U'+', U'-', U'*', U'/', U'^', U'&', U'|'};

// Random trees of the shapes the parser makes: number leaves are never
// negative (a minus is a node), and function names are runs of operand
// characters or digits.
class RandomTrees {
 public:
  explicit RandomTrees(std::uint64_t seed) : gen_(seed) {}

  Operand* Tree(int depth) {
    const int pick = Below(depth <= 0 ? 2 : 10);
    if (pick == 0) return NewNumber(Number());
    if (pick == 1) return NewLetter(kLetters[Below(kLetters.size())]);
    if (pick <= 3) return new UnOperator(Tree(depth - 1), FunctionName());
    Operand* left = Tree(depth - 1);
    return new BinOperator(left, Tree(depth - 1), kBinary[Below(std::size(kBinary))]);
  }

  // A tree `levels` deep: each level a small tree beside the deeper part,
  // on either side, or a function over it.
  Operand* Deep(int levels) {
    Operand* tree = Tree(1);
    for (int i = 0; i < levels; ++i) {
      if (Below(4) == 0) {
        tree = new UnOperator(tree, FunctionName());
        continue;
      }
      const char32_t op = kBinary[Below(std::size(kBinary))];
      tree = Below(2) ? new BinOperator(tree, Tree(1), op) : new BinOperator(Tree(1), tree, op);
    }
    return tree;
  }

 private:
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(gen_() % n); }

  // Every biased exponent in turn (subnormals, zero and infinity
  // included) with a random fraction, or a short decimal, whose reading
  // a directed rounding mode would change.
  double Number() {
    if (Below(4) == 0) {
      const std::string decimal = std::to_string(Below(1000000)) + "e-" + std::to_string(Below(30));
      return std::strtod(decimal.c_str(), nullptr);  // the tests run it under nearest
    }
    const std::uint64_t exponent = exponent_++ % 2048;
    const std::uint64_t fraction =
        exponent == 2047 || Below(8) == 0 ? 0 : gen_() & ((std::uint64_t{1} << 52) - 1);
    return std::bit_cast<double>(exponent << 52 | fraction);
  }

  std::string FunctionName() {
    if (Below(2)) return BuiltinFunctionNames[Below(BuiltinFunctionCount)];
    static const std::u32string kNameChars = kLetters + U"0123456789";
    std::string name;
    for (std::size_t n = 1 + Below(5); n > 0; --n)
      vx::AppendUtf8(name, kNameChars[Below(kNameChars.size())]);
    return name;
  }

  std::mt19937_64 gen_;
  std::uint64_t exponent_ = 0;
};

// The numbers of a tree in walk order.
std::vector<std::uint64_t> NumberBits(const Operand* tree) {
  std::vector<std::uint64_t> bits;
  std::vector<const Operand*> work{tree};
  while (!work.empty()) {
    const Operand* n = work.back();
    work.pop_back();
    if (!n) continue;
    if (IsNumberLeaf(n)) bits.push_back(std::bit_cast<std::uint64_t>(n->number));
    work.push_back(n->right);
    work.push_back(n->left);
  }
  return bits;
}

class StoredFormulaRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override { savedWord_ = vx::GetControlWord(); }
  void TearDown() override { vx::SetControlWord(savedWord_); }

 private:
  std::uint16_t savedWord_ = 0;
};

TEST_F(StoredFormulaRoundTrip, RandomTreesReadBackExactlyInEveryRoundingMode) {
  RandomTrees random(20240615);
  std::vector<Formula> trees(3000);
  for (std::size_t i = 0; i < trees.size(); ++i)
    trees[i].SetRoot(i % 300 == 0 ? random.Deep(3000) : random.Tree(7));

  for (std::uint8_t mode = 0; mode < 4; ++mode) {
    vx::SetRoundingControl(mode);
    for (const Formula& tree : trees) {
      std::string text = userdefs::StoredFormula(tree);
      const std::string stored = text;
      Formula back;
      try {
        ParseFormula(back, text);
      } catch (const AException& e) {
        FAIL() << e.message << " in " << stored.substr(0, 200);
      }
      ASSERT_TRUE(TreesEqual(tree.root, back.root, true)) << stored.substr(0, 200);
      ASSERT_EQ(NumberBits(back.root), NumberBits(tree.root))
          << "rounding " << int(mode) << ": " << stored.substr(0, 200);
    }
  }
}

}  // namespace
