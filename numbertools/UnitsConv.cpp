#include "numbertools/UnitsConv.h"

#include <utility>

#include <QAbstractItemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>

#include "engine/OutputFormat.h"
#include "engine/Text.h"
#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Dialogs.h"
#include "forms/Layouts.h"
#include "numbertools/ConverterFile.h"
#include "numbertools/RedConv.h"
#include "platform/AException.h"
#include "platform/Decimal.h"
#include "platform/FloatControl.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "settings/ExitFiles.h"

TForm21* Form21 = nullptr;

namespace {

constexpr int kMinWidth = 320;
constexpr int kMinHeight = 199;
constexpr const char* kLoadCaption = "Ошибка при загрузке списка конвертаций";
constexpr const char* kWriteCaption = "Ошибка при записи списка конвертаций";
constexpr const char* kNotWrittenText = "Не удаётся открыть файл для записи";
// A section named so converts by its coefficients like any other, but its
// units would need offsets: no factor is shown.
constexpr const char* kSpecialSection = "Температура";

// Fills a unit list with no unit chosen and without a change: a choice is
// the user's.
void FillQuietly(forms::ComboBox* box, const std::vector<std::string>& items) {
  const QSignalBlocker quiet(box);
  box->SetItems(items);
  box->SetItemIndex(-1);
}

}  // namespace

TForm21::TForm21(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Конвертер");
  BuildControls();
  FormCreate(this);
}

TForm21::~TForm21() { FormDestroy(this); }

void TForm21::BuildControls() {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(8, 8, 8, 8);
  Label1 = new forms::Label("Тип", this);
  ComboBox1 = new forms::ComboBox(false, this);
  Label2 = new forms::Label("Из", this);
  ComboBox2 = new forms::ComboBox(false, this);
  Label3 = new forms::Label("В", this);
  ComboBox3 = new forms::ComboBox(false, this);
  Label6 = new forms::Label("Формула перевода:", this);
  Label7 = new forms::Label("", this);
  Label4 = new forms::Label("Значение", this);
  Edit1 = new forms::Edit("", this);
  Label5 = new forms::Label("Результат", this);
  Edit2 = new forms::Edit("", this);
  Button1 = new forms::Button("Перевести", this);
  Button2 = new forms::Button("Вставить результат", this);
  Button3 = new forms::Button("Редактировать список", this);
  Button1->setDefault(true);

  // Captions left, fields in the middle, the commands right beside what
  // they work on.
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(ComboBox1, 0, 1, 1, 2);
  auto* units = new QHBoxLayout;
  units->addWidget(ComboBox2, 1);
  units->addWidget(Label3);
  units->addWidget(ComboBox3, 1);
  grid->addWidget(Label2, 1, 0);
  grid->addLayout(units, 1, 1, 1, 2);
  auto* formula = new QHBoxLayout;
  formula->addWidget(Label6);
  formula->addWidget(Label7, 1);
  grid->addLayout(formula, 2, 0, 1, 3);
  grid->addWidget(Label4, 3, 0);
  grid->addWidget(Edit1, 3, 1);
  grid->addWidget(Button1, 3, 2);
  grid->addWidget(Label5, 4, 0);
  grid->addWidget(Edit2, 4, 1);
  grid->addWidget(Button2, 4, 2);
  grid->addWidget(Button3, 5, 2);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(6, 1);
  Label1->setBuddy(ComboBox1);
  Label2->setBuddy(ComboBox2);
  Label3->setBuddy(ComboBox3);
  Label4->setBuddy(Edit1);
  Label5->setBuddy(Edit2);
  // Long names are shown in the open list; they do not widen the window.
  for (forms::ComboBox* box : {ComboBox1, ComboBox2, ComboBox3}) {
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(5);
  }
  // Room for a number of 15 digits in the font in use: the calculator
  // writes the value, the conversion the result.
  for (forms::Edit* edit : {Edit1, Edit2}) edit->SetNumberWidth();
  // The section names are the editor's list; the editor is made first.
  if (Form22) ComboBox1->setModel(Form22->ListBox1->model());
  setTabOrder(ComboBox1, ComboBox2);
  setTabOrder(ComboBox2, ComboBox3);
  setTabOrder(ComboBox3, Edit1);
  setTabOrder(Edit1, Button1);
  setTabOrder(Button1, Edit2);
  setTabOrder(Edit2, Button2);
  setTabOrder(Button2, Button3);

  // The lists change by their chosen line, not by its text: two sections
  // or two units of one name are two choices all the same.
  for (auto [box, handler] : {std::pair{ComboBox1, &TForm21::ComboBox1Change},
                              {ComboBox2, &TForm21::ComboBox2Change},
                              {ComboBox3, &TForm21::ComboBox2Change}})
    connect(box, &QComboBox::currentIndexChanged, this,
            [this, box = box, handler = handler] { (this->*handler)(box); });
  forms::OnClick(Button1, this, &TForm21::Button1Click);
  forms::OnClick(Button2, this, &TForm21::Button2Click);
  forms::OnClick(Button3, this, &TForm21::Button3Click);

  forms::SetLeastSize(this, QSize(kMinWidth, kMinHeight));
  resize(minimumSize());
}

