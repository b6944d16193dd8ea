// The symbolic derivative, as the functions page's command takes it: one
// or two orders, each tree bounded by the page's node limit, each step
// simplified when asked (a simplification that fails leaves the
// derivative). Input: a control-word byte, a byte choosing the variable
// among the expression's letters, a byte choosing the order and the
// simplification, then the expression; after a line break, the derivative template (in '%') of
// a user function u. The lists also hold f with the template 2*% and g
// without one.
// Checked: every derivative, and every simplified one, reads back from its
// stored text as the same tree.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Derivative.h"
#include "engine/Formula.h"
#include "engine/Paramether.h"
#include "engine/Parser.h"
#include "engine/SizeGuard.h"
#include "engine/Simplify.h"
#include "engine/Tables.h"
#include "fuzz/FuzzSupport.h"

namespace {

// The functions page's limit on each step's tree.
constexpr std::size_t kMaxDerivativeNodes = 1000000;

void AddFunction(const std::string& name, const char* derivative, const char* body) {
  FunctionNames->push_back(name);
  DerivativeTemplates->emplace_back(derivative);
  DefinitionFormulas->emplace_back(body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::EngineState engine;
  AddFunction("f", "2*%", "%*%");
  AddFunction("g", "", "sin(%)");

  fuzz::Input input(data, size);
  fuzz::SetControlWordFrom(input.Byte());
  const std::uint8_t choice = input.Byte();
  const std::uint8_t steps = input.Byte();
  const std::string_view rest = input.Rest();
  const std::size_t lineBreak = rest.find('\n');
  std::string text(rest.substr(0, lineBreak));
  if (lineBreak != std::string_view::npos) {
    std::string derivative(rest.substr(lineBreak + 1));
    Formula u;
    if (!fuzz::Reported([&] { ParseFormula(u, derivative); })) return 0;
    FunctionNames->push_back("u");
    DerivativeTemplates->push_back(std::move(u));
    DefinitionFormulas->emplace_back("0");
  }

  Formula formula;
  if (!fuzz::Reported([&] { ParseFormula(formula, text); }) || !formula.root) return 0;
  const std::vector<char32_t> letters = FreeLetters(formula.root, 0);
  const char32_t variable = letters.empty() ? U'x' : letters[choice % letters.size()];

  const int order = 1 + (steps & 1);
  const bool simplify = (steps & 2) != 0;
  const std::uint8_t mode = (steps >> 2) & 1;
  const std::uint8_t repeat = (steps >> 3) & 1;
  TreeSizeLimit limit(kMaxDerivativeNodes);
  std::unique_ptr<Formula> current;
  const Formula* f = &formula;
  for (int step = 0; step < order; ++step) {
    std::unique_ptr<Formula> d;
    if (!fuzz::Reported([&] { d.reset(Derivative(*f, variable)); })) return 0;
    fuzz::CheckStoredFormula(*d);
    if (simplify) {
      std::unique_ptr<Formula> s;
      if (fuzz::Reported([&] { s.reset(Simplify(*d, mode, repeat)); })) {
        fuzz::CheckStoredFormula(*s);
        d = std::move(s);
      }
    }
    current = std::move(d);
    f = current.get();
  }
  return 0;
}
