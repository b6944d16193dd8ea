#include "forms/Controls.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QRadioButton>
#include <QScreen>
#include <QToolTip>
#include <QWindow>

#include "forms/Colors.h"
#include "forms/Testing.h"

namespace {

using forms::ToQ;

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { forms::testing::EnsureApplication(); }
};

TEST_F(ControlsTest, CheckBoxRunsClickOnEveryChangeAndOnlyThen) {
  forms::CheckBox box("Проверка");
  int clicks = 0;
  QObject::connect(&box, &forms::CheckBox::Click, [&] { ++clicks; });

  box.SetChecked(true);  // from code
  EXPECT_EQ(clicks, 1);
  box.SetChecked(true);  // no change, no click
  EXPECT_EQ(clicks, 1);
  box.click();  // as the user clicks
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(box.Checked());
}

// An edit's Change follows every change, typed or set, and only changes.
TEST_F(ControlsTest, EditChangeFollowsEveryChangeOfItsText) {
  forms::Edit edit("1");
  std::vector<std::string> seen;
  QObject::connect(&edit, &forms::Edit::Change, [&] { seen.push_back(edit.Text()); });
  edit.SetText("12");
  edit.SetText("12");  // the same text: no change
  edit.end(false);     // the user's cursor after the text
  QKeyEvent three(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, "3");
  QApplication::sendEvent(&edit, &three);
  QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
  QApplication::sendEvent(&edit, &back);
  edit.SetText("");
  EXPECT_EQ(seen, (std::vector<std::string>{"12", "123", "12", ""}));
}

QRect CursorRect(const QLineEdit& edit) {
  return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect();
}

// A text the program writes into a field shows from its first character;
// in the field being typed in, the cursor stays after it.
TEST_F(ControlsTest, ATextSetByTheProgramShowsFromItsFirstCharacter) {
  QWidget window;
  auto* edit = new forms::Edit("", &window);
  auto* other = new forms::Edit("", &window);
  edit->setGeometry(0, 0, 60, 24);
  other->move(0, 30);
  window.show();
  const std::string text = "39,3700787401575";
  edit->SetText(text);
  EXPECT_EQ(edit->cursorPosition(), 0);
  EXPECT_LT(CursorRect(*edit).left(), 10);
  QApplication::setActiveWindow(&window);
  edit->setFocus();
  ASSERT_TRUE(edit->hasFocus());
  edit->SetText(text + "1");
  EXPECT_EQ(edit->cursorPosition(), static_cast<int>(text.size()) + 1);
}

// A field for numbers is wide enough for one of 15 digits with its sign,
// point and exponent, at a larger font too.
TEST_F(ControlsTest, ANumberFieldHoldsANumberOf15Digits) {
  for (double scale : {1.0, 1.25}) {
    forms::testing::ScaledFont font(scale);
    forms::Edit edit;
    edit.SetNumberWidth();
    edit.resize(edit.minimumWidth(), edit.sizeHint().height());
    for (const char* number : {"-8,88888888888888E-308", "-0,0000888888888888888"}) {
      edit.SetText(number);
      EXPECT_TRUE(forms::testing::FieldShowsWhole(edit)) << number << " at " << scale;
    }
  }
}

// An edit too narrow for its text has the whole text as its tool tip, in
// lines no wider than half the screen; an edit that shows its whole text
// keeps its hint. Whether the text shows whole is what the cursor finds.
TEST_F(ControlsTest, AFieldTooNarrowForItsTextHasItAsItsTip) {
  QWidget window;
  auto* edit = new forms::Edit("", &window, "подсказка");
  edit->setFixedWidth(150);
  window.show();
  while (!window.windowHandle()->isExposed()) QApplication::processEvents();
  const auto tip = [edit] {
    const QPoint at(4, 4);
    QHelpEvent help(QEvent::ToolTip, at, edit->mapToGlobal(at));
    QApplication::sendEvent(edit, &help);
    const QString text = QToolTip::text();
    QToolTip::hideText();
    return text;
  };
  for (int digits = 1; digits < 40; ++digits) {
    edit->SetText(std::string(static_cast<std::size_t>(digits), '0'));
    edit->setCursorPosition(0);
    EXPECT_EQ(edit->ShowsWholeText(), forms::testing::FieldShowsWhole(*edit)) << digits;
  }
  edit->SetText("12");
  EXPECT_EQ(tip(), QString("подсказка"));
  const int half = edit->screen()->availableGeometry().width() / 2;
  const std::string blanks = "0 " + std::string(15, '1') + " " + std::string(112, '0');
  const std::string formula = "r^2*sin(t)*" + std::string(300, 'x');
  for (const std::string& text : {std::string(40, '1'), blanks, formula}) {
    edit->SetText(text);
    const QString shown = tip();
    EXPECT_EQ(QString(shown).remove('\n'), ToQ(text));
    for (const QString& line : shown.split('\n'))
      EXPECT_LE(QFontMetrics(QToolTip::font()).horizontalAdvance(line), half) << line.toStdString();
  }
  // A line breaks after its last blank.
  EXPECT_EQ(forms::BreakIntoLines("ab cd ef", QToolTip::font(),
                                  QFontMetrics(QToolTip::font()).horizontalAdvance("ab cd e")),
            QString("ab cd \nef"));
}

