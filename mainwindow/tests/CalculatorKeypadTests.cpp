// The calculator page's input side as a user drives it: the keypad and the
// letter list, the display's clicks, the base selector typed and chosen,
// the digit keys that follow the base, the angle switch, the hot keys, the
// constant keys with their question, the function-keys window's openers
// and the openers of the number tools.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>

#include "forms/Controls.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Startup.h"
#include "mainwindow/tests/DeliveredFolderTest.h"
#include "numbertools/Formats.h"
#include "numbertools/Hardware.h"
#include "numbertools/NumList.h"
#include "numbertools/Rational.h"
#include "numbertools/Roman.h"
#include "numbertools/UnitsConv.h"
#include "settings/Btns.h"
#include "settings/Properties.h"

namespace {

class CalculatorKeypadTest : public DeliveredFolderTest {
 protected:
  void SetUp() override {
    DeliveredFolderTest::SetUp();
    windows = std::make_unique<WindowSet>();
  }
  void TearDown() override {
    windows.reset();
    DeliveredFolderTest::TearDown();
  }
  void Show() {
    Form1->show();
    Form1->activateWindow();
    QApplication::processEvents();
    NoBoxes();
  }
  void NoBoxes() {
    for (const auto& d : dialogs->shown) ADD_FAILURE() << d.caption << ": " << d.text;
    dialogs->Clear();
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> boxes;
    for (const auto& d : dialogs->shown) boxes.push_back(d.caption + ": " + d.text);
    dialogs->Clear();
    return boxes;
  }
  static std::string Display() { return Form1->Edit5->Text(); }
  // Presses keys by their captions, as clicks.
  static void Click(const std::vector<forms::Button*>& keys) {
    for (forms::Button* key : keys) key->click();
  }
  // Types into a widget as the keyboard does, one key per character.
  static void Type(QWidget* widget, const std::string& text) {
    for (char c : text) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(c)));
      QApplication::sendEvent(widget, &press);
    }
  }
  // Types the base selector's text anew.
  static void TypeBase(const std::string& text) {
    Form1->ComboBox2->lineEdit()->selectAll();
    Type(Form1->ComboBox2->lineEdit(), text);
  }
  static void ChooseBase(int index) {
    Form1->ComboBox2->showPopup();
    Form1->ComboBox2->view()->setCurrentIndex(Form1->ComboBox2->model()->index(index, 0));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(Form1->ComboBox2->view(), &enter);
  }
  static void ChooseAngleUnit(int item) {
    Form1->RadioGroup2->findChildren<QRadioButton*>().at(item)->click();
  }

  std::unique_ptr<WindowSet> windows;
};

TEST_F(CalculatorKeypadTest, TheKeysAsClicked) {
  Show();
  const std::vector<std::pair<forms::Button*, const char*>> captions = {
      {Form1->Button25, "0"},  {Form1->Button16, "1"},  {Form1->Button17, "2"},
      {Form1->Button18, "3"},  {Form1->Button19, "4"},  {Form1->Button20, "5"},
      {Form1->Button21, "6"},  {Form1->Button22, "7"},  {Form1->Button23, "8"},
      {Form1->Button24, "9"},  {Form1->Button120, "A"}, {Form1->Button119, "B"},
      {Form1->Button118, "C"}, {Form1->Button115, "D"}, {Form1->Button116, "E"},
      {Form1->Button117, "F"}, {Form1->Button26, "."},  {Form1->Button39, "+/-"},
      {Form1->BitBtn3, "<--"}, {Form1->BitBtn1, "CE"},  {Form1->BitBtn2, "C"},
      {Form1->Button67, "pi"}, {Form1->Button68, "e"},  {Form1->Button98, "Список"},
      {Form1->Button99, "Named"}, {Form1->Button83, "Unnamed"}};
  for (const auto& [key, caption] : captions) EXPECT_EQ(key->Caption(), caption);
  EXPECT_EQ(Form1->ComboBox3->Count(), 26);
  EXPECT_EQ(Form1->ComboBox3->Item(25), "Z");

  Click({Form1->Button16, Form1->Button17, Form1->Button26, Form1->Button20, Form1->Button26});
  EXPECT_EQ(Display(), "12.5");
  Click({Form1->Button39});
  EXPECT_EQ(Display(), "-12.5");
  Click({Form1->BitBtn3, Form1->BitBtn3});
  EXPECT_EQ(Display(), "-12");
  Click({Form1->Button28, Form1->Button24, Form1->Button27});
  EXPECT_EQ(Display(), "-3");
  Click({Form1->Button120, Form1->Button117});
  EXPECT_EQ(Display(), "AF");
  EXPECT_EQ(Form1->Edit6->Text(), "");  // a new calculation
  // The letter list appends its letter at every choice, the same one too.
  for (int k = 0; k < 2; ++k) {
    Form1->ComboBox3->showPopup();
    Form1->ComboBox3->view()->setCurrentIndex(Form1->ComboBox3->model()->index(25, 0));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(Form1->ComboBox3->view(), &enter);
  }
  EXPECT_EQ(Display(), "AFZZ");
  Form1->Edit6->SetText("7");
  Form1->Label14->show();
  Click({Form1->BitBtn2});
  EXPECT_EQ(Display(), "0");
  EXPECT_EQ(Form1->Edit6->Text(), "");
  EXPECT_TRUE(Form1->Label14->isHidden());
  Click({Form1->Button25, Form1->Button25});
  EXPECT_EQ(Display(), "0");

  // With DropKeyFocus the focus goes to "=" after each key.
  Form2->DropKeyFocus = true;
  Form1->Button17->setFocus();
  Click({Form1->Button17});
  EXPECT_EQ(Form1->focusWidget(), Form1->Button27);
  NoBoxes();
}

