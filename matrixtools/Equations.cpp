/*
 * Edits square linear systems for four element types and solves them by Cramer's rule.
 * WithCoefficients passes the matrix pointer selected by ElementType to a generic lambda, so
 * resizing, loading and solving are each written once. Coefficients exist twice, as text in the
 * first grid and as values in the matrix: Button3Click reads the grid into the matrix, and Solve
 * uses the matrix, whereas the right-hand side is read from the second grid at each solve. The
 * window owns the matrices and frees them when it is hidden or destroyed.
 */
#include "matrixtools/Equations.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "engine/Globals.h"
#include "engine/Text.h"
#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Layouts.h"
#include "matrixtools/CopyChange.h"
#include "matrixtools/MatrixCells.h"
#include "matrixtools/MatrixGrid.h"
#include "matrixtools/UserMatrixDialogs.h"
#include "matrixtools/UserMatrixFile.h"
#include "platform/AException.h"
#include "platform/CConv.h"
#include "platform/CheckedComplex.h"
#include "platform/FloatControl.h"
#include "platform/IntOps.h"
#include "settings/Properties.h"

TForm18* Form18 = nullptr;

namespace {

constexpr const char* kShowCaption = "Ошибка при открытии окна";
constexpr const char* kHideCaption = "Ошибка при закрытии окна";
constexpr const char* kResizeCaption = "Ошибка при изменении размеров матрицы";
constexpr const char* kRecordCaption = "Ошибка при записи матрицы";
constexpr const char* kSolveCaption = "Ошибка при вычислении";
constexpr const char* kSolveOther = "Ошибка при вычислениях";
constexpr const char* kLoadCaption = "Ошибка при загрузке матрицы";

constexpr const char* kNegativeCount = "Число строк или столбцов не может быть отрицательным";
constexpr const char* kNoSolution = "Система не имеет решений или имеет их бесконечное число";
constexpr const char* kFormulaFailure = "Ошибка в вычислениях";
constexpr const char* kNotSquareFile =
    "Число строк не совпадает с числом столбцов. Матрица не будет загружена";

// The grids' first column width and row height.
constexpr int kColumnWidth = 36;
constexpr int kRowHeight = 20;
// The gap between the grids, and the shares of the grids in the width
// between the window's margins (less the gaps): 313 : 73 : 73.
constexpr int kGridGap = 7;
constexpr int kCoefficientShare = 313;
constexpr int kColumnShare = 73;
constexpr int kShareBase = kCoefficientShare + 2 * kColumnShare;

// Runs `action` with the coefficient matrix pointer of the window's
// element type; an element type outside 0 to 3 does nothing.
template <class Action>
void WithCoefficients(TForm18& w, Action&& action) {
  // The action is compiled for all four matrix types, whichever case runs, so its body must be
  // valid for each. It receives the window's own pointer: a lambda taking auto*& can replace the
  // matrix, one taking auto* can only work on it.
  switch (w.ElementType) {
    case 0:
      action(w.RealMatrix);
      break;
    case 1:
      action(w.IntegerMatrix);
      break;
    case 2:
      action(w.ComplexMatrix);
      break;
    case 3:
      action(w.FunctionalMatrix);
      break;
    default:
      break;
  }
}

// The type of one cell, found from the row pointers in table. The expression is never evaluated,
// so an empty matrix does no harm.
template <class M>
using CellOf = std::remove_reference_t<decltype(*std::declval<M&>().table[0])>;

// A determinant too small to divide by: its size (the modulus of a complex
// value, the number of a formula that is a number, 1 for any other
// formula) below the comparison tolerance's absolute value, or exactly
// zero whatever the tolerance.
template <class T>
bool NoUniqueSolution(const T& determinant) {
  const long double size = std::fabs(ToDouble(determinant));
  // The separate zero test matters when the tolerance is 0: 0 < 0 is false, and a zero determinant
  // would otherwise pass as a divisor.
  return size == 0 || size < std::fabs(static_cast<long double>(ComparisonTolerance));
}
// The same for a real or complex determinant with its exponent held apart,
// whose size is taken whole.
template <class E>
bool NoUniqueSolution(const ScaledValue<E>& determinant) {
  const long double size = determinant.Size();
  return size == 0 || size < std::fabs(static_cast<long double>(ComparisonTolerance));
}

// x = dj / d by the element type: real and complex determinants with
// their exponents apart, the truncating integer quotient, the formula
// dj / d.
double CramerQuotient(const ScaledValue<double>& dj, const ScaledValue<double>& d) { return Quotient(dj, d); }
std::complex<double> CramerQuotient(const ScaledValue<std::complex<double>>& dj,
                                    const ScaledValue<std::complex<double>>& d) {
  return Quotient(dj, d);
}
// Integer solutions are truncated: 2x = 3 gives 3 / 2 = 1. The divisor is not 0 here, because
// SolveByCramer refuses such a determinant before any division.
int CramerQuotient(int dj, int d) { return vx::CheckedDiv(dj, d); }
Formula CramerQuotient(const Formula& dj, const Formula& d) { return dj / d; }

// The text of a value of the solution: a formula simplified when the
// settings say so.
template <class T>
std::string SolutionText(const T& x, const CellFormat& format) {
  return CellText(x, format);
}
// For formulas this overload is preferred to the template above, so the number format plays no
// part. Without the settings window the formula is written unsimplified.
std::string SolutionText(const Formula& quotient, const CellFormat&) {
  if (Form2 && Form2->SimplifyMatrixElements) {
    return FormulaToAnsiString(*SimplifyBySettings(quotient));
  }
  return FormulaToAnsiString(quotient);
}

}  // namespace

