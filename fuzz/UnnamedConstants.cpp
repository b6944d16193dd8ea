// The unnamed constants file Nonamed.pro (and Nonamedf.pro): the input is
// the file. Checked: the two lists stay parallel; written again, they read
// back as themselves, but for carriage returns that end a line (written
// before the line end, the last of them reads as part of a Windows line
// end).
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/TextFile.h"
#include "settings/KeyFiles.h"

namespace {

keys::UnnamedConstants WithoutEndingReturns(keys::UnnamedConstants list) {
  for (auto* lines : {&list.descriptions, &list.values})
    for (std::string& line : *lines)
      while (!line.empty() && line.back() == '\r') line.pop_back();
  return list;
}

bool Same(const keys::UnnamedConstants& a, const keys::UnnamedConstants& b) {
  return a.descriptions == b.descriptions && a.values == b.values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::FileText({reinterpret_cast<const char*>(data), size});
  if (!text) return 0;
  const keys::UnnamedConstants list = keys::ParseUnnamedConstants(vx::TextLines(*text));
  fuzz::Check(list.descriptions.size() == list.values.size(), "the lists stay parallel");
  const std::string written = keys::UnnamedConstantsText(list.descriptions, list.values);
  const keys::UnnamedConstants back = keys::ParseUnnamedConstants(vx::TextLines(written));
  fuzz::Check(Same(WithoutEndingReturns(back), WithoutEndingReturns(list)),
              "the constants read back", written);
  return 0;
}
