#include "engine/Program.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Builtins.h"
#include "engine/Evaluate.h"
#include "engine/Messages.h"
#include "engine/Tables.h"
#include "platform/AException.h"
#include "platform/CConv.h"
#include "platform/CheckedComplex.h"
#include "platform/FloatControl.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace vx {
namespace {

enum class Mode : std::uint8_t { Real, Cell, Complex };

enum Operator : std::uint8_t { kAdd, kSub, kMul, kDiv, kPow, kAnd, kOr, kOperatorCount };

// Where the operands of a binary operation are: "acc" is the value in hand,
// "leaf" a value read from its place (a number, constant, parameter or
// variable), "stack" a value computed earlier and kept. The left operand is
// named first.
enum Form : std::uint8_t { kAccLeaf, kLeafAcc, kStackAcc, kAccStack, kLeafLeaf };

enum Code : std::uint8_t {
  kPush,       // the value in hand kept, a leaf taken in hand
  kApply,      // a built-in of the value in hand
  kApplyLeaf,  // the value in hand kept, a built-in of a leaf taken in hand
  kAndJump,    // real '&': when the left operand decides, 0 and a jump past the right one
  kOrJump,     // real '|': the same with 1
  kTruth,      // the right operand of real '&' or '|' as 0 or 1; the kept left one dropped
  kEnter,      // a user function call begins
  kLeave,      // and ends
  kArgument,   // the value in hand kept, the argument of call n taken in hand
  kReturn,     // the end of the argument of call n
  kEnd,
  kBinary,  // kBinary + form * kOperatorCount + operator
};

constexpr std::uint8_t BinaryCode(Form form, Operator op) {
  return static_cast<std::uint8_t>(kBinary + int{form} * kOperatorCount + int{op});
}

// Trees nested deeper than this, and programs longer than this, are left
// to the tree walk.
constexpr int kMaxNesting = 400;
constexpr std::size_t kMaxLength = std::size_t{1} << 18;
constexpr std::size_t kCacheSize = 8;

template <Mode M>
using ValueOf = std::conditional_t<M == Mode::Complex, Complex, double>;

template <class V>
struct Instr {
  std::uint8_t code;
  std::uint8_t fn;  // a built-in's code
  std::int32_t n;   // a jump's length, a call's number
  const V* a;       // leaf operands
  const V* b;
};

// Where a leaf's value is read at the start of each run (numbers of the real
// modes are read from their leaves by the instructions themselves).
struct Source {
  enum Kind : std::uint8_t { Number, Constant, Parameter, Variable, Row, Column } kind;
  std::size_t index;      // constant or parameter index
  const double* number;   // Number
};

// a * b exactly, as the rounded product and its error (Dekker's product;
// exact while no part overflows or underflows, and this file is built
// without contracting products and sums into fused operations).
inline double TwoProduct(double a, double b, double& error) {
  auto split = [](double v, double& high, double& low) {
    const double c = 134217729.0 * v;  // 2^27 + 1
    high = c - (c - v);
    low = v - high;
  };
  const double p = a * b;
  double ah, al, bh, bl;
  split(a, ah, al);
  split(b, bh, bl);
  error = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
  return p;
}

// pow(x, n) for n = 2 and 3 without calling it, where its result is known:
// the library's power function is within 0.54 units in the last place of
// the exact power when rounding to nearest, so when the exact x^n lies
// within 0.45 units of a double t that is no power of two, the call returns
// t; and a result this far inside the range of normal numbers sets no
// error indication. Anything else (another rounding mode, a result near a
// rounding boundary, large or tiny x, NaN) is left to the call.
inline bool KnownPower(double x, double n, double& result) {
#if defined(__SSE2__)
  if (n != 2.0 && n != 3.0) return false;
  if ((_mm_getcsr() & 0x6000u) != 0) return false;
  const double size = std::fabs(x);
  if (!(size >= 0x1p-300 && size <= 0x1p300)) return false;
  double tail;
  double t = TwoProduct(x, x, tail);
  if (n == 3.0) {
    double cubeError;
    const double squareTail = tail;
    t = TwoProduct(t, x, cubeError);
    tail = cubeError + squareTail * x;  // x^3 = t + tail, to far below half a unit
  }
  const auto bits = std::bit_cast<std::uint64_t>(t);
  if ((bits & 0x000FFFFFFFFFFFFFull) == 0) return false;  // a power of two
  const std::uint64_t exponent = (bits >> 52) & 0x7FF;
  const double unit = std::bit_cast<double>((exponent - 52) << 52);
  if (!(std::fabs(tail) <= 0.45 * unit)) return false;
  result = t;
  return true;
#else
  (void)x;
  (void)n;
  (void)result;
  return false;
#endif
}

template <Mode M, int Op>
inline ValueOf<M> Combine(ValueOf<M> l, ValueOf<M> r) {
  if constexpr (M == Mode::Complex) {
    if constexpr (Op == kAdd) return CAdd(l, r);
    else if constexpr (Op == kSub) return CSub(l, r);
    else if constexpr (Op == kMul) return CMul(l, r);
    else if constexpr (Op == kDiv) return CDiv(l, r);
    else if constexpr (Op == kPow) return CPow(l, r);
    else if constexpr (Op == kAnd) return BuiltinAnd(l, r);
    else return BuiltinOr(l, r);
  } else {
    if constexpr (Op == kAdd) return FAdd(l, r);
    else if constexpr (Op == kSub) return FSub(l, r);
    else if constexpr (Op == kMul) return FMul(l, r);
    else if constexpr (Op == kDiv) return FDiv(l, r);
    else if constexpr (Op == kPow) {
      double known;
      if (KnownPower(l, r, known)) return known;
      if constexpr (M == Mode::Cell) {
        return std::pow(l, r);  // no error check in cells
      } else {
        errno = 0;  // only this call's error indication counts
        const double v = std::pow(l, r);
        if (errno == EDOM) throw AException(PowerDomainMessage);
        if (errno == ERANGE) throw AException(PowerRangeMessage);
        return v;
      }
    } else {
      return 0.0;  // the real '&' and '|' are jumps, never translated as operations
    }
  }
}

template <Mode M>
class Translator;

class ProgramBase {
 public:
  virtual ~ProgramBase() = default;
};

template <Mode M>
class Program final : public ProgramBase {
 public:
  using V = ValueOf<M>;

