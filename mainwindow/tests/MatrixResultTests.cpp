// "Вычисление выражения" on the matrices page and the matrix result viewer
// as a user works them: values given through the editors, the expression
// evaluated under each element type, a scalar on the page and a matrix in
// the viewer; the viewer's copy, paste, file and HTML page; the failures
// and their captions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <memory>
#include <string>
#include <vector>

#include "engine/Globals.h"
#include "forms/Testing.h"
#include "forms/StringGrid.h"
#include "mainwindow/Startup.h"
#include "mainwindow/tests/DeliveredFolderTest.h"
#include "engine/OutputFormat.h"
#include "mainwindow/tests/MatricesPageFixture.h"
#include "matrixtools/ChMatr.h"
#include "matrixtools/ChMatrWithFun.h"
#include "settings/ChConst.h"
#include "settings/Properties.h"

namespace {

using Grid = std::vector<std::vector<std::string>>;

constexpr const char* kEvaluateCaption = "Ошибка при вычислении матричной функции";

class MatrixResultTest : public MatricesPageTest {
 protected:
  // The parameter on the row given a scalar through the scalar dialog.
  static void SetScalar(int row, const std::string& text) {
    Form1->ListBox3->SetItemIndex(row);
    Form1->Button11->click();
    Form12->Edit1->SetText(text);
    Form12->Button1->click();
    ASSERT_FALSE(Form12->isVisible());
  }
  // The parameter on the row given a matrix through the editor.
  static void SetMatrix(int row, const Grid& cells) {
    Form1->ListBox3->SetItemIndex(row);
    Form1->Button10->click();
    Form9->Edit1->SetText(std::to_string(cells.size()));
    Form9->Edit2->SetText(std::to_string(cells[0].size()));
    Form9->Button6->click();
    for (std::size_t r = 0; r < cells.size(); ++r)
      for (std::size_t c = 0; c < cells[r].size(); ++c)
        Form9->StringGrid1->SetCell(static_cast<int>(c), static_cast<int>(r), cells[r][c]);
    Form9->Button1->click();
    ASSERT_FALSE(Form9->isVisible());
  }
  static void Evaluate() { Form1->Button9->click(); }
  static Grid ViewerCells() {
    const forms::StringGrid& g = *FormN->StringGrid1;
    Grid cells(static_cast<std::size_t>(g.RowCount()));
    for (int r = 0; r < g.RowCount(); ++r)
      for (int c = 0; c < g.ColCount(); ++c) cells[static_cast<std::size_t>(r)].push_back(g.Cell(c, r));
    return cells;
  }
  // A matrix result in the viewer: the 2 x 2 real matrix A, shown.
  void ShowRealResult() {
    Translate("A");
    SetMatrix(0, {{"1,5", "2"}, {"3", "4"}});
    Evaluate();
    ASSERT_TRUE(FormN->isVisible());
    ASSERT_TRUE(Boxes().empty());
  }
};

TEST_F(MatrixResultTest, AScalarResultGoesToTheFieldInTheTextOfItsType) {
  struct Case {
    int type;
    const char* expression;
    std::vector<const char*> values;  // of the parameters, in list order
    const char* shown;
  };
  const Case cases[] = {
      {0, "A/B+1", {"1", "4"}, "1,25"},
      {1, "A/B", {"7", "-2"}, "-3"},
      {2, "A*B", {"1", "1+-2i"}, "1+-2i"},
      {2, "A*0", {"0+0i"}, "0+0i"},
      {3, "A*B", {"x+y", "2"}, "2*(x+y)"},
  };
  FormN->hide();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    Translate(c.expression, c.type);
    for (std::size_t i = 0; i < c.values.size(); ++i) SetScalar(static_cast<int>(i), c.values[i]);
    Form1->Edit4->SetText("old");
    Evaluate();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Form1->Edit4->Text(), c.shown);
    EXPECT_FALSE(FormN->isVisible());
  }
  // A real scalar follows the output settings.
  Translate("A/3");
  SetScalar(0, "1");
  OutputFormat.Notation = 2;
  OutputFormat.DoubleDigits = 3;
  Evaluate();
  EXPECT_EQ(Form1->Edit4->Text(), "0,333");
}

