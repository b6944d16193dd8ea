/*
 * Builds the fraction calculator's window and runs its commands, with the text fields as the only
 * storage for operands and results. A command that computes reads its fields, passes the numbers
 * to the fraction functions and writes the answer to R or X. Those commands run inside Guarded,
 * which turns an exception into the red error label. An empty input field ends such a command
 * quietly, with no label and no change. R is the hub: the operations and conversions fill it, and
 * other buttons copy it back to an operand, reduce it or turn it into X.
 */
#include "numbertools/Rational.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "engine/OutputFormat.h"
#include "engine/Text.h"
#include "forms/Bind.h"
#include "forms/Colors.h"
#include "forms/Layouts.h"
#include "numbertools/Fractions.h"
#include "platform/AException.h"
#include "platform/CConv.h"
#include "platform/Decimal.h"
#include "platform/FloatFormat.h"
#include "platform/NumberText.h"

TForm23* Form23 = nullptr;

namespace {

// Integer fields are read as by atol: a leading number, 0 when there is none.
std::int32_t Read(const forms::Edit* edit) { return vx::Atol32(edit->Text()); }

// Hides the error label, runs the command, and shows the label for any
// failure at all. The command writes its fields only once it has its result.
void Guarded(forms::Label* label, const std::function<void()>& command) {
  // Hidden before the command runs, so an error from an earlier command does not linger. A command
  // that returns early because a field is empty therefore also clears the label.
  label->hide();
  try {
    command();
  } catch (...) {
    label->show();
  }
}

}  // namespace

TForm23::TForm23(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Обыкновенные дроби");
  BuildControls();
}

