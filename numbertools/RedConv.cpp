/*
 * Edits the sections and units of the unit converter, whose data lives in Form21; this window
 * holds just the lists and the typed name and coefficient. A command first checks the selection
 * and the fields, where a failed check throws, and then calls Form21 to make the change. Sorting
 * differs: it reorders Form21's arrays directly and then has Form21 take over the names or refresh
 * its views. The unit names and coefficients are parallel lists, so their selections are kept on
 * the same row. Moving the mouse over a command colours the captions of the fields it uses.
 */
#include "numbertools/RedConv.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "engine/OutputFormat.h"
#include "engine/Text.h"
#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Colors.h"
#include "forms/Layouts.h"
#include "numbertools/ConverterFile.h"
#include "numbertools/UnitsConv.h"
#include "platform/AException.h"
#include "platform/TextFile.h"
#include "settings/Properties.h"
#include "settings/UserDefinitions.h"

TForm22* Form22 = nullptr;

namespace {

constexpr int kMinWidth = 452;
constexpr int kMinHeight = 317;
// The gap between two lists, and the lists' shares of the width between
// the window's margins less the gaps.
constexpr int kListGap = 7;
// Relative widths that add up to 419. With 838 pixels to share, the lists get 242, 290 and 306.
constexpr int kListShares[] = {121, 145, 153};
constexpr int kShareBase = kListShares[0] + kListShares[1] + kListShares[2];

// A strict order by Windows-1251 comparison: of two equal names neither comes before the other.
bool NameBefore(const std::string& a, const std::string& b) { return vx::CompareCp1251(a, b) < 0; }

}  // namespace

TForm22::TForm22(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Редактирование конвертера");
  BuildControls();
}

