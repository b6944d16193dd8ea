#include "engine/Program.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <iterator>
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
#include "platform/TwoDouble.h"

namespace vx {
namespace {

enum class Mode : std::uint8_t { Real, Cell, Complex };

enum Operator : std::uint8_t { kAdd, kSub, kMul, kDiv, kPow, kAnd, kOr, kOperatorCount };

// Where the operands of a binary operation are: "acc" is the value in hand,
// "leaf" a value read from its place (a number, constant, parameter or
// variable), "stack" a value computed earlier and kept. The left operand is
// named first.
enum Form : std::uint8_t { kAccLeaf, kLeafAcc, kStackAcc, kAccStack, kLeafLeaf, kFormCount };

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
  std::int32_t n;  // a jump's length, a call's number
  const V* a;      // leaf operands
  union {
    const V* b;
    V (*fn)(V);  // a built-in
  };
};

// Where a leaf's value is read at the start of each run (numbers of the real
// modes are read from their leaves by the instructions themselves; the
// variable, row and column have slots of their own).
struct Source {
  enum Kind : std::uint8_t { Number, Constant, Parameter, Variable, Row, Column } kind;
  std::size_t index;      // constant or parameter index
  const double* number;   // Number
};

// True when the processor rounds to nearest. Two additions that the
// rounding modes round apart tell it, where a read of the control register
// would wait for every floating-point operation in flight. The mode cannot
// change during a run, so a run asks once.
inline bool RoundsToNearest() {
#if defined(__SSE2__)
  double one = 1.0;
  __asm__ volatile("" : "+x"(one));  // computed at run time, in the mode in force
  const double above = one + 0x1.0000000000001p-53;  // just over half a unit
  const double below = -one - 0x1.0000000000001p-53;
  return above > 1.0 && below < -1.0;  // up keeps -1, down and toward zero keep 1
#else
  return false;  // no known powers: the unit may compute with excess precision
#endif
}

// pow(x, n) for n = 2, 3 and 0.5 without calling it, where its result is
// known. Rounding to nearest, the library's power function errs by less
// than 0.511 units in the last place plus |n ln x| * 1.5 * 2^-15 units (at
// most 0.54 units over the whole range of results). So when the exact x^n
// lies within Reach(|x|) units of a double t that is no power of two, the
// call returns t: 0.45 units serve every base taken here, 0.48 units the
// bases within 2^-16..2^16, where the call errs by less than 0.513 units.
// A result this far inside the range of normal numbers sets no error
// indication. Anything else (a result near a rounding boundary, large or
// tiny x, a negative base of the root, NaN) is left to the call; so is every
// other rounding mode, which the caller rules out.
inline double Reach(double size) { return size >= 0x1p-16 && size <= 0x1p16 ? 0.48 : 0.45; }

// Whether the finite, normal t is ± a power of two.
inline bool PowerOfTwo(double t) { return (std::bit_cast<std::uint64_t>(t) & 0x000FFFFFFFFFFFFFull) == 0; }

// The unit in the last place of the finite, normal t.
inline double UnitInLastPlace(double t) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(t) & 0x7FF0000000000000ull) * 0x1p-52;
}

enum Exponent { kSquare, kCube, kRoot };

template <bool Fused, Exponent E>
[[gnu::always_inline]] inline bool KnownPowerOf(double x, double& result) {
  const double size = std::fabs(x);
  if (!(size >= 0x1p-300 && size <= 0x1p300)) return false;
  double t, tail;
  if constexpr (E == kRoot) {
    // t = sqrt(x) correctly rounded; x - t^2 is exact, and the exact root
    // is t + (x - t^2) / (sqrt(x) + t), where the divisor is 2t to a
    // relative 2^-53.
    if (x < 0) return false;
    t = std::sqrt(x);
    const TwoDouble square = TwoProduct<Fused>(t, t);
    const double residual = (x - square.hi) - square.lo;
    if (PowerOfTwo(t)) return false;
    const double unit = UnitInLastPlace(t);
    // |residual| / (2t) within the reach, with room for the divisor's and
    // this bound's roundings.
    if (!(std::fabs(residual) <= (2 * Reach(size) - 0.0001) * t * unit)) return false;
    result = t;
    return true;
  } else {
    const TwoDouble square = TwoProduct<Fused>(x, x);
    t = square.hi;
    tail = square.lo;
    if constexpr (E == kCube) {
      const TwoDouble cube = TwoProduct<Fused>(t, x);
      t = cube.hi;
      tail = cube.lo + square.lo * x;  // x^3 = t + tail, to far below half a unit
    }
    if (PowerOfTwo(t)) return false;
    const double unit = UnitInLastPlace(t);
    if constexpr (E == kCube) {
      // The rounded cube of the rounded square may be a neighbour of the
      // nearest double (the tail is then within 1.5 units): step to it, in
      // the same binade unless it is a power of two. The new tail is exact.
      // Without a branch: which way it goes is as good as random.
      const double step = std::copysign(unit, tail) * static_cast<double>(std::fabs(tail) > 0.5 * unit);
      t += step;
      tail -= step;
      if (PowerOfTwo(t)) return false;
    }
    if (!(std::fabs(tail) <= Reach(size) * unit)) return false;
    result = t;
    return true;
  }
}

