// The truth table as a user makes and uses it: "Проверка логических
// функций" on the functions page fills the window "Таблица истинности",
// whose grid is copied to and pasted from the program's table clipboard and
// saved as an HTML report.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Tables.h"
#include "mainwindow/Logic.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Startup.h"
#include "mainwindow/tests/DeliveredFolderTest.h"
#include "platform/FloatControl.h"
#include "platform/TextFile.h"
#include "settings/Properties.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows GridRows(const forms::StringGrid& grid) {
  Rows rows;
  for (int r = 0; r < grid.RowCount(); ++r) {
    rows.emplace_back();
    for (int c = 0; c < grid.ColCount(); ++c) rows.back().push_back(grid.Cell(c, r));
  }
  return rows;
}

class TruthTableTest : public DeliveredFolderTest {
 protected:
  void SetUp() override {
    DeliveredFolderTest::SetUp();
    windows = std::make_unique<WindowSet>();
    Form1->show();
    dialogs->Clear();
    savedWord_ = vx::GetControlWord();
  }
  void TearDown() override {
    windows.reset();
    vx::SetControlWord(savedWord_);
    DeliveredFolderTest::TearDown();
  }

  static Rows Table(const std::string& formula) {
    Form1->Edit1->SetText(formula);
    Form1->Button1->click();
    Form16->hide();
    Form1->Button14->click();
    return GridRows(*Form16->StringGrid1);
  }
  std::vector<std::string> ErrorTexts() {
    std::vector<std::string> texts;
    for (const auto& d : dialogs->Of(Shown::Error)) texts.push_back(d.caption + ": " + d.text);
    dialogs->Clear();
    return texts;
  }

  std::unique_ptr<WindowSet> windows;

 private:
  std::uint16_t savedWord_ = 0;
};

TEST_F(TruthTableTest, EveryCombinationInCountingOrder) {
  EXPECT_EQ(Table("x"), (Rows{{"x", "Рез."}, {"0", "0"}, {"1", "1"}}));
  EXPECT_TRUE(Form16->isVisible());
  EXPECT_EQ(Table("a&b"), (Rows{{"a", "b", "Рез."},
                                {"0", "0", "0"},
                                {"0", "1", "0"},
                                {"1", "0", "0"},
                                {"1", "1", "1"}}));
  const Rows three = Table("c|(a&!b)");
  ASSERT_EQ(three.size(), 9u);
  EXPECT_EQ(three[0], (std::vector<std::string>{"c", "a", "b", "Рез."}));
  for (int k = 0; k < 8; ++k) {
    const int c = k >> 2 & 1, a = k >> 1 & 1, b = k & 1;
    const std::vector<std::string> row{std::to_string(c), std::to_string(a), std::to_string(b),
                                       std::to_string(c | (a & !b))};
    EXPECT_EQ(three[static_cast<std::size_t>(k + 1)], row) << k;
  }
  EXPECT_EQ(Form16->StringGrid1->FixedRows(), 0);
  EXPECT_EQ(Form16->StringGrid1->FixedCols(), 0);
  EXPECT_TRUE(ErrorTexts().empty());
}

// The function's bit is the parity of the value's integer part, of any
// size; NaN and infinities give 0.
TEST_F(TruthTableTest, TheBitOfAValue) {
  vx::SetExceptionMask(vx::FpAllMasks);
  struct Case {
    const char* formula;  // its values at x = 0 and x = 1
    const char* bits;
  } cases[] = {
      {"2-5*x", "01"},                // 2, -3
      {"0.7+0.6*x", "01"},            // 0.7, 1.3
      {"-0.7-x", "01"},               // -0.7, -1.7
      {"2147483648+x", "01"},         // 2^31, 2^31 + 1
      {"4294967298+x", "01"},         // 2^32 + 2, 2^32 + 3
      {"-4294967298-x", "01"},
      {"1e300*(1-x)+x", "01"},        // a huge even number, 1
      {"1/x", "01"},                  // an infinity, 1
      {"-1/x", "01"},
      {"0/x+1", "01"},                // NaN, 1
  };
  for (const Case& c : cases) {
    const Rows rows = Table(c.formula);
    ASSERT_EQ(rows.size(), 3u) << c.formula;
    EXPECT_EQ(rows[1][1] + rows[2][1], c.bits) << c.formula;
  }
  EXPECT_TRUE(ErrorTexts().empty());
}

