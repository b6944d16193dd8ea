// The workbench's "Последовательные вычисления" as a user runs them: the
// inverse by the adjugate and the triangular and diagonal forms, the
// sentences in "Список операций" word for word, the result in the matrix
// and the grid, the undo, and the failures with the log they leave.
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "forms/Testing.h"
#include "mainwindow/tests/WorkbenchFixture.h"
#include "matrixtools/OpList.h"
#include "matrixtools/SequentialResult.h"
#include "matrixtools/StepLog.h"
#include "platform/AException.h"
#include "values/Matrix.h"

namespace {

constexpr const char* kSequenceCaption = "Ошибка при выполнении последовательности вычислений";
constexpr const char* kSingular = "Обратная матрица не существует, т.к. определитель исходной равен нулю";
constexpr const char* kNotSquare =
    "Число столбцов матрицы не совпадает с числом строк. Вычисление определителя невозможно";

class WorkbenchStepsTest : public WorkbenchFixture {
 protected:
  void SetUp() override {
    WorkbenchFixture::SetUp();
    ComparisonTolerance = 1e-255;
  }
  static void Run(int which) {
    Form13->RadioGroup2->SetItemIndex(which);
    Form15->ListBox1->Clear();
    Form13->Button16->click();
  }
  static Lines List() { return Items(Form15->ListBox1); }
};

// The values a computation writes show whole, each column as wide as its
// values; each cell's text is its tip.
TEST_F(WorkbenchStepsTest, TheComputedValuesShowWhole) {
  Open(0);
  Fill({{"3", "0", "1"}, {"0", "7", "0"}, {"0", "0", "-11"}});
  Run(0);
  EXPECT_EQ(Cells(), (Grid{{"0,333333333333333", "0", "0,0303030303030303"},
                           {"0", "0,142857142857143", "0"},
                           {"0", "0", "-0,0909090909090909"}}));
  const forms::StringGrid& grid = *Form13->StringGrid1;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      EXPECT_TRUE(forms::testing::ShowsWhole(grid, col, row)) << grid.Cell(col, row);
      const QModelIndex cell = grid.model()->index(row, col);
      EXPECT_EQ(grid.model()->data(cell, Qt::ToolTipRole).toString().toStdString(),
                grid.Cell(col, row));
    }
}

TEST_F(WorkbenchStepsTest, InverseWithItsSentences) {
  for (const bool fromZero : {false, true}) {
    Open(0);
    Fill({{"1", "2"}, {"3", "4"}});
    NumberFromZero = fromZero;
    Run(0);
    const std::string a = fromZero ? "0" : "1", b = fromZero ? "1" : "2";
    EXPECT_EQ(List(), (Lines{"Вычислить определитель исходной матрицы",
                             "Проверить определитель на равенство нулю", "Минор (" + a + "," + a + ") = 4",
                             "Минор (" + a + "," + b + ") = -3", "Минор (" + b + "," + a + ") = -2",
                             "Минор (" + b + "," + b + ") = 1", "Заполняем матрицу значениями миноров",
                             "Транспонируем матрицу", "Умножаем полученную матрицу A на 1/det(A)"}));
    EXPECT_TRUE(Form15->isVisible());
    EXPECT_EQ(Cells(), (Grid{{"-2", "1"}, {"1,5", "-0,5"}}));
    EXPECT_TRUE(Form13->Button10->isEnabled());
    // The list shows the log again, unchanged.
    Form15->ListBox1->Clear();
    Form13->Button17->click();
    EXPECT_EQ(List().size(), 9u);
    Form13->Button10->click();
    EXPECT_EQ(Form13->RealMatrix->table[1][0], 3);
    NumberFromZero = 0;
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(WorkbenchStepsTest, RefusedInversesKeepTheMatrixAndTheLogSoFar) {
  Open(0);
  Fill({{"1", "2"}, {"2", "4"}});
  Run(0);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{kSequenceCaption, kSingular}}));
  EXPECT_TRUE(List().empty());  // not opened
  EXPECT_EQ(Cells(), (Grid{{"1", "2"}, {"2", "4"}}));
  EXPECT_EQ(Form13->RealUndo.count, 2);  // the record and the run's copy
  Form13->Button17->click();
  EXPECT_EQ(List(), (Lines{kSingular, "Проверить определитель на равенство нулю",
                           "Вычислить определитель исходной матрицы"}));

  Fill({{"1", "2", "3"}, {"4", "5", "6"}});
  Run(0);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{kSequenceCaption, kNotSquare}}));
  Form13->Button17->click();
  EXPECT_TRUE(List().empty());

  // Complex [[i]]: its modulus is not zero, so it has an inverse.
  Open(2);
  Fill({{"0+1i"}});
  Run(0);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Form13->ComplexMatrix->table[0][0], std::complex<double>(0, -1));
}

