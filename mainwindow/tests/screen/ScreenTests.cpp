// The windows as a real start shows them: the program runs under an X
// server of its own (Xvfb) with a window manager (openbox), so that frames
// and title bars count, on the screen and at the font resolution given on
// the command line:
//
//   screen_tests --screen 1024x600 --dpi 96 [--shots <folder>] [GoogleTest options]
//
// The resolution is given to Qt as QT_FONT_DPI, as a user sets it. Every
// window, on every page, must open with its frame inside the screen's
// available area, every control inside its window and no control squeezed
// below the size its text needs or overlapping another. Message boxes are
// as wide as their captions need, and the snapshot program draws the main
// window at the size a real start gives it and names the windows larger
// than a small screen. The texts the program writes into its grids (a
// representative result in each), its long results (complex cells, a
// Jacobian, machine representations: whole, or whole in their tips) and
// the columns of its file dialogs (headings, sizes, types and dates) read
// whole at the size the window opens with. A window that a command opens
// before it asks or reports something is in front and active once the
// boxes are answered (as the window manager stacks and activates them).
// Each frame's size on the screen is printed. With --shots, a PNG of the
// window is written for every window and page looked at.
//
// The X server and the window manager are started on a free display and
// ended with the tests; every wait for them or for a window is bounded.
// Without Xvfb or openbox (tools/setup.sh installs both) the tests are
// skipped.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QHeaderView>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <QWindow>

#include <xcb/xcb.h>

#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Dialogs.h"
#include "forms/StringGrid.h"
#include "forms/Testing.h"
#include "mainwindow/GrShow.h"
#include "mainwindow/Logic.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Startup.h"
#include "matrixtools/ChMatr.h"
#include "matrixtools/ChMatrWithFun.h"
#include "matrixtools/Equations.h"
#include "matrixtools/Jacobi.h"
#include "matrixtools/OpList.h"
#include "matrixtools/Sequence.h"
#include "numbertools/Formats.h"
#include "numbertools/Hardware.h"
#include "numbertools/NumList.h"
#include "numbertools/Rational.h"
#include "numbertools/Roman.h"
#include "numbertools/UnitsConv.h"
#include "statistics/CreateCom.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Setting {
  int width = 1024;
  int height = 600;
  int dpi = 96;
  std::string shots;  // folder for screen shots; none when empty
};
Setting g_setting;

// The program named, looked up in PATH; empty when it is not there.
std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string file = folders.substr(start, end - start) + "/" + name;
    if (end > start && ::access(file.c_str(), X_OK) == 0) return file;
    start = end + 1;
  }
  return {};
}

// A child process that ends with the test process at the latest.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { Stop(); }

  // Starts the program with the arguments and the environment changes
  // ("NAME=value"), its output into `log`; `keep` is a descriptor the child
  // inherits. False when it cannot be started.
  bool Start(const std::vector<std::string>& arguments, const std::vector<std::string>& settings,
             const std::string& log, int keep = -1) {
    std::vector<std::string> environment = settings;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      const std::string name = entry.substr(0, entry.find('='));
      bool replaced = false;
      for (const std::string& s : settings) replaced = replaced || s.rfind(name + "=", 0) == 0;
      if (!replaced) environment.push_back(entry);
    }
    // Everything the child needs is made before the fork.
    std::vector<char*> argv, envp;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) return false;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::dup2(out, 1);
      ::dup2(out, 2);
      if (keep >= 0) ::fcntl(keep, F_SETFD, 0);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    ::close(out);
    return pid_ > 0;
  }

  // True while the process runs.
  bool Running() {
    if (pid_ <= 0) return false;
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
    return pid_ > 0;
  }

  // Asks the process to end, and ends it when it has not within 5 s.
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

