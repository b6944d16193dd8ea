// Storage, shape edits, arithmetic and equality of Matrix<T>.
#include "values/Matrix.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>

#include "platform/FloatControl.h"
#include "platform/IntOps.h"
#include "values/tests/MatrixTestSupport.h"

namespace {

using AllTypes = ::testing::Types<double, int, Complex, Formula>;
// The tests of this suite are compiled once per listed type, so a shared body must hold for
// numbers and for formula trees alike; where the outcomes differ, the body branches with if
// constexpr. The suite has to be registered before the first TYPED_TEST that names it.
TYPED_TEST_SUITE(MatrixTyped, AllTypes);

// A formula counts as zero only when its root is a number leaf holding 0; a tree such as x-x,
// which would merely evaluate to 0, does not. A complex cell needs both parts to be 0.
template <class T>
bool IsZeroCell(const T& x) {
  if constexpr (std::is_same_v<T, Formula>)
    return IsNumberLeaf(x.root) && x.root->number == 0.0;
  else
    return x == Num<T>(0);
}

// A matrix without rows or columns passes, because the loops never run, so the shape has to be
// asserted before the call.
template <class T>
void ExpectAllZero(const Matrix<T>& m) {
  for (int i = 0; i < m.rows; ++i)
    for (int j = 0; j < m.cols; ++j) EXPECT_TRUE(IsZeroCell(m.table[i][j])) << i << "," << j;
}

// ---------------------------------------------------------------- storage

TYPED_TEST(MatrixTyped, EmptyMatrixGrowsIntoZeroCells) {
  Matrix<TypeParam> m;
  EXPECT_EQ(m.rows, 0);
  EXPECT_EQ(m.cols, 0);
  EXPECT_EQ(m.table, nullptr);
  m.AddRows(2).AddCols(3);
  ASSERT_EQ(m.rows, 2);
  ASSERT_EQ(m.cols, 3);
  ExpectAllZero(m);  // formula cells are the number 0, not empty formulas
}

TYPED_TEST(MatrixTyped, EditsByZeroChangeNothing) {
  Matrix<TypeParam> m = Mat<TypeParam>({{1, 2}, {3, 4}});
  const std::string before = MatrixText(m);
  // The addresses are kept because equal text alone would also pass if an edit by zero rebuilt the
  // storage with the same cells.
  TypeParam** table = m.table;
  TypeParam* row0 = m.table[0];
  m.AddRows(0).RemoveRows(0).AddCols(0).RemoveCols(0);
  EXPECT_EQ(MatrixText(m), before);
  EXPECT_EQ(m.table, table);
  EXPECT_EQ(m.table[0], row0);
}

TYPED_TEST(MatrixTyped, RowEditsMoveRowsWithoutCopyingThem) {
  Matrix<TypeParam> m = Mat<TypeParam>({{1, 2}, {3, 4}, {5, 6}});
  // Address of the row holding 5 and 6; it identifies that row as its index changes from 2 to 1
  // and back to 2.
  TypeParam* row2 = m.table[2];

  m.InsertRow(3);  // at index rows: a zero row at the bottom
  ASSERT_EQ(m.rows, 4);
  EXPECT_TRUE(IsZeroCell(m.table[3][0]) && IsZeroCell(m.table[3][1]));

  m.DeleteRow(1);  // the former row 2 is row 1, same storage and cells
  ASSERT_EQ(m.rows, 3);
  EXPECT_EQ(m.table[1], row2);
  ExpectCells(m, Mat<TypeParam>({{1, 2}, {5, 6}, {0, 0}}));

  m.InsertRow(0);
  EXPECT_EQ(m.table[2], row2);
  ExpectCells(m, Mat<TypeParam>({{0, 0}, {1, 2}, {5, 6}, {0, 0}}));

  // Rows leave from the bottom: of the four rows, 5 6 and the zero row below it go.
  m.RemoveRows(2);
  ExpectCells(m, Mat<TypeParam>({{0, 0}, {1, 2}}));
}

TYPED_TEST(MatrixTyped, ColumnEditsRebuildEveryRow) {
  Matrix<TypeParam> m = Mat<TypeParam>({{1, 2}, {3, 4}});
  m.InsertCol(0);  // a zero column in front
  ExpectCells(m, Mat<TypeParam>({{0, 1, 2}, {0, 3, 4}}));
  // Index 3 equals the column count here, so the zero column lands at the right edge.
  m.InsertCol(3);
  ExpectCells(m, Mat<TypeParam>({{0, 1, 2, 0}, {0, 3, 4, 0}}));
  m.DeleteCol(1);
  ExpectCells(m, Mat<TypeParam>({{0, 2, 0}, {0, 4, 0}}));
  // Columns leave from the right edge, unlike DeleteCol, which takes an index.
  m.RemoveCols(1);
  ExpectCells(m, Mat<TypeParam>({{0, 2}, {0, 4}}));

  m.RemoveCols(m.cols);  // rows of zero length remain
  EXPECT_EQ(m.rows, 2);
  EXPECT_EQ(m.cols, 0);
  m.AddCols(2);
  ExpectCells(m, Mat<TypeParam>({{0, 0}, {0, 0}}));
}

TYPED_TEST(MatrixTyped, ShrinkingToNoRowsAndGrowingAgain) {
  Matrix<TypeParam> m = Mat<TypeParam>({{1, 2}});
  m.DeleteRow(0);
  EXPECT_EQ(m.rows, 0);
  // The column count outlives the last row, and the row added next takes its length of 2 from it.
  EXPECT_EQ(m.cols, 2);
  m.AddRows(1);
  ExpectCells(m, Mat<TypeParam>({{0, 0}}));
}

TYPED_TEST(MatrixTyped, CopiesAreDeep) {
  const Matrix<TypeParam> source = Mat<TypeParam>({{1, 2}, {3, 4}});
  Matrix<TypeParam> copy(source);
  // The target starts as 1x1, so the assignment has to replace the shape as well as the cells.
  Matrix<TypeParam> assigned = Mat<TypeParam>({{9}});
  assigned = source;
  for (Matrix<TypeParam>* m : {&copy, &assigned}) {
    ExpectCells(*m, source);
    EXPECT_NE(m->table, source.table);
    EXPECT_NE(m->table[0], source.table[0]);
    // Writing 7 into each copy would show up in the source if a row were shared; the check after
    // the loop looks for that.
    m->table[0][0] = Num<TypeParam>(7);
  }
  ExpectCells(source, Mat<TypeParam>({{1, 2}, {3, 4}}));
}

TYPED_TEST(MatrixTyped, SelfAssignmentKeepsAndEmptyAssignmentEmpties) {
  Matrix<TypeParam> m = Mat<TypeParam>({{1, 2}, {3, 4}});
  TypeParam** table = m.table;
  Matrix<TypeParam>& alias = m;
  // An assignment that released its storage before copying would read its own freed cells here;
  // the unchanged table pointer shows that the storage was kept.
  m = alias;
  EXPECT_EQ(m.table, table);
  ExpectCells(m, Mat<TypeParam>({{1, 2}, {3, 4}}));
  m = Matrix<TypeParam>();
  EXPECT_EQ(m.rows, 0);
  EXPECT_EQ(m.cols, 0);
  EXPECT_EQ(m.table, nullptr);
}

TEST_F(MatrixTest, FormulaCellsOfTheTwoConstructors) {
  // Without a fill value the cells are empty formulas; the edits' new cells
  // are the number 0.
  FMat m(2, 2);
  EXPECT_EQ(m.table[1][1].root, nullptr);
  m.AddCols(1);
  // Adding a column carries the old cells over as they are: an empty formula stays empty and does
  // not become 0.
  EXPECT_EQ(m.table[0][1].root, nullptr);
  EXPECT_EQ(Shape(m.table[0][2]), "0");

  // A fill gives every cell its own tree.
  FMat filled(2, 2, Formula("x+1"));
  filled.table[0][0] = Formula("y");
  EXPECT_EQ(Shape(filled.table[0][1]), "+(x,1)");
  // Equal text could also come from one shared tree, so the roots themselves are compared.
  EXPECT_NE(filled.table[0][1].root, filled.table[1][0].root);
}

// ---------------------------------------------------------------- the cell limit

constexpr const char* kTooManyCells = "Матрица не может содержать более 1000000 элементов";

TEST_F(MatrixTest, ShapesBeyondTheCellLimitAreRefusedBeforeAllocating) {
  // Inside this test the local type hides the function Shape that prints formula trees. The fields
  // are 64-bit because products such as 100000 * 100000 = 10^10 do not fit in 32 bits.
  struct Shape {
    std::int64_t rows, cols;
    bool allowed;
  };
  // 1000 x 1000 is exactly the limit and passes. A single dimension above 1000000 is refused even
  // when the other is 0 and the product is therefore 0.
  const Shape shapes[] = {
      {1000, 1000, true},       {1000000, 1, true},      {0, 1000000, true},
      {1000, 1001, false},      {1000001, 0, false},     {0, 1000001, false},
      {100000, 100000, false},  {2000000000, 2000000000, false},
  };
  for (const Shape& s : shapes) {
    const std::string message = ThrownMessage([&] { CheckMatrixSize(s.rows, s.cols); });
    EXPECT_EQ(message, s.allowed ? "" : kTooManyCells) << s.rows << " x " << s.cols;
  }
  // 10^10 cells would be asked of the allocator without the check.
  EXPECT_EQ(ThrownMessage([] { DMat m(100000, 100000); }), kTooManyCells);
  EXPECT_EQ(ThrownMessage([] { FMat m(2000000, 0); }), kTooManyCells);
  // A product's shape is that of its result.
  const DMat column(2000, 1, 1.0), row(1, 2000, 1.0);
  // The operands hold 2000 cells each, but the result would be 2000 x 2000 = 4000000 cells. In the
  // reverse order the same operands give a single cell.
  EXPECT_EQ(ThrownMessage([&] { (void)(column * row); }), kTooManyCells);
  EXPECT_EQ((row * column).rows, 1);
}

TYPED_TEST(MatrixTyped, GrowthBeyondTheCellLimitChangesNothing) {
  // The matrix starts exactly at the limit, so one more row or column, 1001000 cells, is already
  // too much.
  Matrix<TypeParam> m(1000, 1000, Num<TypeParam>(7));
  TypeParam** table = m.table;
  EXPECT_EQ(ThrownMessage([&] { m.AddRows(1); }), kTooManyCells);
  EXPECT_EQ(ThrownMessage([&] { m.AddCols(1); }), kTooManyCells);
  EXPECT_EQ(ThrownMessage([&] { m.InsertRow(0); }), kTooManyCells);
  EXPECT_EQ(ThrownMessage([&] { m.InsertCol(1000); }), kTooManyCells);
  EXPECT_EQ(m.rows, 1000);
  EXPECT_EQ(m.cols, 1000);
  // The same table after four refusals shows that the size is checked before the storage is
  // touched.
  EXPECT_EQ(m.table, table);
  // Trading rows for columns within the limit is fine.
  m.RemoveRows(500).AddCols(1000);
  // 500 x 2000 is again exactly 1000000 cells. The rows must go first: adding the columns first
  // would ask for 1000 x 2000 and be refused.
  EXPECT_EQ(m.cols, 2000);
  if constexpr (!std::is_same_v<TypeParam, Formula>) {
    EXPECT_EQ(m.table[499][0], Num<TypeParam>(7));
  }
}

// ---------------------------------------------------------------- arithmetic

TYPED_TEST(MatrixTyped, SizeMismatchesRaiseTheirMessages) {
  // This matrix and the next both have six cells, so comparing cell counts would not tell them
  // apart; rows and columns must each match.
  const Matrix<TypeParam> a23 = Mat<TypeParam>({{1, 2, 3}, {4, 5, 6}});
  const Matrix<TypeParam> a32 = Mat<TypeParam>({{1, 2}, {3, 4}, {5, 6}});
  const Matrix<TypeParam> a22 = Mat<TypeParam>({{1, 2}, {3, 4}});
  EXPECT_EQ(ThrownMessage([&] { (void)(a23 + a32); }), "Матрицы не совпадают. Операция сложения неприменима");
  EXPECT_EQ(ThrownMessage([&] { (void)(a23 - a32); }), "Матрицы не совпадают. Операция вычитания неприменима");
  EXPECT_EQ(ThrownMessage([&] { (void)(a23 * a23); }),
            "Число столбцов левой матрицы не равно числу строк правой. Операция умножения неприменима");
  // Comparing different shapes raises an error instead of returning false. This pair differs only
  // in columns, the next only in rows.
  EXPECT_EQ(ThrownMessage([&] { (void)(a22 == a23); }), "Матрицы не совпадают. Операция сравнения неприменима");
  EXPECT_EQ(ThrownMessage([&] { (void)(a22 == a32); }), "Матрицы не совпадают. Операция сравнения неприменима");
}

TYPED_TEST(MatrixTyped, ScalingInPlaceChangesThisMatrix) {
  Matrix<TypeParam> m = Mat<TypeParam>({{1, -2}, {3, 4}});
  TypeParam** table = m.table;
  Matrix<TypeParam>& result = (m *= Num<TypeParam>(2));
  EXPECT_EQ(&result, &m);
  EXPECT_EQ(m.table, table);
  // The formula cell becomes a product node and is not computed to -4. Its left operand is the
  // single number leaf -2, not a unary minus over 2.
  if constexpr (std::is_same_v<TypeParam, Formula>)
    EXPECT_EQ(Shape(m.table[0][1]), "*(-2,2)");
  else
    ExpectCells(m, Mat<TypeParam>({{2, -4}, {6, 8}}));
}

TYPED_TEST(MatrixTyped, EmptyMatricesAreEqual) {
  EXPECT_TRUE(Matrix<TypeParam>() == Matrix<TypeParam>());
}

// Formulas are left out because their operations build trees: 1 + 6 would stay a sum node and
// never equal the number 7.
template <class T>
class NumericMatrix : public MatrixTest {};
using NumericTypes = ::testing::Types<double, int, Complex>;
TYPED_TEST_SUITE(NumericMatrix, NumericTypes);

TYPED_TEST(NumericMatrix, ElementWiseOperationsAndProduct) {
  using T = TypeParam;
  const Matrix<T> a = Mat<T>({{1, 2, 3}, {4, 5, 6}});
  const Matrix<T> b = Mat<T>({{6, 5, 4}, {3, 2, 1}});
  ExpectCells(a + b, Mat<T>({{7, 7, 7}, {7, 7, 7}}));
  ExpectCells(a - b, Mat<T>({{-5, -3, -1}, {1, 3, 5}}));
  ExpectCells(a + Num<T>(10), Mat<T>({{11, 12, 13}, {14, 15, 16}}));
  ExpectCells(a - Num<T>(1), Mat<T>({{0, 1, 2}, {3, 4, 5}}));
  ExpectCells(a * Num<T>(-2), Mat<T>({{-2, -4, -6}, {-8, -10, -12}}));
  ExpectCells(-a, Mat<T>({{-1, -2, -3}, {-4, -5, -6}}));

  const Matrix<T> c = Mat<T>({{1, 0, 2, -1}, {0, 1, 1, 2}, {3, -1, 0, 1}});
  // A 2x3 by 3x4 product has shape 2x4. Its first cell is 1*1 + 2*0 + 3*3 = 10, its last 4*(-1) +
  // 5*2 + 6*1 = 12.
  ExpectCells(a * c, Mat<T>({{10, -1, 4, 6}, {22, -1, 13, 12}}));
  ExpectCells(a, Mat<T>({{1, 2, 3}, {4, 5, 6}}));  // operands unchanged
}

TEST_F(MatrixTest, RealDivisionMultipliesByTheReciprocal) {
  ExpectCells(Mat<double>({{1, 2}}) / 4.0, Mat<double>({{0.25, 0.5}}));
  // 5 * (1/3) and 5 / 3 differ in the last bit: the reciprocal is used.
  ASSERT_NE(5.0 * (1.0 / 3.0), 5.0 / 3.0);
  EXPECT_EQ((Mat<double>({{5}}) / 3.0).table[0][0], 5.0 * (1.0 / 3.0));
}

TEST_F(MatrixTest, RealFaultsFollowTheControlWord) {
  // Squaring 1e300 gives 1e600, and scaling it by 1e10 gives 1e310; both exceed the largest
  // double, about 1.8e308.
  const DMat big = Mat<double>({{1e300, 1}, {1, 1}});
  // Overflow and zero divide are unmasked in the fixture.
  EXPECT_THROW((void)(big * big), FloatingPointFault);
  EXPECT_THROW((void)(big * 1e10), FloatingPointFault);
  EXPECT_THROW((void)(big / 0.0), FloatingPointFault);

  // With every exception masked the same operations return infinity instead of throwing, and cells
  // that do not overflow keep their ordinary values, as 1*1 + 1*1 = 2 shows.
  vx::SetExceptionMask(vx::FpAllMasks);
  const DMat product = big * big;
  EXPECT_EQ(product.table[0][0], std::numeric_limits<double>::infinity());
  EXPECT_EQ(product.table[1][1], 2.0);
  EXPECT_EQ((big / 0.0).table[1][0], std::numeric_limits<double>::infinity());
}

TEST_F(MatrixTest, IntegerArithmeticWrapsAndDividesTruncating) {
  // Integers are divided directly and rounded toward zero, so -7 / 2 is -3. The reciprocal used
  // for real cells would not work here, since 1 / 2 is 0 in integers.
  ExpectCells(Mat<int>({{7, -7}}) / 2, Mat<int>({{3, -3}}));
  ExpectCells(Mat<int>({{7, -7}}) / 1, Mat<int>({{7, -7}}));
  EXPECT_THROW((void)(Mat<int>({{7}}) / 0), IntegerDivisionFault);

  IMat m(1, 2);
  m.table[0][0] = INT_MAX;
  m.table[0][1] = 65536;
  const IMat sum = m + 1;
  EXPECT_EQ(sum.table[0][0], INT_MIN);
  // 65536 * 65536 is 2^32, whose low 32 bits are all 0, so the wrapped product is 0.
  const IMat square = Mat<int>({{65536, 0}, {0, 65536}}) * Mat<int>({{65536, 0}, {0, 65536}});
  EXPECT_EQ(square.table[0][0], 0);
  EXPECT_EQ((m * 65536).table[0][1], 0);
  EXPECT_EQ((-m).table[0][0], -INT_MAX);
}

TEST_F(MatrixTest, ComplexCellsUseComplexArithmetic) {
  CMat m(1, 2);
  m.table[0][0] = Complex(1, 2);
  m.table[0][1] = Complex(2, 2);
  const CMat product = m * Complex(3, 4);
  // (1+2i)(3+4i) = 3 + 4i + 6i - 8 = -5 + 10i.
  EXPECT_EQ(product.table[0][0], Complex(-5, 10));
  EXPECT_EQ((m / Complex(1, 1)).table[0][1], Complex(2, 0));
  EXPECT_EQ((-m).table[0][0], Complex(-1, -2));

  CMat col(2, 1);
  col.table[0][0] = Complex(0, 1);
  col.table[1][0] = Complex(1, 0);
  EXPECT_EQ((m * col).table[0][0], Complex(0, 3));  // (1+2i)i + (2+2i)
}

TEST_F(MatrixTest, EqualityWithinTheTolerance) {
  // Matrix equality reads this global. The value 0.5 and the cells 1 and 1.5 are exact in binary,
  // so the first comparison really sits on the boundary, which counts as equal.
  ComparisonTolerance = 0.5;
  EXPECT_TRUE(Mat<double>({{1, 2}}) == Mat<double>({{1.5, 2}}));  // exactly the tolerance
  EXPECT_FALSE(Mat<double>({{1, 2}}) == Mat<double>({{1, 2.5000001}}));
  EXPECT_TRUE(Mat<int>({{3}}) == Mat<int>({{3}}));
  EXPECT_FALSE(Mat<int>({{3}}) == Mat<int>({{4}}));

  // A negative tolerance counts by its size.
  ComparisonTolerance = -0.5;
  // The difference 0.25 lies within 0.5. Compared with the raw -0.5, even identical cells would
  // come out unequal.
  EXPECT_TRUE(Mat<double>({{1, 2}}) == Mat<double>({{1.25, 2}}));
}

TEST_F(MatrixTest, ComplexEqualityMeasuresTheModulusOfTheDifference) {
  CMat a(1, 1), b(1, 1);
  a.table[0][0] = Complex(1, 2);
  b.table[0][0] = Complex(1, 5);
  // The cells differ by 3i, so the modulus is 3 while the real parts agree; a test of the real
  // part alone would call them equal.
  ComparisonTolerance = 2.9;
  EXPECT_FALSE(a == b);
  ComparisonTolerance = 3;
  EXPECT_TRUE(a == b);

  // The difference 3 + 4i has modulus 5, more than its real part.
  b.table[0][0] = Complex(4, 6);
  // 4.9 exceeds both parts of the difference, 3 and 4, so checking the parts separately would
  // wrongly report equality.
  ComparisonTolerance = 4.9;
  EXPECT_FALSE(a == b);
  ComparisonTolerance = 5;
  EXPECT_TRUE(a == b);
}

TEST_F(MatrixTest, FormulaCellsAreBuiltNotComputed) {
  const FMat x = FormulaMat({{"x"}});
  EXPECT_EQ(Shape((x + Formula("2")).table[0][0]), "+(x,2)");
  EXPECT_EQ(Shape((x - Formula("2")).table[0][0]), "-(x,2)");
  EXPECT_EQ(Shape((x * Formula("y")).table[0][0]), "*(x,y)");
  // Division builds the reciprocal 1/y and multiplies by it, as for real cells.
  EXPECT_EQ(Shape((x / Formula("y")).table[0][0]), "*(x,/(1,y))");
  EXPECT_EQ(Shape((-x).table[0][0]), "-(x)");
  EXPECT_EQ(Shape((x + x).table[0][0]), "+(x,x)");
  EXPECT_EQ(Shape((x - FormulaMat({{"y"}})).table[0][0]), "-(x,y)");
  // The product's sum starts from the number 0, and nothing is simplified, so the leading 0 stays
  // in the tree even for a single term.
  EXPECT_EQ(Shape((FormulaMat({{"a"}}) * FormulaMat({{"b"}})).table[0][0]), "+(0,*(a,b))");

  const FMat p = FormulaMat({{"a", "b"}, {"c", "d"}}) * FormulaMat({{"e", "f"}, {"g", "h"}});
  // Terms are added in column order and nest to the left: first 0 + a*e, then + b*g.
  EXPECT_EQ(Shape(p.table[0][0]), "+(+(0,*(a,e)),*(b,g))");
  EXPECT_EQ(Shape(p.table[1][1]), "+(+(0,*(c,f)),*(d,h))");
}

TEST_F(MatrixTest, FormulaMatricesCompareTheirTrees) {
  const FMat m = FormulaMat({{"x+1", "sin(y)"}, {"2", "a*b"}});
  EXPECT_TRUE(m == m);
  // The copy has trees of its own, so equality here comes from comparing nodes, not from shared
  // roots.
  EXPECT_TRUE(m == FMat(m));
  // Only the order of the factors differs. The comparison follows the structure of the trees, so
  // b*a does not equal a*b.
  EXPECT_FALSE(m == FormulaMat({{"x+1", "sin(y)"}, {"2", "b*a"}}));
  EXPECT_FALSE(m == FormulaMat({{"x+1", "sin(y)"}, {"3", "a*b"}}));
}

}  // namespace
