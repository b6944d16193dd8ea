// The machine representations window as a user drives it, started with the
// whole window set so that it converts through the calculator's bases:
// fields filled, handlers run, the fields and notices read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>

#include "forms/Colors.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Startup.h"
#include "mainwindow/tests/DeliveredFolderTest.h"
#include "numbertools/Hardware.h"
#include "platform/FloatFormat.h"
#include "settings/Properties.h"

namespace {

// Drives the representations window through its own fields, radio groups and buttons, then reads
// back texts, notice labels and the Busy flag. The fixture builds a fresh window set for each test
// and resets the Form2 settings that the handlers consult. The integer half links the words in
// Edit1 to Edit3 with the bases in Edit7 to Edit10, and the real half links the representations in
// Edit4 to Edit6 with the bases in Edit11 to Edit14. Setting a text runs the field's change
// handler, so the order of assignments matters, and steps inside a test build on what earlier
// steps left in the fields.
std::string Ones(int n) { return std::string(static_cast<std::size_t>(n), '1'); }
std::string Zeros(int n) { return std::string(static_cast<std::size_t>(n), '0'); }

class MachineRepresentationsTest : public DeliveredFolderTest {
 protected:
  void SetUp() override {
    DeliveredFolderTest::SetUp();
    // Base-10 reals are therefore expected with a comma, as in "0,5", while the other bases are
    // expected with a dot, as in "0.8".
    vx::SetNumberSeparators(',');
    windows = std::make_unique<WindowSet>();
    Form1->show();  // hands the window the calculator's conversions
    w = Form25;
    // Each test starts from static views, no extension of short words and setting 3, "Авто", for
    // both halves. Settings 0 to 2 name one field, in the order of the edits. Tests change these
    // freely and rely on the reset here.
    Form2->StaticMachineViews = true;
    Form2->ExtendShortWords = false;
    Form2->IntegerReadField = 3;
    Form2->RealReadField = 3;
    w->Open();
  }
  void TearDown() override {
    // The windows go before the base fixture tears down, the reverse of the order in SetUp. After
    // this w must not be used.
    windows.reset();
    DeliveredFolderTest::TearDown();
  }

  // isHidden reads the label's own flag, so the answer does not depend on whether the parent
  // windows are visible, as isVisible would.
  static bool Shown(const forms::Label* label) { return !label->isHidden(); }
  void Unsigned() { w->RadioGroup2->SetItemIndex(1); }
  // Fills the words one after another. With dynamic views each assignment could rewrite the other
  // two, so a test that needs three unrelated words keeps the views static or holds Busy set
  // around the call.
  void Words(const std::string& byte, const std::string& word16, const std::string& word32) {
    w->Edit1->SetText(byte);
    w->Edit2->SetText(word16);
    w->Edit3->SetText(word32);
  }
  void ExpectWords(const std::string& byte, const std::string& word16, const std::string& word32) {
    EXPECT_EQ(w->Edit1->Text(), byte);
    EXPECT_EQ(w->Edit2->Text(), word16);
    EXPECT_EQ(w->Edit3->Text(), word32);
  }
  // The arguments run 10, 16, 8, 2, the order of the fields, not of the size of the base.
  void ExpectIntegerBases(const std::string& b10, const std::string& b16, const std::string& b8,
                          const std::string& b2) {
    EXPECT_EQ(w->Edit7->Text(), b10);
    EXPECT_EQ(w->Edit8->Text(), b16);
    EXPECT_EQ(w->Edit9->Text(), b8);
    EXPECT_EQ(w->Edit10->Text(), b2);
  }
  void ExpectRealBases(const std::string& b10, const std::string& b16, const std::string& b8,
                       const std::string& b2) {
    EXPECT_EQ(w->Edit11->Text(), b10);
    EXPECT_EQ(w->Edit12->Text(), b16);
    EXPECT_EQ(w->Edit13->Text(), b8);
    EXPECT_EQ(w->Edit14->Text(), b2);
  }
  // "Comp <== Math" of a base-10 real in a size: the three representations.
  std::vector<std::string> Represent(const std::string& value, int size) {
    // Size 0 is short, 1 double and 2 extended. It is chosen before the click because it decides
    // how many digits the representations get.
    w->RadioGroup1->SetItemIndex(size);
    w->Edit11->SetText(value);
    w->Button1->click();
    // The order is IBM-370, PDP-11/VAX, IEEE, the same order as the values 0 to 2 of
    // RealReadField.
    return {w->Edit4->Text(), w->Edit5->Text(), w->Edit6->Text()};
  }
  // Turns each recorded message box into a failure that quotes its text, then empties the record
  // so that a later check does not report the same boxes again.
  void NoBoxes() {
    for (const auto& d : dialogs->shown) ADD_FAILURE() << d.caption << ": " << d.text;
    dialogs->Clear();
  }

