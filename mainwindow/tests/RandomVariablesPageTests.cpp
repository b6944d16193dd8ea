// The page "Случайные величины" and the generator window driven as a user
// does: the sample typed, generated, read and counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <filesystem>

#include <QAction>

#include "engine/OutputFormat.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Startup.h"
#include "mainwindow/tests/DeliveredFolderTest.h"
#include "numbertools/NumList.h"
#include "platform/FloatFormat.h"
#include "platform/Random.h"
#include "platform/TextFile.h"
#include "settings/Properties.h"
#include "statistics/CreateCom.h"
#include "statistics/Criterio.h"

namespace {

using Box = std::pair<std::string, std::string>;  // caption, text

constexpr const char* kGenerateCaption = "Ошибка при создании совокупности";

// Each test gets a fresh set of windows on the sample page, with fixed clocks and known options.
// Tests drive the forms through their controls and read the outcome back from the text box, the
// line counter and the recorded dialogs.
class RandomVariablesPageTest : public DeliveredFolderTest {
 protected:
  // The base set-up runs first and the windows are built after it. The options are assigned only
  // once the windows exist, because they are fields of Form2.
  void SetUp() override {
    DeliveredFolderTest::SetUp();
    // Both clocks stand still, so a generator that is reseeded on each run starts from the same
    // state. The repeated-sample check in AGeneratedSampleReplacesOrFollowsTheText depends on
    // this.
    vx::SetClockSeconds([] { return std::int64_t{1700000000}; });
    vx::SetClockMilliseconds([] { return std::int64_t{43210000}; });
    windows = std::make_unique<WindowSet>();
    Form1->show();
    Form1->PageControl1->SetActivePageIndex(TForm1::RandomVariablesPage);
    // The tests type and expect decimal commas, as in "1,5", whatever separator the machine uses.
    vx::SetNumberSeparators(',');
    OutputFormat = OutputFormatSettings{};
    Form2->IntegerSamples = false;
    Form2->ReseedEachRun = true;
    Form2->AppendSample = false;
    Form2->UniformGenerator = 1;
    Form2->IterationFactor = 10;
    Form2->PartitionCount = 1;
    // Dialogs recorded while the windows were being set up are dropped, so a test sees only those
    // it causes itself.
    dialogs->Clear();
  }
  // Undoes SetUp in reverse: the windows go before the base fixture is torn down. The output
  // format and the clocks are global, so they are put back lest they leak into later tests.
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
    // Fields that a distribution does not use are passed as "" and are still written, so no value
    // stays behind from an earlier call.
    Form27->ComboBox5->SetItemIndex(distribution);
    Form27->Edit8->SetText(n);
    Form27->Edit11->SetText(a);
    Form27->Edit12->SetText(b);
    Form27->Edit9->SetText(parameter);
    Form27->Button131->click();
    std::vector<Box> boxes;
    for (const auto& d : dialogs->Of(Shown::Error)) boxes.emplace_back(d.caption, d.text);
    // Clearing here means that the next call returns only its own boxes. An empty result therefore
    // means that this one command raised no error.
    dialogs->Clear();
    return boxes;
  }
  // Reads the counter shown on the page, which counts lines, empty ones included. It can differ
  // from SampleSize, which counts the values read.
  static std::string Count() { return Form1->Label19->Caption(); }

  std::unique_ptr<WindowSet> windows;
};

TEST_F(RandomVariablesPageTest, TheSampleIsReadFromItsNonEmptyLines) {
  // Four lines are counted but three values are read: the empty line is skipped, "abc" has no
  // leading number and gives 0, and "2x" gives its leading 2.
  Form1->RichEdit1->SetText("1,5\n\nabc\n2x");
  EXPECT_EQ(Count(), "4");
  EXPECT_EQ(Form1->ReadSample(), (std::vector<double>{1.5, 0, 2}));
  EXPECT_EQ(Form1->SampleSize, 3);
  // Reading an empty text must also bring SampleSize back from 3 to 0, not leave the old size in
  // place.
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
  // A final line break closes its line and does not start another, so "7" and "7\n" both count 1.
  // "7\n\n" counts 2 because the second break closes an empty line.
  for (const Case c : {Case{"7", "1"}, Case{"7\n", "1"}, Case{"7\n\n", "2"}, Case{"\n", "1"},
                       Case{"1\n2\n3", "3"}}) {
    Form1->RichEdit1->SetText(c.text);
    EXPECT_EQ(Count(), c.count) << c.text;
  }
  // Typed as a user types.
  Form1->RichEdit1->SetText("");
  Form1->RichEdit1->InsertText("5\n6");
  EXPECT_EQ(Count(), "2");
}