  // True while the lists it reads are as the translation found them; the
  // parameter list may have been replaced or written since, as long as its
  // letters are the same.
  bool Current() {
    if (constantCount_ > ConstantValues->size()) return false;
    if (!readsParameters_) return true;
    const pvec* list = FunctionPageParameters;
    if (list == parameters_ && list && list->Stamp() == parameterStamp_) return true;
    if (!list || list->size() != parameterLetters_.size()) return false;
    for (std::size_t k = 0; k < parameterLetters_.size(); ++k)
      if (std::as_const(*list)[k].letter != parameterLetters_[k]) return false;
    parameters_ = list;
    parameterStamp_ = list->Stamp();
    return true;
  }

  V Run(double x, std::int32_t i, std::int32_t j) {
    const dvec& constants = *ConstantValues;
    const pvec* parameters = FunctionPageParameters;
    for (std::size_t k = 0; k < sources_.size(); ++k) {
      const Source& s = sources_[k];
      V& slot = slots_[k];
      switch (s.kind) {
        case Source::Number: slot = V(*s.number); break;
        case Source::Constant: slot = Read(constants[s.index]); break;
        case Source::Parameter: slot = Read(std::as_const(*parameters)[s.index].value); break;
        case Source::Variable: slot = V(x); break;
        case Source::Row: slot = V(i); break;
        case Source::Column: slot = V(j); break;
      }
    }
    return Execute();
  }

 private:
  template <Mode>
  friend class Translator;

