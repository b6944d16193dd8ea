// The main window's page "Матрицы": one expression over one-letter
// parameters whose values are matrices or scalars of one element type,
// translated into a formula and the typed parameter list of that type; the
// parameters' values given through the matrix editor and the scalar dialog;
// the expression evaluated over that type, a scalar shown on the page, a
// matrix in the result viewer.
#include <algorithm>
#include <memory>
#include <string>

#include <QGridLayout>
#include <QVBoxLayout>

#include "engine/Parser.h"
#include "engine/Text.h"
#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Layouts.h"
#include "mainwindow/MainForm.h"
#include "matrixtools/ChMatr.h"
#include "matrixtools/ChMatrWithFun.h"
#include "matrixtools/Compare.h"
#include "matrixtools/Equations.h"
#include "matrixtools/MatrixCells.h"
#include "matrixtools/MatrixPageListener.h"
#include "matrixtools/Sequence.h"
#include "platform/AException.h"
#include "platform/Utf8.h"
#include "settings/ChConst.h"
#include "settings/Properties.h"
#include "settings/SettingsValues.h"
#include "values/MParamether.h"
#include "values/TypedEvaluator.h"

namespace {

constexpr const char* kTranslateCaption = "Ошибка при трансляции";
constexpr const char* kMatrixCaption = "Ошибка при изменении параметра-матрицы";
constexpr const char* kScalarCaption = "Ошибка при изменении параметра-константы";
constexpr const char* kEvaluateCaption = "Ошибка при вычислении матричной функции";

// The messages of an evaluation without the list of the chosen type.
constexpr const char* kNoListForType[] = {
    "Формула не определена для вещественных чисел. Перетранслируйте выражение",
    "Формула не определена для целых чисел. Перетранслируйте выражение",
    "Формула не определена для комплексных чисел. Перетранслируйте выражение",
    "Формула не определена для функций. Перетранслируйте выражение",
};

// The missing-list messages by element type.
constexpr const char* kMissingList[] = {
    "Параметр отсутствует в вещественном списке. Перетранслируйте выражение",
    "Параметр отсутствует в целочисленном списке. Перетранслируйте выражение",
    "Параметр отсутствует в списке комплексных параметров. Перетранслируйте выражение",
    "Параметр отсутствует в списке функциональных параметров. Перетранслируйте выражение",
};

// The size of the element-type marks.
constexpr int kMarkSize = 32;

std::string Letter(char32_t letter) { return vx::CodePointToUtf8(letter); }

// Frees the four typed lists with their values.
void FreeTypedLists() {
  delete RealParameters;
  RealParameters = nullptr;
  delete IntegerParameters;
  IntegerParameters = nullptr;
  delete ComplexParameters;
  ComplexParameters = nullptr;
  delete FunctionalParameters;
  FunctionalParameters = nullptr;
}

// The typed list of type T from the formula, made the global of its type;
// its letters and descriptions go to the lists.
template <class T>
std::vector<MParam<T>>* BuildList(const Formula& formula, std::vector<MParam<T>>*& global) {
  global = CollectMatrixParameters<T>(formula);
  return global;
}

// Runs `action` with the typed list of the element type (null when it does
// not exist).
template <class Action>
void WithTypedList(int type, Action&& action) {
  switch (type) {
    case 0:
      action(RealParameters);
      break;
    case 1:
      action(IntegerParameters);
      break;
    case 2:
      action(ComplexParameters);
      break;
    case 3:
      action(FunctionalParameters);
      break;
    default:
      break;
  }
}

// The parameter at `index` of the list; `missing` when the list, or the
// entry, does not exist.
template <class T>
const MParamether<T>& Parameter(const std::vector<MParam<T>>* list, int index,
                                const char* missing) {
  if (list == nullptr || index >= static_cast<int>(list->size())) throw AException(missing);
  return (*list)[static_cast<std::size_t>(index)].value;
}

// The working matrix of the editor for the type: a copy of the parameter's
// matrix, or none.
void SetWorkingMatrix(TForm9& w, MDpvec* list, const MParamether<double>& p) {
  w.RealParameterList = list;
  w.RealMatrix = p.IsMatrix() ? new Matrix<double>(*p.matrix) : nullptr;
}
void SetWorkingMatrix(TForm9& w, MIpvec* list, const MParamether<int>& p) {
  w.IntegerParameterList = list;
  w.IntegerMatrix = p.IsMatrix() ? new Matrix<int>(*p.matrix) : nullptr;
}
void SetWorkingMatrix(TForm9& w, MCpvec* list, const MParamether<std::complex<double>>& p) {
  w.ComplexParameterList = list;
  w.ComplexMatrix = p.IsMatrix() ? new Matrix<std::complex<double>>(*p.matrix) : nullptr;
}
void SetWorkingMatrix(TForm9& w, MFpvec* list, const MParamether<Formula>& p) {
  w.FunctionalParameterList = list;
  w.FunctionalMatrix = p.IsMatrix() ? new Matrix<Formula>(*p.matrix) : nullptr;
}

void SetScalarList(TForm12& w, MDpvec* list) { w.RealList = list; }
void SetScalarList(TForm12& w, MIpvec* list) { w.IntegerList = list; }
void SetScalarList(TForm12& w, MCpvec* list) { w.ComplexList = list; }
void SetScalarList(TForm12& w, MFpvec* list) { w.FormulaList = list; }

// A matrix result into the viewer: the cells' texts as they are, formula
// cells simplified first when the settings say so (all of them before the
// viewer changes).
template <class T>
void ShowResult(const Matrix<T>& matrix, const std::string& type) {
  FormN->ShowMatrix(matrix, type);
}
void ShowResult(const Matrix<Formula>& matrix, const std::string& type) {
  if (!Form2 || !Form2->SimplifyMatrixElements) {
    FormN->ShowMatrix(matrix, type);
    return;
  }
  Matrix<Formula> simplified(matrix.rows, matrix.cols);
  for (int i = 0; i < matrix.rows; ++i)
    for (int j = 0; j < matrix.cols; ++j)
      simplified.table[i][j] = std::move(*SimplifyBySettings(matrix.table[i][j]));
  FormN->ShowMatrix(simplified, type);
}

constexpr const char* kToolCaption = "Ошибка при инициализации системы последовательных вычислений";

// The workbench's messages for a chosen parameter without the list of the
// type, by element type.
constexpr const char* kWorkbenchMissingList[] = {
    "Параметр отсутствует в списке вещественных параметров. Перетранслируйте выражение или "
    "измените тип элементов",
    "Параметр отсутствует в списке целочисленных параметров. Перетранслируйте выражение или "
    "измените тип элементов",
    "Параметр отсутствует в списке комплексных параметров. Перетранслируйте выражение или "
    "измените тип элементов",
    "Параметр отсутствует в списке функциональных параметров. Перетранслируйте выражение или "
    "измените тип элементов",
};
constexpr const char* kSystemMissingList = "Параметр отсутствует в списке. Перетранслируйте выражение";

// The matrix slot and the list slot of the workbench for a list's type.
Matrix<double>*& WorkbenchMatrix(TForm13& w, MDpvec*) { return w.RealMatrix; }
Matrix<int>*& WorkbenchMatrix(TForm13& w, MIpvec*) { return w.IntegerMatrix; }
Matrix<std::complex<double>>*& WorkbenchMatrix(TForm13& w, MCpvec*) { return w.ComplexMatrix; }
Matrix<Formula>*& WorkbenchMatrix(TForm13& w, MFpvec*) { return w.FunctionalMatrix; }
MDpvec*& WorkbenchList(TForm13& w, MDpvec*) { return w.RealParameterList; }
MIpvec*& WorkbenchList(TForm13& w, MIpvec*) { return w.IntegerParameterList; }
MCpvec*& WorkbenchList(TForm13& w, MCpvec*) { return w.ComplexParameterList; }
MFpvec*& WorkbenchList(TForm13& w, MFpvec*) { return w.FunctionalParameterList; }
Matrix<double>*& SystemMatrix(TForm18& w, MDpvec*) { return w.RealMatrix; }
Matrix<int>*& SystemMatrix(TForm18& w, MIpvec*) { return w.IntegerMatrix; }
Matrix<std::complex<double>>*& SystemMatrix(TForm18& w, MCpvec*) { return w.ComplexMatrix; }
Matrix<Formula>*& SystemMatrix(TForm18& w, MFpvec*) { return w.FunctionalMatrix; }

// The matrix of the parameter at `row` of the list (row -1: none chosen),
// or null when it holds none; a chosen row without its entry is refused
// with `missing`.
template <class T>
const Matrix<T>* ChosenMatrix(const std::vector<MParam<T>>* list, int row, const char* missing) {
  if (row < 0) return nullptr;
  const MParamether<T>& value = Parameter(list, row, missing);
  return value.IsMatrix() ? value.matrix : nullptr;
}

// A set-up of a shown window replaces what it holds as a hide and a show
// would: the hide's freeing now, the show's rebuilding when the set-up
// ends, whether it succeeds or fails.
template <class Window>
class ReopenShown {
 public:
  explicit ReopenShown(Window& w) : w_(w), shown_(w.isVisible()) {
    if (shown_) w_.FormHide(&w_);
  }
  ~ReopenShown() {
    if (shown_) w_.FormShow(&w_);
  }
  ReopenShown(const ReopenShown&) = delete;
  ReopenShown& operator=(const ReopenShown&) = delete;

