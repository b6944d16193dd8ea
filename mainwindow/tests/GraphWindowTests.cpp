// The graph window driven as a user drives it: fields typed, buttons
// pressed, the picture's pixels, the graduation labels and the dialogs
// read. The options window is the real one, started over the delivered
// settings (field 353 x 353, grid blue, curve black, lines, grid and
// graduation shown, "Максимальное Y" 4000).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

#include "engine/Tables.h"
#include "forms/Application.h"
#include "forms/Colors.h"
#include "forms/Testing.h"
#include "mainwindow/GrShow.h"
#include "platform/TextFile.h"
#include "settings/BaseFolderTest.h"
#include "settings/Properties.h"

namespace {

constexpr std::int32_t kGrid = forms::ColorBlue;
constexpr std::int32_t kCurve = forms::ColorBlack;
// The field of the delivered settings.
constexpr int W = 353, H = 353;

class GraphWindowTest : public BaseFolderTest {
 protected:
  void SetUp() override {
    BaseFolderTest::SetUp();
    forms::SetScreenMetrics(std::make_pair(1024, 738));
    InitEngineLists();
    options = std::make_unique<TForm2>();
    Form2 = options.get();
    Start();
  }

  void TearDown() override {
    graph.reset();
    Form8 = nullptr;
    options.reset();
    Form2 = nullptr;
    FreeEngineLists();
    BaseFolderTest::TearDown();
  }

  // The window made (again) and shown.
  void Start() {
    graph.reset();
    graph = std::make_unique<TForm8>();
    Form8 = graph.get();
    graph->show();
    QApplication::processEvents();
  }

  TForm8& g() { return *graph; }

  // A click of the mouse on the button: what escapes its handler reaches
  // the application's report, as in the program.
  static void Press(QPushButton* button) {
    const QPointF at(button->width() / 2.0, button->height() / 2.0);
    const QPointF global = button->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(button, &release);
  }

  // Types the range fields: X from, to, step; Y from, to, step.
  void Ranges(const std::string& x0, const std::string& x1, const std::string& xs,
              const std::string& y0 = "-10", const std::string& y1 = "10",
              const std::string& ys = "1") {
    g().Edit2->SetText(x0);
    g().Edit3->SetText(x1);
    g().Edit6->SetText(xs);
    g().Edit4->SetText(y0);
    g().Edit5->SetText(y1);
    g().Edit7->SetText(ys);
  }

  // "Трансляция" of the function, then "Построить график".
  void Draw(const std::string& function) {
    g().Edit1->SetText(function);
    Press(g().Button3);
    Press(g().Button1);
  }

  // A change in the options window, then its "Применить".
  template <class Change>
  void Option(Change change) {
    change(*Form2);
    Form2->Button12Click(Form2->Button12);
  }

  std::int32_t Pixel(int x, int y) { return g().Field->Canvas.Pixel(x, y); }

  // The columns (rows) of the picture whose pixel in row y (column x) has
  // the colour.
  std::set<int> ColumnsIn(int y, std::int32_t color) {
    std::set<int> columns;
    for (int x = 0; x < TForm8::PictureWidth; ++x)
      if (Pixel(x, y) == color) columns.insert(x);
    return columns;
  }
  std::set<int> RowsIn(int x, std::int32_t color) {
    std::set<int> rows;
    for (int y = 0; y < TForm8::PictureHeight; ++y)
      if (Pixel(x, y) == color) rows.insert(y);
    return rows;
  }

  // The graduation labels under the field (X) and beside it (Y), in the
  // order they were made.
  std::vector<std::string> Labels(bool x) {
    std::vector<std::string> texts;
    for (const auto& label : g().AxisLabels)
      if ((label->x() != 2) == x) texts.push_back(label->Caption());
    return texts;
  }

  // (caption, text) of the error boxes shown.
  std::vector<std::pair<std::string, std::string>> Errors() const {
    std::vector<std::pair<std::string, std::string>> errors;
    for (const auto& d : dialogs->Of(Shown::Error)) errors.emplace_back(d.caption, d.text);
    return errors;
  }
  // No message box so far (file dialogs may have been shown).
  void NoBoxes() {
    for (const auto& d : dialogs->shown)
      if (d.kind != Shown::OpenFile && d.kind != Shown::SaveFile)
        ADD_FAILURE() << d.caption << ": " << d.text;
    dialogs->Clear();
  }

