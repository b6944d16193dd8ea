// The statistics commands of the page "Случайные величины" driven as a
// user does: the sample typed, a command clicked or chosen from the menu,
// the result read from Edit9, the graph window's fields and drawing, the
// rewritten sample and the error boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QWidget>

#include "engine/OutputFormat.h"
#include "forms/Controls.h"
#include "mainwindow/GrShow.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Startup.h"
#include "mainwindow/tests/DeliveredFolderTest.h"
#include "platform/FloatControl.h"
#include "platform/FloatFormat.h"
#include "settings/Properties.h"

namespace {

using Box = std::pair<std::string, std::string>;  // caption, text

constexpr const char* kUnchanged = "прежний результат";

class SampleStatisticsPageTest : public DeliveredFolderTest {
 protected:
  void SetUp() override {
    DeliveredFolderTest::SetUp();
    windows = std::make_unique<WindowSet>();
    Form1->show();
    Form1->PageControl1->SetActivePageIndex(TForm1::RandomVariablesPage);
    vx::SetNumberSeparators(',');
    OutputFormat = OutputFormatSettings{};
    Form2->AutoIntervalCount = false;
    Form2->IntervalCount = 16;
    Form2->HistogramBars = true;
    Form2->CheckForbidden = false;
    Form1->Edit9->SetText(kUnchanged);
    dialogs->Clear();
  }
  void TearDown() override {
    windows.reset();
    OutputFormat = OutputFormatSettings{};
    DeliveredFolderTest::TearDown();
  }

  // The sample typed, then the button clicked; Edit9 afterwards.
  static std::string Run(const std::string& sample, forms::Button* button) {
    Form1->RichEdit1->SetText(sample);
    button->click();
    return Form1->Edit9->Text();
  }
  std::vector<Box> Boxes() {
    std::vector<Box> boxes;
    for (const auto& d : dialogs->Of(Shown::Error)) boxes.emplace_back(d.caption, d.text);
    dialogs->Clear();
    return boxes;
  }
  // The distinct values the graph window drew, in column order.
  static std::vector<double> DrawnValues() {
    std::vector<double> values;
    for (double s : Form8->Samples)
      if (values.empty() || values.back() != s) values.push_back(s);
    return values;
  }

