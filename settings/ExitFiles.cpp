/*
 * Writes the session's data when the program ends, choosing between overwriting the data file and
 * leaving it alone. A file that was read at start is written in place. One whose reading failed
 * stays untouched, and changed data goes through WriteBeside to a new name that KeptBesideText
 * puts into the message. ReadFileAtStart has to run first, because the message it returns is the
 * failure that SaveReadFileAtExit later shows.
 */
#include "settings/ExitFiles.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <ctime>
#include <optional>

#include "forms/Application.h"
#include "forms/Dialogs.h"
#include "platform/TextFile.h"
#include "platform/AException.h"
#include "settings/SettingsValues.h"

std::string NotSavedText(const std::string& path) {
  return "Не удаётся записать файл «" + path + "». Изменения этого сеанса в нём не сохранены.";
}

std::string WriteBeside(const std::string& path, const std::string& text) {
  const std::size_t slash = path.find_last_of('/');
  std::size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder: for "/a.b/data" the dot is at 2 and the slash
  // at 4, so the whole path is the stem and the extension is empty.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
  const std::string stem = path.substr(0, dot);
  const std::string extension = path.substr(dot);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char stamp[32] = "";
  // When the local time cannot be had, the stamp stays empty and the number alone tells the names
  // apart.
  if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &local);
  for (int n = 1; n <= 1000; ++n) {
    std::string name = stem + "-" + stamp;
    if (n > 1) {
      name += '-';
      name += std::to_string(n);
    }
    name += extension;
    if (vx::WriteNewTextFile(name, text)) return name;
    // With nothing at the name, the write failed for another reason than a taken name, so further
    // numbers would not help. Otherwise the next number is tried, up to 1000.
    if (vx::NothingAtPath(name)) return std::string();  // not for the name
  }
  return std::string();
}

bool KeepsUnchangedFile(const std::string& path, const std::string& text) {
  return !vx::IsCp1251Text(text) || vx::HoldsByteWithoutCharacter(path);
}

std::string KeptBesideText(const std::string& reason, const std::string& path,
                           const std::string& entries, const std::string& kept) {
  std::string message = reason + "\nФайл «" + path + "» оставлен без изменений";
  if (kept.empty()) return message + "; " + entries + " этого сеанса сохранить не удалось.";
  return message + ", а " + entries + " этого сеанса записаны в файл «" + kept + "».";
}

namespace {

// Whether the cells' file holds the cells: read as the main window reads
// it, a missing file as all 0.
bool HoldsCells(const std::string& path, const std::vector<long double>& cells) {
  std::optional<std::string> text = vx::ReadTextFile(path);
  // Only a missing file counts as empty text; one that exists but cannot be read gives false
  // below.
  if (!text && vx::NothingAtPath(path)) text = std::string();
  if (!text) return false;
  try {
    const auto stored = ReadMemoryFileText(*text, static_cast<int>(cells.size()));
    for (std::size_t n = 0; n < cells.size(); ++n) {
      const long double value = n < stored.size() ? stored[n].first : 0.0L;
      // NaN never equals itself, so without the second test a NaN cell would always look different
      // from its stored copy. Cells beyond the stored ones compare as 0.
      if (!(value == cells[n]) && !(std::isnan(value) && std::isnan(cells[n]))) return false;
    }
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

void SaveMemoryCellsAtExit(const std::string& path, const std::vector<long double>& cells,
                           int count, const std::string& why) {
  // The count is raised to 0 before the cast, since a negative one would turn into a huge size.
  // With 4 cells, a count of 10 keeps 4 and a count of -1 keeps none.
  const std::vector<long double> kept(
      cells.begin(),
      cells.begin() + static_cast<std::ptrdiff_t>(
                          std::min(cells.size(), static_cast<std::size_t>(std::max(count, 0)))));
  const std::string text = MemoryFileText(kept, static_cast<int>(kept.size()));
  if (why.empty()) {
    // The file is read back only after a failed write.
    if (vx::WriteTextFile(path, text) || HoldsCells(path, kept)) return;
    forms::Dialogs().Error(NotSavedText(path), WriteFileCaption);
    return;
  }
  // Also true for an empty list, so a count of 0 ends here without a message. A NaN cell is not 0
  // and is kept.
  if (std::all_of(kept.begin(), kept.end(), [](long double cell) { return cell == 0; })) return;
  forms::Dialogs().Error(KeptBesideText(why, path, "ячейки памяти", WriteBeside(path, text)),
                         "Ошибка при обращении к памяти");
}

std::string ReadFileAtStart(const std::string& caption, const std::function<void()>& read) {
  std::string failure;
  forms::RunCommand({caption, ""}, [&] {
    try {
      read();
    } catch (const AException& e) {
      // The message is copied before the exception goes on to RunCommand. An exception of another
      // type leaves the result empty, so an empty result alone does not prove that the read
      // finished.
      failure = e.message;
      throw;
    }
  });
  return failure;
}

void SaveReadFileAtExit(const std::string& path, const std::function<std::string()>& sessionText,
                        const std::string& startText, bool fileRead, const std::string& failure,
                        const std::string& entries, const std::string& notWrittenText,
                        const std::string& caption) {
  forms::RunCommand({caption, ""}, [&] {
    const std::string text = sessionText();
    if (fileRead) {
      if (text == startText && KeepsUnchangedFile(path, text)) return;
      // A run that changed nothing loses nothing when the file cannot be
      // written: it holds what was read.
      if (!vx::WriteTextFile(path, text) && text != startText)
        forms::Dialogs().Error(notWrittenText, caption);
      return;
    }
    // A file not read whole is never written over; what the session
    // changed goes beside it.
    if (text == startText) return;
    // WriteBeside runs while the message is being built, so the new file is already written, or
    // has failed, when the box opens.
    forms::Dialogs().Error(KeptBesideText(failure, path, entries, WriteBeside(path, text)), caption);
  });
}
