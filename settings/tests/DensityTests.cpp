#include "settings/RandContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Formula.h"
#include "engine/tests/EngineFixture.h"
#include "platform/FloatFormat.h"
#include "settings/Notice.h"
#include "settings/tests/GeneratorSupport.h"

namespace {

const char* const kLn = "Недопустимый аргумент логарифма";

std::string LimitNotice(const std::string& percent) {
  return "Наступил предел допустимого числа итераций. Сейчас произойдёт аварийная остановка "
         "вычислений с правильностью полученных данных " +
         percent +
         " %. Чтобы увеличить число допустимых итераций, введите другой итерационный "
         "коэффициент или уменьшите количество элементов";
}

// The engine's lists (the density is evaluated by Calc), a generator with a
// full period on the fixed clock, and the notices recorded.
class Density : public EngineListsTest {
 protected:
  void SetUp() override {
    EngineListsTest::SetUp();
    vx::SetNumberSeparators('.');
    SetNoticeHandler([this](const std::string& text) { notices.push_back(text); });
    settings_test::UseFullPeriodGenerator(rc);
    rc.resolution = 1000;
  }
  void TearDown() override {
    SetNoticeHandler(nullptr);
    vx::SetNumberSeparators('.');
    EngineListsTest::TearDown();
  }

  std::vector<double> Generate(int n, double cells, double a, double b, const char* density,
                               int limit) {
    const Formula f(density);
    return rc.GenerateByDensity(n, cells, a, b, f, U'x', limit);
  }

  // How many values fall in each of the cells of [a, b).
  static std::vector<int> CellCounts(const std::vector<double>& values, int cells, double a,
                                     double b) {
    std::vector<int> counts(cells, 0);
    const double width = (b - a) / cells;
    for (const double v : values) {
      EXPECT_GE(v, a);
      EXPECT_LT(v, b);
      int i = static_cast<int>(std::floor((v - a) / width));
      if (i < 0) i = 0;
      if (i >= cells) i = cells - 1;
      ++counts[i];
    }
    return counts;
  }

  RandContainer rc;
  std::vector<std::string> notices;
};

// Each cell accepts values while its quota width * n * f(mid) is at least
// 0.5, so a density whose quotas add up to n fills every cell to its quota.
// The intervals include lengths that are not whole numbers, whose last
// part must be reached as well.
TEST_F(Density, CellsFillToTheirQuotas) {
  struct Case {
    double a, b;
    const char* density;
    int cells, n;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {0, 10, "0.1", 10, 1000, std::vector<int>(10, 100)},
      {-3, 2, "0.2", 5, 500, std::vector<int>(5, 100)},
      {0, 2.5, "0.4", 5, 1000, std::vector<int>(5, 200)},
      {1, 1.5, "2", 2, 100, {50, 50}},
      // x/2 on [0, 2]: quotas 0.5 * 160 * mid / 2 for the mids 0.25 .. 1.75.
      {0, 2, "x/2", 4, 160, {10, 30, 50, 70}},
      // Zero below 5, rising linearly above: (|x - 5| + x - 5) / 25.
      {0, 10, "(abs(x-5)+x-5)/25", 10, 1000, {0, 0, 0, 0, 0, 40, 120, 200, 280, 360}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.density << " on [" << c.a << ", " << c.b << ")");
    const std::vector<double> values = Generate(c.n, c.cells, c.a, c.b, c.density, 100 * c.n);
    ASSERT_EQ(values.size(), static_cast<std::size_t>(c.n));
    EXPECT_EQ(CellCounts(values, c.cells, c.a, c.b), c.expected);
  }
  EXPECT_TRUE(notices.empty());
}

// Within a cell the values are spread over the resolution's steps, not
// piled on a few points.
TEST_F(Density, ValuesAreUniformWithinTheInterval) {
  const std::vector<double> values = Generate(1000, 1, 0, 10, "0.1", 100000);
  ASSERT_EQ(values.size(), 1000u);
  const std::vector<int> tenths = CellCounts(values, 100, 0, 10);
  std::vector<double> observed(tenths.begin(), tenths.end());
  const std::vector<double> expected(100, 10.0);
  EXPECT_LT(settings_test::ChiSquare(observed, expected), settings_test::ChiSquareBound(99));
}

// When the quotas cannot absorb n values, drawing stops after the rejection
// limit: only the values drawn are returned, and the notice gives their
// share of n.
TEST_F(Density, RejectionLimitReturnsOnlyTheValuesDrawn) {
  struct Case {
    const char* density;
    int cells, n;
    double a, b;
    std::size_t drawn;
    const char* percent;
  };
  const Case cases[] = {
      // Quota 1 * 100 * 0.05 = 5 in each of 10 cells: 50 of 100.
      {"0.05", 10, 100, 0, 10, 50, "50"},
      // Nothing can be accepted.
      {"0", 4, 20, 0, 4, 0, "0"},
      // Quota 0.9 takes one value of three.
      {"0.3", 1, 3, 0, 1, 1, "33.3333333333333"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.density);
    notices.clear();
    const std::vector<double> values = Generate(c.n, c.cells, c.a, c.b, c.density, 1000);
    EXPECT_EQ(values.size(), c.drawn);
    for (const double v : values) {
      EXPECT_GE(v, c.a);
      EXPECT_LT(v, c.b);
    }
    EXPECT_EQ(notices, std::vector<std::string>{LimitNotice(c.percent)});
  }
}

TEST_F(Density, NoticeWritesThePercentageWithTheDecimalSeparator) {
  vx::SetNumberSeparators(',');
  const std::vector<double> values = Generate(3, 1, 0, 1, "0.3", 10);
  EXPECT_EQ(values.size(), 1u);
  EXPECT_EQ(notices, std::vector<std::string>{LimitNotice("33,3333333333333")});
}

// An empty or reversed interval, or no cells, accepts nothing and ends at
// the limit instead of walking cells for ever.
TEST_F(Density, DegenerateIntervalsAcceptNothing) {
  struct Case {
    double cells, a, b;
  };
  for (const Case c : {Case{4, 3, 1}, Case{4, 2, 2}, Case{0.5, 0, 4}}) {
    SCOPED_TRACE(testing::Message() << c.cells << " cells on [" << c.a << ", " << c.b << ")");
    notices.clear();
    EXPECT_TRUE(Generate(10, c.cells, c.a, c.b, "1", 50).empty());
    EXPECT_EQ(notices, std::vector<std::string>{LimitNotice("0")});
  }
}

TEST_F(Density, FailureOfTheDensityPassesOn) {
  EXPECT_EQ(ThrownMessage([&] { Generate(10, 2, -2, -1, "ln(x)", 100); }), kLn);
  EXPECT_TRUE(notices.empty());
}

}  // namespace
