#include "numbertools/Hardware.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "engine/OutputFormat.h"
#include "engine/Text.h"
#include "forms/Bind.h"
#include "forms/Colors.h"
#include "forms/Layouts.h"
#include "numbertools/MachineRepresentations.h"
#include "platform/Decimal.h"
#include "settings/Properties.h"

TForm25* Form25 = nullptr;

namespace {

constexpr std::int32_t kPurple = 0x800080;
constexpr int kBases[4] = {10, 16, 8, 2};
constexpr int kWordWidths[3] = {8, 16, 32};
// Digits after the point of the reals in the bases other than 10.
constexpr std::int32_t kRealFractionDigits = 18;

// Sets Busy for a handler's duration, cleared however it ends.
class BusyScope {
 public:
  explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
  ~BusyScope() { busy_ = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool& busy_;
};

// The settings of the window: those of the settings record, or their
// factory values while there is none.
bool StaticMachineViews() { return !Form2 || Form2->StaticMachineViews; }
bool ExtendShortWords() { return Form2 && Form2->ExtendShortWords; }
int IntegerReadField() { return Form2 ? Form2->IntegerReadField : 3; }
int RealReadField() { return Form2 ? Form2->RealReadField : 3; }

forms::Label* Notice(const std::string& caption, std::int32_t color, QBoxLayout* where) {
  auto* label = new forms::Label(caption, where);
  label->SetFontColor(color);
  forms::KeepPlaceWhenHidden(label);
  label->hide();
  return label;
}

// The frame of a group's base fields, growing with the window.
QGridLayout* BaseGrid(QBoxLayout* where) {
  auto* grid = forms::GroupGrid("Математическое представление", nullptr);
  where->addWidget(grid->parentWidget(), 1);
  return grid;
}

// A caption beside its field at (row, column) of a grid.
void CaptionAt(QGridLayout* grid, const std::string& caption, QWidget* field, int row, int column) {
  auto* label = new forms::Label(caption);
  label->setBuddy(field);
  grid->addWidget(label, row, column);
}

// A representation of `digits` digits, as wide as its fields show it: the
// digits and the two blanks between sign, exponent and fraction.
QString RepresentationText(int digits) {
  return QStringLiteral("0 ") + QString(digits - 2, QLatin1Char('0')) + QStringLiteral(" 0");
}

machine::Size SizeOf(const forms::RadioGroup* group) {
  switch (group->ItemIndex()) {
    case 0:
      return machine::Size::Short;
    case 2:
      return machine::Size::Extended;
    default:
      return machine::Size::Double;
  }
}

}  // namespace

TForm25::TForm25(QWidget* Owner)
    : forms::Form(Owner), ZeroBits(32, '0'), OneBits(32, '1') {
  SetCaption("Машинные представления");
  auto* column = new QVBoxLayout(this);
  BuildIntegerGroup(column);
  BuildRealGroup(column);
  forms::SetLeastSize(this, QSize(551, 402));

  forms::OnShow(this, this, &TForm25::FormShow);
  forms::OnChange(Edit7, this, &TForm25::Edit7Change);
  forms::OnChange(Edit8, this, &TForm25::Edit8Change);
  forms::OnChange(Edit9, this, &TForm25::Edit9Change);
  forms::OnChange(Edit10, this, &TForm25::Edit10Change);
  forms::OnChange(Edit1, this, &TForm25::Edit1Change);
  forms::OnChange(Edit2, this, &TForm25::Edit2Change);
  forms::OnChange(Edit3, this, &TForm25::Edit3Change);
  forms::OnClick(Button3, this, &TForm25::Button3Click);
  forms::OnClick(Button4, this, &TForm25::Button4Click);
  forms::OnClick(Button6, this, &TForm25::Button6Click);
  forms::OnChange(Edit11, this, &TForm25::Edit11Change);
  forms::OnChange(Edit12, this, &TForm25::Edit12Change);
  forms::OnChange(Edit13, this, &TForm25::Edit13Change);
  forms::OnChange(Edit14, this, &TForm25::Edit14Change);
  forms::OnClick(Button1, this, &TForm25::Button1Click);
  forms::OnClick(Button2, this, &TForm25::Button2Click);
  forms::OnClick(Button5, this, &TForm25::Button5Click);
}

// The integers: the words with the interpretation beside the two short
// ones and the notices beside the longest; the bases below, with the
// commands at their side.
void TForm25::BuildIntegerGroup(QBoxLayout* column) {
  integers_ = new forms::GroupBox("Целочисленные", column);
  auto* group = new QVBoxLayout(integers_);
  auto* words = new QGridLayout;
  group->addLayout(words);
  Edit1 = new forms::Edit();
  Edit2 = new forms::Edit();
  Edit3 = new forms::Edit();
  forms::AddRow(words, 0, "BYTE", Edit1);
  forms::AddRow(words, 1, "16bit-WORD", Edit2);
  auto* longest = new QHBoxLayout;
  longest->addWidget(Edit3);
  CaptionAt(words, "32-bit WORD", Edit3, 2, 0);
  words->addLayout(longest, 2, 1, 1, 2);
  forms::Edit* fields[] = {Edit1, Edit2, Edit3};
  for (int i = 0; i < 3; ++i) {
    fields[i]->setMaxLength(kWordWidths[i]);
    fields[i]->SetDigitWidth(kWordWidths[i] + 1);
  }
  words->setAlignment(Edit1, Qt::AlignLeft);
  RadioGroup2 = new forms::RadioGroup("Интерпретация представления целых чисел",
                                      {"Знаковая", "Беззнаковая"});
  // The two items side by side, beside the byte and the 16-bit word.
  RadioGroup2->SetColumns(2);
  RadioGroup2->SetItemIndex(0);
  words->addWidget(RadioGroup2, 0, 2, 2, 1);
  words->setColumnStretch(2, 1);
  longest->addStretch();
  Label16 = Notice("Переполнение", forms::ColorRed, longest);
  Label18 = Notice("Ошибка", kPurple, longest);

  auto* lower = new QHBoxLayout;
  group->addLayout(lower);
  QGridLayout* bases = BaseGrid(lower);
  Edit7 = new forms::Edit();
  Edit8 = new forms::Edit();
  Edit9 = new forms::Edit();
  Edit10 = new forms::Edit();
  int at = 0;
  for (auto [caption, field] : {std::pair{"10 сс", Edit7}, {"16 сс", Edit8}, {"8 сс", Edit9}}) {
    CaptionAt(bases, caption, field, 0, at++);
    bases->addWidget(field, 0, at);
    bases->setColumnStretch(at++, 1);
  }
  // Base 2 takes the whole row: 32 digits and the sign.
  CaptionAt(bases, "2 сс", Edit10, 1, 0);
  bases->addWidget(Edit10, 1, 1, 1, 5);
  auto* commands = new QVBoxLayout;
  lower->addLayout(commands);
  Button3 = new forms::Button("Comp <== Math", commands);
  Button4 = new forms::Button("Comp ==> Math", commands);
  Button6 = new forms::Button("Очистить всё", commands);
  commands->addStretch();
}

// The reals: the representations as wide as the window, with the commands
// beside them; the bases below, with the format and the notices at their
// side.
void TForm25::BuildRealGroup(QBoxLayout* column) {
  reals_ = new forms::GroupBox("Вещественные", column);
  auto* group = new QVBoxLayout(reals_);
  auto* upper = new QHBoxLayout;
  group->addLayout(upper);
  auto* fields = new QGridLayout;
  upper->addLayout(fields, 1);
  Edit4 = new forms::Edit();
  Edit5 = new forms::Edit();
  Edit6 = new forms::Edit();
  // Every representation of the double size shows whole.
  for (forms::Edit* field : {Edit4, Edit5, Edit6})
    field->setMinimumWidth(field->WidthFor(RepresentationText(64)));
  forms::AddRow(fields, 0, "IBM-370", Edit4);
  forms::AddRow(fields, 1, "PDP-11, VAX", Edit5);
  forms::AddRow(fields, 2, "IEEE (PC)", Edit6);
  auto* commands = new QVBoxLayout;
  upper->addLayout(commands);
  Button1 = new forms::Button("Comp <== Math", commands);
  Button2 = new forms::Button("Comp ==> Math", commands);
  Button5 = new forms::Button("Очистить всё", commands);
  commands->addStretch();

  auto* lower = new QHBoxLayout;
  group->addLayout(lower);
  QGridLayout* bases = BaseGrid(lower);
  Edit11 = new forms::Edit();
  Edit12 = new forms::Edit();
  Edit13 = new forms::Edit();
  Edit14 = new forms::Edit();
  forms::AddRow(bases, 0, "10 сс", Edit11);
  forms::AddRow(bases, 1, "16 сс", Edit12);
  forms::AddRow(bases, 2, "8 сс", Edit13);
  forms::AddRow(bases, 3, "2 сс", Edit14);
  auto* side = new QVBoxLayout;
  lower->addLayout(side);
  RadioGroup1 = new forms::RadioGroup(
      "Формат вещественных чисел",
      {"Короткий формат", "Двойной формат", "Расширенный формат"}, side);
  RadioGroup1->SetItemIndex(1);
  Label14 = Notice("Переполнение", forms::ColorRed, side);
  Label17 = Notice("Ошибка", kPurple, side);
  side->addStretch();
}

// Opens wide enough for an IEEE extended representation (80 digits and two
// blanks) to be seen whole too, where the screen allows; the longest, of
// IBM-370's extended size, shows from its beginning and whole in its tip.
QSize TForm25::sizeHint() const {
  const QSize layout = forms::Form::sizeHint();
  // The fields take whatever the reals' row gains in width.
  const QMargins margins = this->layout()->contentsMargins();
  const int extended = margins.left() + reals_->minimumSizeHint().width() + margins.right() +
                       Edit6->WidthFor(RepresentationText(80)) - Edit6->minimumWidth();
  return {std::max(layout.width(), extended), layout.height()};
}

void TForm25::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  QWidget* focused = focusWidget();
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && focused &&
      !qobject_cast<QPushButton*>(focused)) {
    if (integers_->isAncestorOf(focused)) return Button3->click();
    if (reals_->isAncestorOf(focused)) return Button1->click();
  }
  forms::Form::keyPressEvent(event);
}

