#pragma once
// The expression file (.uff): the text of a page's expression field on its
// first line, Windows-1251. No Qt.
#include <cstddef>
#include <istream>
#include <optional>
#include <string>

#include "platform/TextFile.h"

// The longest expression a file gives.
inline constexpr std::size_t ExpressionFileLength = 4094;

// The first line of a file, up to its first line end and at most
// ExpressionFileLength characters, as UTF-8; the rest of the file is not
// read. nullopt when the stream fails to read; `damage` tells a NUL byte or
// a byte-order mark among the bytes read.
std::optional<std::string> ReadExpressionLine(std::istream& file, vx::TextDamage& damage);
