// The graph settings file (.ugf), through the graph window: the input is
// the file, loaded into a window whose fields are cleared first.
// Checked: the fields written as the window saves them load back as the
// same fields, and are saved again as the same text.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <QApplication>

#include "engine/Tables.h"
#include "fuzz/FuzzSupport.h"
#include "mainwindow/GrShow.h"

namespace {

TForm8* window = nullptr;

void ClearFields() {
  for (forms::Edit* edit : {window->Edit1, window->Edit2, window->Edit3, window->Edit6,
                            window->Edit4, window->Edit5, window->Edit7})
    edit->SetText("");
  window->CheckBox1->SetChecked(false);
  window->CheckBox2->SetChecked(false);
}

// What "Загрузить" does with a file's text.
void Load(const std::string& text) {
  window->SetFromGraphSettings(text);
  window->CheckBox1Click(window);
  window->CheckBox2Click(window);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication application(*argc, *argv);
  InitEngineLists();
  window = new TForm8();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::FileText({reinterpret_cast<const char*>(data), size});
  if (!text) return 0;
  ClearFields();
  Load(*text);
  std::string written;
  if (!fuzz::Reported([&] { written = window->GraphSettingsText(); })) return 0;
  ClearFields();
  Load(fuzz::Reread(written));
  fuzz::Check(window->GraphSettingsText() == written, "the fields saved load back", written);
  return 0;
}
