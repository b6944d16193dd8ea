/*
 * Differentiates every listed function by every listed variable, shows the resulting formula
 * matrix and, on request, its determinant. Both buttons run BuildJacobi under RunCommand and
 * differ in the mode and the error captions. The parsed input passes through the window's own
 * lists, which are emptied when the command ends. Node limits bound the single trees, the whole
 * matrix and the determinant's expansion. The determinant is written before the viewer is touched,
 * so a later failure can leave a new determinant beside an old matrix.
 */
#include "matrixtools/Jacobi.h"

#include <climits>
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "engine/Derivative.h"
#include "engine/Parser.h"
#include "engine/SizeGuard.h"
#include "engine/Text.h"
#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Layouts.h"
#include "matrixtools/ChMatrWithFun.h"
#include "platform/AException.h"
#include "platform/Utf8.h"
#include "settings/Properties.h"
#include "values/Matrix.h"

TForm29* Form29 = nullptr;

namespace {

constexpr const char* kMatrixCaption = "Ошибка при вычислении матрицы Якоби";
constexpr const char* kJacobianCaption = "Ошибка при  якобиана";
constexpr const char* kJacobianStandardCaption = "Ошибка при вычислении якобиана";

// The argument is const and survives a failure, which the fallbacks in BuildJacobi rely on when
// they use the unsimplified formula.
Formula Simplified(const Formula& formula) { return std::move(*SimplifyBySettings(formula)); }

// The nodes of a formula matrix being built, against the limit of formula
// matrices: every derivative of n functions may be as large as one
// derivative may be, and n^2 of them would not fit in memory.
NodeBudget MatrixNodes() { return {MaxFormulaMatrixNodes, FormulaMatrixTooLargeMessage}; }

// Empties the window's lists when a command ends, however it ends.
class ListsReset {
 public:
  explicit ListsReset(TForm29& w) : w_(w) {}
  ~ListsReset() {
    w_.Variables.clear();
    w_.Equations.clear();
    w_.VariableCount = 0;
    w_.EquationCount = 0;
  }
  ListsReset(const ListsReset&) = delete;
  ListsReset& operator=(const ListsReset&) = delete;

 private:
  TForm29& w_;
};

}  // namespace

