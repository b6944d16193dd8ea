// The main window's page "Случайные величины": the sample, one value per
// line of RichEdit1, which every command reads afresh (ReadSample); the
// generator window's command that writes new samples into it; its line
// count; its files and its HTML page.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Glyphs.h"
#include "forms/Layouts.h"
#include "mainwindow/MainForm.h"
#include "numbertools/NumList.h"
#include "numbertools/NumberSetFile.h"
#include "platform/AException.h"
#include "platform/TextFile.h"
#include "settings/HtmlWriter.h"
#include "settings/Properties.h"
#include "statistics/CreateCom.h"
#include "statistics/Criterio.h"
#include "statistics/Generators.h"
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

// Lines (each ended by a line break) added after the sample's last line,
// in one step: a text of many lines is built once, never line by line.
void AppendLines(forms::Memo* memo, const std::string& lines) {
  if (lines.empty()) return;
  QTextDocument* document = memo->document();
  QString text = forms::ToQ(lines);
  // After a last line without its line break, the new lines start on a
  // line of their own.
  if (!document->lastBlock().text().isEmpty()) text.prepend(QLatin1Char('\n'));
  QTextCursor cursor(document);
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text);
}

// The generators write into the sample text: each batch of values becomes
// one piece of text.
class MemoSink : public stats::SampleSink {
 public:
  explicit MemoSink(forms::Memo* memo) : memo_(memo) {}
  void Clear() override { memo_->Clear(); }
  void Write(const std::vector<double>& values, bool integers) override {
    AppendLines(memo_, stats::SampleLines(values, integers));
  }

 private:
  forms::Memo* memo_;
};

}  // namespace

void TForm1::BuildRandomVariablesPage() {
  auto* page = new QHBoxLayout(TabSheet4);

  auto* sample = forms::NewColumn(page);
  RichEdit1 = new forms::Memo(sample);
  RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab moves on to the next control, as in the other fields.
  RichEdit1->setTabChangesFocus(true);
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

  forms::OnChange(RichEdit1, this, &TForm1::Memo1Change);
  forms::OnClick(Button137, this, &TForm1::Button137Click);
  forms::OnClick(Button138, this, &TForm1::Button138Click);
  forms::OnClick(SpeedButton1, this, &TForm1::SpeedButton1Click);
  forms::OnClick(Button131, this, &TForm1::Button131Click);
  forms::OnClick(Button130, this, &TForm1::Button130Click);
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
    AppendLines(RichEdit1, lines);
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
