#include "forms/Testing.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "forms/Application.h"
#include "platform/Paths.h"

namespace forms::testing {

void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "vexora-tests";
  static char* argv[] = {name, nullptr};
  // Kept for the whole process: Qt objects of the tests outlive single tests.
  new Application(argc, argv);
}

ScriptedDialogs::ScriptedDialogs() : previous_(&Dialogs()) { SetDialogService(this); }

ScriptedDialogs::~ScriptedDialogs() { SetDialogService(previous_); }

std::vector<ShownDialog> ScriptedDialogs::Of(ShownDialog::Kind kind) const {
  std::vector<ShownDialog> out;
  for (const ShownDialog& d : shown)
    if (d.kind == kind) out.push_back(d);
  return out;
}

void ScriptedDialogs::Error(const std::string& text, const std::string& caption) {
  shown.push_back({ShownDialog::Error, text, caption, {}});
}
void ScriptedDialogs::Warning(const std::string& text, const std::string& caption) {
  shown.push_back({ShownDialog::Warning, text, caption, {}});
}
void ScriptedDialogs::Information(const std::string& text, const std::string& caption) {
  shown.push_back({ShownDialog::Information, text, caption, {}});
}
bool ScriptedDialogs::Question(const std::string& text, const std::string& caption) {
  shown.push_back({ShownDialog::Question, text, caption, {}});
  if (answers.empty()) return false;
  const bool answer = answers.front();
  answers.pop_front();
  return answer;
}
void ScriptedDialogs::Notice(const std::string& text) {
  shown.push_back({ShownDialog::Notice, text, {}, {}});
}
std::optional<std::string> ScriptedDialogs::NextFile() {
  if (files.empty()) return std::nullopt;
  auto file = files.front();
  files.pop_front();
  return file;
}
std::optional<std::string> ScriptedDialogs::OpenFile(const FileDialogRequest& request) {
  shown.push_back({ShownDialog::OpenFile, {}, {}, request});
  return NextFile();
}
std::optional<std::string> ScriptedDialogs::SaveFile(const FileDialogRequest& request) {
  shown.push_back({ShownDialog::SaveFile, {}, {}, request});
  return NextFile();
}
std::optional<std::int32_t> ScriptedDialogs::ChooseColor(std::int32_t) {
  shown.push_back({ShownDialog::ChooseColor, {}, {}, {}});
  if (colors.empty()) return std::nullopt;
  auto color = colors.front();
  colors.pop_front();
  return color;
}

TempBaseFolder::TempBaseFolder() : previous_(vx::CurrentDirectory()) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "vexora-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern;
  std::filesystem::current_path(path_);
}

TempBaseFolder::~TempBaseFolder() {
  std::error_code error;
  std::filesystem::current_path(previous_, error);
  std::filesystem::remove_all(path_, error);
}

std::string TempBaseFolder::File(const std::string& relative) const { return path_ + "/" + relative; }

void TempBaseFolder::MakeFolder(const std::string& relative) const {
  std::filesystem::create_directories(File(relative));
}

std::optional<std::string> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out.flush());
}

}  // namespace forms::testing