template <bool Fused>
[[gnu::always_inline]] inline bool KnownSmallPower(double x, double n, double& result) {
  if (n == 2.0) return KnownPowerOf<Fused, kSquare>(x, result);
  if (n == 3.0) return KnownPowerOf<Fused, kCube>(x, result);
  if (n == 0.5) return KnownPowerOf<Fused, kRoot>(x, result);
  return false;
}

// What stays the same through one run: the rounding mode and the place of
// this thread's error indication.
struct RunFacts {
  bool nearest;
  bool fused;  // the processor has a fused multiply-add
  int* error;
};

[[noreturn, gnu::cold]] void PowerError(int error) {
  if (error == EDOM) throw AException(PowerDomainMessage);
  throw AException(PowerRangeMessage);
}

// The library's power, its error indication raised as the program's fault
// (cells take its value unchecked).
template <bool Unchecked>
[[gnu::noinline]] double CallPower(double l, double r, const RunFacts& facts) {
  if constexpr (Unchecked) {
    return std::pow(l, r);
  } else {
    *facts.error = 0;  // only this call's error indication counts
    const double v = std::pow(l, r);
    const int error = *facts.error;
    if (error == EDOM || error == ERANGE) [[unlikely]] PowerError(error);
    return v;
  }
}

template <Mode M, int Op>
[[gnu::always_inline]] inline ValueOf<M> Combine(ValueOf<M> l, ValueOf<M> r, const RunFacts& facts) {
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
      // The small exponents are known in place, without a call.
      if (facts.nearest) {
        double known;
        if (facts.fused ? KnownSmallPower<true>(l, r, known) : KnownSmallPower<false>(l, r, known))
          return known;
      }
      return CallPower<M == Mode::Cell>(l, r, facts);
    } else {
      return 0.0;  // the real '&' and '|' are jumps, never translated as operations
    }
  }
}

// The built-ins as functions of one value, so that a program calls each
// directly; the commonest real ones without the table's second dispatch.
template <int C>
double RealBuiltin(double v) {
  using enum BuiltinFunction;
  if constexpr (C == Code(Minus)) return -v;
  else if constexpr (C == Code(Sin)) return std::sin(v);
  else if constexpr (C == Code(Cos)) return std::cos(v);
  else if constexpr (C == Code(Ln)) return v > 0 ? std::log(v) : ApplyRealBuiltin(C, v);  // the table raises the message
  else return ApplyRealBuiltin(C, v);
}

template <int C>
Complex ComplexBuiltin(Complex v) {
  return ApplyComplexBuiltin(C, v);
}

template <Mode M, std::size_t... C>
constexpr auto BuiltinTable(std::index_sequence<C...>) {
  if constexpr (M == Mode::Complex)
    return std::array<Complex (*)(Complex), sizeof...(C)>{&ComplexBuiltin<static_cast<int>(C)>...};
  else
    return std::array<double (*)(double), sizeof...(C)>{&RealBuiltin<static_cast<int>(C)>...};
}

