// The options window driven as a user drives it: start-up, applying,
// cancelling, the graph field, the dependent boxes, the floating-point
// page, the folder and colour buttons and the work done at exit.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <functional>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

#include "OptionsWindowFixture.h"
#include "platform/Decimal.h"
#include "platform/Paths.h"

namespace {

// ---- Each control and the setting it stands for, written from the
// settings tables independently of the window's own table. A pair reads
// and sets its control and its setting as text in one encoding, so that a
// control "shows" a value when the two texts are equal.
struct Pair {
  // Printed in failure messages, so a failing pair can be found in the table by its control's
  // name.
  std::string name;
  // The four accessors take the window as an argument, so a table can be built once and used on a
  // window that a test starts itself. Reader and writer must use the same encoding: what
  // setControl writes, control has to read back as the same text.
  std::function<std::string(TForm2&)> control;
  std::function<void(TForm2&, const std::string&)> setControl;
  std::function<std::string(TForm2&)> member;
  // Writes the setting directly, without the rules that ApplySettings puts on a typed value, so
  // the value given here must already be one that the rule keeps.
  std::function<void(TForm2&, const std::string&)> setMember;
  // A value other than `was` that the rule keeps.
  std::function<std::string(const std::string& was)> other;
};

// Turns a window into a reference to one setting. It lets Int, Index, Flag, Text and Real work
// alike on a window's member, a global and a field of the random generator, whichever of the three
// helpers below built it.
template <class T>
using Ref = std::function<T&(TForm2&)>;
template <class T>
Ref<T> Own(T TForm2::*member) {
  // Only the member pointer is captured. The window is supplied at the call, so the result is not
  // tied to one TForm2.
  return [member](TForm2& f) -> T& { return f.*member; };
}
template <class T>
Ref<T> Global(T& value) {
  // Captures the global by reference and ignores the window. Reads therefore see the value of the
  // moment, and the object passed in must outlive the pair, as a global does.
  return [&value](TForm2&) -> T& { return value; };
}
Ref<std::int32_t> Generator(std::int32_t RandContainer::*field) {
  // Reaches through the window's RandomGenerator, one level deeper than Own can with a single
  // member pointer.
  return [field](TForm2& f) -> std::int32_t& { return f.RandomGenerator.*field; };
}

// Suits settings with two states: "1" becomes "0", and any other text becomes "1", so the result
// differs from the input.
std::string Flip(const std::string& was) { return was == "1" ? "0" : "1"; }
// Ignores the current value, so it can return the very text that is already in force. The main
// loop asserts that this has not happened; a default changed to equal a value in the table stops
// the test there.
std::function<std::string(const std::string&)> Always(std::string value) {
  return [value](const std::string&) { return value; };
}
// std::stoi throws when the text does not start with a number, so this is meant for texts that the
// pairs made themselves with std::to_string.
int Number(const std::string& text) { return std::stoi(text); }

// A check box and its flag.
Pair Check(std::string name, forms::CheckBox* TForm2::*box, bool TForm2::*flag) {
  // Both sides are coded as "1" and "0". A control and its flag then compare as equal strings, and
  // Flip can supply the other state for either side.
  return {name,
          [box](TForm2& f) { return std::string((f.*box)->Checked() ? "1" : "0"); },
          [box](TForm2& f, const std::string& v) { (f.*box)->SetChecked(v == "1"); },
          [flag](TForm2& f) { return std::string(f.*flag ? "1" : "0"); },
          [flag](TForm2& f, const std::string& v) { f.*flag = v == "1"; },
          Flip};
}

// A radio group and an item-index setting; `other` is another valid item.
template <class T>
Pair Index(std::string name, forms::RadioGroup* TForm2::*group, Ref<T> index, int other) {
  // The item number is stored unchanged in the setting, so item 2 reads as "2" on both sides. The
  // cast is needed because T may be a type that does not convert from int by itself.
  return {name,
          [group](TForm2& f) { return std::to_string((f.*group)->ItemIndex()); },
          [group](TForm2& f, const std::string& v) { (f.*group)->SetItemIndex(Number(v)); },
          [index](TForm2& f) { return std::to_string(index(f)); },
          [index](TForm2& f, const std::string& v) { index(f) = static_cast<T>(Number(v)); },
          Always(std::to_string(other))};
}

// A radio group of two items and a flag that is on while item `on` is
// chosen; the group reads "1" on item `on`, "0" on the other item.
template <class T>
Pair Flag(std::string name, forms::RadioGroup* TForm2::*group, Ref<T> flag, int on) {
  // The two items are 0 and 1, so 1 - on is the opposite one. With on = 0, item 0 reads "1" and
  // item 1 reads "0"; with on = 1 it is the reverse.
  return {name,
          [group, on](TForm2& f) {
            // With no item chosen the index is neither on nor 1 - on, and the group reads "none".
            // That equals neither text the flag can give, so an empty group shows up as a mismatch
            // instead of passing for "off".
            const int item = (f.*group)->ItemIndex();
            return std::string(item == on ? "1" : item == 1 - on ? "0" : "none");
          },
          [group, on](TForm2& f, const std::string& v) {
            (f.*group)->SetItemIndex(v == "1" ? on : 1 - on);
          },
          [flag](TForm2& f) { return std::string(flag(f) ? "1" : "0"); },
          [flag](TForm2& f, const std::string& v) { flag(f) = v == "1"; },
          Flip};
}

// An edit and a whole number; `value` is kept by the edit's rule.
template <class T>
Pair Int(std::string name, forms::Edit* TForm2::*edit, Ref<T> member, int value) {
  // The edit's text is compared as it stands, not parsed. A value shown as "007" or "7 " would
  // therefore differ from the setting's "7", which also checks how the window writes its numbers.
  return {name,
          [edit](TForm2& f) { return (f.*edit)->Text(); },
          [edit](TForm2& f, const std::string& v) { (f.*edit)->SetText(v); },
          [member](TForm2& f) { return std::to_string(member(f)); },
          [member](TForm2& f, const std::string& v) { member(f) = static_cast<T>(Number(v)); },
          Always(std::to_string(value))};
}

// An edit and a text.
Pair Text(std::string name, forms::Edit* TForm2::*edit, Ref<std::string> member,
          std::string value) {
  // The setting must equal the typed text exactly, so the sample has to be one that applying
  // leaves alone. "/data/formulas" is such a text; a folder that starts with $CURRENTDIR is
  // expanded when applied and would not match.
  return {name,
          [edit](TForm2& f) { return (f.*edit)->Text(); },
          [edit](TForm2& f, const std::string& v) { (f.*edit)->SetText(v); },
          [member](TForm2& f) { return member(f); },
          [member](TForm2& f, const std::string& v) { member(f) = v; },
          Always(value)};
}

// An edit and a real; the edit reads as the value of its leading real.
std::string Shortest(double value) {
  // std::to_chars with no format writes the shortest text that reads back to the same double, so
  // equal texts mean equal values. It writes no terminating zero, which is why the string is built
  // from the start and the returned end pointer.
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}
double Real(const std::string& text) {
  // If from_chars finds no number it leaves the value alone, so the result is 0. It accepts only a
  // point as decimal separator, which suits texts from Shortest but not those the window shows,
  // such as "12,7".
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}
Pair Real(std::string name, forms::Edit* TForm2::*edit, Ref<double> member, double value) {
  // The edit goes through LeadingReal because the window shows a decimal comma while Shortest
  // writes a point: "12,5" and "12.5" both come out as "12.5". Inside the lambda, Real(v) picks
  // the one-argument overload that parses text, not this function.
  return {name,
          [edit](TForm2& f) { return Shortest(LeadingReal((f.*edit)->Text())); },
          [edit](TForm2& f, const std::string& v) { (f.*edit)->SetText(v); },
          [member](TForm2& f) { return Shortest(member(f)); },
          [member](TForm2& f, const std::string& v) { member(f) = Real(v); },
          Always(Shortest(value))};
}

// A colour panel and a colour.
Pair Colour(std::string name, forms::Panel* TForm2::*panel, std::int32_t TForm2::*member,
            std::int32_t value) {
  // Colours are compared as decimal numbers, so 0x203040 travels as "2109504" and comes back
  // through Number unchanged.
  return {name,
          [panel](TForm2& f) { return std::to_string((f.*panel)->Color()); },
          [panel](TForm2& f, const std::string& v) { (f.*panel)->SetColor(Number(v)); },
          [member](TForm2& f) { return std::to_string(f.*member); },
          [member](TForm2& f, const std::string& v) { f.*member = Number(v); },
          Always(std::to_string(value))};
}

// Every control that stands for one setting, page by page. Left out: the
// boxes whose setting also depends on another box (CheckBox11, CheckBox16)
// and the floating-point page, which has no settings of its own.
std::vector<Pair> ExpectedPairs() {
  using F = TForm2;
  // A sample value must differ from the one in force after start-up and must lie within its
  // setting's limits, so that neither a correction nor a notice interferes. For example, Edit4
  // starts at 1, takes 3 here and is limited to 1000. A new control with a setting of its own
  // needs a line here to be covered by the cross-check.
  return {
      // "Функции"
      Check("CheckBox1", &F::CheckBox1, &F::LoadUserFunctionsAtStart),
      Check("CheckBox13", &F::CheckBox13, &F::ConstantsAsVariables),
      Check("CheckBox23", &F::CheckBox23, &F::LoadDefaultUnnamedConstants),
      Check("CheckBox2", &F::CheckBox2, &F::LoadUserConstantsAtStart),
      Check("CheckBox39", &F::CheckBox39, &F::AutoTranslate),
      Check("CheckBox3", &F::CheckBox3, &F::CheckForbidden),
      Text("Edit2", &F::Edit2, Own(&F::ForbiddenChars), "{}"),
      Check("CheckBox4", &F::CheckBox4, &F::SimplifyDerivative),
      Int("Edit4", &F::Edit4, Own(&F::DerivativeOrder), 3),
      Flag("RadioGroup1", &F::RadioGroup1, Own(&F::SimpleSimplification), 0),
      Flag("RadioGroup2", &F::RadioGroup2, Own(&F::MultiPassSimplification), 1),
      Int("Edit25", &F::Edit25, Own(&F::MaxSeriesIterations), 500),
      // "Калькулятор", "Поведение"
      Check("CheckBox10", &F::CheckBox10, &F::RepeatOperandOnOperation),
      Check("CheckBox12", &F::CheckBox12, &F::AllowRepeatedEquals),
      Check("CheckBox14", &F::CheckBox14, &F::UnaryOnPreviousResult),
      Check("CheckBox15", &F::CheckBox15, &F::EqualsBeforeMemoryStore),
      Check("CheckBox22", &F::CheckBox22, &F::AlwaysAppendDigits),
      Check("CheckBox24", &F::CheckBox24, &F::ManualInput),
      Check("CheckBox33", &F::CheckBox33, &F::KeepMemoryCells),
      Check("CheckBox36", &F::CheckBox36, &F::HotKeys),
      Check("CheckBox37", &F::CheckBox37, &F::DisableDigitKeys),
      Check("CheckBox38", &F::CheckBox38, &F::AnsEditable),
      Check("CheckBox41", &F::CheckBox41, &F::DropKeyFocus),
      Index("RadioGroup12", &F::RadioGroup12, Own(&F::DoubleClickAction), 2),
      Check("CheckBox40", &F::CheckBox40, &F::MemoryCellsVisible),
      Int("Edit11", &F::Edit11, Own(&F::MemoryCellCount), 8),
      // "Калькулятор", "Операции с числами"
      Check("CheckBox17", &F::CheckBox17, &F::ConvertDisplayOnBaseChange),
      Check("CheckBox18", &F::CheckBox18, &F::ConvertAnsOnBaseChange),
      Check("CheckBox19", &F::CheckBox19, &F::ChangeAnsBase),
      Check("CheckBox20", &F::CheckBox20, &F::AnsToCommonBase),
      Check("CheckBox25", &F::CheckBox25, &F::InsertConstantsDecimal),
      Check("CheckBox49", &F::CheckBox49, &F::ExponentDecimalOnly),
      Int("Edit29", &F::Edit29, Own(&F::BaseFractionDigits), 10),
      Flag("RadioGroup10", &F::RadioGroup10, Own(&F::UpperCaseDigits), 0),
      Check("CheckBox21", &F::CheckBox21, &F::ConvertAnglesOnUnitChange),
      Check("CheckBox26", &F::CheckBox26, &F::InverseTrigInDegrees),
      Check("CheckBox35", &F::CheckBox35, &F::SortKeepsFirstUnit),
      // "Общие"
      Text("Edit1", &F::Edit1, Own(&F::FormulaDir), "/data/formulas"),
      Text("Edit9", &F::Edit9, Own(&F::MatrixDir), "/data/matrices"),
      Text("Edit12", &F::Edit12, Own(&F::NumbersDir), "/data/numbers"),
      Text("Edit30", &F::Edit30, Own(&F::GraphDir), "/data/graphs"),
      Colour("Panel3", &F::Panel3, &F::WindowColor, 0x203040),
      // "Графики функций"
      Int("Edit5", &F::Edit5, Own(&F::GraphWidth), 400),
      Int("Edit6", &F::Edit6, Own(&F::GraphHeight), 300),
      Int("Edit7", &F::Edit7, Own(&F::LineWidth), 2),
      Real("Edit8", &F::Edit8, Own(&F::MaxY), 12.5),
      Flag("RadioGroup3", &F::RadioGroup3, Own(&F::DrawWithLines), 0),
      Colour("Panel1", &F::Panel1, &F::LineColor, 0x00FF00),
      Colour("Panel2", &F::Panel2, &F::GridColor, 0x0000FF),
      Check("CheckBox5", &F::CheckBox5, &F::ShowGrid),
      Check("CheckBox6", &F::CheckBox6, &F::ShowAxisGraduation),
      Check("CheckBox7", &F::CheckBox7, &F::GridOnIntegers),
      Check("CheckBox42", &F::CheckBox42, &F::RedrawOnResize),
      // "Матрицы"
      Check("CheckBox8", &F::CheckBox8, &F::SimplifyDefinitionFunctions),
      Check("CheckBox9", &F::CheckBox9, &F::SimplifyMatrixElements),
      Int("Edit10", &F::Edit10, Own(&F::UndoDepth), 30),
      Flag("RadioGroup11", &F::RadioGroup11, Global(NumberFromZero), 0),
      // "Генератор случайных чисел"
      Index("RadioGroup4", &F::RadioGroup4, Own(&F::UniformGenerator), 2),
      Index("RadioGroup5", &F::RadioGroup5, Own(&F::NormalGenerator), 1),
      Index("RadioGroup7", &F::RadioGroup7, Own(&F::OtherGenerator), 1),
      Int("Edit13", &F::Edit13, Generator(&RandContainer::modulus), 1000003),
      Int("Edit14", &F::Edit14, Generator(&RandContainer::multiplier), 69069),
      Int("Edit15", &F::Edit15, Generator(&RandContainer::increment), 12345),
      Int("Edit19", &F::Edit19, Own(&F::PartitionCount), 4),
      Int("Edit17", &F::Edit17, Generator(&RandContainer::resolution), 500),
      Int("Edit18", &F::Edit18, Own(&F::IterationFactor), 12),
      Check("CheckBox30", &F::CheckBox30, &F::AppendSample),
      Check("CheckBox29", &F::CheckBox29, &F::ReseedEachRun),
      Check("CheckBox28", &F::CheckBox28, &F::IntegerSamples),
      Check("CheckBox32", &F::CheckBox32, &F::HistogramBars),
      Int("Edit16", &F::Edit16, Own(&F::IntervalCount), 20),
      Check("CheckBox31", &F::CheckBox31, &F::AutoIntervalCount),
      // "Машинные представления"
      Check("CheckBox27", &F::CheckBox27, &F::ExtendShortWords),
      Check("CheckBox34", &F::CheckBox34, &F::StaticMachineViews),
      Index("RadioGroup8", &F::RadioGroup8, Own(&F::IntegerReadField), 1),
      Index("RadioGroup9", &F::RadioGroup9, Own(&F::RealReadField), 0),
      // "Вывод"
      Index("RadioGroup6", &F::RadioGroup6, Global(OutputFormat.Notation), 2),
      Text("Edit22", &F::Edit22, Global(OutputFormat.FormatString), "0.00"),
      Int("Edit20", &F::Edit20, Global(OutputFormat.DoublePrecision), 12),
      Int("Edit21", &F::Edit21, Global(OutputFormat.DoubleDigits), 5),
      Int("Edit23", &F::Edit23, Global(OutputFormat.ExtendedPrecision), 17),
      Int("Edit24", &F::Edit24, Global(OutputFormat.ExtendedDigits), 9),
      Real("Edit3", &F::Edit3, Global(ZeroTolerance), 0.25),
      Real("Edit26", &F::Edit26, Global(ComparisonTolerance), 0.5),
      Int("Edit27", &F::Edit27, Own(&F::CellHeight), 25),
      Int("Edit28", &F::Edit28, Own(&F::CellWidth), 40),
  };
}

// Each setting, changed alone, is shown by its own control and by no other;
// each control, changed alone, is applied to its own setting and to no
// other.
TEST_F(OptionsWindowTest, EachControlShowsAndAppliesItsOwnSetting) {
  TForm2& f = Start();
  // The vectors built below run parallel to this one: index i means the same pair in the table, in
  // the control texts and in the setting texts.
  const std::vector<Pair> pairs = ExpectedPairs();
  auto controls = [&] {
    std::vector<std::string> state;
    for (const Pair& p : pairs) state.push_back(p.control(f));
    return state;
  };
  auto members = [&] {
    std::vector<std::string> values;
    for (const Pair& p : pairs) values.push_back(p.member(f));
    return values;
  };
  // Compares whole snapshots and skips only the changed index, so two controls wired to one
  // setting, or one control that writes two settings, are reported by name. EXPECT lets the loop
  // go on and list more than one offender.
  auto sameExcept = [&](const std::vector<std::string>& now,
                        const std::vector<std::string>& baseline, std::size_t changed) {
    for (std::size_t j = 0; j < pairs.size(); ++j) {
      if (j == changed) continue;
      EXPECT_EQ(now[j], baseline[j]) << "also changed: " << pairs[j].name;
    }
  };
  // The baseline: the controls show the settings in force and apply back
  // to them.
  f.ShowSettings();
  f.ApplySettings();
  const std::vector<std::string> shown = controls();
  const std::vector<std::string> applied = members();
  // Must hold before the loop starts: later steps compare against shown and applied and restore
  // from them, so a difference here would make the results below meaningless.
  ASSERT_EQ(shown, applied);

  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const Pair& p = pairs[i];
    SCOPED_TRACE(p.name);
    const std::string value = p.other(applied[i]);
    // Guards the test itself: if the new value equalled the old one, the checks below would pass
    // without anything having changed.
    ASSERT_NE(value, applied[i]);

    // First direction, setting to control. The setting is changed behind the controls' back, so
    // only ShowSettings can bring the new value to the screen.
    p.setMember(f, value);
    f.ShowSettings();
    std::vector<std::string> now = controls();
    EXPECT_EQ(now[i], value);
    sameExcept(now, shown, i);
    // The setting is put back and shown again before the second half. Otherwise the control would
    // still carry the new value, and the apply below would pass without setControl having done
    // anything.
    p.setMember(f, applied[i]);
    f.ShowSettings();

    // Second direction, control to setting. ApplySettings reads the controls in one go, so the
    // other settings are rewritten too and must come out with their baseline values.
    p.setControl(f, value);
    f.ApplySettings();
    now = members();
    EXPECT_EQ(now[i], value);
    sameExcept(now, applied, i);
    // Restoring the control and applying returns both sides to the baseline, which the next pair
    // relies on.
    p.setControl(f, shown[i]);
    f.ApplySettings();
  }
  // None of the sample values may be corrected or refused. A dialog here would mean that some
  // value in the table lies outside its limits.
  EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(OptionsWindowTest, StartUpAppliesTheDeliveredDefaults) {
  TForm2& f = Start();
  EXPECT_TRUE(dialogs->shown.empty());
  // Start-up has already done the first apply, so the steps that are held back during it are open
  // from here on.
  EXPECT_FALSE(f.FirstApply);
  EXPECT_EQ(f.BaseDir, base->Path());
  // The delivered text is "$CURRENTDIR\Formula". Applying puts the base folder in place of the
  // leading word and turns the backslash into a slash, while the edit itself is left as it was.
  EXPECT_EQ(f.FormulaDir, base->Path() + "/Formula");
  EXPECT_EQ(f.GraphDir, base->Path() + "/Graph");
  EXPECT_EQ(f.Edit1->Text(), "$CURRENTDIR\\Formula");  // the edit keeps what was typed
  EXPECT_EQ(f.ForbiddenChars, "{}[]\"'\\:;?><~`@#$=");
  EXPECT_FALSE(f.CheckForbidden);
  EXPECT_TRUE(f.SimpleSimplification);
  EXPECT_TRUE(f.MultiPassSimplification);
  EXPECT_EQ(f.DerivativeOrder, 1);
  EXPECT_EQ(f.MaxSeriesIterations, 10000);
  EXPECT_EQ(f.MemoryCellCount, 5);
  EXPECT_EQ(f.GraphWidth, 353);
  EXPECT_EQ(f.GraphHeight, 353);
  EXPECT_EQ(f.MaxY, 4000.0);
  EXPECT_EQ(f.LineColor, 0);
  // 16711680 is 0xFF0000, with blue in the high byte. It is the value forms::ColorBlue that the
  // colour button test expects on Panel2.
  EXPECT_EQ(f.GridColor, 16711680);
  EXPECT_EQ(f.WindowColor, forms::ColorButtonFace);
  EXPECT_EQ(f.UndoDepth, 20);
  EXPECT_EQ(f.IntervalCount, 16);
  EXPECT_EQ(f.IntegerReadField, 3);
  EXPECT_EQ(f.CellHeight, 20);
  EXPECT_EQ(f.CellWidth, 36);
  EXPECT_EQ(f.BaseFractionDigits, 18);
  EXPECT_EQ(ZeroTolerance, 1e-255);
  EXPECT_EQ(ComparisonTolerance, 1e-255);
  EXPECT_EQ(NumberFromZero, 1);
  EXPECT_EQ(f.RandomGenerator.resolution, 1000);
  EXPECT_EQ(f.RandomGenerator.modulus, 2147483647);
  EXPECT_EQ(f.FormatString, "0.#######");
  EXPECT_EQ(f.DoublePrecision, 15);
  // 0x32 has bits 1, 4 and 5 set. Bits 0, 2 and 3 are clear, and these are the three exceptions
  // that the defaults leave unmasked.
  EXPECT_EQ(vx::GetExceptionMask(), 0x32);
  EXPECT_EQ(vx::GetPrecisionControl(), 3);
  EXPECT_EQ(vx::GetRoundingControl(), 0);
  EXPECT_FALSE(f.isVisible());
}

TEST_F(OptionsWindowTest, AMissingDefaultFileIsReportedAndTheInitialStatesApply) {
  // The file has to go before Start, because the window reads it while starting up.
  std::filesystem::remove(DefaultFile());
  TForm2& f = Start();
  // ASSERT, since the lines below index the first dialog. Exactly one report is expected, so a
  // failed open must not lead to further messages for the values that could not be read.
  ASSERT_EQ(dialogs->shown.size(), 1u);
  EXPECT_EQ(dialogs->shown[0].kind, Shown::Error);
  EXPECT_EQ(dialogs->shown[0].text, "Не удаётся открыть файл для чтения");
  EXPECT_EQ(dialogs->shown[0].caption, "Vexora");
  // With no file to read, start-up still ends with usable settings: these are the same values that
  // the delivered file gives.
  EXPECT_EQ(f.MemoryCellCount, 5);
  EXPECT_EQ(f.RandomGenerator.resolution, 1000);
  EXPECT_EQ(f.DoublePrecision, 15);
  EXPECT_EQ(f.GraphWidth, 353);
  EXPECT_EQ(f.MaxSeriesIterations, 10000);
  EXPECT_EQ(vx::GetPrecisionControl(), 3);
}

TEST_F(OptionsWindowTest, ApplyRules) {
  TForm2& f = Start();
  struct Case {
    forms::Edit* TForm2::*edit;
    const char* text;
    // Returns double so that whole-number and real settings fit in one table. A 32-bit integer
    // converts to double exactly, so the comparison below can stay exact.
    std::function<double(const TForm2&)> member;
    double expected;
  };
  auto increment = [](const TForm2& t) { return double(t.RandomGenerator.increment); };
  auto zero = [](const TForm2&) { return ZeroTolerance; };
  auto compare = [](const TForm2&) { return ComparisonTolerance; };
  auto maxY = [](const TForm2& t) { return t.MaxY; };
  // The rules differ by field. An empty or negative increment becomes 59346533, but "abc" counts
  // as 0 and 0 is a valid increment. For a tolerance 0 is not valid, so "0" and "abc" both end as
  // 1e-255. Reading stops at the first foreign character, so "3x" gives 3, and a comma works as
  // the decimal separator.
  const Case cases[] = {
      {&TForm2::Edit15, "", increment, 59346533},
      {&TForm2::Edit15, "abc", increment, 0},
      {&TForm2::Edit15, "-4", increment, 59346533},
      {&TForm2::Edit3, "0", zero, 1e-255},
      {&TForm2::Edit3, "1,5e-10", zero, 1.5e-10},
      {&TForm2::Edit3, "-1", zero, 1},  // a negative tolerance counts by its size
      {&TForm2::Edit26, "-2e-9", compare, 2e-9},
      {&TForm2::Edit26, "abc", compare, 1e-255},
      {&TForm2::Edit8, "-5", maxY, 1},
      {&TForm2::Edit8, "0", maxY, 1},
      {&TForm2::Edit8, "abc", maxY, 1},
      {&TForm2::Edit8, "12,7", maxY, 12.7},
      {&TForm2::Edit29, "0", [](const TForm2& t) { return double(t.BaseFractionDigits); }, 18},
      {&TForm2::Edit25, "-3", [](const TForm2& t) { return double(t.MaxSeriesIterations); }, 10000},
      {&TForm2::Edit25, "", [](const TForm2& t) { return double(t.MaxSeriesIterations); }, 10000},
      {&TForm2::Edit4, "-2", [](const TForm2& t) { return double(t.DerivativeOrder); }, 1},
      {&TForm2::Edit4, "3x", [](const TForm2& t) { return double(t.DerivativeOrder); }, 3},
      {&TForm2::Edit5, "10", [](const TForm2& t) { return double(t.GraphWidth); }, 30},
      {&TForm2::Edit27, "5", [](const TForm2& t) { return double(t.CellHeight); }, 10},
      {&TForm2::Edit28, "", [](const TForm2& t) { return double(t.CellWidth); }, 20},
      {&TForm2::Edit13, "0", [](const TForm2& t) { return double(t.RandomGenerator.modulus); }, 2147483647},
      {&TForm2::Edit17, "", [](const TForm2& t) { return double(t.RandomGenerator.resolution); }, 1000},
  };
  for (const Case& c : cases) {
    forms::Edit* edit = f.*c.edit;
    // The old text is put back after each case, so a bad value in one edit is not applied again
    // together with the next case's edit.
    const std::string before = edit->Text();
    edit->SetText(c.text);
    f.ApplySettings();
    // Exact equality is intended, also for reals: "12,7" must become the same double as the
    // literal 12.7.
    EXPECT_EQ(c.member(f), c.expected) << "'" << c.text << "'";
    EXPECT_EQ(edit->Text(), c.text);  // the control keeps what was typed
    edit->SetText(before);
  }
  // Corrections of this kind are silent. Notices belong to counts above their upper limit and to
  // graph field sizes outside 1 and the screen, which the tests below cover.
  EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(OptionsWindowTest, LargeCountsAreLoweredWithANotice) {
  TForm2& f = Start();
  struct Case {
    forms::Edit* TForm2::*edit;
    std::int32_t TForm2::*member;
    std::int32_t limit;
    const char* notice;
  };
  const Case cases[] = {
      {&TForm2::Edit11, &TForm2::MemoryCellCount, 1000,
       "Число ячеек памяти не может быть больше 1000. Выставлено 1000"},
      {&TForm2::Edit10, &TForm2::UndoDepth, 1000,
       "Число запоминаемых операций не может быть больше 1000. Выставлено 1000"},
      {&TForm2::Edit16, &TForm2::IntervalCount, 1000,
       "Число интервалов не может быть больше 1000. Выставлено 1000"},
      {&TForm2::Edit18, &TForm2::IterationFactor, 1000,
       "Итерационный коэффициент не может быть больше 1000. Выставлено 1000"},
      {&TForm2::Edit19, &TForm2::PartitionCount, 1000,
       "Число разбиений совокупности не может быть больше 1000. Выставлено 1000"},
      {&TForm2::Edit27, &TForm2::CellHeight, 200,
       "Высота ячеек таблиц не может быть больше 200. Выставлено 200"},
      {&TForm2::Edit28, &TForm2::CellWidth, 500,
       "Ширина ячеек таблиц не может быть больше 500. Выставлено 500"},
      {&TForm2::Edit7, &TForm2::LineWidth, 100,
       "Толщина линий не может быть больше 100. Выставлено 100"},
      {&TForm2::Edit29, &TForm2::BaseFractionDigits, 1000,
       "Число цифр после запятой не может быть больше 1000. Выставлено 1000"},
      {&TForm2::Edit4, &TForm2::DerivativeOrder, 1000,
       "Порядок производной не может быть больше 1000. Выставлено 1000"},
  };
  for (const Case& c : cases) {
    // The first number fits in 32 bits and the second does not. Both must end at the limit, so a
    // value too large for the setting's type may not wrap round to a small or negative one.
    for (const char* text : {"100000000", "99999999999"}) {
      dialogs->Clear();
      (f.*c.edit)->SetText(text);
      f.ApplySettings();
      EXPECT_EQ(f.*c.member, c.limit) << c.notice;
      // Compares the whole list, so a second notice for the same edit, or one for a neighbouring
      // edit, fails as well.
      EXPECT_EQ(Notices(), std::vector<std::string>{c.notice});
      // Unlike the silent corrections, a lowered count is written back into its edit, so the user
      // sees the number that is really in force.
      EXPECT_EQ((f.*c.edit)->Text(), std::to_string(c.limit));
      dialogs->Clear();
      f.ApplySettings();  // the edit now holds the limit: no second notice
      EXPECT_TRUE(dialogs->shown.empty()) << c.notice;
    }
  }
  // The largest value itself passes silently.
  f.Edit11->SetText("1000");
  f.ApplySettings();
  EXPECT_TRUE(dialogs->shown.empty());
}

// One apply with every corrected value: the counts' notices in the order of
// applying, then the format string's warning, then the graph field's.
TEST_F(OptionsWindowTest, ApplyingGivesItsMessagesInOrder) {
  TForm2& f = Start();
  // The edits are filled in a different order from the one expected below, so the order of the
  // notices can only come from ApplySettings. 5000 lies above the three limits involved here:
  // 1000, 500 and 200.
  for (forms::Edit* edit : {f.Edit19, f.Edit18, f.Edit16, f.Edit11, f.Edit10, f.Edit28, f.Edit27})
    edit->SetText("5000");
  // Two decimal points make the format string invalid. Its warning must fall between the counts'
  // notices and those of the graph field.
  f.Edit22->SetText("0.0.0");
  f.Edit5->SetText("0");
  f.Edit6->SetText("5000");
  f.ApplySettings();
  std::vector<std::string> shown;
  // Takes the dialogs of whatever kind, because the format string gives a warning while the
  // corrected numbers give notices, and their common order is what is being checked.
  for (const auto& d : dialogs->shown) shown.push_back(d.text);
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "Высота ячеек таблиц не может быть больше 200. Выставлено 200",
                       "Ширина ячеек таблиц не может быть больше 500. Выставлено 500",
                       "Число запоминаемых операций не может быть больше 1000. Выставлено 1000",
                       "Число ячеек памяти не может быть больше 1000. Выставлено 1000",
                       "Число интервалов не может быть больше 1000. Выставлено 1000",
                       "Итерационный коэффициент не может быть больше 1000. Выставлено 1000",
                       "Число разбиений совокупности не может быть больше 1000. Выставлено 1000",
                       FormatStringRejectedText,
                       "Ширина поля не может быть меньше 1. Выставлено 1",
                       "Высота поля не может быть больше высоты рабочего поля (738). Выставлено "
                       "наибольшее допустимое значение",
                   }));
}

