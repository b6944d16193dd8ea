/*
 * Passes each event through one override that records status tips, offers key presses to a hook
 * and turns an escaping exception into an error box. A command run through RunCommand has its
 * failures caught closer, with a caption chosen by exception type; what gets past it reaches
 * notify and then ReportFailure. The application pointer, the title and the fixed screen metrics
 * are shared by the whole program.
 */
#include "forms/Application.h"

#include <new>
#include <stdexcept>

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStatusTipEvent>
#include <QWidget>

#include "forms/Controls.h"
#include "forms/Dialogs.h"
#include "platform/AException.h"
#include "platform/FloatControl.h"
#include "platform/IntOps.h"

namespace forms {

namespace {

Application* g_app = nullptr;
std::string g_title = "Vexora";
std::optional<std::pair<int, int>> g_screen;

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) { g_app = this; }

Application::~Application() {
  // An application object built later has already replaced the pointer, so only its current owner
  // clears it.
  if (g_app == this) g_app = nullptr;
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    switch (event->type()) {
      case QEvent::StatusTip: {
        // The hint is stored before the handler runs, and the event still goes on to its receiver
        // afterwards.
        hint_ = ToStd(static_cast<QStatusTipEvent*>(event)->tip());
        if (hintHandler_) hintHandler_(hint_);
        break;
      }
      // The widget check also makes the cast to QWidget valid. A key the hook consumes never
      // reaches QApplication::notify.
      case QEvent::KeyPress:
        // A typed key comes to the window system's window first, which
        // passes it on to its focused widget: the hook sees it there, once.
        if (keyHook_ && receiver->isWidgetType() &&
            keyHook_(*static_cast<QWidget*>(receiver), *static_cast<QKeyEvent*>(event)))
          return true;
        break;
      default:
        break;
    }
    return QApplication::notify(receiver, event);
  } catch (...) {
    ReportFailure(std::current_exception());
    return false;
  }
}

void Application::SetHintHandler(std::function<void(const std::string&)> handler) {
  hintHandler_ = std::move(handler);
}

void Application::SetKeyHook(std::function<bool(QWidget&, const QKeyEvent&)> hook) {
  keyHook_ = std::move(hook);
}

Application* App() { return g_app; }

std::string ApplicationTitle() { return g_title; }
void SetApplicationTitle(const std::string& title) { g_title = title; }

// An exception_ptr hides its type, so the failure is thrown again and the first matching handler
// picks the text. The pointer must not be null.
std::string FailureText(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const AException& e) {
    return e.message;
  } catch (const std::exception& e) {
    return e.what();
  } catch (int) {
    return "Ошибка вычислений";
  } catch (const FloatingPointFault&) {
    return "Ошибка вычислений";
  } catch (const IntegerDivisionFault&) {
    return "Ошибка вычислений";
  } catch (...) {
    return "Неизвестная ошибка";
  }
}

void ReportFailure(std::exception_ptr failure) {
  // The report itself must not fail out of the event loop.
  try {
    Dialogs().Error(FailureText(failure), ApplicationTitle());
  } catch (...) {
  }
}

bool RunCommand(const CommandErrors& errors, const std::function<void()>& command) {
  try {
    command();
    return true;
  } catch (const AException& e) {
    Dialogs().Error(e.message, errors.caption);
  } catch (const std::bad_alloc& e) {
    // bad_alloc derives from std::exception, so its handler has to come before the general one.
    Dialogs().Error(e.what(), AllocationCaption);
  } catch (const std::exception& e) {
    Dialogs().Error(e.what(), errors.standardCaption.empty() ? errors.caption : errors.standardCaption);
  } catch (...) {
    Dialogs().Error(errors.otherText, errors.caption);
  }
  // Reached only after a failure was shown. An exception thrown by the error box itself leaves
  // this function.
  return false;
}

int ScreenWidth() {
  if (g_screen) return g_screen->first;
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen the result is 0, which callers must expect.
  return screen ? screen->geometry().width() : 0;
}

int WorkAreaHeight() {
  if (g_screen) return g_screen->second;
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry().height() : 0;
}

void SetScreenMetrics(std::optional<std::pair<int, int>> widthAndWorkHeight) {
  g_screen = widthAndWorkHeight;
}

}  // namespace forms
