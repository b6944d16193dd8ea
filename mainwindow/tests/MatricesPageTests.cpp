// The matrices page as a user drives it: the expression typed and
// translated under each element type, the parameters chosen, the value
// editors opened; what the page then shows (the two lists, the marks), the
// typed lists it keeps, what the windows listening to it are told, and the
// boxes it shows.
#include <gtest/gtest.h>

#include <complex>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mainwindow/MainForm.h"
#include "mainwindow/Startup.h"
#include "mainwindow/tests/DeliveredFolderTest.h"
#include "matrixtools/ChMatr.h"
#include "matrixtools/MatrixPageListener.h"
#include "platform/FloatFormat.h"
#include "platform/Utf8.h"
#include "settings/ChConst.h"
#include "settings/Properties.h"

namespace {

// An error box: its caption and its text.
using Box = std::pair<std::string, std::string>;
using Lines = std::vector<std::string>;

// What a listening window is told, one line per call.
class RecordingListener : public MatrixPageListener {
 public:
  void TypeChosen(int type) override { calls.push_back("type " + std::to_string(type)); }
  void NamesCleared() override { calls.push_back("names cleared"); }
  void ListsFreed() override { calls.push_back("lists freed"); }
  void ListBuilt(const TypedParameterLists& lists) override {
    const bool only = (lists.Real != nullptr) + (lists.Integer != nullptr) +
                          (lists.Complex != nullptr) + (lists.Functional != nullptr) ==
                      1;
    const bool global = lists.Real == RealParameters && lists.Integer == IntegerParameters &&
                        lists.Complex == ComplexParameters &&
                        lists.Functional == FunctionalParameters;
    calls.push_back("list " + std::to_string(lists.ElementType) + (only && global ? "" : " wrong"));
  }
  void NameAdded(char32_t letter) override { calls.push_back("name " + vx::CodePointToUtf8(letter)); }
  Lines calls;
};

class MatricesPageTest : public DeliveredFolderTest {
 protected:
  void SetUp() override {
    DeliveredFolderTest::SetUp();
    windows = std::make_unique<WindowSet>();
    vx::SetNumberSeparators(',');
    Form1->show();
    Form1->PageControl1->SetActivePageIndex(TForm1::MatricesPage);
    Form1->AddMatrixPageListener(&listener);
    dialogs->Clear();
  }
  void TearDown() override {
    Form1->RemoveMatrixPageListener(&listener);
    windows.reset();
    DeliveredFolderTest::TearDown();
  }

  static void Translate(const std::string& text, int type = 0) {
    Form1->ComboBox1->SetItemIndex(type);
    Form1->Edit3->SetText(text);
    Form1->Button8->click();
  }
  static Lines Items(const forms::ListBox* list) {
    Lines lines;
    for (int i = 0; i < list->Count(); ++i) lines.push_back(list->Item(i));
    return lines;
  }
  static Lines Names() { return Items(Form1->ListBox3); }
  static Lines Descriptions() { return Items(Form1->ListBox4); }
  // The marks shown, by type.
  static std::vector<bool> Marks() {
    return {Form1->Image1->isVisibleTo(Form1), Form1->Image2->isVisibleTo(Form1),
            Form1->Image3->isVisibleTo(Form1), Form1->Image4->isVisibleTo(Form1)};
  }
  static std::vector<bool> ListsThatExist() {
    return {RealParameters != nullptr, IntegerParameters != nullptr,
            ComplexParameters != nullptr, FunctionalParameters != nullptr};
  }
  // The error boxes shown since the last call.
  std::vector<Box> Boxes() {
    std::vector<Box> boxes;
    for (const auto& d : dialogs->Of(Shown::Error)) boxes.emplace_back(d.caption, d.text);
    dialogs->Clear();
    return boxes;
  }
  Lines Calls() { return std::exchange(listener.calls, {}); }