// Finds each unknown as the determinant of A with column j replaced by b, divided by the
// determinant of A. For rows (2, 1) and (1, 3) with b = (3, 5), D is 5, the replaced determinants
// are 4 and 7, and x is 0.8 and 1.4 for real numbers. A has to be square and b must hold at least
// A.rows values. The values go to the results grid as text and are also returned, except for
// formulas, where the returned vector is empty.
template <class T>
std::vector<T> SolveByCramer(const Matrix<T>& A, std::vector<T>& b, forms::StringGrid& results) {
  constexpr bool kNumeric = std::is_same_v<T, double> || std::is_same_v<T, std::complex<double>>;
  // Hidden first, so that a refused system does not leave an earlier solution on view.
  results.hide();
  // Real and complex determinants keep their exponents apart, so that a
  // quotient is finite whenever its value is, however large or small the
  // two determinants.
  using Determinant = std::conditional_t<kNumeric, ScaledValue<T>, T>;
  // The lambda is called on the spot, which lets D be const while the branch for the other kind of
  // element is left out of compilation.
  const Determinant D = [&] {
    if constexpr (kNumeric)
      return DeterminantParts(A);
    else
      return A.Determinant();
  }();
  // The empty system has its own test, so that the refusal does not depend on what determinant an
  // empty matrix has. Nothing in the grid has been resized yet.
  if (A.rows == 0 || NoUniqueSolution(D)) throw AException(kNoSolution);
  const int n = A.rows;
  results.SetColCount(1);
  results.SetRowCount(n);
  // Shown before the values are computed. If a later determinant fails, some rows are already
  // filled, and Button1Click hides the grid again.
  results.show();
  const CellFormat format = CurrentCellFormat();
  std::vector<T> x;
  x.reserve(static_cast<std::size_t>(n));
  if constexpr (kNumeric) {
    // Whole numbers whose determinant had to be computed exactly: the
    // solution too, each value rounded once.
    if (std::optional<std::vector<T>> exact = ExactSolution(A, b)) {
      for (int j = 0; j < n; ++j) results.SetCell(0, j, CellText((*exact)[static_cast<std::size_t>(j)], format));
      // Returns before the Cramer loop, which is then not needed. The move is written out because
      // the vector inside an optional is not moved implicitly on return.
      return std::move(*exact);
    }
  }
  // Column j of a copy takes b in turn; A itself never changes.
  Matrix<T> work(A);
  for (int j = 0; j < n; ++j) {
    for (int r = 0; r < n; ++r) work.table[r][j] = b[static_cast<std::size_t>(r)];
    const Determinant Dj = [&] {
      if constexpr (kNumeric)
        return DeterminantParts(work);
      else
        return work.Determinant();
    }();
    // Restoring the column is essential: without it, column 0 would still hold b when column 1
    // takes it, and two equal columns make the determinant 0. It also means only one column is
    // copied back per unknown, not the whole matrix.
    for (int r = 0; r < n; ++r) work.table[r][j] = A.table[r][j];
    T quotient = CramerQuotient(Dj, D);
    results.SetCell(0, j, SolutionText(quotient, format));
    // A formula quotient holds two determinants' trees: none is kept.
    if constexpr (!std::is_same_v<T, Formula>) x.push_back(std::move(quotient));
  }
  // For formulas the vector is still empty here; their solution exists only as text in the grid.
  return x;
}

