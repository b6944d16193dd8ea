// The matrix editor as a user drives it from the matrices page: the size
// applied, cells typed, rows and columns inserted and deleted at the
// current cell, the grid defined, copied, pasted and saved as HTML; what
// the grid, the fields and the parameter then hold and the boxes shown.
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include "engine/Globals.h"
#include "engine/tests/TreeShape.h"
#include "forms/Testing.h"
#include "mainwindow/tests/MatricesPageFixture.h"
#include "matrixtools/ChMatr.h"
#include "settings/Properties.h"

namespace {


class MatrixEditorTest : public MatrixEditorFixture {
 protected:
  static void Type(int col, int row, const std::string& text) {
    Form9->StringGrid1->SetCell(col, row, text);
  }
  // The pop-up item on the cell, as a right-click and a choice do it.
  static void AtCell(int col, int row, QAction* item) {
    forms::StringGrid* grid = Form9->StringGrid1;
    emit grid->customContextMenuRequested(grid->visualRect(grid->model()->index(row, col)).center());
    Form9->PopupMenu1->hide();
    item->trigger();
  }
};

const char* kResizeCaption = "Ошибка при изменении размеров матрицы";

// Enter in either count applies the size as "Применить" does; the window
// stays open and nothing is defined.
TEST_F(MatrixEditorTest, EnterInACountAppliesTheSize) {
  OpenOnB();
  int defined = 0;
  QObject counter;
  QObject::connect(Form9->Button1, &QPushButton::clicked, &counter, [&defined] { ++defined; });
  for (forms::Edit* count : {Form9->Edit1, Form9->Edit2}) {
    Form9->Edit1->SetText(count == Form9->Edit1 ? "2" : "3");
    Form9->Edit2->SetText("3");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(count, &enter);
    EXPECT_TRUE(Form9->isVisible());
    ASSERT_NE(Form9->RealMatrix, nullptr);
    EXPECT_EQ(Form9->RealMatrix->rows, count == Form9->Edit1 ? 2 : 3);
    EXPECT_EQ(Form9->RealMatrix->cols, 3);
    EXPECT_EQ(Cells().size(), count == Form9->Edit1 ? 2u : 3u);
  }
  EXPECT_EQ(defined, 0);
}

TEST_F(MatrixEditorTest, ApplyingTheCountsKeepsTheTextsInsideBothSizes) {
  OpenOnB();
  EXPECT_EQ(Form9->Edit1->Text(), "0");
  EXPECT_FALSE(GridShown());
  Form9->Button1->click();  // no working matrix: nothing happens
  EXPECT_TRUE(Form9->isVisible());

  Apply("2", "3");
  EXPECT_TRUE(GridShown());
  EXPECT_EQ(Cells(), (Grid{{"0", "0", "0"}, {"0", "0", "0"}}));
  Type(2, 1, "x");
  Apply("3", "3");
  EXPECT_EQ(Cells(), (Grid{{"0", "0", "0"}, {"0", "0", "x"}, {"0", "0", "0"}}));
  Apply("3", "3");  // no change of size: the typed text stays
  EXPECT_EQ(Cells()[1][2], "x");
  Apply("0", "3");
  EXPECT_FALSE(GridShown());
  Apply("1", "2");  // nothing of before comes back
  EXPECT_EQ(Cells(), (Grid{{"0", "0"}}));
  EXPECT_TRUE(Boxes().empty());

  // Refused counts change nothing; letters count as 0.
  Type(1, 0, "typed");
  Apply("-1", "2");
  Apply("100000", "100000");
  Apply("2000", "501");
  EXPECT_EQ(Boxes(), (std::vector<Box>{
                         {kResizeCaption, "Число строк или столбцов не может быть отрицательным"},
                         {kResizeCaption, "Матрица не может содержать более 1000000 элементов"},
                         {kResizeCaption, "Матрица не может содержать более 1000000 элементов"}}));
  EXPECT_EQ(Cells(), (Grid{{"0", "typed"}}));
  EXPECT_EQ(Form9->RealMatrix->rows, 1);
  EXPECT_EQ(Form9->RealMatrix->cols, 2);
  Apply("два", "2");
  EXPECT_EQ(Form9->RealMatrix->rows, 0);
  EXPECT_FALSE(GridShown());
}

TEST_F(MatrixEditorTest, RowsAndColumnsAreEditedAtTheCurrentCell) {
  OpenOnB(1);
  Apply("2", "2");
  Type(0, 0, "1");
  Type(1, 0, "2");
  Type(0, 1, "3");
  Type(1, 1, "4");
  AtCell(1, 0, Form9->N3);  // a column after column 1
  EXPECT_EQ(Cells(), (Grid{{"1", "2", "0"}, {"3", "4", "0"}}));
  AtCell(0, 0, Form9->N3);
  EXPECT_EQ(Cells(), (Grid{{"1", "0", "2", "0"}, {"3", "0", "4", "0"}}));
  AtCell(2, 1, Form9->N1);  // in the last row: a row appended
  EXPECT_EQ(Cells(), (Grid{{"1", "0", "2", "0"}, {"3", "0", "4", "0"}, {"0", "0", "0", "0"}}));
  EXPECT_EQ(Form9->Edit1->Text(), "3");
  EXPECT_EQ(Form9->Edit2->Text(), "4");
  AtCell(1, 0, Form9->N4);
  AtCell(0, 0, Form9->N2);
  EXPECT_EQ(Cells(), (Grid{{"3", "4", "0"}, {"0", "0", "0"}}));
  EXPECT_EQ(Form9->IntegerMatrix->rows, 2);
  EXPECT_EQ(Form9->IntegerMatrix->cols, 3);
  AtCell(0, 0, Form9->N2);
  AtCell(0, 0, Form9->N2);  // the last row: the grid goes
  EXPECT_EQ(Form9->Edit1->Text(), "0");
  EXPECT_EQ(Form9->Edit2->Text(), "3");
  EXPECT_FALSE(GridShown());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(MatrixEditorTest, ARightClickOutsideTheCellsOpensNoMenu) {
  OpenOnB();
  Apply("2", "2");
  forms::StringGrid* grid = Form9->StringGrid1;
  grid->SelectCell(0, 0);
  emit grid->customContextMenuRequested(QPoint(grid->viewport()->width() - 2,
                                               grid->viewport()->height() - 2));
  EXPECT_FALSE(Form9->PopupMenu1->isVisible());
  EXPECT_EQ(grid->Col(), 0);
  emit grid->customContextMenuRequested(grid->visualRect(grid->model()->index(1, 1)).center());
  EXPECT_TRUE(Form9->PopupMenu1->isVisible());
  Form9->PopupMenu1->hide();
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 1);
}

// Enter in a cell's editor ends the edit: the window stays open with the
// typed text in the cell (before, "Определить" ran first, defining the text
// from before the edit and hiding the window).
TEST_F(MatrixEditorTest, EnterInTheGridEditsTheCell) {
  OpenOnB();
  Apply("1", "2");
  Form9->StringGrid1->SelectCell(0, 0);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(Form9->StringGrid1, &enter);
  auto* editor = Form9->StringGrid1->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("3,5");
  QApplication::sendEvent(editor, &enter);
  QApplication::processEvents();
  EXPECT_TRUE(Form9->isVisible());
  EXPECT_EQ(Cells(), (Grid{{"3,5", "0"}}));
  Form9->Button1->click();
  EXPECT_EQ((*RealParameters)[1].value.matrix->table[0][0], 3.5);
}

TEST_F(MatrixEditorTest, CurrentCellLabelsFollowTheRowNumbering) {
  OpenOnB();
  Apply("2", "3");
  for (bool fromZero : {false, true}) {
    NumberFromZero = fromZero ? 1 : 0;
    Form9->StringGrid1->SelectCell(0, 0);
    emit Form9->StringGrid1->Click();
    EXPECT_EQ(Form9->Label4->Caption(), fromZero ? "0" : "1");
    EXPECT_EQ(Form9->Label6->Caption(), fromZero ? "0" : "1");
  }
  NumberFromZero = 1;
}

TEST_F(MatrixEditorTest, DefineReadsEveryCellByTheElementType) {
  struct Case {
    int type;
    Grid typed;
    std::string description;
  };
  const Case cases[] = {
      {0, {{"2,5", "2.5"}, {"1e3x", ""}}, "Матрица: 2 на 2 (Вещественная)"},
      {1, {{"2,5", "-7"}}, "Матрица: 1 на 2 (Целочисленная)"},
      {2, {{"1+-2i"}, {"3,5"}}, "Матрица: 2 на 1 (Комплексная)"},
      {3, {{"a*(b/c)", ""}}, "Матрица: 1 на 2 (Функциональная)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    OpenOnB(c.type);
    Apply(std::to_string(c.typed.size()), std::to_string(c.typed[0].size()));
    for (std::size_t r = 0; r < c.typed.size(); ++r)
      for (std::size_t col = 0; col < c.typed[r].size(); ++col)
        Type(static_cast<int>(col), static_cast<int>(r), c.typed[r][col]);
    Form9->Button1->click();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(Form9->isVisible());
    EXPECT_EQ(Descriptions()[1], c.description);
    // The hide frees the working matrix and empties the grid.
    EXPECT_EQ(Form9->RealMatrix, nullptr);
    EXPECT_EQ(Form9->IntegerMatrix, nullptr);
    EXPECT_EQ(Form9->ComplexMatrix, nullptr);
    EXPECT_EQ(Form9->FunctionalMatrix, nullptr);
    EXPECT_EQ(Form9->StringGrid1->RowCount(), 0);
    EXPECT_TRUE(Form1->ComboBox1->isEnabled());
  }
  // The values of the last translation of each type, read back.
  Translate("A+B", 0);
  OpenOnB(0);
  Apply("2", "2");
  Type(0, 0, "2,5");
  Type(1, 0, "2.5");
  Type(0, 1, "1e3x");
  Type(1, 1, "");
  Form9->Button1->click();
  const Matrix<double>& real = *(*RealParameters)[1].value.matrix;
  EXPECT_EQ(real.table[0][0], 2.5);
  EXPECT_EQ(real.table[0][1], 2.5);
  EXPECT_EQ(real.table[1][0], 1000);
  EXPECT_EQ(real.table[1][1], 0);
  OpenOnB(1);
  Apply("1", "1");
  Type(0, 0, "2,5");
  Form9->Button1->click();
  EXPECT_EQ((*IntegerParameters)[1].value.matrix->table[0][0], 2);
  OpenOnB(2);
  Apply("1", "1");
  Type(0, 0, "1+-2i");
  Form9->Button1->click();
  EXPECT_EQ((*ComplexParameters)[1].value.matrix->table[0][0], std::complex<double>(1, -2));
  OpenOnB(3);
  Apply("1", "2");
  Type(0, 0, "a*(b/c)");
  Type(1, 0, " ");
  Form9->Button1->click();
  EXPECT_EQ(Shape((*FunctionalParameters)[1].value.matrix->table[0][0]), "*(a,/(b,c))");
  EXPECT_EQ(Shape((*FunctionalParameters)[1].value.matrix->table[0][1]), "0");
}

TEST_F(MatrixEditorTest, AFormulaThatDoesNotParseKeepsTheWindowAndTheValue) {
  OpenOnB(3);
  Apply("1", "2");
  Type(0, 0, "x");
  Form9->Button1->click();  // B := [x 0]
  Form1->ListBox3->SetItemIndex(1);
  Form1->Button10->click();
  EXPECT_EQ(Cells(), (Grid{{"x", "0"}}));
  Type(0, 0, "y");
  Type(1, 0, "x+");
  Form9->Button1->click();
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"Ошибка при определении матрицы",
                                        "Отсутствует правый операнд у оператора или аргумент "
                                        "функции"}}));
  EXPECT_TRUE(Form9->isVisible());
  EXPECT_EQ(Shape(Form9->FunctionalMatrix->table[0][0]), "y");  // read before the failure
  EXPECT_EQ(Shape((*FunctionalParameters)[1].value.matrix->table[0][0]), "x");
  Form9->Button5->click();  // "Отмена"
  EXPECT_FALSE(Form9->isVisible());
  EXPECT_EQ(Shape((*FunctionalParameters)[1].value.matrix->table[0][0]), "x");
}

