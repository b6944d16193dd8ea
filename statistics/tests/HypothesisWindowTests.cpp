// The hypothesis-test window driven as a user drives it: fields typed, the
// distribution chosen, the Kolmogorov test run on a sample handed to it
// through OnReadSample, the fields cleared; the members, the fields and the
// recorded dialogs read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>

#include "engine/Tables.h"
#include "engine/Text.h"
#include "platform/FloatFormat.h"
#include "platform/Paths.h"
#include "settings/BaseFolderTest.h"
#include "statistics/Criterio.h"

namespace {

constexpr const char* kCaption = "Ошибка при проверке гипотезы";
constexpr const char* kSmallSample =
    "Число элементов слишком мало. Результат может быть недостаточно точным";

class HypothesisWindow : public BaseFolderTest {
 protected:
  void SetUp() override {
    BaseFolderTest::SetUp();
    InitEngineLists();
    form = std::make_unique<TForm28>();
    Form28 = form.get();
  }
  void TearDown() override {
    Form28 = nullptr;
    form.reset();
    FreeEngineLists();
    BaseFolderTest::TearDown();
  }

  // The sample source hands out `values` and counts its calls.
  void SetSample(std::vector<double> values) {
    form->OnReadSample = [this, values] {
      ++fetches;
      return values;
    };
  }
  void Choose(int index) { form->ComboBox6->SetItemIndex(index); }
  std::vector<Shown> Errors() const { return dialogs->Of(Shown::Error); }
  std::vector<Shown> Warnings() const { return dialogs->Of(Shown::Warning); }

  std::vector<forms::Edit*> AllEdits() const {
    TForm28& f = *form;
    return {f.Edit4, f.Edit12, f.Edit13, f.Edit14, f.Edit15, f.Edit3, f.Edit8, f.Edit1,
            f.Edit2, f.Edit9, f.Edit10, f.Edit11, f.Edit5, f.Edit6, f.Edit7};
  }