TEST_F(OptionsWindowTest, AppliedGraphSizesStayWithinTheScreen) {
  TForm2& f = Start();
  f.Edit5->SetText("100000000");
  f.Edit6->SetText("5000");
  f.ApplySettings();
  // The limits leave room for the rest of the graph window. Its width is the field's plus 225, so
  // 799 + 225 = 1024, the screen's width. Its height is the field's plus 80, so 658 + 80 = 738,
  // the height of the work area.
  EXPECT_EQ(f.GraphWidth, 799);
  EXPECT_EQ(f.GraphHeight, 658);
  EXPECT_EQ(Notices(), (std::vector<std::string>{
                           "Ширина поля не может быть больше ширины экрана (1024). Выставлено "
                           "значение ширины экрана",
                           "Высота поля не может быть больше высоты рабочего поля (738). "
                           "Выставлено наибольшее допустимое значение"}));
  EXPECT_EQ(f.Edit5->Text(), "799");
  EXPECT_EQ(f.Edit6->Text(), "658");
}

TEST_F(OptionsWindowTest, ShownValuesApplyBackUnchanged) {
  TForm2& f = Start();
  f.show();
  f.Edit3->SetText("1,5e-10");
  f.Edit26->SetText("2.5e-300");
  f.Edit8->SetText("12,7");
  f.RadioGroup6->SetItemIndex(3);  // the user's format "0.#######" would show 1.5e-10 as 0
  f.Button12Click(&f);
  // Cancelling replaces the typed texts by ones made from the settings in force. "2.5e-300", typed
  // with a point, therefore comes back as "2,5e-300".
  f.Button3Click(&f);  // "Отмена" reloads the controls
  EXPECT_EQ(f.Edit3->Text(), "1,5e-10");
  EXPECT_EQ(f.Edit26->Text(), "2,5e-300");
  EXPECT_EQ(f.Edit8->Text(), "12,7");
  f.show();
  // Applies the texts made by the reload, not those the user typed. The exact comparisons below
  // would catch a digit lost on the way through the edits.
  f.Button2Click(&f);
  EXPECT_EQ(ZeroTolerance, 1.5e-10);
  EXPECT_EQ(ComparisonTolerance, 2.5e-300);
  EXPECT_EQ(f.MaxY, 12.7);
}