 private:
  Window& w_;
  bool shown_;
};

// Thrown when there is no formula to evaluate (the last translation
// failed): the guard below reports it as a computing failure.
struct NoFormula {};

// The evaluation over one typed list with its guard: an AException and a
// standard exception pass on unchanged, anything else becomes
// "Ошибка вычислений". The result is freed in every case.
template <class T>
void Evaluate(const std::vector<MParam<T>>& list, TForm1& w) {
  std::unique_ptr<MParamether<T>> result;
  try {
    if (!w.MatrixPageFormula) throw NoFormula{};
    result.reset(CalculateMatrixFormula<T>(*w.MatrixPageFormula, list));
    if (result->IsScalar()) {
      w.Edit4->SetText(CellText(*result->value, CurrentCellFormat()));
    } else if (result->IsMatrix() && FormN) {
      ShowResult(*result->matrix, w.ComboBox1->Text());
      FormN->Open();
    }
  } catch (const AException&) {
    throw;
  } catch (const std::exception&) {
    throw;
  } catch (...) {
    throw AException("Ошибка вычислений");
  }
}

std::string EditorCaption(char32_t letter) {
  return "Изменить значение параметра \"" + Letter(letter) + "\"";
}

}  // namespace

// ==================================================================== the page

void TForm1::BuildMatricesPage() {
  auto* page = new QVBoxLayout(TabSheet3);
  auto* expression = forms::NewRow(page);
  Edit3 = new forms::Edit("", expression);
  Button8 = new forms::Button("Трансляция выражения", expression);
  Button8->setDefault(true);
  // The four marks share one place.
  auto* marks = new QWidget;
  marks->setFixedSize(kMarkSize, kMarkSize);
  expression->addWidget(marks);
  Image1 = new forms::Icon(forms::Glyph::RealMatrix, kMarkSize, marks,
                           "Транслировано: вещественные параметры");
  Image2 = new forms::Icon(forms::Glyph::IntegerMatrix, kMarkSize, marks,
                           "Транслировано: целочисленные параметры");
  Image3 = new forms::Icon(forms::Glyph::ComplexMatrix, kMarkSize, marks,
                           "Транслировано: комплексные параметры");
  Image4 = new forms::Icon(forms::Glyph::FormulaMatrix, kMarkSize, marks,
                           "Транслировано: функциональные параметры");
  for (forms::Icon* mark : {Image1, Image2, Image3, Image4}) mark->hide();

  auto* type = forms::NewRow(page);
  ComboBox1 = new forms::ComboBox(false);
  ComboBox1->SetItems({"Вещественные", "Целочисленные", "Комплексные", "Функциональные"});
  ComboBox1->SetItemIndex(0);
  type->addWidget(new forms::Label("Тип элементов матриц"));
  type->addWidget(ComboBox1);
  type->addStretch(1);

  auto* group = new forms::GroupBox("Список доступных параметров", page);
  auto* lists = new QGridLayout(group);
  ListBox3 = new forms::ListBox;
  ListBox4 = new forms::ListBox;
  lists->addWidget(new forms::Label("Имя"), 0, 0);
  lists->addWidget(new forms::Label("Свойства"), 0, 1);
  lists->addWidget(ListBox3, 1, 0);
  lists->addWidget(ListBox4, 1, 1);
  lists->setColumnStretch(0, 1);
  lists->setColumnStretch(1, 3);
  forms::ScrollTogether({ListBox3, ListBox4});

  auto* keys = forms::NewRow(page);
  Button9 = new forms::Button("Вычисление выражения", keys);
  Button10 = new forms::Button("Изменить значение (матрица)", keys);
  Button11 = new forms::Button("Изменить значение (константа)", keys);
  keys->addStretch(1);

  Edit4 = new forms::Edit;
  forms::AddCaptioned(page, "Численный результат", Edit4);

  auto* tools = forms::NewRow(page);
  Button12 = new forms::Button("Последовательные вычисления", tools);
  Button13 = new forms::Button("Сравнения", tools);
  Button15 = new forms::Button("Системы линейных уравнений", tools);
  tools->addStretch(1);

  forms::OnClick(Button8, this, &TForm1::Button8Click);
  forms::OnDoubleClick(Edit3, this, &TForm1::Button8Click);
  forms::OnClick(ListBox3, this, &TForm1::ListBox3Click);
  forms::OnClick(ListBox4, this, &TForm1::ListBox4Click);
  forms::OnClick(Button9, this, &TForm1::Button9Click);
  forms::OnClick(Button10, this, &TForm1::Button10Click);
  forms::OnDoubleClick(ListBox3, this, &TForm1::Button10Click);
  forms::OnDoubleClick(ListBox4, this, &TForm1::Button10Click);
  forms::OnClick(Button11, this, &TForm1::Button11Click);
  forms::OnClick(Button12, this, &TForm1::Button12Click);
  forms::OnClick(Button13, this, &TForm1::Button13Click);
  forms::OnClick(Button15, this, &TForm1::Button15Click);
}

