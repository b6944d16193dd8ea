#include "platform/TextFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Utf8.h"

namespace vx {

namespace {

// Code points of the bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F
// (А..я) in order. 0x98 has no character in Windows-1251 and decodes as
// U+FFFD.
constexpr char16_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

char32_t ByteToCodePoint(unsigned char b) {
  if (b < 0x80) return b;
  if (b >= 0xC0) return 0x0410 + (b - 0xC0);
  return kHigh[b - 0x80];
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The canonical path a path leads to through every link (realpath):
// nullopt when a link on the way points to nothing or the links loop.
std::optional<std::string> FinalTarget(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return std::nullopt;
  std::string result(resolved);
  std::free(resolved);
  return result;
}

// The names of the temporary files: the prefix, the process number, a
// counter.
constexpr std::string_view kTemporaryPrefix = ".vexora-tmp-";

// Creates a new hidden temporary file in the folder and opens it for
// writing; -1 when none can be made there.
int CreateTemporary(const std::string& dir, std::string& temp) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = dir + (dir == "/" ? "" : "/") + std::string(kTemporaryPrefix) +
           std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1, std::memory_order_relaxed));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

unsigned char Cp1251Byte(char32_t cp) {
  if (cp < 0x80) return static_cast<unsigned char>(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<unsigned char>(0xC0 + (cp - 0x0410));
  if (cp != 0xFFFD) {
    for (int i = 0; i < 64; ++i) {
      if (kHigh[i] == cp) return static_cast<unsigned char>(0x80 + i);
    }
  }
  return '?';
}

std::string Utf8ToCp1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const unsigned char b = static_cast<unsigned char>(utf8[pos]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++pos;
    } else {
      out.push_back(static_cast<char>(Cp1251Byte(DecodeUtf8(utf8, pos))));
    }
  }
  return out;
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
  std::string out;
  out.reserve(cp1251.size() + cp1251.size() / 2);
  for (char c : cp1251) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out.push_back(c);
    } else {
      AppendUtf8(out, ByteToCodePoint(b));
    }
  }
  return out;
}

// Byte-wise unsigned comparison of the CP1251 forms, done code point by
// code point without building the converted strings.
int CompareCp1251(std::string_view a, std::string_view b) {
  std::size_t pa = 0;
  std::size_t pb = 0;
  while (pa < a.size() && pb < b.size()) {
    const unsigned char ca = Cp1251Byte(DecodeUtf8(a, pa));
    const unsigned char cb = Cp1251Byte(DecodeUtf8(b, pb));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  const bool aLeft = pa < a.size();
  const bool bLeft = pb < b.size();
  return aLeft == bLeft ? 0 : (aLeft ? 1 : -1);
}

bool IsCp1251Text(std::string_view utf8, char32_t* bad) {
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const unsigned char b = static_cast<unsigned char>(utf8[pos]);
    if (b != 0 && b < 0x80) {
      ++pos;
      continue;
    }
    const char32_t cp = DecodeUtf8(utf8, pos);
    // U+FFFD (malformed text, or the byte 0x98 read from a file) has no
    // byte either: Cp1251Byte gives '?' for it.
    if (cp == 0 || Cp1251Byte(cp) == '?') {
      if (bad) *bad = cp;
      return false;
    }
  }
  return true;
}

TextDamage FindTextDamage(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return TextDamage::Utf8Mark;
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
    return TextDamage::Utf16Mark;
  if (bytes.find('\0') != std::string_view::npos) return TextDamage::NulByte;
  return TextDamage::None;
}

namespace {

// A byte count as the messages give it: whole megabytes or kilobytes where
// it is one.
std::string SizeText(std::uintmax_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " МБ";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " КБ";
  return std::to_string(bytes) + " байт";
}

}  // namespace

