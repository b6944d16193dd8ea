// The main window as the program builds, shows and ends it: its lists and
// calculator state, the status bar's hints from every window, Ctrl+Down,
// the first show (once) with what it hands the tool windows, the colour,
// the hide, the settings menu, and the lists freed after the settings
// record's exit work.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>
#include <QStatusBar>

#include "engine/Tables.h"
#include "forms/Colors.h"
#include "forms/Controls.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Startup.h"
#include "mainwindow/tests/DeliveredFolderTest.h"
#include "matrixtools/ChMatr.h"
#include "matrixtools/Compare.h"
#include "matrixtools/Equations.h"
#include "matrixtools/Sequence.h"
#include "platform/Random.h"
#include "settings/AddDef.h"
#include "settings/Btns.h"
#include "settings/ChConst.h"
#include "settings/Nonamed.h"
#include "settings/Properties.h"
#include "values/MParamether.h"

namespace {

// Counts the key presses that reach a control, after every hook.
class KeyCounter : public QObject {
 public:
  int keys = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) ++keys;
    return false;
  }
};

void PressCtrlDown(QWidget* control) {
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, Qt::ControlModifier);
  QApplication::sendEvent(control, &key);
}

class MainWindowTest : public DeliveredFolderTest {
 protected:
  void TearDown() override {
    windows.reset();
    DeliveredFolderTest::TearDown();
  }
  // The window set, not shown yet: the settings may be changed first.
  void Start() { windows = std::make_unique<WindowSet>(); }
  void StartAndShow() {
    Start();
    Form1->show();
  }
  void NoBoxes() {
    for (const auto& d : dialogs->shown) ADD_FAILURE() << d.caption << ": " << d.text;
    dialogs->Clear();
  }

  std::unique_ptr<WindowSet> windows;
};

TEST_F(MainWindowTest, BuiltWithItsListsAndTheCalculatorAtRest) {
  vx::SetClockSeconds([] { return std::int64_t{4242}; });
  Start();
  vx::SetClockSeconds(nullptr);
  // The runtime's generator seeded with the clock's seconds.
  const int draw = vx::CRand15();
  vx::CRandSeed(4242);
  EXPECT_EQ(draw, vx::CRand15());

  ASSERT_NE(FunctionNames, nullptr);
  EXPECT_EQ(FunctionNames->size(), 35u);
  EXPECT_EQ(DerivativeTemplates->size(), 35u);
  EXPECT_EQ(DefinitionFormulas->size(), 35u);
  EXPECT_EQ(MatrixFunctionNames->size(), 7u);
  EXPECT_EQ(*ConstantNames, (cvec{U'p', U'e'}));
  EXPECT_EQ(ConstantValues->size(), 2u);
  for (const void* absent : {static_cast<const void*>(FunctionPageParameters),
                             static_cast<const void*>(RealParameters),
                             static_cast<const void*>(IntegerParameters),
                             static_cast<const void*>(ComplexParameters),
                             static_cast<const void*>(FunctionalParameters),
                             static_cast<const void*>(Form1->FunctionPageFormula.get()),
                             static_cast<const void*>(Form1->DerivativeResult.get()),
                             static_cast<const void*>(Form1->SimplifiedFormula.get()),
                             static_cast<const void*>(Form1->MatrixPageFormula.get())})
    EXPECT_EQ(absent, nullptr);
  EXPECT_TRUE(Form1->MemoryCellVector.empty());
  EXPECT_EQ(Form1->BaseFolder, base->Path());
  EXPECT_FALSE(Form1->UserFunctionsLoaded);
  EXPECT_FALSE(Form1->UserConstantsLoaded);

  EXPECT_EQ(Form1->PageControl1->ActivePageIndex(), TForm1::CalculatorPage);
  EXPECT_EQ(Form1->Edit5->Text(), "0");
  EXPECT_EQ(Form1->Edit6->Text(), "");
  EXPECT_EQ(Form1->Edit7->Text(), "");
  EXPECT_TRUE(Form1->Edit6->isReadOnly());
  EXPECT_TRUE(Form1->Edit7->isReadOnly());
  EXPECT_EQ(Form1->ComboBox2->Items(), (std::vector<std::string>{"2", "8", "10", "16"}));
  EXPECT_EQ(Form1->ComboBox2->Text(), "10");
  EXPECT_EQ(Form1->DisplayBase, 10);
  EXPECT_EQ(Form1->LeftBase, 10);
  EXPECT_EQ(Form1->Label16->Caption(), "10");
  EXPECT_EQ(Form1->Label17->Caption(), "10");
  EXPECT_TRUE(Form1->Label14->isHidden());
  EXPECT_EQ(Form1->PendingOperation, 0);
  EXPECT_EQ(Form1->LastDisplayText, "");
  for (bool flag : {Form1->OperandEntered, Form1->EntryInProgress, Form1->EqualsDone,
                    Form1->DisplayHasPoint, Form1->ConstantInserted})
    EXPECT_FALSE(flag);
  EXPECT_EQ(Form1->ComboBox1->Items(), (std::vector<std::string>{"Вещественные", "Целочисленные",
                                                                 "Комплексные", "Функциональные"}));
  EXPECT_EQ(Form1->ComboBox1->ItemIndex(), 0);
}

