/*
 * Checks the file, colour and message dialogs at three levels. Filter text, default extensions and
 * start folders are plain functions, tried through tables of cases. The components' Execute runs
 * against a scripted service, which takes its replies from the queues files, answers and colors
 * and records in shown what it was asked, so no window waits for a user. The unattended switch is
 * tried over that same service, which must then stay untouched. The last tests build real Qt file
 * dialogs and look inside them, finding the parts by their Qt object names and letting events run
 * where the dialog works in the background.
 */
#include "forms/Dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QTemporaryDir>
#include <QTreeView>

#include "forms/Testing.h"
#include "platform/FloatFormat.h"

namespace {

using forms::testing::ShownDialog;

TEST(FileFilter, ProgramSyntaxToQt) {
  struct Case {
    const char* filter;
    const char* qt;
  };
  // Captions and patterns alternate between the bars, so the third row holds two filters, which Qt
  // wants joined by ";;". A caption that already names its pattern in parentheses is taken as it
  // stands, double blank included; "Матрицы" has none and gets " (*.umf)" added. Qt separates
  // patterns by blanks, so "*.txt;*.pro" becomes "*.txt *.pro".
  const Case cases[] = {
      {"", ""},
      {"Файлы настроек (*.upf)|*.upf", "Файлы настроек (*.upf)"},
      {"HTML файлы  (*.html)|*.html|Текстовые файлы (*.txt)|*.txt",
       "HTML файлы  (*.html);;Текстовые файлы (*.txt)"},
      {"Матрицы|*.umf", "Матрицы (*.umf)"},
      {"Все|*.txt;*.pro", "Все (*.txt *.pro)"},
  };
  for (const Case& c : cases) EXPECT_EQ(forms::ToQtFilter(c.filter), c.qt) << c.filter;
}

TEST(FileFilter, DefaultExtension) {
  struct Case {
    const char* name;
    const char* ext;
    const char* result;
  };
  // The dot of the extension may be given or left out. An extension already in the name wins, even
  // a different one, and the dot in the folder "b.d" does not count as one. An empty extension
  // adds nothing, and an empty name stays empty instead of becoming ".upf".
  const Case cases[] = {
      {"/a/b/name", ".upf", "/a/b/name.upf"},
      {"/a/b/name", "upf", "/a/b/name.upf"},
      {"/a/b/name.txt", ".upf", "/a/b/name.txt"},
      {"/a/b.d/name", ".upf", "/a/b.d/name.upf"},
      {"/a/b/name", "", "/a/b/name"},
      {"", ".upf", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(forms::WithDefaultExtension(c.name, c.ext), c.result) << c.name;
}

// Gives each test a folder of its own holding old.upf, so choosing that name raises the overwrite
// question while new.upf does not.
class SaveDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::testing::EnsureApplication();
    existing = base.File("old.upf");
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without the
    // file it relies on.
    ASSERT_TRUE(forms::testing::WriteBytes(existing, "x"));
    dialog.InitialDir = base.Path();
    dialog.DefaultExt = ".upf";
    dialog.Filter = "Файлы настроек  (*.upf)|*.upf";
  }
  forms::testing::TempBaseFolder base;
  forms::testing::ScriptedDialogs dialogs;
  forms::SaveDialog dialog;
  std::string existing;
};

// The first choice exists, and the answer No leads back to the dialog; the second becomes new.upf,
// which does not exist, so no second question comes. That makes three records: save, question,
// save.
TEST_F(SaveDialogTest, NoToTheOverwriteQuestionOpensTheDialogAgain) {
  dialogs.files = {existing, base.File("new")};
  dialogs.answers = {false};
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, base.File("new.upf"));
  ASSERT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(dialogs.shown[0].kind, ShownDialog::SaveFile);
  EXPECT_EQ(dialogs.shown[0].request.startFolder, base.Path());
  EXPECT_EQ(dialogs.shown[0].request.defaultExtension, ".upf");
  EXPECT_EQ(dialogs.shown[1].kind, ShownDialog::Question);
  EXPECT_EQ(dialogs.shown[1].caption, "Запрос перед сохранением");
  EXPECT_EQ(dialogs.shown[1].text, "Файл с именем " + existing + " существует. Перезаписать?");
  EXPECT_EQ(dialogs.shown[2].kind, ShownDialog::SaveFile);
}

// No file is called plain "old", so a question can come only if the extension is added before the
// file is looked for.
TEST_F(SaveDialogTest, YesReplacesAndTheDefaultExtensionCountsForTheQuestion) {
  dialogs.files = {base.File("old")};  // becomes old.upf, which exists
  dialogs.answers = {true};
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, existing);
  EXPECT_EQ(dialogs.Of(ShownDialog::Question).size(), 1u);
}

