// The sequential transformations workbench as a user drives it: set up on
// the matrices page's translation, sized, typed, rows and columns inserted
// and deleted, recorded, defined into a parameter of the page, undone to
// the undo depth, and changed by the row and column operations for the
// four element types; what the matrix, the grid, the size fields, the undo
// button, the parameter's description and the boxes then show.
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
#include "mainwindow/tests/MatricesPageFixture.h"
#include "matrixtools/MatrixCells.h"
#include "matrixtools/OpList.h"
#include "matrixtools/Sequence.h"
#include "matrixtools/SequentialResult.h"
#include "settings/Properties.h"

namespace {

using Grid = std::vector<std::vector<std::string>>;

const char* kResizeCaption = "Ошибка при изменении размеров матрицы";
const char* kDefineCaption = "Ошибка при определении параметра";
const char* kRecordCaption = "Ошибка при записи текущей матрицы";
const char* kTransformCaption = "Ошибка при преобразовании матрицы";
const char* kTypeMismatch =
    "Тип определяемого параметра не соответствует типу матрицы. Измените тип параметра или данной "
    "матрицы (закройте и откройте заново окно)";
const char* kNoNumber = "Не указан номер строки (столбца)";

class WorkbenchTest : public MatricesPageTest {
 protected:
  void SetUp() override {
    MatricesPageTest::SetUp();
    NumberFromZero = 0;
    Form2->UndoDepth = 20;
    Form2->SimplifyMatrixElements = false;
  }
  void TearDown() override {
    TForm13::UndoMemoryLimit = std::size_t{1} << 30;
    Form13->hide();
    MatricesPageTest::TearDown();
  }

