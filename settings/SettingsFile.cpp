/*
 * Writes the settings as words parted by white space and reads them back by word position alone.
 * For writing, an edit text is first squeezed into exactly one word, with a token in place of an
 * empty one, so that no later value shifts. For reading, the whole text is split into words, one
 * header word per section is stepped over, and a value that does not convert is left absent. One
 * table of edit kinds serves both the reader and UnstorableEditReason; FormatSettingsFile does not
 * consult it, so the check belongs before the write.
 */
#include "settings/SettingsFile.h"

#include <charconv>
#include <vector>

#include "engine/OutputFormat.h"
#include "engine/Text.h"
#include "platform/Decimal.h"
#include "platform/Utf8.h"

namespace {

bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The views point into the caller's text and are valid only while it lives. A run of separators
// counts as one, so "1  0" gives two words.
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
  // from_chars takes a '-' but no '+', so the plus is dropped here. The look at the next character
  // keeps "+-5" from being read as -5.
  if (word.size() > 1 && word.front() == '+' && word[1] != '-') word.remove_prefix(1);
  std::int32_t value = 0;
  const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
  // A number outside 32 bits sets ec, so "2147483648" is refused rather than saturated; the
  // pointer test refuses "12abc".
  if (result.ec != std::errc() || result.ptr != word.data() + word.size()) return std::nullopt;
  return value;
}

// What an edit text must be.
enum class EditKind { Count, Real, Folder, Format, Text };

// Edits 1 to 30 in file order.
constexpr EditKind kEditKinds[SettingsEditCount] = {
    EditKind::Folder, EditKind::Text,   EditKind::Real,   EditKind::Count,  EditKind::Count,
    EditKind::Count,  EditKind::Count,  EditKind::Real,   EditKind::Folder, EditKind::Count,
    EditKind::Count,  EditKind::Folder, EditKind::Count,  EditKind::Count,  EditKind::Count,
    EditKind::Count,  EditKind::Count,  EditKind::Count,  EditKind::Count,  EditKind::Count,
    EditKind::Count,  EditKind::Format, EditKind::Count,  EditKind::Count,  EditKind::Count,
    EditKind::Real,   EditKind::Count,  EditKind::Count,  EditKind::Count,  EditKind::Folder};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A control character, or the replacement character that an undecodable
// byte of the file became: nothing a user types into an edit.
bool HasControlCharacter(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = vx::DecodeUtf8(text, pos);
    if (vx::IsControlCodePoint(c) || c == 0xFFFD) return true;
  }
  return false;
}

bool IsCount(std::string_view text) {
  // One sign at most is dropped, so a lone "-" ends up empty and fails. The size of the number is
  // not tested: a digit string too long for 32 bits still passes as a count.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text)
    if (!IsDigit(c)) return false;
  return true;
}

bool IsReal(std::string_view text) {
  std::string copy(text);
  CommaToPoint(copy);
  std::size_t consumed = 0;
  vx::ReadDecimal(copy, &consumed);
  // "1,5" becomes "1.5" and is consumed whole, 3 of 3 characters; "1.5x" stops at 3 of 4 and
  // fails.
  return consumed > 0 && consumed == copy.size();
}

bool IsFolder(std::string_view text) {
  if (text.starts_with("$CURRENTDIR\\") || text.starts_with('/') || text.starts_with('\\'))
    return true;
  // The length is tested first, which keeps the reads of text[1] and text[2] below within bounds.
  const bool drive = text.size() >= 3 && ((text[0] >= 'A' && text[0] <= 'Z') ||
                                          (text[0] >= 'a' && text[0] <= 'z'));
  return drive && text[1] == ':' && (text[2] == '\\' || text[2] == '/');
}

// Why an edit text is not a value of its kind, or null when it is one.
const char* EditDamage(EditKind kind, std::string_view text) {
  // Has to precede the switch, since IsCount, IsReal and IsFolder all refuse an empty text.
  if (text.empty()) return nullptr;
  if (HasControlCharacter(text)) return "в нём есть управляющие символы";
  switch (kind) {
    case EditKind::Count:
      return IsCount(text) ? nullptr : "это не целое число";
    case EditKind::Real:
      return IsReal(text) ? nullptr : "это не число";
    case EditKind::Folder:
      return IsFolder(text) ? nullptr
                            : "папка указывается полным путём или как $CURRENTDIR\\…";
    case EditKind::Format:
      return CheckFormatString(std::string(text), 1)
                 ? nullptr
                 : "строка формата не удовлетворяет правилам синтаксиса";
    case EditKind::Text:
      return nullptr;
  }
  return "";
}

bool IsEditValue(EditKind kind, std::string_view text) { return EditDamage(kind, text) == nullptr; }

// Writes one header line and one line of N values. The header and each value that write appends
// must be a single word, because the reader counts words.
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

std::optional<std::string> UnstorableEditReason(int index, const std::string& text) {
  // The stored form is judged, not the typed one: "1 000" is stored as "1000" and passes as a
  // count.
  const std::string stored = StoredEditText(text);
  // The token must be let through before the kind test, which would call it a damaged count or
  // folder.
  if (stored == EmptyEditToken || index < 0 || index >= SettingsEditCount) return std::nullopt;
  if (const char* reason = EditDamage(kEditKinds[index], stored)) return std::string(reason);
  return std::nullopt;
}

std::string StoredEditText(const std::string& text) {
  std::string stored;
  for (char c : text)
    if (!IsSeparator(c)) stored += c;
  return stored.empty() ? std::string(EmptyEditToken) : stored;
}

// The order of the sections here and the order of the loops in ParseSettingsFile must change
// together.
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
  // The boxes are words 1 to 49, the radio groups 51 to 64, the edits 66 to 95 and the colours 97
  // to 99; words 50, 65 and 96 are the headers skipped by the bare increments.
  for (auto& box : contents.checkBoxes) {
    // The position advances whether or not the word converts, so one damaged value costs only
    // itself.
    if (const auto v = integer(pos++)) box = *v != 0;
  }
  ++pos;
  for (auto& group : contents.radioGroups) group = integer(pos++);
  ++pos;
  for (std::size_t i = 0; i < contents.edits.size(); ++i) {
    if (const auto w = word(pos++)) {
      // The token turns into an empty text before the kind test, which accepts it for every edit.
      std::string text = *w == EmptyEditToken ? std::string() : std::string(*w);
      if (IsEditValue(kEditKinds[i], text)) contents.edits[i] = std::move(text);
    }
  }
  ++pos;
  for (auto& color : contents.colors) color = integer(pos++);
  return contents;
}