// Xvfb on the first free display, and openbox on it.
class XServer {
 public:
  // Empty when both run; otherwise why not.
  std::string Start(const std::string& folder) {
    const std::string xvfb = FindProgram("Xvfb"), openbox = FindProgram("openbox");
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return "no pipe";
    const std::string screen =
        std::to_string(g_setting.width) + "x" + std::to_string(g_setting.height) + "x24";
    // Xvfb writes the display it took to the descriptor once it accepts
    // connections.
    const bool started = server_.Start(
        {xvfb, "-displayfd", std::to_string(pipe[1]), "-screen", "0", screen, "-dpi", "96",
         "-nolisten", "tcp", "-noreset"},
        {}, folder + "/Xvfb.log", pipe[1]);
    ::close(pipe[1]);
    std::string number;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (started && Clock::now() < deadline) {
      pollfd wait{pipe[0], POLLIN, 0};
      if (::poll(&wait, 1, 100) <= 0) continue;
      char c;
      if (::read(pipe[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(pipe[0]);
    if (number.empty()) return "Xvfb did not start (see " + folder + "/Xvfb.log)";
    display_ = ":" + number;
    // openbox runs its start-up command once it manages the screen.
    const std::string ready = folder + "/openbox-ready";
    // Its settings are the installed ones, and what it writes stays in the
    // folder.
    if (!manager_.Start({openbox, "--sm-disable", "--startup", "touch " + ready},
                        {"DISPLAY=" + display_, "XDG_CONFIG_HOME=" + folder + "/config",
                         "XDG_CACHE_HOME=" + folder + "/cache", "XDG_DATA_HOME=" + folder + "/data"},
                        folder + "/openbox.log"))
      return "openbox did not start";
    const auto managed = Clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(ready)) {
      if (Clock::now() > managed || !manager_.Running())
        return "openbox did not start (see " + folder + "/openbox.log)";
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
  }

  void Stop() {
    manager_.Stop();
    server_.Stop();
  }

  const std::string& Display() const { return display_; }

 private:
  Child server_, manager_;
  std::string display_;
};

// Processes events until `done` holds, at most `seconds`; whether it holds.
bool WaitUntil(const std::function<bool()>& done, double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    QApplication::processEvents();
    if (done()) return true;
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::string Text(const QRect& r) {
  return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" +
         std::to_string(r.x()) + "+" + std::to_string(r.y());
}

// The window with its frame as the window system has it now.
QRect Frame(QWidget* window) {
  return window->windowHandle() ? window->windowHandle()->frameGeometry() : QRect();
}

// Waits until the window manager has framed the shown window and its frame
// stands still.
void Settle(QWidget* window) {
  const bool framed = WaitUntil(
      [window] {
        return window->windowHandle() && window->windowHandle()->isExposed() &&
               !window->windowHandle()->frameMargins().isNull();
      },
      10);
  EXPECT_TRUE(framed) << window->metaObject()->className() << " was not framed";
  QRect last;
  int still = 0;
  WaitUntil(
      [&] {
        const QRect now = Frame(window);
        still = now == last ? still + 1 : 0;
        last = now;
        return still >= 5;
      },
      5);
}

// Everything the tests share: the X server, the application and the base
// folder with the delivered files.
class ScreenEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (FindProgram("Xvfb").empty() || FindProgram("openbox").empty())
      GTEST_SKIP() << "Xvfb or openbox is not installed (tools/setup.sh installs both): "
                      "the windows are not checked under a real X server";
    folder_ = std::make_unique<forms::testing::TempBaseFolder>();
    std::filesystem::copy(VEXORA_SYSTEM_DIR, folder_->File("System"),
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy(VEXORA_PROPERTIES_DIR, folder_->File("Properties"),
                          std::filesystem::copy_options::recursive);
    folder_->MakeFolder("x");
    const std::string failure = server_.Start(folder_->File("x"));
    ASSERT_EQ(failure, "");
    // Qt's own settings (the file dialogs' view and columns) as on a first
    // start, whatever the user running the tests has chosen.
    folder_->MakeFolder("x/qt");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder_->File("x/qt")));
    qputenv("DISPLAY", QByteArray::fromStdString(server_.Display()));
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_FONT_DPI", QByteArray::number(g_setting.dpi));
    static int argc = 1;
    static char name[] = "screen_tests";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<forms::Application>(argc, argv);
    PrepareApplication(*app_);
  }

  void TearDown() override {
    app_.reset();
    server_.Stop();
    folder_.reset();
  }

 private:
  std::unique_ptr<forms::testing::TempBaseFolder> folder_;
  XServer server_;
  std::unique_ptr<forms::Application> app_;
};

class ScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QApplication::instance()) return;
    windows_ = std::make_unique<WindowSet>();
  }
  static void TearDownTestSuite() { windows_.reset(); }

  void SetUp() override {
    ASSERT_TRUE(windows_) << "the program did not start";
    Show(Form1);
  }

  static void Show(QWidget* window) {
    window->show();
    Settle(window);
  }

  // The frame inside the available area, and the window's controls as a
  // user needs them.
  static void Check(QWidget* window, const std::string& where) {
    CheckFrame(window, where);
    for (const std::string& fault : forms::testing::LayoutFaults(window))
      ADD_FAILURE() << where << ": " << fault;
  }

  // The frame inside the available area (its size printed, the window shot
  // when asked for).
  static void CheckFrame(QWidget* window, const std::string& where) {
    Settle(window);
    const QRect area = window->screen()->availableGeometry();
    const QRect frame = Frame(window);
    EXPECT_TRUE(area.contains(frame))
        << where << ": the frame " << Text(frame) << " is not inside the screen " << Text(area);
    // The size on the screen, in its pixels, for the record.
    const double ratio = window->devicePixelRatioF();
    std::cout << "[ frame    ] " << where << ": " << qRound(frame.width() * ratio) << " x "
              << qRound(frame.height() * ratio) << std::endl;
    Shoot(window, where);
  }

  // A PNG of the window with its frame, when asked for.
  static void Shoot(QWidget* window, const std::string& where) {
    if (g_setting.shots.empty()) return;
    std::string name;
    for (const char c : where) name += c == '/' || c == ' ' ? '_' : c;
    const std::string file = g_setting.shots + "/" + name + ".png";
    const QRect frame = Frame(window);
    const QPixmap shot =
        window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    EXPECT_TRUE(shot.save(QString::fromStdString(file), "PNG"))
        << "cannot write " << file;
  }

  // The expression translated on the matrices page over the element type
  // (the selector's index), and the matrix editor opened on its first
  // parameter with rows x cols cells.
  static void EditFirstParameter(const std::string& expression, int type, int rows, int cols) {
    Form1->PageControl1->SetActivePageIndex(TForm1::MatricesPage);
    Form1->ComboBox1->SetItemIndex(type);
    Form1->Edit3->SetText(expression);
    Form1->Button8->click();
    Form1->ListBox3->SetItemIndex(0);
    Form1->Button10->click();
    Show(Form9);
    Form9->Edit1->SetText(std::to_string(rows));
    Form9->Edit2->SetText(std::to_string(cols));
    Form9->Button6->click();
  }

  // The main window, then every other window of the form layer.
  static std::vector<QWidget*> Windows() {
    std::vector<QWidget*> all{Form1};
    for (QWidget* window : windows_->Windows())
      if (window != Form1) all.push_back(window);
    return all;
  }

  static std::unique_ptr<WindowSet> windows_;
};

