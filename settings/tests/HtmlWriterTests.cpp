/*
 * Drives the HTML report writer end to end and compares the files it leaves on disk with the exact
 * expected markup. A page is opened, begun, filled, ended and closed, in that order; the target
 * file changes only at the close, so contents are read back after it. The fixture gives every test
 * its own temporary folder, and most expected pages are put together from one shared head and end
 * around the part under test. The last tests cover failure: opening gives null, while closing
 * raises an AException and must leave an older file intact.
 */
#include "settings/HtmlWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/AException.h"
#include "platform/TextFile.h"
#include "platform/tests/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// Fits only a page titled "Отчёт" without a stylesheet, which is what Page() begins; tests with
// another title or a link spell out their own head.
const std::string kHead =
    "<html>\n\t<head><meta charset=\"windows-1251\">\n\t\t<title>Отчёт</title>\n\t</head>\n"
    "\t<body>\n\n";
const std::string kEnd = "\n\t</body>\n</html>\n";

// Unlike vx::ReadTextFile this does no decoding, so byte values can be checked. A file that cannot
// be opened reads as an empty string.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh folder for each test.
class HtmlWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vexora-html-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable buffer, and dir may be set
    // only afterwards. If it fails, the fatal assertion keeps the test body from running.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    // The error_code overload keeps a failed clean-up from throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  std::string PathOf(const std::string& name) const { return (dir / name).string(); }

  // Writes a page titled "Отчёт" with the given body and returns the file's
  // text (decoded from Windows-1251).
  std::string Page(const std::function<void(HtmlFile&)>& body) {
    const std::string path = PathOf("report.html");
    HtmlFile* file = HtmlOpen(path);
    // The ASSERT macros need a function returning void, so a null file is reported here and the
    // return is written by hand.
    EXPECT_NE(file, nullptr);
    if (!file) return "";
    HtmlBeginDocument(*file, "Отчёт", false, "");
    body(*file);
    HtmlEndDocument(*file);
    HtmlClose(file);
    // The placeholder cannot equal a real page, so a file that was never written shows up plainly
    // in the comparison.
    return vx::ReadTextFile(path).value_or("<missing>");
  }

  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    // Directory order is unspecified, so comparing the result with a list is reliable only when a
    // single entry is expected, as in the tests below.
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    return names;
  }

  fs::path dir;
};

// The sequence every save command writes: head, heading, a grid of one row
// and two columns, end.
TEST_F(HtmlWriter, GridPageHasTheExactMarkup) {
  const std::vector<std::vector<std::string>> grid = {{"1,5", "-2"}};
  const std::string page = Page([&](HtmlFile& f) {
    HtmlHeading(f, "h3", "center", "Матрица A");
    // After the alignments come width 100, border 2, 2 columns and 1 row. The callback receives
    // the column first, hence the swapped indices into grid.
    HtmlGridTable(f, "left", "top", 100, 2, 2, 1,
                  [&](int col, int row) { return grid[row][col]; });
  });
  EXPECT_EQ(page, kHead +
                      "\t<h3 align=\"center\">Матрица A</h3>\n"
                      "\t<table width=\"100\" border=\"2\">\n"
                      "\t\t<tr>\n"
                      "<td align=\"left\" valign=\"top\">\n\t\t\t<p>1,5</p>\n\t\t</td>\n"
                      "<td align=\"left\" valign=\"top\">\n\t\t\t<p>-2</p>\n\t\t</td>\n"
                      "\t\t</tr>\n"
                      "\t</table>\n" +
                      kEnd);
}

TEST_F(HtmlWriter, GridCellsGoRowByRowInColumnOrder) {
  const std::string page = Page([](HtmlFile& f) {
    // Three columns by two rows: unequal sizes make swapped counts or arguments visible. The cells
    // must come out as r0c0, r0c1, r0c2, r1c0 and so on.
    HtmlGridTable(f, "right", "middle", 50, 0, 3, 2, [](int col, int row) {
      return "r" + std::to_string(row) + "c" + std::to_string(col);
    });
  });
  std::string rows;
  for (int r = 0; r < 2; ++r) {
    rows += "\t\t<tr>\n";
    for (int c = 0; c < 3; ++c) {
      rows += "<td align=\"right\" valign=\"middle\">\n\t\t\t<p>r" + std::to_string(r) + "c" +
              std::to_string(c) + "</p>\n\t\t</td>\n";
    }
    rows += "\t\t</tr>\n";
  }
  EXPECT_EQ(page, kHead + "\t<table width=\"50\" border=\"0\">\n" + rows + "\t</table>\n" + kEnd);

  // With no columns and no rows the table tags are still written, and the callback's "x" must
  // appear nowhere.
  const std::string empty = Page([](HtmlFile& f) {
    HtmlGridTable(f, "left", "top", 100, 2, 0, 0, [](int, int) { return std::string("x"); });
  });
  EXPECT_EQ(empty, kHead + "\t<table width=\"100\" border=\"2\">\n\t</table>\n" + kEnd);
}

