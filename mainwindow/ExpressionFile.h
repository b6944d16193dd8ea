#pragma once
// The expression file (*.uff) without its window: one line of expression
// text, read from the first line of a file.
#include <cstddef>
#include <optional>
#include <string>

#include "platform/TextFile.h"

namespace exprfile {

// The longest expression a file gives.
constexpr std::size_t kExpressionLength = 4094;

// The first line of a file, up to its first line end and at most
// kExpressionLength characters; the rest of the file is not read. nullopt
// when the file cannot be opened; `damage` tells a NUL byte or a byte-order
// mark among the bytes read.
std::optional<std::string> ReadFirstLine(const std::string& path, vx::TextDamage& damage);

}  // namespace exprfile
