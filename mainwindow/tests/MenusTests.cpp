// The main window's menu bar as a user sees and uses it: every caption in
// its place, the hints, what is enabled, the expression files, the window
// list, the settings file items, exit, help and About.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "forms/Controls.h"
#include "forms/Dialogs.h"
#include "mainwindow/About.h"
#include "mainwindow/GrShow.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MemCells.h"
#include "mainwindow/Startup.h"
#include "mainwindow/tests/DeliveredFolderTest.h"
#include "numbertools/RedConv.h"
#include "settings/AddDef.h"
#include "settings/Properties.h"

namespace {

// Runs the main window's menu bar through real actions and handlers against a freshly started
// program in the delivered folder. Each test sets fields or queues dialog replies, triggers an
// item, then reads the fields, files, window states or recorded dialogs it should have changed.
// The fixture's window set brings the global form pointers to life, so tests use them only while
// it, or a program they run themselves, exists. File names and yes/no answers must be queued in
// the dialogs object before the item that asks for them runs.
class MenusTest : public DeliveredFolderTest {
 protected:
  // The base fixture comes first because the windows start up inside the folder it prepares.
  // Clearing the dialogs last drops whatever start-up recorded, so a test's counts begin at zero.
  void SetUp() override {
    DeliveredFolderTest::SetUp();
    windows = std::make_unique<WindowSet>();
    Form1->show();
    dialogs->Clear();
  }
  // The reverse of the set-up: the windows go while the folder and the dialog recorder still
  // stand, since closing may use both.
  void TearDown() override {
    windows.reset();
    DeliveredFolderTest::TearDown();
  }
  // Picks only the error boxes, as caption and text, and leaves the record untouched. A test that
  // provokes several failures must clear the dialogs between them, or earlier boxes are counted
  // again.
  std::vector<std::pair<std::string, std::string>> Errors() {
    std::vector<std::pair<std::string, std::string>> boxes;
    for (const auto& d : dialogs->Of(Shown::Error)) boxes.emplace_back(d.caption, d.text);
    return boxes;
  }
  // The visible entries of the window list, in order.
  static std::vector<std::string> Listed() {
    // The entries change only when this handler runs, so it is called first; without it the list
    // would show the state of the last opening.
    Form1->N30Click(Form1->N30);
    std::vector<std::string> texts;
    for (QAction* item : Form1->WindowListItems)
      if (item->isVisible()) texts.push_back(item->text().toStdString());
    return texts;
  }

