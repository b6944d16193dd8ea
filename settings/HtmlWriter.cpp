/*
 * Builds an HTML page as one string inside an HtmlFile and puts it on disk only at the end.
 * HtmlOpen tests the target and hands out the report, the middle functions append to its text in
 * call order, and HtmlClose writes and deletes it. Nothing checks that order, so a skipped or
 * repeated step shows up directly in the mark-up. HtmlGridPage runs the whole sequence for a
 * single grid.
 */
#include "settings/HtmlWriter.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/AException.h"
#include "platform/TextFile.h"

namespace {

// Goes through the text once, so the '&' of an inserted entity is not escaped again: "a<b&c"
// becomes "a&lt;b&amp;c". Working by bytes suits UTF-8, where no byte of a multi-byte character
// equals one of these three. Quotes stay as they are, so the result fits element content, not
// attribute values.
void AppendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c; break;
    }
  }
}

// Whether HtmlClose will be able to put a file at the path: an existing
// target must be a writable regular file, and a file can be created in its
// folder (for the temporary file that is renamed over it). The check
// creates and removes a probe file and leaves the target untouched.
bool CanWriteAt(const std::string& path) {
  if (path.empty() || path.back() == '/') return false;
  struct stat st {};
  // A failed stat decides nothing yet; the probe below shows whether the folder takes a new file.
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode) || ::access(path.c_str(), W_OK) != 0) return false;
  }
  const std::size_t slash = path.find_last_of('/');
  // "r.html" gives ".", "/r.html" gives "/" and "/a/r.html" gives "/a".
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  std::string probe = folder + (folder == "/" ? "" : "/") + ".vexora-probe-XXXXXX";
  // mkstemp replaces the X's in the string itself, so afterwards probe holds the real name that
  // unlink needs.
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

}  // namespace

HtmlFile* HtmlOpen(const std::string& path) {
  if (!CanWriteAt(path)) return nullptr;
  try {
    return new HtmlFile(path);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void HtmlBeginDocument(HtmlFile& file, const std::string& title, bool withStylesheet,
                       const std::string& href) {
  std::string& out = file.text;
  out += "<html>\n\t<head><meta charset=\"windows-1251\">\n\t\t<title>";
  AppendEscaped(out, title);
  out += "</title>\n";
  if (withStylesheet) {
    out += "\t<link rel=\"stylesheet\" href=\"";
    out += href;
    out += "\" type=\"text/css\">";
  }
  out += "\t</head>\n";
  out += "\t<body>\n\n";
}

void HtmlHeading(HtmlFile& file, const std::string& tag, const std::string& align,
                 const std::string& text) {
  std::string& out = file.text;
  out += "\t<" + tag + " align=\"" + align + "\">";
  AppendEscaped(out, text);
  out += "</" + tag + ">\n";
}

void HtmlTwoColumnLines(HtmlFile& file, const std::vector<std::string>& lines,
                        const std::string& tag, const std::string& align) {
  std::string& out = file.text;
  // An odd line goes to the right: 5 lines split into 2 and 3, and a single line leaves the left
  // column empty.
  const std::size_t half = lines.size() / 2;
  out += "\t<" + tag + " align=\"" + align + "\">\n";
  out += "\t<table width=\"100%\" border=\"0\">\n";
  out += "\t\t<tr><td>\n";
  for (std::size_t i = 0; i < half; ++i) {
    AppendEscaped(out, lines[i]);
    out += "<br>\n";
  }
  out += "\t\t</td>\n\t\t<td>";
  for (std::size_t i = half; i < lines.size(); ++i) {
    AppendEscaped(out, lines[i]);
    out += "<br>\n";
  }
  out += "\t\t</td></tr>\n\t</table>\n";
  out += "\t</" + tag + ">\n";
}

// Calls the cell function row by row, column first in its arguments. The width is written without
// a percent sign, so browsers take it as pixels, unlike the 100% of HtmlTwoColumnLines. With no
// rows the table is empty.
void HtmlGridTable(HtmlFile& file, const std::string& align, const std::string& valign, int width,
                   int border, int cols, int rows, const HtmlCellText& cell) {
  std::string& out = file.text;
  out += "\t<table width=\"" + std::to_string(width) + "\" border=\"" + std::to_string(border) +
         "\">\n";
  for (int r = 0; r < rows; ++r) {
    out += "\t\t<tr>\n";
    for (int c = 0; c < cols; ++c) {
      out += "<td align=\"" + align + "\" valign=\"" + valign + "\">\n\t\t\t<p>";
      AppendEscaped(out, cell(c, r));
      out += "</p>\n\t\t</td>\n";
    }
    out += "\t\t</tr>\n";
  }
  out += "\t</table>\n";
}

void HtmlEndDocument(HtmlFile& file) { file.text += "\n\t</body>\n</html>\n"; }

void HtmlClose(HtmlFile* file) {
  if (!file) return;
  // Ownership is taken before the write, so the report is deleted even when the exception below is
  // raised.
  const std::unique_ptr<HtmlFile> owned(file);
  if (!vx::WriteTextFile(owned->path, owned->text)) throw AException("Не удаётся записать файл");
}

void HtmlGridPage(const std::string& path, const std::string& title, const std::string& heading,
                  int cols, int rows, const HtmlCellText& cell) {
  // If the cell function throws, this pointer deletes the report and the target is never written.
  std::unique_ptr<HtmlFile> file(HtmlOpen(path));
  if (!file) throw AException("Не удаётся открыть файл для записи");
  HtmlBeginDocument(*file, title, false, "");
  HtmlHeading(*file, "h3", "center", heading);
  HtmlGridTable(*file, "left", "top", 100, 2, cols, rows, cell);
  HtmlEndDocument(*file);
  // release() hands the report over to HtmlClose, which deletes it; keeping it here too would
  // delete it twice.
  HtmlClose(file.release());
}
