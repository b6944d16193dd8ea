// The function-keys window and its unnamed-constant dialog, driven as a
// user drives them, with key widgets of the test's own in place of the
// calculator's keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Tables.h"
#include "forms/Testing.h"
#include "platform/TextFile.h"
#include "settings/BaseFolderTest.h"
#include "settings/Btns.h"
#include "settings/ExitFiles.h"
#include "settings/Nonamed.h"
#include "settings/Properties.h"

namespace {

using Shown = forms::testing::ShownDialog;
using Lines = std::vector<std::string>;

// Text and caption of the error box that a start without Nonamed.pro raises. The missing-file test
// compares both exactly, so they must change together with the program's wording.
constexpr const char* kNoUnnamedFile = "Не удаётся открыть файл неименованных констант.";
constexpr const char* kCreateCaption = "Ошибка при создании функциональных кнопок";

// The calculator's user keys as the window binds them: 15 function keys and
// 8 constant keys.
struct CalculatorKeys {
  forms::Form window;
  std::array<forms::Button*, TForm19::FunctionKeyCount> functions{};
  std::array<forms::Button*, TForm19::ConstantKeyCount> constants{};
  CalculatorKeys() {
    for (auto& key : functions) key = new forms::Button("", &window);
    for (auto& key : constants) key = new forms::Button("", &window);
  }
  // Returned in key order, so the result can be compared with the items of ListBox3 as a whole.
  Lines FunctionCaptions() const {
    Lines captions;
    for (auto* key : functions) captions.push_back(key->Caption());
    return captions;
  }
};

// Runs the window and its dialog against a temporary base folder. The program's windows find one
// another through the globals Form19, Form20 and Form2, so the fixture sets each one next to the
// object it owns and clears it again afterwards. A test stores its files, calls Start, optionally
// LoadBindings, and then Wire if it needs the keys or the callbacks.
class KeysWindowTest : public BaseFolderTest {
 protected:
  void SetUp() override {
    BaseFolderTest::SetUp();
    InitEngineLists();
  }

  // The order matters. Destroying the window can still write a file of kept constants, so the base
  // folder goes last, and the engine lists outlive the windows that were filled from them. Each
  // global is cleared so that the next test does not meet a dangling pointer.
  void TearDown() override {
    dialog.reset();
    Form20 = nullptr;
    window.reset();
    Form19 = nullptr;
    settings.reset();
    Form2 = nullptr;
    FreeEngineLists();
    BaseFolderTest::TearDown();
  }

  std::string SystemFile(const std::string& name) const { return base->File("System/" + name); }
  // Takes UTF-8, while Bytes returns what is on disk. Cyrillic text read back from a constants
  // file therefore has to be compared with CP1251 bytes. A failed write marks the test as failed
  // but returns only from this helper.
  void Store(const std::string& name, const std::string& utf8) const {
    ASSERT_TRUE(vx::WriteTextFile(SystemFile(name), utf8));
  }
  // The optional matters when comparing with "": that passes only for a file that was read and is
  // empty, not when there is no result.
  std::optional<std::string> Bytes(const std::string& name) const {
    return forms::testing::ReadBytes(SystemFile(name));
  }

  // Creates the window and its dialog as the window set does.
  TForm19& Start() {
    // The window reads Nonamed.pro while it is created, so the file has to be stored before this
    // call. A second call in one test replaces both objects, which gives a fresh start on whatever
    // the folder holds by then.
    window = std::make_unique<TForm19>();
    Form19 = window.get();
    dialog = std::make_unique<TForm20>();
    Form20 = dialog.get();
    return *window;
  }

  // What the start-up loaders do with the two binding files.
  void LoadBindings(const Lines& functions, const Lines& constants) {
    // Lines beyond the given ones are left alone, so LoadBindings({}, {}) only raises the two
    // flags. Those flags are what permits the window to write Buttons.pro and ConstBut.pro later.
    for (std::size_t k = 0; k < functions.size(); ++k) window->ListBox3->SetItem(int(k), functions[k]);
    for (std::size_t k = 0; k < constants.size(); ++k) window->ListBox4->SetItem(int(k), constants[k]);
    window->FunctionBindingsRead = true;
    window->ConstantBindingsRead = true;
  }

