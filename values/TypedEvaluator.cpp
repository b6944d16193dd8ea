/*
 * Computes the value of an expression tree for one element type, as a scalar or a matrix.
 * CalculateMatrixFormula refuses an empty formula and calls EvaluateNode, which checks the
 * engine's global lists and runs a fresh Evaluator on the root. The evaluator's loop advances the
 * frame on top of its stack until one value is left, which is the result. Arithmetic on scalars
 * goes through Element<T> and on matrices through Matrix<T>, so one walk serves the four element
 * types. The global lists must be built beforehand and stay unchanged during a run, since frames
 * point into the definitions' trees.
 */
#include "values/TypedEvaluator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/Builtins.h"
#include "engine/Evaluate.h"
#include "engine/Globals.h"
#include "engine/Messages.h"
#include "engine/Tables.h"
#include "platform/AException.h"
#include "platform/CConv.h"
#include "platform/CheckedComplex.h"
#include "platform/FloatControl.h"
#include "platform/IntOps.h"
#include "platform/Random.h"
#include "platform/Utf8.h"

using vx::Complex;

namespace {

const char* const kNumericOfMatrix = "Попытка вычислить численную фукнкцию для не-числа";
const char* const kMatrixOfScalar = "Попытка вычислить матричную фукнкцию для не-матрицы";
const char* const kLogicalAnd = "Логическая операция & неприменима к матрицам";
const char* const kLogicalOr = "Логическая операция | неприменима к матрицам";
const char* const kMatrixPower = "Степень матрицы не определена";
const char* const kRndOfMatrix =
    "Невозможно вызвать функцию rnd() для матрицы. Воспользуйтесь соответствующей функцией "
    "определения";
const char* const kRndOfFormula = "Функция rnd() не определена для функциональных матриц";

// Needed for formula elements alone, where arcctg is written out as a difference of this number
// and arctg.
constexpr double kHalfPi = 1.5707963267948966;
// Makes the fractional part of a real rnd a multiple of 0.001, from 0 to 0.999.
constexpr int kRndDivisor = 1000;

// Run once per EvaluateNode, so that the evaluator can dereference the five lists without testing
// them again.
void RequireLists() {
  if (!FunctionNames || !DefinitionFormulas || !ConstantNames || !ConstantValues ||
      !MatrixFunctionNames)
    throw std::logic_error(ListsNotBuiltMessage);
}

// ---- formula trees, built over the operands' own trees (no copies) ----

Formula Number(double v) {
  Formula f;
  f = v;
  return f;
}

Formula Letter(char32_t c) {
  Formula f;
  f.root = NewLetter(c);
  return f;
}

// a op b; the new node takes both trees over.
Formula Bin(char32_t op, Formula a, Formula b) {
  // The roots are cleared after the node exists: from then on each subtree has one owner, and if
  // the allocation throws, a and b still hold their trees.
  Operand* node = new BinOperator(a.root, b.root, op);
  a.root = nullptr;
  b.root = nullptr;
  Formula f;
  f.root = node;
  return f;
}

// f(a) for a built-in f; the new node takes the tree over.
Formula Un(BuiltinFunction f, Formula a) {
  // The code indexes the name table unchecked, so f must be a valid built-in code. The node keeps
  // the name, which a later evaluation looks up again.
  Operand* node = new UnOperator(a.root, BuiltinFunctionNames[Code(f)]);
  a.root = nullptr;
  Formula result;
  result.root = node;
  return result;
}

// 1 / f(a).
Formula Reciprocal(BuiltinFunction f, Formula a) {
  // ctg of x becomes 1/tg(x). Nothing is divided here, so a zero denominator shows when the
  // resulting tree is evaluated.
  Formula call = Un(f, std::move(a));
  return Bin(U'/', Number(1.0), std::move(call));
}

// ---- the element types ----
//
// FromNumber: a number leaf or a real constant; FromCount: rows and cols;
// Builtin: every built-in but rnd; the binary operators on two
// scalars, l the left and r the right operand. The operands may be moved
// from: they are destroyed right after.

template <class T>
struct Element;

template <>
struct Element<double> {
  static double FromNumber(double v) { return v; }
  static double FromCount(int n) { return n; }
  // No domain checks from ln to csch: the platform's functions decide, and
  // the reciprocals are checked divisions.
  static double Builtin(BuiltinFunction f, double x) {
    using enum BuiltinFunction;
    switch (f) {
      case Minus: return -x;
      case Ln: return std::log(x);
      case Sin: return std::sin(x);
      case Cos: return std::cos(x);
      case Tg: return std::tan(x);
      case Ctg: return vx::FDiv(1.0, std::tan(x));
      case Arcsin: return std::asin(x);
      case Arccos: return std::acos(x);
      case Arctg: return std::atan(x);
      // Taken from the engine rather than computed as pi/2 - atan(x), which loses digits for large
      // x: at x = 1e10 the two terms agree in about ten digits and cancel.
      case Arcctg: return BuiltinArcctg(x);
      case Sec: return vx::FDiv(1.0, std::cos(x));
      case Csc: return vx::FDiv(1.0, std::sin(x));
      case Ch: return std::cosh(x);
      case Sh: return std::sinh(x);
      case Th: return std::tanh(x);
      case Cth: return vx::FDiv(1.0, std::tanh(x));
      case Sech: return vx::FDiv(1.0, std::cosh(x));
      case Csch: return vx::FDiv(1.0, std::sinh(x));
      // The rest as the engine computes them.
      case Arsh:
      case Arch:
      case Arth:
      case Arcth:
      case Arsech:
      case Arcsch:
      case Not:
      case Abs:
      case Sign:
      case Fract:
      case Round:
      case Int:
      case Erf:
      case Re:
      case Im:
      case Arg:
        return vx::ApplyRealBuiltin(Code(f), x);
      // Rnd lands here too if it is ever passed in; StepCall draws it through RandomParameter
      // before reaching Builtin.
      default: throw std::invalid_argument(BadFunctionCodeMessage);
    }
  }
  static double Plus(double l, double r) { return vx::FAdd(r, l); }
  static double Minus(double l, double r) { return vx::FSub(l, r); }
  static double Times(double l, double r) { return vx::FMul(r, l); }
  static double Divide(double l, double r) { return vx::FDiv(l, r); }
  static double Power(double l, double r) { return std::pow(l, r); }
};

template <>
struct Element<int> {
  // The conversion happens at the leaf, before any arithmetic: over integers 2.7*2 is 2*2 = 4, not
  // 5. Values outside the int range are clamped to its ends.
  static int FromNumber(double v) { return vx::SaturateToInt32(v); }
  static int FromCount(int n) { return n; }
  static int Builtin(BuiltinFunction f, int n) {
    using enum BuiltinFunction;
    switch (f) {
      case Minus: return vx::WrapNeg(n);
      case Ln: return BuiltinLn(n);
      case Sin: return BuiltinSin(n);
      case Cos: return BuiltinCos(n);
      case Tg: return BuiltinTg(n);
      case Ctg: return BuiltinCtg(n);
      case Arcsin: return BuiltinArcsin(n);
      case Arccos: return BuiltinArccos(n);
      case Arctg: return BuiltinArctg(n);
      case Arcctg: return BuiltinArcctg(n);
      case Sec: return BuiltinSec(n);
      case Csc: return BuiltinCsc(n);
      case Ch: return BuiltinCh(n);
      case Sh: return BuiltinSh(n);
      case Th: return BuiltinTh(n);
      case Cth: return BuiltinCth(n);
      case Sech: return BuiltinSech(n);
      case Csch: return BuiltinCsch(n);
      case Arsh: return BuiltinArsh(n);
      case Arch: return BuiltinArch(n);
      case Arth: return BuiltinArth(n);
      case Arcth: return BuiltinArcth(n);
      case Arsech: return BuiltinArsech(n);
      case Arcsch: return BuiltinArcsch(n);
      case Not: return BuiltinNot(n);
      case Abs: return BuiltinAbs(n);
      case Sign: return BuiltinSign(n);
      case Fract: return BuiltinFract(n);
      case Round: return BuiltinRound(n);
      case Int: return BuiltinInt(n);
      case Erf: return BuiltinErf(n);
      case Re: return BuiltinRe(n);
      case Im: return BuiltinIm(n);
      case Arg: return BuiltinArg(n);
      default: throw std::invalid_argument(BadFunctionCodeMessage);
    }
  }
  static int Plus(int l, int r) { return vx::WrapAdd(r, l); }
  static int Minus(int l, int r) { return vx::WrapSub(l, r); }
  static int Times(int l, int r) { return vx::WrapMul(r, l); }
  static int Divide(int l, int r) { return vx::CheckedDiv(l, r); }
  static int Power(int l, int r) { return IntPower(l, r); }
};

template <>
struct Element<Complex> {
  static Complex FromNumber(double v) { return {v, 0.0}; }
  static Complex FromCount(int n) { return {static_cast<double>(n), 0.0}; }
  // The complex column, which agrees with this evaluator for every code
  // but rnd (handled by the caller).
  static Complex Builtin(BuiltinFunction f, Complex z) {
    return vx::ApplyComplexBuiltin(Code(f), z);
  }
  static Complex Plus(Complex l, Complex r) { return vx::CAdd(r, l); }
  static Complex Minus(Complex l, Complex r) { return vx::CSub(l, r); }
  static Complex Times(Complex l, Complex r) { return vx::CMul(r, l); }
  static Complex Divide(Complex l, Complex r) { return vx::CDiv(l, r); }
  static Complex Power(Complex l, Complex r) { return vx::CPow(l, r); }
};

template <>
struct Element<Formula> {
  static Formula FromNumber(double v) { return Number(v); }
  static Formula FromCount(int n) { return Number(n); }
  // x is taken by reference and emptied by the move; StepCall assigns the returned tree back to
  // the same scalar.
  static Formula Builtin(BuiltinFunction f, Formula& x) {
    using enum BuiltinFunction;
    switch (f) {
      case Ctg: return Reciprocal(Tg, std::move(x));
      case Arcctg: {
        Formula arctg = Un(Arctg, std::move(x));
        // arcctg(x) becomes 1.5707963267948966 - arctg(x).
        return Bin(U'-', Number(kHalfPi), std::move(arctg));
      }
      case Sec: return Reciprocal(Cos, std::move(x));
      case Csc: return Reciprocal(Sin, std::move(x));
      case Cth: return Reciprocal(Th, std::move(x));
      case Sech: return Reciprocal(Ch, std::move(x));
      case Csch: return Reciprocal(Sh, std::move(x));
      default:
        // The range is tested before Un, which uses the code as an index into the name table.
        if (Code(f) < 0 || Code(f) >= BuiltinFunctionCount)
          throw std::invalid_argument(BadFunctionCodeMessage);
        return Un(f, std::move(x));
    }
  }
  // '+' and '*' put the right operand's formula on the left.
  static Formula Plus(Formula& l, Formula& r) { return Bin(U'+', std::move(r), std::move(l)); }
  // Difference, quotient and power keep the written order, because swapping their operands would
  // change the value.
  static Formula Minus(Formula& l, Formula& r) { return Bin(U'-', std::move(l), std::move(r)); }
  static Formula Times(Formula& l, Formula& r) { return Bin(U'*', std::move(r), std::move(l)); }
  static Formula Divide(Formula& l, Formula& r) { return Bin(U'/', std::move(l), std::move(r)); }
  static Formula Power(Formula& l, Formula& r) { return Bin(U'^', std::move(l), std::move(r)); }
};

}  // namespace