TEST_F(RandomVariablesPageTest, TheGeneratorWindowOpensFromTheButtonAndTheMenu) {
  ASSERT_FALSE(Form27->isVisible());
  Form1->Button131->click();
  EXPECT_TRUE(Form27->isVisible());
  // Hidden again so that the last check can only pass if the menu item opened the window itself.
  Form27->hide();
  ASSERT_TRUE(Form1->N96->isEnabled());
  Form1->N96->trigger();
  EXPECT_TRUE(Form27->isVisible());
}

// The hypothesis-test window opens from the button and the menu, and each
// test reads the sample the page holds at that moment.
TEST_F(RandomVariablesPageTest, TheHypothesisWindowTestsThePagesSample) {
  ASSERT_FALSE(Form28->isVisible());
  Form1->RichEdit1->SetText("0,1\n0,5\n0,9");
  Form1->Button130->click();
  ASSERT_TRUE(Form28->isVisible());
  Form28->ComboBox6->SetItemIndex(0);  // uniform on [M - a, M + a] by default
  Form28->Button2->click();
  // Both result fields are joined and kept for comparison. The exact figures are not checked here,
  // only that they depend on the sample.
  const std::string first = Form28->Edit11->Text() + " " + Form28->Edit10->Text();
  EXPECT_FALSE(Form28->Edit11->Text().empty());
  Form28->hide();

  // The sample changes while the test window is hidden. Had the window kept the three values it
  // read before, the second click would give the same two fields again.
  Form1->RichEdit1->SetText("0,2\n0,3\n0,4\n0,8");
  ASSERT_TRUE(Form1->N95->isEnabled());
  Form1->N95->trigger();
  ASSERT_TRUE(Form28->isVisible());
  Form28->Button2->click();
  EXPECT_NE(Form28->Edit11->Text() + " " + Form28->Edit10->Text(), first);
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
    // With integer samples the right end is left out: the interval from 1 to 6 gives only 1 to 5.
    EXPECT_LE(v, 5);
  }
  const std::string first = Form1->RichEdit1->Text();
  // The same second: the same sample.
  ASSERT_EQ(Generate(0, "100", "1", "6"), std::vector<Box>{});
  // Equality also shows that the second run replaced the first. Appending would have left 200
  // lines.
  EXPECT_EQ(Form1->RichEdit1->Text(), first);

  // Appended after a last line without its line break.
  Form2->AppendSample = true;
  Form1->RichEdit1->SetText("1\n2");
  // The ends are left empty and no error is expected, since this distribution takes only the
  // parameter. Two typed lines and three generated ones make 5; without a break added after "2"
  // the first new value would join it and leave 4.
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
  // The lines "1" and "" are followed by two generated values. If the empty line were filled
  // instead of kept, there would be 3.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "");
}

TEST_F(RandomVariablesPageTest, RealValuesAreWrittenByTheOutputFormat) {
  Form2->RandomGenerator.resolution = 1000;
  ASSERT_EQ(Generate(0, "200", "0", "1"), std::vector<Box>{});
  for (const std::string& line : Form1->RichEdit1->Lines()) {
    // "0,123": multiples of 0.001 with the regional separator.
    ASSERT_LE(line.size(), 5u) << line;
    // A one-character line is a whole value such as "0", which has no separator to check.
    if (line.size() > 1) {
      EXPECT_EQ(line.substr(0, 2), "0,") << line;
    }
  }
}