  // What the main window hands over at its first show, then its apply.
  void Wire() {
    // Keys and callbacks must be in place before the closing click, which copies the lists to the
    // captions. Without that click the captions would stay empty, and the next hide, which refills
    // the lists from the captions, would wipe the loaded bindings.
    window->FunctionKeys = keys.functions;
    window->ConstantKeys = keys.constants;
    // Both callbacks append to one log, so a test can check kind, text, flag and order together:
    // inserting 42 as a number leaves the line "insert 42 1".
    window->OnApplyFunction = [this](const std::string& name, bool flag) {
      calls.push_back("apply " + name + (flag ? " 1" : " 0"));
    };
    window->OnInsertValue = [this](const std::string& text, bool isNumber) {
      calls.push_back("insert " + text + (isNumber ? " 1" : " 0"));
    };
    window->Button7Click(window->Button7);
  }

  // Line k of ListBox7 describes the value on line k of ListBox8, so both arguments need the same
  // length.
  void SetUnnamed(const Lines& descriptions, const Lines& values) {
    window->ListBox7->SetItems(descriptions);
    window->ListBox8->SetItems(values);
  }

  // The dialog's OK with the given texts.
  void Enter(const std::string& description, const std::string& value) {
    // The dialog must have been opened through Button14 (add) or Button17 (change) first, because
    // that sets the mode in which OK stores the texts. An accepted entry hides the dialog; a
    // refused one gives a notice and leaves it open.
    dialog->Edit1->SetText(description);
    dialog->Edit2->SetText(value);
    dialog->Button1Click(dialog->Button1);
  }

