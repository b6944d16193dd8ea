// The main window's user lists as the program runs them: the loading at
// the first show, the menu commands, and the save at exit, checked in the
// lists, the messages and the bytes of the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/Evaluate.h"
#include "engine/OutputFormat.h"
#include "engine/Tables.h"
#include "forms/Application.h"
#include "forms/Testing.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Startup.h"
#include "platform/FloatControl.h"
#include "platform/FloatFormat.h"
#include "platform/tests/TestFiles.h"
#include "settings/AddDef.h"
#include "settings/BaseFolderTest.h"
#include "settings/Btns.h"
#include "settings/ChCnst.h"
#include "settings/ChFun.h"
#include "settings/Editing.h"
#include "settings/Properties.h"
#include "settings/UserDefinitions.h"

namespace {

using Messages = std::vector<std::pair<std::string, std::string>>;

const char* const kFunctions = "System/UserFun.pro";
const char* const kConstants = "System/UserCnst.pro";
const char* const kFunctionKeys = "System/Buttons.pro";
const char* const kConstantKeys = "System/ConstBut.pro";

// 15 binding lines, every one ended.
std::string FunctionKeyBytes(const std::vector<std::string>& first) {
  std::string bytes;
  for (std::size_t k = 0; k < 15; ++k) bytes += (k < first.size() ? first[k] : "") + "\n";
  return bytes;
}

class UserListsTest : public BaseFolderTest {
 protected:
  void SetUp() override {
    BaseFolderTest::SetUp();
    Write("System/Nonamed.pro", "");
    Write(kFunctionKeys, FunctionKeyBytes({}));
    Write(kConstantKeys, std::string(8, '\n'));
  }

  void TearDown() override {
    if (windows) Exit();
    BaseFolderTest::TearDown();
  }

  // The window set; settings applied before the first show.
  void Start(bool loadFunctions = true, bool loadConstants = true) {
    windows = std::make_unique<WindowSet>();
    Form2->LoadUserFunctionsAtStart = loadFunctions;
    Form2->LoadUserConstantsAtStart = loadConstants;
    ASSERT_EQ(Messages(), ::Messages{});
  }
  void StartAndShow(bool loadFunctions = true, bool loadConstants = true) {
    Start(loadFunctions, loadConstants);
    Form1->show();
  }
  // The program's exit: the windows destroyed in reverse order.
  void Exit() { windows.reset(); }

  // Every dialog so far as (text, caption), then forgotten.
  ::Messages Messages() {
    ::Messages shown;
    for (const Shown& d : dialogs->shown) shown.emplace_back(d.text, d.caption);
    dialogs->Clear();
    return shown;
  }
  static std::vector<std::string> UserFunctionNames() {
    return {FunctionNames->begin() + BuiltinFunctionCount, FunctionNames->end()};
  }
  // The files of System/ that keep a list beside its damaged file
  // ("UserFun-<date and time>[-n].pro"), relative to the base folder, sorted.
  std::vector<std::string> KeptFiles(const std::string& stem) const {
    const std::regex name(stem + R"(-\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d(-\d+)?\.pro)");
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(File("System"))) {
      const std::string file = e.path().filename().string();
      if (file.rfind(stem + "-", 0) == 0) {
        EXPECT_TRUE(std::regex_match(file, name)) << file;
        found.push_back("System/" + file);
      }
    }
    std::sort(found.begin(), found.end());
    return found;
  }
  // The box of a file that could not be written at exit.
  static std::pair<std::string, std::string> NotSaved(const std::string& path) {
    return {"Не удаётся записать файл «" + path + "». Изменения этого сеанса в нём не сохранены.",
            "Ошибка при записи файла"};
  }
  // The reason a list file could not be read to its end, as the boxes give
  // it: the file named, then what is wrong in it.
  std::string NotToTheEnd(const char* file, const std::string& reason) const {
    const bool functions = std::string(file) == kFunctions;
    return std::string(functions ? UserFunctionsFileLabel : UserConstantsFileLabel) + " «" +
           File(file) + "» прочитан не до конца. " + reason;
  }
  // The box of the save at exit for a list kept beside its file.
  std::string KeptText(const std::string& reason, const char* file, const std::string& kept,
                       const std::string& entries) const {
    return reason + "\nФайл «" + File(file) + "» оставлен без изменений, а " + entries +
           " этого сеанса записаны в файл «" + File(kept) + "».";
  }

