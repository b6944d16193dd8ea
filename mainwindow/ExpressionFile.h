#pragma once
// The expression file (*.uff) without its window: one line of expression
// text, read from the first line of a file.
#include <cstddef>
#include <istream>
#include <optional>
#include <string>

#include "platform/TextFile.h"

namespace exprfile {

// The longest expression a file gives.
constexpr std::size_t kExpressionLength = 4094;

// The first line of a stream, up to its first line end and at most
// kExpressionLength characters, as UTF-8; the rest is not read. nullopt
// when the stream fails to read; `damage` tells a NUL byte or a byte-order
// mark among the bytes read.
std::optional<std::string> ReadFirstLine(std::istream& file, vx::TextDamage& damage);

// The same of the file at `path`; nullopt also when it cannot be opened.
std::optional<std::string> ReadFirstLine(const std::string& path, vx::TextDamage& damage);

}  // namespace exprfile
