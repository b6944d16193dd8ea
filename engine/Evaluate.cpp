#include "engine/Evaluate.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <exception>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "engine/Builtins.h"
#include "engine/Globals.h"
#include "engine/Messages.h"
#include "engine/Program.h"
#include "platform/AException.h"
#include "platform/CConv.h"
#include "platform/CheckedComplex.h"
#include "platform/FloatControl.h"
#include "platform/Utf8.h"

using vx::Complex;

namespace {

const char* const kSecondArgument =
    "Функция имет более одного аргумента. Текущая операция невозможна.";

[[noreturn]] void UnknownLetter(char32_t letter) {
  throw AException(UnknownLetterMessage + vx::CodePointToUtf8(letter));
}

void RequireLists() {
  if (!FunctionNames || !DefinitionFormulas || !ConstantNames || !ConstantValues)
    throw std::logic_error(ListsNotBuiltMessage);
}

// A stack that lives on the call stack up to N elements and moves to the
// heap beyond, so that shallow trees evaluate without allocating. T is a
// trivially copyable value.
template <class T, std::size_t N>
class SmallStack {
 public:
  SmallStack() = default;
  SmallStack(const SmallStack&) = delete;
  SmallStack& operator=(const SmallStack&) = delete;

  void Push(const T& value) {
    if (size_ == capacity_) Grow();
    data_[size_++] = value;
  }
  T Pop() { return data_[--size_]; }
  T& Top() { return data_[size_ - 1]; }
  T& operator[](std::size_t k) { return data_[k]; }
  bool Empty() const { return size_ == 0; }
  std::size_t Size() const { return size_; }

 private:
  void Grow() {
    auto bigger = std::make_unique<T[]>(capacity_ * 2);
    std::copy(data_, data_ + size_, bigger.get());
    heap_ = std::move(bigger);
    data_ = heap_.get();
    capacity_ *= 2;
  }

  T local_[N];
  std::unique_ptr<T[]> heap_;
  T* data_ = local_;
  std::size_t size_ = 0;
  std::size_t capacity_ = N;
};

enum class NodeClass : std::uint8_t { None, Leaf, Unary, Binary, Argument };

// The exact class of a node; a null pointer or a bracket is no expression node.
inline NodeClass ClassOf(const Operand* node) {
  if (!node) return NodeClass::None;
  switch (node->nodeClass) {
    case Operand::Class::Leaf: return NodeClass::Leaf;
    case Operand::Class::Unary: return NodeClass::Unary;
    case Operand::Class::Binary: return NodeClass::Binary;
    default: return NodeClass::None;
  }
}

// A '%' leaf: inside a user function's body, the function's argument.
inline bool IsPlaceholder(const Operand* leaf) { return leaf->kind == 2 && leaf->letter == U'%'; }

// One pending step of a walk: an inner node waiting for its operands, with
// its class, or (class Argument) the argument of a user function call
// being evaluated for the first '%' that needs it. stage counts the
// operands already done; code is the built-in's code, or the call's index
// for an argument.
struct Frame {
  const Operand* node;
  int code;
  std::uint8_t stage;
  NodeClass cls;
};

constexpr std::size_t kLocalDepth = 48;

// Nesting below which subtrees are evaluated by plain recursion; deeper
// subtrees go to the iterative walk, so the call stack stays bounded.
constexpr int kRecursionLimit = 200;

// The evaluation shared by the evaluators. The policy gives the value
// type, the leaves, the built-ins and the binary operators:
//   Value Leaf(const Operand*)
//   Value Builtin(int code, Value)
//   bool RightFirst(char32_t op)        - evaluate the right operand first
//   bool ShortCircuit(char32_t op, Value left, Value& result)
//   Value Combine(char32_t op, Value left, Value right)
// Function names are looked up at every call. A user function's body is
// evaluated in place of the call, and each '%' of it stands for the call's
// argument: the argument is evaluated, in the caller's context, when the
// first '%' is reached, and that value serves every later '%' of the same
// call. So values, messages and their order are those of evaluating the
// body with the argument's tree written for each '%', while each call
// costs one evaluation of its argument at most (a body without a '%' that
// is reached leaves its argument alone; an rnd in the argument is drawn
// once per call). Shallow trees take the recursive path, which is the fast
// one; the iterative walk below gives the same results for subtrees of any
// depth.
template <class Policy>
class Evaluator {
 public:
  using Value = typename Policy::Value;

  explicit Evaluator(const Policy& policy) : policy_(policy) {}

  Value Run(const Operand* root) {
    RequireLists();
    return Eval(root, 0);
  }

 private:
  // A user function call under way: the argument's tree, the call whose
  // body holds that tree (-1: none, the expression itself), and the
  // argument's value once a '%' needed it.
  struct Call {
    const Operand* argument;
    int caller;
    bool evaluated;
    Value value;
  };