template <>
double ConstantToScalar<double>(Complex c) {
  return c.real();
}

template <>
int ConstantToScalar<int>(Complex c) {
  return vx::SaturateToInt32(c.real());
}

template <>
Complex ConstantToScalar<Complex>(Complex c) {
  return c;
}

// re + im*I, built even when im is 0.
template <>
Formula ConstantToScalar<Formula>(Complex c) {
  Formula product = Bin(U'*', Number(c.imag()), Letter(U'I'));
  return Bin(U'+', Number(c.real()), std::move(product));
}

namespace {

// ---- rnd ----

// (draw mod d)/d plus a draw below |trunc(v)|, from the generator as it
// stands.
double RealDraw(double v, int d) {
  // Example with v = 3.5, d = 1000 and draws 2137 and 8: 2137 mod 1000 gives f = 0.137, v
  // truncates to 3, 8 mod 3 gives k = 2, and the result is 2.137. The divisor d must not be 0.
  const double f = static_cast<double>(vx::CheckedMod(vx::CRand31(), d)) / d;
  const std::int32_t n = vx::SaturateToInt32(v);
  // The test for 0 avoids a remainder by zero and skips the second draw. For |v| < 1, zero
  // included, the result is therefore the fraction alone, not 0.
  const std::int32_t k = n == 0 ? 0 : vx::CheckedMod(vx::CRand31(), n);
  return k + f;
}

double RandomScalar(double v, int d) {
  // Two calls that read the same clock value start from the same seed and repeat the same draws.
  vx::CRandSeedFromClock();
  return RealDraw(v, d);
}

// An integer has no fractional part, so the divisor is ignored and one draw is enough; 0 gives 0
// without a remainder by zero.
int RandomScalar(int v, int) {
  vx::CRandSeedFromClock();
  return v == 0 ? 0 : vx::CheckedMod(vx::CRand31(), v);
}

Complex RandomScalar(Complex z, int d) {
  // Seeded once for both parts, so that the real part continues the sequence; seeding again in
  // between could repeat the imaginary part's draws.
  vx::CRandSeedFromClock();
  // Imaginary part first; a part below the tolerance (a negative one
  // included) is 0.
  const double im = z.imag() >= ComparisonTolerance ? RealDraw(z.imag(), d) : 0.0;
  // A part that is skipped consumes no draw, so with a zero imaginary part the real part gets the
  // first numbers. For z = -2 + 3i the real part is 0, whereas the real overload does draw for -2.
  const double re = z.real() >= ComparisonTolerance ? RealDraw(z.real(), d) : 0.0;
  return {re, im};
}

// The overload must exist because RandomParameter is instantiated for Formula as well.
Formula RandomScalar(const Formula&, int) { throw AException(kRndOfFormula); }

// ---- the evaluator ----

template <class T>
MParamether<T> ScalarValue(T&& scalar) {
  // T is deduced from the argument, so pass a temporary: with a named variable T would become a
  // reference type.
  return MParamether<T>(std::move(scalar));
}

template <class T>
MParamether<T> MatrixResult(Matrix<T>&& m) {
  MParamether<T> v;
  v.SetMatrix(new Matrix<T>(std::move(m)));
  return v;
}

// Walks the tree with explicit stacks: frames of the inner nodes waiting
// for their operands, and the values computed so far. A user function's
// argument value stays on its own stack while the body runs, and every '%'
// of the body reads it.
template <class T>
class Evaluator {
 public:
  using Value = MParamether<T>;
  using List = std::vector<MParam<T>>;
  using Ops = Element<T>;