std::unique_ptr<WindowSet> ScreenTest::windows_;

TEST_F(ScreenTest, EveryWindowAndPageFitsTheScreenAndShowsItsControlsWhole) {
  forms::testing::ScriptedDialogs dialogs;
  for (QWidget* window : Windows()) {
    Show(window);
    forms::testing::ForEachPage(window, [window](const std::string& where) { Check(window, where); });
    if (window != Form1) window->hide();
  }
  for (const auto& shown : dialogs.shown) ADD_FAILURE() << shown.caption << ": " << shown.text;
}

// The generator's parameter frames change with the distribution chosen.
TEST_F(ScreenTest, TheGeneratorFitsWithTheParametersOfEveryDistribution) {
  forms::testing::ScriptedDialogs dialogs;
  Show(Form27);
  for (int i = 0; i < Form27->ComboBox5->Count(); ++i) {
    Form27->ComboBox5->SetItemIndex(i);
    Check(Form27, "TForm27 / " + Form27->ComboBox5->Item(i));
  }
  Form27->hide();
}

// The longest captions of the program's message boxes are not cut by the
// title bar: a box is as wide as its caption in the bold font and the
// frame's icon and button.
TEST_F(ScreenTest, MessageBoxesAreAsWideAsTheirCaptions) {
  const std::string captions[] = {
      "Ошибка при инициализации системы последовательных вычислений",
      "Ошибка при выполнении последовательности вычислений",
      "Ошибка при уничтожении главного окна приложения",
      "Ошибка при преобразовании совокупности",
      "Ошибка при дифференцировании",
  };
  QFont bold = QApplication::font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  for (const std::string& caption : captions) {
    const int need = metrics.horizontalAdvance(forms::ToQ(caption)) + 48;
    int width = 0;
    bool seen = false;
    QTimer::singleShot(0, [&] {
      const auto shown = [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); };
      WaitUntil(shown, 10);
      QMessageBox* box = shown();
      if (!box) return;
      seen = true;
      Settle(box);
      width = box->width();
      Check(box, "QMessageBox " + caption);
      box->done(0);
    });
    forms::Dialogs().Error("Ошибка вычислений", caption);
    EXPECT_TRUE(seen) << caption;
    EXPECT_GE(width, need) << caption;
  }
}

// ---------------------------------------------------------------- the window asked for

// The client windows of the screen named by a property of its root window
// (a list of windows, or one), as the window manager has them now.
std::vector<xcb_window_t> RootWindows(const char* property) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return {};
  xcb_connection_t* x = x11->connection();
  const auto length = static_cast<std::uint16_t>(std::strlen(property));
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, length, property), nullptr);
  if (!atom) return {};
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      x, xcb_get_property(x, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1024), nullptr);
  std::free(atom);
  std::vector<xcb_window_t> windows;
  if (reply) {
    const auto* data = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    windows.assign(data, data + xcb_get_property_value_length(reply) / sizeof(xcb_window_t));
    std::free(reply);
  }
  return windows;
}