template <Mode M>
constexpr auto kBuiltins = BuiltinTable<M>(std::make_index_sequence<BuiltinFunctionCount>());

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

  // The slots of the variable (real), of the row and column (cells).
  static constexpr std::size_t kOwnSlots = M == Mode::Real ? 1 : M == Mode::Cell ? 2 : 0;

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
    if constexpr (M == Mode::Real) {
      slots_[0] = x;
    } else if constexpr (M == Mode::Cell) {
      slots_[0] = i;
      slots_[1] = j;
    }
    return Execute();
  }

 private:
  template <Mode>
  friend class Translator;

  [[gnu::noinline]] void ReadSources() {
    const dvec& constants = *ConstantValues;
    const pvec* parameters = FunctionPageParameters;
    V* slot = slots_.data() + kOwnSlots;
    for (const Source& s : sources_) {
      switch (s.kind) {
        case Source::Number: *slot = V(*s.number); break;
        case Source::Constant: *slot = Read(constants[s.index]); break;
        case Source::Parameter: *slot = Read(std::as_const(*parameters)[s.index].value); break;
        default: break;  // the variable, row and column are no sources
      }
      ++slot;
    }
  }

  static V Read(const Paramether& value) {
    if constexpr (M == Mode::Complex)
      return value.ComplexValue();
    else
      return value.RealPart();
  }

  // Runs the code: each step jumps straight to the next one's handler.
  V Execute() {
#define VX_FORM_LABELS(F) &&F##Add, &&F##Sub, &&F##Mul, &&F##Div, &&F##Pow, &&F##And, &&F##Or
    static const void* const kLabels[] = {
        &&push,  &&apply, &&applyLeaf, &&andJump, &&orJump, &&truth,
        &&enter, &&leave, &&argument,  &&ret,     &&end,
        VX_FORM_LABELS(AccLeaf), VX_FORM_LABELS(LeafAcc), VX_FORM_LABELS(StackAcc),
        VX_FORM_LABELS(AccStack), VX_FORM_LABELS(LeafLeaf)};
#undef VX_FORM_LABELS
    static_assert(std::size(kLabels) == kBinary + int{kFormCount} * kOperatorCount);

    if (!sources_.empty()) ReadSources();
    if (++run_ == 0) {
      // A new round of run numbers: no argument counts as computed.
      for (Memo& m : memo_) m.run = 0;
      run_ = 1;
    }
    const std::uint32_t run = run_;
    RunFacts facts{false, fused_, error_};
    if constexpr (M != Mode::Complex)
      if (hasPower_) facts.nearest = RoundsToNearest();
    const Instr<V>* const code = code_.data();
    const Instr<V>* ip = code;
    const Instr<V>* in;
    V* sp = stack_.data();
    const Instr<V>** rp = returns_.data();
    int depth = 0;  // user function calls under way
    V acc{};

#define VX_NEXT         \
  in = ip++;            \
  goto* kLabels[in->code]

    VX_NEXT;
  push:
    *sp++ = acc;
    acc = *in->a;
    VX_NEXT;
  apply:
    acc = in->fn(acc);
    VX_NEXT;
  applyLeaf:
    *sp++ = acc;
    acc = in->fn(*in->a);
    VX_NEXT;
  andJump:
    if constexpr (M != Mode::Complex) {
      if (SaturateToInt32(acc) == 0) {
        acc = 0.0;
        ip += in->n;
      }
    }
    VX_NEXT;
  orJump:
    if constexpr (M != Mode::Complex) {
      if (SaturateToInt32(acc) != 0) {
        acc = 1.0;
        ip += in->n;
      }
    }
    VX_NEXT;
  truth:
    if constexpr (M != Mode::Complex) {
      --sp;
      acc = SaturateToInt32(acc) != 0 ? 1.0 : 0.0;
    }
    VX_NEXT;
  enter:
    if (depth >= MaxUserFunctionDepth) throw AException(FunctionNestingMessage);
    ++depth;
    VX_NEXT;
  leave:
    --depth;
    VX_NEXT;
  argument: {
    const Memo& m = memo_[static_cast<std::size_t>(in->n)];
    if (m.run == run) {
      *sp++ = acc;
      acc = m.value;
    } else {
      // The argument's code keeps the value in hand, as this step would.
      *rp++ = ip;
      ip = code + m.start;
    }
    VX_NEXT;
  }
  ret: {
    Memo& m = memo_[static_cast<std::size_t>(in->n)];
    m.value = acc;
    m.run = run;
    ip = *--rp;
    VX_NEXT;
  }
  end:
    return acc;

#define VX_OPERATOR(OP, NAME)                            \
  AccLeaf##NAME:                                         \
    acc = Combine<M, OP>(acc, *in->a, facts);            \
    VX_NEXT;                                             \
  LeafAcc##NAME:                                         \
    acc = Combine<M, OP>(*in->a, acc, facts);            \
    VX_NEXT;                                             \
  StackAcc##NAME:                                        \
    --sp;                                                \
    acc = Combine<M, OP>(*sp, acc, facts);               \
    VX_NEXT;                                             \
  AccStack##NAME:                                        \
    --sp;                                                \
    acc = Combine<M, OP>(acc, *sp, facts);               \
    VX_NEXT;                                             \
  LeafLeaf##NAME:                                        \
    *sp++ = acc;                                         \
    acc = Combine<M, OP>(*in->a, *in->b, facts);         \
    VX_NEXT;
    VX_OPERATOR(kAdd, Add)
    VX_OPERATOR(kSub, Sub)
    VX_OPERATOR(kMul, Mul)
    VX_OPERATOR(kDiv, Div)
    VX_OPERATOR(kPow, Pow)
    VX_OPERATOR(kAnd, And)
    VX_OPERATOR(kOr, Or)
#undef VX_OPERATOR
#undef VX_NEXT
  }

  struct Memo {
    std::uint32_t run = 0;  // the run that computed value
    V value{};
    std::size_t start = 0;  // where the argument's code begins
  };

  std::vector<Instr<V>> code_;
  std::vector<Source> sources_;  // after the own slots
  std::vector<V> slots_;         // the own slots, then one for each source
  std::vector<V> stack_;
  std::vector<const Instr<V>*> returns_;
  std::vector<Memo> memo_;
  std::uint32_t run_ = 0;
  bool hasPower_ = false;
  bool fused_ = HasFusedMultiplyAdd();
  int* error_ = &errno;  // this thread's: a program runs in the thread that made it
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
    Instr<V>& in = p_.code_.emplace_back();
    in.code = code;
    in.n = n;
    if (code == kApply || code == kApplyLeaf) in.fn = kBuiltins<M>[fn];
    leaves_.push_back({a, b});
    if (code == kPush || code == kApplyLeaf || code == kArgument ||
        (code >= kBinary && (code - kBinary) / kOperatorCount == kLeafLeaf))
      ++producers_;
  }

  // Slots and pointers once the code is complete.
  void Finish() {
    p_.slots_.resize(Program<M>::kOwnSlots + p_.sources_.size());
    for (std::size_t k = 0; k < p_.code_.size(); ++k) {
      Instr<V>& in = p_.code_[k];
      in.a = Place(leaves_[k].first);
      if (in.code >= kBinary) in.b = Place(leaves_[k].second);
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
    if (kind == Source::Variable || kind == Source::Row) return 0;
    if (kind == Source::Column) return 1;
    constexpr int own = static_cast<int>(Program<M>::kOwnSlots);
    for (std::size_t k = 0; k < p_.sources_.size(); ++k) {
      const Source& s = p_.sources_[k];
      if (s.kind == kind && s.index == index && s.number == number) return own + static_cast<int>(k);
    }
    p_.sources_.push_back({kind, index, number});
    return own + static_cast<int>(p_.sources_.size()) - 1;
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
    if (op == kPow) p_.hasPower_ = true;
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

// What an evaluation asks for: the tree, and the mode, the variable and
// the use of parameters in one word.
struct Key {
  const Operand* root = nullptr;
  std::uint64_t way = 0;

  constexpr Key() = default;
  constexpr Key(const Operand* tree, Mode mode, char32_t variable, bool useParameters)
      : root(tree),
        way(std::uint64_t{variable} << 16 | std::uint64_t{useParameters} << 8 |
            static_cast<std::uint64_t>(mode)) {}
  char32_t Variable() const { return static_cast<char32_t>(way >> 16); }
  bool UseParameters() const { return ((way >> 8) & 1) != 0; }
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
  bool tried = false;
  const pvec* parameters = nullptr;
  std::uint64_t parameterStamp = 0;
  std::unique_ptr<ProgramBase> program;
};

// The program found current last: it is run again without looking at
// anything else while the tree, every list's changes and the lists' places
// are as here. Plain data, so that a thread reaches it without a guard.
struct Recent {
  Key key;  // a null root: none
  ProgramBase* program = nullptr;
  std::uint64_t tree = 0, lists = 0;
  Places places;
  Stamps stamps;  // the lists' own, when the program was found current
};

constinit thread_local Recent recent{};
constinit thread_local std::uint64_t runs = 0;

struct Cache {
  std::array<Entry, kCacheSize> entries;
  std::size_t next = 0;
  std::size_t last = 0;  // the entry used last, looked at first
  ~Cache() { recent = Recent{}; }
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

template <Mode M>
Program<M>* Remember(const Key& key, Program<M>* program, const Stamps& stamps) {
  if (program) recent = {key, program, TreeStamp, NameListStampCounter, ListPlaces(), stamps};
  return program;
}

// The program to run for this evaluation, or null for the tree walk, when
// it is not the recent one.
template <Mode M>
[[gnu::noinline]] Program<M>* Acquire(Key key) {
  recent = Recent{};
  if (!key.root || !ListsBuilt()) return nullptr;
  Cache& c = cache;
  Entry* e = &c.entries[c.last];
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
    c.last = static_cast<std::size_t>(e - c.entries.data());
  }
  if (e->stamps != now) {
    e->stamps = now;
    e->tried = false;
    e->program.reset();
    return nullptr;  // seen once: the tree walk
  }
  auto* program = static_cast<Program<M>*>(e->program.get());
  if (program && program->Current()) return Remember(key, program, now);
  const pvec* parameters = FunctionPageParameters;
  const std::uint64_t parameterStamp = parameters ? parameters->Stamp() : 0;
  if (e->tried && !program && parameters == e->parameters && parameterStamp == e->parameterStamp)
    return nullptr;
  e->tried = true;
  e->parameters = parameters;
  e->parameterStamp = parameterStamp;
  e->program = Translate<M>(key.root, key.Variable(), key.UseParameters());
  return Remember(key, static_cast<Program<M>*>(e->program.get()), now);
}

// The recent program, when nothing has changed since it was found current.
template <Mode M>
inline Program<M>* Recent(const Key& key) {
  const struct Recent& r = recent;
  if (r.key == key && key.root && r.tree == TreeStamp && r.lists == NameListStampCounter &&
      r.places == ListPlaces())
    return static_cast<Program<M>*>(r.program);
  return nullptr;
}

// The program to run when it is not the recent one unchanged: the recent
// one is still current when the lists it resolved names in kept their
// stamps (only values changed, a parameter written in place, say, or lists
// it does not read); otherwise the cache decides. Null for the tree walk.
template <Mode M>
[[gnu::noinline]] Program<M>* Refind(Key key) {
  struct Recent& r = recent;
  if (r.key == key && key.root && r.tree == TreeStamp && r.places == ListPlaces() &&
      r.stamps == CurrentStamps()) {
    auto* program = static_cast<Program<M>*>(r.program);
    if (program->Current()) {
      r.lists = NameListStampCounter;
      return program;
    }
  }
  return Acquire<M>(key);
}

template <Mode M>
inline Program<M>* Find(const Key& key) {
  if (Program<M>* program = Recent<M>(key)) [[likely]]
    return program;
  return Refind<M>(key);
}

}  // namespace

double RunReal(const Operand* root, char32_t variable, double x, bool useParameters) {
  const Key key(root, Mode::Real, useParameters ? U'\0' : variable, useParameters);
  if (Program<Mode::Real>* program = Find<Mode::Real>(key)) {
    ++runs;
    return program->Run(x, 0, 0);
  }
  return WalkReal(root, variable, x, useParameters);
}

double RunCell(const Operand* root, std::int32_t i, std::int32_t j) {
  if (Program<Mode::Cell>* program = Find<Mode::Cell>(Key(root, Mode::Cell, 0, false))) {
    ++runs;
    return program->Run(0.0, i, j);
  }
  return WalkCell(root, i, j);
}

std::complex<double> RunComplex(const Operand* root) {
  if (Program<Mode::Complex>* program = Find<Mode::Complex>(Key(root, Mode::Complex, 0, false))) {
    ++runs;
    return program->Run(0.0, 0, 0);
  }
  return WalkComplex(root);
}

std::uint64_t ProgramRuns() { return runs; }

bool KnownPower(double x, double n, bool fused, double& result) {
  return fused ? KnownSmallPower<true>(x, n, result) : KnownSmallPower<false>(x, n, result);
}

void ForgetPrograms() {
  recent = {};
  for (Entry& e : cache.entries) e = Entry{};
  cache.next = 0;
  cache.last = 0;
}

}  // namespace vx
