// The window "Якобиан" as a user works it: variables and functions typed
// into its two lists, "Матрица Якоби" and "Якобиан" pressed under each of
// the simplification settings, and what follows: the matrix in the result
// viewer, the determinant in the window's field, the error boxes with
// their captions.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Evaluate.h"
#include "engine/Formula.h"
#include "engine/Paramether.h"
#include "engine/Parser.h"
#include "engine/Tables.h"
#include "forms/Testing.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Startup.h"
#include "mainwindow/tests/DeliveredFolderTest.h"
#include "matrixtools/ChMatrWithFun.h"
#include "matrixtools/Jacobi.h"
#include "platform/FloatFormat.h"
#include "platform/FloatControl.h"
#include "settings/Properties.h"
#include "values/Matrix.h"

namespace {

using Grid = std::vector<std::vector<std::string>>;
using Lines = std::vector<std::string>;
// An error box: its caption and its text.
using Box = std::pair<std::string, std::string>;

constexpr const char* kMatrixCaption = "Ошибка при вычислении матрицы Якоби";
constexpr const char* kJacobianCaption = "Ошибка при  якобиана";
constexpr const char* kTooLarge = "Размер матрицы слишком велик для символьных вычислений";

constexpr std::uint8_t kFaultsUnmasked = vx::FpDenormal | vx::FpUnderflow | vx::FpPrecision;

// The simplification settings of the options window that the window reads,
// from their delivered values.
struct Settings {
  bool simplifyDerivative = true;
  bool simplifyShown = true;
  bool simple = true;  // "Простое"; clear: "Глубокое"
  bool multiPass = true;
};

class JacobianTest : public DeliveredFolderTest {
 protected:
  void SetUp() override {
    DeliveredFolderTest::SetUp();
    windows = std::make_unique<WindowSet>();
    Form1->show();
    savedWord_ = vx::GetControlWord();
    vx::SetNumberSeparators(',');
    Apply(Settings{});
    Form1->Button144->click();
    dialogs->Clear();
  }
  void TearDown() override {
    windows.reset();
    vx::SetControlWord(savedWord_);
    DeliveredFolderTest::TearDown();
  }

  static void Apply(const Settings& s) {
    Form2->SimplifyDerivative = s.simplifyDerivative;
    Form2->SimplifyMatrixElements = s.simplifyShown;
    Form2->SimpleSimplification = s.simple;
    Form2->MultiPassSimplification = s.multiPass;
  }
  // Types the two lists.
  static void Type(const Lines& variables, const Lines& functions) {
    Form29->Memo2->SetLines(variables);
    Form29->Memo1->SetLines(functions);
  }
  static void Matrix() { Form29->Button1->click(); }
  static void Jacobian() { Form29->Button2->click(); }
  static Grid ViewerCells() {
    const forms::StringGrid& g = *FormN->StringGrid1;
    Grid cells(static_cast<std::size_t>(g.RowCount()));
    for (int r = 0; r < g.RowCount(); ++r)
      for (int c = 0; c < g.ColCount(); ++c) cells[static_cast<std::size_t>(r)].push_back(g.Cell(c, r));
    return cells;
  }
  static std::pair<std::string, std::string> ViewerCounts() {
    return {FormN->Edit1->Text(), FormN->Edit2->Text()};
  }
  std::vector<Box> Boxes() {
    std::vector<Box> boxes;
    for (const auto& d : dialogs->Of(Shown::Error)) boxes.emplace_back(d.caption, d.text);
    dialogs->Clear();
    return boxes;
  }
  // Puts a known matrix into the viewer, hidden, so that a test can see
  // whether a command changed it.
  void MarkViewer() {
    Type({"q"}, {"q^2"});
    Matrix();
    ASSERT_TRUE(Boxes().empty());
    FormN->hide();
    ASSERT_EQ(ViewerCells(), (Grid{{"2*q"}}));
  }

  std::unique_ptr<WindowSet> windows;