// Creates the controls, then the tab order and the handlers, and settles the sizes last, since the
// least size depends on the finished layout.
void TForm22::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  // The lists under their captions, each column as wide as FormResize
  // makes it.
  auto* lists = new QGridLayout;
  lists->setHorizontalSpacing(kListGap);
  lists->setVerticalSpacing(2);
  Label1 = new forms::Label("Разделы (типы)", this);
  Label2 = new forms::Label("Размерности", this);
  Label3 = new forms::Label("Коэффициенты", this);
  ListBox1 = new forms::ListBox(this);
  ListBox2 = new forms::ListBox(this);
  ListBox3 = new forms::ListBox(this);
  int column = 0;
  for (auto [label, list] : {std::pair{Label1, ListBox1}, {Label2, ListBox2}, {Label3, ListBox3}}) {
    label->setBuddy(list);
    lists->addWidget(label, 0, column, Qt::AlignBottom);
    lists->addWidget(list, 1, column);
    ++column;
  }
  // Column 3 holds no widget and takes the spare width, so the lists, whose widths are fixed, stay
  // together on the left.
  lists->setColumnStretch(3, 1);
  lists->setRowStretch(1, 1);
  layout->addLayout(lists, 1);
  // Row i of one list belongs to row i of the other, so they have to scroll together to stay
  // readable as pairs.
  forms::ScrollTogether({ListBox2, ListBox3});

  // The fields over the commands of the sections and of the units, the
  // command that closes in the corner.
  auto* commands = new QGridLayout;
  auto* name = new QHBoxLayout;
  Label4 = new forms::Label("Имя", name);
  Edit1 = new forms::Edit("", name);
  auto* value = new QHBoxLayout;
  Label5 = new forms::Label("Значение", value);
  Edit2 = new forms::Edit("", value);
  Label4->setBuddy(Edit1);
  Label5->setBuddy(Edit2);
  commands->addLayout(name, 0, 0);
  commands->addLayout(value, 0, 1, 1, 2);
  Button1 = new forms::Button("Добавить раздел", this);
  Button3 = new forms::Button("Сменить имя раздела", this);
  Button2 = new forms::Button("Удалить раздел", this);
  Button7 = new forms::Button("Сортировать", this);
  Button4 = new forms::Button("Добавить размерность", this);
  Button5 = new forms::Button("Изменить размерность", this);
  Button6 = new forms::Button("Удалить размерность", this);
  Button8 = new forms::Button("Сортировать по имени", this);
  Button9 = new forms::Button("Сортировать по значению", this);
  Button10 = new forms::Button("Закрыть", this);
  Button10->setDefault(true);
  int row = 1;
  // The buttons go in by their place on the screen, not by number: section commands down column 0,
  // unit commands down column 1.
  for (forms::Button* button : {Button1, Button3, Button2, Button7})
    commands->addWidget(button, row++, 0);
  row = 1;
  for (forms::Button* button : {Button4, Button5, Button6, Button8, Button9})
    commands->addWidget(button, row++, 1);
  // Row 5 is level with the last unit command, and the stretch of column 2 pushes the button to
  // the right edge.
  commands->addWidget(Button10, 5, 2, Qt::AlignRight);
  commands->setColumnStretch(2, 1);
  layout->addLayout(commands);

  setTabOrder(ListBox1, ListBox2);
  setTabOrder(ListBox2, ListBox3);
  setTabOrder(ListBox3, Edit1);
  setTabOrder(Edit1, Edit2);
  // Continues the chain from the value field through the buttons, each linked to the one before
  // it.
  QWidget* previous = Edit2;
  for (QWidget* button : {Button1, Button3, Button2, Button7, Button4, Button5, Button6, Button8,
                          Button9, Button10}) {
    setTabOrder(previous, button);
    previous = button;
  }

  forms::OnClick(Button1, this, &TForm22::Button1Click);
  forms::OnClick(Button2, this, &TForm22::Button2Click);
  forms::OnClick(Button3, this, &TForm22::Button3Click);
  forms::OnClick(Button4, this, &TForm22::Button4Click);
  forms::OnClick(Button5, this, &TForm22::Button5Click);
  forms::OnClick(Button6, this, &TForm22::Button6Click);
  forms::OnClick(Button7, this, &TForm22::Button7Click);
  forms::OnClick(Button8, this, &TForm22::Button8Click);
  forms::OnClick(Button9, this, &TForm22::Button9Click);
  forms::OnClick(Button10, this, &TForm22::Button10Click);
  forms::OnClick(ListBox1, this, &TForm22::ListBox1Click);
  forms::OnClick(ListBox2, this, &TForm22::ListBox2Click);
  forms::OnClick(ListBox3, this, &TForm22::ListBox3Click);
  // The field captions follow the mouse over the window and its commands.
  setMouseTracking(true);
  // Without mouse tracking Qt reports moves only while a mouse button is held. The event filter
  // lets the window see the moves that go to its buttons.
  for (QWidget* button : {Button1, Button2, Button3, Button4, Button5, Button6, Button7, Button8,
                          Button9, Button10}) {
    button->setMouseTracking(true);
    button->installEventFilter(this);
  }
  installEventFilter(this);

  // The lists as wide as at the least width, before the least size is
  // taken from the layout.
  resize(kMinWidth, kMinHeight);
  // Called directly because a window not yet shown gets its resize event later, and the lists need
  // their widths before the layout is measured.
  FormResize(this);
  forms::SetLeastSize(this, QSize(kMinWidth, kMinHeight));
  // The window opens at its least size.
  resize(minimumSize());
}

// ==================================================================== layout and colours

void TForm22::resizeEvent(QResizeEvent* event) {
  forms::Form::resizeEvent(event);
  FormResize(this);
}

// Shares the inner width among the three columns, giving a caption the same width as its list. It
// runs on each resize and once while the window is being built.
void TForm22::FormResize(QObject*) {
  const QMargins margins = layout()->contentsMargins();
  // Three lists have two gaps between them. The floor of 0 keeps a very narrow window from
  // producing negative widths.
  const int width = std::max(Width() - margins.left() - margins.right() - 2 * kListGap, 0);
  const std::pair<forms::Label*, forms::ListBox*> columns[] = {
      {Label1, ListBox1}, {Label2, ListBox2}, {Label3, ListBox3}};
  for (int k = 0; k < 3; ++k) {
    // Multiplied before dividing, as the share alone would truncate to 0. Rounding down means the
    // three widths never add up to more than the space available.
    const int w = width * kListShares[k] / kShareBase;
    columns[k].first->setFixedWidth(w);
    columns[k].second->setFixedWidth(w);
  }
  // Laid out at once, not at the next turn of the event loop.
  layout()->activate();
}

