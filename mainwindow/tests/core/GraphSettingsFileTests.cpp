// The graph settings file without its window: the fields as stored and as
// read back.
#include "mainwindow/GraphSettingsFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

TEST(GraphSettingsFile, StoredFieldsLoseSeparatorsAndKeepTheirPlaceWhenEmpty) {
  // Whitespace separates fields on reading, so left in, this one would come back as four: "sin(",
  // "x", ")" and "+1".
  EXPECT_EQ(graphfile::StoredField("sin( x )\t+1\r\n"), "sin(x)+1");
  // The marker holds the place: a field stored as nothing would vanish between separators and
  // shift the later ones.
  EXPECT_EQ(graphfile::StoredField(""), "$EMPTY$");
  EXPECT_EQ(graphfile::StoredField(" \v\f"), "$EMPTY$");
}

TEST(GraphSettingsFile, FieldsReadBackAsStored) {
  // Nine fields, the most ReadFields returns, with empty ones second and sixth.
  const Fields written{"sin(x)", "", "-10", "10", "0,5", "", "1", "10", "0"};
  std::string text;
  for (const std::string& field : written) text += graphfile::StoredField(field) + ' ';
  EXPECT_EQ(graphfile::ReadFields(text), written);
}

TEST(GraphSettingsFile, AtMostNineFieldsOfAtMost4094Characters) {
  EXPECT_EQ(graphfile::ReadFields(""), Fields{});
  EXPECT_EQ(graphfile::ReadFields("\r\n a\tb "), (Fields{"a", "b"}));
  EXPECT_EQ(graphfile::ReadFields("1 2 3 4 5 6 7 8 9 10 11").size(), 9u);
  // Characters, not bytes: a two-byte letter counts once.
  const std::string cyrillic = "\xD0\xB6";
  std::string longest;
  for (std::size_t k = 0; k < graphfile::kLongestField; ++k) longest += cyrillic;
  // The surplus "xyz" is dropped up to the separator, not carried into the next field.
  EXPECT_EQ(graphfile::ReadFields(longest + "xyz next"), (Fields{longest, "next"}));
}

}  // namespace
