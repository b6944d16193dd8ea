// The linear-systems window as a user drives it: opened from the matrices
// page (with and without a chosen parameter, with a matrix that is not
// square), sized, typed, rows and columns inserted and deleted, recorded,
// solved by Cramer's rule for the four element types, loaded from user
// matrix files, and its tables copied and pasted through the table
// clipboard in the window "Выбор таблицы"; what the grids, Edit1, the
// matrix, the results and the boxes then show. Also the workbench's and
// the comparisons' set-up from the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

#include "engine/Globals.h"
#include "engine/Text.h"
#include "forms/Testing.h"
#include "mainwindow/tests/MatricesPageFixture.h"
#include "matrixtools/Compare.h"
#include "matrixtools/CopyChange.h"
#include "matrixtools/Equations.h"
#include "matrixtools/Sequence.h"
#include "settings/Properties.h"

namespace {

using Grid = std::vector<std::vector<std::string>>;

constexpr const char* kSetUpCaption = "Ошибка при инициализации системы последовательных вычислений";
constexpr const char* kSolveCaption = "Ошибка при вычислении";
constexpr const char* kResizeCaption = "Ошибка при изменении размеров матрицы";
constexpr const char* kLoadCaption = "Ошибка при загрузке матрицы";
constexpr const char* kBufferCaption = "Ошибка при работе с буфером";
constexpr const char* kNoSolution = "Система не имеет решений или имеет их бесконечное число";
constexpr const char* kBadPaste = "Недопустимая вставка";
constexpr const char* kBadFormat = "Файл имеет неправильный формат";

class LinearSystemsTest : public MatricesPageTest {
 protected:
  void SetUp() override {
    MatricesPageTest::SetUp();
    Form2->SimplifyMatrixElements = false;
    Form2->TableClipboard.Clear();
    savedTolerance = ComparisonTolerance;
  }
  void TearDown() override {
    ComparisonTolerance = savedTolerance;
    Form18->hide();
    Form13->hide();
    MatricesPageTest::TearDown();
  }

  // Translates "A+B" under the type, gives the real B the matrix (when one
  // is given), chooses the row (-1: none) and opens the window from the
  // page.
  static void OpenWith(int type, const Matrix<double>* b, int row = 1) {
    Translate("A+B", type);
    if (b) (*RealParameters)[1].value.SetMatrix(new Matrix<double>(*b));
    Form1->ListBox3->SetItemIndex(row);
    Form1->Button15->click();
  }
  static void OpenEmpty(int type) { OpenWith(type, nullptr, -1); }

  static void Apply(const std::string& n) {
    Form18->Edit1->SetText(n);
    Form18->Button6->click();
  }
  static void Type(const Grid& coefficients, const std::vector<std::string>& values) {
    for (std::size_t r = 0; r < coefficients.size(); ++r)
      for (std::size_t c = 0; c < coefficients[r].size(); ++c)
        Form18->StringGrid1->SetCell(static_cast<int>(c), static_cast<int>(r), coefficients[r][c]);
    for (std::size_t r = 0; r < values.size(); ++r)
      Form18->StringGrid2->SetCell(0, static_cast<int>(r), values[r]);
  }
  // A system of the typed coefficients (recorded) and values, solved.
  static void Solve(const Grid& coefficients, const std::vector<std::string>& values) {
    Apply(std::to_string(coefficients.size()));
    Type(coefficients, values);
    Form18->Button3->click();
    Form18->Button1->click();
  }
  static Grid Cells(const forms::StringGrid* g) {
    Grid cells(static_cast<std::size_t>(g->RowCount()));
    for (int r = 0; r < g->RowCount(); ++r)
      for (int c = 0; c < g->ColCount(); ++c) cells[static_cast<std::size_t>(r)].push_back(g->Cell(c, r));
    return cells;
  }
  static Grid Coefficients() { return Cells(Form18->StringGrid1); }
  static std::vector<std::string> Column(const forms::StringGrid* g) {
    std::vector<std::string> column;
    for (int r = 0; r < g->RowCount(); ++r) column.push_back(g->Cell(0, r));
    return column;
  }
  static std::vector<std::string> Values() { return Column(Form18->StringGrid2); }
  static std::vector<std::string> Results() { return Column(Form18->StringGrid3); }
  static bool Shown(const forms::StringGrid* g) { return g->isVisibleTo(Form18); }
  // The real coefficient matrix's rows.
  static std::vector<std::vector<double>> Real() {
    std::vector<std::vector<double>> rows;
    const Matrix<double>* m = Form18->RealMatrix;
    if (!m) return rows;
    for (int i = 0; i < m->rows; ++i) rows.emplace_back(m->table[i], m->table[i] + m->cols);
    return rows;
  }
  void Load(const std::string& name) {
    dialogs->files.push_back(File(name));
    Form18->Button2->click();
  }
  // "OK" of the table window in the mode of the speed button, for table k.
  static void Exchange(bool copy, int k) {
    (copy ? Form18->SpeedButton2 : Form18->SpeedButton1)->click();
    Form30->RadioGroup1->SetItemIndex(k);
    Form30->Button1->click();
  }
  static void Hold(const Grid& cells) {
    MatrixClipBrd& clipboard = Form2->TableClipboard;
    clipboard.cells = cells;
    clipboard.rows = static_cast<int>(cells.size());
    clipboard.cols = cells.empty() ? 0 : static_cast<int>(cells[0].size());
  }

