// The main window's page "Интегралы и ряды": the definite integral of a
// function of one variable by the trapezoidal rule, and the sum of a power
// series given by its first coefficient and the ratio c(k) of each
// coefficient to the one before, to n terms or to a tolerance.
#include <memory>
#include <string>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "engine/Evaluate.h"
#include "engine/Parser.h"
#include "engine/Text.h"
#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Layouts.h"
#include "mainwindow/Integrals.h"
#include "mainwindow/MainForm.h"
#include "platform/AException.h"
#include "platform/CConv.h"
#include "platform/Decimal.h"
#include "settings/Properties.h"
#include "settings/SettingsValues.h"

namespace {

// A computing fault (an unmasked floating-point exception) is said as
// "Ошибка при вычислениях" under the command's caption.
forms::CommandErrors Errors(const char* caption) {
  return {caption, forms::ReadLineCaption, "Ошибка при вычислениях"};
}
constexpr const char* kIntegralCaption = "Ошибка при вычислении интеграла";
constexpr const char* kSeriesCaption = "Ошибка при вычислении суммы";

// A typed real: a decimal comma allowed, the longest leading number, 0 for
// none.
double ReadReal(const forms::Edit* field) {
  std::string text = field->Text();
  CommaToPoint(text);
  return vx::ReadDecimal(text);
}

// The forbidden-character check of the page's commands, which the
// polynomial shorthand in brackets is spared.
void CheckForbidden(const std::string& text) {
  if (Form2 && Form2->CheckForbidden && (text.empty() || text.front() != '[') &&
      !Form2->ForbiddenChars.empty())
    CheckForbiddenChars(text, Form2->ForbiddenChars);
}

// The expression parsed, and the variable it is evaluated in.
std::unique_ptr<Formula> Parsed(const forms::Edit* field, char32_t& variable) {
  std::string text = field->Text();
  auto formula = std::make_unique<Formula>();
  ParseFormula(*formula, text);
  variable = FirstFreeVariable(formula->root);
  return formula;
}

}  // namespace

void TForm1::BuildIntegralsPage() {
  auto* page = new QVBoxLayout(TabSheet5);
  // The integral and the series side by side, each as high as it needs.
  auto* groups = forms::NewRow(page);
  auto* integralBox = new forms::GroupBox("Интегрирование", groups);
  auto* seriesBox = new forms::GroupBox("Суммирование степенного ряда", groups);
  for (QWidget* box : {integralBox, seriesBox}) groups->setAlignment(box, Qt::AlignTop);

  auto* integral = new QGridLayout(integralBox);
  Edit18 = new forms::Edit("", nullptr, "Вещественная функция одного аргумента");
  Edit19 = new forms::Edit;
  Edit20 = new forms::Edit;
  Edit22 = new forms::Edit;
  Edit21 = new forms::Edit;
  forms::AddRow(integral, 0, "f (x) = ", Edit18);
  forms::AddRow(integral, 1, "a = ", Edit19);
  forms::AddRow(integral, 2, "b = ", Edit20);
  forms::AddRow(integral, 3, "h (шаг) = ", Edit22);
  forms::AddRow(integral, 4, "F (x, a, b) = ", Edit21);
  auto* integralKeys = new QHBoxLayout;
  integral->addLayout(integralKeys, 5, 0, 1, 2);
  integralKeys->addStretch(1);
  Button145 = new forms::Button("Интегрирование", integralKeys);
  Button145->setDefault(true);
  integral->setColumnStretch(1, 1);

  auto* series = new QGridLayout(seriesBox);
  auto* formula = new QVBoxLayout;
  series->addLayout(formula, 0, 0, 1, 2);
  new forms::Label("a[k] = c(k)*a[k-1]", formula);
  new forms::Label("y = a[0] + a[1]*x + a[2]*x^2 + ... + a[n]*x^n", formula);
  Edit12 = new forms::Edit;
  Edit13 = new forms::Edit;
  Edit14 = new forms::Edit;
  Edit16 = new forms::Edit;
  Edit17 = new forms::Edit;
  Edit15 = new forms::Edit;
  forms::AddRow(series, 1, "c (k) = ", Edit12);
  forms::AddRow(series, 2, "a[0] = ", Edit13);
  forms::AddRow(series, 3, "x = ", Edit14);
  forms::AddRow(series, 4, "n = ", Edit16);
  forms::AddRow(series, 5, "eps = ", Edit17);
  forms::AddRow(series, 6, "y = ", Edit15);
  auto* seriesKeys = new QHBoxLayout;
  series->addLayout(seriesKeys, 7, 0, 1, 2);
  seriesKeys->addStretch(1);
  Button142 = new forms::Button("y (x, n)", seriesKeys);
  Button143 = new forms::Button("y (x, eps)", seriesKeys);
  series->setColumnStretch(1, 1);
  page->addStretch(1);

  forms::OnClick(Button145, this, &TForm1::Button145Click);
  forms::OnClick(Button142, this, &TForm1::Button142Click);
  forms::OnClick(Button143, this, &TForm1::Button143Click);
}