void TForm23::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  // The layout dictates the window's size, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // One grid of three columns, each a caption and its field above the
  // buttons that belong to it. X comes first: the calculator opens the
  // window with its value there, and Enter turns it into R.
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  // The grid has six columns, taken as three pairs of caption and field. The buddy link ties each
  // caption to its field.
  const auto caption = [grid](const char* text, QWidget* field, int row, int column) {
    auto* label = new forms::Label(text);
    label->setBuddy(field);
    grid->addWidget(label, row, column);
  };
  // Takes the column of the caption and puts the field one column to its right. With an empty text
  // the caption's cell stays free, as for the denominator of R, which stands right under the
  // numerator.
  const auto field = [grid, caption](const char* text, int row, int column) {
    auto* edit = new forms::Edit("");
    if (*text) caption(text, edit, row, column);
    grid->addWidget(edit, row, column + 1);
    return edit;
  };
  // A button covers a caption and its field, so its column is 0, 2 or 4.
  const auto button = [grid](const char* text, int row, int column) {
    auto* b = new forms::Button(text);
    grid->addWidget(b, row, column, 1, 2);
    return b;
  };
  Edit7 = new forms::Edit("");
  caption("X =", Edit7, 0, 0);
  grid->addWidget(Edit7, 0, 1, 1, 5);
  Button5 = button("X --> R", 1, 0);
  Button8 = button("R --> X", 1, 2);
  Button10 = button("R --> пр. дробь", 1, 4);
  // Row 2 holds no widget; its minimum height sets X and its commands apart from the fractions.
  grid->setRowMinimumHeight(2, 6);
  Edit1 = field("A =", 3, 0);
  Edit2 = field("B =", 4, 0);
  Edit4 = field("C =", 3, 2);
  Edit3 = field("D =", 4, 2);
  Edit5 = field("R =", 3, 4);
  Edit6 = field("", 4, 4);
  Button1 = button("A/B + C/D --> R", 5, 0);
  Button2 = button("A/B - C/D --> R", 5, 2);
  Button6 = button("R --> A/B", 5, 4);
  Button3 = button("A/B * C/D --> R", 6, 0);
  Button4 = button("A/B / С/D --> R", 6, 2);
  Button7 = button("R --> C/D", 6, 4);
  Button9 = button("Сократить R", 7, 4);
  // The numerator and denominator fields fit a 32-bit integer with its sign.
  for (forms::Edit* e : {Edit1, Edit2, Edit4, Edit3, Edit5, Edit6})
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(12, QChar('0'))));

  // A periodic decimal: its whole part and its repeating digits.
  auto* periodic = forms::NewRow(layout);
  auto* wholeCaption = new forms::Label("Целая часть", periodic);
  Edit10 = forms::NumberEdit("", 11, periodic);
  wholeCaption->setBuddy(Edit10);
  auto* periodCaption = new forms::Label("Период дроби", periodic);
  Edit11 = forms::NumberEdit("", 11, periodic);
  periodCaption->setBuddy(Edit11);
  periodic->addStretch();
  Button14 = new forms::Button("Периодич. дробь --> R", periodic);

  auto* foot = forms::NewRow(layout);
  Label14 = new forms::Label("Ошибка", foot);
  Label14->SetFontColor(forms::ColorRed);
  QFont bold = Label14->font();
  bold.setBold(true);
  Label14->setFont(bold);
  // The label starts hidden and comes and goes with errors. Its place is kept so that the
  // fixed-size window does not change its layout each time.
  forms::KeepPlaceWhenHidden(Label14);
  Label14->hide();
  foot->addStretch();
  Button11 = new forms::Button("Очистить всё", foot);

  // Tab order: X and its commands, the fractions, the operations, the
  // periodic decimal, "Очистить всё".
  QWidget* order[] = {Edit7,   Button5, Button8, Button10, Edit1,   Edit2,   Edit4,
                      Edit3,   Edit5,   Edit6,   Button1,  Button2, Button6, Button3,
                      Button4, Button7, Button9, Edit10,   Edit11,  Button14, Button11};
  // Each call links one pair, so the pairs must be set from first to last to form a single chain.
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  Button5->setDefault(true);

  forms::OnClick(Button1, this, &TForm23::Button1Click);
  forms::OnClick(Button2, this, &TForm23::Button2Click);
  forms::OnClick(Button3, this, &TForm23::Button3Click);
  forms::OnClick(Button4, this, &TForm23::Button4Click);
  forms::OnClick(Button5, this, &TForm23::Button5Click);
  forms::OnClick(Button6, this, &TForm23::Button6Click);
  forms::OnClick(Button7, this, &TForm23::Button7Click);
  forms::OnClick(Button8, this, &TForm23::Button8Click);
  forms::OnClick(Button9, this, &TForm23::Button9Click);
  forms::OnClick(Button10, this, &TForm23::Button10Click);
  forms::OnClick(Button11, this, &TForm23::Button11Click);
  forms::OnClick(Button14, this, &TForm23::Button14Click);
}

// Shared by the four operation buttons. If one of A, B, C and D is empty nothing is computed; text
// without a leading number counts as 0 and does go into the operation.
void TForm23::Calculate(int operation) {
  Guarded(Label14, [this, operation] {
    for (const forms::Edit* edit : {Edit1, Edit2, Edit4, Edit3})
      if (edit->Text().empty()) return;
    const Fraction x{Read(Edit1), Read(Edit2)};
    // C is in Edit4 and D in Edit3, so the numbers of the fields run against the order of the
    // fraction.
    const Fraction y{Read(Edit4), Read(Edit3)};
    Fraction r{0, 1};
    switch (operation) {
      case 0: r = AddFractions(x, y); break;
      case 1: r = SubtractFractions(x, y); break;
      case 2: r = MultiplyFractions(x, y); break;
      case 3: r = DivideFractions(x, y); break;
    }
    // R is written after the operation has returned, so an exception from it leaves the previous R
    // in place.
    Edit5->SetText(std::to_string(r.Numerator));
    Edit6->SetText(std::to_string(r.Denominator));
  });
}

void TForm23::Button1Click(QObject*) { Calculate(0); }
void TForm23::Button2Click(QObject*) { Calculate(1); }
void TForm23::Button3Click(QObject*) { Calculate(2); }
void TForm23::Button4Click(QObject*) { Calculate(3); }

