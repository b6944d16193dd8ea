// The main window's page "Случайные величины": the sample, one value per
// line of RichEdit1 (a memo made for millions of lines), which every
// command reads afresh (ReadSample); the
// generator window's command that writes new samples into it; its line
// count; its files and its HTML page.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "engine/Evaluate.h"
#include "engine/Parser.h"
#include "engine/Text.h"
#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Glyphs.h"
#include "forms/Layouts.h"
#include "mainwindow/GrShow.h"
#include "mainwindow/MainForm.h"
#include "numbertools/NumList.h"
#include "numbertools/NumberSetFile.h"
#include "platform/AException.h"
#include "platform/CConv.h"
#include "platform/Decimal.h"
#include "platform/FloatFormat.h"
#include "platform/TextFile.h"
#include "settings/HtmlWriter.h"
#include "settings/Properties.h"
#include "settings/RandContainer.h"
#include "settings/SettingsValues.h"
#include "statistics/CreateCom.h"
#include "statistics/Criterio.h"
#include "statistics/Generators.h"
#include "statistics/SampleStatistics.h"
#include "statistics/SampleText.h"

namespace {

constexpr const char* kReadFileCaption = "Ошибка при чтении файла";
constexpr const char* kWriteFileCaption = "Ошибка при записи файла";
constexpr const char* kNoWriteText = "Не удаётся открыть файл для записи";

// A number set file read as the page reads it: whole lines
// (stats::LoadedSampleText), where the integer sets window reads words.
// Damage and the number set file's limits hold as there, the size looked
// at before anything is read.
std::string ReadSampleFile(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > NumberSetMaxBytes) throw AException(NumberSetTooLargeText);
  vx::TextDamage damage = vx::TextDamage::None;
  const std::optional<std::string> text = vx::ReadTextFile(path, &damage);
  if (damage != vx::TextDamage::None)
    throw AException(vx::DamagedFileText("Файл числового набора", path, damage));
  if (!text) throw AException("Не удаётся открыть файл для чтения");
  if (static_cast<std::size_t>(stats::SampleLineCount(*text)) > NumberSetMaxWords)
    throw AException(NumberSetTooLargeText);
  return stats::LoadedSampleText(*text);
}

// The generators' settings in force.
stats::GeneratorSettings GeneratorSettingsInForce(const TForm2& settings) {
  stats::GeneratorSettings s;
  s.IntegerSamples = settings.IntegerSamples;
  s.ReseedEachRun = settings.ReseedEachRun;
  s.AppendSample = settings.AppendSample;
  s.UniformGenerator = settings.UniformGenerator;
  s.NormalGenerator = settings.NormalGenerator;
  s.OtherGenerator = settings.OtherGenerator;
  s.AutoIntervalCount = settings.AutoIntervalCount;
  s.IntervalCount = settings.IntervalCount;
  s.IterationFactor = settings.IterationFactor;
  s.PartitionCount = settings.PartitionCount;
  s.CheckForbidden = settings.CheckForbidden;
  s.ForbiddenChars = settings.ForbiddenChars;
  return s;
}

// The generator window's fields as typed.
stats::GeneratorFields GeneratorFieldsOf(const TForm27& window) {
  stats::GeneratorFields f;
  f.Count = window.Edit8->Text();
  f.From = window.Edit11->Text();
  f.To = window.Edit12->Text();
  f.Mean = window.Edit1->Text();
  f.Deviation = window.Edit2->Text();
  f.Parameter = window.Edit9->Text();
  return f;
}

// The generators write into the sample text: each batch of values becomes
// one piece of text, added after the last line in one step.
class MemoSink : public stats::SampleSink {
 public:
  explicit MemoSink(forms::LargeMemo* memo) : memo_(memo) {}
  void Clear() override { memo_->Clear(); }
  void Write(const std::vector<double>& values, bool integers) override {
    memo_->AppendLines(stats::SampleLines(values, integers));
  }

 private:
  forms::LargeMemo* memo_;
};

constexpr const char* kTransformCaption = "Ошибка при преобразовании совокупности";
// What the rewriting commands show for a failure that is neither a program
// error nor a standard one.
constexpr const char* kTransformFaultText = "Ошибка при вычислениях";

