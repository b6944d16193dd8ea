#pragma once
// A picture control: an off-screen image of a fixed size in pixels, drawn on
// through its canvas and shown from its top-left corner as far as the
// control's own size reaches.
//
// The canvas draws in the form library's manner, in pixel coordinates (x to
// the right, y down, (0, 0) the top-left pixel):
// - with a pen of a colour, a width and a style (solid or dotted);
// - MoveTo sets the current point; LineTo draws a line from the current
//   point to the given one, which becomes current. A line of width 1 leaves
//   out its end pixel, so that the joints of a polyline are lit once and
//   LineTo(x, y + 1) from (x, y) lights the one pixel (x, y); a line from a
//   point to itself lights nothing. A wider pen draws the whole line with
//   round ends, so that LineTo(x, y + 1) makes a short thick dash.
// - A dotted line of width 1 lights every other pixel, its first pixel
//   included; the pixels between keep what they had.
// - Coordinates may lie anywhere in the 32-bit range, however far outside
//   the image: what falls outside is left out, without overflow.
#include <cstdint>

#include <QImage>
#include <QPoint>
#include <QWidget>

#include "forms/Colors.h"
#include "forms/Place.h"

namespace forms {

enum class PenStyle { Solid, Dot };

struct CanvasPen {
  std::int32_t Color = ColorBlack;
  // Below 1 draws as 1.
  int Width = 1;
  PenStyle Style = PenStyle::Solid;
};

class Canvas {
 public:
  // Draws on `image`, which outlives the canvas; `owner`, when given, is
  // repainted after each change.
  explicit Canvas(QImage& image, QWidget* owner = nullptr);

  CanvasPen Pen;

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  QPoint PenPos() const { return position_; }
  // The whole image in one colour.
  void Clear(std::int32_t color);
  // The colour of a pixel; white outside the image.
  std::int32_t Pixel(int x, int y) const;

 private:
  void ThinLine(QPoint from, QPoint to);
  void WideLine(QPoint from, QPoint to);
  void Changed();

  QImage& image_;
  QWidget* owner_;
  QPoint position_;
};

class Image : public QWidget {
  Q_OBJECT
 public:
  // A white picture of width x height pixels; the control starts at the
  // picture's size.
  Image(int width, int height, Place where = {});

  int PictureWidth() const { return picture_.width(); }
  int PictureHeight() const { return picture_.height(); }

 private:
  QImage picture_;

 public:
  forms::Canvas Canvas;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace forms
