// The matrices page as a user drives it: the expression typed and
// translated under each element type, the parameters chosen, the value
// editors opened; what the page then shows (the two lists, the marks), the
// typed lists it keeps, what the windows listening to it are told, and the
// boxes it shows.
#include <gtest/gtest.h>

#include <complex>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mainwindow/tests/MatricesPageFixture.h"
#include "matrixtools/ChMatr.h"
#include "settings/ChConst.h"
#include "settings/Properties.h"

namespace {

TEST_F(MatricesPageTest, TranslationBuildsTheListOfTheChosenTypeOnly) {
  for (int type = 0; type < 4; ++type) {
    SCOPED_TRACE(type);
    Translate("A*B+p*A-e^x", type);
    EXPECT_TRUE(Boxes().empty());
    ASSERT_NE(Form1->MatrixPageFormula, nullptr);
    EXPECT_EQ(Names(), (Lines{"A", "B", "x"}));  // each once, p and e left out
    EXPECT_EQ(Descriptions(), (Lines(3, "Не определена")));
    std::vector<bool> only(4, false);
    only[static_cast<std::size_t>(type)] = true;
    EXPECT_EQ(ListsThatExist(), only);
    EXPECT_EQ(Marks(), only);
    EXPECT_EQ(Calls(), (Lines{"type " + std::to_string(type), "names cleared", "lists freed",
                              "list " + std::to_string(type), "name A", "name B", "name x"}));
  }
  // Without parameters: an empty list, and the mark of its type.
  Translate("2+3*p", 2);
  EXPECT_TRUE(Names().empty());
  ASSERT_NE(ComplexParameters, nullptr);
  EXPECT_TRUE(ComplexParameters->empty());
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true, false}));
}

