#include "platform/TextFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <iconv.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/Utf8.h"
#include "platform/tests/TestFiles.h"

namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "vexora-textfile-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(path_)) names.push_back(e.path().filename().string());
    return names;
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every byte of the upper half decodes as the C library's CP1251 converter
// says (0x98, which it rejects, decodes as U+FFFD), and encodes back.
TEST(Cp1251, UpperHalfMatchesSystemConverterAndRoundTrips) {
  iconv_t cd = iconv_open("UTF-8", "CP1251");
  if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no CP1251 converter in this C library";
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::string ours = vx::Cp1251ToUtf8(byte);
    if (b == 0x98) {
      EXPECT_EQ(ours, "\uFFFD");
      EXPECT_EQ(vx::Utf8ToCp1251(ours), "?");
      continue;
    }
    char in[1] = {static_cast<char>(b)};
    char out[8];
    char* inp = in;
    char* outp = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    ASSERT_NE(iconv(cd, &inp, &inLeft, &outp, &outLeft), static_cast<std::size_t>(-1)) << std::hex << b;
    EXPECT_EQ(ours, std::string(out, outp)) << "byte 0x" << std::hex << b;
    EXPECT_EQ(vx::Utf8ToCp1251(ours), byte) << "byte 0x" << std::hex << b;
  }
  iconv_close(cd);
}

TEST(Cp1251, CyrillicTextRoundTripsWithExpectedBytes) {
  const std::string text = "Съешь ещё «булок» — №5, Ё";
  const std::string bytes = vx::Utf8ToCp1251(text);
  EXPECT_EQ(bytes,
            "\xD1\xFA\xE5\xF8\xFC \xE5\xF9\xB8 \xAB\xE1\xF3\xEB\xEE\xEA\xBB \x97 \xB9"
            "5, \xA8");
  EXPECT_EQ(vx::Cp1251ToUtf8(bytes), text);
}

TEST(Cp1251, UnmappableAndMalformedBecomeQuestionMark) {
  EXPECT_EQ(vx::Utf8ToCp1251("a∑b😀ĀЯ"), "a?b??\xDF");
  EXPECT_EQ(vx::Utf8ToCp1251("x\xFFy\xD0"), "x?y?");
  EXPECT_EQ(vx::Cp1251Byte(U'∑'), '?');
  EXPECT_EQ(vx::Cp1251Byte(0xFFFD), '?');
}

TEST(Cp1251, CompareUsesCp1251ByteOrder) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"А", "Я", -1},     // alphabet order
      {"Я", "а", -1},     // capitals 0xC0..0xDF before small letters
      {"Z", "А", -1},     // Latin before Cyrillic
      {"z", "Ё", -1},
      {"Ё", "А", -1},     // Ё is 0xA8, before the main alphabet
      {"ё", "а", -1},     // ё is 0xB8
      {"ab", "abc", -1},  // a proper prefix first
      {"Мир", "Мир", 0},
      {"∑", "?", 0},      // both are '?' in CP1251
      {"", "", 0},
  };
  for (const Case& c : cases) {
    const int ab = vx::CompareCp1251(c.a, c.b);
    const int ba = vx::CompareCp1251(c.b, c.a);
    EXPECT_EQ((ab > 0) - (ab < 0), c.sign) << c.a << " vs " << c.b;
    EXPECT_EQ((ba > 0) - (ba < 0), -c.sign) << c.b << " vs " << c.a;
  }
}

TEST(TextFile, ReadLinesSplitsOnLfAndCrlf) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"\n", {""}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\n\r\n", {"a", ""}},
      {"x\ry\n", {"x\ry"}},  // a lone CR is not a line break
      {"\xCF\xF0\xE8\r\n\xB8", {"При", "ё"}},
  };
  TempDir dir;
  const std::string path = dir.File("lines.txt");
  for (const Case& c : cases) {
    WriteBytes(path, c.bytes);
    const auto lines = vx::ReadTextLines(path);
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, c.lines) << "bytes: " << vx::Cp1251ToUtf8(c.bytes);
  }
}

TEST(TextFile, ReadFailsForMissingFileOrDirectory) {
  TempDir dir;
  EXPECT_FALSE(vx::ReadTextFile(dir.File("missing.pro")).has_value());
  EXPECT_FALSE(vx::ReadTextLines(dir.File("missing.pro")).has_value());
  EXPECT_FALSE(vx::ReadTextFile(dir.path().string()).has_value());
}