// A key is as wide as its caption, not as a command button.
TEST_F(ControlsTest, AKeyIsAsWideAsItsCaption) {
  forms::Button command("=");
  forms::KeyButton narrow("=");
  forms::KeyButton wide("arcsch");
  EXPECT_LT(narrow.minimumSizeHint().width(), command.minimumSizeHint().width());
  EXPECT_EQ(narrow.sizeHint().height(), command.sizeHint().height());
  EXPECT_GE(narrow.minimumSizeHint().width(), narrow.minimumSizeHint().height());
  EXPECT_GT(wide.minimumSizeHint().width(),
            wide.fontMetrics().horizontalAdvance(QStringLiteral("arcsch")));
}

TEST_F(ControlsTest, CheckBoxClickSeesTheNewState) {
  forms::CheckBox box("x");
  forms::Edit edit;
  QObject::connect(&box, &forms::CheckBox::Click, [&] { edit.setEnabled(box.Checked()); });
  box.SetChecked(true);
  EXPECT_TRUE(edit.isEnabled());
  box.SetChecked(false);
  EXPECT_FALSE(edit.isEnabled());
}

TEST_F(ControlsTest, RadioGroupItemIndexIncludesMinusOne) {
  forms::RadioGroup group("Тип", {"Простое", "Глубокое", "Третье"});
  EXPECT_EQ(group.ItemIndex(), -1);
  group.SetItemIndex(1);
  EXPECT_EQ(group.ItemIndex(), 1);
  group.SetItemIndex(-1);
  EXPECT_EQ(group.ItemIndex(), -1);
  for (QRadioButton* b : group.findChildren<QRadioButton*>()) EXPECT_FALSE(b->isChecked());
  group.SetItemIndex(2);
  group.SetItemIndex(3);  // outside the items: none chosen
  EXPECT_EQ(group.ItemIndex(), -1);
  group.SetItemIndex(0);
  EXPECT_EQ(group.ItemIndex(), 0);
  EXPECT_EQ(group.Item(1), "Глубокое");
  EXPECT_EQ(group.Count(), 3);
}

TEST_F(ControlsTest, RadioGroupClickOnlyForTheUser) {
  forms::RadioGroup group("", {"a", "b"});
  int clicks = 0;
  QObject::connect(&group, &forms::RadioGroup::Click, [&] { ++clicks; });
  group.SetItemIndex(0);
  EXPECT_EQ(clicks, 0);
  group.findChildren<QRadioButton*>().at(1)->click();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(group.ItemIndex(), 1);
}

// Columns filled one after the other, top to bottom; the items keep their
// indexes.
TEST_F(ControlsTest, RadioGroupColumns) {
  forms::RadioGroup group("", {"a", "b", "c", "d", "e"});
  const QList<QRadioButton*> buttons = group.findChildren<QRadioButton*>();
  ASSERT_EQ(buttons.size(), 5);
  const auto cell = [&](int item) {
    int row = -1, column = -1, rows = 0, columns = 0;
    auto* grid = static_cast<QGridLayout*>(group.layout());
    grid->getItemPosition(grid->indexOf(buttons[item]), &row, &column, &rows, &columns);
    return std::make_pair(row, column);
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(cell(i), std::make_pair(i, 0)) << i;
  group.SetColumns(2);
  const std::pair<int, int> two[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(cell(i), two[i]) << i;
  // The room to spare goes after the columns.
  auto* grid = static_cast<QGridLayout*>(group.layout());
  EXPECT_EQ(grid->columnStretch(0), 0);
  EXPECT_EQ(grid->columnStretch(1), 0);
  EXPECT_EQ(grid->columnStretch(2), 1);
  group.SetColumns(9);  // no more columns than items
  for (int i = 0; i < 5; ++i) EXPECT_EQ(cell(i), std::make_pair(0, i)) << i;
  buttons[3]->click();
  EXPECT_EQ(group.ItemIndex(), 3);
  EXPECT_EQ(group.Item(3), "d");
}

TEST_F(ControlsTest, MemoLines) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\n\n", {"a", ""}},
      {"\n", {""}},
      {"a\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"строка\nещё", {"строка", "ещё"}},
  };
  forms::Memo memo;
  for (const Case& c : cases) {
    memo.SetText(c.text);
    EXPECT_EQ(memo.Lines(), c.lines) << c.text;
    EXPECT_EQ(memo.LineCount(), static_cast<int>(c.lines.size())) << c.text;
  }
}

TEST_F(ControlsTest, MemoAddLineAndSetLines) {
  forms::Memo memo;
  memo.AddLine("первая");
  EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"первая"}));
  memo.SetText("a\n");
  memo.AddLine("b");
  EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"a", "b"}));
  memo.SetLines({"x", "", "y"});
  EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"x", "", "y"}));
  memo.SetLines({});
  EXPECT_TRUE(memo.Lines().empty());
}

