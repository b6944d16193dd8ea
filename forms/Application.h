#pragma once
// The application object and the services every window shares: the
// program's title, the hint of the control under the mouse relayed to
// whoever shows it (the main window's status bar), an application-wide key
// hook, the last-resort report of whatever escapes an event handler (the
// program then goes on), the helper that runs a command and reports its
// failure, and the screen metrics that limit window sizes.
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include <QApplication>

class QKeyEvent;
class QWidget;

namespace forms {

class Application : public QApplication {
  Q_OBJECT
 public:
  Application(int& argc, char** argv);
  ~Application() override;

  // Every event passes here: hints and keys are looked at first, and an
  // exception that escapes the receiver is reported and swallowed.
  bool notify(QObject* receiver, QEvent* event) override;

  // The text of the last hint relayed (empty when the mouse left).
  std::string Hint() const { return hint_; }
  void SetHintHandler(std::function<void(const std::string& hint)> handler);
  // Called for every key press before the widget that receives it, with
  // that widget; returning true consumes the key.
  void SetKeyHook(std::function<bool(QWidget& receiver, const QKeyEvent& key)> hook);

 private:
  std::string hint_;
  std::function<void(const std::string&)> hintHandler_;
  std::function<bool(QWidget&, const QKeyEvent&)> keyHook_;
};

// The running application object, or nullptr (a plain QApplication or none).
Application* App();

// The program's title: captions of notices and of the last-resort report.
std::string ApplicationTitle();
void SetApplicationTitle(const std::string& title);

// The text the program shows for a failure: an AException's sentence, a
// standard exception's text, "Ошибка вычислений" for a computing fault (the
// integer thrown by the simplifier, FloatingPointFault,
// IntegerDivisionFault) and "Неизвестная ошибка" for anything else.
std::string FailureText(std::exception_ptr failure);
// The last-resort report: an error box with the failure's text under the
// program's title.
void ReportFailure(std::exception_ptr failure);

// How a command reports its failures (each in an error box):
// - an AException: its sentence under `caption`;
// - an allocation failure: its text under "Ошибка при выделении памяти";
// - another standard exception: its text under `standardCaption` (empty:
//   `caption`; handlers that read typed text pass ReadLineCaption);
// - anything else (the simplifier's integer, FloatingPointFault,
//   IntegerDivisionFault ...): `otherText` under `caption`.
struct CommandErrors {
  std::string caption;
  std::string standardCaption;
  std::string otherText = "Ошибка вычислений";
};
inline constexpr const char* AllocationCaption = "Ошибка при выделении памяти";
// The caption of a standard exception in the handlers that read typed text.
inline constexpr const char* ReadLineCaption = "Ошибка при чтении строки";
// Runs the command; true when it finished without a failure.
bool RunCommand(const CommandErrors& errors, const std::function<void()>& command);

// Width of the screen and height of its work area (without panels), in
// pixels, of the primary screen. Tests may fix them.
int ScreenWidth();
int WorkAreaHeight();
// Fixes the two values; nullopt returns to the real screen.
void SetScreenMetrics(std::optional<std::pair<int, int>> widthAndWorkHeight);

}  // namespace forms
