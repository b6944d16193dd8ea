#pragma once
// Expression trees: the node classes and the Formula that owns a tree.
//
// Nodes are told apart by their exact class (Operand leaf, UnOperator,
// BinOperator, Bracket), never by kind alone; use the helpers IsLeaf,
// IsUnary and IsBinary. Every walk over a tree is iterative where the tree
// may be deep (a sum of a million terms is a million levels deep).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Stack.h"

namespace vx {
// Moves on whenever a node is made or freed, and whenever a tree is changed
// in place other than in a number leaf's value (translated programs read
// numbers from their leaves): code that relinks nodes or rewrites a letter,
// a name or a kind in place calls TreeChanged. A translation of a tree made
// at one stamp is that tree's as long as the stamp stays.
inline std::uint64_t TreeStamp = 0;
inline void TreeChanged() { ++TreeStamp; }
}  // namespace vx

class Operand {
 public:
  // Every node made and freed is counted by the size guard of the tree
  // being built (engine/SizeGuard.h), which may refuse to make it.
  // Leaf: kind 1 keeps number, kind 2 keeps letter; kind 0 is refused.
  Operand(std::uint8_t kind, const std::string& name, double number, char32_t letter);
  // Node: kind 0 keeps name, 1 number, 2 letter; owns both children.
  Operand(Operand* left, Operand* right, std::uint8_t kind, const std::string& name,
          double number, char32_t letter);
  Operand(const Operand&) = delete;
  Operand& operator=(const Operand&) = delete;
  // Frees the whole subtree without recursion.
  virtual ~Operand();

  // The exact class of the node, fixed by its constructor; the fast form of
  // a typeid test that the tree walks use.
  enum class Class : std::uint8_t { Leaf, Unary, Binary, Bracket };

  std::int32_t priority = 0;  // parser only
  std::int32_t pending = 0;   // parser only
  char32_t letter = 0;        // kind 2: a code point
  std::uint8_t kind = 0;      // 0 named node, 1 number, 2 one character
  Class nodeClass = Class::Leaf;
  double number = 0;          // kind 1
  std::string name;           // kind 0: function name, "-" or "!"
  Operand* left = nullptr;
  Operand* right = nullptr;

  // Nodes come from a pool of fixed-size blocks: parsing and freeing large
  // trees would otherwise spend most of their time in the allocator.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

 protected:
  Operand();
};

// A function call or a prefix operator ("-", "!"): argument in right.
class UnOperator : public Operand {
 public:
  UnOperator(Operand* argument, const std::string& name);

 protected:
  UnOperator(Operand* left, Operand* right, char32_t letter);
};

// A binary operator: letter is one of + - * / ^ & |.
class BinOperator : public UnOperator {
 public:
  BinOperator(Operand* left, Operand* right, char32_t letter);
};

// A bracket seen by the lexer; never part of a finished tree.
class Bracket : public Operand {
 public:
  explicit Bracket(bool open);
  bool isOpen;
};

// Exact-class tests (a BinOperator is not "unary" here).
inline bool IsLeaf(const Operand* n) { return n && n->nodeClass == Operand::Class::Leaf; }
inline bool IsUnary(const Operand* n) { return n && n->nodeClass == Operand::Class::Unary; }
inline bool IsBinary(const Operand* n) { return n && n->nodeClass == Operand::Class::Binary; }
inline bool IsNumberLeaf(const Operand* n) { return IsLeaf(n) && n->kind == 1; }
inline bool IsLetterLeaf(const Operand* n) { return IsLeaf(n) && n->kind == 2; }

// Leaf and node makers used by the builders and the engine.
Operand* NewNumber(double value);
Operand* NewLetter(char32_t letter);

class Formula {
 public:
  Formula() = default;
  // Parses the text (no letter substitutions); a syntax error propagates.
  Formula(const char* text);
  Formula(const Formula& other);
  Formula(Formula&& other) noexcept;
  Formula& operator=(const Formula& other);
  Formula& operator=(Formula&& other) noexcept;
  Formula& operator=(double value);
  ~Formula();

  Formula operator+(const Formula& other) const;
  Formula operator-(const Formula& other) const;
  Formula operator*(const Formula& other) const;
  Formula operator/(const Formula& other) const;
  Formula operator^(const Formula& other) const;
  Formula operator-() const;
  Formula& operator+=(const Formula& other);
  Formula& operator*=(const Formula& other);

  // Takes ownership of a tree (replacing and freeing the current one).
  void SetRoot(Operand* tree);
  // Gives up ownership of the tree.
  Operand* ReleaseRoot();

  Stack<Operand*> operands;   // parser only
  Stack<Operand*> operators;  // parser only
  std::int32_t depth = 0;     // parser only
  Operand* root = nullptr;
};

// Tree utilities. All are iterative and clean up on failure.
Operand* CloneTree(const Operand* tree);
// Clone in which every '%' leaf becomes its own copy of argument.
Operand* SubstituteArgument(const Operand* tree, const Operand* argument);
// Structural equality of two trees; numbers equal within ZeroTolerance
// (and, with identicalNumbersEqual, also when identical bit for bit, so that
// infinities and NaN equal themselves).
bool TreesEqual(const Operand* a, const Operand* b, bool identicalNumbersEqual = false);
// Rewrites the single variable of an expression to '%'.
void MakeFunctionBody(Formula& formula);
// Frees a tree without recursion (null allowed).
void DestroyTree(Operand* tree);

// Builders over formula values: each returns a new formula whose root is a
// node over copies of the operands.
Formula BuiltinPow(Formula base, Formula exponent);
Formula BuiltinLn(Formula x);
Formula BuiltinSin(Formula x);
Formula BuiltinCos(Formula x);
Formula BuiltinTg(Formula x);
Formula BuiltinArcsin(Formula x);
Formula BuiltinArccos(Formula x);
Formula BuiltinArctg(Formula x);
Formula BuiltinNot(Formula x);
Formula BuiltinErf(Formula x);
Formula BuiltinCh(Formula x);
Formula BuiltinSh(Formula x);
Formula BuiltinTh(Formula x);
Formula BuiltinArsh(Formula x);
Formula BuiltinArch(Formula x);
Formula BuiltinArth(Formula x);
Formula BuiltinArcth(Formula x);
Formula BuiltinArsech(Formula x);
Formula BuiltinArcsch(Formula x);
Formula BuiltinAbs(Formula x);
Formula BuiltinSign(Formula x);
Formula BuiltinFract(Formula x);
Formula BuiltinRe(Formula x);
Formula BuiltinIm(Formula x);
Formula BuiltinArg(Formula x);
Formula BuiltinRound(Formula x);
Formula BuiltinInt(Formula x);
