#pragma once
// Program paths are written "\System\Name.pro": relative to a folder, with
// backslashes. This maps them to real paths under that folder.
#include <string>
#include <string_view>

namespace vx {

// ProgramPath("/home/u/base", "\\System\\UserFun.pro") == "/home/u/base/System/UserFun.pro"
std::string ProgramPath(std::string_view folder, std::string_view programPath);
// The process's current directory (UTF-8), without a trailing separator.
std::string CurrentDirectory();

}  // namespace vx