// Instantiated here for the four element types because the body is not visible to other source
// files.
template std::vector<double> SolveByCramer(const Matrix<double>&, std::vector<double>&, forms::StringGrid&);
template std::vector<int> SolveByCramer(const Matrix<int>&, std::vector<int>&, forms::StringGrid&);
template std::vector<std::complex<double>> SolveByCramer(const Matrix<std::complex<double>>&,
                                                         std::vector<std::complex<double>>&, forms::StringGrid&);
template std::vector<Formula> SolveByCramer(const Matrix<Formula>&, std::vector<Formula>&, forms::StringGrid&);

TForm18::TForm18(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Системы линейных уравнений");
  auto* main = new QVBoxLayout(this);

  auto* size = forms::NewRow(main);
  Label1 = new forms::Label("Число переменных и уравнений", size);
  Edit1 = forms::NumberEdit("0", 6, size);
  Label1->setBuddy(Edit1);
  Button6 = new forms::Button("Применить", size);
  size->addStretch(1);

  gridArea_ = new QWidget;
  main->addWidget(gridArea_, 1);
  Label3 = new forms::Label("Коэффициенты", gridArea_);
  Label2 = new forms::Label("Значения", gridArea_);
  Label4 = new forms::Label("Результат", gridArea_);
  StringGrid1 = new forms::StringGrid(gridArea_);
  PopupMenu1 = NewRowColumnMenu(this, N1, N2, N3, N4);
  SetUpMatrixGrid(StringGrid1, PopupMenu1, [] {});
  StringGrid2 = new forms::StringGrid(gridArea_);
  StringGrid2->SetEditing(true);
  StringGrid3 = new forms::StringGrid(gridArea_);
  // The grids start hidden and contain cells only, without header rows or columns.
  // ShowCoefficients and the resizing code show the first two, and SolveByCramer shows the
  // results.
  for (forms::StringGrid* grid : {StringGrid1, StringGrid2, StringGrid3}) {
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    grid->SetRowCount(1);
    grid->SetColCount(1);
    grid->SetDefaultColWidth(kColumnWidth);
    grid->SetDefaultRowHeight(kRowHeight);
    grid->hide();
  }
  // The captions and grids inside gridArea_ are not in a layout, so its resize events are watched
  // and FormResize places them by hand.
  gridArea_->installEventFilter(this);

  auto* tools = forms::NewRow(main);
  tools->setSpacing(2);
  SpeedButton2 = new forms::SpeedButton(forms::Glyph::Copy, tools, "Копировать таблицу в буфер");
  SpeedButton1 = new forms::SpeedButton(forms::Glyph::Paste, tools, "Вставить таблицу из буфера");
  tools->addSpacing(12);
  Label5 = new forms::Label("Тип коэффициентов:", tools);
  Label6 = new forms::Label("", tools);
  tools->addStretch(1);

  auto* commands = forms::NewRow(main);
  Button3 = new forms::Button("Записать", commands);
  Button2 = new forms::Button("Загрузить из файла", commands);
  commands->addStretch(1);
  Button1 = new forms::Button("Вычислить", commands);
  Button1->setDefault(true);

  SetUpUserMatrixDialog(OpenDialog1);

  // Each call puts the second control directly after the first, so the chain has to be written in
  // the order in which Tab should move.
  setTabOrder(Edit1, Button6);
  setTabOrder(Button6, StringGrid1);
  setTabOrder(StringGrid1, StringGrid2);
  setTabOrder(StringGrid2, StringGrid3);
  setTabOrder(StringGrid3, SpeedButton2);
  setTabOrder(SpeedButton2, SpeedButton1);
  setTabOrder(SpeedButton1, Button3);
  setTabOrder(Button3, Button2);
  setTabOrder(Button2, Button1);

  // Wide enough for the grids' captions side by side (a larger font): the
  // values' caption reaches to the results' grid, the results' caption to
  // the margin.
  const int margins = main->contentsMargins().left() + main->contentsMargins().right();
  // Reverses the width split in FormResize: the values' column and the gap after it must hold the
  // caption plus 4 pixels. A caption of 60 needs a column of 57, so 57 * 459 / 73 = 358, plus two
  // gaps makes 372.
  const int forValues =
      (Label2->sizeHint().width() + 4 - kGridGap) * kShareBase / kColumnShare + 2 * kGridGap;
  const int forResults = Label4->sizeHint().width() * kShareBase / kColumnShare + 2 * kGridGap;
  // The extra pixel makes up for rounding down. In the example above, 358 would give a column of
  // 358 * 73 / 459 = 56, while 359 gives the needed 57.
  forms::SetLeastSize(
      this, QSize(std::max({LeastWidth, forValues + margins + 1, forResults + margins + 1}),
                  LeastHeight));
  resize(minimumSize());

  forms::OnShow(this, this, &TForm18::FormShow);
  forms::OnHide(this, this, &TForm18::FormHide);
  forms::OnClick(Button6, this, &TForm18::Button6Click);
  forms::OnClick(N1, this, &TForm18::N1Click);
  forms::OnClick(N2, this, &TForm18::N2Click);
  forms::OnClick(N3, this, &TForm18::N3Click);
  forms::OnClick(N4, this, &TForm18::N4Click);
  forms::OnClick(Button3, this, &TForm18::Button3Click);
  forms::OnClick(Button1, this, &TForm18::Button1Click);
  forms::OnClick(Button2, this, &TForm18::Button2Click);
  forms::OnClick(SpeedButton2, this, &TForm18::SpeedButton2Click);
  forms::OnClick(SpeedButton1, this, &TForm18::SpeedButton1Click);
}