TEST_F(RandomVariablesPageTest, RefusalsAreShownAndLeaveTheSample) {
  Form1->RichEdit1->SetText("kept");
  EXPECT_EQ(Generate(0, "", "0", "1"), (std::vector<Box>{{kGenerateCaption, "Заполнены не все необходимые поля"}}));
  // The left end, 3, lies above the right end, 1.
  EXPECT_EQ(Generate(0, "5", "3", "1"),
            (std::vector<Box>{{kGenerateCaption, "Недопустимый интервал распределения случайной величины"}}));
  EXPECT_EQ(Generate(6, "20000", "", "", "0,5"),
            (std::vector<Box>{{kGenerateCaption, "Недопустимое количество элементов"}}));
  // For this distribution the parameter field holds a formula, and the error in "x+" comes through
  // under the same caption as the other refusals.
  EXPECT_EQ(Generate(8, "5", "0", "1", "x+"),
            (std::vector<Box>{{kGenerateCaption, "Отсутствует правый операнд у оператора или аргумент функции"}}));
  // Checked after four refusals in a row: none of them may clear or alter the text before its
  // input has been accepted.
  EXPECT_EQ(Form1->RichEdit1->Text(), "kept");
  // A resolution of 1, which the options accept, ends the Poisson command.
  Form2->RandomGenerator.resolution = 1;
  EXPECT_EQ(Generate(7, "5", "", "", "2"),
            (std::vector<Box>{{kGenerateCaption,
                               "Генератор не может получить значение при заданных параметрах. "
                               "Увеличьте разрешение или модуль"}}));
}

// ---- files

class SampleFilesTest : public RandomVariablesPageTest {
 protected:
  void SetUp() override {
    RandomVariablesPageTest::SetUp();
    // The number set dialogs are expected to start in this folder, which the tests compare with
    // startFolder.
    Form2->NumbersDir = base->Path();
  }
  // Unlike Generate, this leaves the record alone, so a test may call it several times after one
  // command. Run does the clearing.
  std::vector<Box> Errors() {
    std::vector<Box> boxes;
    for (const auto& d : dialogs->Of(Shown::Error)) boxes.emplace_back(d.caption, d.text);
    return boxes;
  }
  // Runs a command with the file chosen in its dialog (nullopt: cancelled).
  void Run(void (TForm1::*command)(QObject*), std::optional<std::string> file) {
    // Cleared before the command, so that the dialogs and errors read afterwards belong to this
    // command alone.
    dialogs->Clear();
    dialogs->files.push_back(std::move(file));
    (Form1->*command)(Form1);
  }
};

TEST_F(SampleFilesTest, SavedLinesLoseTheirBlanksAndLoadBackAsTheyWere) {
  Form1->RichEdit1->SetText("1 000\n2\n3");
  Run(&TForm1::Button138Click, File("set"));
  EXPECT_EQ(Errors(), std::vector<Box>{});
  // The dialog of number sets, in the numbers folder, with no name.
  const auto saves = dialogs->Of(Shown::SaveFile);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].request.filter,
            "Файлы пользовательских числовых наборов (*.unf)|*.unf|Текстовые файлы|*.txt");
  EXPECT_EQ(saves[0].request.startFolder, base->Path());
  // The blank inside "1 000" is gone, and no line break follows the last line.
  EXPECT_EQ(saves[0].request.fileName, "");
  // ".unf" added; the integer sets window's dialog was used.
  EXPECT_EQ(Bytes("set.unf"), "1000\n2\n3");
  EXPECT_EQ(Form24->SaveDialog1.FileName, File("set.unf"));

  // Different text is put in first, so the lines found after loading must have come from the file.
  Form1->RichEdit1->SetText("other");
  Run(&TForm1::Button137Click, File("set.unf"));
  EXPECT_EQ(Errors(), std::vector<Box>{});
  const auto opens = dialogs->Of(Shown::OpenFile);
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].request.filter, saves[0].request.filter);
  EXPECT_EQ(opens[0].request.startFolder, base->Path());
  EXPECT_EQ(Form24->OpenDialog1.FileName, File("set.unf"));
  EXPECT_EQ(Form1->RichEdit1->Lines(), (std::vector<std::string>{"1000", "2", "3"}));
  EXPECT_EQ(Count(), "3");
}