int CountOf(const std::vector<double>& sample) { return static_cast<int>(sample.size()); }

// The number of bins the settings ask for, for n values.
std::int32_t BinCount(std::size_t n) {
  return Form2 ? stats::SettingsBinCount(n, Form2->AutoIntervalCount, Form2->IntervalCount)
               : stats::SettingsBinCount(n, false, 16);
}

// A statistics command: the sample read afresh and, when it holds values,
// the result's text into Edit9.
void ShowStatistic(TForm1& form, const char* caption,
                   const std::function<std::string(const std::vector<double>&)>& statistic) {
  forms::RunCommand({caption, ""}, [&] {
    const std::vector<double> sample = form.ReadSample();
    if (sample.empty()) return;
    form.Edit9->SetText(statistic(sample));
  });
}

void ShowNumber(TForm1& form, const char* caption,
                double (*statistic)(const double* values, int count)) {
  ShowStatistic(form, caption, [statistic](const std::vector<double>& sample) {
    return DoubleToText(statistic(sample.data(), CountOf(sample)));
  });
}

// The moment of the order in Edit8 (the C library's atol rule): nothing
// when the field is empty or the order is 0.
void ShowMoment(TForm1& form, bool central) {
  const std::string order = form.Edit8->Text();
  if (order.empty()) return;
  const std::int32_t r = vx::Atol32(order);
  if (r == 0) return;
  ShowStatistic(form, "Ошибка при вычислении момента", [r, central](const std::vector<double>& s) {
    return DoubleToText(RandContainer::Moment(s.data(), CountOf(s), r, central));
  });
}

// A range or step field of the graph window: the shortest text that reads
// back as the same value, so that no output format rounds a range away or
// writes a step as 0.
void SetGraphField(forms::Edit* field, double value) {
  field->SetText(RoundTripText(value, vx::DecimalSeparator));
}

// Hands the interval table to the graph window and has it drawn: the
// fields, the arrays, the gaps flag, the window shown, then the drawing
// with ExternalData set; both flags are cleared after it, and the window
// keeps no pointer into the table.
void DrawIntervalTable(const stats::IntervalTable& table, const char* title, bool gaps) {
  if (Form8 == nullptr) return;
  TForm8& graph = *Form8;
  SetGraphField(graph.Edit2, table.bins.Min);
  SetGraphField(graph.Edit3, table.bins.Max);
  SetGraphField(graph.Edit6, table.bins.Width);
  graph.CheckBox1->SetChecked(false);
  graph.Edit4->SetText("0");
  SetGraphField(graph.Edit5, table.Largest);
  SetGraphField(graph.Edit7, 0.1 * table.Largest);
  graph.Edit1->SetText(title);
  graph.IntervalWidths = table.Widths.data();
  graph.IntervalValues = table.Values.data();
  graph.IntervalCount = table.bins.Count;
  if (gaps) graph.HistogramGaps = true;
  graph.Open();
  graph.ExternalData = true;
  graph.Button1Click(&graph);
  graph.ExternalData = false;
  graph.HistogramGaps = false;
  graph.IntervalWidths = nullptr;
  graph.IntervalValues = nullptr;
}

// A rewritten line: the form library's general form, 15 digits.
std::string GeneralText(double value) {
  return vx::FloatToStrF(value, vx::FloatFormatKind::General, 15, 0);
}

// The sample text with its non-empty lines rewritten, set once; after a
// failure, with the lines rewritten before it.
void RewriteSample(forms::LargeMemo* memo, const std::function<std::string(double)>& rewrite) {
  std::string text = memo->Text();
  try {
    stats::RewriteSampleLines(text, rewrite);
  } catch (...) {
    memo->SetText(std::move(text));
    throw;
  }
  memo->SetText(std::move(text));
}

}  // namespace

