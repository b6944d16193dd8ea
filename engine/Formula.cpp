#include "engine/Formula.h"

#include <bit>
#include <cmath>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Globals.h"
#include "engine/Parser.h"
#include "engine/SizeGuard.h"

// ---------------------------------------------------------------- nodes

// ---------------------------------------------------------------- node pool

namespace {

// A free list of fixed-size blocks carved from large slabs. Slabs are kept
// for the life of the process. Sanitizer builds use the plain allocator so
// that use-after-free of nodes is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolNodes = false;
#else
constexpr bool kPoolNodes = true;
#endif

constexpr std::size_t kBlockSize = 80;
constexpr std::size_t kBlocksPerSlab = 16384;

struct FreeBlock {
  FreeBlock* next;
};

struct NodePool {
  FreeBlock* free = nullptr;
  std::vector<void*> slabs;

  void* Take() {
    if (!free) Grow();
    FreeBlock* b = free;
    free = b->next;
    return b;
  }
  void Give(void* p) {
    auto* b = static_cast<FreeBlock*>(p);
    b->next = free;
    free = b;
  }
  void Grow() {
    slabs.reserve(slabs.size() + 1);
    char* slab = static_cast<char*>(::operator new(kBlockSize * kBlocksPerSlab));
    slabs.push_back(slab);
    for (std::size_t i = kBlocksPerSlab; i-- > 0;) Give(slab + i * kBlockSize);
  }
};

NodePool& Pool() {
  static thread_local NodePool* pool = new NodePool;  // never freed: nodes may outlive statics
  return *pool;
}

}  // namespace

void* Operand::operator new(std::size_t size) {
  if (kPoolNodes && size <= kBlockSize) return Pool().Take();
  return ::operator new(size);
}

void Operand::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (kPoolNodes && size <= kBlockSize)
    Pool().Give(p);
  else
    ::operator delete(p);
}

// ---------------------------------------------------------------- nodes

Operand::Operand() {
  TreeBuild::NodeMade();
  vx::TreeChanged();
}

Operand::Operand(std::uint8_t kind_, const std::string&, double number_, char32_t letter_)
    : kind(kind_) {
  if (kind_ == 0)
    throw AException("Попытка сконструировать дерево с недопустимым аргументом");
  if (kind_ == 1) number = number_;
  if (kind_ == 2) letter = letter_;
  TreeBuild::NodeMade();  // last: a node refused here is never freed
  vx::TreeChanged();
}

Operand::Operand(Operand* left_, Operand* right_, std::uint8_t kind_, const std::string& name_,
                 double number_, char32_t letter_)
    : kind(kind_), left(left_), right(right_) {
  if (kind_ == 0) name = name_;
  if (kind_ == 1) number = number_;
  if (kind_ == 2) letter = letter_;
  TreeBuild::NodeMade();
  vx::TreeChanged();
}

namespace {

// Frees a tree in O(1) extra space: a node with a left child is rotated so
// that the child moves up; a node without one is freed and its right child
// follows. No node is ever freed while it still has children, so no
// destructor recurses.
void FreeChain(Operand* n) {
  while (n) {
    if (n->left) {
      Operand* l = n->left;
      n->left = l->right;
      l->right = n;
      n = l;
    } else {
      Operand* r = n->right;
      n->right = nullptr;
      delete n;
      n = r;
    }
  }
}

// Frees a tree visiting each node once, parent before children, with a
// small stack on the call stack; a subtree that finds the stack full is
// freed by rotation instead. Sums, products and chains keep the stack at a
// few entries, so nearly every node is freed on its first and only visit.
void FreeTree(Operand* root) {
  constexpr std::size_t kSlots = 256;
  Operand* pending[kSlots];
  std::size_t count = 0;
  if (root) pending[count++] = root;
  while (count) {
    Operand* n = pending[--count];
    Operand* const children[2] = {n->left, n->right};
    n->left = n->right = nullptr;
    delete n;
    // The right child goes on top: in a left-deep sum that is the small
    // term, freed before the walk goes on down the spine.
    for (Operand* child : children) {
      if (!child) continue;
      if (count < kSlots)
        pending[count++] = child;
      else
        FreeChain(child);
    }
  }
}

}  // namespace

Operand::~Operand() {
  TreeBuild::NodeFreed();
  vx::TreeChanged();
  Operand* l = left;
  Operand* r = right;
  left = right = nullptr;
  FreeTree(l);
  FreeTree(r);
}

UnOperator::UnOperator(Operand* argument, const std::string& name_)
    : Operand(nullptr, argument, 0, name_, 0, 0) {
  nodeClass = Class::Unary;
}

UnOperator::UnOperator(Operand* left_, Operand* right_, char32_t letter_)
    : Operand(left_, right_, 2, std::string(), 0, letter_) {}

BinOperator::BinOperator(Operand* left_, Operand* right_, char32_t letter_)
    : UnOperator(left_, right_, letter_) {
  nodeClass = Class::Binary;
}

