// The Pearson test of the hypothesis-test window driven as a user drives
// it: p, k and m typed, the distribution chosen, the sample handed over
// through OnReadSample, "Проверка гипотезы" clicked; the fields, the
// members, the table file and the recorded dialogs read. The base folder's
// System/ holds the table the build generated unless a test says
// otherwise.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>

#include "engine/Tables.h"
#include "platform/FloatFormat.h"
#include "settings/BaseFolderTest.h"
#include "settings/Properties.h"
#include "statistics/Criterio.h"

namespace {

constexpr const char* kCaption = "Ошибка при проверке гипотезы";
constexpr const char* kSmallSample =
    "Число элементов слишком мало. Результат может быть недостаточно точным";
constexpr const char* kFirstRun =
    "Вычисления проводятся первый раз и будут продолжаться немного дольше, т.к. загружается "
    "таблица процентных точек распределения";
constexpr const char* kMissing = "Не удаётся открыть файл процентных точек распределения.";
constexpr const char* kDamaged =
    "Файл таблицы квантилей повреждён. Вычисления производиться не могут";

class PearsonWindow : public BaseFolderTest {
 protected:
  void SetUp() override {
    BaseFolderTest::SetUp();
    vx::SetNumberSeparators(',');
    InitEngineLists();
    options = std::make_unique<TForm2>();
    Form2 = options.get();
    Form2->CheckForbidden = false;
    form = std::make_unique<TForm28>();
    Form28 = form.get();
    std::filesystem::copy_file(VEXORA_PERCENT_POINTS_FILE, File("System/Pirson.pro"));
    form->show();
  }
  void TearDown() override {
    Form28 = nullptr;
    form.reset();
    Form2 = nullptr;
    options.reset();
    FreeEngineLists();
    BaseFolderTest::TearDown();
  }

  void SetSample(std::vector<double> values) {
    form->OnReadSample = [this, values] {
      ++fetches;
      return values;
    };
  }
  // p, k and m typed, the test run.
  void Run(const std::string& p, const std::string& k, const std::string& m) {
    form->Edit3->SetText(p);
    form->Edit2->SetText(k);
    form->Edit1->SetText(m);
    form->Button1->click();
  }
  void Choose(int index) { form->ComboBox6->SetItemIndex(index); }
  std::vector<Shown> Errors() const { return dialogs->Of(Shown::Error); }
  // The one error shown, its caption checked.
  std::string Error() const {
    const std::vector<Shown> errors = Errors();
    EXPECT_EQ(errors.size(), 1u);
    if (errors.empty()) return "<none>";
    EXPECT_EQ(errors[0].caption, kCaption);
    return errors[0].text;
  }
  double V() const {
    std::string text = form->Edit9->Text();
    for (char& c : text)
      if (c == ',') c = '.';
    return std::strtod(text.c_str(), nullptr);
  }
  std::vector<std::string> Results() const {
    return {form->Edit5->Text(), form->Edit6->Text(), form->Edit7->Text()};
  }