void TForm1::AddMatrixPageListener(MatrixPageListener* listener) {
  if (std::find(matrixPageListeners_.begin(), matrixPageListeners_.end(), listener) ==
      matrixPageListeners_.end())
    matrixPageListeners_.push_back(listener);
}

void TForm1::RemoveMatrixPageListener(MatrixPageListener* listener) {
  std::erase(matrixPageListeners_, listener);
}

// ==================================================================== commands

void TForm1::Button8Click(QObject*) {
  forms::RunCommand({kTranslateCaption, forms::ReadLineCaption}, [this] {
    // The value editors may hold pointers into the lists about to go.
    if (Form9) Form9->hide();
    if (Form12) Form12->hide();
    const int type = ComboBox1->ItemIndex();
    for (MatrixPageListener* l : matrixPageListeners_) l->TypeChosen(type);
    std::string text = Edit3->Text();
    // A text of blanks holds no expression, as an empty one.
    if (StripBlanks(text).empty()) return;
    // The brackets and ';' of the polynomial shorthand are no faults.
    if (Form2->CheckForbidden && !IsPolynomialShorthand(text))
      CheckForbiddenChars(text, Form2->ForbiddenChars);

    MatrixPageFormula.reset();
    ListBox3->Clear();
    ListBox4->Clear();
    for (MatrixPageListener* l : matrixPageListeners_) l->NamesCleared();
    auto formula = std::make_unique<Formula>();
    ParseFormula(*formula, text);
    MatrixPageFormula = std::move(formula);

    FreeTypedLists();
    for (MatrixPageListener* l : matrixPageListeners_) l->ListsFreed();
    for (forms::Icon* mark : {Image1, Image2, Image3, Image4}) mark->hide();

    TypedParameterLists lists;
    lists.ElementType = type;
    auto fill = [&](auto* list, forms::Icon* mark) {
      for (MatrixPageListener* l : matrixPageListeners_) l->ListBuilt(lists);
      for (const auto& p : *list) {
        ListBox3->AddItem(Letter(p.letter));
        for (MatrixPageListener* l : matrixPageListeners_) l->NameAdded(p.letter);
        ListBox4->AddItem(DescribeParameter(p.value));
      }
      mark->show();
    };
    switch (type) {
      case 0:
        lists.Real = BuildList<double>(*MatrixPageFormula, RealParameters);
        fill(lists.Real, Image1);
        break;
      case 1:
        lists.Integer = BuildList<int>(*MatrixPageFormula, IntegerParameters);
        fill(lists.Integer, Image2);
        break;
      case 2:
        lists.Complex = BuildList<std::complex<double>>(*MatrixPageFormula, ComplexParameters);
        fill(lists.Complex, Image3);
        break;
      case 3:
        lists.Functional = BuildList<Formula>(*MatrixPageFormula, FunctionalParameters);
        fill(lists.Functional, Image4);
        break;
      default:
        break;
    }
  });
}

