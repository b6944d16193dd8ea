// The user functions file UserFun.pro: the input is the file, merged into
// the built-in lists as a load does.
// Checked: the three lists stay parallel, whatever ends the merge, with a
// definition for every function; the lists written as UserFun.pro merge
// into fresh lists without a failure, as the same names with the same
// trees, and are written again as the same text.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Formula.h"
#include "engine/Tables.h"
#include "fuzz/FuzzSupport.h"
#include "settings/UserDefinitions.h"

namespace {

void CheckParallel() {
  fuzz::Check(FunctionNames->size() == DerivativeTemplates->size() &&
                  FunctionNames->size() == DefinitionFormulas->size(),
              "the function lists stay parallel");
  for (std::size_t i = BuiltinFunctionCount; i < DefinitionFormulas->size(); ++i)
    fuzz::Check((*DefinitionFormulas)[i].root != nullptr, "every user function has a definition");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::EngineState engine;
  const auto text = fuzz::FileText({reinterpret_cast<const char*>(data), size});
  if (!text) return 0;
  fuzz::Reported([&] { userdefs::MergeUserFunctions(*text); });
  CheckParallel();

  const std::string written = userdefs::UserFunctionsText();
  const svec names = *FunctionNames;
  const fvec derivatives = *DerivativeTemplates;
  const fvec definitions = *DefinitionFormulas;
  fuzz::RestoreEngineLists();
  fuzz::Check(fuzz::Reported([&] { userdefs::MergeUserFunctions(written); }),
              "a written functions file merges", written);
  CheckParallel();
  fuzz::Check(*FunctionNames == names, "the functions read back", written);
  for (std::size_t i = BuiltinFunctionCount; i < names.size(); ++i) {
    fuzz::Check(fuzz::SameTree((*DerivativeTemplates)[i].root, derivatives[i].root),
                "a derivative reads back as the same tree", written);
    fuzz::Check(fuzz::SameTree((*DefinitionFormulas)[i].root, definitions[i].root),
                "a definition reads back as the same tree", written);
  }
  fuzz::Check(userdefs::UserFunctionsText() == written, "the functions are written alike", written);
  return 0;
}
