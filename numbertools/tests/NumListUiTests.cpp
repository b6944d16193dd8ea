// The integer sets window driven as a user drives it: the memo and the field
// filled, buttons pressed, files chosen in the scripted dialogs; the field,
// the memo, the files and the boxes shown read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>

#include "engine/OutputFormat.h"
#include "forms/Testing.h"
#include "numbertools/NumList.h"
#include "numbertools/NumberSetFile.h"
#include "numbertools/Primes.h"
#include "platform/FloatFormat.h"
#include "platform/TextFile.h"
#include "settings/BaseFolderTest.h"
#include "settings/Properties.h"

namespace {

using Lines = std::vector<std::string>;

// Compared in full by NoticesShown, so a change of wording in the window makes its count fall to
// zero.
const char* const kNotice =
    "Вычисления производятся первый раз и будут продолжаться немного дольше, чем обычно, т.к. "
    "загружается таблица простых чисел";

class IntegerSets : public BaseFolderTest {
 protected:
  // The base fixture goes first because File() and the scripted dialogs come from it. The options
  // window is built before the sets window, whose dialogs take their start folder and page name
  // from it.
  void SetUp() override {
    BaseFolderTest::SetUp();
    options = std::make_unique<TForm2>();
    Form2 = options.get();
    // Differs from the base folder, so the tests can tell the dialogs' start folder from the
    // folder of the primes table.
    Form2->NumbersDir = File("sets");
    form = std::make_unique<TForm24>();
    Form24 = form.get();
  }
  void TearDown() override {
    // Each global pointer is cleared before its window is destroyed, so it never points to a dead
    // object. The windows go in the reverse order of their creation, before the base fixture.
    Form24 = nullptr;
    form.reset();
    Form2 = nullptr;
    options.reset();
    BaseFolderTest::TearDown();
  }

  // "caption: text" of every error box so far, and forgets them.
  std::vector<std::string> Errors() {
    std::vector<std::string> texts;
    for (const auto& d : dialogs->Of(Shown::Error)) texts.push_back(d.caption + ": " + d.text);
    // Drops the record of all boxes, questions and file dialogs included, so a test reads those
    // before calling this. Choices still queued in `files` stay.
    dialogs->Clear();
    return texts;
  }
  void SetSet(const Lines& lines) { form->Memo1->SetLines(lines); }
  Lines Set() const { return form->Memo1->Lines(); }
  // The field after the button, or "caption: text" of the box it showed.
  std::string Press(forms::Button* TForm24::*button, const Lines& set) {
    SetSet(set);
    // A marker: a command that leaves the field alone gives back "was", as Min and Max do for an
    // empty set.
    form->Edit1->SetText("was");
    dialogs->Clear();
    (form.get()->*button)->click();
    const auto errors = Errors();
    // An error hides the field's text from the caller, and only the first error is returned.
    if (!errors.empty()) return errors.front();
    return form->Edit1->Text();
  }
  // Factorises the text; the memo after it, or the box it showed.
  std::string Factorise(const std::string& text) {
    form->Edit1->SetText(text);
    dialogs->Clear();
    form->Button5->click();
    // Reads the record without clearing it, unlike Press, so that NoticesShown can still count the
    // boxes of this press afterwards.
    for (const auto& d : dialogs->shown)
      if (d.kind == Shown::Error) return d.caption + ": " + d.text;
    std::string joined;
    // Factors are joined with spaces, so a memo of 2, 2, 3 gives "2 2 3" and an emptied memo gives
    // an empty string.
    for (const std::string& line : Set()) joined += (joined.empty() ? "" : " ") + line;
    return joined;
  }
  // Counts since the last clearing of the record; Factorise clears it before its press, so the
  // result concerns that press alone.
  int NoticesShown() const {
    int n = 0;
    for (const auto& d : dialogs->Of(Shown::Warning))
      if (d.text == kNotice && d.caption == "Сообщение") ++n;
    return n;
  }