std::string DamagedFileText(std::string_view file, std::string_view path, TextDamage damage,
                            std::uintmax_t maxBytes) {
  std::string text(file);
  text += " «";
  text += path;
  text += "» повреждён: ";
  switch (damage) {
    case TextDamage::NulByte:
      text += "в нём есть нулевой байт, которого в текстовом файле быть не может";
      break;
    case TextDamage::Utf8Mark:
      text += "он начинается с метки порядка байтов UTF-8, а программа читает свои файлы "
              "в кодировке Windows-1251";
      break;
    case TextDamage::Utf16Mark:
      text += "он начинается с метки порядка байтов UTF-16, а программа читает свои файлы "
              "в кодировке Windows-1251";
      break;
    case TextDamage::TooLarge:
      text += "он больше " + SizeText(maxBytes) + ", а файл такого рода не бывает так велик";
      break;
    case TextDamage::None:
      text += "он не читается";
      break;
  }
  text += ". Файл не прочитан и оставлен как есть.";
  return text;
}

// The name is looked at first, so that a device is not even opened (the
// open of some has effects of its own); the descriptor's fstat settles
// it, as the name may have changed in between. O_NONBLOCK keeps the open
// of a FIFO from waiting for a writer; it is cleared again for the
// regular file.
int OpenRegularFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  if (!S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

bool NothingAtPath(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

std::optional<std::string> ReadTextFile(const std::string& path, TextDamage* damage,
                                        std::uintmax_t maxBytes) {
  if (damage) *damage = TextDamage::None;
  const int fd = OpenRegularFile(path);
  if (fd < 0) return std::nullopt;
  auto tooLarge = [&] {
    ::close(fd);
    if (damage) *damage = TextDamage::TooLarge;
    return std::nullopt;
  };
  std::string raw;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooLarge();
    raw.reserve(static_cast<std::size_t>(st.st_size));
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;  // e.g. the path is a directory
    }
    raw.append(buffer, static_cast<std::size_t>(n));
    // A file that grows while it is read, or has no size of its own.
    if (raw.size() > maxBytes) return tooLarge();
  }
  ::close(fd);
  if (const TextDamage found = FindTextDamage(raw); found != TextDamage::None) {
    if (damage) *damage = found;
    return std::nullopt;
  }
  return Cp1251ToUtf8(raw);
}

std::vector<std::string> TextLines(std::string_view s) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < s.size()) {
    std::size_t end = s.find('\n', start);
    const std::size_t next = end == std::string::npos ? s.size() : end + 1;
    if (end == std::string::npos) end = s.size();
    std::size_t stop = end;
    if (end < s.size() && stop > start && s[stop - 1] == '\r') --stop;  // CRLF
    lines.emplace_back(s.substr(start, stop - start));
    start = next;
  }
  return lines;
}

std::optional<std::vector<std::string>> ReadTextLines(const std::string& path,
                                                      TextDamage* damage,
                                                      std::uintmax_t maxBytes) {
  const std::optional<std::string> text = ReadTextFile(path, damage, maxBytes);
  if (!text) return std::nullopt;
  return TextLines(*text);
}

bool HoldsByteWithoutCharacter(const std::string& path) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  char buffer[65536];
  bool found = false;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (std::memchr(buffer, 0x98, static_cast<std::size_t>(n)) != nullptr) {
      found = true;
      break;
    }
  }
  ::close(fd);
  return found;
}

bool WriteTextFile(const std::string& path, std::string_view utf8) {
  return WriteTextFileOutcome(path, utf8) == WriteOutcome::Written;
}

