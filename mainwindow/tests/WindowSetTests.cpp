// The window set as the program starts and ends it: the 34 windows in
// their order, each with its caption and kind, destroyed in the reverse
// order; closing a tool window hides it; closing the main window ends the
// program; and the exit status of a start-up that fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QStatusTipEvent>
#include <QTimer>
#include <QWidget>

#include "engine/Tables.h"
#include "forms/Controls.h"
#include "mainwindow/About.h"
#include "mainwindow/GrShow.h"
#include "mainwindow/Logic.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MemCells.h"
#include "mainwindow/Startup.h"
#include "mainwindow/tests/DeliveredFolderTest.h"
#include "matrixtools/AddEditDef.h"
#include "matrixtools/ChMatr.h"
#include "matrixtools/ChMatrWithFun.h"
#include "matrixtools/Compare.h"
#include "matrixtools/CopyChange.h"
#include "matrixtools/Equations.h"
#include "matrixtools/FunList.h"
#include "matrixtools/Jacobi.h"
#include "matrixtools/OpList.h"
#include "matrixtools/Sequence.h"
#include "matrixtools/SequentialResult.h"
#include "numbertools/Formats.h"
#include "numbertools/Hardware.h"
#include "numbertools/NumList.h"
#include "numbertools/Rational.h"
#include "numbertools/RedConv.h"
#include "numbertools/Roman.h"
#include "numbertools/UnitsConv.h"
#include "platform/AException.h"
#include "platform/Random.h"
#include "settings/AddDef.h"
#include "settings/Btns.h"
#include "settings/ChCnst.h"
#include "settings/ChConst.h"
#include "settings/ChFun.h"
#include "settings/ChPar.h"
#include "settings/Editing.h"
#include "settings/Nonamed.h"
#include "settings/Properties.h"
#include "statistics/CreateCom.h"
#include "statistics/Criterio.h"

