#pragma once
// The text of a settings file (.upf): four sections, each a header line and
// one line of blank-separated values, holding the options window's 49 check
// boxes (1 or 0), 14 radio-group item indexes, 30 edit texts and 3 panel
// colours (signed decimal), in that order:
//
//   CheckBoxes:
//   1 1 0 ...
//   RadioGroups:
//   0 1 ...
//   EditStrings:
//   $CURRENTDIR\Formula {}[]"'\:;?><~`@#$= 1e-255 ...
//   Colors:
//   0 16711680 -2147483633
//
// Edit texts lose their blanks (and any other white space, which would
// split them). An empty text is written as EmptyEditToken, which reads back
// as empty, so that no later value moves; a file without empty texts has
// exactly the layout above. The reader looks at positions only: the header
// words are not checked, and a value that is damaged (its whole word is not
// a value of its kind), or that is missing because the file ends early, is
// reported as absent without moving the others.
//
// The values of each kind: a check box, a radio-group index and a colour
// are signed decimal 32-bit integers (any but 0 checks a box). An edit text
// holds no control character and, by its edit, is
//   - a count (every edit of a whole number): a sign and decimal digits;
//   - a real (edits 3, 8, 26): a decimal number, '.' or ',' as its point,
//     with an optional exponent;
//   - a folder (edits 1, 9, 12, 30): "$CURRENTDIR\..." or a full path
//     ("/...", "\\...", "C:\...");
//   - the format string (edit 22): one that CheckFormatString accepts;
//   - the forbidden set (edit 2): any text.
// An empty text is a value of every kind.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr int SettingsCheckBoxCount = 49;
inline constexpr int SettingsRadioGroupCount = 14;
inline constexpr int SettingsEditCount = 30;
inline constexpr int SettingsColorCount = 3;
// An empty edit text in a file. The one text that cannot be kept, since it
// reads back as empty.
inline constexpr const char* EmptyEditToken = "$EMPTY$";

// The controls' state, as written.
struct SettingsFileValues {
  std::array<bool, SettingsCheckBoxCount> checkBoxes{};
  std::array<std::int32_t, SettingsRadioGroupCount> radioGroups{};
  std::array<std::string, SettingsEditCount> edits;
  std::array<std::int32_t, SettingsColorCount> colors{};
};

// What a file holds: each value that could be read, absent where the file
// is damaged. A check box is checked for any value but 0; a radio-group
// value is returned as read (the window checks it against its items).
struct SettingsFileContents {
  std::array<std::optional<bool>, SettingsCheckBoxCount> checkBoxes;
  std::array<std::optional<std::int32_t>, SettingsRadioGroupCount> radioGroups;
  std::array<std::optional<std::string>, SettingsEditCount> edits;
  std::array<std::optional<std::int32_t>, SettingsColorCount> colors;
};

// The file's text (UTF-8; lines end with '\n').
std::string FormatSettingsFile(const SettingsFileValues& values);
SettingsFileContents ParseSettingsFile(std::string_view text);

// Why the text of edit `index` (0-based, file order), as it would be
// stored, would read back as damage; nullopt when it reads back whole. The
// writer refuses such a text rather than write what it cannot read.
std::optional<std::string> UnstorableEditReason(int index, const std::string& text);

// The edit text as it is stored: without white space, and EmptyEditToken
// for an empty result.
std::string StoredEditText(const std::string& text);