// The counter leaves every parameter at 0 while the value list still shows
// the values from before, and evaluation then uses the zeros.
TEST_F(TruthTableTest, TheParametersAreLeftAtZero) {
  Form1->Edit1->SetText("a+2*b+1");
  Form1->Button1->click();
  (*FunctionPageParameters)[0].value = Paramether(5.0);
  Form1->ListBox2->SetItem(0, "5");
  Form1->Button14->click();
  for (const param& p : *FunctionPageParameters) EXPECT_EQ(p.value, Paramether(0.0));
  EXPECT_EQ(Form1->ListBox2->Items(), (std::vector<std::string>{"5", "0"}));
  Form1->Button7->click();
  EXPECT_EQ(Form1->Edit2->Text(), "1");
}

// An evaluation that fails keeps the rows built so far and the parameters
// where it stopped; the window is not shown.
TEST_F(TruthTableTest, AnEvaluationErrorStopsTheTable) {
  EXPECT_EQ(Table("ln(1-a)+b"), (Rows{{"a", "b", "Рез."},
                                     {"0", "0", "0"},
                                     {"0", "1", "1"},
                                     {"1", "0", ""}}));
  EXPECT_FALSE(Form16->isVisible());
  EXPECT_EQ(ErrorTexts(), std::vector<std::string>{
                              "Ошибка при построении таблицы истинности: "
                              "Недопустимый аргумент логарифма"});
  EXPECT_EQ((*FunctionPageParameters)[0].value, Paramether(1.0));
  EXPECT_EQ((*FunctionPageParameters)[1].value, Paramether(0.0));
}