  // Created only by the test of the default constants, which needs a settings flag; the other
  // tests run without a settings window.
  std::unique_ptr<TForm2> settings;
  std::unique_ptr<TForm19> window;
  std::unique_ptr<TForm20> dialog;
  CalculatorKeys keys;
  Lines calls;
};

// Repeat(15) is the function list with no key bound, Repeat(8) the constant list in the same
// state.
Lines Repeat(std::size_t count, const std::string& text = "") { return Lines(count, text); }

// ---------------------------------------------------------------- key bindings

TEST_F(KeysWindowTest, AppliedBindingsReachTheKeysAndUnappliedOnesAreDroppedOnHide) {
  // An empty file is enough for a quiet start; a missing one would add an error box to the
  // recorded dialogs.
  Store("Nonamed.pro", "");
  Start();
  LoadBindings({"", "", "tg"}, {"p"});
  Wire();
  EXPECT_EQ(keys.functions[2]->Caption(), "tg");
  EXPECT_EQ(keys.constants[0]->Caption(), "p");

  window->show();
  // The list of functions offered for binding comes from the function list.
  const Lines offered = window->ListBox1->Items();
  // Fatal, because the position found here becomes an item index below; a miss would select a line
  // past the end.
  ASSERT_NE(std::find(offered.begin(), offered.end(), "sin"), offered.end());
  window->ListBox3->SetItemIndex(2);
  window->ListBox1->SetItemIndex(int(std::find(offered.begin(), offered.end(), "sin") - offered.begin()));
  // The apply button is enabled only while the lists differ from what was applied. Choosing lines
  // alone is no change, so it is still off here.
  EXPECT_FALSE(window->Button7->isEnabled());
  window->Button1Click(window->Button1);
  EXPECT_EQ(window->ListBox3->Item(2), "sin");
  EXPECT_TRUE(window->Button7->isEnabled());
  EXPECT_EQ(keys.functions[2]->Caption(), "tg");  // not before apply
  window->Button7Click(window->Button7);
  EXPECT_EQ(keys.functions[2]->Caption(), "sin");
  EXPECT_FALSE(window->Button7->isEnabled());

  // Bound, removed and cleared without apply: the keys keep their captions
  // and the hidden window's lists show them again.
  window->ListBox3->SetItemIndex(0);
  // Puts "sin" on function key 0 as well, since ListBox1 still has it chosen. Together with the
  // next two clicks this leaves three different kinds of pending change.
  window->Button1Click(window->Button1);
  window->ListBox4->SetItemIndex(0);
  window->Button11Click(window->Button11);
  EXPECT_EQ(window->ListBox4->Item(0), "");
  window->Button3Click(window->Button3);
  EXPECT_EQ(window->ListBox3->Items(), Repeat(15));
  window->hide();
  EXPECT_EQ(keys.FunctionCaptions(), window->ListBox3->Items());
  EXPECT_EQ(window->ListBox3->Item(2), "sin");
  EXPECT_EQ(window->ListBox3->Item(0), "");
  EXPECT_EQ(window->ListBox4->Item(0), "p");
}

TEST_F(KeysWindowTest, BindingNeedsAKeyLineAndAName) {
  Store("Nonamed.pro", "");
  Start();
  LoadBindings({}, {});
  Wire();
  window->show();
  // A key line without a name, then a name without a key line.
  window->ListBox4->SetItemIndex(1);
  // Index -1 means that no line is chosen.
  window->ListBox6->SetItemIndex(-1);
  window->Button12Click(window->Button12);
  window->ListBox4->SetItemIndex(-1);
  window->ListBox6->SetItemIndex(0);
  window->Button12Click(window->Button12);
  // Removing needs a key line too. With none chosen, the click must neither alter the list nor
  // enable the apply button.
  window->Button11Click(window->Button11);
  EXPECT_EQ(window->ListBox4->Items(), Repeat(8));
  EXPECT_FALSE(window->Button7->isEnabled());
  // Both chosen: the constant's letter goes to the key, OK applies and hides.
  window->ListBox4->SetItemIndex(1);
  window->Button12Click(window->Button12);
  // Compared with the offered item rather than a fixed letter, so the test does not depend on the
  // order of the engine's constants.
  EXPECT_EQ(window->ListBox4->Item(1), window->ListBox6->Item(0));
  window->Button5Click(window->Button5);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(keys.constants[1]->Caption(), window->ListBox6->Item(0));
}

// A hide normally refills the lists from the key captions. Before the keys are handed over there
// are none to read, and refilling anyway would blank the lists and lose the bindings just loaded.
TEST_F(KeysWindowTest, ApplyBeforeTheKeysAreHandedOverChangesNothing) {
  Store("Nonamed.pro", "");
  Start();
  LoadBindings({"sin"}, {"e"});
  window->Button7Click(window->Button7);
  window->show();
  window->hide();
  // The lists keep what the loaders read.
  EXPECT_EQ(window->ListBox3->Item(0), "sin");
  EXPECT_EQ(window->ListBox4->Item(0), "e");
  // Applies the lists that survived the early click and the hide, which shows that the first apply
  // did not use them up.
  Wire();
  EXPECT_EQ(keys.functions[0]->Caption(), "sin");
}

TEST_F(KeysWindowTest, EveryShowAndHideWritesTheBindingFiles) {
  Store("Nonamed.pro", "");
  Start();
  LoadBindings({"f", "", "g"}, {});
  Wire();
  window->show();
  // One line per key, each closed by a line end: "f", "" and "g" take three, the twelve unbound
  // keys twelve more, 15 in all. Unlike Nonamed.pro, the last line is closed as well.
  const std::string functions = "f\n\ng\n" + std::string(12, '\n');
  EXPECT_EQ(Bytes("Buttons.pro"), functions);
  EXPECT_EQ(Bytes("ConstBut.pro"), std::string(8, '\n'));
  // Applied, then hidden: the hide writes the new binding.
  window->ListBox4->SetItemIndex(7);
  window->ListBox6->SetItemIndex(1);
  window->Button12Click(window->Button12);
  window->Button7Click(window->Button7);
  window->hide();
  EXPECT_EQ(Bytes("ConstBut.pro"), std::string(7, '\n') + window->ListBox6->Item(1) + "\n");
}

// A window that never loaded a binding file holds empty lists, and saving them would destroy the
// user's bindings. The two flags are independent: with {true, false}, Buttons.pro becomes 15 bare
// line ends while ConstBut.pro keeps "q\n".
TEST_F(KeysWindowTest, BindingFilesThatWereNeverReadAreNeverWritten) {
  const std::string storedFunctions = "f\n\ng\n";
  const std::string storedConstants = "q\n";
  struct Case {
    bool functionsRead, constantsRead;
  };
  // The files are stored anew in each round because a round with a flag set overwrites one of
  // them. The case with both flags set is what the previous test covers.
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
    Store("Nonamed.pro", "");
    Store("Buttons.pro", storedFunctions);
    Store("ConstBut.pro", storedConstants);
    Start();
    window->FunctionBindingsRead = c.functionsRead;
    window->ConstantBindingsRead = c.constantsRead;
    Wire();  // empty keys: the lists do not hold what the files store
    window->show();
    window->hide();
    window->FormDestroy(window.get());
    // Destroyed before the files are examined, so that a write at exit would be noticed too, not
    // only one from show, hide or FormDestroy.
    window.reset();
    // Compares two truth values: the stored text must be intact exactly when its flag was off.
    EXPECT_EQ(Bytes("Buttons.pro") == storedFunctions, !c.functionsRead);
    EXPECT_EQ(Bytes("ConstBut.pro") == storedConstants, !c.constantsRead);
    if (c.functionsRead) {
      EXPECT_EQ(Bytes("Buttons.pro"), std::string(15, '\n'));
    }
    if (c.constantsRead) {
      EXPECT_EQ(Bytes("ConstBut.pro"), std::string(8, '\n'));
    }
  }
}

