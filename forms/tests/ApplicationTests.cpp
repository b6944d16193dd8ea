/*
 * Tests the application layer: failures turned into error boxes, the key hook, hints and screen
 * metrics. Boxes are caught by a scripted dialog service and checked from its record. The
 * application object is shared by all tests, so hooks and handlers that capture a test's locals by
 * reference are taken off again before the test ends.
 */
#include "forms/Application.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include <QKeyEvent>
#include <QStatusTipEvent>
#include <QWindow>
#include <QWidget>

#include "forms/Controls.h"
#include "forms/Testing.h"
#include "platform/AException.h"
#include "platform/FloatControl.h"
#include "platform/IntOps.h"

namespace {

using forms::testing::ShownDialog;

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override { forms::testing::EnsureApplication(); }
  // A new service for each test, installed as the fixture is constructed and thus before SetUp
  // runs, so every test starts with an empty record.
  forms::testing::ScriptedDialogs dialogs;
};

TEST_F(ApplicationTest, RunCommandMapsEachFailureToItsBox) {
  struct Case {
    const char* name;
    std::function<void()> fail;
    forms::CommandErrors errors;
    const char* text;
    const char* caption;
  };
  // The two sets show how the caption is chosen: the same runtime_error is captioned by the first
  // text under `plain` and by the second under `typed`.
  const forms::CommandErrors plain{"Ошибка при вычислении", "", "Ошибка вычислений"};
  const forms::CommandErrors typed{"Ошибка при трансляции", "Ошибка при чтении строки",
                                   "Ошибка вычислений"};
  // bad_alloc is itself a standard exception, yet expects a caption of its own even under `typed`,
  // so it must be told apart before the general case. Thrown values with no message of their own,
  // such as 0 and 'x', show the third text under the first as caption.
  const Case cases[] = {
      {"AException", [] { throw AException("Деление на ноль"); }, plain, "Деление на ноль",
       "Ошибка при вычислении"},
      {"bad_alloc", [] { throw std::bad_alloc(); }, typed, "std::bad_alloc",
       "Ошибка при выделении памяти"},
      {"standard", [] { throw std::runtime_error("сбой"); }, plain, "сбой", "Ошибка при вычислении"},
      {"standard, typed text", [] { throw std::runtime_error("сбой"); }, typed, "сбой",
       "Ошибка при чтении строки"},
      {"simplifier's integer", [] { throw 0; }, typed, "Ошибка вычислений", "Ошибка при трансляции"},
      {"floating point", [] { throw FloatingPointFault{FloatingPointFault::ZeroDivide}; }, plain,
       "Ошибка вычислений", "Ошибка при вычислении"},
      {"integer division", [] { throw IntegerDivisionFault{}; }, plain, "Ошибка вычислений",
       "Ошибка при вычислении"},
      {"other text", [] { throw 'x'; },
       forms::CommandErrors{"Ошибка при загрузке настроек", "", "Ошибка при работе с файлом"},
       "Ошибка при работе с файлом", "Ошибка при загрузке настроек"},
  };
  for (const Case& c : cases) {
    // Drops the box of the previous case, so that the count of 1 below belongs to this case alone.
    dialogs.Clear();
    EXPECT_FALSE(forms::RunCommand(c.errors, c.fail)) << c.name;
    ASSERT_EQ(dialogs.shown.size(), 1u) << c.name;
    EXPECT_EQ(dialogs.shown[0].kind, ShownDialog::Error) << c.name;
    EXPECT_EQ(dialogs.shown[0].text, c.text) << c.name;
    EXPECT_EQ(dialogs.shown[0].caption, c.caption) << c.name;
  }
  dialogs.Clear();
  bool ran = false;
  EXPECT_TRUE(forms::RunCommand(plain, [&] { ran = true; }));
  EXPECT_TRUE(ran);
  EXPECT_TRUE(dialogs.shown.empty());
}

// A widget whose event handler fails.
class FailingWidget : public QWidget {
 public:
  int events = 0;
  bool fail = true;

 protected:
  bool event(QEvent* e) override {
    // Qt sends no events of type User by itself, so only those the test sends can fail. The count
    // goes up before the throw and thus includes failed deliveries.
    if (e->type() == QEvent::User) {
      ++events;
      if (fail) throw AException("Сбой обработчика");
      return true;
    }
    return QWidget::event(e);
  }
};