TEST_F(SaveDialogTest, CancelChoosesNothing) {
  dialog.FileName = "before";
  // The empty optional stands for a cancelled dialog. The name refused in the first round must not
  // remain in FileName either.
  dialogs.files = {existing, std::nullopt};
  dialogs.answers = {false};
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, "before");
}

TEST(OpenAndColorDialogs, CancelLeavesTheComponentAsItWas) {
  forms::testing::EnsureApplication();
  forms::testing::ScriptedDialogs dialogs;
  forms::OpenDialog open;
  open.FileName = "keep";
  // Nothing is queued yet, which the scripted service treats as a cancelled dialog; the same holds
  // for the first colour dialog below.
  EXPECT_FALSE(open.Execute());
  EXPECT_EQ(open.FileName, "keep");
  dialogs.files = {std::string("/x/y.upf")};
  EXPECT_TRUE(open.Execute());
  EXPECT_EQ(open.FileName, "/x/y.upf");

  forms::ColorDialog color;
  color.Color = 5;
  EXPECT_FALSE(color.Execute());
  EXPECT_EQ(color.Color, 5);
  dialogs.colors = {255};
  EXPECT_TRUE(color.Execute());
  EXPECT_EQ(color.Color, 255);
}

// While the program ends unattended nothing is shown, not even through an
// installed service: a box's caption and text go to standard error, one
// line each; a question is answered "No", a file or colour dialog
// cancelled. Afterwards the installed service answers again.
TEST(UnattendedDialogs, SayOnStandardErrorAndCancel) {
  forms::testing::EnsureApplication();
  forms::testing::ScriptedDialogs dialogs;
  // Replies that would show if the service were asked: yes would come out true and file would hold
  // a path. They stay queued, and the first one answers the question at the end.
  dialogs.answers = {true, true};
  dialogs.files = {std::string("/x/y.umf")};
  forms::SetUnattended(true);
  ::testing::internal::CaptureStderr();
  // The line break inside this text must come out as a blank, since caption and text get one line
  // each.
  forms::Dialogs().Error("Файл «a» оставлен без изменений.\nЗаписан «b».", "Ошибка при записи файла");
  const bool yes = forms::Dialogs().Question("Перезаписать?", "Запрос перед сохранением");
  const std::optional<std::string> file = forms::Dialogs().SaveFile({});
  const std::string said = ::testing::internal::GetCapturedStderr();
  // Attended again before the last question; left on, the switch would have it answered No and not
  // recorded.
  forms::SetUnattended(false);
  EXPECT_EQ(said,
            "Ошибка при записи файла\nФайл «a» оставлен без изменений. Записан «b».\n"
            "Запрос перед сохранением\nПерезаписать?\n");
  EXPECT_FALSE(yes);
  EXPECT_EQ(file, std::nullopt);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(forms::Dialogs().Question("Перезаписать?", "Запрос перед сохранением"));
  EXPECT_EQ(dialogs.shown.size(), 1u);
}

// A start folder that does not exist gives way to its nearest existing
// parent.
TEST(FileDialog, StartFolderThatExists) {
  QTemporaryDir dir;
  const std::string base = dir.path().toStdString();
  std::filesystem::create_directory(base + "/sub");
  struct Case {
    std::string folder;
    std::string start;
  };
  // A missing folder is climbed from as far as needed: "/Numbers/deeper/" goes up two levels, and
  // its closing slash does not disturb that. An empty folder stays empty and is not replaced by
  // some default.
  const Case cases[] = {
      {"", ""},
      {base, base},
      {base + "/sub", base + "/sub"},
      {base + "/Numbers", base},
      {base + "/Numbers/deeper/", base},
      {base + "/sub/Numbers", base + "/sub"},
  };
  for (const Case& c : cases) EXPECT_EQ(forms::ExistingStartFolder(c.folder), c.start) << c.folder;
}

forms::FileDialogRequest Request(const std::string& folder, const std::string& name = {}) {
  forms::FileDialogRequest request;
  request.startFolder = folder;
  request.fileName = name;
  return request;
}

QString FileNameField(QFileDialog& dialog) {
  auto* field = dialog.findChild<QLineEdit*>("fileNameEdit");
  return field ? field->text() : QStringLiteral("<none>");
}

// A save dialog in a folder that does not exist starts in its parent with
// no name written in; a proposed name is written in as before.
TEST(FileDialog, NoNamePrefilledForAMissingFolder) {
  forms::testing::EnsureApplication();
  QTemporaryDir dir;
  auto missing = forms::NewFileDialog(Request(dir.path().toStdString() + "/Numbers"), true);
  EXPECT_EQ(missing->directory().absolutePath(), dir.path());
  EXPECT_EQ(FileNameField(*missing), QString());
  auto proposed = forms::NewFileDialog(Request(dir.path().toStdString(), "set.txt"), true);
  EXPECT_EQ(FileNameField(*proposed), QString("set.txt"));
}