// Turns the decimal X into a reduced fraction in R. The value is rounded first, so that digits
// beyond the tenth do not shape the fraction: 12.34567890123 goes on as 12.3456789.
void TForm23::Button5Click(QObject*) {
  Guarded(Label14, [this] {
    std::string text = Edit7->Text();
    if (text.empty()) return;
    // The field may hold a decimal comma, so the text is brought to the point form before it is
    // read. The change is made to a copy and X keeps what was typed.
    CommaToPoint(text);
    const long double x = vx::ReadDecimalLong(text);
    // Ten significant digits, as the fixed text with ten decimals shows
    // them (written and read with the regional separator).
    const long double rounded =
        vx::StrToFloat(vx::FloatToStrF(x, vx::FloatFormatKind::Fixed, 10, 10));
    Fraction r = DecimalToFraction(rounded);
    ReduceFraction(r);
    Edit5->SetText(std::to_string(r.Numerator));
    Edit6->SetText(std::to_string(r.Denominator));
  });
}

// Copies the text of R as it stands, without reading it as numbers, so an empty R empties A and B.
void TForm23::Button6Click(QObject*) {
  Label14->hide();
  Edit1->SetText(Edit5->Text());
  Edit2->SetText(Edit6->Text());
}

void TForm23::Button7Click(QObject*) {
  Label14->hide();
  Edit4->SetText(Edit5->Text());
  // The denominator goes to Edit3, which is D; Edit4 has just received the numerator.
  Edit3->SetText(Edit6->Text());
}

// Divides R out and shows the quotient in X by the output-format settings.
void TForm23::Button8Click(QObject*) {
  Guarded(Label14, [this] {
    if (Edit5->Text().empty() || Edit6->Text().empty()) return;
    const std::int32_t denominator = Read(Edit6);
    // A zero denominator is no number: the label, not "INF" or "NAN" in X.
    if (denominator == 0) throw AException("Деление на 0");
    // The numerator is widened before the division. Dividing the two integers would drop the
    // fraction, and 1/2 would give 0 in place of 0.5.
    const long double value = static_cast<long double>(Read(Edit5)) / denominator;
    Edit7->SetText(FloatToText(OutputFormat.Notation, OutputFormat.ExtendedPrecision,
                               OutputFormat.ExtendedDigits, OutputFormat.FormatString, value));
  });
}

// Reduces R in place: the same two fields are the input and the output. They are rewritten from
// the numbers read, so any text after a leading number disappears.
void TForm23::Button9Click(QObject*) {
  Guarded(Label14, [this] {
    if (Edit5->Text().empty() || Edit6->Text().empty()) return;
    Fraction r{Read(Edit5), Read(Edit6)};
    ReduceFraction(r);
    Edit5->SetText(std::to_string(r.Numerator));
    Edit6->SetText(std::to_string(r.Denominator));
  });
}

// The mixed form is text for X and is built from R as typed, without a call to ReduceFraction
// here.
void TForm23::Button10Click(QObject*) {
  Guarded(Label14, [this] {
    if (Edit5->Text().empty() || Edit6->Text().empty()) return;
    Edit7->SetText(FractionToMixedText({Read(Edit5), Read(Edit6)}));
  });
}

// Blanks the operands, R, X and both parts of the periodic decimal.
void TForm23::Button11Click(QObject*) {
  for (forms::Edit* edit : {Edit1, Edit2, Edit4, Edit3, Edit5, Edit6, Edit7, Edit10, Edit11})
    edit->SetText("");
}

// The two fields are read as integers: whole part 0 with period 3 stands for 0.(3), which is 1/3.
// The result replaces R.
void TForm23::Button14Click(QObject*) {
  Guarded(Label14, [this] {
    if (Edit10->Text().empty() || Edit11->Text().empty()) return;
    const Fraction r = PeriodicToFraction(Read(Edit10), Read(Edit11));
    Edit5->SetText(std::to_string(r.Numerator));
    Edit6->SetText(std::to_string(r.Denominator));
  });
}