TEST_F(ControlsTest, ListAndComboIndexMinusOneForNoItem) {
  forms::ListBox list;
  list.SetItems({"a", "b"});
  EXPECT_EQ(list.ItemIndex(), -1);
  list.SetItemIndex(1);
  EXPECT_EQ(list.ItemIndex(), 1);
  list.SetItemIndex(2);
  EXPECT_EQ(list.ItemIndex(), -1);
  EXPECT_EQ(list.Item(5), "");

  forms::ComboBox combo;
  combo.SetItems({"Вещественные", "Целые"});
  combo.SetItemIndex(-1);
  EXPECT_EQ(combo.ItemIndex(), -1);
  EXPECT_EQ(combo.Text(), "");
  combo.SetItemIndex(1);
  EXPECT_EQ(combo.Text(), "Целые");
  combo.SetItemIndex(7);
  EXPECT_EQ(combo.ItemIndex(), -1);
  combo.SetText("Вещественные");
  EXPECT_EQ(combo.ItemIndex(), 0);
}

TEST_F(ControlsTest, StoredColoursMapToQtColours) {
  EXPECT_EQ(forms::ToQColor(0x0000FF), QColor(255, 0, 0));       // low byte red
  EXPECT_EQ(forms::ToQColor(16711680), QColor(0, 0, 255));        // blue
  EXPECT_EQ(forms::ToQColor(0x00804020), QColor(0x20, 0x40, 0x80));
  EXPECT_EQ(forms::FromQColor(QColor(0x20, 0x40, 0x80)), 0x00804020);
  EXPECT_EQ(forms::ColorButtonFace, -2147483633);
  EXPECT_TRUE(forms::IsSystemColor(forms::ColorButtonFace));
  EXPECT_EQ(forms::ToQColor(forms::ColorButtonFace), QApplication::palette().color(QPalette::Button));
  EXPECT_EQ(forms::ToQColor(forms::ColorWindow), QApplication::palette().color(QPalette::Base));
}

TEST_F(ControlsTest, PanelAndEditKeepTheirStoredColour) {
  forms::Panel panel;
  EXPECT_EQ(panel.Color(), forms::ColorButtonFace);
  panel.SetColor(forms::ColorBlue);
  EXPECT_EQ(panel.Color(), forms::ColorBlue);
  EXPECT_EQ(panel.palette().color(QPalette::Window), QColor(0, 0, 255));
  panel.SetWidth(120);
  EXPECT_EQ(panel.Width(), 120);

  forms::Edit edit("текст");
  EXPECT_EQ(edit.Text(), "текст");
  edit.SetColor(forms::ColorButtonFace);
  EXPECT_EQ(edit.Color(), forms::ColorButtonFace);
  EXPECT_EQ(edit.palette().color(QPalette::Base), QApplication::palette().color(QPalette::Button));
}

TEST_F(ControlsTest, PageControlIgnoresPagesThatDoNotExist) {
  forms::PageControl pages;
  EXPECT_EQ(pages.ActivePageIndex(), -1);
  pages.AddPage("Функции");
  pages.AddPage("Калькулятор");
  pages.SetActivePageIndex(1);
  EXPECT_EQ(pages.ActivePageIndex(), 1);
  pages.SetActivePageIndex(5);
  EXPECT_EQ(pages.ActivePageIndex(), 1);
  EXPECT_EQ(pages.PageCaption(0), "Функции");
}

TEST_F(ControlsTest, FormShownAndHiddenFollowVisibility) {
  forms::Form form;
  int shown = 0, hidden = 0;
  QObject::connect(&form, &forms::Form::Shown, [&] { ++shown; });
  QObject::connect(&form, &forms::Form::Hidden, [&] { ++hidden; });
  form.show();
  EXPECT_EQ(shown, 1);
  form.show();  // already visible
  EXPECT_EQ(shown, 1);
  form.close();  // the title bar's close hides
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(form.isVisible());
  form.hide();
  EXPECT_EQ(hidden, 1);
  form.SetCaption("Параметры");
  EXPECT_EQ(form.Caption(), "Параметры");
}

}  // namespace

