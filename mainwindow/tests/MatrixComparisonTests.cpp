// The window "Сравнения матриц" as a user drives it: an expression
// translated on the matrices page under each element type, its parameters
// given matrices through the matrix editor, the window opened, parameters
// chosen in its two lists and a test button pressed; the answer read from
// the notice, a failure from its error box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <array>
#include <string>
#include <vector>

#include "engine/Globals.h"
#include "mainwindow/tests/MatricesPageFixture.h"
#include "matrixtools/ChMatr.h"
#include "matrixtools/Compare.h"
#include "settings/ChConst.h"

namespace {

using Grid = std::vector<std::vector<std::string>>;

constexpr const char* kCaption = "Ошибка при проверке матрицы";
constexpr const char* kEqual = "Матрицы равны";
constexpr const char* kNotEqual = "Матрицы не равны";
constexpr const char* kCommute = "Матрицы являются коммутирующими";
constexpr const char* kNoCommute = "Матрицы не являются коммутирующими";
constexpr const char* kSymmetric = "Матрица симметрична";
constexpr const char* kNotSymmetric = "Матрица не симметрична";
constexpr const char* kOrthogonal = "Матрица ортогональна";
constexpr const char* kNotOrthogonal = "Матрица не ортогональна";
const std::string kNotChosen = std::string(kCaption) + ": Не выбраны параметры";
const std::string kNotMatrix =
    std::string(kCaption) +
    ": Один из выбранных параметров не является матрицей. Выбранные параметры должны оба "
    "являться матрицами";
const std::string kShapes =
    std::string(kCaption) + ": Матрицы не совпадают. Операция сравнения неприменима";
const std::string kSingular =
    std::string(kCaption) + ": Обратная матрица не существует, т.к. определитель исходной равен нулю";
const std::string kNotSquare =
    std::string(kCaption) +
    ": Число столбцов матрицы не совпадает с числом строк. Вычисление определителя невозможно";

class MatrixComparisonTest : public MatricesPageTest {
 protected:
  void SetUp() override {
    MatricesPageTest::SetUp();
    ComparisonTolerance = 1e-9;
  }
  void TearDown() override {
    Form17->hide();
    Form9->hide();
    MatricesPageTest::TearDown();
  }

