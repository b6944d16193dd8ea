/*
 * Checks a value that is undefined, one heap scalar or one heap matrix, and the collector that
 * lists a formula's free letters. The typed tests run for four element types: Make and NewMatrix
 * build the contents, SameScalar compares them, and ExpectConsistent checks that the kind and the
 * two pointers agree after a change. Ownership runs through all of it: a pointer given to
 * SetScalar or SetMatrix belongs to the value from then on, and the vector from
 * CollectMatrixParameters belongs to the caller.
 */
#include "values/MParamether.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Formula.h"
#include "engine/tests/EngineFixture.h"
#include "engine/tests/TreeShape.h"
#include "platform/AException.h"
#include "platform/Utf8.h"

namespace {

using Complex = std::complex<double>;

// A scalar of the element type from a small number.
template <class T>
T Make(double v);
template <>
double Make<double>(double v) { return v; }
template <>
int Make<int>(double v) { return static_cast<int>(v); }
// The fixed imaginary part makes a copy or comparison that keeps only the real part visible:
// Make(7) is 7 + 0.5i, not equal to 7.
template <>
Complex Make<Complex>(double v) { return {v, 0.5}; }
template <>
Formula Make<Formula>(double v) {
  Formula f;
  f = v;
  return f;
}

// A heap rows x cols matrix whose cell (i, j) is Make(10 i + j).
template <class T>
Matrix<T>* NewMatrix(int rows, int cols) {
  auto* m = new Matrix<T>(rows, cols);
  // Up to ten columns the numbers differ from cell to cell, so a swapped index shows: (1, 2) holds
  // 12 and (2, 1) holds 21.
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) (*m)[i][j] = Make<T>(10 * i + j);
  return m;
}

// The general template has no body, so a new element type without its own specialization fails to
// link. Each word starts with a space because it is appended directly to the description.
template <class T>
const char* TypeWord();
template <>
const char* TypeWord<double>() { return " (Вещественная)"; }
template <>
const char* TypeWord<int>() { return " (Целочисленная)"; }
template <>
const char* TypeWord<Complex>() { return " (Комплексная)"; }
template <>
const char* TypeWord<Formula>() { return " (Функциональная)"; }

template <class T>
bool SameScalar(const T& a, const T& b) { return a == b; }
// Formulas are compared by the text of their trees, so two separately allocated trees of the same
// structure count as equal.
template <>
bool SameScalar<Formula>(const Formula& a, const Formula& b) { return Shape(a) == Shape(b); }

// The invariant of every value: kind 0 has only a scalar, kind 1 only a
// matrix, kind 2 neither.
template <class T>
void ExpectConsistent(const MParamether<T>& v) {
  switch (v.kind) {
    case 0: EXPECT_TRUE(v.value && !v.matrix); break;
    case 1: EXPECT_TRUE(v.matrix && !v.value); break;
    case 2: EXPECT_TRUE(!v.matrix && !v.value); break;
    default: ADD_FAILURE() << "kind " << int(v.kind);
  }
}

class MParametherTest : public EngineListsTest {};

template <class T>
class MParametherTyped : public EngineListsTest {};

using ElementTypes = ::testing::Types<double, int, Complex, Formula>;
TYPED_TEST_SUITE(MParametherTyped, ElementTypes);

TYPED_TEST(MParametherTyped, DescriptionFollowsEachChangeOfKind) {
  using T = TypeParam;
  MParamether<T> v;
  ExpectConsistent(v);
  // The undefined description carries no type word, so it is the same for the four element types.
  EXPECT_EQ(DescribeParameter(v), "Не определена");

  v.SetMatrix(NewMatrix<T>(3, 4));
  ExpectConsistent(v);
  EXPECT_EQ(DescribeParameter(v), std::string("Матрица: 3 на 4") + TypeWord<T>());

  v.SetScalar(new T(Make<T>(7)));  // the matrix goes
  ExpectConsistent(v);
  EXPECT_EQ(DescribeParameter(v), std::string("Переменная") + TypeWord<T>());
  EXPECT_TRUE(SameScalar(*v.value, Make<T>(7)));

  v.SetMatrix(NewMatrix<T>(2, 2));  // the scalar goes
  ExpectConsistent(v);
  EXPECT_EQ(DescribeParameter(v), std::string("Матрица: 2 на 2") + TypeWord<T>());
  EXPECT_TRUE(SameScalar((*v.matrix)[1][1], Make<T>(11)));

  // An empty matrix is still a matrix: the value reports 0 by 0 instead of becoming undefined.
  v.SetMatrix(new Matrix<T>());
  EXPECT_EQ(DescribeParameter(v), std::string("Матрица: 0 на 0") + TypeWord<T>());
}

