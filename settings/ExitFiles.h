#pragma once
// The data files the windows write at exit hold what the user made in the
// session. A file that cannot be written then loses it: that is said in an
// error box naming the file, never passed over.
#include <string>

inline constexpr const char* WriteFileCaption = "Ошибка при записи файла";

// The text of the box for a file that could not be written at exit.
std::string NotSavedText(const std::string& path);

// Writes the text to the file (as vx::WriteTextFile). When it cannot be
// written and does not hold that text already (nothing is lost then; a
// missing file holds the empty text), shows NotSavedText under
// WriteFileCaption. True when the file holds the text afterwards.
bool SaveAtExit(const std::string& path, const std::string& utf8);
