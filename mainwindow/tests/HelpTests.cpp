// The help as the build compiled it, read back from Vexora.chm: the index
// leads from the caption of every window and from every page of the main
// window to a page of the help titled with it.
#include <gtest/gtest.h>

#include <chm_lib.h>

#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "forms/Controls.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Startup.h"
#include "mainwindow/tests/DeliveredFolderTest.h"
#include "platform/TextFile.h"

namespace {

// The files of a compiled help, in UTF-8.
class CompiledHelp {
 public:
  explicit CompiledHelp(const std::string& path) : file_(chm_open(path.c_str())) {}
  ~CompiledHelp() {
    if (file_) chm_close(file_);
  }
  CompiledHelp(const CompiledHelp&) = delete;
  CompiledHelp& operator=(const CompiledHelp&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  // nullopt when the help holds no such file.
  std::optional<std::string> Read(const std::string& name) const {
    chmUnitInfo unit;
    if (chm_resolve_object(file_, ("/" + name).c_str(), &unit) != CHM_RESOLVE_SUCCESS)
      return std::nullopt;
    std::string bytes(unit.length, '\0');
    const auto read = chm_retrieve_object(file_, &unit,
                                          reinterpret_cast<unsigned char*>(bytes.data()), 0,
                                          static_cast<LONGINT64>(unit.length));
    if (read != static_cast<LONGINT64>(unit.length)) return std::nullopt;
    return vx::Cp1251ToUtf8(bytes);
  }

 private:
  chmFile* file_;
};

// The index's keywords, each with the pages it leads to.
std::map<std::string, std::vector<std::string>> IndexEntries(const std::string& index) {
  static const std::regex object(R"(<OBJECT type="text/sitemap">([\s\S]*?)</OBJECT>)",
                                 std::regex::icase);
  static const std::regex param(R"rx(<param name="(Name|Local)" value="([^"]*)">)rx",
                                std::regex::icase);
  std::map<std::string, std::vector<std::string>> entries;
  for (std::sregex_iterator o(index.begin(), index.end(), object), end; o != end; ++o) {
    const std::string body = (*o)[1];
    std::string name;
    std::vector<std::string> pages;
    for (std::sregex_iterator p(body.begin(), body.end(), param); p != end; ++p) {
      if ((*p)[1] == "Name") name = (*p)[2];
      else pages.push_back((*p)[2]);
    }
    auto& listed = entries[name];
    listed.insert(listed.end(), pages.begin(), pages.end());
  }
  return entries;
}

// A page is titled with a caption when its title is the caption or, for a
// window whose caption changes, one of the captions it lists ("A / B").
bool TitledWith(const std::string& page, const std::string& caption) {
  static const std::regex title("<title>([^<]*)</title>", std::regex::icase);
  std::smatch m;
  if (!std::regex_search(page, m, title)) return false;
  const std::string text = m[1];
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = text.find(" / ", start);
    if (text.substr(start, bar == std::string::npos ? std::string::npos : bar - start) == caption)
      return true;
    if (bar == std::string::npos) return false;
    start = bar + 3;
  }
}

class HelpTest : public DeliveredFolderTest {};

TEST_F(HelpTest, ItsIndexLeadsFromEveryWindowAndPageToItsPage) {
  const CompiledHelp help(VEXORA_HELP_FILE);
  ASSERT_TRUE(help.IsOpen()) << VEXORA_HELP_FILE;
  const std::optional<std::string> index = help.Read("Vexora.hhk");
  ASSERT_TRUE(index);
  const auto entries = IndexEntries(*index);

  WindowSet windows;
  std::vector<std::string> captions;
  for (QWidget* window : windows.Windows())
    if (!window->windowTitle().isEmpty()) captions.push_back(window->windowTitle().toStdString());
  for (int k = 0; k < Form1->PageControl1->PageCount(); ++k)
    captions.push_back(Form1->PageControl1->PageCaption(k));
  ASSERT_GE(captions.size(), 38u);

  for (const std::string& caption : captions) {
    SCOPED_TRACE(caption);
    const auto entry = entries.find(caption);
    ASSERT_NE(entry, entries.end());
    bool titled = false;
    for (const std::string& page : entry->second) {
      const std::optional<std::string> text = help.Read(page);
      titled = titled || (text && TitledWith(*text, caption));
    }
    EXPECT_TRUE(titled);
  }
  // Every page the index leads to is in the help.
  for (const auto& [name, pages] : entries) {
    EXPECT_FALSE(pages.empty()) << name;
    for (const std::string& page : pages) EXPECT_TRUE(help.Read(page)) << name << ": " << page;
  }
  for (const auto& d : dialogs->shown) ADD_FAILURE() << d.caption << ": " << d.text;
}

}  // namespace
