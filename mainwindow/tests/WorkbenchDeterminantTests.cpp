// The workbench's "Сегмент" and "Определители" as a user works them: the
// block taken undoably (rows from the pair under "Столбцы"), the refusals
// in their order, and the minor, cofactor and determinant of the four
// element types shown in the result window without changing the matrix.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "mainwindow/tests/WorkbenchFixture.h"
#include "matrixtools/SequentialResult.h"

namespace {

constexpr const char* kTransformCaption = "Ошибка при преобразовании матрицы";

// The helpers are static because they drive the global forms. Numbering starts from 1 in each
// test, since the base SetUp zeroes NumberFromZero, so a test that changes it after Fill has to
// put it back before any later step that counts from 1.
class WorkbenchDeterminantTest : public WorkbenchFixture {
 protected:
  static void Segment(const std::string& rowsFrom, const std::string& rowsTo,
                      const std::string& colsFrom, const std::string& colsTo) {
    Form13->Edit6->SetText(rowsFrom);
    Form13->Edit7->SetText(rowsTo);
    // Edit9 takes the first column and Edit8 the last, the reverse of the order of their numbers,
    // while the row pair runs Edit6, Edit7.
    Form13->Edit9->SetText(colsFrom);
    Form13->Edit8->SetText(colsTo);
    Form13->Button2->click();
  }
  // One of the three buttons on the element (row, col); the result text.
  static std::string Element(forms::Button* button, const std::string& row, const std::string& col) {
    // Emptied first, so a refused click reads back as "" and not as the result of the click
    // before; RefusedElementsInTheirOrder relies on this.
    Form14->Edit1->SetText("");
    Form13->Edit10->SetText(row);
    Form13->Edit12->SetText(col);
    button->click();
    return Form14->Edit1->Text();
  }
};

TEST_F(WorkbenchDeterminantTest, SegmentTakesTheBlockUndoably) {
  for (const bool fromZero : {false, true}) {
    SCOPED_TRACE(fromZero);
    Open(1);
    Fill({{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}});
    NumberFromZero = fromZero;
    // d shifts the typed numbers so that both passes name the same block: rows 1 to 2 and columns
    // 2 to 3 from 1 become rows 0 to 1 and columns 1 to 2 from 0. Either way 2, 3, 5, 6 remain.
    const int d = fromZero ? 1 : 0;
    // Rows 1-2 from the "Столбцы" pair, columns 2-3 from the "Строки" pair.
    Segment(std::to_string(1 - d), std::to_string(2 - d), std::to_string(2 - d), std::to_string(3 - d));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Cells(), (Grid{{"2", "3"}, {"5", "6"}}));
    EXPECT_EQ(Form13->IntegerMatrix->rows, 2);
    // The table itself is indexed from 0 in both passes; only the typed numbers follow
    // NumberFromZero.
    EXPECT_EQ(Form13->IntegerMatrix->table[1][1], 6);
    EXPECT_EQ(Size(), (std::vector<std::string>{"2", "2"}));
    Form13->Button10->click();
    EXPECT_EQ(Form13->IntegerMatrix->rows, 3);
    EXPECT_EQ(Size(), (std::vector<std::string>{"3", "3"}));
    // The formula segment below types "2" for the second row and column, which holds only when
    // counting from 1.
    NumberFromZero = 0;
  }
  // Formula cells are copies of their own.
  Open(3);
  Fill({{"a", "b"}, {"c", "d*x"}});
  Segment("2", "2", "2", "2");
  ASSERT_EQ(Form13->FunctionalMatrix->rows, 1);
  EXPECT_EQ(Cells(), (Grid{{"d*x"}}));
  Form13->Button10->click();
  // Cell (1, 1) is the one the block was taken from, so its tree must still be there once undo
  // brings the 2 x 2 back.
  EXPECT_NE(Form13->FunctionalMatrix->table[1][1].root, nullptr);
}