// The tolerances and the largest Y are shown in their shortest text, which
// reads back to nearest in every rounding mode; the mode stays for computing.
TEST_F(OptionsWindowTest, ShownValuesApplyBackUnchangedInEveryRoundingMode) {
  TForm2& f = Start();
  // The radio group's item number is the rounding mode itself, 0 to 3.
  for (int mode = 0; mode < 4; ++mode) {
    f.RadioGroup14->SetItemIndex(mode);
    for (forms::Edit* edit : {f.Edit3, f.Edit26, f.Edit8}) edit->SetText("0,1");
    f.ApplySettings();  // read in the mode chosen before
    // Makes new texts while the new mode is in force, so the apply that follows tests writing and
    // reading under the same mode.
    f.ShowSettings();
    f.ApplySettings();  // read in this mode
    // Reading and writing may need rounding to nearest for a while, but the mode the user chose
    // has to be in force again afterwards.
    EXPECT_EQ(vx::GetRoundingControl(), mode);
    // 0.1 has no exact binary form. Its nearest double ends in the hex digit A, while rounding
    // toward zero would give one ending in 9. Comparing the bits shows that difference of one unit
    // in the last place.
    for (double value : {ZeroTolerance, ComparisonTolerance, f.MaxY})
      EXPECT_EQ(std::bit_cast<std::uint64_t>(value), 0x3FB999999999999Au) << mode;
    f.ShowSettings();
    EXPECT_EQ(f.Edit3->Text(), "0,1") << mode;
    EXPECT_EQ(f.Edit8->Text(), "0,1") << mode;
  }
}

