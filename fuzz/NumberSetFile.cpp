// The number set file (*.unf): the input is the file. Checked: the set it
// gives, written again, reads back as the same set.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "numbertools/NumberSetFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::FileText({reinterpret_cast<const char*>(data), size});
  if (!text) return 0;
  std::vector<std::string> lines;
  if (!fuzz::Reported([&] { lines = NumberSetWords(*text); })) return 0;
  const std::string written = NumberSetText(lines);
  fuzz::Check(NumberSetWords(written) == lines, "a written set reads back as itself", written);
  return 0;
}
