/*
 * Runs a window that holds a set of numbers in a memo, one per line, and a single number in the
 * field above it. The arithmetic commands read the whole set afresh from the memo and write their
 * result to the field; factorisation goes the other way, from the field to the memo. GCD and LCM
 * take the lines as 32-bit integers, the other commands as long double. Refusals are thrown as
 * exceptions inside forms::RunCommand, which is given the error text of the command. The prime
 * table is loaded at the first factorisation and then kept with the window.
 */
#include "numbertools/NumList.h"

#include <cstdint>
#include <iterator>
#include <optional>

#include <QGridLayout>
#include <QVBoxLayout>

#include "engine/OutputFormat.h"
#include "engine/Text.h"
#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Layouts.h"
#include "numbertools/Fractions.h"
#include "numbertools/NumberSetFile.h"
#include "numbertools/Primes.h"
#include "platform/AException.h"
#include "platform/CConv.h"
#include "platform/Decimal.h"
#include "platform/NumberText.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "settings/HtmlWriter.h"
#include "settings/Properties.h"

TForm24* Form24 = nullptr;

namespace {

const forms::CommandErrors kComputing{"Ошибка при вычислении", ""};

const char* const kLcmOverflowText = "НОК выходит за разрядную сетку";

// Lcm(a, b) = (a / Gcd(a, b)) * b in 64 bits, so that a result beyond 32
// bits is seen rather than wrapped.
std::int64_t Lcm64(std::int32_t a, std::int32_t b) {
  // Dividing before multiplying keeps the intermediate small: for 6 and 4 it is 6 / 2 * 4 = 12.
  // Only the first operand needs the cast, as the whole expression then runs in 64 bits.
  return static_cast<std::int64_t>(a) / Gcd(a, b) * b;
}

// The least common multiple of the set as the array form builds it (one
// value as it is; Lcm(v0, v1), then Lcm(v[i], r) for i from 1), refused
// with kLcmOverflowText as soon as it leaves the 32-bit range (its
// magnitude never shrinks), and when it is negative.
std::int32_t SetLcm(const std::vector<std::int32_t>& v) {
  if (v.empty()) throw FractionFailure{};
  std::int64_t r = v[0];
  const auto check = [&r] {
    // The bound is symmetric, so -2^31 is refused as well. The check must follow each step,
    // because the next one narrows r to 32 bits.
    if (r > INT32_MAX || r < -static_cast<std::int64_t>(INT32_MAX))
      throw AException(kLcmOverflowText);
  };
  if (v.size() > 1) {
    r = Lcm64(v[0], v[1]);
    check();
    // Starting at 1 takes v[1] a second time, which leaves the magnitude as it is. For {4, 6, 10},
    // r is 12, then Lcm(6, 12) = 12, then Lcm(10, 12) = 60.
    for (std::size_t i = 1; i < v.size(); ++i) {
      r = Lcm64(v[i], static_cast<std::int32_t>(r));
      check();
    }
  }
  // This also covers a single value, which skips the block above: a set of just -5 is refused
  // here.
  if (r < 0) throw AException(kLcmOverflowText);
  return static_cast<std::int32_t>(r);
}

}  // namespace

TForm24::TForm24(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Наборы чисел");
  // The folder current at creation is the base folder at start-up; the
  // calculator sets it again each time it opens the window.
  StartFolder = vx::CurrentDirectory();
  // Both dialogs share one filter, so a set that was saved is listed again when loading.
  for (auto* filter : {&OpenDialog1.Filter, &SaveDialog1.Filter}) *filter = NumberSetFilter;
  SaveDialog1.DefaultExt = "unf";
  BuildControls();
}

TForm24::~TForm24() = default;