TEST_F(WorkbenchDeterminantTest, RefusedSegments) {
  Open(0);
  Fill({{"1", "2"}, {"3", "4"}});
  const int pushed = Form13->RealUndo.count;
  // The last member is how many undo entries the refusal adds: none for a blank field, one once
  // all four fields are filled. Rows 2 to 1 make 2 - 1 + 1 = 0 rows, hence the "zero or negative"
  // text.
  for (const auto& [fields, text, push] :
       std::vector<std::tuple<std::vector<std::string>, std::string, int>>{
           {{"1", "2", "1", ""}, "Сегмент не определён. Заполните поля", 0},
           {{"2", "1", "1", "2"}, "Число получаемых строк или столбцов отрицательно или равно нулю", 1},
           {{"1", "1", "2", "1"}, "Число получаемых строк или столбцов отрицательно или равно нулю", 1},
           {{"1", "3", "1", "2"}, "Недопустимый номер строки или столбца", 1},
           {{"0", "1", "1", "2"}, "Недопустимый номер строки или столбца", 1},
           {{"1", "2", "1", "3"}, "Недопустимый номер строки или столбца", 1}}) {
    SCOPED_TRACE(text);
    // Read anew on each pass, because the earlier refusals have already raised the count.
    const int before = Form13->RealUndo.count;
    Segment(fields[0], fields[1], fields[2], fields[3]);
    EXPECT_EQ(Boxes(), (std::vector<Box>{{kTransformCaption, text}}));
    EXPECT_EQ(Form13->RealUndo.count, before + push);  // a refused block was pushed unchanged
    EXPECT_EQ(Form13->RealMatrix->rows, 2);
    EXPECT_EQ(Form13->RealMatrix->table[1][0], 3);
  }
  EXPECT_GT(Form13->RealUndo.count, pushed);
}

TEST_F(WorkbenchDeterminantTest, MinorCofactorAndDeterminantForEveryType) {
  struct Case {
    int type;
    // "Минор" here carries the sign. For element (1, 2) of [[1, 2], [3, 4]], striking row 1 and
    // column 2 leaves 3, which Button7 shows as it is; Button8 multiplies it by (-1)^(1+2) and
    // shows -3. The determinant is 1*4 - 2*3 = -2.
    std::vector<std::string> values;  // "Дополнение", "Минор", "Определитель"
  };
  for (const auto& c : std::vector<Case>{{0, {"3", "-3", "-2"}},
                                         {1, {"3", "-3", "-2"}},
                                         {2, {"3+0i", "-3+0i", "-2+0i"}}}) {
    SCOPED_TRACE(c.type);
    for (const bool fromZero : {false, true}) {
      Open(c.type);
      Fill({{"1", "2"}, {"3", "4"}});
      NumberFromZero = fromZero;
      const std::string row = fromZero ? "0" : "1", col = fromZero ? "1" : "2";
      EXPECT_EQ(Element(Form13->Button7, row, col), c.values[0]);
      EXPECT_TRUE(Form14->isVisible());
      EXPECT_EQ(Element(Form13->Button8, row, col), c.values[1]);
      EXPECT_EQ(Element(Form13->Button13, row, col), c.values[2]);
      EXPECT_TRUE(Boxes().empty());
      // Summed over all four stacks, so a push to the stack of another element type would be
      // noticed too.
      EXPECT_EQ(Form13->FunctionalUndo.count + Form13->RealUndo.count + Form13->IntegerUndo.count +
                    Form13->ComplexUndo.count,
                1);  // only "Записать" pushed
      NumberFromZero = 0;
    }
  }
  Open(0);
  Fill({{"1,5", "2"}, {"3", "4"}});
  // 1,5 * 4 - 2 * 3 = 0, with a decimal comma in the cell. The determinant does not depend on the
  // element, but Button13 still needs both fields filled and in range.
  EXPECT_EQ(Element(Form13->Button13, "1", "1"), "0");
}

