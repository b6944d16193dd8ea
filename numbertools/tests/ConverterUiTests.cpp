// The converter window and its editor, created as the window set creates
// them (the editor first) in a temporary base folder, driven as a user
// drives them, and destroyed in the reverse order with the file written.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "engine/OutputFormat.h"
#include "forms/Colors.h"
#include "numbertools/ConverterFile.h"
#include "numbertools/RedConv.h"
#include "numbertools/UnitsConv.h"
#include "platform/TextFile.h"
#include "settings/BaseFolderTest.h"
#include "settings/Properties.h"

namespace {

using Lines = std::vector<std::string>;
using Messages = std::vector<std::pair<std::string, std::string>>;

// Messages() returns pairs of text and caption, so the tests tell a message of the reading from
// one of the exit by these two captions as well as by the text.
constexpr const char* kLoadCaption = "Ошибка при загрузке списка конвертаций";
constexpr const char* kWriteCaption = "Ошибка при записи списка конвертаций";
// One section of three units in the layout the exit writes: the count of sections, then the name,
// the count of units and a name and coefficient for each unit, with a blank after the last. A
// factor is the coefficient of "Из" divided by that of "В", so км to м gives 1000 / 1 = 1000.
const std::string kLength = "1\nДлина 3 м 1 км 1000 см 0.01 ";

// The three pointers own the forms, while Form2, Form22 and Form21 just point at them and must be
// set and cleared along with them. A test may call Start again after Exit to play a second run of
// the program on the file the first one left.
class ConverterTest : public BaseFolderTest {
 protected:
  void SetUp() override {
    BaseFolderTest::SetUp();
    settings = std::make_unique<TForm2>();
    Form2 = settings.get();
    // The output format is a global that outlives a test, so it is set back here; otherwise the
    // exponent notation chosen in one test would change the texts expected in the next.
    OutputFormat = OutputFormatSettings{};
  }

  // The windows go first, because the converter writes its file as it is destroyed and needs the
  // base folder for that. A test that has already called Exit loses nothing: resetting an empty
  // pointer does nothing.
  void TearDown() override {
    Exit();
    settings.reset();
    Form2 = nullptr;
    BaseFolderTest::TearDown();
  }

  // The file as the program stores it (the text given in UTF-8).
  void Store(const std::string& utf8) const {
    // A failed ASSERT leaves this helper alone, not the test that called it, so the test goes on
    // and fails again on what it expects of the file.
    ASSERT_TRUE(vx::WriteTextFile(File("System/Converter.pro"), utf8));
  }
  // The file's text in UTF-8.
  std::optional<std::string> Stored() const {
    // An empty optional is unequal to every string, so a file that cannot be read fails the
    // comparison instead of passing as empty text.
    return vx::ReadTextFile(File("System/Converter.pro"));
  }

  // The window set's order: the editor, then the converter.
  void Start() {
    // The section names live in the editor's ListBox1, so the editor and Form22 must be in place
    // before the converter's constructor reads the file. Form21 is set after that constructor has
    // returned, so nothing run within it can count on Form21.
    editor = std::make_unique<TForm22>();
    Form22 = editor.get();
    window = std::make_unique<TForm21>();
    Form21 = window.get();
  }
  // The converter goes while the editor that holds the shared list still exists. Each global is
  // cleared just after its form, so during the form's destructor it still points at the form.
  void Exit() {
    window.reset();
    Form21 = nullptr;
    editor.reset();
    Form22 = nullptr;
  }

  ::Messages Messages() {
    ::Messages shown;
    // Taking the messages also clears them, so an expectation covers what was shown since the last
    // call, and a message nobody asked about turns up in the next comparison.
    for (const Shown& d : dialogs->shown) shown.emplace_back(d.text, d.caption);
    dialogs->Clear();
    return shown;
  }

  // Chooses a section and the pair of units as a user does.
  void Choose(int section, int from, int to) {
    // The section must come first: changing it refills both unit lists and drops their choices, so
    // units set before it would be lost. The indexes count from 0 in the order of the file.
    window->ComboBox1->SetItemIndex(section);
    window->ComboBox2->SetItemIndex(from);
    window->ComboBox3->SetItemIndex(to);
  }
  std::string Convert(const std::string& value) {
    window->Edit1->SetText(value);
    window->Button1Click(window->Button1);
    // The field is read whether or not the click changed it; after a click that does nothing this
    // is the result of the conversion before.
    return window->Edit2->Text();
  }
  // The editor's fields and a command.
  void Type(const std::string& name, const std::string& value = "") {
    // Both fields are set on every call, so a command that takes just a name does not find a value
    // left by an earlier one.
    editor->Edit1->SetText(name);
    editor->Edit2->SetText(value);
  }

