#include "forms/Picture.h"

#include <algorithm>
#include <cstdlib>

#include <QPainter>
#include <QPaintEvent>
#include <QPen>

namespace forms {

Canvas::Canvas(QImage& image, QWidget* owner) : image_(image), owner_(owner) {}

void Canvas::MoveTo(int x, int y) { position_ = QPoint(x, y); }

void Canvas::LineTo(int x, int y) {
  const QPoint from = position_;
  position_ = QPoint(x, y);
  if (Pen.Width <= 1) {
    ThinLine(from, position_);
  } else {
    WideLine(from, position_);
  }
  Changed();
}

void Canvas::Clear(std::int32_t color) {
  image_.fill(ToQColor(color));
  Changed();
}

std::int32_t Canvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return ColorWhite;
  return FromQColor(image_.pixelColor(x, y));
}

void Canvas::Changed() {
  if (owner_) owner_->update();
}

// The pixels of the line without its end: one per step along the longer
// axis (the major one), each on the nearest whole step of the other axis
// (halves rounded away from the start). Only the steps that fall inside
// the image along the major axis are walked, so a line of any length costs
// at most the image's size; the arithmetic is wide enough for the whole
// 32-bit range.
void Canvas::ThinLine(QPoint from, QPoint to) {
  const std::int64_t dx = std::int64_t{to.x()} - from.x();
  const std::int64_t dy = std::int64_t{to.y()} - from.y();
  if (dx == 0 && dy == 0) return;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t a0 = xMajor ? from.x() : from.y();
  const std::int64_t b0 = xMajor ? from.y() : from.x();
  const std::int64_t da = std::llabs(xMajor ? dx : dy);
  const std::int64_t db = std::llabs(xMajor ? dy : dx);
  const std::int64_t sa = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const std::int64_t sb = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const std::int64_t aSize = xMajor ? image_.width() : image_.height();
  const std::int64_t bSize = xMajor ? image_.height() : image_.width();

  // Steps t = 0 .. da - 1, at a = a0 + sa * t, which must lie in the image.
  std::int64_t first = 0, last = da - 1;
  if (sa > 0) {
    first = std::max(first, -a0);
    last = std::min(last, aSize - 1 - a0);
  } else {
    first = std::max(first, a0 - (aSize - 1));
    last = std::min(last, a0);
  }
  if (first > last) return;

  // b = b0 + sb * q(t) with q(t) = floor((2 t db + da) / (2 da)), kept as
  // the quotient q and the remainder r while t grows.
  const std::int64_t twoDa = 2 * da, twoDb = 2 * db;
  const __int128 start = static_cast<__int128>(first) * twoDb + da;
  std::int64_t q = static_cast<std::int64_t>(start / twoDa);
  std::int64_t r = static_cast<std::int64_t>(start % twoDa);

  const QRgb rgb = ToQColor(Pen.Color).rgb();
  const bool dotted = Pen.Style == PenStyle::Dot;
  uchar* bits = image_.bits();
  const qsizetype line = image_.bytesPerLine();
  for (std::int64_t t = first; t <= last; ++t) {
    const std::int64_t b = b0 + sb * q;
    if ((!dotted || t % 2 == 0) && b >= 0 && b < bSize) {
      const std::int64_t a = a0 + sa * t;
      const std::int64_t x = xMajor ? a : b, y = xMajor ? b : a;
      reinterpret_cast<QRgb*>(bits + y * line)[x] = rgb;
    }
    r += twoDb;
    if (r >= twoDa) {
      r -= twoDa;
      ++q;
    }
  }
}

namespace {

// Cuts the segment p + s (q - p), s in [0, 1], to the rectangle; false when
// nothing of it lies inside.
bool ClipSegment(QPointF& p, QPointF& q, const QRectF& rect) {
  double s0 = 0, s1 = 1;
  const double d[2] = {q.x() - p.x(), q.y() - p.y()};
  const double low[2] = {rect.left() - p.x(), rect.top() - p.y()};
  const double high[2] = {rect.right() - p.x(), rect.bottom() - p.y()};
  for (int k = 0; k < 2; ++k) {
    if (d[k] == 0) {
      if (low[k] > 0 || high[k] < 0) return false;
      continue;
    }
    double enter = low[k] / d[k], leave = high[k] / d[k];
    if (enter > leave) std::swap(enter, leave);
    s0 = std::max(s0, enter);
    s1 = std::min(s1, leave);
    if (s0 > s1) return false;
  }
  const QPointF from = p, delta(d[0], d[1]);
  p = from + s0 * delta;
  q = from + s1 * delta;
  return true;
}

}  // namespace

// Pixel (x, y) is the unit square with its centre at (x + 0.5, y + 0.5).
// The line is first cut to the image and a margin of the pen's width, so
// that the painter sees only small coordinates.
void Canvas::WideLine(QPoint from, QPoint to) {
  QPointF p(from.x() + 0.5, from.y() + 0.5), q(to.x() + 0.5, to.y() + 0.5);
  const double margin = Pen.Width + 1.0;
  const QRectF room(-margin, -margin, image_.width() + 2 * margin, image_.height() + 2 * margin);
  if (!ClipSegment(p, q, room)) return;
  QPainter painter(&image_);
  QPen pen(ToQColor(Pen.Color), Pen.Width,
           Pen.Style == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(pen);
  painter.drawLine(p, q);
}

// ---------------------------------------------------------------- Image

Image::Image(int width, int height, Place where)
    : QWidget(where.Parent()),
      picture_(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32),
      Canvas(picture_, this) {
  picture_.fill(Qt::white);
  resize(picture_.size());
  where.Put(this);
}

void Image::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect().topLeft(), picture_, event->rect());
}

}  // namespace forms