 private:
  std::uint16_t savedWord_ = 0;
};

// The cells and the determinant under each setting of the simplifier.
TEST_F(JacobianTest, TheMatrixAndTheJacobianUnderEachSetting) {
  struct Case {
    const char* name;
    Settings settings;
    Lines variables, functions;
    Grid cells;
    const char* jacobian;
  };
  const Case cases[] = {
      {"simplified", {}, {"x", "y"}, {"x*y", "x+y"}, {{"y", "x"}, {"1", "1"}}, "y-x"},
      {"nothing simplified",
       {.simplifyDerivative = false, .simplifyShown = false},
       {"x", "y"},
       {"x*y", "x+y"},
       {{"y*1+x*0", "y*0+x*1"}, {"1+0", "0+1"}},
       "0+1*(y*1+x*0)*(0+1)+(-1)*(1+0)*(y*0+x*1)"},
      {"derivatives simplified, shown as they are",
       {.simplifyShown = false},
       {"x", "y"},
       {"x*y", "x+y"},
       {{"y", "x"}, {"1", "1"}},
       "0+1*y*1+(-1)*1*x"},
      {"derivatives as built, simplified for showing",
       {.simplifyDerivative = false},
       {"x", "y"},
       {"x*y", "x+y"},
       {{"y", "x"}, {"1", "1"}},
       "y-x"},
      // d/dx x*ln(e^x) = ln(e^x) + x*e^x*ln(e)/e^x = 2x.
      {"the algebraic rules", {}, {"x"}, {"ln(e^x)*x"}, {{"x*(1/e^x*(e^x*ln(e)))+ln(e^x)"}},
       "x*1/e^x*e^x*ln(e)+ln(e^x)"},
      {"the function identities", {.simple = false}, {"x"}, {"ln(e^x)*x"},
       {{"x*(1+1/e^x*e^x)"}}, "x*(1+1/e^x*e^x)"},
      {"one pass", {.multiPass = false}, {"x"}, {"x*(1+1+1)"}, {{"3+0"}}, "3+0"},
      {"passes until nothing changes", {}, {"x"}, {"x*(1+1+1)"}, {{"3"}}, "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Apply(c.settings);
    Type(c.variables, c.functions);
    Form29->Edit1->SetText("old");
    FormN->hide();
    Matrix();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(FormN->isVisible());
    EXPECT_EQ(Form29->Edit1->Text(), "old");
    const std::string n = std::to_string(c.variables.size());
    EXPECT_EQ(ViewerCounts(), std::make_pair(n, n));
    EXPECT_EQ(FormN->Label4->Caption(), "Функциональные");
    EXPECT_EQ(ViewerCells(), c.cells);

    FormN->StringGrid1->SetCell(0, 0, "edited");
    FormN->hide();
    Jacobian();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(FormN->isVisible());
    EXPECT_EQ(ViewerCells(), c.cells);
    EXPECT_EQ(Form29->Edit1->Text(), c.jacobian);
  }
}

// A command that fails says so under its caption and changes neither the
// viewer nor the window's field; the lists it read are emptied again.
TEST_F(JacobianTest, FailuresAndTheirCaptions) {
  struct Case {
    const char* name;
    Lines variables, functions;
    Box matrix, jacobian;
  };
  const char* kOneChar = "Переменная должна состоять из одного символа";
  const char* kCounts = "Количество переменных не совпадает с количеством уравнений";
  const char* kNoDerivative = "У функции rnd не существует производной или она не определена";
  const Case cases[] = {
      {"a variable of two letters", {"x", "xy"}, {"x", "y"}, {kMatrixCaption, kOneChar},
       {kJacobianCaption, kOneChar}},
      {"a variable of two Cyrillic letters", {"аб"}, {"x"}, {kMatrixCaption, kOneChar},
       {kJacobianCaption, kOneChar}},
      {"three functions of two variables", {"x", "y"}, {"x", "y", "x*y"},
       {kMatrixCaption, kCounts}, {kJacobianCaption, kCounts}},
      {"no functions", {"x"}, {}, {kMatrixCaption, kCounts}, {kJacobianCaption, kCounts}},
      {"a syntax error", {"x", "y"}, {"x", "x+*y"}, {kMatrixCaption, "Два оператора подряд"},
       {kJacobianCaption, "Два оператора подряд"}},
      {"no derivative", {"x"}, {"rnd(x)"}, {kMatrixCaption, kNoDerivative},
       {kJacobianCaption, kNoDerivative}},
      // A line of blanks is a line: the parser's sentence for it.
      {"a function of blanks", {"x"}, {"   "}, {kMatrixCaption, "Обращение к пустому стеку"},
       {kJacobianCaption, "Обращение к пустому стеку"}},
  };
  MarkViewer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Type(c.variables, c.functions);
    Form29->Edit1->SetText("old");
    Matrix();
    EXPECT_EQ(Boxes(), std::vector<Box>{c.matrix});
    Jacobian();
    EXPECT_EQ(Boxes(), std::vector<Box>{c.jacobian});
    EXPECT_EQ(Form29->Edit1->Text(), "old");
    EXPECT_FALSE(FormN->isVisible());
    EXPECT_EQ(ViewerCells(), (Grid{{"2*q"}}));
    EXPECT_TRUE(Form29->Variables.empty());
    EXPECT_TRUE(Form29->Equations.empty());
    EXPECT_EQ(Form29->VariableCount, 0);
    EXPECT_EQ(Form29->EquationCount, 0);
  }
}

// Empty lines are skipped anywhere; a line of one blank is a variable;
// a variable is one character, a Cyrillic letter too.
TEST_F(JacobianTest, WhatTheListsHold) {
  struct Case {
    const char* name;
    Lines variables, functions;
    Grid cells;
    const char* jacobian;
  };
  const Case cases[] = {
      {"empty lines", {"", "x", "", "y", ""}, {"x*y", "", "", "x+y"}, {{"y", "x"}, {"1", "1"}},
       "y-x"},
      {"a blank variable", {" ", "x"}, {"x", "2"}, {{"0", "1"}, {"0", "0"}}, "0"},
      {"a Cyrillic variable", {"а"}, {"а^2+b"}, {{"2*а"}}, "2*а"},
      // The field writes numbers with the decimal separator, the viewer's
      // formula cells as they are stored.
      {"a fraction", {"x"}, {"x^2*1.25"}, {{"1.25*(2*x)"}}, "1,25*2*x"},
      {"a variable in no function", {"x", "z"}, {"x^3", "x"}, {{"3*x^2", "0"}, {"1", "0"}}, "0"},
      // The determinant of no rows and columns.
      {"both lists empty", {}, {}, {}, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Type(c.variables, c.functions);
    Jacobian();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(FormN->isVisible());
    const std::string n = std::to_string(c.cells.size());
    EXPECT_EQ(ViewerCounts(), std::make_pair(n, n));
    EXPECT_EQ(ViewerCells(), c.cells);
    EXPECT_EQ(Form29->Edit1->Text(), c.jacobian);
  }
}

// Eight variables make a determinant; above eight the matrix is shown but
// its determinant is refused, and the viewer keeps what it had.
TEST_F(JacobianTest, TheDeterminantUpToEightVariables) {
  // Function k is 2*x_k + x_(k+1), cyclically: det(2I + P) = 2^n - (-1)^n.
  auto type = [](int n) {
    const std::string letters = "abcdfghkm";  // not the constants p and e
    Lines variables, functions;
    for (int k = 0; k < n; ++k) {
      variables.emplace_back(1, letters[k]);
      functions.push_back("2*" + std::string(1, letters[k]) + "+" +
                          std::string(1, letters[(k + 1) % n]));
    }
    Type(variables, functions);
  };
  type(8);
  Jacobian();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Form29->Edit1->Text(), "255");
  EXPECT_EQ(ViewerCounts(), std::make_pair(std::string("8"), std::string("8")));

  MarkViewer();
  type(9);
  Form29->Edit1->SetText("old");
  Jacobian();
  EXPECT_EQ(Boxes(), (std::vector<Box>{{kJacobianCaption, kTooLarge}}));
  EXPECT_EQ(Form29->Edit1->Text(), "old");
  EXPECT_FALSE(FormN->isVisible());
  EXPECT_EQ(ViewerCells(), (Grid{{"2*q"}}));
  Matrix();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(FormN->isVisible());
  EXPECT_EQ(ViewerCounts(), std::make_pair(std::string("9"), std::string("9")));
  EXPECT_EQ(FormN->StringGrid1->Cell(8, 8), "2");
  EXPECT_EQ(FormN->StringGrid1->Cell(0, 8), "1");
  EXPECT_EQ(FormN->StringGrid1->Cell(1, 8), "0");
}

// A derivative whose simplification fails, by an error of the simplifier
// or by a computing fault in one of its folds, stays as it was built. The
// same simplification for showing, or of the determinant, fails the
// command; the determinant's field then holds the unsimplified text.
TEST_F(JacobianTest, AFailedSimplification) {
  struct Case {
    const char* name;
    const char* function;
    const char* shownFailure;
    const char* determinantFailure;
  };
  const char* kByZero = "Упрощение невозможно. Возникает деление на 0";
  const Case cases[] = {
      {"a division by zero", "x/0", kByZero, kByZero},
      {"an overflow in a fold", "x*1e300*1e300", "Ошибка в вычислениях",
       "Ошибка при упрощении определителя"},
  };
  // Division by zero and overflow unmasked.
  vx::SetExceptionMask(kFaultsUnmasked);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Type({"x"}, {c.function});
    // As built, the derivative and the determinant.
    Apply({.simplifyDerivative = false, .simplifyShown = false});
    Jacobian();
    ASSERT_TRUE(Boxes().empty());
    const Grid built = ViewerCells();
    const std::string determinant = Form29->Edit1->Text();

    Apply({.simplifyShown = false});
    MarkViewer();
    Type({"x"}, {c.function});
    Matrix();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(ViewerCells(), built);

    MarkViewer();
    Type({"x"}, {c.function});
    Apply({});
    Matrix();
    EXPECT_EQ(Boxes(), (std::vector<Box>{{kMatrixCaption, c.shownFailure}}));
    EXPECT_EQ(ViewerCells(), (Grid{{"2*q"}}));
    EXPECT_FALSE(FormN->isVisible());

    Form29->Edit1->SetText("old");
    Jacobian();
    EXPECT_EQ(Boxes(), (std::vector<Box>{{kJacobianCaption, c.determinantFailure}}));
    EXPECT_EQ(Form29->Edit1->Text(), determinant);
    EXPECT_EQ(ViewerCells(), (Grid{{"2*q"}}));
  }
}