void TForm1::Button9Click(QObject*) {
  forms::RunCommand({kEvaluateCaption, forms::ReadLineCaption}, [this] {
    const int type = ComboBox1->ItemIndex();
    WithTypedList(type, [&](auto* list) {
      if (list == nullptr) throw AException(kNoListForType[type]);
      Evaluate(*list, *this);
    });
  });
}

void TForm1::Button10Click(QObject*) {
  forms::RunCommand({kMatrixCaption, kMatrixCaption}, [this] {
    const int row = ListBox3->ItemIndex();
    if (row < 0) throw AException("Выберите параметр");
    if (!Form9) return;
    TForm9& editor = *Form9;
    const int type = ComboBox1->ItemIndex();
    const char32_t letter = vx::FirstCodePoint(ListBox3->Item(row));
    editor.ParameterDescriptions = ListBox4;
    editor.ParameterIndex = row;
    editor.ParameterLetter = letter;
    editor.SetCaption(EditorCaption(letter));
    editor.ElementType = type;
    editor.Label11->SetCaption(ComboBox1->Text());
    WithTypedList(type, [&](auto* list) {
      const auto& value = Parameter(list, row, kMissingList[type]);
      // A new set-up replaces what the editor holds, also while it is
      // shown.
      editor.FreeWorkingMatrix();
      SetWorkingMatrix(editor, list, value);
    });
    int rows = 0, cols = 0;
    auto size = [&rows, &cols](const auto* matrix) {
      if (matrix) rows = matrix->rows, cols = matrix->cols;
    };
    size(editor.RealMatrix);
    size(editor.IntegerMatrix);
    size(editor.ComplexMatrix);
    size(editor.FunctionalMatrix);
    editor.Edit1->SetText(std::to_string(rows));
    editor.Edit2->SetText(std::to_string(cols));
    if (editor.isVisible()) editor.FormShow(&editor);
    editor.Open();
  });
}