// The first n / 2 lines on the left, the rest on the right.
TEST_F(HtmlWriter, TwoColumnLinesSplitAtHalfRoundedDown) {
  struct Case {
    std::vector<std::string> lines;
    std::string left, right;
  };
  // Five lines split as 5 / 2 = 2 on the left and 3 on the right. A single line gives 1 / 2 = 0,
  // so it goes to the right, and an empty list still writes both cells.
  const Case cases[] = {
      {{"a", "b", "c", "d", "e"}, "a<br>\nb<br>\n", "c<br>\nd<br>\ne<br>\n"},
      {{"a", "b"}, "a<br>\n", "b<br>\n"},
      {{"один"}, "", "один<br>\n"},
      {{}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.size());
    const std::string page = Page([&](HtmlFile& f) { HtmlTwoColumnLines(f, c.lines, "p", "center"); });
    EXPECT_EQ(page, kHead +
                        "\t<p align=\"center\">\n"
                        "\t<table width=\"100%\" border=\"0\">\n"
                        "\t\t<tr><td>\n" +
                        c.left + "\t\t</td>\n\t\t<td>" + c.right +
                        "\t\t</td></tr>\n\t</table>\n"
                        "\t</p>\n" +
                        kEnd);
  }
}

TEST_F(HtmlWriter, StylesheetLinkStandsBeforeTheEndOfTheHead) {
  const std::string path = PathOf("styled.html");
  HtmlFile* file = HtmlOpen(path);
  ASSERT_NE(file, nullptr);
  // The flag and the file name together produce the link. It is written without a line end, so the
  // closing head tag follows on the same line.
  HtmlBeginDocument(*file, "T", true, "style.css");
  HtmlEndDocument(*file);
  HtmlClose(file);
  EXPECT_EQ(vx::ReadTextFile(path).value_or(""),
            "<html>\n\t<head><meta charset=\"windows-1251\">\n\t\t<title>T</title>\n"
            "\t<link rel=\"stylesheet\" href=\"style.css\" type=\"text/css\">\t</head>\n"
            "\t<body>\n\n" +
                kEnd);
}

// Texts are text: mark-up characters in them are escaped wherever they are
// written; the mark-up around them is not.
TEST_F(HtmlWriter, TextsAreEscaped) {
  const std::string path = PathOf("escaped.html");
  HtmlFile* file = HtmlOpen(path);
  ASSERT_NE(file, nullptr);
  HtmlBeginDocument(*file, "a<b", false, "");
  HtmlHeading(*file, "h3", "center", "x > y & z");
  // Text that already looks escaped is escaped again: "&amp;" becomes "&amp;amp;". Callers
  // therefore pass plain text.
  HtmlTwoColumnLines(*file, {"<tr>", "&amp;"}, "p", "center");
  HtmlGridTable(*file, "left", "top", 100, 2, 1, 1, [](int, int) { return std::string("</td>"); });
  HtmlEndDocument(*file);
  HtmlClose(file);
  EXPECT_EQ(vx::ReadTextFile(path).value_or(""),
            "<html>\n\t<head><meta charset=\"windows-1251\">\n\t\t<title>a&lt;b</title>\n"
            "\t</head>\n\t<body>\n\n"
            "\t<h3 align=\"center\">x &gt; y &amp; z</h3>\n"
            "\t<p align=\"center\">\n\t<table width=\"100%\" border=\"0\">\n\t\t<tr><td>\n"
            "&lt;tr&gt;<br>\n\t\t</td>\n\t\t<td>&amp;amp;<br>\n\t\t</td></tr>\n\t</table>\n"
            "\t</p>\n"
            "\t<table width=\"100\" border=\"2\">\n\t\t<tr>\n"
            "<td align=\"left\" valign=\"top\">\n\t\t\t<p>&lt;/td&gt;</p>\n\t\t</td>\n"
            "\t\t</tr>\n\t</table>\n" +
                kEnd);
}

