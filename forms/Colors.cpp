/*
 * Converts between stored colours and QColor. Negative values go through SystemRole to the current
 * palette, others are unpacked byte by byte. FromQColor gives only plain values, so a system
 * colour does not survive the round trip.
 */
#include "forms/Colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace forms {

namespace {

QPalette::ColorRole SystemRole(unsigned index) {
  switch (index) {
    case 5: return QPalette::Base;          // window background
    case 8: return QPalette::Text;          // window text
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;       // button face
    case 18: return QPalette::ButtonText;
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    default: return QPalette::Window;
  }
}

}  // namespace

QColor ToQColor(std::int32_t color) {
  const auto value = static_cast<std::uint32_t>(color);
  // For example, 0x8000000F is negative and its low byte is 15, which selects the Button role.
  if (IsSystemColor(color)) return QGuiApplication::palette().color(SystemRole(value & 0xFFu));
  return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                static_cast<int>((value >> 16) & 0xFFu));
}

std::int32_t FromQColor(const QColor& color) {
  // A QColor may hold another colour model such as HSV, so it is converted before its channels are
  // packed.
  const QColor rgb = color.toRgb();
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(rgb.red()) |
                                   (static_cast<std::uint32_t>(rgb.green()) << 8) |
                                   (static_cast<std::uint32_t>(rgb.blue()) << 16));
}

}  // namespace forms