  std::unique_ptr<WindowSet> windows;
  TForm25* w = nullptr;
};

TEST_F(MachineRepresentationsTest, TheWindowAsItOpens) {
  EXPECT_EQ(w->Caption(), "Машинные представления");
  EXPECT_GE(w->minimumWidth(), 551);
  EXPECT_GE(w->minimumHeight(), 402);
  // The length limits equal the word widths, so typing cannot go past 8, 16 or 32 digits.
  EXPECT_EQ(w->Edit1->maxLength(), 8);
  EXPECT_EQ(w->Edit2->maxLength(), 16);
  EXPECT_EQ(w->Edit3->maxLength(), 32);
  EXPECT_EQ(w->RadioGroup2->title().toStdString(), "Интерпретация представления целых чисел");
  EXPECT_EQ(w->RadioGroup2->Item(0), "Знаковая");
  EXPECT_EQ(w->RadioGroup2->Item(1), "Беззнаковая");
  EXPECT_EQ(w->RadioGroup2->ItemIndex(), 0);
  EXPECT_EQ(w->RadioGroup1->title().toStdString(), "Формат вещественных чисел");
  EXPECT_EQ(w->RadioGroup1->Item(0), "Короткий формат");
  EXPECT_EQ(w->RadioGroup1->Item(2), "Расширенный формат");
  EXPECT_EQ(w->RadioGroup1->Item(w->RadioGroup1->ItemIndex()), "Двойной формат");
  // Each half has its own pair of notices: Label14 and Label17 belong to the reals, Label16 and
  // Label18 to the integers.
  for (forms::Label* l : {w->Label14, w->Label16}) {
    EXPECT_EQ(l->Caption(), "Переполнение");
    EXPECT_FALSE(Shown(l));
  }
  for (forms::Label* l : {w->Label17, w->Label18}) {
    EXPECT_EQ(l->Caption(), "Ошибка");
    EXPECT_FALSE(Shown(l));
  }
  EXPECT_EQ(w->Label16->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(w->Label18->palette().color(QPalette::WindowText), QColor(128, 0, 128));
  for (forms::Button* b : {w->Button1, w->Button3})
    EXPECT_EQ(b->Caption(), "Comp <== Math");
  for (forms::Button* b : {w->Button2, w->Button4})
    EXPECT_EQ(b->Caption(), "Comp ==> Math");
  for (forms::Button* b : {w->Button5, w->Button6})
    EXPECT_EQ(b->Caption(), "Очистить всё");
  EXPECT_FALSE(w->Busy);
}

// ==================================================================== integers

TEST_F(MachineRepresentationsTest, AnIntegerBaseFieldFillsTheOthers) {
  w->Edit8->SetText("ff");
  ExpectIntegerBases("255", "ff", "377", "11111111");
  // Negative numbers appear in each base as a minus sign and a magnitude, not as two's complement:
  // -5 is -101 in base 2.
  w->Edit7->SetText("-5");
  ExpectIntegerBases("-5", "-5", "-5", "-101");
  // A base field holds a number, not a word, so 11111011 is 251 here even though the signed
  // interpretation is selected.
  w->Edit10->SetText("11111011");
  ExpectIntegerBases("251", "fb", "373", "11111011");
  EXPECT_FALSE(Shown(w->Label16));
  // Beyond 32 bits: "Переполнение" and "-", not 4294967295.
  w->Edit7->SetText("99999999999");
  ExpectIntegerBases("99999999999", "-", "-", "-");
  EXPECT_TRUE(Shown(w->Label16));
  // A valid number typed in another base replaces the "-" entries and takes the notice down: octal
  // 377 is 3*64 + 7*8 + 7 = 255.
  w->Edit9->SetText("377");
  ExpectIntegerBases("255", "ff", "377", "11111111");
  EXPECT_FALSE(Shown(w->Label16));
  EXPECT_FALSE(w->Busy);
}

TEST_F(MachineRepresentationsTest, CompFromMathMakesTheWords) {
  struct Case {
    const char* number;
    bool isSigned;
    std::string byte, word16, word32;
  };
  // A word is made only if the number fits it under the chosen interpretation, otherwise the field
  // gets "-". Signed -5 is 256 - 5 = 251 in a byte, 11111011, and wider words repeat the sign
  // digit. 300 is above 127, so the byte is "-". 3000000000 is above 2147483647 and fits no signed
  // word, but it fits the unsigned 32-bit one. The last row must stay last, because the
  // empty-field check below expects its words.
  const Case cases[] = {
      {"-5", true, "11111011", "1111111111111011", Ones(29) + "011"},
      {"-5", false, "-", "-", "-"},
      {"300", true, "-", "0000000100101100", Zeros(23) + "100101100"},
      {"255", false, "11111111", "0000000011111111", Zeros(24) + Ones(8)},
      {"3000000000", true, "-", "-", "-"},
      {"99999999999", false, "-", "-", "-"},
      {"3000000000", false, "-", "-", "10110010110100000101111000000000"},
  };
  for (const Case& c : cases) {
    w->RadioGroup2->SetItemIndex(c.isSigned ? 0 : 1);
    w->Edit7->SetText(c.number);
    // Taken before the click to show that making the words leaves the base fields as they were.
    const std::string b16 = w->Edit8->Text();
    w->Button3->click();
    ExpectWords(c.byte, c.word16, c.word32);
    EXPECT_EQ(w->Edit7->Text(), c.number);
    EXPECT_EQ(w->Edit8->Text(), b16);
    // Typing 99999999999 raises the overflow notice, so the click has to hide it again. A number
    // that fits no word is marked by "-" alone.
    EXPECT_FALSE(Shown(w->Label16)) << c.number;
    EXPECT_FALSE(Shown(w->Label18)) << c.number;
  }
  // Nothing for an empty field.
  w->Edit7->SetText("");
  // An empty number is not treated as zero: the words of the last case stay.
  w->Button3->click();
  ExpectWords("-", "-", "10110010110100000101111000000000");
  EXPECT_FALSE(w->Busy);
}

TEST_F(MachineRepresentationsTest, CompToMathReadsAWordIntoEveryBase) {
  Words("11111011", "", "");
  // While Busy is set, a changed field does not fill the others. The handler has to clear a
  // leftover flag before it starts.
  w->Busy = true;  // cleared first
  w->Button4->click();
  // Read as signed, 11111011 is 251 - 256 = -5; the unsigned reading below keeps 251.
  ExpectIntegerBases("-5", "-5", "-5", "-101");
  Unsigned();
  w->Button4->click();
  ExpectIntegerBases("251", "fb", "373", "11111011");
  Words("00000000", "", "");
  w->Button4->click();
  ExpectIntegerBases("0", "0", "0", "0");
  EXPECT_FALSE(Shown(w->Label18));
  // "Авто" reads the 16-bit word when the 32-bit one is "-".
  w->RadioGroup2->SetItemIndex(0);
  Words("-", "1111111111111011", "-");
  w->Button4->click();
  ExpectIntegerBases("-5", "-5", "-5", "-101");
  // Three words with different values show which one "Авто" takes: the 32-bit word wins, and its
  // lone leading 1 means -2147483648.
  Words("11111111", "0000000000000001", "10000000000000000000000000000000");
  w->Button4->click();
  ExpectIntegerBases("-2147483648", "-80000000", "-20000000000", "-1" + Zeros(31));
  // The named field is read whatever the others hold.
  Form2->IntegerReadField = 0;
  w->Button4->click();
  EXPECT_EQ(w->Edit7->Text(), "-1");
  Form2->IntegerReadField = 1;
  w->Button4->click();
  EXPECT_EQ(w->Edit7->Text(), "1");
  // The base-2 field already holding the text: every base is filled all
  // the same.
  w->Busy = true;
  // Busy keeps the handler from running, so Edit7 says 13 while Edit10 still holds "1" from the
  // previous read. The click then writes the same "1" into Edit10, and the other bases must be
  // filled even though that text does not change.
  w->Edit7->SetText("13");
  w->Busy = false;
  ASSERT_EQ(w->Edit10->Text(), "1");
  w->Button4->click();
  ExpectIntegerBases("1", "1", "1", "1");
  EXPECT_FALSE(Shown(w->Label18));
}

TEST_F(MachineRepresentationsTest, WordsThatAreNoWordsShowTheError) {
  // A known number in the bases, so that a refused word can be seen to leave them untouched.
  w->Edit7->SetText("7");
  // Each row is a read setting and the three words. A wrong digit count, a digit other than 0 or
  // 1, a blank inside the word, and "-" in a field read by name are all refused. The second row
  // shows that "Авто" passes over "-" in the 32-bit field and then judges the 16-bit word by the
  // same rule.
  const std::vector<std::pair<int, std::vector<std::string>>> cases = {
      {1, {"", "111111111111011", ""}},  // a 16-bit word of 15 digits
      {3, {"", "111111111111011", "-"}},
      {0, {"1111101", "", ""}},
      {0, {"-", "", ""}},
      {2, {"", "", Zeros(31) + "2"}},
      {3, {"", "", "1111 11111111111111111111111111"}},
  };
  for (const auto& [setting, words] : cases) {
    Form2->IntegerReadField = setting;
    Words(words[0], words[1], words[2]);
    w->Button4->click();
    EXPECT_TRUE(Shown(w->Label18)) << words[0] << words[1] << words[2];
    ExpectIntegerBases("7", "7", "7", "111");
    w->Button3->click();  // hides the notice
    EXPECT_FALSE(Shown(w->Label18));
  }
  // "Авто" with no word at all does nothing.
  Form2->IntegerReadField = 3;
  // Differs from the refused "-" above: there the field was named by the setting, here "Авто"
  // finds nothing to read and stays silent. The reals do show an error in that situation.
  Words("-", "", "-");
  w->Button4->click();
  EXPECT_FALSE(Shown(w->Label18));
  ExpectIntegerBases("7", "7", "7", "111");
}

TEST_F(MachineRepresentationsTest, TypedWordsFollowEachOtherOnlyWhenTheViewsAreDynamic) {
  w->Edit7->SetText("9");
  // Static views (the factory setting): a typed word changes nothing else.
  Words("", "", "");
  w->Edit1->SetText("11111011");
  ExpectWords("11111011", "", "");
  EXPECT_FALSE(w->Busy);

  Form2->StaticMachineViews = false;
  // The signed interpretation is selected, so the leading 1 is repeated to the left: -1 is all
  // ones in each width. Under the unsigned one below, zeros are added instead.
  w->Edit1->SetText("11111111");
  ExpectWords("11111111", Ones(16), Ones(32));
  Unsigned();
  w->Edit1->SetText("11111011");
  ExpectWords("11111011", Zeros(8) + "11111011", Zeros(24) + "11111011");
  // Unsigned, this is 65531, too large for a byte, hence "-" there.
  w->Edit2->SetText("1111111111111011");
  ExpectWords("-", "1111111111111011", Zeros(16) + "1111111111111011");
  w->RadioGroup2->SetItemIndex(0);
  // Narrowing keeps a signed value that fits: this word is -128, the lowest a byte can hold, so
  // the byte is 10000000.
  w->Edit3->SetText("11111111111111111111111110000000");
  ExpectWords("10000000", "1111111110000000", "11111111111111111111111110000000");
  // A short word is left alone unless short words are extended.
  w->Edit1->SetText("101");
  ExpectWords("101", "1111111110000000", "11111111111111111111111110000000");
  Form2->ExtendShortWords = true;
  // Edit1 already holds "101", so another text goes in first to make the second assignment a
  // change. The leading digit of a short signed word counts as its sign: 101 is 5 - 8 = -3, which
  // gives 29 ones before 101 in 32 digits.
  w->Edit1->SetText("1011");
  w->Edit1->SetText("101");
  ExpectWords("101", "1111111111111101", Ones(29) + "101");
  // Characters other than 0 and 1 change no other view.
  w->Edit2->SetText("10x");
  ExpectWords("101", "10x", Ones(29) + "101");
  // Typing into a word never changes the bases.
  ExpectIntegerBases("9", "9", "11", "1001");
}

TEST_F(MachineRepresentationsTest, ClearAllEmptiesTheGroupAndRunsNoHandler) {
  Form2->StaticMachineViews = false;
  Form2->ExtendShortWords = true;
  w->Edit7->SetText("99999999999");
  // The views are dynamic here, so without Busy the three words would rewrite one another. "12" is
  // left in the 32-bit field for "Авто" to refuse, which puts the error notice up beside the
  // overflow notice.
  w->Busy = true;
  Words("1", "10", "12");
  w->Busy = false;
  w->Button4->click();
  ASSERT_TRUE(Shown(w->Label16));
  ASSERT_TRUE(Shown(w->Label18));
  w->Edit11->SetText("0,5");
  std::vector<bool> busyAtChange;
  for (forms::Edit* e : {w->Edit1, w->Edit2, w->Edit3, w->Edit7, w->Edit8, w->Edit9, w->Edit10})
    QObject::connect(e, &forms::Edit::Change, [&] { busyAtChange.push_back(w->Busy); });
  w->Button6->click();
  EXPECT_EQ(busyAtChange, std::vector<bool>(7, true));
  ExpectWords("", "", "");
  ExpectIntegerBases("", "", "", "");
  EXPECT_FALSE(Shown(w->Label16));
  EXPECT_FALSE(Shown(w->Label18));
  EXPECT_FALSE(w->Busy);
  EXPECT_EQ(w->Edit11->Text(), "0,5");  // the other group stays

  // The reals: no base field is read again as it empties (an empty field
  // would read as 0 and fill the others).
  w->Edit4->SetText("x");
  w->Edit5->SetText("0");
  w->Button2->click();
  ASSERT_TRUE(Shown(w->Label17));
  w->Edit11->SetText("1E5000");
  ASSERT_TRUE(Shown(w->Label14));
  // Drops what the integer half recorded, so that the count below covers the four real base fields
  // only.
  busyAtChange.clear();
  for (forms::Edit* e : {w->Edit11, w->Edit12, w->Edit13, w->Edit14})
    QObject::connect(e, &forms::Edit::Change, [&] { busyAtChange.push_back(w->Busy); });
  w->Button5->click();
  EXPECT_EQ(busyAtChange, std::vector<bool>(4, true));
  for (forms::Edit* e : {w->Edit4, w->Edit5, w->Edit6, w->Edit11, w->Edit12, w->Edit13, w->Edit14})
    EXPECT_EQ(e->Text(), "");
  EXPECT_FALSE(Shown(w->Label14));
  EXPECT_FALSE(Shown(w->Label17));
  EXPECT_FALSE(w->Busy);
}

// ==================================================================== reals

TEST_F(MachineRepresentationsTest, CompFromMathMakesTheRepresentations) {
  struct Case {
    const char* value;
    int size;
    std::vector<std::string> fields;
  };
  // Digits beyond the fraction are cut off, not rounded: the short IEEE form of 0,1 ends in 1100,
  // where rounding would give 1101. For -2,5 the families differ in scaling: 0.15625 * 16 with
  // exponent 64 + 1, 0.625 * 4 with 128 + 2, and 1.25 * 2 with 1023 + 1; the last two leave out
  // the leading 1. 1e-40 and 3.5e38 fit only the IBM-370 short range, so the others get "-"
  // without a notice. An empty value counts as zero.
  const Case cases[] = {
      {"0,1", 0,
       {"0 1000000 000110011001100110011001", "0 01111101 10011001100110011001100",
        "0 01111011 10011001100110011001100"}},
      {"-2,5", 1,
       {"1 1000001 0010100" + Zeros(49), "1 10000010 0100" + Zeros(51),
        "1 10000000000 0100" + Zeros(48)}},
      {"1e-40", 0, {"0 0011111 100010110110000100110001", "-", "-"}},
      {"3.5e38", 0, {"0 1100001 000100000111010011111000", "-", "-"}},
      {"0", 2, {"0 0000000 " + Zeros(120), "0 00000000 " + Zeros(71), "0 " + Zeros(15) + " " + Zeros(64)}},
      {"", 0, {"0 0000000 " + Zeros(24), "0 00000000 " + Zeros(23), "0 00000000 " + Zeros(23)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Represent(c.value, c.size), c.fields) << c.value;
    EXPECT_FALSE(Shown(w->Label14)) << c.value;
    EXPECT_FALSE(Shown(w->Label17)) << c.value;
  }
  // A representation is shown from its sign and exponent on.
  Represent("0,1", 2);
  EXPECT_EQ(w->Edit4->cursorPosition(), 0);
  EXPECT_EQ(w->Edit6->cursorPosition(), 0);
  EXPECT_EQ(w->SignBit, 0);
  // The mantissa is kept as a fraction from 0.5 up to 1: 0.1 = 0.8 * 2^-3. Its 120 digits are the
  // length of the longest fraction, that of the IBM-370 extended size.
  EXPECT_EQ(w->BinaryExponent, -3);
  EXPECT_EQ(w->MantissaBits.size(), 120u);
}

TEST_F(MachineRepresentationsTest, AValueBeyondTheExtendedRangeIsAnOverflow) {
  for (const char* value : {"1e5000", "-1E5000"}) {
    EXPECT_EQ(Represent(value, 2), (std::vector<std::string>{"-", "-", "-"})) << value;
    EXPECT_TRUE(Shown(w->Label14)) << value;
    EXPECT_FALSE(Shown(w->Label17)) << value;
  }
  // The largest extended value still decomposes.
  const auto fields = Represent("1,18973149535723176502e4932", 2);
  // The exponent 32766 is the highest for a finite value. The typed decimal is slightly below the
  // true maximum, so cutting off the remainder leaves 0 as the last digit.
  EXPECT_EQ(fields[2], "0 111111111111110 " + Ones(63) + "0");
  EXPECT_FALSE(Shown(w->Label14));
}

TEST_F(MachineRepresentationsTest, CompToMathReadsARepresentationIntoEveryBase) {
  Represent("-2,5", 1);
  // Replaces the number in the bases but not the representations, so the -2,5 below can only come
  // from reading those.
  w->Edit11->SetText("7");
  w->Busy = true;  // cleared first
  w->Button2->click();
  ExpectRealBases("-2,5", "-2.8", "-2.4", "-1.01e+1");
  // "Авто" with IEEE "-" reads PDP-11/VAX, then IBM-370.
  w->RadioGroup1->SetItemIndex(0);
  // Exponent 66 - 64 = 2 and fraction 1/16 give 256 / 16 = 16. In the next field, 129 - 128 = 1
  // and the implied fraction 0.5 give 1, negated by the sign. The differing values show which
  // family was read.
  w->Edit4->SetText("0 1000010 0001" + Zeros(20));  // 16
  w->Edit5->SetText("1 10000001 " + Zeros(23));     // -1
  w->Edit6->SetText("-");
  w->Button2->click();
  EXPECT_EQ(w->Edit11->Text(), "-1");
  w->Edit5->SetText("-");
  w->Button2->click();
  EXPECT_EQ(w->Edit11->Text(), "16");
  EXPECT_FALSE(Shown(w->Label17));
  // A named field whatever the others hold.
  Represent("0,75", 1);
  // Makes IEEE disagree with the other two, which still hold 0,75: exponent 1024 - 1023 = 1 with
  // an empty fraction is 2.
  w->Edit6->SetText("0 10000000000 " + Zeros(52));  // 2
  for (int setting = 0; setting < 3; ++setting) {
    Form2->RealReadField = setting;
    w->Button2->click();
    EXPECT_EQ(w->Edit11->Text(), setting == 2 ? "2" : "0,75") << setting;
  }
}

TEST_F(MachineRepresentationsTest, RepresentationsReadBackInEveryFamilyAndSize) {
  for (int size = 0; size < 3; ++size)
    for (const char* value : {"0", "-0,15625", "1024,5", "-3072"}) {
      // The values are sums of a few powers of two, -0,15625 being -5/32, so even the short
      // fractions hold them exactly and the text must come back unchanged.
      Represent(value, size);
      for (int family = 0; family < 3; ++family) {
        Form2->RealReadField = family;
        w->Edit11->SetText("");
        w->Button2->click();
        EXPECT_EQ(w->Edit11->Text(), value) << value << " size " << size << " family " << family;
        EXPECT_FALSE(Shown(w->Label17)) << value << " size " << size << " family " << family;
      }
    }
  // The IBM-370 extended size as 128 digits without blanks.
  const std::string ibm = Represent("-1234,5", 2)[0];
  std::string digits;
  for (char c : ibm)
    if (c != ' ') digits += c;
  // One sign digit, 7 of exponent and 120 of fraction. The blanks are for reading only and may be
  // left out.
  ASSERT_EQ(digits.size(), 128u);
  w->Edit4->SetText(digits);
  Form2->RealReadField = 0;
  w->Edit11->SetText("");
  w->Button2->click();
  EXPECT_EQ(w->Edit11->Text(), "-1234,5");
}

TEST_F(MachineRepresentationsTest, ZeroReadsBackAsZero) {
  for (int size = 0; size < 3; ++size) {
    const std::vector<std::string> fields = Represent("0", size);
    for (int family = 0; family < 3; ++family) {
      Form2->RealReadField = family;
      // A nonzero start value, so that the zeros below must come from the read. Zero needs its own
      // case in the formats with an implied leading 1, since an all-zero field would otherwise
      // read as a tiny power of two.
      w->Edit11->SetText("5");
      w->Button2->click();
      ExpectRealBases("0", "0", "0", "0");
    }
  }
  // An IEEE field of zeros in the short size, as typed.
  Form2->RealReadField = 2;
  w->RadioGroup1->SetItemIndex(0);
  // 1 + 8 + 23 digits, typed without blanks.
  w->Edit6->SetText(Zeros(32));
  w->Edit11->SetText("5");
  w->Button2->click();
  EXPECT_EQ(w->Edit11->Text(), "0");
}

TEST_F(MachineRepresentationsTest, RepresentationsThatAreNoneShowTheError) {
  Represent("0,1", 0);
  const std::string ieee = w->Edit6->Text();
  Form2->RealReadField = 2;
  w->Edit11->SetText("5");
  // One digit too few, one too many, a sign digit that is not binary, "-" and an empty field. IEEE
  // is named by the setting, so no other family is tried in its place.
  for (const std::string& field :
       {ieee.substr(0, ieee.size() - 1), ieee + "0", "2" + ieee.substr(1), std::string("-"),
        std::string()}) {
    w->Edit6->SetText(field);
    w->Button2->click();
    EXPECT_TRUE(Shown(w->Label17)) << field;
    EXPECT_EQ(w->Edit11->Text(), "5");
  }
  // A representation of the double size read as short.
  Represent("0,1", 1);
  // The selected size sets the expected length: 64 digits are no short representation.
  w->RadioGroup1->SetItemIndex(0);
  w->Button2->click();
  EXPECT_TRUE(Shown(w->Label17));
  // "Авто" with no representation at all.
  Form2->RealReadField = 3;
  for (forms::Edit* e : {w->Edit4, w->Edit5, w->Edit6}) e->SetText("-");
  w->Button2->click();
  EXPECT_TRUE(Shown(w->Label17));
  // IEEE's all-ones exponent in the extended size is beyond the extended
  // range: an overflow, and the fields stay.
  w->RadioGroup1->SetItemIndex(2);
  w->Edit6->SetText("0 " + Ones(15) + " " + Zeros(64));
  w->Edit11->SetText("5");
  w->Button2->click();
  EXPECT_TRUE(Shown(w->Label14));
  // The error notice was up from the step before, so the click also has to take it down.
  EXPECT_FALSE(Shown(w->Label17));
  EXPECT_EQ(w->Edit11->Text(), "5");
}

TEST_F(MachineRepresentationsTest, ARealBaseFieldFillsTheOthersThroughTheCalculatorsBases) {
  w->Edit12->SetText("ff");
  // Bases 8 and 2 use exponent form here, with the exponent written in the same base: 11111111 is
  // 1.1111111 * 2^7, and 7 is 111.
  ExpectRealBases("255", "ff", "3.77e+2", "1.1111111e+111");
  w->Edit11->SetText("0,5");
  ExpectRealBases("0,5", "0.8", "0.4", "0.1");
  EXPECT_FALSE(Shown(w->Label14));
  // A digit the base does not have: "Переполнение" and "-".
  w->Edit13->SetText("9");
  // The typed field keeps its text, so the user can correct it; only the other three become "-".
  ExpectRealBases("-", "-", "9", "-");
  EXPECT_TRUE(Shown(w->Label14));
  w->Edit14->SetText("1.1");
  ExpectRealBases("1,5", "1.8", "1.4", "1.1");
  EXPECT_FALSE(Shown(w->Label14));
  // A wrong digit is reported by the label alone, without a message box.
  NoBoxes();
}

TEST_F(MachineRepresentationsTest, EnterRunsTheGroupsCompFromMath) {
  // sendEvent delivers the key before it returns, so the fields can be read right after the call.
  auto enter = [](QWidget* field) {
    field->setFocus();
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(field, &e);
  };
  w->Edit7->SetText("-5");
  enter(w->Edit7);
  EXPECT_EQ(w->Edit1->Text(), "11111011");
  // Enter in an integer field leaves the real half alone.
  EXPECT_EQ(w->Edit4->Text(), "");
  w->Edit11->SetText("0,1");
  w->RadioGroup1->SetItemIndex(0);
  enter(w->Edit11);
  EXPECT_EQ(w->Edit6->Text(), "0 01111011 10011001100110011001100");
}

}  // namespace
