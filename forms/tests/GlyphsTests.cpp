/*
 * Checks that glyphs are drawn at the right size with a plausible amount of ink, as bare pixmaps
 * and inside icons and a button. Each test starts the application first, since Qt needs it before
 * pixmaps and widgets. Icon sizes follow the font's line height unless a size is passed in.
 */
#include "forms/Glyphs.h"

#include <gtest/gtest.h>

#include <vector>

#include <QImage>

#include "forms/Testing.h"

namespace {

// Opaque pixels of a picture.
int Drawn(const QPixmap& picture) {
  const QImage image = picture.toImage();
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 128;
  return count;
}

TEST(GlyphsTest, GlyphsAreDrawnToTheLineHeightOfTheFont) {
  forms::testing::EnsureApplication();
  for (forms::Glyph glyph : {forms::Glyph::Check, forms::Glyph::Copy, forms::Glyph::Paste,
                             forms::Glyph::SaveHtml}) {
    const QPixmap picture = forms::DrawGlyph(glyph, 20);
    EXPECT_EQ(picture.size(), QSize(20, 20));
    EXPECT_GT(Drawn(picture), 20);
    EXPECT_LT(Drawn(picture), 400);  // not a filled square
  }
  forms::Icon mark(forms::Glyph::Check);
  const int line = mark.fontMetrics().height();
  EXPECT_EQ(mark.pixmap().size(), QSize(line, line));
  {
    // The larger font lasts for this block only; the button below is again compared with the
    // unscaled line height.
    forms::testing::ScaledFont larger(1.25);
    forms::Icon large(forms::Glyph::Check);
    EXPECT_GT(large.pixmap().width(), line);
  }
  forms::SpeedButton button(forms::Glyph::Copy, {}, "Копировать");
  EXPECT_TRUE(button.text().isEmpty());
  EXPECT_EQ(button.iconSize(), QSize(line, line));
  EXPECT_EQ(button.toolTip().toStdString(), "Копировать");
}

TEST(GlyphsTest, TheFourElementTypeMarksDifferAndKeepTheirSize) {
  forms::testing::EnsureApplication();
  const forms::Glyph marks[] = {forms::Glyph::RealMatrix, forms::Glyph::IntegerMatrix,
                                forms::Glyph::ComplexMatrix, forms::Glyph::FormulaMatrix};
  std::vector<QImage> pictures;
  for (forms::Glyph glyph : marks) {
    // A given size wins over the font: at scale 1.25 the mark stays 32 by 32, and the ink bounds
    // are out of 1024 pixels.
    forms::testing::ScaledFont larger(1.25);
    forms::Icon mark(glyph, 32);
    EXPECT_EQ(mark.pixmap().size(), QSize(32, 32));
    EXPECT_EQ(mark.size(), QSize(32, 32));
    EXPECT_GT(Drawn(mark.pixmap()), 60);
    EXPECT_LT(Drawn(mark.pixmap()), 700);
    // Compared with the marks before it, six pairs over the whole loop.
    for (const QImage& other : pictures) EXPECT_NE(mark.pixmap().toImage(), other);
    pictures.push_back(mark.pixmap().toImage());
  }
}

}  // namespace
