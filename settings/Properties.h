#pragma once
// The options window "Параметры" and, at the same time, the settings record
// of the whole program, reached through Form2. Its controls are an edited
// copy; the members below are the settings in force and change only when
// the controls are applied (ApplySettings: "ОК", "Применить" and start-up).
// ShowSettings puts the members back into the controls.
//
// Applying also writes the engine's ZeroTolerance, ComparisonTolerance,
// NumberFromZero and OutputFormat, four fields of RandomGenerator and the
// virtual floating-point control word.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Formula.h"
#include "forms/Controls.h"
#include "forms/Dialogs.h"
#include "settings/MatrixClipBrd.h"
#include "settings/OutputFormatControls.h"
#include "settings/RandContainer.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsValues.h"

// The graph window as the options window sizes and redraws it: the window,
// its panel framing the drawing field, its filler panel and its plot
// command. The graph window fills it in when it is created; while it is
// empty the graph field settings change without resizing anything.
struct GraphWindowLink {
  forms::Form* Window = nullptr;
  forms::Panel* Panel1 = nullptr;
  forms::Panel* Panel2 = nullptr;
  std::function<void(QObject* Sender)> Button1Click;

  // The sizes for a field of `width` (`height`) pixels: the window
  // `width` + 225 wide and its drawing panel `width` + 32; the window 420
  // high with the filler 0 while `height` is 344 or less, otherwise
  // `height` + 80 high with the filler `height` - 328, and the drawing
  // panel `height` + 32 high. What is not linked is left out.
  void SizeForWidth(std::int32_t width) const;
  void SizeForHeight(std::int32_t height) const;
};

class TForm2 : public forms::Form {
  Q_OBJECT
 public:
  // Builds the window with the controls in their initial states, then runs
  // FormCreate (reads and applies "\Properties\default.upf" under the
  // current directory).
  explicit TForm2(QWidget* Owner = nullptr);
  // Runs FormDestroy.
  ~TForm2() override;

  // ---- controls
  forms::PageControl* PageControl1;
  forms::TabSheet *TabSheet1, *TabSheet2, *TabSheet4, *TabSheet6, *TabSheet7, *TabSheet3,
      *TabSheet8, *TabSheet9, *TabSheet10;
  forms::PageControl* PageControl2;
  forms::TabSheet *TabSheet11, *TabSheet12;

  forms::CheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6,
      *CheckBox7, *CheckBox8, *CheckBox9, *CheckBox10, *CheckBox11, *CheckBox12, *CheckBox13,
      *CheckBox14, *CheckBox15, *CheckBox16, *CheckBox17, *CheckBox18, *CheckBox19, *CheckBox20,
      *CheckBox21, *CheckBox22, *CheckBox23, *CheckBox24, *CheckBox25, *CheckBox26, *CheckBox27,
      *CheckBox28, *CheckBox29, *CheckBox30, *CheckBox31, *CheckBox32, *CheckBox33, *CheckBox34,
      *CheckBox35, *CheckBox36, *CheckBox37, *CheckBox38, *CheckBox39, *CheckBox40, *CheckBox41,
      *CheckBox42, *CheckBox43, *CheckBox44, *CheckBox45, *CheckBox46, *CheckBox47, *CheckBox48,
      *CheckBox49;
  forms::RadioGroup *RadioGroup1, *RadioGroup2, *RadioGroup3, *RadioGroup4, *RadioGroup5,
      *RadioGroup6, *RadioGroup7, *RadioGroup8, *RadioGroup9, *RadioGroup10, *RadioGroup11,
      *RadioGroup12, *RadioGroup13, *RadioGroup14;
  forms::Edit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10,
      *Edit11, *Edit12, *Edit13, *Edit14, *Edit15, *Edit16, *Edit17, *Edit18, *Edit19, *Edit20,
      *Edit21, *Edit22, *Edit23, *Edit24, *Edit25, *Edit26, *Edit27, *Edit28, *Edit29, *Edit30;
  forms::Panel *Panel1, *Panel2, *Panel3;
  forms::Button *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button7, *Button8,
      *Button9, *Button10, *Button11, *Button12, *Button13, *Button14, *Button15, *Button16;
  forms::Memo* Memo1;

  forms::ColorDialog ColorDialog1;
  // Borrowed by every save-as-HTML command of the program.
  forms::SaveDialog SaveDialog1;
  forms::SaveDialog SaveDialog2;
  forms::OpenDialog OpenDialog1;