  // Members are destroyed from the last to the first, which gives the same order as Exit and
  // TearDown: converter, editor, settings.
  std::unique_ptr<TForm2> settings;
  std::unique_ptr<TForm22> editor;
  std::unique_ptr<TForm21> window;
};

// ---------------------------------------------------------------- reading and writing

TEST_F(ConverterTest, ReadsTheFileIntoBothListsWithNothingChosen) {
  // The first number counts the sections and the number after a name counts its units, so "Длина
  // 2" is followed by two pairs, м 1 and км 1000.
  Store("2\nДлина 2 м 1 км 1000 \nМасса 1 кг 1 ");
  Start();
  EXPECT_EQ(Messages(), ::Messages{});
  EXPECT_EQ(window->SectionCount, 2);
  EXPECT_EQ(window->UnitCounts, (std::vector<std::int32_t>{2, 1}));
  EXPECT_EQ(window->ComboBox1->Items(), (Lines{"Длина", "Масса"}));
  EXPECT_EQ(editor->ListBox1->Items(), (Lines{"Длина", "Масса"}));
  EXPECT_EQ(window->ComboBox1->ItemIndex(), -1);
  EXPECT_EQ(editor->ListBox1->ItemIndex(), -1);
  EXPECT_EQ(window->ComboBox2->Count(), 0);
  EXPECT_EQ(window->ComboBox3->Count(), 0);
  EXPECT_EQ(window->Factor, 0);
}

// The exit writes the exact layout in Windows-1251, every coefficient in
// full: 1609.344 and 0.45359237 are not rounded to six digits.
TEST_F(ConverterTest, ExitWritesTheLayoutWithFullCoefficients) {
  Store("1\nДлина 2 м 1 миля 1609.344 ");
  Start();
  // Choosing a section does not affect where a new one goes: "Масса" is put at the end and so has
  // index 1, which is chosen next to receive the unit.
  editor->ListBox1->SetItemIndex(0);
  Type("Масса");
  editor->Button1Click(editor->Button1);
  editor->ListBox1->SetItemIndex(1);
  // The field takes a decimal comma while the file has a point. The new section already holds
  // "Без_имени 1", so фунт becomes its second unit and the count in the file is 2.
  Type("фунт", "0,45359237");
  editor->Button4Click(editor->Button4);
  Exit();
  EXPECT_EQ(Messages(), ::Messages{});
  // The bytes are compared, not the decoded text, so the encoding, the blank after each
  // coefficient and the lack of a line break after the last section are all checked. Six digits
  // would have left 1609.34 and 0.453592 here.
  EXPECT_EQ(
      Bytes("System/Converter.pro"),
      vx::Utf8ToCp1251("2\nДлина 2 м 1 миля 1609.344 \nМасса 2 Без_имени 1 фунт 0.45359237 "));
  // And reads back to the same values.
  Start();
  // The comparison is exact, so the written digits must bring back the same long double. The L
  // suffix matters: where long double is wider than double, a plain 1609.344 is another number.
  EXPECT_EQ(window->Coefficients,
            (std::vector<std::vector<long double>>{{1, 1609.344L}, {1, 0.45359237L}}));
}

// A missing file is reported, yet it counts as read, and so the exit may write to it, unlike a
// damaged one.
TEST_F(ConverterTest, AMissingFileIsCreatedEmptyAndHoldsTheCountAfterExit) {
  std::filesystem::remove(File("System/Converter.pro"));
  Start();
  EXPECT_EQ(Messages(), (::Messages{{converter::NoFileText, kLoadCaption}}));
  // Creation leaves the file with no bytes at all; the count of sections is first written at the
  // exit.
  EXPECT_EQ(Bytes("System/Converter.pro"), "");
  EXPECT_EQ(window->SectionCount, 0);
  Exit();
  EXPECT_EQ(Bytes("System/Converter.pro"), "0\n");
  EXPECT_EQ(Messages(), ::Messages{});
}

TEST_F(ConverterTest, AFileOfWhiteSpaceHasNoSectionsAndIsWrittenAtExit) {
  // White space alone is read as empty tables without a message, and it is replaced by the count
  // although the user changed nothing.
  Write("System/Converter.pro", " \r\n");
  Start();
  EXPECT_EQ(Messages(), ::Messages{});
  EXPECT_EQ(window->SectionCount, 0);
  Exit();
  EXPECT_EQ(Bytes("System/Converter.pro"), "0\n");
  // The first section of empty tables is chosen nowhere until the user
  // chooses it.
  Start();
  Type("Длина");
  editor->Button1Click(editor->Button1);
  EXPECT_EQ(window->ComboBox1->Items(), Lines{"Длина"});
  EXPECT_EQ(window->ComboBox1->ItemIndex(), -1);
  EXPECT_EQ(editor->ListBox1->ItemIndex(), -1);
}

// A damaged file keeps the sections read completely; the exit never
// writes over it. An unchanged run writes nothing; a changed one puts its
// tables in a new file beside it and says so.
TEST_F(ConverterTest, ADamagedFileIsNeverWrittenOverAndTheSessionGoesBeside) {
  // The count promises three sections, but the second has one of its two units and the third is
  // absent. Reading keeps "Длина", which was complete, and drops the half-read "Масса".
  const std::string damaged = vx::Utf8ToCp1251("3\nДлина 1 м 1 \nМасса 2 кг 1 ");
  // The unchanged run must come first: it expects no file beside the damaged one, and the edited
  // run leaves one in the same folder.
  for (bool edit : {false, true}) {
    SCOPED_TRACE(edit ? "edited" : "unchanged");
    Write("System/Converter.pro", damaged);
    Start();
    EXPECT_EQ(Messages(), (::Messages{{converter::DamagedText, kLoadCaption}}));
    EXPECT_EQ(window->SectionCount, 1);
    EXPECT_EQ(window->ComboBox1->Items(), Lines{"Длина"});
    EXPECT_EQ(window->UnitNames, (std::vector<Lines>{{"м"}}));
    if (edit) {
      Type("Время");
      editor->Button1Click(editor->Button1);
    }
    Exit();
    EXPECT_EQ(Bytes("System/Converter.pro"), damaged);
    // A search from the end limited to position 0 asks whether the name starts with "Converter-".
    // The file itself, "Converter.pro", has a point at that place and is not counted.
    std::vector<std::string> beside;
    for (const auto& entry : std::filesystem::directory_iterator(File("System")))
      if (entry.path().filename().string().rfind("Converter-", 0) == 0)
        beside.push_back(entry.path().string());
    if (!edit) {
      EXPECT_EQ(Messages(), ::Messages{});
      EXPECT_TRUE(beside.empty());
      continue;
    }
    // This must stop the test when it fails, since the lines below read beside[0].
    ASSERT_EQ(beside.size(), 1u);
    EXPECT_EQ(beside[0].rfind(File("System/Converter-"), 0), 0u) << beside[0];
    EXPECT_EQ(beside[0].substr(beside[0].size() - 4), ".pro");
    // The new file holds the one section that survived the reading and the one added in this run.
    // Its count is 2, made from the tables and not carried over from the 3 of the damaged file.
    EXPECT_EQ(vx::ReadTextFile(beside[0]), "2\nДлина 1 м 1 \nВремя 1 Без_имени 1 ");
    // The message at exit repeats why the file was not read whole and then names both files, so
    // the user learns where the changes went.
    EXPECT_EQ(Messages(),
              (::Messages{{std::string(converter::DamagedText) + "\nФайл «" +
                               File("System/Converter.pro") +
                               "» оставлен без изменений, а таблицы конвертера этого сеанса " +
                               "записаны в файл «" + beside[0] + "».",
                           kWriteCaption}}));
  }
}

TEST_F(ConverterTest, EveryKindOfDamageIsSaidAndLeavesTheFileAsItIs) {
  // `sections` is how many were complete before the damage: 1 when the second section is the
  // broken one, 0 when the count or the whole text is refused. The text with a NUL gives its
  // length, 11, because a string made from a bare literal would end at that byte.
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
    int sections;
  };
  const std::string one = "A 1 a 1 ";
  const std::string path = File("System/Converter.pro");
  // This is a valid file padded with blanks to one byte over the limit, so its size is the sole
  // reason to refuse it.
  std::string large = "1\n" + one;
  large.resize(converter::MaxFileBytes + 1, ' ');
  const Case cases[] = {
      {"a count that is no number", "x\n" + one, converter::DamagedText, 0},
      {"a negative count", "-2\n" + one, converter::DamagedText, 0},
      {"a coefficient that is no number", "2\n" + one + "B 1 b x ", converter::DamagedText, 1},
      {"too many sections", "10001\n" + one, converter::DamagedText, 0},
      {"too many units", "2\n" + one + "B 10001 b 1 ", converter::DamagedText, 1},
      {"a file over 16 MB", large, converter::DamagedText, 0},
      {"a NUL byte", std::string("1\nA 1 a\0 1 ", 11),
       vx::DamagedFileText(converter::FileLabel, path, vx::TextDamage::NulByte), 0},
      {"a byte-order mark", std::string("\xEF\xBB\xBF") + "1\n" + one,
       vx::DamagedFileText(converter::FileLabel, path, vx::TextDamage::Utf8Mark), 0},
  };
  // With 10001 sections announced and one present, none is kept, while a count of 2 keeps that
  // same first section. So a count that is too large is refused before any section is read.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("System/Converter.pro", c.bytes);
    Start();
    // Exactly one message is expected, so anything said by the exit of the previous case would
    // fail here.
    EXPECT_EQ(Messages(), (::Messages{{c.message, kLoadCaption}}));
    EXPECT_EQ(window->SectionCount, c.sections);
    EXPECT_EQ(window->ComboBox1->Count(), c.sections);
    EXPECT_FALSE(window->FileRead);
    Exit();
    EXPECT_EQ(Bytes("System/Converter.pro"), c.bytes);
  }
}