// Sorts mouse moves by what lies under the pointer: adding or renaming a section uses the name,
// adding or changing a unit uses name and value, and the other buttons use neither. The event is
// then passed on to the base class, so the buttons still work as usual.
bool TForm22::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    if (watched == Button1 || watched == Button3) {
      Button1MouseMove(watched);
    } else if (watched == Button4 || watched == Button5) {
      Button5MouseMove(watched);
    } else if (watched != this) {
      Button2MouseMove(watched);
    } else {
      // A move over a button reaches the window too, after the button's
      // own handler: only the window's own area counts here.
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      // Without this test, the window's copy of a move over a button would at once undo the colour
      // which that button had just set.
      if (!qobject_cast<QPushButton*>(childAt(at))) Button2MouseMove(watched);
    }
  }
  return forms::Form::eventFilter(watched, event);
}

// The section commands read the name alone, so the value's caption goes back to the normal colour.
void TForm22::Button1MouseMove(QObject*) {
  Label4->SetFontColor(forms::ColorRed);
  Label5->SetFontColor(forms::ColorWindowText);
}

// Resets both captions; it serves the window's own area as well as the commands that read no
// field.
void TForm22::Button2MouseMove(QObject*) {
  Label4->SetFontColor(forms::ColorWindowText);
  Label5->SetFontColor(forms::ColorWindowText);
}

void TForm22::Button5MouseMove(QObject*) {
  Label4->SetFontColor(forms::ColorRed);
  Label5->SetFontColor(forms::ColorRed);
}

// ==================================================================== checks

int TForm22::ChosenSection() const {
  // The index is negative when nothing is selected. Throwing here lets a command use the result as
  // an index without a test of its own.
  const int section = ListBox1->ItemIndex();
  if (section < 0) throw AException("Выберите раздел");
  return section;
}

// The unit is taken from the list of names; a click in the list of coefficients counts because
// ListBox3Click copies its row there.
int TForm22::ChosenUnit() const {
  const int unit = ListBox2->ItemIndex();
  if (unit < 0) throw AException("Выберите размерность");
  return unit;
}

// Returns the name in the form converter::StoredName gives it. The test for an empty name comes
// after that conversion, so it judges what would be stored and not what was typed. The caller
// supplies the message, because the field serves sections and units alike.
std::string TForm22::TypedName(const char* missing) const {
  const std::string name = converter::StoredName(Edit1->Text());
  if (name.empty()) throw AException(missing);
  // The file is Windows-1251: a name it cannot hold would be written as '?'.
  userdefs::CheckStorable("Имя", name);
  return name;
}

// An empty result means that the text was not accepted as a coefficient, and it becomes a message
// to the user.
long double TForm22::TypedCoefficient() const {
  const std::optional<long double> coefficient = converter::TypedCoefficient(Edit2->Text());
  if (!coefficient) throw AException("Введите коэффициент");
  return *coefficient;
}

// ==================================================================== commands

void TForm22::Button1Click(QObject*) {
  forms::RunCommand({"Ошибка при добавлении раздела", ""}, [this] {
    // The name is checked before Form21 is called, so a refused name adds nothing.
    const std::string name = TypedName("Введите имя раздела");
    if (Form21) Form21->AddSection(name);
  });
}

void TForm22::Button3Click(QObject*) {
  forms::RunCommand({"Ошибка при переименовании раздела", ""}, [this] {
    // The selection is checked before the name, so with both missing the user is asked for the
    // section first.
    const int section = ChosenSection();
    const std::string name = TypedName("Введите имя раздела");
    if (Form21) Form21->RenameSection(section, name);
  });
}

void TForm22::Button2Click(QObject*) {
  forms::RunCommand({"Ошибка при удалении раздела", ""}, [this] {
    const int section = ChosenSection();
    if (Form21) Form21->DeleteSection(section);
  });
}

// The section, the name and the coefficient must all pass before the unit is added, so a bad
// coefficient does not leave a unit with a name alone.
void TForm22::Button4Click(QObject*) {
  forms::RunCommand({"Ошибка при добавлении размерности", ""}, [this] {
    const int section = ChosenSection();
    const std::string name = TypedName("Введите имя размерности");
    const long double coefficient = TypedCoefficient();
    if (Form21) Form21->AddUnit(section, name, coefficient);
  });
}

// Replaces the name and the coefficient together, so both fields must be filled even when just one
// of them is to change.
void TForm22::Button5Click(QObject*) {
  forms::RunCommand({"Ошибка при изменении размерности", ""}, [this] {
    const int section = ChosenSection();
    const int unit = ChosenUnit();
    const std::string name = TypedName("Введите имя размерности");
    const long double coefficient = TypedCoefficient();
    if (Form21) Form21->ChangeUnit(section, unit, name, coefficient);
  });
}

