// The expression parser: typed text to a tree, and the tree back to text.
// Input: a control-word byte (its rounding mode must not change what a
// stored formula reads back as), an output-format byte, then the text.
// Checked: the stored text of a parsed tree reads back as the same tree;
// the printed text of a tree whose numbers are finite parses again in the
// general, exponent and fixed notations, with either decimal separator.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Formula.h"
#include "engine/OutputFormat.h"
#include "engine/Parser.h"
#include "engine/Text.h"
#include "fuzz/FuzzSupport.h"
#include "platform/FloatFormat.h"

namespace {

bool NumbersFinite(const Operand* tree) {
  std::vector<const Operand*> work{tree};
  while (!work.empty()) {
    const Operand* n = work.back();
    work.pop_back();
    if (!n) continue;
    if (IsNumberLeaf(n) && !std::isfinite(n->number)) return false;
    work.push_back(n->left);
    work.push_back(n->right);
  }
  return true;
}

// Notation 0 to 3 with the precision and digit counts the options allow,
// and the decimal separator.
void SetOutputFormat(std::uint8_t byte) {
  static const char* const kPatterns[] = {"0.#######", "#,##0.00;(#,##0.00)", "0.000E+00",
                                          "\"x=\"0.0"};
  OutputFormat.Notation = byte & 3;
  OutputFormat.DoublePrecision = 1 + (byte >> 2) % 15;
  OutputFormat.DoubleDigits = 1 + (byte >> 4) % 15;
  OutputFormat.FormatString = kPatterns[(byte >> 2) & 3];
  vx::SetNumberSeparators(byte & 0x80 ? ',' : '.');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::EngineState engine;
  fuzz::Input input(data, size);
  fuzz::SetControlWordFrom(input.Byte());
  SetOutputFormat(input.Byte());
  std::string text(input.Rest());

  Formula formula;
  if (!fuzz::Reported([&] { ParseFormula(formula, text); }) || !formula.root) return 0;
  fuzz::CheckStoredFormula(formula);

  std::string printed = FormulaToString(formula);
  if (OutputFormat.Notation < 3 && NumbersFinite(formula.root)) {
    const std::string shown = printed;
    Formula again;
    fuzz::Check(fuzz::Reported([&] { ParseFormula(again, printed); }),
                "a printed formula parses again", shown);
  }
  return 0;
}