namespace {

enum class Kind {
  Main,       // fixed size, no maximise button
  Dialog,     // a title bar with a close box, no maximise button
  Normal,     // the window system's usual frame
  StayOnTop,  // above the other windows
  Tool,       // a sizeable tool window
  Chooser,    // stays on top, no border icons, centred on the screen
};

struct Window {
  const char* className;
  std::function<QWidget*()> global;
  const char* caption;  // null: set each time the window opens
  Kind kind;
};

template <class T>
std::function<QWidget*()> Global(T*& pointer) {
  return [&pointer]() -> QWidget* { return pointer; };
}

// The window set in its order.
const std::vector<Window>& Windows() {
  static const std::vector<Window> windows = {
      {"TForm1", Global(Form1), "Vexora", Kind::Main},
      {"TForm2", Global(Form2), "Параметры", Kind::Dialog},
      {"TForm3", Global(Form3), "Добавление объекта", Kind::Normal},
      {"TForm4", Global(Form4), "Редактирование эагруженных объектов", Kind::Normal},
      {"TForm5", Global(Form5), "Изменение функции", Kind::StayOnTop},
      {"TForm6", Global(Form6), "Изменение константы", Kind::StayOnTop},
      {"TForm7", Global(Form7), "Изменить значение", Kind::StayOnTop},
      {"TForm8", Global(Form8), "График функции", Kind::Normal},
      {"TForm9", Global(Form9), "Изменить значение параметра", Kind::Normal},
      {"TForm11", Global(Form11), "Список функций определения", Kind::Normal},
      {"TForm10", Global(Form10), "", Kind::StayOnTop},
      {"TForm12", Global(Form12), "Изменить знечение параметра", Kind::StayOnTop},
      {"TFormN", Global(FormN), "Матричный результат", Kind::Tool},
      {"TForm13", Global(Form13), "Последовательные преобразования", Kind::Normal},
      {"TForm14", Global(Form14), "Результат", Kind::Tool},
      {"TForm15", Global(Form15), "Список операций", Kind::Tool},
      {"TForm16", Global(Form16), "Таблица истинности", Kind::Tool},
      {"TForm17", Global(Form17), "Сравнения матриц", Kind::Normal},
      {"TForm18", Global(Form18), "Системы линейных уравнений", Kind::Normal},
      {"TForm19", Global(Form19), "Функциональные кнопки и константы", Kind::Normal},
      {"TForm20", Global(Form20), nullptr, Kind::StayOnTop},
      {"TForm22", Global(Form22), "Редактирование конвертера", Kind::Normal},
      {"TForm21", Global(Form21), "Конвертер", Kind::Normal},
      {"TForm23", Global(Form23), "Обыкновенные дроби", Kind::Normal},
      {"TForm24", Global(Form24), "Наборы чисел", Kind::Normal},
      {"TForm25", Global(Form25), "Машинные представления", Kind::Normal},
      {"TForm26", Global(Form26), "Римские числа", Kind::Normal},
      {"TForm27", Global(Form27), "Генератор", Kind::Normal},
      {"TForm28", Global(Form28), "Проверка статистических гипотез", Kind::Normal},
      {"TForm29", Global(Form29), "Якобиан", Kind::Normal},
      {"TForm30", Global(Form30), "Выбор таблицы", Kind::Chooser},
      {"TForm31", Global(Form31), "Форматы представлений", Kind::Normal},
      {"TForm32", Global(Form32), "Ячейки памяти", Kind::StayOnTop},
      {"TForm33", Global(Form33), "О программе", Kind::Dialog},
  };
  return windows;
}

constexpr Qt::WindowFlags kBorderIcons = Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                         Qt::WindowMinimizeButtonHint |
                                         Qt::WindowMaximizeButtonHint;

// Whether the window, shown, is of its kind.
bool IsOfKind(QWidget* w, Kind kind) {
  const Qt::WindowFlags f = w->windowFlags();
  const bool onTop = f.testFlag(Qt::WindowStaysOnTopHint);
  const bool customised = f.testFlag(Qt::CustomizeWindowHint);
  const bool resizable = w->minimumSize() != w->maximumSize();
  const bool plainWindow = w->windowType() == Qt::Window;
  switch (kind) {
    case Kind::Main:
      return qobject_cast<QMainWindow*>(w) && plainWindow && !resizable && customised &&
             f.testFlag(Qt::WindowCloseButtonHint) && !f.testFlag(Qt::WindowMaximizeButtonHint);
    case Kind::Dialog:
      return plainWindow && !onTop && customised && f.testFlag(Qt::WindowCloseButtonHint) &&
             !f.testFlag(Qt::WindowMaximizeButtonHint);
    case Kind::Normal:
      return plainWindow && !onTop && !customised;
    case Kind::StayOnTop:
      return plainWindow && onTop && (!customised || f.testFlag(Qt::WindowCloseButtonHint));
    case Kind::Tool:
      return w->windowType() == Qt::Tool && resizable && !onTop;
    case Kind::Chooser: {
      const QRect area = w->screen()->availableGeometry();
      return plainWindow && onTop && customised && !(f & kBorderIcons) &&
             (w->geometry().center() - area.center()).manhattanLength() < 40;
    }
  }
  return false;
}

class WindowSetTest : public DeliveredFolderTest {};

TEST_F(WindowSetTest, EveryWindowInItsOrderWithItsCaptionAndKind) {
  WindowSet windows;
  const std::vector<Window>& expected = Windows();
  ASSERT_EQ(windows.Windows().size(), expected.size());
  windows.MainWindow().show();
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const Window& e = expected[k];
    SCOPED_TRACE(e.className);
    QWidget* w = windows.Windows()[k];
    EXPECT_STREQ(w->metaObject()->className(), e.className);
    EXPECT_EQ(e.global(), w);
    if (e.caption) {
      EXPECT_EQ(w->windowTitle().toStdString(), e.caption);
    }
    // A window that opens centred opens so over the main window, which
    // stands aside.
    Form1->move(0, 0);
    w->show();
    EXPECT_TRUE(IsOfKind(w, e.kind));
    if (w != Form1) w->hide();
  }
  for (const auto& d : dialogs->shown) ADD_FAILURE() << d.caption << ": " << d.text;
}

// Each window goes while the windows made before it still stand and those
// made after it are gone, its pointer cleared after it.
TEST_F(WindowSetTest, DestroyedInTheReverseOrderOfCreation) {
  std::vector<std::string> destroyed;
  {
    WindowSet windows;
    const std::vector<Window>& all = Windows();
    for (std::size_t k = 0; k < all.size(); ++k) {
      QObject::connect(windows.Windows()[k], &QObject::destroyed, [&, k] {
        destroyed.push_back(all[k].className);
        for (std::size_t j = 0; j < all.size(); ++j)
          EXPECT_EQ(all[j].global() != nullptr, j <= k) << all[k].className << " " << all[j].className;
      });
    }
  }
  std::vector<std::string> reverse;
  for (auto w = Windows().rbegin(); w != Windows().rend(); ++w) reverse.push_back(w->className);
  EXPECT_EQ(destroyed, reverse);
  for (const Window& w : Windows()) EXPECT_EQ(w.global(), nullptr) << w.className;
}

TEST_F(WindowSetTest, ClosingAWindowOtherThanTheMainWindowHidesIt) {
  WindowSet windows;
  windows.MainWindow().show();
  for (QWidget* w : windows.Windows()) {
    if (w == Form1) continue;
    SCOPED_TRACE(w->metaObject()->className());
    QPointer<QWidget> alive(w);
    w->show();
    EXPECT_TRUE(w->close());
    ASSERT_TRUE(alive);
    EXPECT_FALSE(w->isVisible());
    w->show();  // as it was
    EXPECT_TRUE(w->isVisible());
    w->hide();
  }
  EXPECT_TRUE(Form1->isVisible());
}

