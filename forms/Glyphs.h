#pragma once
// Small pictures the program draws itself (it ships no image files), a
// control that shows one, and the flat picture button that tool windows
// carry instead of captioned buttons. A picture is as tall as a line of the
// control's font, so a larger font gets larger pictures.
#include <string>

#include <QLabel>
#include <QPixmap>
#include <QToolButton>

#include "forms/Place.h"

namespace forms {

enum class Glyph {
  Check,     // a tick: something is ready
  Copy,      // two sheets
  Paste,     // a clipboard with a sheet
  SaveHtml,  // a sheet with a page's mark-up brackets
  // A matrix's brackets around the mark of its element type.
  RealMatrix,      // 1,5
  IntegerMatrix,   // 12
  ComplexMatrix,   // i
  FormulaMatrix,   // f
};

// The picture, `size` pixels square.
QPixmap DrawGlyph(Glyph glyph, int size);

// A small picture shown at its size.
class Icon : public QLabel {
  Q_OBJECT
 public:
  explicit Icon(Glyph glyph, Place where = {}, const std::string& hint = {});
  // The picture `size` pixels square, whatever the font.
  Icon(Glyph glyph, int size, Place where = {}, const std::string& hint = {});
};

// A flat button with a picture and no caption; its hint says what it does.
class SpeedButton : public QToolButton {
  Q_OBJECT
 public:
  explicit SpeedButton(Glyph glyph, Place where = {}, const std::string& hint = {});
};

}  // namespace forms