  double savedTolerance = 0;
};

// ==================================================================== the grids

// The solution, the values and the coefficients show whole, each column as
// wide as its texts need from the settings' cell width on.
TEST_F(LinearSystemsTest, TheGridsShowTheirValuesWhole) {
  OpenEmpty(0);
  Solve({{"3", "0,000123456789012345"}, {"0", "7"}}, {"1", "-1,23456789012345E-100"});
  EXPECT_EQ(Results(), (std::vector<std::string>{"0,333333333333333", "-1,76366841446207E-101"}));
  for (const forms::StringGrid* grid : {Form18->StringGrid1, Form18->StringGrid2, Form18->StringGrid3})
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < grid->ColCount(); ++col)
        EXPECT_TRUE(forms::testing::ShowsWhole(*grid, col, row)) << grid->Cell(col, row);
  EXPECT_EQ(Form18->StringGrid1->columnWidth(0), Form2->CellWidth);
}

// ==================================================================== the set-up from the page

TEST_F(LinearSystemsTest, ThePageOpensTheWindowWithACopyOfASquareParameterOnly) {
  OpenEmpty(1);
  ASSERT_TRUE(Form18->isVisible());
  EXPECT_EQ(Form18->ElementType, 1);
  EXPECT_EQ(Form18->Label6->Caption(), "Целочисленные");
  EXPECT_EQ(Form18->Edit1->Text(), "0");
  EXPECT_EQ(Form18->IntegerMatrix, nullptr);
  EXPECT_FALSE(Shown(Form18->StringGrid1));
  EXPECT_FALSE(Form1->ComboBox1->isEnabled());
  Form18->hide();
  EXPECT_TRUE(Form1->ComboBox1->isEnabled());

  const Matrix<double> square(3, 3, 1.5);
  OpenWith(0, &square);
  ASSERT_NE(Form18->RealMatrix, nullptr);
  EXPECT_NE(Form18->RealMatrix, (*RealParameters)[1].value.matrix);  // its own copy
  EXPECT_EQ(Form18->Edit1->Text(), "3");
  EXPECT_EQ(Coefficients(), Grid(3, std::vector<std::string>(3, "1,5")));
  EXPECT_EQ(Values().size(), 3u);
  EXPECT_TRUE(Shown(Form18->StringGrid1));
  EXPECT_TRUE(Shown(Form18->StringGrid2));

  Form18->hide();
  const Matrix<double> wide(2, 3, 1.0);
  OpenWith(0, &wide);
  EXPECT_TRUE(Form18->isVisible());
  EXPECT_EQ(Form18->RealMatrix, nullptr);
  EXPECT_EQ(Form18->Edit1->Text(), "0");
  EXPECT_TRUE(Boxes().empty());

  // The menu item runs the same command.
  Form18->hide();
  Form1->N93->trigger();
  EXPECT_TRUE(Form18->isVisible());
}

TEST_F(LinearSystemsTest, AChosenParameterWithoutTheListOfTheTypeIsRefused) {
  Translate("A+B", 0);
  Form1->ComboBox1->SetItemIndex(2);
  Form1->ListBox3->SetItemIndex(0);
  Form1->Button15->click();
  EXPECT_EQ(Boxes(), (std::vector<Box>{{kSetUpCaption, "Параметр отсутствует в списке. Перетранслируйте выражение"}}));
  EXPECT_FALSE(Form18->isVisible());
  EXPECT_EQ(Form18->ElementType, 2);  // written before the failure
}

// A set-up of the shown window does what a hide and a show do: the old
// copy goes and the grid shows the new matrix.
TEST_F(LinearSystemsTest, ASetUpOfTheShownWindowRebuildsItsGrid) {
  const Matrix<double> two(2, 2, 7.0);
  OpenWith(0, &two);
  Form18->StringGrid1->SetCell(0, 0, "typed");
  Form18->SpeedButton2->click();
  ASSERT_TRUE(Form30->isVisible());
  Matrix<double> three(3, 3, 0.0);
  three.table[2][2] = 9;
  (*RealParameters)[1].value.SetMatrix(new Matrix<double>(three));
  Form1->Button15->click();
  EXPECT_TRUE(Form18->isVisible());
  EXPECT_EQ(Form18->Edit1->Text(), "3");
  EXPECT_EQ(Coefficients(), (Grid{{"0", "0", "0"}, {"0", "0", "0"}, {"0", "0", "9"}}));
  EXPECT_EQ(Real()[2][2], 9);
  EXPECT_FALSE(Form1->ComboBox1->isEnabled());
}