  std::unique_ptr<WindowSet> windows;
};

TEST_F(SampleStatisticsPageTest, EveryCommandHasItsCaption) {
  const std::vector<std::pair<forms::Button*, const char*>> buttons = {
      {Form1->Button88, "Мат. ожидание (среднее)"}, {Form1->Button89, "Дисперсия"},
      {Form1->Button90, "Среднеквадр. отклонение"}, {Form1->Button132, "Начальный момент"},
      {Form1->Button139, "Центральный момент"},     {Form1->Button134, "Inf"},
      {Form1->Button135, "Sup"},                    {Form1->Button124, "Мода"},
      {Form1->Button123, "Медиана"},                {Form1->Button121, "Доверительный интервал"},
      {Form1->Button113, "График ЭФР"},             {Form1->Button140, "Гистограмма"},
      {Form1->Button136, "Функциональное преобр."}, {Form1->Button133, "Центрировать"},
  };
  for (const auto& [button, caption] : buttons) {
    EXPECT_EQ(button->Caption(), caption);
    EXPECT_TRUE(button->isVisible()) << caption;
    EXPECT_TRUE(button->isEnabled()) << caption;
  }
}

// Tab walks the groups in reading order: each field before its commands.
TEST_F(SampleStatisticsPageTest, TabWalksTheGroupsInReadingOrder) {
  const std::vector<QWidget*> order = {
      Form1->Edit9,     Form1->Button88,  Form1->Button89,  Form1->Button90,  Form1->Button124,
      Form1->Button123, Form1->Button134, Form1->Button135, Form1->Edit8,     Form1->Button132,
      Form1->Button139, Form1->Edit11,    Form1->Button121, Form1->Button113, Form1->Button140,
      Form1->Edit10,    Form1->Button136, Form1->Button133};
  std::vector<QWidget*> walked{order.front()};
  for (QWidget* w = order.front()->nextInFocusChain();
       walked.size() < order.size() && w != order.front(); w = w->nextInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && Form1->TabSheet4->isAncestorOf(w))
      walked.push_back(w);
  EXPECT_EQ(walked, order);
}

// 1, 2, 3, 4 through the buttons and through the menu items.
TEST_F(SampleStatisticsPageTest, TheCharacteristicsOfOneTwoThreeFour) {
  struct Case {
    forms::Button* button;
    QAction* item;
    const char* order;
    const char* result;
  };
  const std::vector<Case> cases = {
      {Form1->Button88, Form1->N103, "", "2,5"},
      {Form1->Button89, Form1->N104, "", "1,25"},
      {Form1->Button90, Form1->N105, "", "1,11803398874989"},
      {Form1->Button132, Form1->N108, "2", "7,5"},
      {Form1->Button139, Form1->N109, "3", "0"},
      {Form1->Button139, Form1->N109, "2", "1,25"},
      {Form1->Button132, Form1->N108, "-1", "0,520833333333333"},
      {Form1->Button134, Form1->Infimum1, "", "1"},
      {Form1->Button135, Form1->Supremum1, "", "4"},
  };
  for (const Case& c : cases) {
    Form1->Edit8->SetText(c.order);
    Form1->Edit9->SetText(kUnchanged);
    EXPECT_EQ(Run("1\n2\n3\n4", c.button), c.result) << c.button->Caption() << " " << c.order;
    Form1->Edit9->SetText(kUnchanged);
    ASSERT_TRUE(c.item->isEnabled());
    c.item->trigger();
    EXPECT_EQ(Form1->Edit9->Text(), c.result) << c.item->text().toStdString();
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SampleStatisticsPageTest, AMomentOfOrderZeroOrOfNoDigitsShowsNothing) {
  for (const char* order : {"", "0", "abc", "-0"}) {
    Form1->Edit8->SetText(order);
    EXPECT_EQ(Run("1\n2\n3\n4", Form1->Button132), kUnchanged) << order;
    EXPECT_EQ(Run("1\n2\n3\n4", Form1->Button139), kUnchanged) << order;
  }
  EXPECT_TRUE(Boxes().empty());
}

// The mean of the squares less the square of the mean would give
// -1.7e-18 for three equal values, and the deviation NaN; equal values
// have the variance 0 exactly.
TEST_F(SampleStatisticsPageTest, TheVarianceOfEqualValuesIsZero) {
  EXPECT_EQ(Run("0,1\n0,1\n0,1", Form1->Button89), "0");
  EXPECT_EQ(Run("0,1\n0,1\n0,1", Form1->Button90), "0");
  // A large common offset does not cancel the spread.
  EXPECT_EQ(Run("1000000001\n1000000002\n1000000003\n1000000004", Form1->Button89), "1,25");
}

// Past 2^53 the plain mean rounds to one of the values; the central moment
// of order 2 is still the variance, 1 (not the 2 of the deviations from
// that rounded mean).
TEST_F(SampleStatisticsPageTest, TheCentralMomentPastALargeOffsetIsTheVariance) {
  const char* const sample = "10000000000000000\n10000000000000002";
  EXPECT_EQ(Run(sample, Form1->Button89), "1");
  Form1->Edit8->SetText("2");
  EXPECT_EQ(Run(sample, Form1->Button139), "1");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SampleStatisticsPageTest, ModeAndMedianUseTheBinsOfTheSettings) {
  Form2->IntervalCount = 2;
  EXPECT_EQ(Run("1\n1\n2\n9\n9", Form1->Button124), "3");
  EXPECT_EQ(Run("1\n9\n9\n1", Form1->Button124), "7");
  Form1->N106->trigger();
  EXPECT_EQ(Form1->Edit9->Text(), "7");
  // More than half of the values in the first bin.
  EXPECT_EQ(Run("1\n1\n2\n9\n9", Form1->Button123), "Медиана в интервал не входит");
  // Five bins of 1.8 over 0 .. 9: half reached in bin 2.
  Form2->IntervalCount = 5;
  EXPECT_EQ(Run("0\n1\n2\n3\n4\n5\n6\n7\n8\n9", Form1->Button123), "Примерно 4,5");
  Form1->Edit9->SetText(kUnchanged);
  Form1->N107->trigger();
  EXPECT_EQ(Form1->Edit9->Text(), "Примерно 4,5");
  // The same ten values in sixteen bins with the automatic count off.
  Form2->IntervalCount = 16;
  EXPECT_EQ(Run("0\n1\n2\n3\n4\n5\n6\n7\n8\n9", Form1->Button124), "0,28125");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SampleStatisticsPageTest, TheConfidenceInterval) {
  struct Case {
    const char* p;
    const char* result;
  };
  for (const Case c : {Case{"0", "(2,5 , 2,5)"}, Case{"0,5", "(1,75 , 3,25)"},
                       Case{"1", "(1 , 4)"}, Case{"0.5", "(1,75 , 3,25)"}}) {
    Form1->Edit11->SetText(c.p);
    EXPECT_EQ(Run("1\n2\n3\n4", Form1->Button121), c.result) << c.p;
  }
  Form1->Edit11->SetText("0");
  Form1->Edit9->SetText(kUnchanged);
  Form1->N111->trigger();
  EXPECT_EQ(Form1->Edit9->Text(), "(2,5 , 2,5)");
  EXPECT_TRUE(Boxes().empty());
}

// The probability is checked before the sample is read: an empty sample
// and an untouched SampleSize.
TEST_F(SampleStatisticsPageTest, TheProbabilityIsCheckedBeforeTheSample) {
  const char* caption = "Ошибка при построении доверительного интервала";
  struct Case {
    const char* p;
    const char* message;
  };
  for (const Case c : {Case{"", "Задайте доверительную вероятность"},
                       Case{"1,5", "Вероятность по определению <= 1"}}) {
    for (const char* sample : {"", "1\n2\n3"}) {
      Form1->SampleSize = 99;
      Form1->Edit11->SetText(c.p);
      EXPECT_EQ(Run(sample, Form1->Button121), kUnchanged);
      EXPECT_EQ(Boxes(), (std::vector<Box>{{caption, c.message}})) << c.p << " / " << sample;
      EXPECT_EQ(Form1->SampleSize, 99);
    }
  }
}

TEST_F(SampleStatisticsPageTest, TheHistogramIsHandedToTheGraphWindow) {
  Form2->IntervalCount = 2;
  Form8->CheckBox1->SetChecked(true);
  Form1->RichEdit1->SetText("1\n1\n2\n9\n9");
  Form1->Button140->click();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(Form8->isVisible());
  EXPECT_EQ(Form8->Edit1->Text(), "Гистограмма");
  EXPECT_EQ(Form8->Edit2->Text(), "1");
  EXPECT_EQ(Form8->Edit3->Text(), "9");
  EXPECT_EQ(Form8->Edit6->Text(), "4");
  EXPECT_FALSE(Form8->CheckBox1->Checked());
  EXPECT_EQ(Form8->Edit4->Text(), "0");
  EXPECT_EQ(Form8->Edit5->Text(), "0,15");
  EXPECT_EQ(Form8->Edit7->Text(), "0,015");
  EXPECT_EQ(Form8->IntervalCount, 2);
  EXPECT_FALSE(Form8->ExternalData);
  EXPECT_FALSE(Form8->HistogramGaps);
  EXPECT_EQ(Form8->IntervalWidths, nullptr);
  // The densities, with the one-column gap before the second bar.
  EXPECT_EQ(DrawnValues(), (std::vector<double>{0.15, 0, 0.1}));
  EXPECT_EQ(Form1->Edit9->Text(), kUnchanged);

  // From the menu, with the automatic bin count: 1000 values, 17 bins.
  Form2->AutoIntervalCount = true;
  std::string thousand;
  for (int i = 0; i < 1000; ++i) thousand += std::to_string(i) + "\n";
  Form1->RichEdit1->SetText(thousand);
  Form8->hide();
  Form1->N113->trigger();
  EXPECT_TRUE(Form8->isVisible());
  EXPECT_EQ(Form8->IntervalCount, 17);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SampleStatisticsPageTest, TheEmpiricalDistributionFunctionIsHandedToTheGraphWindow) {
  Form2->IntervalCount = 2;
  Form1->RichEdit1->SetText("1\n1\n2\n9\n9");
  Form1->Button113->click();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(Form8->isVisible());
  EXPECT_EQ(Form8->Edit1->Text(), "График ЭФР");
  EXPECT_EQ(Form8->Edit2->Text(), "1");
  EXPECT_EQ(Form8->Edit3->Text(), "9");
  EXPECT_EQ(Form8->Edit6->Text(), "4");
  EXPECT_EQ(Form8->Edit4->Text(), "0");
  EXPECT_EQ(Form8->Edit5->Text(), "1");
  EXPECT_EQ(Form8->Edit7->Text(), "0,1");
  EXPECT_EQ(Form8->IntervalCount, 2);
  EXPECT_FALSE(Form8->ExternalData);
  // Cumulative shares, no gap, the last one 1.
  EXPECT_EQ(DrawnValues(), (std::vector<double>{0.6, 1}));

  Form2->IntervalCount = 16;
  Form1->RichEdit1->SetText("0\n1\n2\n3\n4\n5\n6\n7\n8\n9");
  Form1->N112->trigger();
  EXPECT_EQ(Form8->IntervalCount, 16);
  EXPECT_EQ(Form8->Samples.back(), 1);
  EXPECT_TRUE(Boxes().empty());
}

// A coarse output format rounds neither the graph window's range nor its
// step; Edit9 keeps the output format.
TEST_F(SampleStatisticsPageTest, TheGraphFieldsAreWrittenInFull) {
  OutputFormat.Notation = 2;  // fixed
  OutputFormat.DoubleDigits = 1;
  Form1->RichEdit1->SetText("0,01\n0,02\n0,03\n0,05");
  Form1->Button140->click();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Form8->Edit2->Text(), "0,01");
  EXPECT_EQ(Form8->Edit3->Text(), "0,05");
  EXPECT_EQ(Form8->Edit6->Text(), "0,0025");
  Form1->Button113->click();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Form8->Edit7->Text(), "0,1");
  Form1->Button88->click();
  EXPECT_EQ(Form1->Edit9->Text(), "0,0");
}

