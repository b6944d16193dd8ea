#include "statistics/SampleText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/Text.h"
#include "platform/Decimal.h"

namespace stats {

namespace {

// The integer part of a value; beyond 64 bits (never a value of the
// generators, whose values lie in a 32-bit interval) the nearest limit.
std::int64_t IntegerPart(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLimit = 9223372036854775807.0;
  if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (value <= -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

}  // namespace

std::string SampleLines(const std::vector<double>& values, bool integers) {
  std::string text;
  if (integers) {
    text.reserve(values.size() * 8);
    char buffer[24];
    for (double value : values) {
      const auto end = std::to_chars(buffer, buffer + sizeof buffer, IntegerPart(value)).ptr;
      text.append(buffer, end);
      text += '\n';
    }
  } else {
    text.reserve(values.size() * 20);
    for (double value : values) {
      text += DoubleToText(value);
      text += '\n';
    }
  }
  return text;
}

std::int32_t SampleLineCount(std::string_view text) {
  if (text.empty()) return 0;
  std::int64_t breaks = 0;
  for (char c : text) breaks += c == '\n';
  return static_cast<std::int32_t>(breaks + (text.back() == '\n' ? 0 : 1));
}

namespace {

// The value of a non-empty line: its decimal commas read as points, then
// its leading number. `line` is scratch space.
double LineValue(std::string_view piece, std::string& line) {
  line.assign(piece);
  CommaToPoint(line);
  return vx::ReadDecimal(line);
}

// Calls each(start, end, piece) for every line of the text in order:
// [start, end) is the line without its break, `piece` the line without a
// trailing '\r'.
template <class Each>
void ForEachLine(std::string_view text, Each&& each) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    each(start, end, piece);
    start = end + 1;
  }
}

}  // namespace

std::vector<double> ReadSampleValues(std::string_view text) {
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(SampleLineCount(text)));
  std::string line;
  ForEachLine(text, [&](std::size_t, std::size_t, std::string_view piece) {
    if (!piece.empty()) values.push_back(LineValue(piece, line));
  });
  return values;
}

void RewriteSampleLines(std::string& text, const std::function<std::string(double)>& rewrite) {
  std::string result;
  result.reserve(text.size() + text.size() / 2);
  std::string line;
  std::size_t start = 0;  // of the line being rewritten
  try {
    ForEachLine(text, [&](std::size_t at, std::size_t end, std::string_view piece) {
      start = at;
      if (!piece.empty()) result += rewrite(LineValue(piece, line));
      if (end < text.size()) result += '\n';
    });
  } catch (...) {
    // The lines rewritten so far, then the rest from the failed line on.
    result.append(text, start, std::string::npos);
    text = std::move(result);
    throw;
  }
  text = std::move(result);
}

std::string LoadedSampleText(std::string_view fileText) {
  std::string text;
  text.reserve(fileText.size() + 1);
  for (std::size_t i = 0; i < fileText.size(); ++i) {
    if (fileText[i] == '\r' && i + 1 < fileText.size() && fileText[i + 1] == '\n') continue;
    text += fileText[i];
  }
  text += '\n';
  return text;
}

}  // namespace stats
