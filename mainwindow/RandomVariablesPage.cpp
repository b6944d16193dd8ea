// The main window's page "Случайные величины": the sample, one value per
// line of RichEdit1, which every command reads afresh (ReadSample); the
// generator window's command that writes new samples into it; its line
// count; its files and its HTML page.
#include <string>
#include <vector>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Glyphs.h"
#include "forms/Layouts.h"
#include "mainwindow/MainForm.h"
#include "settings/Properties.h"
#include "statistics/CreateCom.h"
#include "statistics/Generators.h"
#include "statistics/SampleText.h"

namespace {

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

// The generators write into the page's sample text: each batch of values
// becomes one piece of text, added in one step.
class PageSink : public stats::SampleSink {
 public:
  PageSink(TForm1& window, std::function<void(const std::string&)> append)
      : window_(window), append_(std::move(append)) {}
  void Clear() override { window_.RichEdit1->Clear(); }
  void Write(const std::vector<double>& values, bool integers) override {
    append_(stats::SampleLines(values, integers));
  }

 private:
  TForm1& window_;
  std::function<void(const std::string&)> append_;
};

}  // namespace

void TForm1::BuildRandomVariablesPage() {
  auto* page = new QHBoxLayout(TabSheet4);

  auto* sample = forms::NewColumn(page);
  RichEdit1 = new forms::Memo(sample);
  RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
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
  create->addStretch(1);

  auto* operations = forms::GroupGrid("Операции над совокупностью", commands);
  Edit9 = new forms::Edit("", nullptr, "Результат последней операции");
  operations->addWidget(Edit9, 0, 0, 1, 2);
  Edit8 = new forms::Edit("", nullptr, "Порядок вычисляемого момента");
  forms::AddRow(operations, 1, "Порядок", Edit8);
  Edit11 = new forms::Edit;
  forms::AddRow(operations, 2, "Доверит. вер-ть", Edit11);
  operations->setColumnStretch(1, 1);

  auto* transformation = forms::GroupGrid("Преобразование набора", commands);
  Edit10 = new forms::Edit("", nullptr, "Функция преобразования");
  forms::AddRow(transformation, 0, "Функция случ.величины", Edit10);
  transformation->setColumnStretch(1, 1);
  commands->addStretch(1);

  connect(RichEdit1, &QPlainTextEdit::textChanged, this, [this] { Memo1Change(RichEdit1); });
  forms::OnClick(Button131, this, &TForm1::Button131Click);
}

// ==================================================================== the sample

void TForm1::Memo1Change(QObject*) {
  // The document's blocks are the lines, and one more, empty, after a
  // final line break; no list of lines is made.
  const QTextDocument* document = RichEdit1->document();
  int lines = document->blockCount();
  if (document->lastBlock().text().isEmpty()) --lines;
  Label19->SetCaption(std::to_string(lines));
}

std::vector<double> TForm1::ReadSample() {
  std::vector<double> values = stats::ReadSampleValues(RichEdit1->Text());
  SampleSize = static_cast<std::int32_t>(values.size());
  return values;
}

void TForm1::AppendSampleText(const std::string& lines) {
  if (lines.empty()) return;
  QTextDocument* document = RichEdit1->document();
  QString text = forms::ToQ(lines);
  // After a last line without its line break, the new lines start on a
  // line of their own.
  const QString last = document->lastBlock().text();
  if (!last.isEmpty()) text.prepend(QLatin1Char('\n'));
  QTextCursor cursor(document);
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text);
}

void TForm1::GenerateSample(int distribution) {
  if (Form2 == nullptr || Form27 == nullptr) return;
  const stats::GeneratorSettings settings = GeneratorSettingsInForce(*Form2);
  PageSink sink(*this, [this](const std::string& lines) { AppendSampleText(lines); });
  stats::SampleGenerator(settings, Form2->RandomGenerator, sink)
      .GenerateSample(distribution, GeneratorFieldsOf(*Form27));
}

// ==================================================================== the commands

void TForm1::Button131Click(QObject*) {
  if (Form27) Form27->Open();
}
