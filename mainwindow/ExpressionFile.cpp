#include "mainwindow/ExpressionFile.h"

#include <cerrno>
#include <sstream>

#include <unistd.h>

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

// Only the bytes the first line can take are read: the line, a '\r' and
// the '\n' after it.
std::optional<std::string> ReadFirstLine(const std::string& path, vx::TextDamage& damage) {
  const int fd = vx::OpenRegularFile(path);
  if (fd < 0) return std::nullopt;
  std::string bytes(kExpressionLength + 2, '\0');
  std::size_t size = 0;
  while (size < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + size, bytes.size() - size);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    size += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(size);
  std::istringstream file(bytes);
  return ReadFirstLine(file, damage);
}

}  // namespace exprfile
