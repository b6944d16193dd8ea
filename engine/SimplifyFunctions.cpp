// The rules of the function-identity pass. Each rule gets the node as the
// algebraic pass left it and builds its result from new nodes and from the
// pass applied to the parts it keeps.
#include <string>

#include "engine/SimplifyRules.h"
#include "platform/AException.h"
#include "platform/FloatControl.h"

namespace vx::simplify {

namespace {

// The parts of a node (null when absent).
const Operand* LeftOf(const Operand* u) { return u ? u->left : nullptr; }
// The right operand, or the argument of a named node.
const Operand* RightOf(const Operand* u) { return u ? u->right : nullptr; }

// The template with the pass applied to the parts.
class Result {
 public:
  // Each helper adds a template node and returns its index, so a rule nests calls to describe its
  // result before anything is simplified. C++ may evaluate the arguments in either order; this
  // does no harm, because Machine::NumberSlots later fixes the order of computation as right
  // before left.
  explicit Result(Template& t) : t_(t) {}
  // Only reserves a slot: the machine runs the pass on p later and Build puts the outcome here. A
  // part named in two F calls gets two slots and is simplified twice.
  int F(const Operand* p) { return t_.Slot(p); }
  // Build clones this part as it stands, without the pass, so whatever can be simplified inside it
  // waits for the next pass.
  int Copy(const Operand* p) { return t_.Copy(p); }
  int N(double v) { return t_.Number(v); }
  int P() { return t_.Letter(U'p'); }
  int Add(int l, int r) { return t_.Bin(l, U'+', r); }
  int Sub(int l, int r) { return t_.Bin(l, U'-', r); }
  int Mul(int l, int r) { return t_.Bin(l, U'*', r); }
  int Div(int l, int r) { return t_.Bin(l, U'/', r); }
  int Pow(int l, int r) { return t_.Bin(l, U'^', r); }
  int Op(int l, char32_t op, int r) { return t_.Bin(l, op, r); }
  // The name is read again when the node is built, after the argument has been simplified, so it
  // must outlive the template: a namespace constant or the name of the node being rewritten.
  int Call(const std::string& name, int argument) { return t_.Un(name, argument); }