  // Held by pointer so that a test can end the windows before its own end, as the exit test does.
  std::unique_ptr<WindowSet> windows;
};

// The menu as lines, "  " per level, "-" a separator, "*" after an item
// that is disabled; hidden entries (the window list) left out.
void Walk(QMenu* menu, int depth, std::vector<std::string>& lines) {
  // Depth first: an item's line comes before the lines of its submenu. The caller writes the top
  // titles itself and starts at depth 1, so a first-level item gets two spaces and its submenu's
  // items four.
  for (QAction* item : menu->actions()) {
    if (!item->isVisible()) continue;
    std::string line(2 * depth, ' ');
    if (item->isSeparator()) {
      lines.push_back(line + "-");
      // A separator has no caption, hint or submenu to check, so it leaves the loop before the
      // hint test below.
      continue;
    }
    line += item->text().toStdString();
    if (!item->isEnabled()) line += " *";
    lines.push_back(line);
    // The hint is checked here, not in the expected list, so a new item without a status tip fails
    // even when its caption is right; the line names the culprit.
    EXPECT_FALSE(item->statusTip().isEmpty()) << line;
    if (item->menu()) Walk(item->menu(), depth + 1, lines);
  }
}

TEST_F(MenusTest, TheMenuTree) {
  std::vector<std::string> lines;
  // The titles of the bar go in without indent or a disabled mark; only what lies beneath them
  // passes through the walk.
  for (QAction* menu : Form1->menuBar()->actions()) {
    lines.push_back(menu->text().toStdString());
    EXPECT_FALSE(menu->statusTip().isEmpty()) << lines.back();
    Walk(menu->menu(), 1, lines);
  }
  // Items whose command or window is not built yet are disabled (*).
  const std::vector<std::string> expected = {
      "&Файл",
      "  &Сохранить выражение",
      "  &Загрузить выражение",
      "  -",
      "  Со&хранить параметры",
      "  З&агрузить параметры",
      "  -",
      "  &Калькулятор",
      "    Сох&ранить ячейки памяти",
      "    За&грузить ячейки памяти",
      "  С&лучайные величины",
      "    За&грузить список",
      "    Сох&ранить список",
      "    Сохр&анить в HTML-файле",
      "  -",
      "  В&ыход",
      "&Вставка",
      "  &Калькулятор",
      "    Н&еименованная константа",
      "    &Именованная константа",
      "&Операции",
      "  &Интегралы и ряды",
      "    Вычисление &n членов ряда",
      "    В&ычисление суммы ряда",
      "    &Численное интегрирование",
      "  &Калькулятор",
      "    В&ыполнить функцию",
      "  &Матрицы",
      "    &Трансляция выражения",
      "    В&ычисление выражения",
      "    -",
      "    &Изменить матричное значение",
      "    И&зменить не-матричное значение",
      "  &Случайные величины",
      "    Ма&т. ожидание",
      "    &Дисперсия",
      "    С&ред. отклонение",
      "    Мод&а",
      "    М&едиана",
      "    На&чальный момент",
      "    Центральны&й момент",
      "    -",
      "    До&верительный интервал",
      "    График &ЭФР",
      "    &Гистограмма",
      "    &Infimum",
      "    &Supremum",
      "    -",
      "    Фу&нкциональное преобразование",
      "    &Центрирование",
      "  Ф&ункции",
      "    &Трансляция выражения",
      "    В&ычисление вещественного значения",
      "    Вы&числение комплексного значения",
      "    &Проверка логической функци",
      "    &Дифференцирование",
      "    Пол&ный дифференциал",
      "    &Упрощение",
      "    -",
      "    И&зменение значения параметра",
      "О&кно",
      "  &Матрицы",
      "    &Последовательные вычисления",
      "    С&истемы линейных уравнений",
      "    С&равнения матриц",
      "  &Случайные величины",
      "    С&оздать набор",
      "    &Проверка гипотезы",
      "  Ф&ункции",
      "    &Графики функций",
      "    &Якобиан преобразования",
      "  &Числа",
      "    О&быкновенные дроби",
      "    &Конвертер величин",
      "    &Машинные представления",
      "    &Римские числа",
      "    Фо&рматы вывода",
      "    &Целочисленные наборы",
      "  Ячейки памяти",
      "&Настройки",
      "  &Список функций",
      "    &Добавить функцию",
      "    &Загрузить список",
      "    &Редактировать список",
      "    Восс&тановить умолчания",
      "  C&писок именованных констант",
      "    &Добавить константу",
      "    &Загрузить список",
      "    &Редактировать список",
      "    Восс&тановить умолчания",
      "  Сп&исок неименованных констант",
      "    &Добавить константу",
      "    &Загрузить список",
      "    Со&хранить список",
      "    &Редактировать список",
      "    Восс&тановить умолчания",
      "  Список функций определения матриц",
      "  Ф&ункциональные кнопки",
      "  Р&едактирование конвертера",
      "  -",
      "  Пара&метры",
      "&Help",
      "  H&elp me",
      "  &About",
  };
  // One comparison covers order, nesting, access-key ampersands and enabled state. No expected
  // line ends in the disabled mark, so disabling any listed item fails here.
  EXPECT_EQ(lines, expected);
  // The Latin C of the named constants' list.
  EXPECT_EQ(Form1->ConstantListMenu->title().toStdString().substr(0, 1), "C");
  EXPECT_EQ(Form1->N5->statusTip().toStdString(), "Сохранить выражение из активного поля в файл");
  EXPECT_EQ(Form1->N6->statusTip().toStdString(), "Загрузить из файла выражение в активное поле");
}

// The page items run the page commands; the settings items run the
// options window's file commands without showing it.
TEST_F(MenusTest, ItemsRunTheirCommands) {
  Form1->Edit1->SetText("2+3");
  Form1->Button1->click();
  QMenu* functions = nullptr;
  // The submenu is found by caption, not by position; if the caption changes the pointer stays
  // null and the assertion stops the test before it is used. Index 2 of the bar is the operations
  // menu.
  for (QAction* item : Form1->menuBar()->actions()[2]->menu()->actions())
    if (item->text() == "Ф&ункции") functions = item->menu();
  ASSERT_NE(functions, nullptr);
  functions->actions()[1]->trigger();  // "В&ычисление вещественного значения"
  EXPECT_EQ(Form1->Edit2->Text(), "5");

  // The integral of x from 0 to 1 is 1/2, which the result field shows with the decimal comma.
  Form1->Edit18->SetText("x");
  Form1->Edit19->SetText("0");
  Form1->Edit20->SetText("1");
  Form1->Edit22->SetText("0,5");
  QMenu* integrals = Form1->menuBar()->actions()[2]->menu()->actions()[0]->menu();
  integrals->actions()[2]->trigger();  // "&Численное интегрирование"
  EXPECT_EQ(Form1->Edit21->Text(), "0,5");

  // No file name is queued: the test only needs the save dialog and then the open dialog to have
  // been asked for. The exact count of two also rules out stray message boxes.
  Form1->N20->trigger();
  Form1->N21->trigger();
  ASSERT_EQ(dialogs->shown.size(), 2u);
  EXPECT_EQ(dialogs->shown[0].kind, Shown::SaveFile);
  EXPECT_EQ(dialogs->shown[1].kind, Shown::OpenFile);
  EXPECT_FALSE(Form2->isVisible());

  Form1->N31->trigger();
  EXPECT_TRUE(Form8->isVisible());
  EXPECT_TRUE(dialogs->Of(Shown::Error).empty());
}

// The items that stand ready for windows still being built do their part
// when run.
TEST_F(MenusTest, TheMemoryCellsAndTheConverterEditorOpen) {
  // Activation arrives through the event loop, so events are processed before it is checked.
  // Without the assertion, the later claim that the focus stays would prove nothing.
  Form1->activateWindow();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), Form1);
  Form1->N2Click(Form1->N2);
  QApplication::processEvents();
  EXPECT_TRUE(Form32->isVisible());
  EXPECT_EQ(QApplication::activeWindow(), Form1);  // the focus stays
  // The attribute must not remain set after the call, or later shows of this window would not
  // activate it either.
  EXPECT_FALSE(Form32->testAttribute(Qt::WA_ShowWithoutActivating));
  Form1->N80Click(Form1->N80);
  EXPECT_TRUE(Form22->isVisible());
  // The converter's editor is built: its item runs.
  Form22->hide();
  // Triggering a disabled action does nothing, so unlike the direct handler call above this also
  // proves that the item is enabled and connected.
  Form1->N80->trigger();
  EXPECT_TRUE(Form22->isVisible());
}