void TForm1::BuildRandomVariablesPage() {
  auto* page = new QHBoxLayout(TabSheet4);

  auto* sample = forms::NewColumn(page);
  RichEdit1 = new forms::LargeMemo(sample);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  forms::SetHint(RichEdit1, "Совокупность");
  auto* count = forms::NewRow(sample);
  Label18 = new forms::Label("Количество элементов:", count);
  Label19 = new forms::Label("0", count);
  count->addStretch(1);
  page->setStretch(0, 1);

  auto* commands = forms::NewColumn(page);
  auto* files = forms::NewRow(commands);
  Button137 = new forms::Button("Загрузить", files, "Загрузить числа из файла");
  Button138 = new forms::Button("Сохранить", files, "Сохранить набор в файл");
  SpeedButton1 = new forms::SpeedButton(forms::Glyph::SaveHtml, files,
                                        "Сохранить отображаемую совокупность в HTML-файле");
  files->addStretch(1);
  auto* create = forms::NewRow(commands);
  Button131 = new forms::Button("Создать набор", create, "Создание новой совокупности");
  Button130 = new forms::Button("Проверка гипотезы", create,
                                "Проверка гипотезы о распределении с применением статистических "
                                "критериев");
  create->addStretch(1);

  auto* operations = forms::GroupColumn("Операции над совокупностью", commands);
  Edit9 = new forms::Edit("", operations, "Результат последней операции");
  new forms::Label("Харакиеристики", operations);
  // The characteristics, three to a row.
  auto* characteristics = new QGridLayout;
  operations->addLayout(characteristics);
  Button88 = new forms::Button("Мат. ожидание (среднее)");
  Button89 = new forms::Button("Дисперсия");
  Button90 = new forms::Button("Среднеквадр. отклонение");
  Button124 = new forms::Button("Мода");
  Button123 = new forms::Button("Медиана");
  auto* extremes = new QHBoxLayout;
  Button134 = new forms::Button("Inf", extremes);
  Button135 = new forms::Button("Sup", extremes);
  characteristics->addWidget(Button88, 0, 0);
  characteristics->addWidget(Button89, 0, 1);
  characteristics->addWidget(Button90, 0, 2);
  characteristics->addWidget(Button124, 1, 0);
  characteristics->addWidget(Button123, 1, 1);
  characteristics->addLayout(extremes, 1, 2);
  // The commands with a field of their own: the field's caption, the field
  // and its commands.
  auto* fields = new QGridLayout;
  operations->addLayout(fields);
  Edit8 = new forms::Edit("", nullptr, "Порядок вычисляемого момента");
  forms::AddRow(fields, 0, "Порядок", Edit8);
  Button132 = new forms::Button("Начальный момент");
  Button139 = new forms::Button("Центральный момент");
  fields->addWidget(Button132, 0, 2);
  fields->addWidget(Button139, 0, 3);
  Edit11 = new forms::Edit;
  forms::AddRow(fields, 1, "Доверит. вер-ть", Edit11);
  Button121 = new forms::Button("Доверительный интервал");
  fields->addWidget(Button121, 1, 2, 1, 2);
  fields->setColumnStretch(1, 1);
  auto* graphs = forms::NewRow(operations);
  Button113 = new forms::Button("График ЭФР", graphs);
  Button140 = new forms::Button("Гистограмма", graphs);

  auto* transformation = forms::GroupGrid("Преобразование набора", commands);
  Edit10 = new forms::Edit("", nullptr, "Функция преобразования");
  forms::AddRow(transformation, 0, "Функция случ.величины", Edit10);
  auto* rewrites = new QHBoxLayout;
  Button136 = new forms::Button("Функциональное преобр.", rewrites);
  Button133 = new forms::Button("Центрировать", rewrites);
  transformation->addLayout(rewrites, 1, 0, 1, 2);
  transformation->setColumnStretch(1, 1);
  commands->addStretch(1);

  forms::OnChange(RichEdit1, this, &TForm1::Memo1Change);
  forms::OnClick(Button137, this, &TForm1::Button137Click);
  forms::OnClick(Button138, this, &TForm1::Button138Click);
  forms::OnClick(SpeedButton1, this, &TForm1::SpeedButton1Click);
  forms::OnClick(Button131, this, &TForm1::Button131Click);
  forms::OnClick(Button130, this, &TForm1::Button130Click);
  forms::OnClick(Button88, this, &TForm1::Button88Click);
  forms::OnClick(Button89, this, &TForm1::Button89Click);
  forms::OnClick(Button90, this, &TForm1::Button90Click);
  forms::OnClick(Button124, this, &TForm1::Button124Click);
  forms::OnClick(Button123, this, &TForm1::Button123Click);
  forms::OnClick(Button134, this, &TForm1::Button134Click);
  forms::OnClick(Button135, this, &TForm1::Button135Click);
  forms::OnClick(Button132, this, &TForm1::Button132Click);
  forms::OnClick(Button139, this, &TForm1::Button139Click);
  forms::OnClick(Button121, this, &TForm1::Button121Click);
  forms::OnClick(Button113, this, &TForm1::Button113Click);
  forms::OnClick(Button140, this, &TForm1::Button140Click);
  forms::OnClick(Button136, this, &TForm1::Button136Click);
  forms::OnClick(Button133, this, &TForm1::Button133Click);
}

