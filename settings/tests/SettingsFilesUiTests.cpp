// Settings files through the options window: the exact bytes, the file
// commands with their dialogs and error boxes, and what a damaged file does.
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>

#include "OptionsWindowFixture.h"

namespace {

// The delivered settings file: the controls in their initial states.
std::string Delivered() { return DeliveredBytes("Properties/default.upf"); }

std::string FileBytes(const std::string& path) {
  const auto bytes = forms::testing::ReadBytes(path);
  return bytes ? *bytes : "<missing>";
}

TEST_F(OptionsWindowTest, DeliveredFilesHoldTheInitialStates) {
  // The factory settings are the current ones as delivered.
  EXPECT_EQ(DeliveredBytes("Properties/defaultface.upf"), Delivered());
  // The window writes the same bytes from its untouched controls.
  std::filesystem::remove(DefaultFile());
  TForm2& f = Start();
  dialogs->Clear();
  f.Button15Click(&f);
  EXPECT_TRUE(dialogs->shown.empty());
  EXPECT_EQ(FileBytes(DefaultFile()), Delivered());
}

TEST_F(OptionsWindowTest, MakeCurrentStoresTheEditedControlsNotTheSettings) {
  TForm2& f = Start();
  f.Edit1->SetText("C:\\My Data\\Formula");
  f.Edit20->SetText("12");
  f.CheckBox5->SetChecked(false);
  f.Panel3->SetColor(0x102030);
  f.Button15Click(&f);
  EXPECT_EQ(f.DoublePrecision, 15);  // in force until applied
  EXPECT_TRUE(f.ShowGrid);
  std::string expected = Delivered();
  expected.replace(expected.find("$CURRENTDIR\\Formula"), 19, "C:\\MyData\\Formula");
  expected.replace(expected.find(" 15 7 "), 6, " 12 7 ");
  expected[12 + 2 * 4] = '0';  // check box 5
  expected.replace(expected.find("-2147483633"), 11, std::to_string(0x102030));
  EXPECT_EQ(FileBytes(DefaultFile()), expected);

  // The next start reads it; the folder comes back without its blank.
  form.reset();
  TForm2& g = Start();
  EXPECT_EQ(g.Edit1->Text(), "C:\\MyData\\Formula");
  EXPECT_EQ(g.DoublePrecision, 12);
  EXPECT_FALSE(g.ShowGrid);
  EXPECT_EQ(g.WindowColor, 0x102030);
}

TEST_F(OptionsWindowTest, EmptyEditsSurviveAFile) {
  TForm2& f = Start();
  f.Edit2->SetText("");   // an empty forbidden set
  f.Edit22->SetText(" ");  // only blanks
  f.Button15Click(&f);
  EXPECT_NE(FileBytes(DefaultFile()).find("$CURRENTDIR\\Formula $EMPTY$ 1e-255 1 353"), std::string::npos);
  form.reset();
  TForm2& g = Start();
  EXPECT_TRUE(dialogs->Of(Shown::Warning).empty());
  EXPECT_EQ(g.Edit2->Text(), "");
  EXPECT_EQ(g.ForbiddenChars, "");
  EXPECT_EQ(ZeroTolerance, 1e-255);
  EXPECT_EQ(g.DerivativeOrder, 1);
  EXPECT_EQ(g.Edit22->Text(), "");
  EXPECT_EQ(g.FormatString, "");  // an empty format string is accepted
  EXPECT_EQ(g.Edit30->Text(), "$CURRENTDIR\\Graph");
  EXPECT_EQ(g.WindowColor, forms::ColorButtonFace);
}

TEST_F(OptionsWindowTest, DamagedValuesLeaveTheirControlsAsTheyWere) {
  TForm2& f = Start();
  std::string text = Delivered();
  text.replace(0, 11, "Flags:");                                // any header word
  text.replace(text.find("1 1 0 1"), 1, "x");                   // check box 1 unreadable
  text.replace(text.find("1 1 0 1"), 1, "2");                   // check box 2 = 2
  text.replace(text.find("0 1 0 0 0 0 0 3 3"), 1, "-1");        // radio group 1: none chosen
  text.replace(text.find(" 2 0\nEdit"), 2, " 7");               // radio group 13 has 3 items
  text = text.substr(0, text.find("18 $CURRENTDIR\\Graph"));    // ends inside the edits
  ASSERT_TRUE(forms::testing::WriteBytes(base->File("Properties/damaged.upf"), text));

  f.CheckBox1->SetChecked(false);
  f.CheckBox2->SetChecked(false);
  f.RadioGroup13->SetItemIndex(1);
  f.Edit29->SetText("9");
  f.Edit30->SetText("/graphs");
  f.Panel1->SetColor(0x0000FF);
  dialogs->files = {base->File("Properties/damaged.upf")};
  f.Button14Click(&f);
  EXPECT_TRUE(dialogs->Of(Shown::Error).empty());
  EXPECT_FALSE(f.CheckBox1->Checked());  // unreadable: as it was
  EXPECT_TRUE(f.CheckBox2->Checked());
  EXPECT_EQ(f.RadioGroup1->ItemIndex(), -1);
  EXPECT_EQ(f.RadioGroup13->ItemIndex(), 1);  // outside the items: as it was
  EXPECT_EQ(f.Edit28->Text(), "36");
  EXPECT_EQ(f.Edit29->Text(), "9");  // the file ended before it
  EXPECT_EQ(f.Edit30->Text(), "/graphs");
  EXPECT_EQ(f.Panel1->Color(), 0x0000FF);

  f.Button12Click(&f);
  EXPECT_FALSE(f.SimpleSimplification);  // no item chosen
}

// A radio value names an item, -1 none; any other value leaves the group as
// it was.
TEST_F(OptionsWindowTest, RadioValuesOutsideTheItemsLeaveTheirGroups) {
  TForm2& f = Start();
  forms::RadioGroup* TForm2::*const groups[] = {
      &TForm2::RadioGroup1,  &TForm2::RadioGroup2,  &TForm2::RadioGroup3,  &TForm2::RadioGroup4,
      &TForm2::RadioGroup5,  &TForm2::RadioGroup6,  &TForm2::RadioGroup7,  &TForm2::RadioGroup8,
      &TForm2::RadioGroup9,  &TForm2::RadioGroup10, &TForm2::RadioGroup11, &TForm2::RadioGroup12,
      &TForm2::RadioGroup13, &TForm2::RadioGroup14};
  const std::string delivered = "0 1 0 0 0 0 0 3 3 0 0 0 2 0";
  for (std::size_t g = 0; g < std::size(groups); ++g) {
    forms::RadioGroup* group = f.*groups[g];
    const int count = group->Count();
    // {value in the file, item afterwards}
    const std::pair<int, int> cases[] = {
        {count, 1}, {count + 1, 1}, {-2, 1}, {-1, -1}, {count - 1, count - 1}};
    for (const auto& [value, expected] : cases) {
      std::istringstream in(delivered);
      std::vector<std::string> values(std::istream_iterator<std::string>(in), {});
      values[g] = std::to_string(value);
      std::string line;
      for (const std::string& v : values) line += (line.empty() ? "" : " ") + v;
      std::string text = Delivered();
      text.replace(text.find(delivered), delivered.size(), line);
      Write("Properties/radio.upf", text);
      group->SetItemIndex(1);
      ReadSettingsFile(f, File("Properties/radio.upf"));
      EXPECT_EQ(group->ItemIndex(), expected) << "RadioGroup" << g + 1 << " read " << value;
    }
  }
}

TEST_F(OptionsWindowTest, RadioGroupMinusOneAppliesByTheRules) {
  TForm2& f = Start();
  std::string text = Delivered();
  text.replace(text.find("0 1 0 0 0 0 0 3 3 0 0 0 2 0"), 27, "-1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1");
  ASSERT_TRUE(forms::testing::WriteBytes(DefaultFile(), text));
  f.Button4Click(&f);
  EXPECT_EQ(f.RadioGroup13->ItemIndex(), -1);
  f.Button12Click(&f);
  EXPECT_FALSE(f.SimpleSimplification);
  EXPECT_FALSE(f.MultiPassSimplification);
  EXPECT_FALSE(f.DrawWithLines);
  EXPECT_EQ(f.UniformGenerator, -1);
  EXPECT_EQ(NumberFromZero, 0);
  EXPECT_EQ(vx::GetPrecisionControl(), 0);  // single
}

TEST_F(OptionsWindowTest, SaveToAChosenFileAsksBeforeReplacing) {
  TForm2& f = Start();
  const std::string existing = base->File("Properties/mine.upf");
  ASSERT_TRUE(forms::testing::WriteBytes(existing, "old"));
  f.Edit4->SetText("3");
  dialogs->files = {existing, base->File("Properties/other")};
  dialogs->answers = {false};
  f.Button13Click(&f);
  ASSERT_EQ(dialogs->shown.size(), 3u);
  EXPECT_EQ(dialogs->shown[0].kind, Shown::SaveFile);
  EXPECT_EQ(dialogs->shown[0].request.startFolder, base->Path() + "/Properties");
  EXPECT_EQ(dialogs->shown[0].request.fileName, "");
  EXPECT_EQ(dialogs->shown[0].request.defaultExtension, ".upf");
  EXPECT_EQ(dialogs->shown[0].request.filter, "Файлы настроек  (*.upf)|*.upf");
  EXPECT_EQ(dialogs->shown[1].text, "Файл с именем " + existing + " существует. Перезаписать?");
  EXPECT_EQ(dialogs->shown[1].caption, "Запрос перед сохранением");
  EXPECT_EQ(FileBytes(existing), "old");
  const std::string other = FileBytes(base->File("Properties/other.upf"));
  EXPECT_NE(other.find("$= 1e-255 3 353"), std::string::npos);

  dialogs->Clear();
  dialogs->files = {existing};
  dialogs->answers = {true};
  f.Button13Click(&f);
  EXPECT_EQ(FileBytes(existing), other);
}

TEST_F(OptionsWindowTest, LoadFromAChosenFileComesIntoForceOnlyWithOk) {
  TForm2& f = Start();
  f.Edit4->SetText("6");
  f.CheckBox40->SetChecked(true);
  dialogs->files = {base->File("Properties/six")};
  f.Button13Click(&f);
  f.Button12Click(&f);  // in force: 6
  f.Edit4->SetText("2");
  f.Button12Click(&f);  // in force: 2
  ASSERT_TRUE(std::filesystem::exists(base->File("Properties/six.upf")));

  f.show();
  dialogs->files = {base->File("Properties/six.upf")};
  f.Button14Click(&f);
  EXPECT_EQ(dialogs->Of(Shown::OpenFile).back().request.startFolder, base->Path() + "/Properties");
  EXPECT_EQ(f.Edit4->Text(), "6");
  EXPECT_EQ(f.DerivativeOrder, 2);  // loading only fills the controls
  f.Button3Click(&f);
  EXPECT_EQ(f.DerivativeOrder, 2);
  EXPECT_EQ(f.Edit4->Text(), "2");

  f.show();
  dialogs->files = {base->File("Properties/six.upf")};
  f.Button14Click(&f);
  f.Button2Click(&f);
  EXPECT_EQ(f.DerivativeOrder, 6);
  EXPECT_TRUE(f.MemoryCellsVisible);
}

TEST_F(OptionsWindowTest, FileCommandsReportTheirFailures) {
  TForm2& f = Start();
  f.Edit4->SetText("5");
  dialogs->files = {base->File("Properties/none.upf")};
  f.Button14Click(&f);
  std::filesystem::remove(base->File("Properties/defaultface.upf"));
  f.Button16Click(&f);
  std::filesystem::remove_all(base->File("Properties"));
  f.Button4Click(&f);
  f.Button15Click(&f);
  dialogs->files = {base->File("Properties/x.upf")};
  f.Button13Click(&f);
  const auto errors = dialogs->Of(Shown::Error);
  ASSERT_EQ(errors.size(), 5u);
  const std::pair<const char*, const char*> expected[] = {
      {"Не удаётся открыть файл для чтения", "Ошибка при загрузке настроек"},
      {"Не удаётся открыть файл для чтения", "Ошибка при загрузке настроек"},
      {"Не удаётся открыть файл для чтения", "Ошибка при загрузке настроек"},
      {"Не удаётся открыть файл для записи", "Ошибка при сохранении настроек"},
      {"Не удаётся открыть файл для записи", "Ошибка при сохранении настроек"},
  };
  for (std::size_t i = 0; i < errors.size(); ++i) {
    EXPECT_EQ(errors[i].text, expected[i].first) << i;
    EXPECT_EQ(errors[i].caption, expected[i].second) << i;
  }
  EXPECT_EQ(f.Edit4->Text(), "5");  // nothing was read
}

TEST_F(OptionsWindowTest, RestoreFactorySettings) {
  TForm2& f = Start();
  f.Edit11->SetText("9");
  f.CheckBox3->SetChecked(true);
  f.RadioGroup6->SetItemIndex(2);
  f.Button16Click(&f);
  EXPECT_EQ(f.Edit11->Text(), "5");
  EXPECT_FALSE(f.CheckBox3->Checked());
  EXPECT_FALSE(f.Edit2->isEnabled());
  EXPECT_EQ(f.RadioGroup6->ItemIndex(), 0);
}

}  // namespace