  // Parameter k (a line of the page's list) gets the matrix of the typed
  // rows through the matrix editor's "Определить".
  static void Define(int k, const Grid& rows) {
    Form1->ListBox3->SetItemIndex(k);
    Form1->Button10->click();
    ASSERT_TRUE(Form9->isVisible());
    Form9->Edit1->SetText(std::to_string(rows.size()));
    Form9->Edit2->SetText(std::to_string(rows[0].size()));
    Form9->Button6->click();
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        Form9->StringGrid1->SetCell(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
    Form9->Button1->click();
    ASSERT_FALSE(Form9->isVisible());
  }
  // Translates "A+B" under the type, gives A and B their matrices and
  // opens the window.
  static void Start(int type, const Grid& a, const Grid& b) {
    Translate("A+B", type);
    Define(0, a);
    Define(1, b);
    Form17->Open();
  }
  // What pressing the button with lines a and b chosen shows: the notice's
  // text, or an error box's caption and text.
  std::string Press(forms::Button* button, int a, int b = -1) {
    Form17->ListBox1->SetItemIndex(a);
    Form17->ListBox2->SetItemIndex(b);
    dialogs->Clear();
    button->click();
    std::string shown;
    for (const auto& d : dialogs->shown) {
      if (!shown.empty()) shown += " | ";
      shown += d.kind == Shown::Notice ? d.text
               : d.kind == Shown::Error ? d.caption + ": " + d.text
                                        : "other: " + d.text;
    }
    dialogs->Clear();
    return shown;
  }
};

// One test on two typed matrices (the second unused by the one-matrix
// tests) and what each element type answers.
struct Case {
  const char* what;
  int test;  // 0 equality, 1 commutation, 2 symmetry, 3 orthogonality
  Grid a, b;
  std::array<std::string, 4> answers;  // real, integer, complex, formula
};

forms::Button* TestButton(int test) {
  const std::array<forms::Button*, 4> buttons = {Form17->Button1, Form17->Button2, Form17->Button3,
                                                 Form17->Button5};
  return buttons[static_cast<std::size_t>(test)];
}

// Formula cells compare as trees: numbers alike, any other product or
// difference differs, so only identical matrices pass.
TEST_F(MatrixComparisonTest, EveryTestAnswersForEveryElementType) {
  const Grid square = {{"1", "2"}, {"3", "4"}};
  const Grid wide = {{"1", "2", "3"}, {"4", "5", "6"}};
  const std::vector<Case> cases = {
      {"the same matrix", 0, square, square, {kEqual, kEqual, kEqual, kEqual}},
      {"one cell differs", 0, square, {{"1", "2"}, {"3", "5"}},
       {kNotEqual, kNotEqual, kNotEqual, kNotEqual}},
      {"sizes differ", 0, square, wide, {kShapes, kShapes, kShapes, kShapes}},
      {"a matrix with itself", 1, square, square, {kCommute, kCommute, kCommute, kCommute}},
      {"A and A + I", 1, square, {{"2", "2"}, {"3", "5"}},
       {kCommute, kCommute, kCommute, kNoCommute}},
      {"a pair whose mirrored products differ", 1, square, {{"0", "1"}, {"0", "0"}},
       {kNoCommute, kNoCommute, kNoCommute, kNoCommute}},
      {"sizes differ", 1, square, wide, {kNoCommute, kNoCommute, kNoCommute, kNoCommute}},
      {"two not square", 1, wide, wide, {kNoCommute, kNoCommute, kNoCommute, kNoCommute}},
      {"mirrored cells equal", 2, {{"1", "2"}, {"2", "3"}}, {},
       {kSymmetric, kSymmetric, kSymmetric, kSymmetric}},
      {"mirrored cells differ", 2, square, {},
       {kNotSymmetric, kNotSymmetric, kNotSymmetric, kNotSymmetric}},
      {"not square", 2, wide, {}, {kNotSymmetric, kNotSymmetric, kNotSymmetric, kNotSymmetric}},
      {"the rotation by 90 degrees", 3, {{"0", "-1"}, {"1", "0"}}, {},
       {kOrthogonal, kOrthogonal, kOrthogonal, kNotOrthogonal}},
      {"the identity", 3, {{"1", "0"}, {"0", "1"}}, {},
       {kOrthogonal, kOrthogonal, kOrthogonal, kNotOrthogonal}},
      {"a reflection, determinant -1", 3, {{"0", "1"}, {"1", "0"}}, {},
       {kOrthogonal, kOrthogonal, kOrthogonal, kNotOrthogonal}},
      {"determinant 2", 3, {{"2", "0"}, {"0", "1"}}, {},
       {kNotOrthogonal, kNotOrthogonal, kNotOrthogonal, kNotOrthogonal}},
      {"singular", 3, {{"1", "2"}, {"2", "4"}}, {},
       {kSingular, kSingular, kSingular, kNotOrthogonal}},
      {"not square", 3, wide, {}, {kNotSquare, kNotSquare, kNotSquare, kNotSquare}},
  };
  for (int type = 0; type < 4; ++type) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(type) + ": test " + std::to_string(c.test) + ", " + c.what);
      Start(type, c.a, c.b.empty() ? c.a : c.b);
      EXPECT_EQ(Press(TestButton(c.test), 0, 1), c.answers[static_cast<std::size_t>(type)]);
      Form17->hide();
    }
  }
}