TEST_F(LinearSystemsTest, ThePageSetsUpTheWorkbench) {
  Translate("A+B", 2);
  Form1->ListBox3->SetItemIndex(-1);
  Form1->Button12->click();
  ASSERT_TRUE(Form13->isVisible());
  EXPECT_EQ(Form13->ElementType, 2);
  EXPECT_EQ(Form13->Label21->Caption(), "Комплексные");
  EXPECT_EQ(Form13->ParameterDescriptions, Form1->ListBox4);
  EXPECT_EQ(Form13->ComplexParameterList, ComplexParameters);
  EXPECT_EQ(Form13->ComplexMatrix, nullptr);
  EXPECT_EQ(Form13->Edit1->Text(), "0");
  EXPECT_EQ(Form13->Edit2->Text(), "0");
  Form13->hide();

  // A matrix of any shape is copied.
  Translate("A+B", 0);
  (*RealParameters)[1].value.SetMatrix(new Matrix<double>(2, 3, 4.0));
  Form1->ListBox3->SetItemIndex(1);
  Form1->N92->trigger();
  ASSERT_NE(Form13->RealMatrix, nullptr);
  EXPECT_NE(Form13->RealMatrix, (*RealParameters)[1].value.matrix);
  EXPECT_EQ(Form13->RealMatrix->table[1][2], 4.0);
  EXPECT_EQ(Form13->Edit1->Text(), "2");
  EXPECT_EQ(Form13->Edit2->Text(), "3");
  EXPECT_EQ(Form13->StringGrid1->RowCount(), 2);

  // Set up again while shown, after a change that can be undone: the old
  // matrix and its undo history go, the grid shows the new matrix.
  Form13->Edit1->SetText("4");
  Form13->Button6->click();
  ASSERT_TRUE(Form13->Button10->isEnabled());
  (*RealParameters)[1].value.SetMatrix(new Matrix<double>(1, 1, 5.0));
  Form1->Button12->click();
  EXPECT_EQ(Form13->StringGrid1->RowCount(), 1);
  EXPECT_EQ(Form13->StringGrid1->Cell(0, 0), "5");
  EXPECT_FALSE(Form13->Button10->isEnabled());
  EXPECT_TRUE(Form13->RealUndo.Empty());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(LinearSystemsTest, TheWorkbenchNamesTheMissingListOfTheType) {
  const char* messages[] = {
      "Параметр отсутствует в списке вещественных параметров. Перетранслируйте выражение или измените тип элементов",
      "Параметр отсутствует в списке целочисленных параметров. Перетранслируйте выражение или измените тип элементов",
      "Параметр отсутствует в списке комплексных параметров. Перетранслируйте выражение или измените тип элементов",
      "Параметр отсутствует в списке функциональных параметров. Перетранслируйте выражение или измените тип элементов",
  };
  for (int type = 0; type < 4; ++type) {
    Translate("A+B", (type + 1) % 4);
    Form1->ComboBox1->SetItemIndex(type);
    Form1->ListBox3->SetItemIndex(0);
    Form1->Button12->click();
    EXPECT_EQ(Boxes(), (std::vector<Box>{{kSetUpCaption, messages[type]}})) << type;
    EXPECT_FALSE(Form13->isVisible());
    EXPECT_EQ(Form13->ElementType, type);
  }
}

TEST_F(LinearSystemsTest, TheComparisonsOnlyOpen) {
  Form1->Button13->click();
  EXPECT_TRUE(Form17->isVisible());
  Form17->hide();
  Form1->N91->trigger();
  EXPECT_TRUE(Form17->isVisible());
  Form17->hide();
}

// ==================================================================== size and shape

TEST_F(LinearSystemsTest, ApplyMakesResizesAndRefusesANegativeSize) {
  OpenEmpty(3);
  Apply("2");
  ASSERT_NE(Form18->FunctionalMatrix, nullptr);
  EXPECT_EQ(FormulaToString(Form18->FunctionalMatrix->table[1][1]), "0");
  EXPECT_EQ(Coefficients(), (Grid{{"0", "0"}, {"0", "0"}}));
  Form18->hide();

  OpenEmpty(0);
  Apply("2");
  Type({{"1", "2"}, {"3", "4"}}, {"5", "6"});
  Apply("3");
  EXPECT_EQ(Coefficients(), (Grid{{"1", "2", "0"}, {"3", "4", "0"}, {"0", "0", "0"}}));
  EXPECT_EQ(Values(), (std::vector<std::string>{"5", "6", "0"}));
  EXPECT_EQ(Real(), std::vector<std::vector<double>>(3, std::vector<double>(3, 0.0)));

  Apply("-1");
  EXPECT_EQ(Boxes(), (std::vector<Box>{{kResizeCaption, "Число строк или столбцов не может быть отрицательным"}}));
  EXPECT_EQ(Real().size(), 3u);
  Apply("abc");
  EXPECT_TRUE(Real().empty());
  ASSERT_NE(Form18->RealMatrix, nullptr);
  EXPECT_FALSE(Shown(Form18->StringGrid1));
  EXPECT_FALSE(Shown(Form18->StringGrid2));
}

TEST_F(LinearSystemsTest, ThePopUpCommandsEditAtTheCursor) {
  OpenEmpty(0);
  Apply("2");
  Type({{"1", "2"}, {"3", "4"}}, {});
  Form18->Button3->click();
  Form18->StringGrid1->SelectCell(0, 0);
  Form18->N1->trigger();  // "Добавить строку"
  EXPECT_EQ(Form18->Edit1->Text(), "3");
  EXPECT_EQ(Coefficients(), (Grid{{"1", "2"}, {"0", "0"}, {"3", "4"}}));
  EXPECT_EQ(Real(), (std::vector<std::vector<double>>{{1, 2}, {0, 0}, {3, 4}}));

  // Not square: "Вычислить" fails with the determinant's sentence.
  Form18->Button1->click();
  EXPECT_EQ(Boxes(), (std::vector<Box>{{kSolveCaption,
                                        "Число столбцов матрицы не совпадает с числом строк. "
                                        "Вычисление определителя невозможно"}}));
  EXPECT_FALSE(Shown(Form18->StringGrid3));

  Form18->StringGrid1->SelectCell(1, 2);
  Form18->N3->trigger();  // "Добавить столбец" after the last
  EXPECT_EQ(Coefficients(), (Grid{{"1", "2", "0"}, {"0", "0", "0"}, {"3", "4", "0"}}));
  Form18->StringGrid1->SelectCell(0, 1);
  Form18->N2->trigger();  // "Удалить строку"
  Form18->N4->trigger();  // "Удалить столбец"
  EXPECT_EQ(Form18->Edit1->Text(), "2");
  EXPECT_EQ(Coefficients(), (Grid{{"2", "0"}, {"4", "0"}}));
  EXPECT_EQ(Real(), (std::vector<std::vector<double>>{{2, 0}, {4, 0}}));
  EXPECT_TRUE(Boxes().empty());
}

// A column inserted after a cursor beyond the matrix's columns goes at its
// end; a delete outside the matrix does nothing; "Записать" reads a cell
// the grid lacks as an empty text.
TEST_F(LinearSystemsTest, EditsOutsideTheMatrixAreClampedOrIgnored) {
  OpenEmpty(0);
  Apply("2");
  Form18->StringGrid1->SelectCell(1, 1);
  Form18->N1->trigger();
  Form18->N1->trigger();  // 4 x 2
  Apply("2");             // rows 2, columns 0: the grid keeps 2 x 2
  EXPECT_EQ(Form18->RealMatrix->cols, 0);
  Form18->StringGrid1->SelectCell(1, 1);
  Form18->N4->trigger();  // no column 1: nothing
  EXPECT_EQ(Form18->RealMatrix->cols, 0);
  Form18->N3->trigger();  // after column 1, clamped to the end
  EXPECT_EQ(Form18->RealMatrix->cols, 1);
  Form18->StringGrid1->SetCell(0, 1, "8");
  Form18->Button3->click();
  EXPECT_EQ(Real(), (std::vector<std::vector<double>>{{0}, {8}}));
  EXPECT_TRUE(Boxes().empty());
}

// ==================================================================== solving

// Enter in the size field runs "Вычислить", the window's default button.
TEST_F(LinearSystemsTest, EnterInTheSizeSolves) {
  OpenEmpty(0);
  Apply("2");
  Type({{"2", "1"}, {"1", "3"}}, {"5", "10"});
  Form18->Button3->click();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(Form18->Edit1, &enter);
  EXPECT_EQ(Results(), (std::vector<std::string>{"1", "3"}));
}

TEST_F(LinearSystemsTest, ARealSystemIsSolvedFromTheRecordedCoefficients) {
  OpenEmpty(0);
  Solve({{"2", "1"}, {"1", "3"}}, {"5", "10"});
  EXPECT_TRUE(Shown(Form18->StringGrid3));
  EXPECT_EQ(Results(), (std::vector<std::string>{"1", "3"}));
  // The coefficients are never changed by the solve.
  EXPECT_EQ(Real(), (std::vector<std::vector<double>>{{2, 1}, {1, 3}}));

  // Typed and not recorded: the recorded ones are solved. A value "1,5"
  // reads 1.5, an empty one 0.
  Type({{"4", "0"}, {"0", "4"}}, {"1,5", ""});
  Form18->Button1->click();
  EXPECT_EQ(Results(), (std::vector<std::string>{"0,9", "-0,3"}));

  Type({{"1", "2"}, {"2", "4"}}, {});
  Form18->Button3->click();
  Form18->Button1->click();
  EXPECT_EQ(Boxes(), (std::vector<Box>{{kSolveCaption, kNoSolution}}));
  EXPECT_FALSE(Shown(Form18->StringGrid3));
}

TEST_F(LinearSystemsTest, TheOtherElementTypes) {
  struct Case {
    int type;
    Grid coefficients;
    std::vector<std::string> values;
    std::vector<std::string> results;
  };
  const Case cases[] = {
      {1, {{"2"}}, {"3"}, {"1"}},                       // integer quotients truncate
      {1, {{"-2", "0"}, {"0", "1"}}, {"7", "-4"}, {"-3", "-4"}},
      {2, {{"0+1i"}}, {"1"}, {"0+-1i"}},                // the modulus of i is 1
      {2, {{"2"}}, {"1+1i"}, {"0,5+0,5i"}},
      {3, {{"a"}}, {"b"}, {"b/a"}},
  };
  for (const Case& c : cases) {
    OpenEmpty(c.type);
    Solve(c.coefficients, c.values);
    EXPECT_EQ(Results(), c.results) << c.type;
    EXPECT_TRUE(Boxes().empty());
    Form18->hide();
  }
}

TEST_F(LinearSystemsTest, FormulaQuotientsAreSimplifiedWhenTheSettingsSaySo) {
  OpenEmpty(3);
  Form2->SimplifyMatrixElements = true;
  Solve({{"2", "0"}, {"0", "4"}}, {"2", "8"});
  EXPECT_EQ(Results(), (std::vector<std::string>{"1", "2"}));
  // A value that does not parse stops the solve under the command's caption.
  Form18->StringGrid2->SetCell(0, 1, "(");
  Form18->Button1->click();
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, kSolveCaption);
  EXPECT_FALSE(Shown(Form18->StringGrid3));
}