  static V Read(const Paramether& value) {
    if constexpr (M == Mode::Complex)
      return value.ComplexValue();
    else
      return value.RealPart();
  }

  static V Apply(int code, V v) {
    if constexpr (M == Mode::Complex) {
      return ApplyComplexBuiltin(code, v);
    } else {
      // The commonest ones without the table's second dispatch.
      switch (code) {
        case Code(BuiltinFunction::Sin): return std::sin(v);
        case Code(BuiltinFunction::Cos): return std::cos(v);
        case Code(BuiltinFunction::Ln):
          if (v > 0) return std::log(v);
          break;  // the table raises the message
        default: break;
      }
      return ApplyRealBuiltin(code, v);
    }
  }

  V Execute() {
    if (++run_ == 0) {
      // A new round of run numbers: no argument counts as computed.
      for (Memo& m : memo_) m.run = 0;
      run_ = 1;
    }
    const std::uint32_t run = run_;
    const Instr<V>* const code = code_.data();
    const Instr<V>* ip = code;
    V* sp = stack_.data();
    const Instr<V>** rp = returns_.data();
    int depth = 0;  // user function calls under way
    V acc{};
    for (;;) {
      const Instr<V>& in = *ip++;
      switch (in.code) {
        case kPush:
          *sp++ = acc;
          acc = *in.a;
          break;
        case kApply:
          acc = Apply(in.fn, acc);
          break;
        case kApplyLeaf:
          *sp++ = acc;
          acc = Apply(in.fn, *in.a);
          break;
        case kAndJump:
          if constexpr (M != Mode::Complex) {
            if (SaturateToInt32(acc) == 0) {
              acc = 0.0;
              ip += in.n;
            }
          }
          break;
        case kOrJump:
          if constexpr (M != Mode::Complex) {
            if (SaturateToInt32(acc) != 0) {
              acc = 1.0;
              ip += in.n;
            }
          }
          break;
        case kTruth:
          if constexpr (M != Mode::Complex) {
            --sp;
            acc = SaturateToInt32(acc) != 0 ? 1.0 : 0.0;
          }
          break;
        case kEnter:
          if (depth >= MaxUserFunctionDepth) throw AException(FunctionNestingMessage);
          ++depth;
          break;
        case kLeave:
          --depth;
          break;
        case kArgument: {
          const Memo& m = memo_[static_cast<std::size_t>(in.n)];
          if (m.run == run) {
            *sp++ = acc;
            acc = m.value;
          } else {
            // The argument's code keeps the value in hand, as this step would.
            *rp++ = ip;
            ip = code + m.start;
          }
          break;
        }
        case kReturn: {
          Memo& m = memo_[static_cast<std::size_t>(in.n)];
          m.value = acc;
          m.run = run;
          ip = *--rp;
          break;
        }
        case kEnd:
          return acc;
#define VX_OPERATOR(OP)                                                  \
  case BinaryCode(kAccLeaf, OP): acc = Combine<M, OP>(acc, *in.a); break;  \
  case BinaryCode(kLeafAcc, OP): acc = Combine<M, OP>(*in.a, acc); break;  \
  case BinaryCode(kStackAcc, OP): acc = Combine<M, OP>(*--sp, acc); break; \
  case BinaryCode(kAccStack, OP): acc = Combine<M, OP>(acc, *--sp); break; \
  case BinaryCode(kLeafLeaf, OP):                                        \
    *sp++ = acc;                                                         \
    acc = Combine<M, OP>(*in.a, *in.b);                                  \
    break;
          VX_OPERATOR(kAdd)
          VX_OPERATOR(kSub)
          VX_OPERATOR(kMul)
          VX_OPERATOR(kDiv)
          VX_OPERATOR(kPow)
          VX_OPERATOR(kAnd)
          VX_OPERATOR(kOr)
#undef VX_OPERATOR
        default:
          __builtin_unreachable();
      }
    }
  }