  std::unique_ptr<TForm28> form;
  int fetches = 0;
};

TEST_F(HypothesisWindow, BuiltWithItsControlsAndInitialMembers) {
  const TForm28& f = *form;
  EXPECT_EQ(f.Caption(), "Проверка статистических гипотез");
  EXPECT_EQ(f.ComboBox6->Items(),
            (std::vector<std::string>{"Равномерное", "Нормальное", "Показательное",
                                      "Гамма-распределение", "Коши", "Геометрическое",
                                      "Биномиальное", "Пуассона", "Пользовательское"}));
  // "Равномерное" shown and chosen.
  EXPECT_EQ(f.ComboBox6->ItemIndex(), 0);
  EXPECT_EQ(f.Distribution, 0);
  EXPECT_EQ(f.Edit12->Text(), "0");
  EXPECT_EQ(f.Edit14->Text(), "1");
  EXPECT_EQ(f.Edit13->Text(), "0,5");  // in the separator in force
  EXPECT_EQ(f.Edit15->Text(), "1");
  EXPECT_EQ(f.Edit1->Text(), "1");
  for (forms::Edit* e : {f.Edit4, f.Edit3, f.Edit8, f.Edit2, f.Edit9, f.Edit10, f.Edit11, f.Edit5,
                         f.Edit6, f.Edit7})
    EXPECT_EQ(e->Text(), "");
  EXPECT_EQ(f.Button2->Caption(), "Проверка гипотезы");
  EXPECT_EQ(f.Button3->Caption(), "Очистить");
  EXPECT_EQ(f.Button4->Caption(), "Закрыть");

  EXPECT_FALSE(f.OnReadSample);
  EXPECT_TRUE(f.Sample.empty());
  EXPECT_EQ(f.SampleSize, 0);
  EXPECT_EQ(f.SignificanceLevel, 0);
  EXPECT_EQ(f.Mean, 0);
  EXPECT_EQ(f.Deviation, 1);
  EXPECT_EQ(f.Probability, 0.5);
  EXPECT_EQ(f.Order, 1);
  EXPECT_EQ(f.ParameterCount, 0);
  EXPECT_EQ(f.IntervalCount, 0);
  EXPECT_EQ(f.UserCdf.root, nullptr);
  EXPECT_EQ(f.UserCdfVariable, 0);
  EXPECT_TRUE(f.PercentPoints.empty());
  EXPECT_EQ(f.TableNotLoaded, 1);
  EXPECT_EQ(f.StartFolder, vx::CurrentDirectory());
  EXPECT_EQ(f.StartFolder, base->Path());
  EXPECT_GE(f.minimumWidth(), 502);
  EXPECT_GE(f.minimumHeight(), 349);
}

TEST_F(HypothesisWindow, ParameterFieldsSetTheirMembers) {
  struct Case {
    forms::Edit* TForm28::*field;
    const char* text;
    double TForm28::*member;
    double expected;
  } cases[] = {
      {&TForm28::Edit12, "2,5", &TForm28::Mean, 2.5},
      {&TForm28::Edit12, "-1e3x", &TForm28::Mean, -1000},
      {&TForm28::Edit12, "abc", &TForm28::Mean, 0},
      {&TForm28::Edit12, "", &TForm28::Mean, 0},
      {&TForm28::Edit14, "0.25", &TForm28::Deviation, 0.25},
      {&TForm28::Edit14, "", &TForm28::Deviation, 1},
      {&TForm28::Edit14, "-", &TForm28::Deviation, 0},
      {&TForm28::Edit13, "0,125", &TForm28::Probability, 0.125},
      {&TForm28::Edit13, "", &TForm28::Probability, 0.5},
      {&TForm28::Edit15, "7", &TForm28::Order, 7},
      {&TForm28::Edit15, "", &TForm28::Order, 1},
  };
  for (const Case& c : cases) {
    (*form).*c.member = 12345;
    ((*form).*c.field)->SetText(c.text);
    EXPECT_EQ((*form).*c.member, c.expected) << c.text;
  }
}

TEST_F(HypothesisWindow, ParameterFieldsShownPerDistribution) {
  // Visible: M[X], P, sqrt(D[X]), a.
  const struct {
    int index;
    bool mean, probability, deviation, order;
  } rows[] = {
      {-1, false, false, false, false}, {0, false, false, false, false},
      {1, true, false, true, false},    {2, true, false, false, false},
      {3, false, false, false, true},   {4, false, false, false, false},
      {5, false, true, false, false},   {6, false, true, false, false},
      {7, true, false, false, false},   {8, false, false, false, false},
  };
  form->show();
  for (const auto& r : rows) {
    Choose(r.index);
    EXPECT_EQ(form->Distribution, r.index);
    EXPECT_EQ(form->Edit12->isVisible(), r.mean) << r.index;
    EXPECT_EQ(form->Edit13->isVisible(), r.probability) << r.index;
    EXPECT_EQ(form->Edit14->isVisible(), r.deviation) << r.index;
    EXPECT_EQ(form->Edit15->isVisible(), r.order) << r.index;
    EXPECT_TRUE(form->Edit4->isVisible());
  }
}

TEST_F(HypothesisWindow, ShowingMakesTheMembersFollowTheFields) {
  form->Edit12->SetText("3");
  form->Edit14->SetText("2");
  form->Edit13->SetText("0,2");
  form->Edit15->SetText("4");
  Choose(6);
  form->Mean = form->Deviation = form->Probability = form->Order = 99;
  form->Distribution = 2;
  form->show();
  EXPECT_EQ(form->Mean, 3);
  EXPECT_EQ(form->Deviation, 2);
  EXPECT_EQ(form->Probability, 0.2);
  EXPECT_EQ(form->Order, 4);
  EXPECT_EQ(form->Distribution, 6);
  EXPECT_FALSE(form->Edit13->isHidden());
}

TEST_F(HypothesisWindow, SignificanceLevelGivesTheConfidence) {
  for (char separator : {',', '.'}) {
    vx::SetNumberSeparators(separator);
    form->Edit8->SetText("");
    form->Edit3->SetText("0,05");
    EXPECT_EQ(form->Edit8->Text(), "95");
    form->Edit3->SetText("0.25");
    EXPECT_EQ(form->Edit8->Text(), "75");
    form->Edit3->SetText("0,125");
    EXPECT_EQ(form->Edit8->Text(), std::string("87") + separator + "5");
    // An empty field leaves the confidence; p is never stored.
    form->Edit3->SetText("");
    EXPECT_EQ(form->Edit8->Text(), std::string("87") + separator + "5");
    EXPECT_EQ(form->SignificanceLevel, 0);
  }
}

TEST_F(HypothesisWindow, ClearEmptiesTheFieldsInOrderAndResetsTheParameters) {
  std::vector<forms::Edit*> order;
  for (forms::Edit* e : AllEdits()) {
    e->SetText("7");
    QObject::connect(e, &forms::Edit::Change, [&order, e] { order.push_back(e); });
  }
  form->Mean = form->Deviation = form->Probability = form->Order = 7;
  form->Button3->click();
  EXPECT_EQ(order, AllEdits());
  for (forms::Edit* e : AllEdits()) EXPECT_EQ(e->Text(), "");
  EXPECT_EQ(form->Mean, 0);
  EXPECT_EQ(form->Deviation, 1);
  EXPECT_EQ(form->Probability, 0.5);
  EXPECT_EQ(form->Order, 1);
}

TEST_F(HypothesisWindow, KolmogorovWritesOnlyItsTwoFields) {
  for (forms::Edit* e : AllEdits()) e->SetText("x");
  form->Edit3->SetText("0,05");
  Choose(0);
  form->show();  // the parameters follow their fields ("x": 0)
  SetSample({3, 0, 2, 1});
  form->Button2->click();
  EXPECT_EQ(fetches, 1);
  EXPECT_EQ(form->Edit10->Text(), "0,5");
  EXPECT_EQ(form->Edit11->Text(), "0,5");
  for (forms::Edit* e : AllEdits()) {
    if (e == form->Edit10 || e == form->Edit11 || e == form->Edit3 || e == form->Edit8) continue;
    EXPECT_EQ(e->Text(), "x");
  }
  EXPECT_TRUE(Errors().empty());
  // 4 * 0.05 < 5: warned, and the test went on.
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_EQ(Warnings()[0].text, kSmallSample);
  EXPECT_EQ(Warnings()[0].caption, "Предупреждение");
  // The window keeps no sample between tests.
  EXPECT_TRUE(form->Sample.empty());
  EXPECT_EQ(form->SampleSize, 0);
}

TEST_F(HypothesisWindow, KolmogorovUnderEachKindOfHypothesis) {
  // Normal, M = 0, sigma = 1, the one value 0: K- = K+ = 0.5, after the
  // warning (an empty p field reads as 0).
  form->show();
  Choose(1);
  SetSample({0});
  form->Button2->click();
  EXPECT_EQ(form->Edit10->Text(), "0,5");
  EXPECT_EQ(form->Edit11->Text(), "0,5");
  EXPECT_EQ(Warnings().size(), 1u);

  // No warning from 100 values at p = 0,05; binomial with N = 100 trials.
  dialogs->Clear();
  form->Edit3->SetText("0,05");
  form->Edit13->SetText("0,1");
  Choose(6);
  std::vector<double> values;
  for (int i = 0; i < 100; ++i) values.push_back(i % 20);
  SetSample(values);
  form->Button2->click();
  EXPECT_TRUE(dialogs->shown.empty());
  std::vector<double> sorted = values;
  stats::Hypothesis h;
  h.Distribution = stats::Binomial;
  h.Probability = 0.1;
  h.SampleSize = 100;
  const stats::KolmogorovStatistics k = stats::KolmogorovTest(sorted, h);
  EXPECT_EQ(form->Edit10->Text(), DoubleToText(k.KMinus));
  EXPECT_EQ(form->Edit11->Text(), DoubleToText(k.KPlus));

  // The user's function, translated from the field in its first free
  // variable: F(t) = 1 - e^(-t) at 1 and 2.
  Choose(8);
  form->Edit4->SetText("1-e^(-t)");
  SetSample({2, 1});
  form->Button2->click();
  EXPECT_NE(form->UserCdf.root, nullptr);
  EXPECT_EQ(form->UserCdfVariable, U't');
  const double f1 = 1 - std::exp(-1.0), f2 = 1 - std::exp(-2.0);
  EXPECT_EQ(form->Edit10->Text(), DoubleToText(std::sqrt(2.0) * std::max(f1, f2 - 0.5)));
  EXPECT_EQ(form->Edit11->Text(), DoubleToText(std::sqrt(2.0) * std::max(0.5 - f1, 1 - f2)));
}

TEST_F(HypothesisWindow, KolmogorovFailuresUnderItsCaption) {
  form->show();
  form->Edit3->SetText("0,5");
  const struct {
    int index;
    const char* function;
    std::vector<double> sample;
    const char* message;
  } cases[] = {
      {0, "", {4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, "Проверка гипотезы невозможна, т.к. все элементы выборки равны"},
      {-1, "", {1, 2}, "Не выбрано распределение"},
      {8, "sin(", std::vector<double>(10, 1.0), nullptr},
  };
  for (const auto& c : cases) {
    dialogs->Clear();
    form->Edit10->SetText("old");
    Choose(c.index);
    form->Edit4->SetText(c.function);
    SetSample(c.sample);
    form->Button2->click();
    ASSERT_EQ(Errors().size(), 1u) << c.index;
    EXPECT_EQ(Errors()[0].caption, kCaption);
    if (c.message) {
      EXPECT_EQ(Errors()[0].text, c.message);
    }
    EXPECT_FALSE(Errors()[0].text.empty());
    EXPECT_EQ(form->Edit10->Text(), "old");
    EXPECT_TRUE(form->Sample.empty());
  }

  // Failures of the sample source, by kind.
  Choose(1);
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
    form->Button2->click();
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].caption, s.caption);
    if (s.text) {
      EXPECT_EQ(Errors()[0].text, s.text);
    }
  }
}

TEST_F(HypothesisWindow, AnEmptySampleOrNoSourceShowsNothing) {
  form->show();
  form->Edit10->SetText("old");
  form->Button2->click();  // no source yet
  SetSample({});
  form->Button2->click();
  EXPECT_EQ(fetches, 1);
  EXPECT_TRUE(dialogs->shown.empty());
  EXPECT_EQ(form->Edit10->Text(), "old");
}

TEST_F(HypothesisWindow, EnterTestsAndCloseHides) {
  form->show();
  SetSample({0, 1, 2, 3});
  form->Edit3->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(form->Edit3, &enter);
  EXPECT_EQ(fetches, 1);
  EXPECT_EQ(form->Edit11->Text(), "0,5");
  form->Button4->click();
  EXPECT_TRUE(form->isHidden());
}

}  // namespace
