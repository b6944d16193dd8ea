// The page "Случайные величины" and the generator window driven as a user
// does: the sample typed, generated, read and counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QAction>

#include "engine/OutputFormat.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Startup.h"
#include "mainwindow/tests/DeliveredFolderTest.h"
#include "platform/FloatFormat.h"
#include "platform/Random.h"
#include "settings/Properties.h"
#include "statistics/CreateCom.h"

namespace {

using Box = std::pair<std::string, std::string>;  // caption, text

constexpr const char* kGenerateCaption = "Ошибка при создании совокупности";

class RandomVariablesPageTest : public DeliveredFolderTest {
 protected:
  void SetUp() override {
    DeliveredFolderTest::SetUp();
    vx::SetClockSeconds([] { return std::int64_t{1700000000}; });
    vx::SetClockMilliseconds([] { return std::int64_t{43210000}; });
    windows = std::make_unique<WindowSet>();
    Form1->show();
    Form1->PageControl1->SetActivePageIndex(TForm1::RandomVariablesPage);
    vx::SetNumberSeparators(',');
    OutputFormat = OutputFormatSettings{};
    Form2->IntegerSamples = false;
    Form2->ReseedEachRun = true;
    Form2->AppendSample = false;
    Form2->UniformGenerator = 1;
    Form2->IterationFactor = 10;
    Form2->PartitionCount = 1;
    dialogs->Clear();
  }
  void TearDown() override {
    windows.reset();
    OutputFormat = OutputFormatSettings{};
    vx::SetClockSeconds(nullptr);
    vx::SetClockMilliseconds(nullptr);
    DeliveredFolderTest::TearDown();
  }

  // The generator window's command with its fields; the boxes it showed.
  std::vector<Box> Generate(int distribution, const std::string& n, const std::string& a,
                            const std::string& b, const std::string& parameter = "") {
    Form27->ComboBox5->SetItemIndex(distribution);
    Form27->Edit8->SetText(n);
    Form27->Edit11->SetText(a);
    Form27->Edit12->SetText(b);
    Form27->Edit9->SetText(parameter);
    Form27->Button131->click();
    std::vector<Box> boxes;
    for (const auto& d : dialogs->Of(Shown::Error)) boxes.emplace_back(d.caption, d.text);
    dialogs->Clear();
    return boxes;
  }
  static std::string Count() { return Form1->Label19->Caption(); }

  std::unique_ptr<WindowSet> windows;
};

TEST_F(RandomVariablesPageTest, TheSampleIsReadFromItsNonEmptyLines) {
  Form1->RichEdit1->SetText("1,5\n\nabc\n2x");
  EXPECT_EQ(Count(), "4");
  EXPECT_EQ(Form1->ReadSample(), (std::vector<double>{1.5, 0, 2}));
  EXPECT_EQ(Form1->SampleSize, 3);
  Form1->RichEdit1->SetText("");
  EXPECT_EQ(Count(), "0");
  EXPECT_TRUE(Form1->ReadSample().empty());
  EXPECT_EQ(Form1->SampleSize, 0);
}

TEST_F(RandomVariablesPageTest, TheCountFollowsTheLines) {
  struct Case {
    const char* text;
    const char* count;
  };
  for (const Case c : {Case{"7", "1"}, Case{"7\n", "1"}, Case{"7\n\n", "2"}, Case{"\n", "1"},
                       Case{"1\n2\n3", "3"}}) {
    Form1->RichEdit1->SetText(c.text);
    EXPECT_EQ(Count(), c.count) << c.text;
  }
  // Typed as a user types.
  Form1->RichEdit1->SetText("");
  Form1->RichEdit1->insertPlainText("5\n6");
  EXPECT_EQ(Count(), "2");
}

TEST_F(RandomVariablesPageTest, TheGeneratorWindowOpensFromTheButtonAndTheMenu) {
  ASSERT_FALSE(Form27->isVisible());
  Form1->Button131->click();
  EXPECT_TRUE(Form27->isVisible());
  Form27->hide();
  ASSERT_TRUE(Form1->N96->isEnabled());
  Form1->N96->trigger();
  EXPECT_TRUE(Form27->isVisible());
}

TEST_F(RandomVariablesPageTest, AGeneratedSampleReplacesOrFollowsTheText) {
  Form1->RichEdit1->SetText("old");
  Form2->IntegerSamples = true;
  ASSERT_EQ(Generate(0, "100", "1", "6"), std::vector<Box>{});
  EXPECT_EQ(Count(), "100");
  const std::vector<double> values = Form1->ReadSample();
  ASSERT_EQ(values.size(), 100u);
  for (double v : values) {
    EXPECT_GE(v, 1);
    EXPECT_LE(v, 5);
  }
  const std::string first = Form1->RichEdit1->Text();
  // The same second: the same sample.
  ASSERT_EQ(Generate(0, "100", "1", "6"), std::vector<Box>{});
  EXPECT_EQ(Form1->RichEdit1->Text(), first);

  // Appended after a last line without its line break.
  Form2->AppendSample = true;
  Form1->RichEdit1->SetText("1\n2");
  ASSERT_EQ(Generate(6, "3", "", "", "0,5"), std::vector<Box>{});
  EXPECT_EQ(Count(), "5");
  std::vector<std::string> lines = Form1->RichEdit1->Lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "1");
  EXPECT_EQ(lines[1], "2");
  // And after an empty last line, which stays a line.
  Form1->RichEdit1->SetText("1\n\n");
  ASSERT_EQ(Generate(7, "2", "", "", "3"), std::vector<Box>{});
  lines = Form1->RichEdit1->Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "");
}

TEST_F(RandomVariablesPageTest, RealValuesAreWrittenByTheOutputFormat) {
  Form2->RandomGenerator.resolution = 1000;
  ASSERT_EQ(Generate(0, "200", "0", "1"), std::vector<Box>{});
  for (const std::string& line : Form1->RichEdit1->Lines()) {
    // "0,123": multiples of 0.001 with the regional separator.
    ASSERT_LE(line.size(), 5u) << line;
    if (line.size() > 1) {
      EXPECT_EQ(line.substr(0, 2), "0,") << line;
    }
  }
}

TEST_F(RandomVariablesPageTest, RefusalsAreShownAndLeaveTheSample) {
  Form1->RichEdit1->SetText("kept");
  EXPECT_EQ(Generate(0, "", "0", "1"), (std::vector<Box>{{kGenerateCaption, "Заполнены не все необходимые поля"}}));
  EXPECT_EQ(Generate(0, "5", "3", "1"),
            (std::vector<Box>{{kGenerateCaption, "Недопустимый интервал распределения случайной величины"}}));
  EXPECT_EQ(Generate(6, "20000", "", "", "0,5"),
            (std::vector<Box>{{kGenerateCaption, "Недопустимое количество элементов"}}));
  EXPECT_EQ(Generate(8, "5", "0", "1", "x+"),
            (std::vector<Box>{{kGenerateCaption, "Отсутствует правый операнд у оператора или аргумент функции"}}));
  EXPECT_EQ(Form1->RichEdit1->Text(), "kept");
  // A resolution of 1, which the options accept, ends the Poisson command.
  Form2->RandomGenerator.resolution = 1;
  EXPECT_EQ(Generate(7, "5", "", "", "2"),
            (std::vector<Box>{{kGenerateCaption,
                               "Генератор не может получить значение при заданных параметрах. "
                               "Увеличьте разрешение или модуль"}}));
}

}  // namespace
