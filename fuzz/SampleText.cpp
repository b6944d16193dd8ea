// The sample of the random-variables page: the input is a number set file
// loaded into an empty sample text (line by line, within the number set
// file's limit), whose values are then read and rewritten.
// Checked: the text's line count is the count of its lines; saved as a
// number set file and loaded again, the sample keeps its lines and gives
// the values of the text saved (where no line ends in a carriage return);
// rewriting every value keeps the lines.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Text.h"
#include "fuzz/FuzzSupport.h"
#include "numbertools/NumberSetFile.h"
#include "statistics/SampleText.h"

namespace {

// The lines of a memo holding the text: an empty text has none, a final
// line break adds none.
std::vector<std::string> MemoLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool SameValues(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!fuzz::Same(a[i], b[i])) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::EngineState engine;
  const auto file = fuzz::FileText({reinterpret_cast<const char*>(data), size});
  if (!file || static_cast<std::size_t>(stats::SampleLineCount(*file)) > NumberSetMaxWords)
    return 0;
  std::string text = stats::LoadedSampleText(*file);
  const std::vector<std::string> lines = MemoLines(text);
  fuzz::Check(static_cast<std::size_t>(stats::SampleLineCount(text)) == lines.size(),
              "the line count counts the lines");
  stats::ReadSampleValues(text);

  const std::string saved = NumberSetText(lines);
  const std::string loaded = stats::LoadedSampleText(saved);
  fuzz::Check(MemoLines(loaded).size() == lines.size(), "a saved sample keeps its lines", saved);
  // A carriage return that ends a saved line is written before the line
  // break and reads as part of a Windows line end.
  bool endingReturn = false;
  for (const std::string& line : MemoLines(saved)) endingReturn |= !line.empty() && line.back() == '\r';
  if (!endingReturn)
    fuzz::Check(SameValues(stats::ReadSampleValues(loaded), stats::ReadSampleValues(saved)),
                "a saved sample reads back with its values", saved);

  stats::RewriteSampleLines(text, [](double value) { return DoubleToText(value); });
  fuzz::Check(MemoLines(text).size() == lines.size(), "rewritten values keep the lines", text);
  return 0;
}