TEST_F(OptionsWindowTest, CancelDiscardsTheEditsAndOkKeepsWhatWasTyped) {
  TForm2& f = Start();
  f.show();
  f.CheckBox1->SetChecked(false);
  f.Edit4->SetText("7");
  // Cancelling does two things: it hides the window and reloads the controls from the settings.
  // The checks below cover both and confirm that the settings were not touched.
  f.Button3Click(&f);
  EXPECT_FALSE(f.isVisible());
  EXPECT_TRUE(f.CheckBox1->Checked());
  EXPECT_EQ(f.Edit4->Text(), "1");
  EXPECT_TRUE(f.LoadUserFunctionsAtStart);
  EXPECT_EQ(f.DerivativeOrder, 1);

  f.show();
  f.Edit4->SetText("0");
  f.CheckBox1->SetChecked(false);
  f.Button2Click(&f);
  EXPECT_FALSE(f.isVisible());
  // The flag marks a close that comes from "ОК" and must be down again afterwards. If it stayed
  // up, a later cancel would be taken for an "ОК" and would not reload the controls.
  EXPECT_FALSE(f.ClosingByOk);
  // A typed 0 is below the smallest order and becomes 1. The edit keeps the "0", as the last check
  // of this part shows.
  EXPECT_EQ(f.DerivativeOrder, 1);
  EXPECT_FALSE(f.LoadUserFunctionsAtStart);
  EXPECT_EQ(f.Edit4->Text(), "0");  // not reloaded by "ОК"

  f.show();
  f.Edit4->SetText("4");
  f.Button12Click(&f);  // "Применить" keeps the window open
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.DerivativeOrder, 4);
  f.close();  // the title bar's close is a cancel
  // The cancel reloads the order in force, which is 4 since "Применить". Closing the window does
  // not undo what was applied before.
  EXPECT_EQ(f.Edit4->Text(), "4");
}