// Nothing when the window is the active one, for the program and for the
// window manager, and stacked above every other; otherwise what stands.
std::optional<std::string> NotInFront(QWidget* window) {
  const auto active = RootWindows("_NET_ACTIVE_WINDOW");
  const auto stacking = RootWindows("_NET_CLIENT_LIST_STACKING");
  const auto place = [&stacking](QWidget* w) {
    return std::find(stacking.begin(), stacking.end(), static_cast<xcb_window_t>(w->winId())) -
           stacking.begin();
  };
  const bool front = window->isVisible() && QApplication::activeWindow() == window &&
                     !active.empty() && active.front() == window->winId() &&
                     place(window) + 1 == static_cast<std::ptrdiff_t>(stacking.size());
  if (front) return std::nullopt;
  const QWidget* activeWindow = QApplication::activeWindow();
  return std::string("active: ") +
         (activeWindow ? activeWindow->metaObject()->className() : "none") +
         ", stacked at " + std::to_string(place(window)) + " (the main window at " +
         std::to_string(place(Form1)) + ", of " + std::to_string(stacking.size()) + ")";
}

// Answers the program's boxes while it lives, as a user does once a box is
// on the screen and has the focus: "Нет" to a question, "OK" to the
// others.
class BoxAnswerer {
 public:
  BoxAnswerer() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
    timer_.start(20);
  }
  std::vector<std::string> captions;  // of the boxes answered, in order

 private:
  void Answer() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box == last_ || !box->windowHandle() || !box->windowHandle()->isExposed() ||
        box->windowHandle()->frameMargins().isNull() || QApplication::activeWindow() != box)
      return;
    const auto active = RootWindows("_NET_ACTIVE_WINDOW");
    if (active.empty() || active.front() != box->winId()) return;
    last_ = box;
    captions.push_back(box->windowTitle().toStdString());
    QAbstractButton* no = box->button(QMessageBox::No);
    (no ? no : box->button(QMessageBox::Ok))->click();
  }
  QTimer timer_;
  QPointer<QMessageBox> last_;
};

// A command that opens a window and then asks or reports something in a
// box: once the boxes are answered, the window the user asked for is in
// front and active. The calculator's tools (from their keys and from the
// menu "Окно") with a base-16 display that asks twice about its 'e's and
// then cannot be read; the graph of a function the program does not know.
TEST_F(ScreenTest, TheWindowAskedForIsInFrontOnceItsBoxesAreAnswered) {
  const auto run = [](const std::string& where, QWidget* window, std::size_t boxes,
                      const std::function<void()>& command) {
    BoxAnswerer answerer;
    // From the event loop, as a click reaches the program.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
      command();
      loop.quit();
    });
    loop.exec();
    EXPECT_EQ(answerer.captions.size(), boxes) << where;
    std::optional<std::string> fault;
    WaitUntil([&] { return !(fault = NotInFront(window)); }, 5);
    EXPECT_FALSE(fault) << where << ": " << fault.value_or("");
  };
  const auto calculatorTool = [&](const std::string& where, QWidget* window,
                                  const std::function<void()>& press) {
    Form1->PageControl1->SetActivePageIndex(TForm1::CalculatorPage);
    Form1->DisplayBase = 16;
    Form1->Edit5->SetText("1.9E6e+3");
    run(where, window, 3, press);
  };
  Show(Form1);
  struct Tool {
    const char* name;
    forms::Button* TForm1::*key;
    QWidget* window;
  };
  const Tool tools[] = {
      {"Конвертер", &TForm1::Button122, Form21},  {"Дроби", &TForm1::Button114, Form23},
      {"Маш. пред.", &TForm1::Button107, Form25}, {"Рим. числа", &TForm1::Button112, Form26},
      {"Форматы", &TForm1::Button146, Form31},    {"Цел. наборы", &TForm1::Button127, Form24},
  };
  for (const Tool& tool : tools) {
    calculatorTool(tool.name, tool.window, [&] { (Form1->*tool.key)->click(); });
    tool.window->hide();
  }
  // From the menu; then again with the window behind the main window.
  calculatorTool("Окно / Конвертер величин", Form21, [] { Form1->N84->trigger(); });
  Form1->activateWindow();
  Form1->raise();
  ASSERT_TRUE(WaitUntil([] { return !NotInFront(Form1); }, 5)) << NotInFront(Form1).value_or("");
  calculatorTool("Конвертер again", Form21, [] { Form1->Button122->click(); });
  Form21->hide();
  // The graph from the functions page; then drawn again from its own
  // window, which stays in front.
  Form1->PageControl1->SetActivePageIndex(TForm1::FunctionsPage);
  Form1->Edit1->SetText("exp(x)");
  run("Трансляция", Form1, 0, [] { Form1->Button1->click(); });
  run("График", Form8, 1, [] { Form1->Button6->click(); });
  run("TForm8 / Построить график", Form8, 1, [] { Form8->Button1->click(); });
  Form8->hide();
  Form1->PageControl1->SetActivePageIndex(TForm1::CalculatorPage);
  Form1->DisplayBase = 10;
  Form1->Edit5->SetText("0");
}

