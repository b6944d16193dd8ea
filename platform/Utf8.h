#pragma once
// UTF-8 walking by code points. Every std::string in the program is UTF-8;
// this is the one place that decodes it by hand.
#include <cstddef>
#include <string>
#include <string_view>

namespace vx {

// Decodes one code point at text[pos] and advances pos past it. Malformed
// bytes (also overlong forms, surrogates and values above U+10FFFF) decode
// as U+FFFD, one byte at a time, so decoding always progresses. At the end
// of the text it returns 0 and leaves pos unchanged.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);
// A value that is not a Unicode scalar value is written as U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);
std::u32string Utf8ToU32(std::string_view text);
std::string U32ToUtf8(std::u32string_view text);
std::string CodePointToUtf8(char32_t cp);
// Number of code points.
std::size_t Utf8Length(std::string_view text);
// The first code point, or 0 for an empty text.
char32_t FirstCodePoint(std::string_view text);
// A control character (C0, DEL or C1): nothing a user types as text.
constexpr bool IsControlCodePoint(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

}  // namespace vx
