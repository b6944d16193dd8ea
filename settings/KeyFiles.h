#pragma once
// The text of the function-keys window's files: the unnamed constants
// ("\System\Nonamed.pro", "\System\Nonamedf.pro": a description line, then
// a value line, per constant; no line end after the last line) and the key
// bindings ("\System\Buttons.pro", "\System\ConstBut.pro": one line per
// key, every line ended).
#include <cstddef>
#include <string>
#include <vector>

namespace keys {

// Longest line of an unnamed-constant file, in characters; the rest of a
// longer line is dropped.
inline constexpr std::size_t MaxLineLength = 1023;

struct UnnamedConstants {
  std::vector<std::string> descriptions;
  std::vector<std::string> values;  // parallel to descriptions
};

// The lines of the file taken in pairs. An odd last line is a description
// whose value is empty, so the two lists stay parallel.
UnnamedConstants ParseUnnamedConstants(const std::vector<std::string>& lines);

// The file's text: for each value i, description i, a line end, value i,
// and a line end unless i is the last. A missing description is empty.
std::string UnnamedConstantsText(const std::vector<std::string>& descriptions,
                                 const std::vector<std::string>& values);

// Lines 1 .. count of the bindings, each followed by a line end; a missing
// line is empty.
std::string BindingsText(const std::vector<std::string>& bindings, std::size_t count);

}  // namespace keys