TEST_F(OptionsWindowTest, GraphFieldWidthNotices) {
  TForm2& f = Start();
  GraphWindowStandIn& g = LinkGraph();
  f.show();
  EXPECT_TRUE(dialogs->shown.empty());  // showing changes nothing
  f.Edit5->SetText("0");
  f.Button2Click(&f);
  EXPECT_EQ(Notices(), std::vector<std::string>{"Ширина поля не может быть меньше 1. Выставлено 1"});
  EXPECT_EQ(f.GraphWidth, 1);
  EXPECT_EQ(f.Edit5->Text(), "1");
  // The window is 225 wider than the field and panel1 is 32 wider: a field of 1 gives 226 and 33.
  // The largest field, 799, gives 1024 and 831 further down.
  EXPECT_EQ(g.window.Width(), 226);
  EXPECT_EQ(g.panel1->Width(), 33);
  dialogs->Clear();
  // The correction wrote "1" into the edit, and 1 is within the limits. A second "ОК" must
  // therefore find nothing to report.
  f.show();
  f.Button2Click(&f);
  EXPECT_TRUE(dialogs->shown.empty());

  f.show();
  f.Edit5->SetText("2000");
  f.Button12Click(&f);
  EXPECT_EQ(f.GraphWidth, 799);
  EXPECT_EQ(Notices().back(),
            "Ширина поля не может быть больше ширины экрана (1024). Выставлено значение ширины экрана");
  EXPECT_EQ(g.window.Width(), 1024);
  EXPECT_EQ(g.panel1->Width(), 831);
}