// ---------------------------------------------------------------- texts read whole

// Whether a text that needs `need` pixels of its column (its margins
// included) reads whole in the view: the column is that wide, and the
// horizontal scroll bar at its end brings the text's end into view. The
// scroll bar is left as it was.
template <class View>
bool ReadsWhole(View& view, int column, int need) {
  if (view.columnWidth(column) < need) return false;
  QScrollBar* bar = view.horizontalScrollBar();
  const int was = bar->value();
  bar->setValue(bar->maximum());
  QApplication::processEvents();
  const bool reached = view.columnViewportPosition(column) + need <= view.viewport()->width();
  bar->setValue(was);
  QApplication::processEvents();
  return reached;
}

// The room an item of the view needs for the text: its width in the view's
// font and the style's margins on either side (and a grid's line).
int ItemNeed(const QAbstractItemView& view, const QString& text, bool gridLine) {
  const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
  return static_cast<int>(std::ceil(QFontMetricsF(view.font()).horizontalAdvance(text))) +
         2 * margin + (gridLine ? 1 : 0);
}

// Every cell of the grids that holds a text reads it whole; each cell is
// scrolled into view first, as a user does.
void CheckCells(const std::string& where,
                const std::vector<std::pair<std::string, forms::StringGrid*>>& grids) {
  for (const auto& [name, grid] : grids) {
    if (!grid->isVisible()) {
      ADD_FAILURE() << where << ": " << name << " is not shown";
      continue;
    }
    for (int row = 0; row < grid->RowCount(); ++row)
      for (int col = 0; col < grid->ColCount(); ++col) {
        const std::string text = grid->Cell(col, row);
        if (text.empty()) continue;
        grid->scrollTo(grid->model()->index(row, col));
        QApplication::processEvents();
        const int need = ItemNeed(*grid, forms::ToQ(text), grid->showGrid());
        EXPECT_TRUE(ReadsWhole(*grid, col, need))
            << where << ": " << name << " cell (" << col << ", " << row << ") \"" << text
            << "\" needs " << need << " px, its column is " << grid->columnWidth(col)
            << " px in a view of " << grid->viewport()->width() << " px";
      }
    grid->scrollToTop();
  }
}

// The results of the program's grids, each filled as a user fills it, read
// whole at the size its window opens with.
TEST_F(ScreenTest, ResultGridsReadWhole) {
  forms::testing::ScriptedDialogs dialogs;
  // The window as a user needs it, and the texts of its grids.
  const auto results = [](QWidget* window, const std::string& where,
                          const std::vector<std::pair<std::string, forms::StringGrid*>>& grids) {
    Check(window, where);
    CheckCells(where, grids);
  };
  // The editor on A, filled by a formula.
  EditFirstParameter("A/3", 0, 3, 3);
  Form9->ComboBox1->SetItemIndex(5);
  Form9->Edit4->SetText("sin(i+2*j)/(j+1)");
  Form9->Button7->click();
  results(Form9, "TForm9 / формула", {{"StringGrid1", Form9->StringGrid1}});
  Form9->Button1->click();
  // A/3 in the result viewer.
  Form1->Button9->click();
  Show(FormN);
  results(FormN, "TFormN / A÷3", {{"StringGrid1", FormN->StringGrid1}});
  FormN->hide();
  // The inverse of A on the workbench.
  Form1->Button12->click();
  Show(Form13);
  Form13->RadioGroup2->SetItemIndex(0);
  Form13->Button16->click();
  Form15->hide();
  results(Form13, "TForm13 / обратная", {{"StringGrid1", Form13->StringGrid1}});
  Form13->hide();
  // A 3 x 3 system solved: x = (2/7, -1/7, 6/7), in 15 digits.
  Form1->ListBox3->SetItemIndex(-1);
  Form1->Button15->click();
  Show(Form18);
  Form18->Edit1->SetText("3");
  Form18->Button6->click();
  const char* const coefficients[3][3] = {{"7", "1", "-1"}, {"-3", "-1", "2"}, {"-2", "1", "2"}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) Form18->StringGrid1->SetCell(c, r, coefficients[r][c]);
    Form18->StringGrid2->SetCell(0, r, "1");
  }
  Form18->Button3->click();
  Form18->Button1->click();
  ASSERT_TRUE(Form18->StringGrid3->isVisible());
  EXPECT_NE(Form18->StringGrid3->Cell(0, 0).find("285714285714286"), std::string::npos);
  results(Form18, "TForm18 / система 3 × 3",
          {{"StringGrid1", Form18->StringGrid1},
           {"StringGrid2", Form18->StringGrid2},
           {"StringGrid3", Form18->StringGrid3}});
  Form18->hide();
  // The truth table of a function of three arguments.
  Form1->PageControl1->SetActivePageIndex(TForm1::FunctionsPage);
  Form1->Edit1->SetText("c|(a&!b)");
  Form1->Button1->click();
  Form1->Button14->click();
  Show(Form16);
  results(Form16, "TForm16 / c|(a&!b)", {{"StringGrid1", Form16->StringGrid1}});
  Form16->hide();
  for (const auto& shown : dialogs.shown) ADD_FAILURE() << shown.caption << ": " << shown.text;
}