// A key that would open a window not built yet is disabled; the
// calculator's constant keys and the options window's key of the memory
// cells have their command.
TEST_F(MainWindowTest, KeysWithoutTheirWindowOrCommandAreDisabled) {
  StartAndShow();
  EXPECT_TRUE(Form1->Button10->isEnabled());  // the matrix editor is built
  EXPECT_TRUE(Form1->Button127->isEnabled());  // the integer sets are built
  EXPECT_TRUE(Form2->Button10->isEnabled());  // the memory cells
  for (forms::Button* key : Form1->ConstantKeys()) EXPECT_TRUE(key->isEnabled());
}

// The user functions loaded at the first show join the lists after the
// built-ins, the three lists of functions staying parallel.
TEST_F(MainWindowTest, TheFirstShowAppendsTheUserFunctionsToTheLists) {
  Write("System/UserFun.pro", "sq 2*% %^2\r\n");
  Write("System/UserCnst.pro", "k 3 0\n");
  Start();
  Form2->LoadUserFunctionsAtStart = Form2->LoadUserConstantsAtStart = true;
  Form1->show();
  NoBoxes();
  ASSERT_EQ(FunctionNames->size(), 36u);
  EXPECT_EQ(FunctionNames->back(), "sq");
  EXPECT_EQ(DerivativeTemplates->size(), 36u);
  EXPECT_EQ(DefinitionFormulas->size(), 36u);
  EXPECT_EQ(*ConstantNames, (cvec{U'p', U'e', U'k'}));
  EXPECT_EQ(ConstantValues->size(), 3u);
}

// The hint of the control under the mouse, in any window, and of a menu
// item, shows in the main window's status bar.
TEST_F(MainWindowTest, TheStatusBarShowsTheHintUnderTheMouseFromEveryWindow) {
  StartAndShow();
  Form2->show();
  forms::SetHint(Form2->Edit4, "Подсказка поля");
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(Form2->Edit4, &enter);
  EXPECT_EQ(Form1->StatusBar1->currentMessage().toStdString(), "Подсказка поля");

  Form1->N10->showStatusText(Form1->SettingsMenu);
  EXPECT_EQ(Form1->StatusBar1->currentMessage().toStdString(),
            "Настройки программы для активной страницы");
}

// Ctrl+Down in any window minimises every visible window (a hidden one
// stays hidden) and still reaches its control; restoring the main window
// is no new first show.
TEST_F(MainWindowTest, CtrlDownMinimisesEveryWindowAndTheRestoreIsNoNewStart) {
  StartAndShow();
  NoBoxes();
  Form2->show();
  Form19->show();
  KeyCounter counter;
  Form2->Edit4->installEventFilter(&counter);
  // A second first show would say that the bindings file is missing.
  std::remove(File("System/Buttons.pro").c_str());

  PressCtrlDown(Form2->Edit4);
  EXPECT_EQ(counter.keys, 1);
  for (QWidget* w : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form2),
                     static_cast<QWidget*>(Form19)})
    EXPECT_TRUE(w->isMinimized()) << w->metaObject()->className();
  EXPECT_FALSE(Form3->isVisible());
  EXPECT_FALSE(Form3->isMinimized());

  Form1->showNormal();
  EXPECT_FALSE(Form1->isMinimized());
  Form1->hide();
  Form1->show();
  QApplication::processEvents();
  EXPECT_FALSE(Bytes("System/Buttons.pro"));
  NoBoxes();
}