// Whether `call` returns within 3 s: run in a child process, which the
// alarm ends when the call waits for good or reads without end.
template <class Call>
bool ReturnsInTime(Call call) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(3);
    call();
    ::_exit(0);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// Only a regular file is read, also through links: a FIFO (whose open
// would wait for a writer), a device (/dev/zero would be read without
// end) or a link to one is a file that cannot be opened, without damage,
// whatever the reader's bound; so is a link to nothing. None of them is
// missing: only a name with nothing at all is.
TEST(TextFile, ReadsRegularFilesOnlyWithoutWaiting) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0644), 0);
  WriteBytes(dir.File("regular"), "x\x98\n");
  fs::create_symlink("/dev/zero", dir.File("zero"));
  fs::create_symlink("fifo", dir.File("to-fifo"));
  fs::create_symlink("regular", dir.File("to-regular"));
  fs::create_symlink("missing", dir.File("to-nothing"));
  for (const char* name : {"fifo", "zero", "to-fifo", "to-nothing"}) {
    SCOPED_TRACE(name);
    const std::string path = dir.File(name);
    for (const std::uintmax_t bound : {vx::NoByteLimit, std::uintmax_t{1} << 20}) {
      std::optional<std::string> text;
      vx::TextDamage damage = vx::TextDamage::TooLarge;
      ASSERT_TRUE(ReturnsInTime([&] { (void)vx::ReadTextFile(path, &damage, bound); }));
      text = vx::ReadTextFile(path, &damage, bound);
      EXPECT_FALSE(text.has_value());
      EXPECT_EQ(damage, vx::TextDamage::None);
    }
    ASSERT_TRUE(ReturnsInTime([&] { (void)vx::HoldsByteWithoutCharacter(path); }));
    EXPECT_FALSE(vx::HoldsByteWithoutCharacter(path));
    EXPECT_LT(vx::OpenRegularFile(path), 0);
    EXPECT_FALSE(vx::NothingAtPath(path));
  }
  EXPECT_EQ(vx::ReadTextFile(dir.File("to-regular")), std::optional<std::string>("x\uFFFD\n"));
  EXPECT_TRUE(vx::HoldsByteWithoutCharacter(dir.File("to-regular")));
  EXPECT_TRUE(vx::NothingAtPath(dir.File("missing")));
  EXPECT_TRUE(vx::NothingAtPath(dir.File("regular/inner")));
  EXPECT_TRUE(fs::is_fifo(dir.File("fifo")));
}

// A NUL byte anywhere or a byte-order mark at the start is damage: the file
// is not read, and the reader learns which damage it was.
TEST(TextFile, NulByteOrByteOrderMarkIsDamageAndNotRead) {
  using vx::TextDamage;
  struct Case {
    std::string bytes;
    TextDamage damage;
  };
  const Case cases[] = {
      {"", TextDamage::None},
      {"sq - %*%\n\xE6 1 0\n", TextDamage::None},
      {"a\xEF\xBB\xBF", TextDamage::None},  // a mark past the start is text
      {"\xFF", TextDamage::None},
      {std::string("f - \0\n", 6), TextDamage::NulByte},
      {std::string("\0", 1), TextDamage::NulByte},
      {std::string("f\0 \0-\0", 6), TextDamage::NulByte},  // UTF-16 without a mark
      {"\xEF\xBB\xBF" "f - %\n", TextDamage::Utf8Mark},
      {"\xEF\xBB\xBF", TextDamage::Utf8Mark},
      {std::string("\xFF\xFE" "f\0", 4), TextDamage::Utf16Mark},
      {std::string("\xFE\xFF\0f", 4), TextDamage::Utf16Mark},
      {"\xFF\xFE", TextDamage::Utf16Mark},
  };
  TempDir dir;
  const std::string path = dir.File("Data.pro");
  for (const Case& c : cases) {
    EXPECT_EQ(vx::FindTextDamage(c.bytes), c.damage) << vx::Cp1251ToUtf8(c.bytes);
    WriteBytes(path, c.bytes);
    TextDamage damage = TextDamage::NulByte;
    const auto text = vx::ReadTextFile(path, &damage);
    EXPECT_EQ(damage, c.damage) << vx::Cp1251ToUtf8(c.bytes);
    EXPECT_EQ(text.has_value(), c.damage == TextDamage::None) << vx::Cp1251ToUtf8(c.bytes);
    EXPECT_EQ(vx::ReadTextLines(path, &damage).has_value(), c.damage == TextDamage::None);
    EXPECT_EQ(damage, c.damage);
    EXPECT_EQ(vx::ReadTextFile(path).has_value(), c.damage == TextDamage::None);
    EXPECT_EQ(ReadBytes(path), c.bytes);  // left as it was
  }
  EXPECT_EQ(vx::DamagedFileText("Файл настроек", "/base/Properties/default.upf",
                                TextDamage::NulByte),
            "Файл настроек «/base/Properties/default.upf» повреждён: в нём есть нулевой байт, "
            "которого в текстовом файле быть не может. Файл не прочитан и оставлен как есть.");
}

