#pragma once
// Support for tests of windows: the application object, a scripted dialog
// service and a temporary base folder. Tests run offscreen
// (QT_QPA_PLATFORM=offscreen) and never show a real dialog.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <functional>

#include <QFont>

#include "forms/Dialogs.h"

class QLineEdit;
class QWidget;

namespace forms {
class StringGrid;
}

namespace forms::testing {

// The one application object of the test process, created on first use.
void EnsureApplication();

// An end request as the tests of the program and its launcher send it:
// SIGTERM, SIGHUP and SIGINT, and SIGHUP once more to a process started
// with it ignored (nohup), which must keep ignoring it.
struct EndSignal {
  int signal;
  bool ignoredAtStart;
  // "Hangup, ignored": for a trace.
  std::string Name() const;
};
extern const std::vector<EndSignal> kEndSignals;

// One dialog that was shown.
struct ShownDialog {
  enum Kind {
    Error, Warning, Information, Question, Notice, OpenFile, SaveFile, ChooseColor,
    OpenWithDesktop
  };
  Kind kind;
  // Message text (empty for file and colour dialogs); the file handed to
  // the desktop.
  std::string text;
  // Caption (empty for notices, file and colour dialogs); the program that
  // opens the file where the desktop has none.
  std::string caption;
  FileDialogRequest request;  // file dialogs only
};

// Records every dialog and answers from queues. An empty queue answers
// "No", a cancelled file dialog and a cancelled colour dialog.
// Installed for its lifetime; the previous service comes back after.
class ScriptedDialogs final : public DialogService {
 public:
  ScriptedDialogs();
  ~ScriptedDialogs() override;
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  std::vector<ShownDialog> shown;
  std::deque<bool> answers;                          // questions
  std::deque<std::optional<std::string>> files;      // open and save dialogs
  std::deque<std::optional<std::int32_t>> colors;    // colour dialog

  // The dialogs of one kind, in order.
  std::vector<ShownDialog> Of(ShownDialog::Kind kind) const;
  void Clear() { shown.clear(); }

  void Error(const std::string& text, const std::string& caption) override;
  void Warning(const std::string& text, const std::string& caption) override;
  void Information(const std::string& text, const std::string& caption) override;
  bool Question(const std::string& text, const std::string& caption) override;
  void Notice(const std::string& text) override;
  std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFile(const FileDialogRequest& request) override;
  std::optional<std::int32_t> ChooseColor(std::int32_t initial) override;
  // Records the file and opens nothing.
  void OpenWithDesktop(const std::string& file, const std::string& program) override;

 private:
  std::optional<std::string> NextFile();
  DialogService* previous_;
};

// A fresh temporary folder made the current directory for its lifetime;
// the folder and its contents are removed after.
class TempBaseFolder {
 public:
  TempBaseFolder();
  ~TempBaseFolder();
  TempBaseFolder(const TempBaseFolder&) = delete;
  TempBaseFolder& operator=(const TempBaseFolder&) = delete;

  const std::string& Path() const { return path_; }
  // path_ + "/" + relative
  std::string File(const std::string& relative) const;
  // Makes a folder under the base (with its parents).
  void MakeFolder(const std::string& relative) const;

 private:
  std::string path_;
  std::string previous_;
};

// The application font scaled for the object's lifetime, in the same pixel
// geometry: 1.25 is a desktop set to a larger font. (A font resolution of
// 120 dpi scales whole windows; the windows are checked at it under a real
// X server, mainwindow/tests/screen.)
class ScaledFont {
 public:
  explicit ScaledFont(double scale);
  ~ScaledFont();
  ScaledFont(const ScaledFont&) = delete;
  ScaledFont& operator=(const ScaledFont&) = delete;

 private:
  QFont saved_;
};

// Turns every page control of the window (nested ones too) to each of its
// pages in turn and runs `visit` with a description of where it stands
// ("TForm2 / Калькулятор / Поведение"); the pages are left as they were.
void ForEachPage(QWidget* window, const std::function<void(const std::string& where)>& visit);

// What a user would see as broken in the window as it now stands, one line
// each: a control squeezed below the size it needs (a caption cut short;
// lists, grids and memos scroll instead),
// a control cut by the widget holding it (what a scrolling area holds may
// be larger than its view), and two controls that overlap (neither holding
// the other). Controls are what a user reads or uses: buttons, check boxes
// and radio items, labels, edits, memos, lists, grids, combo boxes, page
// captions, groups and panels.
std::vector<std::string> LayoutFaults(QWidget* window);

// Whether the field shows its text from its first character, and whole:
// from the start of the text to its end the cursor travels the text's
// whole width, nothing being scrolled out. The cursor is left at the
// start.
bool FieldShowsWhole(QLineEdit& field);

// Whether the grid's cell is wide enough to show its text whole (the
// item's own size and the grid line).
bool ShowsWhole(const StringGrid& grid, int col, int row);
// The user drags the right border of the column by dx pixels with the
// mouse.
void DragColumnBorder(StringGrid& grid, int col, int dx);

// Whole file as raw bytes (no conversion); nullopt when it cannot be read.
std::optional<std::string> ReadBytes(const std::string& path);
// Writes raw bytes; false on failure.
bool WriteBytes(const std::string& path, const std::string& bytes);

}  // namespace forms::testing