TEST_F(MatrixResultTest, AMatrixResultGoesToTheViewer) {
  Translate("A*2", 1);
  SetMatrix(0, {{"1", "-2", "3"}, {"4", "5", "6"}});
  Form1->Edit4->SetText("kept");
  Form1->N36->trigger();  // the menu item runs the command
  EXPECT_TRUE(Boxes().empty());
  ASSERT_TRUE(FormN->isVisible());
  EXPECT_EQ(FormN->Edit1->Text(), "2");
  EXPECT_EQ(FormN->Edit2->Text(), "3");
  EXPECT_EQ(FormN->Label4->Caption(), "Целочисленные");
  EXPECT_EQ(ViewerCells(), (Grid{{"2", "-4", "6"}, {"8", "10", "12"}}));
  EXPECT_EQ(Form1->Edit4->Text(), "kept");
  EXPECT_TRUE(Form1->N36->isEnabled());

  Translate("A", 2);
  SetMatrix(0, {{"1,5+-2i"}});
  Evaluate();
  EXPECT_EQ(FormN->Label4->Caption(), "Комплексные");
  EXPECT_EQ(ViewerCells(), (Grid{{"1,5+-2i"}}));

  Translate("A", 0);
  SetMatrix(0, {{"0,1", "2"}});
  OutputFormat.Notation = 2;
  OutputFormat.DoubleDigits = 2;
  Evaluate();
  EXPECT_EQ(FormN->Label4->Caption(), "Вещественные");
  EXPECT_EQ(ViewerCells(), (Grid{{"0,10", "2,00"}}));
}

TEST_F(MatrixResultTest, FormulaCellsAreSimplifiedWhenTheSettingsSaySo) {
  Translate("A+B", 3);
  SetMatrix(0, {{"x*1", "0+y"}});
  SetScalar(1, "0");
  for (bool simplify : {false, true}) {
    SCOPED_TRACE(simplify);
    Form2->SimplifyMatrixElements = simplify;
    Evaluate();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(FormN->Label4->Caption(), "Функциональные");
    EXPECT_EQ(ViewerCells(), simplify ? (Grid{{"x", "y"}}) : (Grid{{"x*1+0", "0+y+0"}}));
  }
  // A scalar formula is never simplified.
  Translate("A*1", 3);
  SetScalar(0, "x+0");
  Evaluate();
  EXPECT_EQ(Form1->Edit4->Text(), "1*(x+0)");
}

TEST_F(MatrixResultTest, FailuresAndTheirCaptions) {
  // Nothing translated yet.
  Form1->ComboBox1->SetItemIndex(1);
  Evaluate();
  // A list of another type than the one chosen now.
  Translate("A+B", 0);
  Form1->ComboBox1->SetItemIndex(3);
  Evaluate();
  // A parameter without a value: the one met first (a right operand is
  // evaluated before the left one).
  Form1->ComboBox1->SetItemIndex(0);
  Evaluate();
  // Integer division by zero: a computing fault.
  Translate("A/B", 1);
  SetScalar(0, "1");
  SetScalar(1, "0");
  Evaluate();
  std::vector<Box> boxes = Boxes();
  // The last translation failed: the old list is there, the formula is not.
  Form1->Edit3->SetText("A+");
  Form1->Button8->click();
  ASSERT_EQ(Boxes().size(), 1u);
  Form1->Edit4->SetText("kept");
  Evaluate();
  for (const Box& box : Boxes()) boxes.push_back(box);
  EXPECT_EQ(boxes,
            (std::vector<Box>{
                {kEvaluateCaption, "Формула не определена для целых чисел. Перетранслируйте выражение"},
                {kEvaluateCaption, "Формула не определена для функций. Перетранслируйте выражение"},
                {kEvaluateCaption, "Параметр B не определён"},
                {kEvaluateCaption, "Ошибка вычислений"},
                {kEvaluateCaption, "Ошибка вычислений"},
            }));
  EXPECT_EQ(Form1->Edit4->Text(), "kept");
  EXPECT_FALSE(FormN->isVisible());
}