void TForm1::Button11Click(QObject*) {
  forms::RunCommand({kScalarCaption, kScalarCaption}, [this] {
    const int row = ListBox3->ItemIndex();
    if (row < 0) throw AException("Выберите параметр");
    if (!Form12) return;
    TForm12& dialog = *Form12;
    const int type = ComboBox1->ItemIndex();
    const char32_t letter = vx::FirstCodePoint(ListBox3->Item(row));
    dialog.ValueList = ListBox4;
    dialog.Index = row;
    dialog.Letter = letter;
    dialog.SetCaption(EditorCaption(letter));
    dialog.ElementType = type;
    WithTypedList(type, [&](auto* list) {
      const auto& value = Parameter(list, row, kMissingList[type]);
      SetScalarList(dialog, list);
      // The text the editors write, which reads back as the value.
      dialog.Edit1->SetText(value.IsScalar() ? CellText(*value.value, CurrentCellFormat())
                                             : std::string());
    });
    dialog.Open();
  });
}

void TForm1::ListBox3Click(QObject*) { ListBox4->SetItemIndex(ListBox3->ItemIndex()); }

void TForm1::ListBox4Click(QObject*) { ListBox3->SetItemIndex(ListBox4->ItemIndex()); }

// ==================================================================== the matrix tools

void TForm1::Button12Click(QObject*) {
  if (!Form13) return;
  TForm13& w = *Form13;
  const bool ready = forms::RunCommand({kToolCaption, kToolCaption}, [&] {
    const int type = ComboBox1->ItemIndex();
    const int row = ListBox3->ItemIndex();
    ReopenShown<TForm13> reopen(w);
    w.ElementType = type;
    w.ParameterDescriptions = ListBox4;
    w.Label21->SetCaption(ComboBox1->Text());
    int rows = 0, cols = 0;
    WithTypedList(type, [&](auto* list) {
      const auto* chosen = ChosenMatrix(list, row, kWorkbenchMissingList[type]);
      WorkbenchList(w, list) = list;
      auto*& slot = WorkbenchMatrix(w, list);
      delete slot;
      slot = nullptr;
      if (chosen) {
        slot = new std::remove_cvref_t<decltype(*chosen)>(*chosen);
        rows = chosen->rows;
        cols = chosen->cols;
      }
    });
    w.Edit1->SetText(std::to_string(rows));
    w.Edit2->SetText(std::to_string(cols));
  });
  if (ready) w.Open();
}

void TForm1::Button13Click(QObject*) {
  if (Form17) Form17->Open();
}

void TForm1::Button15Click(QObject*) {
  if (!Form18) return;
  TForm18& w = *Form18;
  const bool ready = forms::RunCommand({kToolCaption, kToolCaption}, [&] {
    const int type = ComboBox1->ItemIndex();
    const int row = ListBox3->ItemIndex();
    ReopenShown<TForm18> reopen(w);
    w.ElementType = type;
    w.Label6->SetCaption(ComboBox1->Text());
    int rows = 0;
    WithTypedList(type, [&](auto* list) {
      const auto* chosen = ChosenMatrix(list, row, kSystemMissingList);
      auto*& slot = SystemMatrix(w, list);
      delete slot;
      slot = nullptr;
      // Only a square matrix is a system's coefficients.
      if (chosen && chosen->rows == chosen->cols) {
        slot = new std::remove_cvref_t<decltype(*chosen)>(*chosen);
        rows = chosen->rows;
      }
    });
    w.Edit1->SetText(std::to_string(rows));
  });
  if (ready) w.Open();
}