// A click makes the display and ANS typeable as the settings say; a
// double click on the display acts as they say.
TEST_F(CalculatorKeypadTest, TheDisplaysClicks) {
  Show();
  auto mouse = [](forms::Edit* edit, QEvent::Type type) {
    QMouseEvent event(type, QPointF(3, 3), edit->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &event);
  };
  auto click = [&](forms::Edit* edit) {
    mouse(edit, QEvent::MouseButtonPress);
    mouse(edit, QEvent::MouseButtonRelease);
  };
  Form2->ManualInput = true;
  Form1->Edit5->setReadOnly(true);
  click(Form1->Edit5);  // the setting takes effect at the first click
  EXPECT_FALSE(Form1->Edit5->isReadOnly());
  Form2->ManualInput = false;
  click(Form1->Edit5);
  EXPECT_TRUE(Form1->Edit5->isReadOnly());
  Form2->AnsEditable = true;
  EXPECT_TRUE(Form1->Edit6->isReadOnly());
  click(Form1->Edit6);
  EXPECT_FALSE(Form1->Edit6->isReadOnly());

  Click({Form1->Button18, Form1->Button28, Form1->Button19});
  Form2->DoubleClickAction = 0;  // the field's own selection only
  mouse(Form1->Edit5, QEvent::MouseButtonDblClick);
  EXPECT_EQ(Display(), "4");
  Form2->DoubleClickAction = 2;  // "="
  mouse(Form1->Edit5, QEvent::MouseButtonDblClick);
  EXPECT_EQ(Display(), "7");
  Form2->DoubleClickAction = 1;  // "CE"
  mouse(Form1->Edit5, QEvent::MouseButtonDblClick);
  EXPECT_EQ(Display(), "0");
  NoBoxes();
}

// The selector converts at each keystroke, from where its typing began;
// a base chosen from the list settles it.
TEST_F(CalculatorKeypadTest, TheBaseSelectorTypedAndChosen) {
  Form2->ConvertDisplayOnBaseChange = true;
  Show();
  Form1->Edit5->SetText("255");
  TypeBase("16");
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Ошибка при преобразовании системы счисления: "
                                              "Основание системы счисления не может быть "
                                              "нулевым или единичным"});
  EXPECT_EQ(Display(), "F.Fe+1");
  EXPECT_EQ(Form1->Label17->Caption(), "16");
  ChooseBase(2);  // "10"
  EXPECT_EQ(Display(), "255");
  EXPECT_EQ(Form1->Label17->Caption(), "10");
  EXPECT_EQ(Form1->ComboBox2->Count(), 4);

  // Base 2 passed on the way to 20 loses nothing: typed back to 10, the
  // display is as it was.
  Form1->Edit5->SetText("0,1");
  TypeBase("20");
  const std::string inTwenty = Display();
  EXPECT_EQ(inTwenty, Form1->ConvertBase("0,1", 10, 20));
  Form1->ComboBox2->lineEdit()->backspace();
  TypeBase("10");
  Boxes();
  EXPECT_EQ(Display(), "0,1");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(Form1->ComboBox2->lineEdit(), &enter);
  EXPECT_EQ(Form1->ComboBox2->Count(), 4);  // Enter adds nothing

  // Typed above 36: the notice, base 36.
  TypeBase("40");
  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         ": Основание системы счисления не может быть > 36. Выставлено 36"}));
  EXPECT_EQ(Form1->DisplayBase, 36);

  // A text that is no integer goes to the last-resort report.
  TypeBase("1x");
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], "Vexora: Недопустимое число: '1x'");
}

