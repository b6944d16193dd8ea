// The window "Римские числа" converting while the user types.
#include <gtest/gtest.h>

#include <string>

#include "forms/Testing.h"
#include "numbertools/Roman.h"

namespace {

// ------------------------------------------------------------ the window

class RomanWindowTest : public ::testing::Test {
 protected:
  // Asks for the label's own hidden state, not whether it is on screen, since the tests before the
  // last one never show the window.
  bool ErrorShown() const { return !form.Label14->isHidden(); }

  // The application exists before the window.
  struct Application {
    Application() { forms::testing::EnsureApplication(); }
  } application;
  // Members are built in declaration order, so this must stay below application.
  TForm26 form;
};

TEST_F(RomanWindowTest, ConvertsBothWaysWhileTheUserTypes) {
  EXPECT_FALSE(ErrorShown());
  form.Edit2->SetText("1994");
  EXPECT_EQ(form.Edit1->Text(), "MCMXCIV");
  // 12345 is 12 thousands and 345: the count 12 stands inside the shortened run of M, and CCCXLV
  // follows it.
  form.Edit2->SetText("12345");
  EXPECT_EQ(form.Edit1->Text(), "MM...12...MCCCXLV");
  form.Edit2->SetText("");
  EXPECT_EQ(form.Edit1->Text(), "");

  form.Edit1->SetText("MCMXCIV");
  EXPECT_EQ(form.Edit2->Text(), "1994");
  form.Edit1->SetText("MMMMMMMMMMMM");
  EXPECT_EQ(form.Edit2->Text(), "12000");
  // The two directions differ on empty input: an empty numeral gives 0, while an empty number
  // gives an empty numeral.
  form.Edit1->SetText("");
  EXPECT_EQ(form.Edit2->Text(), "0");
  EXPECT_FALSE(ErrorShown());
}

TEST_F(RomanWindowTest, WritingOneFieldDoesNotReenterTheOther) {
  // Each round trip would rewrite the typed field: "12abc" to "12",
  // "IIII" to "III".
  form.Edit2->SetText("12abc");
  EXPECT_EQ(form.Edit1->Text(), "XII");
  EXPECT_EQ(form.Edit2->Text(), "12abc");
  form.Edit1->SetText("IIII");
  EXPECT_EQ(form.Edit2->Text(), "3");
  EXPECT_EQ(form.Edit1->Text(), "IIII");
  EXPECT_EQ(form.Busy, 0);
}

TEST_F(RomanWindowTest, AFailedConversionShowsErrorAndLeavesTheOtherField) {
  form.Edit1->SetText("MCMXCIV");
  // The last numeral is 4294967 thousands plus CCXCVI, 296, so 4294967296 or 2^32, one past the
  // largest unsigned 32-bit value.
  for (const char* numeral : {"mcmxciv", "IC", "CMM", "MM...12..M", "MM...4294967...MCCXCVI"}) {
    form.Edit1->SetText(numeral);
    EXPECT_TRUE(ErrorShown()) << numeral;
    EXPECT_EQ(form.Edit2->Text(), "1994") << numeral;
  }
  // The next good conversion hides the notice.
  form.Edit1->SetText("XLII");
  EXPECT_FALSE(ErrorShown());
  EXPECT_EQ(form.Edit2->Text(), "42");

  for (const char* number : {"-5", "4294967296"}) {
    form.Edit2->SetText(number);
    EXPECT_TRUE(ErrorShown()) << number;
    EXPECT_EQ(form.Edit1->Text(), "XLII") << number;
  }
  form.Edit2->SetText("7");
  EXPECT_FALSE(ErrorShown());
  EXPECT_EQ(form.Edit1->Text(), "VII");
}

TEST_F(RomanWindowTest, HandlersReturnWhileBusyAndShowingClearsBusy) {
  // Setting the guard by hand imitates a conversion in progress: both edits keep their own text
  // and neither is converted. show() then resets it, so a guard left set does not block the window
  // once it is shown again.
  form.Busy = 1;
  form.Edit2->SetText("5");
  form.Edit1->SetText("X");
  EXPECT_EQ(form.Edit2->Text(), "5");
  EXPECT_EQ(form.Edit1->Text(), "X");
  form.show();
  EXPECT_EQ(form.Busy, 0);
  form.Edit2->SetText("6");
  EXPECT_EQ(form.Edit1->Text(), "VI");
  form.hide();
}

}  // namespace
