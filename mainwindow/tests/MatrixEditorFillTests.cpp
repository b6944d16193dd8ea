// The matrix editor's group "Функция определения" as a user works it: the
// fill chosen in the list or typed as a formula of i and j, "Заполнить
// матрицу" for each element type under both numberings, and the fills that
// are refused or fail; what the grid, the working matrix, the parameter and
// the boxes then hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Globals.h"
#include "forms/Colors.h"
#include "mainwindow/tests/MatricesPageFixture.h"
#include "matrixtools/ChMatr.h"
#include "platform/FloatControl.h"
#include "platform/NumberText.h"
#include "platform/Random.h"
#include "settings/Properties.h"
#include "values/Matrix.h"

namespace {

constexpr const char* kFillCaption = "Ошибка при заполнении матрицы";
constexpr int kFormula = 5;  // the item "-"

class MatrixEditorFillTest : public MatrixEditorFixture {
 protected:
  void SetUp() override {
    MatrixEditorFixture::SetUp();
    savedFromZero_ = NumberFromZero;
    savedMask_ = vx::GetExceptionMask();
    // The initial settings: invalid operation, zero divide and overflow
    // unmasked; formula cells simplified algebraically, repeatedly.
    vx::SetExceptionMask(vx::FpDenormal | vx::FpUnderflow | vx::FpPrecision);
    Form2->SimplifyDefinitionFunctions = true;
    Form2->SimpleSimplification = true;
    Form2->MultiPassSimplification = true;
  }
  void TearDown() override {
    NumberFromZero = savedFromZero_;
    vx::SetExceptionMask(savedMask_);
    vx::SetClockSeconds(nullptr);
    MatrixEditorFixture::TearDown();
  }

  // "Заполнить матрицу" with the list's item and the formula field's text.
  static void Fill(int item, const std::string& text = "") {
    Form9->ComboBox1->SetItemIndex(item);
    Form9->Edit4->SetText(text);
    Form9->Button7->click();
  }

