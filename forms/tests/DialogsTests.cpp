#include "forms/Dialogs.h"

#include <gtest/gtest.h>

#include "forms/Testing.h"

namespace {

using forms::testing::ShownDialog;

TEST(FileFilter, ProgramSyntaxToQt) {
  struct Case {
    const char* filter;
    const char* qt;
  };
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

class SaveDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::testing::EnsureApplication();
    existing = base.File("old.upf");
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

TEST_F(SaveDialogTest, YesReplacesAndTheDefaultExtensionCountsForTheQuestion) {
  dialogs.files = {base.File("old")};  // becomes old.upf, which exists
  dialogs.answers = {true};
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, existing);
  EXPECT_EQ(dialogs.Of(ShownDialog::Question).size(), 1u);
}

TEST_F(SaveDialogTest, CancelChoosesNothing) {
  dialog.FileName = "before";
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

}  // namespace