TEST_F(WorkbenchStepsTest, IntegerInversesOnlyForADeterminantOfPlusOrMinusOne) {
  Open(1);
  Fill({{"2", "1"}, {"1", "1"}});
  Run(0);
  EXPECT_EQ(Cells(), (Grid{{"1", "-1"}, {"-1", "2"}}));
  Fill({{"2", "0"}, {"0", "2"}});
  Run(0);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{kSequenceCaption, NotIntegerInverseMessage}}));
  EXPECT_EQ(Cells(), (Grid{{"2", "0"}, {"0", "2"}}));
  Form13->Button17->click();
  EXPECT_EQ(List()[0], NotIntegerInverseMessage);
  EXPECT_EQ(List()[1], "Проверить определитель на равенство нулю");
  // A 1 x 1 matrix: its reciprocal.
  Fill({{"-1"}});
  Run(0);
  EXPECT_EQ(Cells(), (Grid{{"-1"}}));
}

TEST_F(WorkbenchStepsTest, EquivalentFormsWithTheirSentences) {
  struct Case {
    int which;
    Grid source, result;
    Lines sentences;
  };
  for (const auto& c : std::vector<Case>{
           {1, {{"0", "1"}, {"1", "1"}}, {{"1", "1"}, {"0", "1"}},
            {"Меняем местами строки 1 и 2", "Вычитаем из строки 2 строку 1, умноженную на 0"}},
           {1, {{"0", "0", "1"}, {"1", "0", "0"}, {"0", "1", "0"}}, {{"1", "0", "0"}, {"0", "1", "0"}, {"0", "0", "1"}},
            {"Меняем местами строки 1 и 2", "Вычитаем из строки 2 строку 1, умноженную на 0",
             "Вычитаем из строки 3 строку 1, умноженную на 0", "Меняем местами строки 2 и 3",
             "Вычитаем из строки 3 строку 2, умноженную на 0"}},
           {2, {{"2", "1"}, {"4", "3"}}, {{"2", "0"}, {"0", "1"}},
            {"Вычитаем из строки 2 строку 1, умноженную на 2", "Вычитаем из строки 1 строку 2, умноженную на 1"}},
           {2, {{"1", "2"}, {"2", "4"}}, {{"1", "2"}, {"0", "0"}},
            {"Вычитаем из строки 2 строку 1, умноженную на 2"}},
           {1, {{"5", "6", "7"}}, {{"5", "6", "7"}}, {}}}) {
    SCOPED_TRACE(c.sentences.size());
    Open(0);
    Fill(c.source);
    Run(c.which);
    EXPECT_EQ(List(), c.sentences);
    EXPECT_EQ(Cells(), c.result);
    EXPECT_TRUE(Boxes().empty());
  }
}

// A regular 5 x 5 matrix (determinant 2784) whose third column leaves a
// rounding residue of -8.9e-16 on the diagonal: no pivot, so rows 3 and 4
// are exchanged as over exact fractions, and both forms keep the diagonal
// -6, 3, -11, -22/3, -232/121 (python3 fractions, the same steps).
TEST_F(WorkbenchStepsTest, ARoundingResidueIsNoPivot) {
  const Grid source = {{"0", "3", "-8", "6", "-8"},
                       {"-6", "6", "-4", "-4", "7"},
                       {"5", "-3", "-2", "0", "-8"},
                       {"4", "-6", "-3", "0", "-9"},
                       {"-1", "6", "-2", "2", "-1"}};
  const double diagonal[] = {-6, 3, -11, -22.0 / 3, -232.0 / 121};
  for (const int type : {0, 2})
    for (const int which : {1, 2}) {
      SCOPED_TRACE(std::to_string(type) + " " + std::to_string(which));
      Open(type);
      Fill(source);
      Run(which);
      EXPECT_TRUE(Boxes().empty());
      Lines exchanges;
      for (const std::string& line : List())
        if (line.rfind("Меняем", 0) == 0) exchanges.push_back(line);
      EXPECT_EQ(exchanges, (Lines{"Меняем местами строки 1 и 2", "Меняем местами строки 3 и 4"}));
      for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
          const std::complex<double> cell =
              type == 0 ? Form13->RealMatrix->table[i][j] : Form13->ComplexMatrix->table[i][j];
          const double want = i == j ? diagonal[i] : 0.0;
          if (i >= j || which == 2) {
            EXPECT_NEAR(std::abs(cell - want), 0.0, 1e-12) << i << " " << j;
          }
        }
    }
}