  std::unique_ptr<TForm2> options;
  std::unique_ptr<TForm8> graph;
};

using Error = std::pair<std::string, std::string>;

// One error box: its caption and text.
std::vector<Error> One(const std::string& caption, const std::string& text) {
  return {{caption, text}};
}

// ==================================================================== the window

TEST_F(GraphWindowTest, OpensWithItsDefaultsAtTheFieldSize) {
  EXPECT_EQ(g().Caption(), "График функции");
  EXPECT_EQ(g().Edit1->Text(), "");
  const forms::Edit* edits[] = {g().Edit2, g().Edit3, g().Edit6, g().Edit4, g().Edit5, g().Edit7};
  const char* texts[] = {"-10", "10", "1", "-10", "10", "1"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(edits[i]->Text(), texts[i]);
    EXPECT_TRUE(edits[i]->isEnabled());
  }
  EXPECT_EQ(g().CheckBox1->text().toStdString(), "В зависимости от функции");
  EXPECT_EQ(g().CheckBox2->text().toStdString(), "Строить поверх предыдущего");
  EXPECT_FALSE(g().CheckBox1->Checked());
  EXPECT_FALSE(g().CheckBox2->Checked());
  EXPECT_EQ(g().Button1->Caption(), "Построить график");
  EXPECT_TRUE(g().Button1->isDefault());
  EXPECT_EQ(g().Button2->Caption(), "Параметры");
  EXPECT_EQ(g().Button3->Caption(), "Трансляция");
  EXPECT_EQ(g().Button4->Caption(), "Загрузить");
  EXPECT_EQ(g().Button5->Caption(), "Сохранить");
  EXPECT_FALSE(g().GraphFormula);
  EXPECT_FALSE(g().ExternalData);
  EXPECT_FALSE(g().HistogramGaps);

  EXPECT_GE(g().minimumWidth(), 578);
  EXPECT_GE(g().minimumHeight(), 431);
  EXPECT_EQ(g().Panel1->size(), QSize(W + 32, H + 32));
  // The picture shows the field and no more, inside the panel.
  EXPECT_EQ(g().Field->pos(), QPoint(16, 16));
  EXPECT_EQ(g().Field->size(), QSize(W + 1, H + 1));
  EXPECT_EQ(g().Field->PictureWidth(), 1024);
  EXPECT_EQ(g().Field->PictureHeight(), 768);
  // The options window sizes this window.
  EXPECT_EQ(Form2->GraphWindow.Window, &g());
  EXPECT_EQ(Form2->GraphWindow.Panel1, g().Panel1);
  EXPECT_EQ(Form2->GraphWindow.Panel2, g().Panel2);
  NoBoxes();
}

TEST_F(GraphWindowTest, ParametersOpenTheOptionsOnTheGraphPage) {
  Press(g().Button2);
  EXPECT_TRUE(Form2->isVisible());
  EXPECT_EQ(Form2->PageControl1->ActivePageIndex(), 3);
}

TEST_F(GraphWindowTest, AutomaticYRangeDisablesTheYLimits) {
  g().CheckBox1->click();
  for (const forms::Edit* edit : {g().Edit4, g().Edit5}) {
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(edit->Color(), forms::ColorButtonFace);
  }
  g().CheckBox1->click();
  for (const forms::Edit* edit : {g().Edit4, g().Edit5}) {
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_EQ(edit->Color(), forms::ColorWindow);
  }
}

// ==================================================================== translation

TEST_F(GraphWindowTest, TranslationKeepsTheFormulaAndItsLetter) {
  struct Case {
    const char* text;
    char32_t letter;
  };
  for (const Case& c : {Case{"sin(t)+p", U't'}, Case{"5*e", 0}, Case{"y^2 - x", U'y'}}) {
    g().Edit1->SetText(c.text);
    Press(g().Button3);
    ASSERT_TRUE(g().GraphFormula) << c.text;
    EXPECT_EQ(g().Variable, c.letter) << c.text;
  }
  // An empty field changes nothing.
  const Formula* kept = g().GraphFormula.get();
  g().Edit1->SetText("");
  Press(g().Button3);
  EXPECT_EQ(g().GraphFormula.get(), kept);
  EXPECT_TRUE(g().Samples.empty());  // translation draws nothing
  NoBoxes();
}

TEST_F(GraphWindowTest, AFailedTranslationLeavesNoFormula) {
  Draw("sin(x)");
  NoBoxes();
  g().Edit1->SetText("2+*x");
  Press(g().Button3);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].first, "Ошибка при трансляции");
  EXPECT_FALSE(g().GraphFormula);
  dialogs->Clear();
  Press(g().Button1);
  EXPECT_EQ(Errors(), One("Ошибка при трансляции", "Транслируйте формулу"));
}

TEST_F(GraphWindowTest, ForbiddenCharactersAreCheckedWhenTheSettingsAskForIt) {
  Option([](TForm2& f) { f.CheckBox3->SetChecked(true); });
  dialogs->Clear();
  g().Edit1->SetText("x;1");
  Press(g().Button3);
  EXPECT_EQ(Errors(), One("Ошибка при трансляции", "Недопустимый символ: ';'"));
  dialogs->Clear();
  g().Edit1->SetText("[1;2;3]");  // the polynomial shorthand is not checked
  Press(g().Button3);
  NoBoxes();
  EXPECT_TRUE(g().GraphFormula);
}

// ==================================================================== checks

TEST_F(GraphWindowTest, NoFormulaNoDrawing) {
  Press(g().Button1);
  EXPECT_EQ(Errors(), One("Ошибка при трансляции", "Транслируйте формулу"));
  EXPECT_TRUE(g().Samples.empty());
  EXPECT_EQ(Pixel(0, 0), forms::ColorWhite);
}

