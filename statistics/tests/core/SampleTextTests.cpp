// The sample text's rules without widgets: its lines counted, read as
// values, and written from values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/OutputFormat.h"
#include "platform/FloatFormat.h"
#include "statistics/SampleText.h"

namespace {

// A line break ends a line and opens no further one, so "1" and "1\n" both count 1, while "1\n\n"
// counts 2.
TEST(SampleTextTest, LinesAreCountedAsTheMemoCountsThem) {
  struct Case {
    const char* text;
    int lines;
  };
  for (const Case c : {Case{"", 0}, Case{"\n", 1}, Case{"1", 1}, Case{"1\n", 1}, Case{"1\n2", 2},
                       Case{"1\n\n", 2}, Case{"1,5\n\nabc\n2x", 4}, Case{"\n\n\n", 3}})
    EXPECT_EQ(stats::SampleLineCount(c.text), c.lines) << c.text;
}

TEST(SampleTextTest, NonEmptyLinesAreReadByTheirLeadingNumber) {
  // The empty line gives no value but "abc" gives 0, so these four lines yield three values.
  EXPECT_EQ(stats::ReadSampleValues("1,5\n\nabc\n2x"), (std::vector<double>{1.5, 0, 2}));
  // Point and comma both read as the decimal separator here; a line holding only a carriage return
  // counts as empty.
  EXPECT_EQ(stats::ReadSampleValues(" -3.5e2 \r\n 7\r\n\r\n"), (std::vector<double>{-350, 7}));
  EXPECT_TRUE(stats::ReadSampleValues("").empty());
  EXPECT_TRUE(stats::ReadSampleValues("\n\n").empty());
  // Never infinities or hexadecimal numbers: their leading number.
  EXPECT_EQ(stats::ReadSampleValues("inf\n0x10"), (std::vector<double>{0, 0}));
}

TEST(SampleTextTest, ValuesAreWrittenOnePerLine) {
  // The separator is shared state, put back at the end; EXPECT continues after a failure, so that
  // reset is still reached.
  vx::SetNumberSeparators(',');
  OutputFormat = OutputFormatSettings{};
  EXPECT_EQ(stats::SampleLines({1.5, -2, 0.001}, false), "1,5\n-2\n0,001\n");
  // With true, fractions are cut toward zero, and -0.5 becomes "0" without a sign.
  EXPECT_EQ(stats::SampleLines({1.9, -1.9, -0.5, 2147483647.0, -2147483648.0}, true),
            "1\n-1\n0\n2147483647\n-2147483648\n");
  EXPECT_EQ(stats::SampleLines({}, true), "");
  vx::SetNumberSeparators('.');
}

TEST(SampleTextTest, ALoadedFileAddsEveryLineItHolds) {
  struct Case {
    const char* file;
    const char* text;
    int lines;
  };
  // The piece after the last break becomes a line even when empty: "1\r\n2\r\n" gives three lines,
  // an empty file one.
  for (const Case c : {Case{"1000\n2\n3", "1000\n2\n3\n", 3},
                       Case{"1\r\n2\r\n", "1\n2\n\n", 3},
                       Case{"1 5\n", "1 5\n\n", 2},
                       Case{"", "\n", 1}}) {
    EXPECT_EQ(stats::LoadedSampleText(c.file), c.text) << c.file;
    EXPECT_EQ(stats::SampleLineCount(stats::LoadedSampleText(c.file)), c.lines) << c.file;
  }
}

}  // namespace