// The digit keys follow the base when the settings ask: at the first show
// for base 10 and at each change of the selector.
TEST_F(CalculatorKeypadTest, TheDigitKeysFollowTheBase) {
  Form2->DisableDigitKeys = true;
  Show();
  const std::vector<forms::Button*> keys = {
      Form1->Button17, Form1->Button18, Form1->Button19,  Form1->Button20,  Form1->Button21,
      Form1->Button22, Form1->Button23, Form1->Button24,  Form1->Button120, Form1->Button119,
      Form1->Button118, Form1->Button115, Form1->Button116, Form1->Button117};  // 2 ... F
  auto enabled = [&] {
    int count = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (keys[k]->isEnabled()) ++count;
      // The enabled keys are the lowest ones.
      if (k > 0 && keys[k]->isEnabled()) {
        EXPECT_TRUE(keys[k - 1]->isEnabled());
      }
    }
    return count;
  };
  EXPECT_EQ(enabled(), 8);  // 2 to 9
  TypeBase("8");
  EXPECT_EQ(enabled(), 6);  // 2 to 7
  ChooseBase(3);
  EXPECT_EQ(enabled(), 14);
  TypeBase("2");
  EXPECT_EQ(enabled(), 0);
  EXPECT_TRUE(Form1->Button16->isEnabled());  // '0', '1' and the list are not touched
  EXPECT_TRUE(Form1->Button25->isEnabled());
  EXPECT_TRUE(Form1->ComboBox3->isEnabled());
  NoBoxes();
}

TEST_F(CalculatorKeypadTest, TheAngleSwitch) {
  Form2->ConvertAnglesOnUnitChange = true;
  Show();
  Form1->Edit5->SetText("1");
  ChooseAngleUnit(0);  // "Градусы"
  EXPECT_EQ(Form1->PreviousAngleUnit, 0);
  EXPECT_EQ(Display(), "57,29577951308232");
  Form1->Edit5->SetText("180");
  ChooseAngleUnit(1);  // "Радианы"
  EXPECT_EQ(Display(), "3,141592653589793");
  EXPECT_EQ(Form1->PreviousAngleUnit, 1);
  NoBoxes();
}

// With the hot keys on, characters typed anywhere on the page but in its
// fields act as keys, and still reach the control they were typed in.
TEST_F(CalculatorKeypadTest, TheHotKeys) {
  Show();
  ASSERT_TRUE(Form1->isActiveWindow());
  Form2->HotKeys = false;
  Form1->Button27->setFocus();
  Type(Form1->Button27, "1");
  EXPECT_EQ(Display(), "0");  // off
  Form2->HotKeys = true;
  Type(Form1->Button27, "12+3=");
  EXPECT_EQ(Display(), "15");
  Type(Form1->Button27, "ab");
  EXPECT_EQ(Display(), "ab");
  Type(Form1->Button27, ",0,!%&*-/");  // none of them fails
  Boxes();
  Form1->BitBtn2->click();
  Form1->Button27->setFocus();
  Type(Form1->Button27, "7*6=");
  EXPECT_EQ(Display(), "42");

  // Typed into the display: the display's own text.
  Form2->ManualInput = true;
  Form1->Edit5->setReadOnly(false);
  Form1->Edit5->setFocus();
  Form1->Edit5->end(false);
  Type(Form1->Edit5, "5");
  EXPECT_EQ(Display(), "425");
  // Another page: nothing.
  Form1->PageControl1->SetActivePageIndex(TForm1::FunctionsPage);
  Form1->Button1->setFocus();
  Type(Form1->Button1, "9");
  EXPECT_EQ(Display(), "425");
  NoBoxes();
}

// The constant keys insert their constants; a letter whose constant is not
// loaded is asked about, and Yes loads the list without inserting.
TEST_F(CalculatorKeypadTest, TheConstantKeys) {
  Write("System/UserCnst.pro", "z 1.5 0\r\n");
  Write("System/ConstBut.pro", "z\r\n");
  Form2->LoadUserConstantsAtStart = false;
  Show();
  Form1->Button67->click();
  EXPECT_EQ(Display(), "3,141592653589793");
  EXPECT_TRUE(Form1->ConstantInserted);
  ASSERT_EQ(Form1->Button87->Caption(), "z");
  Form1->Button87->click();
  EXPECT_EQ(Boxes(), std::vector<std::string>{
                         "Запрос перед загрузкой: Эта константа не загружена. Загрузить?"});
  EXPECT_EQ(Display(), "3,141592653589793");
  dialogs->answers = {true};
  Form1->Button87->click();
  EXPECT_TRUE(Form1->UserConstantsLoaded);
  EXPECT_EQ(Display(), "3,141592653589793");
  Boxes();
  Form1->Button87->click();
  EXPECT_EQ(Display(), "1,5");
  // In base 2.
  Form1->DisplayBase = 2;
  Form1->Button68->click();
  EXPECT_EQ(Display(), Form1->FormatInBase(2.718281828459045L, 2, nullptr, 18));
  NoBoxes();
}