// The commutation test answers whether AB equals BA: these two are not
// commuting though every pair A[i][j]B[j][i], A[j][i]B[i][j] agrees.
TEST_F(MatrixComparisonTest, CommutationComparesTheTwoProducts) {
  for (int type = 0; type < 3; ++type) {
    SCOPED_TRACE(type);
    Start(type, {{"0", "1"}, {"0", "0"}}, {{"1", "0"}, {"0", "2"}});
    EXPECT_EQ(Press(Form17->Button2, 0, 1), kNoCommute);
    EXPECT_EQ(Press(Form17->Button2, 1, 0), kNoCommute);
    // Diagonal matrices commute; the products are compared within the
    // tolerance.
    Define(0, {{"3", "0"}, {"0", "5"}});
    EXPECT_EQ(Press(Form17->Button2, 0, 1), kCommute);
    Form17->hide();
  }
  Start(0, {{"0,1", "0,2"}, {"0,3", "0,4"}}, {{"0,7", "0,2"}, {"0,3", "1"}});
  EXPECT_EQ(Press(Form17->Button2, 0, 1), kCommute);  // A + 0,6 I, rounded apart
  ComparisonTolerance = 0;
  EXPECT_EQ(Press(Form17->Button2, 0, 1), kNoCommute);
}

TEST_F(MatrixComparisonTest, ComplexSizesAreModuliAgainstTheToleranceMagnitude) {
  Start(2, {{"1+0i"}}, {{"1+0,5i"}});
  EXPECT_EQ(Press(Form17->Button1, 0, 1), kNotEqual);  // equal real parts
  ComparisonTolerance = -0.6;
  EXPECT_EQ(Press(Form17->Button1, 0, 1), kEqual);
  ComparisonTolerance = 1e-9;
  // Unitary is not orthogonal: the transpose of diag(i, 1) is not its
  // inverse diag(-i, 1).
  Define(0, {{"0+1i", "0"}, {"0", "1"}});
  EXPECT_EQ(Press(Form17->Button5, 0), kNotOrthogonal);
  Define(0, {{"0+1i", "1"}, {"1", "0+1i"}});
  EXPECT_EQ(Press(Form17->Button3, 0), kSymmetric);
  Define(0, {{"0", "1+1i"}, {"1+2i", "0"}});
  EXPECT_EQ(Press(Form17->Button3, 0), kNotSymmetric);
}

// The 8 x 8 matrix of 1 ... 64 has rank 2: no inverse, real or complex,
// under the default tolerance too.
TEST_F(MatrixComparisonTest, OrthogonalityOfTheMatrixOfOneToSixtyFour) {
  ComparisonTolerance = 1e-255;
  const Grid g = CountingCells(8);
  for (const int type : {0, 2}) {
    Start(type, g, g);
    EXPECT_EQ(Press(Form17->Button5, 0), kSingular) << type;
    Form17->hide();
  }
}

// Cells typed with the decimal comma: a rotation whose inverse is computed
// in fractions.
TEST_F(MatrixComparisonTest, OrthogonalityOfARotationTypedWithCommas) {
  for (int type : {0, 2}) {
    SCOPED_TRACE(type);
    Start(type, {{"0,6", "-0,8"}, {"0,8", "0,6"}}, {{"1"}});
    EXPECT_EQ(Press(Form17->Button5, 0), kOrthogonal);
    Define(0, {{"0,6", "-0,8"}, {"0,8", "0,61"}});
    EXPECT_EQ(Press(Form17->Button5, 0), kNotOrthogonal);
    Form17->hide();
  }
}

TEST_F(MatrixComparisonTest, SymmetryWithinTheTolerance) {
  Start(0, {{"0", "1E-20"}, {"0", "0"}}, {{"1"}});
  ComparisonTolerance = 1e-15;
  EXPECT_EQ(Press(Form17->Button3, 0), kSymmetric);
  ComparisonTolerance = 1e-25;
  EXPECT_EQ(Press(Form17->Button3, 0), kNotSymmetric);
  ComparisonTolerance = -1e-15;
  EXPECT_EQ(Press(Form17->Button3, 0), kSymmetric);
}

