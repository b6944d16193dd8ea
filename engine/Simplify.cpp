#include "engine/Simplify.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Globals.h"
#include "engine/SizeGuard.h"
#include "engine/SimplifyRules.h"
#include "platform/AException.h"
#include "platform/FloatControl.h"

namespace vx::simplify {

namespace {

// The link to part within two levels below owner (where the parts of a
// template lie), or null.
Operand** FindHolder(Operand* owner, const Operand* part) {
  if (!owner || !part) return nullptr;
  if (owner->left == part) return &owner->left;
  if (owner->right == part) return &owner->right;
  for (Operand* child : {owner->left, owner->right}) {
    if (!child) continue;
    if (child->left == part) return &child->left;
    if (child->right == part) return &child->right;
  }
  return nullptr;
}

// A copy of a leaf (or of a node of another class, which gives null).
Operand* CopyLeaf(const Operand* n) {
  if (IsLeaf(n)) {
    if (n->kind == 1) return NewNumber(n->number);
    if (n->kind == 2) return NewLetter(n->letter);
  }
  return CloneTree(n);
}

}  // namespace

// ---------------------------------------------------------------- machine

Machine::Machine(bool functions)
    : functions_(functions), algebraic_(functions ? std::make_unique<Machine>(false) : nullptr) {}

Machine::~Machine() { Clear(); }

void Machine::Clear() noexcept {
  for (SlotEntry& s : slots_) DestroyTree(s.result);
  for (Frame& f : frames_) DestroyTree(f.node);
  slots_.clear();
  frames_.clear();
  tpl_.clear();
}

// A tree that is not owned is only read.
Operand* Machine::Run(const Operand* root) { return Execute(const_cast<Operand*>(root), false); }

Operand* Machine::RunOwned(Operand* root) { return Execute(root, true); }

Operand* Machine::Execute(Operand* root, bool owned) {
  Clear();
  try {
    Operand* result = nullptr;
    bool ready = Begin(root, owned, result);
    for (;;) {
      if (!ready) {
        Frame& top = frames_.back();
        if (top.next < top.slots) {
          SlotEntry& s = slots_[top.slotBase + top.next];
          Operand* part = s.part;
          const bool own = s.holder != nullptr;
          if (own) *s.holder = nullptr;  // the part leaves its node; Begin owns it
          ready = Begin(part, own, result);
          continue;
        }
        result = Finish();
      }
      if (frames_.empty()) return result;
      Frame& parent = frames_.back();
      slots_[parent.slotBase + parent.next].result = result;
      ++parent.next;
      ready = false;
    }
  } catch (...) {
    Clear();
    throw;
  }
}

bool Machine::Begin(Operand* node, bool owned, Operand*& result) {
  std::unique_ptr<Operand> own(owned ? node : nullptr);
  for (;;) {
    // The class test of a missing node fails as a type query on null does.
    if (!node) throw std::bad_typeid();
    if (functions_) {
      // The function rules look at the node as the algebraic pass leaves it.
      node = owned ? algebraic_->RunOwned(own.release()) : algebraic_->Run(node);
      own.reset(node);
      owned = true;
      if (!node) throw std::bad_typeid();
    }
    if (!IsUnary(node) && !IsBinary(node)) {
      result = owned && IsLeaf(node) && (node->kind == 1 || node->kind == 2) ? own.release()
                                                                               : CopyLeaf(node);
      return true;
    }
    const std::size_t base = tpl_.size();
    Template t(tpl_);
    const Outcome o = !functions_      ? AlgebraicRule(t, node)
                      : IsUnary(node) ? FunctionCallRule(t, node)
                                      : OperatorRule(t, node);
    if (o.ready) {
      tpl_.resize(base);
      result = o.tree;
      return true;
    }
    const TNode& root = tpl_[base + o.root];
    if (root.kind != TNode::kSlot) {
      Push(own, base, o.root);
      return false;
    }
    // The result is the pass applied to one part: go on with that part.
    Operand* part = const_cast<Operand*>(root.part);
    tpl_.resize(base);
    if (owned) {
      if (Operand** holder = FindHolder(node, part)) {
        *holder = nullptr;
        own.reset(part);
      } else {
        own.reset(part ? CloneTree(part) : nullptr);
      }
      node = own.get();
    } else {
      node = part;
    }
  }
}

void Machine::Push(std::unique_ptr<Operand>& node, std::size_t tplBase, int root) {
  Frame f;
  f.tplBase = static_cast<std::uint32_t>(tplBase);
  f.root = static_cast<std::int8_t>(root);
  f.slotBase = static_cast<std::uint32_t>(slots_.size());
  frames_.push_back(f);
  frames_.back().node = node.release();  // the frame owns it from here on
  NumberSlots(frames_.back(), root);
}

// Numbers the slots in the order they are computed: the right operand of a
// node before its left, at every level of the template. A part of an owned
// node that the template uses once is handed over to its slot.
void Machine::NumberSlots(Frame& f, int index) {
  TNode& n = tpl_[f.tplBase + index];
  switch (n.kind) {
    case TNode::kSlot: {
      SlotEntry s;
      s.part = const_cast<Operand*>(n.part);
      if (f.node) {
        // The algebraic rules never use a part twice.
        bool once = true;
        for (std::size_t i = f.tplBase; functions_ && i < tpl_.size(); ++i) {
          const TNode& other = tpl_[i];
          if (&other != &n && (other.kind == TNode::kSlot || other.kind == TNode::kCopy) &&
              other.part == n.part)
            once = false;
        }
        if (once) s.holder = FindHolder(f.node, n.part);
      }
      n.slot = static_cast<std::int8_t>(f.slots);
      slots_.push_back(s);
      ++f.slots;
      break;
    }
    case TNode::kBinary:
      NumberSlots(f, n.right);
      NumberSlots(f, n.left);
      break;
    case TNode::kUnary:
      NumberSlots(f, n.right);
      break;
    default:
      break;
  }
}

Operand* Machine::Finish() {
  Frame& f = frames_.back();
  const TNode root = tpl_[f.tplBase + f.root];
  Operand* result = nullptr;
  Operand* reuse = f.node;
  if (reuse && ((root.kind == TNode::kBinary && IsBinary(reuse)) ||
                (root.kind == TNode::kUnary && IsUnary(reuse)))) {
    // The owned node becomes the root of the result; what is left of its
    // operands is freed.
    std::unique_ptr<Operand> right = Build(f, root.right);
    std::unique_ptr<Operand> left = root.kind == TNode::kBinary ? Build(f, root.left) : nullptr;
    if (root.kind == TNode::kUnary)
      reuse->name = *root.name;
    else
      reuse->letter = root.letter;
    DestroyTree(reuse->left);
    DestroyTree(reuse->right);
    reuse->left = left.release();
    reuse->right = right.release();
    vx::TreeChanged();
    f.node = nullptr;
    result = reuse;
  } else {
    result = Build(f, f.root).release();
    DestroyTree(f.node);
  }
  const std::uint32_t tplBase = f.tplBase;
  const std::uint32_t slotBase = f.slotBase;
  frames_.pop_back();
  tpl_.resize(tplBase);
  slots_.resize(slotBase);
  return result;
}

std::unique_ptr<Operand> Machine::Build(Frame& f, int index) {
  const TNode n = tpl_[f.tplBase + index];
  switch (n.kind) {
    case TNode::kSlot: {
      SlotEntry& s = slots_[f.slotBase + n.slot];
      Operand* r = s.result;
      s.result = nullptr;
      return std::unique_ptr<Operand>(r);
    }
    case TNode::kCopy:
      return std::unique_ptr<Operand>(CloneTree(n.part));
    case TNode::kNumber:
      return std::unique_ptr<Operand>(NewNumber(n.number));
    case TNode::kLetter:
      return std::unique_ptr<Operand>(NewLetter(n.letter));
    case TNode::kBinary: {
      std::unique_ptr<Operand> right = Build(f, n.right);
      std::unique_ptr<Operand> left = Build(f, n.left);
      auto* node = new BinOperator(left.get(), right.get(), n.letter);
      left.release();
      right.release();
      return std::unique_ptr<Operand>(node);
    }
    case TNode::kUnary: {
      std::unique_ptr<Operand> argument = Build(f, n.right);
      auto* node = new UnOperator(argument.get(), *n.name);
      argument.release();
      return std::unique_ptr<Operand>(node);
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------- names of new nodes

const std::string kMinusName = "-";
const std::string kLnName = "ln";
const std::string kSinName = "sin";
const std::string kCosName = "cos";
const std::string kTgName = "tg";
const std::string kCtgName = "ctg";

// ---------------------------------------------------------------- algebraic pass

namespace {

Outcome Sum(Template& t, const Operand* l, const Operand* r) {
  if (IsNumber(l) && IsNumber(r)) return Now(NewNumber(vx::FAdd(l->number, r->number)));
  if (Near(l, 0)) return Later(t.Slot(r));
  if (Near(r, 0)) return Later(t.Slot(l));
  if (IsNumber(r) && r->number < 0) return Later(t.Bin(t.Slot(l), U'-', t.Number(-r->number)));
  if (IsUnaryMinus(r)) return Later(t.Bin(t.Slot(l), U'-', t.Slot(r->right)));
  return Later(t.Bin(t.Slot(l), U'+', t.Slot(r)));
}

Outcome Difference(Template& t, const Operand* l, const Operand* r) {
  if (IsNumber(l) && IsNumber(r)) return Now(NewNumber(vx::FSub(l->number, r->number)));
  if (Near(l, 0)) return Later(t.Un(kMinusName, t.Slot(r)));
  if (Near(r, 0)) return Later(t.Slot(l));
  if (IsNumber(r) && r->number < 0) return Later(t.Bin(t.Slot(l), U'+', t.Number(-r->number)));
  if (IsUnaryMinus(r)) return Later(t.Bin(t.Slot(l), U'+', t.Slot(r->right)));
  return Later(t.Bin(t.Slot(l), U'-', t.Slot(r)));
}

Outcome Product(Template& t, const Operand* l, const Operand* r) {
  if (IsNumber(l) && IsNumber(r)) return Now(NewNumber(vx::FMul(l->number, r->number)));
  if (Near(l, 0)) return Now(NewNumber(0));
  if (Near(l, 1)) return Later(t.Slot(r));
  if (Near(l, -1)) return Later(t.Un(kMinusName, t.Slot(r)));
  if (Near(r, 0)) return Now(NewNumber(0));
  if (Near(r, 1)) return Later(t.Slot(l));
  if (Near(r, -1)) return Later(t.Un(kMinusName, t.Slot(l)));
  if (IsUnaryMinus(r))
    return Later(t.Un(kMinusName, t.Bin(t.Slot(l), U'*', t.Slot(r->right))));
  if (IsUnaryMinus(l))
    return Later(t.Un(kMinusName, t.Bin(t.Slot(l->right), U'*', t.Slot(r))));
  return Later(t.Bin(t.Slot(l), U'*', t.Slot(r)));
}

Outcome Quotient(Template& t, const Operand* l, const Operand* r) {
  // Two numbers are divided without a look at the divisor.
  if (IsNumber(l) && IsNumber(r)) return Now(NewNumber(vx::FDiv(l->number, r->number)));
  if (Near(l, 0)) return Now(NewNumber(0));
  if (Near(r, 0)) throw AException("Упрощение невозможно. Возникает деление на 0");
  if (Near(r, 1)) return Later(t.Slot(l));
  if (Near(r, -1)) return Later(t.Un(kMinusName, t.Slot(l)));
  if (IsUnaryMinus(r))
    return Later(t.Un(kMinusName, t.Bin(t.Slot(l), U'/', t.Slot(r->right))));
  if (IsUnaryMinus(l))
    return Later(t.Un(kMinusName, t.Bin(t.Slot(l->right), U'/', t.Slot(r))));
  return Later(t.Bin(t.Slot(l), U'/', t.Slot(r)));
}

Outcome Power(Template& t, const Operand* l, const Operand* r) {
  if (IsNumber(l) && IsNumber(r) && PowerFitsDouble(l->number, r->number))
    return Now(NewNumber(std::pow(l->number, r->number)));
  if (Near(l, 0) && !IsNumber(r)) return Now(NewNumber(0));
  if (Near(l, 1)) return Now(NewNumber(1));
  if (Near(r, 0)) return Now(NewNumber(1));
  if (Near(r, 1)) return Later(t.Slot(l));
  if (Near(r, -1)) return Later(t.Bin(t.Number(1), U'/', t.Slot(l)));
  if (IsUnaryMinus(r))
    return Later(t.Bin(t.Number(1), U'/', t.Bin(t.Slot(l), U'^', t.Slot(r->right))));
  return Later(t.Bin(t.Slot(l), U'^', t.Slot(r)));
}

}  // namespace

Outcome AlgebraicRule(Template& t, const Operand* n) {
  if (IsUnary(n)) {
    const Operand* a = n->right;
    if (n->name == kMinusName && IsNumber(a))
      return Now(NewNumber(a->number == 0 ? 0.0 : -a->number));
    return Later(t.Un(n->name, t.Slot(a)));
  }
  if (!IsBinary(n)) return Now(CloneTree(n));
  const Operand* l = n->left;
  const Operand* r = n->right;
  switch (n->letter) {
    case U'+':
      return Sum(t, l, r);
    case U'-':
      return Difference(t, l, r);
    case U'*':
      return Product(t, l, r);
    case U'/':
      return Quotient(t, l, r);
    case U'^':
      return Power(t, l, r);
    default:
      // '&' and '|' have no identities: the node over its simplified operands.
      return Later(t.Bin(t.Slot(l), n->letter, t.Slot(r)));
  }
}

}  // namespace vx::simplify

using vx::simplify::Machine;

// ---------------------------------------------------------------- power guard

bool PowerFitsDouble(double base, double exponent) {
  const double z = ZeroTolerance;
  double b = base;
  double e = exponent;
  if (b < 0) return false;
  if (b < z && e < z) return false;
  // An infinite or undefined base is never folded (the scaling below would
  // not end for an infinite one).
  if (!std::isfinite(b)) return false;
  // 0^e with e > 0 is 0: no reciprocal of the zero is taken.
  if (b == 0) return e > 0;
  if (b < 1) b = vx::FDiv(1.0, b);
  if (!std::isfinite(b)) return false;  // the reciprocal of a subnormal base overflowed
  if (e < 0) {
    const long double tenth = 0.1L;
    while (b > 10) {
      b = static_cast<double>(static_cast<long double>(b) * tenth);
      e = e * 2;
    }
  }
  e = std::fabs(e);
  static constexpr struct {
    double below;
    double limit;
  } kRows[] = {{10, 308}, {100, 154}, {1e3, 77}, {1e4, 38},  {1e5, 19},
               {1e6, 9},  {1e7, 4.8}, {1e8, 2.4}, {1e9, 1.2}};
  for (const auto& row : kRows)
    if (b < row.below) return e < row.limit;
  // Large bases: fold only when the power stays below the largest double.
  return std::pow(b, e) < std::numeric_limits<double>::max();
}

// ---------------------------------------------------------------- passes

namespace {

// One pass, its tree counted by the size guard in force.
Operand* RunPass(Machine& pass, const Operand* tree) {
  TreeBuild build;
  return pass.Run(tree);
}

}  // namespace

Operand* SimplifyAlgebraic(const Operand* tree) {
  Machine m(false);
  return RunPass(m, tree);
}

Operand* SimplifyFunctions(const Operand* tree) {
  Machine m(true);
  return RunPass(m, tree);
}

namespace {

// Equality of successive passes: TreesEqual, except that numbers that are
// identical bit for bit count as equal too, so that infinities, NaN and a
// negative tolerance cannot keep the repetition going.
bool SameTrees(const Operand* a, const Operand* b) { return TreesEqual(a, b, true); }

constexpr int kMaxPasses = 1000;

}  // namespace

Formula* Simplify(const Formula& formula, std::uint8_t mode, std::uint8_t repeat) {
  try {
    Machine pass(mode != 0);
    auto first = std::make_unique<Formula>();
    first->SetRoot(RunPass(pass, formula.root));
    if (repeat) {
      Formula second;
      int passes = 1;
      for (;;) {
        second.SetRoot(RunPass(pass, first->root));
        if (SameTrees(second.root, first->root)) break;  // the older tree
        if (++passes == kMaxPasses) {
          first->SetRoot(second.ReleaseRoot());  // the last tree
          break;
        }
        first->SetRoot(RunPass(pass, second.root));
        if (SameTrees(first->root, second.root)) break;  // the newer tree
        if (++passes == kMaxPasses) break;
      }
    }
    return first.release();
  } catch (const AException& e) {
    throw AException(e);
  } catch (const std::exception&) {
    throw std::exception();
  } catch (...) {
    throw 0;
  }
}