// Row 3 of [[9, -8, -9], [2, -1, 5], [11, -9, -4]] is the sum of rows 1
// and 2: the rounding residue left in cell (3, 3) is no pivot and shows 0,
// so the diagonal form keeps rank 2 and nothing is subtracted for column 3
// (python3 fractions, the same steps: [[9, 0, 63], [0, 7/9, 7], [0, 0, 0]]).
TEST_F(WorkbenchStepsTest, ARankTwoMatrixKeepsItsRank) {
  for (const int type : {0, 2}) {
    SCOPED_TRACE(type);
    Open(type);
    Fill({{"9", "-8", "-9"}, {"2", "-1", "5"}, {"11", "-9", "-4"}});
    Run(2);
    EXPECT_TRUE(Boxes().empty());
    for (const std::string& line : List()) EXPECT_EQ(line.find("строку 3,"), std::string::npos) << line;
    const Grid cells = Cells();
    const std::string zero = type == 0 ? "0" : "0+0i";
    EXPECT_EQ(cells[2][2], zero);
    EXPECT_EQ(cells[0][0], type == 0 ? "9" : "9+0i");
    EXPECT_EQ(cells[1][1], type == 0 ? "0,777777777777778" : "0,777777777777778+0i");
    EXPECT_EQ(cells[0][2], type == 0 ? "63" : "63+0i");
  }
}

// The 8 x 8 matrix of 1 ... 64 has rank 2: its determinant is 0 and the
// logged inverse is refused, for real and complex cells.
TEST_F(WorkbenchStepsTest, TheMatrixOfOneToSixtyFourIsSingular) {
  const Grid g = CountingCells(8);
  for (const auto& [type, zero] : std::vector<std::pair<int, std::string>>{{0, "0"}, {2, "0+0i"}}) {
    Open(type);
    Fill(g);
    Form13->Edit10->SetText("1");
    Form13->Edit12->SetText("1");
    Form13->Button13->click();  // "Определитель"
    EXPECT_EQ(Form14->Edit1->Text(), zero);
    Run(0);
    EXPECT_EQ(Boxes(), (std::vector<Box>{{kSequenceCaption, kSingular}}));
  }
}

TEST_F(WorkbenchStepsTest, LargeNumericInversesTakeTheirCofactorsFromOneInverse) {
  // 8 x 8 with determinant 1: the identity plus ones above the diagonal.
  for (const int type : {0, 1}) {
    Open(type);
    Grid g(8, std::vector<std::string>(8, "0"));
    for (int i = 0; i < 8; ++i)
      for (int j = i; j < 8; ++j) g[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = "1";
    Fill(g);
    Run(0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(List().size(), 2u + 64u + 3u);
    // The inverse: 1 on the diagonal, -1 just above it.
    const Grid cells = Cells();
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 8; ++j)
        EXPECT_EQ(cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)],
                  i == j ? "1" : (j == i + 1 ? "-1" : "0"))
            << i << " " << j;
  }
}

TEST_F(WorkbenchStepsTest, WithoutAMatrixAnEmptyList) {
  Open(3);
  Form13->OperationLog.Push("old");
  Run(2);
  EXPECT_TRUE(Form15->isVisible());
  EXPECT_TRUE(List().empty());
  EXPECT_FALSE(Form13->Button10->isEnabled());
  EXPECT_TRUE(Boxes().empty());
  // A formula inverse as the algebra builds it.
  Fill({{"a"}});
  Run(0);
  EXPECT_EQ(List().size(), 6u);
  EXPECT_TRUE(Boxes().empty());
}

// Formula trees grow about fourfold a pivot: the elimination and the
// inverse stop at the formula matrix limit, changing nothing.
TEST_F(WorkbenchStepsTest, FormulaRunsStayWithinTheNodeLimit) {
  Open(3);
  Grid g(14, std::vector<std::string>(14));
  for (int i = 0; i < 14; ++i)
    for (int j = 0; j < 14; ++j)
      g[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
          std::string(1, static_cast<char>('a' + i)) + "+" + std::to_string(j + 1);
  Fill(g);
  Run(2);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{kSequenceCaption, FormulaMatrixTooLargeMessage}}));
  EXPECT_EQ(Form13->FunctionalMatrix->rows, 14);
  EXPECT_EQ(FormulaNodes(*Form13->FunctionalMatrix), 14u * 14u * 3u);

  Matrix<Formula> eight(8, 8);
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) eight.table[i][j] = Formula(g[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)].c_str());
  Stack<std::string> log;
  try {
    const Matrix<Formula> inverse = InverseWithSteps(eight, 1e-255, log);
    EXPECT_LE(FormulaNodes(inverse), MaxFormulaMatrixNodes);
  } catch (const AException& e) {
    EXPECT_EQ(e.message, FormulaMatrixTooLargeMessage);
  }
}

}  // namespace