// The bytes on disk are Windows-1251, as the page declares.
TEST_F(HtmlWriter, FileIsWrittenInWindows1251) {
  Page([](HtmlFile& f) { HtmlHeading(f, "h3", "center", "Матрица"); });
  const std::string bytes = ReadBytes(dir / "report.html");
  EXPECT_NE(bytes.find("<title>\xCE\xF2\xF7\xB8\xF2</title>"), std::string::npos);
  EXPECT_NE(bytes.find(">\xCC\xE0\xF2\xF0\xE8\xF6\xE0</h3>"), std::string::npos);
  // In Windows-1251 the byte D0 is the capital "Р", so this check holds only while the page's
  // texts do not contain that letter.
  EXPECT_EQ(bytes.find("\xD0"), std::string::npos);  // no UTF-8 lead byte of Cyrillic
}

TEST_F(HtmlWriter, OpenFailsWhereNoFileCanBeCreated) {
  // The third path ends in a slash and so names no file, even though the folder "sub" exists by
  // the time it is opened.
  const std::string cases[] = {
      PathOf("missing/report.html"),
      dir.string(),  // a folder
      PathOf("sub/"),
      "",
  };
  fs::create_directory(dir / "sub");
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(HtmlOpen(path), nullptr);
  }
  // A failed open must not create the missing parent folder either.
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

// Opening leaves the folder as it was; the page replaces an older file only
// when it is closed.
TEST_F(HtmlWriter, FileAppearsOnlyWhenClosed) {
  const std::string path = PathOf("report.html");
  {
    std::ofstream old(path);
    old << "old report";
  }
  HtmlFile* file = HtmlOpen(path);
  ASSERT_NE(file, nullptr);
  HtmlBeginDocument(*file, "Отчёт", false, "");
  // A temporary file placed beside the target would show up here as a second entry.
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"report.html"});
  EXPECT_EQ(ReadBytes(path), "old report");
  HtmlEndDocument(*file);
  HtmlClose(file);
  EXPECT_EQ(vx::ReadTextFile(path).value_or(""), kHead + kEnd);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"report.html"});
}

TEST_F(HtmlWriter, CloseReportsAFolderThatDisappeared) {
  fs::create_directory(dir / "sub");
  const std::string path = PathOf("sub/report.html");
  HtmlFile* file = HtmlOpen(path);
  ASSERT_NE(file, nullptr);
  HtmlBeginDocument(*file, "Отчёт", false, "");
  HtmlEndDocument(*file);
  // The folder goes away only after a successful open, so the error can come from nowhere but the
  // close.
  fs::remove_all(dir / "sub");
  std::string message;
  try {
    HtmlClose(file);
  } catch (const AException& e) {
    message = e.message;
  }
  EXPECT_EQ(message, "Не удаётся записать файл");
  EXPECT_FALSE(fs::exists(path));
}

// A write that fails part-way raises an error, leaves the older file whole
// and leaves no partial file behind.
TEST_F(HtmlWriter, FailedWriteKeepsTheOlderFile) {
  const std::string path = PathOf("report.html");
  {
    std::ofstream old(path);
    old << "old report";
  }
  HtmlFile* file = HtmlOpen(path);
  ASSERT_NE(file, nullptr);
  HtmlBeginDocument(*file, "Отчёт", false, "");
  // Each line takes 13 bytes of text and 5 of "<br>\n" in Windows-1251, so 2000 lines make 36000
  // bytes, well past the limit of 4096 set below.
  const std::vector<std::string> lines(2000, "строка отчёта");
  HtmlTwoColumnLines(*file, lines, "p", "center");
  HtmlEndDocument(*file);
  std::string message;
  {
    vxtest::FileSizeLimit limit(4096);
    // Without a working limit the close would succeed and the test would show nothing about failed
    // writes.
    ASSERT_TRUE(limit.ok());
    try {
      HtmlClose(file);
    } catch (const AException& e) {
      message = e.message;
    }
  }
  EXPECT_EQ(message, "Не удаётся записать файл");
  EXPECT_EQ(ReadBytes(path), "old report");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"report.html"});
}

}  // namespace