void TForm22::Button6Click(QObject*) {
  forms::RunCommand({"Ошибка при удалении размерности", ""}, [this] {
    // A unit's index has meaning only within its section, so both are needed to delete one.
    const int section = ChosenSection();
    const int unit = ChosenUnit();
    if (Form21) Form21->DeleteUnit(section, unit);
  });
}

// Sorts the sections by name. The sort works on a separate list of names, and the callback carries
// the units, coefficients and counts of two sections along with their names. Leaving one of these
// arrays out would attach units to the wrong section.
void TForm22::Button7Click(QObject*) {
  // Fewer than two sections have no order to change.
  if (!Form21 || Form21->SectionCount < 2) return;
  std::vector<std::string> names = Form21->SectionNames();
  converter::QuickSort(names, 0, Form21->SectionCount - 1, NameBefore, [](int i, int j) {
    std::swap(Form21->UnitNames[i], Form21->UnitNames[j]);
    std::swap(Form21->Coefficients[i], Form21->Coefficients[j]);
    std::swap(Form21->UnitCounts[i], Form21->UnitCounts[j]);
  });
  // Until this call Form21's arrays are already in the new order while its section names are not,
  // so it must follow the sort directly.
  Form21->SetSectionNames(names);
}

// Sorts the units of the selected section by name or by coefficient. Whichever is the key goes to
// QuickSort, and the callback makes the same swaps in the other array, so a name keeps its
// coefficient. With no section selected it returns without a message, unlike the commands that use
// ChosenSection.
void TForm22::SortUnits(bool byValue) {
  const int section = ListBox1->ItemIndex();
  if (!Form21 || section < 0 || Form21->UnitCounts[section] < 2) return;
  // With the setting on, the unit at index 0 stays where it is. Coefficients 1, 1000, 0.001 then
  // become 1, 0.001, 1000; with it off, or without Form2, they become 0.001, 1, 1000.
  const int first = Form2 && Form2->SortKeepsFirstUnit ? 1 : 0;
  const int last = Form21->UnitCounts[section] - 1;
  // References, so the sort changes Form21's own data.
  auto& names = Form21->UnitNames[section];
  auto& coefficients = Form21->Coefficients[section];
  if (byValue) {
    converter::QuickSort(coefficients, first, last, std::less<long double>(),
                         [&names](int i, int j) { std::swap(names[i], names[j]); });
  } else {
    converter::QuickSort(names, first, last, NameBefore, [&coefficients](int i, int j) {
      std::swap(coefficients[i], coefficients[j]);
    });
  }
  // The arrays were changed behind Form21's back, so its views have to be told to show the new
  // order.
  Form21->RefreshConverterViews();
}

void TForm22::Button8Click(QObject*) { SortUnits(false); }

void TForm22::Button9Click(QObject*) { SortUnits(true); }

// The window is hidden, not destroyed, so its controls and typed text remain.
void TForm22::Button10Click(QObject*) { hide(); }

// ==================================================================== lists

void TForm22::ListBox1Click(QObject*) {
  ListBox2->Clear();
  ListBox3->Clear();
  const int section = ListBox1->ItemIndex();
  // The selection is checked against the section count before it is used as an index below.
  if (!Form21 || section < 0 || section >= Form21->SectionCount) return;
  std::vector<std::string> values;
  for (long double coefficient : Form21->Coefficients[section])
    values.push_back(FloatToText(OutputFormat.Notation, OutputFormat.ExtendedPrecision,
                                 OutputFormat.ExtendedDigits, OutputFormat.FormatString,
                                 coefficient));
  // Names and coefficients come from the same section in the same order, which is what lets the
  // two lists share a row index.
  ListBox2->SetItems(Form21->UnitNames[section]);
  ListBox3->SetItems(values);
}

void TForm22::ListBox2Click(QObject*) { ListBox3->SetItemIndex(ListBox2->ItemIndex()); }

// Needed for more than looks: ChosenUnit reads ListBox2, so a unit picked by its coefficient must
// be selected there too.
void TForm22::ListBox3Click(QObject*) { ListBox2->SetItemIndex(ListBox3->ItemIndex()); }