// ==================================================================== expression files

TEST_F(MenusTest, AnExpressionSavedOnOnePageLoadsOnAnother) {
  Form2->FormulaDir = base->Path();
  Form1->PageControl1->SetActivePageIndex(TForm1::FunctionsPage);
  Form1->Edit1->SetText("sin(x)+Жж ");
  // The name is given without an extension; the file read back below is f.uff, so the save adds
  // the filter's extension.
  dialogs->files = {File("f")};
  Form1->N5->trigger();
  EXPECT_EQ(Bytes("f.uff"), "sin(x)+\xC6\xE6 ");  // CP1251, no line end
  ASSERT_EQ(dialogs->Of(Shown::SaveFile).size(), 1u);
  const forms::FileDialogRequest request = dialogs->Of(Shown::SaveFile)[0].request;
  // Both dialogs start in the formula folder set at the top, and the save dialog proposes no name.
  EXPECT_EQ(request.startFolder, base->Path());
  EXPECT_EQ(request.fileName, "");
  EXPECT_EQ(request.filter,
            "Файлы пользовательских формул (*.uff)|*.uff|Текстовые файлы (*.txt)|*.txt");

  // The items act on the page that is active when they run, so the same file now lands in the
  // calculator's field. The trailing space must survive the round trip.
  Form1->PageControl1->SetActivePageIndex(TForm1::CalculatorPage);
  dialogs->files = {File("f.uff")};
  Form1->N6->trigger();
  EXPECT_EQ(Form1->Edit5->Text(), "sin(x)+Жж ");
  EXPECT_EQ(dialogs->Of(Shown::OpenFile)[0].request.startFolder, base->Path());

  Form1->PageControl1->SetActivePageIndex(TForm1::IntegralsPage);
  dialogs->files = {File("f.uff")};
  Form1->N6->trigger();
  EXPECT_EQ(Form1->Edit18->Text(), "sin(x)+Жж ");
  Form1->Edit18->SetText("x^2");
  dialogs->files = {File("g.uff")};
  Form1->N5->trigger();
  EXPECT_EQ(Bytes("g.uff"), "x^2");
  EXPECT_TRUE(Errors().empty());
}