// Covers a window destroyed without being hidden first. As hiding frees the matrices too,
// FreeCoefficients must leave the pointers null.
TForm18::~TForm18() { FreeCoefficients(); }

bool TForm18::eventFilter(QObject* watched, QEvent* event) {
  // The area already has its new size when the event arrives, so FormResize can read it directly.
  // The event is still passed on to the base class.
  if (watched == gridArea_ && event->type() == QEvent::Resize) FormResize(this);
  return forms::Form::eventFilter(watched, event);
}

void TForm18::FreeCoefficients() { FreeTypedMatrices(*this); }

// ==================================================================== show, hide, layout

void TForm18::FormShow(QObject*) {
  forms::RunCommand({kShowCaption, kShowCaption}, [this] {
    forms::HoldDisabled(TypeSelector, this, true);
    // The cell width is taken from the settings at each showing, so a change made while the window
    // was hidden takes effect here.
    if (Form2)
      for (forms::StringGrid* grid : {StringGrid1, StringGrid2, StringGrid3})
        grid->SetDefaultColWidth(Form2->CellWidth);
    ShowCoefficients();
  });
}

void TForm18::FormHide(QObject*) {
  forms::RunCommand({kHideCaption, kHideCaption}, [this] {
    forms::HoldDisabled(TypeSelector, this, false);
    // The table choice copies from and pastes into this window's grids, so it is closed along with
    // it.
    if (Form30) Form30->hide();
    FreeCoefficients();
    StringGrid1->SetColCount(0);
    StringGrid1->SetRowCount(0);
  });
}

