#pragma once
// The graph settings file (*.ugf) without its window: the fields as the
// file keeps them, separated by white space, and the fields read back from
// a file's text. The graph window maps the fields to its controls.
#include <cstddef>
#include <string>
#include <vector>

namespace graphfile {

// The fields a graph settings file holds, and the longest field read.
constexpr int kFileFields = 9;
constexpr std::size_t kLongestField = 4094;

// A field as the file keeps it: without the characters that separate
// fields, and the settings files' token for an empty one.
std::string StoredField(const std::string& text);

// The first kFileFields fields of a file's text, each cut to kLongestField
// characters (the rest of a longer field is passed over) and the empty
// token read as empty.
std::vector<std::string> ReadFields(const std::string& text);

}  // namespace graphfile