  explicit Evaluator(const List& parameters) : parameters_(parameters) {}

  // Trace of 7-2*3: '-' waits and starts its right side, '*' waits, 3 and then 2 are pushed and
  // combined to 6, then 7 is pushed and combined to 1. A root that is a leaf skips the loop. An
  // exception abandons the whole evaluator, so the steps need not unwind the stacks on failure.
  Value Run(const Operand* root) {
    Descend(root);
    while (!frames_.empty()) {
      if (frames_.back().binary)
        StepBinary();
      else
        StepCall();
    }
    return std::move(values_.back());
  }

 private:
  // Says how StepCall finishes a call. Binary frames carry Builtin as a filler that is never read.
  enum class Call : std::uint8_t { Builtin, User, MatrixFunction };

  struct Frame {
    const Operand* node;
    int code;  // built-in or user function index, or matrix function index
    // For a binary node, the number of operands started, 0 to 2. For a call: 0 name not resolved
    // yet, 1 argument computed, 2 body computed.
    std::uint8_t stage;
    bool binary;
    Call call;
  };

  // Pushes exactly one entry, a value for a leaf or a frame for an inner node, and never recurses.
  // The push may move the stack's storage, so references into frames_ or values_ must not be used
  // after this call.
  void Descend(const Operand* node) {
    if (IsLeaf(node))
      values_.push_back(Leaf(node));
    else if (IsUnary(node))
      frames_.push_back({node, 0, 0, false, Call::Builtin});
    else if (IsBinary(node))
      frames_.push_back({node, 0, 0, true, Call::Builtin});
    else
      // A missing subtree (an empty formula) or a node of no expression class.
      throw std::invalid_argument(NoExpressionMessage);
  }