  struct Memo {
    std::uint32_t run = 0;  // the run that computed value
    V value{};
    std::size_t start = 0;  // where the argument's code begins
  };

  std::vector<Instr<V>> code_;
  std::vector<Source> sources_;
  std::vector<V> slots_;
  std::vector<V> stack_;
  std::vector<const Instr<V>*> returns_;
  std::vector<Memo> memo_;
  std::uint32_t run_ = 0;
  std::size_t constantCount_ = 0;  // ConstantValues must hold this many
  bool readsParameters_ = false;
  const pvec* parameters_ = nullptr;
  std::uint64_t parameterStamp_ = 0;
  std::vector<char32_t> parameterLetters_;
};

// Translates a tree into a program in the tree walk's order of operations:
// leaves, which can neither fail nor change anything, are read where the
// operation needs them; everything else keeps its place. A user function's
// body is written in place of its call; its argument is written apart and
// run when the body first needs it.
template <Mode M>
class Translator {
 public:
  using V = ValueOf<M>;

  Translator(Program<M>& program, char32_t variable, bool useParameters)
      : p_(program), variable_(variable), useParameters_(useParameters) {}

  bool Translate(const Operand* root) {
    if (!Expr(root, -1)) return false;
    Emit(kEnd);
    // Arguments may hold further calls, whose arguments follow.
    for (std::size_t k = 0; k < pending_.size(); ++k) {
      const Pending pending = pending_[k];
      p_.memo_[static_cast<std::size_t>(pending.call)].start = p_.code_.size();
      if (!Expr(pending.argument, pending.context)) return false;
      Emit(kReturn, 0, pending.call);
    }
    Finish();
    return true;
  }

 private:
  struct Pending {
    const Operand* argument;
    int context;
    int call;
  };
  // A leaf operand: the place of a real number, or a slot.
  struct Leaf {
    const double* number = nullptr;
    int slot = -1;
  };

  void Emit(std::uint8_t code, std::uint8_t fn = 0, std::int32_t n = 0, Leaf a = {}, Leaf b = {}) {
    p_.code_.push_back({code, fn, n, nullptr, nullptr});
    leaves_.push_back({a, b});
    if (code == kPush || code == kApplyLeaf || code == kArgument ||
        (code >= kBinary && (code - kBinary) / kOperatorCount == kLeafLeaf))
      ++producers_;
  }

  // Slots and pointers once the code is complete.
  void Finish() {
    p_.slots_.resize(p_.sources_.size());
    for (std::size_t k = 0; k < p_.code_.size(); ++k) {
      p_.code_[k].a = Place(leaves_[k].first);
      p_.code_[k].b = Place(leaves_[k].second);
    }
    // Every value kept comes from one step that keeps one, so the stack
    // never holds more than those steps and the value in hand at the start.
    p_.stack_.resize(producers_ + 1);
    p_.returns_.resize(p_.memo_.size() + 1);
    if (p_.readsParameters_) {
      p_.parameters_ = FunctionPageParameters;
      p_.parameterStamp_ = FunctionPageParameters->Stamp();
      for (const param& entry : std::as_const(*FunctionPageParameters))
        p_.parameterLetters_.push_back(entry.letter);
    }
  }

  const V* Place(const Leaf& leaf) {
    if (leaf.slot >= 0) return &p_.slots_[static_cast<std::size_t>(leaf.slot)];
    if constexpr (M == Mode::Complex) {
      return nullptr;
    } else {
      return leaf.number;
    }
  }

  int SlotFor(Source::Kind kind, std::size_t index, const double* number = nullptr) {
    for (std::size_t k = 0; k < p_.sources_.size(); ++k) {
      const Source& s = p_.sources_[k];
      if (s.kind == kind && s.index == index && s.number == number) return static_cast<int>(k);
    }
    p_.sources_.push_back({kind, index, number});
    return static_cast<int>(p_.sources_.size()) - 1;
  }

