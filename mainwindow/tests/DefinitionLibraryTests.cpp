// The library of element-definition formulas as the program runs it: the
// window set started in a base folder, the library opened from the main
// menu and from the matrix editor, formulas added, edited, deleted and
// chosen as a user does it, and the file as it stands after the exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QKeyEvent>

#include "engine/Evaluate.h"
#include "engine/Globals.h"
#include "engine/Parser.h"
#include "engine/Text.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Startup.h"
#include "mainwindow/tests/MatricesPageFixture.h"
#include "matrixtools/AddEditDef.h"
#include "matrixtools/ChMatr.h"
#include "matrixtools/DefinitionFile.h"
#include "matrixtools/FunList.h"
#include "numbertools/UnitsConv.h"
#include "platform/TextFile.h"
#include "settings/BaseFolderTest.h"
#include "settings/ExitFiles.h"
#include "settings/UserDefinitions.h"

namespace {

using Messages = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kReadCaption = "Ошибка при чтении файла функций определения";
constexpr const char* kWriteCaption = "Ошибка при записи в файл функций определения";
constexpr const char* kCheckCaption = "Ошибка при проверке строки";
constexpr const char* kDuplicate = "Такая функция уже есть в списке";

void PressEnter(QWidget* widget) {
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(widget, &enter);
}

// What a user sees of the library and its dialog.
Lines List() { return Form11->ListBox3->Items(); }
bool ChooseShown() { return Form11->Button4->isVisibleTo(Form11); }
// The dialog's "OK" as a user presses it: Enter in its field.
void Accept(const std::string& text) {
  Form10->Edit1->SetText(text);
  PressEnter(Form10->Edit1);
}
void Choose(int line) { Form11->ListBox3->SetItemIndex(line); }

class DefinitionLibraryTest : public DeliveredFolderTest {
 protected:
  void TearDown() override {
    windows.reset();
    DeliveredFolderTest::TearDown();
  }

  void Start() {
    windows = std::make_unique<WindowSet>();
    Form1->show();
  }
  void Exit() { windows.reset(); }

  // The file as the program stores it, given in UTF-8.
  void Store(const std::string& utf8) { Write("System/MatrDef.pro", vx::Utf8ToCp1251(utf8)); }
  std::string Path() const { return File("System/MatrDef.pro"); }
  // The files beside the library's file, as paths.
  std::vector<std::string> Beside() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(File("System")))
      if (entry.path().filename().string().rfind("MatrDef-", 0) == 0)
        found.push_back(entry.path().string());
    return found;
  }

  ::Messages Messages() {
    ::Messages shown;
    for (const Shown& d : dialogs->shown) shown.emplace_back(d.text, d.caption);
    dialogs->Clear();
    return shown;
  }

  std::unique_ptr<WindowSet> windows;
};

TEST_F(DefinitionLibraryTest, TheFileIsReadSortedAndWrittenAtExitInTheListsOrder) {
  // Every kind of line end; an empty line is an entry; case counts for
  // nothing in the order.
  Write("System/MatrDef.pro", vx::Utf8ToCp1251("Яма\r\nsin(i)\rB\n\r\nа*i\r\nA+j\n"));
  Start();
  EXPECT_EQ(Messages(), ::Messages{});
  EXPECT_EQ(List(), (Lines{"", "A+j", "B", "sin(i)", "а*i", "Яма"}));
  EXPECT_EQ(Form11->ListBox3->ItemIndex(), -1);
  Exit();
  EXPECT_EQ(Messages(), ::Messages{});
  EXPECT_EQ(Bytes("System/MatrDef.pro"), vx::Utf8ToCp1251("\r\nA+j\r\nB\r\nsin(i)\r\nа*i\r\nЯма\r\n"));
  EXPECT_TRUE(Beside().empty());
}

