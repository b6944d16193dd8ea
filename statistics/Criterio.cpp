/*
 * Tests whether a sample fits a chosen distribution, by Pearson's and by Kolmogorov's criterion.
 * Change handlers keep the typed parameters in members; a test button checks its input, fetches a
 * fresh sample, packs the members into a stats::Hypothesis and hands both to the calculation. The
 * Pearson path also bins the sample and turns V into a verdict through a percent-point table
 * loaded at first need, while the Kolmogorov path ends with its two statistics. The sample must be
 * fetched and a user's formula translated before CurrentHypothesis is called, since it copies
 * values that those steps set. Errors leave a test as exceptions through forms::RunCommand.
 */
#include "statistics/Criterio.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "engine/Evaluate.h"
#include "engine/Parser.h"
#include "engine/Text.h"
#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Dialogs.h"
#include "forms/Layouts.h"
#include "platform/AException.h"
#include "platform/CConv.h"
#include "platform/Decimal.h"
#include "platform/FloatFormat.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "settings/Properties.h"
#include "settings/SettingsValues.h"
#include "statistics/Pearson.h"

TForm28* Form28 = nullptr;

namespace {

constexpr const char* kTestCaption = "Ошибка при проверке гипотезы";
constexpr const char* kSmallSampleWarning =
    "Число элементов слишком мало. Результат может быть недостаточно точным";
constexpr const char* kWarningCaption = "Предупреждение";
constexpr const char* kFirstRun =
    "Вычисления проводятся первый раз и будут продолжаться немного дольше, т.к. загружается "
    "таблица процентных точек распределения";
constexpr const char* kNoDegreesOfFreedom = "Число степеней свободы должно быть больше 0";
// The most intervals the Pearson test takes.
constexpr std::int32_t kMaxIntervals = 1000000;

// A typed real: a decimal comma allowed, the longest leading number, 0 for
// none; `empty` for an empty field.
double ReadReal(const forms::Edit* field, double empty) {
  std::string text = field->Text();
  // Empty and unreadable texts must stay apart: an emptied Edit14 gives deviation 1, while a text
  // without a number gives 0.
  if (text.empty()) return empty;
  CommaToPoint(text);
  return vx::ReadDecimal(text);
}

// A result field: written by the window, read by the user. It is wide
// enough for a number (a longer text is its tip, as in every edit).
forms::Edit* ResultEdit() {
  auto* edit = new forms::Edit;
  edit->setReadOnly(true);
  edit->SetNumberWidth();
  return edit;
}

// A parameter field beside its caption in a row of parameters; the field
// keeps its place while hidden, so the row does not move.
forms::Edit* ParameterEdit(QHBoxLayout* row, const std::string& caption, const std::string& text) {
  auto* label = new forms::Label(caption, row);
  auto* edit = forms::NumberEdit(text, 8, row);
  label->setBuddy(edit);
  forms::KeepPlaceWhenHidden(edit);
  return edit;
}

}  // namespace

// The folder is taken once, here, so a later change of the current directory does not move the
// place where the percent-point table is looked for.
TForm28::TForm28(QWidget* Owner) : forms::Form(Owner), StartFolder(vx::CurrentDirectory()) {
  SetCaption("Проверка статистических гипотез");
  BuildControls();
}

TForm28::~TForm28() { FormDestroy(this); }