 private:
  std::uint8_t savedFromZero_ = 0;
  std::uint8_t savedMask_ = 0;
};

TEST_F(MatrixEditorFillTest, TheListChoosesBetweenStandardFillsAndTheFormula) {
  OpenOnB();
  EXPECT_TRUE(Form9->GroupBox1->isEnabled());
  EXPECT_EQ(Form9->ComboBox1->Items(),
            (Lines{"Биномиальная", "Cегмент Гильберта", "Единичная", "Магический квадрат",
                   "Случайных элементов", "-"}));
  EXPECT_EQ(Form9->ComboBox1->Items()[1].substr(0, 1), "C");  // Latin
  EXPECT_EQ(Form9->ComboBox1->ItemIndex(), -1);
  EXPECT_TRUE(Form9->Edit4->isEnabled());
  EXPECT_TRUE(Form9->Button7->isEnabled());
  for (int item = 0; item <= kFormula; ++item) {
    Form9->ComboBox1->SetItemIndex(item);
    const bool formula = item == kFormula;
    EXPECT_EQ(Form9->Edit4->isEnabled(), formula) << item;
    EXPECT_EQ(Form9->Edit4->Color(), formula ? forms::ColorWindow : forms::ColorButtonFace);
  }
  // Tab runs through the group after the grid, down the column.
  const std::vector<QWidget*> controls = {
      Form9->Edit1,  Form9->Edit2,   Form9->Button6, Form9->StringGrid1, Form9->ComboBox1,
      Form9->Edit4,  Form9->Button9, Form9->Button8, Form9->Button7,     Form9->Button3,
      Form9->Button4, Form9->Button1, Form9->Button5};
  std::vector<QWidget*> chain;
  for (QWidget* w = Form9->Edit1->nextInFocusChain(); w != Form9->Edit1; w = w->nextInFocusChain())
    if (std::find(controls.begin(), controls.end(), w) != controls.end()) chain.push_back(w);
  chain.insert(chain.begin(), Form9->Edit1);
  EXPECT_EQ(chain, controls);
}

TEST_F(MatrixEditorFillTest, StandardFillsOfEveryElementTypeAndNumbering) {
  struct Case {
    int type;
    bool fromZero;
    int item;
    int rows, cols;
    Grid cells;
  };
  const Case cases[] = {
      {0, true, 0, 3, 3, {{"1", "0", "0"}, {"1", "1", "0"}, {"1", "2", "1"}}},
      {1, false, 0, 3, 3, {{"1", "1", "0"}, {"1", "2", "1"}, {"1", "3", "3"}}},
      {2, false, 0, 2, 2, {{"1+0i", "1+0i"}, {"1+0i", "2+0i"}}},
      {3, false, 0, 3, 2, {{"1", "1"}, {"1", "1+1"}, {"1", "1+1+1"}}},
      {0, true, 1, 2, 2, {{"1", "0,5"}, {"0,5", "0,333333333333333"}}},
      {0, false, 1, 2, 2, {{"0,333333333333333", "0,25"}, {"0,25", "0,2"}}},
      {1, true, 1, 2, 2, {{"1", "0"}, {"0", "0"}}},
      {1, false, 1, 2, 2, {{"0", "0"}, {"0", "0"}}},
      {2, true, 1, 1, 2, {{"1+0i", "0,5+0i"}}},
      // Formula cells in the form the parser reads back as the same tree.
      {3, false, 1, 1, 2, {{"0.3333333333333333", "0.25"}}},
      {0, true, 2, 2, 3, {{"1", "0", "0"}, {"0", "1", "0"}}},
      {1, false, 2, 2, 3, {{"1", "0", "0"}, {"0", "1", "0"}}},
      {2, true, 2, 2, 1, {{"1+0i"}, {"0+0i"}}},
      {3, false, 2, 1, 2, {{"1", "0"}}},
      {0, false, 3, 3, 3, {{"4", "9", "2"}, {"3", "5", "7"}, {"8", "1", "6"}}},
      {1, true, 3, 3, 3, {{"4", "9", "2"}, {"3", "5", "7"}, {"8", "1", "6"}}},
      {2, true, 3, 3, 3, {{"4+0i", "9+0i", "2+0i"}, {"3+0i", "5+0i", "7+0i"}, {"8+0i", "1+0i", "6+0i"}}},
      {3, false, 3, 3, 3, {{"4", "9", "2"}, {"3", "5", "7"}, {"8", "1", "6"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", item " << c.item
                                    << (c.fromZero ? ", from 0" : ", from 1"));
    NumberFromZero = c.fromZero ? 1 : 0;
    OpenOnB(c.type);
    Apply(std::to_string(c.rows), std::to_string(c.cols));
    Fill(c.item, "i+j");  // the formula is not used
    EXPECT_EQ(Cells(), c.cells);
    EXPECT_TRUE(Boxes().empty());
    Form9->hide();
  }
}

// The random fill under a clock fixed at a second whose draws give a zero
// denominator in a 32 x 32 matrix: that denominator is drawn again (before,
// the division by zero was a computing fault under the initial settings,
// in most 32 x 32 fills).
TEST_F(MatrixEditorFillTest, RandomFillsDrawAZeroDenominatorAgain) {
  std::int64_t second = 1700000000;
  for (;; ++second) {
    vx::CRandSeed(static_cast<std::uint32_t>(second));
    bool zero = false;
    for (int k = 0; k < 32 * 32 && !zero; ++k) {
      vx::CRand31();
      zero = vx::CRand31() % 1000 == 0;
    }
    if (zero) break;
  }
  vx::SetClockSeconds([second] { return second; });
  for (int type : {0, 2}) {
    OpenOnB(type);
    Apply("32", "32");
    Fill(4);
    EXPECT_TRUE(Boxes().empty());
    for (const auto& row : Cells())
      for (const std::string& cell : row) {
        const double value = vx::StrToFloat(cell.substr(0, cell.find('+')));
        EXPECT_TRUE(value >= 0 && value <= 999) << cell;
      }
    Form9->hide();
  }
  // Integer cells: one draw modulo 1000 each; the same second, the same
  // matrix.
  OpenOnB(1);
  Apply("2", "3");
  Fill(4);
  const Grid first = Cells();
  vx::CRandSeed(static_cast<std::uint32_t>(second));
  for (const auto& row : first)
    for (const std::string& cell : row) EXPECT_EQ(cell, std::to_string(vx::CRand31() % 1000));
  Fill(4);
  EXPECT_EQ(Cells(), first);
  Form9->hide();
  // A formula matrix is refused; an empty one is left as it is.
  OpenOnB(3);
  Fill(4);
  EXPECT_TRUE(Boxes().empty());
  Apply("1", "1");
  Fill(4);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{kFillCaption, "Матрица случайных элементов не может быть функциональной"}}));
  EXPECT_EQ(Cells(), (Grid{{"0"}}));
}