void TForm18::FormResize(QObject*) {
  // The grids fill the width between the window's margins.
  const int W = std::max(gridArea_->width() - 2 * kGridGap, 0);
  const int height = gridArea_->height();
  const int captionHeight = Label3->sizeHint().height();
  const int top = captionHeight + 2;
  const int gridHeight = std::max(height - top, 0);
  const int left1 = 0;
  // Integer division rounds down: a W of 459 splits into exactly 313, 73 and 73, and 460 gives the
  // same widths with one pixel left over at the right.
  const int width1 = W * kCoefficientShare / kShareBase;
  const int width2 = W * kColumnShare / kShareBase;
  const int left2 = left1 + width1 + kGridGap;
  const int left3 = left2 + width2 + kGridGap;
  StringGrid1->setGeometry(left1, top, width1, gridHeight);
  StringGrid2->setGeometry(left2, top, width2, gridHeight);
  StringGrid3->setGeometry(left3, top, width2, gridHeight);
  // A caption may be wider than its grid; it then reaches towards the next.
  Label3->setGeometry(left1, 0, std::min(Label3->sizeHint().width(), left2 - left1), captionHeight);
  Label2->setGeometry(left2, 0, std::min(Label2->sizeHint().width(), left3 - left2), captionHeight);
  Label4->setGeometry(left3, 0, std::max(gridArea_->width() - left3, 0), captionHeight);
}

// ==================================================================== the coefficients

void TForm18::ShowCoefficients() {
  // A null matrix means nothing has been created or loaded for this type yet, and both input grids
  // stay hidden. Otherwise the values' grid takes one row per equation.
  WithCoefficients(*this, [this](auto* m) {
    if (m == nullptr) {
      StringGrid1->hide();
      StringGrid2->hide();
      return;
    }
    FillGrid(*StringGrid1, *m);
    StringGrid2->SetColCount(1);
    StringGrid2->SetRowCount(m->rows);
    const bool shown = m->rows > 0 && m->cols > 0;
    StringGrid1->setVisible(shown);
    StringGrid2->setVisible(shown);
  });
}

void TForm18::ResizeCoefficients(int n) {
  WithCoefficients(*this, [&](auto* m) {
    if (m == nullptr) return;
    const int a = m->rows;
    if (n == a) return;
    // The new shape is checked before AddRows, so a refused size leaves the matrix as it was. The
    // column count is summed in 64 bits so that it cannot overflow before the check sees it.
    if (n > a) {
      // The shape it ends with, before the first step.
      CheckMatrixSize(n, std::int64_t{m->cols} + (n - a));
      m->AddRows(n - a);
      m->AddCols(n - a);
    } else {
      m->RemoveRows(a - n);
      // The popup menu can delete columns alone, leaving fewer columns than rows. Cutting a 4 by 2
      // matrix to n = 1 would ask for 3 columns to go; the minimum limits this to the 2 that
      // exist.
      m->RemoveCols(std::min(a - n, m->cols));
    }
    if (n == 0) {
      StringGrid1->hide();
      StringGrid2->hide();
      return;
    }
    // The cells inside the grids' old counts keep their texts; the others
    // show "0".
    StringGrid1->SetRowCount(n, "0");
    StringGrid1->SetColCount(n, "0");
    StringGrid2->SetColCount(1, "0");
    StringGrid2->SetRowCount(n, "0");
    StringGrid1->show();
    StringGrid2->show();
  });
}