void TForm28::BuildControls() {
  auto* column = new QVBoxLayout(this);

  // The hypothesis: the distribution, the user's function and the
  // parameters.
  auto* hypothesis = new QGridLayout;
  column->addLayout(hypothesis);
  ComboBox6 = new forms::ComboBox(false);
  // The order must match stats::DistributionIndex: ComboBox6Change stores the item's index as
  // Distribution, and the calculations switch on it.
  ComboBox6->SetItems({"Равномерное", "Нормальное", "Показательное", "Гамма-распределение", "Коши",
                       "Геометрическое", "Биномиальное", "Пуассона", "Пользовательское"});
  ComboBox6->SetItemIndex(stats::Uniform);
  forms::AddRow(hypothesis, 0, "Распределение", ComboBox6);
  hypothesis->setAlignment(ComboBox6, Qt::AlignLeft);
  Edit4 = new forms::Edit;
  forms::AddRow(hypothesis, 1, "Функция распределения", Edit4);
  auto* parameters = new QHBoxLayout;
  Edit12 = ParameterEdit(parameters, "M[X] =", "0");
  Edit14 = ParameterEdit(parameters, "sqrt( D[X] ) =", "1");
  Edit13 = ParameterEdit(parameters, "P =", vx::FloatToStrF(0.5, vx::FloatFormatKind::General, 15, 0));
  Edit15 = ParameterEdit(parameters, "a =", "1");
  parameters->addStretch();
  column->addLayout(parameters);

  // The significance level and the confidence it gives.
  auto* level = new QHBoxLayout;
  column->addLayout(level);
  new forms::Label("Уровень значимости: p (0 < p < 1)", level);
  level->addSpacing(8);
  auto* pLabel = new forms::Label("p = ", level);
  Edit3 = forms::NumberEdit("", 8, level);
  pLabel->setBuddy(Edit3);
  new forms::Label("(1-p)*100% =", level);
  Edit8 = ResultEdit();
  level->addWidget(Edit8);
  new forms::Label("%", level);
  level->addStretch();

  // The tests.
  auto* tests = new QHBoxLayout;
  column->addLayout(tests);
  auto* pearson = forms::GroupGrid("Критерий Пирсона (хи-квадрат)", tests);
  Edit2 = forms::NumberEdit("", 6, nullptr);
  Edit1 = forms::NumberEdit("1", 6, nullptr);
  const std::pair<const char*, forms::Edit*> pearsonRows[] = {
      {"Число интервалов: k", Edit2}, {"Число степеней свободы: r = k - m", Edit1}};
  for (int row = 0; row < 2; ++row) {
    pearson->addWidget(new forms::Label(pearsonRows[row].first), row, 0);
    auto* label = new forms::Label(row == 0 ? "k = " : "m = ");
    label->setBuddy(pearsonRows[row].second);
    pearson->addWidget(label, row, 1, Qt::AlignRight);
    pearson->addWidget(pearsonRows[row].second, row, 2);
  }
  Button1 = new forms::Button("Проверка гипотезы");
  pearson->addWidget(Button1, 2, 0, 1, 3, Qt::AlignLeft);
  pearson->setRowStretch(3, 1);
  pearson->setHorizontalSpacing(12);
  auto* kolmogorov = forms::GroupColumn("Критерий Колмогорова", tests);
  new forms::Label("N = ", kolmogorov);
  Button2 = new forms::Button("Проверка гипотезы", kolmogorov);
  kolmogorov->addStretch();

  // The results.
  // The statistics in two rows above the percent points, whose fields stand
  // beside their captions and are as wide as a verdict needs, so that a
  // long verdict stays readable.
  auto* results = new QVBoxLayout(new forms::GroupBox("Результат", column));
  auto* statistics = forms::GroupGrid("Статистики", results);
  Edit9 = ResultEdit();
  Edit11 = ResultEdit();
  Edit10 = ResultEdit();
  const struct {
    int row, column;
    const char* caption;
    forms::Edit* field;
  } statisticFields[] = {{0, 1, "V  = ", Edit9}, {1, 1, "K+ = ", Edit11}, {1, 3, "K- = ", Edit10}};
  statistics->addWidget(new forms::Label("Пирсона"), 0, 0);
  statistics->addWidget(new forms::Label("Колмогорова"), 1, 0);
  for (const auto& f : statisticFields) {
    auto* label = new forms::Label(f.caption);
    label->setBuddy(f.field);
    statistics->addWidget(label, f.row, f.column);
    statistics->addWidget(f.field, f.row, f.column + 1);
  }
  statistics->setColumnStretch(2, 1);
  statistics->setColumnStretch(4, 1);
  statistics->setHorizontalSpacing(8);
  auto* points = forms::GroupGrid("Процентные точки критерия Пирсона", results);
  Edit5 = ResultEdit();
  Edit6 = ResultEdit();
  Edit7 = ResultEdit();
  forms::AddRow(points, 0, "Достигаемый уровень значимости p (в интервале)", Edit5);
  forms::AddRow(points, 1, "Степень надёжности D = ( 0.5 - | 0.5 - p | )* 2 * 100%", Edit6);
  forms::AddRow(points, 2, "Удовлетворимость при заданном уровне p", Edit7);
  points->setColumnStretch(1, 1);
  // Room for a long "undecided" verdict plus two average characters, measured in the field's own
  // font so that it follows the font size.
  points->setColumnMinimumWidth(
      1, Edit7->fontMetrics().horizontalAdvance(
             QStringLiteral("Ничего нельзя сказать, т.к. 0.0005 < 0.000123 < 0.001")) +
             2 * Edit7->fontMetrics().averageCharWidth());

  auto* buttons = new QHBoxLayout;
  column->addLayout(buttons);
  buttons->addStretch();
  Button3 = new forms::Button("Очистить", buttons);
  Button4 = new forms::Button("Закрыть", buttons);
  Button4->SetCancel(true);
  Button2->setDefault(true);
  // Enter in the Pearson test's fields runs that test; elsewhere the
  // Kolmogorov test.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (!now || now->window() != this) return;
    const bool pearson = now == Edit2 || now == Edit1 || now == Button1;
    Button1->setDefault(pearson);
    Button2->setDefault(!pearson);
  });

  forms::SetLeastSize(this, QSize(502, 349));

  // The handlers are connected after the fields got their first texts. The members start with
  // matching values (0, 1, 0.5, 1), and FormShow reads the fields again at each show.
  forms::OnShow(this, this, &TForm28::FormShow);
  forms::OnChange(Edit12, this, &TForm28::Edit12Change);
  forms::OnChange(Edit14, this, &TForm28::Edit14Change);
  forms::OnChange(Edit13, this, &TForm28::Edit13Change);
  forms::OnChange(Edit15, this, &TForm28::Edit15Change);
  forms::OnChange(ComboBox6, this, &TForm28::ComboBox6Change);
  forms::OnChange(Edit3, this, &TForm28::Edit3Change);
  forms::OnClick(Button1, this, &TForm28::Button1Click);
  forms::OnClick(Button2, this, &TForm28::Button2Click);
  forms::OnClick(Button3, this, &TForm28::Button3Click);
  forms::OnClick(Button4, this, &TForm28::Button4Click);
}

