#pragma once
// Every message box, notice, question and file or colour dialog of the
// program, and every file handed to the desktop to open, goes through one
// replaceable service. The application uses the Qt implementation; tests
// install a scripted one (forms/Testing.h) that records what was shown and
// answers from queues.
//
// File filters use the program's syntax: "description|patterns|..." with
// patterns separated by ';' ("Файлы настроек (*.upf)|*.upf").
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QFileDialog;
class QWidget;

namespace forms {

struct FileDialogRequest {
  std::string title;          // empty: the dialog's own title
  std::string startFolder;
  std::string fileName;       // proposed name
  std::string defaultExtension;  // with or without the leading '.'
  std::string filter;
};

class DialogService {
 public:
  virtual ~DialogService() = default;
  // Message boxes with an icon and a caption.
  virtual void Error(const std::string& text, const std::string& caption) = 0;
  virtual void Warning(const std::string& text, const std::string& caption) = 0;
  virtual void Information(const std::string& text, const std::string& caption) = 0;
  // Yes/No with the question icon; true for Yes.
  virtual bool Question(const std::string& text, const std::string& caption) = 0;
  // A plain message window under the application's title.
  virtual void Notice(const std::string& text) = 0;
  // The chosen file, or nullopt when the dialog was cancelled.
  virtual std::optional<std::string> OpenFile(const FileDialogRequest& request) = 0;
  // The raw save dialog, which asks nothing about existing files (see
  // SaveDialog for the overwrite question).
  virtual std::optional<std::string> SaveFile(const FileDialogRequest& request) = 0;
  // The chosen colour, or nullopt when cancelled.
  virtual std::optional<std::int32_t> ChooseColor(std::int32_t initial) = 0;
  // Opens the file (a relative name: in the current directory) in the
  // desktop's application for its type, or, where the desktop names none,
  // in `program`. Nothing is reported either way.
  virtual void OpenWithDesktop(const std::string& file, const std::string& program) = 0;
};

// The installed service (the Qt one unless another is installed), or,
// while the program ends unattended, the one that shows nothing.
DialogService& Dialogs();
// Installs a service the caller keeps alive; nullptr restores the Qt one.
void SetDialogService(DialogService* service);

// After a request to end the program (a signal, the session manager's
// request) nobody may be there to answer a dialog, and the program must
// still end: while this is set no dialog is shown. A box's caption and
// text go to standard error, one line each (a line end inside becomes a
// blank); a question is answered "No", a file or colour dialog is
// cancelled, and nothing is handed to the desktop.
void SetUnattended(bool unattended);

// "d1|p1|d2|p2" in Qt's form "d1 (p1);;d2 (p2)"; a description that already
// ends with its patterns in brackets is taken as it is.
std::string ToQtFilter(const std::string& filter);
// The name with ".ext" added when its last path component has no '.';
// an empty extension adds nothing.
std::string WithDefaultExtension(const std::string& fileName, const std::string& extension);

// The folder a file dialog starts in: the given one, or where it does not
// exist its nearest existing parent (empty for an empty folder or none).
std::string ExistingStartFolder(const std::string& folder);

// The file dialog of the Qt service, set up for the request and not yet
// shown: in Russian throughout, starting in ExistingStartFolder, the size,
// type and date of its files as wide as they read and the name column
// taking what is left.
std::unique_ptr<QFileDialog> NewFileDialog(const FileDialogRequest& request, bool save,
                                           QWidget* parent = nullptr);

// The caption and text of the overwrite question.
inline constexpr const char* OverwriteCaption = "Запрос перед сохранением";
std::string OverwriteQuestion(const std::string& fileName);

// The dialog components a window keeps: their settings persist between runs.
class OpenDialog {
 public:
  std::string Title;
  std::string InitialDir;
  std::string FileName;
  std::string DefaultExt;
  std::string Filter;
  // True when a file was chosen; FileName then holds it.
  bool Execute();
};

class SaveDialog {
 public:
  std::string Title;
  std::string InitialDir;
  std::string FileName;
  std::string DefaultExt;
  std::string Filter;
  // Runs the dialog until the chosen file does not exist or the user agrees
  // to replace it ("No" opens the dialog again). True when a file was
  // chosen; FileName then holds it.
  bool Execute();
};

class ColorDialog {
 public:
  std::int32_t Color = 0;
  // True when a colour was chosen; Color then holds it.
  bool Execute();
};

}  // namespace forms