TEST_F(MatricesPageTest, EmptyExpressionOnlyHidesTheEditorsAndPassesTheType) {
  Translate("A+B", 1);
  Calls();
  Form9->show();
  Form12->show();
  for (const char* text : {"", "   "}) {
    Translate(text, 3);
    EXPECT_FALSE(Form9->isVisible());
    EXPECT_FALSE(Form12->isVisible());
    EXPECT_EQ(Calls(), (Lines{"type 3"}));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Names(), (Lines{"A", "B"}));
    EXPECT_EQ(ListsThatExist(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(Marks(), (std::vector<bool>{false, true, false, false}));
  }
  // Double-clicking the field translates it.
  Form1->Edit3->SetText("C");
  emit Form1->Edit3->DoubleClick();
  EXPECT_EQ(Names(), (Lines{"C"}));
}

TEST_F(MatricesPageTest, RefusedCharacterAndSyntaxErrorStopWhereTheySay) {
  Form2->CheckForbidden = true;
  Translate("A+B");
  (*RealParameters)[0].value.SetScalar(new double(2.5));
  Form1->ListBox4->SetItem(0, DescribeParameter((*RealParameters)[0].value));
  Calls();
  const Formula* formula = Form1->MatrixPageFormula.get();

  // A refused character: the formula, lists and names as they were.
  Translate("A+{B}", 1);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"Ошибка при трансляции", "Недопустимый символ: '{'"}}));
  EXPECT_EQ(Calls(), (Lines{"type 1"}));
  EXPECT_EQ(Form1->MatrixPageFormula.get(), formula);
  EXPECT_EQ(Names(), (Lines{"A", "B"}));
  EXPECT_EQ(Descriptions(), (Lines{"Переменная (Вещественная)", "Не определена"}));
  EXPECT_EQ(ListsThatExist(), (std::vector<bool>{true, false, false, false}));

  // The polynomial shorthand is not checked.
  Translate("[1;2]", 1);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_NE(IntegerParameters, nullptr);
  Form2->CheckForbidden = false;
  Translate("A+B");
  (*RealParameters)[1].value.SetScalar(new double(4));
  Calls();

  // A syntax error: no formula, no names, the old list with its values.
  Translate("A+*B", 2);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"Ошибка при трансляции", "Два оператора подряд"}}));
  EXPECT_EQ(Calls(), (Lines{"type 2", "names cleared"}));
  EXPECT_EQ(Form1->MatrixPageFormula, nullptr);
  EXPECT_TRUE(Names().empty());
  EXPECT_TRUE(Descriptions().empty());
  ASSERT_NE(RealParameters, nullptr);
  EXPECT_TRUE((*RealParameters)[1].value.IsScalar());
  EXPECT_EQ(Marks(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(MatricesPageTest, ANameAndItsDescriptionAreChosenTogether) {
  Translate("a+b+c");
  Form1->ListBox3->SetItemIndex(2);
  EXPECT_EQ(Form1->ListBox4->ItemIndex(), 2);
  Form1->ListBox4->SetItemIndex(1);
  EXPECT_EQ(Form1->ListBox3->ItemIndex(), 1);
}

// ---------------------------------------------------------------- the value editors

TEST_F(MatricesPageTest, EditorsRefuseWithoutAParameterOrItsList) {
  Translate("A+B", 0);
  Form1->Button10->click();
  Form1->Button11->click();
  EXPECT_EQ(Boxes(), (std::vector<Box>{
                         {"Ошибка при изменении параметра-матрицы", "Выберите параметр"},
                         {"Ошибка при изменении параметра-константы", "Выберите параметр"}}));
  EXPECT_FALSE(Form9->isVisible());
  EXPECT_FALSE(Form12->isVisible());
  // The selector switched without translating again: the list of the new
  // type does not exist.
  const char* missing[] = {
      "Параметр отсутствует в вещественном списке. Перетранслируйте выражение",
      "Параметр отсутствует в целочисленном списке. Перетранслируйте выражение",
      "Параметр отсутствует в списке комплексных параметров. Перетранслируйте выражение",
      "Параметр отсутствует в списке функциональных параметров. Перетранслируйте выражение"};
  Form1->ListBox3->SetItemIndex(1);
  for (int type = 1; type < 4; ++type) {
    Form1->ComboBox1->SetItemIndex(type);
    Form1->Button10->click();
    Form1->Button11->click();
    EXPECT_EQ(Boxes(), (std::vector<Box>{{"Ошибка при изменении параметра-матрицы", missing[type]},
                                         {"Ошибка при изменении параметра-константы", missing[type]}}));
    EXPECT_FALSE(Form9->isVisible());
    EXPECT_FALSE(Form12->isVisible());
    // What was written before the check stays written.
    EXPECT_EQ(Form9->ElementType, type);
    EXPECT_EQ(Form9->Caption(), "Изменить значение параметра \"B\"");
  }
}

TEST_F(MatricesPageTest, TheMatrixEditorGetsACopyOfTheChosenParameter) {
  Translate("A*B", 2);
  auto* value = new Matrix<std::complex<double>>(3, 2);
  value->table[2][1] = {1, -2};
  (*ComplexParameters)[0].value.SetMatrix(value);
  Form1->ListBox3->SetItemIndex(0);
  Form1->Button10->click();
  EXPECT_TRUE(Boxes().empty());
  ASSERT_TRUE(Form9->isVisible());
  EXPECT_EQ(Form9->Caption(), "Изменить значение параметра \"A\"");
  EXPECT_EQ(Form9->Label11->Caption(), "Комплексные");
  EXPECT_EQ(Form9->ElementType, 2);
  EXPECT_EQ(Form9->ParameterIndex, 0);
  EXPECT_EQ(Form9->ParameterLetter, U'A');
  EXPECT_EQ(Form9->ParameterDescriptions, Form1->ListBox4);
  EXPECT_EQ(Form9->ComplexParameterList, ComplexParameters);
  ASSERT_NE(Form9->ComplexMatrix, nullptr);
  EXPECT_NE(Form9->ComplexMatrix, value);
  EXPECT_EQ(Form9->RealMatrix, nullptr);
  EXPECT_EQ(Form9->Edit1->Text(), "3");
  EXPECT_EQ(Form9->Edit2->Text(), "2");
  EXPECT_EQ(Form9->StringGrid1->Cell(1, 2), "1+-2i");
  EXPECT_FALSE(Form1->ComboBox1->isEnabled());
  // An undefined parameter: no matrix, "0" and "0", no grid; also by a
  // double click on its name while the editor is shown.
  Form1->ListBox3->SetItemIndex(1);
  emit Form1->ListBox3->DoubleClick();
  EXPECT_EQ(Form9->ComplexMatrix, nullptr);
  EXPECT_EQ(Form9->Edit1->Text(), "0");
  EXPECT_EQ(Form9->Edit2->Text(), "0");
  EXPECT_TRUE(Form9->StringGrid1->isHidden());
  EXPECT_EQ(Form9->Caption(), "Изменить значение параметра \"B\"");
}

// Opening the editor for another parameter while it is shown used to keep
// the first parameter's grid texts, so that "Определить" stored them into
// the second.
TEST_F(MatricesPageTest, OpeningTheEditorAgainReplacesTheGridToo) {
  Translate("A+B");
  auto* a = new Matrix<double>(2, 2, 7.0);
  (*RealParameters)[0].value.SetMatrix(a);
  auto* b = new Matrix<double>(2, 2, 1.0);
  (*RealParameters)[1].value.SetMatrix(b);
  Form1->ListBox3->SetItemIndex(0);
  Form1->Button10->click();
  Form9->StringGrid1->SetCell(0, 0, "5");  // an edit of A, not stored
  Form1->ListBox3->SetItemIndex(1);
  Form1->Button10->click();
  EXPECT_EQ(Form9->StringGrid1->Cell(0, 0), "1");
  Form9->Button1->click();
  EXPECT_EQ((*RealParameters)[1].value.matrix->table[0][0], 1.0);
  EXPECT_EQ((*RealParameters)[0].value.matrix->table[0][0], 7.0);
  EXPECT_FALSE(Form9->isVisible());
  EXPECT_TRUE(Form1->ComboBox1->isEnabled());
}

TEST_F(MatricesPageTest, TheScalarDialogShowsTheValueItWillReadBack) {
  struct Case {
    int type;
    const char* value;  // set through the dialog first (null: a matrix)
    const char* shown;
  };
  const Case cases[] = {
      {0, "2,5", "2,5"},         {1, "-12", "-12"},      {2, "1,5+-2i", "1,5+-2i"},
      {3, "a*(b/c)", "a*(b/c)"}, {0, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Translate("A+B", c.type);
    Form1->ListBox3->SetItemIndex(1);
    if (c.value) {
      Form1->Button11->click();
      Form12->Edit1->SetText(c.value);
      Form12->Button1->click();
      EXPECT_FALSE(Form12->isVisible());
    } else {
      (*RealParameters)[1].value.SetMatrix(new Matrix<double>(1, 1));
    }
    Form1->Button11->click();
    EXPECT_TRUE(Boxes().empty());
    ASSERT_TRUE(Form12->isVisible());
    EXPECT_EQ(Form12->Caption(), "Изменить значение параметра \"B\"");
    EXPECT_EQ(Form12->ElementType, c.type);
    EXPECT_EQ(Form12->Index, 1);
    EXPECT_EQ(Form12->Letter, U'B');
    EXPECT_EQ(Form12->ValueList, Form1->ListBox4);
    EXPECT_EQ(Form12->Edit1->Text(), c.shown);
    Form12->Button2->click();
  }
  EXPECT_EQ(Form12->RealList, RealParameters);
}

TEST_F(MatricesPageTest, TheMenuItemsRunThePagesCommands) {
  Form1->ComboBox1->SetItemIndex(1);
  Form1->Edit3->SetText("A+B");
  Form1->N35->trigger();
  EXPECT_EQ(Names(), (Lines{"A", "B"}));
  EXPECT_NE(IntegerParameters, nullptr);
  Form1->N100->trigger();
  Form1->N101->trigger();
  EXPECT_EQ(Boxes(), (std::vector<Box>{
                         {"Ошибка при изменении параметра-матрицы", "Выберите параметр"},
                         {"Ошибка при изменении параметра-константы", "Выберите параметр"}}));
  Form1->ListBox3->SetItemIndex(0);
  Form1->N100->trigger();
  EXPECT_TRUE(Form9->isVisible());
  Form1->N101->trigger();
  EXPECT_TRUE(Form12->isVisible());
  EXPECT_EQ(Form12->Caption(), "Изменить значение параметра \"A\"");
}

}  // namespace