TForm29::TForm29(QWidget* Owner) : forms::Form(Owner, Qt::Window | Qt::MSWindowsFixedSizeDialogHint) {
  SetCaption("Якобиан");
  auto* column = new QVBoxLayout(this);

  auto* lists = forms::NewRow(column);
  Memo2 = new forms::Memo();
  forms::AddCaptioned(forms::NewColumn(lists), "Переменные", Memo2);
  Memo1 = new forms::Memo();
  forms::AddCaptioned(forms::NewColumn(lists), "Функции преобразования", Memo1);
  lists->setStretch(1, 1);
  column->setStretchFactor(lists, 1);
  for (forms::Memo* memo : {Memo2, Memo1}) {
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Otherwise Tab would type a tab character into the text, and the tab order set below would
    // stop at the memos.
    memo->setTabChangesFocus(true);
  }
  // Room for a few letters beside the functions.
  Memo2->setFixedWidth(Memo2->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWW")) + 24);
  Memo1->setMinimumWidth(Memo1->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 36);

  auto* result = forms::NewRow(column);
  new forms::Label("Якобиан", result);
  Edit1 = new forms::Edit("", result);
  // A determinant's text may be far longer than an edit holds by default.
  Edit1->setMaxLength(INT_MAX);

  auto* commands = forms::NewRow(column);
  commands->addStretch(1);
  Button1 = new forms::Button("Матрица Якоби", commands);
  Button2 = new forms::Button("Якобиан", commands);
  Button2->setDefault(true);

  setTabOrder(Memo2, Memo1);
  setTabOrder(Memo1, Edit1);
  setTabOrder(Edit1, Button1);
  setTabOrder(Button1, Button2);

  forms::SetLeastSize(this, QSize(LeastWidth, LeastHeight));
  // expandedTo takes the larger value in each dimension: a least size of 366 x 264 and a hint of
  // 400 x 200 give 400 x 264.
  setFixedSize(minimumSize().expandedTo(sizeHint()));

  forms::OnClick(Button1, this, &TForm29::Button1Click);
  forms::OnClick(Button2, this, &TForm29::Button2Click);
}

void TForm29::BuildJacobi(int mode) {
  // Stands before the parsing because the loops append. If the third variable were rejected with
  // no reset, the first two would still be there for the next command.
  const ListsReset reset(*this);

  for (const std::string& line : Memo2->Lines()) {
    // Empty lines are not counted, so a line break after the last variable does no harm.
    if (line.empty()) continue;
    if (vx::Utf8Length(line) != 1) throw AException("Переменная должна состоять из одного символа");
    Variables.push_back(vx::FirstCodePoint(line));
    ++VariableCount;
  }
  for (const std::string& line : Memo1->Lines()) {
    if (line.empty()) continue;
    std::string text = line;
    Formula f;
    ParseFormula(f, text);
    Equations.push_back(std::move(f));
    ++EquationCount;
  }
  // Checked before the matrix is built, since n then serves as the bound of both lists.
  if (VariableCount != EquationCount)
    throw AException("Количество переменных не совпадает с количеством уравнений");
  const int n = VariableCount;

  // Without the settings window both flags are false and nothing is simplified.
  const bool simplifyDerivatives = Form2 && Form2->SimplifyDerivative;
  const bool simplifyShown = Form2 && Form2->SimplifyMatrixElements;
  try {
    // Each derivative and each pass of the simplifier is bounded, and so
    // is the matrix as a whole.
    TreeSizeLimit limit(MaxFormulaMatrixNodes);
    Matrix<Formula> JacobiMatrix(n, n);
    NodeBudget nodes = MatrixNodes();
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        // The row chooses the function, the column the variable. For x*y and x+y by x, y the rows
        // are (y, x) and (1, 1), and the determinant is equal to y-x.
        std::unique_ptr<Formula> d(Derivative(Equations[static_cast<std::size_t>(i)],
                                              Variables[static_cast<std::size_t>(j)]));
        Formula& cell = JacobiMatrix[i][j];
        if (simplifyDerivatives) {
          try {
            cell = Simplified(*d);
          } catch (...) {
            // Whatever stops the simplification, the derivative stands.
            cell = std::move(*d);
          }
        } else {
          cell = std::move(*d);
        }
        // Charged after the choice above, so the budget counts the tree that stays in the cell,
        // simplified or not.
        nodes.Charge(TreeNodeCount(cell.root));
      }

    if (mode == 1) {
      Formula det;
      {
        // The expansion's tree grows with n!: bounded as formula matrices are.
        TreeBuild build(MaxFormulaMatrixNodes, FormulaMatrixTooLargeMessage);
        // The inner block ends the TreeBuild before the simplifier runs; det is declared outside
        // it to outlive it.
        det = JacobiMatrix.Determinant();
      }
      if (simplifyShown) {
        try {
          Edit1->SetText(FormulaToAnsiString(Simplified(det)));
        } catch (const AException&) {
          // The plain determinant is still shown when simplifying fails. The rethrow then ends the
          // command before the viewer changes.
          Edit1->SetText(FormulaToAnsiString(det));
          throw;
        } catch (const std::exception&) {
          Edit1->SetText(FormulaToAnsiString(det));
          throw;
        } catch (...) {
          Edit1->SetText(FormulaToAnsiString(det));
          // The outer handler for AException passes this on, so its text is not replaced by the
          // general one.
          throw AException("Ошибка при упрощении определителя");
        }
      } else {
        Edit1->SetText(FormulaToAnsiString(det));
      }
    }

    // With no viewer the command ends quietly here, the determinant already written in mode 1.
    // Past this point FormN is not null.
    if (!FormN) return;
    if (simplifyShown) {
      // Every text shown is made before the viewer changes.
      Matrix<Formula> shown(n, n);
      NodeBudget shownNodes = MatrixNodes();
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          // Unlike a derivative above, a cell that fails here has no fallback: the exception ends
          // the command and the viewer keeps its former matrix.
          shown[i][j] = Simplified(JacobiMatrix[i][j]);
          shownNodes.Charge(TreeNodeCount(shown[i][j].root));
        }
      FormN->ShowMatrix(shown, "Функциональные");
    } else {
      FormN->ShowMatrix(JacobiMatrix, "Функциональные");
    }
  } catch (const AException&) {
    throw;
  } catch (const std::exception&) {
    throw;
  } catch (...) {
    // Reached by a thrown value of neither kind above, such as a bare int, which carries no
    // message to show.
    throw AException("Ошибка в вычислениях");
  }
  FormN->Open();
}

void TForm29::Button1Click(QObject*) {
  forms::RunCommand({kMatrixCaption, kMatrixCaption}, [this] { BuildJacobi(0); });
}

void TForm29::Button2Click(QObject*) {
  forms::RunCommand({kJacobianCaption, kJacobianStandardCaption}, [this] { BuildJacobi(1); });
}
