/*
 * Paints small pictures from vector strokes laid out in a 16 by 16 unit square and puts them on a
 * label or a flat button. DrawGlyph prepares a transparent picture and scales its painter; the
 * helpers then draw through that same painter in those units and leave their pen and brush set, so
 * what is drawn next must set the ones it needs. The widgets draw their picture once, while they
 * are constructed, and hand themselves to their place last.
 */
#include "forms/Glyphs.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "forms/Controls.h"

namespace forms {

namespace {

// A sheet of paper with its top-right corner folded, in a 16-unit square.
void Sheet(QPainter& p, const QRectF& r) {
  // A sheet 9 units wide gets a fold of 3: the outline is cut from 3 units left of the corner to 3
  // units below it, and the two lines at the end draw the turned-down flap.
  const qreal fold = r.width() / 3;
  QPainterPath path;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - fold, r.top());
  path.lineTo(r.right(), r.top() + fold);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setBrush(Qt::white);
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.drawPath(path);
  p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
  p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// Lines of text on a sheet.
void Lines(QPainter& p, const QRectF& r, int count) {
  p.setPen(QPen(QColor(120, 120, 120), 0.8));
  for (int i = 0; i < count; ++i) {
    // The height is split into count + 2 parts and the first line stands two parts down, clear of
    // the fold. On a sheet 11 high with 3 lines they fall 4.4, 6.6 and 8.8 below its top.
    const qreal y = r.top() + r.height() * (i + 2) / (count + 2);
    p.drawLine(QPointF(r.left() + 1.5, y), QPointF(r.right() - 1.5, y));
  }
}

// A matrix's square brackets and a mark between them, in a colour.
void MatrixMark(QPainter& p, const char* mark, const QColor& color) {
  // Flat caps and mitred joins keep the brackets' ends and corners square.
  p.setPen(QPen(QColor(40, 40, 40), 1.2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({QPointF(4, 1.5), QPointF(1.5, 1.5), QPointF(1.5, 14.5), QPointF(4, 14.5)}));
  p.drawPolyline(
      QPolygonF({QPointF(12, 1.5), QPointF(14.5, 1.5), QPointF(14.5, 14.5), QPointF(12, 14.5)}));
  QFont font;
  // A one-letter mark fills the room that three characters share.
  font.setPixelSize(QString::fromUtf8(mark).size() > 1 ? 6 : 9);
  font.setBold(true);
  p.setFont(font);
  p.setPen(color);
  p.drawText(QRectF(2, 2, 12, 12), Qt::AlignCenter, QString::fromUtf8(mark));
}

}  // namespace

QPixmap DrawGlyph(Glyph glyph, int size) {
  QPixmap picture(size, size);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // From here on coordinates and pen widths are in sixteenths of the picture: at 24 pixels a unit
  // is 1.5 pixels.
  p.scale(size / 16.0, size / 16.0);
  switch (glyph) {
    case Glyph::Check: {
      QPen pen(QColor(0, 140, 0), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
      p.setPen(pen);
      p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
      break;
    }
    case Glyph::Copy: {
      // The sheets overlap, and the front one must be drawn second so that its white fill hides
      // the back one's lines.
      const QRectF back(1.5, 1.5, 9, 11);
      const QRectF front(5.5, 4.5, 9, 11);
      Sheet(p, back);
      Lines(p, back, 3);
      Sheet(p, front);
      Lines(p, front, 3);
      break;
    }
    case Glyph::Paste: {
      p.setPen(QPen(QColor(90, 60, 20), 1));
      p.setBrush(QColor(190, 140, 70));
      p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12.5), 1.2, 1.2);
      p.setPen(QPen(QColor(60, 60, 60), 1));
      p.setBrush(QColor(170, 170, 170));
      p.drawRect(QRectF(4, 1, 5, 3));
      const QRectF sheet(6.5, 6, 8, 9.5);
      Sheet(p, sheet);
      Lines(p, sheet, 3);
      break;
    }
    case Glyph::SaveHtml: {
      const QRectF sheet(2, 1, 12, 14.5);
      Sheet(p, sheet);
      QPen pen(QColor(0, 70, 170), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawPolyline(QPolygonF({QPointF(6.5, 7), QPointF(4.5, 9.5), QPointF(6.5, 12)}));
      p.drawPolyline(QPolygonF({QPointF(9.5, 7), QPointF(11.5, 9.5), QPointF(9.5, 12)}));
      break;
    }
    case Glyph::RealMatrix:
      MatrixMark(p, "1,5", QColor(0, 70, 170));
      break;
    case Glyph::IntegerMatrix:
      MatrixMark(p, "12", QColor(0, 120, 0));
      break;
    case Glyph::ComplexMatrix:
      MatrixMark(p, "i", QColor(130, 0, 130));
      break;
    case Glyph::FormulaMatrix:
      MatrixMark(p, "f", QColor(150, 70, 0));
      break;
  }
  return picture;
}

Icon::Icon(Glyph glyph, Place where, const std::string& hint) : QLabel(where.Parent()) {
  // The parent is already set by the base constructor, so the height read here is that of the font
  // inherited from it.
  setPixmap(DrawGlyph(glyph, fontMetrics().height()));
  if (!hint.empty()) SetHint(this, hint);
  where.Put(this);
}

Icon::Icon(Glyph glyph, int size, Place where, const std::string& hint) : QLabel(where.Parent()) {
  setPixmap(DrawGlyph(glyph, size));
  // Keeps a layout from stretching or squeezing the label around the picture.
  setFixedSize(size, size);
  if (!hint.empty()) SetHint(this, hint);
  where.Put(this);
}

SpeedButton::SpeedButton(Glyph glyph, Place where, const std::string& hint)
    : QToolButton(where.Parent()) {
  const int size = fontMetrics().height();
  setIcon(QIcon(DrawGlyph(glyph, size)));
  // Without this the style's own icon size would apply and could shrink a larger picture.
  setIconSize(QSize(size, size));
  setAutoRaise(true);
  if (!hint.empty()) SetHint(this, hint);
  where.Put(this);
}

}  // namespace forms
