// User functions and constants without windows: the stored text of
// formulas and numbers, the file layouts, the merge of a file into the
// lists, the binding files, and the rules of adding, changing and
// removing entries.
#include "settings/UserDefinitions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Evaluate.h"
#include "engine/Globals.h"
#include "engine/OutputFormat.h"
#include "engine/Tables.h"
#include "engine/Text.h"
#include "engine/tests/EngineFixture.h"
#include "platform/AException.h"
#include "platform/FloatFormat.h"
#include "platform/Utf8.h"

namespace {

using namespace userdefs;

class UserDefinitionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZeroTolerance = 1e-255;
    InitEngineLists();
  }
  void TearDown() override {
    FreeEngineLists();
    OutputFormat = OutputFormatSettings{};
    vx::SetNumberSeparators('.');
    ZeroTolerance = 1e-255;
  }

  // A display format that shows few digits and a comma.
  static void CoarseDisplay() {
    OutputFormat.Notation = 3;
    OutputFormat.FormatString = "0.###";
    vx::SetNumberSeparators(',');
  }

  static std::size_t FunctionCount() { return FunctionNames->size(); }
  static std::size_t ConstantCount() { return ConstantNames->size(); }
  static void ExpectParallel() {
    EXPECT_EQ(DerivativeTemplates->size(), FunctionNames->size());
    EXPECT_EQ(DefinitionFormulas->size(), FunctionNames->size());
    EXPECT_EQ(ConstantValues->size(), ConstantNames->size());
  }
  static std::string Definition(std::size_t i) { return FormulaToString((*DefinitionFormulas)[i]); }
  static std::string DerivativeOf(std::size_t i) {
    return FormulaToString((*DerivativeTemplates)[i]);
  }
};

// ---------------------------------------------------------------- stored text