TEST_F(SampleFilesTest, ALoadReplacesOrAppendsWholeLines) {
  Write("a.txt", "1,5 x\r\n\r\n2\r\n");
  Form1->RichEdit1->SetText("old");
  Run(&TForm1::Button137Click, File("a.txt"));
  // A file that ends with a line break adds an empty last line.
  EXPECT_EQ(Form1->RichEdit1->Lines(), (std::vector<std::string>{"1,5 x", "", "2", ""}));
  EXPECT_EQ(Count(), "4");
  // The text after the number in "1,5 x" is ignored and both empty lines are skipped, so four
  // lines give two values.
  EXPECT_EQ(Form1->ReadSample(), (std::vector<double>{1.5, 2}));

  Form2->AppendSample = true;
  Write("b.txt", "7\n8");
  Form1->RichEdit1->SetText("old");
  Run(&TForm1::Button137Click, File("b.txt"));
  EXPECT_EQ(Form1->RichEdit1->Lines(), (std::vector<std::string>{"old", "7", "8"}));
  // Cancelled: nothing changes.
  Run(&TForm1::Button137Click, std::nullopt);
  EXPECT_EQ(Count(), "3");
  EXPECT_EQ(Errors(), std::vector<Box>{});
}

TEST_F(SampleFilesTest, NoToTheOverwriteQuestionOpensTheDialogAgain) {
  Write("set.unf", "old");
  Form1->RichEdit1->SetText("5");
  dialogs->Clear();
  // The queue plays out as: choose the file, answer no, choose it again, answer no, cancel. That
  // makes three save dialogs but two questions, as the cancelled dialog has no file to ask about.
  dialogs->files = {File("set.unf"), File("set.unf"), std::nullopt};
  dialogs->answers = {false, false};
  Form1->Button138Click(Form1);
  const auto questions = dialogs->Of(Shown::Question);
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[0].caption, "Запрос перед сохранением");
  EXPECT_EQ(questions[0].text, "Файл с именем " + File("set.unf") + " существует. Перезаписать?");
  EXPECT_EQ(dialogs->Of(Shown::SaveFile).size(), 3u);
  EXPECT_EQ(Bytes("set.unf"), "old");
  // Yes replaces it.
  dialogs->files = {File("set.unf")};
  dialogs->answers = {true};
  Form1->Button138Click(Form1);
  EXPECT_EQ(Bytes("set.unf"), "5");
}

TEST_F(SampleFilesTest, TheHtmlPageHoldsTheLinesInTwoColumns) {
  Form1->RichEdit1->SetText("1\n2\n3 <");
  dialogs->files.push_back(File("page.html"));
  ASSERT_TRUE(Form1->HTML1->isEnabled());
  Form1->HTML1->trigger();
  EXPECT_EQ(Errors(), std::vector<Box>{});
  const std::optional<std::string> page = vx::ReadTextFile(File("page.html"));
  ASSERT_TRUE(page);
  EXPECT_NE(page->find("<title>Совокупность случайных чисел - Vexora</title>"), std::string::npos);
  const std::size_t heading = page->find("<h3 align=\"center\">Случайная величина</h3>");
  EXPECT_NE(heading, std::string::npos);
  // A string that is not found gives npos, the largest value, so the ordering checks also catch a
  // missing "1" or "2". A missing third line would pass them, which is why it has its own check
  // against npos.
  const std::size_t one = page->find("1<br>"), two = page->find("2<br>"), three = page->find("3 &lt;<br>");
  EXPECT_LT(heading, one);
  EXPECT_LT(one, two);
  EXPECT_LT(two, three);
  EXPECT_NE(three, std::string::npos);
}

