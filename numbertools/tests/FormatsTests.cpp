// The window "Форматы представлений": a number rewritten in the window's own
// notation, precision, digits and format string, and the format test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QApplication>
#include <QKeyEvent>

#include "engine/OutputFormat.h"
#include "forms/Application.h"
#include "forms/Testing.h"
#include "numbertools/Formats.h"
#include "platform/FloatFormat.h"

namespace {

using Shown = forms::testing::ShownDialog;

// Caption of the boxes the window shows about the format string itself. A refused precision or
// digits field comes under the application's title instead.
constexpr const char* kCheckCaption = "Результат проверки";

// Builds a fresh window for each test. The separators are process-wide, so they are put back to
// '.' both before and after, or a test ending on ',' would change the next one.
class FormatsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vx::SetNumberSeparators('.');
    dialogs = std::make_unique<forms::testing::ScriptedDialogs>();
  }
  void TearDown() override {
    dialogs.reset();
    vx::SetNumberSeparators('.');
  }

  // "Перевод" of `number` with the chosen item and the fields as given.
  std::string Rewrite(const std::string& number, int item, const std::string& precision = "16",
                      const std::string& digits = "16") {
    form.Edit1->SetText(number);
    form.RadioGroup6->SetItemIndex(item);
    form.Edit23->SetText(precision);
    form.Edit24->SetText(digits);
    // Calls the handler directly, without the event loop, so an exception from it would reach the
    // test and not the application's report. PressEnter is the way to test that report.
    form.Button1Click(form.Button1);
    // Also returned when the handler wrote nothing, so a test that expects no result first puts a
    // marker such as "before" in Edit2.
    return form.Edit2->Text();
  }

  // Enter in the number field, as a user presses it: the default button
  // runs, and what escapes it reaches the application's report.
  void PressEnter() {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form.Edit1, &key);
  }

  // The application exists before the window.
  struct Application {
    Application() { forms::testing::EnsureApplication(); }
  } application;
  std::unique_ptr<forms::testing::ScriptedDialogs> dialogs;
  // Members are constructed in the order they are declared, and a Qt widget needs the application
  // object first. Moving this above `application` would break every test. The window is therefore
  // also built before SetUp runs.
  TForm31 form;
};

TEST_F(FormatsWindowTest, Defaults) {
  EXPECT_EQ(form.Edit1->Text(), "");
  EXPECT_EQ(form.Edit2->Text(), "");
  EXPECT_EQ(form.RadioGroup6->ItemIndex(), 0);
  EXPECT_EQ(form.Edit23->Text(), "16");
  EXPECT_EQ(form.Edit24->Text(), "16");
  EXPECT_EQ(form.Edit22->Text(), "0.#######");
  // PressEnter depends on this: Enter in the number field reaches Button1 only as the default
  // button.
  EXPECT_TRUE(form.Button1->isDefault());
}