// Whether a single-line field reads whole: it shows its text from the
// first character, and the whole of it or else its tool tip gives the
// whole text, in lines that fit the screen.
bool FieldReadsWhole(forms::Edit& field) {
  if (forms::testing::FieldShowsWhole(field)) return true;
  if (field.cursorPosition() != 0) return false;
  const QPoint at(4, field.height() / 2);
  QHelpEvent help(QEvent::ToolTip, at, field.mapToGlobal(at));
  QApplication::sendEvent(&field, &help);
  QString tip = QToolTip::text();
  tip.remove(QLatin1Char('\n'));
  const auto shownTip = [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->inherits("QTipLabel") && w->isVisible()) return w;
    return static_cast<QWidget*>(nullptr);
  };
  const QWidget* label = shownTip();
  const bool fits = label && label->screen()->availableGeometry().contains(label->frameGeometry());
  QToolTip::hideText();
  WaitUntil([&] { return !shownTip(); }, 2);
  return fits && tip == field.text();
}

// The results that are longer than a number read whole at the size their
// window opens with: complex cells of the matrix result viewer, in the
// grid and in the cell's editor; the Jacobian's determinant; the machine
// representations of a real, those of the double size in their fields.
TEST_F(ScreenTest, LongResultsReadWhole) {
  forms::testing::ScriptedDialogs dialogs;
  // A·A + inv(A) over complex numbers.
  EditFirstParameter("A*A+inv(A)", 2, 2, 2);
  const char* const cells[2][2] = {{"1+2i", "3"}, {"-1i", "2-1i"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) Form9->StringGrid1->SetCell(c, r, cells[r][c]);
  Form9->Button1->click();
  Form1->Button9->click();
  Show(FormN);
  Check(FormN, "TFormN / комплексная");
  CheckCells("TFormN / комплексная", {{"StringGrid1", FormN->StringGrid1}});
  // The editor of the cell scrolled into view.
  forms::StringGrid* grid = FormN->StringGrid1;
  const QModelIndex cell = grid->model()->index(0, 0);
  grid->scrollTo(cell);
  grid->setCurrentIndex(cell);
  grid->edit(cell);
  QApplication::processEvents();
  auto* editor = grid->viewport()->findChild<QLineEdit*>();
  ASSERT_TRUE(editor && editor->isVisible());
  editor->home(false);
  EXPECT_TRUE(forms::testing::FieldShowsWhole(*editor))
      << editor->text().toStdString() << " in " << editor->width() << " px";
  grid->closePersistentEditor(cell);
  grid->setFocus();
  FormN->hide();
  Form1->ComboBox1->SetItemIndex(0);

  // The Jacobian of spherical coordinates.
  Form29->Open();
  Form29->Memo2->SetText("r\nt\nf");
  Form29->Memo1->SetText("r*sin(t)*cos(f)\nr*sin(t)*sin(f)\nr*cos(t)");
  Form29->Button2->click();
  FormN->hide();
  Settle(Form29);
  ASSERT_GT(Form29->Edit1->Text().size(), 60u);
  EXPECT_TRUE(FieldReadsWhole(*Form29->Edit1)) << Form29->Edit1->Text();
  Form29->hide();

  // The machine representations of -0.1, from the calculator.
  Form1->PageControl1->SetActivePageIndex(TForm1::CalculatorPage);
  Form1->DisplayBase = 10;
  Form1->Edit5->SetText("-0.1");
  Form1->Button107->click();
  Settle(Form25);
  for (const int size : {1, 0, 2}) {
    Form25->RadioGroup1->SetItemIndex(size);
    Form25->Button1->click();
    for (forms::Edit* field : {Form25->Edit4, Form25->Edit5, Form25->Edit6}) {
      const std::string where =
          "TForm25 / " + Form25->RadioGroup1->Item(size) + ": " + field->Text();
      if (size == 2) {
        EXPECT_TRUE(FieldReadsWhole(*field)) << where;
      } else {
        EXPECT_TRUE(forms::testing::FieldShowsWhole(*field)) << where << " in " << field->width();
      }
    }
  }
  Form25->RadioGroup1->SetItemIndex(1);
  Check(Form25, "TForm25 / -0.1");
  Form25->hide();
  Form1->Edit5->SetText("0");
  for (const auto& shown : dialogs.shown) ADD_FAILURE() << shown.caption << ": " << shown.text;
}

// The headings of the file list and its size, type and date columns read
// whole (the name column is the one that gives way).
void CheckFileColumns(QFileDialog& dialog, const std::string& where) {
  QTreeView* list = dialog.findChild<QTreeView*>();
  ASSERT_TRUE(list && list->isVisible()) << where << ": no list of files with columns";
  QHeaderView* header = list->header();
  const QAbstractItemModel& model = *list->model();
  for (int column = 0; column < header->count(); ++column) {
    if (header->isSectionHidden(column)) continue;
    const QString text = model.headerData(column, Qt::Horizontal).toString();
    // Where the style puts the heading's text in its section.
    QStyleOptionHeader option;
    option.initFrom(header);
    option.rect = QRect(0, 0, header->sectionSize(column), header->height());
    option.section = column;
    option.text = text;
    option.state |= QStyle::State_Horizontal;
    if (header->isSortIndicatorShown() && header->sortIndicatorSection() == column)
      option.sortIndicator = header->sortIndicatorOrder() == Qt::AscendingOrder
                                 ? QStyleOptionHeader::SortDown
                                 : QStyleOptionHeader::SortUp;
    const QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
    const int textWidth =
        static_cast<int>(std::ceil(QFontMetricsF(header->font()).horizontalAdvance(text)));
    const int need = textWidth + option.rect.width() - label.width();
    EXPECT_TRUE(ReadsWhole(*list, column, need))
        << where << ": the heading \"" << text.toStdString() << "\" needs " << need
        << " px, its column is " << header->sectionSize(column) << " px in a view of "
        << list->viewport()->width() << " px";
  }
  const QModelIndex folder = list->rootIndex();
  for (int row = 0; row < model.rowCount(folder); ++row)
    for (int column = 1; column < std::min(4, model.columnCount(folder)); ++column) {
      const QString text = model.index(row, column, folder).data().toString();
      if (text.isEmpty()) continue;
      const int need = ItemNeed(*list, text, false);
      EXPECT_TRUE(ReadsWhole(*list, column, need))
          << where << ": \"" << text.toStdString() << "\" under \""
          << model.headerData(column, Qt::Horizontal).toString().toStdString() << "\" needs "
          << need << " px, its column is " << list->columnWidth(column) << " px in a view of "
          << list->viewport()->width() << " px";
    }
}

// The file dialogs on a folder holding a short-named file.
TEST_F(ScreenTest, FileDialogsShowTheirColumnsWhole) {
  forms::testing::TempBaseFolder folder;
  ASSERT_TRUE(forms::testing::WriteBytes(folder.File("a.txt"), "1\r\n"));
  // The program's file dialog (open or save) opened on the folder; once it
  // lists its files, they are checked and it is cancelled.
  const auto checkDialog = [&folder](bool save) {
    const std::string where = save ? "QFileDialog save" : "QFileDialog open";
    bool seen = false;
    QTimer::singleShot(0, [&] {
      const auto shown = [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); };
      WaitUntil(shown, 10);
      QFileDialog* dialog = shown();
      if (!dialog) {
        if (QWidget* other = QApplication::activeModalWidget()) other->close();
        return;
      }
      seen = true;
      Settle(dialog);
      // The files are listed by a thread of their own; then their columns
      // stand still.
      QTreeView* list = dialog->findChild<QTreeView*>();
      const auto listed = [list] {
        if (!list) return false;
        const QAbstractItemModel& model = *list->model();
        return model.rowCount(list->rootIndex()) > 0 &&
               !model.index(0, 2, list->rootIndex()).data().toString().isEmpty();
      };
      EXPECT_TRUE(WaitUntil(listed, 10)) << where << ": the folder's file is not listed";
      std::vector<int> last;
      int still = 0;
      WaitUntil(
          [&] {
            std::vector<int> now;
            for (int c = 0; list && c < list->header()->count(); ++c) now.push_back(list->columnWidth(c));
            still = now == last ? still + 1 : 0;
            last = now;
            return still >= 10;
          },
          5);
      // Qt's own dialog: its frame, and its columns.
      CheckFrame(dialog, where);
      CheckFileColumns(*dialog, where);
      dialog->reject();
    });
    const forms::FileDialogRequest request{"", folder.Path(), "", "txt", "Текстовые файлы|*.txt"};
    if (save)
      forms::Dialogs().SaveFile(request);
    else
      forms::Dialogs().OpenFile(request);
    EXPECT_TRUE(seen) << where << " was not shown";
  };
  checkDialog(false);
  checkDialog(true);
}