 private:
  Template& t_;
};

bool Eq(const Operand* a, const Operand* b) { return TreesEqual(a, b); }

const char kBadCotangent[] = "Упрощение невозможно. Котангенс недопустимой величины";
const char kBadLogarithm[] = "Упрощение невозможно. Логарифмирование недопустимой величины";

// Function and inverse pairs whose composition is the argument itself.
const struct {
  // The outer name comes first: {"arccos", "cos"} turns arccos(cos(x)) into x. The opposite
  // trigonometric direction, cos(arccos(x)), is handled in FunctionCallRule before this table is
  // read.
  const char* function;
  const char* argument;
} kInversePairs[] = {
    {"arccos", "cos"}, {"arcsin", "sin"}, {"arctg", "tg"},    {"arcctg", "ctg"},
    {"ch", "arch"},    {"sh", "arsh"},    {"th", "arth"},     {"cth", "arcth"},
    {"arch", "ch"},    {"arsh", "sh"},    {"arth", "th"},     {"arcth", "cth"},
};

// ---------------------------------------------------------------- operators

Outcome SumRule(Result& r, const Operand* L, const Operand* R) {
  // These are read before the kind of L and R is known, so they may be used only behind a test of
  // the operand they come from.
  const Operand *LL = LeftOf(L), *LR = RightOf(L);
  const Operand *RL = LeftOf(R), *RR = RightOf(R);
  if (Eq(L, R)) return Later(r.Mul(r.N(2), r.F(R)));
  if (IsOperator(R, U'*')) {
    // x + x*3 becomes x*(3+1). The new sum is not folded here, since the algebraic pass ran before
    // this rule; the next pass makes it 4.
    if (Eq(L, RL)) return Later(r.Mul(r.F(L), r.Add(r.F(RR), r.N(1))));
    if (Eq(L, RR)) return Later(r.Mul(r.F(L), r.Add(r.F(RL), r.N(1))));
    if (IsOperator(L, U'*')) {
      if (Eq(LL, RL)) return Later(r.Mul(r.F(LL), r.Add(r.F(LR), r.F(RR))));
      if (Eq(LL, RR)) return Later(r.Mul(r.F(LL), r.Add(r.F(LR), r.F(RL))));
      if (Eq(LR, RL)) return Later(r.Mul(r.F(LR), r.Add(r.F(LL), r.F(RR))));
      if (Eq(LR, RR)) return Later(r.Mul(r.F(LR), r.Add(r.F(LL), r.F(RL))));
    }
  }
  if (IsOperator(R, U'/') && IsOperator(L, U'/') && Eq(LR, RR))
    return Later(r.Mul(r.Div(r.N(1), r.F(LR)), r.Add(r.F(LL), r.F(RL))));
  if (IsOperator(R, U'^') && IsOperator(L, U'^') && Eq(LL, RL) && IsNumber(LR) &&
      IsNumber(RR)) {
    // The smaller power is taken out, so the exponent left inside is not negative: x^5 + x^2 has
    // low 2 and gap 3 and gives x^2*(x^3+1).
    const double a = LR->number, b = RR->number;
    const double high = a < b ? b : a;
    const double low = b < a ? b : a;
    const double gap = vx::FSub(high, low);
    return Later(r.Mul(r.Pow(r.F(LL), r.N(low)), r.Add(r.Pow(r.F(LL), r.N(gap)), r.N(1))));
  }
  // Brings numbers together: 2+(3+x) becomes x+(3+2), and the next pass gives 5+x. Without the
  // test of RR, 2+(x+3) would become 3+(x+2) and then change back, so repeated passes would not
  // settle until the pass limit.
  if (IsOperator(R, U'+') && IsNumber(L) && !IsNumber(RR))
    return Later(r.Add(r.F(RR), r.Add(r.F(RL), r.F(L))));
  if (IsOperator(L, U'*')) {
    if (Eq(R, LL)) return Later(r.Mul(r.F(R), r.Add(r.F(LR), r.N(1))));
    if (Eq(R, LR)) return Later(r.Mul(r.F(R), r.Add(r.F(LL), r.N(1))));
  }
  if (IsOperator(L, U'+') && IsNumber(R)) {
    // (3+x)+2 becomes (3+2)+x; the line below does the same for (x+3)+2, giving (2+3)+x.
    if (!IsNumber(LR)) return Later(r.Add(r.Add(r.F(LL), r.F(R)), r.F(LR)));
    if (!IsNumber(LL)) return Later(r.Add(r.Add(r.F(R), r.F(LR)), r.F(LL)));
  }
  if (IsNamed(L, "ln") && IsNamed(R, "ln"))
    return Later(r.Call(kLnName, r.Mul(r.F(LR), r.F(RR))));
  // The shared argument is dropped without being simplified, so an error that simplifying it would
  // raise does not occur.
  if (((IsNamed(L, "arcsin") && IsNamed(R, "arccos")) ||
       (IsNamed(L, "arccos") && IsNamed(R, "arcsin"))) &&
      Eq(LR, RR))
    return Later(r.Div(r.P(), r.N(2)));
  // A number goes to the front, which is the form the regrouping rules above look for: x+3 inside
  // 2+(x+3) first turns into 3+x, and the next pass can join it with the 2.
  if (IsNumber(R) && !IsNumber(L)) return Later(r.Add(r.F(R), r.F(L)));
  return Later(r.Add(r.F(L), r.F(R)));
}

Outcome DifferenceRule(Result& r, const Operand* L, const Operand* R) {
  const Operand *LL = LeftOf(L), *LR = RightOf(L);
  const Operand *RL = LeftOf(R), *RR = RightOf(R);
  if (Eq(L, R)) return Now(NewNumber(0));
  if (IsOperator(R, U'*')) {
    if (Eq(L, RL)) return Later(r.Mul(r.F(L), r.Sub(r.N(1), r.F(RR))));
    if (Eq(L, RR)) return Later(r.Mul(r.F(L), r.Sub(r.N(1), r.F(RL))));
    // The common factor is looked for in another order than for a sum.
    if (IsOperator(L, U'*')) {
      if (Eq(LL, RL)) return Later(r.Mul(r.F(LL), r.Sub(r.F(LR), r.F(RR))));
      // The order shows when both pairs match: a*b - b*a gives b*(a-a) here, while the sum rule
      // takes a out of a*b + b*a.
      if (Eq(LR, RL)) return Later(r.Mul(r.F(LR), r.Sub(r.F(LL), r.F(RR))));
      if (Eq(LL, RR)) return Later(r.Mul(r.F(LL), r.Sub(r.F(LR), r.F(RL))));
      if (Eq(LR, RR)) return Later(r.Mul(r.F(LR), r.Sub(r.F(LL), r.F(RL))));
    }
  }
  if (IsOperator(R, U'/') && IsOperator(L, U'/') && Eq(LR, RR))
    return Later(r.Mul(r.Div(r.N(1), r.F(LR)), r.Sub(r.F(LL), r.F(RL))));
  if (IsOperator(R, U'^') && IsOperator(L, U'^') && Eq(LL, RL) && IsNumber(LR) &&
      IsNumber(RR)) {
    const double a = LR->number, b = RR->number;
    // The order of the exponents decides the sign: x^5 - x^2 gives x^2*(x^3-1), while x^2 - x^5
    // gives x^2*(1-x^3).
    if (a > b)
      return Later(
          r.Mul(r.Pow(r.F(LL), r.N(b)), r.Sub(r.Pow(r.F(LL), r.N(vx::FSub(a, b))), r.N(1))));
    return Later(
        r.Mul(r.Pow(r.F(LL), r.N(a)), r.Sub(r.N(1), r.Pow(r.F(LL), r.N(vx::FSub(b, a))))));
  }
  if (IsOperator(L, U'*')) {
    if (Eq(R, LL)) return Later(r.Mul(r.F(R), r.Sub(r.F(LR), r.N(1))));
    if (Eq(R, LR)) return Later(r.Mul(r.F(R), r.Sub(r.F(LL), r.N(1))));
  }
  // (7-x)-2 becomes (7-2)-x, then 5-x. With a number in LR, as in (x-3)-2, the swap would only
  // exchange the two numbers on every pass.
  if (IsOperator(L, U'-') && IsNumber(R) && !IsNumber(LR))
    return Later(r.Sub(r.Sub(r.F(LL), r.F(R)), r.F(LR)));
  if (IsNamed(L, "ln") && IsNamed(R, "ln"))
    return Later(r.Call(kLnName, r.Div(r.F(LR), r.F(RR))));
  return Later(r.Sub(r.F(L), r.F(R)));
}

Outcome ProductRule(Result& r, const Operand* L, const Operand* R) {
  const Operand *LL = LeftOf(L), *LR = RightOf(L);
  const Operand *RL = LeftOf(R), *RR = RightOf(R);
  if (Eq(L, R)) return Later(r.Pow(r.F(L), r.N(2)));
  if (IsOperator(R, U'^')) {
    if (Eq(L, RL)) return Later(r.Pow(r.F(L), r.Add(r.N(1), r.F(RR))));
    if (IsOperator(L, U'^')) {
      if (Eq(LL, RL)) return Later(r.Pow(r.F(LL), r.Add(r.F(LR), r.F(RR))));
      if (Eq(LR, RR)) return Later(r.Pow(r.Mul(r.F(LL), r.F(RL)), r.F(LR)));
    }
  }
  if (IsOperator(R, U'*') && IsNumber(L) && !IsNumber(RR))
    return Later(r.Mul(r.F(RR), r.Mul(r.F(RL), r.F(L))));
  // 2*(x/3) becomes x*(2/3), so the next pass can fold the quotient. L is a plain number, which
  // the pass would leave unchanged, so a copy is enough.
  if (IsOperator(R, U'/') && IsNumber(L) && !IsNumber(RL))
    return Later(r.Mul(r.F(RL), r.Div(r.Copy(L), r.F(RR))));
  if (IsOperator(L, U'^') && Eq(R, LL)) return Later(r.Pow(r.F(R), r.Add(r.F(LR), r.N(1))));
  if (IsOperator(L, U'*') && IsNumber(R)) {
    if (!IsNumber(LR)) return Later(r.Mul(r.Mul(r.F(LL), r.F(R)), r.F(LR)));
    if (!IsNumber(LL)) return Later(r.Mul(r.Mul(r.F(R), r.F(LR)), r.F(LL)));
  }
  if (IsNumber(R) && !IsNumber(L)) return Later(r.Mul(r.F(R), r.F(L)));
  // sin(x)*cos(x) becomes sin(x*2)*0.5; the next pass moves both numbers to the front.
  if (((IsNamed(L, "sin") && IsNamed(R, "cos")) ||
       (IsNamed(L, "cos") && IsNamed(R, "sin"))) &&
      Eq(LR, RR))
    return Later(r.Mul(r.Call(kSinName, r.Mul(r.F(LR), r.N(2))), r.N(0.5)));
  return Later(r.Mul(r.F(L), r.F(R)));
}

Outcome QuotientRule(Result& r, const Operand* L, const Operand* R) {
  const Operand *LL = LeftOf(L), *LR = RightOf(L);
  const Operand *RL = LeftOf(R), *RR = RightOf(R);
  if (Eq(L, R)) return Now(NewNumber(1));
  if (IsOperator(R, U'^')) {
    if (Eq(L, RL)) return Later(r.Pow(r.F(L), r.Sub(r.N(1), r.F(RR))));
    if (IsOperator(L, U'^')) {
      if (Eq(LL, RL)) return Later(r.Pow(r.F(LL), r.Sub(r.F(LR), r.F(RR))));
      if (Eq(LR, RR)) return Later(r.Pow(r.Div(r.F(LL), r.F(RL)), r.F(LR)));
    }
  }
  if (IsOperator(L, U'^') && Eq(R, LL)) return Later(r.Pow(r.F(R), r.Sub(r.F(LR), r.N(1))));
  // Dividing the left factor lets numbers meet: (6*x)/3 becomes (6/3)*x, then 2*x. This catches
  // every product not matched above, so the tests below see other numerators only.
  if (IsOperator(L, U'*')) return Later(r.Mul(r.Div(r.F(LL), r.Copy(R)), r.F(LR)));
  if (IsOperator(L, U'/') && IsNumber(R) && !IsNumber(LR))
    return Later(r.Div(r.Div(r.F(LL), r.F(R)), r.F(LR)));
  if (IsNamed(L, "sin") && IsNamed(R, "cos") && Eq(LR, RR))
    return Later(r.Call(kTgName, r.F(LR)));
  if (IsNamed(L, "cos") && IsNamed(R, "sin") && Eq(LR, RR))
    return Later(r.Call(kCtgName, r.F(LR)));
  return Later(r.Div(r.F(L), r.F(R)));
}

Outcome PowerRule(Result& r, const Operand* L, const Operand* R) {
  const Operand *LL = LeftOf(L), *LR = RightOf(L);
  const Operand* RR = RightOf(R);
  if (IsOperator(L, U'^')) return Later(r.Pow(r.F(LL), r.Mul(r.F(LR), r.F(R))));
  // The result is a bare slot, so Machine::Begin goes on with the argument of ln directly instead
  // of pushing a frame.
  if (IsLetter(L, U'e') && IsNamed(R, "ln")) return Later(r.F(RR));
  // Lowers the degree: cos(x)^2 becomes 0.5+0.5*cos(2*x). A product cos(x)*cos(x) arrives here one
  // pass later, after ProductRule has made it a square.
  if (IsNamed(L, "cos") && Near(R, 2))
    return Later(r.Add(r.N(0.5), r.Mul(r.N(0.5), r.Call(kCosName, r.Mul(r.N(2), r.F(LR))))));
  if (IsNamed(L, "sin") && Near(R, 2))
    return Later(r.Sub(r.N(0.5), r.Mul(r.N(0.5), r.Call(kCosName, r.Mul(r.N(2), r.F(LR))))));
  return Later(r.Pow(r.F(L), r.F(R)));
}

}  // namespace

// ---------------------------------------------------------------- function calls

Outcome FunctionCallRule(Template& t, const Operand* node) {
  Result r(t);
  const std::string& n = node->name;
  const Operand* a = RightOf(node);
  // The argument of a named argument.
  const Operand* x = IsNamedNode(a) ? RightOf(a) : nullptr;

  if (n == "cos" || n == "sin" || n == "tg" || n == "ctg") {
    const char* inverse = n == "cos" ? "arccos" : n == "sin" ? "arcsin" : n == "tg" ? "arctg" : "arcctg";
    if (IsNamed(a, inverse)) return Later(r.F(x));
    const bool atZero = Near(a, 0);
    const bool atPi = IsLetter(a, U'p');
    if (atZero || atPi) {
      if (n == "cos") return Now(NewNumber(atZero ? 1 : -1));
      // This test must precede the return of 0, which holds for sin and tg at both 0 and p but not
      // for ctg.
      if (n == "ctg") throw AException(kBadCotangent);
      return Now(NewNumber(0));
    }
    return Later(r.Call(n, r.F(a)));
  }

  if (IsNamedNode(a)) {
    for (const auto& pair : kInversePairs)
      if (n == pair.function && a->name == pair.argument) return Later(r.F(x));
    return Later(r.Call(n, r.F(a)));
  }

  if (n == "ln") {
    // ln(x^3) becomes 3*ln(x). The exponent is simplified before the base, being the right operand
    // of the power but the left one of the product only after Build places it.
    if (IsOperator(a, U'^'))
      return Later(r.Mul(r.F(RightOf(a)), r.Call(kLnName, r.F(LeftOf(a)))));
    if (IsLetter(a, U'e')) return Now(NewNumber(1));
    if (Near(a, 1)) return Now(NewNumber(0));
    // Zero and negative numbers end here as well. An argument such as 1-1 is already folded to 0
    // by the algebraic pass and throws too; the exception passes through Machine::Execute, which
    // frees the unfinished trees.
    if (IsNumber(a) && a->number < ZeroTolerance) throw AException(kBadLogarithm);
  }
  return Later(r.Call(n, r.F(a)));
}

// ---------------------------------------------------------------- operators

Outcome OperatorRule(Template& t, const Operand* node) {
  Result r(t);
  const Operand* L = LeftOf(node);
  const Operand* R = RightOf(node);
  switch (node->letter) {
    case U'+':
      return SumRule(r, L, R);
    case U'-':
      return DifferenceRule(r, L, R);
    case U'*':
      return ProductRule(r, L, R);
    case U'/':
      return QuotientRule(r, L, R);
    case U'^':
      return PowerRule(r, L, R);
    default:
      // '&' and '|' have no identities: the node over its simplified operands.
      return Later(r.Op(r.F(L), node->letter, r.F(R)));
  }
}

}  // namespace vx::simplify