// ==================================================================== the file

std::string TForm21::ConverterFile() const {
  return vx::ProgramPath(StartFolder, converter::FileName);
}

std::string TForm21::TablesText() const {
  return converter::TablesText(SectionNames(), UnitNames, Coefficients);
}

void TForm21::FormCreate(QObject*) {
  StartFolder = vx::CurrentDirectory();
  FileRead = false;
  readFailure_ = ReadFileAtStart(kLoadCaption, [this] { ReadFile(); });
  startText_ = TablesText();
}

void TForm21::ReadFile() {
  SectionCount = 0;
  UnitCounts.clear();
  UnitNames.clear();
  Coefficients.clear();
  SetSectionNames({});
  const std::string path = ConverterFile();
  if (vx::NothingAtPath(path)) {
    // Created empty; the exit writes the empty tables into it.
    vx::WriteNewTextFile(path, "");
    FileRead = true;
    throw AException(converter::NoFileText);
  }
  converter::Tables tables;
  bool whole = false;
  vx::TextDamage damage = vx::TextDamage::None;
  const std::optional<std::string> text =
      vx::ReadTextFile(path, &damage, converter::MaxFileBytes);
  if (damage == vx::TextDamage::TooLarge) {
    // Too large to be a converter file: not read at all.
  } else {
    if (!text && damage != vx::TextDamage::None)
      throw AException(vx::DamagedFileText(converter::FileLabel, path, damage));
    // An existing file that cannot be read (a FIFO, a device, a link to
    // nothing) is left as it is.
    if (!text) throw AException(converter::NoFileText);
    whole = converter::ParseTables(*text, tables);
  }
  // The sections read completely, and nothing else.
  SectionCount = static_cast<std::int32_t>(tables.sections.size());
  UnitNames = std::move(tables.units);
  Coefficients = std::move(tables.coefficients);
  UnitCounts.clear();
  for (const auto& units : UnitNames) UnitCounts.push_back(static_cast<std::int32_t>(units.size()));
  SetSectionNames(tables.sections);
  FileRead = whole;
  if (!whole) throw AException(converter::DamagedText);
}

void TForm21::FormDestroy(QObject*) {
  SaveReadFileAtExit(
      ConverterFile(), [this] { return TablesText(); }, startText_, FileRead, readFailure_,
      "таблицы конвертера", kNotWrittenText, kWriteCaption);
}

// ==================================================================== the tables

std::vector<std::string> TForm21::SectionNames() const { return ComboBox1->Items(); }

int TForm21::EditorChoice() const { return Form22 ? Form22->ListBox1->ItemIndex() : -1; }

template <class Change>
void TForm21::ChangeSections(int chosen, int editorChosen, Change change) {
  forms::ListBox* list = Form22 ? Form22->ListBox1 : nullptr;
  const QSignalBlocker quietBox(ComboBox1);
  const QSignalBlocker quietList(list);
  change(*ComboBox1->model());
  ComboBox1->SetItemIndex(chosen);
  if (list) list->SetItemIndex(editorChosen);
}

void TForm21::SetSectionNames(const std::vector<std::string>& names) {
  ChangeSections(-1, -1, [&](QAbstractItemModel& model) {
    model.removeRows(0, model.rowCount());
    model.insertRows(0, static_cast<int>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i)
      model.setData(model.index(static_cast<int>(i), 0), forms::ToQ(names[i]));
  });
  RefreshConverterViews();
}