TEST_F(MatrixResultTest, TheViewerTakesTheCellSizeAtEveryShow) {
  ShowRealResult();
  FormN->Button2->click();
  EXPECT_FALSE(FormN->isVisible());
  Form2->CellHeight = 31;
  Form2->CellWidth = 97;
  Evaluate();
  EXPECT_EQ(FormN->StringGrid1->DefaultRowHeight(), 31);
  EXPECT_EQ(FormN->StringGrid1->DefaultColWidth(), 97);
  // "Закрыть" only hides: the content stays for the next showing.
  FormN->Button2->click();
  FormN->Open();
  EXPECT_EQ(ViewerCells(), (Grid{{"1,5", "2"}, {"3", "4"}}));
  // Enter in a field runs the default button, "Закрыть".
  EXPECT_TRUE(FormN->Button2->isDefault());
  FormN->Edit1->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(FormN->Edit1, &enter);
  EXPECT_FALSE(FormN->isVisible());
}

// Every value of a result shows whole, at a larger font too, and is its
// cell's tip.
TEST_F(MatrixResultTest, TheViewersColumnsAreAsWideAsTheValues) {
  for (double scale : {1.0, 1.25}) {
    windows.reset();
    forms::testing::ScaledFont font(scale);
    windows = std::make_unique<WindowSet>();
    Form1->show();
    Form1->PageControl1->SetActivePageIndex(TForm1::MatricesPage);
    Translate("A/3", 2);
    SetMatrix(0, {{"1,25+-2i", "1"}, {"-1000000", "1E-300"}});
    Evaluate();
    ASSERT_TRUE(FormN->isVisible());
    const forms::StringGrid& grid = *FormN->StringGrid1;
    EXPECT_EQ(ViewerCells(), (Grid{{"0,416666666666667+-0,666666666666667i", "0,333333333333333+0i"},
                                   {"-333333,333333333+0i", "3,33333333333333E-301+0i"}}));
    EXPECT_EQ(grid.DefaultColWidth(), static_cast<int>(Form2->CellWidth * scale));
    // Complex columns hold both parts of a value, each as it scrolls into
    // view.
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 2; ++col) {
        const QModelIndex cell = grid.model()->index(row, col);
        FormN->StringGrid1->scrollTo(cell);
        EXPECT_TRUE(forms::testing::ShowsWhole(grid, col, row)) << grid.Cell(col, row) << scale;
        EXPECT_EQ(grid.model()->data(cell, Qt::ToolTipRole).toString().toStdString(),
                  grid.Cell(col, row));
      }
    Translate("A/3");
    SetMatrix(0, {{"1", "-1000000"}, {"1E-300", "7,58479797979798E-5"}});
    Evaluate();
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 2; ++col)
        EXPECT_TRUE(forms::testing::ShowsWhole(grid, col, row)) << grid.Cell(col, row) << scale;
  }
}

TEST_F(MatrixResultTest, CopyAndPasteThroughTheTableClipboard) {
  ShowRealResult();
  FormN->SpeedButton2->click();
  EXPECT_EQ(Form2->TableClipboard.rows, 2);
  EXPECT_EQ(Form2->TableClipboard.cols, 2);
  EXPECT_EQ(Form2->TableClipboard.cells[0][0], "1,5");
  // A 3 x 3 table pasted: the grid and the size fields take it.
  Form2->TableClipboard.cells = {{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}};
  Form2->TableClipboard.rows = 3;
  Form2->TableClipboard.cols = 3;
  FormN->SpeedButton1->click();
  EXPECT_EQ(ViewerCells(), (Grid{{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}}));
  EXPECT_EQ(FormN->Edit1->Text(), "3");
  EXPECT_EQ(FormN->Edit2->Text(), "3");
  // An empty clipboard changes nothing.
  Form2->TableClipboard.Clear();
  FormN->SpeedButton1->click();
  EXPECT_EQ(ViewerCells().size(), 3u);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(MatrixResultTest, SavedThroughTheEditorsDialogWithTheGridsCounts) {
  Translate("A");
  SetMatrix(0, {{"1,5"}});
  Evaluate();
  FormN->Button1->click();  // cancelled: nothing
  dialogs->Clear();
  dialogs->files.push_back(File("one"));
  FormN->Button1->click();
  EXPECT_EQ(Bytes("one.umf"), "1\r\n1\r\n1,5\r\n");
  const auto requests = dialogs->Of(Shown::SaveFile);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].request.filter,
            "Файлы пользовательских матриц (*.umf)|*.umf|Текстовые файлы|*.txt");
  EXPECT_EQ(requests[0].request.defaultExtension, "umf");
  EXPECT_EQ(requests[0].request.startFolder, Form2->MatrixDir);
  EXPECT_EQ(Form9->SaveDialog1.FileName, File("one.umf"));

  // Fields edited by the user, and a pasted table of another size: the
  // file still holds the grid's counts, so it loads back.
  Form2->TableClipboard.cells = {{"a", "b"}};
  Form2->TableClipboard.rows = 1;
  Form2->TableClipboard.cols = 2;
  FormN->SpeedButton1->click();
  FormN->Edit1->SetText("1 0");
  dialogs->files.push_back(File("one.umf"));
  dialogs->answers = {false};
  dialogs->files.push_back(std::nullopt);
  FormN->Button1->click();  // "No", then cancelled
  EXPECT_EQ(Bytes("one.umf"), "1\r\n1\r\n1,5\r\n");
  dialogs->files.push_back(File("one.umf"));
  dialogs->answers = {true};
  FormN->Button1->click();
  EXPECT_EQ(Bytes("one.umf"), "1\r\n2\r\na\r\nb\r\n");

  // A cell the file cannot hold is refused before the dialog; a folder
  // that does not exist cannot take the file.
  NumberFromZero = 0;
  FormN->StringGrid1->SetCell(1, 0, "λ");
  FormN->Button1->click();
  dialogs->files.push_back(File("no-such-folder/m.umf"));
  FormN->StringGrid1->SetCell(1, 0, "b");
  FormN->Button1->click();
  EXPECT_EQ(Boxes(), (std::vector<Box>{
                         {"Ошибка при сохранении матрицы",
                          "Ячейка в строке 1, столбце 2 содержит символ «λ», которого нет в "
                          "кодировке Windows-1251: сохранить его в файле нельзя"},
                         {"Ошибка при сохранении матрицы", "Не удаётся открыть файл для записи"}}));
  EXPECT_EQ(Bytes("one.umf"), "1\r\n2\r\na\r\nb\r\n");
}