void TForm18::ApplySize() {
  const int n = vx::Atol32(Edit1->Text());
  // Refused before the matrix or the grids are touched.
  if (n < 0) throw AException(kNegativeCount);
  // Takes the pointer by reference because a first size has to store a new matrix in the window.
  // An existing matrix is resized instead, which keeps the values that still fit.
  WithCoefficients(*this, [&](auto*& m) {
    using M = std::remove_pointer_t<std::remove_reference_t<decltype(m)>>;
    if (m != nullptr) {
      ResizeCoefficients(n);
      return;
    }
    CheckMatrixSize(n, n);
    // Held by the smart pointer until it has its full size: if adding rows or columns fails, it is
    // freed and the window's pointer stays null.
    auto made = std::make_unique<M>();
    made->AddRows(n);
    made->AddCols(n);
    m = made.release();
    ShowCoefficients();
  });
}

// Failures end in the error box and do not reach the caller. TForm30::ExchangeTable calls this
// directly and depends on that to continue with its paste.
void TForm18::Button6Click(QObject*) {
  forms::RunCommand({kResizeCaption, kResizeCaption}, [this] { ApplySize(); });
}

void TForm18::ChangeSystemShape(int code) {
  // The current cell is read before the edit, which may change the grid and with it the current
  // cell.
  const int row = StringGrid1->Row(), col = StringGrid1->Col();
  WithCoefficients(*this, [&](auto*& m) {
    using M = std::remove_pointer_t<std::remove_reference_t<decltype(m)>>;
    // An empty matrix is made first, so that a row or column can be added when no system exists
    // yet. It remains even if the next test finds that the edit does not apply.
    if (m == nullptr) m = new M();
    if (!CellEditApplies(*m, code, row, col)) return;
    EditAtCell(*m, code, row, col, *StringGrid1);
    // The grid takes the matrix's counts; cells it lacked show "0".
    if (m->rows > 0 && m->cols > 0) {
      StringGrid1->SetRowCount(m->rows, "0");
      StringGrid1->SetColCount(m->cols, "0");
    }
    // Only the text of the size field follows the row count; the size is not applied again.
    Edit1->SetText(std::to_string(m->rows));
  });
}

void TForm18::N1Click(QObject*) {
  forms::RunCommand({kResizeCaption, kResizeCaption}, [this] { ChangeSystemShape(AddRowAfter); });
}
void TForm18::N2Click(QObject*) {
  forms::RunCommand({kResizeCaption, kResizeCaption}, [this] { ChangeSystemShape(DeleteRowAt); });
}
void TForm18::N3Click(QObject*) {
  forms::RunCommand({kResizeCaption, kResizeCaption}, [this] { ChangeSystemShape(AddColumnAfter); });
}
void TForm18::N4Click(QObject*) {
  forms::RunCommand({kResizeCaption, kResizeCaption}, [this] { ChangeSystemShape(DeleteColumnAt); });
}

// Until this runs, coefficients typed into the grid are only text, and Solve goes on using the
// values the matrix had before.
void TForm18::Button3Click(QObject*) {
  forms::RunCommand({kRecordCaption, kRecordCaption}, [this] {
    WithCoefficients(*this, [this](auto* m) {
      if (m) ReadGrid(*StringGrid1, *m);
    });
  });
}

// ==================================================================== the solution