  std::unique_ptr<TForm2> options;
  std::unique_ptr<TForm24> form;
};

TEST_F(IntegerSets, BuiltWithItsControls) {
  EXPECT_EQ(form->Caption(), "Наборы чисел");
  const std::pair<forms::Button*, const char*> captions[] = {
      {form->Button2, "Загрузить"}, {form->Button1, "Сохранить"}, {form->Button3, "НОД"},
      {form->Button4, "НОК"},       {form->Button6, "Сумма"},     {form->Button7, "Произв."},
      {form->Button8, "Min"},       {form->Button9, "Max"},       {form->Button5, "Разложение"}};
  for (const auto& [button, caption] : captions) EXPECT_EQ(button->Caption(), caption);
  EXPECT_GE(form->minimumWidth(), 280);
  EXPECT_GE(form->minimumHeight(), 303);
  EXPECT_EQ(form->Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(form->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  for (const std::string* filter : {&form->OpenDialog1.Filter, &form->SaveDialog1.Filter})
    EXPECT_EQ(*filter,
              "Файлы пользовательских числовых наборов (*.unf)|*.unf|Текстовые файлы|*.txt");
  // The table's folder is the base folder from the start.
  EXPECT_EQ(form->StartFolder, base->Path());
  // Building the window reads no table. The first factorisation does, which is why its notice can
  // be tested later.
  EXPECT_FALSE(form->PrimesLoaded);
  EXPECT_EQ(form->PrimeCount, 0);
  EXPECT_EQ(form->PrimeTable, nullptr);
}

// Nothing clipped or overlapping, at the normal font and at 120 dpi.
TEST_F(IntegerSets, TheWindowLaidOut) {
  for (double scale : {1.0, 1.25}) {
    forms::testing::ScaledFont font(scale);
    // Built inside the loop, after the font is scaled, so that its minimum size and layout are
    // worked out with that font.
    TForm24 window;
    // The smallest size allowed is where controls are most likely to collide or be cut.
    window.resize(window.minimumSize());
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(forms::testing::LayoutFaults(&window), std::vector<std::string>{}) << scale;
  }
}

// ---------------------------------------------------------------- files

TEST_F(IntegerSets, SavingAsksBeforeReplacingAndWritesTheBytes) {
  Write("taken.unf", "old");
  // The space inside "2 0" is dropped on writing, so the file holds 20. Lines are joined with a
  // line feed and none follows the last.
  SetSet({"1", "2 0", "3"});
  // A name left from an earlier save; each request must start with an empty one.
  form->SaveDialog1.FileName = "last";
  // Two refusals make the dialog open again each time, and the third choice does not exist yet, so
  // it needs no question: three dialogs, two answers.
  dialogs->files = {File("taken.unf"), File("taken.unf"), File("new.unf")};
  dialogs->answers = {false, false};
  form->Button1->click();
  const auto saves = dialogs->Of(Shown::SaveFile);
  ASSERT_EQ(saves.size(), 3u);
  for (const auto& save : saves) {
    EXPECT_EQ(save.request.fileName, "");
    EXPECT_EQ(save.request.startFolder, File("sets"));
  }
  const auto questions = dialogs->Of(Shown::Question);
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[0].text, "Файл с именем " + File("taken.unf") + " существует. Перезаписать?");
  EXPECT_EQ(questions[0].caption, "Запрос перед сохранением");
  EXPECT_EQ(Bytes("taken.unf"), "old");
  EXPECT_EQ(Bytes("new.unf"), "1\n20\n3");
  EXPECT_TRUE(Errors().empty());

  // "Yes" replaces it; a cancelled dialog writes nothing.
  dialogs->files = {File("taken.unf")};
  dialogs->answers = {true};
  form->Button1->click();
  EXPECT_EQ(Bytes("taken.unf"), "1\n20\n3");
  SetSet({"9"});
  // No choice is left in the queue, which counts as a cancelled dialog, so "9" never reaches the
  // file.
  form->Button1->click();
  EXPECT_EQ(Bytes("taken.unf"), "1\n20\n3");
}

TEST_F(IntegerSets, SavingThatFails) {
  // The second line cannot be encoded, and the message calls it № 1 because lines are numbered
  // from zero.
  SetSet({"1", "2∑"});
  dialogs->files = {File("set.unf"), File("missing/set.unf")};
  form->Button1->click();
  EXPECT_EQ(Errors(), std::vector<std::string>{
                          "Ошибка при записи набора: Строка № 1 содержит символ «∑», которого нет "
                          "в кодировке Windows-1251: сохранить его в файле нельзя"});
  // The refused set leaves no file behind, not even an empty one.
  EXPECT_FALSE(Bytes("set.unf").has_value());
  SetSet({"1"});
  // Uses the second queued name, whose folder does not exist, so this time opening the file is
  // what fails.
  form->Button1->click();
  EXPECT_EQ(Errors(), std::vector<std::string>{
                          "Ошибка при записи набора: Не удаётся открыть файл для записи"});
}

TEST_F(IntegerSets, LoadingReplacesTheSet) {
  // Words are split at blanks, tabs and line ends, so "4 5\t6" fills three lines. A final line end
  // adds no empty line, and an empty file empties the set.
  const struct {
    std::string bytes;
    Lines set;
  } cases[] = {
      {"1\n2\n3", {"1", "2", "3"}},
      {"1\n2\n3\n", {"1", "2", "3"}},
      {"4 5\t6  \r\n", {"4", "5", "6"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    Write("set.unf", c.bytes);
    SetSet({"old"});
    dialogs->files = {File("set.unf")};
    form->Button2->click();
    EXPECT_EQ(Set(), c.set) << c.bytes;
    const auto opens = dialogs->Of(Shown::OpenFile);
    // The record grows from case to case here, so the last entry is the one of this round.
    ASSERT_FALSE(opens.empty());
    EXPECT_EQ(opens.back().request.fileName, "");
    EXPECT_EQ(opens.back().request.startFolder, File("sets"));
  }
  EXPECT_TRUE(Errors().empty());

  // What the window saves, it loads back.
  SetSet({"12", "-3,5", "7"});
  // Queued twice, once for the save dialog and once for the open dialog.
  dialogs->files = {File("round.unf"), File("round.unf")};
  form->Button1->click();
  SetSet({});
  form->Button2->click();
  EXPECT_EQ(Set(), (Lines{"12", "-3,5", "7"}));
}

// A file that cannot be read leaves the set as it was; so does a
// cancelled dialog.
TEST_F(IntegerSets, LoadingThatFails) {
  SetSet({"1", "2"});
  // Nothing is queued yet, so this press is the cancelled dialog.
  form->Button2->click();
  EXPECT_EQ(Set(), (Lines{"1", "2"}));
  dialogs->files = {File("missing.unf")};
  form->Button2->click();
  EXPECT_EQ(Errors(), std::vector<std::string>{
                          "Ошибка при чтении набора: Не удаётся открыть файл для чтения"});
  std::string many;
  // The `<=` writes one word more than the limit. All are on a single line, so words are counted
  // and not line ends, although the message speaks of lines.
  for (std::size_t i = 0; i <= NumberSetMaxWords; ++i) many += "1 ";
  Write("many.unf", many);
  dialogs->files = {File("many.unf")};
  form->Button2->click();
  EXPECT_EQ(Errors(), std::vector<std::string>{"Ошибка при чтении набора: Файл слишком велик: "
                                               "допускается не более 1000000 строк"});
  EXPECT_EQ(Set(), (Lines{"1", "2"}));
}

// The page: the shared dialog, its overwrite question, the title, the
// heading, the lines in two columns, escaped, in Windows-1251.
TEST_F(IntegerSets, TheHtmlPage) {
  // Five lines split into two and three: the first column takes the smaller half. The third and
  // fourth hold characters that HTML must escape.
  SetSet({"1", "2", "<3>", "4 & 5", "шесть"});
  Write("taken.html", "old");
  Form2->SaveDialog1.FileName = File("last.html");
  // The second name has no extension; the page is looked for as set.html, so the extension has to
  // be added.
  dialogs->files = {File("taken.html"), File("set")};
  dialogs->answers = {false};
  form->SpeedButton1->click();
  const auto saves = dialogs->Of(Shown::SaveFile);
  ASSERT_EQ(saves.size(), 2u);
  EXPECT_EQ(saves[0].request.fileName, "");
  EXPECT_EQ(dialogs->Of(Shown::Question).size(), 1u);
  EXPECT_EQ(Bytes("taken.html"), "old");
  EXPECT_TRUE(Errors().empty());

  const auto page = vx::ReadTextFile(File("set.html"));
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(*page,
            "<html>\n\t<head><meta charset=\"windows-1251\">\n\t\t<title>Целочисленный набор - "
            "Vexora</title>\n\t</head>\n\t<body>\n\n"
            "\t<h3 align=\"center\">Целочисленный набор</h3>\n"
            "\t<p align=\"center\">\n\t<table width=\"100%\" border=\"0\">\n\t\t<tr><td>\n"
            "1<br>\n2<br>\n\t\t</td>\n\t\t<td>&lt;3&gt;<br>\n4 &amp; 5<br>\nшесть<br>\n"
            "\t\t</td></tr>\n\t</table>\n\t</p>\n\n\t</body>\n</html>\n");
  // The comparison above works on decoded text. These raw bytes show that the file itself holds
  // one byte per Cyrillic letter.
  EXPECT_NE(Bytes("set.html")->find("\xF8\xE5\xF1\xF2\xFC"), std::string::npos);  // "шесть"

  dialogs->files = {File("missing/set.html")};
  form->SpeedButton1->click();
  EXPECT_EQ(Errors(), std::vector<std::string>{
                          "Ошибка при записи файла: Не удаётся открыть файл для записи"});
}

// ---------------------------------------------------------------- computations

TEST_F(IntegerSets, TheComputations) {
  using B = forms::Button* TForm24::*;
  // Pointers to members let the table name a button without a window; Press applies them to the
  // current one.
  const B gcd = &TForm24::Button3, lcm = &TForm24::Button4, sum = &TForm24::Button6,
          product = &TForm24::Button7, least = &TForm24::Button8, largest = &TForm24::Button9;
  const std::string fail = "Ошибка при вычислении: ";
  // An empty line is an error, while an empty set is not one for the sum and the product, which
  // give 0 and 1.
  const std::string empty = " пуста. Числовое поле не должно содержать пустых строк";
  // НОД and НОК read a line up to its first foreign character, so " -12abc" is -12. НОК must stay
  // within 32 bits: 46340 * 46341 = 2147441940 fits, 65536 * 65537 = 4295032832 does not, and a
  // following 1 does not rescue it. A negative НОК gets the same refusal. The sum counts "x" as 0
  // and "2e1" as 20, which with 1.5 makes 21,5.
  const struct {
    B button;
    Lines set;
    std::string result;
  } cases[] = {
      {gcd, {"12", "18", "30"}, "6"},
      {gcd, {"0"}, "0"},
      {gcd, {" -12abc", "18"}, "6"},
      {gcd, {"12", "0"}, fail + "Деление на 0"},
      {gcd, {}, fail + "Ошибка вычислений"},
      {lcm, {"4", "6"}, "12"},
      {lcm, {"4", "6", "10"}, "60"},
      {lcm, {"7"}, "7"},
      {lcm, {"46340", "46341"}, "2147441940"},
      {lcm, {"-2", "3"}, fail + "НОК выходит за разрядную сетку"},
      {lcm, {"-3"}, fail + "НОК выходит за разрядную сетку"},
      {lcm, {"65536", "65537"}, fail + "НОК выходит за разрядную сетку"},
      {lcm, {"65536", "65537", "1"}, fail + "НОК выходит за разрядную сетку"},
      {lcm, {"3", "0"}, fail + "Деление на 0"},
      {lcm, {}, fail + "Ошибка вычислений"},
      {sum, {"1,5", "2"}, "3,5"},
      {sum, {"1.5", "x", "2e1"}, "21,5"},
      {sum, {}, "0"},
      {sum, {"1", "", "2"}, fail + "Строка № 1" + empty},
      {product, {"2", "3,5"}, "7"},
      {product, {}, "1"},
      {product, {"", "2"}, fail + "Строка № 0" + empty},
      {least, {"3", "-1", "2"}, "-1"},
      {largest, {"3", "-1", "2"}, "3"},
      {largest, {"-0,25"}, "-0,25"},
      {least, {}, "was"},
      {largest, {}, "was"},
      {gcd, {"4", "", "8"}, fail + "Строка № 1" + empty},
  };
  for (const auto& c : cases) {
    std::string set;
    // Brackets keep empty lines visible in the failure message.
    for (const auto& line : c.set) set += "[" + line + "]";
    EXPECT_EQ(Press(c.button, c.set), c.result) << set;
  }
}

// Real results follow the output format and the regional separator.
TEST_F(IntegerSets, RealResultsByTheOutputFormat) {
  vx::SetNumberSeparators('.');
  // The terms are typed with a comma although the separator is now a point: either is read, only
  // the result follows the setting.
  EXPECT_EQ(Press(&TForm24::Button6, {"1,5", "2"}), "3.5");
  OutputFormat.Notation = 2;
  OutputFormat.ExtendedDigits = 3;
  EXPECT_EQ(Press(&TForm24::Button6, {"1,5", "2"}), "3.500");
  OutputFormat.Notation = 0;
  // Eighteen digits are enough to expose a sum kept in double, which would show
  // 0.300000000000000044.
  OutputFormat.ExtendedPrecision = 18;
  // Accumulated in extended precision: 0.1 + 0.2 is not 0.30000000000000004.
  EXPECT_EQ(Press(&TForm24::Button6, {"0.1", "0.2"}), "0.3");
}

// ---------------------------------------------------------------- factorisation

class Factorisation : public IntegerSets {
 protected:
  // Goes under the base folder, where StartFolder points from the start. It has to be written
  // before the first factorisation of a window, since later changes are not read.
  void Table(const std::string& bytes) { Write("System/Primes.pro", bytes); }
};

TEST_F(Factorisation, OverSmallTables) {
  // The table only speeds up the start: 121 with primes up to 7 gives 11 11, and 1001 with an
  // empty table still gives 7 11 13. A foreign word or a wrong order in the table does not spoil
  // the factors either. The number 1 has no factors and empties the memo. The longest case, 10^14,
  // is the largest number accepted.
  const struct {
    std::string table;
    std::string number;
    std::string factors;
  } cases[] = {
      {"2 3 5 7", "360", "2 2 2 3 3 5"},
      {"2 3 5 7\n", "360", "2 2 2 3 3 5"},
      {"2 3 5 7", "97", "97"},
      {"2 3 5 7", "121", "11 11"},
      {"2 3 5 7", "1", ""},
      {"2", "9", "3 3"},
      {"", "9", "3 3"},
      {"", "1001", "7 11 13"},
      {"2 3 x 7", "49", "7 7"},
      {"2 7 3", "9", "3 3"},
      {"2 3 5 7", "100000000000000",
       "2 2 2 2 2 2 2 2 2 2 2 2 2 2 5 5 5 5 5 5 5 5 5 5 5 5 5 5"},
      {"2 3 5 7", "  +360", "2 2 2 3 3 5"},
  };
  for (const auto& c : cases) {
    // A fresh window reads its table again.
    form = std::make_unique<TForm24>();
    Table(c.table);
    SetSet({"old"});
    EXPECT_EQ(Factorise(c.number), c.factors) << c.table << " / " << c.number;
    EXPECT_EQ(NoticesShown(), 1);
    EXPECT_TRUE(form->PrimesLoaded);
  }
}

// The notice and the reading come once a run; the table is kept although
// the file changes.
TEST_F(Factorisation, TheTableIsReadOnce) {
  Table("2 3 5 7\n");
  EXPECT_EQ(Factorise("30"), "2 3 5");
  EXPECT_EQ(NoticesShown(), 1);
  EXPECT_EQ(form->PrimeCount, 4);
  // The new content would give two primes, so a count that stays at 4 shows the file was not read
  // again.
  Table("2 3 x");
  EXPECT_EQ(Factorise("49"), "7 7");
  EXPECT_EQ(NoticesShown(), 0);
  EXPECT_EQ(form->PrimeCount, 4);
  // An end mark of -1 follows the four primes and is not included in PrimeCount, hence five
  // entries compared.
  const std::int64_t expected[] = {2, 3, 5, 7, -1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(form->PrimeTable[i], expected[i]);
}

// A missing table: the error, the set as it was, and the notice again at
// the next attempt, which finds the table in the folder it is given.
TEST_F(Factorisation, AMissingTable) {
  SetSet({"1", "2"});
  EXPECT_EQ(Factorise("12"),
            "Ошибка при вычислении: Не удаётся открыть файл таблицы простых чисел.");
  EXPECT_EQ(NoticesShown(), 1);
  // A failed reading leaves the flag down, and that is what makes the next press show the notice
  // and try again.
  EXPECT_FALSE(form->PrimesLoaded);
  EXPECT_EQ(Set(), (Lines{"1", "2"}));

  base->MakeFolder("other/System");
  ASSERT_TRUE(forms::testing::WriteBytes(File("other/System/Primes.pro"), "2\n3\n"));
  // The folder is looked up at each attempt, so the same window finds the table without being
  // rebuilt.
  form->StartFolder = File("other");
  EXPECT_EQ(Factorise("12"), "2 2 3");
  EXPECT_EQ(NoticesShown(), 1);
  EXPECT_EQ(form->PrimeCount, 2);
}

// Refusals come before the table and leave the set as it was; an empty
// field does nothing at all.
TEST_F(Factorisation, Refusals) {
  // A good table is in place, so a refusal cannot be confused with the missing-file error.
  Table("2 3 5 7");
  const std::string fail = "Ошибка при вычислении: ";
  // 0,5 is a valid number but its whole part is 0, so it is refused like zero. The limit is 10^14:
  // one more is refused, and so is a number too long for 64 bits. With '.' as the separator "1,5"
  // is no number at all. The empty field leaves the memo at "old".
  const struct {
    char separator;
    std::string number;
    std::string shown;
  } cases[] = {
      {',', "0", fail + "Невозможно получить разложение отрицательного числа или нуля"},
      {',', "-12", fail + "Невозможно получить разложение отрицательного числа или нуля"},
      {',', "0,5", fail + "Невозможно получить разложение отрицательного числа или нуля"},
      {'.', "0.5", fail + "Невозможно получить разложение отрицательного числа или нуля"},
      {',', "100000000000001", fail + "Число выходит за разрядную сетку"},
      {',', "99999999999999999999", fail + "Число выходит за разрядную сетку"},
      {',', "abc", fail + "Недопустимое число: 'abc'"},
      {',', "12abc", fail + "Недопустимое число: '12abc'"},
      {'.', "1,5", fail + "Недопустимое число: '1,5'"},
      {',', "", "old"},
  };
  for (const auto& c : cases) {
    vx::SetNumberSeparators(c.separator);
    SetSet({"old"});
    EXPECT_EQ(Factorise(c.number), c.shown) << c.number;
    EXPECT_EQ(NoticesShown(), 0) << c.number;
  }
  // One window went through all the cases, so none of them loaded the table.
  EXPECT_FALSE(form->PrimesLoaded);
  // A number the whole-text check accepts is read up to its first other
  // character: 12,5 is 12.
  vx::SetNumberSeparators(',');
  EXPECT_EQ(Factorise("12,5"), "2 2 3");
}

// Enter in the field factorises its number; in the memo it starts a new
// line.
TEST_F(Factorisation, EnterInTheFieldAndInTheMemo) {
  Table("2 3 5 7");
  form->show();
  QApplication::processEvents();
  form->Edit1->setFocus();
  form->Edit1->SetText("84");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // sendEvent delivers at once and does not take ownership, so the event can live on the stack and
  // be sent again to the memo below.
  QApplication::sendEvent(form->Edit1, &enter);
  EXPECT_EQ(Set(), (Lines{"2", "2", "3", "7"}));

  SetSet({"5"});
  form->Memo1->setFocus();
  // Puts the cursor after the 5, so that Enter opens a line below it and not above.
  form->Memo1->moveCursor(QTextCursor::End);
  QApplication::sendEvent(form->Memo1, &enter);
  // The memo inserts the event's text, not its key code, so the "6" has to be passed as well.
  QKeyEvent six(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, "6");
  QApplication::sendEvent(form->Memo1, &six);
  // Had Enter reached the button, the memo would hold the factors of 84 instead.
  EXPECT_EQ(Set(), (Lines{"5", "6"}));
  EXPECT_EQ(form->Edit1->Text(), "84");
}

}  // namespace