// A write that fails at exit is said when the run's changes are lost by
// it; an unchanged run loses nothing.
TEST_F(ConverterTest, AFailedWriteAtExitIsSaidWhenItLosesTheRunsChanges) {
  for (bool edit : {false, true}) {
    SCOPED_TRACE(edit ? "edited" : "unchanged");
    Store(kLength);
    Start();
    if (edit) {
      Type("Масса");
      editor->Button1Click(editor->Button1);
    }
    std::filesystem::remove(File("System/Converter.pro"));
    // A folder with the file's name makes the write fail, and it does so whatever rights the user
    // running the tests has.
    std::filesystem::create_directory(File("System/Converter.pro"));
    Exit();
    // The unchanged run meets the same failure but stays silent, as the tables it could not write
    // were those it had read.
    EXPECT_EQ(Messages(), edit ? (::Messages{{"Не удаётся открыть файл для записи", kWriteCaption}})
                               : ::Messages{});
    // The folder is removed so that the next pass can store a file under that name again.
    std::filesystem::remove(File("System/Converter.pro"));
  }
}

// ---------------------------------------------------------------- converting

TEST_F(ConverterTest, FactorAndFormulaFollowTheDoubleAndTheResultTheExtendedSettings) {
  Store("2\nДлина 3 м 1 км 1000 см 0.01 \nТемпература 2 К 1 мК 0.001 ");
  Start();
  Choose(0, 1, 0);
  EXPECT_EQ(window->Factor, 1000);
  EXPECT_EQ(window->Label7->Caption(), "1000 * x");
  // 2.5 * 1000 = 2500. The empty value after it leaves the result field alone, so the same text is
  // read again.
  EXPECT_EQ(Convert("2,5"), "2500");
  // An empty value does nothing.
  EXPECT_EQ(Convert(""), "2500");

  OutputFormat.Notation = 1;  // exponent
  // The formula takes the Double settings and the result the Extended ones. With 3 digits and an
  // exponent of 2 the factor reads 1,00E-05; with 5 and 3 the result reads 3,0000E-005.
  OutputFormat.DoublePrecision = 3;
  OutputFormat.DoubleDigits = 2;
  OutputFormat.ExtendedPrecision = 5;
  OutputFormat.ExtendedDigits = 3;
  // The factor is 0.01 / 1000 = 0.00001, and 3 times that is 0.00003.
  Choose(0, 2, 1);  // см in км
  EXPECT_EQ(window->Label7->Caption(), "1,00E-05 * x");
  EXPECT_EQ(Convert("3"), "3,0000E-005");
  // Text that is no number is converted as 0, unlike an empty field, which leaves the old result
  // standing.
  EXPECT_EQ(Convert("abc"), "0,0000E+000");

  // Temperature shows no factor but converts by it all the same.
  Choose(1, 0, 1);
  EXPECT_EQ(window->Label7->Caption(), "Особая");
  // The expected value is the same long double division, since 0.001 has no exact binary form and
  // the quotient need not equal 1000 to the last bit.
  EXPECT_EQ(window->Factor, 1 / 0.001L);

  // A change of section forgets the factor until both units are chosen.
  window->ComboBox1->SetItemIndex(0);
  EXPECT_EQ(window->Factor, 0);
  EXPECT_EQ(window->Label7->Caption(), "");
  EXPECT_EQ(window->ComboBox2->ItemIndex(), -1);
  // With no pair chosen the button still works and multiplies by the factor 0, so 7 gives zero.
  // Choosing one of the two units, as below, does not change that.
  EXPECT_EQ(Convert("7"), "0,0000E+000");
  window->ComboBox2->SetItemIndex(1);
  EXPECT_EQ(Convert("7"), "0,0000E+000");
}

