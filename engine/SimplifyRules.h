#pragma once
// Inside of the simplifier (engine/Simplify.cpp, engine/SimplifyFunctions.cpp).
//
// Every rule of both passes looks at the node it is given, picks its result
// and describes that result as a small template: new numbers, letters and
// operator nodes over "slots", each slot being the pass applied to one part
// of the node. A machine with explicit stacks then computes the slots (the
// right operand before the left at every level of the template, as the
// rules require) and assembles the template, so the depth of a tree costs
// heap memory, never stack.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Formula.h"
#include "engine/Globals.h"

namespace vx::simplify {

// One node of a result template.
struct TNode {
  enum Kind : std::uint8_t { kSlot, kCopy, kNumber, kLetter, kBinary, kUnary };
  Kind kind = kNumber;
  std::int8_t slot = -1;   // kSlot: the order in which it is computed
  std::int8_t left = -1;   // kBinary: template index of the left operand
  std::int8_t right = -1;  // kBinary, kUnary: of the right operand or argument
  char32_t letter = 0;     // kBinary: operator; kLetter: the letter
  union {
    double number = 0;          // kNumber
    const Operand* part;        // kSlot, kCopy: the part of the node
    const std::string* name;    // kUnary
  };
};

// Appends the nodes of one template to the machine's arena; the functions
// return indexes relative to the template's start. Operands are made
// before the node that takes them, so the last node made is the root.
// A template never uses a part twice except as two slots of the same part,
// and never uses a part together with a part inside it.
class Template {
 public:
  explicit Template(std::vector<TNode>& arena) : arena_(arena), base_(arena.size()) {}
  int Slot(const Operand* part) {  // the pass applied to part
    TNode& n = Add(TNode::kSlot);
    n.part = part;
    return Last();
  }
  int Copy(const Operand* part) {  // a copy of part, without the pass
    TNode& n = Add(TNode::kCopy);
    n.part = part;
    return Last();
  }
  int Number(double value) {
    Add(TNode::kNumber).number = value;
    return Last();
  }
  int Letter(char32_t letter) {
    Add(TNode::kLetter).letter = letter;
    return Last();
  }
  int Bin(int left, char32_t op, int right) {
    TNode& n = Add(TNode::kBinary);
    n.letter = op;
    n.left = static_cast<std::int8_t>(left);
    n.right = static_cast<std::int8_t>(right);
    return Last();
  }
  int Un(const std::string& name, int argument) {  // name must outlive the template
    TNode& n = Add(TNode::kUnary);
    n.name = &name;
    n.right = static_cast<std::int8_t>(argument);
    return Last();
  }

 private:
  TNode& Add(TNode::Kind kind) {
    arena_.emplace_back();
    arena_.back().kind = kind;
    return arena_.back();
  }
  int Last() const { return static_cast<int>(arena_.size() - base_ - 1); }
  std::vector<TNode>& arena_;
  std::size_t base_;
};

// What a rule gives: a finished tree at once, or a template (its root index).
struct Outcome {
  bool ready = false;
  Operand* tree = nullptr;
  int root = -1;
};
inline Outcome Now(Operand* tree) { return Outcome{true, tree, -1}; }
inline Outcome Later(int root) { return Outcome{false, nullptr, root}; }

// Conditions on the operands as they are given (null allowed).
inline bool IsNumber(const Operand* u) { return u && u->kind == 1; }
inline bool Near(const Operand* u, double v) {
  return IsNumber(u) && std::fabs(u->number - v) < ZeroTolerance;
}
inline bool IsNamedNode(const Operand* u) { return u && u->kind == 0; }
inline bool IsNamed(const Operand* u, const char* name) { return IsNamedNode(u) && u->name == name; }
inline bool IsUnaryMinus(const Operand* u) { return IsNamed(u, "-"); }
// A one-character leaf with the letter (no operator node carries a letter
// such as 'p' or 'e').
inline bool IsLetter(const Operand* u, char32_t c) { return u && u->kind == 2 && u->letter == c; }
// An operator node with that operator.
inline bool IsOperator(const Operand* u, char32_t op) {
  return u && u->kind == 2 && u->letter == op;
}

extern const std::string kMinusName;
extern const std::string kLnName;
extern const std::string kSinName;
extern const std::string kCosName;
extern const std::string kTgName;
extern const std::string kCtgName;

// The rules. AlgebraicRule takes any node; the function-identity rules take
// the node as the algebraic pass left it: a UnOperator for FunctionCallRule,
// a BinOperator for OperatorRule. The parts a template names lie at most two
// levels below the node.
Outcome AlgebraicRule(Template& t, const Operand* node);
Outcome FunctionCallRule(Template& t, const Operand* node);
Outcome OperatorRule(Template& t, const Operand* node);

// Runs one pass over a tree without recursion. A machine of the function
// pass owns one of the algebraic pass, which it runs on every node before
// the node's own rules. The stacks are kept between runs.
class Machine {
 public:
  explicit Machine(bool functions);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // A new tree; the given one is not changed. On failure everything built
  // is freed and the exception passes on.
  Operand* Run(const Operand* root);
  // The same for a tree the machine takes over: its nodes are reused for
  // the result or freed, also on failure.
  Operand* RunOwned(Operand* root);

 private:
  struct Frame {
    Operand* node = nullptr;      // the node the template was made for, when owned
    std::uint32_t tplBase = 0;    // the template's first node in tpl_
    std::uint32_t slotBase = 0;   // its first slot in slots_
    std::int8_t root = -1;
    std::uint8_t slots = 0;
    std::uint8_t next = 0;        // the slot computed next
  };
  struct SlotEntry {
    Operand* part = nullptr;
    Operand** holder = nullptr;   // the link to an owned part, which is cut
                                  // when the part is rewritten (null: copied)
    Operand* result = nullptr;
  };

  Operand* Execute(Operand* root, bool owned);
  // Applies the rules to node (owned or not): true with result set when the
  // result is finished at once, false when a frame was pushed.
  bool Begin(Operand* node, bool owned, Operand*& result);
  // Pushes a frame for the template that starts at tplBase; the frame takes
  // node over.
  void Push(std::unique_ptr<Operand>& node, std::size_t tplBase, int root);
  void NumberSlots(Frame& f, int index);
  // Assembles the top frame's template and pops the frame.
  Operand* Finish();
  std::unique_ptr<Operand> Build(Frame& f, int index);
  void Clear() noexcept;

  bool functions_;
  std::unique_ptr<Machine> algebraic_;
  std::vector<Frame> frames_;
  std::vector<TNode> tpl_;
  std::vector<SlotEntry> slots_;
};

}  // namespace vx::simplify