TEST_F(KeysWindowTest, KeyNumbersAndDescriptionsSelectTheirPartnerLines) {
  Store("Nonamed.pro", "a\n1\nb\n2\nc\n3");
  Start();
  using List = forms::ListBox* TForm19::*;
  // Each pair appears in both directions, since either list can be the one the user clicks.
  const std::pair<List, List> partners[] = {
      {&TForm19::ListBox2, &TForm19::ListBox3}, {&TForm19::ListBox3, &TForm19::ListBox2},
      {&TForm19::ListBox4, &TForm19::ListBox5}, {&TForm19::ListBox5, &TForm19::ListBox4},
      {&TForm19::ListBox7, &TForm19::ListBox8}, {&TForm19::ListBox8, &TForm19::ListBox7},
  };
  for (const auto& [from, to] : partners) {
    (window.get()->*from)->SetItemIndex(2);
    EXPECT_EQ((window.get()->*to)->ItemIndex(), 2);
    (window.get()->*from)->SetItemIndex(1);
    EXPECT_EQ((window.get()->*to)->ItemIndex(), 1);
  }
}

// ---------------------------------------------------------------- running and inserting

TEST_F(KeysWindowTest, RunAndInsertNeedANonEmptyChoice) {
  Store("Nonamed.pro", "Пи\n3,14159\nпусто\n");
  Start();
  Wire();
  using List = forms::ListBox* TForm19::*;
  using Handler = void (TForm19::*)(QObject*);
  // The expected log line is call, then the item's text, then flag: for ListBox8 "insert " +
  // "3,14159" + " 1". A constant's letter from ListBox6 is inserted with flag 0, as it is not a
  // number.
  struct Case {
    List list;
    Handler handler;
    std::string call, flag;  // the callback with the text of line 0
  };
  const Case cases[] = {
      {&TForm19::ListBox1, &TForm19::Button8Click, "apply ", " 0"},
      {&TForm19::ListBox6, &TForm19::Button13Click, "insert ", " 0"},
      {&TForm19::ListBox8, &TForm19::Button16Click, "insert ", " 1"},
  };
  for (const Case& c : cases) {
    // Shown again in each round, because the successful choice of the round before has hidden the
    // window.
    window->show();
    forms::ListBox* list = window.get()->*c.list;
    // Nothing chosen, then an empty line chosen: nothing happens.
    list->SetItemIndex(-1);
    (window.get()->*c.handler)(list);
    // ListBox8 already ends with an empty value, the one belonging to the description "пусто".
    // Adding a line to it alone would break its pairing with ListBox7.
    if (c.list != &TForm19::ListBox8) list->AddItem("");
    list->SetItemIndex(list->Count() - 1);
    ASSERT_EQ(list->Item(list->ItemIndex()), "");
    (window.get()->*c.handler)(list);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(window->isVisible());
    // A choice runs the callback and hides the window.
    list->SetItemIndex(0);
    ASSERT_FALSE(list->Item(0).empty());
    (window.get()->*c.handler)(list);
    EXPECT_EQ(calls, Lines{c.call + list->Item(0) + c.flag});
    EXPECT_FALSE(window->isVisible());
    calls.clear();
  }
}

TEST_F(KeysWindowTest, DoubleClicksRunAndInsert) {
  Store("Nonamed.pro", "x\n42");
  Start();
  Wire();
  window->show();
  window->ListBox8->SetItemIndex(0);
  // Emits the signal instead of calling a handler, so the connection itself is tested. The double
  // click lands on the description, yet the value 42 of the same line is inserted, because
  // choosing a line in ListBox8 chose its partner.
  emit window->ListBox7->DoubleClick();
  EXPECT_EQ(calls, Lines{"insert 42 1"});
}

// ---------------------------------------------------------------- unnamed constants