// A determinant of 0 never passes, whatever the tolerance; a fault of the
// integer quotient shows under its own caption, and the coefficients stay
// as they were.
TEST_F(LinearSystemsTest, IntegerZeroDeterminantsAndFaults) {
  ComparisonTolerance = -0.001;
  OpenEmpty(1);
  Solve({{"2", "4"}, {"1", "2"}}, {"1", "1"});
  EXPECT_EQ(Boxes(), (std::vector<Box>{{kSolveCaption, kNoSolution}}));
  ComparisonTolerance = 0;
  Form18->Button1->click();
  EXPECT_EQ(Boxes(), (std::vector<Box>{{kSolveCaption, kNoSolution}}));

  Solve({{"-1", "0"}, {"0", "1"}}, {"-2147483648", "0"});
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"Ошибка при вычислениях", "Ошибка при вычислениях"}}));
  EXPECT_FALSE(Shown(Form18->StringGrid3));
  ASSERT_NE(Form18->IntegerMatrix, nullptr);
  EXPECT_EQ(Form18->IntegerMatrix->table[0][0], -1);
  EXPECT_EQ(Form18->IntegerMatrix->table[1][1], 1);
  EXPECT_EQ(Form18->IntegerMatrix->table[0][1], 0);
  Form18->hide();

  // So does a real determinant of exactly 0 under a tolerance of 0.
  OpenEmpty(0);
  Solve({{"1", "2"}, {"2", "4"}}, {"1", "1"});
  EXPECT_EQ(Boxes(), (std::vector<Box>{{kSolveCaption, kNoSolution}}));
}