// Sections and units of one name are told apart by their place.
TEST_F(ConverterTest, ChoicesOfOneNameAreStillTwoChoices) {
  // Both units of the first section are called m. Looking them up by name would find the same one
  // twice and give 1, where the places 1 and 0 give 1000 / 1 = 1000.
  Store("2\nL 2 m 1 m 1000 \nL 1 m 5 ");
  Start();
  Choose(0, 1, 0);
  EXPECT_EQ(window->Factor, 1000);
  window->ComboBox2->SetItemIndex(0);
  EXPECT_EQ(window->Factor, 1);
  window->ComboBox1->SetItemIndex(1);
  EXPECT_EQ(window->ComboBox2->Count(), 1);
  EXPECT_EQ(window->Factor, 0);
}

TEST_F(ConverterTest, TheResultGoesToTheCalculatorThroughTheCallback) {
  Store(kLength);
  Start();
  std::vector<std::pair<std::string, bool>> inserted;
  // The callback refers to `inserted`, a local that ends before TearDown destroys the window, so
  // it may run no later than the body of this test.
  window->OnInsertValue = [&](const std::string& text, bool isNumber) {
    inserted.emplace_back(text, isNumber);
  };
  Choose(0, 1, 0);
  // The calculator's opener fills the value field; Enter converts.
  window->show();
  // The value is set from outside without a conversion; the result appears when Enter reaches the
  // field and the form presses its default button.
  window->Edit1->SetText("0,5");
  window->Edit1->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // sendEvent returns after the event has been handled, so the result can be checked at once: 0.5
  // * 1000 = 500.
  QApplication::sendEvent(window->Edit1, &enter);
  EXPECT_EQ(window->Edit2->Text(), "500");
  window->Button2Click(window->Button2);
  EXPECT_EQ(inserted, (std::vector<std::pair<std::string, bool>>{{"500", true}}));
}