// Runs the snapshot program into the folder on a screen of the size given
// ("1024x600") at the tests' font resolution; what it reported on stderr,
// or nullopt when it failed.
std::optional<std::string> RunSnapshots(const std::string& folder, const QString& screen) {
  QProcess snapshots;
  snapshots.start(VEXORA_SNAPSHOTS, {QString::fromStdString(folder), "--dpi",
                                     QString::number(g_setting.dpi), "--screen", screen});
  const bool ended = snapshots.waitForFinished(120000);
  const std::string report = snapshots.readAllStandardError().toStdString();
  EXPECT_TRUE(ended) << "the snapshot program did not end";
  EXPECT_EQ(snapshots.exitCode(), 0) << report;
  if (!ended || snapshots.exitCode() != 0) return std::nullopt;
  return report;
}

// The snapshot program draws the main window at the size a real start
// gives it (its frame aside), and finds, as the real start does, that every
// window fits the screen.
TEST_F(ScreenTest, TheSnapshotProgramDrawsTheMainWindowAtItsRealSize) {
  forms::testing::TempBaseFolder output;
  const auto report = RunSnapshots(
      output.Path(), QString::number(g_setting.width) + "x" + QString::number(g_setting.height));
  ASSERT_TRUE(report);
  EXPECT_EQ(report->find("larger than the screen"), std::string::npos) << *report;
  const QSize drawn = QImageReader(QString::fromStdString(output.File("TForm1.png"))).size();
  const double ratio = Form1->devicePixelRatioF();
  const QSize real(qRound(Form1->width() * ratio), qRound(Form1->height() * ratio));
  EXPECT_LE(std::abs(drawn.width() - real.width()), 2) << drawn.width() << " " << real.width();
  EXPECT_LE(std::abs(drawn.height() - real.height()), 2) << drawn.height() << " " << real.height();
}