TEST_F(GraphWindowTest, FieldChecksInTheirOrderAndNothingDrawn) {
  struct Case {
    std::vector<const char*> fields;  // X from, to, step; Y from, to, step
    const char* message;
  };
  const Case cases[] = {
      {{"1", "1", "1", "-10", "10", "1"}, "Недопустимый интервал по X"},
      {{"2", "1", "0", "5", "5", "0"}, "Недопустимый интервал по X"},
      {{"-10", "10", "0", "5", "5", "0"}, "Недопустимый шаг сетки по X"},
      {{"-10", "10", "-1", "-10", "10", "1"}, "Недопустимый шаг сетки по X"},
      {{"-10", "10", "abc", "-10", "10", "1"}, "Недопустимый шаг сетки по X"},
      {{"-10", "10", "1", "5", "5", "0"}, "Недопустимый интервал по Y"},
      {{"-10", "10", "1", "6", "5,5", "1"}, "Недопустимый интервал по Y"},
      {{"-10", "10", "1", "-10", "10", "0"}, "Недопустимый шаг сетки по Y"},
  };
  Draw("sin(x)");
  NoBoxes();
  const QImage before = g().Field->grab().toImage();
  const std::size_t labels = g().AxisLabels.size();
  for (bool automatic : {false, true}) {
    g().CheckBox1->SetChecked(automatic);  // the Y fields are checked either way
    for (const Case& c : cases) {
      Ranges(c.fields[0], c.fields[1], c.fields[2], c.fields[3], c.fields[4], c.fields[5]);
      g().ExternalData = true;
      Press(g().Button1);
      EXPECT_EQ(Errors(), One("Ошибка при трансляции", c.message)) << c.message;
      EXPECT_FALSE(g().ExternalData);
      EXPECT_EQ(g().Field->grab().toImage(), before);
      EXPECT_EQ(g().AxisLabels.size(), labels);
      dialogs->Clear();
    }
  }
}

// ==================================================================== sampling and scale

TEST_F(GraphWindowTest, OneSamplePerColumnAcrossTheField) {
  Draw("sin(x)");
  NoBoxes();
  ASSERT_EQ(g().Samples.size(), std::size_t{W + 1});
  EXPECT_DOUBLE_EQ(g().ColumnStep, 20.0 / W);
  for (int i = 0; i <= W; ++i)
    EXPECT_DOUBLE_EQ(g().Samples[i], std::sin(-10 + i * (20.0 / W))) << i;
  EXPECT_DOUBLE_EQ(g().XScale, W / 20.0);
  EXPECT_DOUBLE_EQ(g().YScale, H / 20.0);

  // The frame, and the curve in nearly every column (the Y axis covers one).
  for (auto [x, y] : {std::pair{0, 0}, {0, H}, {W, H}, {W, 0}, {W / 2, 0}, {0, H / 2}})
    EXPECT_EQ(Pixel(x, y), kGrid) << x << "," << y;
  int curveColumns = 0;
  for (int x = 1; x < W; ++x) curveColumns += !RowsIn(x, kCurve).empty();
  EXPECT_GE(curveColumns, W - 2);
  // A sample stands at row H - (s - YLow) * YScale, truncated.
  const int row = static_cast<int>(H - (g().Samples[50] + 10) * (H / 20.0));
  EXPECT_EQ(Pixel(50, row), kCurve);
  // Nothing beyond the field.
  EXPECT_TRUE(ColumnsIn(5, kCurve).empty() || *ColumnsIn(5, kCurve).rbegin() <= W);
  EXPECT_TRUE(RowsIn(W + 1, kGrid).empty());
  EXPECT_TRUE(ColumnsIn(H + 1, kGrid).empty());
}

TEST_F(GraphWindowTest, ValuesAreClippedAtMaximumY) {
  g().CheckBox1->SetChecked(true);
  Ranges("-1", "1", "1");
  Draw("1000000*x");
  EXPECT_EQ(g().YLow, -4000);
  EXPECT_EQ(g().YHigh, 4000);
  Option([](TForm2& f) { f.Edit8->SetText("100"); });
  Press(g().Button1);
  EXPECT_EQ(g().YLow, -100);
  EXPECT_EQ(g().YHigh, 100);
  NoBoxes();
}

TEST_F(GraphWindowTest, AutomaticRangeOfOneValueIsTwoWide) {
  g().CheckBox1->SetChecked(true);
  Draw("5");
  EXPECT_EQ(g().YLow, 4);
  EXPECT_EQ(g().YHigh, 6);
  // The flat line in the middle of the field.
  EXPECT_EQ(Pixel(100, H / 2), kCurve);
  // Where 1 is lost in the value's rounding, the range is twice its size.
  Option([](TForm2& f) { f.Edit8->SetText("1e301"); });
  Draw("1e300");
  EXPECT_EQ(g().YLow, 0);
  EXPECT_EQ(g().YHigh, 2e300);
  EXPECT_EQ(Pixel(100, H / 2), kCurve);
  NoBoxes();
}

TEST_F(GraphWindowTest, ADomainErrorIsShownOnceAndLeavesAFlatLine) {
  Draw("ln(x)");
  EXPECT_EQ(Errors(), One("Ошибка при вычислении", "Недопустимый аргумент логарифма"));
  EXPECT_EQ(g().Samples, std::vector<double>(W + 1, 0.0));
  // The grid is there, and the curve at 0.
  EXPECT_EQ(Pixel(35, 2), kGrid);
  EXPECT_EQ(Pixel(100, H / 2), kCurve);
  EXPECT_EQ(Pixel(300, H / 2), kCurve);
  EXPECT_EQ(RowsIn(100, kCurve), std::set<int>{H / 2});
}

