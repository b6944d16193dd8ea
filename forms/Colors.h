#pragma once
// Colours as the program stores them: a 32-bit value whose low byte is red,
// then green, then blue. A value with the top bit set names a system colour
// by its low byte (button face, window background ...), which is taken from
// the application's palette when it is drawn.
#include <cstdint>

#include <QColor>

namespace forms {

inline constexpr std::int32_t ColorBlack = 0x000000;
inline constexpr std::int32_t ColorRed = 0x0000FF;
inline constexpr std::int32_t ColorBlue = 0xFF0000;
inline constexpr std::int32_t ColorWhite = 0xFFFFFF;
// System colours: the top bit and the system colour's index.
inline constexpr std::int32_t ColorWindow = static_cast<std::int32_t>(0x80000005u);
inline constexpr std::int32_t ColorWindowText = static_cast<std::int32_t>(0x80000008u);
inline constexpr std::int32_t ColorButtonFace = static_cast<std::int32_t>(0x8000000Fu);
inline constexpr std::int32_t ColorButtonText = static_cast<std::int32_t>(0x80000012u);

inline bool IsSystemColor(std::int32_t color) { return color < 0; }

// The Qt colour of a stored colour; system colours from the application's
// palette (an unknown system index gives the window background).
QColor ToQColor(std::int32_t color);
// The stored value of a plain Qt colour (alpha dropped).
std::int32_t FromQColor(const QColor& color);

}  // namespace forms