void TForm25::FormShow(QObject*) { Busy = false; }

bool TForm25::Signed() const { return RadioGroup2->ItemIndex() != 1; }

// ==================================================================== integers

void TForm25::Edit7Change(QObject*) { IntegerBaseChange(0); }
void TForm25::Edit8Change(QObject*) { IntegerBaseChange(1); }
void TForm25::Edit9Change(QObject*) { IntegerBaseChange(2); }
void TForm25::Edit10Change(QObject*) { IntegerBaseChange(3); }

// A base field changed: the other three follow, each in its base by the C
// conversions; a number beyond 32 bits is "-" in them, with
// "Переполнение".
void TForm25::IntegerBaseChange(int field) {
  if (Busy) return;
  BusyScope busy(Busy);
  Label16->hide();
  forms::Edit* fields[] = {Edit7, Edit8, Edit9, Edit10};
  const std::string text = fields[field]->Text();
  if (text.empty()) return;
  std::array<std::string, 4> texts;
  try {
    const auto number = machine::ReadBaseField(text, kBases[field]);
    if (!number) throw std::overflow_error("beyond 32 bits");
    for (int i = 0; i < 4; ++i) texts[i] = machine::WriteBaseField(*number, kBases[i]);
  } catch (...) {
    texts.fill("-");
    Label16->show();
  }
  for (int i = 0; i < 4; ++i)
    if (i != field) fields[i]->SetText(texts[i]);
}

