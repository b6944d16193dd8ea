// The user constants file UserCnst.pro: the input is the file, merged into
// the built-in lists as a load does.
// Checked: the two lists stay parallel; the lists written as UserCnst.pro
// merge into fresh lists without a failure, as the same names with the
// same values (real or complex, bit for bit).
#include <cstdint>
#include <string>

#include "engine/Tables.h"
#include "fuzz/FuzzSupport.h"
#include "settings/UserDefinitions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::EngineState engine;
  const auto text = fuzz::FileText({reinterpret_cast<const char*>(data), size});
  if (!text) return 0;
  fuzz::Reported([&] { userdefs::MergeUserConstants(*text); });
  fuzz::Check(ConstantNames->size() == ConstantValues->size(), "the constant lists stay parallel");

  const std::string written = userdefs::UserConstantsText();
  const cvec names = *ConstantNames;
  const dvec values = *ConstantValues;
  fuzz::RestoreEngineLists();
  fuzz::Check(fuzz::Reported([&] { userdefs::MergeUserConstants(written); }),
              "a written constants file merges", written);
  fuzz::Check(*ConstantNames == names, "the constant names read back", written);
  fuzz::Check(ConstantValues->size() == values.size(), "every constant reads back", written);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Paramether& back = (*ConstantValues)[i];
    fuzz::Check(back.Kind() == values[i].Kind() &&
                    fuzz::Same(back.ComplexValue().real(), values[i].ComplexValue().real()) &&
                    fuzz::Same(back.ComplexValue().imag(), values[i].ComplexValue().imag()),
                "a constant reads back as itself", written);
  }
  return 0;
}