TEST_F(DefinitionLibraryTest, FormulasAreAddedEditedAndDeletedAsAUserDoesIt) {
  Store("i+j\r\nsin(i)\r\n");
  Start();
  // From the main menu: the library without "Выбрать".
  Form1->N129->trigger();
  ASSERT_TRUE(Form11->isVisible());
  EXPECT_EQ(Form11->Caption(), "Список функций определения");
  EXPECT_FALSE(ChooseShown());

  // Add: the empty dialog; a text that differs from a line only in case is
  // a new formula and goes to its sorted place.
  Form11->Button1->click();
  ASSERT_TRUE(Form10->isVisible());
  EXPECT_EQ(Form10->Caption(), "Добавить");
  EXPECT_EQ(Form10->EditMode, 0);
  EXPECT_EQ(Form10->Edit1->Text(), "");
  Accept("I+J");
  EXPECT_FALSE(Form10->isVisible());
  EXPECT_EQ(List(), (Lines{"i+j", "I+J", "sin(i)"}));
  // The same text again is refused; the dialog stays open with it.
  Form11->Button1->click();
  Accept("sin(i)");
  EXPECT_EQ(Messages(), (::Messages{{kDuplicate, kCheckCaption}}));
  EXPECT_TRUE(Form10->isVisible());
  EXPECT_EQ(Form10->Edit1->Text(), "sin(i)");
  // "Отмена" hides it and adds nothing.
  Form10->Button2->click();
  EXPECT_FALSE(Form10->isVisible());
  // An empty text is added once; a second one is a duplicate.
  Form11->Button1->click();
  Accept("");
  EXPECT_EQ(List(), (Lines{"", "i+j", "I+J", "sin(i)"}));
  Form11->Button1->click();
  Accept("");
  EXPECT_EQ(Messages(), (::Messages{{kDuplicate, kCheckCaption}}));
  Form10->Button2->click();

  // Edit: nothing without a chosen line, nothing on an empty line.
  Form11->ListBox3->SetItemIndex(-1);
  Form11->Button3->click();
  EXPECT_FALSE(Form10->isVisible());
  Choose(0);
  Form11->Button3->click();
  EXPECT_FALSE(Form10->isVisible());
  // A double click on a line opens it; accepting it unchanged is refused.
  Choose(3);
  emit Form11->ListBox3->DoubleClick();
  ASSERT_TRUE(Form10->isVisible());
  EXPECT_EQ(Form10->Caption(), "Редактировать");
  EXPECT_EQ(Form10->EditMode, 1);
  EXPECT_EQ(Form10->Edit1->Text(), "sin(i)");
  Accept("sin(i)");
  EXPECT_EQ(Messages(), (::Messages{{kDuplicate, kCheckCaption}}));
  // The replacement takes the old line's place: the list may be out of
  // order until the next start.
  Accept("abs(i-j)");
  EXPECT_FALSE(Form10->isVisible());
  EXPECT_EQ(List(), (Lines{"", "i+j", "I+J", "abs(i-j)"}));

  // Delete: the chosen line at once; no line is chosen afterwards, so a
  // second click deletes nothing.
  Choose(1);
  Form11->Button2->click();
  EXPECT_EQ(List(), (Lines{"", "I+J", "abs(i-j)"}));
  EXPECT_EQ(Form11->ListBox3->ItemIndex(), -1);
  Form11->Button2->click();
  EXPECT_EQ(List(), (Lines{"", "I+J", "abs(i-j)"}));

  // "Закрыть" hides the dialog, then the library; "Выбрать" is back for
  // the next opening.
  Form11->Button1->click();
  Form11->Button5->click();
  EXPECT_FALSE(Form10->isVisible());
  EXPECT_FALSE(Form11->isVisible());
  EXPECT_TRUE(ChooseShown());
  EXPECT_EQ(Messages(), ::Messages{});

  // The exit writes the list as it stands.
  Exit();
  EXPECT_EQ(Bytes("System/MatrDef.pro"), "\r\nI+J\r\nabs(i-j)\r\n");
}