  // The set-up of the matrices page: the element type and its name, the
  // descriptions, the list of the type (as the translation left it) and
  // no matrix; then the window shown.
  static void Open(int type) {
    Form13->hide();
    Form13->ElementType = type;
    Form13->Label21->SetCaption(Form1->ComboBox1->Item(type));
    Form13->ParameterDescriptions = Form1->ListBox4;
    Form13->Edit1->SetText("0");
    Form13->Edit2->SetText("0");
    Form13->Open();
  }
  // Translates "A+B" under the type and opens the workbench.
  static void TranslateAndOpen(int type) {
    Translate("A+B", type);
    Open(type);
  }
  static void Apply(const std::string& rows, const std::string& cols) {
    Form13->Edit1->SetText(rows);
    Form13->Edit2->SetText(cols);
    Form13->Button6->click();
  }
  static void Type(int col, int row, const std::string& text) { Form13->StringGrid1->SetCell(col, row, text); }
  // A matrix of the typed rows, recorded.
  static void Fill(const Grid& rows) {
    Apply(std::to_string(rows.size()), std::to_string(rows[0].size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        Type(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
    Form13->Button11->click();
  }
  static Grid Cells() {
    const forms::StringGrid& g = *Form13->StringGrid1;
    Grid cells(static_cast<std::size_t>(g.RowCount()));
    for (int r = 0; r < g.RowCount(); ++r)
      for (int c = 0; c < g.ColCount(); ++c) cells[static_cast<std::size_t>(r)].push_back(g.Cell(c, r));
    return cells;
  }
  // The pop-up item on the cell, as a right-click and a choice do it.
  static void AtCell(int col, int row, QAction* item) {
    forms::StringGrid* grid = Form13->StringGrid1;
    emit grid->customContextMenuRequested(grid->visualRect(grid->model()->index(row, col)).center());
    Form13->PopupMenu1->hide();
    item->trigger();
  }
  static bool GridShown() { return Form13->StringGrid1->isVisibleTo(Form13); }
  static bool UndoEnabled() { return Form13->Button10->isEnabled(); }
  static void Undo() { Form13->Button10->click(); }
  static std::vector<std::string> Size() { return {Form13->Edit1->Text(), Form13->Edit2->Text()}; }
  // The operation fields and one of the three "Выполнить".
  static void Operate(forms::Button* button, bool rows, const std::string& number,
                      const std::string& second, const std::string& factor = "1") {
    Form13->RadioGroup1->SetItemIndex(rows ? 0 : 1);
    Form13->Edit3->SetText(number);
    Form13->Edit4->SetText(button == Form13->Button1 ? second : "");
    Form13->Edit13->SetText(button == Form13->Button9 ? second : "");
    (button == Form13->Button1 ? Form13->Edit5 : Form13->Edit11)->SetText(factor);
    button->click();
  }
};

// ==================================================================== size, undo

TEST_F(WorkbenchTest, ResizesKeepTypedTextsAndAreUndone) {
  TranslateAndOpen(0);
  EXPECT_FALSE(GridShown());
  EXPECT_FALSE(Form1->ComboBox1->isEnabled());
  Apply("2", "3");  // no matrix yet: made without an undo copy
  EXPECT_TRUE(GridShown());
  EXPECT_FALSE(UndoEnabled());
  EXPECT_EQ(Cells(), (Grid{{"0", "0", "0"}, {"0", "0", "0"}}));
  Type(2, 1, "2,5");
  Apply("3", "3");
  EXPECT_TRUE(UndoEnabled());
  EXPECT_EQ(Cells(), (Grid{{"0", "0", "0"}, {"0", "0", "2,5"}, {"0", "0", "0"}}));
  EXPECT_EQ(Form13->RealMatrix->table[1][2], 0);  // typed, not recorded
  Form13->Button11->click();                      // "Записать"
  EXPECT_EQ(Form13->RealMatrix->table[1][2], 2.5);
  Apply("3", "3");  // the same size: nothing
  Apply("1", "2");
  EXPECT_EQ(Cells(), (Grid{{"0", "0"}}));
  Apply("0", "2");
  EXPECT_FALSE(GridShown());
  EXPECT_TRUE(Boxes().empty());

  Undo();  // back to 1 x 2
  EXPECT_EQ(Size(), (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(GridShown());
  Undo();  // before the resize to 1 x 2: the recorded 3 x 3
  EXPECT_EQ(Cells(), (Grid{{"0", "0", "0"}, {"0", "0", "2,5"}, {"0", "0", "0"}}));
  Undo();  // before "Записать"
  EXPECT_EQ(Cells(), (Grid{{"0", "0", "0"}, {"0", "0", "0"}, {"0", "0", "0"}}));
  EXPECT_TRUE(UndoEnabled());
  Undo();  // before the first resize
  EXPECT_EQ(Size(), (std::vector<std::string>{"2", "3"}));
  EXPECT_FALSE(UndoEnabled());

  // Refused counts change nothing and push nothing; letters count as 0.
  Type(0, 0, "typed");
  Apply("-1", "2");
  Apply("2000", "501");
  EXPECT_EQ(Boxes(), (std::vector<Box>{
                         {kResizeCaption, "Число строк или столбцов не может быть отрицательным"},
                         {kResizeCaption, "Матрица не может содержать более 1000000 элементов"}}));
  EXPECT_EQ(Cells()[0][0], "typed");
  EXPECT_FALSE(UndoEnabled());
  Apply("два", "2");
  EXPECT_EQ(Form13->RealMatrix->rows, 0);
  EXPECT_FALSE(GridShown());
}

// The undo keeps UndoDepth copies, read at each push; a lowered depth
// does not shorten the stack.
TEST_F(WorkbenchTest, UndoKeepsTheDepthDroppingTheOldest) {
  TranslateAndOpen(1);
  Form2->UndoDepth = 3;
  Apply("1", "1");
  for (int rows = 2; rows <= 6; ++rows) Apply(std::to_string(rows), "1");
  EXPECT_EQ(Form13->IntegerUndo.count, 3);
  Form2->UndoDepth = 2;
  Apply("7", "1");
  EXPECT_EQ(Form13->IntegerUndo.count, 3);
  for (const char* rows : {"6", "5", "4"}) {
    Undo();
    EXPECT_EQ(Form13->Edit1->Text(), rows);
  }
  EXPECT_FALSE(UndoEnabled());
  Undo();  // nothing left: the matrix stays
  EXPECT_EQ(Form13->IntegerMatrix->rows, 4);
  EXPECT_TRUE(Boxes().empty());
}

// The copies of one stack hold at most UndoMemoryLimit: beyond it the
// oldest go, and the newest stays whatever its size.
TEST_F(WorkbenchTest, UndoCopiesStayWithinTheMemoryLimit) {
  TranslateAndOpen(0);
  Apply("100", "100");
  const std::size_t copy = MatrixBytes(*Form13->RealMatrix);
  TForm13::UndoMemoryLimit = copy * 5 / 2;
  for (int k = 0; k < 5; ++k) Form13->Button11->click();
  EXPECT_EQ(Form13->RealUndo.count, 2);
  TForm13::UndoMemoryLimit = copy / 2;
  Apply("100", "50");
  EXPECT_EQ(Form13->RealUndo.count, 1);
  Undo();
  EXPECT_EQ(Form13->RealMatrix->cols, 100);
  EXPECT_FALSE(UndoEnabled());
}

// An empty undo stack is reachable: the operation buttons enable the undo
// also without a matrix. The matrix made after is not thrown away.
TEST_F(WorkbenchTest, UndoWithNothingToGoBackToKeepsTheMatrix) {
  TranslateAndOpen(0);
  Operate(Form13->Button5, true, "1", "", "2");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(UndoEnabled());
  EXPECT_EQ(Form13->RealUndo.count, 0);
  Apply("2", "2");
  Undo();
  ASSERT_NE(Form13->RealMatrix, nullptr);
  EXPECT_EQ(Form13->RealMatrix->rows, 2);
  EXPECT_TRUE(GridShown());
  EXPECT_FALSE(UndoEnabled());
}

// ==================================================================== cells

TEST_F(WorkbenchTest, RowsAndColumnsAreEditedAtTheCurrentCellWithUndo) {
  TranslateAndOpen(1);
  Fill({{"1", "2"}, {"3", "4"}});
  Type(1, 1, "typed");
  AtCell(1, 0, Form13->N3);  // a column after column 1
  EXPECT_EQ(Cells(), (Grid{{"1", "2", "0"}, {"3", "typed", "0"}}));
  AtCell(1, 1, Form13->N1);  // in the last row: a row appended
  EXPECT_EQ(Cells(), (Grid{{"1", "2", "0"}, {"3", "typed", "0"}, {"0", "0", "0"}}));
  EXPECT_EQ(Size(), (std::vector<std::string>{"3", "3"}));
  AtCell(0, 0, Form13->N4);
  AtCell(0, 0, Form13->N2);
  EXPECT_EQ(Cells(), (Grid{{"typed", "0"}, {"0", "0"}}));
  EXPECT_EQ(Form13->IntegerMatrix->table[0][0], 4);  // the matrix moved with the grid
  EXPECT_EQ(Form13->IntegerUndo.count, 5);           // "Записать" and four edits
  Undo();
  Undo();
  EXPECT_EQ(Cells(), (Grid{{"1", "2", "0"}, {"3", "4", "0"}, {"0", "0", "0"}}));
  EXPECT_EQ(Size(), (std::vector<std::string>{"3", "3"}));

  // The current cell's numbers follow the numbering.
  for (bool fromZero : {false, true}) {
    NumberFromZero = fromZero ? 1 : 0;
    Form13->StringGrid1->SelectCell(2, 1);
    emit Form13->StringGrid1->Click();
    EXPECT_EQ(Form13->Label4->Caption(), fromZero ? "1" : "2");
    EXPECT_EQ(Form13->Label6->Caption(), fromZero ? "2" : "3");
  }
  EXPECT_TRUE(Boxes().empty());
}

// A grid larger or smaller than the matrix (a pasted table the matrix
// could not take): the pop-up edits act only inside the matrix, and the
// record reads a cell outside the grid as an empty text.
TEST_F(WorkbenchTest, GridAndMatrixOfDifferentShapes) {
  TranslateAndOpen(0);
  Fill({{"1", "2"}, {"3", "4"}});
  const int pushed = Form13->RealUndo.count;
  Form13->StringGrid1->SetRowCount(4, "9");
  AtCell(0, 3, Form13->N2);  // row 3 is no row of the matrix
  EXPECT_EQ(Form13->RealUndo.count, pushed);
  EXPECT_EQ(Form13->RealMatrix->rows, 2);
  AtCell(0, 3, Form13->N1);  // appended to the matrix, after row 3 in the grid
  EXPECT_EQ(Form13->RealMatrix->rows, 3);
  EXPECT_EQ(Form13->StringGrid1->RowCount(), 5);
  EXPECT_EQ(Cells()[4], (std::vector<std::string>{"0", "0"}));
  Form13->StringGrid1->SetColCount(1);
  Form13->Button11->click();
  EXPECT_EQ(Form13->RealMatrix->table[0][0], 1);
  EXPECT_EQ(Form13->RealMatrix->table[0][1], 0);
  EXPECT_EQ(Form13->RealMatrix->table[2][0], 9);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(WorkbenchTest, AFormulaThatDoesNotParseStopsTheRecordWhereItIs) {
  TranslateAndOpen(3);
  Fill({{"x", "y"}});
  Type(0, 0, "a*b");
  Type(1, 0, "x+");
  Form13->Button11->click();
  EXPECT_EQ(Boxes(), (std::vector<Box>{{kRecordCaption,
                                        "Отсутствует правый операнд у оператора или аргумент функции"}}));
  EXPECT_EQ(Shape(Form13->FunctionalMatrix->table[0][0]), "*(a,b)");
  EXPECT_EQ(Shape(Form13->FunctionalMatrix->table[0][1]), "y");
  Undo();  // the copy pushed before
  EXPECT_EQ(Shape(Form13->FunctionalMatrix->table[0][0]), "x");
}

// Enter on the grid opens the cell's editor and Enter there ends the
// edit: the window stays open with the typed text in the cell.
TEST_F(WorkbenchTest, EnterInTheGridEditsTheCell) {
  TranslateAndOpen(0);
  Apply("2", "2");
  Form13->StringGrid1->SelectCell(1, 0);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(Form13->StringGrid1, &enter);
  auto* editor = Form13->StringGrid1->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("7,5");
  QApplication::sendEvent(editor, &enter);
  QApplication::processEvents();
  EXPECT_TRUE(Form13->isVisible());
  EXPECT_EQ(Cells(), (Grid{{"0", "7,5"}, {"0", "0"}}));
  Form13->Button11->click();
  EXPECT_EQ(Form13->RealMatrix->table[0][1], 7.5);
}

// ==================================================================== define

TEST_F(WorkbenchTest, DefineStoresTheGridIntoTheChosenParameter) {
  struct Case {
    int type;
    Grid typed;
    std::string description;
  };
  const Case cases[] = {
      {0, {{"2,5", "1e3x"}}, "Матрица: 1 на 2 (Вещественная)"},
      {1, {{"2,5"}, {"-7"}}, "Матрица: 2 на 1 (Целочисленная)"},
      {2, {{"1+-2i"}}, "Матрица: 1 на 1 (Комплексная)"},
      {3, {{"a*(b/c)", ""}}, "Матрица: 1 на 2 (Функциональная)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TranslateAndOpen(c.type);
    EXPECT_EQ(Items(Form13->ListBox1), (Lines{"A", "B"}));
    Form13->Button14->click();  // no line chosen: nothing
    Apply(std::to_string(c.typed.size()), std::to_string(c.typed[0].size()));
    for (std::size_t r = 0; r < c.typed.size(); ++r)
      for (std::size_t col = 0; col < c.typed[r].size(); ++col)
        Type(static_cast<int>(col), static_cast<int>(r), c.typed[r][col]);
    Form13->ListBox1->SetItemIndex(1);
    Form13->Button14->click();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Descriptions(), (Lines{"Не определена", c.description}));
    EXPECT_TRUE(UndoEnabled());
    EXPECT_TRUE(Form13->isVisible());
  }
  const Matrix<Formula>& stored = *(*FunctionalParameters)[1].value.matrix;
  EXPECT_EQ(Shape(stored.table[0][0]), "*(a,/(b,c))");
  EXPECT_EQ(Shape(stored.table[0][1]), "0");

  // A double click on a name defines it too.
  Translate("A+B", 0);
  Open(0);
  Fill({{"1", "2"}});
  Form13->ListBox1->SetItemIndex(0);
  emit Form13->ListBox1->DoubleClick();
  EXPECT_EQ(Descriptions()[0], "Матрица: 1 на 2 (Вещественная)");
  EXPECT_EQ((*RealParameters)[0].value.matrix->table[0][1], 2);
}

TEST_F(WorkbenchTest, DefineUnderAnotherTranslatedTypeChangesNothing) {
  Translate("A+B", 1);
  Open(0);  // set up under "Вещественные" without translating again
  Fill({{"1"}});
  const int pushed = Form13->RealUndo.count;
  Form13->ListBox1->SetItemIndex(0);
  Form13->Button14->click();
  EXPECT_EQ(Boxes(), (std::vector<Box>{{kDefineCaption, kTypeMismatch}}));
  EXPECT_EQ(Form13->RealUndo.count, pushed);
  EXPECT_EQ(Descriptions()[0], "Не определена");
  EXPECT_TRUE((*IntegerParameters)[0].value.IsUndefined());
}

// The translation of an empty text changes only the translated type: the
// names of the earlier translation stay while its list is gone.
TEST_F(WorkbenchTest, DefineIntoAListThatDoesNotExistIsRefused) {
  Translate("A+B", 0);
  Form1->ComboBox1->SetItemIndex(1);
  Form1->Edit3->SetText("");
  Form1->Button8->click();
  EXPECT_EQ(Form13->TranslatedType, 1);
  EXPECT_EQ(Items(Form13->ListBox1), (Lines{"A", "B"}));
  Open(1);
  Form13->IntegerParameterList = IntegerParameters;  // none: nothing was chosen
  Apply("2", "2");
  Form13->ListBox1->SetItemIndex(1);
  Form13->Button14->click();
  EXPECT_EQ(Boxes(), (std::vector<Box>{{kDefineCaption, kTypeMismatch}}));
  EXPECT_EQ(Form13->IntegerUndo.count, 0);
  EXPECT_FALSE(UndoEnabled());
  EXPECT_EQ(Descriptions(), (Lines{"Не определена", "Не определена"}));
}

TEST_F(WorkbenchTest, DefineKeepsTheParameterWhenAFormulaDoesNotParse) {
  TranslateAndOpen(3);
  Fill({{"x"}});
  Form13->ListBox1->SetItemIndex(0);
  Form13->Button14->click();
  Type(0, 0, "(");
  Form13->Button14->click();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Shape((*FunctionalParameters)[0].value.matrix->table[0][0]), "x");
}

// The translations reach the workbench: the type, the names, the lists.
TEST_F(WorkbenchTest, TranslationsReachTheWorkbench) {
  Translate("C*B+C", 2);
  EXPECT_EQ(Form13->TranslatedType, 2);
  EXPECT_EQ(Items(Form13->ListBox1), (Lines{"C", "B"}));
  EXPECT_EQ(Form13->ComplexParameterList, ComplexParameters);
  Translate("x+", 2);  // a syntax error: the names go, the list stays
  EXPECT_TRUE(Form13->ListBox1->Items().empty());
  EXPECT_EQ(Form13->ComplexParameterList, ComplexParameters);
  Translate("D", 3);
  EXPECT_EQ(Form13->ComplexParameterList, nullptr);
  EXPECT_EQ(Form13->FunctionalParameterList, FunctionalParameters);
  EXPECT_EQ(Items(Form13->ListBox1), (Lines{"D"}));
}

// ==================================================================== show, hide

TEST_F(WorkbenchTest, HidingThrowsTheMatrixAndTheHistoryAway) {
  TranslateAndOpen(2);
  Fill({{"1+-2i"}});
  EXPECT_EQ(Cells(), (Grid{{"1+-2i"}}));
  Form14->show();
  Form15->show();
  Form13->showMinimized();  // a minimise is no hide
  EXPECT_NE(Form13->ComplexMatrix, nullptr);
  Form13->showNormal();
  Form13->Button15->click();  // "Закрыть"
  EXPECT_FALSE(Form13->isVisible());
  EXPECT_EQ(Form13->ComplexMatrix, nullptr);
  EXPECT_EQ(Form13->ComplexUndo.count, 0);
  EXPECT_FALSE(UndoEnabled());
  EXPECT_FALSE(Form14->isVisible());
  EXPECT_FALSE(Form15->isVisible());
  EXPECT_TRUE(Form1->ComboBox1->isEnabled());
  Form13->Open();
  EXPECT_FALSE(GridShown());
  EXPECT_FALSE(UndoEnabled());
  EXPECT_EQ(Form13->StringGrid1->RowCount(), 0);
}

// ==================================================================== row and column operations

// Rows [[1, 2], [3, 4], [5, 6]] of each type, one operation each; numbers
// typed count from 1, or from 0.
TEST_F(WorkbenchTest, RowAndColumnOperationsForEveryType) {
  struct Op {
    const char* name;
    int button;  // 0 add, 1 multiply, 2 swap
    bool rows;
    bool fromZero;
    const char* number;
    const char* second;
    const char* factor;
    std::vector<std::vector<int>> expected;
  };
  const Op ops[] = {
      {"add row 2 * 2 to row 1", 0, true, false, "1", "2", "2", {{7, 10}, {3, 4}, {5, 6}}},
      {"the same fields from 0", 0, true, true, "1", "2", "2", {{1, 2}, {13, 16}, {5, 6}}},
      {"add a column to itself", 0, false, false, "2", "2", "1", {{1, 4}, {3, 8}, {5, 12}}},
      {"multiply row 3", 1, true, false, "3", "", "-1", {{1, 2}, {3, 4}, {-5, -6}}},
      {"multiply column 0 from 0", 1, false, true, "0", "", "3", {{3, 2}, {9, 4}, {15, 6}}},
      {"swap rows 1 and 3", 2, true, false, "1", "3", "", {{5, 6}, {3, 4}, {1, 2}}},
      {"swap columns 0 and 1 from 0", 2, false, true, "0", "1", "", {{2, 1}, {4, 3}, {6, 5}}},
  };
  for (int type = 0; type < 4; ++type) {
    TranslateAndOpen(type);
    for (const Op& op : ops) {
      SCOPED_TRACE(std::to_string(type) + ": " + op.name);
      NumberFromZero = op.fromZero ? 1 : 0;
      Fill({{"1", "2"}, {"3", "4"}, {"5", "6"}});
      forms::Button* buttons[] = {Form13->Button1, Form13->Button5, Form13->Button9};
      Operate(buttons[op.button], op.rows, op.number, op.second, op.factor);
      EXPECT_TRUE(Boxes().empty());
      // The matrix and the grid refilled from it.
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) {
          const int v = op.expected[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
          switch (type) {
            case 0:
              EXPECT_EQ(Form13->RealMatrix->table[r][c], v);
              EXPECT_EQ(Cells()[r][c], std::to_string(v));
              break;
            case 1:
              EXPECT_EQ(Form13->IntegerMatrix->table[r][c], v);
              EXPECT_EQ(Cells()[r][c], std::to_string(v));
              break;
            case 2:
              EXPECT_EQ(Form13->ComplexMatrix->table[r][c], std::complex<double>(v, 0));
              EXPECT_EQ(Cells()[r][c], std::to_string(v) + "+0i");
              break;
            default: {
              Formula cell;
              ReadCell(Cells()[r][c], cell);
              EXPECT_TRUE(TreesEqual(cell.root, Form13->FunctionalMatrix->table[r][c].root));
              break;
            }
          }
        }
      EXPECT_TRUE(UndoEnabled());
    }
  }
  // Formula cells are trees, nothing evaluated: the first case's row 1.
  NumberFromZero = 0;
  Fill({{"1", "2"}, {"3", "4"}});
  Operate(Form13->Button1, true, "1", "2", "k");
  EXPECT_EQ(Shape(Form13->FunctionalMatrix->table[0][0]), "+(1,*(3,k))");
  EXPECT_EQ(Shape(Form13->FunctionalMatrix->table[0][1]), "+(2,*(4,k))");
  Operate(Form13->Button5, false, "2", "", "k");
  EXPECT_EQ(Shape(Form13->FunctionalMatrix->table[1][1]), "*(4,k)");
}

TEST_F(WorkbenchTest, FactorsByTheElementType) {
  TranslateAndOpen(1);
  Fill({{"3", "-4"}});
  Operate(Form13->Button5, true, "1", "", "2,7");  // integer: 2
  EXPECT_EQ(Cells(), (Grid{{"6", "-8"}}));
  Operate(Form13->Button1, true, "1", "1", "");  // empty: zero times the row
  EXPECT_EQ(Cells(), (Grid{{"6", "-8"}}));
  Operate(Form13->Button5, true, "1", "", "2147483647");  // wrapping
  EXPECT_EQ(Form13->IntegerMatrix->table[0][0], -6);

  TranslateAndOpen(0);
  Fill({{"1", "2"}});
  Operate(Form13->Button5, false, "2", "", "0,5");
  EXPECT_EQ(Cells(), (Grid{{"1", "1"}}));

  TranslateAndOpen(2);
  Fill({{"1+2i", "3"}});
  Operate(Form13->Button5, true, "1", "", "0+1i");
  EXPECT_EQ(Cells(), (Grid{{"-2+1i", "0+3i"}}));
  Operate(Form13->Button1, false, "1", "2", "1+1i");  // -2+i + 3i(1+i) = -5+4i
  EXPECT_EQ(Cells(), (Grid{{"-5+4i", "0+3i"}}));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(WorkbenchTest, RefusedOperations) {
  TranslateAndOpen(0);
  Fill({{"1", "2"}, {"3", "4"}});
  Operate(Form13->Button5, true, "1", "", "2");
  ASSERT_TRUE(UndoEnabled());
  const int pushed = Form13->RealUndo.count;
  struct Case {
    forms::Button* button;
    bool rows;
    const char* number;
    const char* second;
    const char* message;
  };
  const Case cases[] = {
      {Form13->Button1, true, "", "1", kNoNumber},
      {Form13->Button5, true, "", "", kNoNumber},
      {Form13->Button9, false, "", "1", kNoNumber},
      {Form13->Button1, true, "1", "", kNoNumber},
      {Form13->Button9, true, "1", "", kNoNumber},
      {Form13->Button1, true, "0", "1", "Целевой строки с указанным номером не существует"},
      {Form13->Button1, true, "1", "3", "Исходной строки с указанным номером не существует"},
      {Form13->Button1, false, "3", "1", "Целевого столбца с указанным номером не существует"},
      {Form13->Button1, false, "1", "x", "Исходного столбца с указанным номером не существует"},
      {Form13->Button5, true, "3", "", "Целевой строки с указанным номером не существует"},
      {Form13->Button5, false, "-2147483648", "", "Целевого столбца с указанным номером не существует"},
      {Form13->Button9, true, "1", "5", "Недопустимый номер строки"},
      {Form13->Button9, false, "0", "1", "Недопустимый номер столбца"},
  };
  int copies = pushed;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Operate(c.button, c.rows, c.number, c.second);
    EXPECT_EQ(Boxes(), (std::vector<Box>{{kTransformCaption, c.message}}));
    // A range refusal comes after the undo copy; a missing number before.
    if (std::string(c.message) != kNoNumber) ++copies;
    EXPECT_EQ(Form13->RealUndo.count, copies);
  }
  EXPECT_EQ(Cells(), (Grid{{"2", "4"}, {"3", "4"}}));
  Undo();  // the copy of the last refusal: the same matrix
  EXPECT_EQ(Cells(), (Grid{{"2", "4"}, {"3", "4"}}));

  // A refused operation does not enable the undo.
  TranslateAndOpen(0);
  Fill({{"1"}});
  Undo();
  ASSERT_FALSE(UndoEnabled());
  Operate(Form13->Button5, true, "2", "");
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_FALSE(UndoEnabled());
  EXPECT_EQ(Form13->RealUndo.count, 1);
}

TEST_F(WorkbenchTest, FormulaFactorsAndTheSimplification) {
  TranslateAndOpen(3);
  Fill({{"a", "b"}, {"c", "d"}});
  // A factor that does not parse: refused before the undo copy.
  Operate(Form13->Button5, true, "1", "", "k+");
  EXPECT_EQ(Boxes(), (std::vector<Box>{{kTransformCaption,
                                        "Отсутствует правый операнд у оператора или аргумент функции"}}));
  EXPECT_EQ(Form13->FunctionalUndo.count, 1);
  // An empty factor adds a term times 0.
  Operate(Form13->Button1, true, "1", "2", "");
  EXPECT_EQ(Shape(Form13->FunctionalMatrix->table[0][0]), "+(a,*(c,0))");
  // Every cell has its own copy of the factor.
  Operate(Form13->Button5, false, "1", "", "k*2");
  const Operand* top = Form13->FunctionalMatrix->table[0][0].root->right;
  const Operand* bottom = Form13->FunctionalMatrix->table[1][0].root->right;
  EXPECT_EQ(Shape(Form13->FunctionalMatrix->table[1][0]), "*(c,*(k,2))");
  EXPECT_NE(top, bottom);

  // With simplification: the grid shows the cells as the operation made
  // them, the matrix holds them simplified.
  Form2->SimplifyMatrixElements = true;
  Form2->SimpleSimplification = true;
  Fill({{"a", "b"}, {"c", "d"}});
  Operate(Form13->Button1, false, "2", "1", "0");
  EXPECT_EQ(Shape(Form13->FunctionalMatrix->table[0][1]), "b");
  Formula shown;
  ReadCell(Cells()[0][1], shown);
  EXPECT_EQ(Shape(shown), "+(b,*(a,0))");
  EXPECT_TRUE(Boxes().empty());
}

// A computing fault of the simplification (1/0 folded under the program's
// initial floating-point settings) is reported as a computing error; the
// operation itself was applied.
TEST_F(WorkbenchTest, AFaultOfTheSimplificationIsAComputingError) {
  TranslateAndOpen(3);
  Fill({{"a"}});
  Form2->SimplifyMatrixElements = true;
  Operate(Form13->Button5, true, "1", "", "1/0");
  EXPECT_EQ(Boxes(), (std::vector<Box>{{kTransformCaption, "Ошибка вычислений"}}));
  EXPECT_EQ(Shape(Form13->FunctionalMatrix->table[0][0]), "*(a,/(1,0))");
}

// A formula matrix holds at most 4000000 nodes: a multiplication that
// would pass it is refused, after the undo copy, changing nothing.
TEST_F(WorkbenchTest, FormulaMatricesStayWithinTheNodeLimit) {
  TranslateAndOpen(3);
  Apply("1", "2000");
  std::string factor = "x";
  for (int k = 0; k < 999; ++k) factor += "+x";  // 1999 nodes
  Operate(Form13->Button5, true, "1", "", factor);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{kTransformCaption,
                                        "Размер матрицы слишком велик для символьных вычислений"}}));
  EXPECT_EQ(FormulaNodes(*Form13->FunctionalMatrix), 2000u);
  EXPECT_EQ(Form13->FunctionalUndo.count, 1);
}

}  // namespace