  Value Leaf(const Operand* node) {
    if (node->kind == 1) return ScalarValue(Ops::FromNumber(node->number));
    if (node->kind != 2) throw std::invalid_argument(NoExpressionMessage);
    // Letters are looked up among the constants before the parameters, so a constant hides a
    // parameter of the same letter. Outside a user function's body '%' goes through the same two
    // lookups.
    const char32_t c = node->letter;
    // Inside a user function's body '%' is its argument.
    if (c == U'%' && !arguments_.empty()) return arguments_.back();
    const cvec& constants = *ConstantNames;
    const int k = FindConstantByName(constants, static_cast<int>(constants.size()), c);
    if (k >= 0) {
      const Paramether& constant = std::as_const(*ConstantValues).at(static_cast<std::size_t>(k));
      // The kind decides the shape over formulas: a complex constant 2 becomes 2 + 0*I, a real one
      // the single number 2.
      if (constant.Kind() == Paramether::Complex)
        return ScalarValue(ConstantToScalar<T>(constant.ComplexValue()));
      return ScalarValue(Ops::FromNumber(constant.RealPart()));
    }
    const int p = FindParameterByName(parameters_, static_cast<int>(parameters_.size()), c);
    if (p < 0) throw AException(UnknownLetterMessage + vx::CodePointToUtf8(c));
    const Value& entry = parameters_[static_cast<std::size_t>(p)].value;
    // Checked when the letter is read, so undefined entries that the expression does not use do no
    // harm.
    if (entry.IsUndefined())
      throw AException("Параметр " + vx::CodePointToUtf8(c) + " не определён");
    // Returned as a copy, since later steps overwrite and move from the values on the stack while
    // the caller's list has to stay intact.
    return entry;
  }

