/*
 * Checks a formula evaluator instantiated for four element types: double, int, complex and
 * Formula. A table row is parsed into a Formula, evaluated against a parameter list and turned
 * into text, and failures become text too, so values and errors are compared the same way. A
 * builder puts the parameter lists together, while user functions and constants live in engine
 * lists that the fixture fills before a test runs. Typed suites then run the rules that the
 * element types share, and the last tests pin what differs between them: constant conversion,
 * floating-point faults and random draws. The random tests depend on a fixed clock and on the
 * exact order of the draws.
 */
#include "values/TypedEvaluator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <complex>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Evaluate.h"
#include "engine/Formula.h"
#include "engine/tests/EngineFixture.h"
#include "engine/tests/TreeShape.h"
#include "platform/AException.h"
#include "platform/FloatControl.h"
#include "platform/IntOps.h"
#include "platform/Random.h"

namespace {

using Complex = std::complex<double>;

// ---- building lists ----

template <class T>
using Rows = std::vector<std::vector<T>>;

// Returns a heap matrix that the caller must hand on or delete. The width comes from the first row
// alone, so later rows must be at least as long; extra cells in them are ignored. An empty list of
// rows gives a 0 by 0 matrix, and the check on r keeps rows[0] from being read in that case.
template <class T>
Matrix<T>* NewMatrix(const Rows<T>& rows) {
  const int r = static_cast<int>(rows.size());
  const int c = r ? static_cast<int>(rows[0].size()) : 0;
  auto* m = new Matrix<T>(r, c);
  for (int i = 0; i < r; ++i)
    for (int j = 0; j < c; ++j) (*m)[i][j] = rows[i][j];
  return m;
}

// Collects parameters in call order, and that order is the index in the finished list: a test that
// adds a and then A finds A at list[1]. Duplicate letters are kept, which the lookup test relies
// on.
template <class T>
class ListBuilder {
 public:
  ListBuilder& Scalar(char32_t letter, T v) {
    list_.push_back({letter, MParamether<T>(std::move(v))});
    return *this;
  }
  // The matrix pointer passes straight from NewMatrix to SetMatrix and is not deleted here. The
  // entry is moved into the list rather than copied.
  ListBuilder& Mat(char32_t letter, const Rows<T>& rows) {
    MParamether<T> v;
    v.SetMatrix(NewMatrix(rows));
    list_.push_back({letter, std::move(v)});
    return *this;
  }
  ListBuilder& Undefined(char32_t letter) {
    list_.push_back({letter, MParamether<T>()});
    return *this;
  }
  // Moves the list out, so call it once, as the last step of the chain; the builder must not be
  // relied on for its contents afterwards.
  std::vector<MParam<T>> Build() { return std::move(list_); }