TEST_F(MenusTest, ALoadTakesTheFirstLineAtMost4094Characters) {
  // The bytes are a std::string because one case holds a NUL, which needs an explicit length to
  // get past the literal's end.
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  // The longest text a load accepts. With 4094 letters followed by "cd", the field gets the
  // letters and "cd" is dropped without an error; with a line end there instead, the text is
  // complete.
  const std::string a4094(4094, 'a');
  const Case cases[] = {
      {"several lines", "first\r\nsecond\nthird", "first"},
      {"a line ended by \\n", "one\ntwo", "one"},
      {"an empty file", "", ""},
      {"an empty first line", "\r\nmore", ""},
      {"a long line", std::string(5000, 'b'), std::string(4094, 'b')},
      {"a full line and its end", a4094 + "\r\nnext", a4094},
      {"a full line with more after", a4094 + "cd\n", a4094},
      {"a lone \\r stays", "a\rb", "a\rb"},
      {"CP1251", "\xC0\xE1\xE2 = 1", "Абв = 1"},
      {"a NUL after the first line is not read", std::string("x+1\n\0", 5), "x+1"},
  };
  Form1->PageControl1->SetActivePageIndex(TForm1::FunctionsPage);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("e.uff", c.bytes);
    // A known earlier text shows that an empty file or an empty first line really clears the field
    // rather than leaving it alone.
    Form1->Edit1->SetText("before");
    dialogs->files = {File("e.uff")};
    Form1->N6->trigger();
    EXPECT_EQ(Form1->Edit1->Text(), c.text);
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(MenusTest, NoOverwritesTheSaveDialogAgain) {
  Form1->PageControl1->SetActivePageIndex(TForm1::FunctionsPage);
  Form1->Edit1->SetText("new");
  Write("old.uff", "old");
  // No, then cancel: nothing written.
  dialogs->files = {File("old.uff"), std::nullopt};
  // False answers No to the overwrite question, which brings the save dialog back; the empty
  // second entry then cancels it. That makes two save dialogs but one question, since a cancelled
  // dialog gives no name to ask about.
  dialogs->answers = {false};
  Form1->N5->trigger();
  EXPECT_EQ(Bytes("old.uff"), "old");
  EXPECT_EQ(dialogs->Of(Shown::SaveFile).size(), 2u);
  const auto questions = dialogs->Of(Shown::Question);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].text, "Файл с именем " + File("old.uff") + " существует. Перезаписать?");
  EXPECT_EQ(questions[0].caption, "Запрос перед сохранением");
  // No, then another name; then Yes over the old one.
  dialogs->Clear();
  // The second name does not exist yet, so one No is the only answer needed: the first name is
  // refused and the second is written without a question.
  dialogs->files = {File("old.uff"), File("other.uff")};
  dialogs->answers = {false};
  Form1->N5->trigger();
  EXPECT_EQ(Bytes("other.uff"), "new");
  dialogs->files = {File("old.uff")};
  dialogs->answers = {true};
  Form1->N5->trigger();
  EXPECT_EQ(Bytes("old.uff"), "new");
  EXPECT_TRUE(Errors().empty());
}

