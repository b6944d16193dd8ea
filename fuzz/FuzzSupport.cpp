/*
 * Gives the harnesses their input decoding, their failure report and a clean engine for each
 * input. A failed property ends in Check, which aborts the process, so code after a Check may rely
 * on what it tested. CheckStoredFormula writes a formula as text, parses it again and hands both
 * trees to SameTree. EngineState calls RestoreEngineLists at both ends of its life, and that
 * function copies the lists back only when their stamps have moved.
 */
#include "fuzz/FuzzSupport.h"

#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/Globals.h"
#include "engine/OutputFormat.h"
#include "engine/Parser.h"
#include "engine/Program.h"
#include "engine/Tables.h"
#include "platform/FloatFormat.h"
#include "platform/Random.h"
#include "platform/TextFile.h"
#include "settings/UserDefinitions.h"

namespace fuzz {

double Input::Double() {
  std::uint64_t bits = 0;
  // The first byte is the lowest: 00 00 00 00 00 00 F0 3F gives 1.0. An input that runs out leaves
  // the higher bytes zero.
  for (int k = 0; k < 8; ++k) bits |= static_cast<std::uint64_t>(Byte()) << (8 * k);
  return std::bit_cast<double>(bits);
}

std::optional<std::string> FileText(std::string_view bytes) {
  if (vx::FindTextDamage(bytes) != vx::TextDamage::None) return std::nullopt;
  return vx::Cp1251ToUtf8(bytes);
}

// A character that Windows-1251 lacks does not come back as itself, so callers compare only text
// the encoding can hold.
std::string Reread(std::string_view utf8) { return vx::Cp1251ToUtf8(vx::Utf8ToCp1251(utf8)); }

void Check(bool holds, std::string_view property, std::string_view detail) {
  if (holds) return;
  std::fprintf(stderr, "Property failed: %.*s\n", static_cast<int>(property.size()),
               property.data());
  if (!detail.empty())
    std::fprintf(stderr, "  %.*s\n", static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// Pairs wait on an explicit stack instead of in recursive calls, so a very deep tree cannot
// exhaust the call stack.
bool SameTree(const Operand* a, const Operand* b, bool minusOverMagnitude) {
  std::vector<std::pair<const Operand*, const Operand*>> work{{a, b}};
  while (!work.empty()) {
    const auto [x, y] = work.back();
    work.pop_back();
    if (!x || !y) {
      if (x != y) return false;
      continue;
    }
    // The sign bit, unlike a test for < 0, also catches -0.0, which must match a minus over 0.0.
    // Only a is examined for this, so the order of the arguments matters.
    if (minusOverMagnitude && IsNumberLeaf(x) && std::signbit(x->number)) {
      if (!IsUnary(y) || y->name != "-" || y->left || !IsNumberLeaf(y->right) ||
          !Same(y->right->number, -x->number))
        return false;
      continue;
    }
    if (x->nodeClass != y->nodeClass || x->kind != y->kind || x->name != y->name ||
        x->letter != y->letter || !Same(x->number, y->number))
      return false;
    work.emplace_back(x->left, y->left);
    work.emplace_back(x->right, y->right);
  }
  return true;
}

void CheckStoredFormula(const Formula& formula) {
  std::vector<const Operand*> nodes{formula.root};
  while (!nodes.empty()) {
    const Operand* n = nodes.back();
    nodes.pop_back();
    if (!n) continue;
    // One NaN leaf ends the whole check, not just this branch.
    if (IsNumberLeaf(n) && std::isnan(n->number)) return;
    nodes.push_back(n->left);
    nodes.push_back(n->right);
  }
  std::string stored = userdefs::StoredFormula(formula);
  // The parser gets the non-const string, so the reports use a copy taken beforehand.
  const std::string written = stored;
  Formula back;
  try {
    ParseFormula(back, stored);
  } catch (const AException& e) {
    Check(false, "a stored formula reads back", written + ": " + e.message);
  }
  Check(SameTree(formula.root, back.root, true), "a stored formula reads back as the same tree",
        written);
}

void RestoreEngineLists() {
  // Copies of the lists as built at start-up (building them again would
  // parse the 35 derivative templates every time).
  struct Lists {
    svec functionNames, matrixFunctionNames;
    fvec derivativeTemplates, definitionFormulas;
    cvec constantNames;
    dvec constantValues;
  };
  // Built on the first call only and never deleted; the static pointer keeps it reachable.
  static const Lists* const startup = [] {
    InitEngineLists();
    return new Lists{*FunctionNames,       *MatrixFunctionNames, *DerivativeTemplates,
                     *DefinitionFormulas, *ConstantNames,       *ConstantValues};
  }();
  const auto stamps = [] {
    return std::array<std::uint64_t, 6>{FunctionNames->Stamp(),      MatrixFunctionNames->Stamp(),
                                        DerivativeTemplates->Stamp(), DefinitionFormulas->Stamp(),
                                        ConstantNames->Stamp(),      ConstantValues->Stamp()};
  };
  static std::array<std::uint64_t, 6> restored{};
  if (stamps() != restored) {
    *FunctionNames = startup->functionNames;
    *MatrixFunctionNames = startup->matrixFunctionNames;
    *DerivativeTemplates = startup->derivativeTemplates;
    *DefinitionFormulas = startup->definitionFormulas;
    *ConstantNames = startup->constantNames;
    *ConstantValues = startup->constantValues;
    // Read again after the assignments, so that stamps changed by the copying itself do not force
    // another copy next time.
    restored = stamps();
  }
  delete FunctionPageParameters;
  // Cleared because the next call deletes it again; deleting null does nothing.
  FunctionPageParameters = nullptr;
}

EngineState::EngineState() {
  // Comes first so that the first building of the lists runs under this control word.
  vx::SetControlWord(0x037F);
  RestoreEngineLists();
  ZeroTolerance = 1e-255;
  ComparisonTolerance = 1e-255;
  NumberFromZero = 1;
  OutputFormat = OutputFormatSettings{};
  vx::SetNumberSeparators('.');
  vx::SetClockSeconds([] { return std::int64_t{1000000}; });
}

EngineState::~EngineState() {
  vx::ForgetPrograms();
  RestoreEngineLists();
  vx::SetControlWord(0x037F);
}

// A set bit masks its exception and a clear one lets it raise; bit 7 is ignored. For example, 0x1F
// masks all six, with precision 3 and rounding 0, the same state as 0x037F.
void SetControlWordFrom(std::uint8_t byte) {
  // Bits 0-2: the three masks that raise; the other three always masked.
  const std::uint8_t masks = (byte & 1 ? vx::FpInvalid : 0) | (byte & 2 ? vx::FpZeroDivide : 0) |
                             (byte & 4 ? vx::FpOverflow : 0) | vx::FpDenormal | vx::FpUnderflow |
                             vx::FpPrecision;
  vx::SetExceptionMask(masks);
  vx::SetPrecisionControl((byte >> 3) & 3);
  vx::SetRoundingControl((byte >> 5) & 3);
}

}  // namespace fuzz
