#pragma once
// The calculator of the main window without its widgets: the texts of the
// display, the left operand ("ANS") and the pending operation, the two
// number bases, the flags, the two-operand operations with "=", and the
// one-argument functions. The page shows what it writes through View and
// hands it the settings and the page's switches before each action; boxes,
// questions and the overflow indicator go through View too.
//
// Every number is an 80-bit extended value, read from and written to the
// texts in their bases (mainwindow/NumberBases.h). The arithmetic runs
// through the checked extended operations, so a division by zero or an
// overflow follows the floating-point control settings: a fault shows only
// the indicator.
#include <cstdint>
#include <functional>
#include <string>

#include "mainwindow/NumberBases.h"

namespace calc {

// The calculator's settings.
struct Settings : BaseSettings {
  std::int32_t BaseFractionDigits = 18;
  bool RepeatOperandOnOperation = false;
  bool RepeatOperandOnEquals = false;
  bool AllowRepeatedEquals = true;
  bool AnsToCommonBase = true;
  bool UnaryOnPreviousResult = false;
  bool ClearLeftOperandOnUnary = false;
  bool InverseTrigInDegrees = false;
};

// The page's switches the operations read.
struct Switches {
  bool BitwiseLogic = false;  // "Операции" at "Поразрядные"
  bool BinaryShifts = false;  // "Двоичные" ticked: bit shifts, not digit shifts
  bool Degrees = false;       // "Углы" at "Градусы"
};

// Where the calculator shows, says and asks things. Any of them may be
// empty (nothing shown; a question is answered No).
struct View {
  std::function<void(const std::string& text)> ShowDisplay, ShowAns, ShowOperation;
  std::function<void(std::int32_t base)> ShowLeftBase, ShowDisplayBase;
  Indicator ShowIndicator;  // the overflow indicator
  std::function<void(const std::string& text, const std::string& caption)> Error;
  std::function<void(const std::string& text)> Notice;
  Question Ask;
  // Loads the user functions file (the menu's "Загрузить список").
  std::function<void()> LoadUserFunctions;
};

// The caption of every failure box of the operations and functions.
inline constexpr const char* ComputeCaption = "Ошибка при вычислении";
inline constexpr const char* FunctionOverflowText = "Переполнение при вычислении функции";

// π as a double, in extended precision, and the angle factors made of it.
inline constexpr long double Pi = 3.141592653589793;
inline constexpr long double HalfPi = 1.5707963267948966;

class Calculator {
 public:
  explicit Calculator(View view = {}) : view_(std::move(view)) {}
  void SetView(View view) { view_ = std::move(view); }

  Settings settings;
  Switches switches;

  // ---- the state
  std::string Display = "0";      // the display, in DisplayBase
  std::string Ans;                // the left operand, in LeftBase; empty when none
  std::int32_t DisplayBase = 10;
  std::int32_t LeftBase = 10;
  char PendingOperation = 0;      // 0 before the first operation
  std::string LastDisplayText;    // the right operand of "="
  bool OperandEntered = false;
  bool EntryInProgress = false;
  bool EqualsDone = false;
  bool DisplayHasPoint = false;
  bool ConstantInserted = false;
  std::int32_t MemoryOperation = 0;

  // The display takes a new text (typed or set): an empty one becomes
  // "0", a right operand counts as entered and LastDisplayText follows.
  // The same text again changes nothing.
  void SetDisplay(const std::string& text);
  // The left operand takes a new text (shown).
  void SetAns(const std::string& text);
  // Whether a text holds a separator ('.' or ',').
  static bool HasPoint(const std::string& text);

  // The conversions with the calculator's overflow indicator, its settings
  // and its question.
  long double ParseInBase(const std::string& text, std::int32_t base);
  std::string FormatInBase(long double x, std::int32_t base);
  // Text from one base to another (a target outside 2..36 is said in a
  // notice and taken as 36 or 2); clears EntryInProgress. Equal bases give
  // the text unchanged, unread.
  std::string ConvertBase(const std::string& text, std::int32_t source, std::int32_t target);

  // ---- two-operand operations
  // The operation `code` on a and b: '+', '-', '*', '/', '^' (the power
  // shows the indicator on overflow), 'm' (the exact remainder), the eight
  // logical codes 'a', 'o', 'x', 'e', 'i', 'f', 's', 'p' on the low 32 bits
  // (by truth value, or bit by bit with Switches::BitwiseLogic) and the
  // shifts 'l', 'r' (bits, or digits of LeftBase). Any other code gives b.
  long double ApplyBinaryOperation(char code, long double a, long double b);
  // An operator key: carries out the pending operation when a right
  // operand is there (or repeats are asked for), and makes `code` pending.
  void PressBinaryOperator(char code);
  // "=": the pending operation with the last right operand; repeatable.
  void PressEquals();

  // ---- one-argument functions
  // Applies a built-in function (by its key's name) or a user function to
  // the display. The display is read unguarded: a text the base refuses
  // fails the call with its AException, nothing changed. Every other
  // failure is reported and shows the indicator, the display keeping its
  // value.
  void ApplyFunctionKey(const std::string& name, bool builtin);
  // The function's value at x: AException for a domain failure or
  // FunctionOverflowText for a range error of the evaluation. A user
  // function missing from the lists is asked about (Yes loads the user
  // functions); still missing, it gives 0.
  long double EvaluateCalculatorFunction(const std::string& name, long double x, bool builtin);

 private:
  // Runs a step of an action: an AException is shown in a box, and then
  // any failure shows the indicator. True when the step finished.
  template <class Step>
  bool Guarded(Step&& step);
  void ShowIndicator(bool visible);
  void SetOperation(char code);
  void ShowLeftBase();
  void ShowDisplayBase();
  long double BuiltinFunction(const std::string& name, long double x, bool& rangeError);
  long double UserFunction(const std::string& name, long double x);

  View view_;
};

}  // namespace calc