  // Code of the node's function; fails for an unknown name.
  static int FunctionIndex(const Operand* node) {
    const svec& names = *FunctionNames;
    const int index = FindFunctionByName(names, static_cast<int>(names.size()), node->name);
    if (index < 0) throw AException(UnknownFunctionMessage + node->name);
    return index;
  }

  // Starts the call of user function index at node: its body is evaluated
  // next, with this call's argument for '%'.
  const Operand* Enter(int index, const Operand* node) {
    if (calls_.Size() >= static_cast<std::size_t>(MaxUserFunctionDepth))
      throw AException(FunctionNestingMessage);
    const fvec& definitions = *DefinitionFormulas;
    const Operand* body = definitions.at(static_cast<std::size_t>(index)).root;
    calls_.Push({node->right, current_, false, Value{}});
    current_ = static_cast<int>(calls_.Size()) - 1;
    return body;
  }

  // Ends the call whose body was evaluated last.
  void Leave() {
    current_ = calls_.Top().caller;
    calls_.Pop();
  }

  // The value of a '%' of the current call's body.
  Value Argument(int depth) {
    const int call = current_;
    if (calls_[call].evaluated) return calls_[call].value;
    current_ = calls_[call].caller;
    const Value v = Eval(calls_[call].argument, depth + 1);
    current_ = call;
    calls_[call].value = v;
    calls_[call].evaluated = true;
    return v;
  }

  Value Eval(const Operand* node, int depth) {
    if (depth >= kRecursionLimit) return Walk(node);
    switch (ClassOf(node)) {
      case NodeClass::Leaf:
        if (current_ >= 0 && IsPlaceholder(node)) return Argument(depth);
        return policy_.Leaf(node);
      case NodeClass::Unary: {
        const int index = FunctionIndex(node);
        if (index < BuiltinFunctionCount) return policy_.Builtin(index, Eval(node->right, depth + 1));
        const Operand* body = Enter(index, node);
        const Value v = Eval(body, depth + 1);
        Leave();
        return v;
      }
      case NodeClass::Binary: {
        const char32_t op = node->letter;
        if (policy_.RightFirst(op)) {
          const Value right = Eval(node->right, depth + 1);
          return policy_.Combine(op, Eval(node->left, depth + 1), right);
        }
        const Value left = Eval(node->left, depth + 1);
        Value decided{};
        if (policy_.ShortCircuit(op, left, decided)) return decided;
        return policy_.Combine(op, left, Eval(node->right, depth + 1));
      }
      default:
        // A missing subtree (an empty formula) or a node of no expression class.
        throw std::invalid_argument(NoExpressionMessage);
    }
  }

  // The same evaluation with explicit stacks: frames of steps waiting for
  // their operands, and the values computed so far.
  Value Walk(const Operand* root) {
    SmallStack<Frame, kLocalDepth> frames;
    SmallStack<Value, kLocalDepth> values;
    // Leaves are evaluated as soon as they are reached, and a '%' whose
    // argument is known.
    auto descend = [&](const Operand* child) {
      const NodeClass cls = ClassOf(child);
      if (cls != NodeClass::Leaf)
        frames.Push({child, 0, 0, cls});
      else if (current_ < 0 || !IsPlaceholder(child))
        values.Push(policy_.Leaf(child));
      else if (calls_[current_].evaluated)
        values.Push(calls_[current_].value);
      else
        frames.Push({child, current_, 0, NodeClass::Argument});
    };

    descend(root);
    while (!frames.Empty()) {
      Frame& frame = frames.Top();
      const Operand* node = frame.node;
      if (frame.cls == NodeClass::Unary) {
        if (frame.stage == 0) {
          const int index = FunctionIndex(node);
          if (index < BuiltinFunctionCount) {
            frame.stage = 1;
            frame.code = index;
            descend(node->right);
          } else {
            frame.stage = 2;
            descend(Enter(index, node));
          }
        } else if (frame.stage == 1) {
          const int code = frame.code;
          frames.Pop();
          values.Top() = policy_.Builtin(code, values.Top());
        } else {
          Leave();
          frames.Pop();  // the body's value is the call's value
        }
      } else if (frame.cls == NodeClass::Binary) {
        const char32_t op = node->letter;
        const bool rightFirst = policy_.RightFirst(op);
        if (frame.stage == 0) {
          frame.stage = 1;
          descend(rightFirst ? node->right : node->left);
        } else if (frame.stage == 1) {
          Value decided{};
          if (!rightFirst && policy_.ShortCircuit(op, values.Top(), decided)) {
            frames.Pop();
            values.Top() = decided;
          } else {
            frame.stage = 2;
            descend(rightFirst ? node->left : node->right);
          }
        } else {
          frames.Pop();
          const Value second = values.Pop();
          const Value first = values.Top();
          values.Top() = rightFirst ? policy_.Combine(op, second, first)
                                    : policy_.Combine(op, first, second);
        }
      } else if (frame.cls == NodeClass::Argument) {
        const int call = frame.code;
        if (frame.stage == 0) {
          // The argument is evaluated where the call stands.
          frame.stage = 1;
          current_ = calls_[call].caller;
          descend(calls_[call].argument);
        } else {
          frames.Pop();
          current_ = call;
          calls_[call].value = values.Top();
          calls_[call].evaluated = true;
        }
      } else {
        throw std::invalid_argument(NoExpressionMessage);
      }
    }
    return values.Pop();
  }

