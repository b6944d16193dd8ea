#include "mainwindow/GraphSettingsFile.h"

#include "settings/SettingsFile.h"

namespace graphfile {

namespace {

bool IsFieldSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

// A field as the file keeps it: without the characters that separate
// fields, and the settings files' token for an empty one.
std::string StoredField(const std::string& text) {
  std::string stored;
  for (char c : text)
    if (!IsFieldSeparator(c)) stored += c;
  return stored.empty() ? std::string(EmptyEditToken) : stored;
}

// The first kFileFields fields of a file's text, each cut to kLongestField
// characters (the rest of a longer field is passed over) and the empty
// token read as empty.
std::vector<std::string> ReadFields(const std::string& text) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  while (i < text.size() && static_cast<int>(fields.size()) < kFileFields) {
    while (i < text.size() && IsFieldSeparator(text[i])) ++i;
    if (i == text.size()) break;
    std::string field;
    std::size_t characters = 0;
    for (; i < text.size() && !IsFieldSeparator(text[i]); ++i) {
      // A character starts at every byte that is not a UTF-8 continuation.
      const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
      if (starts) ++characters;
      if (characters <= kLongestField) field += text[i];
    }
    fields.push_back(field == EmptyEditToken ? std::string() : field);
  }
  return fields;
}

}  // namespace graphfile