TEST_F(MatrixEditorTest, CopyAndPasteThroughTheTableClipboard) {
  OpenOnB();
  // An empty clipboard changes nothing: the edit is not lost.
  Form2->TableClipboard.Clear();
  Apply("1", "2");
  Type(0, 0, "edited");
  Form9->SpeedButton1->click();
  EXPECT_EQ(Cells(), (Grid{{"edited", "0"}}));
  EXPECT_EQ(Form9->Edit1->Text(), "1");
  EXPECT_TRUE(GridShown());

  Form9->SpeedButton2->click();
  EXPECT_EQ(Form2->TableClipboard.rows, 1);
  EXPECT_EQ(Form2->TableClipboard.cols, 2);
  Apply("3", "3");
  Type(2, 2, "lost");
  Form9->SpeedButton1->click();
  EXPECT_EQ(Cells(), (Grid{{"edited", "0"}}));
  EXPECT_EQ(Form9->Edit1->Text(), "1");
  EXPECT_EQ(Form9->Edit2->Text(), "2");
  EXPECT_EQ(Form9->RealMatrix->cols, 2);

  // A table the matrix cannot take changes nothing.
  Form2->TableClipboard.cells.assign(1001, std::vector<std::string>(1000, "1"));
  Form2->TableClipboard.rows = 1001;
  Form2->TableClipboard.cols = 1000;
  Form9->SpeedButton1->click();
  EXPECT_EQ(Boxes(), (std::vector<Box>{
                         {kResizeCaption, "Матрица не может содержать более 1000000 элементов"}}));
  EXPECT_EQ(Cells(), (Grid{{"edited", "0"}}));
  EXPECT_EQ(Form9->Edit1->Text(), "1");
}

