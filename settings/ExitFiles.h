#pragma once
// The data files the windows write at exit hold what the user made in the
// session. A file that cannot be written then loses it: that is said in an
// error box naming the file, never passed over.
#include <functional>
#include <string>
#include <vector>

inline constexpr const char* WriteFileCaption = "Ошибка при записи файла";

// The text of the box for a file that could not be written at exit.
std::string NotSavedText(const std::string& path);

// Whether a file whose content the session did not change is left as it
// is rather than written again with `text`, the program's text of that
// content: the rewrite would lose a byte that has no character in
// Windows-1251 (0x98, read as U+FFFD), written as '?' where the text holds
// it, dropped where its reader passed over it.
bool KeepsUnchangedFile(const std::string& path, const std::string& text);

// A file that was not read to its end is never written over at exit. The
// session's work goes into a new file beside it: "UserFun-2024-05-01-12-30-00.pro"
// for "UserFun.pro" (local time), with "-2", "-3" ... added while the name
// is taken; no file is ever replaced. The name written, or empty when none
// could be written.
std::string WriteBeside(const std::string& path, const std::string& text);
// The box that says so: why the file was not read (`reason`), that it is
// left as it is, and where the session's `entries` ("функции", "таблицы
// конвертера") went (`kept`, empty when they could not be kept).
std::string KeptBesideText(const std::string& reason, const std::string& path,
                           const std::string& entries, const std::string& kept);

// A window's data file read when the window is made and written when it
// is destroyed (the converter's tables, the element-definition library).
// At start: `read` runs as a command under `caption` (its errors in a box);
// the message of the AException it raised is kept as the failure.
std::string ReadFileAtStart(const std::string& caption, const std::function<void()>& read);
// At exit, the session's text (made by `text` inside the command): over the file when it was read whole
// (`fileRead`), a failed write said as `notWrittenText` under `caption`
// unless the session changed nothing (`startText`; an unchanged file that
// KeepsUnchangedFile is not written, it keeps its bytes); otherwise a changed
// text goes beside the file (WriteBeside), said under `caption` with the
// start's `failure` and the file's `entries`.
void SaveReadFileAtExit(const std::string& path, const std::function<std::string()>& text,
                        const std::string& startText, bool fileRead, const std::string& failure,
                        const std::string& entries, const std::string& notWrittenText,
                        const std::string& caption);

// The memory cells at exit, the first `count` of them, into the cells'
// file (MemoryFileText). A file that cannot be written is said
// (NotSavedText under WriteFileCaption) unless it holds those cells already
// (a missing file holds cells that are all 0). When the file could not be read (`why` is
// not empty) it is left as it is: unless every cell is 0 (nothing to
// keep) they go beside it (WriteBeside), said under "Ошибка при обращении
// к памяти".
void SaveMemoryCellsAtExit(const std::string& path, const std::vector<long double>& cells,
                           int count, const std::string& why);
