#pragma once
// Windows-1251 on disk, UTF-8 in memory. Every file of the program is read
// and written through these helpers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// A code point that CP1251 cannot hold becomes '?' (malformed UTF-8 too).
// The byte 0x98, which has no character in CP1251, decodes as U+FFFD.
std::string Utf8ToCp1251(std::string_view utf8);
std::string Cp1251ToUtf8(std::string_view cp1251);
// CP1251 byte of a code point ('?' when it has none); for sorting by the
// CP1251 order.
unsigned char Cp1251Byte(char32_t cp);
// Compares two UTF-8 texts by their CP1251 bytes as unsigned values, a
// proper prefix first (negative, 0, positive): Latin sorts before Cyrillic.
int CompareCp1251(std::string_view a, std::string_view b);

// Whether every code point of a UTF-8 text has a byte in CP1251 (so that
// it is written as itself, not as '?'), and the text holds no NUL, which
// no file of the program may hold. `bad`, when given, receives the first
// code point that fails (U+FFFD for malformed UTF-8).
bool IsCp1251Text(std::string_view utf8, char32_t* bad = nullptr);

// The program's files are CP1251 text: a NUL byte or a byte-order mark at
// the start means the file was damaged or saved in another encoding. Such
// a file is never read, nor is one larger than its reader's bound.
enum class TextDamage {
  None,
  NulByte,    // a byte 0 anywhere (a file saved as UTF-16 has them too)
  Utf8Mark,   // EF BB BF at the start
  Utf16Mark,  // FF FE or FE FF at the start
  TooLarge,   // more bytes than the reader takes (ReadTextFile's maxBytes)
};
TextDamage FindTextDamage(std::string_view bytes);
// The sentence that reports a damaged file: `file` says which it is ("Файл
// пользовательских функций"), followed by its path in quotes, what is
// wrong with it and that it was not read. `maxBytes` is the bound a
// TooLarge file passed.
std::string DamagedFileText(std::string_view file, std::string_view path, TextDamage damage,
                            std::uintmax_t maxBytes = 0);

// Opens a regular file for reading, never waiting: the open does not
// block (a FIFO without a writer would), and what is not a regular file by
// fstat (a FIFO, a device such as /dev/zero, a socket, a folder, or a link
// to one) is closed again unread. The descriptor (close-on-exec), or -1.
// Every reader of a path opens it so.
int OpenRegularFile(const std::string& path);
// Whether nothing at all has the name: not a file, not a folder, not even
// a link whose target is missing. A name that is there but cannot be read
// is not missing: it is never created over.
bool NothingAtPath(const std::string& path);

inline constexpr std::uintmax_t NoByteLimit = UINTMAX_MAX;
// Whole file as UTF-8, or nullopt when it cannot be opened (OpenRegularFile:
// also when it is not a regular file) or read, or is
// damaged; `damage`, when given, tells which damage (None otherwise). A
// file of more than `maxBytes` bytes is not read: TooLarge, found by its
// size before anything is read.
std::optional<std::string> ReadTextFile(const std::string& path, TextDamage* damage = nullptr,
                                        std::uintmax_t maxBytes = NoByteLimit);
// Lines of a text: "\r\n" and "\n" end lines, a final line break adds no
// empty line.
std::vector<std::string> TextLines(std::string_view text);
// Lines of a file as UTF-8 (TextLines). nullopt as for ReadTextFile.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& path,
                                                      TextDamage* damage = nullptr,
                                                      std::uintmax_t maxBytes = NoByteLimit);
// Whether the file holds a byte that has no character in CP1251 (0x98):
// read, it becomes U+FFFD, which no write gives back: a rewrite puts '?'
// in its place, or drops it where the reader passed over it. False when
// the file cannot be read (or is not a regular file).
bool HoldsByteWithoutCharacter(const std::string& path);
// Writes UTF-8 text as CP1251 through a temporary file beside the target,
// renamed over it, so a failure never leaves a half-written file. A
// symbolic link is written through: the temporary file goes beside the
// link's final target and is renamed over that, so the link stays. A file
// with several hard links is split: the path gets the new file, the other
// names keep the old one. Returns false when the file could not be
// written (missing or unwritable folder, read-only target, a target that
// is not a regular file, a link whose final target is missing or that
// loops, write error); the old file is then untouched and nothing is
// created.
bool WriteTextFile(const std::string& path, std::string_view utf8);
// The same write, telling apart why it failed: the file cannot be created
// at the path (a missing or unwritable folder, a read-only file, a folder,
// FIFO or device of that name, a link that leads to none of a regular
// file), or writing it failed after it was created (a full disk, the file
// size limit). The old file is untouched in both cases.
enum class WriteOutcome { Written, NotCreated, NotWritten };
WriteOutcome WriteTextFileOutcome(const std::string& path, std::string_view utf8);
// Writes UTF-8 text as CP1251 into a file that does not exist yet; an
// existing file (or folder) of that name is never replaced. Returns false
// when the file exists already or could not be written; nothing is then
// left behind.
bool WriteNewTextFile(const std::string& path, std::string_view utf8);
// Removes the temporary files of writes (WriteTextFile) that a process
// killed before its rename left in the folder; only for a folder that no
// other process writes into meanwhile (the program's own folders, under
// their lock). Only regular files are removed, never a link or a folder of
// such a name. Beside the final target of each link in the folder (a
// write through the link puts its temporary file there, in a folder other
// processes may write into) only those named by a process that is no
// longer running are removed.
void RemoveLeftoverTemporaries(const std::string& folder);
// Whether a file can be created in the folder now: a file is made there and
// removed again. False for a missing folder, a path that is not a folder,
// or a folder the process may not write into.
bool FolderIsWritable(const std::string& folder);

}  // namespace vx
