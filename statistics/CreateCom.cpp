/*
 * Builds the generator window and shows just the parameter fields that the chosen distribution
 * uses. The index of the selected item drives everything: ComboBox5Change picks panels and caption
 * by it, and Button131Click passes it on to OnGenerate, which reads the other fields itself. The
 * layout holds a place for hidden fields, so the window does not change size with the choice.
 */
#include "statistics/CreateCom.h"

#include <algorithm>
#include <string>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Layouts.h"
#include "statistics/Generators.h"

TForm27* Form27 = nullptr;

namespace {

// The parameter's caption for each distribution (empty: none).
const char* const kParameterCaption[] = {
    "", "", "Мат. ожидание", "Порядок", "", "Вероятность", "Вероятность", "Мат. ожидание",
    "Плотность распределения"};

}  // namespace

TForm27::TForm27(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Генератор");
  BuildControls();
  // Called by hand because the first item was selected before the handlers were connected; without
  // it both panels would start in the same cell, one over the other.
  ComboBox5Change(this);
}

void TForm27::BuildControls() {
  auto* column = new QVBoxLayout(this);
  // The window always takes the size its layout asks for, so any field that gave up its place
  // would resize it.
  column->setSizeConstraint(QLayout::SetFixedSize);

  auto* fields = new QGridLayout;
  column->addLayout(fields);
  Edit8 = forms::NumberEdit("", 10, nullptr);
  forms::AddRow(fields, 0, "Число элем.", Edit8);
  auto* interval = new QHBoxLayout;
  Edit11 = forms::NumberEdit("", 10, interval);
  new forms::Label("до", interval);
  Edit12 = forms::NumberEdit("", 10, interval);
  interval->addStretch(1);
  fields->addWidget(new forms::Label("Интервал: от"), 1, 0);
  fields->addLayout(interval, 1, 1);
  // Hidden where the distribution has no interval; their places stay.
  forms::KeepPlaceWhenHidden(Edit11);
  forms::KeepPlaceWhenHidden(Edit12);
  ComboBox5 = new forms::ComboBox(false);
  // The order must match stats::DistributionIndex and kParameterCaption, as only the item's index
  // is compared and passed on.
  ComboBox5->SetItems({"Равномерное", "Нормальное", "Показательное", "Гамма-распределение",
                       "Коши", "Геометрическое", "Биномиальное", "Пуассона",
                       "Пользовательское"});
  ComboBox5->SetItemIndex(0);
  forms::AddRow(fields, 2, "Распределение", ComboBox5);

  // The two parameter panels share one place, which keeps the size of the
  // larger while either, or neither, is shown.
  auto* parameters = new QGridLayout;
  column->addLayout(parameters);
  Panel1 = new forms::Panel;
  auto* normal = new QGridLayout;
  Panel1->SetContentLayout(normal);
  Edit1 = new forms::Edit;
  Edit2 = new forms::Edit;
  forms::AddRow(normal, 0, "Мат. ожидание", Edit1);
  forms::AddRow(normal, 1, "Сред. отклонение", Edit2);
  Panel2 = new forms::Panel;
  auto* other = new QVBoxLayout;
  Panel2->SetContentLayout(other);
  Label19 = new forms::Label("");
  Edit9 = new forms::Edit;
  other->addWidget(Label19);
  other->addWidget(Edit9);
  other->addStretch(1);
  // As wide as the longest caption, so that the window keeps its size.
  int captionWidth = 0;
  for (const char* caption : kParameterCaption)
    captionWidth = std::max(captionWidth, Label19->fontMetrics().horizontalAdvance(caption));
  Label19->setMinimumWidth(captionWidth);
  // Wide enough for a density formula.
  Edit9->setMinimumWidth(Edit9->fontMetrics().horizontalAdvance(QString(36, QLatin1Char('0'))));
  parameters->addWidget(Panel1, 0, 0);
  parameters->addWidget(Panel2, 0, 0);
  forms::KeepPlaceWhenHidden(Panel1);
  forms::KeepPlaceWhenHidden(Panel2);

  column->addSpacing(column->spacing());
  forms::AddButtonRow(column, {{"Создать совокупность", &Button131},
                               {"Очистить всё", &Button2},
                               {"Закрыть", &Button1}});

  forms::OnChange(ComboBox5, this, &TForm27::ComboBox5Change);
  forms::OnShow(this, this, &TForm27::ComboBox5Change);
  forms::OnClick(Button131, this, &TForm27::Button131Click);
  forms::OnClick(Button2, this, &TForm27::Button2Click);
  forms::OnClick(Button1, this, &TForm27::Button1Click);
}

void TForm27::ComboBox5Change(QObject*) {
  const int index = ComboBox5->ItemIndex();
  Panel1->setVisible(index == stats::Normal);
  // The three excluded distributions are those with an empty caption. Geometric, index 5, shows
  // Panel2 with "Вероятность" above Edit9.
  Panel2->setVisible(index != stats::Uniform && index != stats::Normal &&
                     index != stats::Cauchy);
  // An index of -1 or one past the table must not read outside it; Label19 then keeps its last
  // caption.
  if (index >= 0 && index < static_cast<int>(std::size(kParameterCaption)) &&
      *kParameterCaption[index] != '\0')
    Label19->SetCaption(kParameterCaption[index]);
  const bool interval = index != stats::Binomial && index != stats::Poisson;
  Edit11->setVisible(interval);
  Edit12->setVisible(interval);
}

void TForm27::Button131Click(QObject*) {
  forms::RunCommand({"Ошибка при создании совокупности", "", "Ошибка вычислений"}, [this] {
    // Without a handler the button does nothing. An exception from the handler leaves through
    // RunCommand.
    if (OnGenerate) OnGenerate(ComboBox5->ItemIndex());
  });
}

void TForm27::Button2Click(QObject*) {
  // The chosen distribution is kept; only the typed texts go.
  for (forms::Edit* field : {Edit8, Edit11, Edit12, Edit1, Edit9, Edit2}) field->SetText("");
}

void TForm27::Button1Click(QObject*) { hide(); }