TEST_F(MenusTest, FailuresOfTheExpressionFiles) {
  using Boxes = std::vector<std::pair<std::string, std::string>>;
  Form1->PageControl1->SetActivePageIndex(TForm1::FunctionsPage);
  Form1->Edit1->SetText("x");
  // The folder in this name does not exist, so the file cannot be created and the open for writing
  // fails.
  dialogs->files = {File("missing/f.uff")};
  Form1->N5->trigger();
  EXPECT_EQ(Errors(), (Boxes{{"Ошибка при сохранении файла", "Не удаётся открыть файл для записи"}}));

  // A character Windows-1251 has not: refused before the dialog.
  dialogs->Clear();
  Form1->Edit1->SetText("x+\xE2\x88\xAB");  // U+222B
  Form1->N5->trigger();
  // The text is converted before a name is asked for, so a character that cannot be stored costs
  // the user no dialog and touches no file.
  EXPECT_TRUE(dialogs->Of(Shown::SaveFile).empty());
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].first, "Ошибка при сохранении файла");

  dialogs->Clear();
  // The field's own text is the witness here and in the loop below: a failed load must leave it as
  // it was.
  Form1->Edit1->SetText("kept");
  dialogs->files = {File("missing.uff")};
  Form1->N6->trigger();
  EXPECT_EQ(Errors(), (Boxes{{"Ошибка при загрузке выражения", "Не удаётся открыть файл для чтения"}}));
  EXPECT_EQ(Form1->Edit1->Text(), "kept");

  // A NUL byte or a byte-order mark read means damage.
  for (const std::string& bytes : {std::string("x\0y", 3), std::string("\xEF\xBB\xBFx"),
                                  std::string("\xFF\xFEx\0", 4)}) {
    // Cleared on every pass so that the count of one error belongs to this file alone.
    dialogs->Clear();
    // Here the NUL lies in the first line or the file opens with a byte-order mark, and the load
    // is refused. A NUL behind the first line end is accepted, as the first-line test shows,
    // because reading stops before it.
    Write("bad.uff", bytes);
    dialogs->files = {File("bad.uff")};
    Form1->N6->trigger();
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].first, "Ошибка при загрузке выражения");
    // Only the presence of the full path in the message is required, not its exact wording.
    EXPECT_NE(Errors()[0].second.find(File("bad.uff")), std::string::npos);
    EXPECT_EQ(Form1->Edit1->Text(), "kept");
  }
}

// The two items follow the page and reach its own field.
TEST_F(MenusTest, TheExpressionItemsFollowThePage) {
  // The position in this array is the page index: the calculator's field is first, the functions
  // page's second and the integrals page's last. A reordering of the pages must be matched here.
  forms::Edit* const fields[] = {Form1->Edit5, Form1->Edit1, Form1->Edit3, Form1->Edit10,
                                 Form1->Edit18};
  for (int page = 0; page < 5; ++page) {
    Form1->PageControl1->SetActivePageIndex(page);
    EXPECT_TRUE(Form1->N5->isEnabled()) << page;
    EXPECT_TRUE(Form1->N6->isEnabled()) << page;
    EXPECT_EQ(Form1->ExpressionField(page), fields[page]) << page;
  }
}

// ==================================================================== the window list

TEST_F(MenusTest, TheWindowListShowsTheVisibleWindowsInItsOrder) {
  // The main window is already visible, so an empty list also shows that it does not list itself.
  EXPECT_TRUE(Listed().empty());
  EXPECT_FALSE(Form1->WindowListSeparator->isVisible());

  // The windows are shown in a different order from the one expected, which proves that the list
  // keeps its fixed order and not the order of opening.
  Form8->show();
  Form2->show();
  Form32->show();  // reached through "Ячейки памяти" only
  Form3->show();
  Form3->SetCaption("A&B");
  // A single ampersand in a menu text marks an access key, so the caption A&B must be doubled to
  // A&&B to be displayed as written.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Параметры", "A&&B", "График функции"}));
  EXPECT_TRUE(Form1->WindowListSeparator->isVisible());
  // The caption as it is now.
  Form2->SetCaption("Другое");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Другое", "A&&B", "График функции"}));

  // Opening the menu refreshes the list.
  Form3->hide();
  // The menu's own signal is used here instead of the handler, to prove that opening the menu is
  // connected to the refresh. Entry 1 stands for Form3, hidden just above.
  emit Form1->N30->aboutToShow();
  EXPECT_FALSE(Form1->WindowListItems[1]->isVisible());

  // An item focuses its window; a window hidden since is not shown.
  QAction* graph = Form1->WindowListItems[6];
  ASSERT_TRUE(graph->isVisible());
  // The main window is made active first, so that the graph window's focus afterwards can only
  // come from the item.
  Form1->activateWindow();
  graph->trigger();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), Form8);
  Form8->hide();
  // The list has not been refreshed since the window was hidden, so the entry is stale but can
  // still be triggered; it must check the window and do nothing, not bring it back.
  graph->trigger();
  EXPECT_FALSE(Form8->isVisible());
  EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(MenusTest, TheWindowListNamesThirtyWindows) {
  const std::array<QWidget*, TForm1::ListedWindowCount> listed = TForm1::ListedWindows();
  std::vector<std::string> classes;
  // The run-time class name identifies each window. A null pointer becomes an empty string, so a
  // window not created appears as a mismatch instead of a crash.
  for (QWidget* window : listed) classes.push_back(window ? window->metaObject()->className() : "");
  const std::vector<std::string> expected = {
      "TForm2",  "TForm3",  "TForm4",  "TForm5",  "TForm6",  "TForm7",  "TForm8",  "TForm9",
      "TForm11", "TForm10", "TFormN",  "TForm12", "TForm13", "TForm14", "TForm15", "TForm16",
      "TForm18", "TForm19", "TForm20", "TForm21", "TForm17", "TForm22", "TForm23", "TForm24",
      "TForm25", "TForm31", "TForm26", "TForm27", "TForm28", "TForm29"};
  // The order is not purely numeric: TForm11 precedes TForm10, and TForm17 follows TForm21. Tests
  // that index the list's entries depend on it.
  EXPECT_EQ(classes, expected);
}