void TForm25::Button3Click(QObject*) {
  BusyScope busy(Busy);
  Label16->hide();
  Label18->hide();
  const std::string text = Edit7->Text();
  if (text.empty()) return;
  try {
    const machine::WordViews views = machine::WordsOfNumber(text, Signed());
    Edit3->SetText(views.Word32);
    Edit2->SetText(views.Word16);
    Edit1->SetText(views.Byte);
  } catch (...) {
    Label18->show();
  }
}

void TForm25::Button4Click(QObject*) {
  Label18->hide();
  Busy = false;
  forms::Edit* words[] = {Edit1, Edit2, Edit3};
  const int chosen =
      machine::ChooseReadField({Edit1->Text(), Edit2->Text(), Edit3->Text()}, IntegerReadField());
  if (chosen < 0) return;
  try {
    const auto text = machine::ShowWordValue(words[chosen]->Text(), kWordWidths[chosen], Signed());
    if (!text) throw std::invalid_argument("not a word");
    // The base-2 field's own handler fills the other bases; it runs here
    // also when the field already holds the text.
    if (Edit10->Text() == *text) {
      Edit10Change(Edit10);
    } else {
      Edit10->SetText(*text);
    }
  } catch (...) {
    Label18->show();
  }
}

void TForm25::Edit1Change(QObject*) { WordChange(0); }
void TForm25::Edit2Change(QObject*) { WordChange(1); }
void TForm25::Edit3Change(QObject*) { WordChange(2); }

// A word typed: the other words follow, unless the views are static.
void TForm25::WordChange(int field) {
  if (Busy) return;
  BusyScope busy(Busy);
  if (StaticMachineViews()) return;
  forms::Edit* words[] = {Edit1, Edit2, Edit3};
  const auto views = machine::FollowWord(words[field]->Text(), kWordWidths[field], Signed(),
                                         ExtendShortWords(), ZeroBits, OneBits);
  if (!views) return;
  const std::string texts[] = {views->Byte, views->Word16, views->Word32};
  for (int i = 0; i < 3; ++i)
    if (i != field) words[i]->SetText(texts[i]);
}

