// The scalar value dialogs of the functions page and of the matrices page,
// driven as the main window hands them a parameter and a user types a value.
#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Globals.h"
#include "engine/Tables.h"
#include "forms/Testing.h"
#include "platform/AException.h"
#include "platform/FloatFormat.h"
#include "settings/ChConst.h"
#include "settings/ChPar.h"
#include "values/MParamether.h"

namespace {

using Shown = forms::testing::ShownDialog;

// Common ground for both dialog fixtures: comma as the number separator, a recorder for message
// boxes, the engine lists and a list box that stands in for the page's value list. A derived SetUp
// has to call this one first, because its own steps rely on that state.
class ValueDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::testing::EnsureApplication();
    vx::SetNumberSeparators(',');
    dialogs = std::make_unique<forms::testing::ScriptedDialogs>();
    InitEngineLists();
  }
  // Runs before the fixture's members are destroyed, so the widgets outlive both the engine lists
  // and the recorder. The separator is not held by the fixture, so it is put back to a point here
  // for tests that follow.
  void TearDown() override {
    FreeEngineLists();
    dialogs.reset();
    vx::SetNumberSeparators('.');
  }

  // The application exists before the members' widgets.
  struct Application {
    // Members are built before SetUp runs, so the call there would come too late for the list box
    // below and for the form of a derived fixture.
    Application() { forms::testing::EnsureApplication(); }
  } application;
  std::unique_ptr<forms::testing::ScriptedDialogs> dialogs;
  forms::ListBox lines;
};

// ---------------------------------------------------------------- functions page

class FunctionValueDialogTest : public ValueDialogTest {
 protected:
  void SetUp() override {
    ValueDialogTest::SetUp();
    // Parameters and list lines run in parallel: index 1 is x in both, and index 0 is a neighbour
    // that must stay untouched.
    parameters = {{U'a', Paramether(0.0)}, {U'x', Paramether(0.0)}};
    lines.SetItems({"0", "0"});
    // What "Изменить значение" of the page hands over for x.
    form.Parameters = &parameters;
    form.ValueList = &lines;
    form.Index = 1;
    form.Letter = U'x';
    form.SetCaption("Изменить значение \"x\"");
    form.show();
  }

  // Plays the user's part by calling the handlers directly. The kind is 0 for a real value and 1
  // for a complex one, and it is chosen before the fields are filled. The window is not shown
  // here, so a caller whose previous input closed it must show it again.
  void Type(int kind, const std::string& value, const std::string& imaginary = "") {
    form.RadioGroup1->SetItemIndex(kind);
    form.RadioGroup1Click(form.RadioGroup1);
    form.Edit1->SetText(value);
    form.Edit2->SetText(imaginary);
    form.Button1Click(form.Button1);
  }

  // Declared before the form, which keeps a pointer to it, so the form is destroyed first.
  pvec parameters;
  TForm7 form;
};

TEST_F(FunctionValueDialogTest, OkStoresTheTypedValueAndRewritesItsLine) {
  struct Case {
    int kind;
    std::string value, imaginary;
    Paramether expected;
    std::string line;
  };
  // Both separators are accepted on input, but the line is written with a comma. Text that is no
  // number counts as zero without an error: "abc" follows 25, so the stored 0 proves a real
  // overwrite. A negative imaginary part turns the sign in the line, giving "1 - 2 i" and not "1 +
  // -2 i".
  const std::vector<Case> cases = {
      {0, "2,5", "", Paramether(2.5), "2,5"},
      {0, "2.5e1", "", Paramether(25.0), "25"},
      {0, "abc", "", Paramether(0.0), "0"},
      {1, "1", "-2", Paramether(std::complex<double>(1, -2)), "1 - 2 i"},
      {1, "0,5", "3", Paramether(std::complex<double>(0.5, 3)), "0,5 + 3 i"},
  };
  for (const Case& c : cases) {
    form.show();
    Type(c.kind, c.value, c.imaginary);
    EXPECT_TRUE(dialogs->shown.empty()) << c.value;
    EXPECT_EQ(parameters[1].value, c.expected) << c.value;
    EXPECT_EQ(parameters[0].value, Paramether(0.0));
    EXPECT_EQ(lines.Items(), (std::vector<std::string>{"0", c.line}));
    // Closed with both fields emptied and the plain caption.
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Edit1->Text(), "");
    EXPECT_EQ(form.Edit2->Text(), "");
    EXPECT_EQ(form.Caption(), "Изменить значение");
  }
}