void TForm24::BuildControls() {
  // The field and its factorisation above; the memo beside the column of
  // commands; the file commands at the foot of the column.
  auto* grid = new QGridLayout(this);
  Edit1 = new forms::Edit("");
  grid->addWidget(Edit1, 0, 0);
  Button5 = new forms::Button("Разложение");
  grid->addWidget(Button5, 0, 1);
  Memo1 = new forms::Memo;
  // Without wrapping, each visible line is one entry of the set.
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab moves on to the next control instead of putting a tab character into the set.
  Memo1->setTabChangesFocus(true);
  grid->addWidget(Memo1, 1, 0);
  auto* commands = new QVBoxLayout;
  commands->setContentsMargins(0, 0, 0, 0);
  grid->addLayout(commands, 1, 1);
  Button3 = new forms::Button("НОД", commands);
  Button4 = new forms::Button("НОК", commands);
  Button6 = new forms::Button("Сумма", commands);
  Button7 = new forms::Button("Произв.", commands);
  Button8 = new forms::Button("Min", commands);
  Button9 = new forms::Button("Max", commands);
  commands->addStretch(1);
  Button2 = new forms::Button("Загрузить", commands);
  Button1 = new forms::Button("Сохранить", commands);
  // Created without a layout, unlike the buttons above, because it is added to the column
  // separately with centred alignment.
  SpeedButton1 =
      new forms::SpeedButton(forms::Glyph::SaveHtml, nullptr, "Сохранить набор в формате HTML");
  commands->addWidget(SpeedButton1, 0, Qt::AlignHCenter);
  grid->setColumnStretch(0, 1);
  grid->setRowStretch(1, 1);

  // Enter in the field factorises its number.
  Button5->setDefault(true);
  QWidget* order[] = {Edit1,   Button5, Memo1,   Button3, Button4, Button6,
                      Button7, Button8, Button9, Button2, Button1, SpeedButton1};
  // Each control is chained to the one before it, so the pairs must be set in array order. A new
  // control has to be put into the array to get its place.
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  forms::SetLeastSize(this, QSize(280, 303));
  // Comes after the least size is set, since the starting size is the larger of that minimum and
  // 300 x 340 in each dimension.
  resize(minimumSize().expandedTo(QSize(300, 340)));

  forms::OnClick(Button2, this, &TForm24::Button2Click);
  forms::OnClick(Button1, this, &TForm24::Button1Click);
  forms::OnClick(Button3, this, &TForm24::Button3Click);
  forms::OnClick(Button4, this, &TForm24::Button4Click);
  forms::OnClick(Button6, this, &TForm24::Button6Click);
  forms::OnClick(Button7, this, &TForm24::Button7Click);
  forms::OnClick(Button8, this, &TForm24::Button8Click);
  forms::OnClick(Button9, this, &TForm24::Button9Click);
  forms::OnClick(Button5, this, &TForm24::Button5Click);
  forms::OnClick(SpeedButton1, this, &TForm24::SpeedButton1Click);
}

// ---------------------------------------------------------------- files

void TForm24::Button2Click(QObject*) {
  forms::RunCommand({"Ошибка при чтении набора", ""}, [this] {
    // Form2 may be null; the dialog then gets an empty starting folder.
    OpenDialog1.InitialDir = Form2 ? Form2->NumbersDir : std::string();
    OpenDialog1.FileName.clear();
    if (!OpenDialog1.Execute()) return;
    // Read whole before the memo changes: a file that cannot be read
    // leaves the set as it was.
    Memo1->SetLines(ReadNumberSetFile(OpenDialog1.FileName));
  });
}

void TForm24::Button1Click(QObject*) {
  forms::RunCommand({"Ошибка при записи набора", ""}, [this] {
    SaveDialog1.InitialDir = Form2 ? Form2->NumbersDir : std::string();
    SaveDialog1.FileName.clear();
    if (!SaveDialog1.Execute()) return;
    // The lines are written as they stand: the check for empty lines applies to the arithmetic
    // commands, not to saving.
    WriteNumberSetFile(SaveDialog1.FileName, Memo1->Lines());
  });
}

void TForm24::SpeedButton1Click(QObject*) {
  forms::RunCommand({"Ошибка при записи файла", ""}, [this] {
    if (!Form2) return;
    // This is Form2's dialog, not the window's own SaveDialog1, which is set up for number set
    // files. The chosen name stays in it afterwards, so it is cleared before each use.
    forms::SaveDialog& dialog = Form2->SaveDialog1;
    dialog.FileName.clear();
    if (!dialog.Execute()) return;
    // The unique_ptr frees the object if one of the writing steps throws.
    std::unique_ptr<HtmlFile> file(HtmlOpen(dialog.FileName));
    if (!file) throw AException("Не удаётся открыть файл для записи");
    HtmlBeginDocument(*file, "Целочисленный набор - Vexora", false, "");
    HtmlHeading(*file, "h3", "center", "Целочисленный набор");
    HtmlTwoColumnLines(*file, Memo1->Lines(), "p", "center");
    HtmlEndDocument(*file);
    // Ownership passes to HtmlClose; with get() instead of release() the unique_ptr would delete
    // the object a second time.
    HtmlClose(file.release());
  });
}

// ---------------------------------------------------------------- the set

std::vector<std::string> TForm24::SetLines() const {
  // One empty line refuses the whole set, so no command computes on part of it. A list without
  // lines passes, and the callers deal with it themselves.
  std::vector<std::string> lines = Memo1->Lines();
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].empty())
      throw AException("Строка № " + std::to_string(i) +
                       " пуста. Числовое поле не должно содержать пустых строк");
  return lines;
}

std::vector<std::int32_t> TForm24::IntegerValues() const {
  std::vector<std::int32_t> values;
  for (const std::string& line : SetLines()) values.push_back(vx::Atol32(line));
  return values;
}

std::vector<long double> TForm24::RealValues() const {
  std::vector<long double> values;
  // The line is taken by value because CommaToPoint changes it in place; the memo keeps what the
  // user typed.
  for (std::string line : SetLines()) {
    CommaToPoint(line);
    values.push_back(vx::ReadDecimalLong(line));
  }
  return values;
}