// The function-keys window and the converter insert values through the
// main window; each key of the window's pages opens it without its binding
// controls, as do the menu commands.
TEST_F(CalculatorKeypadTest, TheFunctionKeysWindowAndItsValues) {
  Show();
  ASSERT_TRUE(Form19->OnInsertValue);
  ASSERT_TRUE(Form21->OnInsertValue);
  Form19->OnInsertValue("0,25", true);
  EXPECT_EQ(Display(), "0,25");
  Form21->OnInsertValue("12", true);
  EXPECT_EQ(Display(), "12");

  struct Case {
    forms::Button* key;
    QAction* item;
    int page;
    std::vector<QWidget*> hidden;
  };
  const Case cases[] = {
      {Form1->Button98, Form1->N122, 0, {Form19->Panel1, Form19->Button1}},
      {Form1->Button99, Form1->N123, 1, {Form19->Panel2, Form19->Button12}},
      {Form1->Button83, Form1->N46, 2, {Form19->Panel3}},
  };
  for (const Case& k : cases) {
    for (int by = 0; by < 2; ++by) {
      SCOPED_TRACE(k.page);
      if (by == 0)
        k.key->click();
      else
        k.item->trigger();
      EXPECT_TRUE(Form19->isVisible());
      EXPECT_EQ(Form19->PageControl1->ActivePageIndex(), k.page);
      for (QWidget* control : k.hidden) EXPECT_TRUE(control->isHidden());
      Form19->hide();
      for (QWidget* control : k.hidden) EXPECT_FALSE(control->isHidden());
    }
  }
  NoBoxes();
}

// Each number tool opens with the display's value in base 10 (the formats
// tool too); a display that cannot be read is said, the window open.
TEST_F(CalculatorKeypadTest, TheNumberToolsOpenWithTheDisplaysValue) {
  Show();
  struct Case {
    forms::Button* key;
    QAction* item;  // runs the key's command
    forms::Form* window;
    forms::Edit* field;
    bool built;  // the window is built: the key and the item are enabled
  };
  const Case cases[] = {
      {Form1->Button122, Form1->N84, Form21, Form21->Edit1, true},
      {Form1->Button114, Form1->N85, Form23, Form23->Edit7, true},
      {Form1->Button127, Form1->N88, Form24, Form24->Edit1, true},
      {Form1->Button107, Form1->N87, Form25, Form25->Edit11, true},
      {Form1->Button112, Form1->N86, Form26, Form26->Edit2, true},
      {Form1->Button146, Form1->N89, Form31, Form31->Edit1, true},
  };
  Form1->DisplayBase = 16;
  Form1->Edit5->SetText("F.Fe+1");
  // The integer sets' opener sets the window's folder each time.
  Form24->StartFolder = "/elsewhere";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.key->Caption());
    EXPECT_EQ(k.key->isEnabled(), k.built);
    EXPECT_EQ(k.item->isEnabled(), k.built);
    for (int by = 0; by < (k.built ? 2 : 1); ++by) {
      Form1->EntryInProgress = true;
      k.field->SetText("");
      dialogs->answers = {true};  // the 'e' is the exponent
      if (by == 0)
        emit k.key->clicked();
      else
        k.item->trigger();
      EXPECT_TRUE(k.window->isVisible());
      EXPECT_EQ(k.field->Text(), "255");
      EXPECT_FALSE(Form1->EntryInProgress);
      k.window->hide();
    }
  }
  EXPECT_EQ(Form24->StartFolder, Form1->BaseFolder);
  Boxes();

  Form1->Edit5->SetText("G");
  Form26->Edit2->SetText("12");
  Form1->Button112Click(Form1);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Ошибка при изменении системы счисления: "
                                              "Основание системы счисения мало для "
                                              "представления символа G"});
  EXPECT_TRUE(Form26->isVisible());
  EXPECT_EQ(Form26->Edit2->Text(), "12");
}

}  // namespace