TYPED_TEST(MParametherTyped, CopiesAreDeep) {
  using T = TypeParam;
  MParamether<T> m;
  m.SetMatrix(NewMatrix<T>(2, 3));
  MParamether<T> s(Make<T>(4));

  // Held through a pointer so that this copy can be destroyed while m is still in use.
  auto copyM = std::make_unique<MParamether<T>>(m);
  MParamether<T> copyS(s);
  ExpectConsistent(*copyM);
  EXPECT_NE(copyM->matrix, m.matrix);
  EXPECT_NE(copyS.value, s.value);
  (*m.matrix)[0][1] = Make<T>(99);
  *s.value = Make<T>(98);
  // The sources now hold 99 and 98; a copy sharing their storage would show those numbers instead
  // of 1 and 4.
  EXPECT_TRUE(SameScalar((*copyM->matrix)[0][1], Make<T>(1)));
  EXPECT_TRUE(SameScalar(*copyS.value, Make<T>(4)));

  // Assignment over each kind: the target takes a copy, the old value goes.
  MParamether<T> target(Make<T>(1));
  target = m;
  ExpectConsistent(target);
  EXPECT_NE(target.matrix, m.matrix);
  target = s;
  ExpectConsistent(target);
  // 98 and not 4, because s was overwritten above and assignment takes its present content.
  EXPECT_TRUE(SameScalar(*target.value, Make<T>(98)));
  target = MParamether<T>();
  ExpectConsistent(target);
  EXPECT_TRUE(target.IsUndefined());

  // The copy outlives its source.
  copyM.reset();
  // Destroying the copy must free only its own matrix, so m can still be read here.
  EXPECT_TRUE(SameScalar((*m.matrix)[1][2], Make<T>(12)));
}

// Setting what a value already holds, and assigning a value to itself,
// change nothing (and free nothing that is still in use).
TYPED_TEST(MParametherTyped, SettingTheHeldValueAgainChangesNothing) {
  using T = TypeParam;
  MParamether<T> m;
  m.SetMatrix(NewMatrix<T>(2, 2));
  Matrix<T>* held = m.matrix;
  // The pointer passed in is the one already owned. A setter that deleted the old matrix first
  // would keep a dangling pointer.
  m.SetMatrix(held);
  EXPECT_EQ(m.matrix, held);
  EXPECT_TRUE(m.IsMatrix());
  EXPECT_TRUE(SameScalar((*m.matrix)[1][0], Make<T>(10)));

  MParamether<T> s(Make<T>(3));
  T* scalar = s.value;
  s.SetScalar(scalar);
  EXPECT_EQ(s.value, scalar);
  EXPECT_TRUE(SameScalar(*s.value, Make<T>(3)));

  for (MParamether<T>* v : {&m, &s}) {
    const auto kind = v->kind;
    Matrix<T>* matrix = v->matrix;
    T* value = v->value;
    MParamether<T>& alias = *v;
    *v = alias;
    // Unchanged pointers are a stronger demand than equal cells: self-assignment must not even
    // replace the storage by a fresh copy.
    EXPECT_EQ(v->kind, kind);
    EXPECT_EQ(v->matrix, matrix);
    EXPECT_EQ(v->value, value);
  }
  EXPECT_TRUE(SameScalar((*m.matrix)[1][1], Make<T>(11)));
  EXPECT_TRUE(SameScalar(*s.value, Make<T>(3)));
}

// A null value is refused before anything changes.
TYPED_TEST(MParametherTyped, NullValuesAreRefusedAndChangeNothing) {
  using T = TypeParam;
  MParamether<T> m;
  m.SetMatrix(NewMatrix<T>(1, 2));
  Matrix<T>* held = m.matrix;
  // This call would also change the kind, so a null check made after releasing the old content
  // would already have lost the matrix.
  EXPECT_THROW(m.SetScalar(nullptr), std::invalid_argument);
  EXPECT_THROW(m.SetMatrix(nullptr), std::invalid_argument);
  EXPECT_EQ(m.matrix, held);
  EXPECT_TRUE(m.IsMatrix());
  ExpectConsistent(m);
  EXPECT_TRUE(SameScalar((*m.matrix)[0][1], Make<T>(1)));
}

TYPED_TEST(MParametherTyped, MovesHandTheValueOver) {
  using T = TypeParam;
  MParamether<T> m;
  m.SetMatrix(NewMatrix<T>(2, 2));
  Matrix<T>* held = m.matrix;
  MParamether<T> moved(std::move(m));
  EXPECT_EQ(moved.matrix, held);
  // The source must give up its pointer, or both destructors would delete the same matrix.
  EXPECT_TRUE(m.IsUndefined());
  ExpectConsistent(m);

  MParamether<T> target(Make<T>(5));
  target = std::move(moved);
  EXPECT_EQ(target.matrix, held);
  ExpectConsistent(target);
  EXPECT_TRUE(moved.IsUndefined());
}

TEST_F(MParametherTest, FormulaScalarHoldsItsOwnTree) {
  Formula f("x+1");
  MParamether<Formula> v(f);
  ASSERT_NE(v.value, nullptr);
  EXPECT_NE(v.value->root, f.root);
  EXPECT_EQ(Shape(*v.value), "+(x,1)");
  // Gives f a new tree; v keeps the old sum only because it copied the nodes.
  f = 2.0;
  EXPECT_EQ(Shape(*v.value), "+(x,1)");
}

