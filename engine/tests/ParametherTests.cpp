/*
 * Checks the value type that holds nothing, a real or a complex number, and the collection of a
 * formula's free letters. The value tests cover ownership of the complex number through copy, move
 * and assignment, and exact comparison. The letter tests parse a text, collect its parameters and
 * compare their order and zero starting values.
 */
#include "engine/Paramether.h"

#include <gtest/gtest.h>

#include <complex>
#include <memory>
#include <string>
#include <utility>

#include "engine/tests/EngineFixture.h"
#include "platform/Utf8.h"

namespace {

using C = std::complex<double>;

TEST(ParametherValue, CopiesOwnTheirComplexNumber) {
  // The source lives on the heap so that it can be destroyed before the copies are read; a copy
  // that only shared its complex number would then read freed memory.
  auto source = std::make_unique<Paramether>(C(2, 3));
  Paramether copy(*source);
  Paramether assigned(1.0);
  assigned = *source;
  source.reset();
  EXPECT_EQ(copy.ComplexValue(), C(2, 3));
  EXPECT_EQ(assigned.ComplexValue(), C(2, 3));

  assigned = Paramether(5.0);  // releases the complex number it owned
  EXPECT_EQ(assigned.Kind(), Paramether::Real);
  EXPECT_EQ(assigned.RealPart(), 5);
  const Paramether& alias = copy;
  copy = alias;
  EXPECT_EQ(copy.ComplexValue(), C(2, 3));

  Paramether moved(std::move(copy));
  EXPECT_EQ(moved.ComplexValue(), C(2, 3));
  copy = Paramether();
  EXPECT_EQ(copy.Kind(), Paramether::Undefined);
  EXPECT_EQ(Paramether(C(2, 3)).RealPart(), 2);
  EXPECT_EQ(Paramether(4.0).ComplexValue(), C(4, 0));
}

TEST(ParametherValue, EqualityIsExact) {
  // In binary floating point 0.1 + 0.2 gives 0.30000000000000004, so the first pair differs; no
  // tolerance is applied.
  const struct {
    Paramether a, b;
    bool equal;
  } cases[] = {
      {Paramether(0.1 + 0.2), Paramether(0.3), false},
      {Paramether(0.5), Paramether(0.5), true},
      {Paramether(1.0), Paramether(C(1, 0)), false},  // kinds differ
      {Paramether(C(1, 2)), Paramether(C(1, 2)), true},
      {Paramether(C(1, 2)), Paramether(C(1, 2.0000000001)), false},
      {Paramether(), Paramether(), true},
      {Paramether(), Paramether(0.0), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.a == c.b, c.equal);
}

using CollectParametersTest = EngineListsTest;

TEST_F(CollectParametersTest, FreeLettersInOrderOfFirstOccurrence) {
  AddUserConstant(U'c', Paramether(1.0));
  // With the flag false the user constant c is left out like p and e, so c+x yields only x; with
  // it true c is collected as a parameter, giving cx.
  const struct {
    const char* text;
    bool onlyBuiltinConstants;
    const char* letters;
  } cases[] = {
      {"x+y*x", false, "xy"},
      {"sin(a)+b", false, "ab"},
      {"2*p+e", false, ""},
      {"2*p+e", true, ""},
      {"[1;2;3]", false, "%"},
      {"c+x", false, "x"},
      {"c+x", true, "cx"},
      {"ж*b+ж", false, "жb"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    Formula f;
    ParseFormula(f, text);
    std::unique_ptr<pvec> list(CollectParameters(f, c.onlyBuiltinConstants));
    std::string letters;
    for (const param& p : *list) {
      letters += vx::CodePointToUtf8(p.letter);
      EXPECT_EQ(p.value, Paramether(0.0)) << c.text;
    }
    EXPECT_EQ(letters, c.letters) << c.text << " " << c.onlyBuiltinConstants;
  }
}

}  // namespace
