/*
 * Converts between the lines of the key files and lists held in memory, without touching the disk.
 * Parsing cuts long lines, while the two writing functions put out entries uncut.
 */
#include "settings/KeyFiles.h"

#include "platform/Utf8.h"

namespace keys {

namespace {

// The limit counts characters, not bytes: DecodeUtf8 moves pos past a whole character, so the cut
// never splits one.
std::string CutLine(const std::string& line) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < MaxLineLength; ++n) {
    if (pos >= line.size()) return line;
    vx::DecodeUtf8(line, pos);
  }
  return pos >= line.size() ? line : line.substr(0, pos);
}

}  // namespace

UnnamedConstants ParseUnnamedConstants(const std::vector<std::string>& lines) {
  UnnamedConstants result;
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    result.descriptions.push_back(CutLine(lines[i]));
    result.values.push_back(i + 1 < lines.size() ? CutLine(lines[i + 1]) : std::string());
  }
  return result;
}

std::string UnnamedConstantsText(const std::vector<std::string>& descriptions,
                                 const std::vector<std::string>& values) {
  std::string text;
  // The values set the number of pairs; surplus descriptions are dropped. One pair "a", "1" gives
  // "a", a line end and "1".
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i < descriptions.size()) text += descriptions[i];
    text += '\n';
    text += values[i];
    if (i + 1 < values.size()) text += '\n';
  }
  return text;
}

std::string BindingsText(const std::vector<std::string>& bindings, std::size_t count) {
  std::string text;
  for (std::size_t k = 0; k < count; ++k) {
    if (k < bindings.size()) text += bindings[k];
    text += '\n';
  }
  return text;
}

}  // namespace keys