TEST_F(FormatsWindowTest, TheChosenItemPlusOneIsTheNotation) {
  form.Edit22->SetText("0.0");
  // Precision counts significant digits and digits counts those of the exponent: 5 and 2 give
  // 1.2345 and 03. In the fixed notation below, digits counts decimals, so 2 gives 1234.50.
  EXPECT_EQ(Rewrite("1234.5", 0, "5", "2"), "1.2345E+03");  // exponent
  EXPECT_EQ(Rewrite("1234.5", 1, "5", "2"), "1234.50");     // fixed
  EXPECT_EQ(Rewrite("1234.5", 2, "5", "2"), "1234.5");      // the format string
  // With the defaults: sixteen significant digits, four exponent digits.
  EXPECT_EQ(Rewrite("1234,5", 0), "1.234500000000000E+0003");
  EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(FormatsWindowTest, AnEmptyOrZeroPrecisionOrDigitsFieldCountsAs16) {
  for (const char* precision : {"", "0"})
    EXPECT_EQ(Rewrite("0.3333333333333333333", 0, precision, "2"), "3.333333333333333E-01")
        << '"' << precision << '"';
  EXPECT_EQ(Rewrite("0.3333333333333333333", 0, "5", "2"), "3.3333E-01");
  // Precision rounds first, then digits pads: three significant digits leave 0.333, and sixteen
  // decimals add thirteen zeros.
  for (const char* digits : {"", "0"})
    EXPECT_EQ(Rewrite("0.3333333333333333333", 1, "3", digits), "0.3330000000000000")
        << '"' << digits << '"';
  EXPECT_EQ(Rewrite("0.3333333333333333333", 1, "3", "2"), "0.33");
  // Values the formatting cannot use are limited by it.
  EXPECT_EQ(Rewrite("0.3333333333333333333", 0, "-3", "2"), "3E-01");
  // Precision 40 is cut to 18 significant digits and 9 exponent digits to four; above, -3 was
  // raised to one digit.
  EXPECT_EQ(Rewrite("0.3333333333333333333", 0, "40", "9"), "3.33333333333333333E-0001");
}

TEST_F(FormatsWindowTest, TheWindowsOwnChoicesNotTheSettings) {
  // OutputFormat is global, so it is copied here and put back at the end. The checks between are
  // EXPECT, because a failing ASSERT would return before the restore.
  const OutputFormatSettings saved = OutputFormat;
  OutputFormat.Notation = 3;
  OutputFormat.FormatString = "0.00000";
  OutputFormat.ExtendedPrecision = 3;
  OutputFormat.ExtendedDigits = 2;
  form.Edit22->SetText("0.0");
  EXPECT_EQ(Rewrite("3.14159265", 2), "3.1");
  EXPECT_EQ(Rewrite("3.14159265", 0), "3.141592650000000E+0000");
  OutputFormat = saved;
}

TEST_F(FormatsWindowTest, TheDefaultPatternInBothDecimalSeparators) {
  for (const char separator : {'.', ','}) {
    // The separator changes while the window exists, so it has to be read at each press. The
    // pattern keeps its '.' in both rounds, and its seven optional decimals round 3.14159265 to
    // 3.1415927.
    vx::SetNumberSeparators(separator);
    const std::string point(1, separator);
    // The number reads with either point.
    for (const char* number : {"3.14159265", "3,14159265"})
      EXPECT_EQ(Rewrite(number, 2), "3" + point + "1415927") << number;
    EXPECT_EQ(Rewrite("1234,5", 0), "1" + point + "234500000000000E+0003");
    EXPECT_EQ(Rewrite("-1234.5", 1, "6", "2"), "-1234" + point + "50");
  }
}

TEST_F(FormatsWindowTest, AnEmptyNumberFieldFormatsZero) {
  EXPECT_EQ(Rewrite("", 1, "16", "2"), "0.00");
  // Text that is no number counts as zero without an error, unlike letters in the precision and
  // digits fields, which are refused.
  EXPECT_EQ(Rewrite("abc", 1, "16", "2"), "0.00");
  EXPECT_EQ(Rewrite("", 2), "0");
}

TEST_F(FormatsWindowTest, TestTellsWhetherTheFormatStringIsValid) {
  form.Edit22->SetText("0.00E+00;\"минус \"0.0");
  form.Button8Click(form.Button8);
  // The quote opened before abc is never closed, which makes the string invalid. The valid one
  // above has two sections and a closed quote.
  form.Edit22->SetText("0.0\"abc");
  form.Button8Click(form.Button8);
  ASSERT_EQ(dialogs->shown.size(), 2u);
  EXPECT_EQ(dialogs->shown[0].kind, Shown::Information);
  EXPECT_EQ(dialogs->shown[0].text, "Строка удовлетворяет правилам формата");
  EXPECT_EQ(dialogs->shown[0].caption, kCheckCaption);
  EXPECT_EQ(dialogs->shown[1].kind, Shown::Warning);
  EXPECT_EQ(dialogs->shown[1].text, "Строка не удовлетворяет правилам формата");
  EXPECT_EQ(dialogs->shown[1].caption, kCheckCaption);
}

TEST_F(FormatsWindowTest, AnInvalidFormatStringStopsTheRewrite) {
  form.Edit22->SetText("0.0'abc");
  form.Edit2->SetText("before");
  // The marker survives, so the string is checked before the result field is written.
  EXPECT_EQ(Rewrite("2.5", 2), "before");
  ASSERT_EQ(dialogs->shown.size(), 1u);
  EXPECT_EQ(dialogs->shown[0].kind, Shown::Error);
  EXPECT_EQ(dialogs->shown[0].text,
            "Строка не удовлетворяет правилам формата. Преобразоватие невозможно");
  EXPECT_EQ(dialogs->shown[0].caption, kCheckCaption);
  // The other notations do not use the string.
  EXPECT_EQ(Rewrite("2.5", 1, "16", "1"), "2.5");
  EXPECT_EQ(dialogs->shown.size(), 1u);
}

TEST_F(FormatsWindowTest, ANonIntegerPrecisionOrDigitsIsReportedAndWritesNothing) {
  // A QDialog presses its default button on Enter only while that button is visible, so the window
  // is shown first.
  form.show();
  form.Edit1->SetText("2.5");
  form.RadioGroup6->SetItemIndex(1);
  // A fraction, letters and a value beyond 32 bits; `refused` is the field text that the box must
  // quote.
  const struct {
    const char* precision;
    const char* digits;
    const char* refused;
  } cases[] = {{"1.5", "2", "1.5"}, {"16", "abc", "abc"}, {"99999999999", "2", "99999999999"}};
  for (const auto& c : cases) {
    dialogs->Clear();
    form.Edit2->SetText("before");
    form.Edit23->SetText(c.precision);
    form.Edit24->SetText(c.digits);
    PressEnter();
    EXPECT_EQ(form.Edit2->Text(), "before") << c.refused;
    ASSERT_EQ(dialogs->shown.size(), 1u) << c.refused;
    EXPECT_EQ(dialogs->shown[0].kind, Shown::Error);
    EXPECT_EQ(dialogs->shown[0].text, std::string("Недопустимое число: '") + c.refused + "'");
    EXPECT_EQ(dialogs->shown[0].caption, forms::ApplicationTitle());
  }
  // Enter with good fields rewrites.
  form.Edit23->SetText("16");
  form.Edit24->SetText("2");
  PressEnter();
  EXPECT_EQ(form.Edit2->Text(), "2.50");
  form.hide();
}

TEST_F(FormatsWindowTest, CloseHides) {
  form.show();
  form.Button2->click();
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