// The dialog is not modal: the library may change while an edit is open.
// "OK" replaces the line the edit was opened on, wherever it went, and
// adds the text when that line is gone.
TEST_F(DefinitionLibraryTest, AnEditReplacesTheLineItWasOpenedOn) {
  Store("a\r\nb\r\nc\r\nd\r\n");
  Start();
  Form1->N129->trigger();
  Choose(2);
  Form11->Button3->click();  // "c"
  // Another line chosen, a line before "c" deleted.
  Choose(0);
  Form11->Button2->click();
  Choose(2);  // "d"
  Accept("c2");
  EXPECT_EQ(List(), (Lines{"b", "c2", "d"}));

  // With no line chosen at "OK".
  Choose(0);
  Form11->Button3->click();  // "b"
  Form11->ListBox3->SetItemIndex(-1);
  Accept("b2");
  EXPECT_EQ(List(), (Lines{"b2", "c2", "d"}));

  // The edited line deleted meanwhile: the text is added.
  Choose(2);
  Form11->Button3->click();  // "d"
  Form11->Button2->click();
  Accept("a0");
  EXPECT_EQ(List(), (Lines{"a0", "b2", "c2"}));
  EXPECT_EQ(Messages(), ::Messages{});
}

TEST_F(DefinitionLibraryTest, ATextTheFileCannotHoldIsRefused) {
  Store("");
  Start();
  Form1->N129->trigger();
  Form11->Button1->click();
  Accept("√(i*j)");
  EXPECT_EQ(Messages(),
            (::Messages{{userdefs::UnstorableText("Функция", "√(i*j)"), kCheckCaption}}));
  EXPECT_TRUE(Form10->isVisible());
  EXPECT_EQ(List(), Lines{});
  // A line break would make two formulas of one in the file.
  Accept("i\nj");
  Accept("i\r");
  EXPECT_EQ(Messages(), (::Messages{{"Функция не может содержать перевод строки", kCheckCaption},
                                    {"Функция не может содержать перевод строки", kCheckCaption}}));
  EXPECT_EQ(List(), Lines{});
  // What Windows-1251 holds is taken.
  Accept("i·j − 1");
  EXPECT_EQ(Messages().size(), 1u);
  Accept("i·j+№");
  EXPECT_EQ(List(), Lines{"i·j+№"});
  Exit();
  EXPECT_EQ(Bytes("System/MatrDef.pro"), vx::Utf8ToCp1251("i·j+№\r\n"));
}

// The byte 0x98 has no character in CP1251: read as U+FFFD, it would be
// written back as '?'. A session that changed nothing leaves such a file as
// it was; a changed list is written as ever.
TEST_F(DefinitionLibraryTest, AnUnchangedListWithAByteWithoutACharacterLeavesTheFileAsItWas) {
  const std::string bytes = "b\r\n\x98 0\r\na\r\n";
  Write("System/MatrDef.pro", bytes);
  Start();
  EXPECT_EQ(Messages(), ::Messages{});
  EXPECT_EQ(List(), (Lines{"\uFFFD 0", "a", "b"}));
  Exit();
  EXPECT_EQ(Messages(), ::Messages{});
  EXPECT_EQ(Bytes("System/MatrDef.pro"), bytes);

  Start();
  Form11->Button1->click();
  Accept("i*j");
  Exit();
  EXPECT_EQ(Messages(), ::Messages{});
  EXPECT_EQ(Bytes("System/MatrDef.pro"), "? 0\r\na\r\nb\r\ni*j\r\n");
}

TEST_F(DefinitionLibraryTest, AMissingFileIsSaidAndWrittenAtExit) {
  std::filesystem::remove(Path());
  Start();
  EXPECT_EQ(Messages(), (::Messages{{deflib::MissingText(Path()), kReadCaption}}));
  EXPECT_EQ(List(), Lines{});
  Form11->Button1->click();
  Accept("i*j");
  Exit();
  EXPECT_EQ(Messages(), ::Messages{});
  EXPECT_EQ(Bytes("System/MatrDef.pro"), "i*j\r\n");
}

// A file that cannot be written at exit loses what the session changed:
// that is said. An unchanged list loses nothing and is not.
TEST_F(DefinitionLibraryTest, AFileThatCannotBeWrittenIsSaidWhenTheSessionChangedTheList) {
  for (bool change : {false, true}) {
    SCOPED_TRACE(change ? "changed" : "unchanged");
    Store("i\r\n");
    Start();
    if (change) {
      Form11->Button1->click();
      Accept("j");
    }
    // The file cannot be replaced: a folder stands in its place.
    std::filesystem::remove(Path());
    std::filesystem::create_directory(Path());
    Exit();
    ::Messages ours;
    for (const auto& message : Messages())
      if (message.second == kWriteCaption) ours.push_back(message);
    const ::Messages expected =
        change ? ::Messages{{"Невозможно открыть файл", kWriteCaption}} : ::Messages{};
    EXPECT_EQ(ours, expected);
    std::filesystem::remove(Path());
  }
}