  std::unique_ptr<WindowSet> windows;
};

// ---------------------------------------------------------------- start-up

TEST_F(UserListsTest, FirstShowMergesTheFilesAndReadsTheBindings) {
  Write(kFunctions, "sq 2*% %^2\r\nnod - %+1\r\n");
  Write(kConstants, "\xE6 2,5 0\nz 1 2\n");  // CP1251 'ж'
  std::string keys = "\n  sq \n";
  for (int k = 3; k <= 16; ++k) keys += "k" + std::to_string(k) + "\n";
  Write(kFunctionKeys, keys);
  Write(kConstantKeys, "\xE6\n\n\nz\n");
  StartAndShow();
  EXPECT_EQ(Messages(), ::Messages{});
  EXPECT_EQ(UserFunctionNames(), (std::vector<std::string>{"sq", "nod"}));
  EXPECT_EQ(*ConstantNames, (cvec{U'p', U'e', U'ж', U'z'}));
  EXPECT_TRUE(Form1->UserFunctionsLoaded);
  EXPECT_TRUE(Form1->UserConstantsLoaded);
  // Line k binds key k; the 16th line is beyond the keys.
  ASSERT_EQ(Form19->ListBox3->Count(), 15);
  EXPECT_EQ(Form19->ListBox3->Item(0), "");
  EXPECT_EQ(Form19->ListBox3->Item(1), "sq");
  EXPECT_EQ(Form19->ListBox3->Item(14), "k15");
  EXPECT_EQ(Form19->ListBox4->Items(),
            (std::vector<std::string>{"ж", "", "", "z", "", "", "", ""}));
  EXPECT_TRUE(Form19->FunctionBindingsRead);
  EXPECT_TRUE(Form19->ConstantBindingsRead);

  // The first show only: a later show reads nothing again.
  std::filesystem::remove(base->File(kFunctions));
  Form1->hide();
  Form1->show();
  EXPECT_EQ(Messages(), ::Messages{});
  EXPECT_FALSE(std::filesystem::exists(base->File(kFunctions)));
}

// A missing UserFun.pro no longer stops the reading of the other three
// files, so the bindings written back at exit are the ones read.
TEST_F(UserListsTest, MissingFunctionFileLeavesTheOtherFilesRead) {
  Write(kConstants, "k 3 0\n");
  const std::string functionKeys = FunctionKeyBytes({"", "f", "sin"});
  Write(kFunctionKeys, functionKeys);
  Write(kConstantKeys, "k\n\n\n\n\n\n\n\n");
  StartAndShow();
  EXPECT_EQ(Messages(), (::Messages{{"Не удаётся открыть файл пользовательских функций.",
                                     "Ошибка при открытии файла"}}));
  EXPECT_EQ(Bytes(kFunctions), "");  // created empty
  EXPECT_FALSE(Form1->UserFunctionsLoaded);
  EXPECT_TRUE(Form1->UserConstantsLoaded);
  EXPECT_EQ(ConstantNames->back(), U'k');
  EXPECT_EQ(Form19->ListBox3->Item(2), "sin");
  EXPECT_EQ(Form19->ListBox4->Item(0), "k");

  userdefs::AddUserFunction("f", "", "x/2", {});
  Exit();
  EXPECT_EQ(Messages(), ::Messages{});
  EXPECT_EQ(Bytes(kFunctionKeys), functionKeys);
  EXPECT_EQ(Bytes(kConstantKeys), "k\n\n\n\n\n\n\n\n");
  EXPECT_EQ(Bytes(kFunctions), "f - %/2\n");  // the function added in the run is kept
  EXPECT_EQ(Bytes(kConstants), "k 3 0\n");
}

TEST_F(UserListsTest, AllFilesMissingAtStartUp) {
  std::filesystem::remove(base->File(kFunctionKeys));
  std::filesystem::remove(base->File(kConstantKeys));
  StartAndShow();
  EXPECT_EQ(Messages(),
            (::Messages{{"Не удаётся открыть файл пользовательских функций.", "Ошибка при открытии файла"},
                        {"Не удаётся открыть файл пользовательских констант.", "Ошибка при открытии файла"}}));
  for (const char* file : {kFunctions, kConstants, kFunctionKeys, kConstantKeys})
    EXPECT_EQ(Bytes(file), "") << file;
  EXPECT_TRUE(Form19->FunctionBindingsRead);
  Exit();
  EXPECT_EQ(Bytes(kFunctions), "");
  EXPECT_EQ(Bytes(kConstants), "");
  EXPECT_EQ(Bytes(kFunctionKeys), FunctionKeyBytes({}));
}