TEST_F(UserDefinitionsTest, StoredFormulaKeepsEveryNumberWhateverTheDisplay) {
  CoarseDisplay();
  struct Case {
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {
      {"1e-10*%", "1e-10*%"},
      {"0.1+%", "0.1+%"},
      {"123456.789012*%", "123456.789012*%"},
      {"1e20+%", "1e+20+%"},
      {"sin(%)/3", "sin(%)/3"},
      {"(%+2.5)*(%-0.25)", "(%+2.5)*(%-0.25)"},
      {"-%", "(-(%))"},
      {"2,5*%", "2.5*%"},
  };
  for (const Case& c : cases) {
    const Formula typed(c.typed);
    const std::string stored = StoredFormula(typed);
    EXPECT_EQ(stored, c.stored) << c.typed;
    // Read back, the tree is the same, numbers exactly.
    const Formula back(stored.c_str());
    EXPECT_EQ(FormulaToString(back), FormulaToString(typed)) << c.typed;
    EXPECT_EQ(StoredFormula(back), stored) << c.typed;
  }
  EXPECT_EQ(StoredFormula(Formula()), "");
}

TEST_F(UserDefinitionsTest, StoredFormulaOfNumbersTheParserNeverMakes) {
  struct Case {
    double number;
    const char* stored;
  };
  const Case cases[] = {
      {-2.5, "%*(-2.5)"},
      {-0.0, "%*(-0)"},
      {HUGE_VAL, "%*1e99999"},
  };
  for (const Case& c : cases) {
    Formula f;
    f.SetRoot(new BinOperator(NewLetter(U'%'), NewNumber(c.number), U'*'));
    const std::string stored = StoredFormula(f);
    EXPECT_EQ(stored, c.stored);
    const Formula back(stored.c_str());
    EXPECT_EQ(Calc(back, U'%', 1.0, HUGE_VAL), c.number);
  }
}

// The printer's own letters and function names never clash with the marks
// that stand for numbers while the formula prints.
TEST_F(UserDefinitionsTest, StoredFormulaWithPrivateUseLetters) {
  const Formula f("\xEE\x80\x80+1.5*\xEE\x80\x81");  // U+E000 + 1.5 * U+E001
  EXPECT_EQ(StoredFormula(f), "\xEE\x80\x80+1.5*\xEE\x80\x81");
}

TEST_F(UserDefinitionsTest, FileTextsOfTheUserEntries) {
  CoarseDisplay();
  FunctionNames->push_back("sq");
  DerivativeTemplates->emplace_back("2*%");
  DefinitionFormulas->emplace_back("%^2");
  FunctionNames->push_back("tiny");
  DerivativeTemplates->emplace_back();
  DefinitionFormulas->emplace_back("1e-10*%");
  EXPECT_EQ(UserFunctionsText(), "sq 2*% %^2\ntiny - 1e-10*%\n");

  ConstantNames->push_back(U'a');
  ConstantValues->emplace_back(2.5);
  ConstantNames->push_back(U'b');
  ConstantValues->emplace_back(std::complex<double>(1e-10, -2));
  ConstantNames->push_back(U'c');
  ConstantValues->emplace_back(std::complex<double>(3, 0));
  ConstantNames->push_back(U'ж');
  ConstantValues->emplace_back(-0.125);
  EXPECT_EQ(UserConstantsText(), "a 2.5 0\nb 1e-10 -2\nc 3 0\nж -0.125 0\n");
}

// ---------------------------------------------------------------- merging

TEST_F(UserDefinitionsTest, MergeOfFunctions) {
  // Words in threes; the line structure carries no meaning; "-" is no
  // derivative; built-in and already listed names skip their group.
  MergeUserFunctions("sq 2*% %^2\nnod\t-\n%+1 sin - 2*% sq - %*3\n");
  ASSERT_EQ(FunctionCount(), 37u);
  ExpectParallel();
  EXPECT_EQ((*FunctionNames)[35], "sq");
  EXPECT_EQ(DerivativeOf(35), "2*%");
  EXPECT_EQ(Definition(35), "%^2");
  EXPECT_EQ((*FunctionNames)[36], "nod");
  EXPECT_EQ((*DerivativeTemplates)[36].root, nullptr);
  EXPECT_EQ(Definition(36), "%+1");
  EXPECT_EQ(std::count(FunctionNames->begin(), FunctionNames->end(), "sin"), 1);

  MergeUserFunctions("sq 2*% %^2\nnod - %+1\n");  // a second load adds nothing
  EXPECT_EQ(FunctionCount(), 37u);
  MergeUserFunctions("");
  EXPECT_EQ(FunctionCount(), 37u);
}

// A word that does not parse ends the merge with the parser's message. The
// groups before it stay; nothing of its group is appended, whichever of its
// words failed, so the three lists stay parallel.
TEST_F(UserDefinitionsTest, MergeStopsAtAGroupThatDoesNotParseWithTheListsParallel) {
  const std::string parserMessage = ThrownMessage([] { Formula bad("%+"); });
  ASSERT_FALSE(parserMessage.empty());
  for (const char* text : {"a - %+1 b - %+ c - 2*%", "a - %+1 b %+ %*2 c - 2*%"}) {
    InitEngineLists();
    EXPECT_EQ(ThrownMessage([text] { MergeUserFunctions(text); }), parserMessage) << text;
    ExpectParallel();
    ASSERT_EQ(FunctionCount(), 36u) << text;
    EXPECT_EQ((*FunctionNames)[35], "a");
  }
}

// A word the parser ends at once (a NUL first, as a file saved as UTF-16
// has) reads as no formula: its group is refused like a word that does not
// parse, and a function without a definition never reaches the file, where
// its two words would shift every later group.
TEST_F(UserDefinitionsTest, AGroupWithAnEmptyFormulaIsRefusedAndNeverWritten) {
  using namespace std::string_literals;
  for (const std::string& text : {"a - %+1 f - \0 b - %"s, "a - %+1 f \0 % b - %"s}) {
    InitEngineLists();
    EXPECT_EQ(ThrownMessage([&text] { MergeUserFunctions(text); }), EmptyFunctionInFileText("f"));
    ExpectParallel();
    ASSERT_EQ(FunctionCount(), 36u);
    EXPECT_EQ((*FunctionNames)[35], "a");
  }
  EXPECT_EQ(EmptyFunctionInFileText("f"),
            "Файл пользовательских функций повреждён: у функции f пустая запись производной или "
            "определения.");

  // Typed, such a text is no definition.
  EXPECT_EQ(ThrownMessage([] { AddUserFunction("g", "", "\0"s, {}); }), NoDefinitionText);
  EXPECT_EQ(ThrownMessage([] { ChangeUserFunction("a", "1", "\0x"s, {}); }), NoDefinitionText);
  EXPECT_EQ(FunctionCount(), 36u);
  EXPECT_EQ(Definition(35), "%+1");

  // An entry without a definition, however it came in, is left out.
  FunctionNames->push_back("h");
  DerivativeTemplates->emplace_back();
  DefinitionFormulas->emplace_back();
  AddUserFunction("k", "", "x*2", {});
  const std::string written = UserFunctionsText();
  EXPECT_EQ(written, "a - %+1\nk - %*2\n");
  InitEngineLists();
  MergeUserFunctions(written);
  EXPECT_EQ(std::vector<std::string>(FunctionNames->begin() + 35, FunctionNames->end()),
            (std::vector<std::string>{"a", "k"}));
}

TEST_F(UserDefinitionsTest, IncompleteLastGroupIsReportedAfterTheWholeGroups) {
  EXPECT_EQ(ThrownMessage([] { MergeUserFunctions("a - %+1 b -"); }), IncompleteFunctionsFileText);
  EXPECT_EQ(FunctionCount(), 36u);
  ExpectParallel();
  EXPECT_EQ(ThrownMessage([] { MergeUserConstants("a 1 0 b 2"); }), IncompleteConstantsFileText);
  EXPECT_EQ(ConstantCount(), 3u);
  ExpectParallel();
}

TEST_F(UserDefinitionsTest, MergeOfConstants) {
  ZeroTolerance = 1e-12;
  MergeUserConstants(
      "a 2,5 0\n"        // decimal comma
      "bc 1 2\n"         // only the first character names it
      "d x 0\n"          // not a number: 0
      "f 3 1e-13\n"      // imaginary part below the tolerance: real
      "g 1.5abc -4\n"    // the leading number of the word
      "p 9 9\n"          // built-in name: skipped
      "a 7 0\n"          // already listed: skipped
      "ж 1 0\n");
  ASSERT_EQ(ConstantCount(), 8u);
  ExpectParallel();
  struct Expected {
    char32_t name;
    int kind;
    double re, im;
  };
  const Expected expected[] = {
      {U'a', Paramether::Real, 2.5, 0},    {U'b', Paramether::Complex, 1, 2},
      {U'd', Paramether::Real, 0, 0},      {U'f', Paramether::Real, 3, 0},
      {U'g', Paramether::Complex, 1.5, -4}, {U'ж', Paramether::Real, 1, 0},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const Expected& e = expected[i];
    const Paramether& v = (*ConstantValues)[i + 2];
    EXPECT_EQ((*ConstantNames)[i + 2], e.name) << i;
    EXPECT_EQ(v.Kind(), e.kind) << i;
    EXPECT_EQ(v.ComplexValue(), std::complex<double>(e.re, e.im)) << i;
  }
  EXPECT_EQ((*ConstantValues)[0].RealPart(), BuiltinConstantValues[0]);
}

TEST_F(UserDefinitionsTest, WrittenListsReadBackAsTheyWere) {
  CoarseDisplay();
  AddUserFunction("f", "3.14159265358979*x", "x/7e-9", {});
  AddUserFunction("g", "", "f(x)^0.3", {});
  AddUserConstant("k", "1e-10", "", false);
  AddUserConstant("z", "0,1", "-3", true);
  const std::string functions = UserFunctionsText();
  const std::string constants = UserConstantsText();
  const fvec derivatives = *DerivativeTemplates;
  const fvec definitions = *DefinitionFormulas;
  const dvec values = *ConstantValues;

  RestoreDefaultFunctionLists();
  RestoreDefaultConstantLists();
  MergeUserFunctions(functions);
  MergeUserConstants(constants);
  ASSERT_EQ(FunctionCount(), 37u);
  for (std::size_t i = 35; i < 37; ++i) {
    EXPECT_EQ(StoredFormula((*DerivativeTemplates)[i]), StoredFormula(derivatives[i]));
    EXPECT_EQ(StoredFormula((*DefinitionFormulas)[i]), StoredFormula(definitions[i]));
  }
  EXPECT_EQ(*ConstantValues, values);
}

// ---------------------------------------------------------------- files

class UserFilesTest : public UserDefinitionsTest {
 protected:
  void SetUp() override {
    UserDefinitionsTest::SetUp();
    folder = std::filesystem::temp_directory_path() /
             ("vexora-userdefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    UserDefinitionsTest::TearDown();
  }
  std::string Path(const char* name) const { return (folder / name).string(); }
  void Write(const char* name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::filesystem::path folder;
};

TEST_F(UserFilesTest, DataFileStates) {
  std::string text = "old";
  EXPECT_EQ(ReadDataFile(Path("none.pro"), text), FileState::Missing);
  EXPECT_EQ(text, "");
  ASSERT_TRUE(std::filesystem::exists(Path("none.pro")));  // created empty
  EXPECT_EQ(std::filesystem::file_size(Path("none.pro")), 0u);
  EXPECT_EQ(ReadDataFile(Path("none.pro"), text), FileState::Read);

  Write("cp.pro", "\xE6 1 0\n");  // CP1251
  EXPECT_EQ(ReadDataFile(Path("cp.pro"), text), FileState::Read);
  EXPECT_EQ(text, "ж 1 0\n");

  // Something that is there but cannot be read is left alone.
  std::filesystem::create_directory(Path("dir.pro"));
  EXPECT_EQ(ReadDataFile(Path("dir.pro"), text), FileState::Unreadable);
  EXPECT_TRUE(std::filesystem::is_directory(Path("dir.pro")));

  // A missing file whose folder is missing too is not created.
  EXPECT_EQ(ReadDataFile(Path("no/such.pro"), text), FileState::Missing);
}

TEST_F(UserFilesTest, KeyBindingLines) {
  std::vector<std::string> lines;
  Write("keys.pro", "\r\n  sq \r\n\tnod\t\nx\ny\nz\n");
  EXPECT_EQ(ReadKeyBindings(Path("keys.pro"), 4, lines), FileState::Read);
  EXPECT_EQ(lines, (std::vector<std::string>{"", "sq", "nod", "x"}));
  Write("short.pro", "a\nb");
  EXPECT_EQ(ReadKeyBindings(Path("short.pro"), 8, lines), FileState::Read);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ReadKeyBindings(Path("gone.pro"), 8, lines), FileState::Missing);
  EXPECT_TRUE(lines.empty());
}

// ---------------------------------------------------------------- adding and changing

TEST_F(UserDefinitionsTest, AddFunctionRefusals) {
  AddUserFunction("g", "", "x+1", {});  // a user function to collide with
  const ForbiddenCheck off;
  const ForbiddenCheck on{true, "{}"};
  const std::string twoLetters = "Выражение имеет несколько параметров. Данная операция не осуществима";
  struct Case {
    const char* name;
    const char* derivative;
    const char* definition;
    ForbiddenCheck check;
    std::string message;
  };
  const Case cases[] = {
      {"", "", "x", off, NoNameText},
      {"f", "1", "", off, NoDefinitionText},
      {"my f", "", "x", off, BlankInNameText},
      {"f\t", "", "x", off, BlankInNameText},
      {" ", "", "x", on, BlankInNameText},
      {"f{", "", "x", on, "Недопустимый символ: '{'"},
      {"f", "x{", "x}", on, "Недопустимый символ: '{'"},
      {"f", "", "x}", on, "Недопустимый символ: '}'"},
      {"sin", "", "x", off, FunctionExistsText},
      {"g", "", "x", off, FunctionExistsText},
      {"f", "", "a*x", off, twoLetters},
      {"f", "a*x", "x", off, twoLetters},
      {"f", "", "f(x)+1", off, SelfCallText},
      {"f", "", "x+", off, ThrownMessage([] { Formula bad("x+"); })},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ThrownMessage([&c] { AddUserFunction(c.name, c.derivative, c.definition, c.check); }),
              c.message)
        << c.name << " | " << c.derivative << " | " << c.definition;
    EXPECT_EQ(FunctionCount(), 36u);
    ExpectParallel();
  }
}

TEST_F(UserDefinitionsTest, AddedFunctionsAreBodiesInTheirOwnVariable) {
  const ForbiddenCheck on{true, "{}"};
  AddUserFunction("sq", "2*x", "x^2", on);
  AddUserFunction("twop", "", "2*p", on);  // a constant counts as the variable
  AddUserFunction("poly", "[1;2]", "[0;1;1]", {true, ";"});  // '[' texts are not checked
  AddUserFunction("f{", "", "y", {});  // the check is off
  ASSERT_EQ(FunctionCount(), 39u);
  ExpectParallel();
  EXPECT_EQ(DerivativeOf(35), "2*%");
  EXPECT_EQ(Definition(35), "%^2");
  EXPECT_EQ((*DerivativeTemplates)[36].root, nullptr);
  EXPECT_EQ(Definition(36), "2*%");
  EXPECT_EQ((*FunctionNames)[38], "f{");
  // A function that failed leaves no trace: the next one gets its own derivative.
  EXPECT_NE(ThrownMessage([] { AddUserFunction("bad", "3*x", "a*x", {}); }), "");
  AddUserFunction("next", "", "x", {});
  EXPECT_EQ((*DerivativeTemplates)[39].root, nullptr);
}

// The shorthand is told after leading blanks, for the forbidden-character
// check as for the parser.
TEST_F(UserDefinitionsTest, ShorthandAfterBlanksIsNotChecked) {
  AddUserFunction("poly", " [1;2]", "  [0;1;1]", {true, ";"});
  EXPECT_EQ(DerivativeOf(35), "1+%*2");
  EXPECT_EQ(Definition(35), "0+%*(1+%*1)");
  EXPECT_EQ(ThrownMessage([] { AddUserFunction("semi", "", "x+;", {true, ";"}); }),
            "Недопустимый символ: ';'");
}

// A definition that reaches itself through other user functions would recurse
// without end when evaluated; one that merely calls functions which recurse
// among themselves is accepted (the evaluator's own limit guards those).
TEST_F(UserDefinitionsTest, SelfCallsThroughOtherFunctions) {
  AddUserFunction("g", "", "f(x)+1", {});  // f does not exist yet
  EXPECT_EQ(ThrownMessage([] { AddUserFunction("f", "", "2*g(x)", {}); }), SelfCallText);
  EXPECT_EQ(FunctionCount(), 36u);
  AddUserFunction("f", "", "sin(x)", {});  // no cycle
  EXPECT_EQ(ThrownMessage([] { ChangeUserFunction("f", "", "g(x)", {}); }), SelfCallText);
  EXPECT_EQ(Definition(36), "sin(%)");

  MergeUserFunctions("h - k(%) k - h(%)");  // a cycle read from a file
  AddUserFunction("m", "", "h(x)", {});
  EXPECT_EQ((*FunctionNames).back(), "m");
  // The derivative may name the function itself: it is no evaluation.
  AddUserFunction("ex", "0.69*ex(x)", "2^x", {});
  EXPECT_EQ((*FunctionNames).back(), "ex");
}

TEST_F(UserDefinitionsTest, ChangeFunction) {
  AddUserFunction("f", "2*x", "x^2", {});
  AddUserFunction("g", "", "x+1", {});
  const ForbiddenCheck on{true, "{"};
  struct Case {
    const char* name;
    const char* derivative;
    const char* definition;
    std::string message;
  };
  const Case cases[] = {
      {"", "1", "x", NoFunctionChosenText},
      {"gone", "1", "x", NoFunctionChosenText},
      {"sin", "1", "x", NoFunctionChosenText},
      {"f", "1", "", NoDefinitionText},
      {"f", "x{", "x", "Недопустимый символ: '{'"},
      {"f", "[x{", "x{", "Недопустимый символ: '{'"},
      // Both are parsed before either is stored: a bad definition keeps the
      // old derivative too.
      {"f", "3*x", "x+", ThrownMessage([] { Formula bad("x+"); })},
      {"f", "3*x", "a*x", "Выражение имеет несколько параметров. Данная операция не осуществима"},
      {"f", "a*x", "x", "Выражение имеет несколько параметров. Данная операция не осуществима"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ThrownMessage([&] { ChangeUserFunction(c.name, c.derivative, c.definition, on); }),
              c.message)
        << c.name << " | " << c.derivative << " | " << c.definition;
    EXPECT_EQ(DerivativeOf(35), "2*%");
    EXPECT_EQ(Definition(35), "%^2");
  }
  ChangeUserFunction("g", "1", "t*3", on);
  EXPECT_EQ(DerivativeOf(36), "1");
  EXPECT_EQ(Definition(36), "%*3");
  ChangeUserFunction("g", "", "t", on);
  EXPECT_EQ((*DerivativeTemplates)[36].root, nullptr);
}

TEST_F(UserDefinitionsTest, AddConstantRefusals) {
  struct Case {
    const char* name;
    const char* re;
    const char* im;
    bool complex;
    const char* message;
  };
  const Case cases[] = {
      {"", "1", "", false, NoNameText},
      {"a", "", "1", true, NoValueText},
      {" ", "1", "", false, BlankInNameText},
      {"\t", "1", "", false, BlankInNameText},
      {"ab", "1", "", false, ConstantNameLengthText},
      {"p", "1", "", false, ConstantExistsText},
      {"e", "1", "", false, ConstantExistsText},
      {"a", "1", "", true, NoValueText},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ThrownMessage([&c] { AddUserConstant(c.name, c.re, c.im, c.complex); }), c.message)
        << c.name;
    EXPECT_EQ(ConstantCount(), 2u);
    ExpectParallel();
  }
  EXPECT_EQ((*ConstantValues)[0].RealPart(), BuiltinConstantValues[0]);
  EXPECT_EQ((*ConstantValues)[1].RealPart(), BuiltinConstantValues[1]);
}

