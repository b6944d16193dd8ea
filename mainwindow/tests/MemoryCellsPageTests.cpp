// The memory cells as a user meets them: the cells' menu of the tool
// buttons, the memory-cell window, the count from the settings, the save
// and load commands with their boxes, the start-up load and the exit
// writer, damaged and missing files included.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include "mainwindow/MainForm.h"
#include "mainwindow/MemCells.h"
#include "mainwindow/Startup.h"
#include "mainwindow/tests/DeliveredFolderTest.h"
#include "settings/Properties.h"
#include "settings/SettingsValues.h"

namespace {

class MemoryCellsPageTest : public DeliveredFolderTest {
 protected:
  void TearDown() override {
    windows.reset();
    DeliveredFolderTest::TearDown();
  }
  // Starts the program (the delivered settings keep 5 cells between runs)
  // and shows the main window.
  void Start() {
    windows = std::make_unique<WindowSet>();
    Form1->show();
  }
  void Exit() { windows.reset(); }
  std::vector<std::string> Boxes() {
    std::vector<std::string> boxes;
    for (const auto& d : dialogs->shown) boxes.push_back(d.caption + ": " + d.text);
    dialogs->Clear();
    return boxes;
  }
  // The cells' menu items after N44, and the window's lines; both must be
  // the same.
  static std::vector<std::string> CellTexts() {
    std::vector<std::string> items;
    const QList<QAction*> actions = Form1->PopupMenu1->actions();
    EXPECT_EQ(actions.at(0), Form1->N44);
    for (qsizetype k = 1; k < actions.size(); ++k)
      items.push_back(actions[k]->text().replace("&&", "&").toStdString());
    EXPECT_EQ(items, Form32->ListBox1->Items());
    return items;
  }
  // The mouse onto a tool button, then a cell's item chosen.
  static void Cell(forms::ToolButton* button, int n) {
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(button, &enter);
    Form1->PopupMenu1->actions().at(n)->trigger();
  }
  static std::vector<std::string> Zeros(int count) {
    std::vector<std::string> texts;
    for (int n = 1; n <= count; ++n) texts.push_back("Ячейка № " + std::to_string(n) + " : 0");
    return texts;
  }
  std::string Memory() { return Bytes("System/Memory.pro").value_or("(none)"); }