Bracket::Bracket(bool open) : Operand(2, std::string(), 0, open ? U'(' : U')'), isOpen(open) {
  nodeClass = Class::Bracket;
  priority = 0;
}

Operand* NewNumber(double value) { return new Operand(1, std::string(), value, 0); }
Operand* NewLetter(char32_t letter) { return new Operand(2, std::string(), 0, letter); }

void DestroyTree(Operand* tree) { FreeTree(tree); }

// ---------------------------------------------------------------- tree utilities

namespace {

// Copies one node without its children; null for a class that is no node.
Operand* CloneNode(const Operand* n) {
  switch (n->nodeClass) {
    case Operand::Class::Leaf:
      if (n->kind != 1 && n->kind != 2) return nullptr;
      return new Operand(n->kind, std::string(), n->number, n->letter);
    case Operand::Class::Unary:
      return new UnOperator(nullptr, n->name);
    case Operand::Class::Binary: {
      auto* b = new BinOperator(nullptr, nullptr, n->letter);
      b->kind = n->kind;
      if (n->kind == 0) b->name = n->name;
      if (n->kind == 1) b->number = n->number;
      return b;
    }
    default:
      return nullptr;
  }
}

// Copies a tree iteratively; with a non-null argument every '%' leaf becomes
// its own copy of the argument. Nodes are linked into the result as they are
// made, so a failure frees exactly what was built.
Operand* CopyTree(const Operand* tree, const Operand* argument, bool substitute) {
  if (!tree) return nullptr;
  Operand* result = nullptr;
  std::vector<std::pair<const Operand*, Operand**>> work;
  try {
    work.emplace_back(tree, &result);
    while (!work.empty()) {
      auto [src, slot] = work.back();
      work.pop_back();
      if (substitute && src->nodeClass == Operand::Class::Leaf && src->kind == 2 &&
          src->letter == U'%') {
        *slot = CopyTree(argument, nullptr, false);
        continue;
      }
      Operand* copy = CloneNode(src);
      *slot = copy;
      if (!copy) continue;
      if (src->nodeClass == Operand::Class::Binary) {
        if (src->right) work.emplace_back(src->right, &copy->right);
        if (src->left) work.emplace_back(src->left, &copy->left);
      } else if (src->nodeClass == Operand::Class::Unary) {
        if (src->right) work.emplace_back(src->right, &copy->right);
      }
    }
  } catch (const AException&) {
    DestroyTree(result);
    throw;
  } catch (const std::exception&) {
    DestroyTree(result);
    throw std::exception();
  }
  return result;
}

}  // namespace

Operand* CloneTree(const Operand* tree) { return CopyTree(tree, nullptr, false); }

Operand* SubstituteArgument(const Operand* tree, const Operand* argument) {
  return CopyTree(tree, argument, true);
}

bool TreesEqual(const Operand* a, const Operand* b, bool identicalNumbersEqual) {
  std::vector<std::pair<const Operand*, const Operand*>> work;
  work.emplace_back(a, b);
  while (!work.empty()) {
    auto [x, y] = work.back();
    work.pop_back();
    if (x == y) continue;
    if (!x || !y) return false;
    if (x->kind != y->kind) return false;
    switch (x->kind) {
      case 0:
        if (x->name != y->name) return false;
        break;
      case 1:
        if (identicalNumbersEqual &&
            std::bit_cast<std::uint64_t>(x->number) == std::bit_cast<std::uint64_t>(y->number))
          break;
        if (!(std::fabs(x->number - y->number) <= ZeroTolerance)) return false;
        break;
      case 2:
        if (x->letter != y->letter) return false;
        break;
      default:
        break;
    }
    work.emplace_back(x->right, y->right);
    work.emplace_back(x->left, y->left);
  }
  return true;
}

void MakeFunctionBody(Formula& formula) {
  if (!formula.root) return;
  char32_t variable = 0;
  std::vector<Operand*> work{formula.root};
  while (!work.empty()) {
    Operand* n = work.back();
    work.pop_back();
    switch (n->nodeClass) {
      case Operand::Class::Binary:
        if (n->right) work.push_back(n->right);
        if (n->left) work.push_back(n->left);
        break;
      case Operand::Class::Unary:
        if (n->right) work.push_back(n->right);
        break;
      case Operand::Class::Leaf:
        if (n->kind == 2) {
          if (variable == 0)
            variable = n->letter;
          else if (n->letter != variable)
            throw AException(
                "Выражение имеет несколько параметров. Данная операция не осуществима");
          n->letter = U'%';
          vx::TreeChanged();
        }
        break;
      default:
        break;
    }
  }
}

// ---------------------------------------------------------------- Formula

Formula::Formula(const char* text) {
  std::string t(text ? text : "");
  ParseFormula(*this, t);
}

Formula::Formula(const Formula& other) : root(CloneTree(other.root)) {}