void TForm24::ShowReal(long double value) {
  // Real results follow the shared OutputFormat settings, while the integer results of GCD and LCM
  // are written with std::to_string.
  Edit1->SetText(FloatToText(OutputFormat.Notation, OutputFormat.ExtendedPrecision,
                             OutputFormat.ExtendedDigits, OutputFormat.FormatString, value));
}

void TForm24::Button3Click(QObject*) {
  forms::RunCommand(kComputing, [this] {
    const std::vector<std::int32_t> values = IntegerValues();
    const std::int32_t gcd = Gcd(values.data(), static_cast<std::int32_t>(values.size()));
    Edit1->SetText(std::to_string(gcd));
  });
}

void TForm24::Button4Click(QObject*) {
  forms::RunCommand(kComputing,
                    [this] { Edit1->SetText(std::to_string(SetLcm(IntegerValues()))); });
}

void TForm24::Button6Click(QObject*) {
  forms::RunCommand(kComputing, [this] {
    long double sum = 0;
    for (long double v : RealValues()) sum += v;
    ShowReal(sum);
  });
}

void TForm24::Button7Click(QObject*) {
  forms::RunCommand(kComputing, [this] {
    // Starts at 1, since 0 would make every product 0. A set without values therefore gives 1, as
    // the sum gives 0.
    long double product = 1;
    for (long double v : RealValues()) product *= v;
    ShowReal(product);
  });
}

void TForm24::Button8Click(QObject*) {
  forms::RunCommand(kComputing, [this] {
    const std::vector<long double> values = RealValues();
    // There is no least value to show, and values[0] would not exist; the field keeps its text.
    if (values.empty()) return;
    long double least = values[0];
    for (long double v : values)
      if (v < least) least = v;
    ShowReal(least);
  });
}

void TForm24::Button9Click(QObject*) {
  forms::RunCommand(kComputing, [this] {
    const std::vector<long double> values = RealValues();
    if (values.empty()) return;
    // Starts from a member of the set, not from 0: for {-5, -3} the result is -3, while a start at
    // 0 would win over both.
    long double largest = values[0];
    for (long double v : values)
      if (v > largest) largest = v;
    ShowReal(largest);
  });
}

// ---------------------------------------------------------------- factors

void TForm24::LoadPrimeTable() {
  // Shown before the file is read. A failed load leaves PrimesLoaded false, so the next
  // factorisation shows this again and retries.
  forms::Dialogs().Warning(
      "Вычисления производятся первый раз и будут продолжаться немного дольше, чем обычно, т.к. "
      "загружается таблица простых чисел",
      "Сообщение");
  // The elements start uninitialised, so only the first PrimeCount of them may be read. A buffer
  // left from a failed load is used again.
  if (!PrimeTable) PrimeTable = std::make_unique_for_overwrite<std::int64_t[]>(PrimeTableCapacity);
  const std::string path = vx::ProgramPath(StartFolder, PrimeTableFile);
  vx::TextDamage damage = vx::TextDamage::None;
  const std::optional<std::string> text = vx::ReadTextFile(path, &damage);
  // Damage is tested before absence, so a damaged file is reported as such, with its path.
  if (damage != vx::TextDamage::None)
    throw AException(vx::DamagedFileText("Файл таблицы простых чисел", path, damage));
  if (!text) throw AException("Не удаётся открыть файл таблицы простых чисел.");
  PrimeCount = ReadPrimeTable(*text, PrimeTable.get());
  // Set last, once the table and its count are both in place, as Button5Click tests this flag
  // alone.
  PrimesLoaded = true;
}

void TForm24::Button5Click(QObject*) {
  forms::RunCommand(kComputing, [this] {
    const std::string text = Edit1->Text();
    // An empty field is not an error; the command just does nothing.
    if (text.empty()) return;
    // The form library's check that the text is a number: its refusal is
    // a standard exception.
    (void)vx::StrToFloat(text);
    const std::int64_t n = Atoi64(text);
    // Both range checks come before the table is loaded, so a refused number costs neither the
    // warning nor the reading.
    if (n <= 0) throw AException("Невозможно получить разложение отрицательного числа или нуля");
    if (n > LargestFactorised) throw AException("Число выходит за разрядную сетку");
    if (!PrimesLoaded) LoadPrimeTable();
    std::vector<std::int64_t> factors;
    Factorise(n, PrimeTable.get(), PrimeCount, factors);
    std::vector<std::string> lines;
    lines.reserve(factors.size());
    for (std::int64_t f : factors) lines.push_back(std::to_string(f));
    // The factors replace the set, and the other commands can then work on them. This comes after
    // every step that may throw, so a refusal leaves the old set in the memo.
    Memo1->SetLines(lines);
  });
}