// Brings the members and the visible parameter fields in line with the controls before the user
// can start a test.
void TForm28::FormShow(QObject*) {
  Edit12Change(Edit12);
  Edit13Change(Edit13);
  Edit14Change(Edit14);
  Edit15Change(Edit15);
  ComboBox6Change(ComboBox6);
}

void TForm28::FormDestroy(QObject*) {
  // clear alone keeps the vector's storage; shrink_to_fit asks for its release. TableNotLoaded is
  // not set back, so this belongs only at the end of the window's life: a later Pearson test would
  // look into an empty table.
  PercentPoints.clear();
  PercentPoints.shrink_to_fit();
}

void TForm28::Edit12Change(QObject*) { Mean = ReadReal(Edit12, 0); }
void TForm28::Edit14Change(QObject*) { Deviation = ReadReal(Edit14, 1); }
void TForm28::Edit13Change(QObject*) { Probability = ReadReal(Edit13, 0.5); }
void TForm28::Edit15Change(QObject*) { Order = ReadReal(Edit15, 1); }

// Shows the parameters that F of the distribution uses. Uniform takes its range from the sample
// and Cauchy has no parameter, so both show none; Binomial shows only P because its number of
// trials is the sample size. A hidden field's value stays in its member and is passed on, but F
// does not use it.
void TForm28::ComboBox6Change(QObject*) {
  Distribution = ComboBox6->ItemIndex();
  const int d = Distribution;
  Edit12->setVisible(d == stats::Normal || d == stats::Exponential || d == stats::Poisson);
  Edit13->setVisible(d == stats::Geometric || d == stats::Binomial);
  Edit14->setVisible(d == stats::Normal);
  Edit15->setVisible(d == stats::Gamma);
}

void TForm28::Edit3Change(QObject*) {
  // An empty level leaves the last confidence in Edit8. Typing 0,05 gives (1 - 0.05) * 100 = 95.
  if (Edit3->Text().empty()) return;
  const double p = ReadReal(Edit3, 0);
  Edit8->SetText(DoubleToText((1 - p) * 100));
}

void TForm28::FetchSample() {
  Sample = OnReadSample ? OnReadSample() : std::vector<double>{};
  SampleSize = static_cast<std::int32_t>(Sample.size());
}

void TForm28::ReleaseSample() {
  Sample = {};
  SampleSize = 0;
}

void TForm28::WarnOfSmallSample() {
  const double p = ReadReal(Edit3, 0);
  // At p = 0.05 the limit is 100 values: 99 * 0.05 = 4.95 warns, 100 * 0.05 = 5 does not. An empty
  // Edit3 counts as 0 and so warns at any size, which can happen in the Kolmogorov test, as it
  // does not ask for a level. The test goes on after the warning.
  if (SampleSize * p < 5) forms::Dialogs().Warning(kSmallSampleWarning, kWarningCaption);
}