// These four texts are shared by the two tests below, which check the order and number of the
// notices; the tests above spell the texts out.
const char* const kWidthBelow1 = "Ширина поля не может быть меньше 1. Выставлено 1";
const char* const kWidthAbove =
    "Ширина поля не может быть больше ширины экрана (1024). Выставлено значение ширины экрана";
const char* const kHeightBelow1 = "Высота поля не может быть меньше 1. Выставлено 1";
const char* const kHeightAbove =
    "Высота поля не может быть больше высоты рабочего поля (738). Выставлено наибольшее "
    "допустимое значение";

// Whatever the two sizes, the width's notice comes before the height's,
// each once, and the edits show the sizes set.
TEST_F(OptionsWindowTest, GraphFieldNoticesComeWidthFirst) {
  TForm2& f = Start();
  LinkGraph();
  struct Case {
    const char* width;
    const char* height;
    std::vector<std::string> notices;
    const char* widthSet;
    const char* heightSet;
  };
  // The cases cover the four combinations of too small and too large. The notices must keep their
  // order in each, whichever side is wrong and in whichever direction.
  const Case cases[] = {
      {"0", "5000", {kWidthBelow1, kHeightAbove}, "1", "658"},
      {"5000", "-4", {kWidthAbove, kHeightBelow1}, "799", "1"},
      {"5000", "5000", {kWidthAbove, kHeightAbove}, "799", "658"},
      {"0", "0", {kWidthBelow1, kHeightBelow1}, "1", "1"},
  };
  // Both commands are run through the same cases, since "ОК" also hides the window and that must
  // not add or reorder notices.
  for (void (TForm2::*command)(QObject*) : {&TForm2::Button2Click, &TForm2::Button12Click}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.width) + " x " + c.height);
      // Returns to a valid size before each case. The dialogs are cleared only after this apply
      // and the showing, so whatever those steps report is not counted against the case.
      f.Edit5->SetText("353");
      f.Edit6->SetText("353");
      f.Button12Click(&f);
      f.show();
      dialogs->Clear();
      f.Edit5->SetText(c.width);
      f.Edit6->SetText(c.height);
      (f.*command)(&f);
      EXPECT_EQ(Notices(), c.notices);
      EXPECT_EQ(f.Edit5->Text(), c.widthSet);
      EXPECT_EQ(f.Edit6->Text(), c.heightSet);
      EXPECT_EQ(std::to_string(f.GraphWidth), c.widthSet);
      EXPECT_EQ(std::to_string(f.GraphHeight), c.heightSet);
      // Hiding and showing again finds nothing to correct.
      dialogs->Clear();
      // After "Применить" the window is still visible, so it is hidden first to make the following
      // show a real one. After "ОК" this changes nothing.
      f.hide();
      f.show();
      EXPECT_TRUE(dialogs->shown.empty());
    }
  }
}

// A default.upf with such sizes: the notices of start-up and of the first
// showing together come width first.
TEST_F(OptionsWindowTest, GraphFieldNoticesFromTheDefaultFileComeWidthFirst) {
  // Bytes returns an optional and is dereferenced unchecked: the test relies on the fixture having
  // put the file in place.
  std::string text = *Bytes("Properties/default.upf");
  // The pattern is nine characters long with its three spaces, which is the count given to
  // replace. If the file no longer holds these two sizes side by side, find returns npos and
  // replace throws, so the test fails instead of running on unchanged text.
  text.replace(text.find(" 353 353 "), 9, " 0 5000 ");
  Write("Properties/default.upf", text);
  TForm2& f = Start();
  // The graph window is linked only after start-up, so the sizes are handled twice: once while
  // starting and once at the first showing. Each notice must still appear only once over both.
  GraphWindowStandIn& g = LinkGraph();
  f.show();
  EXPECT_EQ(Notices(), (std::vector<std::string>{kWidthBelow1, kHeightAbove}));
  EXPECT_EQ(f.GraphWidth, 1);
  EXPECT_EQ(f.GraphHeight, 658);
  EXPECT_EQ(g.window.Width(), 226);
}

TEST_F(OptionsWindowTest, GraphFieldHeights) {
  TForm2& f = Start();
  GraphWindowStandIn& g = LinkGraph();
  f.show();
  struct Case {
    const char* text;
    int window, filler, panel;
  };
  // From 345 up the heights follow the field: the window is 80 more, panel1 is 32 more and panel2
  // is 328 less, so 600 gives 680, 632 and 272. At 344 panel2 has no height left and the window
  // stands at 420, so 344 and 345 test the two sides of that step.
  const Case cases[] = {{"344", 420, 0, 376}, {"345", 425, 17, 377}, {"600", 680, 272, 632}};
  for (const Case& c : cases) {
    f.Edit6->SetText(c.text);
    f.Button12Click(&f);
    EXPECT_EQ(g.window.Height(), c.window) << c.text;
    EXPECT_EQ(g.panel2->Height(), c.filler) << c.text;
    EXPECT_EQ(g.panel1->Height(), c.panel) << c.text;
  }
  // The three heights lie between 1 and 658, so none of them may bring up a notice.
  EXPECT_TRUE(dialogs->shown.empty());
  f.Edit6->SetText("-3");
  f.Button12Click(&f);
  EXPECT_EQ(Notices(), std::vector<std::string>{"Высота поля не может быть меньше 1. Выставлено 1"});
  EXPECT_EQ(f.Edit6->Text(), "1");
}

TEST_F(OptionsWindowTest, RedrawRunsUnderTheLockOnlyWhenAsked) {
  TForm2& f = Start();
  GraphWindowStandIn& g = LinkGraph();
  f.Button12Click(&f);
  // One apply causes exactly one redraw, and its recorded entry is true. The lock has to be
  // released once the redraw is over, which the check on GraphRedrawLock confirms.
  ASSERT_EQ(g.plots, std::vector<bool>{true});
  EXPECT_EQ(g.lastSender, &f);
  EXPECT_FALSE(f.GraphRedrawLock);
  f.CheckBox42->SetChecked(false);
  f.Button12Click(&f);
  // The count stays at 1: the second apply already follows the box cleared just before it and does
  // not use the setting that was in force until then.
  EXPECT_EQ(g.plots.size(), 1u);
  EXPECT_FALSE(f.RedrawOnResize);
}

