/*
 * Runs four yes-or-no tests on matrix parameters picked in two list boxes and shows the answer as
 * a notice. A button handler passes its test number to RunTest, which picks the typed list by
 * ElementType; RunMatrixTest then checks the choice, looks up the matrices and calls the matching
 * comparison. The listener methods at the end supply the element type, the list pointers and the
 * letters, and a test relies on all three coming from the same translation, because a list box row
 * is used directly as an index into the typed list.
 */
#include "matrixtools/Compare.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>
#include <type_traits>

#include "engine/Globals.h"
#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Dialogs.h"
#include "forms/Layouts.h"
#include "platform/AException.h"
#include "platform/Utf8.h"

TForm17* Form17 = nullptr;

namespace {

constexpr const char* kTestCaption = "Ошибка при проверке матрицы";
constexpr const char* kNotChosen = "Не выбраны параметры";
constexpr const char* kNoList =
    "Отсутствует список параметров данного типа. Перетранслируйте вырахение";
constexpr const char* kNotMatrix =
    "Один из выбранных параметров не является матрицей. Выбранные параметры должны оба "
    "являться матрицами";

// The answers of the four tests: {true, false}.
struct Answer {
  const char* yes;
  const char* no;
};
// Indexed by the test number, so the order must match the switch in RunMatrixTest: entry 2, for
// example, is the pair for symmetry. A new test needs an entry here and a case there.
constexpr Answer kAnswers[] = {
    {"Матрицы равны", "Матрицы не равны"},
    {"Матрицы являются коммутирующими", "Матрицы не являются коммутирующими"},
    {"Матрица симметрична", "Матрица не симметрична"},
    {"Матрица ортогональна", "Матрица не ортогональна"},
};

// The tolerance of the comparisons: cell sizes (absolute values, complex
// moduli, formula numbers) against its absolute value, formula cells as
// trees (Matrix<T>::operator==).

// A and B commute when AB equals BA; matrices that are not square, or not
// of one size, do not.
template <class T>
bool Commute(const Matrix<T>& a, const Matrix<T>& b) {
  // Shapes are checked before multiplying. A 2 by 3 and a 3 by 2 matrix can be multiplied both
  // ways, but give 2 by 2 and 3 by 3 results, and a 2 by 2 with a 3 by 3 has no product at all.
  if (a.rows != a.cols || b.rows != a.rows || b.cols != a.cols) return false;
  return a * b == b * a;
}

template <class T>
bool IsSymmetric(const Matrix<T>& a) {
  if (a.rows != a.cols) return false;
  return a == a.Transpose();
}

// The transpose equals the inverse. The inverse's refusals (not square, a
// zero determinant) are the answer's errors; an integer matrix whose
// determinant is not +-1 has no integer inverse and so is not orthogonal.
template <class T>
bool IsOrthogonal(const Matrix<T>& a) {
  // Integers are settled by the determinant first: 2 answers false here without asking for an
  // inverse, while 0 is normally below the tolerance and goes on to Inverse, which raises the
  // error. With a tolerance of exactly 0 nothing is below it, so determinant 0 also answers false
  // here.
  if constexpr (std::is_same_v<T, int>) {
    const int det = a.Determinant();
    // Widened before the absolute value is taken, since the size of the most negative int does not
    // fit in an int.
    const bool singular = std::fabs(static_cast<long double>(det)) <
                          std::fabs(static_cast<long double>(ComparisonTolerance));
    if (!singular && det != 1 && det != -1) return false;
  }
  const Matrix<T> inverse = a.Inverse(ComparisonTolerance);
  return a.Transpose() == inverse;
}

// Tests that need a choice in list B as well; the others ignore whatever is selected there.
bool TwoMatrixTest(int test) { return test == 0 || test == 1; }

}  // namespace

TForm17::TForm17(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Сравнения матриц");
  BuildControls();
}

void TForm17::BuildControls() {
  auto* main = new QHBoxLayout(this);
  // The layout dictates the window's size, so the user cannot resize it and it follows the
  // font-based list sizes set below.
  main->setSizeConstraint(QLayout::SetFixedSize);
  ListBox1 = new forms::ListBox;
  forms::AddCaptioned(main, "Матрица A", ListBox1);
  ListBox2 = new forms::ListBox;
  forms::AddCaptioned(main, "Матрица B", ListBox2);
  for (forms::ListBox* list : {ListBox1, ListBox2}) {
    // Six wide letters plus 24 pixels across and nine text lines down, measured from the font so
    // that the lists grow with it.
    list->setFixedWidth(list->fontMetrics().horizontalAdvance("ММММММ") + 24);
    list->setFixedHeight(list->fontMetrics().height() * 9);
  }

  QVBoxLayout* buttons = forms::NewColumn(main);
  Button1 = new forms::Button("Проверка на равенство", buttons);
  Button2 = new forms::Button("Проверка на коммутируемость", buttons);
  Button3 = new forms::Button("Проверка на симметричность", buttons);
  Button5 = new forms::Button("Проверка на ортогональность", buttons);
  buttons->addStretch(1);
  Button4 = new forms::Button("Закрыть", buttons);
  Button4->setDefault(true);

  forms::OnClick(Button1, this, &TForm17::Button1Click);
  forms::OnClick(Button2, this, &TForm17::Button2Click);
  forms::OnClick(Button3, this, &TForm17::Button3Click);
  forms::OnClick(Button5, this, &TForm17::Button5Click);
  forms::OnClick(Button4, this, &TForm17::Button4Click);
  forms::OnDoubleClick(ListBox1, this, &TForm17::ListBox1DblClick);
  forms::OnDoubleClick(ListBox2, this, &TForm17::ListBox2DblClick);
  forms::OnShow(this, this, &TForm17::FormShow);
  forms::OnHide(this, this, &TForm17::FormHide);
}

