#include "platform/Paths.h"

#include <cerrno>
#include <vector>

#include <unistd.h>

namespace vx {

// Backslashes of the program path become '/' (the folder is a real path
// and is taken as it is), runs of separators collapse to one, and the
// program path is always taken relative to the folder. An empty folder
// gives a path relative to the current directory.
std::string ProgramPath(std::string_view folder, std::string_view programPath) {
  std::string out;
  out.reserve(folder.size() + programPath.size() + 1);
  auto append = [&out](std::string_view part, bool mapBackslashes) {
    for (char c : part) {
      if (mapBackslashes && c == '\\') c = '/';
      if (c == '/' && !out.empty() && out.back() == '/') continue;
      out.push_back(c);
    }
  };
  append(folder, false);
  if (!out.empty() && out.back() != '/') out.push_back('/');
  const std::size_t base = out.size();
  append(programPath, true);
  if (base == 0 && !out.empty() && out.front() == '/') out.erase(0, 1);
  // A program path that is empty, or only separators, names the folder itself.
  if (out.size() == base && base > 1) out.pop_back();
  return out;
}

// On failure (the directory was removed, for example) gives ".".
std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size())) break;
    if (errno != ERANGE) return ".";
    buffer.resize(buffer.size() * 2);
  }
  std::string dir(buffer.data());
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace vx
