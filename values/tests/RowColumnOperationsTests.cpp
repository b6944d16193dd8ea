// Row and column operations in place, the formula matrix size limit of the
// operations that build trees from cells, and the memory a matrix holds.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/FloatControl.h"
#include "values/Matrix.h"
#include "values/tests/MatrixTestSupport.h"

namespace {

// Formula is left out of this list because its operations build trees instead of computing values,
// so numeric expectations such as 9 or 12 would not describe its cells.
template <class T>
class RowColumnNumeric : public MatrixTest {};
using NumericTypes = ::testing::Types<double, int, Complex>;
TYPED_TEST_SUITE(RowColumnNumeric, NumericTypes);

// Formula joins the list here because the index checks do not depend on the kind of cell, and one
// table of messages serves all four types.
template <class T>
class RowColumnAll : public MatrixTest {};
using AllTypes = ::testing::Types<double, int, Complex, Formula>;
TYPED_TEST_SUITE(RowColumnAll, AllTypes);

// ThrownMessage results are compared with this text in full, so it must match the thrown message
// exactly, not just in part.
const char kTooLarge[] = "Размер матрицы слишком велик для символьных вычислений";

TYPED_TEST(RowColumnNumeric, EachOperationOnRowsAndColumns) {
  using T = TypeParam;
  // Each case holds the whole matrix expected afterwards, so a write to a cell outside the target
  // row or column fails as well.
  struct Case {
    const char* name;
    std::function<void(Matrix<T>&)> run;
    Matrix<T> expected;
  };
  // For the first case the cells are 1 + 2 * 4 = 9, 2 + 2 * 5 = 12 and 3 + 2 * 6 = 15. Adding a
  // row to itself makes each cell both source and target: 4 + 1 * 4 = 8.
  const Case cases[] = {
      {"row 0 += row 1 * 2", [](Matrix<T>& m) { AddRowMultiple(m, 0, 1, Num<T>(2)); },
       Mat<T>({{9, 12, 15}, {4, 5, 6}})},
      {"a row added to itself", [](Matrix<T>& m) { AddRowMultiple(m, 1, 1, Num<T>(1)); },
       Mat<T>({{1, 2, 3}, {8, 10, 12}})},
      {"column 2 += column 0 * -1", [](Matrix<T>& m) { AddColumnMultiple(m, 2, 0, Num<T>(-1)); },
       Mat<T>({{1, 2, 2}, {4, 5, 2}})},
      {"row 1 * 3", [](Matrix<T>& m) { MultiplyRow(m, 1, Num<T>(3)); },
       Mat<T>({{1, 2, 3}, {12, 15, 18}})},
      {"column 1 * 0", [](Matrix<T>& m) { MultiplyColumn(m, 1, Num<T>(0)); },
       Mat<T>({{1, 0, 3}, {4, 0, 6}})},
      {"rows swapped", [](Matrix<T>& m) { m.SwapRows(1, 0); }, Mat<T>({{4, 5, 6}, {1, 2, 3}})},
      {"columns swapped", [](Matrix<T>& m) { SwapColumns(m, 0, 2); }, Mat<T>({{3, 2, 1}, {6, 5, 4}})},
      {"a column with itself", [](Matrix<T>& m) { SwapColumns(m, 1, 1); },
       Mat<T>({{1, 2, 3}, {4, 5, 6}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The operations work in place, so each case starts from a new matrix and does not see the
    // results of the one before.
    Matrix<T> m = Mat<T>({{1, 2, 3}, {4, 5, 6}});
    c.run(m);
    ExpectCells(m, c.expected);
  }
}

// Every index outside is refused before anything changes, the target's
// message first.
TYPED_TEST(RowColumnAll, IndexesOutsideAreRefusedWithoutAChange) {
  using T = TypeParam;
  // The lambdas below capture this factor by reference, so it has to outlive the table of cases.
  const T k = Num<T>(2);
  struct Case {
    std::function<void(Matrix<T>&)> run;
    const char* message;
  };
  // The matrix is 2 x 3, so 2 is the first row index outside and 3 the first column index outside.
  // The pair -1, 5 is wrong in both places and shows that the target is checked before the source.
  const Case cases[] = {
      {[&](Matrix<T>& m) { AddRowMultiple(m, 2, 0, k); }, "Целевой строки с указанным номером не существует"},
      {[&](Matrix<T>& m) { AddRowMultiple(m, -1, 5, k); }, "Целевой строки с указанным номером не существует"},
      {[&](Matrix<T>& m) { AddRowMultiple(m, 0, 2, k); }, "Исходной строки с указанным номером не существует"},
      {[&](Matrix<T>& m) { AddColumnMultiple(m, 3, 0, k); }, "Целевого столбца с указанным номером не существует"},
      {[&](Matrix<T>& m) { AddColumnMultiple(m, 0, -1, k); }, "Исходного столбца с указанным номером не существует"},
      {[&](Matrix<T>& m) { MultiplyRow(m, 2, k); }, "Целевой строки с указанным номером не существует"},
      {[&](Matrix<T>& m) { MultiplyRow(m, INT_MIN, k); }, "Целевой строки с указанным номером не существует"},
      {[&](Matrix<T>& m) { MultiplyColumn(m, 3, k); }, "Целевого столбца с указанным номером не существует"},
      {[&](Matrix<T>& m) { MultiplyColumn(m, -1, k); }, "Целевого столбца с указанным номером не существует"},
      {[&](Matrix<T>& m) { m.SwapRows(0, 2); }, "Недопустимый номер строки"},
      {[&](Matrix<T>& m) { SwapColumns(m, -1, 0); }, "Недопустимый номер столбца"},
      {[&](Matrix<T>& m) { SwapColumns(m, 0, 3); }, "Недопустимый номер столбца"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Matrix<T> m = Mat<T>({{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(ThrownMessage([&] { c.run(m); }), c.message);
    ExpectCells(m, Mat<T>({{1, 2, 3}, {4, 5, 6}}));
  }
  // A default matrix has no rows, so even index 0 is refused.
  Matrix<T> empty;
  EXPECT_EQ(ThrownMessage([&] { MultiplyRow(empty, 0, k); }), "Целевой строки с указанным номером не существует");
}

// Overflow wraps modulo 2^32: INT_MAX + 1 gives INT_MIN and INT_MIN - 1 gives INT_MAX. Doubling
// these gives 0 and -2, and -1 * INT_MIN is INT_MIN again. Plain signed arithmetic would leave
// such results undefined in C++.
TEST_F(MatrixTest, IntegerOperationsWrap) {
  IMat m = Mat<int>({{INT_MAX, INT_MIN}, {1, -1}});
  AddRowMultiple(m, 0, 1, 1);
  ExpectCells(m, IMat(Mat<int>({{INT_MIN, INT_MAX}, {1, -1}})));
  MultiplyRow(m, 0, 2);
  EXPECT_EQ(m.table[0][0], 0);
  EXPECT_EQ(m.table[0][1], -2);
  MultiplyColumn(m, 1, INT_MIN);
  EXPECT_EQ(m.table[1][1], INT_MIN);
}

TEST_F(MatrixTest, ComplexOperationsUseTheComplexProduct) {
  CMat m(2, 2);
  m.table[0][0] = {1, 2};
  m.table[0][1] = {3, 0};
  m.table[1][0] = {0, 1};
  m.table[1][1] = {2, -1};
  // Multiplying by i turns 1 + 2i into -2 + i and 3 into 3i. The column addition below reads these
  // new values in row 0, so the order of the two calls matters.
  MultiplyRow(m, 0, Complex(0, 1));
  EXPECT_EQ(m.table[0][0], Complex(-2, 1));
  EXPECT_EQ(m.table[0][1], Complex(0, 3));
  AddColumnMultiple(m, 1, 0, Complex(1, 1));  // (2-i) + i(1+i) = 1
  EXPECT_EQ(m.table[1][1], Complex(1, 0));
  EXPECT_EQ(m.table[0][1], Complex(-3, 2));  // 3i + (-2+i)(1+i) = 3i - 3 - i
}

TEST_F(MatrixTest, RealOperationsRunUnderTheControlWord) {
  // 1e308 * 10 is beyond the largest double, about 1.8e308, so it must raise a fault and not store
  // infinity. The first call writes only to row 0, so row 1 still holds the 1e308 that makes the
  // second one overflow.
  DMat m = Mat<double>({{1e308, 1}, {1e308, 1}});
  EXPECT_THROW(AddRowMultiple(m, 0, 1, 10.0), FloatingPointFault);
  EXPECT_THROW(MultiplyColumn(m, 0, 10.0), FloatingPointFault);
}

// Formula cells become trees over the old cells and copies of the factor
// and of the source cells; nothing is evaluated.
TEST_F(MatrixTest, FormulaOperationsBuildTrees) {
  FMat m = FormulaMat({{"a", "b"}, {"c", "d"}});
  const Formula k("k+1");
  AddRowMultiple(m, 0, 1, k);
  EXPECT_EQ(Shape(m.table[0][0]), "+(a,*(c,+(k,1)))");
  EXPECT_EQ(Shape(m.table[0][1]), "+(b,*(d,+(k,1)))");
  // Each cell has its own copy of the factor and of the source.
  EXPECT_NE(m.table[0][0].root->right->right, m.table[0][1].root->right->right);
  // The left operand of the product must be a copy, not the root that row 1 still holds.
  EXPECT_NE(m.table[0][0].root->right->left, m.table[1][0].root);
  MultiplyColumn(m, 1, Formula("2"));
  EXPECT_EQ(Shape(m.table[1][1]), "*(d,2)");
  // Source and target are the same column, so the copy of the cell has to be separate from the
  // tree that becomes the left operand of the sum: c turns into c + c * x.
  AddColumnMultiple(m, 0, 0, Formula("x"));
  EXPECT_EQ(Shape(m.table[1][0]), "+(c,*(c,x))");
  // The two swaps together move each cell to the diagonally opposite place, so d * 2 goes from
  // [1][1] to [0][0] and the long sum the other way.
  SwapColumns(m, 0, 1);
  m.SwapRows(0, 1);
  EXPECT_EQ(Shape(m.table[0][0]), "*(d,2)");
  EXPECT_EQ(Shape(m.table[1][1]), "+(+(a,*(c,+(k,1))),*(+(a,*(c,+(k,1))),x))");
}

TEST_F(MatrixTest, FormulaNodesAndMatrixBytes) {
  const FMat m = FormulaMat({{"a+b*c", "x"}, {"sin(y)", "1"}});
  // Operators, functions, names and numbers count one node each: a+b*c has 5 and sin(y) has 2.
  EXPECT_EQ(FormulaNodes(m), 5u + 1 + 2 + 1);
  EXPECT_EQ(FormulaNodes(FMat(3, 3)), 0u);  // empty cells
  EXPECT_GT(MatrixBytes(m), MatrixBytes(FMat(2, 2, Formula("1"))));
  EXPECT_GE(MatrixBytes(DMat(500, 500)), 500u * 500 * sizeof(double));
  // The bounds allow 2000000 bytes of cells plus less than 64 bytes of overhead for each of the
  // 500 rows.
  EXPECT_LT(MatrixBytes(DMat(500, 500)), 500u * 500 * sizeof(double) + 500 * 64);
  EXPECT_GE(MatrixBytes(CMat(10, 10)), 100 * sizeof(Complex));
}

// A row of n cells "x" and a factor of f nodes: the size each operation
// would end with is known before it changes anything.
FMat Row(int n) { return FMat(1, n, Formula("x")); }
// Each pass adds two nodes, a plus and a copy of x, so the count is exact for odd arguments; an
// even one gives one node more, as Chain(4) has 5.
Formula Chain(int nodes) {  // x+x+...+x
  Formula f("x");
  const Formula x("x");
  for (int k = 1; k < nodes; k += 2) f += x;
  return f;
}

TEST_F(MatrixTest, InPlaceFormulaOperationsBeyondTheLimitChangeNothing) {
  const Formula big = Chain(1999);  // 1999 nodes
  // 2000 cells + 2000 * (1999 + 1) nodes: passes the limit by 2000.
  FMat m = Row(2000);
  EXPECT_EQ(ThrownMessage([&] { MultiplyRow(m, 0, big); }), kTooLarge);
  EXPECT_EQ(ThrownMessage([&] { m *= big; }), kTooLarge);
  // The count is still one node per cell, so neither refused call had replaced some of the cells
  // before it stopped.
  EXPECT_EQ(FormulaNodes(m), 2000u);
  FMat column(2000, 2);
  for (int i = 0; i < 2000; ++i) column.table[i][0] = Formula("x"), column.table[i][1] = Formula("y");
  // 4000 + 2000 * (1 + 1998 + 2): beyond; a smaller factor passes.
  EXPECT_EQ(ThrownMessage([&] { AddColumnMultiple(column, 1, 0, Chain(1997)); }), kTooLarge);
  // This would end with 4000 + 2000 * (1999 + 1) = 4004000 nodes, above the limit of 4000000.
  EXPECT_EQ(ThrownMessage([&] { MultiplyColumn(column, 0, Chain(1999)); }), kTooLarge);
  EXPECT_EQ(FormulaNodes(column), 4000u);
  // Each of the 2000 cells gains the 5 nodes of the factor and one multiplication, which gives the
  // 6 below.
  MultiplyColumn(column, 0, Chain(5));
  EXPECT_EQ(FormulaNodes(column), 4000u + 2000 * 6);
  // Row additions count the copies of the source cells: 1000000 nodes
  // held and 1000 * (999 + 2099 + 2) added.
  FMat rows(2, 1000);
  for (int j = 0; j < 1000; ++j) rows.table[0][j] = Formula("y"), rows.table[1][j] = Chain(999);
  EXPECT_EQ(ThrownMessage([&] { AddRowMultiple(rows, 0, 1, Chain(2099)); }), kTooLarge);
  // The target cells are kept, not copied, so a column gains just two operators, the source y and
  // the factor 1: 4 nodes beside the 1 + 999 already there.
  AddRowMultiple(rows, 1, 0, Formula("1"));
  EXPECT_EQ(FormulaNodes(rows), 1000u * (1 + 999 + 1 + 1 + 2));
}

TEST_F(MatrixTest, FormulaArithmeticBeyondTheLimitIsRefusedBeforeItIsBuilt) {
  const FMat m = Row(2000);
  const Formula big = Chain(1999);
  EXPECT_EQ(ThrownMessage([&] { (void)(m + big); }), kTooLarge);
  EXPECT_EQ(ThrownMessage([&] { (void)(m - big); }), kTooLarge);
  EXPECT_EQ(ThrownMessage([&] { (void)(m * big); }), kTooLarge);
  // A quotient costs two nodes more per cell than a product, for the 1 and the division, so a
  // factor of 1997 nodes is enough: 2000 * (1 + 1997 + 3) = 4002000.
  EXPECT_EQ(ThrownMessage([&] { (void)(m / Chain(1997)); }), kTooLarge);  // cell * (1 / k)
  EXPECT_EQ(FormulaNodes(m / Chain(5)), 2000u * (1 + 5 + 3));
  // One such matrix fits under the limit, but a sum of two needs 2 * 2001000 + 1000 = 4003000
  // nodes.
  const FMat half(1, 1000, Chain(2001));  // 2001000 nodes
  EXPECT_EQ(ThrownMessage([&] { (void)(half + half); }), kTooLarge);
  EXPECT_EQ(ThrownMessage([&] { (void)(half - half); }), kTooLarge);
  // 1 x 2000 by 2000 x 500: 500 sums of 2000 products.
  EXPECT_EQ(ThrownMessage([&] { (void)(m * FMat(2000, 500, Formula("y"))); }), kTooLarge);
  // A product has 3 nodes and its addition one more, and each sum holds one further node, so a
  // result cell has 8001. The 500 columns above come to 4000500, just beyond the limit.
  EXPECT_EQ(FormulaNodes(m * FMat(2000, 1, Formula("y"))), 1u + 2000 * 4);
}

// Elimination and the inverse grow their trees about fourfold per pivot;
// they stop at the node beyond the limit.
TEST_F(MatrixTest, FormulaEliminationAndInverseStopAtTheLimit) {
  FMat letters(8, 8);
  // The sum i + j is at most 14, so the cells are single letters from a to o, one node each.
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) letters.table[i][j] = Formula(std::string(1, static_cast<char>('a' + (i + j) % 20)).c_str());
  EXPECT_EQ(ThrownMessage([&] { (void)letters.Inverse(1e-9); }), kTooLarge);
  FMat twelve(12, 12, Formula("x"));
  for (int i = 0; i < 12; ++i) twelve.table[i][i] = Formula("y");
  EXPECT_EQ(ThrownMessage([&] { (void)twelve.Eliminate(1e-9, false); }), kTooLarge);
  // Smaller ones are built.
  EXPECT_GT(FormulaNodes(FMat(4, 4, Formula("x")).Eliminate(1e-9, false)), 16u);
  EXPECT_GT(FormulaNodes(FormulaMat({{"a", "b"}, {"c", "d"}}).Inverse(1e-9)), 4u);
}

}  // namespace
