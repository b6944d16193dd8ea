#include "engine/OutputFormat.h"

OutputFormatSettings OutputFormat;

bool CheckFormatString(const std::string& text, int start) {
  bool singleQuote = false, doubleQuote = false, point = false, exponent = false;
  bool sectionSeen = false;  // a ';' met during this check
  const std::size_t n = text.size();
  for (std::size_t i = start > 1 ? static_cast<std::size_t>(start) - 1 : 0; i < n; ++i) {
    const char c = text[i];
    switch (c) {
      case '\'':
        singleQuote = !singleQuote;
        break;
      case '"':
        doubleQuote = !doubleQuote;
        break;
      case '0':
      case '#':
        break;
      case '.':  // counts inside quotes too
        if (point) return false;
        point = true;
        break;
      case 'E':
      case 'e':  // so does an exponent, which must carry its sign
        if (exponent || i + 1 >= n || (text[i + 1] != '+' && text[i + 1] != '-')) return false;
        exponent = true;
        ++i;
        break;
      case ';':  // a new section, even inside quotes; an open quote is forgotten
        if (sectionSeen) return false;
        sectionSeen = true;
        singleQuote = doubleQuote = point = exponent = false;
        break;
      default:
        if (!singleQuote && !doubleQuote) return false;
        break;
    }
  }
  return !singleQuote && !doubleQuote;
}
