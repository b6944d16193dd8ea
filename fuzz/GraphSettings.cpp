// The graph settings file (.ugf): the input is the file, read into its
// fields as the graph window loads it. Checked: at most the file's fields,
// none longer than the longest field nor holding a separator; the fields
// as the window keeps them (the second field twice, the two check boxes as
// 0 or 1), written as it saves them, read back as the same fields, and are
// written again as the same text.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "mainwindow/GraphSettingsFile.h"
#include "platform/Utf8.h"
#include "settings/UserDefinitions.h"

namespace {

// The fields as the window holds them after loading `read`.
std::vector<std::string> WindowFields(const std::vector<std::string>& read) {
  std::vector<std::string> fields(graphfile::kFileFields);
  for (std::size_t i = 0; i < read.size(); ++i) fields[i == 2 ? 1 : i] = read[i];
  fields[2] = fields[1];
  for (std::size_t box : {6, 8}) {
    const bool checked = !fields[box].empty() && fields[box].front() != '0';
    fields[box].assign(1, checked ? '1' : '0');
  }
  return fields;
}

// The text the window saves for its fields.
std::string Written(const std::vector<std::string>& fields) {
  std::string text;
  for (const std::string& field : fields) {
    userdefs::CheckStorable("Поле «" + field + "»", field);
    text += graphfile::StoredField(field);
    text += ' ';
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::FileText({reinterpret_cast<const char*>(data), size});
  if (!text) return 0;
  const std::vector<std::string> read = graphfile::ReadFields(*text);
  fuzz::Check(read.size() <= static_cast<std::size_t>(graphfile::kFileFields),
              "at most the file's fields");
  for (const std::string& field : read) {
    fuzz::Check(vx::Utf8Length(field) <= graphfile::kLongestField, "a field is at most the longest",
                field);
    fuzz::Check(field.find_first_of(" \t\n\r\v\f") == std::string::npos,
                "a field holds no separator", field);
  }
  const std::vector<std::string> fields = WindowFields(read);
  std::string written;
  if (!fuzz::Reported([&] { written = Written(fields); })) return 0;
  const std::vector<std::string> again = WindowFields(graphfile::ReadFields(fuzz::Reread(written)));
  fuzz::Check(again == fields, "the fields saved load back", written);
  fuzz::Check(Written(again) == written, "the fields loaded back are saved as before", written);
  return 0;
}