// The Fibonacci matrix [[F51, F50], [F50, F49]] has determinant 1, which
// its products lose: the system with b = (1, 0) is solved exactly, x =
// (F49, -F50).
TEST_F(LinearSystemsTest, AWholeSystemWhoseProductsCancelIsSolvedExactly) {
  OpenEmpty(0);
  Solve({{"20365011074", "12586269025"}, {"12586269025", "7778742049"}}, {"1", "0"});
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Results(), (std::vector<std::string>{"7778742049", "-12586269025"}));
}

// The texts of a matrix's cells, each the shortest that reads back as it.
Grid CellTexts(int n, const std::function<double(int, int)>& cell) {
  Grid g(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      char text[32];
      std::snprintf(text, sizeof text, "%.17g", cell(i, j));
      g[static_cast<std::size_t>(i)].push_back(text);
    }
  return g;
}

// P L U Q of order 25 with unit triangular L and U (entries below 2^23.5)
// and random permutations P and Q: cells below 2^50, determinant 1 or -1,
// and a product of pivots that passes the range of double before it comes
// back. With b its column 5 the solution is e5, whole numbers, which the
// window shows exactly: no NAN where the two determinants were infinite.
TEST_F(LinearSystemsTest, AWholeSystemWhoseDeterminantsOverflowOnTheWayShowsItsSolution) {
  constexpr int n = 25, k = 5;
  std::mt19937_64 gen(3);
  std::uniform_int_distribution<std::int64_t> entry(-11863283, 11863283);  // 2^23.5
  std::vector<std::int64_t> l(n * n), u(n * n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      l[i * n + j] = i == j ? 1 : (j < i ? entry(gen) : 0);
      u[i * n + j] = i == j ? 1 : (j > i ? entry(gen) : 0);
    }
  std::vector<int> p(n), q(n);
  std::iota(p.begin(), p.end(), 0);
  std::iota(q.begin(), q.end(), 0);
  std::shuffle(p.begin(), p.end(), gen);
  std::shuffle(q.begin(), q.end(), gen);
  const Grid a = CellTexts(n, [&](int i, int j) {
    __int128 sum = 0;
    for (int t = 0; t < n; ++t) sum += static_cast<__int128>(l[p[i] * n + t]) * u[t * n + q[j]];
    EXPECT_LT(sum < 0 ? -sum : sum, static_cast<__int128>(1) << 50);
    return static_cast<double>(static_cast<std::int64_t>(sum));
  });
  std::vector<std::string> b, x;
  for (int i = 0; i < n; ++i) {
    b.push_back(a[static_cast<std::size_t>(i)][k]);
    x.push_back(i == k ? "1" : "0");
  }
  OpenEmpty(0);
  Solve(a, b);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Results(), x);
}