void TForm21::AddSection(const std::string& name) {
  ChangeSections(ComboBox1->ItemIndex(), EditorChoice(), [&](QAbstractItemModel& model) {
    const int row = model.rowCount();
    model.insertRows(row, 1);
    model.setData(model.index(row, 0), forms::ToQ(name));
  });
  UnitNames.push_back({"Без_имени"});
  Coefficients.push_back({1.0L});
  UnitCounts.push_back(1);
  ++SectionCount;
  RefreshConverterViews();
}

void TForm21::DeleteSection(int section) {
  // The deleted section is chosen nowhere afterwards (a list view would
  // move the choice to a neighbour, and a second click delete that one);
  // another chosen section stays chosen.
  auto after = [section](int chosen) {
    return chosen == section ? -1 : chosen - (chosen > section ? 1 : 0);
  };
  ChangeSections(after(ComboBox1->ItemIndex()), after(EditorChoice()),
                 [&](QAbstractItemModel& model) { model.removeRows(section, 1); });
  UnitNames.erase(UnitNames.begin() + section);
  Coefficients.erase(Coefficients.begin() + section);
  UnitCounts.erase(UnitCounts.begin() + section);
  --SectionCount;
  RefreshConverterViews();
}

void TForm21::RenameSection(int section, const std::string& name) {
  ChangeSections(ComboBox1->ItemIndex(), EditorChoice(), [&](QAbstractItemModel& model) {
    model.setData(model.index(section, 0), forms::ToQ(name));
  });
  RefreshConverterViews();
}

void TForm21::AddUnit(int section, const std::string& name, long double coefficient) {
  UnitNames[section].push_back(name);
  Coefficients[section].push_back(coefficient);
  ++UnitCounts[section];
  RefreshConverterViews();
}

void TForm21::ChangeUnit(int section, int unit, const std::string& name, long double coefficient) {
  UnitNames[section][unit] = name;
  Coefficients[section][unit] = coefficient;
  RefreshConverterViews();
}

void TForm21::DeleteUnit(int section, int unit) {
  UnitNames[section].erase(UnitNames[section].begin() + unit);
  Coefficients[section].erase(Coefficients[section].begin() + unit);
  --UnitCounts[section];
  RefreshConverterViews();
}

void TForm21::RefreshConverterViews() {
  ComboBox1Change(ComboBox1);
  if (Form22) Form22->ListBox1Click(Form22->ListBox1);
}

// ==================================================================== handlers

void TForm21::ComboBox1Change(QObject*) {
  Label7->SetCaption("");
  Factor = 0;
  const int section = ComboBox1->ItemIndex();
  const std::vector<std::string> none;
  const std::vector<std::string>& units =
      section >= 0 && section < SectionCount ? UnitNames[section] : none;
  FillQuietly(ComboBox2, units);
  FillQuietly(ComboBox3, units);
}

void TForm21::ComboBox2Change(QObject*) {
  const int section = ComboBox1->ItemIndex();
  const int from = ComboBox2->ItemIndex();
  const int to = ComboBox3->ItemIndex();
  if (section < 0 || from < 0 || to < 0) return;
  // Under the floating-point settings: a "to" coefficient of 0 from a
  // user's file divides by zero.
  Factor = vx::FDiv(Coefficients[section][from], Coefficients[section][to]);
  if (ComboBox1->Text() == kSpecialSection) {
    Label7->SetCaption("Особая");
    return;
  }
  Label7->SetCaption(FloatToText(OutputFormat.Notation, OutputFormat.DoublePrecision,
                                 OutputFormat.DoubleDigits, OutputFormat.FormatString,
                                 static_cast<double>(Factor)) +
                     " * x");
}

void TForm21::Button1Click(QObject*) {
  std::string text = Edit1->Text();
  if (text.empty()) return;
  CommaToPoint(text);
  const long double value = vx::FMul(vx::ReadDecimalLong(text), Factor);
  Edit2->SetText(FloatToText(OutputFormat.Notation, OutputFormat.ExtendedPrecision,
                             OutputFormat.ExtendedDigits, OutputFormat.FormatString, value));
}

void TForm21::Button2Click(QObject*) {
  if (OnInsertValue) OnInsertValue(Edit2->Text(), true);
}

void TForm21::Button3Click(QObject*) {
  if (Form22) Form22->Open();
}