// ---------------------------------------------------------------- the save at exit

TEST_F(UserListsTest, ExitMergesTheFilesThatWereNotLoaded) {
  Write(kFunctions, "sq 2*% %^2\r\nnod - %+1\r\n");
  Write(kConstants, "a 1 0\n");
  StartAndShow(false, false);
  EXPECT_EQ(UserFunctionNames(), std::vector<std::string>{});
  // Entries of the run win over the file's entries of the same name.
  userdefs::AddUserFunction("sq", "", "x*x*x", {});
  userdefs::AddUserConstant("b", "2", "", false);
  Exit();
  EXPECT_EQ(Messages(), ::Messages{});
  EXPECT_EQ(Bytes(kFunctions), "sq - %*%*%\nnod - %+1\n");
  EXPECT_EQ(Bytes(kConstants), "b 2 0\na 1 0\n");
}

TEST_F(UserListsTest, RestoringTheBuiltInsDoesNotEmptyTheFile) {
  const std::string functions = "sq 2*% %^2\nnod - %+1\n";
  Write(kFunctions, functions);
  Write(kConstants, "a 1 0\n");
  StartAndShow();
  Form1->N17Click(Form1);
  Form1->N18Click(Form1);
  EXPECT_FALSE(Form1->UserFunctionsLoaded);
  EXPECT_FALSE(Form1->UserConstantsLoaded);
  EXPECT_EQ(FunctionNames->size(), 35u);
  EXPECT_EQ(ConstantNames->size(), 2u);
  Exit();
  EXPECT_EQ(Bytes(kFunctions), functions);
  EXPECT_EQ(Bytes(kConstants), "a 1 0\n");
}

TEST_F(UserListsTest, LoadedListsAreRewrittenAndADeletedEntryIsGone) {
  Write(kFunctions, "sq 2*% %^2\r\nnod - %+1\r\n");
  Write(kConstants, "a 1 0\nb 2 0\n");
  StartAndShow();
  userdefs::RemoveUserFunction(35);
  userdefs::RemoveUserConstant(3);
  Exit();
  EXPECT_EQ(Bytes(kFunctions), "nod - %+1\n");
  EXPECT_EQ(Bytes(kConstants), "a 1 0\n");
}

// A file that could not be read to its end is not counted as loaded and is
// never rewritten; the other list is merged and written all the same. The
// functions of the session go into a file beside the damaged one.
TEST_F(UserListsTest, DamagedFunctionFileIsKeptAndTheConstantsAreSaved) {
  const std::string damaged = "a - %+1 b - %+ c - 2*%\n";
  const std::string parserMessage = NotToTheEnd(
      kFunctions, "Отсутствует правый операнд у оператора или аргумент функции");
  Write(kFunctions, damaged);
  Write(kConstants, "k 1 0\n");
  StartAndShow(true, false);
  EXPECT_EQ(Messages(), (::Messages{{parserMessage, "Ошибка при открытии файла"}}));
  EXPECT_EQ(UserFunctionNames(), std::vector<std::string>{"a"});
  EXPECT_EQ(DerivativeTemplates->size(), 36u);
  EXPECT_EQ(DefinitionFormulas->size(), 36u);
  EXPECT_FALSE(Form1->UserFunctionsLoaded);

  userdefs::AddUserFunction("f", "", "x", {});
  userdefs::AddUserConstant("q", "5", "", false);
  Exit();
  const std::vector<std::string> kept = KeptFiles("UserFun");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(Messages(), (::Messages{{KeptText(parserMessage, kFunctions, kept[0], "функции"),
                                     "Ошибка при открытии файла"}}));
  EXPECT_EQ(Bytes(kFunctions), damaged);
  EXPECT_EQ(Bytes(kept[0]), "a - %+1\nf - %\n");
  EXPECT_EQ(Bytes(kConstants), "q 5 0\nk 1 0\n");
}