// Whole numbers whose products lose the determinant: the 2 x 2 of
// determinant 1, and the cofactors of the singular 3 x 3 of 2^52 + 1 ...
// 2^52 + 9 (each a difference of two products near 2^104), exactly.
TEST_F(WorkbenchDeterminantTest, WholeNumbersWhoseProductsCancel) {
  Open(0);
  // Both products are near 4.3e16, above 2^53, where neighbouring doubles lie 8 apart, so
  // subtracting rounded products could not give 1.
  Fill({{"-222853821", "697109659"}, {"61566224", "-192585477"}});
  EXPECT_EQ(Element(Form13->Button13, "1", "1"), "1");
  Open(0);
  Fill({{"4503599627370497", "4503599627370498", "4503599627370499"},
        {"4503599627370500", "4503599627370501", "4503599627370502"},
        {"4503599627370503", "4503599627370504", "4503599627370505"}});
  // With n = 2^52, (n+5)(n+9) - (n+6)(n+8) = 45 - 48 = -3: the n terms cancel and only the small
  // remainders count.
  EXPECT_EQ(Element(Form13->Button8, "1", "1"), "-3");
  EXPECT_EQ(Element(Form13->Button8, "2", "2"), "-12");
  // Button7 leaves the sign out: (n+4)(n+9) - (n+6)(n+7) = 36 - 42 = -6, where the signed value
  // would be 6.
  EXPECT_EQ(Element(Form13->Button7, "1", "2"), "-6");
  EXPECT_EQ(Element(Form13->Button13, "1", "1"), "0");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(WorkbenchDeterminantTest, FormulaValuesWithAndWithoutTheSimplification) {
  Open(3);
  Fill({{"a", "b"}, {"c", "d"}});
  EXPECT_EQ(Element(Form13->Button7, "1", "2"), "c");
  const std::string cofactor = Element(Form13->Button8, "1", "2");
  EXPECT_NE(cofactor.find('c'), std::string::npos);
  EXPECT_NE(cofactor.find('*'), std::string::npos) << cofactor;  // a product over -1, unsimplified
  EXPECT_EQ(cofactor, "(-1)*c");
  const std::string det = Element(Form13->Button13, "1", "1");
  EXPECT_NE(det.find("a*d"), std::string::npos) << det;
  // Switched on only now, so the texts above are the unsimplified ones. With both flags set, the
  // determinant of [[x, 0], [0, 1]] comes down to x.
  Form2->SimplifyMatrixElements = true;
  Form2->SimpleSimplification = true;
  Fill({{"x", "0"}, {"0", "1"}});
  EXPECT_EQ(Element(Form13->Button13, "1", "1"), "x");
  EXPECT_TRUE(Boxes().empty());

  // A fault of the simplification: the unsimplified value is shown first.
  Fill({{"1/0"}});
  EXPECT_EQ(Element(Form13->Button13, "1", "1"), "1/0");
  EXPECT_EQ(Boxes(), (std::vector<Box>{{kTransformCaption, "Ошибка при упрощении определителя"}}));
}

TEST_F(WorkbenchDeterminantTest, RefusedElementsInTheirOrder) {
  Open(0);
  Fill({{"1", "2", "3"}, {"4", "5", "6"}});
  // The 2 x 3 matrix is not square, so every case here would also fail that check. The blank and
  // out-of-range cases get their own texts, which shows that squareness is tested last; only (1,
  // 1) and (2, 3), both in range, reach it.
  for (const auto& [button, row, col, text] :
       std::vector<std::tuple<forms::Button*, std::string, std::string, std::string>>{
           {Form13->Button13, "", "1", "Элемент матрицы не определён. Заполните поля"},
           {Form13->Button7, "1", "", "Элемент матрицы не определён. Заполните поля"},
           {Form13->Button7, "3", "1", "Недопумтимый номер строки"},
           {Form13->Button8, "0", "1", "Недопумтимый номер строки"},
           {Form13->Button13, "1", "4", "Недопумтимый номер столбца"},
           {Form13->Button7, "1", "1",
            "Число столбцов матрицы не совпадает с числом строк. Вычисление определителя невозможно"},
           {Form13->Button13, "2", "3",
            "Число столбцов матрицы не совпадает с числом строк. Вычисление определителя невозможно"}}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Element(button, row, col), "");
    EXPECT_EQ(Boxes(), (std::vector<Box>{{kTransformCaption, text}}));
  }
  // A 1 x 1 matrix: its minor and cofactor are the 0 x 0 determinant, 1.
  Fill({{"7"}});
  EXPECT_EQ(Element(Form13->Button7, "1", "1"), "1");
  EXPECT_EQ(Element(Form13->Button8, "1", "1"), "1");
  EXPECT_EQ(Element(Form13->Button13, "1", "1"), "7");
  EXPECT_EQ(Form13->RealMatrix->table[0][0], 7);
}

}  // namespace
