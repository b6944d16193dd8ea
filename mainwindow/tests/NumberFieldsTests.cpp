// The fields the program writes numbers into, as a user sees them: a
// number of 15 digits stands whole in each, from its first character, at
// the normal font and at the larger one; and the numbers the windows write
// take the decimal separator in force.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/Controls.h"
#include "forms/Testing.h"
#include "mainwindow/GrShow.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Startup.h"
#include "mainwindow/tests/DeliveredFolderTest.h"
#include "matrixtools/SequentialResult.h"
#include "numbertools/Formats.h"
#include "numbertools/NumList.h"
#include "numbertools/Rational.h"
#include "numbertools/UnitsConv.h"
#include "platform/FloatFormat.h"
#include "settings/ChCnst.h"
#include "settings/ChConst.h"
#include "settings/ChPar.h"
#include "settings/Properties.h"
#include "statistics/Criterio.h"

namespace {

class NumberFieldsTest : public DeliveredFolderTest {};

// A field, and how its window is opened to show it.
struct Field {
  const char* name;
  std::function<forms::Edit*()> open;
};

// Every field that the program writes a number of up to 15 digits into.
std::vector<Field> Fields() {
  auto page = [](int index, forms::Edit* TForm1::*field) {
    return [index, field] {
      Form1->PageControl1->SetActivePageIndex(index);
      return Form1->*field;
    };
  };
  auto in = [](auto window, forms::Edit* edit) {
    window->Open();
    return edit;
  };
  auto options = [](int index, forms::Edit* edit) {
    Form2->Open(Form2->PageControl1, index);
    return edit;
  };
  return {
      {"functions page result", page(TForm1::FunctionsPage, &TForm1::Edit2)},
      {"matrices page result", page(TForm1::MatricesPage, &TForm1::Edit4)},
      {"random-variables page result", page(TForm1::RandomVariablesPage, &TForm1::Edit9)},
      {"integral", page(TForm1::IntegralsPage, &TForm1::Edit21)},
      {"series", page(TForm1::IntegralsPage, &TForm1::Edit15)},
      {"converter value", [&] { return in(Form21, Form21->Edit1); }},
      {"converter result", [&] { return in(Form21, Form21->Edit2); }},
      {"graph from x", [&] { return in(Form8, Form8->Edit2); }},
      {"graph to x", [&] { return in(Form8, Form8->Edit3); }},
      {"graph x step", [&] { return in(Form8, Form8->Edit6); }},
      {"graph from y", [&] { return in(Form8, Form8->Edit4); }},
      {"graph to y", [&] { return in(Form8, Form8->Edit5); }},
      {"graph y step", [&] { return in(Form8, Form8->Edit7); }},
      {"confidence (1-p)*100%", [&] { return in(Form28, Form28->Edit8); }},
      {"Pearson V", [&] { return in(Form28, Form28->Edit9); }},
      {"Kolmogorov K+", [&] { return in(Form28, Form28->Edit11); }},
      {"Kolmogorov K-", [&] { return in(Form28, Form28->Edit10); }},
      {"fraction's value", [&] { return in(Form23, Form23->Edit7); }},
      {"number set's result", [&] { return in(Form24, Form24->Edit1); }},
      {"format's result", [&] { return in(Form31, Form31->Edit2); }},
      {"workbench result", [&] { return in(Form14, Form14->Edit1); }},
      {"parameter value",
       [&] {
         Form7->Open();
         return Form7->Edit1;
       }},
      {"parameter imaginary part",
       [&] {
         Form7->RadioGroup1->SetItemIndex(1);
         Form7->RadioGroup1Click(Form7->RadioGroup1);
         Form7->Open();
         return Form7->Edit2;
       }},
      {"constant value", [&] { return in(Form6, Form6->Edit1); }},
      {"constant imaginary part",
       [&] {
         Form6->RadioGroup1->SetItemIndex(1);
         Form6->RadioGroup1Click(Form6->RadioGroup1);
         Form6->Open();
         return Form6->Edit2;
       }},
      {"matrix page value", [&] { return in(Form12, Form12->Edit1); }},
      {"zero tolerance", [&] { return options(8, Form2->Edit3); }},
      {"comparison tolerance", [&] { return options(8, Form2->Edit26); }},
      {"largest y", [&] { return options(3, Form2->Edit8); }},
  };
}

TEST_F(NumberFieldsTest, ANumberOf15DigitsStandsWholeInEveryFieldTheProgramWrites) {
  for (double scale : {1.0, 1.25}) {
    // The windows are made at the font they are shown at.
    forms::testing::ScaledFont font(scale);
    WindowSet windows;
    windows.MainWindow().show();
    for (const Field& field : Fields()) {
      forms::Edit* edit = field.open();
      for (const char* number : {"-8,88888888888888E-308", "-0,0000888888888888888"}) {
        edit->SetText(number);
        EXPECT_TRUE(forms::testing::FieldShowsWhole(*edit))
            << field.name << ": " << number << " at " << scale << " in " << edit->width();
      }
    }
  }
}

// The converter's result of 1 m in inches shows from its first digit.
TEST_F(NumberFieldsTest, TheConvertersResultShowsFromItsFirstDigit) {
  WindowSet windows;
  windows.MainWindow().show();
  Form21->Open();
  Form21->ComboBox1->SetItemIndex(0);  // Длина: Метр first, Дюйм ninth
  Form21->ComboBox2->SetItemIndex(0);
  Form21->ComboBox3->SetItemIndex(8);
  ASSERT_EQ(Form21->ComboBox3->Text(), "Дюйм");
  Form21->Edit1->SetText("1");
  Form21->Button1->click();
  EXPECT_EQ(Form21->Edit2->Text(), "39,37007874015748");
  EXPECT_TRUE(forms::testing::FieldShowsWhole(*Form21->Edit2));
}

// The histogram writes the graph window's ranges and steps whole, from
// their first digits.
TEST_F(NumberFieldsTest, TheHistogramsRangesAndStepsShowWhole) {
  WindowSet windows;
  windows.MainWindow().show();
  Form1->PageControl1->SetActivePageIndex(TForm1::RandomVariablesPage);
  Form1->RichEdit1->SetText("0,000123456789012\n1\n2\n3");
  Form1->Button140->click();
  ASSERT_TRUE(Form8->isVisible());
  EXPECT_EQ(Form8->Edit2->Text(), "0,000123456789012");
  EXPECT_EQ(Form8->Edit7->Text(), "0,1333388205275443");
  for (forms::Edit* field : {Form8->Edit2, Form8->Edit3, Form8->Edit6, Form8->Edit4, Form8->Edit5,
                             Form8->Edit7})
    EXPECT_TRUE(forms::testing::FieldShowsWhole(*field)) << field->Text();
}

// The defaults the windows write and the values they show take the decimal
// separator in force.
TEST_F(NumberFieldsTest, ShownNumbersTakeTheSeparatorInForce) {
  for (char separator : {',', '.'}) {
    vx::SetNumberSeparators(separator);
    WindowSet windows;
    const std::string half = std::string("0") + separator + "5";
    EXPECT_EQ(Form28->Edit13->Text(), half);
  }
}

}  // namespace