void TForm28::TranslateUserCdf() {
  std::string text = Edit4->Text();
  // Parsed into a local first, so that an exception from the parser leaves the earlier UserCdf
  // whole.
  Formula formula;
  ParseFormula(formula, text);
  UserCdf = std::move(formula);
  UserCdfVariable = FirstFreeVariable(UserCdf.root);
}

stats::Hypothesis TForm28::CurrentHypothesis() const {
  // Min and Max are not filled in here; KolmogorovTest sets them from the sorted sample when the
  // distribution is uniform.
  stats::Hypothesis h;
  h.Distribution = Distribution;
  h.Mean = Mean;
  h.Deviation = Deviation;
  h.Probability = Probability;
  h.Order = Order;
  h.SampleSize = SampleSize;
  // Only the address is passed: the hypothesis must not outlive the window, and a new translation
  // changes the formula under it.
  h.UserCdf = &UserCdf;
  h.UserCdfVariable = UserCdfVariable;
  return h;
}

void TForm28::LoadPercentPoints() {
  forms::Dialogs().Notice(kFirstRun);
  const std::string path = vx::ProgramPath(StartFolder, stats::PercentPointFile);
  vx::TextDamage damage = vx::TextDamage::None;
  const std::optional<std::string> text = vx::ReadTextFile(path, &damage);
  // No text and no damage means that the file is missing. No text with damage skips this branch,
  // leaves table empty and ends in the "damaged" message, as does a text that ReadPercentPoints
  // rejects.
  if (!text && damage == vx::TextDamage::None) {
    // The missing table is created empty; a file that is there but cannot
    // be read is never replaced.
    vx::WriteNewTextFile(path, "");
    throw AException(stats::TableMissingMessage);
  }
  std::optional<stats::PercentPointTable> table;
  if (text) table = stats::ReadPercentPoints(*text);
  if (!table) throw AException(stats::TableDamagedMessage);
  PercentPoints = std::move(*table);
  // Cleared last, so after any failure above the next Pearson test tries the load again, with the
  // notice.
  TableNotLoaded = 0;
}

void TForm28::ShowPercentPoints(double v, std::int64_t r, double p) {
  // The table gives two neighbouring levels around the achieved one, not the level itself, so the
  // results below are an interval and a bound.
  const stats::PercentPointLookup at = stats::LookUpPercentPoint(PercentPoints, r, v);
  const std::string current = DoubleToText(at.Current), previous = DoubleToText(at.Previous);
  const std::string level = DoubleToText(p);
  Edit5->SetText("( " + previous + " ; " + current + " ]");
  // The level farther from 0.5 gives the lower reliability, and that one is shown. With levels
  // 0.05 and 0.1, s = max(0.45, 0.4) = 0.45 and D = (0.5 - 0.45) * 200 = 10%.
  const double s = std::max(std::fabs(0.5 - at.Current), std::fabs(0.5 - at.Previous));
  Edit6->SetText(DoubleToText((0.5 - s) * 200) + "%");
  // A level p between the two table values cannot be settled: with Current 0.05 and Previous 0.1,
  // p = 0.07 might lie on either side of the achieved level.
  switch (stats::PearsonVerdict(at, p)) {
    case stats::Verdict::Stands:
      Edit7->SetText("Гипотеза не отвергается, т.к. " + current + " >= " + level);
      break;
    case stats::Verdict::Rejected:
      Edit7->SetText("Гипотеза отвергается, т.к. " + previous + " <= " + level);
      break;
    case stats::Verdict::Undecided:
      Edit7->SetText("Ничего нельзя сказать, т.к. " + current + " < " + level + " < " + previous);
      break;
  }
}

