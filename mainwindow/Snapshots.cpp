// vexora-snapshots <output-folder> [--dpi N] [--screen WxH]
//
// Writes a PNG of every window of the program as it opens, and one of each
// page of every page control in it, so that whoever builds a window can look
// at it. The program starts as usual, offscreen, in a temporary base folder
// seeded with the delivered System/ and Properties/ files, with the fonts
// and metrics of a real start: --dpi N is the font resolution a user sets
// (QT_FONT_DPI; 120: the larger font setting), which scales the whole
// window as on a real screen, so that the pictures have the real sizes.
// --screen WxH sets the size of the offscreen screen in pixels (1280x1024
// unless given; 1024x600 shows what a small screen does to the windows,
// which keep inside its work area). Every window that does not fit the
// screen with a usual frame and title bar is reported on stderr.
//
// Files are named after the window's class, followed for a page by the
// page's number (from 1) and caption at each level of nested page
// controls: "TForm1.png", "TForm2-3-Графики функций.png",
// "TForm1-2-Матрицы-1-Вещественные.png"; a state shown beyond the first
// opening is named after it ("TForm9-матрица.png"). The files written are
// printed one a line; a failure is reported on stderr with exit status 1.
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Dialogs.h"
#include "forms/Testing.h"
#include "mainwindow/GrShow.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Startup.h"
#include "matrixtools/ChMatr.h"
#include "matrixtools/ChMatrWithFun.h"
#include "matrixtools/Compare.h"
#include "matrixtools/CopyChange.h"
#include "matrixtools/Equations.h"
#include "matrixtools/Jacobi.h"
#include "matrixtools/OpList.h"
#include "matrixtools/Sequence.h"
#include "matrixtools/SequentialResult.h"
#include "platform/Paths.h"
#include "statistics/CreateCom.h"
#include "statistics/Criterio.h"
#include "values/MParamether.h"

namespace {

// Dialogs never block: every message is printed on stderr, questions are
// answered No, file and colour dialogs are cancelled. Installed for its
// lifetime.
class PrintedDialogs final : public forms::DialogService {
 public:
  PrintedDialogs() { forms::SetDialogService(this); }
  ~PrintedDialogs() override { forms::SetDialogService(nullptr); }
  PrintedDialogs(const PrintedDialogs&) = delete;
  PrintedDialogs& operator=(const PrintedDialogs&) = delete;

  void Error(const std::string& text, const std::string& caption) override {
    Print("error", caption, text);
  }
  void Warning(const std::string& text, const std::string& caption) override {
    Print("warning", caption, text);
  }
  void Information(const std::string& text, const std::string& caption) override {
    Print("information", caption, text);
  }
  bool Question(const std::string& text, const std::string& caption) override {
    Print("question (answered No)", caption, text);
    return false;
  }
  void Notice(const std::string& text) override { Print("notice", forms::ApplicationTitle(), text); }
  std::optional<std::string> OpenFile(const forms::FileDialogRequest& request) override {
    Print("open dialog (cancelled)", request.title, request.fileName);
    return std::nullopt;
  }
  std::optional<std::string> SaveFile(const forms::FileDialogRequest& request) override {
    Print("save dialog (cancelled)", request.title, request.fileName);
    return std::nullopt;
  }
  std::optional<std::int32_t> ChooseColor(std::int32_t) override {
    Print("colour dialog (cancelled)", {}, {});
    return std::nullopt;
  }
  void OpenWithDesktop(const std::string& file, const std::string& program) override {
    Print("opened with the desktop (not done)", program, file);
  }

