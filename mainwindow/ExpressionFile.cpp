#include "mainwindow/ExpressionFile.h"

#include <fstream>

namespace exprfile {

std::optional<std::string> ReadFirstLine(std::istream& file, vx::TextDamage& damage) {
  std::string line;
  // One byte more, for a '\r' of a "\r\n" after a full line.
  char c = 0;
  bool ended = false;
  while (line.size() < kExpressionLength + 1 && file.get(c)) {
    if (c == '\n') {
      ended = true;
      break;
    }
    line.push_back(c);
  }
  if (file.bad()) return std::nullopt;
  damage = vx::FindTextDamage(line);
  if (!line.empty() && line.back() == '\r' && (ended || file.peek() == '\n')) line.pop_back();
  if (line.size() > kExpressionLength) line.resize(kExpressionLength);
  return vx::Cp1251ToUtf8(line);
}

std::optional<std::string> ReadFirstLine(const std::string& path, vx::TextDamage& damage) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return ReadFirstLine(file, damage);
}

}  // namespace exprfile
