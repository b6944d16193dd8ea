#include "forms/Dialogs.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>
#include <vector>

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPointer>
#include <QProcess>
#include <QSpacerItem>
#include <QTreeView>
#include <QUrl>

#include "forms/Application.h"
#include "forms/Colors.h"
#include "forms/Controls.h"
#include "platform/FloatFormat.h"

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

// The window a dialog stands over: the one the running command opened
// (its dialog would otherwise stand over the window the command came from,
// still the active one, and bring that one to the front), or else the
// active window. Once the dialog is answered, the window the command
// opened is raised and given the focus again, so that the window the user
// asked for ends in front.
class DialogParent {
 public:
  DialogParent() : opened_(OpenedByCommand()) {}
  ~DialogParent() {
    if (!opened_ || !opened_->isVisible()) return;
    opened_->raise();
    opened_->activateWindow();
  }
  DialogParent(const DialogParent&) = delete;
  DialogParent& operator=(const DialogParent&) = delete;

  QWidget* Widget() const { return opened_ ? opened_.data() : QApplication::activeWindow(); }

 private:
  QPointer<QWidget> opened_;
};

// Runs a message box over the window DialogParent gives. The box is at
// least as wide as its caption in a title bar needs, so that the window
// manager does not cut the caption short: the caption in the application's
// bold font and the room of the frame's icon and buttons. Returns the
// button chosen.
int RunMessageBox(QMessageBox::Icon icon, const std::string& caption, const std::string& text,
                  QMessageBox::StandardButtons buttons) {
  const DialogParent parent;
  QMessageBox box(icon, ToQ(caption), ToQ(text), buttons, parent.Widget());
  QFont bold = QApplication::font();
  bold.setBold(true);
  const int need = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
  // The box takes its width from its layout's least width when it is shown.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(need, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  return box.exec();
}

const QLocale& Russian() {
  static const QLocale russian(QLocale::Russian, QLocale::Russia);
  return russian;
}

// "5 байт", "1 байт", "3 байта".
QString Bytes(qint64 count) {
  const qint64 tens = count % 100, units = count % 10;
  const char* word = tens >= 11 && tens <= 14 ? "байт"
                     : units == 1             ? "байт"
                     : units >= 2 && units <= 4 ? "байта"
                                                : "байт";
  return QString::number(count) + ' ' + QString::fromUtf8(word);
}

// The file list's columns in Russian whatever the system's language: the
// file system model writes sizes and dates in the system locale and names
// a folder's type by a text the Qt translations lack.
class RussianFileColumns final : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid())
      return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const QFileInfo info = files->fileInfo(source);
    switch (index.column()) {
      case 1:
        return info.isFile() ? SizeText(info.size()) : QString();
      case 2:
        if (info.isFile()) return QIdentityProxyModel::data(index, role);
        if (info.isRoot()) return QStringLiteral("Диск");
        if (info.isDir()) return QStringLiteral("Папка");
        if (info.isSymLink()) return QStringLiteral("Ярлык");
        return QStringLiteral("Неизвестный тип");
      case 3:
        return Russian().toString(files->lastModified(source), QLocale::ShortFormat);
      default:
        return QIdentityProxyModel::data(index, role);
    }
  }

 private:
  static QString SizeText(qint64 bytes) {
    if (bytes < 1024) return Bytes(bytes);
    static const char* const units[] = {"кБ", "МБ", "ГБ", "ТБ"};
    double size = static_cast<double>(bytes) / 1024;
    int unit = 0;
    while (size >= 1024 && unit < 3) {
      size /= 1024;
      ++unit;
    }
    return ToQ(vx::FloatToStrF(size, vx::FloatFormatKind::Fixed, 15, 1)) + ' ' +
           QString::fromUtf8(units[unit]);
  }
};