void TForm25::Button6Click(QObject*) {
  BusyScope busy(Busy);
  Label16->hide();
  Label18->hide();
  for (forms::Edit* edit : {Edit7, Edit8, Edit9, Edit10, Edit1, Edit2, Edit3}) edit->SetText("");
}

// ==================================================================== reals

void TForm25::Edit11Change(QObject*) { RealBaseChange(0); }
void TForm25::Edit12Change(QObject*) { RealBaseChange(1); }
void TForm25::Edit13Change(QObject*) { RealBaseChange(2); }
void TForm25::Edit14Change(QObject*) { RealBaseChange(3); }

// A base field changed: the other three follow through the calculator's
// conversions.
void TForm25::RealBaseChange(int field) {
  if (Busy) return;
  BusyScope busy(Busy);
  Label14->hide();
  forms::Edit* fields[] = {Edit11, Edit12, Edit13, Edit14};
  std::array<std::string, 4> texts;
  try {
    if (!OnParseInBase || !OnFormatInBase) throw std::logic_error("no base conversions");
    const long double value = OnParseInBase(fields[field]->Text(), kBases[field], Label14);
    for (int i = 0; i < 4; ++i)
      if (i != field) texts[i] = OnFormatInBase(value, kBases[i], Label14, kRealFractionDigits);
  } catch (...) {
    texts.fill("-");
    Label14->show();
  }
  for (int i = 0; i < 4; ++i)
    if (i != field) fields[i]->SetText(texts[i]);
}

bool TForm25::DecomposeReal() {
  std::string text = Edit11->Text();
  CommaToPoint(text);
  const long double value = text.empty() ? 0.0L : vx::ReadDecimalLong(text);
  Label14->hide();
  MantissaBits.clear();
  const auto parts = machine::DecomposeReal(value);
  if (!parts) {
    Label14->show();
    return false;
  }
  SignBit = parts->SignBit;
  BinaryExponent = parts->BinaryExponent;
  MantissaBits = parts->MantissaBits;
  return true;
}

void TForm25::Button1Click(QObject*) {
  Label14->hide();
  Label17->hide();
  forms::Edit* fields[] = {Edit4, Edit5, Edit6};
  try {
    if (!DecomposeReal()) {
      for (forms::Edit* field : fields) field->SetText("-");
      return;
    }
    const machine::RealParts parts{SignBit, BinaryExponent, MantissaBits};
    const machine::Size size = SizeOf(RadioGroup1);
    const machine::Family families[] = {machine::Family::Ibm370, machine::Family::PdpVax,
                                        machine::Family::Ieee};
    for (int i = 0; i < 3; ++i)
      fields[i]->SetText(machine::WriteMachineReal(parts, families[i], size));
  } catch (...) {
    Label17->show();
  }
}

void TForm25::Button2Click(QObject*) {
  Label14->hide();
  Label17->hide();
  Busy = false;
  try {
    forms::Edit* fields[] = {Edit4, Edit5, Edit6};
    const int chosen =
        machine::ChooseReadField({Edit4->Text(), Edit5->Text(), Edit6->Text()}, RealReadField());
    if (chosen < 0) throw std::invalid_argument("no representation");
    if (!OnParseInBase) throw std::logic_error("no base conversions");
    const auto value = machine::MachineRealToValue(
        fields[chosen]->Text(), static_cast<machine::Family>(chosen), SizeOf(RadioGroup1),
        [this](const std::string& text) { return OnParseInBase(text, 2, Label14); });
    if (!value) throw std::invalid_argument("not a representation");
    // Beyond the extended range (an IEEE exponent field of all ones in the
    // extended size): the fields stay as they were.
    if (!std::isfinite(*value)) {
      Label14->show();
      return;
    }
    const std::string text =
        FloatToText(OutputFormat.Notation, OutputFormat.ExtendedPrecision,
                    OutputFormat.ExtendedDigits, OutputFormat.FormatString, *value);
    // The base-10 field's own handler fills the other bases; it runs here
    // also when the field already holds the text.
    if (Edit11->Text() == text) {
      Edit11Change(Edit11);
    } else {
      Edit11->SetText(text);
    }
  } catch (...) {
    Label17->show();
  }
}

void TForm25::Button5Click(QObject*) {
  BusyScope busy(Busy);
  Label14->hide();
  Label17->hide();
  for (forms::Edit* edit : {Edit4, Edit5, Edit6, Edit11, Edit12, Edit13, Edit14})
    edit->SetText("");
}
