// The keyboard in the program's windows as a user presses it: Enter runs a
// window's default button, Esc its cancel button, and the add window opens
// with the first field of its page focused.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QKeyEvent>

#include "mainwindow/MainForm.h"
#include "mainwindow/Startup.h"
#include "settings/AddDef.h"
#include "settings/BaseFolderTest.h"
#include "settings/Btns.h"
#include "settings/ChCnst.h"
#include "settings/ChConst.h"
#include "settings/ChFun.h"
#include "settings/ChPar.h"
#include "settings/Editing.h"
#include "settings/Nonamed.h"
#include "settings/Properties.h"
#include "settings/UserDefinitions.h"

namespace {

// Sends a key to the widget as the user types it; an ignored key travels
// up to its window.
void Press(QWidget* target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

class WindowKeysTest : public BaseFolderTest {
 protected:
  void SetUp() override {
    BaseFolderTest::SetUp();
    Write("System/Nonamed.pro", "");
    windows = std::make_unique<WindowSet>();
  }
  void TearDown() override {
    windows.reset();
    BaseFolderTest::TearDown();
  }

  std::unique_ptr<WindowSet> windows;
};

TEST_F(WindowKeysTest, EnterRunsTheDefaultButtonAndEscTheCancelButton) {
  auto menu = [](void (TForm1::*command)(QObject*)) {
    return [command] { (Form1->*command)(Form1); };
  };
  auto keysPage = [](int page) { return [page] { Form19->Open(Form19->PageControl1, page); }; };
  struct Case {
    const char* window;
    std::function<void()> open;  // as the program opens it
    forms::Form* form;
    QWidget* field;         // where the keys are typed
    forms::Button* enter;   // what Enter clicks (null: nothing)
    forms::Button* escape;  // what Esc clicks (null: nothing, the window hides)
  };
  const Case cases[] = {
      {"TForm2", [] { Form2->Open(); }, Form2, Form2->Edit4, Form2->Button2, Form2->Button3},
      {"TForm3 functions", menu(&TForm1::N12Click), Form3, Form3->Edit1, Form3->Button1,
       Form3->Button2},
      {"TForm3 constants", menu(&TForm1::N15Click), Form3, Form3->Edit5, Form3->Button4,
       Form3->Button6},
      {"TForm4 functions", menu(&TForm1::N13Click), Form4, Form4->ListBox3, Form4->Button4,
       Form4->Button7},
      {"TForm4 constants", menu(&TForm1::N16Click), Form4, Form4->ListBox1, Form4->Button2,
       Form4->Button8},
      {"TForm5", [] { Form5->Open(); }, Form5, Form5->Edit2, Form5->Button1, Form5->Button2},
      {"TForm6", [] { Form6->Open(); }, Form6, Form6->Edit1, Form6->Button1, Form6->Button2},
      {"TForm7", [] { Form7->Open(); }, Form7, Form7->Edit1, Form7->Button1, Form7->Button2},
      {"TForm12", [] { Form12->Open(); }, Form12, Form12->Edit1, Form12->Button1, Form12->Button2},
      {"TForm19 functions", keysPage(0), Form19, Form19->ListBox1, Form19->Button5,
       Form19->Button6},
      {"TForm19 named constants", keysPage(1), Form19, Form19->ListBox6, Form19->Button5,
       Form19->Button6},
      // OK, cancel and apply are hidden on the unnamed-constants page.
      {"TForm19 unnamed constants", keysPage(2), Form19, Form19->ListBox7, nullptr, nullptr},
      {"TForm20", [] { Form20->Open(); }, Form20, Form20->Edit2, Form20->Button1,
       Form20->Button2},
  };
  for (const Case& c : cases) {
    // Which buttons of the window the keys click.
    std::vector<forms::Button*> clicked;
    QObject counter;
    for (forms::Button* button : c.form->findChildren<forms::Button*>()) {
      QObject::connect(button, &QPushButton::clicked, &counter,
                       [&clicked, button] { clicked.push_back(button); });
    }
    auto expected = [](forms::Button* button) {
      return button ? std::vector<forms::Button*>{button} : std::vector<forms::Button*>{};
    };

    c.open();
    ASSERT_TRUE(c.form->isVisible()) << c.window;
    Press(c.field, Qt::Key_Return);
    EXPECT_EQ(clicked, expected(c.enter)) << c.window << ": Enter";
    if (!c.enter) {
      EXPECT_TRUE(c.form->isVisible()) << c.window << ": Enter";
    }

    clicked.clear();
    c.open();
    Press(c.field, Qt::Key_Escape);
    EXPECT_EQ(clicked, expected(c.escape)) << c.window << ": Esc";
    EXPECT_FALSE(c.form->isVisible()) << c.window << ": Esc";
    for (forms::Form* form : {static_cast<forms::Form*>(Form3), static_cast<forms::Form*>(Form4)})
      form->hide();
  }
}

// Opening the list window chooses no line, so a command that needs one
// says that none is chosen.
TEST_F(WindowKeysTest, TheListWindowOpensWithNoLineChosen) {
  Form1->N13Click(Form1);
  ASSERT_TRUE(Form4->isVisible());
  // The window system activates the window: its focused field takes the
  // focus (this platform sends no such event of its own).
  ASSERT_EQ(Form4->focusWidget(), Form4->ListBox3);
  QFocusEvent activated(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(Form4->ListBox3, &activated);
  for (forms::ListBox* list : {Form4->ListBox3, Form4->ListBox4, Form4->ListBox5})
    EXPECT_EQ(list->ItemIndex(), -1);
  Form4->Button5->click();
  ASSERT_EQ(dialogs->Of(Shown::Error).size(), 1u);
  EXPECT_EQ(dialogs->Of(Shown::Error)[0].text, NoFunctionChosenText);
}

// Each opening of the add window, from the menu or from the list window,
// focuses the first field of the page it opens on, also when the window
// was open with the focus elsewhere.
TEST_F(WindowKeysTest, TheAddWindowOpensWithTheFirstFieldOfItsPageFocused) {
  struct Opening {
    const char* how;
    std::function<void()> open;
    forms::Edit* first;
    forms::Edit* other;  // a field of the same page
  };
  const Opening openings[] = {
      {"menu, functions", [] { Form1->N12Click(Form1); }, Form3->Edit1, Form3->Edit3},
      {"menu, constants", [] { Form1->N15Click(Form1); }, Form3->Edit4, Form3->Edit5},
      {"list window, functions", [] { Form4->Button4->click(); }, Form3->Edit1, Form3->Edit2},
      {"list window, constants", [] { Form4->Button2->click(); }, Form3->Edit4, Form3->Edit5},
  };
  for (bool wasOpen : {false, true}) {
    for (const Opening& o : openings) {
      if (wasOpen) {
        o.open();
        o.other->setFocus();
        ASSERT_EQ(Form3->focusWidget(), o.other) << o.how;
      } else {
        Form3->hide();
      }
      o.open();
      EXPECT_TRUE(Form3->isVisible()) << o.how;
      EXPECT_EQ(Form3->focusWidget(), o.first) << o.how << (wasOpen ? ", again" : "");
    }
  }
}

}  // namespace