TEST_F(MatrixComparisonTest, FormulaCellsCompareAsTrees) {
  Start(3, {{"x+1", "y*2"}, {"y*2", "sin(x)"}}, {{"x+1", "y*2"}, {"y*2", "sin(x)"}});
  EXPECT_EQ(Press(Form17->Button1, 0, 1), kEqual);
  EXPECT_EQ(Press(Form17->Button3, 0), kSymmetric);
  EXPECT_EQ(Press(Form17->Button2, 0, 1), kCommute);
  Define(1, {{"1+x", "y*2"}, {"y*2", "sin(x)"}});
  EXPECT_EQ(Press(Form17->Button1, 0, 1), kNotEqual);
  EXPECT_EQ(Press(Form17->Button3, 1), kSymmetric);
  Define(1, {{"x", "y"}, {"2*y", "x"}});
  EXPECT_EQ(Press(Form17->Button3, 1), kNotSymmetric);
  // A formula matrix of numbers is singular by its numbers only when the
  // tolerance reaches the size 1 of a tree.
  ComparisonTolerance = 2;
  Define(0, {{"1", "0"}, {"0", "1"}});
  EXPECT_EQ(Press(Form17->Button5, 0), kSingular);
}

// A parameter that is a scalar or undefined, nothing chosen, and a list of
// the type that is not there: the same refusals for every test and type.
TEST_F(MatrixComparisonTest, RefusalsComeUnderTheTestCaption) {
  for (int type = 0; type < 4; ++type) {
    SCOPED_TRACE(type);
    Translate("A+B+C", type);
    Define(0, {{"1", "0"}, {"0", "1"}});
    Form1->ListBox3->SetItemIndex(1);  // B := 2, a scalar
    Form1->Button11->click();
    Form12->Edit1->SetText("2");
    Form12->Button1->click();
    ASSERT_FALSE(Form12->isVisible());
    Form17->Open();
    for (int test = 0; test < 4; ++test) {
      SCOPED_TRACE(test);
      forms::Button* button = TestButton(test);
      const bool two = test < 2;
      EXPECT_EQ(Press(button, -1, -1), kNotChosen);
      EXPECT_EQ(Press(button, -1, 0), kNotChosen);
      if (two) {
        EXPECT_EQ(Press(button, 0, -1), kNotChosen);
      }
      EXPECT_EQ(Press(button, 1, 0), kNotMatrix);  // a scalar
      EXPECT_EQ(Press(button, 2, 0), kNotMatrix);  // undefined
      if (two) {
        EXPECT_EQ(Press(button, 0, 1), kNotMatrix);
        EXPECT_EQ(Press(button, 0, 2), kNotMatrix);
      } else {
        EXPECT_NE(Press(button, 0, 1), kNotMatrix);  // B is not looked at
      }
    }
    Form17->hide();
  }
  // The type changed by an empty translation: the names stay, the list of
  // the new type is not there.
  Translate("A+B", 0);
  Define(0, {{"1"}});
  Translate("", 1);
  Form17->Open();
  EXPECT_EQ(Form17->ListBox1->Count(), 2);
  EXPECT_EQ(Press(Form17->Button3, 0),
            std::string(kCaption) +
                ": Отсутствует список параметров данного типа. Перетранслируйте вырахение");
  EXPECT_EQ(Press(Form17->Button1, 0, -1), kNotChosen);
}

// The tests only read the parameters: the values and descriptions stay.
TEST_F(MatrixComparisonTest, TestsChangeNoParameter) {
  Start(0, {{"0", "-1"}, {"1", "0"}}, {{"1", "2"}, {"3", "4"}});
  const Lines before = Descriptions();
  const MDpvec copy = *RealParameters;
  for (int test = 0; test < 4; ++test) Press(TestButton(test), 0, 1);
  EXPECT_EQ(Descriptions(), before);
  EXPECT_TRUE(*RealParameters == copy);
}

