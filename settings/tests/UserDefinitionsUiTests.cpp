// The editors of user functions and constants driven as a user drives them:
// the add window, the list window with its deletions, and the two change
// windows, with the function-keys window's bindings beside them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QScrollBar>

#include "engine/OutputFormat.h"
#include "engine/Tables.h"
#include "engine/Text.h"
#include "forms/Application.h"
#include "forms/Testing.h"
#include "platform/FloatFormat.h"
#include "settings/AddDef.h"
#include "settings/BaseFolderTest.h"
#include "settings/Btns.h"
#include "settings/ChCnst.h"
#include "settings/ChFun.h"
#include "settings/Editing.h"
#include "settings/Properties.h"
#include "settings/UserDefinitions.h"

namespace {

// The refusal for a text with more than one letter in it, such as "a*x"; the adding and the
// changing tests both expect it.
const std::string kTwoLetters =
    "Выражение имеет несколько параметров. Данная операция не осуществима";

// Fixture that builds the windows behind their global pointers and drives them through their own
// controls. Message boxes do not wait for a user: they are recorded in dialogs, and a question
// takes its reply from dialogs->answers in the order queued. The engine lists start with 35
// functions and 2 constants, so the first user function has index 35 and the first user constant
// index 2.
class EditorsTest : public BaseFolderTest {
 protected:
  // The base fixture comes first, since Write and dialogs are used right after it. The engine
  // lists are filled before the windows are created, and TearDown undoes this in the opposite
  // order.
  void SetUp() override {
    BaseFolderTest::SetUp();
    Write("System/Nonamed.pro", "");
    InitEngineLists();
    Form2 = new TForm2();
    Form3 = new TForm3();
    Form4 = new TForm4();
    Form5 = new TForm5();
    Form6 = new TForm6();
    Form19 = new TForm19();
    // Creating the windows must raise no box; one left here would turn up in the first TakeErrors
    // of a test.
    ASSERT_TRUE(dialogs->shown.empty());
  }

  // The windows go before the lists they show, and the base fixture goes last.
  void TearDown() override {
    Destroy(Form19);
    Destroy(Form6);
    Destroy(Form5);
    Destroy(Form4);
    Destroy(Form3);
    Destroy(Form2);
    FreeEngineLists();
    BaseFolderTest::TearDown();
  }

  // Takes the pointer by reference so that the global itself becomes null and no later test can
  // reach a dead window. Deleting a null pointer does nothing, so a window that was not created
  // needs no special case.
  template <class T>
  static void Destroy(T*& window) {
    delete window;
    window = nullptr;
  }

  // A display format that shows few digits.
  static void CoarseDisplay() {
    // With at most three decimals 1e-10 shows as 0, so a test can tell the displayed text of a
    // number from its stored text. The number separator is not touched here.
    OutputFormat.Notation = 3;
    OutputFormat.FormatString = "0.###";
  }

  // The error boxes shown so far, as (text, caption), and forgets them.
  std::vector<std::pair<std::string, std::string>> TakeErrors() {
    // Clear drops the recorded questions along with the errors, so a test that needs both has to
    // read Questions() first.
    std::vector<std::pair<std::string, std::string>> errors;
    for (const Shown& d : dialogs->Of(Shown::Error)) errors.emplace_back(d.text, d.caption);
    dialogs->Clear();
    return errors;
  }
  using Errors = std::vector<std::pair<std::string, std::string>>;

  // Unlike TakeErrors this leaves the record as it is; a test that asks for questions in several
  // rounds calls dialogs->Clear() between them.
  std::vector<std::pair<std::string, std::string>> Questions() const {
    std::vector<std::pair<std::string, std::string>> questions;
    for (const Shown& d : dialogs->Of(Shown::Question)) questions.emplace_back(d.text, d.caption);
    return questions;
  }

  // All three fields are overwritten, so nothing a refused attempt left in them reaches the next
  // one. The window need not be visible: several tests add entries without showing it.
  static void AddFunction(const char* name, const char* derivative, const char* definition) {
    Form3->Edit1->SetText(name);
    Form3->Edit2->SetText(derivative);
    Form3->Edit3->SetText(definition);
    Form3->Button1->click();
  }

  // A null im adds a real constant. An empty string is a different case: it chooses the complex
  // type and leaves the imaginary field blank, which the window refuses.
  static void AddConstant(const char* name, const char* re, const char* im = nullptr) {
    Form3->RadioGroup1->SetItemIndex(im ? 1 : 0);
    // The click handler is called directly so that the window follows the new choice as it does
    // after a user's click.
    Form3->RadioGroup1Click(Form3->RadioGroup1);
    Form3->Edit4->SetText(name);
    Form3->Edit5->SetText(re);
    Form3->Edit6->SetText(im ? im : "");
    Form3->Button4->click();
  }