TEST_F(MatrixEditorFillTest, FormulaFillsOfEveryElementTypeAndNumbering) {
  struct Case {
    int type;
    bool fromZero;
    std::string text;
    Grid cells;
  };
  const Case cases[] = {
      {0, true, "i*10+j", {{"0", "1", "2"}, {"10", "11", "12"}}},
      {0, false, "1/(i+j-1)", {{"1", "0,5", "0,333333333333333"}, {"0,5", "0,333333333333333", "0,25"}}},
      {1, true, "i*10+j", {{"0", "1", "2"}, {"10", "11", "12"}}},
      {1, false, "(j-i)*2,5", {{"0", "2", "5"}, {"-2", "0", "2"}}},
      {1, false, "10^(i*j)", {{"10", "100", "1000"}, {"100", "10000", "1000000"}}},
      {1, true, "-10^(10*j)", {{"-1", "-2147483648", "-2147483648"}, {"-1", "-2147483648", "-2147483648"}}},
      {2, false, "i*10+j", {{"11+0i", "12+0i", "13+0i"}, {"21+0i", "22+0i", "23+0i"}}},
      {2, true, "p*0+j/2", {{"0+0i", "0,5+0i", "1+0i"}, {"0+0i", "0,5+0i", "1+0i"}}},
      {3, true, "i*10+j", {{"0", "1", "2"}, {"10", "11", "12"}}},
      {3, false, "i+j+x", {{"2+x", "3+x", "4+x"}, {"3+x", "4+x", "5+x"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.text
                                    << (c.fromZero ? ", from 0" : ", from 1"));
    NumberFromZero = c.fromZero ? 1 : 0;
    OpenOnB(c.type);
    Apply("2", "3");
    Fill(kFormula, c.text);
    EXPECT_EQ(Cells(), c.cells);
    EXPECT_TRUE(Boxes().empty());
    Form9->hide();
  }
  // Nothing chosen in the list: the formula too. Unsimplified formula
  // cells, then the matrix defined as the parameter's value.
  NumberFromZero = 0;
  Form2->SimplifyDefinitionFunctions = false;
  OpenOnB(3);
  Form9->ComboBox1->SetItemIndex(-1);
  Apply("1", "2");
  Form9->Edit4->SetText("i+j+x");
  Form9->Button7->click();
  EXPECT_EQ(Cells(), (Grid{{"1+1+x", "1+2+x"}}));
  Form9->Button1->click();
  EXPECT_FALSE(Form9->isVisible());
  EXPECT_EQ(Descriptions()[1], "Матрица: 1 на 2 (Функциональная)");
}

// The failures of a fill, each under the fill's caption: the grid keeps
// its texts (typed ones too).
TEST_F(MatrixEditorFillTest, FailuresLeaveTheGridAsItWas) {
  struct Case {
    int type;
    bool fromZero;
    int item;
    std::string text;
    int rows, cols;
    std::string message;
  };
  const Case cases[] = {
      // An empty definition, refused before any cell changes.
      {0, false, kFormula, "", 2, 2, "Выражение не задано"},
      {3, true, -1, "  ", 2, 2, "Выражение не задано"},
      {1, false, kFormula, "i+j+x", 2, 2, "Использование неизвестной константы или параметраx"},
      {2, false, kFormula, "ln(i-j)", 2, 2, "Недопустимый аргумент логарифма"},
      {0, false, 3, "", 3, 4, "Для построения магического квадрата число строк должно быть равно числу столбцов"},
      {1, false, 3, "", 4, 4, "Для построения магического квадрата число строк должно быть нечётным"},
      {3, false, 3, "", 1, 1, "Для построения магического квадрата число строк должно быть нечётным"},
      // The binomial formula matrix doubles its trees with every row:
      // refused before any cell changes (a 25-row fill exhausted memory).
      {3, true, 0, "", 25, 25, FormulaMatrixTooLargeMessage},
      // Computing faults: the evaluator's, and the simplifier's int 0
      // (before, they escaped the command's catches).
      {0, false, kFormula, "1/(i-1)", 2, 2, "Ошибка вычислений"},
      {1, false, kFormula, "1/(i-1)", 2, 2, "Ошибка вычислений"},
      {3, false, kFormula, "1/(i-1)", 2, 2, "Ошибка вычислений"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", item " << c.item << ", " << c.text);
    NumberFromZero = c.fromZero ? 1 : 0;
    OpenOnB(c.type);
    Apply(std::to_string(c.rows), std::to_string(c.cols));
    Form9->StringGrid1->SetCell(0, 0, "typed");
    const Grid before = Cells();
    Fill(c.item, c.text);
    EXPECT_EQ(Boxes(), (std::vector<Box>{{kFillCaption, c.message}}));
    EXPECT_EQ(Cells(), before);
    EXPECT_TRUE(Form9->isVisible());
    Form9->hide();
  }
}

// An editor without a size gets an empty working matrix and no grid.
TEST_F(MatrixEditorFillTest, AFillWithoutASizeShowsNoGrid) {
  for (int type : {0, 1, 2, 3}) {
    OpenOnB(type);
    for (int item : {0, 1, 2, 4}) Fill(item);
    Fill(kFormula, "i+j");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(GridShown());
    Form9->Button1->click();  // an empty matrix defined
    EXPECT_FALSE(Form9->isVisible());
    EXPECT_TRUE(Boxes().empty());
  }
}

}  // namespace