TEST_F(FunctionValueDialogTest, EmptyFieldsAreRefusedAndTheWindowStays) {
  struct Case {
    int kind;
    std::string value, imaginary;
  };
  // A complex value needs both parts, so either one missing is refused. The window stays open
  // after a refusal, which is why this loop never shows it again.
  for (const Case& c : {Case{0, "", ""}, Case{1, "", "1"}, Case{1, "1", ""}}) {
    dialogs->Clear();
    Type(c.kind, c.value, c.imaginary);
    const auto errors = dialogs->Of(Shown::Error);
    // A fatal check, because the next lines index the first error and must not run on an empty
    // list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "Не заполнено поле значения");
    EXPECT_EQ(errors[0].caption, "Ошибка при при изменении параметра");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Edit1->Text(), c.value);
    EXPECT_EQ(parameters[1].value, Paramether(0.0));
    EXPECT_EQ(lines.Item(1), "0");
  }
}

TEST_F(FunctionValueDialogTest, ImaginaryFieldShowsOnlyForComplex) {
  // Starting and ending with complex covers the switch in both directions, including fields that
  // come back after being hidden.
  for (int kind : {1, 0, 1}) {
    form.RadioGroup1->SetItemIndex(kind);
    form.RadioGroup1Click(form.RadioGroup1);
    for (QWidget* w : std::vector<QWidget*>{form.Edit2, form.Label2, form.Label3})
      EXPECT_EQ(w->isHidden(), kind == 0);
  }
}

TEST_F(FunctionValueDialogTest, HidingTheWindowCancels) {
  form.Edit1->SetText("5");
  form.Edit2->SetText("6");
  form.hide();
  EXPECT_EQ(form.Edit1->Text(), "");
  EXPECT_EQ(form.Edit2->Text(), "");
  EXPECT_EQ(form.Caption(), "Изменить значение");
  EXPECT_EQ(parameters[1].value, Paramether(0.0));
}

TEST_F(FunctionValueDialogTest, AnEntryNoLongerInTheListIsRefused) {
  // Two entries allow indexes 0 and 1, so 2 is the first one past the end.
  form.Index = 2;
  Type(0, "1");
  const auto errors = dialogs->Of(Shown::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].caption, "Ошибка при при изменении параметра");
  EXPECT_EQ(lines.Items(), (std::vector<std::string>{"0", "0"}));
  EXPECT_TRUE(form.isVisible());
}

// ---------------------------------------------------------------- matrices page

class MatrixValueDialogTest : public ValueDialogTest {
 protected:
  // The form is not shown yet: each test first has to supply the element type and the list that
  // belongs to it.
  void SetUp() override {
    ValueDialogTest::SetUp();
    lines.SetItems({"Не определена", "Не определена"});
    form.TypeSelector = &selector;
    form.ValueList = &lines;
    form.Index = 1;
    form.Letter = U'b';
  }

  // Outlives the form, which holds a pointer to it and switches it on and off as the window closes
  // and opens.
  forms::ComboBox selector;
  TForm12 form;
};

TEST_F(MatrixValueDialogTest, OkStoresAScalarOfTheElementTypeAndDescribesIt) {
  MDpvec reals(2);
  MIpvec integers(2);
  MCpvec complexes(2);
  MFpvec formulas(2);
  struct Case {
    int type;
    std::string text;
    std::string line;
  };
  const Case cases[] = {
      {0, "7,9", "Переменная (Вещественная)"},
      {1, "7,9", "Переменная (Целочисленная)"},
      {2, "1+2i", "Переменная (Комплексная)"},
      {3, "x^2+1", "Переменная (Функциональная)"},
  };
  // The real entry starts as a 2 by 3 matrix, so storing a scalar has to replace a value of
  // another shape, not just fill an undefined one.
  reals[1].value.SetMatrix(new Matrix<double>(2, 3));
  form.RealList = &reals;
  form.IntegerList = &integers;
  form.ComplexList = &complexes;
  form.FormulaList = &formulas;
  for (const Case& c : cases) {
    // Reset on every pass, so a line left by the previous type cannot satisfy the check.
    lines.SetItems({"Не определена", "Матрица: 2 на 3 (Вещественная)"});
    form.ElementType = c.type;
    form.Edit1->SetText(c.text);
    form.show();
    form.Button1Click(form.Button1);
    EXPECT_TRUE(dialogs->shown.empty()) << c.text;
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(lines.Items(), (std::vector<std::string>{"Не определена", c.line}));
    // The text stays for the next showing.
    EXPECT_EQ(form.Edit1->Text(), c.text);
  }
  ASSERT_TRUE(reals[1].value.IsScalar());
  EXPECT_EQ(*reals[1].value.value, 7.9);
  ASSERT_TRUE(integers[1].value.IsScalar());
  // The fraction is cut off, not rounded: "7,9" becomes 7, while the real list keeps 7.9 from the
  // same text.
  EXPECT_EQ(*integers[1].value.value, 7);
  ASSERT_TRUE(complexes[1].value.IsScalar());
  EXPECT_EQ(*complexes[1].value.value, std::complex<double>(1, 2));
  ASSERT_TRUE(formulas[1].value.IsScalar());
  // Formulas are compared by tree, against one parsed separately from the same text.
  const Formula expected("x^2+1");
  EXPECT_TRUE(TreesEqual(formulas[1].value.value->root, expected.root));
  EXPECT_TRUE(reals[0].value.IsUndefined());
}