  std::unique_ptr<TForm2> options;
  std::unique_ptr<TForm28> form;
  int fetches = 0;
};

// `a` zeros and `b` ones: under the uniform hypothesis with k = 2 the
// counts are a and b, so V = (a - b)^2 / (a + b).
std::vector<double> TwoCounts(int a, int b) {
  std::vector<double> values(a, 0.0);
  values.insert(values.end(), b, 1.0);
  return values;
}

// Values at the middle of the unit intervals [i, i + 1) of [0, counts.size()],
// counts[i] of them in interval i; the first is 0 and the last the right
// end, so the range is exactly [0, k].
std::vector<double> Counted(const std::vector<int>& counts) {
  std::vector<double> values;
  for (std::size_t i = 0; i < counts.size(); ++i)
    for (int n = 0; n < counts[i]; ++n) values.push_back(i + 0.5);
  values.front() = 0;
  values.back() = static_cast<double>(counts.size());
  return values;
}

TEST_F(PearsonWindow, RefusalsInTheirOrderBeforeTheSampleIsFetched) {
  SetSample(TwoCounts(50, 50));
  const struct {
    const char *p, *k, *m, *message;
  } cases[] = {
      {"", "", "", "Не задан уровень значимости"},
      {"1,5", "2", "1", "Недопустимый уровень значимости"},
      {"-0,01", "2", "1", "Недопустимый уровень значимости"},
      {"0,05", "", "", "Не задано k"},
      {"0,05", "2", "", "Невозможно вычислить число степеней свободы, т.к. не задано m"},
      {"0,05", "0", "", "Невозможно вычислить число степеней свободы, т.к. не задано m"},
      {"0,05", "0", "1", "k не может быть < 1"},
      {"0,05", "abc", "1", "k не может быть < 1"},
      {"0,05", "1000001", "1", "k не может быть > 1000000"},
  };
  for (const auto& c : cases) {
    dialogs->Clear();
    Run(c.p, c.k, c.m);
    EXPECT_EQ(Error(), c.message) << c.p << " " << c.k << " " << c.m;
  }
  EXPECT_EQ(fetches, 0);
  EXPECT_EQ(form->Edit9->Text(), "");

  // p given with a comma; 1 000 000 intervals are taken.
  dialogs->Clear();
  Run("0,05", "1000000", "1");
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(form->SignificanceLevel, 0.05);
  EXPECT_EQ(form->IntervalCount, 1000000);
  EXPECT_EQ(form->ParameterCount, 1);
  EXPECT_TRUE(form->Sample.empty());
  EXPECT_EQ(form->SampleSize, 0);
}

TEST_F(PearsonWindow, MAtOrAboveKIsResetAndOneIntervalHasNoDegreesOfFreedom) {
  // m = 4, k = 4: m becomes 1, r = 3. Counts 16, 4, 10, 10 of 40:
  // V = 7.2, between the points of 0.1 (6.25) and 0.05 (7.81) for r = 3
  // (with r = 2 it would pass 0.05's 5.99).
  Choose(0);
  SetSample(Counted({16, 4, 10, 10}));
  Run("0,05", "4", "4");
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(form->Edit1->Text(), "1");
  EXPECT_EQ(form->ParameterCount, 1);
  EXPECT_EQ(form->Edit9->Text(), "7,2");
  EXPECT_EQ(form->Edit5->Text(), "( 0,1 ; 0,05 ]");

  // k = 1: r = 0 is refused right after m is reset; V is not written.
  form->Edit9->SetText("old");
  Run("0,05", "1", "3");
  EXPECT_EQ(Error(), "Число степеней свободы должно быть больше 0");
  EXPECT_EQ(form->Edit1->Text(), "1");
  EXPECT_EQ(form->Edit9->Text(), "old");
}

TEST_F(PearsonWindow, WarnsOfASmallSampleAndGoesOn) {
  // N = 50, p = 0,05: 2.5 < 5.
  SetSample(TwoCounts(25, 25));
  Run("0,05", "2", "1");
  ASSERT_EQ(dialogs->shown.size(), 2u);
  EXPECT_EQ(dialogs->shown[0].kind, Shown::Warning);
  EXPECT_EQ(dialogs->shown[0].text, kSmallSample);
  EXPECT_EQ(dialogs->shown[0].caption, "Предупреждение");
  EXPECT_EQ(dialogs->shown[1].kind, Shown::Notice);
  EXPECT_EQ(form->Edit7->Text(), "Гипотеза не отвергается, т.к. 0,999 >= 0,05");
  // 100 values at 0,05 give no warning.
  dialogs->Clear();
  SetSample(TwoCounts(50, 50));
  Run("0,05", "2", "1");
  EXPECT_TRUE(dialogs->shown.empty());
  // An empty sample ends the test quietly, fields untouched.
  SetSample({});
  form->Edit9->SetText("old");
  Run("0,05", "2", "1");
  EXPECT_TRUE(dialogs->shown.empty());
  EXPECT_EQ(form->Edit9->Text(), "old");
}

TEST_F(PearsonWindow, TheTableIsLoadedOncePerRunAfterTheFirstRunNotice) {
  SetSample(TwoCounts(50, 50));
  Run("0,05", "2", "1");
  EXPECT_EQ(Notices(), std::vector<std::string>{kFirstRun});
  EXPECT_EQ(form->TableNotLoaded, 0);
  ASSERT_EQ(form->PercentPoints.size(), 100u);
  EXPECT_EQ(form->PercentPoints[0][0], 0.999);
  EXPECT_EQ(form->PercentPoints[1][15], 3.84146);
  // The second test shows nothing and reads no file.
  std::filesystem::remove(File("System/Pirson.pro"));
  Run("0,05", "2", "1");
  EXPECT_EQ(Notices().size(), 1u);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(PearsonWindow, AMissingThenDamagedTableFailsAndLeavesVWritten) {
  std::filesystem::remove(File("System/Pirson.pro"));
  SetSample(TwoCounts(60, 40));
  Run("0,05", "2", "1");
  EXPECT_EQ(Notices(), std::vector<std::string>{kFirstRun});
  EXPECT_EQ(Error(), kMissing);
  // Created empty; V written before the load stays.
  EXPECT_EQ(Bytes("System/Pirson.pro"), std::optional<std::string>(""));
  EXPECT_EQ(form->Edit9->Text(), "4");
  EXPECT_EQ(form->Edit5->Text(), "");
  EXPECT_EQ(form->TableNotLoaded, 1);
  EXPECT_TRUE(form->PercentPoints.empty());

  // Each next test tries again with the notice: empty, short, with text.
  std::string numbers;
  for (int n = 0; n < 2099; ++n) numbers += "1.5 ";
  const std::string damaged[] = {"", numbers, numbers.substr(0, 400) + "x " + numbers,
                                 numbers.substr(0, 400) + "1,5 " + numbers};
  for (const std::string& bytes : damaged) {
    dialogs->Clear();
    Write("System/Pirson.pro", bytes);
    form->Edit9->SetText("");
    Run("0,05", "2", "1");
    EXPECT_EQ(Notices(), std::vector<std::string>{kFirstRun});
    EXPECT_EQ(Error(), kDamaged);
    EXPECT_EQ(form->Edit9->Text(), "4");
    EXPECT_EQ(form->TableNotLoaded, 1);
    EXPECT_TRUE(form->PercentPoints.empty());
    EXPECT_TRUE(form->Sample.empty());
  }
  // A table file that cannot be read is never replaced.
  dialogs->Clear();
  std::filesystem::remove(File("System/Pirson.pro"));
  std::filesystem::create_directory(File("System/Pirson.pro"));
  Run("0,05", "2", "1");
  EXPECT_EQ(Error(), kMissing);
  EXPECT_TRUE(std::filesystem::is_directory(File("System/Pirson.pro")));

  // A whole table loads.
  dialogs->Clear();
  std::filesystem::remove(File("System/Pirson.pro"));
  std::filesystem::copy_file(VEXORA_PERCENT_POINTS_FILE, File("System/Pirson.pro"));
  Run("0,05", "2", "1");
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(form->Edit5->Text(), "( 0,05 ; 0,025 ]");
  EXPECT_EQ(form->TableNotLoaded, 0);
}

TEST_F(PearsonWindow, UniformStatistic) {
  // 0, 1, 2, 3 in two intervals: two in each, V = 0.
  SetSample({0, 1, 2, 3});
  form->Edit3->SetText("0");
  Run("0", "2", "1");
  EXPECT_EQ(form->Edit9->Text(), "0");

  // 1000 values with k = 10: the usual statistic with 100 expected per
  // interval, counted here by hand.
  std::mt19937 engine(7);
  std::uniform_real_distribution<double> draw(0, 1);
  std::vector<double> values;
  for (int i = 0; i < 1000; ++i) values.push_back(draw(engine));
  double least = values[0], largest = values[0];
  for (double x : values) least = std::min(least, x), largest = std::max(largest, x);
  std::vector<int> counts(10, 0);
  for (double x : values) {
    const int i = static_cast<int>((x - least) / ((largest - least) / 10));
    ++counts[std::min(i, 9)];
  }
  double expected = 0;
  for (int c : counts) expected += (c - 100.0) * (c - 100.0) / 100.0;
  SetSample(values);
  Run("0,05", "10", "1");
  EXPECT_TRUE(Errors().empty());
  EXPECT_NEAR(V(), expected, 1e-9 * expected);
  EXPECT_GT(expected, 0);
}

TEST_F(PearsonWindow, VerdictsAgainstTheLevel) {
  // k = 2, m = 1, r = 1; the row's points: 0.1 2.70554, 0.05 3.84146,
  // 0.025 5.02389, 0.001 10.8276.
  const struct {
    int a, b;
    const char* p;
    double v;
    std::vector<std::string> results;  // level interval, D, verdict
  } cases[] = {
      {50, 50, "0,05", 0, {"( 1 ; 0,999 ]", "0%", "Гипотеза не отвергается, т.к. 0,999 >= 0,05"}},
      {59, 41, "0,05", 3.24, {"( 0,1 ; 0,05 ]", "10%", "Гипотеза не отвергается, т.к. 0,05 >= 0,05"}},
      {59, 41, "0,03", 3.24, {"( 0,1 ; 0,05 ]", "10%", "Гипотеза не отвергается, т.к. 0,05 >= 0,03"}},
      {60, 40, "0,05", 4, {"( 0,05 ; 0,025 ]", "5%", "Гипотеза отвергается, т.к. 0,05 <= 0,05"}},
      {60, 40, "0,03", 4, {"( 0,05 ; 0,025 ]", "5%", "Ничего нельзя сказать, т.к. 0,025 < 0,03 < 0,05"}},
      {70, 30, "0,05", 16, {"( 0,001 ; 0 ]", "0%", "Гипотеза отвергается, т.к. 0,001 <= 0,05"}},
      {70, 30, "0", 16, {"( 0,001 ; 0 ]", "0%", "Гипотеза не отвергается, т.к. 0 >= 0"}},
      {50, 50, "1", 0, {"( 1 ; 0,999 ]", "0%", "Гипотеза отвергается, т.к. 1 <= 1"}},
  };
  for (const auto& c : cases) {
    dialogs->Clear();
    SetSample(TwoCounts(c.a, c.b));
    Run(c.p, "2", "1");
    EXPECT_TRUE(Errors().empty());
    EXPECT_NEAR(V(), c.v, 1e-12) << c.a << ":" << c.b;
    EXPECT_EQ(Results(), c.results) << c.a << ":" << c.b << " at " << c.p;
  }
}

TEST_F(PearsonWindow, ManyDegreesOfFreedom) {
  // k = 100, m = 1: row 99 of the table. 16 intervals with 15 values and
  // 16 with 5 among 10s: V = 16 * 25 / 5 = 80, between the points of
  // 0.95 (77.05) and 0.9 (81.45).
  std::vector<int> counts(100, 10);
  for (int i = 0; i < 16; ++i) counts[i] = 15, counts[50 + i] = 5;
  SetSample(Counted(counts));
  Run("0,05", "100", "1");
  EXPECT_EQ(form->Edit9->Text(), "80");
  EXPECT_EQ(form->Edit5->Text(), "( 0,95 ; 0,9 ]");

  // k = 120, m = 1: r = 119, the exact quantiles at the levels of row 0;
  // its points of 0.1, 0.05 and 0.025 are 139.1, 145.5 and 151.1.
  // V = j * 25 / 10 * 2 for j pairs of intervals 5 above and below 10.
  // k = 101: r = 100, whose points of 0.005 and 0.001 are 140.2 and 149.4
  // (an approximation put 0.001's at 138.6 and rejected V = 145 at 0.001).
  const struct {
    int k, pairs;
    const char* interval;
  } cases[] = {{120, 29, "( 0,1 ; 0,05 ]"}, {120, 30, "( 0,05 ; 0,025 ]"},
               {101, 29, "( 0,005 ; 0,001 ]"}};
  for (const auto& c : cases) {
    std::vector<int> wide(c.k, 10);
    for (int i = 0; i < c.pairs; ++i) wide[i] = 15, wide[60 + i] = 5;
    SetSample(Counted(wide));
    Run("0,05", std::to_string(c.k), "1");
    EXPECT_EQ(V(), c.pairs * 5) << c.k << " " << c.pairs;
    EXPECT_EQ(form->Edit5->Text(), c.interval) << c.k << " " << c.pairs;
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(PearsonWindow, DegreesOfFreedomFromTheIntervalsLeftAfterMerging) {
  // 100 values under N(3, 1) over [0, 6] in 6 intervals: each end interval
  // expects 2.3 values and joins its neighbour, so r = 4 - 1 = 3.
  // V = 8.44055702191231 (mpmath as in PearsonTests.cpp) lies between the
  // points of 0.05 (7.81) and 0.025 (9.35) for r = 3; with r = 5 it would
  // lie between those of 0.2 and 0.1.
  Choose(1);
  form->Edit12->SetText("3");
  form->Edit14->SetText("1");
  SetSample(Counted({2, 14, 46, 22, 14, 2}));
  Run("0,05", "6", "1");
  EXPECT_TRUE(Errors().empty());
  EXPECT_NEAR(V(), 8.44055702191231, 1e-12);
  EXPECT_EQ(Results(), (std::vector<std::string>{"( 0,05 ; 0,025 ]", "5%",
                                                 "Гипотеза отвергается, т.к. 0,05 <= 0,05"}));
}

TEST_F(PearsonWindow, UndefinedCasesRefusedOrMended) {
  // All values equal (one value is enough): no intervals.
  SetSample({4});
  Run("0,05", "2", "1");
  EXPECT_EQ(Error(), "Проверка гипотезы невозможна, т.к. все элементы выборки равны");
  EXPECT_EQ(form->Edit9->Text(), "");

  // No distribution selected.
  dialogs->Clear();
  Choose(-1);
  SetSample(TwoCounts(50, 50));
  Run("0,05", "2", "1");
  EXPECT_EQ(Error(), "Не выбрано распределение");
  EXPECT_EQ(form->Edit9->Text(), "");

  // Poisson with the mean 1 over [1, 3.5] in 5 intervals: the empty
  // intervals of probability 0 add nothing. 96 values, 32 in each interval
  // of probability P(X <= 1) = 2 / e, P(X = 2) = 1 / (2 e) and
  // P(X >= 3) = 1 - 2.5 / e.
  dialogs->Clear();
  Choose(7);
  form->Edit12->SetText("1");
  std::vector<double> poisson;
  for (int i = 0; i < 16; ++i) poisson.insert(poisson.end(), {1, 1.2, 2, 2.3, 3.5, 3.1});
  SetSample(poisson);
  Run("0,05", "5", "1");
  EXPECT_TRUE(Errors().empty());
  const double e = std::exp(1.0);
  EXPECT_NEAR(V(), 1024 * (e / 2 + 2 * e + 1 / (1 - 2.5 / e)) / 96 - 96, 1e-9);
  EXPECT_NE(form->Edit7->Text(), "");
  // Values in an interval of probability 0: V infinite, rejected.
  poisson.push_back(1.7);
  SetSample(poisson);
  Run("0,05", "5", "1");
  EXPECT_EQ(form->Edit5->Text(), "( 0,001 ; 0 ]");
  EXPECT_EQ(form->Edit7->Text(), "Гипотеза отвергается, т.к. 0,001 <= 0,05");

  // An F undefined where values lie (the normal with sigma 0 at its mean
  // 0,5, the end of the first interval): V is NaN and no level is told.
  dialogs->Clear();
  form->Edit7->SetText("old");
  Choose(1);
  form->Edit12->SetText("0,5");
  form->Edit14->SetText("0");
  SetSample(TwoCounts(50, 50));
  Run("0,05", "2", "1");
  EXPECT_EQ(Error(), "Значение статистики V не определено");
  EXPECT_EQ(form->Edit7->Text(), "old");

  // With the mean 0 the first interval takes the whole probability and
  // the last, expecting nothing, joins it: one interval, no degrees of
  // freedom; V is not written.
  dialogs->Clear();
  form->Edit9->SetText("old");
  form->Edit12->SetText("0");
  Run("0,05", "2", "1");
  EXPECT_EQ(Error(), "Число степеней свободы должно быть больше 0");
  EXPECT_EQ(form->Edit9->Text(), "old");
}

TEST_F(PearsonWindow, UserFunctionCheckedForForbiddenCharacters) {
  Choose(8);
  SetSample(TwoCounts(50, 50));
  Form2->ForbiddenChars = "*";
  form->Edit4->SetText("x*1");
  // Checked only when asked to.
  Form2->CheckForbidden = false;
  Run("0,05", "2", "1");
  for (const Shown& e : Errors()) ADD_FAILURE() << e.text;
  EXPECT_EQ(form->Edit9->Text(), "0");
  Form2->CheckForbidden = true;
  dialogs->Clear();
  form->Edit9->SetText("old");
  Run("0,05", "2", "1");
  EXPECT_EQ(Error(), "Недопустимый символ: '*'");
  EXPECT_EQ(form->Edit9->Text(), "old");
  // Not for the polynomial shorthand, nor with an empty set.
  const struct {
    const char* text;
    const char* set;
  } passing[] = {{"[0;1]", ";"}, {"x*1", ""}};
  for (const auto& c : passing) {
    dialogs->Clear();
    Form2->ForbiddenChars = c.set;
    form->Edit4->SetText(c.text);
    Run("0,05", "2", "1");
    for (const Shown& e : Errors()) EXPECT_NE(e.text.rfind("Недопустимый символ", 0), 0u) << c.text;
  }
}

TEST_F(PearsonWindow, FailuresOfTheSampleSourceByKind) {
  const struct {
    std::function<void()> fail;
    const char* caption;
    const char* text;
  } sources[] = {
      {[] { throw std::bad_alloc(); }, "Ошибка при выделении памяти", nullptr},
      {[] { throw std::runtime_error("сбой"); }, kCaption, "сбой"},
      {[] { throw 0; }, kCaption, "Ошибка вычислений"},
  };
  for (const auto& s : sources) {
    dialogs->Clear();
    form->OnReadSample = [&s]() -> std::vector<double> {
      s.fail();
      return {};
    };
    Run("0,05", "2", "1");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].caption, s.caption);
    if (s.text) {
      EXPECT_EQ(Errors()[0].text, s.text);
    }
    EXPECT_TRUE(form->Sample.empty());
  }
}

TEST_F(PearsonWindow, EnterInThePearsonFieldsRunsThePearsonTest) {
  SetSample(TwoCounts(60, 40));
  form->Edit3->SetText("0,05");
  form->Edit2->SetText("2");
  form->activateWindow();
  for (forms::Edit* field : {form->Edit2, form->Edit1, form->Edit3}) {
    form->Edit9->SetText("");
    form->Edit11->SetText("");
    field->setFocus();
    QApplication::processEvents();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    // The p field belongs to both tests: Enter there runs the Kolmogorov one.
    const bool pearson = field != form->Edit3;
    EXPECT_EQ(form->Edit9->Text(), pearson ? "4" : "") << field->objectName().toStdString();
    EXPECT_EQ(form->Edit11->Text().empty(), pearson);
  }
}

}  // namespace