  const Policy& policy_;
  SmallStack<Call, 8> calls_;  // the user function calls under way, innermost last
  int current_ = -1;  // the call whose body is being evaluated, or -1
};

template <class Policy>
typename Policy::Value Evaluate(const Operand* root, const Policy& policy) {
  return Evaluator<Policy>(policy).Run(root);
}

// '&' and '|' of the real evaluators: operands are truncated to 32-bit
// integers (saturating), and the right operand is skipped when the left
// one decides.
bool LogicalShortCircuit(char32_t op, double left, double& result) {
  if (op == U'&' && vx::SaturateToInt32(left) == 0) {
    result = 0.0;
    return true;
  }
  if (op == U'|' && vx::SaturateToInt32(left) != 0) {
    result = 1.0;
    return true;
  }
  return false;
}

// The operators of the real evaluators other than '^'.
double CombineReal(char32_t op, double left, double right) {
  switch (op) {
    case U'+': return vx::FAdd(left, right);
    case U'-': return vx::FSub(left, right);
    case U'*': return vx::FMul(left, right);
    case U'/': return vx::FDiv(left, right);
    case U'&':
    case U'|': return vx::SaturateToInt32(right) != 0 ? 1.0 : 0.0;  // left did not decide
    default: throw std::invalid_argument(BadOperatorMessage);
  }
}

double ConstantRealValue(int index) {
  const dvec& values = *ConstantValues;
  return values.at(static_cast<std::size_t>(index)).RealPart();
}

struct RealPolicy {
  using Value = double;
  char32_t variable;
  double x;
  bool useParameters;

  double Leaf(const Operand* node) const {
    if (node->kind == 1) return node->number;
    if (node->kind != 2) throw std::invalid_argument(NoExpressionMessage);
    const char32_t c = node->letter;
    const cvec& constants = *ConstantNames;
    const int k = FindConstantByName(constants, static_cast<int>(constants.size()), c);
    if (k >= 0) return ConstantRealValue(k);
    if (useParameters) {
      const pvec* list = FunctionPageParameters;
      const int p = list ? FindParameterByName(*list, static_cast<int>(list->size()), c) : -1;
      if (p < 0) UnknownLetter(c);
      return (*list)[static_cast<std::size_t>(p)].value.RealPart();
    }
    if (c == variable) return x;
    throw AException(kSecondArgument);
  }
  static double Builtin(int code, double v) { return vx::ApplyRealBuiltin(code, v); }
  static bool RightFirst(char32_t op) { return op == U'^'; }
  static bool ShortCircuit(char32_t op, double left, double& result) {
    return LogicalShortCircuit(op, left, result);
  }
  static double Combine(char32_t op, double left, double right) {
    if (op != U'^') return CombineReal(op, left, right);
    // Only this call's error indication counts.
    errno = 0;
    const double r = std::pow(left, right);
    if (errno == EDOM) throw AException(PowerDomainMessage);
    if (errno == ERANGE) throw AException(PowerRangeMessage);
    return r;
  }
};

struct CellPolicy {
  using Value = double;
  std::int32_t i;
  std::int32_t j;

  double Leaf(const Operand* node) const {
    if (node->kind == 1) return node->number;
    if (node->kind != 2) throw std::invalid_argument(NoExpressionMessage);
    const char32_t c = node->letter;
    if (c == U'i') return i;
    if (c == U'j') return j;
    const cvec& constants = *ConstantNames;
    const int k = FindConstantByName(constants, static_cast<int>(constants.size()), c);
    if (k < 0) UnknownLetter(c);
    return ConstantRealValue(k);
  }
  static double Builtin(int code, double v) { return vx::ApplyRealBuiltin(code, v); }
  static bool RightFirst(char32_t op) { return op == U'^'; }
  static bool ShortCircuit(char32_t op, double left, double& result) {
    return LogicalShortCircuit(op, left, result);
  }
  static double Combine(char32_t op, double left, double right) {
    if (op == U'^') return std::pow(left, right);  // no error check in cells
    return CombineReal(op, left, right);
  }
};

struct ComplexPolicy {
  using Value = Complex;