TEST_F(ConverterTest, EditListOpensTheEditor) {
  Store(kLength);
  Start();
  window->Button3Click(window->Button3);
  EXPECT_TRUE(editor->isVisible());
  // The button hides the editor and does not destroy it; the fixture still owns it and its list
  // still serves the converter.
  editor->Button10Click(editor->Button10);
  EXPECT_FALSE(editor->isVisible());
}

// ---------------------------------------------------------------- the editor

TEST_F(ConverterTest, EveryEditorCheckInItsOrderUnderItsCaption) {
  // Several rows break more than one rule and expect the message of the first. "change: no
  // section" also lacks a unit, a name and a value, yet asks for the section; the order is
  // section, unit, name, value.
  Store(kLength);
  Start();
  using Command = void (TForm22::*)(QObject*);
  struct Case {
    const char* what;
    Command command;
    int section, unit;
    std::string name, value;
    const char* message;
    const char* caption;
  };
  const char* addSection = "Ошибка при добавлении раздела";
  const char* renameSection = "Ошибка при переименовании раздела";
  const char* deleteSection = "Ошибка при удалении раздела";
  const char* addUnit = "Ошибка при добавлении размерности";
  const char* changeUnit = "Ошибка при изменении размерности";
  const char* deleteUnit = "Ошибка при удалении размерности";
  // A no-break space counts as blank in a name. A coefficient of zero is refused like a missing
  // one, and so is 1e99999, which is beyond even an extended long double.
  const Case cases[] = {
      {"add: no name", &TForm22::Button1Click, -1, -1, " \t\u00A0", "", "Введите имя раздела",
       addSection},
      {"add: no Windows-1251", &TForm22::Button1Click, -1, -1, "Å", "",
       "Имя содержит символ «Å», которого нет в кодировке Windows-1251: сохранить его в файле "
       "нельзя",
       addSection},
      {"rename: no section", &TForm22::Button3Click, -1, -1, "", "", "Выберите раздел",
       renameSection},
      {"rename: no name", &TForm22::Button3Click, 0, -1, "  ", "", "Введите имя раздела",
       renameSection},
      {"delete: no section", &TForm22::Button2Click, -1, -1, "x", "", "Выберите раздел",
       deleteSection},
      {"add unit: no section", &TForm22::Button4Click, -1, -1, "", "", "Выберите раздел", addUnit},
      {"add unit: no name", &TForm22::Button4Click, 0, -1, "\t", "1", "Введите имя размерности",
       addUnit},
      {"add unit: no value", &TForm22::Button4Click, 0, -1, "дм", "", "Введите коэффициент",
       addUnit},
      {"add unit: zero", &TForm22::Button4Click, 0, -1, "дм", "0,0", "Введите коэффициент",
       addUnit},
      {"add unit: no number", &TForm22::Button4Click, 0, -1, "дм", "x", "Введите коэффициент",
       addUnit},
      {"add unit: too large", &TForm22::Button4Click, 0, -1, "дм", "1e99999", "Введите коэффициент",
       addUnit},
      {"change: no section", &TForm22::Button5Click, -1, -1, "", "", "Выберите раздел", changeUnit},
      {"change: no unit", &TForm22::Button5Click, 0, -1, "", "", "Выберите размерность",
       changeUnit},
      {"change: no name", &TForm22::Button5Click, 0, 1, "", "", "Введите имя размерности",
       changeUnit},
      {"change: no value", &TForm22::Button5Click, 0, 1, "дм", " ", "Введите коэффициент",
       changeUnit},
      {"delete unit: no section", &TForm22::Button6Click, -1, -1, "", "", "Выберите раздел",
       deleteUnit},
      {"delete unit: no unit", &TForm22::Button6Click, 0, -1, "", "", "Выберите размерность",
       deleteUnit},
  };
  // The text of the tables is kept once and compared after every row, so a refused command must
  // leave no trace at all, not even a name changed before its value was checked.
  const std::string before = window->TablesText();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The section goes first because choosing it fills the list of units; the unit index then
    // refers to that section. Both are set in every row, as the choices of the row before would
    // otherwise remain.
    editor->ListBox1->SetItemIndex(c.section);
    editor->ListBox2->SetItemIndex(c.unit);
    Type(c.name, c.value);
    (editor.get()->*c.command)(nullptr);
    EXPECT_EQ(Messages(), (::Messages{{c.message, c.caption}}));
    EXPECT_EQ(window->TablesText(), before);
  }
}

