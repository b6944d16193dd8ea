/*
 * Checks pixel by pixel what a picture's canvas draws: thin, dotted and wide lines, clipping at
 * extreme coordinates, and the part a smaller control shows. The fixture gives each test a new 20
 * by 12 picture; Line strokes it and Lit gathers the pixels that are not white, so results compare
 * as sets. Tests that do not clear first count on a picture that starts white. The last test is
 * about label placement and leaves the canvas alone.
 */
#include "forms/Picture.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>

#include <QImage>

#include "forms/Colors.h"
#include "forms/Controls.h"
#include "forms/Testing.h"

namespace {

using Points = std::set<std::pair<int, int>>;

// The application exists before the picture of the fixture.
struct Application {
  Application() { forms::testing::EnsureApplication(); }
};

class PictureTest : public ::testing::Test {
 protected:

  // The pixels of the picture that are not white.
  Points Lit() const {
    Points lit;
    for (int y = 0; y < picture.PictureHeight(); ++y)
      for (int x = 0; x < picture.PictureWidth(); ++x)
        if (picture.Canvas.Pixel(x, y) != forms::ColorWhite) lit.insert({x, y});
    return lit;
  }

  void Line(int x0, int y0, int x1, int y1) {
    picture.Canvas.MoveTo(x0, y0);
    picture.Canvas.LineTo(x1, y1);
  }

  // Members are built in declared order, so this one must stay above the picture, a widget that
  // needs the application.
  Application application;
  forms::Image picture{20, 12};
};

TEST_F(PictureTest, ThinLinesLeaveOutTheirEndPixel) {
  struct Case {
    int x0, y0, x1, y1;
    Points lit;
  };
  // Halves round to the larger coordinate: from 0,0 to 4,2 the heights 0, 0.5, 1 and 1.5 give rows
  // 0, 1, 1 and 2.
  const Case cases[] = {
      {2, 5, 6, 5, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
      {6, 5, 2, 5, {{6, 5}, {5, 5}, {4, 5}, {3, 5}}},
      {3, 4, 3, 5, {{3, 4}}},  // one pixel, as points are drawn
      {3, 4, 3, 4, {}},        // a line to its own start lights nothing
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
      {1, 1, 3, 7, {{1, 1}, {1, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 6}}},
  };
  for (const Case& c : cases) {
    picture.Canvas.Clear(forms::ColorWhite);
    Line(c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(Lit(), c.lit) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    // The pen still moves to the unlit end, so a following line can start there.
    EXPECT_EQ(picture.Canvas.PenPos(), QPoint(c.x1, c.y1));
  }
}

TEST_F(PictureTest, EachLineOfAPolylineStartsAtItsJoint) {
  picture.Canvas.Pen.Style = forms::PenStyle::Dot;
  // Dotted, so that where each line starts shows.
  picture.Canvas.MoveTo(0, 0);
  picture.Canvas.LineTo(3, 0);
  // The dots start afresh at the joint: carried on from the first line, 3,0 would be a gap and 3,1
  // lit.
  picture.Canvas.LineTo(3, 3);
  EXPECT_EQ(Lit(), (Points{{0, 0}, {2, 0}, {3, 0}, {3, 2}}));
}

TEST_F(PictureTest, DottedLinesKeepThePixelsBetween) {
  // On a red ground, gaps painted white would show.
  picture.Canvas.Clear(forms::ColorRed);
  picture.Canvas.Pen = {forms::ColorBlue, 1, forms::PenStyle::Dot};
  Line(0, 3, 9, 3);
  for (int x = 0; x < 10; ++x)
    EXPECT_EQ(picture.Canvas.Pixel(x, 3), x % 2 == 0 && x < 9 ? forms::ColorBlue : forms::ColorRed)
        << x;
}

TEST_F(PictureTest, CoordinatesFarOutsideAreClipped) {
  // The span between these ends does not fit in an int.
  Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // the diagonal through the picture
  Points diagonal;
  for (int k = 0; k < 12; ++k) diagonal.insert({k, k});
  EXPECT_EQ(Lit(), diagonal);

  picture.Canvas.Clear(forms::ColorWhite);
  Line(7, INT_MAX, 7, INT_MIN);  // a whole column
  Line(INT_MIN, 40, INT_MAX, 40);  // below the picture: nothing
  Line(-5000000, 2, -4000000, 9);  // left of it: nothing
  Points column;
  for (int y = 0; y < 12; ++y) column.insert({7, y});
  EXPECT_EQ(Lit(), column);

  picture.Canvas.Clear(forms::ColorWhite);
  picture.Canvas.Pen.Width = 3;
  Line(4, INT_MIN, 4, INT_MAX);
  const Points lit = Lit();
  for (int y = 0; y < 12; ++y)
    for (int x = 3; x <= 5; ++x) EXPECT_TRUE(lit.count({x, y})) << x << "," << y;
  // Three columns of 12 rows; the count rules out stray pixels.
  EXPECT_EQ(lit.size(), 36u);
}

TEST_F(PictureTest, AWidePenMakesAShortDashOfAPoint) {
  picture.Canvas.Pen.Width = 3;
  Line(10, 5, 10, 6);
  const Points lit = Lit();
  for (int x = 9; x <= 11; ++x)
    for (int y = 5; y <= 6; ++y) EXPECT_TRUE(lit.count({x, y})) << x << "," << y;
  // One extra row above and below is tolerated, but no extra column.
  for (auto [x, y] : lit) {
    EXPECT_GE(x, 9);
    EXPECT_LE(x, 11);
    EXPECT_GE(y, 4);
    EXPECT_LE(y, 7);
  }
}

TEST_F(PictureTest, TheControlShowsThePicture) {
  picture.Canvas.Pen.Color = forms::ColorRed;
  Line(0, 2, 20, 2);
  picture.resize(10, 5);  // shows the top-left part
  const QImage shown = picture.grab().toImage();
  ASSERT_EQ(shown.size(), QSize(10, 5));
  EXPECT_EQ(forms::FromQColor(shown.pixelColor(4, 2)), forms::ColorRed);
  EXPECT_EQ(forms::FromQColor(shown.pixelColor(4, 3)), forms::ColorWhite);
}

TEST_F(PictureTest, APlacedLabelHasItsSizeAtOnce) {
  QWidget panel;
  auto* label = new forms::Label("-0,25", &panel, 30, 40);
  EXPECT_EQ(label->pos(), QPoint(30, 40));
  EXPECT_EQ(label->size(), label->sizeHint());
  EXPECT_GT(label->width(), label->height());
  // The panel is never shown, so this asks whether the label would appear with it.
  EXPECT_TRUE(label->isVisibleTo(&panel));
}

}  // namespace
