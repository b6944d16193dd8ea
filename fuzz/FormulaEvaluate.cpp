// The evaluators: real (with the variable or with the functions page's
// parameters), complex and matrix-cell, over user functions and constants.
// Input: a control-word byte (masks, precision, rounding), a byte whose
// lowest bit makes the parameters complex, the value of the variable and
// of the parameters (8 bytes each, any double), i and j (2 bytes each),
// then the expression; after a line break, the body (in '%') of a user
// function u that the expression may call. The lists also hold f = %*%+1,
// g = f(%)-sin(%), r = r(%)+1 (recursion to the nesting limit), the real
// constant c = 3 and the complex constant k = 1+2i.
// Checked: a tree evaluated again, as a translated program, gives what the
// tree walk gives: the same value bit for bit, or the same failure.
#include <complex>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Evaluate.h"
#include "engine/Formula.h"
#include "engine/Paramether.h"
#include "engine/Parser.h"
#include "engine/Program.h"
#include "engine/Tables.h"
#include "fuzz/FuzzSupport.h"

namespace {

// How an evaluation ended: its value, or the failure it raised.
struct Outcome {
  enum Kind { Value, Message, Fault, IntegerFault } kind = Value;
  std::complex<double> value;
  std::string message;  // AException
  int fault = 0;        // FloatingPointFault::Kind
};

template <class Evaluation>
Outcome Run(Evaluation&& evaluation) {
  Outcome outcome;
  try {
    outcome.value = evaluation();
  } catch (const AException& e) {
    outcome.kind = Outcome::Message;
    outcome.message = e.message;
  } catch (const FloatingPointFault& f) {
    outcome.kind = Outcome::Fault;
    outcome.fault = f.kind;
  } catch (const IntegerDivisionFault&) {
    outcome.kind = Outcome::IntegerFault;
  }
  return outcome;
}

bool SameOutcome(const Outcome& a, const Outcome& b) {
  return a.kind == b.kind && fuzz::Same(a.value.real(), b.value.real()) &&
         fuzz::Same(a.value.imag(), b.value.imag()) && a.message == b.message &&
         a.fault == b.fault;
}

// The walk once, then the same evaluation three times as the program runs
// it (the first run walks, the second translates): all alike.
template <class Walk, class Program>
void Compare(const char* what, Walk&& walk, Program&& program) {
  const Outcome reference = Run(walk);
  for (int k = 0; k < 3; ++k)
    fuzz::Check(SameOutcome(Run(program), reference), what,
                "the program and the tree walk differ");
}

void AddFunction(const std::string& name, const char* body) {
  FunctionNames->push_back(name);
  DerivativeTemplates->emplace_back();
  DefinitionFormulas->emplace_back(body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::EngineState engine;
  AddFunction("f", "%*%+1");
  AddFunction("g", "f(%)-sin(%)");
  AddFunction("r", "r(%)+1");
  ConstantNames->push_back(U'c');
  ConstantValues->emplace_back(3.0);
  ConstantNames->push_back(U'k');
  ConstantValues->emplace_back(std::complex<double>(1, 2));

  fuzz::Input input(data, size);
  fuzz::SetControlWordFrom(input.Byte());
  const bool complexParameters = input.Flag();
  const double x = input.Double();
  const double parameterValue = input.Double();
  const std::int32_t i = input.Int(-100, 100);
  const std::int32_t j = input.Int(-100, 100);
  const std::string_view rest = input.Rest();
  const std::size_t lineBreak = rest.find('\n');
  std::string text(rest.substr(0, lineBreak));
  if (lineBreak != std::string_view::npos) {
    std::string body(rest.substr(lineBreak + 1));
    Formula u;
    if (!fuzz::Reported([&] { ParseFormula(u, body); }) || !u.root) return 0;
    FunctionNames->push_back("u");
    DerivativeTemplates->emplace_back();
    DefinitionFormulas->push_back(std::move(u));
  }

  Formula formula;
  if (!fuzz::Reported([&] { ParseFormula(formula, text); }) || !formula.root) return 0;
  const Operand* root = formula.root;

  // The functions page's parameters: every free letter.
  FunctionPageParameters = CollectParameters(formula, false);
  for (param& p : *FunctionPageParameters)
    p.value = complexParameters ? Paramether(std::complex<double>(parameterValue, x))
                                : Paramether(parameterValue);

  const char32_t variable = FirstFreeVariable(root);
  Compare(
      "the real value", [&] { return vx::WalkReal(root, variable, x, false); },
      [&] { return vx::RunReal(root, variable, x, false); });
  Compare(
      "the real value with parameters", [&] { return vx::WalkReal(root, variable, x, true); },
      [&] { return vx::RunReal(root, variable, x, true); });
  Compare(
      "the complex value", [&] { return vx::WalkComplex(root); },
      [&] { return vx::RunComplex(root); });
  Compare(
      "the cell value", [&] { return vx::WalkCell(root, i, j); },
      [&] { return vx::RunCell(root, i, j); });

  // The commands' own entries.
  fuzz::Reported([&] { Calc(formula, variable, x, 1e300); });
  fuzz::Reported([&] { std::unique_ptr<Paramether>(CalcComplex(formula)); });
  return 0;
}