TEST_F(ConverterTest, CommandsChangeTheTablesAndBothViews) {
  Store(kLength);
  Start();
  // A name loses its blanks and tabs: one token of the file.
  Type("Мера\tдлины 2");
  editor->Button1Click(editor->Button1);
  EXPECT_EQ(window->ComboBox1->Items(), (Lines{"Длина", "Мерадлины2"}));
  EXPECT_EQ(editor->ListBox1->Items(), window->ComboBox1->Items());
  EXPECT_EQ(window->UnitNames[1], Lines{"Без_имени"});
  EXPECT_EQ(window->Coefficients[1], std::vector<long double>{1});
  // Nothing was chosen before the addition, and the new section is not chosen by it, so the test
  // chooses it itself before going on.
  EXPECT_EQ(editor->ListBox1->ItemIndex(), -1);

  editor->ListBox1->SetItemIndex(1);
  EXPECT_EQ(editor->ListBox2->Items(), Lines{"Без_имени"});
  EXPECT_EQ(editor->ListBox3->Items(), Lines{"1"});
  Type("Мера");
  editor->Button3Click(editor->Button3);
  EXPECT_EQ(window->ComboBox1->Items(), (Lines{"Длина", "Мера"}));
  // A rename keeps the editor's choice, so the next command acts on the same section without
  // another click.
  EXPECT_EQ(editor->ListBox1->ItemIndex(), 1);

  Type("фут", "0,3048");
  editor->Button4Click(editor->Button4);
  EXPECT_EQ(editor->ListBox2->Items(), (Lines{"Без_имени", "фут"}));
  EXPECT_EQ(editor->ListBox3->Items(), (Lines{"1", "0,3048"}));
  // Names and coefficients stand in two lists with one row for each unit; choosing in one chooses
  // the same row in the other, and either can point out the unit to change.
  editor->ListBox3->SetItemIndex(0);
  EXPECT_EQ(editor->ListBox2->ItemIndex(), 0);
  Type(" ярд ", "0,9144");
  editor->Button5Click(editor->Button5);
  EXPECT_EQ(window->UnitNames[1], (Lines{"ярд", "фут"}));
  // The comma text from the field must give exactly the long double of the literal, and the second
  // unit must be untouched by the change of the first.
  EXPECT_EQ(window->Coefficients[1], (std::vector<long double>{0.9144L, 0.3048L}));

  // The converter shows the change at once.
  window->ComboBox1->SetItemIndex(1);
  EXPECT_EQ(window->ComboBox2->Items(), (Lines{"ярд", "фут"}));
  Choose(1, 0, 1);
  // 0.9144 / 0.3048 = 3. This shows that the converter took the changed coefficient and not the 1
  // that "Без_имени" had.
  EXPECT_EQ(window->Label7->Caption(), "3 * x");

  // After a deletion nothing is chosen: a second click cannot delete a
  // neighbour.
  editor->ListBox2->SetItemIndex(0);
  // The converter has this section open with both units chosen. Deleting one of them moves the
  // places of the rest, so its old pair would point at other units.
  editor->Button6Click(editor->Button6);
  EXPECT_EQ(window->UnitNames[1], Lines{"фут"});
  EXPECT_EQ(window->UnitCounts[1], 1);
  EXPECT_EQ(editor->ListBox2->ItemIndex(), -1);
  EXPECT_EQ(editor->ListBox3->ItemIndex(), -1);
  editor->Button6Click(editor->Button6);
  EXPECT_EQ(Messages(), (::Messages{{"Выберите размерность", "Ошибка при удалении размерности"}}));
  EXPECT_EQ(window->UnitNames[1], Lines{"фут"});
  // The converter forgot the pair of units of the changed section.
  EXPECT_EQ(window->Factor, 0);

  // The converter has "Мера" chosen at index 1. When "Длина" at index 0 goes, that choice must
  // become 0 to stay on the same section.
  editor->ListBox1->SetItemIndex(0);
  editor->Button2Click(editor->Button2);
  EXPECT_EQ(window->ComboBox1->Items(), Lines{"Мера"});
  EXPECT_EQ(editor->ListBox1->Items(), Lines{"Мера"});
  EXPECT_EQ(editor->ListBox1->ItemIndex(), -1);
  // The section chosen in the converter is still chosen.
  EXPECT_EQ(window->ComboBox1->ItemIndex(), 0);
  EXPECT_EQ(window->SectionCount, 1);
  EXPECT_EQ(window->UnitNames, (std::vector<Lines>{{"фут"}}));
  // Nothing is chosen after the deletion, so a repeated click ends in a message and "Мера"
  // survives.
  editor->Button2Click(editor->Button2);
  EXPECT_EQ(Messages(), (::Messages{{"Выберите раздел", "Ошибка при удалении раздела"}}));
  // The section chosen in both goes from both.
  editor->ListBox1->SetItemIndex(0);
  editor->Button2Click(editor->Button2);
  EXPECT_EQ(window->ComboBox1->ItemIndex(), -1);
  EXPECT_EQ(window->ComboBox1->Count(), 0);
  EXPECT_EQ(window->ComboBox2->Count(), 0);
  Exit();
  EXPECT_EQ(Stored(), "0\n");
}

