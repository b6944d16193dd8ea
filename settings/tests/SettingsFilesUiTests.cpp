// Settings files through the options window: the exact bytes, the file
// commands with their dialogs and error boxes, and what a damaged file does.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <sstream>

#include "OptionsWindowFixture.h"
#include "platform/TextFile.h"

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

// An edit with a character CP1251 cannot hold is refused rather than
// written as '?': the file stays as it was.
TEST_F(OptionsWindowTest, AnEditTheFileCannotHoldIsRefused) {
  TForm2& f = Start();
  f.Edit1->SetText("/home/λ/Formula");
  dialogs->Clear();
  f.Button15Click(&f);
  dialogs->files = {base->File("Properties/chosen.upf")};
  f.Button13Click(&f);
  const auto errors = dialogs->Of(Shown::Error);
  ASSERT_EQ(errors.size(), 2u);
  for (const auto& error : errors) {
    EXPECT_EQ(error.text, "Поле настроек «/home/λ/Formula» содержит символ «λ», которого нет в "
                          "кодировке Windows-1251: сохранить его в файле нельзя");
    EXPECT_EQ(error.caption, "Ошибка при сохранении настроек");
  }
  EXPECT_EQ(FileBytes(DefaultFile()), Delivered());
  EXPECT_FALSE(std::filesystem::exists(base->File("Properties/chosen.upf")));
}

