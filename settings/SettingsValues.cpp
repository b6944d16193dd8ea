#include "settings/SettingsValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/Text.h"
#include "platform/AException.h"
#include "platform/CConv.h"
#include "platform/Decimal.h"
#include "platform/Paths.h"
#include "platform/Utf8.h"

std::int32_t LeadingInteger(const std::string& text) { return vx::Atol32(text); }

double LeadingReal(const std::string& text) {
  std::string copy = text;
  CommaToPoint(copy);
  return vx::ReadDecimalNearest(copy);
}

namespace {

template <typename Float>
std::string Shortest(Float value) {
  if (std::isinf(value)) return value > 0 ? "1e99999" : "-1e99999";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string RoundTripText(double value, char decimalSeparator) {
  std::string text = Shortest(value);
  std::replace(text.begin(), text.end(), '.', decimalSeparator);
  return text;
}

std::string RoundTripText(long double value) { return Shortest(value); }

std::string ExpandCurrentDir(const std::string& text, const std::string& currentDir) {
  static const std::string kMarker = "$CURRENTDIR\\";
  if (text.compare(0, kMarker.size(), kMarker) != 0) return text;
  return vx::ProgramPath(currentDir, std::string_view(text).substr(kMarker.size() - 1));
}

void CheckForbiddenChars(const std::string& text, const std::string& set) {
  const std::u32string forbidden = vx::Utf8ToU32(set);
  for (char32_t c : vx::Utf8ToU32(text)) {
    if (c == U' ') continue;
    if (forbidden.find(c) != std::u32string::npos)
      throw AException("Недопустимый символ: '" + vx::CodePointToUtf8(c) + "'");
  }
}

std::string MemoryFileText(const std::vector<long double>& cells, int count) {
  const std::size_t n = std::min(cells.size(), static_cast<std::size_t>(std::max(count, 0)));
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += RoundTripText(cells[i]) + "\n";
  return text;
}