TEST_F(UserDefinitionsTest, AddedConstantValues) {
  AddUserConstant("a", "2,5", "", false);
  AddUserConstant("ж", "abc", "", false);  // one character, two bytes
  AddUserConstant("z", "1", "0", true);    // stays complex in this run
  AddUserConstant("w", "1e-10", "-2,5e3x", true);
  ASSERT_EQ(ConstantCount(), 6u);
  EXPECT_EQ((*ConstantNames)[3], U'ж');
  EXPECT_EQ((*ConstantValues)[2], Paramether(2.5));
  EXPECT_EQ((*ConstantValues)[3], Paramether(0.0));
  EXPECT_EQ((*ConstantValues)[4].Kind(), Paramether::Complex);
  EXPECT_EQ((*ConstantValues)[5], Paramether(std::complex<double>(1e-10, -2500)));
  EXPECT_EQ(ThrownMessage([] { AddUserConstant("ж", "1", "", false); }), ConstantExistsText);
}

// A name must be read by the parser as one name, and the files must hold
// it: a function named so is called by name(…), a constant is one letter.
TEST_F(UserDefinitionsTest, NamesAnExpressionCannotCallOrTheFilesCannotHoldAreRefused) {
  auto splits = [](const char* c) {
    return "Имя не может содержать символ «" + std::string(c) +
           "»: выражение не прочтёт такое имя как одно целое";
  };
  auto unstorable = [](const char* c) {
    return "Имя содержит символ " + std::string(c) +
           ", которого нет в кодировке Windows-1251: сохранить его в файле нельзя";
  };
  struct Case {
    std::string name;
    std::string message;
  };
  const Case refused[] = {
      {"f+g", splits("+")}, {"a-b", splits("-")}, {"*", splits("*")},   {"a/b", splits("/")},
      {"a^b", splits("^")}, {"(", splits("(")},   {"f)", splits(")")},  {"!f", splits("!")},
      {"a&b", splits("&")}, {"|", splits("|")},   {"[f", splits("[")},  {"f]", splits("]")},
      {"a;b", splits(";")}, {",", splits(",")},   {"2f", NameStartText}, {"9", NameStartText},
      {".f", NameStartText}, {".", NameStartText}, {"f\x01", ControlCharInNameText},
      {"\x7F", ControlCharInNameText}, {"λ", unstorable("«λ»")}, {"fω", unstorable("«ω»")},
      {"\uFFFD", unstorable("U+FFFD")},
  };
  for (const Case& c : refused) {
    EXPECT_EQ(ThrownMessage([&c] { AddUserFunction(c.name, "", "x", {}); }), c.message) << c.name;
    if (vx::Utf8Length(c.name) == 1) {
      EXPECT_EQ(ThrownMessage([&c] { AddUserConstant(c.name, "1", "", false); }), c.message) << c.name;
    }
  }
  EXPECT_EQ(FunctionCount(), 35u);
  EXPECT_EQ(ConstantCount(), 2u);
  ExpectParallel();

  // Accepted names are called by the parser under the same name, and come
  // back from the files as they were.
  const std::vector<std::string> functions = {"f", "ж", "f2", "f.g", "e5", "?", "_x", "Ёж", "a%"};
  for (const std::string& name : functions) {
    AddUserFunction(name, "", "x*3", {});
    const Formula call((name + "(2)").c_str());
    ASSERT_TRUE(call.root && IsUnary(call.root)) << name;
    EXPECT_EQ(call.root->name, name);
  }
  const std::vector<std::string> constants = {"ж", "?", "_", "a"};
  for (const std::string& name : constants) {
    AddUserConstant(name, "1", "", false);
    const Formula letter(name.c_str());
    ASSERT_TRUE(letter.root && IsLeaf(letter.root)) << name;
    EXPECT_EQ(letter.root->letter, vx::FirstCodePoint(name)) << name;
  }
  const std::string functionFile = UserFunctionsText();
  const std::string constantFile = UserConstantsText();
  InitEngineLists();
  MergeUserFunctions(functionFile);
  MergeUserConstants(constantFile);
  EXPECT_EQ(std::vector<std::string>(FunctionNames->begin() + 35, FunctionNames->end()), functions);
  ASSERT_EQ(ConstantCount(), 6u);
  for (std::size_t i = 0; i < constants.size(); ++i)
    EXPECT_EQ((*ConstantNames)[i + 2], vx::FirstCodePoint(constants[i]));
}