TEST_F(SampleFilesTest, FailuresAreShownUnderTheirCaptions) {
  constexpr const char* kRead = "Ошибка при чтении файла";
  constexpr const char* kWrite = "Ошибка при записи файла";
  Form1->RichEdit1->SetText("kept");
  Run(&TForm1::Button137Click, File("missing.unf"));
  EXPECT_EQ(Errors(), (std::vector<Box>{{kRead, "Не удаётся открыть файл для чтения"}}));
  // The length is given because a plain literal would end at its zero byte and the file would hold
  // only "1\n".
  Write("nul.unf", std::string("1\n\0\n", 4));
  Run(&TForm1::Button137Click, File("nul.unf"));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].first, kRead);
  EXPECT_EQ(Errors()[0].second,
            vx::DamagedFileText("Файл числового набора", File("nul.unf"), vx::TextDamage::NulByte));
  // Too large: over 1000000 lines, or over 64 MB, refused before reading.
  std::string many;
  // The loop includes its upper bound and so writes 1000001 lines. At two bytes each that is about
  // 2 MB, far below the size limit, so only the line limit can refuse this file.
  for (int i = 0; i <= 1000000; ++i) many += "1\n";
  Write("many.unf", many);
  Run(&TForm1::Button137Click, File("many.unf"));
  const Box tooLarge{kRead, "Файл слишком велик: допускается не более 1000000 строк"};
  EXPECT_EQ(Errors(), std::vector<Box>{tooLarge});
  Write("large.unf", "");
  // The file is stretched to one byte over the limit and filled with zero bytes. Getting the size
  // message and not the one for a zero byte shows that the size is checked first.
  std::filesystem::resize_file(File("large.unf"), 64u * 1024u * 1024u + 1u);
  Run(&TForm1::Button137Click, File("large.unf"));
  EXPECT_EQ(Errors(), std::vector<Box>{tooLarge});
  EXPECT_EQ(Form1->RichEdit1->Text(), "kept");
  // Exactly 1000000 lines, the last with its line break, are taken.
  many.resize(many.size() - 2);
  // Cutting the last two characters removes one "1\n" and leaves exactly 1000000 lines. The page
  // then counts 1000001, because the final break of a loaded file adds an empty line.
  Write("many.unf", many);
  Run(&TForm1::Button137Click, File("many.unf"));
  EXPECT_EQ(Errors(), std::vector<Box>{});
  EXPECT_EQ(Count(), "1000001");

  Form1->RichEdit1->SetText("1");
  Run(&TForm1::Button138Click, File("no/such/folder/set.unf"));
  EXPECT_EQ(Errors(), (std::vector<Box>{{kWrite, "Не удаётся открыть файл для записи"}}));
  Run(&TForm1::SpeedButton1Click, File("no/such/folder/page.html"));
  EXPECT_EQ(Errors(), (std::vector<Box>{{kWrite, "Не удаётся открыть файл для записи"}}));
  // A character the file cannot hold is refused before anything is written.
  Form1->RichEdit1->SetText("1\n2€3\n\u4e2d");
  Run(&TForm1::Button138Click, File("cjk.unf"));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].first, kWrite);
  EXPECT_NE(Errors()[0].second.find("Строка № 2"), std::string::npos) << Errors()[0].second;
  // The file must not exist at all; an empty one left behind would also be a failure.
  EXPECT_FALSE(Bytes("cjk.unf"));
}

TEST_F(SampleFilesTest, TheMenuItemsRunTheCommands) {
  for (QAction* item : {Form1->N127, Form1->N128, Form1->HTML1}) EXPECT_TRUE(item->isEnabled());
  Write("x.unf", "9");
  dialogs->files = {File("x.unf")};
  // Run calls the slots directly, so the link from menu item to command is tested only by
  // triggering the items.
  Form1->N127->trigger();
  EXPECT_EQ(Form1->RichEdit1->Lines(), std::vector<std::string>{"9"});
  dialogs->files = {File("y.unf")};
  Form1->N128->trigger();
  EXPECT_EQ(Bytes("y.unf"), "9");
}

}  // namespace