// Every key pressed in the main window's controls passes the window
// first; it is not consumed.
TEST_F(MainWindowTest, TheMainWindowPreviewsKeys) {
  StartAndShow();
  std::vector<QWidget*> previewed;
  KeyCounter counter;
  Form1->Edit5->installEventFilter(&counter);
  QObject::connect(Form1, &TForm1::KeyPreview, [&](QWidget* sender, const QKeyEvent& key) {
    EXPECT_EQ(counter.keys, 0);  // before the control
    EXPECT_EQ(key.key(), Qt::Key_7);
    previewed.push_back(sender);
  });
  QKeyEvent seven(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7");
  QApplication::sendEvent(Form1->Edit5, &seven);
  QApplication::sendEvent(Form2->Edit4, &seven);  // another window's
  EXPECT_EQ(previewed, std::vector<QWidget*>{Form1->Edit5});
  EXPECT_EQ(counter.keys, 1);
}

// The first show hands over the keys (captions from the binding files in
// key order), the display base, the type selector and the page's controls,
// and makes the display typeable only with manual input on.
TEST_F(MainWindowTest, TheFirstShowWiresTheToolWindows) {
  std::string functions, constants;
  for (int k = 1; k <= 15; ++k) functions += "f" + std::to_string(k) + "\n";
  for (int k = 1; k <= 8; ++k) constants += std::string(1, static_cast<char>('a' + k - 1)) + "\n";
  Write("System/Buttons.pro", functions);
  Write("System/ConstBut.pro", constants);
  for (bool manualInput : {false, true}) {
    SCOPED_TRACE(manualInput);
    Start();
    Form2->ManualInput = manualInput;
    EXPECT_EQ(Form17->TypeSelector, nullptr);  // not before the first show
    Form1->show();
    NoBoxes();
    const std::array<forms::Button*, 15> functionKeys = {
        Form1->Button69, Form1->Button70, Form1->Button71, Form1->Button72, Form1->Button79,
        Form1->Button80, Form1->Button81, Form1->Button82, Form1->Button91, Form1->Button92,
        Form1->Button93, Form1->Button94, Form1->Button95, Form1->Button96, Form1->Button97};
    const std::array<forms::Button*, 8> constantKeys = {
        Form1->Button87, Form1->Button86, Form1->Button85, Form1->Button84,
        Form1->Button73, Form1->Button74, Form1->Button75, Form1->Button76};
    EXPECT_EQ(Form19->FunctionKeys, functionKeys);
    EXPECT_EQ(Form19->ConstantKeys, constantKeys);
    for (int k = 0; k < 15; ++k)
      EXPECT_EQ(functionKeys[k]->Caption(), "f" + std::to_string(k + 1)) << k;
    for (int k = 0; k < 8; ++k)
      EXPECT_EQ(constantKeys[k]->Caption(), std::string(1, static_cast<char>('a' + k))) << k;
    EXPECT_EQ(Form19->DisplayBase, &Form1->DisplayBase);
    for (forms::ComboBox* selector : {Form9->TypeSelector, Form12->TypeSelector,
                                      Form13->TypeSelector, Form17->TypeSelector,
                                      Form18->TypeSelector})
      EXPECT_EQ(selector, Form1->ComboBox1);
    EXPECT_EQ(Form17->ChangeMatrixButton, Form1->Button10);
    EXPECT_EQ(Form17->ParameterNames, Form1->ListBox3);
    EXPECT_EQ(Form17->ParameterDescriptions, Form1->ListBox4);
    EXPECT_TRUE(Form2->OnSaveUserLists);
    EXPECT_EQ(Form1->Edit5->isReadOnly(), !manualInput);
    windows.reset();
  }
}

// The windows that show data of one element type hold the type selector
// off together: it comes back only when the last of them hides.
TEST_F(MainWindowTest, TheTypeSelectorComesBackWhenTheLastTypedWindowHides) {
  Start();
  Form1->show();
  NoBoxes();
  const std::vector<QWidget*> typed = {Form9, Form12, Form13, Form17, Form18};
  for (QWidget* window : typed) {
    window->show();
    EXPECT_FALSE(Form1->ComboBox1->isEnabled());
  }
  for (QWidget* window : typed) {
    EXPECT_FALSE(Form1->ComboBox1->isEnabled());
    window->hide();
  }
  EXPECT_TRUE(Form1->ComboBox1->isEnabled());
}

// The window takes the settings' colour at its first show and again each
// time it becomes active.
TEST_F(MainWindowTest, TheColourOfTheSettingsAtShowAndAtEachActivation) {
  Start();
  Form2->WindowColor = 0x00FFFF;  // yellow
  Form1->show();
  EXPECT_EQ(Form1->palette().color(QPalette::Window), QColor(255, 255, 0));
  Form2->WindowColor = 0xFF8000;
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(Form1, &activate);
  EXPECT_EQ(Form1->palette().color(QPalette::Window), QColor(0, 128, 255));
}

TEST_F(MainWindowTest, HidingTheMainWindowHidesTheOptionsWindow) {
  StartAndShow();
  Form2->show();
  Form19->show();
  Form1->hide();
  EXPECT_FALSE(Form2->isVisible());
  EXPECT_TRUE(Form19->isVisible());
}

// The settings record's exit work (the save of the user lists) runs while
// the lists exist; then the main window frees them all, the typed lists of
// the matrices page too.
TEST_F(MainWindowTest, TheListsAreFreedAfterTheSettingsRecordsExitWork) {
  StartAndShow();
  RealParameters = new MDpvec(1);
  ComplexParameters = new MCpvec(2);
  bool listsAtSave = false;
  const auto save = Form2->OnSaveUserLists;
  Form2->OnSaveUserLists = [&] {
    listsAtSave = FunctionNames && ConstantNames && RealParameters && ComplexParameters;
    save();
  };
  windows.reset();
  EXPECT_TRUE(listsAtSave);
  for (const void* list :
       {static_cast<const void*>(FunctionNames), static_cast<const void*>(MatrixFunctionNames),
        static_cast<const void*>(DerivativeTemplates), static_cast<const void*>(DefinitionFormulas),
        static_cast<const void*>(ConstantNames), static_cast<const void*>(ConstantValues),
        static_cast<const void*>(RealParameters), static_cast<const void*>(ComplexParameters)})
    EXPECT_EQ(list, nullptr);
  NoBoxes();
}

// "&Настройки" in its order, every item with a hint.
TEST_F(MainWindowTest, TheSettingsMenu) {
  Start();
  auto captions = [](QMenu* menu) {
    std::vector<std::string> texts;
    for (QAction* item : menu->actions()) {
      texts.push_back(item->isSeparator() ? "-" : item->text().toStdString());
      if (!item->isSeparator() && !item->menu()) {
        EXPECT_FALSE(item->statusTip().isEmpty()) << texts.back();
      }
    }
    return texts;
  };
  EXPECT_EQ(captions(Form1->SettingsMenu),
            (std::vector<std::string>{"&Список функций", "C&писок именованных констант",
                                      "Сп&исок неименованных констант",
                                      "Список функций определения матриц",
                                      "Ф&ункциональные кнопки", "Р&едактирование конвертера",
                                      "-", "Пара&метры"}));
  EXPECT_EQ(captions(Form1->UnnamedConstantListMenu),
            (std::vector<std::string>{"&Добавить константу", "&Загрузить список",
                                      "Со&хранить список", "&Редактировать список",
                                      "Восс&тановить умолчания"}));
  const QList<QAction*> unnamed = Form1->UnnamedConstantListMenu->actions();
  EXPECT_EQ((std::vector<QAction*>{Form1->N51, Form1->N48, Form1->N49, Form1->N50, Form1->N37}),
            std::vector<QAction*>(unnamed.begin(), unnamed.end()));
}

// "Пара&метры" opens the options page of the active main page.
TEST_F(MainWindowTest, TheOptionsOpenAtThePageOfTheActivePage) {
  StartAndShow();
  const int optionsPage[] = {1, 0, 4, 5, 2};
  for (int page = 0; page < 5; ++page) {
    Form2->hide();
    Form1->PageControl1->SetActivePageIndex(page);
    Form1->N10->trigger();
    EXPECT_TRUE(Form2->isVisible()) << page;
    EXPECT_EQ(Form2->PageControl1->ActivePageIndex(), optionsPage[page]) << page;
  }
  EXPECT_EQ(Form2->PageControl1->PageCaption(2), "Общие");
}

// The unnamed constants' items and "Ф&ункциональные кнопки" work through
// the function-keys window.
TEST_F(MainWindowTest, TheUnnamedConstantsAndKeysItems) {
  Write("System/Nonamed.pro", "One\n1");
  Write("System/Nonamedf.pro", "Pi\n3,14");
  StartAndShow();
  NoBoxes();
  EXPECT_EQ(Form19->ListBox7->Items(), std::vector<std::string>{"One"});

  Form1->N37->trigger();  // the delivered list, the flag as it was
  EXPECT_EQ(Form19->ListBox7->Items(), std::vector<std::string>{"Pi"});
  EXPECT_FALSE(Form19->UseDefaults);
  Form1->N48->trigger();  // back to Nonamed.pro
  EXPECT_EQ(Form19->ListBox7->Items(), std::vector<std::string>{"One"});
  Form19->ListBox8->SetItem(0, "2");
  Form1->N49->trigger();
  EXPECT_EQ(Bytes("System/Nonamed.pro"), "One\n2");
  EXPECT_FALSE(Form19->isVisible());

  Form1->N51->trigger();  // the add dialog, without the keys window
  EXPECT_TRUE(Form20->isVisible());
  EXPECT_EQ(Form20->Caption(), "Добавить");
  EXPECT_FALSE(Form19->isVisible());
  Form20->hide();

  Form19->PageControl1->SetActivePageIndex(0);
  Form1->N50->trigger();
  EXPECT_TRUE(Form19->isVisible());
  EXPECT_EQ(Form19->PageControl1->ActivePageIndex(), 2);
  Form19->hide();
  Form1->N52->trigger();
  EXPECT_TRUE(Form19->isVisible());
  EXPECT_EQ(Form19->PageControl1->ActivePageIndex(), 2);  // as it was left
  NoBoxes();
}

}  // namespace
