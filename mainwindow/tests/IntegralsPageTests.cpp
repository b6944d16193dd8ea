// The page "Интегралы и ряды" driven as a user does: fields typed, a
// command pressed, the result field and the boxes read.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QKeyEvent>

#include "engine/OutputFormat.h"
#include "forms/Controls.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Startup.h"
#include "mainwindow/tests/DeliveredFolderTest.h"
#include "platform/FloatControl.h"
#include "settings/Properties.h"

namespace {

using Box = std::pair<std::string, std::string>;  // caption, text

constexpr const char* kIntegral = "Ошибка при вычислении интеграла";
constexpr const char* kSeries = "Ошибка при вычислении суммы";
constexpr const char* kLeftAlone = "прежний";  // the result field's text before

// Each test gets fresh windows with the integrals page in front. Two helpers fill the fields,
// click one command and return its result field, and a third reads the error boxes shown since it
// was last called. A test therefore checks both outcomes of a click: the field holds a new number
// and there is no box, or the field keeps its marker text and there is one box.
class IntegralsPageTest : public DeliveredFolderTest {
 protected:
  void SetUp() override {
    DeliveredFolderTest::SetUp();
    // The floating-point control word outlives the windows, so it is saved before anything here
    // changes it and put back in TearDown. Otherwise the masks set by one test would carry over
    // into the next.
    savedWord_ = vx::GetControlWord();
    windows = std::make_unique<WindowSet>();
    Form1->show();
    Form1->PageControl1->SetActivePageIndex(TForm1::IntegralsPage);
    // These options affect the commands under test, so they are fixed here. A test that needs
    // another value sets it after SetUp.
    Form2->CheckForbidden = false;
    Form2->MaxSeriesIterations = 1000;
    OutputFormat.Notation = 0;
    // Fifteen digits are what the expected strings are written to, for example 2,71828180114638.
    OutputFormat.DoublePrecision = 15;
    // With every fault masked, an overflow or a division by zero gives an infinity or NaN instead
    // of an error. The test of unmasked faults narrows this mask itself.
    vx::SetExceptionMask(vx::FpAllMasks);
    // Done last, so that a box raised while the windows were opening is not counted against the
    // first command.
    dialogs->Clear();
  }
  void TearDown() override {
    // The windows go first, while the settings they ran under are still in place. The shared
    // output format and the control word are restored after that.
    windows.reset();
    OutputFormat = OutputFormatSettings{};
    vx::SetControlWord(savedWord_);
    DeliveredFolderTest::TearDown();
  }

  // The integral of f over [a, b] with step h; the result field afterwards.
  static std::string Integral(const std::string& f, const std::string& a, const std::string& b,
                              const std::string& h) {
    Form1->Edit18->SetText(f);
    Form1->Edit19->SetText(a);
    Form1->Edit20->SetText(b);
    Form1->Edit22->SetText(h);
    // The marker is written again before every click. Without it, a refused command would leave
    // the previous call's number in the field and could pass for a success.
    Form1->Edit21->SetText(kLeftAlone);
    Form1->Button145->click();
    return Form1->Edit21->Text();
  }
  // A series command (Button142 or Button143); the result field afterwards.
  static std::string Series(forms::Button* TForm1::*command, const std::string& c,
                            const std::string& a0, const std::string& x, const std::string& n,
                            const std::string& eps) {
    // Both series commands read the same fields, so callers pass an empty string for the one their
    // command does not use: eps for Button142, n for Button143.
    Form1->Edit12->SetText(c);
    Form1->Edit13->SetText(a0);
    Form1->Edit14->SetText(x);
    Form1->Edit16->SetText(n);
    Form1->Edit17->SetText(eps);
    Form1->Edit15->SetText(kLeftAlone);
    (Form1->*command)->click();
    return Form1->Edit15->Text();
  }
  // Reading also empties the record, so each call reports only the boxes since the last one. A
  // second call straight after the first returns nothing, and a box left unread turns up in the
  // next comparison.
  std::vector<Box> Boxes() {
    std::vector<Box> boxes;
    for (const auto& d : dialogs->Of(Shown::Error)) boxes.emplace_back(d.caption, d.text);
    dialogs->Clear();
    return boxes;
  }

  std::unique_ptr<WindowSet> windows;