  // A function call, unary minus or "!".
  void StepCall() {
    // Runs twice for a built-in or matrix function and three times for a user function, advancing
    // the stage each time; between the runs the loop works off the frames pushed above this one.
    Frame& frame = frames_.back();
    const Operand* node = frame.node;
    if (frame.stage == 0) {
      const svec& names = *FunctionNames;
      // Built-ins occupy the first BuiltinFunctionCount places of the list and user functions
      // follow. A name found here wins over a matrix function of the same name.
      const int index = FindFunctionByName(names, static_cast<int>(names.size()), node->name);
      if (index >= BuiltinFunctionCount) {
        // Counted when the name is resolved, before the argument is evaluated, so f(f(f(x)))
        // reaches depth 3 just as nesting through bodies does. This also stops a function that
        // calls itself, which would otherwise grow the stacks without end.
        if (userDepth_ >= MaxUserFunctionDepth) throw AException(FunctionNestingMessage);
        ++userDepth_;
        frame.call = Call::User;
      } else if (index >= 0) {
        frame.call = Call::Builtin;
      } else {
        // The count of matrix functions is fixed.
        const int m = FindFunctionByName(*MatrixFunctionNames, BuiltinMatrixFunctionCount,
                                         node->name);
        if (m < 0) throw AException(UnknownFunctionMessage + node->name);
        frame.call = Call::MatrixFunction;
        frame.code = m;
      }
      if (frame.call != Call::MatrixFunction) frame.code = index;
      // Code and stage are stored before Descend, because frame may dangle after it.
      frame.stage = 1;
      Descend(node->right);  // may reallocate frames_
      return;
    }
    if (frame.stage == 1) {
      // The argument's subtree has left one value on top; the result replaces it in place, so the
      // count of values stays right.
      Value& argument = values_.back();
      if (frame.call == Call::MatrixFunction) {
        if (!argument.IsMatrix()) throw AException(kMatrixOfScalar);
        // Built apart from argument, which still owns the matrix being read.
        Value result = MatrixFunction(frame.code, *argument.matrix);
        argument = std::move(result);
        frames_.pop_back();
        return;
      }
      if (!argument.IsScalar()) throw AException(kNumericOfMatrix);
      if (frame.call == Call::Builtin) {
        const auto f = static_cast<BuiltinFunction>(frame.code);
        // Takes the whole value rather than the bare scalar, because RandomParameter does its own
        // seeding and returns a finished value.
        if (f == BuiltinFunction::Rnd) {
          Value result = RandomParameter<T>(argument, kRndDivisor);
          argument = std::move(result);
        } else {
          *argument.value = Ops::Builtin(f, *argument.value);
        }
        frames_.pop_back();
        return;
      }
      // A user function: its body, with the argument's value for '%'.
      arguments_.push_back(std::move(argument));
      // The argument is moved over only now, when it is complete. In a body that calls g(%), that
      // '%' was therefore read from the enclosing function's argument, and from here on '%' means
      // g's own.
      values_.pop_back();
      frame.stage = 2;
      // The definitions share the index of the names list. The body is walked in place, not
      // copied.
      const Formula& body = std::as_const(*DefinitionFormulas).at(static_cast<std::size_t>(frame.code));
      Descend(body.root);
      return;
    }
    // The body's value is the call's value.
    arguments_.pop_back();
    // Released together with the argument, so calls that follow one another, as in f(1)+f(2), do
    // not add up towards the limit.
    --userDepth_;
    frames_.pop_back();
  }