 private:
  static void Print(const char* kind, const std::string& caption, const std::string& text) {
    std::cerr << "vexora-snapshots: " << kind << ": " << caption << ": " << text << '\n';
  }
};

struct Options {
  std::filesystem::path output;
  int dpi = 96;
  int screenWidth = 1280;
  int screenHeight = 1024;
};

// A positive whole number filling the text.
std::optional<int> Positive(const std::string& text) {
  try {
    std::size_t used = 0;
    const int value = std::stoi(text, &used);
    if (used != text.size() || value <= 0) return std::nullopt;
    return value;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<Options> ParseArguments(int argc, char** argv) {
  Options options;
  bool haveOutput = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--dpi" && i + 1 < argc) {
      const auto dpi = Positive(argv[++i]);
      if (!dpi) return std::nullopt;
      options.dpi = *dpi;
    } else if (arg == "--screen" && i + 1 < argc) {
      const std::string size = argv[++i];
      const std::size_t x = size.find('x');
      if (x == std::string::npos) return std::nullopt;
      const auto width = Positive(size.substr(0, x));
      const auto height = Positive(size.substr(x + 1));
      if (!width || !height) return std::nullopt;
      options.screenWidth = *width;
      options.screenHeight = *height;
    } else if (!haveOutput && !arg.empty() && arg[0] != '-') {
      options.output = arg;
      haveOutput = true;
    } else {
      return std::nullopt;
    }
  }
  if (!haveOutput) return std::nullopt;
  return options;
}

// "TForm12" sorts after "TForm2": the trailing number compares as a number.
std::pair<std::string, int> ClassOrder(const QWidget* window) {
  const std::string name = window->metaObject()->className();
  std::size_t digits = name.size();
  while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
  const int number = digits < name.size() ? std::stoi(name.substr(digits)) : -1;
  return {name.substr(0, digits), number};
}

// The main window, then every other top-level window of the form layer.
std::vector<QWidget*> Windows(QWidget& mainWindow) {
  std::vector<QWidget*> others;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget != &mainWindow && qobject_cast<forms::Form*>(widget)) others.push_back(widget);
  std::sort(others.begin(), others.end(), [](const QWidget* a, const QWidget* b) {
    return ClassOrder(a) < ClassOrder(b);
  });
  others.insert(others.begin(), &mainWindow);
  return others;
}

// A page caption as part of a file name: without the '&' of a mnemonic and
// without characters file systems refuse.
std::string FileNamePart(const QString& caption) {
  QString text;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    const QChar c = caption[i];
    if (c == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') text += caption[++i];
      continue;
    }
    text += QStringLiteral("/\\:*?\"<>|").contains(c) || c.isSpace() ? QChar(' ') : c;
  }
  return forms::ToStd(text.simplified());
}

// The page controls that hold `pages`, outermost first, each with the page
// it lies on.
std::vector<std::pair<forms::PageControl*, int>> Holders(forms::PageControl* pages,
                                                         QWidget* window) {
  std::vector<std::pair<forms::PageControl*, int>> holders;
  for (QWidget* w = pages->parentWidget(); w && w != window; w = w->parentWidget()) {
    auto* outer = qobject_cast<forms::PageControl*>(w);
    if (!outer) continue;
    for (int i = 0; i < outer->PageCount(); ++i)
      if (outer->Page(i)->isAncestorOf(pages)) holders.insert(holders.begin(), {outer, i});
  }
  return holders;
}