 private:
  std::uint16_t savedWord_ = 0;
};

TEST_F(IntegralsPageTest, TheIntegralOverTheEdgeCases) {
  struct Case {
    const char* name;
    const char *f, *a, *b, *h;
    const char* result;  // kLeftAlone when it fails
    std::vector<Box> boxes;
  };
  // The sum is of trapezoids whose last one may be narrower than h. For x^2 over [0, 1] with h =
  // 0,3 the nodes are 0, 0.3, 0.6, 0.9 and 1, and the areas 0.0135 + 0.0675 + 0.1755 + 0.0905 give
  // 0.347. Numbers are accepted with a comma or a point, and reading stops at the first character
  // that does not fit: "2,5e0x" is 2.5.
  const Case cases[] = {
      {"x over [0, 1] by halves", "x", "0", "1", "0,5", "0,5", {}},
      {"the trapezoids' error of x^2", "x^2", "0", "1", "0.1", "0,335", {}},
      {"the last trapezoid counts its own width", "x^2", "0", "1", "0,3", "0,347", {}},
      {"any letter is the variable", "t*2", "0", "1", "0,25", "1", {}},
      {"a constant", "3", "-1", "1", "0,7", "6", {}},
      {"the longest leading number of each field", "1", "0,5abc", "2,5e0x", "1q", "2", {}},
      {"a step longer than the interval", "x", "0", "2", "10", "2", {}},
      {"a = b", "x", "1", "1", "0,1", kLeftAlone, {{kIntegral, "Недопустимый интервал"}}},
      {"a > b", "x", "2", "1", "0,1", kLeftAlone, {{kIntegral, "Недопустимый интервал"}}},
      {"a limit without a number reads as 0", "x", "abc", "0", "0,1", kLeftAlone,
       {{kIntegral, "Недопустимый интервал"}}},
      {"h = 0", "x", "0", "1", "0", kLeftAlone, {{kIntegral, "Недопустимый шаг"}}},
      {"h < 0", "x", "0", "1", "-0,1", kLeftAlone, {{kIntegral, "Недопустимый шаг"}}},
      {"a syntax error", "x+", "0", "1", "0,1", kLeftAlone,
       {{kIntegral, "Синтаксическая ошибка"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Integral(c.f, c.a, c.b, c.h), c.result);
    const std::vector<Box> boxes = Boxes();
    // For a syntax error only the caption is compared, so the parser's wording may differ from the
    // text in the table. The size is asserted first because the next line indexes the vector.
    if (c.boxes.size() == 1 && std::string(c.boxes[0].second) == "Синтаксическая ошибка") {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].first, kIntegral);
    } else {
      EXPECT_EQ(boxes, c.boxes);
    }
  }
}

TEST_F(IntegralsPageTest, TheSeriesOverTheEdgeCases) {
  struct Case {
    const char* name;
    forms::Button* TForm1::*command;
    const char *c, *a0, *x, *n, *eps;
    // The most terms the eps command may add after a[0]; it goes into MaxSeriesIterations before
    // the click.
    int budget;
    const char* result;
    std::vector<Box> boxes;
  };
  const char* diverges = "Ряд расходится или сходится очень медленно";
  // Each term is the one before it times c(k) and x, starting from a[0]. With c = n, a[0] = 1, x =
  // 1 and n = 3 the sum is 1 + 1 + 2 + 6 = 10. The eps command adds a term before testing it and
  // stops once it is no larger than eps: for 1/k and eps 0,5 it adds 1 and 0.5 and ends at 2,5, so
  // a budget of 2 is enough and 1 is not.
  const Case cases[] = {
      {"e to 1/10!", &TForm1::Button142, "1/k", "1", "1", "10", "", 1000, "2,71828180114638", {}},
      {"n = 0 gives a[0]", &TForm1::Button142, "1/k", "2,5", "1", "0", "", 1000, "2,5", {}},
      {"n without digits reads as 0", &TForm1::Button142, "1/k", "2,5", "1", "abc", "", 1000,
       "2,5", {}},
      {"n read as a whole number, no comma", &TForm1::Button142, "1", "1", "2", "2,9", "", 1000,
       "7", {}},
      {"any letter is the index", &TForm1::Button142, "n", "1", "1", "3", "", 1000, "10", {}},
      {"n = -1", &TForm1::Button142, "1/k", "1", "1", "-1", "", 1000, kLeftAlone,
       {{kSeries, "Недопустимое число n"}}},
      {"e to eps", &TForm1::Button143, "1/k", "1", "1", "", "1e-10", 1000, "2,71828182845823",
       {}},
      {"at least one term is added", &TForm1::Button143, "0", "5", "1", "", "1", 1, "5", {}},
      {"two terms within the budget", &TForm1::Button143, "1/k", "1", "1", "", "0,5", 2, "2,5",
       {}},
      {"the same beyond it", &TForm1::Button143, "1/k", "1", "1", "", "0,5", 1, kLeftAlone,
       {{kSeries, diverges}}},
      {"no budget at all", &TForm1::Button143, "0", "5", "1", "", "1", 0, kLeftAlone,
       {{kSeries, diverges}}},
      {"a diverging series", &TForm1::Button143, "1", "1", "1", "", "0,001", 1000, kLeftAlone,
       {{kSeries, diverges}}},
      {"eps = 0", &TForm1::Button143, "1/k", "1", "1", "", "0", 1000, kLeftAlone,
       {{kSeries, "Недопустимая погрешность"}}},
      {"eps < 0", &TForm1::Button143, "1/k", "1", "1", "", "-1", 1000, kLeftAlone,
       {{kSeries, "Недопустимая погрешность"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form2->MaxSeriesIterations = c.budget;
    EXPECT_EQ(Series(c.command, c.c, c.a0, c.x, c.n, c.eps), c.result);
    EXPECT_EQ(Boxes(), c.boxes);
  }
}

// The checks come in their order, each under its command's caption.
TEST_F(IntegralsPageTest, TheChecksInTheirOrder) {
  struct Step {
    forms::Edit* TForm1::*field;
    const char* text;
    const char* refusal;  // what the command says before this field is filled
  };
  // Starts from empty fields and, at each step, clicks first, expects exactly one refusal, and
  // only then fills the field that cures it. The order of the steps is thus the order of the
  // checks. A field may come twice, first with a bad value and later with a good one.
  auto walk = [&](forms::Button* TForm1::*command, const char* caption,
                  std::vector<forms::Edit* TForm1::*> fields, const std::vector<Step>& steps) {
    for (auto field : fields) (Form1->*field)->SetText("");
    for (const Step& step : steps) {
      SCOPED_TRACE(step.refusal);
      (Form1->*command)->click();
      EXPECT_EQ(Boxes(), (std::vector<Box>{{caption, step.refusal}}));
      (Form1->*step.field)->SetText(step.text);
    }
  };
  walk(&TForm1::Button145, kIntegral,
       {&TForm1::Edit18, &TForm1::Edit19, &TForm1::Edit20, &TForm1::Edit22},
       {{&TForm1::Edit18, "x", "Введите функцию"},
        {&TForm1::Edit22, "0", "Введите шаг"},
        {&TForm1::Edit19, "5", "Введите интервал"},
        {&TForm1::Edit20, "1", "Введите интервал"},
        {&TForm1::Edit20, "6", "Недопустимый интервал"},  // before the step's own check
        {&TForm1::Edit22, "0,5", "Недопустимый шаг"}});
  // With the last refusal cured the command must succeed: x over [5, 6] is 5,5. A box shown here
  // would be caught by the first comparison of the next walk.
  Form1->Button145->click();
  EXPECT_EQ(Form1->Edit21->Text(), "5,5");
  walk(&TForm1::Button142, kSeries,
       {&TForm1::Edit12, &TForm1::Edit13, &TForm1::Edit14, &TForm1::Edit16, &TForm1::Edit17},
       {{&TForm1::Edit12, "1", "Введите функцию c(k)"},
        {&TForm1::Edit13, "1", "Введите первый член"},
        {&TForm1::Edit16, "-2", "Введите число n"},
        {&TForm1::Edit14, "1", "Введите x"},
        {&TForm1::Edit16, "2", "Недопустимое число n"}});
  // The eps field is still empty here, which shows that this command does not ask for it. The sum
  // is 1 + 1 + 1 = 3.
  Form1->Button142->click();
  EXPECT_EQ(Form1->Edit15->Text(), "3");
  walk(&TForm1::Button143, kSeries,
       {&TForm1::Edit12, &TForm1::Edit13, &TForm1::Edit14, &TForm1::Edit16, &TForm1::Edit17},
       {{&TForm1::Edit12, "0", "Введите функцию c(k)"},
        {&TForm1::Edit13, "1", "Введите первый член"},
        {&TForm1::Edit17, "0", "Введите допустимую погрешность"},
        {&TForm1::Edit14, "1", "Введите x"},
        {&TForm1::Edit17, "0,1", "Недопустимая погрешность"}});
  // Now n is the field left empty. The first added term is 0, within eps, so the sum stays at a[0]
  // = 1.
  Form1->Button143->click();
  EXPECT_EQ(Form1->Edit15->Text(), "1");
  EXPECT_TRUE(Boxes().empty());
}

// The forbidden characters: the integral and "y (x, n)" refuse them (a
// text in brackets, the polynomial shorthand, excepted); "y (x, eps)" does
// not look.
TEST_F(IntegralsPageTest, TheForbiddenCharacters) {
  Form2->CheckForbidden = true;
  Form2->ForbiddenChars = "/";
  EXPECT_EQ(Integral("x/2", "0", "1", "0,5"), kLeftAlone);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{kIntegral, "Недопустимый символ: '/'"}}));
  EXPECT_EQ(Series(&TForm1::Button142, "1/k", "1", "1", "2", ""), kLeftAlone);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{kSeries, "Недопустимый символ: '/'"}}));
  EXPECT_EQ(Series(&TForm1::Button143, "1/k", "1", "1", "", "0,5"), "2,5");
  EXPECT_TRUE(Boxes().empty());
  Form2->ForbiddenChars = "[";
  // Only a change of the field is required, not a particular value: the point is that the
  // bracketed text gets past the check although "[" is forbidden.
  EXPECT_NE(Integral("[1]", "0", "1", "0,5"), kLeftAlone);
  EXPECT_TRUE(Boxes().empty());
  Form2->CheckForbidden = false;
  // The list still names "/", but with the flag clear it is not consulted, so x/2 is integrated to
  // 0,25.
  Form2->ForbiddenChars = "/";
  EXPECT_EQ(Integral("x/2", "0", "1", "0,5"), "0,25");
  EXPECT_TRUE(Boxes().empty());
}