  // ---- the settings in force (and the record's other members)
  RandContainer RandomGenerator;
  std::string FormulaDir, MatrixDir, BaseDir, NumbersDir, ForbiddenChars, GraphDir;
  std::int32_t DerivativeOrder = 0;
  bool SimplifyDerivative = false, SimpleSimplification = false, MultiPassSimplification = false,
       LoadUserFunctionsAtStart = false, LoadUserConstantsAtStart = false, CheckForbidden = false,
       SimplifyDefinitionFunctions = false, SimplifyMatrixElements = false;
  std::int32_t GraphWidth = 0, GraphHeight = 0, LineWidth = 0, AppliedGraphWidth = 0,
               AppliedGraphHeight = 0;
  double MaxY = 0;
  std::int32_t LineColor = 0, GridColor = 0, WindowColor = 0;
  bool DrawWithLines = false, ShowGrid = false, ShowAxisGraduation = false, GridOnIntegers = false;
  std::int32_t UndoDepth = 0;
  bool RepeatOperandOnOperation = false, RepeatOperandOnEquals = false, AllowRepeatedEquals = false,
       UnaryOnPreviousResult = false, EqualsBeforeMemoryStore = false,
       ClearLeftOperandOnUnary = false, ConstantsAsVariables = false, InverseTrigInDegrees = false;
  std::int32_t MemoryCellCount = 0;
  bool ConvertDisplayOnBaseChange = false, ConvertAnsOnBaseChange = false, ChangeAnsBase = false,
       AnsToCommonBase = false, ConvertAnglesOnUnitChange = false, AlwaysAppendDigits = false,
       LoadDefaultUnnamedConstants = false, ManualInput = false, InsertConstantsDecimal = false,
       KeepMemoryCells = false, StaticMachineViews = false, ExtendShortWords = false,
       IntegerSamples = false, ReseedEachRun = false, AppendSample = false,
       AutoIntervalCount = false, HistogramBars = false, SortKeepsFirstUnit = false,
       HotKeys = false, DisableDigitKeys = false, AnsEditable = false, AutoTranslate = false,
       UpperCaseDigits = false, DropKeyFocus = false, MemoryCellsVisible = false,
       RedrawOnResize = false, ExponentDecimalOnly = false, FirstApply = true,
       GraphRedrawLock = false, ClosingByOk = false;
  std::int32_t UniformGenerator = 0, NormalGenerator = 0, OtherGenerator = 0, IntervalCount = 0,
               IterationFactor = 0, PartitionCount = 0, IntegerReadField = 0, RealReadField = 0,
               MaxSeriesIterations = 0, DoubleClickAction = 0;
  // The output-format settings in force are the engine's OutputFormat,
  // which the engine reads at every call; these name its members.
  const std::uint8_t& Notation = OutputFormat.Notation;
  const std::string& FormatString = OutputFormat.FormatString;
  const std::int32_t& DoublePrecision = OutputFormat.DoublePrecision;
  const std::int32_t& DoubleDigits = OutputFormat.DoubleDigits;
  const std::int32_t& ExtendedPrecision = OutputFormat.ExtendedPrecision;
  const std::int32_t& ExtendedDigits = OutputFormat.ExtendedDigits;
  std::int32_t CellHeight = 0, CellWidth = 0, BaseFractionDigits = 0;
  MatrixClipBrd TableClipboard;
  // Installed by the main window at its first show.
  std::function<void()> OnSaveUserLists;
  std::function<void(int count, bool load)> OnMemoryCellCount;
  std::vector<long double>* MemoryCells = nullptr;
  // Why "\System\Memory.pro" could not be read when the main window last
  // loaded it (empty: it could): such a file is never rewritten at exit.
  std::string MemoryFileFailure;
  std::uint8_t SavedExceptionMask = 0, SavedPrecisionMode = 0, SavedRoundingMode = 0;

  // The windows this one drives: the graph window (filled in by that window
  // when it is created) and the memory-cell window (by the window set).
  GraphWindowLink GraphWindow;
  QWidget* MemoryCellWindow = nullptr;