void TForm18::Solve() {
  WithCoefficients(*this, [this](auto* m) {
    // With no matrix or no rows this returns quietly, so the user sees no error and the results
    // grid is left alone.
    if (m == nullptr || m->rows == 0) return;
    using T = CellOf<std::remove_pointer_t<decltype(m)>>;
    auto run = [&] {
      // The right-hand side is read afresh at each solve and needs no recording. A cell that
      // cannot be read stops the solve before any determinant is computed.
      std::vector<T> b(static_cast<std::size_t>(m->rows));
      for (int r = 0; r < m->rows; ++r) ReadCell(StringGrid2->Cell(0, r), b[static_cast<std::size_t>(r)]);
      SolveByCramer(*m, b, *StringGrid3);
    };
    // Only formulas get this translation: AException and standard exceptions pass through
    // unchanged with their own messages, and anything else thrown becomes an AException with a
    // general text. The specific handlers must come before the catch-all, or it would replace
    // their messages.
    if constexpr (std::is_same_v<T, Formula>) {
      try {
        run();
      } catch (const AException&) {
        throw;
      } catch (const std::exception&) {
        throw;
      } catch (...) {
        throw AException(kFormulaFailure);
      }
    } else {
      run();
    }
  });
}

void TForm18::Button1Click(QObject*) {
  // Set when something other than an AException or a standard exception escapes Solve. The lambda
  // then ends normally and RunCommand sees a success, so the flag is what tells this failure
  // apart.
  bool other = false;
  const bool solved = forms::RunCommand({kSolveCaption, forms::ReadLineCaption}, [&] {
    try {
      Solve();
    } catch (const AException&) {
      throw;
    } catch (const std::exception&) {
      throw;
    } catch (...) {
      other = true;
    }
  });
  if (solved && !other) return;
  // Removes a partly filled solution after any failure. RunCommand has dealt with the exceptions
  // it saw, so a box is opened here only for the other kind.
  StringGrid3->hide();
  if (other) forms::Dialogs().Error(kSolveOther, kSolveOther);
}

// ==================================================================== file and clipboard

void TForm18::LoadCoefficientsFile() {
  if (!RunUserMatrixDialog(OpenDialog1)) return;
  // Read, checked and parsed whole before anything changes.
  UserMatrixText file = ReadUserMatrixText(OpenDialog1.FileName);
  // Checked before parsing, so a 3 by 4 file is refused with the current system untouched.
  if (file.Rows != file.Cols) throw AException(kNotSquareFile);
  WithCoefficients(*this, [&](auto*& m) {
    using M = std::remove_pointer_t<std::remove_reference_t<decltype(m)>>;
    auto fresh = std::make_unique<M>(ParseUserMatrix<CellOf<M>>(file));
    // The count is taken before the file's text is moved into the grid on the next line.
    const int n = file.Rows;
    PutUserMatrixText(*StringGrid1, std::move(file));
    StringGrid2->SetColCount(1);
    StringGrid2->SetRowCount(n);
    StringGrid1->setVisible(n > 0);
    StringGrid2->setVisible(n > 0);
    // The old matrix goes only after the new one has been parsed and the grids filled, so a
    // failure in those steps keeps it. Nothing between the delete and the assignment can throw, so
    // the window's pointer is not left pointing at freed memory.
    delete m;
    m = fresh.release();
    Edit1->SetText(std::to_string(n));
  });
}

void TForm18::Button2Click(QObject*) {
  forms::RunCommand({kLoadCaption, kLoadCaption}, [this] { LoadCoefficientsFile(); });
}

namespace {

// The table choice opened to copy a table, or to paste into one.
void OpenTableChoice(bool copy) {
  if (!Form30) return;
  // One window serves both directions. The mode is read when "OK" is pressed, so using the other
  // button while the window is open changes what the next "OK" does.
  Form30->CopyMode = copy;
  Form30->RadioGroup1->setTitle(copy ? "Копировать" : "Вставить");
  Form30->Open();
}

}  // namespace

void TForm18::SpeedButton2Click(QObject*) { OpenTableChoice(true); }

void TForm18::SpeedButton1Click(QObject*) { OpenTableChoice(false); }