// A file not read whole is said at the start and never written over; the
// exit puts a list the session changed into a new file beside it, named
// in one box.
TEST_F(DefinitionLibraryTest, AFileNotReadWholeIsNeverWrittenOverAndTheSessionGoesBeside) {
  const std::string path = File("System/MatrDef.pro");
  struct Case {
    const char* what;
    std::string bytes;  // empty: a folder of that name
    std::string reason;
  };
  const Case cases[] = {
      {"a NUL byte", std::string("i+j\r\nsi\0n(i)\r\n", 14),
       vx::DamagedFileText(deflib::FileLabel, path, vx::TextDamage::NulByte)},
      {"the UTF-8 mark", "\xEF\xBB\xBFi+j\r\n",
       vx::DamagedFileText(deflib::FileLabel, path, vx::TextDamage::Utf8Mark)},
      {"the UTF-16 mark", std::string("\xFF\xFEi\0\r\0\n\0", 8),
       vx::DamagedFileText(deflib::FileLabel, path, vx::TextDamage::Utf16Mark)},
      {"over 16 MB", std::string(deflib::MaxFileBytes, 'i') + "\r\n", deflib::TooLargeText(path)},
      {"a folder", "", deflib::UnreadableText(path)},
  };
  for (const Case& c : cases) {
    for (bool change : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (change ? ", changed" : ", unchanged"));
      if (c.bytes.empty()) {
        std::filesystem::remove(path);
        std::filesystem::create_directory(path);
      } else {
        Write("System/MatrDef.pro", c.bytes);
      }
      Start();
      EXPECT_EQ(Messages(), (::Messages{{c.reason, kReadCaption}}));
      EXPECT_EQ(List(), Lines{});
      if (change) {
        Form11->Button1->click();
        Accept("i*j");
      }
      Exit();
      if (c.bytes.empty())
        EXPECT_TRUE(std::filesystem::is_directory(path));
      else
        EXPECT_EQ(Bytes("System/MatrDef.pro"), c.bytes);
      const std::vector<std::string> beside = Beside();
      if (!change) {
        EXPECT_EQ(Messages(), ::Messages{});
        EXPECT_TRUE(beside.empty());
      } else {
        ASSERT_EQ(beside.size(), 1u);
        EXPECT_EQ(forms::testing::ReadBytes(beside[0]), "i*j\r\n");
        EXPECT_EQ(Messages(),
                  (::Messages{{KeptBesideText(c.reason, path, "функции определения", beside[0]),
                               kWriteCaption}}));
        std::filesystem::remove(beside[0]);
      }
      std::filesystem::remove_all(path);
    }
  }
}

// The exit writes the files in the window set's order: the converter's,
// the library's, then the user lists. Seen when none can be written.
TEST_F(DefinitionLibraryTest, TheLibraryIsWrittenAtExitBetweenTheConverterAndTheUserLists) {
  Start();
  Form21->AddSection("Длина");
  Form11->Button1->click();
  Accept("i*j");
  userdefs::AddUserFunction("sq", "", "x*x", {});
  std::filesystem::remove_all(File("System"));
  Exit();
  const ::Messages shown = Messages();
  const auto at = [&](const std::string& caption, const std::string& text = {}) {
    for (std::size_t k = 0; k < shown.size(); ++k)
      if (shown[k].second == caption && (text.empty() || shown[k].first == text))
        return static_cast<int>(k);
    ADD_FAILURE() << "no box under " << caption;
    return -1;
  };
  const int converter = at("Ошибка при записи списка конвертаций");
  const int library = at(kWriteCaption);
  const int functions = at(WriteFileCaption, NotSavedText(File("System/UserFun.pro")));
  EXPECT_EQ(shown[static_cast<std::size_t>(library)].first, "Невозможно открыть файл");
  EXPECT_LT(converter, library);
  EXPECT_LT(library, functions);
}