TEST_F(ApplicationTest, AFailureThatEscapesAHandlerIsReportedAndTheProgramGoesOn) {
  forms::SetApplicationTitle("Vexora");
  FailingWidget widget;
  QEvent event(QEvent::User);
  // The exception must be stopped inside the delivery: sendEvent returns false, as for an
  // unhandled event, and does not throw into the test.
  EXPECT_FALSE(QCoreApplication::sendEvent(&widget, &event));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, ShownDialog::Error);
  EXPECT_EQ(dialogs.shown[0].text, "Сбой обработчика");
  EXPECT_EQ(dialogs.shown[0].caption, "Vexora");

  // The same widget then handles a second event normally: two events counted, still one box.
  widget.fail = false;
  QEvent next(QEvent::User);
  EXPECT_TRUE(QCoreApplication::sendEvent(&widget, &next));
  EXPECT_EQ(widget.events, 2);
  EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(ApplicationTest, FailureTexts) {
  // Taking the argument by value keeps its plain type in the exception pointer, so 0 arrives as an
  // int and 3.5 as a double, a type with no text of its own.
  auto text = [](auto thrown) { return forms::FailureText(std::make_exception_ptr(thrown)); };
  EXPECT_EQ(text(AException("Фраза")), "Фраза");
  EXPECT_EQ(text(std::runtime_error("what")), "what");
  EXPECT_EQ(text(0), "Ошибка вычислений");
  EXPECT_EQ(text(IntegerDivisionFault{}), "Ошибка вычислений");
  EXPECT_EQ(text(3.5), "Неизвестная ошибка");
}

// Counts the key presses that reach it.
class KeyCounter : public QWidget {
 public:
  int keys = 0;

 protected:
  // The base handler is not called, as it would ignore the key and let it travel on to the parent.
  void keyPressEvent(QKeyEvent*) override { ++keys; }
};

TEST_F(ApplicationTest, KeyHookSeesKeysFirstAndMayConsumeThem) {
  forms::Application* app = forms::App();
  ASSERT_NE(app, nullptr);
  int hooked = 0;
  KeyCounter widget;
  app->SetKeyHook([&](QWidget& receiver, const QKeyEvent& key) {
    ++hooked;
    EXPECT_EQ(&receiver, &widget);
    // True consumes the key. Ctrl+Down stops at the hook and plain Down goes on, hence two keys
    // hooked and one counted.
    return key.key() == Qt::Key_Down && (key.modifiers() & Qt::ControlModifier);
  });
  QKeyEvent ctrlDown(QEvent::KeyPress, Qt::Key_Down, Qt::ControlModifier);
  QCoreApplication::sendEvent(&widget, &ctrlDown);
  QKeyEvent plainDown(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &plainDown);
  app->SetKeyHook(nullptr);
  EXPECT_EQ(hooked, 2);
  EXPECT_EQ(widget.keys, 1);
}

// A key typed into a shown window passes the window system's window and
// then its focused control: the hook sees it once.
TEST_F(ApplicationTest, KeyHookSeesATypedKeyOnce) {
  forms::Application* app = forms::App();
  ASSERT_NE(app, nullptr);
  int hooked = 0;
  app->SetKeyHook([&](QWidget&, const QKeyEvent&) {
    ++hooked;
    return false;
  });
  QWidget window;
  auto* field = new KeyCounter;
  // The parent owns the field and deletes it; as a child set before show(), it appears with the
  // window.
  field->setParent(&window);
  field->setFocusPolicy(Qt::StrongFocus);
  window.show();
  window.activateWindow();
  field->setFocus();
  // The window handle exists only once the widget has been shown. Sending the key to it takes the
  // route of a typed key, not the direct one of the test above.
  ASSERT_NE(window.windowHandle(), nullptr);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QCoreApplication::sendEvent(window.windowHandle(), &key);
  app->SetKeyHook(nullptr);
  EXPECT_EQ(field->keys, 1);
  EXPECT_EQ(hooked, 1);
}

TEST_F(ApplicationTest, HintsAreRelayed) {
  forms::Application* app = forms::App();
  ASSERT_NE(app, nullptr);
  std::vector<std::string> hints;
  app->SetHintHandler([&](const std::string& hint) { hints.push_back(hint); });
  QWidget widget;
  forms::SetHint(&widget, "Подсказка");
  // Qt sends a status tip event when the pointer enters a widget and one with an empty tip when it
  // leaves; both are sent by hand here.
  QStatusTipEvent enter(widget.statusTip());
  QCoreApplication::sendEvent(&widget, &enter);
  QStatusTipEvent leave(QString{});
  QCoreApplication::sendEvent(&widget, &leave);
  app->SetHintHandler(nullptr);
  EXPECT_EQ(hints, (std::vector<std::string>{"Подсказка", ""}));
  EXPECT_EQ(app->Hint(), "");
}

TEST_F(ApplicationTest, ScreenMetricsCanBeFixed) {
  forms::SetScreenMetrics(std::make_pair(1024, 738));
  EXPECT_EQ(forms::ScreenWidth(), 1024);
  EXPECT_EQ(forms::WorkAreaHeight(), 738);
  // Ends the fixed metrics for later tests. The real screen varies by machine, so only positive
  // sizes can be expected.
  forms::SetScreenMetrics(std::nullopt);
  EXPECT_GT(forms::ScreenWidth(), 0);
  EXPECT_GT(forms::WorkAreaHeight(), 0);
}

}  // namespace
