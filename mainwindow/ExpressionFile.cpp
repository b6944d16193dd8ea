#include "mainwindow/ExpressionFile.h"

std::optional<std::string> ReadExpressionLine(std::istream& file, vx::TextDamage& damage) {
  std::string line;
  // One byte more, for a '\r' of a "\r\n" after a full line.
  char c = 0;
  bool ended = false;
  while (line.size() < ExpressionFileLength + 1 && file.get(c)) {
    if (c == '\n') {
      ended = true;
      break;
    }
    line.push_back(c);
  }
  if (file.bad()) return std::nullopt;
  damage = vx::FindTextDamage(line);
  if (!line.empty() && line.back() == '\r' && (ended || file.peek() == '\n')) line.pop_back();
  if (line.size() > ExpressionFileLength) line.resize(ExpressionFileLength);
  return vx::Cp1251ToUtf8(line);
}