TEST_F(ConverterTest, SortsInWindows1251OrderCarryingTheUnits) {
  // In Windows-1251 the Latin a is 0x61, Б is 0xC1 and б is 0xE1, which gives the order a, Б, б.
  // Each section has its own unit and coefficient, so one left behind by the sort would show.
  Store("3\nб 1 x 2 \nБ 1 y 3 \na 1 z 4 ");
  Start();
  editor->Button7Click(editor->Button7);
  EXPECT_EQ(window->ComboBox1->Items(), (Lines{"a", "Б", "б"}));
  EXPECT_EQ(editor->ListBox1->Items(), (Lines{"a", "Б", "б"}));
  EXPECT_EQ(window->UnitNames, (std::vector<Lines>{{"z"}, {"y"}, {"x"}}));
  EXPECT_EQ(window->Coefficients, (std::vector<std::vector<long double>>{{4}, {3}, {2}}));
  EXPECT_EQ(editor->ListBox1->ItemIndex(), -1);
  EXPECT_EQ(window->ComboBox1->ItemIndex(), -1);
}

TEST_F(ConverterTest, UnitSortsKeepTheFirstUnitWhenTheSettingsSay) {
  struct Case {
    bool keepFirst;
    bool byValue;
    Lines names;
  };
  // By value the order is 0.01, 1, 1000; with the first unit kept, км stays in front and the other
  // two are sorted. By name км comes first in any case, so both settings give the same order.
  const Case cases[] = {
      {true, true, {"км", "см", "м"}},
      {false, true, {"см", "м", "км"}},
      {true, false, {"км", "м", "см"}},
      {false, false, {"км", "м", "см"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keepFirst ? "first kept, " : "") +
                 (c.byValue ? "by value" : "by name"));
    // The file is stored anew in each pass because the exit of the pass before has written the
    // sorted order into it.
    Store("1\nДлина 3 км 1000 м 1 см 0.01 ");
    Start();
    // The settings form lives through all the passes, so the flag is set in each of them, and the
    // sort must see the value it has when the button is clicked.
    Form2->SortKeepsFirstUnit = c.keepFirst;
    // No section chosen: nothing happens.
    editor->Button9Click(editor->Button9);
    EXPECT_EQ(window->UnitNames[0], (Lines{"км", "м", "см"}));
    editor->ListBox1->SetItemIndex(0);
    (c.byValue ? editor->Button9 : editor->Button8)->click();
    EXPECT_EQ(window->UnitNames[0], c.names);
    EXPECT_EQ(editor->ListBox2->Items(), c.names);
    // The coefficients went with their names.
    for (std::size_t u = 0; u < c.names.size(); ++u)
      EXPECT_EQ(window->Coefficients[0][u], c.names[u] == "км"  ? 1000
                                            : c.names[u] == "м" ? 1
                                                                : 0.01L);
    Exit();
  }
}