TEST_F(OptionsWindowTest, DependentBoxes) {
  TForm2& f = Start();
  EXPECT_FALSE(f.Edit2->isEnabled());
  EXPECT_EQ(f.Edit2->Color(), forms::ColorButtonFace);
  // Edit2 follows the box at once, in its enabled state and in its colour, without an apply.
  f.CheckBox3->SetChecked(true);
  EXPECT_TRUE(f.Edit2->isEnabled());
  EXPECT_EQ(f.Edit2->Color(), forms::ColorWindow);

  EXPECT_FALSE(f.CheckBox16->isEnabled());
  // Ticking CheckBox14 both enables CheckBox16 and ticks it. Code that sets the two boxes must
  // therefore set CheckBox14 first, or its click overwrites the value given to CheckBox16.
  f.CheckBox14->SetChecked(true);
  EXPECT_TRUE(f.CheckBox16->isEnabled());
  EXPECT_TRUE(f.CheckBox16->Checked());
  f.ApplySettings();
  EXPECT_TRUE(f.ClearLeftOperandOnUnary);
  // As a loaded file may leave them: CheckBox14 off, CheckBox16 on.
  f.CheckBox14->SetChecked(false);
  f.CheckBox16->SetChecked(true);
  // The setting needs both boxes. With CheckBox14 off and CheckBox16 on it comes out false, even
  // though CheckBox16 itself is ticked.
  f.ApplySettings();
  EXPECT_FALSE(f.UnaryOnPreviousResult);
  EXPECT_FALSE(f.ClearLeftOperandOnUnary);

  f.CheckBox11->SetChecked(true);
  // Clearing CheckBox12 only disables CheckBox11 and leaves its tick alone. The setting is false
  // while CheckBox12 is off, and it becomes true again below without CheckBox11 being touched.
  f.CheckBox12->SetChecked(false);
  EXPECT_FALSE(f.CheckBox11->isEnabled());
  f.ApplySettings();
  EXPECT_FALSE(f.RepeatOperandOnEquals);
  f.CheckBox12->SetChecked(true);
  f.ApplySettings();
  EXPECT_TRUE(f.RepeatOperandOnEquals);

  // Reloading puts CheckBox16 back to its own value after CheckBox14's click.
  f.CheckBox14->SetChecked(true);
  // Has to come after the line above, because ticking CheckBox14 ticks this box as well.
  f.CheckBox16->SetChecked(false);
  f.ApplySettings();
  f.CheckBox14->SetChecked(false);
  // The reload has to tick CheckBox14 again, which also ticks CheckBox16. The applied value false
  // survives only if CheckBox16 is loaded after CheckBox14.
  f.ShowSettings();
  EXPECT_TRUE(f.CheckBox14->Checked());
  EXPECT_TRUE(f.CheckBox16->isEnabled());
  EXPECT_FALSE(f.CheckBox16->Checked());
}

TEST_F(OptionsWindowTest, FloatingPointPage) {
  TForm2& f = Start();
  // The page's items are not the control word's values. Item 1 stands for precision value 2,
  // because value 1 is reserved, while the rounding group's items equal the rounding values.
  f.RadioGroup13->SetItemIndex(1);
  f.RadioGroup14->SetItemIndex(3);
  f.CheckBox43->SetChecked(true);
  f.ApplySettings();
  EXPECT_EQ(vx::GetPrecisionControl(), 2);
  EXPECT_EQ(vx::GetRoundingControl(), 3);
  // CheckBox43 stands for bit 0 of the mask: the default 0x32 with that bit added is 0x33.
  EXPECT_EQ(vx::GetExceptionMask(), 0x33);

  // The reserved precision value leaves the choice as it was.
  vx::SetPrecisionControl(1);
  // The page's choice is moved away from item 1, which was applied above, so the check below can
  // tell an untouched choice from one that was loaded again.
  f.RadioGroup13->SetItemIndex(0);
  f.ShowFpuSettings();
  EXPECT_EQ(f.RadioGroup13->ItemIndex(), 0);
  EXPECT_EQ(f.RadioGroup14->ItemIndex(), 3);
  EXPECT_TRUE(f.CheckBox43->Checked());

  // "По умолчанию" restores the word found at start, not the page.
  f.Button11Click(&f);
  // The mask 0x0F3F keeps the three fields that the page handles: bits 0 to 5 for the exceptions,
  // 8 and 9 for the precision, 10 and 11 for the rounding. The remaining bits are left out of the
  // comparison.
  EXPECT_EQ(vx::GetControlWord() & 0x0F3F, f.SavedExceptionMask | (f.SavedPrecisionMode << 8) |
                                                 (f.SavedRoundingMode << 10));
  // The button acts on the control word only. The page still shows its own choice, and the next
  // apply puts that choice in force again.
  EXPECT_EQ(f.RadioGroup14->ItemIndex(), 3);

  // No item chosen: single precision, rounding to nearest.
  f.RadioGroup13->SetItemIndex(-1);
  f.RadioGroup14->SetItemIndex(-1);
  // An index of -1 must not reach the control word as a number. It falls back to 0 in both fields.
  f.ApplySettings();
  EXPECT_EQ(vx::GetPrecisionControl(), 0);
  EXPECT_EQ(vx::GetRoundingControl(), 0);
}

TEST_F(OptionsWindowTest, ExitRestoresTheControlWordFoundAtStart) {
  // Read before Start, because starting the window already changes the control word.
  const std::uint16_t before = vx::GetControlWord();
  Start();
  EXPECT_NE(vx::GetControlWord(), before);  // the defaults unmask three exceptions
  // Destroying the window is what runs the work done at exit, here and in the tests on the memory
  // cells.
  form.reset();
  EXPECT_EQ(vx::GetControlWord(), before);
}

TEST_F(OptionsWindowTest, FolderDefaultsTakeEffectAtOnce) {
  TForm2& f = Start();
  f.show();
  // The special word is matched with its case. In small letters it is an ordinary text and ends up
  // in the setting unchanged, backslash included.
  f.Edit1->SetText("$currentdir\\Formula");
  f.Edit9->SetText("/data/matrices");
  f.Button12Click(&f);
  EXPECT_EQ(f.FormulaDir, "$currentdir\\Formula");
  EXPECT_EQ(f.MatrixDir, "/data/matrices");
  forms::testing::TempBaseFolder elsewhere;  // the current directory moves
  // The button sets the folders directly, with no apply in between, and takes the current
  // directory of this moment, not the one found at start.
  f.Button1Click(&f);
  EXPECT_EQ(f.FormulaDir, elsewhere.Path() + "/Formula");
  EXPECT_EQ(f.MatrixDir, elsewhere.Path() + "/Matrix");
  // A cancel does not take the folders back. It reloads the edits from the settings, which already
  // hold the new folders, so the edits show full paths and not the special word.
  f.Button3Click(&f);
  EXPECT_EQ(f.Edit9->Text(), elsewhere.Path() + "/Matrix");
  EXPECT_EQ(f.Edit30->Text(), elsewhere.Path() + "/Graph");
}

TEST_F(OptionsWindowTest, ColourButtonsEditThePanels) {
  TForm2& f = Start();
  // The answers to the coming colour dialogs, used in order. The empty one stands for a dialog
  // that the user cancels.
  dialogs->colors = {0x00FF00, std::nullopt, 0x123456};
  f.Button5Click(&f);
  f.Button6Click(&f);  // cancelled
  f.Button9Click(&f);
  EXPECT_EQ(f.Panel1->Color(), 0x00FF00);
  // A cancelled dialog leaves the panel at the colour it had, and the apply below passes that same
  // colour on to the setting.
  EXPECT_EQ(f.Panel2->Color(), forms::ColorBlue);
  EXPECT_EQ(f.Panel3->Color(), 0x123456);
  EXPECT_EQ(f.LineColor, 0);  // in force only after applying
  f.Button12Click(&f);
  EXPECT_EQ(f.LineColor, 0x00FF00);
  EXPECT_EQ(f.GridColor, forms::ColorBlue);
  EXPECT_EQ(f.WindowColor, 0x123456);
}

TEST_F(OptionsWindowTest, FormatStringTestAndRejection) {
  TForm2& f = Start();
  f.Edit22->SetText("0;0");
  f.Button8Click(&f);
  // The same valid string is tested twice, so the first test may not leave anything behind that
  // changes the second result.
  f.Button8Click(&f);
  f.Edit22->SetText("0.0.0");
  f.Button8Click(&f);
  // ASSERT, because the checks below index three dialogs.
  ASSERT_EQ(dialogs->shown.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(dialogs->shown[i].kind, Shown::Information);
    EXPECT_EQ(dialogs->shown[i].text, "Строка удовлетворяет правилам формата");
    EXPECT_EQ(dialogs->shown[i].caption, "Результат проверки");
  }
  EXPECT_EQ(dialogs->shown[2].kind, Shown::Warning);
  EXPECT_EQ(dialogs->shown[2].text, "Строка не удовлетворяет правилам формата");

  dialogs->Clear();
  f.Edit22->SetText("#,##0");
  f.RadioGroup6->SetItemIndex(3);
  f.Button12Click(&f);
  ASSERT_EQ(dialogs->Of(Shown::Warning).size(), 1u);
  EXPECT_EQ(dialogs->Of(Shown::Warning)[0].text, FormatStringRejectedText);
  // A rejected string does not stop the apply. The last good string stays in force, the notation
  // chosen along with it is still taken over, and the edit keeps the rejected text for the user to
  // correct.
  EXPECT_EQ(f.FormatString, "0.#######");
  EXPECT_EQ(f.Notation, 3);
  EXPECT_EQ(f.Edit22->Text(), "#,##0");
}

