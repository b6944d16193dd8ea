// Every reader of the program's text files, run as the program runs it, on
// a file with a NUL byte or a byte-order mark: the file's own message, no
// part of it taken, and the file left as it is, also by the writes at exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "forms/Application.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Startup.h"
#include "numbertools/ConverterFile.h"
#include "numbertools/UnitsConv.h"
#include "platform/TextFile.h"
#include "settings/ExitFiles.h"
#include "settings/BaseFolderTest.h"
#include "settings/Btns.h"
#include "settings/Properties.h"
#include "settings/UserDefinitions.h"

namespace {

using Messages = std::vector<std::pair<std::string, std::string>>;

// ASCII text as UTF-16 (little-endian), without a mark.
std::string Utf16(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

struct Damage {
  const char* what;
  vx::TextDamage kind;
  std::function<std::string(const std::string&)> apply;
};

// One of each kind; the platform's tests try every form of them.
const Damage kDamages[] = {
    {"a NUL byte", vx::TextDamage::NulByte,
     [](const std::string& s) { return s.substr(0, 2) + '\0' + s.substr(2); }},
    {"the UTF-8 mark", vx::TextDamage::Utf8Mark,
     [](const std::string& s) { return "\xEF\xBB\xBF" + s; }},
    {"UTF-16 with its mark", vx::TextDamage::Utf16Mark,
     [](const std::string& s) { return "\xFF\xFE" + Utf16(s); }},
};

class FileDamageTest : public BaseFolderTest {
 protected:
  void TearDown() override {
    windows.reset();
    BaseFolderTest::TearDown();
  }

  // The program's start: the window set, the main window's first show.
  void Start() {
    windows = std::make_unique<WindowSet>();
    Form1->show();
  }
  // The program's exit: the windows destroyed in reverse order.
  void Exit() { windows.reset(); }

  ::Messages Messages() {
    ::Messages shown;
    for (const Shown& d : dialogs->shown) shown.emplace_back(d.text, d.caption);
    dialogs->Clear();
    return shown;
  }

  std::unique_ptr<WindowSet> windows;
};

TEST_F(FileDamageTest, EveryReaderRefusesANulByteAndAByteOrderMarkWithItsFilesMessage) {
  std::string settings = DeliveredBytes("Properties/default.upf");
  settings.replace(settings.find(" 1e-255 1 353 "), 14, " 1e-255 3 353 ");  // derivative order 3

  const std::string atStart = "Ошибка при открытии файла";
  const std::string unnamed = "Ошибка при создании функциональных кнопок";
  struct Reader {
    std::string file;
    std::string label;    // how its message names it
    std::string caption;  // of its error box
    std::string content;  // what it holds undamaged
    std::function<void()> read;   // after the start, when the start does not read it
    std::function<bool()> taken;  // whether the content reached the program
  };
  const Reader readers[] = {
      {"System/UserFun.pro", UserFunctionsFileLabel, atStart, "sq - %*%\n", nullptr,
       [] { return userdefs::FindUserFunction("sq") >= 0; }},
      {"System/UserCnst.pro", UserConstantsFileLabel, atStart, "k 3 0\n", nullptr,
       [] { return userdefs::FindUserConstant(U'k') >= 0; }},
      {"System/Buttons.pro", KeysFileLabel, atStart, "sq\n" + std::string(14, '\n'), nullptr,
       [] { return Form19->ListBox3->Item(0) == "sq"; }},
      {"System/ConstBut.pro", KeysFileLabel, atStart, "k\n" + std::string(7, '\n'), nullptr,
       [] { return Form19->ListBox4->Item(0) == "k"; }},
      {"System/Nonamed.pro", "Файл неименованных констант", unnamed, "two\n2", nullptr,
       [] { return Form19->ListBox7->Count() > 0; }},
      // The main menu's "Восстановить умолчания" of the unnamed constants.
      {"System/Nonamedf.pro", "Файл неименованных констант", unnamed, "default\n2,5",
       [] {
         Form19->UseDefaults = true;
         Form19->FormCreate(Form19);
       },
       [] { return Form19->ListBox7->Item(0) == "default"; }},
      {"System/Converter.pro", converter::FileLabel, "Ошибка при загрузке списка конвертаций",
       "1\nA 1 a 1 ", nullptr, [] { return Form21->SectionCount > 0; }},
      {"Properties/default.upf", "Файл настроек", forms::ApplicationTitle(), settings, nullptr,
       [] { return Form2->Edit4->Text() == "3"; }},
      // "Загрузить текущие настройки" of the options window.
      {"Properties/default.upf", "Файл настроек", "Ошибка при загрузке настроек", settings,
       [] {
         Form2->Edit4->SetText("5");
         Form2->Button4Click(Form2);
       },
       [] { return Form2->Edit4->Text() == "3"; }},
  };

  for (const Reader& reader : readers) {
    for (const Damage& damage : kDamages) {
      SCOPED_TRACE(reader.file + " with " + damage.what);
      // Every file sound but this one (for the menu's reads, damaged after
      // the start).
      for (const Reader& other : readers) Write(other.file, other.content);
      const std::string damaged = damage.apply(reader.content);
      if (!reader.read) Write(reader.file, damaged);
      Start();
      if (reader.read) {
        Write(reader.file, damaged);
        EXPECT_EQ(Messages(), ::Messages{});
        reader.read();
      }
      EXPECT_EQ(Messages(),
                (::Messages{{vx::DamagedFileText(reader.label, File(reader.file), damage.kind),
                             reader.caption}}));
      EXPECT_FALSE(reader.taken());
      Exit();
      EXPECT_EQ(Bytes(reader.file), damaged);
      dialogs->Clear();
    }
  }
}

// The user lists and the unnamed constants have a bound: a larger file is
// refused before it is read, with its message, as damaged; it stays as it
// is, and what the session made goes into a new file beside it.
TEST_F(FileDamageTest, ListFilesAboveTheirBoundAreRefusedAndKept) {
  const std::string openCaption = "Ошибка при открытии файла";
  struct List {
    std::string file;
    std::string label;  // how its message names it
    std::string startCaption, exitCaption;  // of its boxes
    std::string content;  // sound, and read when it is not too large
    std::function<bool()> taken;
    std::function<void()> work;  // what the session makes
    std::string entries;         // how the exit's box names it
    std::string kept;            // the file beside, after the work
  };
  const List lists[] = {
      {"System/UserFun.pro", UserFunctionsFileLabel, openCaption, openCaption, "sq - %*%\n",
       [] { return userdefs::FindUserFunction("sq") >= 0; },
       [] { userdefs::AddUserFunction("f", "", "x", {}); }, "функции", "f - %\n"},
      {"System/UserCnst.pro", UserConstantsFileLabel, openCaption, openCaption, "k 3 0\n",
       [] { return userdefs::FindUserConstant(U'k') >= 0; },
       [] { userdefs::AddUserConstant("z", "5", "", false); }, "константы", "z 5 0\n"},
      {"System/Nonamed.pro", "Файл неименованных констант",
       "Ошибка при создании функциональных кнопок", "Ошибка при записи файла", "two\n2",
       [] { return Form19->ListBox7->Count() > 0; },
       [] {
         Form19->ListBox7->AddItem("four");
         Form19->ListBox8->AddItem("4");
       },
       "неименованные константы", "four\n4"},
  };
  for (const List& list : lists) {
    SCOPED_TRACE(list.file);
    for (const List& other : lists) Write(other.file, other.content);
    Write("System/Buttons.pro", std::string(15, '\n'));
    Write("System/ConstBut.pro", std::string(8, '\n'));
    // Sound text, one byte more than the bound.
    const std::string large =
        list.content + std::string(MaxListFileBytes + 1 - list.content.size(), ' ');
    Write(list.file, large);
    Start();
    const std::string reason =
        vx::DamagedFileText(list.label, File(list.file), vx::TextDamage::TooLarge,
                            MaxListFileBytes);
    EXPECT_EQ(Messages(), (::Messages{{reason, list.startCaption}}));
    EXPECT_FALSE(list.taken());
    list.work();
    Exit();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    const std::string text = dialogs->shown[0].text;
    const std::string kept = text.substr(text.rfind("«") + 2, text.rfind("»") - text.rfind("«") - 2);
    EXPECT_EQ(Messages(), (::Messages{{KeptBesideText(reason, File(list.file), list.entries, kept),
                                       list.exitCaption}}));
    EXPECT_EQ(Bytes(list.file), large);
    EXPECT_EQ(forms::testing::ReadBytes(kept), list.kept);
    std::filesystem::remove(kept);
  }
}

}  // namespace