// A reader's bound: a file of more bytes is damage, found by its size
// before anything is read; one of exactly that many is read.
TEST(TextFile, FileAboveTheReadersBoundIsDamageAndNotRead) {
  using vx::TextDamage;
  TempDir dir;
  const std::string path = dir.File("Data.pro");
  WriteBytes(path, "1 2\n3 4\n");
  TextDamage damage = TextDamage::NulByte;
  EXPECT_EQ(vx::ReadTextFile(path, &damage, 8), "1 2\n3 4\n");
  EXPECT_EQ(damage, TextDamage::None);
  EXPECT_EQ(vx::ReadTextLines(path, &damage, 8), (std::vector<std::string>{"1 2", "3 4"}));
  for (const std::uintmax_t bound : {7u, 0u}) {
    EXPECT_FALSE(vx::ReadTextFile(path, &damage, bound).has_value());
    EXPECT_EQ(damage, TextDamage::TooLarge);
    EXPECT_FALSE(vx::ReadTextLines(path, &damage, bound).has_value());
    EXPECT_EQ(damage, TextDamage::TooLarge);
  }
  EXPECT_EQ(ReadBytes(path), "1 2\n3 4\n");
  EXPECT_EQ(vx::DamagedFileText("Файл пользовательских функций", "/base/System/UserFun.pro",
                                TextDamage::TooLarge, 1u << 20),
            "Файл пользовательских функций «/base/System/UserFun.pro» повреждён: он больше 1 МБ, а "
            "файл такого рода не бывает так велик. Файл не прочитан и оставлен как есть.");
}

// Text that CP1251 holds character for character, without a NUL.
TEST(TextFile, Cp1251TextCheck) {
  struct Case {
    std::string utf8;
    char32_t bad;  // 0: the text passes
  };
  const Case cases[] = {
      {"", 0},
      {"abc ~", 0},
      {"Ёж€№ яЯ", 0},
      {"\u00A0\u00B5", 0},  // no-break space and micro sign have bytes
      {"fλ", U'λ'},
      {"ω", U'ω'},
      {"∑x", U'∑'},
      {"\uFFFD", U'\uFFFD'},       // 0x98 read from a file: no byte to write back
      {"a\xFF", U'\uFFFD'},        // malformed UTF-8
      {std::string("a\0b", 3), 1},  // NUL: reported as code 0 (see below)
  };
  for (const Case& c : cases) {
    char32_t bad = 0x1234;
    const bool ok = vx::IsCp1251Text(c.utf8, &bad);
    EXPECT_EQ(ok, c.bad == 0) << c.utf8;
    if (!ok) {
      EXPECT_EQ(bad, c.bad == 1 ? U'\0' : c.bad) << c.utf8;
    }
  }
}

TEST(TextFile, WriteStoresCp1251AndReplacesOldContent) {
  TempDir dir;
  const std::string path = dir.File("Data.pro");
  ASSERT_TRUE(vx::WriteTextFile(path, "first version, long enough\n"));
  ::chmod(path.c_str(), 0640);
  ASSERT_TRUE(vx::WriteTextFile(path, "Ёж\r\nя∑\n"));
  EXPECT_EQ(ReadBytes(path), "\xA8\xE6\r\n\xFF?\n");
  EXPECT_EQ(vx::ReadTextFile(path), std::optional<std::string>("Ёж\r\nя?\n"));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file keeps its permissions
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Data.pro"});  // no temporary left
}

