#include "settings/SettingsFile.h"

#include <charconv>
#include <vector>

namespace {

bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSeparator(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsSeparator(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

// A whole word that is a signed decimal 32-bit integer ("+5", "-1", "0").
std::optional<std::int32_t> Integer(std::string_view word) {
  if (word.size() > 1 && word.front() == '+' && word[1] != '-') word.remove_prefix(1);
  std::int32_t value = 0;
  const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
  if (result.ec != std::errc() || result.ptr != word.data() + word.size()) return std::nullopt;
  return value;
}

template <std::size_t N, typename Write>
void Section(std::string& out, const char* header, Write write) {
  out += header;
  out += '\n';
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) out += ' ';
    write(out, i);
  }
  out += '\n';
}

}  // namespace

std::string StoredEditText(const std::string& text) {
  std::string stored;
  for (char c : text)
    if (!IsSeparator(c)) stored += c;
  return stored.empty() ? std::string(EmptyEditToken) : stored;
}

std::string FormatSettingsFile(const SettingsFileValues& values) {
  std::string out;
  Section<SettingsCheckBoxCount>(out, "CheckBoxes:", [&](std::string& o, std::size_t i) {
    o += values.checkBoxes[i] ? '1' : '0';
  });
  Section<SettingsRadioGroupCount>(out, "RadioGroups:", [&](std::string& o, std::size_t i) {
    o += std::to_string(values.radioGroups[i]);
  });
  Section<SettingsEditCount>(out, "EditStrings:", [&](std::string& o, std::size_t i) {
    o += StoredEditText(values.edits[i]);
  });
  Section<SettingsColorCount>(out, "Colors:", [&](std::string& o, std::size_t i) {
    o += std::to_string(values.colors[i]);
  });
  return out;
}

SettingsFileContents ParseSettingsFile(std::string_view text) {
  const std::vector<std::string_view> words = Words(text);
  auto word = [&](std::size_t index) -> std::optional<std::string_view> {
    if (index < words.size()) return words[index];
    return std::nullopt;
  };
  auto integer = [&](std::size_t index) -> std::optional<std::int32_t> {
    const auto w = word(index);
    return w ? Integer(*w) : std::nullopt;
  };

  SettingsFileContents contents;
  // Each section: its header word, then its values.
  std::size_t pos = 1;
  for (auto& box : contents.checkBoxes) {
    if (const auto v = integer(pos++)) box = *v != 0;
  }
  ++pos;
  for (auto& group : contents.radioGroups) group = integer(pos++);
  ++pos;
  for (auto& edit : contents.edits) {
    if (const auto w = word(pos++)) edit = *w == EmptyEditToken ? std::string() : std::string(*w);
  }
  ++pos;
  for (auto& color : contents.colors) color = integer(pos++);
  return contents;
}
