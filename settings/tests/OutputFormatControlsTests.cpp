/*
 * Checks the path between the texts of the output-format controls and the settings the engine
 * formats numbers with. ApplyOutputFormat turns texts into settings and replaces what it cannot
 * use by defaults; ShowOutputFormat goes the other way. Its result reports on the format string
 * only: a replaced number still gives true, a replaced format string false.
 */
#include "settings/OutputFormatControls.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void ExpectSameSettings(const OutputFormatSettings& a, const OutputFormatSettings& b) {
  EXPECT_EQ(a.Notation, b.Notation);
  EXPECT_EQ(a.FormatString, b.FormatString);
  EXPECT_EQ(a.DoublePrecision, b.DoublePrecision);
  EXPECT_EQ(a.DoubleDigits, b.DoubleDigits);
  EXPECT_EQ(a.ExtendedPrecision, b.ExtendedPrecision);
  EXPECT_EQ(a.ExtendedDigits, b.ExtendedDigits);
}

// The ranges are 1 to 15 for both double fields and 1 to 18 for both extended ones. Outside them
// the defaults 15, 7, 16 and 16 apply, not the nearest limit: double digits "16" gives 7, not 15.
// Text after a leading integer is ignored, so "2.9" gives 2, and a number too large for an integer
// counts as out of range.
TEST(OutputFormatApply, NumbersOutsideTheirRangesBecomeDefaults) {
  struct Case {
    const char* doublePrecision;
    const char* doubleDigits;
    const char* extendedPrecision;
    const char* extendedDigits;
    int dp, dd, ep, ed;
  } cases[] = {
      {"15", "7", "16", "16", 15, 7, 16, 16},
      {"16", "16", "19", "19", 15, 7, 16, 16},
      {"0", "0", "0", "0", 15, 7, 16, 16},
      {"", "", "", "", 15, 7, 16, 16},
      {"-1", "-3", "-1", "-2", 15, 7, 16, 16},
      {"1", "1", "1", "1", 1, 1, 1, 1},
      {"15", "15", "18", "18", 15, 15, 18, 18},
      {"12abc", " 3", "+17", "2.9", 12, 3, 17, 2},  // the leading integer
      {"abc", "x", "99999999999", "-99999999999", 15, 7, 16, 16},
  };
  for (const Case& c : cases) {
    OutputFormatControls controls;
    controls.DoublePrecision = c.doublePrecision;
    controls.DoubleDigits = c.doubleDigits;
    controls.ExtendedPrecision = c.extendedPrecision;
    controls.ExtendedDigits = c.extendedDigits;
    OutputFormatSettings s;
    // 5 is valid but expected nowhere in the table, so a field that was left unwritten would be
    // noticed.
    s.DoublePrecision = s.DoubleDigits = s.ExtendedPrecision = s.ExtendedDigits = 5;
    EXPECT_TRUE(ApplyOutputFormat(controls, s));
    EXPECT_EQ(s.DoublePrecision, c.dp) << c.doublePrecision;
    EXPECT_EQ(s.DoubleDigits, c.dd) << c.doubleDigits;
    EXPECT_EQ(s.ExtendedPrecision, c.ep) << c.extendedPrecision;
    EXPECT_EQ(s.ExtendedDigits, c.ed) << c.extendedDigits;
  }
}

TEST(OutputFormatApply, ARejectedFormatStringIsReplacedAndReported) {
  OutputFormatControls controls;
  controls.NotationIndex = 3;
  controls.FormatString = "#,##0";
  OutputFormatSettings s;
  s.FormatString = "0.00";
  // The rejected string is replaced by the default "0.#######", not by the earlier "0.00", while
  // the notation is still applied and the control keeps what was typed.
  EXPECT_FALSE(ApplyOutputFormat(controls, s));
  EXPECT_EQ(s.FormatString, "0.#######");
  EXPECT_EQ(s.Notation, 3);
  EXPECT_EQ(controls.FormatString, "#,##0");

  controls.FormatString = "0.000;'('0.000')'";
  EXPECT_TRUE(ApplyOutputFormat(controls, s));
  EXPECT_EQ(s.FormatString, "0.000;'('0.000')'");
  // An empty format string is valid and stays empty instead of becoming the default.
  controls.FormatString = "";
  EXPECT_TRUE(ApplyOutputFormat(controls, s));
  EXPECT_EQ(s.FormatString, "");
}

TEST(OutputFormatApply, InitialControlsGiveTheInitialSettings) {
  OutputFormatSettings applied;
  // These values differ from the initial ones, so each field has to be overwritten for the
  // comparison to pass.
  applied.Notation = 2;
  applied.FormatString = "0";
  applied.DoublePrecision = applied.DoubleDigits = 3;
  applied.ExtendedPrecision = applied.ExtendedDigits = 3;
  EXPECT_TRUE(ApplyOutputFormat(OutputFormatControls{}, applied));
  ExpectSameSettings(applied, OutputFormatSettings{});
  // The global the engine reads holds them until something applies others
  // (every test that changes it restores it).
  ExpectSameSettings(OutputFormat, OutputFormatSettings{});
}

TEST(OutputFormatApply, ShownSettingsApplyBackUnchanged) {
  OutputFormatSettings s;
  s.Notation = 1;
  s.FormatString = "#.##E+00;'-'#.##E-00";
  s.DoublePrecision = 9;
  s.DoubleDigits = 2;
  s.ExtendedPrecision = 18;
  s.ExtendedDigits = 1;
  // The values lie inside the accepted ranges, two of them on a limit (18 and 1), so nothing may
  // be replaced on the way back.
  const OutputFormatControls shown = ShowOutputFormat(s);
  EXPECT_EQ(shown.NotationIndex, 1);
  EXPECT_EQ(shown.DoublePrecision, "9");
  EXPECT_EQ(shown.ExtendedPrecision, "18");
  OutputFormatSettings back;
  EXPECT_TRUE(ApplyOutputFormat(shown, back));
  ExpectSameSettings(back, s);
}

}  // namespace