TEST(TextFile, WriteIntoMissingFolderFailsAndCreatesNothing) {
  TempDir dir;
  EXPECT_FALSE(vx::WriteTextFile(dir.File("no-such-folder/Data.pro"), "x"));
  EXPECT_TRUE(dir.Entries().empty());
  EXPECT_FALSE(vx::WriteTextFile(dir.path().string(), "x"));  // the target is a folder
  EXPECT_TRUE(dir.Entries().empty());
}

// A write that fails part-way (the file size limit is hit) must leave the old
// file as it was and no temporary behind. This works for any user, root too.
TEST(TextFile, FailedWriteLeavesOldFileUntouched) {
  TempDir dir;
  const std::string path = dir.File("Settings.upf");
  const std::string old = "old content\n";
  WriteBytes(path, old);

  bool written;
  {
    vxtest::FileSizeLimit limit(1024);
    ASSERT_TRUE(limit.ok());
    written = vx::WriteTextFile(path, std::string(100000, 'x'));
  }

  EXPECT_FALSE(written);
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Settings.upf"});
}

// The writer tells a file that cannot be made at its path from a write
// that failed after; neither leaves anything behind or touches the old file.
TEST(TextFile, WriteOutcomeTellsCreationFromWriting) {
  TempDir dir;
  const std::string path = dir.File("Matrix.umf");
  EXPECT_EQ(vx::WriteTextFileOutcome(path, "1"), vx::WriteOutcome::Written);
  EXPECT_EQ(vx::WriteTextFileOutcome(dir.File("no-such-folder/A.umf"), "x"),
            vx::WriteOutcome::NotCreated);
  EXPECT_EQ(vx::WriteTextFileOutcome(dir.path().string(), "x"), vx::WriteOutcome::NotCreated);
  EXPECT_EQ(vx::WriteTextFileOutcome("", "x"), vx::WriteOutcome::NotCreated);

  vx::WriteOutcome outcome;
  {
    vxtest::FileSizeLimit limit(1024);
    ASSERT_TRUE(limit.ok());
    outcome = vx::WriteTextFileOutcome(path, std::string(100000, 'x'));
  }
  EXPECT_EQ(outcome, vx::WriteOutcome::NotWritten);
  EXPECT_EQ(ReadBytes(path), "1");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Matrix.umf"});
}

TEST(TextFile, WriteIntoReadOnlyFolderOrFileFails) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  TempDir dir;
  const std::string path = dir.File("Data.pro");
  WriteBytes(path, "old");
  ::chmod(path.c_str(), 0444);
  EXPECT_FALSE(vx::WriteTextFile(path, "new"));
  EXPECT_EQ(ReadBytes(path), "old");
  ::chmod(path.c_str(), 0644);
  ::chmod(dir.path().c_str(), 0555);
  EXPECT_FALSE(vx::WriteTextFile(path, "new"));
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Data.pro"});
}