// On a screen too small for them, the snapshot program names exactly the
// windows that are larger than the screen with a usual frame.
TEST_F(ScreenTest, TheSnapshotProgramReportsTheWindowsLargerThanTheScreen) {
  forms::testing::TempBaseFolder output;
  const QSize screen(640, 400);
  const auto report = RunSnapshots(output.Path(), "640x400");
  ASSERT_TRUE(report);
  const double ratio = g_setting.dpi / 96.0;
  const QSize frame = QSize(0, 0).grownBy(forms::UsualFrame());
  int larger = 0;
  for (const auto& entry : std::filesystem::directory_iterator(output.Path())) {
    // The pictures of the windows as they open, named after their class.
    const std::string name = entry.path().stem().string();
    if (entry.path().extension() != ".png" || name.find('-') != std::string::npos) continue;
    const QSize drawn = QImageReader(QString::fromStdString(entry.path().string())).size();
    // The screen's size is in its pixels, as the pictures are.
    const bool fits = drawn.width() + qRound(frame.width() * ratio) <= screen.width() &&
                      drawn.height() + qRound(frame.height() * ratio) <= screen.height();
    const bool reported = report->find(" " + name + " is larger than the screen") != std::string::npos;
    EXPECT_EQ(reported, !fits) << name << " " << drawn.width() << " x " << drawn.height();
    larger += !fits;
  }
  EXPECT_GT(larger, 0) << "no window is larger than the small screen";
}

// A positive whole number filling the text, or nullopt.
std::optional<int> Positive(const std::string& text) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value <= 0 || value > 100000) return std::nullopt;
  return static_cast<int>(value);
}

bool ParseArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    if (arg == "--dpi") {
      const auto dpi = Positive(value);
      if (!dpi) return false;
      g_setting.dpi = *dpi;
    } else if (arg == "--screen") {
      const std::size_t x = value.find('x');
      if (x == std::string::npos) return false;
      const auto width = Positive(value.substr(0, x)), height = Positive(value.substr(x + 1));
      if (!width || !height) return false;
      g_setting.width = *width;
      g_setting.height = *height;
    } else if (arg == "--shots") {
      g_setting.shots = std::filesystem::absolute(value).string();
      std::filesystem::create_directories(g_setting.shots);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!ParseArguments(argc, argv)) {
    std::fprintf(stderr, "usage: screen_tests [--screen WxH] [--dpi N] [--shots folder]\n");
    return EXIT_FAILURE;
  }
  ::testing::AddGlobalTestEnvironment(new ScreenEnvironment);
  return RUN_ALL_TESTS();
}

