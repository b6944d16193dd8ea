#include "settings/ExitFiles.h"

#include <optional>

#include "forms/Dialogs.h"
#include "platform/TextFile.h"

namespace {

// Compared as the file would store it: characters that Windows-1251
// cannot hold are written as '?'.
bool Holds(const std::string& path, const std::string& utf8) {
  const std::optional<std::string> stored = vx::ReadTextFile(path);
  return stored.value_or("") == vx::Cp1251ToUtf8(vx::Utf8ToCp1251(utf8));
}

}  // namespace

std::string NotSavedText(const std::string& path) {
  return "Не удаётся записать файл «" + path + "». Изменения этого сеанса в нём не сохранены.";
}

bool SaveAtExit(const std::string& path, const std::string& utf8) {
  if (vx::WriteTextFile(path, utf8) || Holds(path, utf8)) return true;
  forms::Dialogs().Error(NotSavedText(path), WriteFileCaption);
  return false;
}
