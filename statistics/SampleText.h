#pragma once
// The sample text of the random-variables page without widgets: one value
// per line, read, counted and written by the page's rules.
//
// Lines: an empty text has none, and a final line break adds none, so a
// text whose every line ends with a break ("1\n2\n") holds exactly those
// lines, and an empty last line is written as a break of its own
// ("1\n\n" holds "1" and "").
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace stats {

// The values as lines of the sample text, each followed by a line break:
// with `integers` the decimal integer of each value truncated toward zero,
// else the value by the output-format settings (DoubleToText).
std::string SampleLines(const std::vector<double>& values, bool integers);

// The number of lines of a sample text.
std::int32_t SampleLineCount(std::string_view text);

// The values of the text's non-empty lines, in line order: each line with
// its decimal commas read as points, by the C decimal conversion (its
// leading number, 0 when there is none).
std::vector<double> ReadSampleValues(std::string_view text);

// The lines a loaded file adds to the sample text, as text: each line of
// the file (ended by "\n" or "\r\n") followed by a line break. The piece
// after the file's last line break is read as a line too, so that a file
// that ends with a line break adds an empty last line, and an empty file
// one empty line.
std::string LoadedSampleText(std::string_view fileText);

// Rewrites the text's non-empty lines in order: each line read as a value
// (as ReadSampleValues reads it) and replaced by what `rewrite` makes of
// it; empty lines and the line breaks stay. The text is built once. When
// `rewrite` fails, `text` holds the lines rewritten so far and the rest as
// it was, and the failure passes on.
void RewriteSampleLines(std::string& text, const std::function<std::string(double)>& rewrite);

}  // namespace stats
