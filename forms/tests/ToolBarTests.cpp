#include "forms/ToolBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include "forms/Bind.h"
#include "forms/Testing.h"

namespace {

class ToolBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    menu.addAction("1");
    // What happened, in order: "hover k", "drop k", "menu". (The mouse may
  // enter a button again when the menu closes.)
    QObject::connect(&menu, &QMenu::aboutToShow, [this] { events.push_back("menu"); });
    for (int k = 0; k < 2; ++k) {
      buttons.push_back(new forms::ToolButton("M" + std::to_string(k), &bar, "Подсказка", &menu));
      QObject::connect(buttons[k], &forms::ToolButton::MouseMove,
                       [this, k] { events.push_back("hover " + std::to_string(k)); });
      QObject::connect(buttons[k], &forms::ToolButton::DropDown,
                       [this, k] { events.push_back("drop " + std::to_string(k)); });
    }
    plain = new forms::ToolButton("C", &bar);
    bar.show();
  }
  // The menu, when it opens, closes again at once.
  static void CloseTheMenuWhenItOpens() {
    QTimer::singleShot(0, [] {
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
  }

  // The application exists before the widgets.
  struct Application {
    Application() { forms::testing::EnsureApplication(); }
  } application;
  forms::ToolBar bar;
  QMenu menu;
  std::vector<forms::ToolButton*> buttons;
  forms::ToolButton* plain = nullptr;
  std::vector<std::string> events;
};

// The buttons share the menu; each says when the mouse is over it and,
// before the menu opens from it, that it opens it: by the mouse or by the
// space key.
TEST_F(ToolBarTest, ButtonsShareTheirMenuAndSayWhereItOpensFrom) {
  EXPECT_EQ(buttons[0]->menu(), &menu);
  EXPECT_EQ(buttons[1]->menu(), &menu);
  EXPECT_EQ(buttons[1]->Caption(), "M1");
  EXPECT_EQ(buttons[1]->statusTip().toStdString(), "Подсказка");

  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), buttons[1]->mapToGlobal(QPointF(2, 2)));
  QApplication::sendEvent(buttons[1], &enter);
  QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), buttons[0]->mapToGlobal(QPointF(3, 3)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(buttons[0], &move);
  EXPECT_EQ(events, (std::vector<std::string>{"hover 1", "hover 0"}));
  events.clear();

  CloseTheMenuWhenItOpens();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), buttons[1]->mapToGlobal(QPointF(3, 3)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(buttons[1], &press);
  events.resize(std::min<std::size_t>(events.size(), 2));
  EXPECT_EQ(events, (std::vector<std::string>{"drop 1", "menu"}));
  events.clear();

  CloseTheMenuWhenItOpens();
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
  QApplication::sendEvent(buttons[0], &space);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
  QApplication::sendEvent(buttons[0], &release);
  events.resize(std::min<std::size_t>(events.size(), 2));
  EXPECT_EQ(events, (std::vector<std::string>{"drop 0", "menu"}));
}

// A button without a menu clicks.
TEST_F(ToolBarTest, APlainButtonClicks) {
  struct Window : QObject {
    int clicks = 0;
    void Clicked(QObject*) { ++clicks; }
  } window;
  forms::OnClick(plain, &window, &Window::Clicked);
  plain->click();
  EXPECT_EQ(window.clicks, 1);
  EXPECT_EQ(plain->menu(), nullptr);
  EXPECT_TRUE(events.empty());
}

}  // namespace