void TForm1::Button145Click(QObject*) {
  forms::RunCommand(Errors(kIntegralCaption), [this] {
    if (Edit18->Text().empty()) throw AException("Введите функцию");
    if (Edit22->Text().empty()) throw AException("Введите шаг");
    if (Edit19->Text().empty() || Edit20->Text().empty()) throw AException("Введите интервал");
    const double a = ReadReal(Edit19);
    const double b = ReadReal(Edit20);
    const double h = ReadReal(Edit22);
    if (!(b > a)) throw AException("Недопустимый интервал");
    if (!(h > 0) || !((b - a) / h <= integrals::MaxTrapezoids))
      throw AException("Недопустимый шаг");
    CheckForbidden(Edit18->Text());
    char32_t variable = 0;
    const std::unique_ptr<Formula> f = Parsed(Edit18, variable);
    Edit21->SetText(DoubleToText(integrals::Trapezoid(*f, variable, a, b, h)));
  });
}

void TForm1::Button142Click(QObject*) {
  forms::RunCommand(Errors(kSeriesCaption), [this] {
    if (Edit12->Text().empty()) throw AException("Введите функцию c(k)");
    if (Edit13->Text().empty()) throw AException("Введите первый член");
    if (Edit16->Text().empty()) throw AException("Введите число n");
    if (Edit14->Text().empty()) throw AException("Введите x");
    const double x = ReadReal(Edit14);
    const double a0 = ReadReal(Edit13);
    const std::int32_t n = vx::Atol32(Edit16->Text());
    if (n < 0) throw AException("Недопустимое число n");
    CheckForbidden(Edit12->Text());
    char32_t variable = 0;
    const std::unique_ptr<Formula> c = Parsed(Edit12, variable);
    Edit15->SetText(DoubleToText(integrals::SeriesOfTerms(*c, variable, a0, x, n)));
  });
}

void TForm1::Button143Click(QObject*) {
  forms::RunCommand(Errors(kSeriesCaption), [this] {
    if (Edit12->Text().empty()) throw AException("Введите функцию c(k)");
    if (Edit13->Text().empty()) throw AException("Введите первый член");
    if (Edit17->Text().empty()) throw AException("Введите допустимую погрешность");
    if (Edit14->Text().empty()) throw AException("Введите x");
    const double x = ReadReal(Edit14);
    const double a0 = ReadReal(Edit13);
    const double eps = ReadReal(Edit17);
    if (!(eps > 0)) throw AException("Недопустимая погрешность");
    // No forbidden-character check here.
    char32_t variable = 0;
    const std::unique_ptr<Formula> c = Parsed(Edit12, variable);
    const std::int32_t budget = Form2 ? Form2->MaxSeriesIterations : 0;
    Edit15->SetText(
        DoubleToText(integrals::SeriesToTolerance(*c, variable, a0, x, eps, budget)));
  });
}