// The columns of a file dialog's list: when the list is shown (the dialog
// opens, or the user turns to the detailed view) and whenever the dialog
// has read a folder, the size, type and date columns are as wide as
// their texts and headings; the name column takes what is left of the
// list's width, down to room for an icon and about a dozen characters
// (the list then scrolls), and follows the list's width and the other
// columns as the user drags them.
class FileColumns final : public QObject {
 public:
  FileColumns(QFileDialog& dialog, QTreeView& list) : QObject(&list), list_(list) {
    list.header()->setStretchLastSection(false);
    list.installEventFilter(this);
    list.viewport()->installEventFilter(this);
    // The folder is read by a thread of its own; its texts are in the list
    // when it says it has finished.
    if (auto* files = dialog.findChild<QFileSystemModel*>())
      connect(files, &QFileSystemModel::directoryLoaded, this, &FileColumns::Fit,
              Qt::QueuedConnection);
    connect(list.header(), &QHeaderView::sectionResized, this, [this](int column) {
      if (column != kName && !fitting_) FitName();
    });
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &list_ && event->type() == QEvent::Show) Fit();
    if (watched == list_.viewport() && event->type() == QEvent::Resize) FitName();
    return false;
  }

 private:
  static constexpr int kName = 0;

  void Fit() {
    QHeaderView& header = *list_.header();
    fitting_ = true;
    for (int column = kName + 1; column < header.count(); ++column)
      if (!header.isSectionHidden(column)) list_.resizeColumnToContents(column);
    fitting_ = false;
    FitName();
  }

  void FitName() {
    QHeaderView& header = *list_.header();
    int others = 0;
    for (int column = kName + 1; column < header.count(); ++column)
      if (!header.isSectionHidden(column)) others += header.sectionSize(column);
    const int least = list_.fontMetrics().averageCharWidth() * 16;
    header.resizeSection(kName, std::max(least, list_.viewport()->width() - others));
  }

  QTreeView& list_;
  bool fitting_ = false;
};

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
    const DialogParent parent;
    const QColor color = QColorDialog::getColor(ToQColor(initial), parent.Widget());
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
    const DialogParent parent;
    std::unique_ptr<QFileDialog> dialog =
        NewFileDialog(request, mode == QFileDialog::AcceptSave, parent.Widget());
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
    return ToStd(dialog->selectedFiles().front());
  }
};

QtDialogService& QtDialogs() {
  static QtDialogService service;
  return service;
}

// What the program would have shown, on standard error.
class UnattendedDialogService final : public DialogService {
 public:
  void Error(const std::string& text, const std::string& caption) override { Say(caption, text); }
  void Warning(const std::string& text, const std::string& caption) override {
    Say(caption, text);
  }
  void Information(const std::string& text, const std::string& caption) override {
    Say(caption, text);
  }
  bool Question(const std::string& text, const std::string& caption) override {
    Say(caption, text);
    return false;
  }
  void Notice(const std::string& text) override { Say(ApplicationTitle(), text); }
  std::optional<std::string> OpenFile(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> SaveFile(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::int32_t> ChooseColor(std::int32_t) override { return std::nullopt; }
  void OpenWithDesktop(const std::string&, const std::string&) override {}

 private:
  static std::string OneLine(std::string text) {
    for (char& c : text)
      if (c == '\n' || c == '\r') c = ' ';
    return text;
  }
  static void Say(const std::string& caption, const std::string& text) {
    std::cerr << OneLine(caption) + '\n' + OneLine(text) + '\n' << std::flush;
  }
};

DialogService* g_service = nullptr;
bool g_unattended = false;

bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::path(path), error);
}

}  // namespace

DialogService& Dialogs() {
  static UnattendedDialogService unattended;
  if (g_unattended) return unattended;
  return g_service ? *g_service : QtDialogs();
}

void SetUnattended(bool unattended) { g_unattended = unattended; }

std::string ExistingStartFolder(const std::string& folder) {
  if (folder.empty()) return {};
  std::error_code error;
  std::filesystem::path path(folder);
  for (;;) {
    if (std::filesystem::is_directory(path, error)) return path.string();
    if (!path.has_relative_path()) return {};
    path = path.parent_path();
    if (path.empty()) return {};
  }
}

std::unique_ptr<QFileDialog> NewFileDialog(const FileDialogRequest& request, bool save,
                                           QWidget* parent) {
  // Qt's own dialog, not the desktop's, so that it speaks Russian. Given a
  // folder that does not exist it would take the folder's last part for a
  // file name: it starts in the nearest folder that exists.
  auto dialog = std::make_unique<QFileDialog>(parent, ToQ(request.title),
                                              ToQ(ExistingStartFolder(request.startFolder)));
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setProxyModel(new RussianFileColumns(dialog.get()));
  if (auto* list = dialog->findChild<QTreeView*>()) new FileColumns(*dialog, *list);
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The program asks its own overwrite question.
  dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
  if (!request.filter.empty()) dialog->setNameFilter(ToQ(ToQtFilter(request.filter)));
  dialog->setDefaultSuffix(ToQ(StripDot(request.defaultExtension)));
  if (!request.fileName.empty()) dialog->selectFile(ToQ(request.fileName));
  return dialog;
}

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