  // The operand of a leaf that is read in place; false for a leaf the
  // translation does not take (the tree walk raises its message).
  bool ResolveLeaf(const Operand* n, Leaf& out) {
    if (n->kind == 1) {
      if constexpr (M == Mode::Complex)
        out.slot = SlotFor(Source::Number, 0, &n->number);
      else
        out.number = &n->number;
      return true;
    }
    if (n->kind != 2) return false;
    const char32_t c = n->letter;
    if constexpr (M == Mode::Cell) {
      if (c == U'i') return out.slot = SlotFor(Source::Row, 0), true;
      if (c == U'j') return out.slot = SlotFor(Source::Column, 0), true;
    }
    const cvec& constants = *ConstantNames;
    const int k = FindConstantByName(constants, static_cast<int>(constants.size()), c);
    if (k >= 0) {
      const auto index = static_cast<std::size_t>(k);
      if (index >= ConstantValues->size()) return false;
      if (index + 1 > p_.constantCount_) p_.constantCount_ = index + 1;
      out.slot = SlotFor(Source::Constant, index);
      return true;
    }
    if (M == Mode::Complex || (M == Mode::Real && useParameters_)) {
      const pvec* list = FunctionPageParameters;
      const int q = list ? FindParameterByName(*list, static_cast<int>(list->size()), c) : -1;
      if (q < 0) return false;
      p_.readsParameters_ = true;
      out.slot = SlotFor(Source::Parameter, static_cast<std::size_t>(q));
      return true;
    }
    if (M == Mode::Real && c == variable_) {
      out.slot = SlotFor(Source::Variable, 0);
      return true;
    }
    return false;
  }

  // True when n is a leaf read in place in the given context (a '%' inside
  // a body is the call's argument, no leaf).
  static bool IsPlainLeaf(const Operand* n, int context) {
    return IsLeaf(n) && !(context >= 0 && n->kind == 2 && n->letter == U'%');
  }

  // Writes the code of a subtree: it keeps the value in hand and leaves the
  // subtree's value in hand.
  bool Expr(const Operand* n, int context) {
    if (nesting_ >= kMaxNesting || p_.code_.size() >= kMaxLength) return false;
    ++nesting_;
    const bool done = ExprAt(n, context);
    --nesting_;
    return done;
  }

  bool ExprAt(const Operand* n, int context) {
    if (IsLeaf(n)) {
      if (!IsPlainLeaf(n, context)) {
        Emit(kArgument, 0, context);
        return true;
      }
      Leaf leaf;
      if (!ResolveLeaf(n, leaf)) return false;
      Emit(kPush, 0, 0, leaf);
      return true;
    }
    if (IsUnary(n)) return Call(n, context);
    if (IsBinary(n)) return Operation(n, context);
    return false;  // no subtree, or a node of no expression class
  }

  bool Call(const Operand* n, int context) {
    const svec& names = *FunctionNames;
    const int index = FindFunctionByName(names, static_cast<int>(names.size()), n->name);
    if (index < 0) return false;
    if (index < BuiltinFunctionCount) {
      const auto fn = static_cast<std::uint8_t>(index);
      if (IsPlainLeaf(n->right, context)) {
        Leaf leaf;
        if (!ResolveLeaf(n->right, leaf)) return false;
        Emit(kApplyLeaf, fn, 0, leaf);
        return true;
      }
      if (!Expr(n->right, context)) return false;
      Emit(kApply, fn);
      return true;
    }
    const fvec& definitions = *DefinitionFormulas;
    if (static_cast<std::size_t>(index) >= definitions.size()) return false;
    const int call = static_cast<int>(p_.memo_.size());
    p_.memo_.emplace_back();
    pending_.push_back({n->right, context, call});
    Emit(kEnter);
    if (!Expr(definitions[static_cast<std::size_t>(index)].root, call)) return false;
    Emit(kLeave);
    return true;
  }

