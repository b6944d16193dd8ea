// The key binding files Buttons.pro (15 function keys) and ConstBut.pro (8
// constant keys): the input is the file, read as each. Checked: at most
// one binding per key; the bindings written read back as themselves, every
// key a line.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "settings/KeyFiles.h"
#include "settings/UserDefinitions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::FileText({reinterpret_cast<const char*>(data), size});
  if (!text) return 0;
  for (const int count : {15, 8}) {
    std::vector<std::string> lines = userdefs::KeyBindingLines(*text, count);
    fuzz::Check(lines.size() <= static_cast<std::size_t>(count), "a binding per key at most");
    const std::string written = keys::BindingsText(lines, static_cast<std::size_t>(count));
    lines.resize(static_cast<std::size_t>(count));
    fuzz::Check(userdefs::KeyBindingLines(written, count) == lines, "the bindings read back",
                written);
  }
  return 0;
}