  static Complex Leaf(const Operand* node) {
    if (node->kind == 1) return {node->number, 0.0};
    if (node->kind != 2) throw std::invalid_argument(NoExpressionMessage);
    const char32_t c = node->letter;
    const cvec& constants = *ConstantNames;
    const int k = FindConstantByName(constants, static_cast<int>(constants.size()), c);
    const dvec& values = *ConstantValues;
    if (k >= 0) return values.at(static_cast<std::size_t>(k)).ComplexValue();
    const pvec* list = FunctionPageParameters;
    const int p = list ? FindParameterByName(*list, static_cast<int>(list->size()), c) : -1;
    if (p < 0) UnknownLetter(c);
    return (*list)[static_cast<std::size_t>(p)].value.ComplexValue();
  }
  static Complex Builtin(int code, Complex v) { return vx::ApplyComplexBuiltin(code, v); }
  // Every operator evaluates its right operand first, and both always.
  static bool RightFirst(char32_t) { return true; }
  static bool ShortCircuit(char32_t, Complex, Complex&) { return false; }
  static Complex Combine(char32_t op, Complex left, Complex right) {
    switch (op) {
      case U'+': return vx::CAdd(left, right);
      case U'-': return vx::CSub(left, right);
      case U'*': return vx::CMul(left, right);
      case U'/': return vx::CDiv(left, right);
      case U'^': return vx::CPow(left, right);
      case U'&': return BuiltinAnd(left, right);
      case U'|': return BuiltinOr(left, right);
      default: throw std::invalid_argument(BadOperatorMessage);
    }
  }
};

}  // namespace

int FindConstantByName(const cvec& list, int count, char32_t letter) {
  const int n = std::min(count, static_cast<int>(list.size()));
  for (int k = 0; k < n; ++k)
    if (list[static_cast<std::size_t>(k)] == letter) return k;
  return -1;
}

int FindParameterByName(const pvec& list, int count, char32_t letter) {
  const int n = std::min(count, static_cast<int>(list.size()));
  for (int k = 0; k < n; ++k)
    if (list[static_cast<std::size_t>(k)].letter == letter) return k;
  return -1;
}

int FindFunctionByName(const svec& list, int count, const std::string& name) {
  const int n = std::min(count, static_cast<int>(list.size()));
  for (int k = 0; k < n; ++k)
    if (list[static_cast<std::size_t>(k)] == name) return k;
  return -1;
}

double EvaluateReal(const Operand* node, char32_t variable, double x, bool useParameters) {
  return vx::RunReal(node, variable, x, useParameters);
}

double Calc(const Formula& formula, char32_t variable, double x, double limit) {
  const double r = EvaluateReal(formula.root, variable, x, false);
  if (std::fabs(r) > limit) return r >= 0 ? limit : -limit;
  return r;
}

double CalcWithParameters(const Formula& formula) {
  return EvaluateReal(formula.root, 0, 0.0, true);
}

char32_t FirstFreeVariable(const Operand* node) {
  if (!ConstantNames) RequireLists();
  const cvec& constants = *ConstantNames;
  SmallStack<const Operand*, kLocalDepth> pending;
  if (node) pending.Push(node);
  // Left-to-right search: a function node looks at its argument, a binary
  // node at its left subtree before its right one.
  while (!pending.Empty()) {
    const Operand* n = pending.Pop();
    if (IsLeaf(n)) {
      if (n->kind == 2 &&
          FindConstantByName(constants, static_cast<int>(constants.size()), n->letter) < 0)
        return n->letter;
    } else if (IsUnary(n)) {
      if (n->right) pending.Push(n->right);
    } else {
      if (n->right) pending.Push(n->right);
      if (n->left) pending.Push(n->left);
    }
  }
  return 0;
}

std::complex<double> EvaluateComplex(const Operand* node) { return vx::RunComplex(node); }

Paramether* CalcComplex(const Formula& formula) {
  if (!formula.root) throw std::invalid_argument(NoExpressionMessage);
  try {
    const Complex z = EvaluateComplex(formula.root);
    if (std::fabs(z.imag()) < ZeroTolerance) return new Paramether(z.real());
    return new Paramether(z);
  } catch (const AException& e) {
    throw AException(e);
  } catch (const std::exception&) {
    throw std::exception();
  }
}

double EvaluateCell(const Operand* node, std::int32_t i, std::int32_t j) {
  return vx::RunCell(node, i, j);
}

double vx::WalkReal(const Operand* root, char32_t variable, double x, bool useParameters) {
  return Evaluate(root, RealPolicy{variable, x, useParameters});
}

double vx::WalkCell(const Operand* root, std::int32_t i, std::int32_t j) {
  return Evaluate(root, CellPolicy{i, j});
}

std::complex<double> vx::WalkComplex(const Operand* root) { return Evaluate(root, ComplexPolicy{}); }