// The matrix editor's openers: "Выбрать из списка" shows the library with
// "Выбрать", which copies the chosen formula into the editor's field;
// "Добавить в список" opens the add dialog on the field's text.
class DefinitionLibraryFromTheEditorTest : public MatrixEditorFixture {};

TEST_F(DefinitionLibraryFromTheEditorTest, AFormulaIsChosenAndAddedFromTheMatrixEditor) {
  // The delivered library.
  EXPECT_EQ(Form11->ListBox3->Count(), static_cast<int>(deflib::SplitLines(vx::Cp1251ToUtf8(
                                                             DeliveredBytes("System/MatrDef.pro")))
                                                             .size()));
  OpenOnB();
  Form9->Button9->click();
  ASSERT_TRUE(Form11->isVisible());
  EXPECT_TRUE(ChooseShown());
  // "Выбрать" without a chosen line does nothing.
  Form11->ListBox3->SetItemIndex(-1);
  Form11->Button4->click();
  EXPECT_TRUE(Form11->isVisible());
  // Enter clicks "Выбрать", the default button.
  const int line = Form11->ListBox3->Count() - 1;
  Form11->ListBox3->SetItemIndex(line);
  PressEnter(Form11->ListBox3);
  EXPECT_FALSE(Form11->isVisible());
  EXPECT_EQ(Form9->Edit4->Text(), Form11->ListBox3->Item(line));

  // The field's text into the library.
  Form9->Edit4->SetText("i*i+j");
  Form9->Button8->click();
  ASSERT_TRUE(Form10->isVisible());
  EXPECT_EQ(Form10->Caption(), "Добавить");
  EXPECT_EQ(Form10->EditMode, 0);
  EXPECT_EQ(Form10->Edit1->Text(), "i*i+j");
  PressEnter(Form10->Edit1);
  EXPECT_FALSE(Form10->isVisible());
  const Lines list = List();
  EXPECT_NE(std::find(list.begin(), list.end(), "i*i+j"), list.end());
  EXPECT_EQ(list, deflib::Sorted(list));

  // Opened from the main menu while the editor is shown: no "Выбрать".
  Form1->N129->trigger();
  EXPECT_FALSE(ChooseShown());
  Form11->Button5->click();
  Form9->Button9->click();
  EXPECT_TRUE(ChooseShown());
  // The editor's hiding hides the library and its dialog.
  Form9->Button8->click();
  Form9->Button5->click();
  EXPECT_FALSE(Form9->isVisible());
  EXPECT_FALSE(Form11->isVisible());
  EXPECT_FALSE(Form10->isVisible());
  EXPECT_TRUE(Boxes().empty());
}

// Every delivered formula, chosen in the library, fills a real 5 × 5
// matrix under either numbering: each cell the formula's value at the
// cell's row and column numbers.
TEST_F(DefinitionLibraryFromTheEditorTest, EveryDeliveredFormulaFillsARealMatrixUnderEitherNumbering) {
  const Lines delivered =
      deflib::SplitLines(vx::Cp1251ToUtf8(DeliveredBytes("System/MatrDef.pro")));
  ASSERT_EQ(List(), delivered);
  for (int from : {0, 1}) {
    NumberFromZero = from == 0 ? 1 : 0;
    OpenOnB();
    Apply("5", "5");
    for (int line = 0; line < static_cast<int>(delivered.size()); ++line) {
      Form9->Button9->click();
      Form11->ListBox3->SetItemIndex(line);
      Form11->Button4->click();
      const std::string text = Form9->Edit4->Text();
      ASSERT_EQ(text, delivered[static_cast<std::size_t>(line)]);
      SCOPED_TRACE(text + ", numbered from " + std::to_string(from));
      Form9->Button7->click();
      EXPECT_TRUE(Boxes().empty());
      Formula formula;
      std::string parsed = text;
      ParseFormula(formula, parsed);
      Grid expected(5);
      for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
          expected[static_cast<std::size_t>(r)].push_back(
              DoubleToText(EvaluateCell(formula.root, r + from, c + from)));
      EXPECT_EQ(Cells(), expected);
    }
    Form9->Button5->click();
  }
}

}  // namespace