// ==================================================================== the sample

void TForm1::Memo1Change(QObject*) {
  Label19->SetCaption(std::to_string(RichEdit1->LineCount()));
}

std::vector<double> TForm1::ReadSample() {
  std::vector<double> values = stats::ReadSampleValues(RichEdit1->Text());
  SampleSize = static_cast<std::int32_t>(values.size());
  return values;
}

void TForm1::GenerateSample(int distribution) {
  if (Form2 == nullptr || Form27 == nullptr) return;
  const stats::GeneratorSettings settings = GeneratorSettingsInForce(*Form2);
  MemoSink sink(RichEdit1);
  stats::SampleGenerator(settings, Form2->RandomGenerator, sink)
      .GenerateSample(distribution, GeneratorFieldsOf(*Form27));
}

// ==================================================================== the commands

void TForm1::Button131Click(QObject*) {
  if (Form27) Form27->Open();
}

// The hypothesis-test window reads this page's sample at each test.
void TForm1::Button130Click(QObject*) {
  if (Form28 == nullptr) return;
  Form28->OnReadSample = [this] { return ReadSample(); };
  Form28->Open();
}

// Lines are appended as they stand in the file; a failure leaves the text
// as it was.
void TForm1::Button137Click(QObject*) {
  forms::RunCommand({kReadFileCaption, ""}, [this] {
    if (Form24 == nullptr) return;
    forms::OpenDialog& dialog = Form24->OpenDialog1;
    dialog.InitialDir = Form2 ? Form2->NumbersDir : std::string();
    dialog.FileName.clear();
    if (!dialog.Execute()) return;
    const std::string lines = ReadSampleFile(dialog.FileName);
    if (!(Form2 && Form2->AppendSample)) RichEdit1->Clear();
    RichEdit1->AppendLines(lines);
  });
}

void TForm1::Button138Click(QObject*) {
  forms::RunCommand({kWriteFileCaption, ""}, [this] {
    if (Form24 == nullptr) return;
    forms::SaveDialog& dialog = Form24->SaveDialog1;
    dialog.InitialDir = Form2 ? Form2->NumbersDir : std::string();
    dialog.FileName.clear();
    if (!dialog.Execute()) return;
    WriteNumberSetFile(dialog.FileName, RichEdit1->Lines());
  });
}

void TForm1::SpeedButton1Click(QObject*) {
  forms::RunCommand({kWriteFileCaption, ""}, [this] {
    if (!Form2) return;
    forms::SaveDialog& dialog = Form2->SaveDialog1;
    dialog.FileName.clear();
    if (!dialog.Execute()) return;
    std::unique_ptr<HtmlFile> file(HtmlOpen(dialog.FileName));
    if (!file) throw AException(kNoWriteText);
    HtmlBeginDocument(*file, "Совокупность случайных чисел - Vexora", false, "");
    HtmlHeading(*file, "h3", "center", "Случайная величина");
    HtmlTwoColumnLines(*file, RichEdit1->Lines(), "p", "center");
    HtmlEndDocument(*file);
    HtmlClose(file.release());
  });
}

// ==================================================================== the statistics

void TForm1::Button88Click(QObject*) {
  ShowNumber(*this, "Ошибка при вычислении среднего", &RandContainer::Mean);
}