// ==================================================================== help, About, exit

// The help of the current directory goes to the desktop, with xchm where
// the desktop has no viewer for it; nothing else is shown.
TEST_F(MenusTest, HelpHandsTheHelpFileToTheDesktop) {
  Form1->Helpme1->trigger();
  // Exactly one record means that no error or other box accompanies the request to the desktop.
  ASSERT_EQ(dialogs->shown.size(), 1u);
  EXPECT_EQ(dialogs->shown[0].kind, Shown::OpenWithDesktop);
  EXPECT_EQ(dialogs->shown[0].text, "Vexora.chm");
  EXPECT_EQ(dialogs->shown[0].caption, "xchm");
}

TEST_F(MenusTest, AboutShowsTheProgramAndOkHidesIt) {
  Form1->About1->trigger();
  ASSERT_TRUE(Form33->isVisible());
  EXPECT_EQ(Form33->Caption(), "О программе");
  std::vector<std::string> texts;
  // The labels are gathered from the whole window by type, so the texts are checked without
  // depending on which member holds which.
  for (forms::Label* label : Form33->findChildren<forms::Label*>())
    texts.push_back(label->Caption());
  for (const char* text :
       {"Vexora", "Версия 1.0", "Требования к системе:",
        "Не менее 3 MB свободной оперативной памяти", "Windows NT / 9x / Me / 2000 / XP",
        "Пакет программ Vexora включает:"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
  // Only the prefix is compared, because the rest changes with the build.
  EXPECT_EQ(Form33->Label3->Caption().rfind("Дата сборки: ", 0), 0u);
  EXPECT_FALSE(Form33->Image1->pixmap().isNull());
  EXPECT_EQ(Form33->ListBox1->Count(), 19);
  Form33->Button1->click();
  EXPECT_FALSE(Form33->isVisible());
  // The input has the form of the compiler's date macro, which pads a one-digit day with a space:
  // May with day 1 must give 01.05, while a two-digit day passes unchanged.
  EXPECT_EQ(TForm33::BuildDateText("May  1 2024"), "Дата сборки: 01.05.2024");
  EXPECT_EQ(TForm33::BuildDateText("Dec 31 1999"), "Дата сборки: 31.12.1999");
}

TEST_F(MenusTest, ExitEndsTheProgram) {
  // RunProgram makes its own windows, so the fixture's set must be gone before it starts.
  windows.reset();
  // The zero timer fires once the program's event loop runs, when the global pointers refer to the
  // new windows. The options window is shown first so that exit has to end the program with a
  // second window open.
  QTimer::singleShot(0, [] {
    Form2->show();
    Form1->N23->trigger();
  });
  EXPECT_EQ(RunProgram(*qApp), 0);
  // The null pointer shows that the windows were destroyed before RunProgram returned; the
  // fixture's own pointer is already empty, so its tear-down has no windows to end.
  EXPECT_EQ(Form1, nullptr);
}

}  // namespace