// The determinant's text may be far longer than an edit holds by default;
// the field holds it whole: read back, it has the determinant's value.
TEST_F(JacobianTest, ALongDeterminantStandsWhole) {
  // Linear functions: the Jacobi matrix is the matrix of coefficients.
  const std::string letters = "abcdfg";
  const int n = 6;
  Lines variables, functions;
  ::Matrix<double> coefficients(n, n);
  for (int k = 0; k < n; ++k) {
    variables.emplace_back(1, letters[k]);
    std::string f;
    for (int j = 0; j < n; ++j) {
      const int a = (k == j ? 7 : 0) + (k * 3 + j * 5) % 4 - 1;
      coefficients[k][j] = a;
      if (j > 0) f += "+";
      f += "(" + std::to_string(a) + ")*" + letters[j];
    }
    functions.push_back(f);
  }
  Type(variables, functions);
  Apply({.simplifyDerivative = false, .simplifyShown = false});
  Jacobian();
  ASSERT_TRUE(Boxes().empty());
  const std::string text = Form29->Edit1->Text();
  EXPECT_GT(text.size(), 32767u);
  EXPECT_EQ(Form29->Edit1->cursorPosition(), 0);  // shown from its beginning
  std::string parsed = text;
  Formula det;
  ParseFormula(det, parsed);
  // Its letters stand for any values: they are multiplied by 0.
  delete FunctionPageParameters;
  FunctionPageParameters = CollectParameters(det, false);
  const double expected = coefficients.Determinant();
  ASSERT_GT(std::abs(expected), 1.0);
  EXPECT_NEAR(CalcWithParameters(det), expected, 1e-9 * std::abs(expected));
}