TEST_F(GraphWindowTest, AFaultOutsideTheProgramsOwnErrorsIsNamedAsSuch) {
  // Division by zero is unmasked in the delivered settings.
  Ranges("0", "1", "1");
  Draw("1/x");
  EXPECT_EQ(Errors(),
            One("Ошибка при вычислении", "Произошла одна из нестандартных ошибок"));
  EXPECT_EQ(g().Samples, std::vector<double>(W + 1, 0.0));
}

TEST_F(GraphWindowTest, GridLinesOnWholeNumbers) {
  Option([](TForm2& f) { f.CheckBox7->SetChecked(true); });
  struct Case {
    const char* from;
    const char* to;
    std::vector<std::string> labels;
    bool y = false;  // the range and labels of the Y axis, by steps of 2
  };
  const Case cases[] = {{"-2,5", "2,5", {"-2", "-1", "0", "1", "2"}},
                        {"2,3", "6,5", {"3", "4", "5", "6"}},
                        {"-2,5", "2,5", {"-2", "0", "2"}, true}};
  for (const Case& c : cases) {
    if (c.y) {
      Ranges("0", "1", "1", c.from, c.to, "2");
      Draw("-20");  // below the field
      EXPECT_EQ(Labels(false), c.labels) << c.from;
      continue;
    }
    Ranges(c.from, c.to, "1");
    Draw("20");  // above the field: nothing of the curve shows
    EXPECT_EQ(Labels(true), c.labels) << c.from;
    // Each labelled line stands at its label's left.
    std::set<int> columns;
    for (const auto& label : g().AxisLabels)
      if (label->x() != 2) columns.insert(label->x() - 16);
    columns.insert(0);
    columns.insert(W);  // the frame
    EXPECT_EQ(ColumnsIn(2, kGrid), columns) << c.from;
  }
  NoBoxes();
}

TEST_F(GraphWindowTest, TheRandomVariablesTableWithAndWithoutGaps) {
  const double widths[] = {1, 1, 1};
  const double values[] = {2, 4, 3};
  Ranges("0", "3", "1", "0", "5", "0,5");
  for (bool histogram : {true, false}) {
    g().IntervalWidths = widths;
    g().IntervalValues = values;
    g().IntervalCount = 3;
    g().HistogramGaps = histogram;
    g().ExternalData = true;
    Press(g().Button1);
    g().ExternalData = false;
    g().HistogramGaps = false;
    NoBoxes();
    const std::vector<double>& s = g().Samples;
    ASSERT_EQ(s.size(), std::size_t{W + 1});
    // Column 118 is the first beyond 1, column 236 the first beyond 2.
    EXPECT_EQ(s[0], 2);
    EXPECT_EQ(s[117], 2);
    EXPECT_EQ(s[118], histogram ? 0 : 4);
    EXPECT_EQ(s[119], 4);
    EXPECT_EQ(s[235], 4);
    EXPECT_EQ(s[236], histogram ? 0 : 3);
    EXPECT_EQ(s[W], 3);
    EXPECT_EQ(std::count(s.begin(), s.end(), 0.0), histogram ? 2 : 0);
    // The drop to 0 reaches the foot of the field.
    EXPECT_EQ(Pixel(118, H - 1) == kCurve, histogram);
  }
  // Without "Столбики в гистограмме" a histogram has no gaps either.
  Option([](TForm2& f) { f.CheckBox32->SetChecked(false); });
  g().HistogramGaps = true;
  g().ExternalData = true;
  Press(g().Button1);
  EXPECT_EQ(g().Samples[118], 4);
}

TEST_F(GraphWindowTest, ASampleThatIsNotANumberBreaksTheCurve) {
  const double widths[] = {1, 1, 1};
  const double values[] = {1, std::numeric_limits<double>::quiet_NaN(), 1};
  g().CheckBox1->SetChecked(true);
  Ranges("0", "3", "1");
  g().IntervalWidths = widths;
  g().IntervalValues = values;
  g().IntervalCount = 3;
  g().ExternalData = true;
  Press(g().Button1);
  g().ExternalData = false;
  NoBoxes();
  // The range is that of the numbers: 1 - 1 to 1 + 1.
  EXPECT_EQ(g().YLow, 0);
  EXPECT_EQ(g().YHigh, 2);
  EXPECT_EQ(Pixel(50, H / 2), kCurve);
  EXPECT_EQ(Pixel(300, H / 2), kCurve);
  // Column 117 is the last number before them (a line lights its start
  // pixel), column 236 the first after.
  for (int x = 117; x <= 235; ++x) EXPECT_TRUE(RowsIn(x, kCurve).empty()) << x;
}

// ==================================================================== drawing

TEST_F(GraphWindowTest, TheYAxisStandsWhereXPassesZero) {
  Option([](TForm2& f) { f.CheckBox5->SetChecked(false); });  // no grid
  Ranges("-5", "5", "1");
  Draw("20");
  // x_176 < 0 < x_177: the axis in column 176; the X axis in row 176.
  EXPECT_EQ(ColumnsIn(10, kGrid), (std::set<int>{0, 176, W}));
  EXPECT_EQ(RowsIn(10, kGrid), (std::set<int>{0, 176, H}));
  Ranges("1", "5", "1", "1", "5");
  Draw("20");
  EXPECT_EQ(ColumnsIn(10, kGrid), (std::set<int>{0, W}));
  EXPECT_EQ(RowsIn(10, kGrid), (std::set<int>{0, H}));
  NoBoxes();
}