TEST_F(OptionsWindowTest, GeneratorDefaultsAndFields) {
  TForm2& f = Start();
  f.Edit13->SetText("1000");
  f.Edit14->SetText("7");
  f.Edit15->SetText("0");
  f.Edit17->SetText("50");
  // Taken before the apply, to show that changing the generator's parameters leaves its table as
  // it is.
  const auto table = f.RandomGenerator.table;
  f.Button12Click(&f);
  EXPECT_EQ(f.RandomGenerator.modulus, 1000);
  EXPECT_EQ(f.RandomGenerator.multiplier, 7);
  EXPECT_EQ(f.RandomGenerator.increment, 0);
  EXPECT_EQ(f.RandomGenerator.resolution, 50);
  EXPECT_EQ(f.RandomGenerator.table, table);  // not re-seeded
  // This button fills in the edits only. The generator keeps modulus 1000 until the next apply, as
  // the last check confirms.
  f.Button7Click(&f);
  EXPECT_EQ(f.Edit13->Text(), "2147483647");
  EXPECT_EQ(f.Edit14->Text(), "62089911");
  EXPECT_EQ(f.Edit15->Text(), "59346533");
  EXPECT_EQ(f.RandomGenerator.modulus, 1000);
}

TEST_F(OptionsWindowTest, MemoryCellWindowAndCountFollowEveryApplyAfterTheFirst) {
  TForm2& f = Start();
  forms::Form cells;
  std::vector<std::pair<int, bool>> calls;
  // The window and the callback are linked after Start, so the apply done at start-up is not among
  // the recorded calls.
  f.MemoryCellWindow = &cells;
  f.OnMemoryCellCount = [&](int count, bool load) { calls.emplace_back(count, load); };

  // Shows the cells directly, whatever the setting says. The next apply brings the window back in
  // line with MemoryCellsVisible and hides it.
  f.Button10Click(&f);  // "Показать ячейки"
  EXPECT_TRUE(cells.isVisible());
  f.Edit11->SetText("8");
  f.Button12Click(&f);
  EXPECT_FALSE(cells.isVisible());  // MemoryCellsVisible is off
  EXPECT_EQ(calls, (std::vector<std::pair<int, bool>>{{8, false}}));
  f.CheckBox40->SetChecked(true);
  f.show();
  f.Button3Click(&f);  // reloading runs the step too, with the count in force
  // The tick just made was not applied, so the reload clears it and the cells stay hidden. The
  // callback still runs again with the applied count of 8.
  EXPECT_FALSE(cells.isVisible());
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls.back(), std::make_pair(8, false));
  // Has to be ticked again, because the cancel has put the box back to the setting.
  f.CheckBox40->SetChecked(true);
  f.Button12Click(&f);
  EXPECT_TRUE(cells.isVisible());
  cells.hide();
}

TEST_F(OptionsWindowTest, ExitWritesTheMemoryCellsThatExistIntoTheBaseFolder) {
  TForm2& f = Start();
  // The three values test different forms of output: a short fraction, a large number written with
  // an exponent, and one that needs the full precision of long double.
  std::vector<long double> cells = {0.5L, 1e10L, 1.0L / 3};
  f.MemoryCells = &cells;  // five cells in the settings, three in the vector
  std::vector<std::string> order;
  f.OnSaveUserLists = [&] {
    // Notes whether the memory file exists when the user lists are saved. "after" means that the
    // cells were written first.
    order.push_back(std::filesystem::exists(base->File("System/Memory.pro")) ? "after" : "before");
  };
  // The path is fetched while base is still the current folder, so the check below does not depend
  // on where the current directory is at exit.
  const std::string memory = base->File("System/Memory.pro");
  {
    // Lives until after the window is destroyed, so the exit work runs with another current
    // directory. The file must still land in the base folder.
    forms::testing::TempBaseFolder elsewhere;  // dialogs moved the current directory
    form.reset();
  }
  EXPECT_EQ(order, std::vector<std::string>{"after"});
  const auto bytes = forms::testing::ReadBytes(memory);
  ASSERT_TRUE(bytes);
  // One cell per line, and three lines although the settings count five cells: writing stops at
  // the end of the vector and does not pad.
  EXPECT_EQ(*bytes, "0.5\n1e+10\n" + RoundTripText(1.0L / 3) + "\n");
  // The written text must read back to the identical long double. A text cut to double precision
  // would fail here.
  EXPECT_EQ(vx::ReadDecimalLong(RoundTripText(1.0L / 3)), 1.0L / 3);
}

TEST_F(OptionsWindowTest, ExitWritesNoCellsWhenNotKept) {
  TForm2& f = Start();
  std::vector<long double> cells = {1.0L};
  f.MemoryCells = &cells;
  f.CheckBox33->SetChecked(false);
  // The exit work follows the setting and not the box, so the cleared box has to be applied before
  // the window is destroyed.
  f.Button12Click(&f);
  form.reset();
  EXPECT_FALSE(std::filesystem::exists(base->File("System/Memory.pro")));
}

// ---- The window's size and its pages' layout.

// What the form layer's check finds wrong on each page of the window.
void ExpectEveryPageWhole(TForm2& f) {
  // The check is run once for each page with that page in view, and the page's name goes into the
  // message.
  forms::testing::ForEachPage(&f, [&](const std::string& where) {
    for (const std::string& fault : forms::testing::LayoutFaults(&f))
      ADD_FAILURE() << where << ": " << fault;
  });
}

// At the normal font the window opens within the budget of a 1024 x 600
// screen, and every page shows whole without scrolling.
TEST_F(OptionsWindowTest, TheWindowFitsASmallScreenWithEveryPageWhole) {
  TForm2& f = Start();
  // The budget leaves 24 pixels of the screen's width and 50 of its height for the frame and the
  // desktop's own bars.
  EXPECT_LE(f.width(), 1000);
  EXPECT_LE(f.height(), 550);
  // Taken before show, because showing may fit the window to the test's screen.
  const QSize opened = f.size();
  f.show();
  f.resize(opened);  // the test's screen is narrower than the budget
  ExpectEveryPageWhole(f);
  forms::testing::ForEachPage(&f, [&](const std::string& where) {
    // The search goes through the whole window and also finds the areas on pages that are not in
    // view. Those are skipped, since only the current page's scroll bars say anything about its
    // layout.
    for (QAbstractScrollArea* area : f.findChildren<QScrollArea*>()) {
      if (!area->isVisibleTo(&f)) continue;
      EXPECT_FALSE(area->verticalScrollBar()->isVisibleTo(&f)) << where;
      EXPECT_FALSE(area->horizontalScrollBar()->isVisibleTo(&f)) << where;
    }
  });
}

// With a larger font the window grows; where the screen is too small for
// it the pages scroll, and nothing is cut or squeezed either way.
TEST_F(OptionsWindowTest, WithALargerFontNothingIsCut) {
  // Must come before Start, so that the window works out its opening size with the larger font.
  forms::testing::ScaledFont font(1.25);
  TForm2& f = Start();
  const QSize opened = f.size();
  f.show();
  // boundedTo takes the smaller value in each direction, so a window that already fits is not
  // stretched. The first size tests growing with the font, the second a window pressed into a
  // small screen.
  for (const QSize size : {opened, opened.boundedTo(QSize(1008, 560))}) {
    SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
    f.resize(size);
    EXPECT_EQ(f.size(), size);  // the window can be made as small as the screen
    ExpectEveryPageWhole(f);
  }
}

}  // namespace
