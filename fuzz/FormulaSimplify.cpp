// The simplifier, as the functions page's command takes it ("Упрощение":
// no limit on the trees). Input: a control-word byte (the folds follow its
// masks and rounding), a byte choosing the pass (algebraic or function
// identities) and whether it repeats, then the expression.
// Checked: the simplified tree reads back from its stored text as the same
// tree.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Formula.h"
#include "engine/Parser.h"
#include "engine/Simplify.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::EngineState engine;
  fuzz::Input input(data, size);
  fuzz::SetControlWordFrom(input.Byte());
  const std::uint8_t pass = input.Byte();
  std::string text(input.Rest());

  Formula formula;
  if (!fuzz::Reported([&] { ParseFormula(formula, text); }) || !formula.root) return 0;
  std::unique_ptr<Formula> simplified;
  if (!fuzz::Reported([&] { simplified.reset(Simplify(formula, pass & 1, (pass >> 1) & 1)); }))
    return 0;
  fuzz::CheckStoredFormula(*simplified);
  return 0;
}