// What applying takes (a leading number, a folder as typed) but a file
// could not give back is refused when saved, naming the field's text; what
// is saved reads back with no damage.
TEST_F(OptionsWindowTest, EditsTheFileWouldNotGiveBackAreRefused) {
  TForm2& f = Start();
  struct Case {
    forms::Edit* edit;
    const char* text;
    const char* reason;  // empty: saved and read back
  };
  const Case cases[] = {
      {f.Edit25, "400px", "это не целое число"},
      {f.Edit4, "2.0", "это не целое число"},
      {f.Edit3, "1e-10x", "это не число"},
      {f.Edit1, "Formula", "папка указывается полным путём или как $CURRENTDIR\\…"},
      {f.Edit22, "0.0.0", "строка формата не удовлетворяет правилам синтаксиса"},
      {f.Edit25, "400", ""},
      {f.Edit3, "1,5e-10", ""},
      {f.Edit1, "/home/user/Formula", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    f.Button4Click(&f);  // the controls as the file holds them
    const std::string before = FileBytes(DefaultFile());
    c.edit->SetText(c.text);
    dialogs->Clear();
    f.Button15Click(&f);
    if (*c.reason) {
      ASSERT_EQ(dialogs->shown.size(), 1u);
      EXPECT_EQ(dialogs->shown[0].text,
                std::string("Поле настроек «") + c.text + "» не сохраняется в файл: " + c.reason +
                    ".");
      EXPECT_EQ(dialogs->shown[0].caption, "Ошибка при сохранении настроек");
      EXPECT_EQ(FileBytes(DefaultFile()), before);
    } else {
      EXPECT_TRUE(dialogs->shown.empty());
      c.edit->SetText("");
      f.Button4Click(&f);
      EXPECT_TRUE(dialogs->shown.empty());  // no damage
      EXPECT_EQ(c.edit->Text(), c.text);
    }
  }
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

// ---- The controls as the words of a settings file: 49 check boxes ("1" or
// "0"), 14 item indexes, 30 edit texts, 3 colours, in file order.

constexpr std::size_t kFirstGroup = 49, kFirstEdit = 63, kFirstColour = 93, kValueCount = 96;
constexpr std::size_t Edit(int n) { return kFirstEdit + static_cast<std::size_t>(n) - 1; }

struct FileControls {
  std::vector<forms::CheckBox*> boxes;
  std::vector<forms::RadioGroup*> groups;
  std::vector<forms::Edit*> edits;
  std::vector<forms::Panel*> panels;
};

FileControls ControlsOf(TForm2& f) {
  return {{f.CheckBox1,  f.CheckBox2,  f.CheckBox3,  f.CheckBox4,  f.CheckBox5,  f.CheckBox6,
           f.CheckBox7,  f.CheckBox8,  f.CheckBox9,  f.CheckBox10, f.CheckBox11, f.CheckBox12,
           f.CheckBox13, f.CheckBox14, f.CheckBox15, f.CheckBox16, f.CheckBox17, f.CheckBox18,
           f.CheckBox19, f.CheckBox20, f.CheckBox21, f.CheckBox22, f.CheckBox23, f.CheckBox24,
           f.CheckBox25, f.CheckBox26, f.CheckBox27, f.CheckBox28, f.CheckBox29, f.CheckBox30,
           f.CheckBox31, f.CheckBox32, f.CheckBox33, f.CheckBox34, f.CheckBox35, f.CheckBox36,
           f.CheckBox37, f.CheckBox38, f.CheckBox39, f.CheckBox40, f.CheckBox41, f.CheckBox42,
           f.CheckBox43, f.CheckBox44, f.CheckBox45, f.CheckBox46, f.CheckBox47, f.CheckBox48,
           f.CheckBox49},
          {f.RadioGroup1, f.RadioGroup2, f.RadioGroup3, f.RadioGroup4, f.RadioGroup5,
           f.RadioGroup6, f.RadioGroup7, f.RadioGroup8, f.RadioGroup9, f.RadioGroup10,
           f.RadioGroup11, f.RadioGroup12, f.RadioGroup13, f.RadioGroup14},
          {f.Edit1,  f.Edit2,  f.Edit3,  f.Edit4,  f.Edit5,  f.Edit6,  f.Edit7,  f.Edit8,
           f.Edit9,  f.Edit10, f.Edit11, f.Edit12, f.Edit13, f.Edit14, f.Edit15, f.Edit16,
           f.Edit17, f.Edit18, f.Edit19, f.Edit20, f.Edit21, f.Edit22, f.Edit23, f.Edit24,
           f.Edit25, f.Edit26, f.Edit27, f.Edit28, f.Edit29, f.Edit30},
          {f.Panel1, f.Panel2, f.Panel3}};
}

std::vector<std::string> StateOf(TForm2& f) {
  const FileControls c = ControlsOf(f);
  std::vector<std::string> values;
  for (auto* box : c.boxes) values.push_back(box->Checked() ? "1" : "0");
  for (auto* group : c.groups) values.push_back(std::to_string(group->ItemIndex()));
  for (auto* edit : c.edits) values.push_back(edit->Text());
  for (auto* panel : c.panels) values.push_back(std::to_string(panel->Color()));
  return values;
}

void SetState(TForm2& f, const std::vector<std::string>& values) {
  const FileControls c = ControlsOf(f);
  std::size_t i = 0;
  for (auto* box : c.boxes) box->SetChecked(values[i++] == "1");
  for (auto* group : c.groups) group->SetItemIndex(std::stoi(values[i++]));
  for (auto* edit : c.edits) edit->SetText(values[i++]);
  for (auto* panel : c.panels) panel->SetColor(std::stoi(values[i++]));
}

// Every control in a state other than its initial one that a window applies
// without a notice: the boxes turned over, the next radio item, and these
// texts and colours.
std::vector<std::string> Distinctive(TForm2& f) {
  std::vector<std::string> values = StateOf(f);
  for (std::size_t i = 0; i < kFirstGroup; ++i) values[i] = values[i] == "1" ? "0" : "1";
  const FileControls c = ControlsOf(f);
  for (std::size_t g = 0; g < c.groups.size(); ++g)
    values[kFirstGroup + g] = std::to_string((c.groups[g]->ItemIndex() + 1) % c.groups[g]->Count());
  const char* edits[] = {"/home/u/Формулы", "{}[]ё", "2,5e-12", "3", "400", "300", "2", "12,7",
                         "C:\\Data\\Matrix", "30", "7", "$CURRENTDIR\\Наборы", "1000003", "12345",
                         "0", "20", "500", "12", "3", "12", "5", "#.##E+00", "17", "15", "500",
                         "-1e-300", "25", "40", "10", "\\\\server\\Graph"};
  for (int e = 1; e <= 30; ++e) values[Edit(e)] = edits[e - 1];
  values[kFirstColour] = "255";
  values[kFirstColour + 1] = "65280";
  values[kFirstColour + 2] = std::to_string(0x102030);
  return values;
}

// A settings file of these words (bytes as they stand in the file) in the
// layout the program writes.
std::string FileOf(const std::vector<std::string>& words) {
  const std::pair<const char*, std::size_t> sections[] = {
      {"CheckBoxes:", kFirstGroup}, {"RadioGroups:", kFirstEdit}, {"EditStrings:", kFirstColour},
      {"Colors:", kValueCount}};
  std::string text;
  std::size_t i = 0;
  for (const auto& [header, end] : sections) {
    text += std::string(header) + "\n";
    for (const std::size_t first = i; i < end && i < words.size(); ++i)
      text += (i == first ? "" : " ") + words[i];
    text += "\n";
  }
  return text;
}

// A word of letters and digits with at least one letter other than 'e' and
// 'E': never a number, a folder or a format string ("1OtT80Um253L").
std::string RandomName(std::mt19937& random) {
  static const std::string kChars = "0123456789abcdfghijklmnopqrstuvwxyzABCDFGHIJKLMNOPQRSTUVWXYZ";
  std::string word(1 + random() % 12, ' ');
  for (char& c : word) c = kChars[random() % kChars.size()];
  word[random() % word.size()] = kChars[10 + random() % (kChars.size() - 10)];
  return word;
}

bool IsFileSeparator(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A word of random bytes (no NUL, no separator) with at least one control
// character or the byte that has no character: never a value of any kind.
std::string RandomBytes(std::mt19937& random) {
  static const unsigned char kControls[] = {0x01, 0x08, 0x0E, 0x1B, 0x1F, 0x7F, 0x98};
  std::string word(1 + random() % 16, ' ');
  for (char& c : word) {
    unsigned char b;
    do b = static_cast<unsigned char>(1 + random() % 255);
    while (IsFileSeparator(b));
    c = static_cast<char>(b);
  }
  word[random() % word.size()] = static_cast<char>(kControls[random() % std::size(kControls)]);
  return word;
}

std::string Encoded(const std::string& utf8) { return vx::Utf8ToCp1251(utf8); }

TEST_F(OptionsWindowTest, EveryFieldAtDistinctiveValuesReadsBackWhole) {
  TForm2& f = Start();
  f.Button4Click(&f);
  f.Button16Click(&f);
  EXPECT_TRUE(dialogs->shown.empty());  // the delivered files read whole
  const std::vector<std::string> values = Distinctive(f);
  SetState(f, values);
  ASSERT_EQ(StateOf(f), values);
  f.Button15Click(&f);

  form.reset();
  TForm2& g = Start();
  EXPECT_TRUE(dialogs->shown.empty());
  EXPECT_EQ(StateOf(g), values);
  g.Button16Click(&g);
  dialogs->files = {DefaultFile()};
  g.Button14Click(&g);
  EXPECT_EQ(dialogs->shown.size(), 1u);  // the file dialog
  EXPECT_EQ(StateOf(g), values);
}

// Damaged words among clean ones at start-up: the clean ones are set, the
// damaged keep their initial states, and one box names the file.
TEST_F(OptionsWindowTest, DamagedSettingsAtStartUpKeepTheirInitialStates) {
  const std::vector<std::string> initial = StateOf(Start());
  const std::vector<std::string> clean = Distinctive(*form);
  form.reset();
  std::mt19937 random(15);
  for (const bool bytes : {false, true}) {
    SCOPED_TRACE(bytes ? "random bytes" : "random words");
    std::vector<std::string> words;
    std::vector<std::string> expected = clean;
    for (std::size_t i = 0; i < kValueCount; ++i) {
      // The format string and the series limit are always damaged.
      if (i != Edit(22) && i != Edit(25) && random() % 3 != 0) {
        words.push_back(Encoded(clean[i]));
        continue;
      }
      std::string word = bytes ? RandomBytes(random) : RandomName(random);
      if (!bytes && i == Edit(25)) word = "1OtT80Um253L";
      words.push_back(word);
      // Any text is a forbidden set.
      expected[i] = !bytes && i == Edit(2) ? word : initial[i];
    }
    Write("Properties/default.upf", FileOf(words));
    dialogs->Clear();
    TForm2& f = Start();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, Shown::Warning);
    EXPECT_EQ(dialogs->shown[0].caption, "Ошибка при загрузке настроек");
    EXPECT_EQ(dialogs->shown[0].text,
              "Файл настроек «" + DefaultFile() +
                  "» повреждён. Повреждённые настройки заменены первоначальными.");
    EXPECT_EQ(StateOf(f), expected);
    EXPECT_EQ(f.MaxSeriesIterations, 10000);
    EXPECT_EQ(f.FormatString, "0.#######");
    form.reset();
  }
}

// Whole files of random bytes or random words at start-up and loaded from
// the menu: one box naming the file; a control takes the word at its place
// in the file or keeps its state.
TEST_F(OptionsWindowTest, RandomSettingsFilesGiveOneBoxNamingTheFile) {
  const std::vector<std::string> initial = StateOf(Start());
  form.reset();
  std::mt19937 random(1015);
  for (const bool bytes : {true, false}) {
    SCOPED_TRACE(bytes ? "random bytes" : "random words");
    std::string text;
    if (bytes) {
      for (int i = 0; i < 3000; ++i) text += static_cast<char>(1 + random() % 255);
    } else {
      for (int i = 0; i < 120; ++i) text += RandomName(random) + (i % 10 == 9 ? "\n" : " ");
    }
    Write("Properties/default.upf", text);
    std::vector<std::string> words;
    std::istringstream in(vx::Cp1251ToUtf8(text));
    for (std::string w; in >> w;) words.push_back(w);
    words.resize(1 + kValueCount + 3);
    // Without the header words.
    words.erase(words.begin() + 1 + kFirstColour + 3 - 1);
    words.erase(words.begin() + 1 + kFirstEdit + 2 - 1);
    words.erase(words.begin() + 1 + kFirstGroup);
    words.erase(words.begin());

    dialogs->Clear();
    TForm2& f = Start();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, Shown::Warning);
    EXPECT_EQ(dialogs->shown[0].text,
              "Файл настроек «" + DefaultFile() +
                  "» повреждён. Повреждённые настройки заменены первоначальными.");
    const std::vector<std::string> state = StateOf(f);
    for (std::size_t i = 0; i < kValueCount; ++i)
      EXPECT_TRUE(state[i] == initial[i] || state[i] == words[i]) << i << ": " << state[i];

    // Into a window whose controls were edited.
    f.Edit25->SetText("77");
    f.CheckBox1->SetChecked(false);
    dialogs->Clear();
    dialogs->files = {DefaultFile()};
    f.Button14Click(&f);
    const auto warnings = dialogs->Of(Shown::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(dialogs->shown.size(), 2u);  // and the file dialog
    EXPECT_EQ(warnings[0].text, "Файл настроек «" + DefaultFile() +
                                    "» повреждён. Повреждённые настройки не загружены: их поля "
                                    "остались прежними.");
    EXPECT_EQ(f.Edit25->Text(), "77");
    EXPECT_FALSE(f.CheckBox1->Checked());
    form.reset();
  }
}

// Each command that loads a settings file names a damaged one in one box;
// its damaged settings leave the edited controls as they were.
TEST_F(OptionsWindowTest, EveryLoadCommandNamesADamagedFile) {
  TForm2& f = Start();
  std::string damaged = Delivered();
  damaged.replace(damaged.find("$CURRENTDIR\\Formula"), 19, "Formula");
  damaged.replace(damaged.find(" 1 353 353"), 10, " 3 353 353");
  damaged.replace(damaged.find("10000 1e-255"), 5, "1OtT80Um253L");
  const struct {
    const char* file;
    void (TForm2::*command)(QObject*);
  } commands[] = {{"Properties/default.upf", &TForm2::Button4Click},
                  {"Properties/chosen.upf", &TForm2::Button14Click},
                  {"Properties/defaultface.upf", &TForm2::Button16Click}};
  for (const auto& c : commands) {
    SCOPED_TRACE(c.file);
    Write(c.file, damaged);
    f.Edit1->SetText("/mine");
    f.Edit4->SetText("9");
    f.Edit25->SetText("77");
    dialogs->Clear();
    dialogs->files = {File(c.file)};
    (f.*c.command)(&f);
    const auto warnings = dialogs->Of(Shown::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(dialogs->Of(Shown::Error).empty());
    EXPECT_EQ(warnings[0].caption, "Ошибка при загрузке настроек");
    EXPECT_EQ(warnings[0].text, "Файл настроек «" + File(c.file) +
                                    "» повреждён. Повреждённые настройки не загружены: их поля "
                                    "остались прежними.");
    EXPECT_EQ(f.Edit1->Text(), "/mine");
    EXPECT_EQ(f.Edit4->Text(), "3");
    EXPECT_EQ(f.Edit25->Text(), "77");
  }
}

}  // namespace