namespace {

void Press(QWidget* widget, Qt::Key key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &press);
}

// Chooses item `index` from the box's list as a user does: the list opened,
// the line made current and Enter pressed on it.
void Choose(forms::ComboBox& combo, int index) {
  combo.showPopup();
  combo.view()->setCurrentIndex(combo.model()->index(index, 0));
  Press(combo.view(), Qt::Key_Return);
}

}  // namespace

// An editable box tells each change of its text once, typed, chosen or
// set; a choice from the list is told also for the item already chosen;
// Enter and leaving the box confirm the text and never add it to the list.
TEST_F(ControlsTest, AnEditableComboBoxTellsChangesChoicesAndConfirmations) {
  forms::ComboBox combo(true);
  combo.SetItems({"2", "8", "10", "16"});
  combo.SetText("10");
  std::vector<std::string> changes;
  int choices = 0, confirmations = 0;
  QObject::connect(&combo, &forms::ComboBox::Change, [&] { changes.push_back(combo.Text()); });
  QObject::connect(&combo, &forms::ComboBox::Select, [&] { ++choices; });
  QObject::connect(&combo, &forms::ComboBox::Confirm, [&] { ++confirmations; });

  Choose(combo, 3);
  EXPECT_EQ(changes, std::vector<std::string>{"16"});
  EXPECT_EQ(choices, 1);
  Choose(combo, 3);  // the same item again: chosen, no change
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_EQ(choices, 2);

  combo.lineEdit()->selectAll();
  Press(combo.lineEdit(), Qt::Key_2, "2");
  Press(combo.lineEdit(), Qt::Key_0, "0");
  EXPECT_EQ(changes, (std::vector<std::string>{"16", "2", "20"}));
  EXPECT_EQ(choices, 2);
  EXPECT_EQ(confirmations, 0);
  Press(combo.lineEdit(), Qt::Key_Return);
  EXPECT_EQ(confirmations, 1);
  EXPECT_EQ(combo.Count(), 4);  // "20" is not added
  Press(combo.lineEdit(), Qt::Key_5, "5");
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(combo.lineEdit(), &out);
  EXPECT_EQ(confirmations, 2);
  combo.SetText("8");
  EXPECT_EQ(changes, (std::vector<std::string>{"16", "2", "20", "205", "8"}));
}

// A drop-down list tells every choice, also of the item already chosen.
TEST_F(ControlsTest, AListTellsEveryChoice) {
  forms::ComboBox letters;
  letters.SetItems({"A", "B"});
  letters.SetItemIndex(-1);
  std::vector<std::string> chosen;
  QObject::connect(&letters, &forms::ComboBox::Select, [&] { chosen.push_back(letters.Text()); });
  Choose(letters, 1);
  Choose(letters, 1);
  Choose(letters, 0);
  EXPECT_EQ(chosen, (std::vector<std::string>{"B", "B", "A"}));
}

TEST_F(ControlsTest, AnEditTellsClicksAndDoubleClicks) {
  forms::Edit edit("12");
  edit.resize(100, 24);
  int clicks = 0, doubleClicks = 0;
  QObject::connect(&edit, &forms::Edit::Click, [&] { ++clicks; });
  QObject::connect(&edit, &forms::Edit::DoubleClick, [&] { ++doubleClicks; });
  auto mouse = [&](QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent event(type, at, edit.mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(&edit, &event);
  };
  mouse(QEvent::MouseButtonPress, {5, 5});
  mouse(QEvent::MouseButtonRelease, {5, 5});
  EXPECT_EQ(clicks, 1);
  mouse(QEvent::MouseButtonPress, {5, 5});
  mouse(QEvent::MouseButtonRelease, {500, 5});  // released elsewhere: no click
  EXPECT_EQ(clicks, 1);
  mouse(QEvent::MouseButtonDblClick, {5, 5});
  EXPECT_EQ(doubleClicks, 1);
}

TEST_F(ControlsTest, AHeldControlStaysDisabledUntilTheLastHolderLetsGo) {
  QWidget control, first, second;
  forms::HoldDisabled(&control, &first, true);
  forms::HoldDisabled(&control, &second, true);
  forms::HoldDisabled(&control, &second, true);  // holding twice is holding once
  EXPECT_FALSE(control.isEnabled());
  forms::HoldDisabled(&control, &first, false);
  EXPECT_FALSE(control.isEnabled());
  forms::HoldDisabled(&control, &first, false);  // letting go twice changes nothing
  EXPECT_FALSE(control.isEnabled());
  forms::HoldDisabled(&control, &second, false);
  EXPECT_TRUE(control.isEnabled());
  forms::HoldDisabled(nullptr, &first, true);  // no control: nothing happens
}