TEST_F(KeysWindowTest, UnnamedConstantsFileHasTwoLinesEachWithoutAFinalLineEnd) {
  Store("Nonamed.pro", "");
  Start();
  window->show();
  window->Button14Click(window->Button14);
  EXPECT_EQ(dialog->Caption(), "Добавить");
  EXPECT_TRUE(dialog->isVisible());
  Enter("Число Пи", "3,14159");
  EXPECT_FALSE(dialog->isVisible());
  window->Button14Click(window->Button14);
  // An empty description is allowed; only the value is required.
  Enter("", "2.5");
  window->Button14Click(window->Button14);
  Enter("Ноль", "0");
  window->hide();
  // The escapes are the Cyrillic descriptions in CP1251. The constant without a description leaves
  // the blank line before 2.5, which keeps the description and value lines alternating, and
  // nothing follows the final 0.
  EXPECT_EQ(Bytes("Nonamed.pro"), "\xD7\xE8\xF1\xEB\xEE \xCF\xE8\n3,14159\n\n2.5\n\xCD\xEE\xEB\xFC\n0");

  // Deleting all three and hiding leaves an empty file, which reads back
  // as empty lists.
  window->show();
  for (int i = 0; i < 3; ++i) {
    dialogs->answers.push_back(true);
    window->ListBox7->SetItemIndex(0);
    window->Button15Click(window->Button15);
  }
  const auto questions = dialogs->Of(Shown::Question);
  ASSERT_EQ(questions.size(), 3u);
  EXPECT_EQ(questions[0].text, "Вы действительно хотите удалить эту константу?");
  EXPECT_EQ(questions[0].caption, "Запрос перед удалением");
  window->hide();
  EXPECT_EQ(Bytes("Nonamed.pro"), "");
  // Calling FormCreate again rereads the file into the lists, as the menu's reload does.
  window->FormCreate(window.get());
  EXPECT_EQ(window->ListBox7->Count(), 0);
  EXPECT_EQ(window->ListBox8->Count(), 0);
  EXPECT_TRUE(dialogs->Of(Shown::Error).empty());
}

// Values are compared as text, not as numbers: with "2,5" in the list, another "2,5" is refused
// while "2.5" is added.
TEST_F(KeysWindowTest, AddingRefusesAnEmptyOrRepeatedValue) {
  Store("Nonamed.pro", "");
  Start();
  struct Case {
    std::string description, value;
    std::string notice;  // empty: added
  };
  const Case cases[] = {
      {"снова", "2,5", "Константа с таким значением уже присутствует в списке"},
      {"точка", "2.5", ""},
      {"", "7", ""},
      {"пусто", "", "Константа должна иметь какое-либо значение"},
  };
  for (const Case& c : cases) {
    // Resets the lists in each round, so an addition from one case cannot turn up as a duplicate
    // in the next.
    SetUnnamed({"первая"}, {"2,5"});
    dialogs->Clear();
    window->Button14Click(window->Button14);
    Enter(c.description, c.value);
    if (c.notice.empty()) {
      EXPECT_TRUE(Notices().empty()) << c.value;
      EXPECT_FALSE(dialog->isVisible());
      EXPECT_EQ(window->ListBox7->Items(), (Lines{"первая", c.description}));
      EXPECT_EQ(window->ListBox8->Items(), (Lines{"2,5", c.value}));
    } else {
      EXPECT_EQ(Notices(), Lines{c.notice});
      EXPECT_TRUE(dialog->isVisible());
      EXPECT_EQ(window->ListBox8->Items(), Lines{"2,5"});
      // A refusal keeps the dialog open for correction, so it is cancelled here before the next
      // round opens it.
      dialog->Button2Click(dialog->Button2);
      EXPECT_FALSE(dialog->isVisible());
    }
  }
}

// The description and the value are stored as typed in a CP1251 file: a
// character it cannot hold is refused, in either mode, and the dialog stays.
TEST_F(KeysWindowTest, TextsTheFileCannotHoldAreRefused) {
  Store("Nonamed.pro", "a\n1");
  Start();
  const std::string tail = ", которого нет в кодировке Windows-1251: сохранить его в файле нельзя";
  struct Case {
    bool add;
    std::string description, value;
    std::string notice;
  };
  // Both fields are tested in both add and change mode taken together. The last case is the
  // mathematical minus sign U+2212, which looks like a hyphen but has no place in CP1251.
  const Case cases[] = {
      {true, "угол λ", "1,5", "Описание содержит символ «λ»" + tail},
      {true, "омега", "2ω", "Значение содержит символ «ω»" + tail},
      {false, "a", "∞", "Значение содержит символ «∞»" + tail},
      {false, "a\u2212", "1", "Описание содержит символ «\u2212»" + tail},
  };
  for (const Case& c : cases) {
    dialogs->Clear();
    // Changing needs a chosen line; for adding the choice has no effect.
    window->ListBox7->SetItemIndex(0);
    if (c.add) {
      window->Button14Click(window->Button14);
    } else {
      window->Button17Click(window->Button17);
    }
    Enter(c.description, c.value);
    EXPECT_EQ(Notices(), Lines{c.notice}) << c.description;
    EXPECT_TRUE(dialog->isVisible());
    dialog->Button2Click(dialog->Button2);
  }
  // Writes the lists out, so unchanged bytes show that none of the refused texts reached them.
  window->FormDestroy(window.get());
  EXPECT_EQ(Bytes("Nonamed.pro"), "a\n1");
}