  bool Operation(const Operand* n, int context) {
    Operator op;
    switch (n->letter) {
      case U'+': op = kAdd; break;
      case U'-': op = kSub; break;
      case U'*': op = kMul; break;
      case U'/': op = kDiv; break;
      case U'^': op = kPow; break;
      case U'&': op = kAnd; break;
      case U'|': op = kOr; break;
      default: return false;
    }
    if (M != Mode::Complex && (op == kAnd || op == kOr)) return Logical(n, context, op);
    // The complex evaluator takes every right operand first, the real ones
    // only the exponent.
    const bool rightFirst = M == Mode::Complex || op == kPow;
    const bool leftLeaf = IsPlainLeaf(n->left, context);
    const bool rightLeaf = IsPlainLeaf(n->right, context);
    Leaf l, r;
    if (leftLeaf && !ResolveLeaf(n->left, l)) return false;
    if (rightLeaf && !ResolveLeaf(n->right, r)) return false;
    if (leftLeaf && rightLeaf) {
      Emit(BinaryCode(kLeafLeaf, op), 0, 0, l, r);
    } else if (leftLeaf) {
      if (!Expr(n->right, context)) return false;
      Emit(BinaryCode(kLeafAcc, op), 0, 0, l);
    } else if (rightLeaf) {
      if (!Expr(n->left, context)) return false;
      Emit(BinaryCode(kAccLeaf, op), 0, 0, r);
    } else if (rightFirst) {
      if (!Expr(n->right, context) || !Expr(n->left, context)) return false;
      Emit(BinaryCode(kAccStack, op));
    } else {
      if (!Expr(n->left, context) || !Expr(n->right, context)) return false;
      Emit(BinaryCode(kStackAcc, op));
    }
    return true;
  }

  // Real '&' and '|': the right operand is skipped when the left decides.
  bool Logical(const Operand* n, int context, Operator op) {
    if (!Expr(n->left, context)) return false;
    const std::size_t jump = p_.code_.size();
    Emit(op == kAnd ? kAndJump : kOrJump);
    if (!Expr(n->right, context)) return false;
    Emit(kTruth);
    p_.code_[jump].n = static_cast<std::int32_t>(p_.code_.size() - jump - 1);
    return true;
  }