  // Gives the text with the digits of its numbers kept, whatever OutputFormat says, so it can be
  // compared after CoarseDisplay. The index is not checked; the caller must know that the entry
  // exists.
  static std::string Stored(const fvec* list, std::size_t i) {
    return userdefs::StoredFormula((*list)[i]);
  }

};

// ---------------------------------------------------------------- adding

TEST_F(EditorsTest, AddingAFunctionListsItEverywhereAndClosesTheWindow) {
  // The list window is already open when the function is added, so the checks below prove that
  // adding refreshes it.
  Form4->show();
  Form3->show();
  // The letter typed as the variable is stored as %, so "2*x" comes back as "2*%" and "x^2" as
  // "%^2". With 35 built-ins before it, the function lands in row 35.
  AddFunction("sq", "2*x", "x^2");
  EXPECT_TRUE(TakeErrors().empty());
  ASSERT_EQ(Form4->ListBox3->Count(), 36);
  EXPECT_EQ(Form4->ListBox3->Item(35), "sq");
  EXPECT_EQ(Form4->ListBox4->Item(35), "2*%");
  EXPECT_EQ(Form4->ListBox5->Item(35), "%^2");
  EXPECT_EQ(Form4->ListBox5->Item(0), "0");  // a built-in's definition
  // The function-keys window offers the same names, so it has to be refreshed by the same action.
  EXPECT_EQ(Form19->ListBox1->Items(), *FunctionNames);
  EXPECT_FALSE(Form3->isVisible());
  for (forms::Edit* edit : {Form3->Edit1, Form3->Edit2, Form3->Edit3}) EXPECT_EQ(edit->Text(), "");

  // Without a derivative: an empty row; with the check on, the empty
  // derivative passes it.
  Form2->CheckForbidden = true;
  Form2->ForbiddenChars = "{}";
  Form3->show();
  // Any single letter may serve as the variable, here t. A missing derivative is kept as a formula
  // with a null root, which the list shows as an empty row so that the three lists keep equal
  // lengths.
  AddFunction("nod", "", "t+1");
  EXPECT_TRUE(TakeErrors().empty());
  EXPECT_EQ(Form4->ListBox4->Item(36), "");
  EXPECT_EQ((*DerivativeTemplates)[36].root, nullptr);
}

// A refusal has to leave one error box, the window open with the typed texts, and the engine lists
// at their old size.
TEST_F(EditorsTest, RefusedFunctionsKeepTheWindowAndTheLists) {
  Form2->CheckForbidden = true;
  Form2->ForbiddenChars = "{}";
  struct Case {
    const char* name;
    const char* derivative;
    const char* definition;
    std::string message;
  };
  // In the "a*x" case the derivative "3*x" is good and only the definition fails, so a derivative
  // appended too early would show as a 36th entry in DerivativeTemplates.
  const Case cases[] = {
      {"", "", "x", "Не заполнено поле имени"},
      {"f", "", "", "Не заполнено поле выражения для вычисления"},
      {"my f", "", "x", "Имя не должно содержать пробелов"},
      {"f", "", "x}", "Недопустимый символ: '}'"},
      {"cos", "", "x", "Функция с таким именем уже существует"},
      {"f", "3*x", "a*x", kTwoLetters},
      {"f", "", "f(x)*2", "Функция не может вызывать саму себя"},
  };
  Form3->show();
  for (const Case& c : cases) {
    AddFunction(c.name, c.derivative, c.definition);
    EXPECT_EQ(TakeErrors(), (Errors{{c.message, "Ошибка при при добавлении функции"}})) << c.name;
    EXPECT_TRUE(Form3->isVisible());
    // The typed texts stay in the fields, so the user can correct them instead of typing them
    // again.
    EXPECT_EQ(Form3->Edit1->Text(), c.name);
    EXPECT_EQ(Form3->Edit2->Text(), c.derivative);
    EXPECT_EQ(Form3->Edit3->Text(), c.definition);
    EXPECT_EQ(FunctionNames->size(), 35u);
    EXPECT_EQ(DerivativeTemplates->size(), 35u);
  }
  // The function after a failed one gets its own derivative.
  AddFunction("g", "", "x");
  EXPECT_EQ((*DerivativeTemplates)[35].root, nullptr);
}

TEST_F(EditorsTest, AddingConstants) {
  Form4->show();
  Form3->show();
  Form3->PageControl1->SetActivePageIndex(TForm3::ConstantsPage);
  // isHidden tells whether the field itself was hidden, while isVisible would also depend on its
  // page and window being shown.
  EXPECT_TRUE(Form3->Edit6->isHidden());
  Form3->RadioGroup1->SetItemIndex(1);
  Form3->RadioGroup1Click(Form3->RadioGroup1);
  EXPECT_FALSE(Form3->Edit6->isHidden());
  EXPECT_FALSE(Form3->Label6->isHidden());

  // The decimal comma is accepted on input, and the value is shown with a comma again below.
  AddConstant("a", "2,5");
  AddConstant("z", "1", "0");  // complex although its imaginary part is 0
  EXPECT_TRUE(TakeErrors().empty());
  // The built-in p and e hold rows 0 and 1, so the new constants follow from row 2.
  EXPECT_EQ(Form4->ListBox1->Items(), (std::vector<std::string>{"p", "e", "a", "z"}));
  EXPECT_EQ(Form4->ListBox2->Item(2), "2,5");
  EXPECT_EQ(Form4->ListBox6->Items(), (std::vector<std::string>{"Вещественная", "Вещественная",
                                                                 "Вещественная", "Комплексная"}));
  // Only real constants can be bound to keys.
  EXPECT_EQ(Form19->ListBox6->Items(), (std::vector<std::string>{"p", "e", "a"}));
  EXPECT_FALSE(Form3->isVisible());
  EXPECT_EQ(Form3->RadioGroup1->ItemIndex(), 1);  // the last type chosen stays

  struct Case {
    const char* name;
    const char* re;
    const char* im;
    const char* message;
  };
  // The last case differs from the first ones by its im: "" makes the constant complex with a
  // blank imaginary part, and that counts as a missing value.
  const Case cases[] = {
      {"", "1", nullptr, "Не заполнено поле имени"},
      {"b", "", nullptr, "Не заполнено поле значения"},
      {" ", "1", nullptr, "Имя не должно содержать пробелов"},
      {"ab", "1", nullptr, "Константа должна состоять из одной буквы"},
      {"p", "1", nullptr, "Константа с таким именем уже существует"},
      {"b", "1", "", "Не заполнено поле значения"},
  };
  Form3->show();
  for (const Case& c : cases) {
    AddConstant(c.name, c.re, c.im);
    EXPECT_EQ(TakeErrors(), (Errors{{c.message, "Ошибка при при добавлении константы"}})) << c.name;
    EXPECT_TRUE(Form3->isVisible());
    EXPECT_EQ(Form3->Edit4->Text(), c.name);
    // Two built-ins and the two constants added above; both lists are checked, because a name
    // without a value would shift the pairs after it.
    EXPECT_EQ(ConstantNames->size(), 4u);
    EXPECT_EQ(ConstantValues->size(), 4u);
  }
}

// ---------------------------------------------------------------- deleting

TEST_F(EditorsTest, DeletingAFunctionBoundToKeys) {
  AddFunction("f", "", "x+1");
  AddFunction("g", "", "x+2");
  Form4->show();
  // Nothing is selected yet, so this click gives the first of the two errors. Row 34, chosen next,
  // is the last built-in and gives the second.
  Form4->Button5->click();
  Form4->ListBox3->SetItemIndex(34);
  Form4->Button5->click();
  EXPECT_EQ(TakeErrors(), (Errors{{"Не выбрана функция", "Ошибка при удалении функции"},
                                  {"Нельзя удалять эту функцию", "Ошибка при удалении функции"}}));

  // Keys are matched by the whole name: deleting "f" must leave the "ff" at key 1 alone.
  Form19->ListBox3->SetItem(0, "ff");  // not the same name
  Form19->ListBox3->SetItem(2, "f");
  Form19->ListBox3->SetItem(6, "f");
  Form4->ListBox3->SetItemIndex(35);
  // One general question comes first, then one for each key that holds the function, in key order:
  // yes to the deletion, yes for key 3, no for key 7.
  dialogs->answers = {true, true, false};
  Form4->Button5->click();
  const std::pair<std::string, std::string> sure{"Вы действительно хотите удалить эту функцию?",
                                                 "Запрос перед удалением"};
  const std::pair<std::string, std::string> bound{
      "Данная функция входит в состав функциональных кнопок. Вы действительно хотите удалить эту "
      "функцию?",
      "Запрос перед удалением"};
  EXPECT_EQ(Questions(), (Errors{sure, bound, bound}));
  // No at key 7: the function stays, key 3 is already unbound.
  EXPECT_EQ(FunctionNames->size(), 37u);
  // A key is cleared as soon as its own question is answered yes, and a later no does not bind it
  // again.
  EXPECT_EQ(Form19->ListBox3->Item(2), "");
  EXPECT_EQ(Form19->ListBox3->Item(6), "f");
  EXPECT_EQ(Form19->ListBox3->Item(0), "ff");

  dialogs->Clear();
  // Key 3 was cleared in the first round, so two answers now suffice: the general one and the one
  // for key 7.
  dialogs->answers = {true, true};
  Form4->ListBox3->SetItemIndex(35);
  Form4->Button5->click();
  EXPECT_EQ(Questions(), (Errors{sure, bound}));
  EXPECT_EQ(Form19->ListBox3->Item(6), "");
  ASSERT_EQ(FunctionNames->size(), 36u);
  // "g" moves up from 36 to 35 when "f" is removed, and its definition has to move with it.
  EXPECT_EQ((*FunctionNames)[35], "g");
  EXPECT_EQ(Form4->ListBox3->Count(), 36);
  EXPECT_EQ(Form4->ListBox5->Item(35), "%+2");
  EXPECT_EQ(Form19->ListBox1->Items(), *FunctionNames);

  // No answer is queued this time, which counts as no. "g" is bound to no key, so the general
  // question alone decides.
  dialogs->Clear();
  Form4->ListBox3->SetItemIndex(35);
  Form4->Button5->click();  // answered no
  EXPECT_EQ(FunctionNames->size(), 36u);
}

TEST_F(EditorsTest, DeletingAConstant) {
  AddConstant("a", "5");
  AddConstant("b", "6");
  // "c" has the same value as "a", so a deletion that looked for the value would take the wrong
  // entry; the checks at the end find "a" still there with its 5.
  AddConstant("c", "5");
  Form4->show();
  Form4->ListBox1->SetItemIndex(1);
  Form4->Button3->click();
  EXPECT_EQ(TakeErrors(), (Errors{{"Нельзя удалять эту константу", "Ошибка при удалении константы"}}));

  Form19->ListBox4->SetItem(0, "c");
  Form19->ListBox4->SetItem(3, "p");
  // Row 4 is "c": p and e, then a, b and c. It is bound to one key, so two answers are queued, and
  // the key that holds p must stay bound.
  Form4->ListBox1->SetItemIndex(4);
  dialogs->answers = {true, true};
  Form4->Button3->click();
  EXPECT_EQ(Questions(),
            (Errors{{"Вы действительно хотите удалить эту константу?", "Запрос перед удалением"},
                    {"Данная константа входит в состав функциональных кнопок. Вы действительно "
                     "хотите удалить эту константу?",
                     "Запрос перед удалением"}}));
  EXPECT_EQ(Form19->ListBox4->Item(0), "");
  EXPECT_EQ(Form19->ListBox4->Item(3), "p");
  EXPECT_EQ(Form4->ListBox1->Items(), (std::vector<std::string>{"p", "e", "a", "b"}));
  EXPECT_EQ((*ConstantValues)[2], Paramether(5.0));
}

// ---------------------------------------------------------------- changing a function

TEST_F(EditorsTest, ChangeOfAFunctionOpensWithTheStoredTextAndOkChangesNothing) {
  CoarseDisplay();
  // Added straight to the engine lists and not through the window; the row appears because showing
  // the list window fills it.
  userdefs::AddUserFunction("f", "1e-10*x", "x/3.14159265358979", {});
  Form4->show();
  EXPECT_EQ(Form4->ListBox4->Item(35), "0*%");  // as the display shows it
  Form4->ListBox5->SetItemIndex(35);
  // A double click in a list of the page opens the change window just as its button does.
  emit Form4->ListBox5->DoubleClick();
  EXPECT_TRUE(Form5->isVisible());
  EXPECT_EQ(Form5->Caption(), "Изменение функции \"f\"");
  // The fields hold the stored text. Filled from the row, which reads "0*%", they would turn the
  // coefficient 1e-10 into 0 at an unchanged "OK".
  EXPECT_EQ(Form5->Edit1->Text(), "1e-10*%");
  EXPECT_EQ(Form5->Edit2->Text(), "%/3.14159265358979");
  EXPECT_EQ(Form5->FunctionIndex, 35);

  Form4->Button6->click();  // a second "Изменить" while open
  EXPECT_EQ(Form5->Caption(), "Изменение функции \"f\" \"f\"");

  Form5->Button1->click();
  EXPECT_TRUE(TakeErrors().empty());
  // The texts went from the tree to the fields and back through the parser, and the numbers are
  // still the same.
  EXPECT_EQ(Stored(DerivativeTemplates, 35), "1e-10*%");
  EXPECT_EQ(Stored(DefinitionFormulas, 35), "%/3.14159265358979");
  EXPECT_FALSE(Form5->isVisible());
  EXPECT_EQ(Form5->Caption(), "Изменение функции");
  EXPECT_EQ(Form5->Edit1->Text(), "");
}

TEST_F(EditorsTest, ChangeOfAFunctionRefusals) {
  AddFunction("f", "2*x", "x^2");
  Form4->show();
  // The first click has no selection and the second has the built-in in row 3; both are refused
  // before the change window opens.
  Form4->Button6->click();
  Form4->ListBox3->SetItemIndex(3);
  Form4->Button6->click();
  EXPECT_EQ(TakeErrors(), (Errors{{"Не выбрана функция", "Ошибка при изменении функции"},
                                  {"Нельзя изменять эту функцию", "Ошибка при изменении функции"}}));
  EXPECT_FALSE(Form5->isVisible());

  Form4->ListBox3->SetItemIndex(35);
  Form4->Button6->click();
  struct Case {
    const char* derivative;
    const char* definition;
    std::string message;
  };
  const Case cases[] = {
      {"1", "", "Не заполнено поле выражения для вычисления"},
      // Both are read before either is stored.
      {"3*x", "x+", "Отсутствует правый операнд у оператора или аргумент функции"},
      {"3*x", "a*x", kTwoLetters},
      {"3*x", "f(x)+1", "Функция не может вызывать саму себя"},
  };
  // The window stays open after a refusal, so each round only overwrites its fields. The last two
  // cases offer the good derivative "3*x", which would replace "2*%" if it were stored before the
  // definition was accepted.
  for (const Case& c : cases) {
    Form5->Edit1->SetText(c.derivative);
    Form5->Edit2->SetText(c.definition);
    Form5->Button1->click();
    EXPECT_EQ(TakeErrors(), (Errors{{c.message, "Ошибка при изменении функции"}})) << c.definition;
    EXPECT_TRUE(Form5->isVisible());
    EXPECT_EQ(Form5->Edit2->Text(), c.definition);
    EXPECT_EQ(Stored(DerivativeTemplates, 35), "2*%");
    EXPECT_EQ(Stored(DefinitionFormulas, 35), "%^2");
  }
}

// The change window finds its function again by name at "OK": a deletion
// before it moves the function, a restore removes it.
TEST_F(EditorsTest, ChangeOfAFunctionAfterTheListChanged) {
  AddFunction("a", "", "x+1");
  AddFunction("b", "", "x+2");
  AddFunction("c", "", "x+3");
  Form4->show();
  // Row 37 is "c", after a at 35 and b at 36. The change window stays open on it while another row
  // is selected and deleted.
  Form4->ListBox3->SetItemIndex(37);
  Form4->Button6->click();
  Form4->ListBox3->SetItemIndex(35);
  dialogs->answers = {true};
  Form4->Button5->click();  // "a" goes, "c" moves to 36
  Form5->Edit2->SetText("x*5");
  Form5->Button1->click();
  EXPECT_TRUE(TakeErrors().empty());
  // 37 functions are left, with indices 0 to 36, so the index 37 that "c" had when its window
  // opened would now lie past the end. "b", now in row 35, must keep its own definition.
  ASSERT_EQ(FunctionNames->size(), 37u);
  EXPECT_EQ(Stored(DefinitionFormulas, 35), "%+2");
  EXPECT_EQ(Stored(DefinitionFormulas, 36), "%*5");
  EXPECT_EQ(Form4->ListBox5->Item(36), "%*5");

  // Now "b" is open for change when the restore takes away the user functions. "OK" must report
  // that no function is chosen and not write at index 35, which no longer exists.
  Form4->ListBox3->SetItemIndex(35);
  Form4->Button6->click();
  RestoreDefaultFunctionLists();
  FillFunctionLists();
  Form5->Edit2->SetText("x*7");
  Form5->Button1->click();
  EXPECT_EQ(TakeErrors(), (Errors{{"Не выбрана функция", "Ошибка при изменении функции"}}));
  EXPECT_EQ(FunctionNames->size(), 35u);
  EXPECT_EQ(DefinitionFormulas->size(), 35u);
}

// ---------------------------------------------------------------- changing a constant

TEST_F(EditorsTest, ChangeOfAConstantOpensWithItsValueAndOkChangesNothing) {
  CoarseDisplay();
  AddConstant("k", "1e-10");
  AddConstant("z", "0,1", "-3");
  Form4->show();
  EXPECT_EQ(Form4->ListBox2->Item(2), "0");  // as the display shows it
  Form4->ListBox2->SetItemIndex(2);
  emit Form4->ListBox2->DoubleClick();
  EXPECT_TRUE(Form6->isVisible());
  EXPECT_EQ(Form6->Caption(), "Изменение константы \"k\"");
  EXPECT_EQ(Form6->RadioGroup1->ItemIndex(), 0);
  EXPECT_TRUE(Form6->Edit2->isHidden());
  // The field shows the exact value and not the row's "0"; otherwise an unchanged "OK" would set
  // the constant to 0.
  EXPECT_EQ(Form6->Edit1->Text(), "1e-10");
  Form6->Button1->click();
  EXPECT_TRUE(TakeErrors().empty());
  EXPECT_EQ((*ConstantValues)[2], Paramether(1e-10));
  EXPECT_FALSE(Form6->isVisible());
  EXPECT_EQ(Form6->Caption(), "Изменение константы");

  Form4->ListBox1->SetItemIndex(3);
  Form4->Button1->click();
  EXPECT_EQ(Form6->RadioGroup1->ItemIndex(), 1);
  EXPECT_FALSE(Form6->Edit2->isHidden());
  EXPECT_EQ(Form6->Edit1->Text(), "0,1");  // with the separator in force
  EXPECT_EQ(Form6->Edit2->Text(), "-3");
  // "0,1" is read back with its comma to exactly 0.1, and the constant stays complex.
  Form6->Button1->click();
  EXPECT_EQ((*ConstantValues)[3], Paramether(std::complex<double>(0.1, -3)));
}

TEST_F(EditorsTest, ConstantTurnedComplexLeavesItsKeysAfterConfirmation) {
  AddConstant("k", "2");
  AddConstant("m", "3");
  // "k" sits at keys 2 and 5, between other constants whose bindings must outlast the change.
  Form19->ListBox4->SetItem(0, "p");
  Form19->ListBox4->SetItem(1, "k");
  Form19->ListBox4->SetItem(4, "k");
  Form19->ListBox4->SetItem(5, "m");
  Form4->show();
  const std::pair<std::string, std::string> question{
      "Данная константа стала комплексной и более не может входить в состав функциональных "
      "кнопок. Вы хотите удалить привязку этой константы к функциональной кнопке?",
      "Запрос перед изменением"};

  Form4->ListBox1->SetItemIndex(2);
  Form4->Button1->click();
  Form6->RadioGroup1->SetItemIndex(1);
  Form6->RadioGroup1Click(Form6->RadioGroup1);
  Form6->Edit1->SetText("1");
  Form6->Edit2->SetText("1");
  // One question is asked for each key that holds the constant: yes for key 2, no for key 5.
  dialogs->answers = {true, false};
  Form6->Button1->click();
  EXPECT_EQ(Questions(), (Errors{question, question}));
  // A single no calls off the change of the value, but key 2, already answered yes, stays cleared.
  // The window remains open, so "OK" can be pressed again.
  EXPECT_EQ((*ConstantValues)[2], Paramether(2.0));  // no: unchanged
  EXPECT_EQ(Form19->ListBox4->Items(),
            (std::vector<std::string>{"p", "", "", "", "k", "m", "", ""}));
  EXPECT_TRUE(Form6->isVisible());

  dialogs->Clear();
  // Only key 5 still holds "k", so one answer is enough and the complex value is stored at last.
  dialogs->answers = {true};
  Form6->Button1->click();
  EXPECT_EQ(Questions(), (Errors{question}));
  EXPECT_EQ((*ConstantValues)[2], Paramether(std::complex<double>(1, 1)));
  EXPECT_EQ(Form19->ListBox4->Items(),
            (std::vector<std::string>{"p", "", "", "", "", "m", "", ""}));
  // The list of constants that can be bound takes real ones, so "k" has left it.
  EXPECT_EQ(Form19->ListBox6->Items(), (std::vector<std::string>{"p", "e", "m"}));
  EXPECT_EQ(Form4->ListBox6->Item(2), "Комплексная");
}

TEST_F(EditorsTest, ChangeOfAConstantRefusals) {
  AddConstant("k", "2");
  AddConstant("m", "3");
  Form4->show();
  Form4->Button1->click();
  Form4->ListBox1->SetItemIndex(0);
  Form4->Button1->click();
  EXPECT_EQ(TakeErrors(),
            (Errors{{"Не выбрана константа", "Ошибка при изменении константы"},
                    {"Нельзя изменять эту константу", "Ошибка при изменении константы"}}));

  Form4->ListBox1->SetItemIndex(3);
  Form4->Button1->click();
  // Two ways to lack a value: a real constant with an empty field, then a complex one whose real
  // part is filled while the imaginary part is still blank.
  Form6->Edit1->SetText("");
  Form6->Button1->click();
  Form6->RadioGroup1->SetItemIndex(1);
  Form6->Edit1->SetText("1");
  Form6->Button1->click();
  EXPECT_EQ(TakeErrors(), (Errors{{"Не заполнено поле значения", "Ошибка при при изменении константы"},
                                  {"Не заполнено поле значения", "Ошибка при при изменении константы"}}));

  // "k" is deleted while the window is open on "m": "m" moves up and is
  // still the one changed.
  Form6->RadioGroup1->SetItemIndex(0);
  Form6->Edit1->SetText("9");
  // "k" is row 2 and "m" row 3. After the deletion "m" is row 2, and the 9 has to land there.
  Form4->ListBox1->SetItemIndex(2);
  dialogs->answers = {true};
  Form4->Button3->click();
  Form6->Button1->click();
  EXPECT_TRUE(TakeErrors().empty());
  ASSERT_EQ(ConstantNames->size(), 3u);
  EXPECT_EQ((*ConstantValues)[2], Paramether(9.0));

  // Once it is gone, "ОК" changes nothing.
  Form4->ListBox1->SetItemIndex(2);
  Form4->Button1->click();
  dialogs->answers = {true};
  Form4->Button3->click();
  Form6->Edit1->SetText("7");
  Form6->Button1->click();
  EXPECT_EQ(TakeErrors(), (Errors{{"Не выбрана константа", "Ошибка при при изменении константы"}}));
  EXPECT_EQ(ConstantNames->size(), 2u);
  // With "m" gone the last entry is the built-in e at index 1; it must not have received the 7
  // meant for "m".
  EXPECT_EQ((*ConstantValues)[1], Paramether(BuiltinConstantValues[1]));
}

// Names an expression cannot call, names and texts the files cannot hold,
// and values too large, refused by the windows that take them.
TEST_F(EditorsTest, NamesAndValuesTheFilesCannotHoldAreRefused) {
  const std::string tail = ", которого нет в кодировке Windows-1251: сохранить его в файле нельзя";
  Form3->show();
  // Three refusals in a row, collected together: a name with a character the file encoding lacks,
  // a name the parser would split at the plus, and a definition that calls a function with such a
  // character in its name.
  AddFunction("λ", "", "x^2");
  AddFunction("f+g", "", "x^2");
  AddFunction("f", "", "ω(x)");
  EXPECT_EQ(TakeErrors(),
            (Errors{{"Имя содержит символ «λ»" + tail, "Ошибка при при добавлении функции"},
                    {"Имя не может содержать символ «+»: выражение не прочтёт такое имя как одно "
                     "целое",
                     "Ошибка при при добавлении функции"},
                    {"Выражение для вычисления содержит символ «ω»" + tail,
                     "Ошибка при при добавлении функции"}}));
  EXPECT_TRUE(Form3->isVisible());
  EXPECT_EQ(FunctionNames->size(), 35u);

  Form3->PageControl1->SetActivePageIndex(TForm3::ConstantsPage);
  AddConstant("ω", "1");
  AddConstant("2", "1");
  // 400 nines are far beyond the largest double, about 1.8e308, so the text reads as an infinity.
  AddConstant("k", std::string(400, '9').c_str());
  EXPECT_EQ(TakeErrors(),
            (Errors{{"Имя содержит символ «ω»" + tail, "Ошибка при при добавлении константы"},
                    {NameStartText, "Ошибка при при добавлении константы"},
                    {ValueTooLargeText, "Ошибка при при добавлении константы"}}));
  EXPECT_EQ(ConstantNames->size(), 2u);

  // Changed to a value too large, the constant keeps its value.
  AddConstant("k", "2");
  Form4->show();
  Form4->ListBox1->SetItemIndex(2);
  Form4->Button1->click();
  Form6->Edit1->SetText("-1e999");
  Form6->Button1->click();
  EXPECT_EQ(TakeErrors(),
            (Errors{{ValueTooLargeText, "Ошибка при при изменении константы"}}));
  EXPECT_TRUE(Form6->isVisible());
  EXPECT_EQ((*ConstantValues)[2], Paramether(2.0));
}

// ---------------------------------------------------------------- the windows

TEST_F(EditorsTest, ListWindowShowsSelectsResizesAndHidesTheOthers) {
  Form4->show();
  EXPECT_EQ(Form4->ListBox3->Items(), *FunctionNames);
  EXPECT_EQ(Form4->ListBox1->Items(), (std::vector<std::string>{"p", "e"}));
  EXPECT_EQ(Form4->ListBox2->Item(0), ParametherToText((*ConstantValues)[0]));

  // The lists of one page act as one table: choosing a row in the middle or right list must select
  // the same row in the others.
  Form4->ListBox4->SetItemIndex(7);
  EXPECT_EQ(Form4->ListBox3->ItemIndex(), 7);
  EXPECT_EQ(Form4->ListBox5->ItemIndex(), 7);
  Form4->ListBox6->SetItemIndex(1);
  EXPECT_EQ(Form4->ListBox1->ItemIndex(), 1);
  EXPECT_EQ(Form4->ListBox2->ItemIndex(), 1);

  Form4->resize(500, 300);
  Form4->FormResize(Form4);
  // The width is a share of the window's, in integer arithmetic: 500 * 121 / 394 gives 153.
  EXPECT_EQ(Form4->ListBox4->width(), 500 * 121 / 394);
  EXPECT_EQ(Form4->ListBox5->x(), Form4->ListBox4->x() + Form4->ListBox4->width() + 7);
  EXPECT_EQ(Form4->ListBox5->width(), Form4->ListBox4->width());
  // The add window's fields end at one right edge on both pages and follow
  // the window's width; its height is fixed.
  Form3->show();
  // The right edge in the window's own coordinates, so fields that sit on different pages can be
  // compared.
  auto right = [](QWidget* w) { return w->mapTo(Form3, QPoint(w->width(), 0)).x(); };
  std::vector<int> edges;
  for (int page : {TForm3::FunctionsPage, TForm3::ConstantsPage}) {
    Form3->PageControl1->SetActivePageIndex(page);
    forms::Edit* first = page == TForm3::FunctionsPage ? Form3->Edit1 : Form3->Edit5;
    forms::Edit* last = page == TForm3::FunctionsPage ? Form3->Edit3 : Form3->Edit6;
    // The height of 300 is asked for on purpose: the check below expects the window to stay at its
    // minimum height.
    Form3->resize(Form3->minimumWidth(), 300);
    const int width = first->width();
    Form3->resize(Form3->minimumWidth() + 16, 300);
    // The field takes the whole 16 pixels by which the window grew, and the last field must still
    // end at the same edge.
    EXPECT_EQ(first->width(), width + 16);
    EXPECT_EQ(right(last), right(first));
    EXPECT_EQ(Form3->height(), Form3->minimumHeight());
    edges.push_back(right(first));
  }
  EXPECT_EQ(edges[0], edges[1]);
  Form3->hide();

  Form4->Button4->click();
  EXPECT_TRUE(Form3->isVisible());
  EXPECT_EQ(Form3->PageControl1->ActivePageIndex(), TForm3::FunctionsPage);
  Form4->Button2->click();
  EXPECT_EQ(Form3->PageControl1->ActivePageIndex(), TForm3::ConstantsPage);
  // These two are shown directly, with no entry chosen, just to have the other windows open when
  // the list window closes.
  Form5->show();
  Form6->show();
  Form4->Button8->click();
  EXPECT_FALSE(Form4->isVisible());
  EXPECT_FALSE(Form3->isVisible());
  EXPECT_FALSE(Form5->isVisible());
  EXPECT_FALSE(Form6->isVisible());
  EXPECT_TRUE(TakeErrors().empty());
}

// Row i of each list of a page shows entry i: with long entries, a row
// chosen far down, and the lists scrolled by one of them, each row stands
// at the same height in all three lists, and inside their views.
TEST_F(EditorsTest, ListWindowRowsStayLevel) {
  // One definition far longer than the rest, x+x^0+x^1 and so on up to x^29. A single wide row
  // could give its list a horizontal scroll bar and so a lower view than its neighbours have.
  std::string longDefinition = "x";
  for (int i = 0; i < 30; ++i) longDefinition += "+x^" + std::to_string(i);
  for (int i = 0; i < 40; ++i) {
    userdefs::AddUserFunction("f" + std::to_string(i), "", i == 20 ? longDefinition : "x+1", {});
  }
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    // Both letters are built-in constants, so adding them would be refused. The other 24 with the
    // two built-ins make 26 rows.
    if (letter == 'e' || letter == 'p') continue;
    // One long value among short ones.
    AddConstant(std::string(1, letter).c_str(), letter == 'k' ? "1,23456789012345" : "1",
                letter == 'k' ? "-9,87654321098765" : nullptr);
  }
  Form4->show();
  struct Page {
    int index;
    forms::ListBox *names, *middle, *right;
  };
  const Page pages[] = {
      {TForm4::FunctionsPage, Form4->ListBox3, Form4->ListBox4, Form4->ListBox5},
      {TForm4::ConstantsPage, Form4->ListBox1, Form4->ListBox2, Form4->ListBox6},
  };
  for (const Page& p : pages) {
    Form4->PageControl1->SetActivePageIndex(p.index);
    // Layout and scrolling may take effect only when pending events run, so they are processed
    // before positions are read, here and after each step below.
    QApplication::processEvents();
    const int last = p.names->Count() - 1;
    // Guards against a check on lists too short to need scrolling: the functions page has 75 rows,
    // the constants page 26.
    ASSERT_GT(last, 20);
    // The item's rectangle is relative to its list's viewport. It is first checked to lie wholly
    // inside the view, then its top is mapped to the window so the three lists can be compared.
    auto expectLevel = [&](int row, const char* how) {
      std::vector<int> tops;
      for (forms::ListBox* list : {p.names, p.middle, p.right}) {
        const QRect rect = list->visualItemRect(list->item(row));
        EXPECT_GE(rect.top(), 0) << how << " row " << row;
        EXPECT_LE(rect.bottom(), list->viewport()->rect().bottom()) << how << " row " << row;
        tops.push_back(list->viewport()->mapTo(Form4, rect.topLeft()).y());
      }
      EXPECT_EQ(tops, std::vector<int>(3, tops[0])) << how << " row " << row;
    };
    // The row is chosen in the names list and the other two have to follow. Then the right list is
    // scrolled to its end and the middle one back to the top, so each of the three leads once.
    p.names->SetItemIndex(last - 1);
    QApplication::processEvents();
    expectLevel(last - 1, "chosen");
    p.right->verticalScrollBar()->setValue(p.right->verticalScrollBar()->maximum());
    QApplication::processEvents();
    // The last row is the hardest one: a list whose view is lower than the others' would show it
    // cut off or at another height.
    expectLevel(last, "scrolled to the end");
    p.middle->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    expectLevel(0, "scrolled to the top");
  }
}

}  // namespace