TEST_F(GraphWindowTest, GridAndGraduationEachOff) {
  // The vertical line at x = -8 stands in column 35, the horizontal one at
  // y = -8 in row 317. Dotted lines light the even pixels, so an odd pixel
  // of a tick shows the tick alone.
  Ranges("-10", "10", "2");
  Draw("20");
  EXPECT_EQ(Pixel(35, 2), kGrid);
  EXPECT_EQ(Pixel(35, H - 2), kGrid);
  EXPECT_EQ(Pixel(W - 2, 317), kGrid);
  EXPECT_FALSE(g().AxisLabels.empty());

  Option([](TForm2& f) { f.CheckBox5->SetChecked(false); });
  Press(g().Button1);
  EXPECT_EQ(Pixel(35, 2), forms::ColorWhite);
  EXPECT_EQ(Pixel(35, H - 2), kGrid);
  EXPECT_EQ(Pixel(W - 2, 317), kGrid);
  EXPECT_FALSE(g().AxisLabels.empty());

  Option([](TForm2& f) {
    f.CheckBox5->SetChecked(true);
    f.CheckBox6->SetChecked(false);
  });
  Press(g().Button1);
  EXPECT_TRUE(g().AxisLabels.empty());
  EXPECT_EQ(Pixel(35, 2), kGrid);
  EXPECT_EQ(Pixel(35, H - 2), forms::ColorWhite);
  EXPECT_EQ(Pixel(W - 2, 317), forms::ColorWhite);
  NoBoxes();
}

TEST_F(GraphWindowTest, ACurveLeavingTheFieldIsNotJoinedAcrossIt) {
  Draw("tg(x)");
  NoBoxes();
  // At each pole tg runs off one edge and comes back at the other: no line
  // crosses the middle of the field there.
  for (int k = -3; k <= 2; ++k) {
    const double pole = M_PI / 2 + k * M_PI;
    const int column = static_cast<int>((pole + 10) / (20.0 / W));
    for (int x = column; x <= column + 1; ++x)
      for (int y = 60; y <= H - 60; ++y) EXPECT_NE(Pixel(x, y), kCurve) << "pole " << k;
  }
  // Between the poles it is drawn: near x = pi, close to the middle.
  const std::set<int> rows = RowsIn(231, kCurve);
  ASSERT_FALSE(rows.empty());
  EXPECT_LE(std::abs(*rows.begin() - H / 2), 3);
}

TEST_F(GraphWindowTest, PointsAndLines) {
  struct Case {
    bool lines;
    const char* width;
    std::set<int> rows;  // of the curve in column 100
  };
  const Case cases[] = {
      {true, "1", {176}},
      {false, "1", {176}},            // one pixel per point
      {false, "3", {175, 176, 177, 178}},  // a short thick dash
  };
  for (const Case& c : cases) {
    Option([&](TForm2& f) {
      f.RadioGroup3->SetItemIndex(c.lines ? 0 : 1);
      f.Edit7->SetText(c.width);
    });
    Draw("0");
    EXPECT_EQ(RowsIn(100, kCurve), c.rows) << c.lines << " " << c.width;
  }
  NoBoxes();
}

TEST_F(GraphWindowTest, DrawingOverThePreviousKeepsIt) {
  Draw("sin(x)");
  const std::set<int> sine = RowsIn(100, kCurve);
  g().CheckBox2->SetChecked(true);
  Draw("cos(x)");
  const std::set<int> both = RowsIn(100, kCurve);
  EXPECT_TRUE(std::includes(both.begin(), both.end(), sine.begin(), sine.end()));
  EXPECT_GT(both.size(), sine.size());
  g().CheckBox2->SetChecked(false);
  Draw("cos(x)");
  EXPECT_FALSE(std::includes(RowsIn(100, kCurve).begin(), RowsIn(100, kCurve).end(),
                             sine.begin(), sine.end()));
}

// ==================================================================== labels

// No two labels overlap, none stands out of the panel's frame, and every
// grid line is drawn, at the normal font and at a larger one.
TEST_F(GraphWindowTest, DenseLabelsNeverOverlap) {
  for (double scale : {1.0, 1.25}) {
    forms::testing::ScaledFont font(scale);
    Start();
    Ranges("-10", "10", "0,1", "-10", "10", "0,1");
    Draw("sin(x)");
    NoBoxes();
    const std::vector<std::string> x = Labels(true), y = Labels(false);
    EXPECT_GT(x.size(), 3u) << scale;
    EXPECT_LT(x.size(), 100u) << scale;
    EXPECT_GT(y.size(), 3u) << scale;
    const auto& labels = g().AxisLabels;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      EXPECT_TRUE(g().Panel1->contentsRect().contains(labels[i]->geometry())) << labels[i]->Caption();
      for (std::size_t j = i + 1; j < labels.size(); ++j)
        EXPECT_FALSE(labels[i]->geometry().intersects(labels[j]->geometry()))
            << labels[i]->Caption() << " and " << labels[j]->Caption() << " at " << scale;
    }
    for (const std::string& fault : forms::testing::LayoutFaults(&g()))
      ADD_FAILURE() << fault << " at " << scale;
    for (int k = 0; k <= 200; ++k) {
      EXPECT_EQ(Pixel(static_cast<int>(k * 0.1 * (W / 20.0)), 2), kGrid) << k;
      EXPECT_EQ(Pixel(2, static_cast<int>(H - k * 0.1 * (H / 20.0))), kGrid) << k;
    }
  }
}