  // The right operand first, then the left one.
  void StepBinary() {
    // Runs three times: start the right operand, start the left one, combine. With this order a
    // failure in the right operand is the one reported when both would fail.
    Frame& frame = frames_.back();
    const Operand* node = frame.node;
    if (frame.stage < 2) {
      // Advanced before Descend, for the same reason as in StepCall.
      ++frame.stage;
      Descend(frame.stage == 1 ? node->right : node->left);
      return;
    }
    const char32_t op = node->letter;
    // The operator has been copied out, so the frame can go before Combine.
    frames_.pop_back();
    // The left operand was computed last and so lies on top, with the right one beneath it.
    Value left = std::move(values_.back());
    values_.pop_back();
    Value& slot = values_.back();  // the right operand; receives the result
    // Combine may move the formulas out of both operands, so the result is kept apart until it
    // replaces the right one.
    Value result = Combine(op, left, slot);
    slot = std::move(result);
  }

  // The code is a position in MatrixFunctionNames, in the order cols, det, diag, rows, inv, trans,
  // triangle. Counts and the determinant come back as scalars, so they can take part in scalar
  // arithmetic again.
  static Value MatrixFunction(int code, const Matrix<T>& m) {
    switch (code) {
      case 0: return ScalarValue(Ops::FromCount(m.cols));
      case 1: return ScalarValue(m.Determinant());
      case 2: return MatrixResult(m.Eliminate(ComparisonTolerance, false));
      case 3: return ScalarValue(Ops::FromCount(m.rows));
      case 4: return MatrixResult(m.Inverse(ComparisonTolerance));
      case 5: return MatrixResult(m.Transpose());
      // Position 6; StepCall's search is limited to BuiltinMatrixFunctionCount names, so no higher
      // code arrives.
      default: return MatrixResult(m.Eliminate(ComparisonTolerance, true));
    }
  }

