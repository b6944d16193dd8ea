#include "forms/LargeMemo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include "forms/Testing.h"

namespace {

using Lines = std::vector<std::string>;

// The application exists before the widgets of the fixture.
struct WithApplication {
  WithApplication() { forms::testing::EnsureApplication(); }
};

class LargeMemoTest : public ::testing::Test, WithApplication {
 protected:
  void SetUp() override {
    memo = new forms::LargeMemo(layout);
    field = new QLineEdit;
    layout->addWidget(field);
    window.resize(300, 200);
    window.show();
    window.activateWindow();
    memo->setFocus();
    QObject::connect(memo, &forms::LargeMemo::Change, [this] { ++changes; });
  }

  // A key as the user presses it.
  void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(memo, &press);
  }
  void Type(const std::string& text) {
    for (const QChar c : QString::fromStdString(text)) {
      if (c == QLatin1Char('\n'))
        Press(Qt::Key_Return);
      else
        Press(Qt::Key_A, Qt::NoModifier, QString(c));  // the text is what counts
    }
  }
  // A left click at a point of the text's view.
  void Click(QPoint at, QEvent::Type type = QEvent::MouseButtonPress) {
    QMouseEvent event(type, at, memo->viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(memo->viewport(), &event);
  }
  int LineHeight() const { return QFontMetrics(memo->font()).height(); }

  QWidget window;
  QVBoxLayout* layout = new QVBoxLayout(&window);
  forms::LargeMemo* memo = nullptr;
  QLineEdit* field = nullptr;
  int changes = 0;
};

// An empty text has no lines, a final line break adds none; "\r\n" and a
// lone '\r' are line breaks.
TEST_F(LargeMemoTest, LinesFollowTheMemoRules) {
  struct Case {
    std::string text;
    Lines lines;
  };
  const Case cases[] = {
      {"", {}},           {"7", {"7"}},           {"7\n", {"7"}},
      {"7\n\n", {"7", ""}}, {"\n", {""}},         {"1,5\n\nabc\n2x", {"1,5", "", "abc", "2x"}},
  };
  for (const Case& c : cases) {
    memo->SetText(c.text);
    EXPECT_EQ(memo->Text(), c.text);
    EXPECT_EQ(memo->Lines(), c.lines) << c.text;
    EXPECT_EQ(memo->LineCount(), static_cast<int>(c.lines.size())) << c.text;
  }
  memo->SetText("1\r\n2\r3");
  EXPECT_EQ(memo->Text(), "1\n2\n3");
  EXPECT_EQ(changes, static_cast<int>(std::size(cases)) + 1);
}

// Appended lines start on a line of their own; the caret stays.
TEST_F(LargeMemoTest, AppendedLinesFollowTheLastLine) {
  struct Case {
    std::string text, expected;
  };
  for (const Case& c : {Case{"", "2\n3\n"}, Case{"1", "1\n2\n3\n"}, Case{"1\n", "1\n2\n3\n"},
                        Case{"1\n\n", "1\n\n2\n3\n"}}) {
    memo->SetText(c.text);
    memo->SetCursorPosition(c.text.size() > 0 ? 1 : 0);
    changes = 0;
    memo->AppendLines("2\n3\n");
    EXPECT_EQ(memo->Text(), c.expected) << c.text;
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(memo->CursorPosition(), c.text.size() > 0 ? 1u : 0u);
  }
  memo->AppendLines("4\r\n");
  EXPECT_EQ(memo->Lines(), (Lines{"1", "", "2", "3", "4"}));
}

// Typing, line breaks, deleting and selecting with the keys; typing into a
// selection replaces it; undo takes back a typed word at once.
TEST_F(LargeMemoTest, KeysEditTheText) {
  memo->SetText("12\n34");
  Press(Qt::Key_End, Qt::ControlModifier);
  Type("56\n7");
  EXPECT_EQ(memo->Text(), "12\n3456\n7");
  EXPECT_EQ(memo->LineCount(), 3);
  Press(Qt::Key_Backspace);
  Press(Qt::Key_Backspace);
  EXPECT_EQ(memo->Text(), "12\n3456");
  // The second line's "45" selected from its start, and typed over.
  Press(Qt::Key_Home);
  Press(Qt::Key_Right);
  Press(Qt::Key_Right, Qt::ShiftModifier);
  Press(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(memo->SelectedText(), "45");
  Type("x");
  EXPECT_EQ(memo->Text(), "12\n3x6");
  // Up keeps the column (after "12"); Delete takes the line break there.
  Press(Qt::Key_Up);
  Press(Qt::Key_Delete);
  EXPECT_EQ(memo->Text(), "123x6");
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(memo->Text(), "12\n3x6");
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(memo->Text(), "12\n3456");
  Press(Qt::Key_Z, Qt::ControlModifier);  // the two backspaces, one at a time
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(memo->Text(), "12\n3456\n7");
  Press(Qt::Key_Z, Qt::ControlModifier);  // the typing, "56", the break and "7"
  Press(Qt::Key_Z, Qt::ControlModifier);
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(memo->Text(), "12\n34");
  EXPECT_FALSE(memo->CanUndo());
  Press(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(memo->Text(), "12\n3456");
  // Keys that are not the memo's go on: Tab moves to the next control.
  Press(Qt::Key_Escape);
  Press(Qt::Key_F5);
  EXPECT_EQ(memo->Text(), "12\n3456");
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
  QApplication::sendEvent(memo, &tab);
  EXPECT_EQ(memo->Text(), "12\n3456");
  EXPECT_EQ(window.focusWidget(), field);
}

TEST_F(LargeMemoTest, CyrillicTextMovesByCharacters) {
  memo->SetText("жёлтый");
  Press(Qt::Key_End);
  Press(Qt::Key_Backspace);
  Press(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(memo->SelectedText(), "ы");
  Type("ое");
  EXPECT_EQ(memo->Text(), "жёлтое");
  Press(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(memo->CursorPosition(), 0u);
}

// Select all, copy, and paste text with CR LF line ends at the end.
TEST_F(LargeMemoTest, TheClipboardTakesAndGivesText) {
  memo->SetText("1\n2");
  Press(Qt::Key_A, Qt::ControlModifier);
  Press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QString("1\n2"));
  QApplication::clipboard()->setText("3\r\n4");
  Press(Qt::Key_End, Qt::ControlModifier);
  Press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(memo->Text(), "1\n23\n4");
  Press(Qt::Key_A, Qt::ControlModifier);
  Press(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(memo->Text(), "");
  EXPECT_EQ(QApplication::clipboard()->text(), QString("1\n23\n4"));
}

// A long text: only what is in view is shown; the caret keys and the mouse
// find their line wherever the view stands.
TEST_F(LargeMemoTest, ALongTextScrollsToTheCaret) {
  std::string text;
  const int count = 100000;
  for (int i = 0; i < count; ++i) text += std::to_string(i) + "\n";
  memo->SetText(text);
  EXPECT_EQ(memo->LineCount(), count);
  EXPECT_EQ(memo->FirstVisibleLine(), 0);
  Press(Qt::Key_End, Qt::ControlModifier);
  const int first = memo->FirstVisibleLine();
  EXPECT_GT(first, count - 50);
  EXPECT_EQ(memo->verticalScrollBar()->value(), memo->verticalScrollBar()->maximum());
  // A click on the second line in view puts the caret there; a drag to the
  // fourth selects the lines between.
  Click(QPoint(6, 4 + LineHeight() + LineHeight() / 2));
  const std::size_t second = text.find(std::to_string(first + 1) + "\n");
  EXPECT_EQ(memo->CursorPosition(), second);
  QMouseEvent drag(QEvent::MouseMove, QPointF(200, 4 + 3 * LineHeight() + LineHeight() / 2),
                   memo->viewport()->mapToGlobal(QPointF(200, 0)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(memo->viewport(), &drag);
  Click(QPoint(200, 4 + 3 * LineHeight() + LineHeight() / 2), QEvent::MouseButtonRelease);
  EXPECT_EQ(memo->SelectedText(),
            std::to_string(first + 1) + "\n" + std::to_string(first + 2) + "\n" +
                std::to_string(first + 3));
  Press(Qt::Key_PageUp);
  EXPECT_LT(memo->FirstVisibleLine(), first);
  Press(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(memo->FirstVisibleLine(), 0);
  EXPECT_EQ(memo->CursorPosition(), 0u);
}

}  // namespace