TEST_F(MatrixComparisonTest, ListsFollowTheTranslations) {
  Translate("A*B+C", 2);
  EXPECT_EQ(Form17->ElementType, 2);
  EXPECT_EQ(Form17->ListBox1->Items(), (Lines{"A", "B", "C"}));
  EXPECT_EQ(Form17->ListBox2->Items(), (Lines{"A", "B", "C"}));
  EXPECT_EQ(Form17->ComplexParameterList, ComplexParameters);
  EXPECT_EQ(Form17->RealParameterList, nullptr);
  Translate("X-Y", 1);
  EXPECT_EQ(Form17->ElementType, 1);
  EXPECT_EQ(Form17->ListBox1->Items(), (Lines{"X", "Y"}));
  EXPECT_EQ(Form17->ListBox2->Items(), (Lines{"X", "Y"}));
  EXPECT_EQ(Form17->IntegerParameterList, IntegerParameters);
  EXPECT_EQ(Form17->ComplexParameterList, nullptr);
  // A syntax error empties the names and keeps the old list.
  Translate("X+(", 1);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Form17->ListBox1->Count(), 0);
  EXPECT_EQ(Form17->ListBox2->Count(), 0);
  EXPECT_EQ(Form17->IntegerParameterList, IntegerParameters);
}

TEST_F(MatrixComparisonTest, DoubleClickOpensTheMatrixEditorOnThatParameter) {
  Start(1, {{"1"}}, {{"5", "6"}});
  for (forms::ListBox* list : {Form17->ListBox1, Form17->ListBox2}) {
    list->SetItemIndex(1);
    list->DoubleClick();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Form1->ListBox3->ItemIndex(), 1);
    EXPECT_EQ(Form1->ListBox4->ItemIndex(), 1);
    ASSERT_TRUE(Form9->isVisible());
    EXPECT_EQ(Form9->Caption(), "Изменить значение параметра \"B\"");
    EXPECT_EQ(Form9->ElementType, 1);
    EXPECT_EQ(Form9->Edit1->Text(), "1");
    EXPECT_EQ(Form9->Edit2->Text(), "2");
    EXPECT_EQ(Form9->StringGrid1->Cell(1, 0), "6");
    Form9->hide();
    list->SetItemIndex(-1);
    list->DoubleClick();
    EXPECT_EQ(Boxes(), (std::vector<Box>{{"Ошибка при изменении параметра-матрицы",
                                          "Выберите параметр"}}));
    EXPECT_FALSE(Form9->isVisible());
  }
}

TEST_F(MatrixComparisonTest, SelectorLockedWhileShownAndCloseHides) {
  Translate("A", 0);
  EXPECT_TRUE(Form1->ComboBox1->isEnabled());
  Form17->Open();
  EXPECT_FALSE(Form1->ComboBox1->isEnabled());
  // Tab runs from the first list to the second and down the buttons.
  EXPECT_EQ(Form17->focusWidget(), Form17->ListBox1);
  std::vector<QWidget*> tabs;
  for (QWidget* w = Form17->ListBox1; tabs.size() < 7; w = w->nextInFocusChain())
    if (w->focusPolicy() & Qt::TabFocus) tabs.push_back(w);
  EXPECT_EQ(tabs, (std::vector<QWidget*>{Form17->ListBox1, Form17->ListBox2, Form17->Button1,
                                         Form17->Button2, Form17->Button3, Form17->Button5,
                                         Form17->Button4}));
  Form17->Button4->click();
  EXPECT_FALSE(Form17->isVisible());
  EXPECT_TRUE(Form1->ComboBox1->isEnabled());
  // Enter on the window presses "Закрыть", the default button, as Esc
  // closes it.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    Form17->Open();
    Form17->ListBox1->SetItemIndex(0);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(Form17->ListBox1, &press);
    EXPECT_FALSE(Form17->isVisible()) << key;
    EXPECT_TRUE(Form1->ComboBox1->isEnabled());
  }
  EXPECT_TRUE(Notices().empty());
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