Formula::Formula(Formula&& other) noexcept : root(other.root) { other.root = nullptr; }

Formula& Formula::operator=(const Formula& other) {
  if (this == &other) return *this;
  // Clone first: a failure leaves this formula as it was.
  Operand* copy = CloneTree(other.root);
  DestroyTree(root);
  root = copy;
  return *this;
}

Formula& Formula::operator=(Formula&& other) noexcept {
  if (this != &other) {
    DestroyTree(root);
    root = other.root;
    other.root = nullptr;
  }
  return *this;
}

Formula& Formula::operator=(double value) {
  Operand* leaf = NewNumber(value);
  DestroyTree(root);
  root = leaf;
  return *this;
}

Formula::~Formula() {
  while (!operands.Empty()) DestroyTree(operands.Pop());
  while (!operators.Empty()) DestroyTree(operators.Pop());
  DestroyTree(root);
}

void Formula::SetRoot(Operand* tree) {
  if (tree == root) return;
  DestroyTree(root);
  root = tree;
}

Operand* Formula::ReleaseRoot() {
  Operand* r = root;
  root = nullptr;
  return r;
}

namespace {

using TreePtr = std::unique_ptr<Operand>;

Formula MakeBinary(const Operand* a, const Operand* b, char32_t op) {
  TreePtr left(CloneTree(a));
  TreePtr right(CloneTree(b));
  Formula result;
  result.root = new BinOperator(left.get(), right.get(), op);
  left.release();
  right.release();
  return result;
}

Formula MakeUnary(const Operand* a, const char* name) {
  TreePtr arg(CloneTree(a));
  Formula result;
  result.root = new UnOperator(arg.get(), name);
  arg.release();
  return result;
}

// this = this op other, without copying this tree.
void Accumulate(Formula& f, const Formula& other, char32_t op) {
  TreePtr right(CloneTree(other.root));
  f.root = new BinOperator(f.root, right.get(), op);
  right.release();
}

}  // namespace

Formula Formula::operator+(const Formula& o) const { return MakeBinary(root, o.root, U'+'); }
Formula Formula::operator-(const Formula& o) const { return MakeBinary(root, o.root, U'-'); }
Formula Formula::operator*(const Formula& o) const { return MakeBinary(root, o.root, U'*'); }
Formula Formula::operator/(const Formula& o) const { return MakeBinary(root, o.root, U'/'); }
Formula Formula::operator^(const Formula& o) const { return MakeBinary(root, o.root, U'^'); }
Formula Formula::operator-() const { return MakeUnary(root, "-"); }

Formula& Formula::operator+=(const Formula& o) {
  Accumulate(*this, o, U'+');
  return *this;
}

Formula& Formula::operator*=(const Formula& o) {
  Accumulate(*this, o, U'*');
  return *this;
}

Formula BuiltinPow(Formula base, Formula exponent) {
  return MakeBinary(base.root, exponent.root, U'^');
}

#define VX_FORMULA_BUILDER(Fn, text) \
  Formula Fn(Formula x) { return MakeUnary(x.root, text); }
VX_FORMULA_BUILDER(BuiltinLn, "ln")
VX_FORMULA_BUILDER(BuiltinSin, "sin")
VX_FORMULA_BUILDER(BuiltinCos, "cos")
VX_FORMULA_BUILDER(BuiltinTg, "tg")
VX_FORMULA_BUILDER(BuiltinArcsin, "arcsin")
VX_FORMULA_BUILDER(BuiltinArccos, "arccos")
VX_FORMULA_BUILDER(BuiltinArctg, "arctg")
VX_FORMULA_BUILDER(BuiltinNot, "!")
VX_FORMULA_BUILDER(BuiltinErf, "erf")
VX_FORMULA_BUILDER(BuiltinCh, "ch")
VX_FORMULA_BUILDER(BuiltinSh, "sh")
VX_FORMULA_BUILDER(BuiltinTh, "th")
VX_FORMULA_BUILDER(BuiltinArsh, "arsh")
VX_FORMULA_BUILDER(BuiltinArch, "arch")
VX_FORMULA_BUILDER(BuiltinArth, "arth")
VX_FORMULA_BUILDER(BuiltinArcth, "arcth")
VX_FORMULA_BUILDER(BuiltinArsech, "arsech")
VX_FORMULA_BUILDER(BuiltinArcsch, "arcsch")
VX_FORMULA_BUILDER(BuiltinAbs, "abs")
VX_FORMULA_BUILDER(BuiltinSign, "sign")
VX_FORMULA_BUILDER(BuiltinFract, "fract")
VX_FORMULA_BUILDER(BuiltinRe, "re")
VX_FORMULA_BUILDER(BuiltinIm, "im")
VX_FORMULA_BUILDER(BuiltinArg, "arg")
VX_FORMULA_BUILDER(BuiltinRound, "round")
VX_FORMULA_BUILDER(BuiltinInt, "int")
#undef VX_FORMULA_BUILDER