// A fault whose mask is off, in the evaluator or in the page's own
// arithmetic, is "Ошибка при вычислениях" under the command's caption; the
// result field keeps its text.
TEST_F(IntegralsPageTest, UnmaskedFaultsAreComputingErrors) {
  // The kinds listed stay masked; overflow, division by zero and invalid operation now raise
  // faults.
  vx::SetExceptionMask(vx::FpDenormal | vx::FpUnderflow | vx::FpPrecision);
  const Box integral{kIntegral, "Ошибка при вычислениях"};
  const Box series{kSeries, "Ошибка при вычислениях"};
  EXPECT_EQ(Integral("1e308", "0", "1", "1"), kLeftAlone);  // f0 + f1 overflows
  EXPECT_EQ(Boxes(), std::vector<Box>{integral});
  EXPECT_EQ(Integral("1/x", "0", "1", "0,5"), kLeftAlone);  // 1/0 in the evaluator
  EXPECT_EQ(Boxes(), std::vector<Box>{integral});
  // The first term is 1 * 1e200 * 1e200, beyond the range of a double, so the fault comes from the
  // series' own product and not from evaluating c(k).
  EXPECT_EQ(Series(&TForm1::Button142, "1e200", "1", "1e200", "1", ""), kLeftAlone);
  EXPECT_EQ(Boxes(), std::vector<Box>{series});
  EXPECT_EQ(Series(&TForm1::Button143, "1e300", "1e300", "1", "", "1"), kLeftAlone);
  EXPECT_EQ(Boxes(), std::vector<Box>{series});
}