// All equal values, and a single value: each command shows what such a
// sample gives, or its refusal.
TEST_F(SampleStatisticsPageTest, EveryCommandOnAllEqualAndOnOneValue) {
  Form1->Edit8->SetText("2");
  Form1->Edit11->SetText("0,9");
  for (const char* sample : {"3\n3\n3", "3"}) {
    struct Case {
      forms::Button* button;
      const char* result;
    };
    for (const Case c : {Case{Form1->Button88, "3"}, Case{Form1->Button89, "0"},
                         Case{Form1->Button90, "0"}, Case{Form1->Button132, "9"},
                         Case{Form1->Button139, "0"}, Case{Form1->Button134, "3"},
                         Case{Form1->Button135, "3"}, Case{Form1->Button124, "3"},
                         Case{Form1->Button123, "Медиана в интервал не входит"},
                         Case{Form1->Button121, "(3 , 3)"}}) {
      Form1->Edit9->SetText(kUnchanged);
      EXPECT_EQ(Run(sample, c.button), c.result) << c.button->Caption() << " / " << sample;
    }
    EXPECT_TRUE(Boxes().empty());

    // The histogram refuses and leaves the graph window as it was.
    Form8->hide();
    Form8->Edit2->SetText("-10");
    Run(sample, Form1->Button140);
    EXPECT_EQ(Boxes(), (std::vector<Box>{
                           {"Ошибка при построении гистограммы",
                            "Гистограмму заданного распределения построить невозможно, т.к. все "
                            "элементы выборки равны"}}));
    EXPECT_FALSE(Form8->isVisible());
    EXPECT_EQ(Form8->Edit2->Text(), "-10");

    // The EDF reaches the graph window, which refuses the empty range.
    Run(sample, Form1->Button113);
    EXPECT_EQ(Boxes(), (std::vector<Box>{{"Ошибка при трансляции", "Недопустимый интервал по X"}}));
    EXPECT_EQ(Form8->Edit2->Text(), "3");
    EXPECT_EQ(Form8->Edit6->Text(), "0");
    EXPECT_FALSE(Form8->ExternalData);

    Form1->Edit10->SetText("x^2");
    EXPECT_EQ((Run(sample, Form1->Button136), Form1->RichEdit1->Text()),
              std::string(sample) == "3" ? "9" : "9\n9\n9");
    EXPECT_EQ((Run(sample, Form1->Button133), Form1->RichEdit1->Text()),
              std::string(sample) == "3" ? "0" : "0\n0\n0");
    EXPECT_TRUE(Boxes().empty());
  }
}