// The variance about the mean (RandContainer::Variance): 0 for equal
// values and never negative, where the mean of the squares less the square
// of the mean cancels.
void TForm1::Button89Click(QObject*) {
  ShowNumber(*this, "Ошибка при вычислении дисперсии", &RandContainer::Variance);
}

void TForm1::Button90Click(QObject*) {
  ShowStatistic(*this, "Ошибка при вычислении отклонения", [](const std::vector<double>& s) {
    return DoubleToText(std::sqrt(RandContainer::Variance(s.data(), CountOf(s))));
  });
}

void TForm1::Button132Click(QObject*) { ShowMoment(*this, false); }
void TForm1::Button139Click(QObject*) { ShowMoment(*this, true); }

void TForm1::Button134Click(QObject*) {
  ShowNumber(*this, "Ошибка при вычислении минимума", &RandContainer::Min);
}

void TForm1::Button135Click(QObject*) {
  ShowNumber(*this, "Ошибка при вычислении максимума", &RandContainer::Max);
}

void TForm1::Button124Click(QObject*) {
  ShowStatistic(*this, "Ошибка при вычислении моды", [](const std::vector<double>& s) {
    return DoubleToText(SampleMode(s, BinCount(s.size())));
  });
}

void TForm1::Button123Click(QObject*) {
  ShowStatistic(*this, "Ошибка при вычислении медианы", [](const std::vector<double>& s) {
    return SampleMedian(s, BinCount(s.size()));
  });
}

void TForm1::Button121Click(QObject*) {
  forms::RunCommand({"Ошибка при построении доверительного интервала", ""}, [this] {
    std::string text = Edit11->Text();
    if (text.empty()) throw AException("Задайте доверительную вероятность");
    CommaToPoint(text);
    const double p = vx::ReadDecimal(text);
    if (p > 1) throw AException("Вероятность по определению <= 1");
    const std::vector<double> sample = ReadSample();
    if (sample.empty()) return;
    Edit9->SetText(stats::IntervalText(stats::ConfidenceInterval(sample, p)));
  });
}

void TForm1::Button113Click(QObject*) {
  forms::RunCommand({"Ошибка при построении графика ЭФР", ""}, [this] {
    const std::vector<double> sample = ReadSample();
    if (sample.empty()) return;
    DrawIntervalTable(stats::EdfTable(sample, BinCount(sample.size())), "График ЭФР", false);
  });
}

void TForm1::Button140Click(QObject*) {
  forms::RunCommand({"Ошибка при построении гистограммы", ""}, [this] {
    const std::vector<double> sample = ReadSample();
    if (sample.empty()) return;
    const int n = CountOf(sample);
    if (RandContainer::Min(sample.data(), n) == RandContainer::Max(sample.data(), n))
      throw AException(
          "Гистограмму заданного распределения построить невозможно, т.к. все элементы выборки "
          "равны");
    DrawIntervalTable(stats::HistogramTable(sample, BinCount(sample.size())), "Гистограмма", true);
  });
}

// ==================================================================== the rewriting commands

void TForm1::Button136Click(QObject*) {
  forms::RunCommand({kTransformCaption, "", kTransformFaultText}, [this] {
    std::string text = Edit10->Text();
    if (text.empty()) return;
    if (Form2 && Form2->CheckForbidden && text.front() != '[')
      CheckForbiddenChars(text, Form2->ForbiddenChars);
    Formula formula;
    ParseFormula(formula, text);
    const char32_t variable = FirstFreeVariable(formula.root);
    RewriteSample(RichEdit1, [&formula, variable](double x) {
      return GeneralText(::Calc(formula, variable, x, std::numeric_limits<double>::infinity()));
    });
  });
}

void TForm1::Button133Click(QObject*) {
  forms::RunCommand({kTransformCaption, "", kTransformFaultText}, [this] {
    const std::vector<double> sample = ReadSample();
    if (sample.empty()) return;
    const double mean = RandContainer::Mean(sample.data(), CountOf(sample));
    RewriteSample(RichEdit1, [mean](double x) { return GeneralText(x - mean); });
  });
}