// The temporary file is a hidden file in the target's folder (so that the
// rename stays within one file system). An existing target's permission
// bits are carried over; a new file gets 0666 less the umask, as a plain
// open would. The data is flushed to disk before the rename, so the target
// holds either its old or its new content, never a part.
WriteOutcome WriteTextFileOutcome(const std::string& path, std::string_view utf8) {
  if (path.empty() || path.back() == '/') return WriteOutcome::NotCreated;
  // A link (a user who keeps the file in a synced folder) is written
  // through: the file replaced is its final target, which must exist, so
  // that nothing is made where a link points nowhere or loops.
  std::string target = path;
  struct stat st {};
  bool exists = ::lstat(path.c_str(), &st) == 0;
  if (exists && S_ISLNK(st.st_mode)) {
    const std::optional<std::string> final = FinalTarget(path);
    if (!final || ::stat(final->c_str(), &st) != 0) return WriteOutcome::NotCreated;
    target = *final;
  }
  // A target that exists but may not be written (a read-only file) is left
  // alone, as opening it for writing would fail; nor is a folder, a FIFO
  // or a device replaced by a file.
  if (exists && (!S_ISREG(st.st_mode) || ::access(target.c_str(), W_OK) != 0))
    return WriteOutcome::NotCreated;
  const std::string bytes = Utf8ToCp1251(utf8);

  std::string temp;
  const int fd = CreateTemporary(DirectoryOf(target), temp);
  if (fd < 0) return WriteOutcome::NotCreated;

  bool ok = true;
  if (exists) ok = ::fchmod(fd, st.st_mode & 07777) == 0;
  ok = ok && WriteAll(fd, bytes.data(), bytes.size());
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok ? WriteOutcome::Written : WriteOutcome::NotWritten;
}

// Created exclusively, so that a file of that name that exists already (or
// appears meanwhile) is never touched; a failed write removes what it made.
bool WriteNewTextFile(const std::string& path, std::string_view utf8) {
  if (path.empty() || path.back() == '/') return false;
  const std::string bytes = Utf8ToCp1251(utf8);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes.data(), bytes.size());
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok) ::unlink(path.c_str());
  return ok;
}

namespace {

// The process a temporary file's name gives (the number after the
// prefix), or 0 when it gives none.
pid_t TemporaryOwner(std::string_view name) {
  name.remove_prefix(kTemporaryPrefix.size());
  pid_t pid = 0;
  std::size_t digits = 0;
  for (; digits < name.size() && digits < 9 && name[digits] >= '0' && name[digits] <= '9';
       ++digits)
    pid = pid * 10 + (name[digits] - '0');
  return digits > 0 && digits < name.size() && name[digits] == '-' ? pid : 0;
}

// Whether a process of that number runs (one of another user too). This
// process has written nothing yet when it sweeps: a file with its number
// is a killed run's.
bool ProcessRuns(pid_t pid) {
  if (pid <= 0 || pid == ::getpid()) return false;
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Removes the leftovers in one folder (all of them, or those of processes
// that have ended); the folders of the final targets of its links that
// are regular files go to `linked`.
void RemoveTemporariesIn(const std::string& folder, bool onlyOfEnded,
                         std::vector<std::string>* linked) {
  DIR* entries = ::opendir(folder.c_str());
  if (entries == nullptr) return;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view name = entry->d_name;
    const std::string path = folder + "/" + std::string(name);
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      if (!linked) continue;
      const std::optional<std::string> target = FinalTarget(path);
      if (target && ::stat(target->c_str(), &st) == 0 && S_ISREG(st.st_mode))
        linked->push_back(DirectoryOf(*target));
      continue;
    }
    // A folder or a link of that name is not one of the writes' files.
    if (!name.starts_with(kTemporaryPrefix) || !S_ISREG(st.st_mode)) continue;
    if (onlyOfEnded) {
      const pid_t owner = TemporaryOwner(name);
      if (owner == 0 || ProcessRuns(owner)) continue;
    }
    ::unlink(path.c_str());
  }
  ::closedir(entries);
}

}  // namespace

void RemoveLeftoverTemporaries(const std::string& folder) {
  std::vector<std::string> linked;
  RemoveTemporariesIn(folder, false, &linked);
  // Another copy of the program, on a base folder of its own, may write
  // through a link to the same folder now.
  const std::optional<std::string> self = FinalTarget(folder);
  std::sort(linked.begin(), linked.end());
  linked.erase(std::unique(linked.begin(), linked.end()), linked.end());
  for (const std::string& other : linked)
    if (!self || other != *self) RemoveTemporariesIn(other, true, nullptr);
}

// The probe is the temporary file a write would make, so the answer is the
// one the next write gets.
bool FolderIsWritable(const std::string& folder) {
  if (folder.empty()) return false;
  std::string temp;
  const int fd = CreateTemporary(folder, temp);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(temp.c_str());
  return true;
}

}  // namespace vx