TEST_F(KeysWindowTest, ChangeReplacesTheChosenLineWithoutADuplicateTest) {
  Store("Nonamed.pro", "a\n1\nb\n2");
  Start();
  window->ListBox7->SetItemIndex(1);
  window->Button17Click(window->Button17);
  EXPECT_EQ(dialog->Caption(), "Изменить");
  EXPECT_FALSE(dialog->AddMode);
  EXPECT_EQ(dialog->Edit1->Text(), "b");
  EXPECT_EQ(dialog->Edit2->Text(), "2");
  // Value "1" already stands on the line of a. Adding would refuse it, but a change has no such
  // test, since otherwise keeping a line's own value would count as a duplicate.
  Enter("B", "1");
  EXPECT_EQ(window->ListBox7->Items(), (Lines{"a", "B"}));
  EXPECT_EQ(window->ListBox8->Items(), (Lines{"1", "1"}));
  // Without a chosen description nothing opens.
  dialog->hide();
  window->ListBox7->SetItemIndex(-1);
  window->Button17Click(window->Button17);
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(KeysWindowTest, AnOddLastLineIsADescriptionWithAnEmptyValue) {
  Store("Nonamed.pro", "a\n1\nodd");
  Start();
  EXPECT_EQ(window->ListBox7->Items(), (Lines{"a", "odd"}));
  EXPECT_EQ(window->ListBox8->Items(), (Lines{"1", ""}));
  window->ListBox7->SetItemIndex(1);
  window->Button17Click(window->Button17);
  EXPECT_EQ(dialog->Edit1->Text(), "odd");
  EXPECT_EQ(dialog->Edit2->Text(), "");
  // Filling in the missing value completes the pair, so the next write gives an even number of
  // lines.
  Enter("odd", "5");
  EXPECT_EQ(window->ListBox8->Items(), (Lines{"1", "5"}));
  window->show();
  EXPECT_EQ(Bytes("Nonamed.pro"), "a\n1\nodd\n5");
}

TEST_F(KeysWindowTest, DeleteWithoutAChoiceAsksNothingAndKeepsTheList) {
  Store("Nonamed.pro", "a\n1\nb\n2");
  Start();
  window->ListBox7->SetItemIndex(-1);
  window->ListBox8->SetItemIndex(-1);
  // A "yes" is waiting, so if the question were asked by mistake the line would really be deleted
  // and the counts below would show it.
  dialogs->answers.push_back(true);
  window->Button15Click(window->Button15);
  EXPECT_TRUE(dialogs->shown.empty());
  EXPECT_EQ(window->ListBox7->Count(), 2);
  EXPECT_EQ(window->ListBox8->Count(), 2);
  // "No" keeps the line; "Yes" deletes it from both lists.
  dialogs->answers = {false};
  // Chosen through the value list this time; the description follows, and the deletion removes the
  // line from both. The choice also survives the "No", so the second click needs no new one.
  window->ListBox8->SetItemIndex(0);
  window->Button15Click(window->Button15);
  EXPECT_EQ(window->ListBox7->Count(), 2);
  dialogs->answers = {true};
  window->Button15Click(window->Button15);
  EXPECT_EQ(window->ListBox7->Items(), Lines{"b"});
  EXPECT_EQ(window->ListBox8->Items(), Lines{"2"});
}

TEST_F(KeysWindowTest, ChangeFindsItsLineAgainAfterTheListChanged) {
  Store("Nonamed.pro", "a\n1\nb\n2\nc\n3");
  Start();
  // The dialog is open on b while a is deleted: b has moved up a line.
  window->ListBox7->SetItemIndex(1);
  window->Button17Click(window->Button17);
  dialogs->answers = {true};
  window->ListBox7->SetItemIndex(0);
  window->Button15Click(window->Button15);
  Enter("B", "22");
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(window->ListBox7->Items(), (Lines{"B", "c"}));
  EXPECT_EQ(window->ListBox8->Items(), (Lines{"22", "3"}));

  // The dialog is open on c while c itself is deleted: nothing changes.
  window->ListBox7->SetItemIndex(1);
  window->Button17Click(window->Button17);
  dialogs->answers = {true};
  window->Button15Click(window->Button15);
  // Drops the recorded question about deleting, leaving just the notice that OK gives.
  dialogs->Clear();
  Enter("C", "33");
  EXPECT_EQ(Notices().size(), 1u);
  // Stays open so that the typed texts are not lost. The list has a single line left, so the old
  // index 1 would point past its end.
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(window->ListBox7->Items(), Lines{"B"});
  EXPECT_EQ(window->ListBox8->Items(), Lines{"22"});
}

TEST_F(KeysWindowTest, MissingFileIsCreatedEmptyAndReportedOnce) {
  Start();
  EXPECT_EQ(Bytes("Nonamed.pro"), "");
  const auto errors = dialogs->Of(Shown::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text, kNoUnnamedFile);
  EXPECT_EQ(errors[0].caption, kCreateCaption);
  EXPECT_EQ(window->ListBox7->Count(), 0);
  window->Button14Click(window->Button14);
  Enter("", "1");
  window->show();
  // The empty description gives the leading line end. Writing is allowed here although the file
  // was missing at the start: the newly created empty file and the empty lists agreed.
  EXPECT_EQ(Bytes("Nonamed.pro"), "\n1");
  EXPECT_EQ(dialogs->Of(Shown::Error).size(), 1u);
}

// A damaged file is not written over while the lists do not hold what it
// stores, and constants entered meanwhile go into a new file beside it at
// exit; once a read succeeds (the menu's "Загрузить список"), the file is
// written.
TEST_F(KeysWindowTest, ADamagedFileIsWrittenOnlyAfterItWasReadAgain) {
  // The explicit length keeps the zero byte of the literal and its terminator as well; without it
  // the string would stop after "a\n1" and the file would be a valid one.
  const std::string damaged("a\n1\0", 5);
  Write("System/Nonamed.pro", damaged);
  Start();
  EXPECT_EQ(dialogs->Of(Shown::Error).size(), 1u);
  window->Button14Click(window->Button14);
  Enter("b", "2");
  window->show();
  window->hide();
  // Show, hide and FormDestroy are the three ways of saving while the window lives; none of them
  // may touch the damaged file.
  window->FormDestroy(window.get());
  EXPECT_EQ(Bytes("Nonamed.pro"), damaged);
  dialogs->Clear();
  window.reset();  // the exit
  const auto errors = dialogs->Of(Shown::Error);
  ASSERT_EQ(errors.size(), 1u);
  std::vector<std::string> beside;
  // The rest of the new file's name is not known in advance, so it is found by its prefix. Exactly
  // one must exist, since its path is also part of the expected message.
  for (const auto& e : std::filesystem::directory_iterator(SystemFile("")))
    if (e.path().filename().string().rfind("Nonamed-", 0) == 0) beside.push_back(e.path());
  ASSERT_EQ(beside.size(), 1u);
  EXPECT_EQ(errors[0].text,
            KeptBesideText(vx::DamagedFileText("Файл неименованных констант",
                                               SystemFile("Nonamed.pro"), vx::TextDamage::NulByte),
                           SystemFile("Nonamed.pro"), "неименованные константы", beside[0]));
  EXPECT_EQ(errors[0].caption, "Ошибка при записи файла");
  EXPECT_EQ(Bytes("Nonamed.pro"), damaged);
  // Holds only the constant typed in this session, because the failed read put nothing into the
  // lists.
  EXPECT_EQ(forms::testing::ReadBytes(beside[0]), "b\n2");
  std::filesystem::remove(beside[0]);

  Start();
  // Stored after Start, so this start meets the damaged file again and the read that succeeds is
  // the second one. From then on the lists hold a, and saving adds b without losing it.
  Store("Nonamed.pro", "a\n1");
  window->FormCreate(window.get());
  window->Button14Click(window->Button14);
  Enter("b", "2");
  window->FormDestroy(window.get());
  EXPECT_EQ(Bytes("Nonamed.pro"), "a\n1\nb\n2");
}

TEST_F(KeysWindowTest, DefaultsAreReadWhenTheSettingsAskAndWrittenAtTheNextShow) {
  settings = std::make_unique<TForm2>();
  Form2 = settings.get();
  // Set, with Form2 already pointing to the settings, before Start, because the window decides at
  // its creation which file to read.
  settings->LoadDefaultUnnamedConstants = true;
  Store("Nonamed.pro", "own\n1");
  Store("Nonamedf.pro", "default\n2,5");
  Start();
  EXPECT_EQ(window->ListBox7->Items(), Lines{"default"});
  // Dropped once the defaults were read; otherwise a later reload would bring them back in place
  // of the user's own list.
  EXPECT_FALSE(window->UseDefaults);
  window->show();
  EXPECT_EQ(Bytes("Nonamed.pro"), "default\n2,5");
  EXPECT_EQ(Bytes("Nonamedf.pro"), "default\n2,5");
}

TEST_F(KeysWindowTest, MissingDefaultsKeepTheListAndTheFlag) {
  Store("Nonamed.pro", "own\n1");
  Start();
  // "Восстановить умолчания" without the delivered file.
  window->UseDefaults = true;
  window->FormCreate(window.get());
  // The flag stays up because nothing was read, and the list is not replaced by the empty file
  // that the attempt creates.
  EXPECT_TRUE(window->UseDefaults);
  EXPECT_EQ(window->ListBox7->Items(), Lines{"own"});
  EXPECT_EQ(Bytes("Nonamedf.pro"), "");
  EXPECT_EQ(dialogs->Of(Shown::Error).size(), 1u);
}

TEST_F(KeysWindowTest, LaterReadsAndWritesStayInTheBaseFolder) {
  Store("Nonamed.pro", "a\n1");
  Start();
  // A file dialog changed the current directory.
  forms::testing::TempBaseFolder elsewhere;
  // With a System folder here too, a path relative to the current directory would work without an
  // error and write into the wrong place; the last check would then find that file.
  elsewhere.MakeFolder("System");
  Store("Nonamed.pro", "b\n2");
  window->FormCreate(window.get());  // "Загрузить список"
  EXPECT_EQ(window->ListBox7->Items(), Lines{"b"});
  EXPECT_TRUE(dialogs->Of(Shown::Error).empty());
  window->Button14Click(window->Button14);
  Enter("c", "3");
  window->FormDestroy(window.get());  // "Сохранить список"
  EXPECT_EQ(window->StartFolder, base->Path());
  EXPECT_EQ(Bytes("Nonamed.pro"), "b\n2\nc\n3");
  EXPECT_FALSE(std::filesystem::exists(elsewhere.File("System/Nonamed.pro")));
}

TEST_F(KeysWindowTest, CancelRestoresWhatTheLastShowWroteAndTheKeysShow) {
  Store("Nonamed.pro", "a\n1");
  Start();
  LoadBindings({"sin"}, {});
  Wire();
  // The show writes "a\n1", and this is the state that cancel reads back. Constant b, added
  // afterwards, exists only in the lists.
  window->show();
  window->Button14Click(window->Button14);
  Enter("b", "2");
  window->ListBox3->SetItemIndex(0);
  window->Button2Click(window->Button2);
  EXPECT_EQ(window->ListBox3->Item(0), "");
  // Cancel uses two sources: the constants come from the file, the bindings from the key captions,
  // where "sin" still stands because its removal was never applied.
  window->Button6Click(window->Button6);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->ListBox7->Items(), Lines{"a"});
  EXPECT_EQ(window->ListBox8->Items(), Lines{"1"});
  EXPECT_EQ(window->ListBox3->Item(0), "sin");
  EXPECT_EQ(Bytes("Nonamed.pro"), "a\n1");
  EXPECT_TRUE(dialogs->Of(Shown::Error).empty());
}