// Rows of 1 / (i + 2j + 1) + [i = j] scaled by 2^664, 2^664, 2^-320 (three
// times), 2^-300, 2^-17, 2^-9: D and every D_j pass 2^1328 on the way,
// their quotients are ordinary numbers. Exact values: Python's fractions
// (the stored cells, b = 1.5 e8, D_j / D rounded once); the texts carry 15
// digits, the quotients agree to within 1e-10 (D and each D_j eliminated apart).
TEST_F(LinearSystemsTest, QuotientsOfDeterminantsBeyondTheRangeAreOrdinaryNumbers) {
  constexpr int kScales[] = {664, 664, -320, -320, -320, -300, -17, -9};
  constexpr double kExact[] = {-13.958966174405122, -21.391838794780263, -23.41372648976215,
                               -23.943186653881128, -23.86253054298481,  -23.493364685905508,
                               -22.981125476917317, 745.6001610901485};
  const Grid a = CellTexts(8, [&](int i, int j) {
    return std::ldexp(1.0 / (i + 2 * j + 1) + (i == j ? 1.0 : 0.0), kScales[i]);
  });
  OpenEmpty(0);
  Solve(a, {"0", "0", "0", "0", "0", "0", "0", "1,5"});
  EXPECT_TRUE(Boxes().empty());
  const std::vector<std::string> results = Results();
  ASSERT_EQ(results.size(), 8u);
  for (int j = 0; j < 8; ++j) {
    std::string text = results[static_cast<std::size_t>(j)];
    std::replace(text.begin(), text.end(), ',', '.');
    EXPECT_NEAR(std::strtod(text.c_str(), nullptr) / kExact[j], 1, 1e-10) << j << ": " << text;
  }
}

// A = [[3 F75, 3 F74], [F74, F73]] (determinant 3) and b = (-939172, 762337):
// the exact solution, each value rounded once, is not D_j rounded and then
// divided by 3 (both differ in the last bit). Exact values: Python's
// fractions. The grid shows 15 digits of each; the values themselves are
// what the solve gives back.
TEST_F(LinearSystemsTest, TheExactSolutionIsWhatTheWindowGives) {
  OpenEmpty(0);
  const Grid a = {{"6334455233934150", "3914908634785971"}, {"1304969544928657", "806515533049393"}};
  Solve(a, {"-939172", "762337"});
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Results(), (std::vector<std::string>{"-1,24731217004063E21", "2,01819348570713E21"}));
  ASSERT_NE(Form18->RealMatrix, nullptr);
  std::vector<double> b = {-939172, 762337};
  EXPECT_EQ(SolveByCramer(*Form18->RealMatrix, b, *Form18->StringGrid3),
            (std::vector<double>{-1.2473121700406325e+21, 2.0181934857071315e+21}));
}

// The 8 x 8 matrix of 1 ... 64 has rank 2: its determinant is exactly 0.
TEST_F(LinearSystemsTest, TheMatrixOfOneToSixtyFourHasNoSingleSolution) {
  const Grid g = CountingCells(8);
  for (const int type : {0, 2}) {
    OpenEmpty(type);
    Solve(g, std::vector<std::string>(8, "1"));
    EXPECT_EQ(Boxes(), (std::vector<Box>{{kSolveCaption, kNoSolution}})) << type;
    Form18->hide();
  }
}

// ==================================================================== files