TEST_F(MatrixResultTest, TheHtmlPageHoldsOneTableRowPerGridRow) {
  ShowRealResult();
  dialogs->files.push_back(File("result.html"));
  FormN->SpeedButton3->click();
  EXPECT_TRUE(Boxes().empty());
  const std::string page = Bytes("result.html").value_or("");
  // Windows-1251 on disk.
  const std::string title = "\xcc\xe0\xf2\xf0\xe8\xf6\xe0 - Vexora";
  const std::string heading =
      "\xcc\xe0\xf2\xf0\xe8\xf7\xed\xfb\xe9 \xf0\xe5\xe7\xf3\xeb\xfc\xf2\xe0\xf2 "
      "\xe2\xfb\xf7\xe8\xf1\xeb\xe5\xed\xe8\xff";
  EXPECT_NE(page.find("<title>" + title + "</title>"), std::string::npos);
  EXPECT_NE(page.find("<h3 align=\"center\">" + heading + "</h3>"), std::string::npos);
  std::size_t rows = 0;
  for (std::size_t at = page.find("<tr>"); at != std::string::npos; at = page.find("<tr>", at + 1))
    ++rows;
  EXPECT_EQ(rows, 2u);
  EXPECT_NE(page.find("<td align=\"left\" valign=\"top\">\n\t\t\t<p>1,5</p>"), std::string::npos);
  // Into a folder that does not exist.
  dialogs->files.push_back(File("no-such-folder/result.html"));
  FormN->SpeedButton3->click();
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"Ошибка при записи файла",
                                        "Не удаётся открыть файл для записи"}}));
}

// The viewer holding a result with the longest type text, at the normal
// font and at the larger one (the windows made at the font they are shown
// at): nothing cut or overlapping.
class MatrixResultLayoutTest : public DeliveredFolderTest {};

TEST_F(MatrixResultLayoutTest, AResultIsShownWhole) {
  for (double scale : {1.0, 1.25}) {
    SCOPED_TRACE(scale);
    forms::testing::ScaledFont font(scale);
    WindowSet windows;
    FormN->ShowMatrix(Matrix<int>(3, 4, -2147483647), "Функциональные");
    FormN->Open();
    for (const std::string& fault : forms::testing::LayoutFaults(FormN)) ADD_FAILURE() << fault;
    EXPECT_GE(FormN->width(), TFormN::LeastWidth);
    EXPECT_GE(FormN->height(), TFormN::LeastHeight);
  }
}

}  // namespace