// ---------------------------------------------------------------- ways of opening

TEST_F(KeysWindowTest, UnnamedPageHidesTheWindowButtonsWhileShown) {
  Store("Nonamed.pro", "");
  Start();
  const std::vector<QWidget*> buttons = {window->Button5, window->Button6, window->Button7};
  auto hidden = [&] {
    // isHidden tells whether the control itself was hidden. isVisible would be false for every
    // control of a window not yet shown. The lambda is true only if all three are hidden, so its
    // false result does not prove that each one is back; that is why they are also checked one by
    // one.
    for (QWidget* b : buttons)
      if (!b->isHidden()) return false;
    return true;
  };
  // Chosen before the window shows, as for inserting an unnamed constant,
  // with the editing panel hidden.
  window->Panel3->hide();
  window->PageControl1->SetActivePageIndex(2);
  // Choosing the page alone hides nothing; the buttons go when the window is shown on it.
  EXPECT_FALSE(hidden());
  window->show();
  EXPECT_TRUE(window->Shown);
  EXPECT_TRUE(hidden());
  window->PageControl1->SetActivePageIndex(0);
  for (QWidget* b : buttons) EXPECT_FALSE(b->isHidden());
  window->PageControl1->SetActivePageIndex(2);
  EXPECT_TRUE(hidden());
  // Hiding brings every control back for the next opening.
  window->Panel1->hide();
  // Hidden by hand, as a caller might do for a special way of opening. The hide must undo this, or
  // the next ordinary opening would lack these controls.
  window->Button1->hide();
  window->hide();
  EXPECT_FALSE(window->Shown);
  const std::vector<QWidget*> controls = {window->Panel1, window->Button1, window->Panel3,
                                          window->Button5, window->Button6, window->Button7};
  for (QWidget* w : controls) EXPECT_FALSE(w->isHidden());
}

TEST_F(KeysWindowTest, HidingTheWindowHidesTheDialog) {
  Store("Nonamed.pro", "");
  Start();
  window->show();
  window->Button14Click(window->Button14);
  ASSERT_TRUE(dialog->isVisible());
  window->hide();
  EXPECT_FALSE(dialog->isVisible());
}

}  // namespace