// A step too small for the doubles at x (the node would never move) or
// for the length of the interval (hours of work, or no end) is refused.
TEST_F(IntegralsPageTest, AStepThatCannotEndIsRefused) {
  const std::vector<Box> refused{{kIntegral, "Недопустимый шаг"}};
  // Near 1e17 neighbouring doubles are 16 apart, so adding 1 rounds back to the same node.
  EXPECT_EQ(Integral("x", "1e17", "100000000000001024", "1"), kLeftAlone);
  EXPECT_EQ(Boxes(), refused);
  // Here each step would move the node, but the interval would take about 1e12 of them.
  EXPECT_EQ(Integral("x", "0", "1", "1e-12"), kLeftAlone);
  EXPECT_EQ(Boxes(), refused);
  // The limits are still in order, a < b, so the refusal names the step and not the interval.
  EXPECT_EQ(Integral("x", "0", "1e999", "1"), kLeftAlone);  // b infinite
  EXPECT_EQ(Boxes(), refused);
  EXPECT_EQ(Integral("x", "-1e999", "0", "1"), kLeftAlone);
  EXPECT_EQ(Boxes(), refused);
  // A step the nodes can take still works there.
  EXPECT_EQ(Integral("1", "1e17", "100000000000001024", "64"), "1024");
  EXPECT_TRUE(Boxes().empty());
}

// Enter on the page presses "Интегрирование".
TEST_F(IntegralsPageTest, EnterIntegrates) {
  Form1->Edit18->SetText("x");
  Form1->Edit19->SetText("0");
  Form1->Edit20->SetText("2");
  Form1->Edit22->SetText("1");
  Form1->Edit18->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // The key goes to an edit, not to the button, so the form has to route it to the command.
  // sendEvent returns after the event is handled, so the result can be read at once: 0.5 + 1.5 =
  // 2.
  QApplication::sendEvent(Form1->Edit18, &enter);
  EXPECT_EQ(Form1->Edit21->Text(), "2");
}

}  // namespace