TEST_F(GraphWindowTest, LabelsShowTheirMultipleOfTheStep) {
  // Steps of 0.1 added up from -0.5 would give 2.78E-17 for 0.
  Ranges("-0,5", "0,5", "0,1", "-0,5", "0,5", "0,1");
  Draw("x");
  const std::vector<std::string> expected = {"-0,5", "-0,4", "-0,3", "-0,2", "-0,1",
                                             "0",    "0,1",  "0,2",  "0,3",  "0,4"};
  EXPECT_EQ(Labels(true), expected);
  // Along Y the foot line is not labelled, the top one is.
  std::vector<std::string> y(expected.begin() + 1, expected.end());
  y.push_back("0,5");
  EXPECT_EQ(Labels(false), y);
}

// ==================================================================== extreme ranges and steps

// Each ends at once: the samples are taken by column, the grid lines by
// pixel.
TEST_F(GraphWindowTest, ExtremeRangesAndStepsEnd) {
  struct Case {
    std::vector<const char*> fields;  // X from, to, step; Y from, to, step
    bool everyColumnLit;              // a grid line on every pixel column
  };
  const Case cases[] = {
      // A column step below the spacing of doubles at XMin.
      {{"1e17", "100000000000001000", "100", "-10", "10", "1"}, false},
      // Grid steps of 1e-9 over 20 units, and below any spacing.
      {{"-10", "10", "1e-9", "-10", "10", "1e-9"}, true},
      {{"-10", "10", "1e-300", "-10", "10", "1e-300"}, true},
      // A step that no longer moves g far from 0.
      {{"0", "1e20", "1", "0", "1e20", "1"}, true},
      // Ranges too large for a double, and an infinite step.
      {{"-1e308", "1e308", "1", "-1e308", "1e308", "1"}, false},
      {{"-10", "10", "1e999", "-10", "10", "1e999"}, false},
  };
  for (const Case& c : cases) {
    Ranges(c.fields[0], c.fields[1], c.fields[2], c.fields[3], c.fields[4], c.fields[5]);
    Draw("20");
    NoBoxes();
    EXPECT_EQ(g().Samples.size(), std::size_t{W + 1}) << c.fields[0];
    if (c.everyColumnLit) {
      for (int x = 1; x < W; ++x) EXPECT_EQ(Pixel(x, 2), kGrid) << c.fields[2] << " at " << x;
      // Lines closer than a pixel carry one label: the first.
      EXPECT_EQ(Labels(true).size(), 1u) << c.fields[2];
    }
  }
  // The samples of the first case are x_i = XMin + i * ColumnStep.
  Ranges("1e17", "100000000000001000", "100");
  Option([](TForm2& f) { f.Edit8->SetText("1e30"); });
  Draw("x");
  EXPECT_EQ(g().Samples.front(), 1e17);
  EXPECT_EQ(g().Samples.back(), 1e17 + W * g().ColumnStep);
  EXPECT_GT(g().Samples.back(), g().Samples.front());
}

// ==================================================================== the range lock

TEST_F(GraphWindowTest, TheRangeLockReachesBothWindows) {
  const forms::Edit* own[] = {g().Edit2, g().Edit3, g().Edit6, g().Edit4, g().Edit5, g().Edit7};
  const forms::Edit* settings[] = {Form2->Edit5, Form2->Edit6, Form2->Edit8};
  auto expect = [&](bool enabled) {
    for (const forms::Edit* edit : own) {
      EXPECT_EQ(edit->isEnabled(), enabled);
      EXPECT_EQ(edit->Color(), enabled ? forms::ColorWindow : forms::ColorButtonFace);
    }
    for (const forms::Edit* edit : settings) {
      EXPECT_EQ(edit->isEnabled(), enabled);
      EXPECT_EQ(edit->Color(), enabled ? forms::ColorWindow : forms::ColorButtonFace);
    }
    EXPECT_EQ(g().CheckBox1->isEnabled(), enabled);
    EXPECT_EQ(Form2->CheckBox7->isEnabled(), enabled);
  };
  g().CheckBox2->click();
  expect(false);
  g().CheckBox2->click();
  expect(true);
  // Unlocked with the automatic Y range on: the Y limits stay off.
  g().CheckBox1->SetChecked(true);
  g().CheckBox2->click();
  g().CheckBox2->click();
  EXPECT_TRUE(g().Edit2->isEnabled());
  EXPECT_FALSE(g().Edit4->isEnabled());
  EXPECT_FALSE(g().Edit5->isEnabled());
  EXPECT_EQ(g().Edit4->Color(), forms::ColorButtonFace);
}

// ==================================================================== the options window