// The viewer shows the derivatives in columns as wide as a number of 15
// digits at most; a longer one is cut there and whole in its tip.
TEST_F(JacobianTest, TheViewerShowsTheDerivativesUpToTheWidthOfANumber) {
  Type({"r", "f"}, {"r*cos(f)", "r*r*sin(f)*sin(f)*cos(f)*cos(f)*r"});
  Apply({.simplifyDerivative = false, .simplifyShown = false});
  Matrix();
  ASSERT_TRUE(Boxes().empty());
  const forms::StringGrid& grid = *FormN->StringGrid1;
  EXPECT_TRUE(forms::testing::ShowsWhole(grid, 0, 0)) << grid.Cell(0, 0) << grid.Cell(1, 0);
  EXPECT_FALSE(forms::testing::ShowsWhole(grid, 0, 1)) << grid.Cell(0, 1);
  EXPECT_EQ(grid.columnWidth(0), grid.columnWidth(1));
  EXPECT_GT(grid.columnWidth(0), Form2->CellWidth);
  const QModelIndex cell = grid.model()->index(1, 0);
  EXPECT_EQ(grid.model()->data(cell, Qt::ToolTipRole).toString().toStdString(), grid.Cell(0, 1));
}

// A matrix whose derivatives together pass the limit of formula matrices
// is refused before it fills the memory.
TEST_F(JacobianTest, AMatrixTooLargeIsRefused) {
  const std::string letters = "abcdfghkmnoqrstuvwyz";  // twenty, not p and e
  std::string sum;
  for (int k = 0; k < 300; ++k)
    for (char c : letters) {
      if (!sum.empty()) sum += "+";
      sum += c;
    }
  Lines variables, functions;
  for (char c : letters) {
    variables.emplace_back(1, c);
    functions.push_back(sum);
  }
  MarkViewer();
  Apply({.simplifyDerivative = false, .simplifyShown = false});
  Type(variables, functions);
  Matrix();
  EXPECT_EQ(Boxes(), (std::vector<Box>{{kMatrixCaption, kTooLarge}}));
  EXPECT_EQ(ViewerCells(), (Grid{{"2*q"}}));
  EXPECT_TRUE(Form29->Equations.empty());
}