  // l op r by the kinds of the two values; a scalar never becomes a matrix.
  static Value Combine(char32_t op, Value& l, Value& r) {
    // Refused for scalars too, since the kinds are not looked at yet. Both operands have been
    // evaluated by now, so an error inside them is reported first.
    if (op == U'&') throw AException(kLogicalAnd);
    if (op == U'|') throw AException(kLogicalOr);
    const bool lm = l.IsMatrix();
    const bool rm = r.IsMatrix();
    if (op == U'^') {
      // One matrix on either side is enough to refuse, so a scalar raised to a matrix fails as
      // well.
      if (lm || rm) throw AException(kMatrixPower);
      return ScalarValue(Ops::Power(*l.value, *r.value));
    }
    switch (op) {
      case U'+':
        if (lm && rm) return MatrixResult(*r.matrix + *l.matrix);
        if (lm) return MatrixResult(*l.matrix + *r.value);
        if (rm) return MatrixResult(*r.matrix + *l.value);
        return ScalarValue(Ops::Plus(*l.value, *r.value));
      case U'-':
        if (lm && rm) return MatrixResult(*l.matrix - *r.matrix);
        if (lm) return MatrixResult(*l.matrix - *r.value);
        // Scalar minus matrix is rewritten: 5 - M is computed as (-M) + 5.
        if (rm) return MatrixResult(-*r.matrix + *l.value);
        return ScalarValue(Ops::Minus(*l.value, *r.value));
      case U'*':
        // Unlike the sum above, the written order is kept, because a matrix product depends on it.
        if (lm && rm) return MatrixResult(*l.matrix * *r.matrix);
        if (lm) return MatrixResult(*l.matrix * *r.value);
        if (rm) return MatrixResult(*r.matrix * *l.value);
        return ScalarValue(Ops::Times(*l.value, *r.value));
      case U'/':
        if (lm && rm) return MatrixResult(*l.matrix / *r.matrix);
        if (lm) return MatrixResult(*l.matrix / *r.value);
        // Scalar over matrix is the inverse times the scalar, so 2/M is computed as M's inverse
        // times 2 and fails whenever Inverse does.
        if (rm) return MatrixResult(r.matrix->Inverse(ComparisonTolerance) * *l.value);
        return ScalarValue(Ops::Divide(*l.value, *r.value));
      default:
        throw std::invalid_argument(BadOperatorMessage);
    }
  }

  // A reference, so the list must outlive the evaluator.
  const List& parameters_;
  std::vector<Frame> frames_;
  // Each finished subtree leaves exactly one value here, on which the steps rely when they take
  // their operands from the top.
  std::vector<Value> values_;
  std::vector<Value> arguments_;  // of the user function bodies being evaluated
  // Can exceed the size of arguments_: a call is counted from the moment its name is resolved, but
  // its argument arrives there once computed.
  int userDepth_ = 0;             // user function calls under way
};

}  // namespace

template <class T>
MParamether<T> EvaluateNode(const Operand* node, const std::vector<MParam<T>>& parameters) {
  RequireLists();
  return Evaluator<T>(parameters).Run(node);
}

template <class T>
MParamether<T>* CalculateMatrixFormula(const Formula& formula,
                                       const std::vector<MParam<T>>& parameters) {
  // Tested before the lists, so an empty formula raises this error even when they are not built.
  if (!formula.root) throw std::invalid_argument(NoExpressionMessage);
  auto result = std::make_unique<MParamether<T>>();
  *result = EvaluateNode(formula.root, parameters);
  // Released after the evaluation has succeeded; if it throws, the unique_ptr frees the result.
  return result.release();
}

template <class T>
int FindParameterByName(const std::vector<MParam<T>>& parameters, int count, char32_t letter) {
  // A count beyond the list is cut to its size; zero or a negative count finds nothing.
  const int n = std::min(count, static_cast<int>(parameters.size()));
  for (int k = 0; k < n; ++k)
    if (parameters[static_cast<std::size_t>(k)].letter == letter) return k;
  return -1;
}

template <class T>
MParamether<T> RandomParameter(const MParamether<T>& value, int divisor) {
  if (!value.IsScalar()) throw AException(kRndOfMatrix);
  // The scalar's type picks the RandomScalar overload, and with it the rule for the draw.
  return ScalarValue(RandomScalar(*value.value, divisor));
}

// The template bodies live in this source file, so other files can link only against the types
// instantiated here. ConstantToScalar is absent because its full specializations above are already
// definitions.
#define VX_INSTANTIATE(T)                                                                    \
  template MParamether<T>* CalculateMatrixFormula<T>(const Formula&,                          \
                                                     const std::vector<MParam<T>>&);          \
  template MParamether<T> EvaluateNode<T>(const Operand*, const std::vector<MParam<T>>&);    \
  template int FindParameterByName<T>(const std::vector<MParam<T>>&, int, char32_t);         \
  template MParamether<T> RandomParameter<T>(const MParamether<T>&, int);

VX_INSTANTIATE(double)
VX_INSTANTIATE(int)
VX_INSTANTIATE(Complex)
VX_INSTANTIATE(Formula)
#undef VX_INSTANTIATE