// The file list's sizes, folder types and dates are written in Russian,
// with the decimal separator in force, whatever the system's language.
TEST(FileDialog, TheFileListInRussian) {
  forms::testing::EnsureApplication();
  // The separator is a global of the program, so the old value is kept and put back at the end.
  const char saved = vx::DecimalSeparator;
  vx::SetNumberSeparators(',');
  QTemporaryDir dir;
  const std::string base = dir.path().toStdString();
  std::filesystem::create_directory(base + "/sub");
  std::ofstream(base + "/five.txt") << "12345";
  // 3000 / 1024 is 2.93, shown with one decimal as "2,9 кБ"; the other file's five bytes are too
  // few for a larger unit.
  std::ofstream(base + "/big.dat") << std::string(3000, 'x');
  // A day and a month that differ, both below ten, show their order and their leading zeros in the
  // date column.
  const QDateTime march(QDate(2026, 3, 5), QTime(14, 7));
  for (const char* name : {"/five.txt", "/big.dat"}) {
    QFile file(QString::fromStdString(base + name));
    // The file must be open for its time to be set. ReadWrite keeps the contents, where WriteOnly
    // would empty the file and spoil the sizes checked below.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(march, QFileDevice::FileModificationTime));
  }
  auto dialog = forms::NewFileDialog(Request(base), false);
  QAbstractProxyModel* files = dialog->proxyModel();
  ASSERT_NE(files, nullptr);
  // The list is read in the background.
  QDeadlineTimer deadline(10000);
  // Looks for the name in column 0, letting events run between rounds so that entries read in the
  // background can arrive. The root index is fetched anew in each round, since the model changes
  // meanwhile. All calls share the one deadline of ten seconds; once it has passed, a name still
  // not found gives an invalid index.
  auto row = [&](const QString& name) {
    for (;;) {
      const QModelIndex folder = dialog->findChild<QAbstractItemView*>("treeView")->rootIndex();
      for (int r = 0; r < files->rowCount(folder); ++r)
        if (files->index(r, 0, folder).data().toString() == name) return files->index(r, 0, folder);
      if (deadline.hasExpired()) return QModelIndex();
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
  };
  struct Case {
    const char* name;
    const char* size;
    const char* type;  // null: the file's own type
  };
  const Case cases[] = {
      {"sub", "", "Папка"},
      {"five.txt", "5 байт", nullptr},
      {"big.dat", "2,9 кБ", nullptr},
  };
  for (const Case& c : cases) {
    const QModelIndex name = row(c.name);
    ASSERT_TRUE(name.isValid()) << c.name;
    // Column 1 is the size, which a folder leaves empty; 2 is the type and 3 the date.
    EXPECT_EQ(name.siblingAtColumn(1).data().toString(), QString(c.size)) << c.name;
    if (c.type) {
      EXPECT_EQ(name.siblingAtColumn(2).data().toString(), QString(c.type)) << c.name;
    }
  }
  EXPECT_EQ(row("five.txt").siblingAtColumn(3).data().toString(), QString("05.03.2026 14:07"));
  vx::SetNumberSeparators(saved);
}

// However narrow the list, or wide the other columns, the name column
// keeps room for an icon and about a dozen characters: the list scrolls.
TEST(FileDialog, TheNameColumnKeepsItsLeastWidth) {
  forms::testing::EnsureApplication();
  QTemporaryDir dir;
  std::ofstream(dir.path().toStdString() + "/a.txt") << "1";
  auto dialog = forms::NewFileDialog(Request(dir.path().toStdString()), false);
  auto* list = dialog->findChild<QTreeView*>("treeView");
  ASSERT_NE(list, nullptr);
  dialog->show();
  // The narrowest case the dialog itself allows. It is shown first and events run afterwards, so
  // the widths read below are those of a finished layout.
  dialog->resize(dialog->minimumSizeHint());
  QApplication::processEvents();
  const int least = list->style()->pixelMetric(QStyle::PM_SmallIconSize) +
                    12 * list->fontMetrics().averageCharWidth();
  EXPECT_GE(list->header()->sectionSize(0), least);
  // The type column dragged to leave the name a few pixels, or none.
  QHeaderView& header = *list->header();
  const int view = list->viewport()->width();
  // The first width leaves the name 4 pixels: with a view of 400, a size column of 80 and a date
  // column of 120 it is 196. The second is wider than the whole view.
  for (const int type : {view - header.sectionSize(1) - header.sectionSize(3) - 4, 3 * view}) {
    header.resizeSection(2, type);
    // Read straight after the resize with no events run between, so the name column has to regain
    // its width within resizeSection itself.
    EXPECT_GE(header.sectionSize(0), least) << type;
  }
}

}  // namespace