// The menu item opens the window as the page's key does; Enter in the
// field runs "Якобиан", the default button; the window keeps its least size.
TEST_F(JacobianTest, OpeningAndKeys) {
  Form29->hide();
  QAction* item = nullptr;
  std::vector<QMenu*> menus;
  for (QAction* a : Form1->menuBar()->actions())
    if (a->menu()) menus.push_back(a->menu());
  while (!menus.empty()) {
    QMenu* menu = menus.back();
    menus.pop_back();
    for (QAction* a : menu->actions()) {
      if (a->menu()) menus.push_back(a->menu());
      if (a->text() == "&Якобиан преобразования") item = a;
    }
  }
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isEnabled());
  item->trigger();
  EXPECT_TRUE(Form29->isVisible());

  // Tab goes from the variables to the functions, the field and the two
  // buttons; a list takes no tab character.
  EXPECT_EQ(Form29->focusWidget(), Form29->Memo2);
  const std::vector<QWidget*> order = {Form29->Memo1, Form29->Edit1, Form29->Button1,
                                       Form29->Button2, Form29->Memo2};
  for (QWidget* next : order) {
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(Form29->focusWidget(), &tab);
    EXPECT_EQ(Form29->focusWidget(), next);
  }
  EXPECT_TRUE(Form29->Memo2->Text().empty());

  Type({"x"}, {"x^2"});
  Form29->Edit1->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(Form29->Edit1, &enter);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Form29->Edit1->Text(), "2*x");
  EXPECT_EQ(ViewerCells(), (Grid{{"2*x"}}));

  EXPECT_GE(Form29->width(), TForm29::LeastWidth);
  EXPECT_GE(Form29->height(), TForm29::LeastHeight);
  EXPECT_EQ(Form29->minimumSize(), Form29->maximumSize());
}

}  // namespace