class Snapshots {
 public:
  explicit Snapshots(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Shows the window, writes it and each page of its page controls, and
  // hides it again with its pages turned back as they were.
  void Take(QWidget* window) {
    const std::string name = window->metaObject()->className();
    window->show();
    Settle();
    Write(window, name);
    ReportSize(window, name);
    const QList<forms::PageControl*> all = window->findChildren<forms::PageControl*>();
    std::map<forms::PageControl*, int> turned;
    for (forms::PageControl* pages : all) turned[pages] = pages->ActivePageIndex();
    for (forms::PageControl* pages : all) {
      std::string prefix = name;
      for (const auto& [outer, index] : Holders(pages, window)) {
        outer->SetActivePageIndex(index);
        prefix += "-" + std::to_string(index + 1) + "-" + FileNamePart(outer->tabText(index));
      }
      for (int i = 0; i < pages->PageCount(); ++i) {
        pages->SetActivePageIndex(i);
        Settle();
        Write(window, prefix + "-" + std::to_string(i + 1) + "-" + FileNamePart(pages->tabText(i)));
      }
    }
    for (const auto& [pages, index] : turned) pages->SetActivePageIndex(index);
    window->hide();
    Settle();
  }

  // Writes the window as it now stands under the name, shown; it stays
  // shown.
  void TakeAs(QWidget* window, const std::string& name) {
    window->show();
    Settle();
    Write(window, name);
    ReportSize(window, name);
  }

  const std::vector<std::string>& Written() const { return written_; }

 private:
  // Says so when the window with a usual frame is larger than the work
  // area of the screen, in the screen's pixels.
  static void ReportSize(QWidget* window, const std::string& name) {
    const QSize outer = window->size().grownBy(forms::UsualFrame());
    const QSize area = window->screen()->availableGeometry().size();
    if (area.expandedTo(outer) == area) return;
    const double ratio = window->devicePixelRatioF();
    const auto pixels = [ratio](int length) { return std::to_string(qRound(length * ratio)); };
    std::cerr << "vexora-snapshots: " << name << " is larger than the screen: " << pixels(outer.width())
              << " x " << pixels(outer.height()) << " with its frame, the screen's work area "
              << pixels(area.width()) << " x " << pixels(area.height()) << '\n';
  }

  // Layouts and show handlers run from posted events; the second pass takes
  // what the first one posted.
  static void Settle() {
    QApplication::processEvents();
    QApplication::processEvents();
  }

  void Write(QWidget* window, const std::string& name) {
    std::string unique = name;
    for (int n = 2; used_.count(unique); ++n) unique = name + "-" + std::to_string(n);
    used_.insert(unique);
    const std::filesystem::path file = folder_ / (unique + ".png");
    if (!window->grab().save(QString::fromStdString(file.string()), "PNG"))
      throw std::runtime_error("cannot write " + file.string());
    written_.push_back(file.string());
  }

  std::filesystem::path folder_;
  std::set<std::string> used_;
  std::vector<std::string> written_;
};

// States worth seeing beyond the windows as they open: the matrices page
// with a translated expression, the matrix editor with a matrix, the
// result viewer with a complex result, the workbench, the comparisons
// with the parameters listed, the linear-systems window with a solved
// system and its table window, the hypothesis tests with a Pearson
// verdict, the generator with the parameters of a distribution, a
// Jacobian, and the sample statistics with their graphs.
void TakeStates(Snapshots& snapshots) {
  Form1->PageControl1->SetActivePageIndex(TForm1::MatricesPage);
  Form1->Edit3->SetText("A*B+C");
  Form1->Button8Click(Form1->Button8);
  Form1->ListBox3->SetItemIndex(0);
  snapshots.TakeAs(Form1, "TForm1-Матрицы-транслировано");
  // The comparisons with the translated parameters listed.
  Form17->ListBox1->SetItemIndex(0);
  Form17->ListBox2->SetItemIndex(2);
  snapshots.TakeAs(Form17, "TForm17-параметры");
  Form1->Button10Click(Form1->Button10);
  Form9->Edit1->SetText("4");
  Form9->Edit2->SetText("5");
  Form9->Edit1Change(Form9->Button6);
  Form9->StringGrid1->SetCell(1, 1, "2,5");
  snapshots.TakeAs(Form9, "TForm9-матрица");
  // Filled: a standard fill chosen (the formula field disabled), then a
  // formula.
  Form9->Edit1->SetText("5");
  Form9->Edit1Change(Form9->Button6);
  Form9->ComboBox1->SetItemIndex(3);
  Form9->Button7Click(Form9->Button7);
  snapshots.TakeAs(Form9, "TForm9-магический-квадрат");
  Form9->ComboBox1->SetItemIndex(5);
  Form9->Edit4->SetText("sin(i)/(j+1)");
  Form9->Button7Click(Form9->Button7);
  snapshots.TakeAs(Form9, "TForm9-формула");
  Form9->ComboBox1->SetItemIndex(-1);
  Form9->Edit4->SetText("");
  Form9->hide();
  Form1->ComboBox1->SetItemIndex(2);
  Form1->Edit3->SetText("A*2");
  Form1->Button8Click(Form1->Button8);
  Form1->ListBox3->SetItemIndex(0);
  Form1->Button10Click(Form1->Button10);
  Form9->Edit1->SetText("3");
  Form9->Edit2->SetText("4");
  Form9->Edit1Change(Form9->Button6);
  Form9->StringGrid1->SetCell(0, 0, "1,25+-2i");
  Form9->Button1Click(Form9->Button1);
  Form1->Button9Click(Form1->Button9);
  snapshots.TakeAs(FormN, "TFormN-результат");
  FormN->hide();
  Form1->ComboBox1->SetItemIndex(0);
  // The workbench set up on a 4 x 5 real matrix, as the page does.
  Form13->ElementType = 0;
  Form13->Label21->SetCaption(Form1->ComboBox1->Text());
  Form13->ParameterDescriptions = Form1->ListBox4;
  Form13->RealParameterList = RealParameters;
  Form13->RealMatrix = new Matrix<double>(4, 5, 2.5);
  Form13->Edit1->SetText("4");
  Form13->Edit2->SetText("5");
  snapshots.TakeAs(Form13, "TForm13-матрица");
  // A cofactor in the result window and a diagonal form's steps in the
  // list of operations.
  delete Form13->RealMatrix;
  Form13->RealMatrix = new Matrix<double>(3, 3, 1.5);
  for (int i = 0; i < 3; ++i) Form13->RealMatrix->table[i][i] = i + 2;
  Form13->ShowCurrentMatrix();
  Form13->Edit10->SetText("1");
  Form13->Edit12->SetText("2");
  Form13->Button8Click(Form13->Button8);
  snapshots.TakeAs(Form14, "TForm14-минор");
  Form13->RadioGroup2->SetItemIndex(2);
  Form13->Button16Click(Form13->Button16);
  snapshots.TakeAs(Form15, "TForm15-шаги");
  Form14->hide();
  Form15->hide();
  Form13->hide();
  // A 3 x 3 real system solved, and the table window opened to paste.
  Form1->ListBox3->SetItemIndex(-1);
  Form1->Button15Click(Form1->Button15);
  Form18->Edit1->SetText("3");
  Form18->Button6Click(Form18->Button6);
  for (int i = 0; i < 3; ++i) {
    Form18->StringGrid1->SetCell(i, i, std::to_string(i + 2));
    Form18->StringGrid2->SetCell(0, i, "1,5");
  }
  Form18->Button3Click(Form18->Button3);
  Form18->Button1Click(Form18->Button1);
  snapshots.TakeAs(Form18, "TForm18-система");
  Form18->SpeedButton1Click(Form18->SpeedButton1);
  snapshots.TakeAs(Form30, "TForm30-вставить");
  Form18->hide();
  // The hypothesis tests with the Pearson test's longest kind of verdict.
  std::filesystem::copy_file(VEXORA_PERCENT_POINTS_FILE,
                             vx::ProgramPath(Form28->StartFolder, "\\System\\Pirson.pro"),
                             std::filesystem::copy_options::overwrite_existing);
  std::vector<double> sample(60, 0.0);
  sample.insert(sample.end(), 40, 1.0);
  Form28->OnReadSample = [sample] { return sample; };
  Form28->Open();
  Form28->Edit3->SetText("0,03");
  Form28->Edit2->SetText("2");
  Form28->Edit1->SetText("1");
  Form28->Button1Click(Form28->Button1);
  Form28->Button2Click(Form28->Button2);
  snapshots.TakeAs(Form28, "TForm28-Пирсон");
  Form28->hide();
  // The generator's parameter panels, chosen while it is shown.
  Form27->Open();
  for (const int distribution : {1, 8}) {
    Form27->ComboBox5->SetItemIndex(distribution);
    snapshots.TakeAs(Form27, "TForm27-" + Form27->ComboBox5->Item(distribution));
  }
  Form27->ComboBox5->SetItemIndex(0);
  Form27->hide();
  // A Jacobian of three functions and its matrix in the viewer.
  Form29->Open();
  Form29->Memo2->SetLines({"r", "f", "t"});
  Form29->Memo1->SetLines({"r*cos(f)*sin(t)", "r*sin(f)*sin(t)", "r*cos(t)"});
  Form29->Button2Click(Form29->Button2);
  snapshots.TakeAs(Form29, "TForm29-якобиан");
  snapshots.TakeAs(FormN, "TFormN-якобиан");
  FormN->hide();
  Form29->hide();
  // The random-variables page with a sample of 500 values and its
  // confidence interval; their histogram and their empirical distribution
  // function in the graph window.
  Form1->PageControl1->SetActivePageIndex(TForm1::RandomVariablesPage);
  std::string sampleText;
  for (int i = 0; i < 500; ++i) {
    const double u = (i * 0.618034) - static_cast<int>(i * 0.618034);
    const double v = (i * 0.414214) - static_cast<int>(i * 0.414214);
    sampleText += std::to_string(static_cast<int>(1000 * (u + v + 0.5 * u * v))) + "\n";
  }
  Form1->RichEdit1->SetText(sampleText);
  Form1->Edit11->SetText("0,95");
  Form1->Button121Click(Form1->Button121);
  snapshots.TakeAs(Form1, "TForm1-Случайные величины-интервал");
  Form1->Button140Click(Form1->Button140);
  snapshots.TakeAs(Form8, "TForm8-гистограмма");
  Form1->Button113Click(Form1->Button113);
  snapshots.TakeAs(Form8, "TForm8-ЭФР");
  Form8->hide();
  Form1->hide();
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = ParseArguments(argc, argv);
  if (!options) {
    std::cerr << "usage: vexora-snapshots <output-folder> [--dpi N] [--screen WxH]\n";
    return EXIT_FAILURE;
  }
  try {
    const std::filesystem::path output = std::filesystem::absolute(options->output);
    std::filesystem::create_directories(output);
    // Static, so that the folder is removed also when the window set ends
    // the program because the main window could not be built.
    static forms::testing::TempBaseFolder base;
    std::filesystem::copy(VEXORA_SYSTEM_DIR, base.File("System"),
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy(VEXORA_PROPERTIES_DIR, base.File("Properties"),
                          std::filesystem::copy_options::recursive);
    // Always offscreen; the platform takes its screen from a configuration
    // file, the font resolution from where a user sets it.
    {
      const std::string screen = base.File("screen.json");
      if (!forms::testing::WriteBytes(
              screen, "{\"screens\": [{\"name\": \"Screen\", \"x\": 0, \"y\": 0, \"width\": " +
                          std::to_string(options->screenWidth) + ", \"height\": " +
                          std::to_string(options->screenHeight) +
                          ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}"))
        throw std::runtime_error("cannot write the screen configuration");
      qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screen.c_str());
      qputenv("QT_FONT_DPI", QByteArray::number(options->dpi));
    }

    PrintedDialogs dialogs;
    forms::Application app(argc, argv);
    PrepareApplication(app);
    Snapshots snapshots(output);
    {
      WindowSet windows;
      for (QWidget* window : Windows(windows.MainWindow())) snapshots.Take(window);
      TakeStates(snapshots);
    }
    for (const std::string& file : snapshots.Written()) std::cout << file << '\n';
    return EXIT_SUCCESS;
  } catch (const std::exception& failure) {
    std::cerr << "vexora-snapshots: " << failure.what() << '\n';
  } catch (...) {
    std::cerr << "vexora-snapshots: " << forms::FailureText(std::current_exception()) << '\n';
  }
  return EXIT_FAILURE;
}