// ---------------------------------------------------------------- layout and colours

TEST_F(ConverterTest, ListsTakeTheirSharesOfTheWidth) {
  Store(kLength);
  Start();
  editor->show();
  for (int width : {452, 700, 1000}) {
    editor->resize(width, 400);
    // The layout moves the lists while events are handled, so their places are valid after this
    // call and not straight after the resize.
    QApplication::processEvents();
    ASSERT_EQ(editor->width(), width);
    const QMargins margins = editor->layout()->contentsMargins();
    // Two gaps of 7 pixels part the three lists, which makes the 14. The rest is shared as 121,
    // 145 and 153 parts of 419.
    const int inner = width - margins.left() - margins.right() - 14;
    const int w1 = inner * 121 / 419, w2 = inner * 145 / 419, w3 = inner * 153 / 419;
    EXPECT_EQ(editor->ListBox1->x(), margins.left()) << width;
    EXPECT_EQ(editor->ListBox1->width(), w1) << width;
    EXPECT_EQ(editor->ListBox2->width(), w2) << width;
    EXPECT_EQ(editor->ListBox3->width(), w3) << width;
    EXPECT_EQ(editor->ListBox2->x(), editor->ListBox1->x() + w1 + 7) << width;
    EXPECT_EQ(editor->ListBox3->x(), editor->ListBox2->x() + w2 + 7) << width;
    EXPECT_LE(editor->ListBox3->x() + w3, width - margins.right()) << width;
    // Each width is rounded down and loses less than a pixel, so the three together fall at most 2
    // short. An inner width of 420 gives 121 + 145 + 153 = 419, one short.
    EXPECT_GE(editor->ListBox3->x() + w3, width - margins.right() - 2) << width;
  }
  // The width 452 was accepted by the resize above, so the minimum is no larger than that, and
  // here it is no smaller.
  EXPECT_GE(editor->minimumWidth(), 452);
  EXPECT_GE(editor->minimumHeight(), 317);
  EXPECT_GE(window->minimumWidth(), 320);
  EXPECT_GE(window->minimumHeight(), 199);
}

TEST_F(ConverterTest, FieldCaptionsTurnRedOverTheCommandsThatReadThem) {
  Store(kLength);
  Start();
  editor->show();
  // Moves the mouse over a widget with no button held and returns the colours of the two captions,
  // the name's first and the value's second. The event is handled before the colours are read.
  auto move = [&](QWidget* over) {
    QMouseEvent e(QEvent::MouseMove, QPointF(2, 2), over->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(over, &e);
    return std::make_pair(editor->Label4->palette().color(QPalette::WindowText),
                          editor->Label5->palette().color(QPalette::WindowText));
  };
  const QColor red = forms::ToQColor(forms::ColorRed);
  const QColor text = forms::ToQColor(forms::ColorWindowText);
  EXPECT_EQ(move(editor->Button1), std::make_pair(red, text));
  // Deleting a section reads neither field. Coming straight from the first button, this also
  // checks that the red it left is taken away again.
  EXPECT_EQ(move(editor->Button2), std::make_pair(text, text));
  EXPECT_EQ(move(editor->Button3), std::make_pair(red, text));
  EXPECT_EQ(move(editor->Button4), std::make_pair(red, red));
  EXPECT_EQ(move(editor->Button9), std::make_pair(text, text));
  EXPECT_EQ(move(editor->Button5), std::make_pair(red, red));
  // The form itself also gets the mouse move, so leaving a button for the empty area turns both
  // captions back.
  EXPECT_EQ(move(editor.get()), std::make_pair(text, text));
}

}  // namespace