  // Largest counts an apply accepts; a larger entry is lowered with a
  // notice and the edit shows the value set.
  static constexpr std::int32_t MaxMemoryCellCount = 1000;
  static constexpr std::int32_t MaxUndoDepth = 1000;
  static constexpr std::int32_t MaxIntervalCount = 1000;
  static constexpr std::int32_t MaxPartitionCount = 1000;
  static constexpr std::int32_t MaxIterationFactor = 1000;
  static constexpr std::int32_t MaxCellHeight = 200;
  static constexpr std::int32_t MaxCellWidth = 500;
  static constexpr std::int32_t MaxLineWidth = 100;
  static constexpr std::int32_t MaxBaseFractionDigits = 1000;
  static constexpr std::int32_t MaxDerivativeOrder = 1000;

  // ---- operations
  void ApplySettings();
  void ShowSettings();
  void ApplyFpuSettings();
  void ShowFpuSettings();
  // Target takes the edit's text, a leading "$CURRENTDIR\" expanded against
  // the current directory of this moment.
  void ExpandCurrentDir(std::string& Target, const forms::Edit* Source);
  void ExpandDirectorySettings();
  // Sizes the graph window from Edit5, Edit6 and CheckBox42.
  void ApplyGraphFieldSize();

  // ---- event handlers
  void FormCreate(QObject* Sender);
  void FormShow(QObject* Sender);
  void FormHide(QObject* Sender);
  void FormDestroy(QObject* Sender);
  void Button1Click(QObject* Sender);
  void Button2Click(QObject* Sender);
  void Button3Click(QObject* Sender);
  void Button4Click(QObject* Sender);
  void Button5Click(QObject* Sender);
  void Button6Click(QObject* Sender);
  void Button7Click(QObject* Sender);
  void Button8Click(QObject* Sender);
  void Button9Click(QObject* Sender);
  void Button10Click(QObject* Sender);
  void Button11Click(QObject* Sender);
  void Button12Click(QObject* Sender);
  void Button13Click(QObject* Sender);
  void Button14Click(QObject* Sender);
  void Button15Click(QObject* Sender);
  void Button16Click(QObject* Sender);
  void CheckBox3Click(QObject* Sender);
  void CheckBox12Click(QObject* Sender);
  void CheckBox14Click(QObject* Sender);

 private:
  friend void WriteSettingsFile(TForm2& form, const std::string& fileName);
  friend bool ReadSettingsFile(TForm2& form, const std::string& fileName);

  // The window, then one builder per page (the calculator's with its two
  // pages).
  void BuildControls();
  void BuildFunctionsPage();
  void BuildCalculatorPage();
  void BuildBehaviourPage();
  void BuildNumberOperationsPage();
  void BuildGeneralPage();
  void BuildGraphsPage();
  void BuildMatricesPage();
  void BuildGeneratorPage();
  void BuildMachinePage();
  void BuildFpuPage();
  void BuildOutputPage();
  void FirstApplyStep();
  void ColorCommand(forms::Panel* panel);
  // A graph field size as typed: below 1 a notice and 1, above the
  // screen's limit a notice and the limit; the edit then shows the size set.
  std::int32_t LimitGraphWidth(std::int32_t width);
  std::int32_t LimitGraphHeight(std::int32_t height);

  std::array<forms::CheckBox*, SettingsCheckBoxCount> checkBoxes_{};
  std::array<forms::RadioGroup*, SettingsRadioGroupCount> radioGroups_{};
  std::array<forms::Edit*, SettingsEditCount> edits_{};
  std::array<forms::Panel*, SettingsColorCount> panels_{};
};

// The one settings record; set by the window set when it creates the window.
extern TForm2* Form2;

// The formula simplified as the settings choose: simple (the algebraic
// rules) or deep (the function identities), once or until nothing changes.
// Without the settings window: deep, once.
std::unique_ptr<Formula> SimplifyBySettings(const Formula& formula);

// Writes the window's controls (not the settings in force) to a settings
// file, replacing it through a temporary file. AException "Не удаётся
// открыть файл для записи" when the file cannot be written, and one that
// names the edit's text when it holds a character CP1251 cannot hold
// (nothing is written then).
void WriteSettingsFile(TForm2& form, const std::string& fileName);
// Fills the window's controls from a settings file without applying them.
// AException "Не удаётся открыть файл для чтения" when it cannot be read,
// the damaged-file message when it holds a NUL byte or begins with a
// byte-order mark (no control changes then). A damaged value (one that is
// not a value of its kind, is missing, or names a radio item that does not
// exist) leaves its control as it was; the others are set. Returns false
// when any value was damaged.
bool ReadSettingsFile(TForm2& form, const std::string& fileName);