// What is stored of a definition is its body: a character of the typed
// variable is not stored, a function name is.
TEST_F(UserDefinitionsTest, DefinitionsWhoseStoredTextTheFilesCannotHoldAreRefused) {
  const std::string tail = ", которого нет в кодировке Windows-1251: сохранить его в файле нельзя";
  EXPECT_EQ(ThrownMessage([] { AddUserFunction("f", "", "λ(x)+1", {}); }),
            "Выражение для вычисления содержит символ «λ»" + tail);
  EXPECT_EQ(ThrownMessage([] { AddUserFunction("f", "ω(x)", "x", {}); }),
            "Выражение производной содержит символ «ω»" + tail);
  EXPECT_EQ(FunctionCount(), 35u);
  AddUserFunction("f", "2*λ", "λ^2", {});
  EXPECT_EQ(UserFunctionsText(), "f 2*% %^2\n");
  EXPECT_EQ(ThrownMessage([] { ChangeUserFunction("f", "", "x*ω(x)", {}); }),
            "Выражение для вычисления содержит символ «ω»" + tail);
  EXPECT_EQ(Definition(35), "%^2");
}

// A number too large for a double reads as an infinity, which the file
// could not give back: refused, whether added or changed.
TEST_F(UserDefinitionsTest, ConstantValuesTooLargeAreRefused) {
  const std::string nines(400, '9');
  struct Case {
    std::string re, im;
    bool complex;
  };
  const Case cases[] = {
      {nines, "", false}, {"-" + nines, "", false}, {"1e400", "", false},
      {"1", nines, true}, {"1e999", "0", true},     {"2", "-1e309", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ThrownMessage([&c] { TypedConstantValue(c.re, c.im, c.complex); }), ValueTooLargeText)
        << c.re << " " << c.im;
    EXPECT_EQ(ThrownMessage([&c] { AddUserConstant("k", c.re, c.im, c.complex); }), ValueTooLargeText);
  }
  EXPECT_EQ(ConstantCount(), 2u);
  ExpectParallel();
  // The largest double and an imaginary part not read for a real value pass.
  EXPECT_EQ(TypedConstantValue("1.7976931348623157e308", nines, false), Paramether(DBL_MAX));
  AddUserConstant("k", "-1.7976931348623157e308", "1e-320", true);
  EXPECT_EQ((*ConstantValues)[2], Paramether(std::complex<double>(-DBL_MAX, 1e-320)));
}

