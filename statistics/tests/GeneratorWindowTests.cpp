// The window "Генератор" driven as a user does: the distribution chosen,
// fields typed, its buttons and keys pressed.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QKeyEvent>

#include "platform/AException.h"
#include "settings/BaseFolderTest.h"
#include "statistics/CreateCom.h"

namespace {

class GeneratorWindowTest : public BaseFolderTest {
 protected:
  void SetUp() override {
    BaseFolderTest::SetUp();
    window = std::make_unique<TForm27>();
    window->OnGenerate = [this](int index) {
      asked.push_back(index);
      if (failure) failure();
    };
  }
  void TearDown() override {
    window.reset();
    BaseFolderTest::TearDown();
  }
  std::vector<std::pair<std::string, std::string>> Boxes() {
    std::vector<std::pair<std::string, std::string>> boxes;
    for (const auto& d : dialogs->Of(Shown::Error)) boxes.emplace_back(d.caption, d.text);
    dialogs->Clear();
    return boxes;
  }

  std::unique_ptr<TForm27> window;
  std::vector<int> asked;
  std::function<void()> failure;
};

TEST_F(GeneratorWindowTest, EachDistributionShowsItsFields) {
  struct Case {
    int index;
    bool panel1, panel2;
    const char* parameter;
    bool interval;
  };
  const Case cases[] = {
      {0, false, false, nullptr, true},
      {1, true, false, nullptr, true},
      {2, false, true, "Мат. ожидание", true},
      {3, false, true, "Порядок", true},
      {4, false, false, nullptr, true},
      {5, false, true, "Вероятность", true},
      {6, false, true, "Вероятность", false},
      {7, false, true, "Мат. ожидание", false},
      {8, false, true, "Плотность распределения", true},
  };
  EXPECT_EQ(window->ComboBox5->Count(), 9);
  EXPECT_EQ(window->ComboBox5->Item(8), "Пользовательское");
  // The first is chosen at start, and the fields follow it from the first.
  EXPECT_EQ(window->ComboBox5->ItemIndex(), 0);
  EXPECT_TRUE(window->Panel1->isHidden());
  EXPECT_TRUE(window->Panel2->isHidden());
  window->show();
  const QSize size = window->size();
  for (const Case& c : cases) {
    window->ComboBox5->SetItemIndex(c.index);
    EXPECT_EQ(window->Panel1->isVisible(), c.panel1) << c.index;
    EXPECT_EQ(window->Panel2->isVisible(), c.panel2) << c.index;
    if (c.parameter) {
      EXPECT_EQ(window->Label19->Caption(), c.parameter) << c.index;
    }
    EXPECT_EQ(window->Edit11->isVisible(), c.interval) << c.index;
    EXPECT_EQ(window->Edit12->isVisible(), c.interval) << c.index;
    QApplication::processEvents();
    // Nothing moves: the window keeps its size.
    EXPECT_EQ(window->size(), size) << c.index;
  }
}

TEST_F(GeneratorWindowTest, EnterCreatesTheSampleOfTheChosenDistribution) {
  window->Open();
  window->ComboBox5->SetItemIndex(7);
  window->Edit8->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(window->Edit8, &enter);
  EXPECT_EQ(asked, std::vector<int>{7});
  EXPECT_TRUE(Boxes().empty());
  // Tab goes through the fields in the order they stand.
  window->ComboBox5->SetItemIndex(8);
  std::vector<QWidget*> order;
  QWidget* w = window->Edit8;
  for (int k = 0; k < 9; ++k) {
    order.push_back(w);
    do w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible());
  }
  EXPECT_EQ(order, (std::vector<QWidget*>{window->Edit8, window->Edit11, window->Edit12,
                                          window->ComboBox5, window->Edit9, window->Button131,
                                          window->Button2, window->Button1, window->Edit8}));
}

TEST_F(GeneratorWindowTest, FailuresAreShownUnderTheCommandsCaption) {
  constexpr const char* kCaption = "Ошибка при создании совокупности";
  struct Case {
    std::function<void()> failure;
    std::pair<std::string, std::string> box;
  };
  const Case cases[] = {
      {[] { throw AException("Недопустимая вероятность"); }, {kCaption, "Недопустимая вероятность"}},
      {[] { throw std::bad_alloc(); }, {"Ошибка при выделении памяти", std::bad_alloc().what()}},
      {[] { throw std::runtime_error("сбой"); }, {kCaption, "сбой"}},
      {[] { throw 0; }, {kCaption, "Ошибка вычислений"}},
  };
  for (const Case& c : cases) {
    failure = c.failure;
    window->Button131->click();
    EXPECT_EQ(Boxes(), (std::vector<std::pair<std::string, std::string>>{c.box}));
  }
}

TEST_F(GeneratorWindowTest, ClearEmptiesEveryFieldAndCloseHides) {
  for (forms::Edit* field : {window->Edit8, window->Edit11, window->Edit12, window->Edit1,
                             window->Edit2, window->Edit9})
    field->SetText("12");
  window->ComboBox5->SetItemIndex(3);
  window->Open();
  window->Button2->click();
  for (forms::Edit* field : {window->Edit8, window->Edit11, window->Edit12, window->Edit1,
                             window->Edit2, window->Edit9})
    EXPECT_EQ(field->Text(), "");
  EXPECT_EQ(window->ComboBox5->ItemIndex(), 3);
  window->Button1->click();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(asked.empty());
}

}  // namespace