TEST_F(MatrixEditorTest, HtmlPageOfTheGridUnderTheElementTypesTitle) {
  OpenOnB(2);
  Apply("1", "2");
  Type(1, 0, "1+-2i");
  dialogs->files.push_back(File("matrix.html"));
  Form9->SpeedButton3->click();
  EXPECT_TRUE(Boxes().empty());
  const std::string page = Bytes("matrix.html").value_or("");
  // Windows-1251 on disk: the title's ASCII tail and the cells.
  EXPECT_NE(page.find(" - Vexora</title>"), std::string::npos);
  EXPECT_NE(page.find("<p>1+-2i</p>"), std::string::npos);
  EXPECT_NE(page.find("<p>0</p>"), std::string::npos);
  const std::string cp1251Title =
      "\xcc\xe0\xf2\xf0\xe8\xf6\xe0. \xd2\xe8\xef \xfd\xeb\xe5\xec\xe5\xed\xf2\xee\xe2: "
      "\xca\xee\xec\xef\xeb\xe5\xea\xf1\xed\xfb\xe5 - Vexora";
  EXPECT_NE(page.find("<title>" + cp1251Title + "</title>"), std::string::npos);
  // Cancelled: nothing written.
  Form9->SpeedButton3->click();
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(MatrixEditorTest, TheGridFollowsTheWindowsSize) {
  OpenOnB();
  Apply("2", "2");
  Form9->resize(800, 500);
  EXPECT_EQ(Form9->StringGrid1->size(), QSize(800 - 287, 500 - 61));
  Form9->resize(300, 200);
  EXPECT_EQ(Form9->width(), 600);
  EXPECT_EQ(Form9->height(), 410);
  EXPECT_EQ(Form9->StringGrid1->size(), QSize(600 - 287, 410 - 61));
}

TEST_F(MatrixEditorTest, GridTextsUseTheOutputSettingsOfTheShow) {
  Translate("A+B");
  (*RealParameters)[1].value.SetMatrix(new Matrix<double>(1, 2, 1.0 / 3));
  Form1->ListBox3->SetItemIndex(1);
  OutputFormat.Notation = 2;
  OutputFormat.DoubleDigits = 3;
  Form1->Button10->click();
  OutputFormat.DoubleDigits = 5;
  EXPECT_EQ(Cells(), (Grid{{"0,333", "0,333"}}));
}

// The grid's columns are as wide as the values the program writes need,
// from the settings' cell width up to a number of 15 digits; a longer text
// is cut there and whole in its tip. A column the user widens keeps its
// width through the editor's work until the editor is shown again.
TEST_F(MatrixEditorTest, ColumnsAreAsWideAsTheirValuesAndAsTheUserMakesThem) {
  OpenOnB();
  Form9->resize(1000, 500);
  Apply("3", "3");
  Form9->ComboBox1->SetItemIndex(5);
  Form9->Edit4->SetText("-1/(i+j+1)/7");
  Form9->Button7->click();
  const forms::StringGrid& grid = *Form9->StringGrid1;
  ASSERT_EQ(grid.Cell(1, 1), "-0,0476190476190476");
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      EXPECT_TRUE(forms::testing::ShowsWhole(grid, col, row)) << grid.Cell(col, row);
  // The longest number of 15 digits shows whole, and sets the width at
  // which a longer text is cut.
  Type(1, 0, "-0,0000888888888888888");
  EXPECT_TRUE(forms::testing::ShowsWhole(grid, 1, 0));
  const std::string formula = "sin(x)*cos(y)+sin(y)*cos(x)+sqrt(x^2+y^2)";
  Type(2, 2, formula);
  EXPECT_FALSE(forms::testing::ShowsWhole(grid, 2, 2));
  EXPECT_EQ(grid.columnWidth(2), grid.columnWidth(1));
  const QModelIndex cell = grid.model()->index(2, 2);
  EXPECT_EQ(grid.model()->data(cell, Qt::ToolTipRole).toString().toStdString(), formula);

  forms::testing::DragColumnBorder(*Form9->StringGrid1, 0, 100);
  const int widened = grid.columnWidth(0);
  EXPECT_GT(widened, 200);
  Apply("3", "4");
  Form9->Button7->click();
  EXPECT_EQ(grid.columnWidth(0), widened);
  EXPECT_TRUE(forms::testing::ShowsWhole(grid, 3, 0));
  Form9->Button5->click();  // "Отмена"
  OpenOnB();
  Apply("1", "2");
  EXPECT_EQ(grid.columnWidth(0), Form2->CellWidth);
  EXPECT_EQ(grid.columnWidth(1), Form2->CellWidth);
}

}  // namespace
