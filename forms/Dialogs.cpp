#include "forms/Dialogs.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QSpacerItem>
#include <QUrl>

#include "forms/Application.h"
#include "forms/Colors.h"
#include "forms/Controls.h"

namespace forms {

namespace {

std::vector<std::string> SplitBars(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = text.find('|', start);
    parts.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return parts;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string StripDot(const std::string& extension) {
  return !extension.empty() && extension.front() == '.' ? extension.substr(1) : extension;
}

// Room a window manager's title bar takes beside the caption: the frame's
// icon and up to three buttons (minimise, maximise, close), 24 px each.
constexpr int kTitleBarRoom = 4 * 24;

// Runs a message box over the active window. The box is at least as wide
// as its caption in a title bar needs, so that the window manager does not
// cut the caption short: the caption in the application's bold font and
// the room of the frame's icon and buttons. Returns the button chosen.
int RunMessageBox(QMessageBox::Icon icon, const std::string& caption, const std::string& text,
                  QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, ToQ(caption), ToQ(text), buttons, QApplication::activeWindow());
  QFont bold = QApplication::font();
  bold.setBold(true);
  const int need = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
  // The box takes its width from its layout's least width when it is shown.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(need, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  return box.exec();
}

class QtDialogService final : public DialogService {
 public:
  void Error(const std::string& text, const std::string& caption) override {
    RunMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok);
  }
  void Warning(const std::string& text, const std::string& caption) override {
    RunMessageBox(QMessageBox::Warning, caption, text, QMessageBox::Ok);
  }
  void Information(const std::string& text, const std::string& caption) override {
    RunMessageBox(QMessageBox::Information, caption, text, QMessageBox::Ok);
  }
  bool Question(const std::string& text, const std::string& caption) override {
    return RunMessageBox(QMessageBox::Question, caption, text,
                         QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  }
  void Notice(const std::string& text) override {
    RunMessageBox(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::Ok);
  }
  std::optional<std::string> OpenFile(const FileDialogRequest& request) override {
    return Run(request, QFileDialog::AcceptOpen);
  }
  std::optional<std::string> SaveFile(const FileDialogRequest& request) override {
    return Run(request, QFileDialog::AcceptSave);
  }
  std::optional<std::int32_t> ChooseColor(std::int32_t initial) override {
    const QColor color = QColorDialog::getColor(ToQColor(initial), QApplication::activeWindow());
    if (!color.isValid()) return std::nullopt;
    return FromQColor(color);
  }
  void OpenWithDesktop(const std::string& file, const std::string& program) override {
    const QFileInfo info(ToQ(file));
    const QString path = info.absoluteFilePath();
    if (DesktopHasApplicationFor(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
      return;
    if (info.exists() && !program.empty()) QProcess::startDetached(ToQ(program), {path});
  }

 private:
  // Whether the desktop names a default application for the file's type
  // (xdg-mime, which asks the desktop's own database where it has one).
  static bool DesktopHasApplicationFor(const QString& path) {
    QProcess query;
    query.start("xdg-mime", {"query", "default", QMimeDatabase().mimeTypeForFile(path).name()});
    if (!query.waitForFinished(5000)) {
      query.kill();
      query.waitForFinished();
      return false;
    }
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
  }

  static std::optional<std::string> Run(const FileDialogRequest& request,
                                        QFileDialog::AcceptMode mode) {
    QFileDialog dialog(QApplication::activeWindow(), ToQ(request.title), ToQ(request.startFolder));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // The program asks its own overwrite question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!request.filter.empty()) dialog.setNameFilter(ToQ(ToQtFilter(request.filter)));
    dialog.setDefaultSuffix(ToQ(StripDot(request.defaultExtension)));
    if (!request.fileName.empty()) dialog.selectFile(ToQ(request.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return ToStd(dialog.selectedFiles().front());
  }
};

QtDialogService& QtDialogs() {
  static QtDialogService service;
  return service;
}

DialogService* g_service = nullptr;

bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::path(path), error);
}

}  // namespace

DialogService& Dialogs() { return g_service ? *g_service : QtDialogs(); }

void SetDialogService(DialogService* service) { g_service = service; }

std::string ToQtFilter(const std::string& filter) {
  if (filter.empty()) return {};
  const std::vector<std::string> parts = SplitBars(filter);
  std::string out;
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    const std::string& description = parts[i];
    std::string patterns = i + 1 < parts.size() ? parts[i + 1] : std::string();
    for (char& c : patterns)
      if (c == ';') c = ' ';
    if (!out.empty()) out += ";;";
    out += description;
    if (!patterns.empty() && !EndsWith(description, "(" + patterns + ")")) out += " (" + patterns + ")";
  }
  return out;
}

std::string WithDefaultExtension(const std::string& fileName, const std::string& extension) {
  const std::string ext = StripDot(extension);
  if (ext.empty() || fileName.empty()) return fileName;
  const std::size_t slash = fileName.find_last_of('/');
  const std::string last = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  if (last.empty() || last.find('.') != std::string::npos) return fileName;
  return fileName + "." + ext;
}

std::string OverwriteQuestion(const std::string& fileName) {
  return "Файл с именем " + fileName + " существует. Перезаписать?";
}

bool OpenDialog::Execute() {
  const auto chosen = Dialogs().OpenFile({Title, InitialDir, FileName, DefaultExt, Filter});
  if (!chosen) return false;
  FileName = WithDefaultExtension(*chosen, DefaultExt);
  return true;
}

bool SaveDialog::Execute() {
  for (;;) {
    const auto chosen = Dialogs().SaveFile({Title, InitialDir, FileName, DefaultExt, Filter});
    if (!chosen) return false;
    const std::string name = WithDefaultExtension(*chosen, DefaultExt);
    if (!FileExists(name) || Dialogs().Question(OverwriteQuestion(name), OverwriteCaption)) {
      FileName = name;
      return true;
    }
  }
}

bool ColorDialog::Execute() {
  const auto chosen = Dialogs().ChooseColor(Color);
  if (!chosen) return false;
  Color = *chosen;
  return true;
}

}  // namespace forms