 private:
  std::vector<MParam<T>> list_;
};

// ---- results as text ----

std::string Cell(double v) {
  char buf[40];
  // Fifteen significant digits hide the last bits of rounding: 0.1+0.2 prints as 0.3. The longest
  // such text, like -1.23456789012345e-308, has 22 characters and fits the buffer.
  std::snprintf(buf, sizeof buf, "%.15g", v + 0.0);  // -0 prints as 0
  return buf;
}
std::string Cell(int v) { return std::to_string(v); }
// Both parts go through the double overload, so a negative zero in either part also prints as 0.
std::string Cell(const Complex& z) { return "(" + Cell(z.real()) + "," + Cell(z.imag()) + ")"; }
// Gives the tree in prefix form, so an expected text pins the operand order as well as the value:
// +(x,u) and +(u,x) count as different results.
std::string Cell(const Formula& f) { return Shape(f); }

// A scalar as its cell text, a matrix as "[a b; c d]".
template <class T>
std::string Text(const MParamether<T>& v) {
  // The scalar and matrix tests come before any dereference, because an undefined parameter is
  // neither and has nothing to print.
  if (v.IsScalar()) return Cell(*v.value);
  if (!v.IsMatrix()) return "undefined";
  std::string out = "[";
  const Matrix<T>& m = *v.matrix;
  for (int i = 0; i < m.rows; ++i) {
    if (i) out += "; ";
    for (int j = 0; j < m.cols; ++j) out += (j ? " " : "") + Cell(m[i][j]);
  }
  return out + "]";
}

// The value's text, or the failure: an AException's message, or the
// name of a calculation fault.
template <class T>
std::string Outcome(const char* text, const std::vector<MParam<T>>& list) {
  // Built outside the try block, so an exception from parsing is not turned into an expected text
  // but escapes and fails the test.
  const Formula f(text);
  try {
    // The evaluator returns a raw pointer that the caller owns; the unique_ptr frees it even if
    // building the text throws.
    std::unique_ptr<MParamether<T>> r(CalculateMatrixFormula(f, list));
    return Text(*r);
  } catch (const AException& e) {
    // Exception types other than the three caught here pass through, so an unexpected kind of
    // failure cannot be mistaken for a result.
    return e.message;
  } catch (const IntegerDivisionFault&) {
    return "#IntegerDivisionFault";
  } catch (const FloatingPointFault&) {
    return "#FloatingPointFault";
  }
}

// The expected side is a std::string so that a row can hold a message joined at run time, such as
// kUnknownLetter + "y".
struct Case {
  const char* text;
  std::string expected;
};

// A mismatch does not stop the table, and the formula text is streamed so that the failing row can
// be told from the others. The rows share one const list.
template <class T>
void RunTable(const std::vector<Case>& cases, const std::vector<MParam<T>>& list) {
  for (const Case& c : cases) EXPECT_EQ(Outcome<T>(c.text, list), c.expected) << c.text;
}

// A std::string, unlike the messages below, because the rows append the unknown letter to it.
const std::string kUnknownLetter = "Использование неизвестной константы или параметра";
const char* const kNumericOfMatrix = "Попытка вычислить численную фукнкцию для не-числа";
const char* const kMatrixOfScalar = "Попытка вычислить матричную фукнкцию для не-матрицы";
// The evaluator reports this text for scalars as well: the row a&b expects it although both
// operands are plain numbers.
const char* const kAnd = "Логическая операция & неприменима к матрицам";
const char* const kOr = "Логическая операция | неприменима к матрицам";
const char* const kPower = "Степень матрицы не определена";
const char* const kProductSize =
    "Число столбцов левой матрицы не равно числу строк правой. Операция умножения неприменима";
const char* const kSumSize = "Матрицы не совпадают. Операция сложения неприменима";
const char* const kDetShape =
    "Число столбцов матрицы не совпадает с числом строк. Вычисление определителя невозможно";
const char* const kTransShape =
    "Невозможно транспонировать матрицу, у которой число строк не равно числу столбцов";
const char* const kSingular = "Обратная матрица не существует, т.к. определитель исходной равен нулю";
const char* const kTooDeep = "Превышена допустимая глубина вложенности функций";
// Comes from calling RandomParameter directly. The formula rnd(A) is refused earlier, with
// kNumericOfMatrix.
const char* const kRndOfMatrix =
    "Невозможно вызвать функцию rnd() для матрицы. Воспользуйтесь соответствующей функцией "
    "определения";
const char* const kRndOfFormula = "Функция rnd() не определена для функциональных матриц";

// The engine lists with user functions sq = %*%, f1 = %^2+1, g = sq(%)+%,
// rec = rec(%), id = %, and user constants c = 7 (real) and k = 2+3i.
class TypedEvaluatorTest : public EngineListsTest {
 protected:
  // The base SetUp runs first, and the functions and constants are then added on top of the engine
  // lists it prepares.
  void SetUp() override {
    EngineListsTest::SetUp();
    AddUserFunction("sq", "%*%");
    AddUserFunction("f1", "%^2+1");
    // Uses % again after the inner call to sq, so the outer argument must survive that call: g(3)
    // is 9+3 = 12.
    AddUserFunction("g", "sq(%)+%");
    // Has no end condition, so the evaluator's nesting limit is what stops it.
    AddUserFunction("rec", "rec(%)");
    AddUserFunction("id", "%");
    AddUserConstant(U'c', Paramether(7.0));
    AddUserConstant(U'k', Paramether(Complex(2, 3)));
  }
};

// Derives from the plain fixture, so the typed tests see the same user functions and constants as
// the tables.
template <class T>
class TypedEvaluatorTyped : public TypedEvaluatorTest {};

using ElementTypes = ::testing::Types<double, int, Complex, Formula>;
TYPED_TEST_SUITE(TypedEvaluatorTyped, ElementTypes);

// A separate suite without Formula, for a test whose result would be too large as a tree.
template <class T>
class TypedEvaluatorNumeric : public TypedEvaluatorTest {};

using NumericTypes = ::testing::Types<double, int, Complex>;
TYPED_TEST_SUITE(TypedEvaluatorNumeric, NumericTypes);

// ---- one table per element type ----

TEST_F(TypedEvaluatorTest, RealTable) {
  // Letters are case-sensitive, so a and A are separate parameters. S is singular (1*4 - 2*2 = 0),
  // and B is 2 by 3 so that the shape checks have something to refuse.
  const auto list = ListBuilder<double>()
                        .Scalar(U'a', 2)
                        .Scalar(U'b', 5)
                        .Scalar(U'z', 0)
                        .Mat(U'A', {{1, 2}, {3, 4}})
                        .Mat(U'B', {{1, 2, 3}, {4, 5, 6}})
                        .Mat(U'S', {{1, 2}, {2, 4}})
                        .Mat(U'c', {{9}})  // hidden by the constant c
                        .Undefined(U'x')
                        .Build();
  // A scalar added to a matrix goes to each cell, not just the diagonal: A+10 is [11 12; 13 14]. A
  // scalar over a matrix scales the inverse: det(A) is -2, so 1/A is [4 -2; -3 1]/-2 = [-2 1; 1.5
  // -0.5]. For triangle(A), three times row one is taken from row two, leaving [0 -2]. In
  // round(2.5)+int(0-1.9) the parts are 3 and -1, so halves round up here and int cuts toward
  // zero.
  RunTable<double>(
      {
          {"a-b", "-3"},
          {"a/b", "0.4"},
          {"a^b", "32"},
          {"a+b*3", "17"},
          {"-a", "-2"},
          {"p", "3.14159265358979"},
          {"c", "7"},
          {"k", "2"},  // the real part of a complex constant
          {"2.75", "2.75"},
          {"A*A", "[7 10; 15 22]"},
          {"A+10", "[11 12; 13 14]"},
          {"10+A", "[11 12; 13 14]"},
          {"A+A", "[2 4; 6 8]"},
          {"2-A", "[1 0; -1 -2]"},
          {"A-2", "[-1 0; 1 2]"},
          {"A-A", "[0 0; 0 0]"},
          {"3*A", "[3 6; 9 12]"},
          {"A/2", "[0.5 1; 1.5 2]"},
          {"1/A", "[-2 1; 1.5 -0.5]"},
          {"2/A", "[-4 2; 3 -1]"},
          {"A/A", "[1 0; 0 1]"},
          {"A*B", "[9 12 15; 19 26 33]"},
          {"det(A)", "-2"},
          {"cols(A)", "2"},
          {"rows(A)", "2"},
          {"cols(B)", "3"},
          {"rows(B)", "2"},
          {"trans(A)", "[1 3; 2 4]"},
          {"inv(A)", "[-2 1; 1.5 -0.5]"},
          {"triangle(A)", "[1 2; 0 -2]"},
          {"diag(A)", "[1 0; 0 -2]"},
          {"det(A)*cols(B)+rows(A)", "-4"},
          {"sin(0)+cos(0)", "1"},
          {"arcctg(0)", "1.5707963267949"},
          {"sec(0)", "1"},
          {"arth(0.5)", "0.549306144334055"},
          {"!z", "1"},
          {"round(2.5)+int(0-1.9)", "2"},
          {"sq(3)", "9"},
          {"f1(a+1)", "10"},
          {"g(3)", "12"},
          // failures
          {"B*A", kProductSize},
          {"A+B", kSumSize},
          {"det(B)", kDetShape},
          {"trans(B)", kTransShape},
          {"inv(S)", kSingular},
          {"1/S", kSingular},
          {"A^2", kPower},
          {"2^A", kPower},
          {"A&B", kAnd},
          {"a&b", kAnd},
          {"a|b", kOr},
          {"det(a)", kMatrixOfScalar},
          {"sin(A)", kNumericOfMatrix},
          {"-A", kNumericOfMatrix},
          {"sq(A)", kNumericOfMatrix},
          {"rnd(A)", kNumericOfMatrix},
          {"x", "Параметр x не определён"},
          {"y", kUnknownLetter + "y"},
          {"q(2)", "Вызов неизвестной функции q"},
          {"q(y)", "Вызов неизвестной функции q"},  // the argument is not looked at
          {"x+y", kUnknownLetter + "y"},           // the right operand first
          {"y+x", "Параметр x не определён"},
          {"y&x", "Параметр x не определён"},
          {"arth(2)", "Недопустимый аргумент гиперболического арктангенса"},
          {"arch(0.5)", "Недопустимый аргумент гиперболического арккосинуса"},
          {"ctg(z)", "#FloatingPointFault"},  // zero divide unmasked
          {"a/z", "#FloatingPointFault"},
      },
      list);
}

TEST_F(TypedEvaluatorTest, IntegerTable) {
  // U has determinant 1, so its inverse has whole cells and integer division loses nothing. The
  // letters m and M hold the two ends of the int range for the overflow rows.
  const auto list = ListBuilder<int>()
                        .Scalar(U'a', 2)
                        .Scalar(U'b', 5)
                        .Scalar(U'z', 0)
                        .Scalar(U'm', INT_MIN)
                        .Scalar(U'M', INT_MAX)
                        .Mat(U'A', {{1, 2}, {3, 4}})
                        .Mat(U'U', {{2, 1}, {1, 1}})
                        .Mat(U'S', {{1, 2}, {2, 4}})
                        .Undefined(U'x')
                        .Build();
  // Fractions are cut toward zero at each step, not just at the end. In ctg(1) the tangent 1.557
  // becomes 1 first, so the result is 1/1 = 1 and not 0.642 cut to 0. Sums and products wrap, but
  // dividing INT_MIN by -1 is a fault, since the quotient does not fit. A/U is A times the inverse
  // of U: [1 2; 3 4]*[1 -1; -1 2] = [-1 3; -1 5].
  RunTable<int>(
      {
          {"a/b", "0"},
          {"b/a", "2"},
          {"7/(0-2)", "-3"},
          {"a-b", "-3"},
          {"a^b", "32"},
          {"a^(0-1)", "0"},
          {"2.9", "2"},
          {"-2.9", "-2"},
          {"p", "3"},
          {"e", "2"},
          {"c", "7"},
          {"k", "2"},
          {"M+1", "-2147483648"},  // wraps
          {"m-1", "2147483647"},
          {"m*(0-1)", "-2147483648"},
          {"arccos(0-1)", "3"},
          {"arctg(b)", "1"},
          {"arcctg(b)", "0"},
          {"ctg(1)", "1"},
          {"abs(0-3)+sign(0)", "4"},
          {"sq(3)", "9"},
          {"g(3)", "12"},
          {"A*A", "[7 10; 15 22]"},
          {"A/2", "[0 1; 1 2]"},
          {"2-A", "[1 0; -1 -2]"},
          {"det(A)", "-2"},
          {"cols(A)", "2"},
          {"inv(U)", "[1 -1; -1 2]"},
          {"3/U", "[3 -3; -3 6]"},
          {"A/U", "[-1 3; -1 5]"},
          {"triangle(U)", "[2 1; 1 1]"},  // factor 1/2 is 0
          // failures
          {"a/z", "#IntegerDivisionFault"},
          {"m/(0-1)", "#IntegerDivisionFault"},
          {"ctg(z)", "#IntegerDivisionFault"},
          {"sec(2)", "#IntegerDivisionFault"},  // cos 2 truncates to 0
          {"csch(z)", "#IntegerDivisionFault"},
          {"A/0", "#IntegerDivisionFault"},
          {"ln(0)", "Недопустимый аргумент логарифма"},
          {"arcsin(2)", "Недопустимый аргумент арксинуса"},
          {"inv(S)", kSingular},
          {"A^2", kPower},
          {"a&b", kAnd},
          {"a|b", kOr},
          {"det(a)", kMatrixOfScalar},
          {"sin(A)", kNumericOfMatrix},
          {"x", "Параметр x не определён"},
          {"q(2)", "Вызов неизвестной функции q"},
      },
      list);
}

TEST_F(TypedEvaluatorTest, ComplexTable) {
  const Complex i(0, 1);
  // Z is a 1 by 1 matrix holding i, so matrix rows can be checked by hand, and it is still refused
  // where a number is needed, as in sin(Z).
  const auto list = ListBuilder<Complex>()
                        .Scalar(U'a', 2)
                        .Scalar(U'b', 5)
                        .Scalar(U'w', i)
                        .Scalar(U'z', 0)
                        .Mat(U'A', {{1, 2}, {3, 4}})
                        .Mat(U'Z', {{i}})
                        .Undefined(U'x')
                        .Build();
  // The constant k keeps its imaginary part here, while the real and integer tables see just 2. So
  // abs(k) is the square root of 4+9, and k*w is (2+3i)*i = -3+2i. Counts and determinants come
  // back as complex numbers with a zero imaginary part.
  RunTable<Complex>(
      {
          {"w*w", "(-1,0)"},
          {"a/b", "(0.4,0)"},
          {"w+a", "(2,1)"},
          {"a-w", "(2,-1)"},
          {"1/w", "(0,-1)"},
          {"ln(w)", "(0,1.5707963267949)"},
          {"sec(z)", "(1,0)"},
          {"abs(k)", "(3.60555127546399,0)"},
          {"p", "(3.14159265358979,0)"},
          {"k", "(2,3)"},
          {"k*w", "(-3,2)"},
          {"c", "(7,0)"},
          {"inv(Z)", "[(0,-1)]"},
          {"w*Z", "[(-1,0)]"},
          {"Z-w", "[(0,0)]"},
          {"A*w", "[(0,1) (0,2); (0,3) (0,4)]"},
          {"cols(A)", "(2,0)"},
          {"det(A)", "(-2,0)"},
          {"sq(w)", "(-1,0)"},
          {"a/z", "#FloatingPointFault"},  // 0/0 in the scaled division
          {"a&b", kAnd},
          {"w^A", kPower},
          {"det(w)", kMatrixOfScalar},
          {"sin(Z)", kNumericOfMatrix},
          {"x", "Параметр x не определён"},
      },
      list);
}

TEST_F(TypedEvaluatorTest, FormulaTable) {
  // The values are trees themselves. The value of h contains the letter x, which is also a
  // parameter with value t, so the row h*2 can show that letters inside a value stay as they are.
  const auto list = ListBuilder<Formula>()
                        .Scalar(U'a', Formula("u"))
                        .Scalar(U'b', Formula("v^2"))
                        .Scalar(U'x', Formula("t"))
                        .Scalar(U'h', Formula("x+1"))
                        .Scalar(U'c', Formula("w"))  // hidden by the constant c
                        .Mat(U'M', {{Formula("x"), Formula("1")}, {Formula("0"), Formula("y")}})
                        .Mat(U'N', {{Formula("1"), Formula("2"), Formula("3")},
                                    {Formula("4"), Formula("5"), Formula("6")}})
                        .Undefined(U'q')
                        .Build();
  // Scalar + and * put the right operand first, so a+b gives +(^(v,2),u), while -, / and ^ keep
  // the written order. With a matrix, the cell comes first on either side: a+M and M+a are equal.
  // a-M negates each cell and then adds a, unlike M-a, which subtracts directly. M*N*M fails under
  // either grouping, because N has 3 columns and M has 2 rows.
  RunTable<Formula>(
      {
          {"a+b", "+(^(v,2),u)"},
          {"a-b", "-(u,^(v,2))"},
          {"a*b", "*(^(v,2),u)"},
          {"a/b", "/(u,^(v,2))"},
          {"a^b", "^(u,^(v,2))"},
          {"p*x", "*(t,3.1415926535897931)"},
          {"e", "2.7182818284590451"},
          {"c", "7"},
          {"k", "+(2,*(3,I))"},
          {"h*2", "*(2,+(x,1))"},  // the letters of a value are not looked up
          {"-a", "-(u)"},
          {"!a", "!(u)"},
          {"ln(a)", "ln(u)"},
          {"arsh(a)", "arsh(u)"},
          {"ctg(a)", "/(1,tg(u))"},
          {"arcctg(a)", "-(1.5707963267948966,arctg(u))"},
          {"sec(a)", "/(1,cos(u))"},
          {"csc(a)", "/(1,sin(u))"},
          {"cth(a)", "/(1,th(u))"},
          {"sech(a)", "/(1,ch(u))"},
          {"csch(a)", "/(1,sh(u))"},
          {"f1(x)", "+(1,^(t,2))"},
          {"sq(a)", "*(u,u)"},
          {"cols(N)", "3"},
          {"rows(N)", "2"},
          {"M+a", "[+(x,u) +(1,u); +(0,u) +(y,u)]"},
          {"a+M", "[+(x,u) +(1,u); +(0,u) +(y,u)]"},
          {"M-a", "[-(x,u) -(1,u); -(0,u) -(y,u)]"},
          {"a-M", "[+(-(x),u) +(-(1),u); +(-(0),u) +(-(y),u)]"},
          {"M*a", "[*(x,u) *(1,u); *(0,u) *(y,u)]"},
          {"a*M", "[*(x,u) *(1,u); *(0,u) *(y,u)]"},
          {"trans(M)", "[x 0; 1 y]"},
          // failures
          {"rnd(a)", kRndOfFormula},
          {"rnd(M)", kNumericOfMatrix},
          {"a&b", kAnd},
          {"a|b", kOr},
          {"M^2", kPower},
          {"det(a)", kMatrixOfScalar},
          {"sin(M)", kNumericOfMatrix},
          {"q", "Параметр q не определён"},
          {"r", kUnknownLetter + "r"},
          {"M*N*M", kProductSize},
          {"trans(N)", kTransShape},
      },
      list);
}

// det, diag, triangle, inv and a scalar over a matrix give what the matrix
// operations give for the same matrix.
TEST_F(TypedEvaluatorTest, FormulaMatrixFunctionsAreTheMatrixOperations) {
  // The same rows feed both the list and the matrix m, so the formula result and the direct
  // operation start from equal cells.
  const Rows<Formula> rows = {{Formula("x"), Formula("1")}, {Formula("2"), Formula("y")}};
  const auto list = ListBuilder<Formula>().Mat(U'M', rows).Build();
  const std::unique_ptr<FMat> m(NewMatrix(rows));
  // Formula takes a number by assignment from a double, whereas its constructor calls here take
  // text to parse.
  Formula two;
  two = 2.0;
  // Wraps a bare matrix in a parameter so that both sides of a comparison are printed by the same
  // Text function.
  auto matrixText = [](FMat&& r) {
    MParamether<Formula> v;
    v.SetMatrix(new FMat(std::move(r)));
    return Text(v);
  };
  EXPECT_EQ(Outcome<Formula>("det(M)", list), Cell(m->Determinant()));
  // The flag separates the two functions: false matches diag, and true matches triangle.
  EXPECT_EQ(Outcome<Formula>("diag(M)", list), matrixText(m->Eliminate(ComparisonTolerance, false)));
  EXPECT_EQ(Outcome<Formula>("triangle(M)", list),
            matrixText(m->Eliminate(ComparisonTolerance, true)));
  EXPECT_EQ(Outcome<Formula>("inv(M)", list), matrixText(m->Inverse(ComparisonTolerance)));
  // Tree results depend on operand order, so the inverse must stand to the left of the factor for
  // the texts to match.
  EXPECT_EQ(Outcome<Formula>("2/M", list), matrixText(m->Inverse(ComparisonTolerance) * two));
  EXPECT_EQ(Outcome<Formula>("M/M", list), matrixText(*m / *m));
}

// ---- behaviour shared by the four instances ----

template <class T>
T Number(double v);
// The primary template has no body, so an element type needs its own specialization before the
// typed tests can use Number with it.
template <>
double Number<double>(double v) { return v; }
// The cast cuts toward zero; the typed tests pass whole numbers, which it leaves unchanged.
template <>
int Number<int>(double v) { return static_cast<int>(v); }
template <>
Complex Number<Complex>(double v) { return {v, 0}; }
// Gives a tree made of a single number leaf, which the long-sum test checks for in its result.
template <>
Formula Number<Formula>(double v) {
  Formula f;
  f = v;
  return f;
}

TYPED_TEST(TypedEvaluatorTyped, AnEmptyFormulaIsAStandardError) {
  using T = TypeParam;
  const auto list = ListBuilder<T>().Scalar(U'a', Number<T>(1)).Build();
  const Formula empty;
  // The delete frees the result in case the call returns instead of throwing, so a failing test
  // does not leak.
  EXPECT_THROW(delete CalculateMatrixFormula<T>(empty, list), std::invalid_argument);
  // The node-level entry point must refuse a null root in the same way as the formula-level one.
  EXPECT_THROW(EvaluateNode<T>(nullptr, list), std::invalid_argument);
}

TYPED_TEST(TypedEvaluatorTyped, ResultsAreCopiesAndTheListIsUnchanged) {
  using T = TypeParam;
  const auto list = ListBuilder<T>()
                        .Scalar(U'a', Number<T>(2))
                        .Mat(U'A', {{Number<T>(1), Number<T>(2)}})
                        .Build();
  // The comparison below means something only if copying the list also copies the matrix cells;
  // with a shared matrix, a change would show on both sides.
  const auto before = list;
  const Formula f("A");
  std::unique_ptr<MParamether<T>> r(CalculateMatrixFormula(f, list));
  ASSERT_TRUE(r->IsMatrix());
  // Different pointers show that the result has its own matrix. Writing 5 into it next must not
  // reach the list, where that cell holds 1.
  EXPECT_NE(r->matrix, list[1].value.matrix);
  (*r->matrix)[0][0] = Number<T>(5);
  // A failing evaluation leaves the list as it was, too.
  EXPECT_FALSE(Outcome<T>("a&A", list).empty());
  // Stops the test on a size mismatch, since the loop indexes both lists by the same k.
  ASSERT_EQ(list.size(), before.size());
  for (std::size_t k = 0; k < list.size(); ++k) {
    EXPECT_EQ(list[k].letter, before[k].letter);
    EXPECT_EQ(Text(list[k].value), Text(before[k].value));
  }
}

TYPED_TEST(TypedEvaluatorTyped, AUserFunctionHidesAMatrixFunction) {
  using T = TypeParam;
  // The base class is named because a typed test is a template, and an unqualified name would not
  // be looked up in its dependent base.
  EngineListsTest::AddUserFunction("det", "%");
  const auto list = ListBuilder<T>()
                        .Scalar(U'a', Number<T>(3))
                        .Mat(U'A', {{Number<T>(1)}})
                        .Build();
  // The built-in det would refuse a scalar, so getting 3 back shows that the user function was
  // chosen.
  EXPECT_EQ(Outcome<T>("det(a)", list), Cell(Number<T>(3)));
  // User functions take numbers only, so the matrix that the built-in det would accept is now
  // refused.
  EXPECT_EQ(Outcome<T>("det(A)", list), kNumericOfMatrix);
}

TYPED_TEST(TypedEvaluatorTyped, AVeryLongSumEvaluates) {
  using T = TypeParam;
  const auto list = ListBuilder<T>().Scalar(U'a', Number<T>(2)).Build();
  std::string text = "a";
  // Starts at 1 because the text already holds one a: 100000 terms and 99999 plus signs. An
  // evaluator that recursed along the chain would need a stack frame for each plus.
  for (int k = 1; k < 100000; ++k) text += "+a";
  const Formula f(text.c_str());
  std::unique_ptr<MParamether<T>> r(CalculateMatrixFormula(f, list));
  ASSERT_TRUE(r->IsScalar());
  if constexpr (std::is_same_v<T, Formula>) {
    // +(u, +(u, ... +(2, 2))): each '+' puts its right operand first.
    int plus = 0;
    // Follows the right-hand links in a loop, so checking this deep tree does not itself need deep
    // recursion.
    for (const Operand* n = r->value->root; IsBinary(n); n = n->right) {
      ++plus;
      EXPECT_TRUE(IsNumberLeaf(n->left));
    }
    EXPECT_EQ(plus, 99999);
  } else {
    // The sum is 2*100000 = 200000, well inside the int range, so the integer instance does not
    // wrap.
    EXPECT_EQ(Cell(*r->value), Cell(Number<T>(200000)));
  }
}

TYPED_TEST(TypedEvaluatorTyped, DeeplyNestedCallsEvaluate) {
  using T = TypeParam;
  const auto list = ListBuilder<T>().Scalar(U'a', Number<T>(0)).Build();
  std::string text;
  for (int k = 0; k < 20000; ++k) text += "abs(";
  text += "a";
  text += std::string(20000, ')');
  // Tests depth and not the value: parsing, evaluating and freeing 20000 nested calls must all get
  // through. The delete releases the result.
  EXPECT_NO_THROW(delete CalculateMatrixFormula<T>(Formula(text.c_str()), list));
}

// Nested user functions evaluate their argument once: forty levels of
// sq(sq(...)) would take 2^40 evaluations if every '%' evaluated it anew.
// (A formula result of that expression is itself of size 2^40.)
TYPED_TEST(TypedEvaluatorNumeric, NestedUserFunctionsEvaluateTheirArgumentOnce) {
  using T = TypeParam;
  // The argument is 1 so that repeated squaring stays at 1 and cannot overflow the integer
  // instance.
  const auto list = ListBuilder<T>().Scalar(U'a', Number<T>(1)).Build();
  std::string text;
  for (int k = 0; k < 40; ++k) text += "sq(";
  text += "a" + std::string(40, ')');
  std::unique_ptr<MParamether<T>> r(CalculateMatrixFormula<T>(Formula(text.c_str()), list));
  ASSERT_TRUE(r->IsScalar());
  EXPECT_EQ(Cell(*r->value), Cell(Number<T>(1)));
}

TYPED_TEST(TypedEvaluatorTyped, UserFunctionNestingIsBounded) {
  using T = TypeParam;
  const auto list = ListBuilder<T>().Scalar(U'a', Number<T>(1)).Build();
  // rec calls itself without end, so reaching the message at all shows that the limit works before
  // the stack runs out.
  EXPECT_EQ(Outcome<T>("rec(a)", list), kTooDeep);
  // Builds plain nesting without self-calls: nested(2) is id(id(a)).
  auto nested = [](int depth) {
    std::string text;
    for (int k = 0; k < depth; ++k) text += "id(";
    return text + "a" + std::string(depth, ')');
  };
  // The limit is inclusive: MaxUserFunctionDepth levels work and one more fails. The failing case
  // runs first, so the next line would also fail if an aborted evaluation left its depth count
  // raised.
  EXPECT_EQ(Outcome<T>(nested(MaxUserFunctionDepth + 1).c_str(), list), kTooDeep);
  EXPECT_EQ(Outcome<T>(nested(MaxUserFunctionDepth).c_str(), list), Cell(Number<T>(1)));
}

TYPED_TEST(TypedEvaluatorTyped, RandomOfAMatrixOrAnUndefinedValueIsRefused) {
  using T = TypeParam;
  MParamether<T> m;
  m.SetMatrix(NewMatrix<T>({{Number<T>(1)}}));
  EXPECT_EQ(ThrownMessage([&] { RandomParameter(m, 1000); }), kRndOfMatrix);
  // An undefined parameter gets the same message as a matrix; what counts is that it is not a
  // scalar.
  EXPECT_EQ(ThrownMessage([&] { RandomParameter(MParamether<T>(), 1000); }), kRndOfMatrix);
}

TYPED_TEST(TypedEvaluatorTyped, FindParameterByNameTakesTheFirstWithinCount) {
  using T = TypeParam;
  // The letter a stands at 0 and 2, so the first lookup shows that the earlier entry wins.
  const auto list = ListBuilder<T>().Undefined(U'a').Undefined(U'b').Undefined(U'a').Build();
  EXPECT_EQ(FindParameterByName(list, 3, U'a'), 0);
  EXPECT_EQ(FindParameterByName(list, 3, U'b'), 1);
  EXPECT_EQ(FindParameterByName(list, 3, U'c'), -1);
  // The count limits the search, not the size of the list: b is at index 1, outside a count of 1.
  EXPECT_EQ(FindParameterByName(list, 1, U'b'), -1);
  EXPECT_EQ(FindParameterByName(std::vector<MParam<T>>(), 0, U'a'), -1);
}

// ---- per-instance rules ----

TEST_F(TypedEvaluatorTest, ConstantToScalarByElementType) {
  EXPECT_EQ(ConstantToScalar<double>(Complex(2.5, 3)), 2.5);
  // The imaginary part is dropped and the rest is cut toward zero, so -2.9 on the next line
  // becomes -2 and not -3.
  EXPECT_EQ(ConstantToScalar<int>(Complex(2.9, 3)), 2);
  EXPECT_EQ(ConstantToScalar<int>(Complex(-2.9, 3)), -2);
  EXPECT_EQ(ConstantToScalar<Complex>(Complex(2.5, -3)), Complex(2.5, -3));
  EXPECT_EQ(Shape(ConstantToScalar<Formula>(Complex(2.5, -3))), "+(2.5,*(-3,I))");
  // A complex constant with a zero imaginary part still becomes a sum. The real constant c gives a
  // plain 7 in the formula table.
  EXPECT_EQ(Shape(ConstantToScalar<Formula>(Complex(2, 0))), "+(2,*(0,I))");
}

// The real instance checks no domains for ln, arcsin ... csch, unlike the
// functions page's evaluator: the platform's functions and the
// floating-point settings decide.
TEST_F(TypedEvaluatorTest, RealFunctionsHaveNoDomainMessages) {
  const auto list = ListBuilder<double>().Scalar(U'z', 0).Scalar(U'n', -1).Build();
  // These arguments raise the invalid-operation condition, which gives NaN under the fixture's
  // settings, while zero divide raises a fault there.
  for (const char* text : {"ln(n)", "arcsin(2)", "arccos(0-2)"}) {
    // Declared outside the macro so that the result is still in reach for the NaN check.
    std::unique_ptr<MParamether<double>> r;
    ASSERT_NO_THROW(r.reset(CalculateMatrixFormula<double>(Formula(text), list))) << text;
    EXPECT_TRUE(std::isnan(*r->value)) << text;
  }
  for (const char* text : {"ctg(z)", "csc(z)", "cth(z)", "csch(z)", "1/z"})
    EXPECT_EQ(Outcome<double>(text, list), "#FloatingPointFault") << text;
  // With zero divide masked as well, the same expressions give infinity instead of a fault. The
  // check ignores the sign, so ln(0), which is minus infinity, can join the list.
  vx::SetExceptionMask(vx::FpAllMasks);
  for (const char* text : {"ctg(z)", "csc(z)", "cth(z)", "csch(z)", "1/z", "ln(z)"}) {
    std::unique_ptr<MParamether<double>> r(CalculateMatrixFormula<double>(Formula(text), list));
    EXPECT_TRUE(std::isinf(*r->value)) << text;
  }
}

TEST_F(TypedEvaluatorTest, RealRandom) {
  const auto list = ListBuilder<double>().Scalar(U'a', 10).Scalar(U'n', -3).Build();
  // The clock is fixed, so the draws follow from its seed: the fraction
  // first, then the integer part.
  vx::CRandSeed(1000000);
  // The fraction is one of 0, 0.001 to 0.999. Each draw has its own statement, because the order
  // of two calls within one expression is not fixed.
  const double f = (vx::CRand31() % 1000) / 1000.0;
  const double k = vx::CRand31() % 10;
  // The test has already used up two draws, yet the evaluator must produce the same ones, so it
  // has to start again from the same seed.
  std::unique_ptr<MParamether<double>> r(CalculateMatrixFormula<double>(Formula("rnd(a)"), list));
  EXPECT_EQ(*r->value, k + f);
  EXPECT_NEAR(*r->value * 1000, std::round(*r->value * 1000), 1e-6);

  // A negative argument counts by its size: rnd(-3) lies from 0 up to, but not including, 3.
  r.reset(CalculateMatrixFormula<double>(Formula("rnd(n)"), list));
  EXPECT_GE(*r->value, 0);
  EXPECT_LT(*r->value, 3);
  // The upper bound is 1 and not 0.5, because the fraction is not scaled by the argument.
  r.reset(CalculateMatrixFormula<double>(Formula("rnd(0.5)"), list));
  EXPECT_GE(*r->value, 0);
  EXPECT_LT(*r->value, 1);
}

TEST_F(TypedEvaluatorTest, IntegerRandom) {
  const auto list = ListBuilder<int>().Scalar(U'a', 10).Scalar(U'n', -3).Scalar(U'z', 0).Build();
  vx::CRandSeed(1000000);
  // The integer instance takes a single draw, with no fraction before it; an extra draw would
  // shift the expected number.
  const int expected = vx::CRand31() % 10;
  EXPECT_EQ(Outcome<int>("rnd(a)", list), std::to_string(expected));
  // A zero argument must give 0 without being used as a divisor for the remainder.
  EXPECT_EQ(Outcome<int>("rnd(z)", list), "0");
  const std::string negative = Outcome<int>("rnd(n)", list);
  EXPECT_TRUE(negative == "0" || negative == "1" || negative == "2") << negative;
}

TEST_F(TypedEvaluatorTest, ComplexRandomDrawsTheImaginaryPartFirst) {
  const auto list = ListBuilder<Complex>()
                        .Scalar(U'z', Complex(-5, 5))
                        .Scalar(U'w', Complex(4, 6))
                        .Scalar(U's', Complex(0.3, 0.3))
                        .Build();
  vx::CRandSeed(1000000);
  // Four draws in a fixed order: imaginary fraction, imaginary whole part, real fraction, real
  // whole part. For w = 4+6i the whole parts are remainders by 6 and 4, so swapping the parts
  // would change both.
  const double imF = (vx::CRand31() % 1000) / 1000.0;
  const double imK = vx::CRand31() % 6;
  const double reF = (vx::CRand31() % 1000) / 1000.0;
  const double reK = vx::CRand31() % 4;
  std::unique_ptr<MParamether<Complex>> r(
      CalculateMatrixFormula<Complex>(Formula("rnd(w)"), list));
  EXPECT_EQ(*r->value, Complex(reK + reF, imK + imF));

  r.reset(CalculateMatrixFormula<Complex>(Formula("rnd(z)"), list));
  // Differs from the real instance, where a negative argument is taken by its size.
  EXPECT_EQ(r->value->real(), 0);  // a negative part gives 0
  EXPECT_GE(r->value->imag(), 0);
  EXPECT_LT(r->value->imag(), 5);

  // Parts below the comparison tolerance (not the zero tolerance) give 0.
  ComparisonTolerance = 0.5;
  // Both parts of s are 0.3, so a tolerance of 0.5 makes them count as zero, while 0.25 below lets
  // them be drawn.
  EXPECT_EQ(Outcome<Complex>("rnd(s)", list), "(0,0)");
  ComparisonTolerance = 0.25;
  // The fixed clock makes this draw the same on each run, so the check cannot fail now and then by
  // drawing two zeros.
  EXPECT_NE(Outcome<Complex>("rnd(s)", list), "(0,0)");
}

}  // namespace