// ==================================================================== the tests

template <class T>
void TForm17::RunMatrixTest(std::vector<MParam<T>>* list, int test) {
  const int a = ListBox1->ItemIndex();
  const int b = ListBox2->ItemIndex();
  const bool two = TwoMatrixTest(test);
  // Row B counts only for the two-matrix tests, so symmetry and orthogonality run with nothing
  // selected in B. The choice is checked before the list, so with both missing the user is told
  // about the choice.
  if (a < 0 || (two && b < 0)) throw AException(kNotChosen);
  if (list == nullptr) throw AException(kNoList);
  // Gives null both for a row past the end of the list and for a parameter that is not a matrix,
  // so both end in the same error. It does not check for negative rows; the test above has already
  // refused them. The pointer refers to the parameter's own matrix, not to a copy.
  auto matrixAt = [list](int k) -> const Matrix<T>* {
    if (k >= static_cast<int>(list->size())) return nullptr;
    const MParamether<T>& value = (*list)[static_cast<std::size_t>(k)].value;
    return value.IsMatrix() ? value.matrix : nullptr;
  };
  const Matrix<T>* A = matrixAt(a);
  const Matrix<T>* B = two ? matrixAt(b) : nullptr;
  if (A == nullptr || (two && B == nullptr)) throw AException(kNotMatrix);

  bool yes = false;
  switch (test) {
    case 0:
      yes = *A == *B;
      break;
    case 1:
      yes = Commute(*A, *B);
      break;
    case 2:
      yes = IsSymmetric(*A);
      break;
    case 3:
      yes = IsOrthogonal(*A);
      break;
    // Leaves before kAnswers is indexed with a number it has no entry for.
    default:
      return;
  }
  const Answer& answer = kAnswers[test];
  forms::Dialogs().Notice(yes ? answer.yes : answer.no);
}

// The template's body is in this source file, so the four element types are instantiated here for
// callers in other translation units.
template void TForm17::RunMatrixTest<double>(MDpvec*, int);
template void TForm17::RunMatrixTest<int>(MIpvec*, int);
template void TForm17::RunMatrixTest<std::complex<double>>(MCpvec*, int);
template void TForm17::RunMatrixTest<Formula>(MFpvec*, int);

void TForm17::RunTest(int test) {
  forms::RunCommand({kTestCaption, forms::ReadLineCaption}, [&] {
    switch (ElementType) {
      case 0:
        RunMatrixTest(RealParameterList, test);
        break;
      case 1:
        RunMatrixTest(IntegerParameterList, test);
        break;
      case 2:
        RunMatrixTest(ComplexParameterList, test);
        break;
      case 3:
        RunMatrixTest(FunctionalParameterList, test);
        break;
      default:
        break;
    }
  });
}

void TForm17::Button1Click(QObject*) { RunTest(0); }
void TForm17::Button2Click(QObject*) { RunTest(1); }
void TForm17::Button3Click(QObject*) { RunTest(2); }
void TForm17::Button5Click(QObject*) { RunTest(3); }

void TForm17::Button4Click(QObject*) { hide(); }

// ==================================================================== the matrix editor

void TForm17::OpenEditorFor(const forms::ListBox* list) {
  // Both page lists are set to this row before the click, because the click acts on the parameter
  // chosen there. It relies on the rows here matching the page's rows.
  const int line = list->ItemIndex();
  if (ParameterNames) ParameterNames->SetItemIndex(line);
  if (ParameterDescriptions) ParameterDescriptions->SetItemIndex(line);
  if (ChangeMatrixButton) ChangeMatrixButton->click();
}

void TForm17::ListBox1DblClick(QObject*) { OpenEditorFor(ListBox1); }
void TForm17::ListBox2DblClick(QObject*) { OpenEditorFor(ListBox2); }

// ==================================================================== show, hide

void TForm17::FormShow(QObject*) {
  // Must stay paired with the release in FormHide, which passes the same window as holder;
  // otherwise the selector would remain disabled after closing.
  forms::HoldDisabled(TypeSelector, this, true);
}

void TForm17::FormHide(QObject*) {
  forms::HoldDisabled(TypeSelector, this, false);
}

// ==================================================================== the matrices page's translations

void TForm17::TypeChosen(int elementType) { ElementType = elementType; }

void TForm17::NamesCleared() {
  ListBox1->Clear();
  ListBox2->Clear();
}

void TForm17::ListsFreed() { ForgetParameterLists(*this); }

void TForm17::ListBuilt(const TypedParameterLists& lists) { KeepParameterList(*this, lists); }

// Adds the letter to both lists in one step, so that a row number means the same parameter in
// either. Letters have to arrive in the order of the typed list's entries.
void TForm17::NameAdded(char32_t letter) {
  const std::string text = vx::CodePointToUtf8(letter);
  ListBox1->AddItem(text);
  ListBox2->AddItem(text);
}