  std::unique_ptr<WindowSet> windows;
};

TEST_F(MemoryCellsPageTest, TheToolButtonsMenuAndWindow) {
  Start();
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  EXPECT_FALSE(Form1->N44->isVisible());
  EXPECT_EQ(Form1->N44->text().toStdString(), "-");
  EXPECT_EQ(CellTexts(), Zeros(5));
  EXPECT_EQ(Memory(), "");  // missing at start-up: created empty, nothing said
  EXPECT_EQ(Form2->MemoryCellWindow, Form32);
  EXPECT_EQ(Form2->MemoryCells, &Form1->MemoryCellVector);
  EXPECT_EQ(Form32->MemoryCells, &Form1->MemoryCellVector);
  for (forms::ToolButton* button : {Form1->ToolButton1, Form1->ToolButton4, Form1->ToolButton6,
                                    Form1->ToolButton8, Form1->ToolButton10})
    EXPECT_EQ(button->menu(), Form1->PopupMenu1);
  EXPECT_EQ(Form1->ToolButton1->Caption(), "M+");
  EXPECT_EQ(Form1->ToolButton2->statusTip().toStdString(), "Очистка всей памяти");

  Form1->Edit5->SetText("2");
  Cell(Form1->ToolButton1, 1);
  Cell(Form1->ToolButton1, 1);
  EXPECT_EQ(Form1->MemoryCellVector[0], 4);
  EXPECT_EQ(CellTexts()[0], "Ячейка № 1 : 4");
  Form1->Edit5->SetText("1,5");
  Cell(Form1->ToolButton4, 1);
  Cell(Form1->ToolButton6, 3);
  EXPECT_EQ(CellTexts()[0], "Ячейка № 1 : 2,5");
  EXPECT_EQ(CellTexts()[2], "Ячейка № 3 : 1,5");
  Form1->Edit5->SetText("0");
  Cell(Form1->ToolButton8, 1);
  EXPECT_EQ(Form1->Edit5->Text(), "2,5");
  Cell(Form1->ToolButton10, 1);
  EXPECT_EQ(CellTexts()[0], "Ячейка № 1 : 0");

  // The window's double click inserts the chosen cell.
  Form32->ListBox1->SetItemIndex(2);
  Form32->ListBox1DblClick(Form32);
  EXPECT_EQ(Form1->Edit5->Text(), "1,5");
  Form32->ListBox1->SetItemIndex(-1);
  Form1->Edit5->SetText("9");
  Form32->ListBox1DblClick(Form32);
  EXPECT_EQ(Form1->Edit5->Text(), "9");

  Form1->ToolButton2->click();
  EXPECT_EQ(CellTexts(), Zeros(5));
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

// Opened from a button by the keyboard, the menu serves that button.
TEST_F(MemoryCellsPageTest, TheMenuOpenedFromAButtonServesIt) {
  Start();
  for (const auto& [button, operation] :
       std::vector<std::pair<forms::ToolButton*, int>>{{Form1->ToolButton8, 3},
                                                       {Form1->ToolButton4, 1}}) {
    QTimer::singleShot(0, [] {
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(button, &space);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(button, &release);
    EXPECT_EQ(Form1->MemoryOperation, operation);
  }
}

// The settings' count: the menu and the window follow.
TEST_F(MemoryCellsPageTest, TheCountFollowsTheSettings) {
  Start();
  Form1->Edit5->SetText("7");
  Cell(Form1->ToolButton6, 2);
  Cell(Form1->ToolButton6, 5);
  Form2->Edit11->SetText("3");
  Form2->ApplySettings();
  EXPECT_EQ(CellTexts(),
            (std::vector<std::string>{"Ячейка № 1 : 0", "Ячейка № 2 : 7", "Ячейка № 3 : 0"}));
  Form2->Edit11->SetText("7");
  Form2->ApplySettings();
  std::vector<std::string> seven = Zeros(7);
  seven[1] = "Ячейка № 2 : 7";
  EXPECT_EQ(CellTexts(), seven);
  EXPECT_EQ(Form1->MemoryCellVector.size(), 7u);
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

// Saved at full precision with '.', loaded back exactly; a file that
// cannot be read or written is said.
TEST_F(MemoryCellsPageTest, SaveAndLoad) {
  Start();
  Form1->Edit5->SetText("1");
  Form1->Button31->click();
  Form1->Edit5->SetText("3");
  Form1->Button27->click();
  Cell(Form1->ToolButton6, 1);
  Form1->Edit5->SetText("-2,5");
  Cell(Form1->ToolButton6, 2);
  const long double third = Form1->MemoryCellVector[0];
  Form1->N39->trigger();
  EXPECT_EQ(Memory(), MemoryFileText(Form1->MemoryCellVector, 5));
  EXPECT_EQ(Memory().substr(0, 6), "0.3333");
  EXPECT_NE(Memory().find("\n-2.5\n0\n0\n0\n"), std::string::npos);

  Form1->ToolButton2->click();
  Form1->N40->trigger();
  EXPECT_EQ(Form1->MemoryCellVector[0], third);
  EXPECT_EQ(CellTexts()[1], "Ячейка № 2 : -2,5");

  // A damaged file: said, the cells kept.
  Write("System/Memory.pro", "1 2 zwei");
  Form1->N40Click(Form1);
  EXPECT_EQ(Boxes(), std::vector<std::string>{
                         "Ошибка при обращении к памяти: Неверные данные в файле ячеек памяти"});
  EXPECT_EQ(Form1->MemoryCellVector[0], third);
  EXPECT_EQ(Form2->MemoryFileFailure, "Неверные данные в файле ячеек памяти");
  // A save puts it right.
  Form1->N39Click(Form1);
  EXPECT_EQ(Form2->MemoryFileFailure, "");
  EXPECT_EQ(Memory(), MemoryFileText(Form1->MemoryCellVector, 5));

  // Missing: said, the cells kept, no file made.
  std::filesystem::remove(File("System/Memory.pro"));
  Form1->N40Click(Form1);
  EXPECT_EQ(Boxes(), std::vector<std::string>{
                         "Ошибка при обращении к памяти: Не удаётся открыть файл для чтения"});
  EXPECT_EQ(Form1->MemoryCellVector[0], third);
  EXPECT_EQ(Memory(), "(none)");
  // Cannot be written.
  std::filesystem::create_directory(File("System/Memory.pro"));
  Form1->N39Click(Form1);
  EXPECT_EQ(Boxes(), std::vector<std::string>{
                         "Ошибка при обращении к памяти: Не удаётся открыть файл для записи"});
  std::filesystem::remove(File("System/Memory.pro"));
}

// Kept between runs: read at start-up, written at exit.
TEST_F(MemoryCellsPageTest, TheCellsSurviveARestart) {
  Write("System/Memory.pro", "0.333333\n1e+20\n-7\n");
  Start();
  EXPECT_EQ(CellTexts(), (std::vector<std::string>{"Ячейка № 1 : 0,333333", "Ячейка № 2 : 1e+20",
                                                    "Ячейка № 3 : -7", "Ячейка № 4 : 0",
                                                    "Ячейка № 5 : 0"}));
  Form1->MemoryCellVector[3] = 1.0L / 3;
  Exit();
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  EXPECT_EQ(Memory(), MemoryFileText({0.333333L, 1e20L, -7, 1.0L / 3, 0}, 5));
  Start();
  EXPECT_EQ(Form1->MemoryCellVector[3], 1.0L / 3);
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

// A damaged file at start-up is said, and never overwritten: the session's
// cells go into a new file beside it, when there is anything to keep.
TEST_F(MemoryCellsPageTest, ADamagedFileAtStartUpIsKept) {
  const std::string damaged = "5 five\n";
  Write("System/Memory.pro", damaged);
  Start();
  EXPECT_EQ(Boxes(), std::vector<std::string>{
                         "Ошибка при обращении к памяти: Неверные данные в файле ячеек памяти"});
  EXPECT_EQ(CellTexts(), Zeros(5));
  Exit();  // nothing to keep
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  EXPECT_EQ(Memory(), damaged);

  Start();
  Boxes();
  Form1->Edit5->SetText("8");
  Cell(Form1->ToolButton6, 2);
  Exit();
  EXPECT_EQ(Memory(), damaged);
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(File("System"))) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Memory-", 0) == 0) kept.push_back(name);
  }
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(Bytes("System/" + kept[0]), std::optional<std::string>("0\n8\n0\n0\n0\n"));
  EXPECT_EQ(Boxes(), std::vector<std::string>{
                         "Ошибка при обращении к памяти: Неверные данные в файле ячеек памяти\n"
                         "Файл «" + File("System/Memory.pro") +
                         "» оставлен без изменений, а ячейки памяти этого сеанса записаны в файл "
                         "«" + File("System/" + kept[0]) + "»."});
}

// An existing file that cannot be read is left alone at start-up and said.
TEST_F(MemoryCellsPageTest, AnUnreadableFileAtStartUp) {
  std::filesystem::create_directories(File("System/Memory.pro"));
  Start();
  EXPECT_EQ(Boxes(), std::vector<std::string>{
                         "Ошибка при обращении к памяти: Не удаётся открыть файл для чтения"});
  EXPECT_TRUE(std::filesystem::is_directory(File("System/Memory.pro")));
  EXPECT_EQ(CellTexts(), Zeros(5));
}

// With the cells visible, their window shows at start-up, before the main
// window; the options window's key shows it too.
TEST_F(MemoryCellsPageTest, TheWindowAtStartUp) {
  std::string settings = DeliveredBytes("Properties/default.upf");
  // The 40th check box: "show the memory cells".
  std::size_t at = settings.find("CheckBoxes:");
  ASSERT_NE(at, std::string::npos);
  at = settings.find('\n', at) + 1;
  for (int k = 0; k < 39; ++k) at = settings.find(' ', at) + 1;
  settings[at] = '1';
  Write("Properties/default.upf", settings);
  windows = std::make_unique<WindowSet>();
  ASSERT_TRUE(Form2->MemoryCellsVisible);
  EXPECT_TRUE(Form32->isVisible());
  EXPECT_EQ(Form32->Caption(), "Ячейки памяти");
  EXPECT_TRUE(Form32->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(Form32->ListBox1->Count(), 0);
  Form1->show();
  EXPECT_EQ(Form32->ListBox1->Count(), 5);
  Form32->hide();
  EXPECT_TRUE(Form2->Button10->isEnabled());
  Form2->Button10->click();
  EXPECT_TRUE(Form32->isVisible());
}

}  // namespace
