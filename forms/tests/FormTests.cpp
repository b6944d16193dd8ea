// The window idiom: controls made in one line, handlers bound in one line,
// and what every window does for the keyboard and the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include "forms/Bind.h"
#include "forms/Controls.h"
#include "forms/Layouts.h"
#include "forms/StringGrid.h"
#include "forms/Testing.h"

namespace {

// TearDown takes back the main window, which two of the tests set to a form on their own stack, so
// that no test starts with another's.
class FormTest : public ::testing::Test {
 protected:
  void SetUp() override { forms::testing::EnsureApplication(); }
  void TearDown() override { forms::Form::SetMainWindow(nullptr); }
};

// Sends a key to the widget as the user types it; an ignored key travels
// up to the window as it does in the program.
void PressKey(QWidget* target, int key) {
  // sendEvent returns only after the handlers have run, so a test can check their effect on the
  // next line.
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

// A window that records which handler ran with which sender.
class Recorder : public forms::Form {
 public:
  // Kept in the order of the calls, which lets a test tell hiding one page before showing the next
  // from the reverse.
  std::vector<std::pair<std::string, QObject*>> calls;
  void A(QObject* sender) { calls.push_back({"A", sender}); }
  void B(QObject* sender) { calls.push_back({"B", sender}); }
  void Cell(QObject* sender, int col, int row) {
    calls.push_back({"Cell " + std::to_string(col) + "," + std::to_string(row), sender});
  }
};

// Makes one control of each kind, binds them all, then works them one by one. Only two handlers
// serve most of the bindings, so it is the recorded sender that tells whose event arrived.
TEST_F(FormTest, EveryControlKindBindsToItsHandlerWithItselfAsSender) {
  Recorder w;
  auto* layout = new QVBoxLayout(&w);
  auto* button = new forms::Button("Кнопка", layout, "подсказка");
  auto* box = new forms::CheckBox("Флажок", layout);
  auto* edit = new forms::Edit("", layout);
  auto* list = new forms::ListBox(layout);
  auto* combo = new forms::ComboBox(true, layout);
  auto* group = new forms::RadioGroup("Группа", {"a", "b"}, layout);
  auto* grid = new forms::StringGrid(layout);
  auto* pages = new forms::PageControl(layout);
  forms::TabSheet* first = pages->AddPage("Первая");
  forms::TabSheet* second = pages->AddPage("Вторая");
  QAction item("Пункт");
  EXPECT_EQ(button->parentWidget(), &w);  // placed by its layout
  EXPECT_EQ(button->toolTip().toStdString(), "подсказка");

  forms::OnClick(button, &w, &Recorder::A);
  forms::OnClick(box, &w, &Recorder::A);
  forms::OnClick(list, &w, &Recorder::A);
  forms::OnDoubleClick(list, &w, &Recorder::B);
  forms::OnChange(edit, &w, &Recorder::A);
  forms::OnDoubleClick(edit, &w, &Recorder::B);
  forms::OnChange(combo, &w, &Recorder::A);
  forms::OnClick(group, &w, &Recorder::A);
  forms::OnClick(&item, &w, &Recorder::B);
  forms::OnSelectCell(grid, &w, &Recorder::Cell);
  forms::OnShow(second, &w, &Recorder::A);
  forms::OnHide(second, &w, &Recorder::B);
  // The first page has no OnShow, so turning back to it later records only the hiding of the
  // second.
  forms::OnHide(first, &w, &Recorder::B);
  forms::OnShow(&w, &w, &Recorder::A);
  forms::OnHide(&w, &w, &Recorder::B);

  using Calls = std::vector<std::pair<std::string, QObject*>>;
  // Compares the whole record, so a handler run once too often fails as well as one not run.
  // Clearing it afterwards lets the next step start from nothing.
  auto expect = [&](const Calls& calls, const char* what) {
    EXPECT_EQ(w.calls, calls) << what;
    w.calls.clear();
  };
  button->click();
  expect({{"A", button}}, "button");
  box->SetChecked(true);
  expect({{"A", box}}, "check box");
  list->SetItems({"x", "y"});
  // Filling the list and choosing a line must together give a single call. A list runs its click
  // for a line chosen from code, unlike the radio group below, which needs a button clicked.
  list->SetItemIndex(1);
  expect({{"A", list}}, "list line");
  // Emits Qt's own signal in place of mouse events, so the line needs no position on a window that
  // is not shown yet.
  emit list->itemDoubleClicked(list->item(1));
  expect({{"B", list}}, "list double click");
  edit->SetText("1");
  expect({{"A", edit}}, "edit change");
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(edit, &dbl);
  expect({{"B", edit}}, "edit double click");
  combo->SetText("текст");
  expect({{"A", combo}}, "combo change");
  group->findChildren<QAbstractButton*>().at(1)->click();
  expect({{"A", group}}, "radio group");
  item.trigger();
  expect({{"B", &item}}, "menu item");
  grid->SelectCell(2, 3);
  expect({{"Cell 2,3", grid}}, "grid cell");
  pages->SetActivePageIndex(1);
  // Turning to the page already in front must add nothing; both calls are checked as one record,
  // the old page's hiding first.
  pages->SetActivePageIndex(1);  // already there
  expect({{"B", first}, {"A", second}}, "page turned to");
  pages->SetActivePageIndex(0);
  expect({{"B", second}}, "page turned away from");
  // The first page is in front and its OnHide is bound, yet only the window's own two calls are
  // expected: a page's handlers follow the turning of pages, not the window's visibility.
  w.show();
  w.hide();
  expect({{"A", &w}, {"B", &w}}, "show and hide");
}

// A dialog with a field, a list, a default button, a plain button and a
// cancel button, built as the windows build theirs.
struct Dialog {
  // Owns the controls below through its layouts, so the plain pointers are good for as long as the
  // Dialog lives and nothing here deletes them.
  forms::Form form;
  forms::Edit* edit;
  forms::ListBox* list;
  forms::Button *ok, *other, *cancel;
  int okClicks = 0, otherClicks = 0, cancelClicks = 0;

  Dialog() {
    auto* layout = new QVBoxLayout(&form);
    edit = new forms::Edit("", layout);
    list = new forms::ListBox(layout);
    other = new forms::Button("Другое", layout);
    // Fills ok and cancel through their addresses, so it has to come before the connections that
    // use them. The first button is given no role and is the one that Enter runs in the tests; the
    // Cancel role is what ties the other to Esc.
    forms::AddButtonRow(layout, {{"ОК", &ok}, {"Отмена", &cancel, forms::ButtonRole::Cancel}});
    QObject::connect(ok, &QPushButton::clicked, [this] { ++okClicks; });
    QObject::connect(other, &QPushButton::clicked, [this] { ++otherClicks; });
    // Counts as well as hides: Esc also hides a window without a cancel button, so a hidden form
    // alone would not show that this button ran.
    QObject::connect(cancel, &QPushButton::clicked, [this] {
      ++cancelClicks;
      form.hide();
    });
  }
};

TEST_F(FormTest, EnterRunsTheDefaultButtonAndEscTheCancelButton) {
  Dialog d;
  d.form.show();
  PressKey(d.edit, Qt::Key_Return);
  // The keypad's Enter is a different key code from Return, and both must reach the default
  // button.
  PressKey(d.list, Qt::Key_Enter);
  EXPECT_EQ(d.okClicks, 2);
  // A focused button takes its own Enter.
  d.other->setFocus();
  // The focus matters here: the press must run this button and must not go on to the default one,
  // whose count stays at 2.
  PressKey(d.other, Qt::Key_Return);
  EXPECT_EQ(d.otherClicks, 1);
  EXPECT_EQ(d.okClicks, 2);
  // A disabled default button does nothing.
  d.ok->setEnabled(false);
  PressKey(d.edit, Qt::Key_Return);
  EXPECT_EQ(d.okClicks, 2);
  PressKey(d.edit, Qt::Key_Escape);
  EXPECT_EQ(d.cancelClicks, 1);
  EXPECT_FALSE(d.form.isVisible());
}

// With no button to run, the form itself answers Esc by hiding.
TEST_F(FormTest, EscWithoutACancelButtonHidesTheWindow) {
  forms::Form form;
  auto* layout = new QVBoxLayout(&form);
  auto* edit = new forms::Edit("", layout);
  form.show();
  PressKey(edit, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(FormTest, TheDefaultButtonIsThatOfTheShownPage) {
  forms::Form form;
  auto* layout = new QVBoxLayout(&form);
  auto* pages = new forms::PageControl(layout);
  // One count for each page, so a press that runs the wrong page's button shows up as clicks[0].
  int clicks[2] = {0, 0};
  forms::Edit* edits[2];
  for (int p = 0; p < 2; ++p) {
    auto* page = new QVBoxLayout(pages->AddPage("Страница " + std::to_string(p)));
    edits[p] = new forms::Edit("", page);
    auto* add = new forms::Button("Добавить", page);
    // Both pages mark a default button within the same window, so the form has to choose by the
    // page in front, not by the first default it finds.
    add->setDefault(true);
    // p is captured by value because it changes with the loop; clicks is captured by reference and
    // outlives it.
    QObject::connect(add, &QPushButton::clicked, [&clicks, p] { ++clicks[p]; });
  }
  form.show();
  pages->SetActivePageIndex(1);
  PressKey(edits[1], Qt::Key_Return);
  EXPECT_EQ(clicks[0], 0);
  EXPECT_EQ(clicks[1], 1);
}

// Lists side by side scroll together and show their horizontal bars
// together: one bar only where a line is too long, none after the window
// was made narrower with short lines.
TEST_F(FormTest, ListsScrollTogetherAndShowTheirSideBarsTogether) {
  forms::Form w;
  auto* layout = new QHBoxLayout(&w);
  auto* left = new forms::ListBox(layout);
  auto* right = new forms::ListBox(layout);
  std::vector<std::string> lines;
  for (int i = 0; i < 30; ++i) lines.push_back(std::to_string(i));
  left->SetItems(lines);
  right->SetItems(lines);
  forms::ScrollTogether({left, right});
  w.show();
  // From wide to narrow, the order in which a bar could be left behind although numbers of one or
  // two digits still fit.
  for (int width : {600, 120}) {
    w.resize(width, 200);
    QApplication::processEvents();
    for (forms::ListBox* list : {left, right})
      EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << width;
  }
  // Only the right list gets a line too long, yet both must show the bar: a bar takes height from
  // its list, and lists of unequal height would not scroll to the same end.
  right->SetItem(3, std::string(100, 'x'));
  QApplication::processEvents();
  for (forms::ListBox* list : {left, right}) EXPECT_TRUE(list->horizontalScrollBar()->isVisible());
  right->verticalScrollBar()->setValue(right->verticalScrollBar()->maximum());
  EXPECT_EQ(left->verticalScrollBar()->value(), right->verticalScrollBar()->value());
  EXPECT_EQ(left->visualItemRect(left->item(29)).top(), right->visualItemRect(right->item(29)).top());
}

TEST_F(FormTest, TheFirstFieldTakesTheFocusEachTimeTheWindowOpens) {
  forms::Form form;
  auto* layout = new QVBoxLayout(&form);
  // Comes first in the layout but is no field; the read-only edit and the hidden one after it must
  // be passed over too.
  new forms::Button("Кнопка", layout);
  auto* readOnly = new forms::Edit("", layout);
  readOnly->setReadOnly(true);
  auto* hidden = new forms::Edit("", layout);
  hidden->setVisible(false);
  auto* first = new forms::Edit("", layout);
  auto* second = new forms::Edit("", layout);
  form.show();
  // focusWidget tells which child holds the focus within its window even when the window is not
  // the active one, so the test does not depend on activation.
  EXPECT_EQ(form.focusWidget(), first);
  // Moves the focus away, so that reopening has to set it again and cannot pass by keeping the old
  // place.
  second->setFocus();
  form.hide();
  form.show();
  EXPECT_EQ(form.focusWidget(), first);

  // On a page control, the field of the page it opens on.
  forms::Form paged;
  auto* pages = new forms::PageControl(new QVBoxLayout(&paged));
  new forms::Edit("", new QVBoxLayout(pages->AddPage("a")));
  auto* onSecond = new forms::Edit("", new QVBoxLayout(pages->AddPage("b")));
  // Opens the window with page 1 in front; the field on page 0 comes earlier but is not shown and
  // must not be taken.
  paged.Open(pages, 1);
  EXPECT_EQ(paged.focusWidget(), onSecond);

  // No field at all: the first control that takes the focus.
  forms::Form buttons;
  auto* only = new forms::Button("Закрыть", new QVBoxLayout(&buttons));
  buttons.show();
  EXPECT_EQ(buttons.focusWidget(), only);
}

TEST_F(FormTest, AListTakingTheFocusChoosesNoLine) {
  forms::ListBox list;
  list.SetItems({"a", "b"});
  int clicks = 0;
  QObject::connect(&list, &forms::ListBox::Click, [&] { ++clicks; });
  // A Qt item view without a current item makes its first one current when it takes the focus.
  // Here that must not count as a choice, whichever way the focus came.
  for (Qt::FocusReason reason : {Qt::TabFocusReason, Qt::OtherFocusReason, Qt::ActiveWindowFocusReason}) {
    QFocusEvent focus(QEvent::FocusIn, reason);
    QApplication::sendEvent(&list, &focus);
    EXPECT_EQ(list.ItemIndex(), -1) << reason;
  }
  EXPECT_EQ(clicks, 0);
  // A chosen line stays chosen.
  list.SetItemIndex(1);
  QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(&list, &focus);
  EXPECT_EQ(list.ItemIndex(), 1);
}

TEST_F(FormTest, WindowsOpenInsideTheWorkAreaOverTheMainWindow) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // QRect's right and bottom are the last pixels inside, hence the + 1: in an area 1024 wide from
  // 0, right() is 1023 and a window ending at 1024 still fits.
  auto inside = [&](const QWidget& w) {
    return w.x() >= area.left() && w.y() >= area.top() && w.x() + w.width() <= area.right() + 1 &&
           w.y() + w.height() <= area.bottom() + 1;
  };

  forms::Form main;
  main.resize(300, 200);
  main.move(area.left() + 100, area.top() + 100);
  main.show();
  forms::Form::SetMainWindow(&main);

  forms::Form tool;
  tool.resize(100, 60);
  tool.show();
  // Centred over the main window, with the room of a frame and title bar
  // (which this platform does not draw).
  EXPECT_NEAR(tool.geometry().center().x(), main.frameGeometry().center().x(), 8);
  // The tolerance is larger than across, since side borders balance each other while a title bar
  // adds its height at the top only and pushes the contents down.
  EXPECT_NEAR(tool.geometry().center().y(), main.frameGeometry().center().y(), 32);
  EXPECT_TRUE(inside(tool));

  // Too large for the screen: shrunk into the work area.
  forms::Form large;
  large.resize(area.width() + 400, area.height() + 300);
  large.show();
  EXPECT_LE(large.width(), area.width());
  EXPECT_LE(large.height(), area.height());
  EXPECT_TRUE(inside(large));

  // Moved off the screen while hidden: back inside when it opens again.
  tool.hide();
  // Moved while hidden, so the place has to be checked again on every opening and not just the
  // first. Only being inside is asked for here, not a particular spot.
  tool.move(area.right() + 500, area.bottom() + 500);
  tool.show();
  EXPECT_TRUE(inside(tool));
}

// A window centred on the screen opens in the middle of the work area each
// time, wherever the main window stands and wherever it was moved.
TEST_F(FormTest, AWindowCentredOnTheScreenOpensThereEachTime) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  forms::Form main;
  main.resize(200, 150);
  // Small and close to the corner, so that opening over the main window would miss the middle of
  // the area.
  main.move(area.left() + 10, area.top() + 10);
  main.show();
  forms::Form::SetMainWindow(&main);

  forms::Form chooser;
  chooser.SetCentredOnScreen(true);
  chooser.resize(120, 80);
  for (int opening = 0; opening < 2; ++opening) {
    chooser.show();
    EXPECT_NEAR(chooser.geometry().center().x(), area.center().x(), 8) << opening;
    EXPECT_NEAR(chooser.geometry().center().y(), area.center().y(), 32) << opening;
    chooser.hide();
    // Leaves the hidden window in the corner, so the second round shows that the centring is done
    // anew.
    chooser.move(area.left(), area.top());
  }
}

TEST_F(FormTest, AWindowAndItsFrameAreKeptInsideTheWorkArea) {
  const QRect area(0, 24, 1024, 576);  // a panel at the top
  // Left, top, right, bottom: the frame adds 8 to a window's width and 34 to its height.
  const QMargins frame(4, 30, 4, 4);
  struct Case {
    const char* what;
    QSize size;
    QPoint position;
    bool centreOverMain;
    // The size is that of the contents without the frame, while the position is the frame's outer
    // corner.
    QSize placedSize;
    QPoint placedPosition;
  };
  const QRect main(100, 100, 400, 300);
  // The area ends at x 1024 and y 600. Pushed back from the bottom right, 200 by 100 with its
  // frame takes 208 by 134, so it lands at 816, 466. The oversized window keeps 1024 - 8 by 576 -
  // 34. Over the main window, whose centre is 300, 250, the framed 108 by 100 starts at 300 - 54 =
  // 246 and 250 - 50 = 200.
  const Case cases[] = {
      {"inside already", {200, 100}, {50, 60}, false, {200, 100}, {50, 60}},
      {"off to the bottom right", {200, 100}, {2000, 2000}, false, {200, 100}, {816, 466}},
      {"off to the top left", {200, 100}, {-50, 0}, false, {200, 100}, {0, 24}},
      {"larger than the area", {1200, 700}, {0, 0}, false, {1016, 542}, {0, 24}},
      {"centred over the main window", {100, 66}, {0, 0}, true, {100, 66}, {246, 200}},
  };
  for (const Case& c : cases) {
    const forms::Placement placed =
        forms::PlaceInArea(area, frame, c.size, c.position, c.centreOverMain ? &main : nullptr);
    EXPECT_EQ(placed.size, c.placedSize) << c.what;
    EXPECT_EQ(placed.position, c.placedPosition) << c.what;
    // Holds for each row whatever the expected numbers say; the oversized window with its frame
    // fills the area exactly.
    EXPECT_TRUE(area.contains(QRect(placed.position, placed.size.grownBy(frame)))) << c.what;
  }
}

TEST_F(FormTest, EveryPageCaptionStaysReadable) {
  const char* captions[] = {"Функции", "Калькулятор", "Общие", "Графики функций", "Матрицы",
                            "Генератор случайных чисел", "Машинные представления", "FPU", "Вывод"};
  for (forms::CaptionSide side : {forms::CaptionSide::Top, forms::CaptionSide::Left}) {
    forms::Form form;
    auto* pages = new forms::PageControl(new QVBoxLayout(&form), side);
    for (const char* caption : captions) pages->AddPage(caption);
    // Shown before measuring, so that the tab bar has its final size and places.
    form.show();
    const QTabBar* bar = pages->tabBar();
    // Starts as a null rectangle, which intersects nothing and adds nothing when united, so the
    // first tab needs no special case.
    QRect all;
    for (int i = 0; i < pages->PageCount(); ++i) {
      // The width is compared with the caption's length on both sides, so captions at the left
      // must be written across and not turned upright.
      const QRect tab = bar->tabRect(i);
      // Each caption whole, inside the bar, beside the others.
      EXPECT_GE(tab.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i))) << i;
      // Would fail for a tab scrolled out of the bar, so all nine captions have to be in view at
      // once.
      EXPECT_TRUE(bar->rect().contains(tab)) << i;
      EXPECT_FALSE(all.intersects(tab)) << i;
      all = all.united(tab);
    }
    if (side == forms::CaptionSide::Left) {
      // Nine captions stacked one under another are taller than wide; a row of them would not be.
      EXPECT_GT(all.height(), all.width());
    }
  }
}

}  // namespace