TEST_F(UserDefinitionsTest, RemoveLeavesTheBuiltInsAndTheOtherEntries) {
  const fvec builtins = *DerivativeTemplates;
  AddUserFunction("a", "", "x+1", {});
  AddUserFunction("b", "1", "x", {});
  RemoveUserFunction(35);
  RemoveUserFunction(BuiltinFunctionCount - 1);  // a built-in stays
  RemoveUserFunction(99);
  ASSERT_EQ(FunctionCount(), 36u);
  ExpectParallel();
  EXPECT_EQ((*FunctionNames)[35], "b");
  EXPECT_EQ(DerivativeOf(35), "1");
  for (int i = 0; i < BuiltinFunctionCount; ++i)
    EXPECT_EQ(FormulaToString((*DerivativeTemplates)[i]), FormulaToString(builtins[i])) << i;

  AddUserConstant("a", "5", "", false);
  AddUserConstant("b", "6", "", false);
  AddUserConstant("c", "5", "", false);
  RemoveUserConstant(4);
  RemoveUserConstant(1);
  ASSERT_EQ(ConstantCount(), 4u);
  EXPECT_EQ((*ConstantNames)[2], U'a');
  EXPECT_EQ((*ConstantValues)[2], Paramether(5.0));
  EXPECT_EQ((*ConstantNames)[3], U'b');
  EXPECT_EQ(FindUserConstant(U'c'), -1);
  EXPECT_EQ(FindUserConstant(U'p'), -1);
  EXPECT_EQ(FindUserFunction("sin"), -1);
  EXPECT_EQ(FindUserFunction("b"), 35);
}

}  // namespace