// A value beyond the doubles ("1e400" reads as infinite) lands in an end
// bin; nothing is undefined.
TEST_F(SampleStatisticsPageTest, AnInfiniteValueIsBinnedToo) {
  Form1->Edit11->SetText("1");
  const std::string sample = "1\n2\n1e400";
  EXPECT_EQ(Run(sample, Form1->Button124), "1");
  EXPECT_EQ(Run(sample, Form1->Button123), "Медиана в интервал не входит");
  EXPECT_EQ(Run(sample, Form1->Button121), "(INF , INF)");
  EXPECT_TRUE(Boxes().empty());
  // The width of bins over an infinite range is 0: the graph window's own
  // check of the step.
  Run(sample, Form1->Button140);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"Ошибка при трансляции", "Недопустимый шаг сетки по X"}}));
}

TEST_F(SampleStatisticsPageTest, AnEmptySampleShowsNothing) {
  Form1->Edit8->SetText("2");
  Form1->Edit11->SetText("0,5");
  Form1->Edit10->SetText("x^2");
  for (forms::Button* b : {Form1->Button88, Form1->Button89, Form1->Button90, Form1->Button132,
                           Form1->Button139, Form1->Button134, Form1->Button135, Form1->Button124,
                           Form1->Button123, Form1->Button121, Form1->Button113, Form1->Button140,
                           Form1->Button136, Form1->Button133}) {
    for (const char* sample : {"", "\n\n"}) {
      EXPECT_EQ(Run(sample, b), kUnchanged) << b->Caption();
      EXPECT_EQ(Form1->RichEdit1->Text(), sample) << b->Caption();
    }
  }
  EXPECT_FALSE(Form8->isVisible());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SampleStatisticsPageTest, TheTransformationRewritesTheLinesInTheGeneralForm) {
  OutputFormat.Notation = 2;  // not used for the lines
  OutputFormat.DoubleDigits = 1;
  Form1->Edit10->SetText("x^2");
  EXPECT_EQ((Run("1,5\n\n", Form1->Button136), Form1->RichEdit1->Text()), "2,25\n\n");
  EXPECT_EQ(Form1->Label19->Caption(), "2");
  Form1->Edit10->SetText("y/3");
  Form1->RichEdit1->SetText("1\n\n2");
  Form1->N115->trigger();
  EXPECT_EQ(Form1->RichEdit1->Text(), "0,333333333333333\n\n0,666666666666667");
  // An empty formula does nothing.
  Form1->Edit10->SetText("");
  EXPECT_EQ((Run("5", Form1->Button136), Form1->RichEdit1->Text()), "5");
  EXPECT_TRUE(Boxes().empty());

  EXPECT_EQ((Run("1\n\n2\n3", Form1->Button133), Form1->RichEdit1->Text()), "-1\n\n0\n1");
  Form1->RichEdit1->SetText("0,5\n1,5");
  Form1->N116->trigger();
  EXPECT_EQ(Form1->RichEdit1->Text(), "-0,5\n0,5");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SampleStatisticsPageTest, AFailedTransformationKeepsTheLinesRewrittenBeforeIt) {
  const char* caption = "Ошибка при преобразовании совокупности";
  Form1->Edit10->SetText("ln(x)");
  EXPECT_EQ((Run("1\n\n-1\n4", Form1->Button136), Form1->RichEdit1->Text()), "0\n\n-1\n4");
  EXPECT_EQ(Boxes(), (std::vector<Box>{{caption, "Недопустимый аргумент логарифма"}}));

  // A fault of the floating-point unit is neither kind of exception.
  const std::uint8_t masks = vx::GetExceptionMask();
  vx::SetExceptionMask(masks & ~vx::FpZeroDivide);
  Form1->Edit10->SetText("1/x");
  Form1->RichEdit1->SetText("2\n0\n4");
  Form1->Button136->click();
  vx::SetExceptionMask(masks);
  EXPECT_EQ(Form1->RichEdit1->Text(), "0,5\n0\n4");
  EXPECT_EQ(Boxes(), (std::vector<Box>{{caption, "Ошибка при вычислениях"}}));

  // A formula that does not translate changes nothing.
  Form1->Edit10->SetText("x+");
  EXPECT_EQ((Run("1\n2", Form1->Button136), Form1->RichEdit1->Text()), "1\n2");
  ASSERT_EQ(Boxes().size(), 1u);
  // A forbidden character when the settings check them.
  Form2->CheckForbidden = true;
  Form2->ForbiddenChars = "y";
  Form1->Edit10->SetText("y^2");
  EXPECT_EQ((Run("1\n2", Form1->Button136), Form1->RichEdit1->Text()), "1\n2");
  EXPECT_EQ(Boxes(), (std::vector<Box>{{caption, "Недопустимый символ: 'y'"}}));
}

}  // namespace