TEST_F(LinearSystemsTest, ALoadReadsASquareFileByTheElementType) {
  OpenEmpty(0);
  Apply("2");
  Type({}, {"5", "6"});
  Write("m.umf", "3\r\n3\r\n1,5\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n");
  Load("m.umf");
  const auto requests = dialogs->Of(Shown::OpenFile);
  EXPECT_TRUE(Boxes().empty());
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].request.filter,
            "Файлы пользовательских матриц (*.umf)|*.umf|Текстовые файлы|*.txt");
  EXPECT_EQ(requests[0].request.startFolder, Form2->MatrixDir);
  EXPECT_EQ(Form18->Edit1->Text(), "3");
  EXPECT_EQ(Coefficients(), (Grid{{"1,5", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}}));
  EXPECT_EQ(Real(), (std::vector<std::vector<double>>{{1.5, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
  ASSERT_EQ(Values().size(), 3u);
  EXPECT_EQ(Values()[0], "5");
  EXPECT_EQ(Values()[1], "6");

  // A file lacking only its last cell line loads it as empty.
  Write("short1.umf", "2\r\n2\r\n1\r\n2\r\n3\r\n");
  Load("short1.umf");
  EXPECT_EQ(Real(), (std::vector<std::vector<double>>{{1, 2}, {3, 0}}));
  Form18->hide();

  // Each cell parsed by the element type; the grid keeps the file's text.
  Write("t.umf", "1\r\n1\r\n2,75\r\n");
  OpenEmpty(1);
  Load("t.umf");
  ASSERT_NE(Form18->IntegerMatrix, nullptr);
  EXPECT_EQ(Form18->IntegerMatrix->table[0][0], 2);
  EXPECT_EQ(Coefficients(), Grid{{"2,75"}});
  Form18->hide();
  OpenEmpty(2);
  Write("c.umf", "1\r\n1\r\n1+2i\r\n");
  Load("c.umf");
  ASSERT_NE(Form18->ComplexMatrix, nullptr);
  EXPECT_EQ(Form18->ComplexMatrix->table[0][0], std::complex<double>(1, 2));
  Form18->hide();
  OpenEmpty(3);
  Write("f.umf", "1\r\n1\r\na*b\r\n");
  Load("f.umf");
  ASSERT_NE(Form18->FunctionalMatrix, nullptr);
  EXPECT_EQ(FormulaToString(Form18->FunctionalMatrix->table[0][0]), "a*b");
  EXPECT_TRUE(Boxes().empty());

  // A 0 x 0 file empties the system and hides the grids.
  Write("empty.umf", "0\r\n0\r\n");
  Load("empty.umf");
  EXPECT_EQ(Form18->FunctionalMatrix->rows, 0);
  EXPECT_EQ(Form18->Edit1->Text(), "0");
  EXPECT_FALSE(Shown(Form18->StringGrid1));
  EXPECT_FALSE(Shown(Form18->StringGrid2));
}

// A load that fails changes nothing: not square, short, a formula that
// does not parse; a cancelled dialog does nothing either.
TEST_F(LinearSystemsTest, AFailedLoadChangesNothing) {
  OpenEmpty(3);
  Apply("2");
  Type({{"a", "b"}, {"c", "d"}}, {});
  Form18->Button3->click();
  Write("wide.umf", "2\r\n3\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
  Write("short.umf", "3\r\n3\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n");
  Write("bad.umf", "2\r\n2\r\n1\r\n(\r\n3\r\n4\r\n");
  const std::pair<const char*, const char*> files[] = {
      {"wide.umf", "Число строк не совпадает с числом столбцов. Матрица не будет загружена"},
      {"short.umf", kBadFormat},
      {"bad.umf", nullptr},
  };
  for (const auto& [name, message] : files) {
    Load(name);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u) << name;
    EXPECT_EQ(boxes[0].first, kLoadCaption);
    if (message) {
      EXPECT_EQ(boxes[0].second, message);
    }
    EXPECT_EQ(Coefficients(), (Grid{{"a", "b"}, {"c", "d"}})) << name;
    ASSERT_NE(Form18->FunctionalMatrix, nullptr);
    EXPECT_EQ(FormulaToString(Form18->FunctionalMatrix->table[1][0]), "c");
    EXPECT_EQ(Form18->Edit1->Text(), "2");
  }
  dialogs->files.push_back(std::nullopt);
  Form18->Button2->click();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Form18->FunctionalMatrix->rows, 2);
}

// ==================================================================== the table clipboard

TEST_F(LinearSystemsTest, TheTableWindowCopiesAndPastesTheThreeTables) {
  OpenEmpty(0);
  Solve({{"2", "1"}, {"1", "3"}}, {"5", "10"});
  Form18->SpeedButton2->click();
  ASSERT_TRUE(Form30->isVisible());
  EXPECT_TRUE(Form30->CopyMode);
  EXPECT_EQ(Form30->RadioGroup1->title().toStdString(), "Копировать");
  Form18->SpeedButton1->click();
  EXPECT_FALSE(Form30->CopyMode);
  EXPECT_EQ(Form30->RadioGroup1->title().toStdString(), "Вставить");

  Exchange(true, 0);
  EXPECT_EQ(Form2->TableClipboard.cells, (Grid{{"2", "1"}, {"1", "3"}}));
  Exchange(true, 2);
  EXPECT_EQ(Form2->TableClipboard.cells, (Grid{{"1"}, {"3"}}));
  EXPECT_TRUE(Form30->isVisible());  // it stays open

  // A column into the values: the system grows to its rows.
  Hold({{"7"}, {"8"}, {"9"}});
  Exchange(false, 1);
  EXPECT_EQ(Form18->Edit1->Text(), "3");
  EXPECT_EQ(Values(), (std::vector<std::string>{"7", "8", "9"}));
  EXPECT_EQ(Coefficients(), (Grid{{"2", "1", "0"}, {"1", "3", "0"}, {"0", "0", "0"}}));
  EXPECT_EQ(Real(), (std::vector<std::vector<double>>{{2, 1, 0}, {1, 3, 0}, {0, 0, 0}}));
  // Into the result: only the result changes.
  Hold({{"x"}, {"y"}, {"z"}, {"w"}});
  Exchange(false, 2);
  EXPECT_EQ(Results(), (std::vector<std::string>{"x", "y", "z", "w"}));
  EXPECT_EQ(Form18->Edit1->Text(), "3");

  // A square table into the coefficients: texts only, until "Записать".
  Hold({{"1", "0"}, {"0", "1"}});
  Exchange(false, 0);
  EXPECT_EQ(Form18->Edit1->Text(), "2");
  EXPECT_EQ(Coefficients(), (Grid{{"1", "0"}, {"0", "1"}}));
  EXPECT_EQ(Real(), (std::vector<std::vector<double>>{{2, 1}, {1, 3}}));
  Form18->Button1->click();
  EXPECT_EQ(Results(), (std::vector<std::string>{"2,6", "1,8"}));
  EXPECT_TRUE(Boxes().empty());

  // Shapes that do not fit, and an empty clipboard, are refused and lose
  // nothing.
  const std::pair<Grid, int> refused[] = {
      {{{"1", "2", "3"}, {"4", "5", "6"}}, 0}, {{}, 0}, {{{"1", "2"}}, 1}, {{}, 1}, {{}, 2}};
  for (const auto& [cells, k] : refused) {
    Hold(cells);
    Exchange(false, k);
    EXPECT_EQ(Boxes(), (std::vector<Box>{{kBufferCaption, kBadPaste}})) << k;
    EXPECT_EQ(Coefficients(), (Grid{{"1", "0"}, {"0", "1"}}));
    EXPECT_EQ(Real(), (std::vector<std::vector<double>>{{2, 1}, {1, 3}}));
  }

  Form30->Button2->click();  // "Отмена"
  EXPECT_FALSE(Form30->isVisible());
  Form18->SpeedButton2->click();
  Form18->hide();
  EXPECT_FALSE(Form30->isVisible());
}

// ==================================================================== the window

TEST_F(LinearSystemsTest, TheGridsFollowTheWindowsWidth) {
  OpenEmpty(0);
  EXPECT_GE(Form18->width(), TForm18::LeastWidth);
  EXPECT_GE(Form18->height(), TForm18::LeastHeight);
  Form18->resize(700, 500);
  Apply("2");
  const QRect g1 = Form18->StringGrid1->geometry(), g2 = Form18->StringGrid2->geometry(),
              g3 = Form18->StringGrid3->geometry();
  // The grids share the width between the window's margins, less the gaps.
  const QWidget* area = Form18->StringGrid1->parentWidget();
  const int margins = Form18->layout()->contentsMargins().left();
  EXPECT_EQ(area->mapTo(Form18, QPoint(0, 0)).x(), margins);
  EXPECT_EQ(area->width(), 700 - 2 * margins);
  const int W = area->width() - 14;
  EXPECT_EQ(g1.left(), 0);
  EXPECT_EQ(g1.width(), W * 313 / 459);
  EXPECT_EQ(g2.width(), W * 73 / 459);
  EXPECT_EQ(g3.width(), W * 73 / 459);
  EXPECT_EQ(g2.left(), g1.left() + g1.width() + 7);
  EXPECT_EQ(g3.left(), g2.left() + g2.width() + 7);
  EXPECT_LE(g3.left() + g3.width(), area->width());
  EXPECT_GE(g3.left() + g3.width(), area->width() - 2);

  // The table window: fixed, at least its client area, "OK" the default.
  EXPECT_EQ(Form30->minimumSize(), Form30->maximumSize());
  EXPECT_GE(Form30->width(), TForm30::LeastWidth);
  EXPECT_GE(Form30->height(), TForm30::LeastHeight);
  EXPECT_TRUE(Form30->Button1->isDefault());
  EXPECT_TRUE(Form18->Button1->isDefault());
}

// Enter outside the cell editors runs "Вычислить"; in the table window it
// runs "OK", and Esc closes it.
TEST_F(LinearSystemsTest, TheKeys) {
  OpenEmpty(0);
  Apply("1");
  Type({{"4"}}, {"2"});
  Form18->Button3->click();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(Form18->StringGrid2, &enter);
  EXPECT_EQ(Results(), (std::vector<std::string>{"0,5"}));

  Form18->SpeedButton2->click();
  Form30->RadioGroup1->SetItemIndex(1);
  Form30->Button1->setFocus();
  QApplication::sendEvent(Form30->RadioGroup1, &enter);
  EXPECT_EQ(Form2->TableClipboard.cells, (Grid{{"2"}}));
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(Form30, &escape);
  EXPECT_FALSE(Form30->isVisible());
}

}  // namespace