// Sixteen arguments, the most a table takes: 65,536 combinations.
TEST_F(TruthTableTest, SixteenArguments) {
  const Rows rows = Table("a|b|c|d|f|g|h|j|k|l|m|n|o|q|r|s");
  ASSERT_EQ(rows.size(), 65537u);
  EXPECT_EQ(rows[1], std::vector<std::string>(17, "0"));
  EXPECT_EQ(rows[65536], std::vector<std::string>(17, "1"));
  EXPECT_EQ(rows[2].back(), "1");
  EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(TruthTableTest, TheAutomaticTranslationComesFirst) {
  Form2->AutoTranslate = true;
  Form1->Edit1->SetText("!y");
  Form1->Button14->click();
  EXPECT_EQ(GridRows(*Form16->StringGrid1), (Rows{{"y", "Рез."}, {"0", "1"}, {"1", "0"}}));
}

// Each show sizes the cells as the settings say.
TEST_F(TruthTableTest, TheCellsTakeTheSizesOfTheSettings) {
  Form2->CellHeight = 31;
  Form2->CellWidth = 57;
  Table("x");
  EXPECT_EQ(Form16->StringGrid1->DefaultRowHeight(), 31);
  EXPECT_EQ(Form16->StringGrid1->DefaultColWidth(), 57);
  EXPECT_EQ(Form16->StringGrid1->rowHeight(2), 31);
  EXPECT_EQ(Form16->StringGrid1->columnWidth(1), 57);
  // At the normal font "Рез." fits the default width.
  Form2->CellWidth = 36;
  Table("x");
  EXPECT_EQ(Form16->StringGrid1->columnWidth(1), 36);
}

// At a larger font the cells are as much wider as the font is, and every
// heading is shown whole.
TEST_F(TruthTableTest, AtALargerFontTheCellsWidenWithTheFont) {
  windows.reset();
  forms::testing::ScaledFont font(1.25);
  windows = std::make_unique<WindowSet>();
  Form1->show();
  Table("a&b");
  const forms::StringGrid& grid = *Form16->StringGrid1;
  EXPECT_EQ(grid.DefaultColWidth(), Form2->CellWidth * 5 / 4);
  EXPECT_EQ(grid.columnWidth(0), grid.DefaultColWidth());
  for (int col = 0; col < 3; ++col) EXPECT_TRUE(forms::testing::ShowsWhole(grid, col, 0)) << col;
  Form16->hide();
  Form16->Open();  // each show sets the widths anew
  for (int col = 0; col < 3; ++col) EXPECT_TRUE(forms::testing::ShowsWhole(grid, col, 0)) << col;
}

// Copy takes the whole grid, the letters' row included; paste gives the
// grid the clipboard's size and cells, from this window or another, and
// an empty clipboard changes nothing.
TEST_F(TruthTableTest, CopyAndPasteThroughTheTableClipboard) {
  MatrixClipBrd& clipboard = Form2->TableClipboard;
  clipboard.Clear();
  Table("a&b");
  const Rows table = GridRows(*Form16->StringGrid1);
  Form16->SpeedButton1->click();  // nothing held
  EXPECT_EQ(GridRows(*Form16->StringGrid1), table);

  Form16->StringGrid1->SetCell(2, 4, "истина");  // typed over
  Form16->SpeedButton2->click();
  EXPECT_EQ(clipboard.rows, 5);
  EXPECT_EQ(clipboard.cols, 3);
  EXPECT_EQ(clipboard.cells[0], (std::vector<std::string>{"a", "b", "Рез."}));
  EXPECT_EQ(clipboard.cells[4], (std::vector<std::string>{"1", "1", "истина"}));

  Table("x");
  Form16->SpeedButton1->click();
  Rows copied = table;
  copied[4][2] = "истина";
  EXPECT_EQ(GridRows(*Form16->StringGrid1), copied);

  // A matrix copied from another grid window, headings and all.
  forms::StringGrid other;
  other.SetColCount(2);
  other.SetRowCount(2);
  other.SetCell(0, 0, "");
  other.SetCell(1, 0, "1");
  other.SetCell(0, 1, "1");
  other.SetCell(1, 1, "2,5");
  ASSERT_TRUE(clipboard.CopyFromGrid(other));
  Form16->SpeedButton1->click();
  EXPECT_EQ(GridRows(*Form16->StringGrid1), (Rows{{"", "1"}, {"1", "2,5"}}));
  EXPECT_TRUE(dialogs->shown.empty());
}

// The report: the shared save dialog with its name emptied, the overwrite
// question whose "No" asks again, and the page with its title, heading and
// a table of every row of the grid as it stands, in Windows-1251.
TEST_F(TruthTableTest, TheHtmlReport) {
  Table("a|b");
  Form16->StringGrid1->SetCell(2, 1, "<ложь> & 0");
  Write("taken.html", "old");
  Form2->SaveDialog1.FileName = File("last.html");
  dialogs->files = {File("taken.html"), File("table")};
  dialogs->answers = {false};
  Form16->SpeedButton3->click();

  const auto saves = dialogs->Of(Shown::SaveFile);
  ASSERT_EQ(saves.size(), 2u);
  EXPECT_EQ(saves[0].request.fileName, "");
  EXPECT_EQ(saves[0].request.defaultExtension, ".html");
  EXPECT_EQ(saves[0].request.filter,
            "HTML файлы  (*.html)|*.html|Текстовые файлы (*.txt)|*.txt");
  const auto questions = dialogs->Of(Shown::Question);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].text, "Файл с именем " + File("taken.html") + " существует. Перезаписать?");
  EXPECT_EQ(questions[0].caption, "Запрос перед сохранением");
  EXPECT_EQ(Bytes("taken.html"), "old");
  EXPECT_TRUE(ErrorTexts().empty());

  const auto page = vx::ReadTextFile(File("table.html"));
  ASSERT_TRUE(page.has_value());
  const std::string expected =
      "<html>\n\t<head><meta charset=\"windows-1251\">\n\t\t<title>Таблица истинности:  - "
      "Vexora</title>\n\t</head>\n\t<body>\n\n"
      "\t<h3 align=\"center\">Таблица истинности</h3>\n"
      "\t<table width=\"100\" border=\"2\">\n";
  ASSERT_EQ(page->substr(0, expected.size()), expected);
  std::vector<std::string> cells;
  const std::string open = "<td align=\"left\" valign=\"top\">\n\t\t\t<p>";
  for (std::size_t at = page->find(open); at != std::string::npos; at = page->find(open, at)) {
    at += open.size();
    cells.push_back(page->substr(at, page->find("</p>", at) - at));
  }
  EXPECT_EQ(cells, (std::vector<std::string>{"a", "b", "Рез.", "0", "0", "&lt;ложь&gt; &amp; 0",
                                             "0", "1", "1", "1", "0", "1", "1", "1", "1"}));
  EXPECT_NE(page->find("</table>\n\n\t</body>\n</html>\n"), std::string::npos);
  // Windows-1251 on disk.
  const auto bytes = Bytes("table.html");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_NE(bytes->find("\xD2\xE0\xE1\xEB\xE8\xF6\xE0"), std::string::npos);  // "Таблица"
}

TEST_F(TruthTableTest, TheHtmlReportCancelledOrUnwritable) {
  Table("x");
  Form16->SpeedButton3->click();  // cancelled
  EXPECT_EQ(dialogs->Of(Shown::SaveFile).size(), 1u);
  EXPECT_TRUE(ErrorTexts().empty());

  dialogs->files = {File("missing/table.html")};
  Form16->SpeedButton3->click();
  EXPECT_EQ(ErrorTexts(), std::vector<std::string>{
                              "Ошибка при записи файла: Не удаётся открыть файл для записи"});
}

}  // namespace