// A link is written through: the new text replaces the link's final
// target (through a chain of links, each relative one taken from its own
// folder), by a temporary file beside it; every link stays. A link whose
// final target is missing, is not a regular file, or that loops is not
// written, and nothing is created anywhere. A file with a second hard
// link is split by the rename: the path gets the new text, the other name
// keeps the old.
TEST(TextFile, WritesThroughLinksToTheirFinalTarget) {
  TempDir dir;
  fs::create_directories(dir.File("base/System"));
  fs::create_directories(dir.File("synced/deeper"));
  WriteBytes(dir.File("synced/deeper/UserFun.pro"), "old\n");
  fs::create_symlink("deeper/UserFun.pro", dir.File("synced/current"));
  fs::create_symlink("../../synced/current", dir.File("base/System/UserFun.pro"));
  EXPECT_EQ(vx::WriteTextFileOutcome(dir.File("base/System/UserFun.pro"), "new\n"),
            vx::WriteOutcome::Written);
  EXPECT_EQ(ReadBytes(dir.File("synced/deeper/UserFun.pro")), "new\n");
  EXPECT_EQ(fs::read_symlink(dir.File("base/System/UserFun.pro")), "../../synced/current");
  EXPECT_EQ(fs::read_symlink(dir.File("synced/current")), "deeper/UserFun.pro");
  auto entries = [&](const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.File(folder)))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  EXPECT_EQ(entries("synced/deeper"), std::vector<std::string>{"UserFun.pro"});

  ASSERT_EQ(::mkfifo(dir.File("synced/fifo").c_str(), 0644), 0);
  const std::pair<const char*, const char*> refused[] = {
      {"Missing.pro", "../../synced/missing/Missing.pro"},
      {"Fifo.pro", "../../synced/fifo"},
      {"Zero.pro", "/dev/zero"},
      {"Loop.pro", "Loop2.pro"},
      {"Loop2.pro", "Loop.pro"},
  };
  for (const auto& [name, target] : refused) fs::create_symlink(target, dir.File("base/System/") + name);
  for (const auto& [name, target] : refused) {
    SCOPED_TRACE(name);
    EXPECT_EQ(vx::WriteTextFileOutcome(dir.File("base/System/") + name, "x"),
              vx::WriteOutcome::NotCreated);
    EXPECT_TRUE(fs::is_symlink(dir.File("base/System/") + name));
    EXPECT_EQ(fs::read_symlink(dir.File("base/System/") + name), target);
  }
  EXPECT_EQ(entries("synced"), (std::vector<std::string>{"current", "deeper", "fifo"}));
  EXPECT_TRUE(fs::is_fifo(dir.File("synced/fifo")));
  EXPECT_EQ(entries("base/System"), (std::vector<std::string>{"Fifo.pro", "Loop.pro", "Loop2.pro",
                                                             "Missing.pro", "UserFun.pro",
                                                             "Zero.pro"}));

  WriteBytes(dir.File("base/Memory.pro"), "old\n");
  fs::create_hard_link(dir.File("base/Memory.pro"), dir.File("synced/Memory.pro"));
  ASSERT_TRUE(vx::WriteTextFile(dir.File("base/Memory.pro"), "new\n"));
  EXPECT_EQ(ReadBytes(dir.File("base/Memory.pro")), "new\n");
  EXPECT_EQ(ReadBytes(dir.File("synced/Memory.pro")), "old\n");
}

// A new file is written whole; an existing file or folder of the name is
// never replaced, and a failure leaves nothing behind.
TEST(TextFile, WriteNewNeverReplaces) {
  TempDir dir;
  const std::string path = dir.File("Kept.pro");
  EXPECT_TRUE(vx::WriteNewTextFile(path, "ж 1\n"));
  EXPECT_EQ(ReadBytes(path), "\xE6 1\n");
  EXPECT_FALSE(vx::WriteNewTextFile(path, "other"));
  EXPECT_EQ(ReadBytes(path), "\xE6 1\n");
  fs::create_directory(dir.File("Folder.pro"));
  EXPECT_FALSE(vx::WriteNewTextFile(dir.File("Folder.pro"), "x"));
  EXPECT_FALSE(vx::WriteNewTextFile(dir.File("Kept.pro/Inner.pro"), "x"));
  EXPECT_FALSE(vx::WriteNewTextFile(dir.File("no-such-folder/A.pro"), "x"));
  EXPECT_EQ(dir.Entries().size(), 2u);
}

// Folders that cannot take a file whatever the user (root too): missing, a
// regular file, a path through a regular file. The probe leaves nothing.
TEST(TextFile, FolderIsWritableProbesWithoutTrace) {
  TempDir dir;
  EXPECT_TRUE(vx::FolderIsWritable(dir.path().string()));
  EXPECT_TRUE(dir.Entries().empty());
  WriteBytes(dir.File("Plain"), "x");
  EXPECT_FALSE(vx::FolderIsWritable(dir.File("Plain")));
  EXPECT_FALSE(vx::FolderIsWritable(dir.File("Plain/System")));
  EXPECT_FALSE(vx::FolderIsWritable(dir.File("Missing")));
  EXPECT_FALSE(vx::FolderIsWritable(""));
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Plain"});
  if (::geteuid() != 0) {  // permissions do not bind root
    ::chmod(dir.path().c_str(), 0555);
    EXPECT_FALSE(vx::FolderIsWritable(dir.path().string()));
    ::chmod(dir.path().c_str(), 0755);
  }
}

}  // namespace
