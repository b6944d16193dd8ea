// The settings file (default.upf and the other .upf files): the input is
// the file. Checked: the controls' state that the file gives, with every
// value it lacks taken as unchecked, 0 or empty, is written (as
// Windows-1251) as a file that reads back whole as exactly that state; and each edit text read is one
// the writer takes.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "settings/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::FileText({reinterpret_cast<const char*>(data), size});
  if (!text) return 0;
  const SettingsFileContents read = ParseSettingsFile(*text);

  SettingsFileValues values;
  for (int i = 0; i < SettingsCheckBoxCount; ++i) values.checkBoxes[i] = read.checkBoxes[i].value_or(false);
  for (int i = 0; i < SettingsRadioGroupCount; ++i) values.radioGroups[i] = read.radioGroups[i].value_or(0);
  for (int i = 0; i < SettingsEditCount; ++i) {
    values.edits[i] = read.edits[i].value_or(std::string());
    fuzz::Check(!UnstorableEditReason(i, values.edits[i]), "an edit text read can be written",
                values.edits[i]);
  }
  for (int i = 0; i < SettingsColorCount; ++i) values.colors[i] = read.colors[i].value_or(0);

  const std::string written = FormatSettingsFile(values);
  const SettingsFileContents back = ParseSettingsFile(fuzz::Reread(written));
  for (int i = 0; i < SettingsCheckBoxCount; ++i)
    fuzz::Check(back.checkBoxes[i] == values.checkBoxes[i], "a check box reads back", written);
  for (int i = 0; i < SettingsRadioGroupCount; ++i)
    fuzz::Check(back.radioGroups[i] == values.radioGroups[i], "a radio group reads back", written);
  for (int i = 0; i < SettingsEditCount; ++i)
    fuzz::Check(back.edits[i] == values.edits[i], "an edit text reads back", written);
  for (int i = 0; i < SettingsColorCount; ++i)
    fuzz::Check(back.colors[i] == values.colors[i], "a colour reads back", written);
  return 0;
}