TEST_F(MatrixValueDialogTest, ASyntaxErrorIsReportedAndTheOldValueKept) {
  MFpvec formulas(2);
  formulas[1].value.SetScalar(new Formula("y"));
  form.FormulaList = &formulas;
  form.ElementType = 3;
  lines.SetItems({"Не определена", "Переменная (Функциональная)"});
  form.Edit1->SetText("(x+1");
  form.show();
  form.Button1Click(form.Button1);

  // The expected text is taken from the parser itself by feeding it the same broken formula, so
  // the test does not depend on its wording. An empty message would mean that nothing was thrown.
  std::string parserMessage;
  try {
    Formula broken("(x+1");
  } catch (const AException& e) {
    parserMessage = e.message;
  }
  ASSERT_FALSE(parserMessage.empty());
  const auto errors = dialogs->Of(Shown::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text, parserMessage);
  EXPECT_EQ(errors[0].caption, "Ошибка при изменении параметра");
  EXPECT_TRUE(form.isVisible());
  const Formula old("y");
  EXPECT_TRUE(TreesEqual(formulas[1].value.value->root, old.root));
}

// Unlike the functions page dialog, which reports an empty field, this one stays open without a
// message and leaves both the value 3 and the line as they were.
TEST_F(MatrixValueDialogTest, EmptyTextDoesNothingAtAll) {
  MDpvec reals(2);
  reals[1].value.SetScalar(new double(3));
  form.RealList = &reals;
  form.ElementType = 0;
  form.Edit1->SetText("");
  form.show();
  form.Button1Click(form.Button1);
  EXPECT_TRUE(dialogs->shown.empty());
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(*reals[1].value.value, 3.0);
  EXPECT_EQ(lines.Item(1), "Не определена");
}

TEST_F(MatrixValueDialogTest, AMissingListOrEntryIsRefused) {
  struct Case {
    int type;
    std::string message;
  };
  const Case cases[] = {
      {0, "Параметр отсутствует в вещественном списке. Перетранслируйте выражение"},
      {1, "Параметр отсутствует в целочисленном списке. Перетранслируйте выражение"},
      {2, "Параметр отсутствует в списке комплексных параметров. Перетранслируйте выражение"},
      {3, "Параметр отсутствует в списке функциональных параметров. Перетранслируйте выражение"},
  };
  // One entry means only index 0 exists, so the integer case tests the range check while the other
  // three test a null list.
  MIpvec shortList(1);
  for (const Case& c : cases) {
    dialogs->Clear();
    form.RealList = nullptr;
    form.IntegerList = &shortList;  // index 1 is past its end
    form.ComplexList = nullptr;
    form.FormulaList = nullptr;
    form.ElementType = c.type;
    // The text must not be empty, or the dialog would return silently before reporting the missing
    // entry.
    form.Edit1->SetText("1");
    form.show();
    form.Button1Click(form.Button1);
    const auto errors = dialogs->Of(Shown::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, c.message);
    EXPECT_TRUE(form.isVisible());
  }
  EXPECT_TRUE(shortList[0].value.IsUndefined());
}

TEST_F(MatrixValueDialogTest, TheTypeSelectorIsDisabledWhileTheWindowIsShown) {
  MDpvec reals(2);
  form.RealList = &reals;
  form.ElementType = 0;
  using Close = std::function<void()>;
  // Three ways to close: the second button, a successful OK and a plain hide. Each must enable the
  // selector again, and the loop shows the window anew before each one.
  const std::vector<Close> closes = {
      [&] { form.Button2Click(form.Button2); },
      [&] {
        // OK closes the window only when a value is stored, so this path needs text as well as the
        // real list set above.
        form.Edit1->SetText("1");
        form.Button1Click(form.Button1);
      },
      [&] { form.hide(); },
  };
  for (const Close& close : closes) {
    form.show();
    EXPECT_FALSE(selector.isEnabled());
    close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(selector.isEnabled());
  }
}

}  // namespace
