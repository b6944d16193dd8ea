#pragma once
// The HTML report writer: seven functions that every save-as-HTML command
// calls in this order: HtmlOpen, HtmlBeginDocument, HtmlHeading, one body
// block (HtmlTwoColumnLines or HtmlGridTable), HtmlEndDocument, HtmlClose.
//
// The page is collected in memory and written by HtmlClose in Windows-1251
// through a temporary file renamed into place, so a failed write never
// leaves a truncated report (nor touches an older file of that name). The
// texts of titles, headings, lines and cells are escaped ('&', '<', '>');
// tags, alignments and the style-sheet reference are written as given.
#include <functional>
#include <string>
#include <utility>
#include <vector>

// An open report: the target path and the mark-up written so far (UTF-8).
class HtmlFile {
 public:
  explicit HtmlFile(std::string target) : path(std::move(target)) {}

  std::string path;
  std::string text;
};

// Text of the grid cell at (column, row).
using HtmlCellText = std::function<std::string(int col, int row)>;

// A new report for the path, owned by the caller until HtmlClose; nullptr
// when the file cannot be created there (missing or unwritable folder, a
// folder or read-only file of that name). Callers then raise
// "Не удаётся открыть файл для записи".
HtmlFile* HtmlOpen(const std::string& path);
// The head (with the Windows-1251 character set and the title, and a
// style-sheet link when asked) and the start of the body.
void HtmlBeginDocument(HtmlFile& file, const std::string& title, bool withStylesheet,
                       const std::string& href);
// One heading element (callers pass "h3" and "center").
void HtmlHeading(HtmlFile& file, const std::string& tag, const std::string& align,
                 const std::string& text);
// The lines in a borderless two-column table inside an element of the tag
// (callers pass "p" and "center"): the first lines.size() / 2 on the left,
// the rest on the right, each followed by <br>.
void HtmlTwoColumnLines(HtmlFile& file, const std::vector<std::string>& lines,
                        const std::string& tag, const std::string& align);
// Cells 0..cols-1 of rows 0..rows-1 as a table, each in a paragraph (callers
// pass "left", "top", 100 and 2).
void HtmlGridTable(HtmlFile& file, const std::string& align, const std::string& valign, int width,
                   int border, int cols, int rows, const HtmlCellText& cell);
// The end of the body and of the document.
void HtmlEndDocument(HtmlFile& file);
// Writes the page to its file and deletes the report (null is ignored).
// A failed write raises AException "Не удаётся записать файл"; the file
// then keeps whatever it held before.
void HtmlClose(HtmlFile* file);

// The whole report of a table window: the title, the centred "h3" heading
// and the cells as HtmlGridTable writes them ("left", "top", 100, 2), at
// path; AException "Не удаётся открыть файл для записи" when it cannot be
// created there.
void HtmlGridPage(const std::string& path, const std::string& title, const std::string& heading,
                  int cols, int rows, const HtmlCellText& cell);
