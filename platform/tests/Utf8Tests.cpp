/*
 * Pins down the UTF-8 helpers by comparing their results with hand-written bytes and code points.
 * Well-formed text goes through encoding, decoding and counting and must agree in all three.
 * Malformed text and code points that UTF-8 cannot carry must turn into U+FFFD instead of stopping
 * the conversion. The position-based decoder is stepped by hand to fix how far it moves.
 */
#include "platform/Utf8.h"

#include <gtest/gtest.h>

namespace {

using vx::DecodeUtf8;

TEST(Utf8, RoundTripsOneToFourByteCodePoints) {
  const std::u32string cps = {U'a', U'é', U'Я', U'ё', U'€', U'∑', U'\U0001D11E', U'\U0010FFFF'};
  const std::string text = vx::U32ToUtf8(cps);
  // The last two characters are spelled as bytes: U+1D11E splits into the bits 000, 011101,
  // 000100, 011110, which gives F0 9D 84 9E.
  EXPECT_EQ(text, "aéЯё€∑\xF0\x9D\x84\x9E\xF4\x8F\xBF\xBF");
  EXPECT_EQ(vx::Utf8ToU32(text), cps);
  // The length counts code points, not bytes: 8 here, though the text takes 21 bytes.
  EXPECT_EQ(vx::Utf8Length(text), cps.size());
  EXPECT_EQ(vx::CodePointToUtf8(U'Ж'), "Ж");
}

TEST(Utf8, FirstCodePointIsWholeCyrillicLetter) {
  EXPECT_EQ(vx::FirstCodePoint("Яблоко"), U'Я');
  EXPECT_EQ(vx::FirstCodePoint("x1"), U'x');
  EXPECT_EQ(vx::FirstCodePoint(""), U'\0');
}

// Each malformed sequence gives U+FFFD per byte, and decoding resumes at the
// next byte.
TEST(Utf8, MalformedBytesDecodeAsReplacementOneByteAtATime) {
  struct Case {
    const char* name;
    std::string text;
    std::u32string expected;
  };
  // A hex escape takes in every hex digit after it, so the character following one must not be 0-9
  // or a-f; 'z' and 'Я' end it.
  const Case cases[] = {
      {"lone continuation", "\x80z", U"\uFFFDz"},
      {"truncated two-byte at end", "a\xD0", U"a\uFFFD"},
      {"lead then ASCII", "\xD0z", U"\uFFFDz"},
      {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"overlong three-byte", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"invalid lead", "\xFF\xFE", U"\uFFFD\uFFFD"},
      {"truncated then valid", "\xE2\x82Я", U"\uFFFD\uFFFDЯ"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vx::Utf8ToU32(c.text), c.expected) << c.name;
    // The count has to follow the decoder's rule for bad bytes too: "\xE2\x82Я" is four bytes but
    // three code points.
    EXPECT_EQ(vx::Utf8Length(c.text), c.expected.size()) << c.name;
  }
}

TEST(Utf8, DecodeAdvancesAndStopsAtEnd) {
  const std::string text = "Ё!";
  std::size_t pos = 0;
  EXPECT_EQ(DecodeUtf8(text, pos), U'Ё');
  EXPECT_EQ(pos, 2u);
  EXPECT_EQ(DecodeUtf8(text, pos), U'!');
  EXPECT_EQ(pos, 3u);
  // At the end the decoder returns U'\0' and leaves pos alone, so a further call cannot run past
  // the text.
  EXPECT_EQ(DecodeUtf8(text, pos), U'\0');
  EXPECT_EQ(pos, 3u);
}

TEST(Utf8, NonScalarValuesAreWrittenAsReplacement) {
  // 0xD800 is the first surrogate, and 0x110000 is one past the last code point.
  EXPECT_EQ(vx::CodePointToUtf8(0xD800), "\uFFFD");
  EXPECT_EQ(vx::CodePointToUtf8(0x110000), "\uFFFD");
}

}  // namespace
