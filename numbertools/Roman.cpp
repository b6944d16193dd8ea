/*
 * Keeps a number field and a numeral field in step while either is edited. Each edit hides the
 * error label, converts the whole text through the roman functions, then writes the other field or
 * shows the label. Both handlers share the Busy flag, so the write made by one is not converted
 * back by the other.
 */
#include "numbertools/Roman.h"

#include <optional>
#include <string>

#include <QGridLayout>
#include <QVBoxLayout>

#include "forms/Bind.h"
#include "forms/Colors.h"
#include "forms/Layouts.h"

TForm26* Form26 = nullptr;

namespace {

// Sets the busy flag for a handler's duration.
class BusyScope {
 public:
  explicit BusyScope(std::uint8_t& busy) : busy_(busy) { busy_ = 1; }
  // Clearing here covers the early returns too; a flag left at 1 would make both handlers ignore
  // further typing.
  ~BusyScope() { busy_ = 0; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  std::uint8_t& busy_;
};

}  // namespace

TForm26::TForm26(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Римские числа");
  BuildControls();
}

void TForm26::BuildControls() {
  auto* column = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  column->addLayout(grid);
  Edit2 = new forms::Edit("");
  Edit1 = new forms::Edit("");
  forms::AddRow(grid, 0, "Эквивалент", Edit2);
  forms::AddRow(grid, 1, "Римское число", Edit1);
  // Room for a numeral of the largest count of thousands.
  Edit1->setMinimumWidth(
      Edit1->fontMetrics().horizontalAdvance(QStringLiteral("MM...4294967...MDCCCLXXXVIII")) + 16);
  Label14 = new forms::Label("Ошибка", column);
  Label14->SetFontColor(forms::ColorRed);
  forms::KeepPlaceWhenHidden(Label14);
  Label14->hide();
  column->addStretch();

  forms::OnChange(Edit2, this, &TForm26::Edit2Change);
  forms::OnChange(Edit1, this, &TForm26::Edit1Change);
  forms::OnShow(this, this, &TForm26::FormShow);
}

void TForm26::Edit2Change(QObject*) {
  // Without this guard, typing IIII would write 3 to Edit2, whose handler would then rewrite the
  // typed text as III.
  if (Busy) return;
  BusyScope busy(Busy);
  Label14->hide();
  const std::string text = Edit2->Text();
  if (text.empty()) {
    Edit1->SetText("");
    return;
  }
  const std::optional<std::string> numeral = roman::NumberTextToRoman(text);
  if (!numeral) {
    Label14->show();
    return;
  }
  Edit1->SetText(*numeral);
}

void TForm26::Edit1Change(QObject*) {
  if (Busy) return;
  BusyScope busy(Busy);
  Label14->hide();
  // An empty numeral reads as 0, so clearing this field puts "0" in Edit2, whereas clearing Edit2
  // empties this one.
  const std::optional<std::uint32_t> number = roman::RomanToNumber(Edit1->Text());
  if (!number) {
    Label14->show();
    return;
  }
  Edit2->SetText(std::to_string(*number));
}

void TForm26::FormShow(QObject*) { Busy = 0; }