TEST_F(UserListsTest, MissingFilesAtExitMergeAsEmpty) {
  StartAndShow(false, false);
  EXPECT_FALSE(std::filesystem::exists(base->File(kFunctions)));
  userdefs::AddUserFunction("f", "2", "2*x", {});
  Exit();
  EXPECT_EQ(Messages(), ::Messages{});
  EXPECT_EQ(Bytes(kFunctions), "f 2 2*%\n");
  EXPECT_EQ(Bytes(kConstants), "");
}

TEST_F(UserListsTest, AFileThatCannotBeReadIsNotReplacedAtExit) {
  base->MakeFolder(kFunctions);
  StartAndShow(false, false);
  userdefs::AddUserFunction("f", "", "x", {});
  Exit();
  const std::vector<std::string> kept = KeptFiles("UserFun");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(Messages(), (::Messages{{KeptText("Не удаётся открыть файл пользовательских функций.",
                                              kFunctions, kept[0], "функции"),
                                     "Ошибка при открытии файла"}}));
  EXPECT_TRUE(std::filesystem::is_directory(base->File(kFunctions)));
  EXPECT_EQ(Bytes(kept[0]), "f - %\n");

  // With nothing of the session to keep, the reason alone is said.
  StartAndShow(false, false);
  Exit();
  EXPECT_EQ(Messages(), (::Messages{{"Не удаётся открыть файл пользовательских функций.",
                                     "Ошибка при открытии файла"}}));
  EXPECT_EQ(KeptFiles("UserFun"), kept);
}