  Program<M>& p_;
  char32_t variable_;
  bool useParameters_;
  std::vector<Pending> pending_;
  std::vector<std::pair<Leaf, Leaf>> leaves_;
  std::size_t producers_ = 0;
  int nesting_ = 0;
};

// ---------------------------------------------------------------- the cache

struct Key {
  const Operand* root = nullptr;
  Mode mode = Mode::Real;
  char32_t variable = 0;
  bool useParameters = false;
  bool operator==(const Key&) const = default;
};

struct Stamps {
  std::uint64_t tree = 0, functions = 0, definitions = 0, constants = 0;
  bool operator==(const Stamps&) const = default;
};

// The lists the global pointers name (a list put in place of another
// without freeing it changes no count).
struct Places {
  const void* functions = nullptr;
  const void* definitions = nullptr;
  const void* constants = nullptr;
  const void* values = nullptr;
  const void* parameters = nullptr;
  bool operator==(const Places&) const = default;
};

Places ListPlaces() {
  return {FunctionNames, DefinitionFormulas, ConstantNames, ConstantValues, FunctionPageParameters};
}

Stamps CurrentStamps() {
  return {TreeStamp, FunctionNames->Stamp(), DefinitionFormulas->Stamp(), ConstantNames->Stamp()};
}

// A tree seen once, translated at its second evaluation. A failed
// translation is tried again only when the parameter list changed.
struct Entry {
  Key key;
  Stamps stamps;
  // Nothing has changed since the program was last found current while
  // the tree, every list's changes and the parameter list are as here.
  std::uint64_t quietTree = 0, quietLists = 0;
  Places quietPlaces;
  bool tried = false;
  const pvec* parameters = nullptr;
  std::uint64_t parameterStamp = 0;
  std::unique_ptr<ProgramBase> program;
};

struct Cache {
  std::array<Entry, kCacheSize> entries;
  std::size_t next = 0;
  Entry* last = &entries[0];  // the entry used last, looked at first
  std::uint64_t runs = 0;
};

thread_local Cache cache;

bool ListsBuilt() { return FunctionNames && DefinitionFormulas && ConstantNames && ConstantValues; }

template <Mode M>
std::unique_ptr<Program<M>> Translate(const Operand* root, char32_t variable, bool useParameters) {
  auto program = std::make_unique<Program<M>>();
  Translator<M> translator(*program, variable, useParameters);
  if (!translator.Translate(root)) return nullptr;
  return program;
}

// The program to run for this evaluation, or null for the tree walk.
template <Mode M>
Program<M>* Acquire(const Key& key) {
  Cache& c = cache;
  Entry* e = c.last;
  if (e->key == key && e->program && e->quietTree == TreeStamp &&
      e->quietLists == NameListStampCounter && e->quietPlaces == ListPlaces())
    [[likely]] return static_cast<Program<M>*>(e->program.get());
  const Stamps now = CurrentStamps();
  if (!(e->key == key)) {
    e = nullptr;
    for (Entry& candidate : c.entries)
      if (candidate.key == key) e = &candidate;
    if (!e) {
      e = &c.entries[c.next++ % kCacheSize];
      e->key = key;
      e->stamps = Stamps{};
    }
    c.last = e;
  }
  if (e->stamps != now) {
    e->stamps = now;
    e->tried = false;
    e->program.reset();
    return nullptr;  // seen once: the tree walk
  }
  auto* program = static_cast<Program<M>*>(e->program.get());
  if (program && program->Current()) {
    e->quietTree = TreeStamp;
    e->quietLists = NameListStampCounter;
    e->quietPlaces = ListPlaces();
    return program;
  }
  const pvec* parameters = FunctionPageParameters;
  const std::uint64_t parameterStamp = parameters ? parameters->Stamp() : 0;
  if (e->tried && !program && parameters == e->parameters && parameterStamp == e->parameterStamp)
    return nullptr;
  e->tried = true;
  e->parameters = parameters;
  e->parameterStamp = parameterStamp;
  e->program = Translate<M>(key.root, key.variable, key.useParameters);
  e->quietTree = TreeStamp;
  e->quietLists = NameListStampCounter;
  e->quietPlaces = ListPlaces();
  return static_cast<Program<M>*>(e->program.get());
}

}  // namespace

double RunReal(const Operand* root, char32_t variable, double x, bool useParameters) {
  if (root && ListsBuilt()) {
    const Key key{root, Mode::Real, useParameters ? U'\0' : variable, useParameters};
    if (Program<Mode::Real>* program = Acquire<Mode::Real>(key)) {
      ++cache.runs;
      return program->Run(x, 0, 0);
    }
  }
  return WalkReal(root, variable, x, useParameters);
}

double RunCell(const Operand* root, std::int32_t i, std::int32_t j) {
  if (root && ListsBuilt()) {
    if (Program<Mode::Cell>* program = Acquire<Mode::Cell>({root, Mode::Cell, 0, false})) {
      ++cache.runs;
      return program->Run(0.0, i, j);
    }
  }
  return WalkCell(root, i, j);
}

std::complex<double> RunComplex(const Operand* root) {
  if (root && ListsBuilt()) {
    if (Program<Mode::Complex>* program = Acquire<Mode::Complex>({root, Mode::Complex, 0, false})) {
      ++cache.runs;
      return program->Run(0.0, 0, 0);
    }
  }
  return WalkComplex(root);
}

std::uint64_t ProgramRuns() { return cache.runs; }

void ForgetPrograms() {
  for (Entry& e : cache.entries) e = Entry{};
  cache.next = 0;
  cache.last = &cache.entries[0];
}

}  // namespace vx