void TForm28::Button1Click(QObject*) {
  forms::RunCommand({kTestCaption, kTestCaption, "Ошибка вычислений"}, [this] {
    // The sample is released however the test ends.
    struct Release {
      TForm28* form;
      ~Release() { form->ReleaseSample(); }
    } release{this};
    // All typed values are checked before the sample is fetched, so a wrong entry stops the test
    // early, with the old results still shown.
    if (Edit3->Text().empty()) throw AException("Не задан уровень значимости");
    const double p = ReadReal(Edit3, 0);
    if (p < 0 || p > 1) throw AException("Недопустимый уровень значимости");
    SignificanceLevel = p;
    if (Edit2->Text().empty()) throw AException("Не задано k");
    if (Edit1->Text().empty())
      throw AException("Невозможно вычислить число степеней свободы, т.к. не задано m");
    ParameterCount = vx::Atol32(Edit1->Text());
    IntervalCount = vx::Atol32(Edit2->Text());
    if (IntervalCount < 1) throw AException("k не может быть < 1");
    if (IntervalCount > kMaxIntervals) throw AException("k не может быть > 1000000");

    FetchSample();
    // An empty sample ends the test without a message from here and leaves the result fields as
    // they were.
    if (SampleSize == 0) return;
    WarnOfSmallSample();
    const stats::Bins bins = stats::SampleBins(Sample, IntervalCount);
    // Equal values give bins of width 0, which would put the whole sample into bin 0.
    if (!(bins.Max > bins.Min)) throw AException(stats::AllEqualMessage);
    // An m that leaves no degree of freedom is replaced by 1, in the field too, so the user sees
    // what was used: k = 5 and m = 7 become m = 1 with r = 4. For k = 1 even that gives r = 0, and
    // the next check stops the test.
    if (ParameterCount >= IntervalCount) {
      ParameterCount = 1;
      Edit1->SetText("1");
    }
    // Exact: a very negative m gives many degrees of freedom, never a wrap.
    if (std::int64_t{IntervalCount} - ParameterCount < 1) throw AException(kNoDegreesOfFreedom);

    // Distribution is -1 while nothing is selected in the list.
    if (Distribution < stats::Uniform || Distribution > stats::UserDefined)
      throw AException(stats::NoDistributionMessage);
    if (Distribution == stats::UserDefined) {
      const std::string text = Edit4->Text();
      // The check applies only if Form2 exists and has it switched on with a list of characters. A
      // text that begins with '[' skips it.
      if (Form2 && Form2->CheckForbidden && (text.empty() || text[0] != '[') &&
          !Form2->ForbiddenChars.empty())
        CheckForbiddenChars(text, Form2->ForbiddenChars);
      TranslateUserCdf();
    }
    // The hypothesis is built only now, as it needs the SampleSize of this sample and the variable
    // of the formula just translated.
    const stats::PearsonResult result = stats::PearsonStatistic(Sample, bins, CurrentHypothesis());
    // End intervals merged into their neighbours leave fewer degrees of
    // freedom.
    const std::int64_t degrees = std::int64_t{result.Intervals} - ParameterCount;
    if (degrees < 1) throw AException(kNoDegreesOfFreedom);
    const double v = result.V;
    // V is written before the checks that follow, so it stays visible even if the table cannot be
    // loaded; Edit5, Edit6 and Edit7 then keep their earlier texts.
    Edit9->SetText(DoubleToText(v));
    // F undefined on a bin that holds values: no level can be told.
    if (std::isnan(v)) throw AException("Значение статистики V не определено");

    if (TableNotLoaded) LoadPercentPoints();
    ShowPercentPoints(v, degrees, p);
  });
}

void TForm28::Button2Click(QObject*) {
  forms::RunCommand({kTestCaption, kTestCaption, "Ошибка вычислений"}, [this] {
    // The sample is released however the test ends.
    struct Release {
      TForm28* form;
      ~Release() { form->ReleaseSample(); }
    } release{this};
    if (Distribution < stats::Uniform || Distribution > stats::UserDefined)
      throw AException(stats::NoDistributionMessage);
    FetchSample();
    if (SampleSize == 0) return;
    WarnOfSmallSample();
    if (Distribution == stats::UserDefined) TranslateUserCdf();
    // KolmogorovTest sorts Sample in place, which does no harm since the sample is released right
    // after. If F is undefined at any value, both statistics come back as NaN.
    const stats::KolmogorovStatistics k = stats::KolmogorovTest(Sample, CurrentHypothesis());
    Edit10->SetText(DoubleToText(k.KMinus));
    Edit11->SetText(DoubleToText(k.KPlus));
  });
}

void TForm28::Button3Click(QObject*) {
  // Edit8 has to be listed by itself, because Edit3Change leaves it alone when the level is empty.
  // The chosen distribution and the loaded percent-point table are kept.
  for (forms::Edit* field : {Edit4, Edit12, Edit13, Edit14, Edit15, Edit3, Edit8, Edit1, Edit2,
                             Edit9, Edit10, Edit11, Edit5, Edit6, Edit7})
    field->SetText("");
}

// The window is only hidden, so its fields and the loaded table serve the next opening.
void TForm28::Button4Click(QObject*) { hide(); }