// A damaged list file (a cut record, a word that does not parse) stays as
// it is, and what the session made is kept beside it at every exit, each
// time in a new file: no file is ever replaced.
TEST_F(UserListsTest, SessionWorkIsKeptBesideADamagedFile) {
  const std::string cutFunction = "Неполная запись в конце файла пользовательских функций.";
  const std::string cutConstant = "Неполная запись в конце файла пользовательских констант.";
  const std::string badWord = "Отсутствует правый операнд у оператора или аргумент функции";
  struct Case {
    const char* file;
    const char* stem;
    std::string damaged;
    std::string reason;
    std::string kept[2];  // what the first and the second session keep
  };
  const Case cases[] = {
      {kFunctions, "UserFun", "a - %+1\nb -", cutFunction,
       {"a - %+1\nf - %\n", "a - %+1\ng - %\n"}},
      {kFunctions, "UserFun", "b - %+ a - %+1\n", badWord, {"f - %\n", "g - %\n"}},
      {kConstants, "UserCnst", "k 1 0\nm 2", cutConstant, {"k 1 0\nz 5 0\n", "k 1 0\ny 6 0\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damaged);
    const bool functions = c.file == kFunctions;
    const std::string reason = NotToTheEnd(c.file, c.reason);
    Write(kFunctions, "");
    Write(kConstants, "");
    Write(c.file, c.damaged);
    std::vector<std::string> kept;  // in the order of the sessions
    for (int session = 0; session < 2; ++session) {
      StartAndShow();
      EXPECT_EQ(Messages(), (::Messages{{reason, "Ошибка при открытии файла"}}));
      if (functions)
        userdefs::AddUserFunction(session == 0 ? "f" : "g", "", "x", {});
      else
        userdefs::AddUserConstant(session == 0 ? "z" : "y", session == 0 ? "5" : "6", "", false);
      Exit();
      const std::vector<std::string> now = KeptFiles(c.stem);
      ASSERT_EQ(now.size(), kept.size() + 1);
      for (const std::string& file : now)
        if (std::find(kept.begin(), kept.end(), file) == kept.end()) kept.push_back(file);
      EXPECT_EQ(Messages(), (::Messages{{KeptText(reason, c.file, kept.back(),
                                                  functions ? "функции" : "константы"),
                                         "Ошибка при открытии файла"}}));
      EXPECT_EQ(Bytes(c.file), c.damaged);
      for (std::size_t k = 0; k < kept.size(); ++k) EXPECT_EQ(Bytes(kept[k]), c.kept[k]);
    }
    // A session that changes nothing keeps nothing: the reason alone, at
    // the start and at the exit.
    StartAndShow();
    Exit();
    EXPECT_EQ(Messages(), (::Messages{{reason, "Ошибка при открытии файла"},
                                      {reason, "Ошибка при открытии файла"}}));
    EXPECT_EQ(KeptFiles(c.stem).size(), kept.size());
    EXPECT_EQ(Bytes(c.file), c.damaged);
    for (const std::string& file : kept) std::filesystem::remove(File(file));
  }
}

// ---------------------------------------------------------------- a folder that cannot be written

// As root too: a System/ that is a regular file, or a base folder under a
// regular file, cannot take a file whatever the permission bits. The start
// says so once, naming the folder; the exit says it for each list whose
// changes are lost (a list that the file holds already loses nothing).
TEST_F(UserListsTest, AFolderThatCannotBeWrittenIsSaidAtStartAndAtExit) {
  const std::string warning =
      "» невозможна. Функции, константы и другие данные, изменённые в этом сеансе, не "
      "сохранятся при выходе из программы.";
  for (const bool wholeBase : {false, true}) {
    SCOPED_TRACE(wholeBase ? "base folder" : "System");
    Start();
    std::string folder;
    if (wholeBase) {
      Write("Plain", "x");
      folder = File("Plain/Base");
      Form1->BaseFolder = folder;
    } else {
      std::filesystem::rename(File("System"), File("System.old"));
      Write("System", "x");
      folder = File("System");
    }
    const std::string system = wholeBase ? folder + "/System" : folder;
    Form1->show();
    const std::vector<Shown> warnings = dialogs->Of(Shown::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, "Запись в папку «" + folder + warning);
    EXPECT_EQ(warnings[0].caption, "Предупреждение");
    EXPECT_EQ(dialogs->shown.front().kind, Shown::Warning);  // before the loaders' boxes
    Messages();

    userdefs::AddUserFunction("f", "", "x", {});
    if (wholeBase) userdefs::AddUserConstant("z", "5", "", false);
    Exit();
    ::Messages expected{NotSaved(system + "/UserFun.pro")};
    if (wholeBase) expected.push_back(NotSaved(system + "/UserCnst.pro"));
    EXPECT_EQ(Messages(), expected);
    if (!wholeBase) {
      std::filesystem::remove(File("System"));
      std::filesystem::rename(File("System.old"), File("System"));
    }
  }
}

// The unnamed constants of the function-keys window and the memory cells
// kept by the settings are the user's data too: each file that cannot take
// them at exit is said. The key bindings are not data and stay silent, and
// the saves of a show or a hide are silent (the exit repeats them).
TEST_F(UserListsTest, UnnamedConstantsAndMemoryCellsLostAtExitAreSaid) {
  Start();
  std::vector<long double> cells{1.5L, 2};
  Form2->KeepMemoryCells = true;
  Form2->MemoryCellCount = 2;
  std::filesystem::rename(File("System"), File("System.old"));
  Write("System", "x");
  Form1->show();
  Form2->MemoryCells = &cells;  // after the show, which hands over the main window's
  Messages();
  Form19->ListBox7->AddItem("пи пополам");
  Form19->ListBox8->AddItem("1.5707963");
  Form19->ListBox3->SetItem(0, "sin");
  Form19->show();
  Form19->hide();
  EXPECT_EQ(Messages(), ::Messages{});
  Exit();
  EXPECT_EQ(Messages(),
            (::Messages{NotSaved(File("System/Nonamed.pro")), NotSaved(File("System/Memory.pro"))}));
  std::filesystem::remove(File("System"));
  std::filesystem::rename(File("System.old"), File("System"));
}

// A disk that takes no file at exit (the file size limit stands for a full
// one): the files keep what they held, which loses the session's work only
// where the session changed a list. A list as it was read loses nothing,
// also from a file whose lines end in CR LF, as a Windows editor writes
// them.
TEST_F(UserListsTest, AFailedWriteAtExitIsSaidOnlyForAListTheSessionChanged) {
  const char* const unnamed = "System/Nonamed.pro";
  const std::string functions = "sq - %*%\r\nnod - %+1\r\n";
  const std::string constants = "k 3 0\r\nm 2 1\r\n";
  const std::string constantsUnnamed = "two\r\n2\r\nthree\r\n3";
  for (const bool change : {false, true}) {
    SCOPED_TRACE(change ? "changed" : "as read");
    Write(kFunctions, functions);
    Write(kConstants, constants);
    Write(unnamed, constantsUnnamed);
    StartAndShow();
    ASSERT_EQ(Messages(), ::Messages{});
    if (change) {
      userdefs::AddUserFunction("f", "", "x", {});
      userdefs::AddUserConstant("z", "5", "", false);
      Form19->ListBox7->AddItem("four");
      Form19->ListBox8->AddItem("4");
    }
    {
      vxtest::FileSizeLimit limit(1);
      ASSERT_TRUE(limit.ok());
      Exit();
    }
    EXPECT_EQ(Messages(), change ? (::Messages{NotSaved(File(unnamed)), NotSaved(File(kFunctions)),
                                               NotSaved(File(kConstants))})
                                 : ::Messages{});
    EXPECT_EQ(Bytes(kFunctions), functions);
    EXPECT_EQ(Bytes(kConstants), constants);
    EXPECT_EQ(Bytes(unnamed), constantsUnnamed);
  }
}

// A run that changes nothing leaves the files it writes back as they
// were, byte for byte, also where a byte has no character in Windows-1251
// (0x98), which a rewrite would turn into '?' (a function or a binding
// renamed) or drop (the rest of a constant's name word): at the
// function-keys window's show and hide as at exit, whether the lists were
// loaded at the start or merged at the exit. A list the run changed is
// written as ever, with '?' for such a byte: the functions at exit, a key
// binding and the unnamed constants at the window's hide.
TEST_F(UserListsTest, ARunThatChangesNothingKeepsEveryByte) {
  const std::pair<const char*, std::string> files[] = {
      {kFunctions, "f\x98 - %*2\n"},
      {kConstants, "c\x98 2 0\n\x98 3 0\n"},
      {kFunctionKeys, FunctionKeyBytes({"f\x98", "sin"})},
      {kConstantKeys, "\x98\nc\n\n\n\n\n\n\n"},
      {"System/Nonamed.pro", "half\x98\n0.5"},
  };
  for (const bool loaded : {true, false}) {
    SCOPED_TRACE(loaded ? "loaded at the start" : "merged at the exit");
    for (const auto& [file, bytes] : files) Write(file, bytes);
    StartAndShow(loaded, loaded);
    EXPECT_EQ(Messages(), ::Messages{});
    EXPECT_EQ(Form19->ListBox3->Item(0), "f\uFFFD");
    Form19->show();
    Form19->hide();
    for (const auto& [file, bytes] : files) EXPECT_EQ(Bytes(file), bytes) << file;
    Exit();
    EXPECT_EQ(Messages(), ::Messages{});
    for (const auto& [file, bytes] : files) EXPECT_EQ(Bytes(file), bytes) << file;
  }
  StartAndShow();
  userdefs::AddUserFunction("g", "", "x", {});
  // A binding changed and applied, an unnamed constant added: both files
  // are written at the window's hide already.
  Form19->show();
  Form19->ListBox3->SetItem(2, "cos");
  Form19->Button7Click(Form19);
  Form19->ListBox7->AddItem("quarter");
  Form19->ListBox8->AddItem("0.25");
  Form19->hide();
  EXPECT_EQ(Bytes(kFunctionKeys), FunctionKeyBytes({"f?", "sin", "cos"}));
  EXPECT_EQ(Bytes("System/Nonamed.pro"), "half?\n0.5\nquarter\n0.25");
  Exit();
  EXPECT_EQ(Messages(), ::Messages{});
  EXPECT_EQ(Bytes(kFunctions), "f? - %*2\ng - %\n");
  EXPECT_EQ(Bytes(kConstants), "c\x98 2 0\n\x98 3 0\n");
  EXPECT_EQ(Bytes(kFunctionKeys), FunctionKeyBytes({"f?", "sin", "cos"}));
}

// Stored numbers do not depend on the display settings, and names are
// written in CP1251.
TEST_F(UserListsTest, StoredNumbersKeepTheirValue) {
  StartAndShow(false, false);
  OutputFormat.Notation = 3;
  OutputFormat.FormatString = "0.###";
  userdefs::AddUserFunction("f", "0.1", "1e-10*x+2,5", {});
  userdefs::AddUserConstant("k", "1e-10", "", false);
  userdefs::AddUserConstant("ж", "0,1", "0", true);
  Exit();
  EXPECT_EQ(Bytes(kFunctions), "f 0.1 1e-10*%+2.5\n");
  EXPECT_EQ(Bytes(kConstants), "k 1e-10 0\n\xE6 0.1 0\n");

  // Read back: the values are exact, and a complex constant whose
  // imaginary part is 0 comes back real.
  StartAndShow();
  EXPECT_EQ(Messages(), ::Messages{});
  EXPECT_EQ((*ConstantValues)[2], Paramether(1e-10));
  EXPECT_EQ((*ConstantValues)[3], Paramether(0.1));
  EXPECT_EQ(userdefs::StoredFormula((*DefinitionFormulas)[35]), "1e-10*%+2.5");
}

// A stored definition reads back as the tree it was: the file keeps the
// brackets of a product or sum that the display regroups, whose other
// grouping overflows.
TEST_F(UserListsTest, StoredDefinitionsKeepTheirGrouping) {
  auto value = [](const char* call, double x) { return Calc(Formula(call), U'x', x, HUGE_VAL); };
  StartAndShow(false, false);
  userdefs::AddUserFunction("q", "", "x*(x/4)", {});
  userdefs::AddUserFunction("s", "", "1e308+(x-1e308)", {});
  EXPECT_EQ(value("q(x)", 1.5e154), 5.6250000000000011e+307);
  EXPECT_EQ(value("s(x)", 1e308), 1e308);
  Exit();
  EXPECT_EQ(Bytes(kFunctions), "q - %*(%/4)\ns - 1e+308+(%-1e+308)\n");

  StartAndShow();
  EXPECT_EQ(Messages(), ::Messages{});
  EXPECT_EQ(value("q(x)", 1.5e154), 5.6250000000000011e+307);
  EXPECT_EQ(value("s(x)", 1e308), 1e308);
}

// Letters that are the shorthand's characters are stored so that they read
// back: a definition "([)" from the file survives the save and the next start.
TEST_F(UserListsTest, ShorthandCharactersAsLettersSurviveTheSave) {
  Write(kFunctions, "f - ([)\ng - x+[*;\n");
  Write(kConstants, "");
  StartAndShow();
  Exit();
  EXPECT_EQ(Bytes(kFunctions), "f - ([)\ng - x+[*;\n");
  StartAndShow();
  EXPECT_EQ(Messages(), ::Messages{});
  EXPECT_EQ(UserFunctionNames(), (std::vector<std::string>{"f", "g"}));
}

// Stored numbers read back rounded to nearest in every rounding mode, and the
// mode stays for computing: 0.1 loads, saves and loads again bit for bit.
TEST_F(UserListsTest, StoredNumbersReadBackInEveryRoundingMode) {
  constexpr std::uint64_t kTenth = 0x3FB999999999999A;
  const int hardware[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
  for (std::uint8_t mode = 0; mode < 4; ++mode) {
    Write(kConstants, "k 0.1 0\n");
    Write(kFunctions, "f - 0.1*%\n");
    for (int run = 0; run < 2; ++run) {
      Start();
      vx::SetRoundingControl(mode);
      Form1->show();
      EXPECT_EQ(Messages(), ::Messages{});
      EXPECT_EQ(std::bit_cast<std::uint64_t>((*ConstantValues)[2].RealPart()), kTenth) << +mode;
      EXPECT_EQ(std::bit_cast<std::uint64_t>((*DefinitionFormulas)[35].root->left->number), kTenth)
          << +mode;
      EXPECT_EQ(vx::GetRoundingControl(), mode);
      EXPECT_EQ(std::fegetround(), hardware[mode]);
      Exit();
      EXPECT_EQ(Bytes(kConstants), "k 0.1 0\n") << +mode;
      EXPECT_EQ(Bytes(kFunctions), "f - 0.1*%\n") << +mode;
    }
  }
}

// ---------------------------------------------------------------- menu commands

TEST_F(UserListsTest, LoadAndRestoreFromTheMenu) {
  StartAndShow(false, false);
  Form4->show();
  Form1->N11Click(Form1);
  EXPECT_EQ(Messages(), (::Messages{{"Не удаётся открыть файл пользовательских функций.",
                                     "Ошибка при загрузке списка"}}));
  EXPECT_FALSE(Form1->UserFunctionsLoaded);
  Form1->N11Click(Form1);  // the file now exists, empty
  EXPECT_EQ(Messages(), ::Messages{});
  EXPECT_TRUE(Form1->UserFunctionsLoaded);
  EXPECT_EQ(FunctionNames->size(), 35u);

  Write(kFunctions, "sq 2*% %^2 bad - %+ late - %\n");
  Form1->N11Click(Form1);
  EXPECT_EQ(Messages(),
            (::Messages{{NotToTheEnd(kFunctions,
                                     "Отсутствует правый операнд у оператора или аргумент функции"),
                         "Ошибка при загрузке списка"}}));
  EXPECT_FALSE(Form1->UserFunctionsLoaded);
  EXPECT_EQ(Form4->ListBox3->Count(), 36);  // what was merged is listed
  EXPECT_EQ(Form4->ListBox3->Item(35), "sq");
  EXPECT_EQ(Form19->ListBox1->Count(), 36);

  Write(kConstants, "a 1 2\n");
  Form1->N14Click(Form1);
  Form1->N14Click(Form1);  // twice adds nothing
  EXPECT_EQ(Messages(), ::Messages{});
  EXPECT_EQ(Form4->ListBox1->Items(), (std::vector<std::string>{"p", "e", "a"}));
  EXPECT_EQ(Form4->ListBox6->Item(2), "Комплексная");
  EXPECT_TRUE(Form1->UserConstantsLoaded);

  Form1->N17Click(Form1);
  Form1->N18Click(Form1);
  EXPECT_EQ(Form4->ListBox3->Count(), 35);
  EXPECT_EQ(Form4->ListBox1->Count(), 2);
  EXPECT_FALSE(Form1->UserConstantsLoaded);
  EXPECT_EQ(Messages(), ::Messages{});
}

TEST_F(UserListsTest, MenuOpensTheEditorsOnTheirPages) {
  StartAndShow();
  struct Case {
    void (TForm1::*command)(QObject*);
    forms::Form* window;
    forms::PageControl* pages;
    int page;
  };
  const Case cases[] = {
      {&TForm1::N12Click, Form3, Form3->PageControl1, TForm3::FunctionsPage},
      {&TForm1::N15Click, Form3, Form3->PageControl1, TForm3::ConstantsPage},
      {&TForm1::N13Click, Form4, Form4->PageControl1, TForm4::FunctionsPage},
      {&TForm1::N16Click, Form4, Form4->PageControl1, TForm4::ConstantsPage},
  };
  for (const Case& c : cases) {
    c.window->hide();
    (Form1->*c.command)(Form1);
    EXPECT_TRUE(c.window->isVisible());
    EXPECT_EQ(c.pages->ActivePageIndex(), c.page);
  }
  // The menu items run the same commands.
  Form3->hide();
  Form1->N15->trigger();
  EXPECT_TRUE(Form3->isVisible());
  EXPECT_EQ(Form1->N12->text().toStdString(), "&Добавить функцию");
}

// ---------------------------------------------------------------- the window set

TEST_F(UserListsTest, WindowSetCreatesTheWindowsInOrderAndFreesTheListsLast) {
  {
    WindowSet set;
    ASSERT_NE(Form1, nullptr);
    EXPECT_EQ(&set.MainWindow(), Form1);
    EXPECT_EQ(Form1->windowTitle(), QString("Vexora"));
    EXPECT_EQ(Form1->BaseFolder, base->Path());
    EXPECT_FALSE(Form1->UserFunctionsLoaded);
    EXPECT_EQ(FunctionNames->size(), 35u);
    EXPECT_EQ(ConstantNames->size(), 2u);
    for (QWidget* w : std::initializer_list<QWidget*>{Form2, Form3, Form4, Form5, Form6})
      EXPECT_NE(w, nullptr);
    EXPECT_EQ(Form3->Caption(), "Добавление объекта");
    EXPECT_EQ(Form4->Caption(), "Редактирование эагруженных объектов");
    EXPECT_EQ(Form5->Caption(), "Изменение функции");
    EXPECT_EQ(Form6->Caption(), "Изменение константы");
    EXPECT_FALSE(Form2->OnSaveUserLists);  // installed by the first show
    Form1->show();
    EXPECT_TRUE(Form2->OnSaveUserLists);
    userdefs::AddUserFunction("f", "", "x", {});
  }
  for (QWidget* w : std::initializer_list<QWidget*>{Form1, Form2, Form3, Form4, Form5, Form6})
    EXPECT_EQ(w, nullptr);
  EXPECT_EQ(FunctionNames, nullptr);
  // The save ran while the lists still existed.
  EXPECT_EQ(Bytes(kFunctions), "f - %\n");
}

}  // namespace