TEST_F(MParametherTest, MParametherEqualityIsExact) {
  // Each call allocates a new matrix, so two equal results prove that cells are compared and not
  // addresses.
  auto matrix = [](int rows, int cols) {
    MParamether<double> v;
    v.SetMatrix(NewMatrix<double>(rows, cols));
    return v;
  };
  const MParamether<double> undefined;
  const MParamether<double> one(1.0);
  EXPECT_TRUE(undefined == MParamether<double>());
  EXPECT_TRUE(one == MParamether<double>(1.0));
  // The neighbouring double differs from 1 by 2^-52, so even the smallest tolerance would make
  // this comparison true.
  EXPECT_FALSE(one == MParamether<double>(std::nextafter(1.0, 2.0)));
  EXPECT_FALSE(one == undefined);
  EXPECT_FALSE(undefined == one);
  EXPECT_FALSE(one == matrix(1, 1));
  EXPECT_TRUE(matrix(2, 2) == matrix(2, 2));

  MParamether<double> changed = matrix(2, 2);
  (*changed.matrix)[1][1] += 1;
  EXPECT_FALSE(matrix(2, 2) == changed);
  // Matrices of different sizes raise an error instead of comparing unequal, unlike values of
  // different kinds.
  EXPECT_EQ(ThrownMessage([&] { (void)(matrix(2, 2) == matrix(2, 3)); }),
            "Матрицы не совпадают. Операция сравнения неприменима");

  EXPECT_TRUE(MParamether<int>(3) == MParamether<int>(3));
  EXPECT_FALSE(MParamether<int>(3) == MParamether<int>(-3));
  EXPECT_TRUE(MParamether<Complex>(Complex(1, 2)) == MParamether<Complex>(Complex(1, 2)));
  EXPECT_FALSE(MParamether<Complex>(Complex(1, 2)) == MParamether<Complex>(Complex(1, 3)));
  EXPECT_TRUE(MParamether<Formula>(Formula("x+1")) == MParamether<Formula>(Formula("x+1")));
  // Equality is structural, not algebraic: +(x,1) and +(1,x) are different trees.
  EXPECT_FALSE(MParamether<Formula>(Formula("x+1")) == MParamether<Formula>(Formula("1+x")));
  EXPECT_TRUE(MParamether<Formula>(Formula()) == MParamether<Formula>(Formula()));
  EXPECT_FALSE(MParamether<Formula>(Formula()) == MParamether<Formula>(Formula("x")));
}

// ---- collection ----

template <class T>
std::string Letters(const std::vector<MParam<T>>& list) {
  std::string out;
  for (const auto& p : list) out += vx::CodePointToUtf8(p.letter);
  return out;
}

TYPED_TEST(MParametherTyped, CollectsEachFreeLetterOnceInPreOrder) {
  using T = TypeParam;
  // The base is named explicitly because the fixture depends on the type parameter, and
  // unqualified names are not looked up in a dependent base.
  EngineListsTest::AddUserConstant(U'c', Paramether(7.0));
  const struct {
    const char* text;
    const char* letters;
  } cases[] = {
      {"a+b*a", "ab"},
      {"p*x+e", "x"},          // the built-in constants are skipped
      {"c+x", "cx"},           // a user constant is not
      {"det(A)+sin(t)", "At"},  // the argument is the call's right child
      {"y*(x-y)^z", "yxz"},
      {"2+3*4", ""},
      {"ж+я*ж", "жя"},
  };
  // In y*(x-y)^z the left factor gives y, the power's base then gives x and a repeated y that is
  // dropped, and the exponent gives z: "yxz".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Formula f(c.text);
    std::unique_ptr<std::vector<MParam<T>>> list(CollectMatrixParameters<T>(f));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Letters(*list), c.letters);
    for (const auto& p : *list) {
      EXPECT_TRUE(p.value.IsUndefined());
      ExpectConsistent(p.value);
      EXPECT_EQ(DescribeParameter(p.value), "Не определена");
    }
  }
}

TYPED_TEST(MParametherTyped, CollectingAnEmptyFormulaIsAStandardError) {
  const Formula empty;
  // The delete releases the list if the call returns instead of throwing.
  EXPECT_THROW(delete CollectMatrixParameters<TypeParam>(empty), std::invalid_argument);
}

TEST_F(MParametherTest, CollectingAVeryLongSum) {
  // 100000 terms over three letters: the walk must not recurse per level.
  std::string text = "a";
  // The terms cycle through b, c, a after the first a, so the 100000 occurrences must shrink to
  // three entries in order of first appearance.
  for (int k = 1; k < 100000; ++k) text += k % 3 == 0 ? "+a" : (k % 3 == 1 ? "+b" : "+c");
  const Formula f(text.c_str());
  std::unique_ptr<MDpvec> list(CollectMatrixParameters<double>(f));
  EXPECT_EQ(Letters(*list), "abc");
}

}  // namespace
