// The expression file (.uff) that loads a page's expression field: the
// input is the file. Checked: the line read is one line of at most the
// file's length; written as the field is saved (when the save takes it), it
// reads back as itself.
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "mainwindow/ExpressionFile.h"
#include "platform/TextFile.h"
#include "settings/UserDefinitions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
  vx::TextDamage damage = vx::TextDamage::None;
  const auto line = exprfile::ReadFirstLine(file, damage);
  fuzz::Check(line.has_value(), "a file in memory reads");
  if (damage != vx::TextDamage::None) return 0;
  fuzz::Check(line->find('\n') == std::string::npos, "an expression is one line", *line);
  // The save refuses a text that CP1251 cannot hold (the byte 0x98 read as
  // U+FFFD), as it does here.
  if (!fuzz::Reported([&] { userdefs::CheckStorable("Выражение", *line); })) return 0;
  const std::string saved = vx::Utf8ToCp1251(*line);
  fuzz::Check(saved.size() <= exprfile::kExpressionLength, "an expression is at most the file's length");
  std::istringstream again(saved);
  vx::TextDamage damageAgain = vx::TextDamage::None;
  fuzz::Check(exprfile::ReadFirstLine(again, damageAgain) == line && damageAgain == vx::TextDamage::None,
              "a saved expression reads back", *line);
  return 0;
}