TEST_F(GraphWindowTest, TheOptionsWindowSizesTheWindow) {
  EXPECT_NE(g().pos(), QPoint(0, 0));  // opened centred
  Option([](TForm2& f) {
    f.Edit5->SetText("500");
    f.Edit6->SetText("600");
  });
  QApplication::processEvents();
  EXPECT_EQ(g().Panel1->size(), QSize(532, 632));
  EXPECT_EQ(g().Panel2->height(), 272);
  EXPECT_EQ(g().Field->size(), QSize(501, 601));
  // As wide as asked, or as its controls need where that is more.
  EXPECT_EQ(g().width(), std::max(725, g().minimumWidth()));
  EXPECT_EQ(g().height(), 680);
  // A change of size moves the window to the top-left corner.
  EXPECT_EQ(g().pos(), QPoint(0, 0));
  Draw("sin(x)");
  EXPECT_EQ(Pixel(500, 600), kGrid);
  EXPECT_EQ(Pixel(501, 600), forms::ColorWhite);

  Option([](TForm2& f) { f.Edit6->SetText("344"); });
  QApplication::processEvents();
  EXPECT_EQ(g().Panel2->height(), 0);
  EXPECT_EQ(g().height(), std::max(420, g().minimumHeight()));
  EXPECT_EQ(g().minimumHeight(), 431);
  NoBoxes();
}

TEST_F(GraphWindowTest, NothingIsDrawnUnderTheRedrawLock) {
  // Without a formula "Построить график" would say so; the redraw the
  // options window asks for runs under its lock and says nothing.
  Option([](TForm2& f) { f.Edit5->SetText("400"); });
  EXPECT_TRUE(Form2->RedrawOnResize);
  NoBoxes();
  g().Edit1->SetText("sin(x)");
  Press(g().Button3);
  Form2->GraphRedrawLock = true;
  Press(g().Button1);
  Form2->GraphRedrawLock = false;
  EXPECT_TRUE(g().Samples.empty());
  EXPECT_EQ(Pixel(0, 0), forms::ColorWhite);
  NoBoxes();
}

// ==================================================================== the graph settings file

class GraphFileTest : public GraphWindowTest {
 protected:
  // The file the save dialog is answered with.
  void SaveAs(const std::string& name) {
    dialogs->files.push_back(File(name));
    Press(g().Button5);
  }
  void Load(const std::string& name) {
    dialogs->files.push_back(File(name));
    Press(g().Button4);
  }
  // The fields as they stand: function, X from, to, step, Y from, to, step.
  std::vector<std::string> Fields() {
    return {g().Edit1->Text(), g().Edit2->Text(), g().Edit3->Text(), g().Edit6->Text(),
            g().Edit4->Text(), g().Edit5->Text(), g().Edit7->Text()};
  }
};

TEST_F(GraphFileTest, SavedInItsExactLayout) {
  g().Edit1->SetText("sin( x )");
  Ranges("-10", "10", "1", "-5", "5", "1");
  SaveAs("graph");
  NoBoxes();
  EXPECT_EQ(Bytes("graph.ugf"), "sin(x) -10 -10 10 1 -5 0 1 0 ");
  // The dialog: the graph folder, no name, the filter and the extension.
  dialogs->files.push_back(std::nullopt);
  Press(g().Button5);
  const auto requests = dialogs->Of(Shown::SaveFile);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].request.startFolder, Form2->GraphDir);
  EXPECT_EQ(requests[0].request.fileName, "");
  EXPECT_EQ(requests[0].request.filter,
            "Файлы настроек вывода графика (*.ugf)|*.ugf|Текстовые файлы|*.txt");
  EXPECT_EQ(requests[0].request.defaultExtension, "ugf");
}

TEST_F(GraphFileTest, BlanksLeaveEveryFieldAndEmptyFieldsKeepTheirPlace) {
  g().Edit1->SetText("у = 2 x");  // a Cyrillic letter: one CP1251 byte
  Ranges("- 1", "", "0, 5", "", "9", "1 0");
  g().CheckBox1->SetChecked(true);
  SaveAs("a.ugf");
  NoBoxes();
  EXPECT_EQ(Bytes("a.ugf"), "\xF3=2x -1 -1 $EMPTY$ 0,5 $EMPTY$ 1 10 0 ");
  Ranges("7", "7", "7", "7", "7", "7");
  g().Edit1->SetText("z");
  g().CheckBox1->SetChecked(false);
  Load("a.ugf");
  NoBoxes();
  EXPECT_EQ(Fields(), (std::vector<std::string>{"у=2x", "-1", "", "0,5", "", "7", "10"}));
  EXPECT_TRUE(g().CheckBox1->Checked());
  EXPECT_FALSE(g().CheckBox2->Checked());
}