  std::unique_ptr<WindowSet> windows;
  RecordingListener listener;
};

TEST_F(MatricesPageTest, TranslationBuildsTheListOfTheChosenTypeOnly) {
  for (int type = 0; type < 4; ++type) {
    SCOPED_TRACE(type);
    Translate("A*B+p*A-e^x", type);
    EXPECT_TRUE(Boxes().empty());
    ASSERT_NE(Form1->MatrixPageFormula, nullptr);
    EXPECT_EQ(Names(), (Lines{"A", "B", "x"}));  // each once, p and e left out
    EXPECT_EQ(Descriptions(), (Lines(3, "Не определена")));
    std::vector<bool> only(4, false);
    only[static_cast<std::size_t>(type)] = true;
    EXPECT_EQ(ListsThatExist(), only);
    EXPECT_EQ(Marks(), only);
    EXPECT_EQ(Calls(), (Lines{"type " + std::to_string(type), "names cleared", "lists freed",
                              "list " + std::to_string(type), "name A", "name B", "name x"}));
  }
  // Without parameters: an empty list, and the mark of its type.
  Translate("2+3*p", 2);
  EXPECT_TRUE(Names().empty());
  ASSERT_NE(ComplexParameters, nullptr);
  EXPECT_TRUE(ComplexParameters->empty());
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true, false}));
}

TEST_F(MatricesPageTest, EmptyExpressionOnlyHidesTheEditorsAndPassesTheType) {
  Translate("A+B", 1);
  Calls();
  Form9->show();
  Form12->show();
  for (const char* text : {"", "   "}) {
    Translate(text, 3);
    EXPECT_FALSE(Form9->isVisible());
    EXPECT_FALSE(Form12->isVisible());
    EXPECT_EQ(Calls(), (Lines{"type 3"}));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Names(), (Lines{"A", "B"}));
    EXPECT_EQ(ListsThatExist(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(Marks(), (std::vector<bool>{false, true, false, false}));
  }
  // Double-clicking the field translates it.
  Form1->Edit3->SetText("C");
  emit Form1->Edit3->DoubleClick();
  EXPECT_EQ(Names(), (Lines{"C"}));
}

TEST_F(MatricesPageTest, RefusedCharacterAndSyntaxErrorStopWhereTheySay) {
  Form2->CheckForbidden = true;
  Translate("A+B");
  (*RealParameters)[0].value.SetScalar(new double(2.5));
  Form1->ListBox4->SetItem(0, DescribeParameter((*RealParameters)[0].value));
  Calls();
  const Formula* formula = Form1->MatrixPageFormula.get();

  // A refused character: the formula, lists and names as they were.
  Translate("A+{B}", 1);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"Ошибка при трансляции", "Недопустимый символ: '{'"}}));
  EXPECT_EQ(Calls(), (Lines{"type 1"}));
  EXPECT_EQ(Form1->MatrixPageFormula.get(), formula);
  EXPECT_EQ(Names(), (Lines{"A", "B"}));
  EXPECT_EQ(Descriptions(), (Lines{"Переменная (Вещественная)", "Не определена"}));
  EXPECT_EQ(ListsThatExist(), (std::vector<bool>{true, false, false, false}));

  // The polynomial shorthand is not checked.
  Translate("[1;2]", 1);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_NE(IntegerParameters, nullptr);
  Form2->CheckForbidden = false;
  Translate("A+B");
  (*RealParameters)[1].value.SetScalar(new double(4));
  Calls();

  // A syntax error: no formula, no names, the old list with its values.
  Translate("A+*B", 2);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"Ошибка при трансляции", "Два оператора подряд"}}));
  EXPECT_EQ(Calls(), (Lines{"type 2", "names cleared"}));
  EXPECT_EQ(Form1->MatrixPageFormula, nullptr);
  EXPECT_TRUE(Names().empty());
  EXPECT_TRUE(Descriptions().empty());
  ASSERT_NE(RealParameters, nullptr);
  EXPECT_TRUE((*RealParameters)[1].value.IsScalar());
  EXPECT_EQ(Marks(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(MatricesPageTest, ANameAndItsDescriptionAreChosenTogether) {
  Translate("a+b+c");
  Form1->ListBox3->SetItemIndex(2);
  EXPECT_EQ(Form1->ListBox4->ItemIndex(), 2);
  Form1->ListBox4->SetItemIndex(1);
  EXPECT_EQ(Form1->ListBox3->ItemIndex(), 1);
}

}  // namespace