// The program over the delivered files: no box; closing the main window
// while tool windows are open ends it, with status 0.
TEST_F(WindowSetTest, ClosingTheMainWindowEndsTheProgramWhateverIsOpen) {
  std::vector<std::string> open;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : {static_cast<QWidget*>(Form2), static_cast<QWidget*>(Form19),
                       static_cast<QWidget*>(Form14), static_cast<QWidget*>(Form32)})
      w->show();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) open.push_back(w->metaObject()->className());
    Form1->close();
  });
  EXPECT_EQ(RunProgram(*qApp), 0);
  EXPECT_EQ(open.size(), 5u);
  EXPECT_EQ(Form1, nullptr);
  for (const auto& d : dialogs->shown) ADD_FAILURE() << d.caption << ": " << d.text;
}

// A base folder in use by another copy: the refusal, no window, a failed
// exit.
TEST_F(WindowSetTest, AStartOnAFolderInUseEndsWithAFailedExit) {
  std::remove(File("System/Nonamed.pro").c_str());  // the keys window would create it
  BaseFolderLock other(base->Path());
  ASSERT_TRUE(other.Take());
  EXPECT_NE(RunProgram(*qApp), 0);
  ASSERT_EQ(dialogs->shown.size(), 1u);
  EXPECT_EQ(dialogs->shown[0].caption, "Повторный запуск");
  EXPECT_FALSE(Bytes("System/Nonamed.pro"));
}

// A clock that fails from its n-th reading on.
class FailingClock {
 public:
  explicit FailingClock(int failFrom) {
    vx::SetClockSeconds([this, failFrom]() -> std::int64_t {
      if (++readings >= failFrom) throw AException("Часы не отвечают");
      return 1000;
    });
  }
  ~FailingClock() { vx::SetClockSeconds(nullptr); }
  FailingClock(const FailingClock&) = delete;
  FailingClock& operator=(const FailingClock&) = delete;

  int readings = 0;
};

// The main window seeds the runtime's generator from the clock as the last
// step of its construction: a clock that fails is a main window that
// cannot be built. The fatal box, then an empty report, and a failed exit;
// the settings record (which reads the clock as it is made) and the
// function-keys window (which would create a missing Nonamed.pro) never
// come.
TEST_F(WindowSetTest, AMainWindowThatCannotBeBuiltEndsTheStartWithTwoBoxes) {
  std::remove(File("System/Nonamed.pro").c_str());
  FailingClock clock(1);
  EXPECT_NE(RunProgram(*qApp), 0);
  EXPECT_EQ(clock.readings, 1);
  EXPECT_FALSE(Bytes("System/Nonamed.pro"));
  ASSERT_EQ(dialogs->shown.size(), 2u);
  EXPECT_EQ(dialogs->shown[0].kind, Shown::Error);
  EXPECT_EQ(dialogs->shown[0].text,
            "Ошибка при конструировании главного окна приложения. Переустановите приложение");
  EXPECT_EQ(dialogs->shown[0].caption, "Фатальная ошибка");
  EXPECT_EQ(dialogs->shown[1].kind, Shown::Error);
  EXPECT_EQ(dialogs->shown[1].text, "");
  EXPECT_EQ(dialogs->shown[1].caption, "Vexora");
  // Nothing of it stays: no lists, no hooks into a window that is gone.
  EXPECT_EQ(Form1, nullptr);
  EXPECT_EQ(FunctionNames, nullptr);
  QWidget widget;
  forms::SetHint(&widget, "Подсказка");
  QStatusTipEvent tip(widget.statusTip());
  QApplication::sendEvent(&widget, &tip);
}

// The settings record reads the clock as it is made: a clock that fails
// then is a failure escaping the creation of the second window. One
// last-resort report, a failed exit, and the main window gone with its
// lists.
TEST_F(WindowSetTest, AFailureEscapingTheCreationOfAWindowEndsTheStartWithTheLastResortReport) {
  FailingClock clock(2);
  EXPECT_NE(RunProgram(*qApp), 0);
  EXPECT_EQ(clock.readings, 2);
  ASSERT_EQ(dialogs->shown.size(), 1u);
  EXPECT_EQ(dialogs->shown[0].kind, Shown::Error);
  EXPECT_EQ(dialogs->shown[0].text, "Часы не отвечают");
  EXPECT_EQ(dialogs->shown[0].caption, "Vexora");
  EXPECT_EQ(Form1, nullptr);
  EXPECT_EQ(Form2, nullptr);
  EXPECT_EQ(FunctionNames, nullptr);
}

}  // namespace