TEST_F(GraphFileTest, LoadedFieldsLeaveTheUpperYLimit) {
  Write("g.ugf", "sin(x) -10 -10 10 1 -5 0 1 0 ");
  Ranges("1", "2", "3", "4", "5,5", "6");
  g().Edit1->SetText("cos(x)");
  g().CheckBox1->SetChecked(true);
  g().CheckBox2->SetChecked(true);
  Load("g.ugf");
  const auto requests = dialogs->Of(Shown::OpenFile);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].request.startFolder, Form2->GraphDir);
  EXPECT_EQ(requests[0].request.fileName, "");
  EXPECT_EQ(requests[0].request.filter,
            "Файлы настроек вывода графика (*.ugf)|*.ugf|Текстовые файлы|*.txt");
  NoBoxes();
  EXPECT_EQ(Fields(), (std::vector<std::string>{"sin(x)", "-10", "10", "1", "-5", "5,5", "1"}));
  EXPECT_FALSE(g().CheckBox1->Checked());
  EXPECT_FALSE(g().CheckBox2->Checked());
  // The enabled states follow the boxes; loading neither translates nor draws.
  EXPECT_TRUE(g().Edit4->isEnabled());
  EXPECT_TRUE(Form2->Edit5->isEnabled());
  EXPECT_FALSE(g().GraphFormula);
  EXPECT_TRUE(g().Samples.empty());
}

TEST_F(GraphFileTest, ShortLongAndBrokenFiles) {
  struct Case {
    std::string bytes;
    std::vector<std::string> fields;
    bool automatic, lock;
  };
  const std::string longest(4094, 'a');
  const Case cases[] = {
      // Fewer fields: the others stay.
      {"cos(x) 2 ", {"cos(x)", "2", "3", "4", "5", "6", "7"}, false, false},
      // Line ends separate too; the third field goes into Edit2 again; a
      // tenth field is not read.
      {"f\r\n1 2\n3 4 5 1 6 1 99 ", {"f", "2", "3", "4", "5", "6", "6"}, true, true},
      // A field is at most 4094 characters; the rest of it is passed over.
      {longest + "bbb 8 ", {longest, "8", "3", "4", "5", "6", "7"}, false, false},
  };
  for (const Case& c : cases) {
    Ranges("2", "3", "4", "5", "6", "7");
    g().Edit1->SetText("1");
    g().CheckBox1->SetChecked(false);
    g().CheckBox2->SetChecked(false);
    Write("c.ugf", c.bytes);
    Load("c.ugf");
    NoBoxes();
    EXPECT_EQ(Fields(), c.fields) << c.bytes.substr(0, 20);
    EXPECT_EQ(g().CheckBox1->Checked(), c.automatic);
    EXPECT_EQ(g().CheckBox2->Checked(), c.lock);
    EXPECT_EQ(g().Edit2->isEnabled(), !c.lock);
  }
}

// A file that cannot be read reaches the application's report; the fields
// stay as they were.
TEST_F(GraphFileTest, ALoadFailureReachesTheApplicationsReport) {
  struct Case {
    const char* name;
    std::string bytes;  // none: no file
    std::string message;
  };
  const Case cases[] = {
      {"missing.ugf", "", "Не удаётся открыть файл для чтения"},
      {"bom.ugf", "\xEF\xBB\xBFsin(x) 1 1 2 1 1 0 1 0 ",
       vx::DamagedFileText("Файл настроек графика", File("bom.ugf"), vx::TextDamage::Utf8Mark)},
      {"nul.ugf", std::string("sin(x)\0 1 1 2 1 1 0 1 0 ", 24),
       vx::DamagedFileText("Файл настроек графика", File("nul.ugf"), vx::TextDamage::NulByte)},
  };
  for (const Case& c : cases) {
    if (!c.bytes.empty()) Write(c.name, c.bytes);
    Ranges("2", "3", "4", "5", "6", "7");
    Load(c.name);
    EXPECT_EQ(Errors(), One("Vexora", c.message)) << c.name;
    EXPECT_EQ(Fields(), (std::vector<std::string>{"", "2", "3", "4", "5", "6", "7"}));
    dialogs->Clear();
  }
  // Cancelled: nothing.
  dialogs->files.push_back(std::nullopt);
  Press(g().Button4);
  EXPECT_EQ(dialogs->shown.size(), 1u);
}

TEST_F(GraphFileTest, SaveFailures) {
  // A character Windows-1251 cannot hold: refused before any dialog.
  g().Edit1->SetText("x²");
  SaveAs("u.ugf");
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].first, "Ошибка при сохранении файла");
  EXPECT_NE(Errors()[0].second.find("Windows-1251"), std::string::npos);
  EXPECT_TRUE(dialogs->Of(Shown::SaveFile).empty());
  EXPECT_FALSE(Bytes("u.ugf"));
  dialogs->Clear();
  dialogs->files.clear();

  g().Edit1->SetText("x");
  SaveAs("no/such/folder/g.ugf");
  EXPECT_EQ(Errors(),
            One("Ошибка при сохранении файла", "Не удаётся открыть файл для записи"));
  dialogs->Clear();

  // An existing file: "No" runs the dialog again.
  Write("old.ugf", "old");
  dialogs->files = {File("old.ugf"), File("new.ugf")};
  dialogs->answers = {false};
  Press(g().Button5);
  ASSERT_EQ(dialogs->Of(Shown::Question).size(), 1u);
  EXPECT_EQ(dialogs->Of(Shown::Question)[0].caption, "Запрос перед сохранением");
  EXPECT_EQ(Bytes("old.ugf"), "old");
  EXPECT_EQ(Bytes("new.ugf"), "x -10 -10 10 1 -10 0 1 0 ");
}

}  // namespace
